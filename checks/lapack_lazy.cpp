// LAPACKE and OpenBLAS, opened on the first check instead of at start.
//
// Linked the usual way, the two libraries (with gfortran, quadmath and
// OpenBLAS's thread pool) load before main and cost the desktop more time
// than its whole window until the first paint; most runs of velmora-cli
// never check anything. Each function the checks call is defined here under
// its own name and forwards to the library's, found once with dlsym.
//
// OpenBLAS is opened first and into the global scope, as the linked program
// had it ahead of LAPACK: LAPACKE's calls into BLAS and LAPACK resolve to the
// same code as before.

#include <cblas.h>
#include <dlfcn.h>
#include <lapacke.h>

#include <stdexcept>
#include <string>

namespace {

void* openLibrary(const char* soname, int flags) {
    void* handle = dlopen(soname, flags);
    if (handle == nullptr) {
        const char* why = dlerror();
        throw std::runtime_error(std::string("cannot open ") + soname + ": " + (why ? why : "?"));
    }
    return handle;
}

void* blas() {
    static void* const handle = openLibrary("libopenblas.so.0", RTLD_LAZY | RTLD_GLOBAL);
    return handle;
}

void* lapacke() {
    blas();
    static void* const handle = openLibrary("liblapacke.so.3", RTLD_LAZY);
    return handle;
}

template <class Fn>
Fn* symbol(void* library, const char* name) {
    dlerror();
    void* address = dlsym(library, name);
    if (address == nullptr) {
        const char* why = dlerror();
        throw std::runtime_error(std::string("cannot find ") + name + ": " + (why ? why : "?"));
    }
    return reinterpret_cast<Fn*>(address);
}

}  // namespace

