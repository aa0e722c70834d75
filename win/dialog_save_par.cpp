// The save-parameters dialog's values: the colour count an entry needs (the highest colour
// the image can show, plus one) and the names and comments it stores.
#include "win/dialog_save_par.h"

#include <algorithm>

#include "engine/entry_files.h"
#include "engine/image.h"
#include "engine/settings.h"

namespace win {

// Comment slots keep 56 characters and their end.
constexpr size_t COMMENT_FIELD = 56;

static bool palette_from_file() { return engine::run_opts.colour_state == 2 && !engine::run_opts.colour_file.empty(); }

int save_par_colour_count() {
    const auto& o = engine::fractal_opts;
    int n = std::min(o.maxit, engine::image.colours - 1);
    if (o.inside > 0) n = std::max(n, o.inside);
    if (o.outside > 0) n = std::max(n, o.outside);
    if (o.distest < 0) n = std::max(n, -o.distest);
    n = std::max(n, o.decomp[0] - 1);
    if (o.potential_maxcolour > 0) n = std::max(n, o.potential_maxcolour);
    return std::min(n + 1, 256);
}

SaveParFields save_par_fields() {
    using files::entry_kinds;
    SaveParFields f;
    f.record_colours = palette_from_file() ? 223 : 222;
    f.colour_count = std::to_string(save_par_colour_count());
    f.file = entry_kinds[files::ENTRY_PAR].file_name;
    f.entry = entry_kinds[files::ENTRY_PAR].entry_name.empty() ? "test" : entry_kinds[files::ENTRY_PAR].entry_name;
    f.comment[0] = engine::run_opts.comments[0];
    f.comment[1] = engine::run_opts.comments[1];
    if (palette_from_file()) f.palette_file = engine::run_opts.colour_file;
    return f;
}

void save_par_accept(const SaveParFields& f) {
    using files::entry_kinds;
    entry_kinds[files::ENTRY_PAR].file_name = f.file.substr(0, 4095);
    entry_kinds[files::ENTRY_PAR].entry_name = f.entry.substr(0, 50);
    engine::run_opts.comments[0] = f.comment[0].substr(0, COMMENT_FIELD);
    engine::run_opts.comments[1] = f.comment[1].substr(0, COMMENT_FIELD);
    engine::run_opts.colour_file = f.palette_file.substr(0, 4095);
    // Command 119 then runs the parameter-entry writer, whose prompt asks for the rest.
}

}  // namespace win
