// Symmetry set-up and the symmetry plotters: a drawing mode computes part of the work and
// the plotter mirrors each pixel into the rest.
#pragma once

namespace engine {

// Work-entry symmetry flags.
enum WorkSymmetry : int {
    XSPLIT_APPLIED = 0x1,
    YSPLIT_APPLIED = 0x2,
    XSPLIT_TRIED = 0x10,
    YSPLIT_TRIED = 0x20,
};

// Choose symmetry_plot for the current work; with use_list, may shrink the work and add
// work-list entries for the pieces that are not mirrored.
void setup_symmetry(int code, bool use_list);

// Plotters (x, y, colour).
void plot_plain(int x, int y, int colour);
void plot_none(int x, int y, int colour);
void plot_xaxis(int x, int y, int colour);
void plot_yaxis(int x, int y, int colour);
void plot_origin(int x, int y, int colour);
void plot_xyaxis(int x, int y, int colour);
void plot_xaxis_basin(int x, int y, int colour);
void plot_xyaxis_basin(int x, int y, int colour);
void plot_pi(int x, int y, int colour);
void plot_pi_xaxis(int x, int y, int colour);
void plot_pi_origin(int x, int y, int colour);

// The basin colour of the mirror image of a point across the x axis, the y axis and the
// origin (colour 0, no basin, stays 0).
int basin_mirror_x(int colour);
int basin_mirror_y(int colour);
int basin_mirror_origin(int colour);

// Mirror row and column of the current work.
int mirror_row(int y);
int mirror_col(int x);

}  // namespace engine
