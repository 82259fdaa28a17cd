#pragma once
// Roots of a polynomial with real coefficients by Bairstow's method.
//
// The polynomial of degree n has its coefficients in vecX(0..n), highest
// power first. One quadratic factor x^2 + p x + q is split off at a time (Newton
// on the remainder of a double synthetic division), divided out, and the search
// goes on with the quotient until a quadratic or linear remainder is left. The
// roots go to rootTbl: real part at (1, k), imaginary part at (2, k), k = 1..n,
// in the order they are found.

#include <complex>
#include <string>
#include <vector>

namespace velmora {

struct Workspace;
class Program;

// What one pass of the factor search computed, besides bairB and bairC.
struct BairstowPass {
    double t = 0;   // bairC(k-1) - bairB(k-1)
    double D = 0;   // the denominator of the corrections
    double dp = 0;  // correction of p (0 when D is 0)
    double dq = 0;  // correction of q (0 when D is 0)
};

// One pass for the trial factor x^2 + p x + q over vecX(0..k), k >= 3: fills
// bairB(1..k) and bairC(1..k-1) (bairB(0) = bairC(0) = 1 must be set) and
// returns t, D and, unless D is 0, the corrections.
BairstowPass bairstowPass(Workspace& ws, int k, double p, double q);

enum class RootStatus {
    Done,             // rootTbl holds all n roots
    LeadingZero,      // vecX(0) is 0: nothing computed
    NoConvergence,    // a factor search met the tolerance only at its last pass
    ZeroDenominator,  // a factor search kept meeting a zero denominator
    NonFinite,        // a value overflowed or became undefined
};

// A factor search gives up after this many turns of its trial factor caused by
// a zero denominator (63 turns bring the factor once around).
inline constexpr int kMaxBairstowRestarts = 100;

// Normalises vecX(0..n) and finds the n roots into rootTbl. Shows nothing and
// writes no text. After a failure rootTbl keeps the roots found so far.
RootStatus findRoots(Workspace& ws, int n);

// The root list of rootTbl for n roots: per root the real part, TAB, the
// imaginary part, CR LF; then one more CR LF.
std::string rootText(const Workspace& ws, int n);

// The n roots of rootTbl, and a new rootTbl holding the given roots in order.
std::vector<std::complex<double>> tableRoots(const Workspace& ws, int n);
void setTableRoots(Workspace& ws, const std::vector<std::complex<double>>& roots);

// Reports a result of findRoots for n roots: on Done the root list replaces
// the B text; otherwise one message box.
void reportRoots(Program& p, RootStatus status, int n);

// The root finder for the polynomial of degree rowA: on success the root list
// replaces the B text; on failure one message box and the B text stays as it was.
void solvEq(Program& p);

}  // namespace velmora
