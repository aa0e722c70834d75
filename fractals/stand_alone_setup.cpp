// The stand-alone set-up: the generator draws the whole image inside the set-up, timed like
// every calculation, and the driver has nothing left to run.
#include "engine/timed_run.h"
#include "engine/type_table.h"
#include "fractals/image_generators.h"

namespace fractals {

int standalone_setup() {
    engine::timed_run(engine::TIMED_CALC, engine::current_record.draw_routine);
    return 0;
}

}  // namespace fractals