// The library's function of the same name, looked up on the first call.
#define VELMORA_FORWARD(library, name, ...)                                  \
    static decltype(::name)* const target = symbol<decltype(::name)>(library(), #name); \
    return target(__VA_ARGS__)

extern "C" {

void openblas_set_num_threads(int threads) { VELMORA_FORWARD(blas, openblas_set_num_threads, threads); }

void cblas_dgemm(const enum CBLAS_ORDER order, const enum CBLAS_TRANSPOSE ta, const enum CBLAS_TRANSPOSE tb,
                 const blasint m, const blasint n, const blasint k, const double alpha, const double* a,
                 const blasint lda, const double* b, const blasint ldb, const double beta, double* c,
                 const blasint ldc) {
    VELMORA_FORWARD(blas, cblas_dgemm, order, ta, tb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
}

void cblas_dgemv(const enum CBLAS_ORDER order, const enum CBLAS_TRANSPOSE trans, const blasint m, const blasint n,
                 const double alpha, const double* a, const blasint lda, const double* x, const blasint incx,
                 const double beta, double* y, const blasint incy) {
    VELMORA_FORWARD(blas, cblas_dgemv, order, trans, m, n, alpha, a, lda, x, incx, beta, y, incy);
}

void cblas_dtrsm(const enum CBLAS_ORDER order, const enum CBLAS_SIDE side, const enum CBLAS_UPLO uplo,
                 const enum CBLAS_TRANSPOSE ta, const enum CBLAS_DIAG diag, const blasint m, const blasint n,
                 const double alpha, const double* a, const blasint lda, double* b, const blasint ldb) {
    VELMORA_FORWARD(blas, cblas_dtrsm, order, side, uplo, ta, diag, m, n, alpha, a, lda, b, ldb);
}

lapack_int LAPACKE_dgecon(int layout, char norm, lapack_int n, const double* a, lapack_int lda, double anorm,
                          double* rcond) {
    VELMORA_FORWARD(lapacke, LAPACKE_dgecon, layout, norm, n, a, lda, anorm, rcond);
}

lapack_int LAPACKE_dgeequb(int layout, lapack_int m, lapack_int n, const double* a, lapack_int lda, double* r,
                           double* c, double* rowcnd, double* colcnd, double* amax) {
    VELMORA_FORWARD(lapacke, LAPACKE_dgeequb, layout, m, n, a, lda, r, c, rowcnd, colcnd, amax);
}

lapack_int LAPACKE_dgeev(int layout, char jobvl, char jobvr, lapack_int n, double* a, lapack_int lda, double* wr,
                         double* wi, double* vl, lapack_int ldvl, double* vr, lapack_int ldvr) {
    VELMORA_FORWARD(lapacke, LAPACKE_dgeev, layout, jobvl, jobvr, n, a, lda, wr, wi, vl, ldvl, vr, ldvr);
}

lapack_int LAPACKE_dgeevx(int layout, char balanc, char jobvl, char jobvr, char sense, lapack_int n, double* a,
                          lapack_int lda, double* wr, double* wi, double* vl, lapack_int ldvl, double* vr,
                          lapack_int ldvr, lapack_int* ilo, lapack_int* ihi, double* scale, double* abnrm,
                          double* rconde, double* rcondv) {
    VELMORA_FORWARD(lapacke, LAPACKE_dgeevx, layout, balanc, jobvl, jobvr, sense, n, a, lda, wr, wi, vl, ldvl, vr,
                    ldvr, ilo, ihi, scale, abnrm, rconde, rcondv);
}

lapack_int LAPACKE_dgesv(int layout, lapack_int n, lapack_int nrhs, double* a, lapack_int lda, lapack_int* ipiv,
                         double* b, lapack_int ldb) {
    VELMORA_FORWARD(lapacke, LAPACKE_dgesv, layout, n, nrhs, a, lda, ipiv, b, ldb);
}

lapack_int LAPACKE_dgesvd(int layout, char jobu, char jobvt, lapack_int m, lapack_int n, double* a, lapack_int lda,
                          double* s, double* u, lapack_int ldu, double* vt, lapack_int ldvt, double* superb) {
    VELMORA_FORWARD(lapacke, LAPACKE_dgesvd, layout, jobu, jobvt, m, n, a, lda, s, u, ldu, vt, ldvt, superb);
}

lapack_int LAPACKE_dgetrf(int layout, lapack_int m, lapack_int n, double* a, lapack_int lda, lapack_int* ipiv) {
    VELMORA_FORWARD(lapacke, LAPACKE_dgetrf, layout, m, n, a, lda, ipiv);
}

lapack_int LAPACKE_dgetri(int layout, lapack_int n, double* a, lapack_int lda, const lapack_int* ipiv) {
    VELMORA_FORWARD(lapacke, LAPACKE_dgetri, layout, n, a, lda, ipiv);
}

lapack_int LAPACKE_dgetrs(int layout, char trans, lapack_int n, lapack_int nrhs, const double* a, lapack_int lda,
                          const lapack_int* ipiv, double* b, lapack_int ldb) {
    VELMORA_FORWARD(lapacke, LAPACKE_dgetrs, layout, trans, n, nrhs, a, lda, ipiv, b, ldb);
}

lapack_int LAPACKE_dlacn2(lapack_int n, double* v, double* x, lapack_int* isgn, double* est, lapack_int* kase,
                          lapack_int* isave) {
    VELMORA_FORWARD(lapacke, LAPACKE_dlacn2, n, v, x, isgn, est, kase, isave);
}

lapack_int LAPACKE_dlaswp(int layout, lapack_int n, double* a, lapack_int lda, lapack_int k1, lapack_int k2,
                          const lapack_int* ipiv, lapack_int incx) {
    VELMORA_FORWARD(lapacke, LAPACKE_dlaswp, layout, n, a, lda, k1, k2, ipiv, incx);
}

lapack_int LAPACKE_dsyev(int layout, char jobz, char uplo, lapack_int n, double* a, lapack_int lda, double* w) {
    VELMORA_FORWARD(lapacke, LAPACKE_dsyev, layout, jobz, uplo, n, a, lda, w);
}

}  // extern "C"
