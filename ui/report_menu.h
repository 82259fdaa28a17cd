#pragma once
// The report items of the right-click menu of the matrix areas A, B and C:
// "分数で表示", the copies as LaTeX, Markdown and CSV, and, in B and C, "手順を
// 表示" for the elimination commands.

class QMenu;

namespace velmora {

class MatrixTextEdit;
class Program;

// Appends the items to a menu made by createStandardContextMenu() for area
// (rtxtA, rtxtB or rtxtC) of a window of program (nullptr: no window's).
// Action objectNames: mnuReportFraction, mnuCopyLatex, mnuCopyMarkdown,
// mnuCopyCsv, mnuReportSteps.
void addReportItems(QMenu* menu, MatrixTextEdit* area, Program* program);

}  // namespace velmora
