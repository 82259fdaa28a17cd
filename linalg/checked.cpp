/*
 * Copies rectangular blocks of a store to and from dense row-major vectors, and turns the outcome
 * of a numerical check into messages on the program. copyBlock and putBlock share one layout
 * (entry i, j at i * cols + j), so a block copied out and put back lands where it came from.
 */
#include "linalg/checked.h"

#include <cstdio>
#include <cstdlib>

#include "checks/linear.h"
#include "core/mattext.h"
#include "core/messages.h"
#include "core/program.h"

namespace velmora {

std::vector<double> copyBlock(const Store& s, int rows, int c0, int cols) {
    std::vector<double> out;
    // An empty or negative-sized block gives an empty vector without touching the store.
    if (rows <= 0 || cols <= 0) return out;
    s.require(c0 + cols, rows);
    out.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    for (int i = 0; i < rows; ++i) {
        const double* r = s.row(i) + c0;
        out.insert(out.end(), r, r + cols);
    }
    return out;
}

void putBlock(Store& s, int rows, int c0, int cols, const std::vector<double>& values) {
    if (rows <= 0 || cols <= 0) return;
    s.require(c0 + cols, rows);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            s.row(i)[c0 + j] = values[static_cast<std::size_t>(i) * static_cast<std::size_t>(cols) +
                                      static_cast<std::size_t>(j)];
}

std::string conditionWarning(double condition) {
    char buf[32];
    // Rounds to two significant digits through text, e.g. 12345.6 gives "1.2e+04", read back as
    // 12000.
    std::snprintf(buf, sizeof buf, "%.1e", condition);
    std::string x = numText(std::strtod(buf, nullptr));
    if (!x.empty() && x.front() == ' ') x.erase(0, 1);
    return std::string(msg::kIllConditionedHead) + x + msg::kIllConditionedTail;
}

void warnIfIllConditioned(Program& p, double condition) {
    if (checks::illConditioned(condition)) p.message(conditionWarning(condition));
}

const char* replacedMessage(checks::Verdict v) {
    switch (v) {
        case checks::Verdict::Replace: return msg::kCheckPivoting;
        case checks::Verdict::Rescaled: return msg::kCheckScaled;
        default: return nullptr;
    }
}

void noteCheck(Program& p, const checks::SystemCheck& c) {
    // The replaced-result message always comes before the condition warning.
    if (const char* m = replacedMessage(c.verdict)) p.message(m);
    warnIfIllConditioned(p, c.condition);
}

}  // namespace velmora
