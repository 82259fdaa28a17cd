/*
 * Records and explains the row reduction of the Gauss-Jordan, inverse and AX=B commands, in
 * English or Japanese. recordSteps first sizes the texts with shapeOf. It then reads them into a
 * private Workspace built from the caller's capacities, runs GaussA or InvA with a GaussRecord,
 * and keeps the result text, any refusal and any reader notes in a Steps. stepsText turns that
 * Steps into numbered step lines, matrix snapshots as aligned fractions and a closing result, with
 * all wording taken from Words. recordedResult rebuilds the result block from the last recorded
 * matrix.
 */
#include "report/steps.h"

#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "core/mattext.h"
#include "core/messages.h"
#include "core/store.h"
#include "core/workspace.h"
#include "linalg/inverse.h"
#include "report/fraction.h"
#include "report/render.h"

namespace velmora::report {

namespace {

// Rows with a value and the most values in one row, counted only as far as
// the recording limit needs: beyond it the answer is "too large".
struct Shape {
    // over is set as soon as either count passes the recording limit; the counts are partial after
    // that.
    int rows = 0, cols = 0;
    bool over = false;
};
Shape shapeOf(std::string_view text) {
    Shape s;
    int n = 0;
    bool inValue = false;
    auto endLine = [&] {
        // The last value of a line has no TAB after it, so it is counted here.
        if (inValue) ++n;
        inValue = false;
        // Only lines with a value count as rows, the same way splitMatrixText counts them.
        if (n > 0) ++s.rows;
        s.cols = std::max(s.cols, n);
        n = 0;
    };
    for (char c : text) {
        if (c == '\t') {
            if (inValue) ++n;
            inValue = false;
        } else if (c == '\r' || c == '\n') {
            endLine();
        } else if (c != ' ') {
            inValue = true;
        }
        // Checked after every character, so a huge text stops as soon as a row or column count
        // passes the limit.
        if (s.rows > GaussRecord::kMaxRows || n > GaussRecord::kMaxCols) {
            s.over = true;
            return s;
        }
    }
    endLine();
    // A last line without CR or LF is closed above, and the final counts decide.
    s.over = s.rows > GaussRecord::kMaxRows || s.cols > GaussRecord::kMaxCols;
    return s;
}

std::string num(int k) { return std::to_string(k); }

// A block of a row-by-row matrix as aligned fractions, each line indented; a
// bar before column `split` when it is inside the block.
std::string matrixLines(const std::vector<double>& m, int cols, int r0, int r1, int c0, int c1, int split = -1) {
    // m is stored row by row with cols values per row, so entry (r, c) is m[r * cols + c]. Only
    // rows r0..r1-1 and columns c0..c1-1 are shown.
    std::vector<std::vector<std::string>> cells;
    std::vector<std::size_t> width(static_cast<std::size_t>(c1 - c0), 0);
    for (int r = r0; r < r1; ++r) {
        std::vector<std::string> line;
        for (int c = c0; c < c1; ++c) {
            line.push_back(fractionText(m[static_cast<std::size_t>(r) * cols + c]));
            width[c - c0] = std::max(width[c - c0], line.back().size());
        }
        cells.push_back(std::move(line));
    }
    std::string out;
    for (const auto& line : cells) {
        std::string l = "    ";
        for (int j = 0; j < c1 - c0; ++j) {
            // The bar comes before column split when split falls inside the block. With n = 2 and
            // four columns, a line reads like "1  0  |  1/2  0".
            if (j > 0) l += (c0 + j == split) ? "  |  " : "  ";
            l.append(width[j] - line[j].size(), ' ');
            l += line[j];
        }
        out += l + "\n";
    }
    return out;
}

const std::vector<double>& finalMatrix(const GaussRecord& rec) {
    // The last Sweep's snapshot is the reduced matrix. When no pivot was swept, the starting
    // matrix is already the result.
    for (auto it = rec.ops.rbegin(); it != rec.ops.rend(); ++it)
        if (it->kind == GaussRecord::Kind::Sweep) return it->matrix;
    return rec.start;
}

// The columns the command writes: [first, last).
std::pair<int, int> resultColumns(const Steps& s) {
    // Gauss writes all of A; the inverse and AX=B write only the appended columns. For example, n
    // = 3 and m = 2 give [3, 5).
    if (s.command == StepsCommand::Gauss) return {0, s.record.cols};
    return {s.n, s.n + s.m};
}

// "3 rows × 2 columns", "1 row × 1 column"; in Japanese "3 行 × 2 列".
std::string sizeText(int rows, int cols, Language lang) {
    if (lang == Language::Japanese) return num(rows) + " 行 × " + num(cols) + " 列";
    // English uses the singular for 1: sizeText(1, 3) gives "1 row × 3 columns".
    return num(rows) + (rows == 1 ? " row × " : " rows × ") + num(cols) + (cols == 1 ? " column" : " columns");
}

std::string heading(const Steps& s, Language lang) {
    // The heading states the size, the augmented layout and the 1E-10 threshold that recordSteps
    // passes to the elimination.
    if (lang == Language::English) {
        switch (s.command) {
            case StepsCommand::Gauss:
                return "Gauss-Jordan elimination: A (" + sizeText(s.record.rows, s.record.cols, lang) +
                       ") is row-reduced. Threshold: 1E-10.\n";
            case StepsCommand::Inverse:
                return "Inverse matrix: [A | I] is row-reduced; A has " + sizeText(s.n, s.n, lang) +
                       ". Threshold: 1E-10.\n";
            case StepsCommand::Axb:
                return "Solution of AX=B: [A | B] is row-reduced; A has " + sizeText(s.n, s.n, lang) + " and B " +
                       num(s.m) + (s.m == 1 ? " column" : " columns") + ". Threshold: 1E-10.\n";
        }
        // Reached only for a value outside the three commands.
        return {};
    }
    switch (s.command) {
        case StepsCommand::Gauss:
            return "Gauss-Jordan法: A (" + num(s.record.rows) + " 行 × " + num(s.record.cols) +
                   " 列) を簡約します。しきい値は 1E-10 です。\n";
        case StepsCommand::Inverse:
            return "逆行列の計算: A (" + num(s.n) + " 行 × " + num(s.n) +
                   " 列) の右に単位行列を付け加えて簡約します。しきい値は 1E-10 です。\n";
        case StepsCommand::Axb:
            return "AX=B の解: A (" + num(s.n) + " 行 × " + num(s.n) + " 列) の右に B の " + num(s.m) +
                   " 列を付け加えて簡約します。しきい値は 1E-10 です。\n";
    }
    return {};
}

std::string commandName(StepsCommand c, Language lang) {
    const bool en = lang == Language::English;
    switch (c) {
        case StepsCommand::Gauss: return en ? "Gauss-Jordan elimination" : "Gauss-Jordan法";
        case StepsCommand::Inverse: return en ? "Inverse matrix" : "逆行列の計算";
        case StepsCommand::Axb: return en ? "Solution of AX=B" : "AX=B の解";
    }
    return {};
}

// The words of one step or closing line, in either language.
struct Words {
    // Every sentence of the report is built here, so the step loop in stepsText has no language
    // tests.
    Language lang;
    bool en() const { return lang == Language::English; }
    // Columns and rows are counted from 0 in the record and shown from 1: col(0) is "Column 1".
    std::string col(int c) const { return en() ? "Column " + num(c + 1) : "第 " + num(c + 1) + " 列"; }
    std::string row(int r) const { return en() ? "row " + num(r + 1) : "第 " + num(r + 1) + " 行"; }
    // c, r and other are 0-based, and the sentence names rows r+1 and other+1.
    std::string exchange(int c, int r, int other) const {
        if (en())
            return col(c) + ": the entry in " + row(r) + " is below the threshold in absolute value, so swap rows " +
                   num(r + 1) + " and " + num(other + 1) + " (" + row(other) + " is the first with an entry above it).";
        return col(c) + ": " + row(r) + "の値の絶対値がしきい値より小さいので、しきい値を超える最初の行、" + row(other) +
               "と入れ替える。";
    }
    std::string skip(int c, int r) const {
        if (en()) return col(c) + ": no entry from " + row(r) + " down exceeds the threshold, so skip this column.";
        return col(c) + ": " + row(r) + "から下にしきい値を超える値がないので、この列を飛ばす。";
    }
    std::string choose(int c, int r, const std::string& pivot) const {
        if (en()) return col(c) + ": choose the entry " + pivot + " in " + row(r) + " as the pivot.";
        return col(c) + ": " + row(r) + "の " + pivot + " をピボットに選ぶ。";
    }
    std::string divide(int r, const std::string& pivot) const {
        if (en()) return "Divide " + row(r) + " by " + pivot + ".";
        return row(r) + "を " + pivot + " で割る。";
    }
    // factor f times the pivot row r taken from row other
    std::string eliminate(int other, int r, double f) const {
        if (en()) {
            if (f == 0) return "Subtract 0 times " + row(r) + " from " + row(other) + " (no change).";
            if (f < 0) return "Add " + fractionText(-f) + " times " + row(r) + " to " + row(other) + ".";
            return "Subtract " + fractionText(f) + " times " + row(r) + " from " + row(other) + ".";
        }
        if (f == 0) return row(other) + "から" + row(r) + "の 0 倍を引く (変わらない)。";
        if (f < 0) return row(other) + "に" + row(r) + "の " + fractionText(-f) + " 倍を足す。";
        return row(other) + "から" + row(r) + "の " + fractionText(f) + " 倍を引く。";
    }
    std::string start() const { return en() ? "Starting matrix:\n" : "はじめの行列:\n"; }
    std::string afterPivot(int k) const {
        return en() ? "Matrix after pivot " + num(k) + ":\n" : "ピボット " + num(k) + " の後の行列:\n";
    }
    std::string result(const std::string& what) const { return (en() ? "Result: " : "結果: ") + what + "\n"; }
    // The last pivot of an n x n block is below the threshold: the command's message follows.
    std::string singular(int n, const std::string& message) const {
        if (en())
            return result("the entry in row " + num(n) + ", column " + num(n) + " is below the threshold. " + message);
        return result("第 " + num(n) + " 行第 " + num(n) + " 列の値がしきい値より小さいので、" + message);
    }
    std::string reduced() const {
        return result(en() ? "the reduced row echelon form of A (the values written to B)."
                           : "簡約した行列です (B に書かれる値)。");
    }
    std::string inverse(int n) const {
        if (en())
            return result("[I | A^-1]; the right " + (n == 1 ? std::string("column is") : num(n) + " columns are") +
                          " the inverse of A (the values written to B).");
        return result("左の " + num(n) + " 列が単位行列になったので、右の " + num(n) + " 列が A の逆行列です (B に書かれる値)。");
    }
    std::string solution(int m) const {
        if (en())
            return result("[I | X]; the right " + (m == 1 ? std::string("column is") : num(m) + " columns are") +
                          " the solution X (the values written to C).");
        return result("右の " + num(m) + " 列が解 X です (C に書かれる値)。");
    }
    std::string reading(const std::string& note) const { return (en() ? "Reading: " : "読み込み: ") + note + "\n"; }
    std::string recordLimit() const {
        if (en())
            return "Steps are recorded for matrices of up to " +
                   sizeText(GaussRecord::kMaxRows, GaussRecord::kMaxCols, lang) +
                   " (for the inverse and the solution of AX=B, including the appended columns).\n";
        return "手順は " + num(GaussRecord::kMaxRows) + " 行 × " + num(GaussRecord::kMaxCols) +
               " 列までの行列について記録します (逆行列と AX=B の解では、右に付け加えた列を含みます)。\n";
    }
    // stepsText uses this form when elimination ran and the size-free form when it did not.
    std::string beyondLimit(int rows, int cols) const {
        if (en())
            return "This matrix (" + sizeText(rows, cols, lang) +
                   ", including the appended columns) exceeds this size, so no steps were recorded.\n";
        return "この行列 (付け加えた列を含めて " + num(rows) + " 行 × " + num(cols) +
               " 列) はこの大きさを超えるので、手順は記録していません。\n";
    }
    std::string beyondLimit() const {
        return en() ? "This matrix exceeds this size, so no steps were recorded.\n"
                    : "この行列はこの大きさを超えるので、手順は記録していません。\n";
    }
    std::string seeResult(const std::string& target) const {
        return en() ? "For the result, see the values written to " + target + ".\n"
                    : "結果は " + target + " に書かれる値を見てください。\n";
    }
    // A catalogue message as the chosen language shows it.
    std::string message(const std::string& text) const { return msg::localize(text, lang); }
};

}  // namespace

// Both the short names and the form's control names are accepted; "inv" is a second name for the
// inverse.
std::optional<StepsCommand> stepsCommand(std::string_view name) {
    if (name == "gauss" || name == "frmMain.cmdGauss") return StepsCommand::Gauss;
    if (name == "inverse" || name == "inv" || name == "frmMain.cmdInverse") return StepsCommand::Inverse;
    if (name == "axb" || name == "frmMain.cmdAXB") return StepsCommand::Axb;
    return std::nullopt;
}

// xMax and yMax are the largest indices, so one is added to get column and row counts.
Capacities capacitiesOf(const Workspace& ws) {
    Capacities c;
    c.aTate = ws.memATate;
    c.aYoko = ws.memAYoko;
    c.bTate = ws.memBTate;
    c.bYoko = ws.memBYoko;
    c.aStoreCols = ws.MatA.xMax() + 1;
    c.aStoreRows = ws.MatA.yMax() + 1;
    c.bStoreCols = ws.MatB.xMax() + 1;
    c.bStoreRows = ws.MatB.yMax() + 1;
    return c;
}

Steps recordSteps(StepsCommand command, std::string_view textA, std::string_view textB, const Capacities& caps) {
    Steps s;
    s.command = command;
    // AX=B writes its solution to C and the others write to B; the closing lines name this area.
    s.target = command == StepsCommand::Axb ? "C" : "B";

    // Sizes are checked before anything is read, and B counts only for AX=B.
    const Shape shapeA = shapeOf(textA);
    const Shape shapeB = command == StepsCommand::Axb ? shapeOf(textB) : Shape{};
    if (shapeA.over || shapeB.over) {
        // eliminated stays false here, so stepsText uses the size-free beyondLimit.
        s.record.tooLarge = true;
        s.record.rows = shapeA.rows;
        s.record.cols = shapeA.cols;
        return s;
    }

    // The stores of the command, no larger than the limit needs.
    constexpr int kRoom = 2 * GaussRecord::kMaxCols + 2;
    // A local Workspace, so the caller's stores are neither read nor changed.
    Workspace ws;
    ws.MatA.replace(std::min(caps.aStoreCols, kRoom) - 1, std::min(caps.aStoreRows, kRoom) - 1);
    ws.MatB.replace(std::min(caps.bStoreCols, kRoom) - 1, std::min(caps.bStoreRows, kRoom) - 1);
    // The memory sizes are copied so the reader gets the same sizes as the command's own stores.
    ws.memATate = caps.aTate;
    ws.memAYoko = caps.aYoko;
    ws.memBTate = caps.bTate;
    ws.memBYoko = caps.bYoko;
    // eps = 10^-10, the threshold the headings quote.
    const double eps = std::pow(0.1, 10);

    try {
        // When the reader returns false, the note is kept and the work goes on with what was read.
        if (!readMatrixText(textA, ws.MatA, ws.rowA, ws.colA, ReadRule::A, ws.memATate, ws.memAYoko))
            s.readerNote = msg::kEnlargeA;
        Store& A = ws.MatA;
        switch (command) {
            case StepsCommand::Gauss: {
                // A refusal before elimination leaves eliminated false, so stepsText shows only
                // the command name and the message.
                if (ws.colA == 0) {
                    s.refusal = msg::kGaussCmdNoData;
                    return s;
                }
                GaussA(ws, eps, &s.record);
                s.eliminated = true;
                s.result = matText(A, 0, ws.rowA - 1, 0, ws.colA - 1);
                break;
            }
            case StepsCommand::Inverse: {
                if (ws.colA != ws.rowA || ws.rowA == 0 || ws.colA == 0) {
                    s.refusal = msg::kNoInverse;
                    return s;
                }
                const int n = ws.colA;
                s.n = s.m = n;
                // eliminated is set even when InvA fails, so the recorded steps are shown before
                // the singular closing.
                const bool inverted = InvA(ws, eps, &s.record) != 0;
                s.eliminated = true;
                if (!inverted) {
                    s.refusal = msg::kNoInverse;
                    return s;
                }
                // The inverse is the right half of [I | A^-1], columns n..2n-1.
                s.result = matText(A, 0, n - 1, n, 2 * n - 1);
                break;
            }
            case StepsCommand::Axb: {
                if (!readMatrixText(textB, ws.MatB, ws.rowB, ws.colB, ReadRule::B, ws.memBTate, ws.memBYoko))
                    s.readerNote += (s.readerNote.empty() ? "" : "\n") + std::string(msg::kEnlargeB);
                if (ws.colA != ws.rowA || ws.rowA == 0 || ws.colA == 0) {
                    s.refusal = msg::kAxbNoInverse;
                    return s;
                }
                // B must have exactly as many rows as A.
                if (ws.rowB != ws.rowA) {
                    s.refusal = msg::kAxbUndefined;
                    return s;
                }
                const int n = ws.rowA, m = ws.colB;
                s.n = n;
                s.m = m;
                // A grows to n + m columns and B is copied beside it row by row. With n = 2 and m
                // = 1, row i of B lands in column 2 of row i.
                A.require(n + m, n);
                ws.MatB.require(m, n);
                for (int i = 0; i < n; ++i) std::copy_n(ws.MatB.row(i), m, A.row(i) + n);
                // colA now spans the augmented matrix, so GaussA reduces [A | B] as a whole.
                ws.colA = n + m;
                GaussA(ws, eps, &s.record);
                s.eliminated = true;
                // If the last diagonal entry is below eps after reduction, the solution is
                // refused.
                if (std::fabs(A(n - 1, n - 1)) < eps) {
                    s.refusal = msg::kAxbNoSolution;
                    return s;
                }
                s.result = matText(A, 0, n - 1, n, n + m - 1);
                break;
            }
        }
    } catch (const CommandError& e) {
        // An error thrown while reading or reducing becomes the refusal. eliminated keeps whatever
        // value it had, and stepsText chooses its form from it.
        s.refusal = e.what();
    } catch (const StoreRangeError&) {
        // An index beyond the clamped stores is reported as a store that is too small.
        s.refusal = msg::kStoreTooSmall;
    }
    return s;
}

std::string recordedResult(const Steps& s) {
    // Nothing is rebuilt when there is no result or when no steps were recorded.
    if (s.result.empty() || s.record.tooLarge) return {};
    const GaussRecord& rec = s.record;
    const std::vector<double>& m = finalMatrix(rec);
    const auto [c0, c1] = resultColumns(s);
    Store block;
    // block holds the result columns of the final snapshot and is printed by matText, the same way
    // as s.result.
    block.replace(c1 - c0 - 1, rec.rows - 1);
    for (int r = 0; r < rec.rows; ++r)
        for (int c = c0; c < c1; ++c) block(c - c0, r) = m[static_cast<std::size_t>(r) * rec.cols + c];
    return matText(block, 0, rec.rows - 1, 0, c1 - c0 - 1);
}

// Three forms: the too-large notice, the bare refusal when elimination never ran, and the full
// step list.
std::string stepsText(const Steps& s, Language language) {
    const Words w{language};
    const GaussRecord& rec = s.record;
    std::string out;
    if (rec.tooLarge) {
        out += commandName(s.command, language) + "\n";
        out += w.recordLimit();
        out += s.eliminated ? w.beyondLimit(rec.rows, rec.cols) : w.beyondLimit();
        // The pointer to the written values is added only when the command produced a result or a
        // message.
        if (!s.result.empty() || !s.refusal.empty()) out += w.seeResult(s.target);
        return out;
    }
    if (!s.readerNote.empty()) out += w.reading(w.message(s.readerNote));
    if (!s.eliminated) {
        out += commandName(s.command, language) + "\n";
        // When there is no refusal, the empty-report message is shown instead.
        out += w.result(w.message(s.refusal.empty() ? std::string(msg::kReportEmpty) : s.refusal));
        return out;
    }
    // The inverse and AX=B show a bar between A and the appended columns; Gauss has none.
    const int split = s.command == StepsCommand::Gauss ? -1 : s.n;
    out += heading(s, language);
    out += w.start() + matrixLines(rec.start, rec.cols, 0, rec.rows, 0, rec.cols, split);

    // k numbers every step line across all pivots, and pivots numbers the snapshots: after two
    // sweeps, the next snapshot is "after pivot 3".
    int k = 0, pivots = 0;
    auto line = [&](const std::string& t) { out += "(" + num(++k) + ") " + t + "\n"; };
    for (const GaussRecord::Op& op : rec.ops) {
        switch (op.kind) {
            case GaussRecord::Kind::Exchange:
                line(w.exchange(op.col, op.row, op.other));
                break;
            case GaussRecord::Kind::Skip:
                line(w.skip(op.col, op.row));
                break;
            case GaussRecord::Kind::Sweep: {
                ++pivots;
                out += "\n";
                line(w.choose(op.col, op.row, fractionText(op.pivot)));
                line(w.divide(op.row, fractionText(op.pivot)));
                // Every other row gets a line even when its factor is 0, so each pivot lists rows
                // - 1 eliminations.
                for (int r = 0; r < rec.rows; ++r) {
                    if (r == op.row) continue;
                    line(w.eliminate(r, op.row, op.factors[static_cast<std::size_t>(r)]));
                }
                out += w.afterPivot(pivots) + matrixLines(op.matrix, rec.cols, 0, rec.rows, 0, rec.cols, split);
                break;
            }
        }
    }
    out += "\n";
    const int n = s.n;
    switch (s.command) {
        case StepsCommand::Gauss:
            out += w.reduced();
            break;
        case StepsCommand::Inverse:
            // A refusal here is shown as the last pivot falling below the threshold, followed by
            // its message.
            out += s.refusal.empty() ? w.inverse(n) : w.singular(n, w.message(s.refusal));
            break;
        case StepsCommand::Axb:
            out += s.refusal.empty() ? w.solution(s.m) : w.singular(n, w.message(s.refusal));
            break;
    }
    // The result block is appended only on success, and it is taken from the last snapshot.
    if (s.refusal.empty()) {
        const auto [c0, c1] = resultColumns(s);
        out += matrixLines(finalMatrix(rec), rec.cols, 0, rec.rows, c0, c1);
    }
    return out;
}

std::string stepsText(std::string_view command, std::string_view textA, std::string_view textB, Language language) {
    const auto c = stepsCommand(command);
    // An unknown command name throws before anything is read.
    if (!c) throw CommandError(msg::kStepsNone);
    return stepsText(recordSteps(*c, textA, textB), language);
}

}  // namespace velmora::report
