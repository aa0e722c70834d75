// The choice of the specialised standard loop for an orbit step and a bailout test, from the
// rows that the orbit-step files keep beside their steps.
#include "fractals/standard_loop.h"

#include <iterator>

namespace fractals {

OrbitLoop specialised_loop(engine::Routine step, int (*test)()) {
    using namespace engine;
    // ORDER: the "bailoutest" numbers, as the columns of a row.
    static int (*const tests[])() = {bailout_mod, bailout_real, bailout_imag, bailout_or,
                                     bailout_and, bailout_manh, bailout_manr};
    static_assert(std::size(tests) == std::size(LoopRow{}.loops));
    int column = -1;
    for (int i = 0; i < (int)std::size(tests); i++)
        if (tests[i] == test) column = i;
    if (column < 0 || step == nullptr) return nullptr;
    for (const LoopTable* t : {&mandel_julia_loops, &polynomial_loops, &barnsley_loops, &function_type_loops,
                                &magnet_loops, &other_escape_loops, &phoenix_loops, &newton_loops,
                                &formula_loops})
        for (int i = 0; i < t->count; i++)
            if (t->rows[i].step == step) return t->rows[i].loops[column];
    return nullptr;
}

}  // namespace fractals
