// The per-pixel loop of perturbation: z = Z + dz, with the reference Z in doubles and the
// difference dz iterated as dz' = (Z + dz)^n - Z^n + dc, in doubles or long doubles.
#include <algorithm>
#include <cmath>

#include "engine/events.h"
#include "engine/perturbation.h"

namespace engine {

namespace {

constexpr int MAX_POWER = 32;  // binomial coefficients up to this power are exact in doubles

// Squaring, the common case: dz' = (2Z + dz) dz + dc. T is double or long double.
// Periodic: the reference has settled on a cycle, so a pixel whose difference repeats where the
// reference's values repeat exactly is on a cycle too (inside): the saved difference is taken
// at steps 16, 32, 64, ... and compared on the steps after it.
template <class T, bool Julia, bool Periodic>
int square_orbit(const PerturbationOrbitForm& f, const ReferenceOrbit& ref, const PixelDelta& d, Complex* z_last) {
    const Complex* Z = ref.z;
    const double* glitch = ref.glitch_sq;
    const int last = ref.length - 1;
    const double limit = f.escape_limit;
    const T cx = Julia ? T(0) : T(d.dcx), cy = Julia ? T(0) : T(d.dcy);
    T dx = T(d.dz0x), dy = T(d.dz0y);
    int iter = f.first_iter + d.skip, n = d.skip;
    double x = Z[n].x + double(dx), y = Z[n].y + double(dy);
    const T tolerance = T(f.period_tolerance);
    T saved_x = 0, saved_y = 0;
    int saved_n = -1, next_save = 16;
    while (++iter < f.maxit) {
        if ((iter & 0xFFFF) == 0 && iter > 0 && check_interrupt() != 0) return PERTURB_INTERRUPTED;
        if (n >= last) return PERTURB_GLITCH;  // the reference escaped before this pixel
        const T ax = T(2 * Z[n].x) + dx, ay = T(2 * Z[n].y) + dy;
        const T nx = ax * dx - ay * dy + cx;
        dy = ax * dy + ay * dx + cy;
        dx = nx;
        n++;
        x = Z[n].x + double(dx);
        y = Z[n].y + double(dy);
        const double mag = x * x + y * y;
        if (mag > limit) break;
        if (mag < glitch[n]) return PERTURB_GLITCH;
        if (Periodic) {
            if (n == next_save) {
                saved_x = dx, saved_y = dy, saved_n = n;
                next_save *= 2;
            } else if (saved_n >= 0 && Z[n].x == Z[saved_n].x && Z[n].y == Z[saved_n].y &&
                       std::fabs(dx - saved_x) < tolerance && std::fabs(dy - saved_y) < tolerance) {
                iter = f.maxit;
                break;
            }
        }
    }
    *z_last = {x, y};
    return iter;
}

// Any whole power: (Z + dz)^n - Z^n = dz (C(n,1) Z^(n-1) + dz (C(n,2) Z^(n-2) + ... + dz C(n,n))).
template <class T>
struct TComplex {
    T x, y;
};
template <class T>
inline TComplex<T> mul(TComplex<T> a, TComplex<T> b) {
    return {a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x};
}

template <class T>
int power_orbit(const PerturbationOrbitForm& f, const ReferenceOrbit& ref, const PixelDelta& d, Complex* z_last) {
    const int p = f.power;
    double binom[MAX_POWER + 1];
    binom[0] = 1;
    for (int k = 1; k <= p; k++) binom[k] = binom[k - 1] * (p - k + 1) / k;
    const Complex* Z = ref.z;
    const double* glitch = ref.glitch_sq;
    const int last = ref.length - 1;
    const TComplex<T> c = f.julia ? TComplex<T>{0, 0} : TComplex<T>{T(d.dcx), T(d.dcy)};
    TComplex<T> dz{T(d.dz0x), T(d.dz0y)};
    int iter = f.first_iter + d.skip, n = d.skip;
    double x = Z[n].x + double(dz.x), y = Z[n].y + double(dz.y);
    while (++iter < f.maxit) {
        if ((iter & 0xFFFF) == 0 && iter > 0 && check_interrupt() != 0) return PERTURB_INTERRUPTED;
        if (n >= last) return PERTURB_GLITCH;
        // Powers of Z from the top down are built on the way: zp[j] = Z^j.
        TComplex<T> zp[MAX_POWER];
        zp[0] = {1, 0};
        const TComplex<T> z{T(Z[n].x), T(Z[n].y)};
        for (int j = 1; j < p; j++) zp[j] = mul(zp[j - 1], z);
        TComplex<T> s{T(binom[p]), 0};
        for (int k = p - 1; k >= 1; k--) {
            s = mul(s, dz);
            s.x += T(binom[k]) * zp[p - k].x;
            s.y += T(binom[k]) * zp[p - k].y;
        }
        dz = mul(s, dz);
        dz.x += c.x, dz.y += c.y;
        n++;
        x = Z[n].x + double(dz.x);
        y = Z[n].y + double(dz.y);
        const double mag = x * x + y * y;
        if (mag > f.escape_limit) break;
        if (mag < glitch[n]) return PERTURB_GLITCH;
    }
    *z_last = {x, y};
    return iter;
}

}  // namespace

void series_approximation(const PerturbationOrbitForm& f, ReferenceOrbit& ref, long double max_delta) {
    ref.skip = 0;
    if (f.power != 2 || max_delta <= 0) return;
    // dz' = 2 Z dz + dz^2 (+ dc): with dz = a d + b d^2 + c d^3 (d = dc, or the start's
    // difference for the Julia sets), a' = 2 Z a (+ 1), b' = 2 Z b + a^2, c' = 2 Z c + 2 a b.
    long double ax = 1, ay = 0, bx = 0, by = 0, cx = 0, cy = 0;
    const long double one = f.julia ? 0 : 1;
    const long double d2 = max_delta * max_delta, d3 = d2 * max_delta;
    const int last = std::min(ref.length - 1, f.maxit - f.first_iter - 2);
    for (int n = 0; n < last; n++) {
        const long double zx = 2.0L * ref.z[n].x, zy = 2.0L * ref.z[n].y;
        const long double nax = zx * ax - zy * ay + one, nay = zx * ay + zy * ax;
        const long double nbx = zx * bx - zy * by + (ax * ax - ay * ay), nby = zx * by + zy * bx + 2 * ax * ay;
        const long double ncx = zx * cx - zy * cy + 2 * (ax * bx - ay * by), ncy = zx * cy + zy * cx + 2 * (ax * by + ay * bx);
        const long double a_mag = std::hypot(nax, nay) * max_delta;
        const long double z_mag = std::hypot((long double)ref.z[n + 1].x, (long double)ref.z[n + 1].y);
        if (!(std::hypot(ncx, ncy) * d3 < SERIES_CUBIC_SHARE * a_mag) || !(a_mag + std::hypot(nbx, nby) * d2 < SERIES_DELTA_SHARE * z_mag))
            break;
        ax = nax, ay = nay, bx = nbx, by = nby, cx = ncx, cy = ncy;
        ref.skip = n + 1;
    }
    ref.ax = ax, ref.ay = ay, ref.bx = bx, ref.by = by, ref.cx = cx, ref.cy = cy;
}

int perturbed_orbit(const PerturbationOrbitForm& f, const ReferenceOrbit& ref, const PixelDelta& d, Complex* z_last) {
    if (d.skip < 0 || d.skip >= ref.length) return PERTURB_GLITCH;
    if (ref.length < 1 || f.power < 2 || f.power > MAX_POWER) return PERTURB_GLITCH;
    if (f.power == 2) {
        const bool periodic = ref.cycles && f.period_tolerance > 0;
        if (f.long_double) {
            if (periodic)
                return f.julia ? square_orbit<long double, true, true>(f, ref, d, z_last)
                               : square_orbit<long double, false, true>(f, ref, d, z_last);
            return f.julia ? square_orbit<long double, true, false>(f, ref, d, z_last)
                           : square_orbit<long double, false, false>(f, ref, d, z_last);
        }
        if (periodic)
            return f.julia ? square_orbit<double, true, true>(f, ref, d, z_last)
                           : square_orbit<double, false, true>(f, ref, d, z_last);
        return f.julia ? square_orbit<double, true, false>(f, ref, d, z_last)
                       : square_orbit<double, false, false>(f, ref, d, z_last);
    }
    return f.long_double ? power_orbit<long double>(f, ref, d, z_last) : power_orbit<double>(f, ref, d, z_last);
}

}  // namespace engine
