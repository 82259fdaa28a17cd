#pragma once
// Output of velmora-cli's command mode: the texts a command wrote with the
// chosen line ends, as plain text, JSON or CSV, and a graph pass as SVG.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/language.h"
#include "graph/drawing.h"

namespace velmora::cli {

enum class Format { Text, Json, Csv };

// One text a command wrote: its name ("A", "B" or "C") and its contents
// (a view: the text stays where the command left it).
using NamedText = std::pair<std::string, std::string_view>;

// A text with every line end (CR LF, LF or a lone CR) made `eol`, and one
// after the last line; an empty text stays empty.
std::string withEol(std::string_view text, std::string_view eol);

// Whether every line end of a text is already `eol` ("\n" or "\r\n"), so
// that withEol changes nothing but one `eol` after a last line without one.
bool lineEndsAre(std::string_view text, std::string_view eol);

// The rows of a matrix text as numbers; false when a line holds anything but
// numbers separated by TABs (blank lines are skipped).
bool numericRows(std::string_view text, std::vector<std::vector<double>>& rows);

// What a text holds, for JSON: a table of numbers, or one of the texts with
// headings (the eigenvectors' blocks, the regression lines, the fluctuation,
// the characteristic or algebraic equation).
enum class TextKind { Table, Eigenvectors, Regression, Fluctuation, Equation };

// A number as JSON and CSV write it: the shortest text that reads back as the
// same double, with a zero before the point.
std::string shortestNumber(double v);

// Text: each text with `eol`, an empty line between two texts.
std::string renderText(const std::vector<NamedText>& texts, std::string_view eol);
// The same bytes handed to `sink` piece by piece as the line ends are made
// (at most about 1 MB held at a time); false as soon as sink returns false.
bool writeText(const std::vector<NamedText>& texts, std::string_view eol,
               const std::function<bool(std::string_view)>& sink);
// CSV: the values of each line separated by commas, numbers in their shortest
// form, other values quoted where needed.
std::string renderCsv(const std::vector<NamedText>& texts, std::string_view eol);
// JSON: {"command", "texts": {name: text}, "matrix": rows of the first text
// (null when it is not all numbers), "result": {name: the text's contents in
// structure, by `kinds` (one per text; Table where missing)}, "messages":
// [...]}, then `eol`. The messages' texts are in `language`, their kinds
// the same in every language.
std::string renderJson(const std::string& command, const std::vector<NamedText>& texts,
                       const std::vector<std::string>& messages, std::string_view eol,
                       const std::vector<TextKind>& kinds = {}, Language language = Language::Japanese);

// The step list of an elimination as JSON (--steps --format json): the
// command, the matrix before the first step, each step with its kind, rows,
// column, pivot, factors and the matrix after it, and the result or the
// refusal (messages in `language`); then `eol`.
std::string renderStepsJson(std::string_view command, std::string_view textA, std::string_view textB,
                            const std::vector<std::string>& messages, std::string_view eol,
                            Language language = Language::Japanese);

// The graph surface of one drawing pass as an SVG document, one SVG pixel per
// screen pixel at 96 dots per inch (15 twips). Dots are <circle> elements,
// lines <line> elements, texts <text> elements, in the order of the pass.
std::string graphSvg(const std::vector<GraphOp>& ops);

// A drawing pass as JSON, every operation with all its fields, and back; for
// handing a pass to the PNG renderer. The reading throws on malformed input.
std::string graphOpsJson(const std::vector<GraphOp>& ops);
std::vector<GraphOp> graphOpsFromJson(const std::string& text);

}  // namespace velmora::cli
