/*
 * Holds a fixed table of 35 rows, each pairing a qualified control name with a one-line English
 * summary, and answers lookups by scanning it. englishSummaries hands out the whole table as a
 * span, and englishSummary returns the text of the row whose control matches. Every control name
 * in the table is distinct, so a lookup has at most one answer. Most keys are buttons or menu
 * items, but two are text boxes (frmMain.txtN and frmC.txtT), so a lookup must use whichever
 * control the registry names, not the button beside it.
 */
#include "commands/english_summaries.h"

namespace velmora {

namespace {

// Label of the button or menu item, then what the command does, as the
// Japanese summaries of the registry say it. Plain ASCII, for any terminal.
constexpr EnglishSummary kSummaries[] = {
    {"frmMain.cmdEnd", "Quit: end the program"},
    {"frmMain.cmdExch", "Swap: exchange the texts of A and B"},
    {"frmMain.cmdLP", "Linear programming: only reads A and B"},
    {"frmC.txtT", "A=tB+(1-t)C: mix B and C by t (-t) and write the result to A"},
    {"frmMain.cmdGauss", "Gauss-Jordan: write the reduced form of A to B"},
    {"frmMain.cmdInverse", "Inverse: write the inverse of A to B"},
    {"frmMain.cmdAXB", "Solution of AX=B: write the solution X to C"},
    {"frmMain.cmdABA", "A^-1BA: write the product of the inverse of A, B and A to C"},
    {"frmMain.cmdDet", "Determinant: write the determinant of A to B"},
    {"frmMain.cmdTrans", "Transpose: write the transpose of A to A"},
    {"frmMain.cmdSum", "Sum A+B: write A+B to C"},
    {"frmMain.cmdDiff", "Difference A-B: write A-B to C"},
    {"frmMain.cmdProduct", "Product AB: write AB to C"},
    {"frmMain.txtN", "N-th power: write the N-th power of A (-n N) to B"},
    {"frmMain.cmdHermite",
     "Hermitian inner product: write the inner product (real part, imaginary part) of the two-column A and B to C"},
    {"frmMain.cmdGram", "Gramian inner product: write the Gram determinant of the columns of A and B to C"},
    {"frmMain.cmdOrth", "Orthogonalization: orthogonalize the columns of A and write them to B"},
    {"frmMain.cmdNormal", "Orthonormalization: orthonormalize the columns of A and write them to B"},
    {"frmMain.cmdAEq",
     "Algebraic equation: write the equation with the coefficients of A (highest degree first) to C and its roots to B"},
    {"frmMain.cmdEigenValue", "Eigenvalues: write the characteristic equation of A to C and the eigenvalues to B"},
    {"frmMain.cmdEigenVector", "Eigenvectors: write an eigenvector of A to C for each real eigenvalue in B"},
    {"frmMain.cmdMean", "Mean: write the mean of each row of A to B"},
    {"frmMain.cmdVar", "Variance: write the variance (divided by n) of each row of A to B"},
    {"frmMain.cmdStd", "Standard deviation: write the standard deviation of each row of A to B"},
    {"frmMain.cmdFluc", "Fluctuation: write the fluctuation exponent from the power spectrum of the column of A to B"},
    {"frmMain.cmdCov", "Covariance of A and B: write the covariance of the rows of A and the columns of B to C"},
    {"frmMain.cmdCor", "Correlation coefficient of A and B: write the correlation coefficient of A and B to C"},
    {"frmMain.cmdRegLine", "Regression lines: write the regression line of B on A and that of A on B to C"},
    {"frmMain.cmdCorFunc",
     "Cross-correlation function of A and B: write the circular cross-correlation function of A and B to C"},
    {"frmMain.cmdFourie",
     "Fourier transform: write the discrete Fourier transform (times 1/N) of the complex sequence A to B"},
    {"frmMain.cmdFInv", "Inverse Fourier transform: write the inverse discrete Fourier transform of the complex sequence A to B"},
    {"frmMain.cmdPower", "Power spectrum: write the squared magnitude of the Fourier transform of A to B"},
    {"frmMain.mnuGraphA", "Graph of A: draw the values of a row or a column of A as a line"},
    {"frmMain.mnuGraphAB",
     "Scatter diagram of A and B: plot the pairs of values of A and B and draw the regression lines (their equations go to C)"},
    {"frmMain.mnuGraphComplex", "Complex plane of A: plot each row of the two-column A as a point of the complex plane"},
};

}  // namespace

// The span's length comes from the array itself, so adding a row needs no count to change
// elsewhere. Both string_view members view string literals, which have static storage, so callers
// may keep the views for the life of the program.
std::span<const EnglishSummary> englishSummaries() { return kSummaries; }

// A linear scan that compares the whole name exactly and case-sensitively: "frmMain.cmdInverse"
// finds its row, while "frmmain.cmdinverse" or the bare "cmdInverse" finds none.
std::string_view englishSummary(std::string_view control) {
    for (const auto& s : kSummaries)
        if (s.control == control) return s.text;
    // A default string_view has size 0, which is the "no summary" answer the header promises. An
    // empty control name also ends here, since no row has an empty control.
    return {};
}

}  // namespace velmora
