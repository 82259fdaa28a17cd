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
    int rows = 0, cols = 0;
    bool over = false;
};
Shape shapeOf(std::string_view text) {
    Shape s;
    int n = 0;
    bool inValue = false;
    auto endLine = [&] {
        if (inValue) ++n;
        inValue = false;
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
        if (s.rows > GaussRecord::kMaxRows || n > GaussRecord::kMaxCols) {
            s.over = true;
            return s;
        }
    }
    endLine();
    s.over = s.rows > GaussRecord::kMaxRows || s.cols > GaussRecord::kMaxCols;
    return s;
}

std::string num(int k) { return std::to_string(k); }

// A block of a row-by-row matrix as aligned fractions, each line indented; a
// bar before column `split` when it is inside the block.
std::string matrixLines(const std::vector<double>& m, int cols, int r0, int r1, int c0, int c1, int split = -1) {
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
            if (j > 0) l += (c0 + j == split) ? "  |  " : "  ";
            l.append(width[j] - line[j].size(), ' ');
            l += line[j];
        }
        out += l + "\n";
    }
    return out;
}

const std::vector<double>& finalMatrix(const GaussRecord& rec) {
    for (auto it = rec.ops.rbegin(); it != rec.ops.rend(); ++it)
        if (it->kind == GaussRecord::Kind::Sweep) return it->matrix;
    return rec.start;
}

// The columns the command writes: [first, last).
std::pair<int, int> resultColumns(const Steps& s) {
    if (s.command == StepsCommand::Gauss) return {0, s.record.cols};
    return {s.n, s.n + s.m};
}

std::string heading(const Steps& s) {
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

std::string commandName(StepsCommand c) {
    switch (c) {
        case StepsCommand::Gauss: return "Gauss-Jordan法";
        case StepsCommand::Inverse: return "逆行列の計算";
        case StepsCommand::Axb: return "AX=B の解";
    }
    return {};
}

}  // namespace

std::optional<StepsCommand> stepsCommand(std::string_view name) {
    if (name == "gauss" || name == "frmMain.cmdGauss") return StepsCommand::Gauss;
    if (name == "inverse" || name == "inv" || name == "frmMain.cmdInverse") return StepsCommand::Inverse;
    if (name == "axb" || name == "frmMain.cmdAXB") return StepsCommand::Axb;
    return std::nullopt;
}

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
    s.target = command == StepsCommand::Axb ? "C" : "B";

    const Shape shapeA = shapeOf(textA);
    const Shape shapeB = command == StepsCommand::Axb ? shapeOf(textB) : Shape{};
    if (shapeA.over || shapeB.over) {
        s.record.tooLarge = true;
        s.record.rows = shapeA.rows;
        s.record.cols = shapeA.cols;
        return s;
    }

    // The stores of the command, no larger than the limit needs.
    constexpr int kRoom = 2 * GaussRecord::kMaxCols + 2;
    Workspace ws;
    ws.MatA.replace(std::min(caps.aStoreCols, kRoom) - 1, std::min(caps.aStoreRows, kRoom) - 1);
    ws.MatB.replace(std::min(caps.bStoreCols, kRoom) - 1, std::min(caps.bStoreRows, kRoom) - 1);
    ws.memATate = caps.aTate;
    ws.memAYoko = caps.aYoko;
    ws.memBTate = caps.bTate;
    ws.memBYoko = caps.bYoko;
    const double eps = std::pow(0.1, 10);

    try {
        if (!readMatrixText(textA, ws.MatA, ws.rowA, ws.colA, ReadRule::A, ws.memATate, ws.memAYoko))
            s.readerNote = msg::kEnlargeA;
        Store& A = ws.MatA;
        switch (command) {
            case StepsCommand::Gauss: {
                if (ws.colA == 0) {
                    s.refusal = msg::kGaussCmdNoData;
                    return s;
                }
                ws.eps = eps;
                GaussA(ws, &s.record);
                s.eliminated = true;
                s.result = matText(A, 0, ws.rowA - 1, 0, ws.colA - 1);
                break;
            }
            case StepsCommand::Inverse: {
                ws.eps = eps;
                if (ws.colA != ws.rowA || ws.rowA == 0 || ws.colA == 0) {
                    s.refusal = msg::kNoInverse;
                    return s;
                }
                const int n = ws.colA;
                s.n = s.m = n;
                const bool inverted = InvA(ws, &s.record) != 0;
                s.eliminated = true;
                if (!inverted) {
                    s.refusal = msg::kNoInverse;
                    return s;
                }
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
                if (ws.rowB != ws.rowA) {
                    s.refusal = msg::kAxbUndefined;
                    return s;
                }
                const int n = ws.rowA, m = ws.colB;
                s.n = n;
                s.m = m;
                A.require(n + m, n);
                ws.MatB.require(m, n);
                for (int i = 0; i < n; ++i) std::copy_n(ws.MatB.row(i), m, A.row(i) + n);
                ws.colA = n + m;
                ws.eps = eps;
                GaussA(ws, &s.record);
                s.eliminated = true;
                if (std::fabs(A(n - 1, n - 1)) < ws.eps) {
                    s.refusal = msg::kAxbNoSolution;
                    return s;
                }
                s.result = matText(A, 0, n - 1, n, n + m - 1);
                break;
            }
        }
    } catch (const CommandError& e) {
        s.refusal = e.what();
    } catch (const StoreRangeError&) {
        s.refusal = msg::kStoreTooSmall;
    }
    return s;
}

