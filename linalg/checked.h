#pragma once
// Glue between the stores of the workspace and the numerical checks: copies of
// blocks as dense row-major arrays, and the condition warning.

#include <string>
#include <vector>

#include "checks/linear.h"
#include "core/store.h"

namespace velmora {

class Program;

// Rows 0..rows-1, columns c0..c0+cols-1 of a store, row by row.
std::vector<double> copyBlock(const Store& s, int rows, int c0, int cols);
// Writes a rows x cols row-major array into the same block of a store.
void putBlock(Store& s, int rows, int c0, int cols, const std::vector<double>& values);

// "行列の条件数が非常に大きいため (約 X)、結果の精度は保証できません。" with X the
// estimate rounded to two significant digits, written as numText writes it
// without its leading blank.
std::string conditionWarning(double condition);
// Shows that warning when the condition number calls for it.
void warnIfIllConditioned(Program& p, double condition);
// The notes of a checked linear system or inverse: the message of a replaced
// result, then the condition warning.
void noteCheck(Program& p, const checks::SystemCheck& c);
// The message of a replaced result: kCheckPivoting, kCheckScaled or none.
const char* replacedMessage(checks::Verdict v);

}  // namespace velmora
