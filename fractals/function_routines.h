// The routines behind the function table, one floating and one fixed-point form per entry,
// and the 16.16 helpers shared by the fixed-point forms.
#pragma once

#include <cstdint>

#include "engine/complex.h"
#include "fractals/function_table.h"

namespace fractals {

// Floating forms (float_functions.cpp), in table order.
void sin_fp(engine::Complex& z);
void cosxx_fp(engine::Complex& z);
void sinh_fp(engine::Complex& z);
void cosh_fp(engine::Complex& z);
void exp_fp(engine::Complex& z);
void log_fp(engine::Complex& z);
void sqr_fp(engine::Complex& z);
void recip_fp(engine::Complex& z);
void ident_fp(engine::Complex& z);
void cos_fp(engine::Complex& z);
void tan_fp(engine::Complex& z);
void tanh_fp(engine::Complex& z);
void cotan_fp(engine::Complex& z);
void cotanh_fp(engine::Complex& z);
void flip_fp(engine::Complex& z);
void conj_fp(engine::Complex& z);
void zero_fp(engine::Complex& z);
void asin_fp(engine::Complex& z);
void asinh_fp(engine::Complex& z);
void acos_fp(engine::Complex& z);
void acosh_fp(engine::Complex& z);
void atan_fp(engine::Complex& z);
void atanh_fp(engine::Complex& z);
void cabs_fp(engine::Complex& z);
void abs_fp(engine::Complex& z);
void sqrt_fp(engine::Complex& z);
void floor_fp(engine::Complex& z);
void ceil_fp(engine::Complex& z);
void trunc_fp(engine::Complex& z);
void round_fp(engine::Complex& z);
void one_fp(engine::Complex& z);

// Fixed-point forms (fixed_functions.cpp), in table order.
void sin_fixed(FixedComplex& z);
void cosxx_fixed(FixedComplex& z);
void sinh_fixed(FixedComplex& z);
void cosh_fixed(FixedComplex& z);
void exp_fixed(FixedComplex& z);
void log_fixed(FixedComplex& z);
void sqr_fixed(FixedComplex& z);
void recip_fixed(FixedComplex& z);
void ident_fixed(FixedComplex& z);
void cos_fixed(FixedComplex& z);
void tan_fixed(FixedComplex& z);
void tanh_fixed(FixedComplex& z);
void cotan_fixed(FixedComplex& z);
void cotanh_fixed(FixedComplex& z);
void flip_fixed(FixedComplex& z);
void conj_fixed(FixedComplex& z);
void zero_fixed(FixedComplex& z);
void asin_fixed(FixedComplex& z);
void asinh_fixed(FixedComplex& z);
void acos_fixed(FixedComplex& z);
void acosh_fixed(FixedComplex& z);
void atan_fixed(FixedComplex& z);
void atanh_fixed(FixedComplex& z);
void cabs_fixed(FixedComplex& z);
void abs_fixed(FixedComplex& z);
void sqrt_fixed(FixedComplex& z);
void floor_fixed(FixedComplex& z);
void ceil_fixed(FixedComplex& z);
void trunc_fixed(FixedComplex& z);
void round_fixed(FixedComplex& z);
void one_fixed(FixedComplex& z);

// A double truncated toward zero to 32 bits; values beyond the range (and NaN) set the
// overflow flag and give the nearest limit (0 for NaN).

// The four 16.16 values of an argument in 16.16.
int32_t sin16(int64_t a);
int32_t cos16(int64_t a);
int32_t sinh16(int64_t a);
int32_t cosh16(int64_t a);

}  // namespace fractals
