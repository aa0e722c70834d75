// Symmetry set-up and the symmetry plotters: a drawing mode computes part of the work and
// the plotter mirrors each pixel into the rest.
#pragma once

namespace engine {

// Choose symmetry_plot for the current work; with use_list, may shrink the work and add
// work-list entries for the pieces that are not mirrored.
void setup_symmetry(int code, bool use_list);

// Plotters (x, y, colour).
void plot_plain(int x, int y, int colour);
void plot_none(int x, int y, int colour);

}  // namespace engine
