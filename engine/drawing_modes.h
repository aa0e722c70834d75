// The drawing modes: the order in which a work entry's pixels are computed, and which are
// guessed from their neighbours.
#pragma once

#include <cstdint>

#include "engine/calc.h"
#include "engine/worker_pool.h"

namespace engine {

// Each draws the current work; 0 done, -1 interrupted (the rest is back on the work list).
int draw_one_or_two_pass(bool two_pass);
int draw_solid_guess();
int draw_boundary_trace();
int draw_tesseral();
int draw_diffusion();
int draw_blinds(bool horizontal);
int draw_sync_orbits();

// Draw the current work in the mode of calc.drawing_mode.
int run_drawing_mode();

// Compute one pixel through the pixel routine (which plots it): the colour, -1 interrupted.
inline int compute_pixel(int col, int row) {
    Calc& c = calc;
    c.cur_col = col;
    c.cur_row = row;
    ++c.pixels_computed;
    if (c.speculating) return speculated_pixel();
    return c.pixel_routine();
}

// The fast routine along a run of a row: computes the pixels at col, col + step, ... up to
// last as compute_pixel would, one after the other (the same polls, colours, plots and values
// left in calc), as long as every one of them is the fast routine's common pixel on the plain
// plotter. Leaves col at the first pixel it did not compute (past last when it computed them
// all; where it began when the run does not qualify): 0, or -1 interrupted at col.
int fast_row(int row, int& col, int step, int last);
// Pixels the row form computed since the program began (diagnostics).
long pixels_from_rows();

// Fill columns first..last of a row with one colour through the row writer, with the mirror
// row of the x-axis and origin plotters, and count the run against the poll countdown.
// Rows the plotter would not write directly (beyond the computed rows) are left alone.
void fill_run(int row, int first, int last, int colour);
// Write a row of colours through the row writer with its mirror (as fill_run).
void write_row(int row, int first, int last, const uint8_t* colours);
// The same without counting against the poll countdown (the caller counts).
void put_mirrored_row(int row, int first, int last, const uint8_t* colours);
// The same for a run of one colour.
void put_mirrored_run(int row, int first, int last, int colour);
// Count a run of plotted fill pixels against the poll countdown.
void count_fill(int length);
// Whether the current plotter's mirror images can be written as whole rows.
bool plotter_writes_rows();

// Show dot: wraps the pixel routine with the marker when the option is on (per work entry).
void prepare_show_dot();
// The dot size for an image width and the size option (-1 = a single pixel).
int show_dot_size(int width, int size_option);
// The dot colour for the automatic letter and the colour option.
int show_dot_colour(char letter, int colour_option);

// Pixels computed since the last reset (diagnostics; MORVALEN_PIXEL_COUNT prints it).
inline long pixels_computed() { return calc.pixels_computed; }

}  // namespace engine