std::string recordedResult(const Steps& s) {
    if (s.result.empty() || s.record.tooLarge) return {};
    const GaussRecord& rec = s.record;
    const std::vector<double>& m = finalMatrix(rec);
    const auto [c0, c1] = resultColumns(s);
    Store block;
    block.replace(c1 - c0 - 1, rec.rows - 1);
    for (int r = 0; r < rec.rows; ++r)
        for (int c = c0; c < c1; ++c) block(c - c0, r) = m[static_cast<std::size_t>(r) * rec.cols + c];
    return matText(block, 0, rec.rows - 1, 0, c1 - c0 - 1);
}

std::string stepsText(const Steps& s) {
    const GaussRecord& rec = s.record;
    std::string out;
    if (rec.tooLarge) {
        out += commandName(s.command) + "\n";
        out += "手順は " + num(GaussRecord::kMaxRows) + " 行 × " + num(GaussRecord::kMaxCols) +
               " 列までの行列について記録します (逆行列と AX=B の解では、右に付け加えた列を含みます)。\n";
        if (s.eliminated)
            out += "この行列 (付け加えた列を含めて " + num(rec.rows) + " 行 × " + num(rec.cols) +
                   " 列) はこの大きさを超えるので、手順は記録していません。\n";
        else
            out += "この行列はこの大きさを超えるので、手順は記録していません。\n";
        if (!s.result.empty() || !s.refusal.empty())
            out += "結果は " + s.target + " に書かれる値を見てください。\n";
        return out;
    }
    if (!s.readerNote.empty()) out += "読み込み: " + s.readerNote + "\n";
    if (!s.eliminated) {
        out += commandName(s.command) + "\n";
        out += "結果: " + (s.refusal.empty() ? std::string(msg::kReportEmpty) : s.refusal) + "\n";
        return out;
    }
    const int split = s.command == StepsCommand::Gauss ? -1 : s.n;
    out += heading(s);
    out += "はじめの行列:\n" + matrixLines(rec.start, rec.cols, 0, rec.rows, 0, rec.cols, split);

    int k = 0, pivots = 0;
    auto line = [&](const std::string& t) { out += "(" + num(++k) + ") " + t + "\n"; };
    for (const GaussRecord::Op& op : rec.ops) {
        const std::string col = "第 " + num(op.col + 1) + " 列";
        const std::string row = "第 " + num(op.row + 1) + " 行";
        switch (op.kind) {
            case GaussRecord::Kind::Exchange:
                line(col + ": " + row + "の値の絶対値がしきい値より小さいので、しきい値を超える最初の行、第 " +
                     num(op.other + 1) + " 行と入れ替える。");
                break;
            case GaussRecord::Kind::Skip:
                line(col + ": " + row + "から下にしきい値を超える値がないので、この列を飛ばす。");
                break;
            case GaussRecord::Kind::Sweep: {
                ++pivots;
                out += "\n";
                line(col + ": " + row + "の " + fractionText(op.pivot) + " をピボットに選ぶ。");
                line(row + "を " + fractionText(op.pivot) + " で割る。");
                for (int r = 0; r < rec.rows; ++r) {
                    if (r == op.row) continue;
                    const double f = op.factors[static_cast<std::size_t>(r)];
                    const std::string other = "第 " + num(r + 1) + " 行";
                    if (f == 0)
                        line(other + "から" + row + "の 0 倍を引く (変わらない)。");
                    else if (f < 0)
                        line(other + "に" + row + "の " + fractionText(-f) + " 倍を足す。");
                    else
                        line(other + "から" + row + "の " + fractionText(f) + " 倍を引く。");
                }
                out += "ピボット " + num(pivots) + " の後の行列:\n" +
                       matrixLines(op.matrix, rec.cols, 0, rec.rows, 0, rec.cols, split);
                break;
            }
        }
    }
    out += "\n";
    const int n = s.n;
    switch (s.command) {
        case StepsCommand::Gauss:
            out += "結果: 簡約した行列です (B に書かれる値)。\n";
            break;
        case StepsCommand::Inverse:
            if (!s.refusal.empty())
                out += "結果: 第 " + num(n) + " 行第 " + num(n) + " 列の値がしきい値より小さいので、" + s.refusal + "\n";
            else
                out += "結果: 左の " + num(n) + " 列が単位行列になったので、右の " + num(n) +
                       " 列が A の逆行列です (B に書かれる値)。\n";
            break;
        case StepsCommand::Axb:
            if (!s.refusal.empty())
                out += "結果: 第 " + num(n) + " 行第 " + num(n) + " 列の値がしきい値より小さいので、" + s.refusal + "\n";
            else
                out += "結果: 右の " + num(s.m) + " 列が解 X です (C に書かれる値)。\n";
            break;
    }
    if (s.refusal.empty()) {
        const auto [c0, c1] = resultColumns(s);
        out += matrixLines(finalMatrix(rec), rec.cols, 0, rec.rows, c0, c1);
    }
    return out;
}

std::string stepsText(std::string_view command, std::string_view textA, std::string_view textB) {
    const auto c = stepsCommand(command);
    if (!c) throw CommandError(msg::kStepsNone);
    return stepsText(recordSteps(*c, textA, textB));
}

}  // namespace velmora::report
