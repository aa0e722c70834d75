// The arbitrary-precision variants of *mandel, *julia, *manzpower and *julzpower: their
// per-image set-ups, per-pixel starts, orbit steps and bailout tests in big numbers.
#pragma once

#include "engine/type_table.h"

namespace fractals {

// One row: the type, its number kind, and the routines the driver puts into the current record
// for a work-list run.
struct BigVariant {
    int type;                     // -1 ends the table
    int kind;                     // engine::BigKind
    engine::Routine orbit_step;
    engine::Routine pixel_setup;
    engine::Routine image_setup;
};
extern const BigVariant big_variants[];
// The row of a type, nullptr when it has none.
const BigVariant* big_variant(int type);

int big_fixed_setup();       // *mandel, *julia
int big_float_setup();       // *manzpower, *julzpower
int big_mandel_start();
int big_julia_start();
int big_manzpower_start();
int big_julzpower_start();
int big_fixed_step();        // z^2 + c in fixed point
int big_float_power_step();  // z^(p3 + p4 i) + c in big floats

}  // namespace fractals
