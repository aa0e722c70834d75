// Complex numbers as pairs of doubles (real, imaginary), the engine's orbit value type.
#pragma once

namespace engine {

struct Complex {
    double x;  // real part
    double y;  // imaginary part
};

inline Complex operator+(Complex a, Complex b) { return {a.x + b.x, a.y + b.y}; }
inline Complex operator-(Complex a, Complex b) { return {a.x - b.x, a.y - b.y}; }
inline Complex operator*(Complex a, Complex b) { return {a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x}; }
inline Complex operator*(double s, Complex a) { return {s * a.x, s * a.y}; }
inline double  magnitude_sq(Complex a) { return a.x * a.x + a.y * a.y; }

}  // namespace engine
