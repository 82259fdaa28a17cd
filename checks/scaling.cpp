#include "checks/scaling.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>

namespace velmora::checks {

// The checks run on the program's one thread: matrices of a few hundred rows
// gain nothing from more, and one thread gives the same results whatever the
// number of cores.
void singleThreaded() {
    static const bool once = [] {
        openblas_set_num_threads(1);
        return true;
    }();
    (void)once;
}

bool allFinite(const double* a, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!std::isfinite(a[i])) return false;
    return true;
}

double maxAbs(const double* a, std::size_t count) {
    double m = 0;
    for (std::size_t i = 0; i < count; ++i) m = std::max(m, std::fabs(a[i]));
    return m;
}

int scaleExponent(double maxabs) { return maxabs > 0 ? -std::ilogb(maxabs) : 0; }

Vec scaled(const double* a, std::size_t count, int e) {
    Vec out(a, a + count);
    for (double& x : out) x = std::ldexp(x, e);
    return out;
}

double normInf(const double* a, int rows, int cols) {
    double m = 0;
    for (int i = 0; i < rows; ++i) {
        double s = 0;
        for (int j = 0; j < cols; ++j) s += std::fabs(a[sz(i) * sz(cols) + sz(j)]);
        m = std::max(m, s);
    }
    return m;
}

double norm1(const double* a, int rows, int cols) {
    Vec col(sz(cols), 0.0);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) col[sz(j)] += std::fabs(a[sz(i) * sz(cols) + sz(j)]);
    return cols > 0 ? *std::max_element(col.begin(), col.end()) : 0;
}

}  // namespace velmora::checks
