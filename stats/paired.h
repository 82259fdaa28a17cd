#pragma once
// Statistics of A against B; results go into the C text and show the C window.

namespace velmora {

class Program;

// Covariance matrix of the rows of A against the columns of B.
void covClick(Program& p, int keyCode);
// Correlation coefficient of two series, or the matrix of coefficients.
void corClick(Program& p, int keyCode);
// Regression lines of B on A and of A on B. Also run by the correlation
// diagram: when the data pass the checks it fills vecX and vecY with the two
// series, sets the four regression values of the workspace, writes the
// regression text into C and shows the C window. Otherwise it shows one
// message and returns normally, leaving the regression values as they were.
void cmdRegLine_Click(Program& p, int keyCode = 0);
// Circular cross-correlation function of the complex sequences A and B.
void corFuncClick(Program& p, int keyCode);

}  // namespace velmora
