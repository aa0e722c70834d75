// Which settings depend on the behaviour of an older release.
#include <algorithm>

#include "engine/colouring.h"
#include "engine/compatibility.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "files/restore.h"

namespace files {

using namespace engine;

// Reads three compat marks that adjust_for_release sets, so it must run after that function or it
// judges by the previous image's marks.
bool release_is_old() {
    const FractalOptions& o = fractal_opts;
    const int release = o.release;
    const int type = current_type;
    const bool formula = type == T_FORMULA || type == T_FORMULA_FP;
    const bool popcorn = type == T_POPCORN || type == T_POPCORN_FP || type == T_POPCORNJUL || type == T_POPCORNJUL_FP;
    // The first three types, and a decomp[0] of 2, count as old whatever the release. The
    // remaining option tests pair a setting with a release limit, so one match is enough.
    return type == T_LYAPUNOV || type == T_FROTHYBASIN || type == T_FROTHYBASIN_FP ||
           compat.old_bof || compat.old_bof_periodicity || compat.old_distest ||
           o.decomp[0] == 2 ||
           (formula && release <= LAST_OLD_FORMULA) ||
           (o.logmap != 0 && release < FIRST_NEW_LOG_MAP) ||
           (type == T_FN_Z_TIMES_Z && release < FIRST_NEW_FN_Z_TIMES_Z) ||
           (o.inside == INSIDE_STARTRAIL && release <= LAST_OLD_STARTRAIL) ||
           (o.maxit > 32767 && release <= LAST_OLD_LONG_MAXIT) ||
           (o.distest != 0 && release <= LAST_OLD_DISTEST_LIMIT) ||
           (o.outside >= -6 && o.outside <= -2 && release <= LAST_OLD_OUTSIDE) ||
           (popcorn && release <= LAST_OLD_POPCORN) ||
           (o.inside == INSIDE_FMOD && release <= LAST_OLD_FMOD);
}

// When nothing depends on old behaviour, the current release is recorded even if the image came
// from an older one. Otherwise its own release is kept, capped at THIS_RELEASE.
int release_to_record() {
    return release_is_old() ? std::min(THIS_RELEASE, fractal_opts.release) : THIS_RELEASE;
}

}  // namespace files
