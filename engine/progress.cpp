// The share of the current image done: the row being drawn over the image height, 1 when
// the image is complete and 0 when there is none.
#include "engine/progress.h"

#include "engine/calc.h"
#include "engine/image.h"
#include "engine/main_loop.h"

namespace engine {

double image_progress() {
    if (loop.calc_state == CALC_COMPLETE) return 1.0;
    if (!loop.calculating || image.height <= 0) return 0.0;
    double share = (double)(calc.cur_row + 1) / image.height;
    return share < 0 ? 0 : share > 1 ? 1 : share;
}

}  // namespace engine
