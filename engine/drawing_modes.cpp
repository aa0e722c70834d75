// Dispatch of a work entry to the routine of its drawing mode, and the row writing that the
// filling modes share: guessed runs go through the row writer together with their mirror rows.
#include "engine/drawing_modes.h"

#include <algorithm>
#include <vector>

#include "engine/image.h"
#include "engine/symmetry.h"
#include "engine/worker_pool.h"

namespace engine {

static int draw_in_mode() {
    switch (calc.drawing_mode) {
    case 'g': return draw_solid_guess();
    case 'b': return draw_boundary_trace();
    case 't': return draw_tesseral();
    case 'd': return draw_diffusion();
    case 'h': return draw_blinds(true);
    case 'v': return draw_blinds(false);
    case 's': return draw_sync_orbits();
    case '1': return draw_one_or_two_pass(false);
    default: return draw_one_or_two_pass(true);
    }
}

int run_drawing_mode() {
    const int r = draw_in_mode();
    speculation_finish();  // the modes that compute ahead start it; nothing of it outlives the entry
    return r;
}

bool plotter_writes_rows() {
    const auto p = calc.symmetry_plot;
    return calc.plot == put_pixel && (p == plot_plain || p == plot_xaxis || p == plot_origin);
}

void count_fill(int length) { calc.poll_countdown -= length / 2; }

// The row the plotter mirrors a row to, or -1 when it has none on the image (the plain
// plotter, or a mirror row that is computed itself or lies off the image).
static int shown_mirror_row(int row) {
    if (calc.symmetry_plot == plot_plain) return -1;
    const int j = mirror_row(row);
    return j > calc.compute_row_limit && j < image.height ? j : -1;
}

void put_mirrored_row(int row, int first, int last, const uint8_t* colours) {
    if (last < first) return;
    put_row(row, first, last, colours);
    const int j = shown_mirror_row(row);
    if (j < 0) return;
    if (calc.symmetry_plot == plot_xaxis) {
        put_row(j, first, last, colours);
        return;
    }
    // Origin: the mirror row runs the other way, clipped to the image.
    // The buffer grows to the widest image once, not per row.
    static std::vector<uint8_t> reversed;
    if (reversed.size() < (size_t)image.width) reversed.resize((size_t)image.width);
    const int lo = std::max(mirror_col(last), 0), hi = std::min(mirror_col(first), image.width - 1);
    for (int x = lo; x <= hi; x++) reversed[(size_t)(x - lo)] = colours[mirror_col(x) - first];
    if (lo <= hi) put_row(j, lo, hi, reversed.data());
}

void put_mirrored_run(int row, int first, int last, int colour) {
    if (last < first) return;
    put_run(row, first, last, colour);
    const int j = shown_mirror_row(row);
    if (j < 0) return;
    if (calc.symmetry_plot == plot_xaxis) {
        put_run(j, first, last, colour);
        return;
    }
    // Origin: the mirrored run covers the mirrored columns, clipped to the image.
    const int lo = std::max(mirror_col(last), 0), hi = std::min(mirror_col(first), image.width - 1);
    if (lo <= hi) put_run(j, lo, hi, colour);
}

// Rows count against the poll countdown by length, the more so the more rows a plotter writes.
static void count_row(int length) {
    const auto p = calc.symmetry_plot;
    calc.poll_countdown -= p == plot_plain ? length / 16 : p == plot_xaxis ? length / 8 : length / 4;
}

void write_row(int row, int first, int last, const uint8_t* colours) {
    if (last < first) return;
    put_mirrored_row(row, first, last, colours);
    count_row(last - first + 1);
}

void fill_run(int row, int first, int last, int colour) {
    if (last < first) return;
    if (plotter_writes_rows()) {
        put_mirrored_run(row, first, last, colour);
        count_row(last - first + 1);
        return;
    }
    for (int x = first; x <= last; x++) calc.symmetry_plot(x, row, colour);
    count_fill(last - first + 1);
}

}  // namespace engine
