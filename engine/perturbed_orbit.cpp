// The per-pixel loop of perturbation: z = Z + dz, with the reference Z in doubles and the
// difference dz iterated as dz' = (Z + dz)^n - Z^n + dc, in doubles or long doubles.
#include <cmath>

#include "engine/events.h"
#include "engine/perturbation.h"

namespace engine {

namespace {

constexpr int MAX_POWER = 32;  // binomial coefficients up to this power are exact in doubles

// Squaring, the common case: dz' = (2Z + dz) dz + dc. T is double or long double.
template <class T, bool Julia>
int square_orbit(const PerturbationOrbitForm& f, const ReferenceOrbit& ref, const PixelDelta& d, Complex* z_last) {
    const Complex* Z = ref.z;
    const double* glitch = ref.glitch_sq;
    const int last = ref.length - 1;
    const double limit = f.escape_limit;
    const T cx = Julia ? T(0) : T(d.dcx), cy = Julia ? T(0) : T(d.dcy);
    T dx = T(d.dz0x), dy = T(d.dz0y);
    int iter = f.first_iter, n = 0;
    double x = Z[0].x + double(dx), y = Z[0].y + double(dy);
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
    int iter = f.first_iter, n = 0;
    double x = Z[0].x + double(dz.x), y = Z[0].y + double(dz.y);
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

int perturbed_orbit(const PerturbationOrbitForm& f, const ReferenceOrbit& ref, const PixelDelta& d, Complex* z_last) {
    if (ref.length < 1 || f.power < 2 || f.power > MAX_POWER) return PERTURB_GLITCH;
    if (f.power == 2) {
        if (f.long_double)
            return f.julia ? square_orbit<long double, true>(f, ref, d, z_last)
                           : square_orbit<long double, false>(f, ref, d, z_last);
        return f.julia ? square_orbit<double, true>(f, ref, d, z_last) : square_orbit<double, false>(f, ref, d, z_last);
    }
    return f.long_double ? power_orbit<long double>(f, ref, d, z_last) : power_orbit<double>(f, ref, d, z_last);
}

}  // namespace engine
