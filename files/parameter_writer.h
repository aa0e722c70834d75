// The parameter-set writer: the text of one entry (the keywords that differ from their reset
// defaults, the palette in the "colors" code), its line output and number formats, the
// comment variables, whole entries in a parameter file, pieces and the multiple-image GIF.
#pragma once

#include <cstdio>
#include <string>

#include "engine/big_numbers.h"

namespace files {

constexpr int PIECE_MAX = 36;          // multiples across and down
constexpr int LINE_BUFFER_MAX = 200;   // buffered characters before a line is cut off

// The writer's working state for one entry.
struct ParameterWriter {
    FILE* out = nullptr;               // the open output (the text goes nowhere when null)
    std::string buffer;                // the line buffer
    bool pieces = false;               // writing one piece of a split (symmetry 1000 stays quiet)
};
extern ParameterWriter par_writer;

// ---- Line output ---------------------------------------------------------------------------
// Append text; a leading space is dropped when the buffer is empty. Lines are cut off while
// more than 200 characters are buffered.
void put_parameter(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Write one line from the buffer (break at a space, or a "\" continuation).
void put_parameter_line();
// Write everything buffered.
void flush_parameter_lines();
// " keyword=" and the part of the path after its last "/"; nothing when there is none.
void put_file_parameter(const char* keyword, const std::string& path);

// ---- Number formats ------------------------------------------------------------------------
std::string strip_zeros(std::string text);
void put_float(bool slash, long double value, int digits);
void put_big_number(bool slash, long double value, int digits);
void put_big_number(bool slash, engine::const_bf value, int digits);  // a big float's decimal text
int corner_precision(double a, double b, double c);
// 0: the maximum resolution, 1: the current image size. -1 when the window has no size.
int getprecdbl(int choice);
int big_corner_precision();

// ---- Comments ------------------------------------------------------------------------------
// Expand "$name$" variables, "_" and "\" escapes of source into target (56 characters);
// an empty source leaves target unchanged.
void expand_comment(std::string& target, const std::string& source);

// ---- The entry text ------------------------------------------------------------------------
// The colour code of palette entries 0..count-1, "<n>" runs included (debug values 910, 920).
std::string encode_colours(int count);
// The parameter lines of one entry into par_writer.out.
void write_parameter_text(const std::string& colour_spec, bool colours_only, int colour_count);

// ---- Whole entries -------------------------------------------------------------------------
// What the prompt (or makepar) settles before the file is written.
struct EntryRequest {
    std::string file;                  // parameter file path
    std::string name;                  // entry name, at most 18 characters
    std::string colour_spec = "y";     // "n", "y" or "@file"
    bool colours_only = false;
    int colour_count = 256;
    int x_multiples = 1, y_multiples = 1;
    int piece_width = 0, piece_height = 0;
    std::string video_key;             // of the pieces
    bool startup = false;              // makepar: no prompt, failures end the writer
};
// The prompt, checks and file handling (command 119 of the desktop program). 0 written,
// -1 backed out or failed after its message.
int make_parameter_entry();
// Write the request's entry (or pieces) into its file: 0, 1 when the user backed out of the
// replacement question, -1 after a message.
int write_parameter_file(const EntryRequest& r);
// makepar: one entry of the start-up image (or the palette alone), or XM x YM pieces.
int write_parameter_set(const char* file, const char* entry, bool colours_only, int x_multiples = 1,
                        int y_multiples = 1);
// The size of a video-mode key or WIDTHxHEIGHT; false when it names none.
bool piece_size(const std::string& key, int& width, int& height);
// The video key of the current image size: a key of the table, else WIDTHxHEIGHT.
std::string current_video_key();
std::string video_key_of(int width, int height);
// The piece digit 0-9, a-z.
char piece_digit(int n);

// ---- The multiple-image GIF ----------------------------------------------------------------
// Join frmig_CR.gif pieces (X across, Y down) into "fractmig.gif" in the current directory.
// 0 joined (pieces deleted), else the exit code (1).
int make_multi_image_gif(int x_count, int y_count);

}  // namespace files
