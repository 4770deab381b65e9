// Adaptive exact predicates after the published floating-point expansion
// technique: evaluate the determinant in plain doubles, accept the result when
// its magnitude exceeds a proven error bound, and otherwise recompute it exactly
// as a sum of non-overlapping doubles (an "expansion"), whose largest component
// carries the exact sign.
//
// The filters live inline in the header; this file holds the exact fallbacks.
// The project is compiled without floating-point contraction (-ffp-contract=off):
// the error bounds and the error-free transformations rely on every product and
// sum being rounded separately.
#include "model/Predicates.h"

#include <cmath>

namespace vorn {
namespace {

constexpr double kSplitter = 134217729.0;  // 2^27 + 1

// a + b = x + y exactly, |y| <= ulp(x) / 2.
inline void twoSum(double a, double b, double& x, double& y) {
    x = a + b;
    const double bVirtual = x - a;
    const double aVirtual = x - bVirtual;
    y = (a - aVirtual) + (b - bVirtual);
}

// a - b = x + y exactly.
inline void twoDiff(double a, double b, double& x, double& y) {
    x = a - b;
    const double bVirtual = a - x;
    const double aVirtual = x + bVirtual;
    y = (a - aVirtual) + (bVirtual - b);
}

// a = hi + lo with both halves of at most 26 significant bits.
inline void split(double a, double& hi, double& lo) {
    const double c = kSplitter * a;
    const double big = c - a;
    hi = c - big;
    lo = a - hi;
}

// a * b = x + y exactly.
inline void twoProduct(double a, double b, double& x, double& y) {
    x = a * b;
    double aHi, aLo, bHi, bLo;
    split(a, aHi, aLo);
    split(b, bHi, bLo);
    const double err1 = x - aHi * bHi;
    const double err2 = err1 - aLo * bHi;
    const double err3 = err2 - aHi * bLo;
    y = aLo * bLo - err3;
}

// Exact a*b - c*d as a four-component expansion, smallest component first.
inline void crossTerm(double a, double b, double c, double d, double out[4]) {
    double ab1, ab0, cd1, cd0;
    twoProduct(a, b, ab1, ab0);
    twoProduct(c, d, cd1, cd0);
    // (ab1 + ab0) - (cd1 + cd0) without loss.
    double i, j, k, l0, l1;
    twoDiff(ab0, cd0, i, out[0]);
    twoSum(ab1, i, j, k);
    twoDiff(k, cd1, i, out[1]);
    twoSum(j, i, l1, l0);
    out[2] = l0;
    out[3] = l1;
}

// h = e + f for expansions (components increasing in magnitude): the components
// of both, taken smallest first, are accumulated with exact two-sums; zero
// components are dropped. Returns the length of h, which must not alias e or f.
int expansionSum(int eLen, const double* e, int fLen, const double* f, double* h) {
    int ei = 0, fi = 0, hLen = 0;
    auto smallestNext = [&] {
        const bool takeE = fi >= fLen || (ei < eLen && (f[fi] > e[ei]) == (f[fi] > -e[ei]));
        return takeE ? e[ei++] : f[fi++];
    };
    double q = smallestNext();
    while (ei < eLen || fi < fLen) {
        double sum, error;
        twoSum(q, smallestNext(), sum, error);
        if (error != 0.0) h[hLen++] = error;
        q = sum;
    }
    if (q != 0.0 || hLen == 0) h[hLen++] = q;
    return hLen;
}

// h = b * e for an expansion e; zero components are dropped. h holds up to 2*eLen.
int scaleExpansion(int eLen, const double* e, double b, double* h) {
    double bHi, bLo;
    split(b, bHi, bLo);
    int hLen = 0;
    double q, hh;
    auto product = [&](double a, double& x, double& y) {
        x = a * b;
        double aHi, aLo;
        split(a, aHi, aLo);
        const double err1 = x - aHi * bHi;
        const double err2 = err1 - aLo * bHi;
        const double err3 = err2 - aHi * bLo;
        y = aLo * bLo - err3;
    };
    product(e[0], q, hh);
    if (hh != 0.0) h[hLen++] = hh;
    for (int i = 1; i < eLen; ++i) {
        double p1, p0, sum;
        product(e[i], p1, p0);
        twoSum(q, p0, sum, hh);
        if (hh != 0.0) h[hLen++] = hh;
        // p1 + sum: |sum| <= |p1| is not guaranteed in general; the safe form keeps it exact
        twoSum(p1, sum, q, hh);
        if (hh != 0.0) h[hLen++] = hh;
    }
    if (q != 0.0 || hLen == 0) h[hLen++] = q;
    return hLen;
}

double mostSignificant(int len, const double* e) { return e[len - 1]; }

// The sign-carrying component of an expansion that may hold zeros: its most
// significant non-zero one, or zero.
double leadingNonZero(int len, const double* e) {
    for (int i = len - 1; i >= 0; --i)
        if (e[i] != 0.0) return e[i];
    return 0.0;
}

// a - b as a double when the subtraction is exact (always so for coordinates
// within a factor of two of each other, as survey coordinates are).
inline bool exactDifference(double a, double b, double& d) {
    double tail;
    twoDiff(a, b, d, tail);
    return tail == 0.0;
}

}  // namespace

double orient2dExact(double ax, double ay, double bx, double by, double cx, double cy) {
    // Translated to c: with exact differences the determinant is one exact
    // cross term, which settles grids and survey rows at a fraction of the cost.
    double acx, acy, bcx, bcy;
    if (exactDifference(ax, cx, acx) && exactDifference(ay, cy, acy) &&
        exactDifference(bx, cx, bcx) && exactDifference(by, cy, bcy)) {
        double det[4];
        crossTerm(acx, bcy, acy, bcx, det);
        return leadingNonZero(4, det);
    }
    // orient(a, b, c) = (ax*by - bx*ay) + (bx*cy - cx*by) + (cx*ay - ax*cy)
    double ab[4], bc[4], ca[4], t[8], det[12];
    crossTerm(ax, by, bx, ay, ab);
    crossTerm(bx, cy, cx, by, bc);
    crossTerm(cx, ay, ax, cy, ca);
    const int tLen = expansionSum(4, ab, 4, bc, t);
    const int len = expansionSum(tLen, t, 4, ca, det);
    return mostSignificant(len, det);
}

namespace {

// (px^2 + py^2) * o for the expansion o of length oLen; out holds 4 * 2 * oLen.
int liftTimes(double px, double py, int oLen, const double* o, double* out) {
    double tx[24], txx[48], ty[24], tyy[48];
    const int xLen = scaleExpansion(oLen, o, px, tx);
    const int xxLen = scaleExpansion(xLen, tx, px, txx);
    const int yLen = scaleExpansion(oLen, o, py, ty);
    const int yyLen = scaleExpansion(yLen, ty, py, tyy);
    return expansionSum(xxLen, txx, yyLen, tyy, out);
}

// Orientation determinant of three points as an expansion: pq + qr + rp.
int orientExpansion(const double pq[4], const double qr[4], const double rp[4], double* out) {
    double t[8];
    const int tLen = expansionSum(4, pq, 4, qr, t);
    return expansionSum(tLen, t, 4, rp, out);
}

// a * b, and whether it is exact.
inline bool exactProduct(double a, double b, double& p) {
    double tail;
    twoProduct(a, b, p, tail);
    return tail == 0.0;
}
inline bool exactSum(double a, double b, double& s) {
    double tail;
    twoSum(a, b, s, tail);
    return tail == 0.0;
}
inline bool exactDiff(double a, double b, double& d) {
    double tail;
    twoDiff(a, b, d, tail);
    return tail == 0.0;
}

// |a|^2 (b x c) + |b|^2 (c x a) + |c|^2 (a x b) for points given relative to
// the fourth, in plain doubles; true when no step rounded, so `det` is exact.
bool plainIncircleIsExact(double adx, double ady, double bdx, double bdy, double cdx, double cdy,
                          double& det) {
    double p1, p2, bc, ca, ab;
    if (!exactProduct(bdx, cdy, p1) || !exactProduct(cdx, bdy, p2) || !exactDiff(p1, p2, bc))
        return false;
    if (!exactProduct(cdx, ady, p1) || !exactProduct(adx, cdy, p2) || !exactDiff(p1, p2, ca))
        return false;
    if (!exactProduct(adx, bdy, p1) || !exactProduct(bdx, ady, p2) || !exactDiff(p1, p2, ab))
        return false;
    auto lift = [](double x, double y, double& l) {
        double xx, yy;
        return exactProduct(x, x, xx) && exactProduct(y, y, yy) && exactSum(xx, yy, l);
    };
    double la, lb, lc, ta, tb, tc, sum;
    if (!lift(adx, ady, la) || !lift(bdx, bdy, lb) || !lift(cdx, cdy, lc)) return false;
    if (!exactProduct(la, bc, ta) || !exactProduct(lb, ca, tb) || !exactProduct(lc, ab, tc))
        return false;
    return exactSum(ta, tb, sum) && exactSum(sum, tc, det);
}

}  // namespace

double incircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                     double dy) {
    // Translated to d, as the filter evaluates it: when the differences are
    // exact, |a-d|^2 (b-d x c-d) + ... is summed exactly from three cross terms.
    double adx, ady, bdx, bdy, cdx, cdy;
    if (exactDifference(ax, dx, adx) && exactDifference(ay, dy, ady) &&
        exactDifference(bx, dx, bdx) && exactDifference(by, dy, bdy) &&
        exactDifference(cx, dx, cdx) && exactDifference(cy, dy, cdy)) {
        // Grids give exact ties often; with small differences every rounding
        // below is exact, which proves the plain sum exact.
        double plain;
        if (plainIncircleIsExact(adx, ady, bdx, bdy, cdx, cdy, plain)) return plain;
        double bc[4], ca[4], ab[4];
        crossTerm(bdx, cdy, cdx, bdy, bc);
        crossTerm(cdx, ady, adx, cdy, ca);
        crossTerm(adx, bdy, bdx, ady, ab);
        double termA[32], termB[32], termC[32], sumAB[64], det[96];
        const int la = liftTimes(adx, ady, 4, bc, termA);
        const int lb = liftTimes(bdx, bdy, 4, ca, termB);
        const int lc = liftTimes(cdx, cdy, 4, ab, termC);
        const int lab = expansionSum(la, termA, lb, termB, sumAB);
        const int len = expansionSum(lab, sumAB, lc, termC, det);
        return mostSignificant(len, det);
    }
    // det = |a|^2 O(b,c,d) - |b|^2 O(a,c,d) + |c|^2 O(a,b,d) - |d|^2 O(a,b,c),
    // with O the orientation determinant, written from the cross terms
    // pq = px*qy - qx*py.
    double ab[4], bc[4], cd[4], da[4], ac[4], bd[4], ca[4], db[4];
    crossTerm(ax, by, bx, ay, ab);
    crossTerm(bx, cy, cx, by, bc);
    crossTerm(cx, dy, dx, cy, cd);
    crossTerm(dx, ay, ax, dy, da);
    crossTerm(ax, cy, cx, ay, ac);
    crossTerm(bx, dy, dx, by, bd);
    for (int i = 0; i < 4; ++i) {
        ca[i] = -ac[i];
        db[i] = -bd[i];
    }
    double oBcd[12], oAcd[12], oAbd[12], oAbc[12];
    const int lBcd = orientExpansion(bc, cd, db, oBcd);
    const int lAcd = orientExpansion(ac, cd, da, oAcd);
    const int lAbd = orientExpansion(ab, bd, da, oAbd);
    const int lAbc = orientExpansion(ab, bc, ca, oAbc);
    for (int i = 0; i < lAcd; ++i) oAcd[i] = -oAcd[i];
    for (int i = 0; i < lAbc; ++i) oAbc[i] = -oAbc[i];

    double termA[96], termB[96], termC[96], termD[96], sumAB[192], sumCD[192], det[384];
    const int la = liftTimes(ax, ay, lBcd, oBcd, termA);
    const int lb = liftTimes(bx, by, lAcd, oAcd, termB);
    const int lc = liftTimes(cx, cy, lAbd, oAbd, termC);
    const int ld = liftTimes(dx, dy, lAbc, oAbc, termD);
    const int lab = expansionSum(la, termA, lb, termB, sumAB);
    const int lcd = expansionSum(lc, termC, ld, termD, sumCD);
    const int len = expansionSum(lab, sumAB, lcd, sumCD, det);
    return mostSignificant(len, det);
}

}  // namespace vorn
