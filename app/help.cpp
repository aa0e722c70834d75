// morvalen's own help: what the program does and how to call it, the version, the list of
// fractal types with their parameters and the list of keywords with the values they accept.
// The lists are walked from the type table and the keyword table, so they cannot drift.
#include "app/help.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "engine/type_table.h"
#include "engine/entry_files.h"
#include "files/options.h"

namespace app {

namespace {

// The common keywords and what each one does, for --help.
struct CommonKeyword {
    // Shown in a column 22 characters wide that pads but doesn't cut, so a longer form would push
    // its meaning to the right.
    const char* form;
    // May hold line breaks, which print_help indents. It carries no final newline, because
    // print_help adds one after it.
    const char* meaning;
};
// Rows print in this order. The texts and the defaults they quote are plain strings that nothing
// here compares with the keyword table, so a changed default has to be edited here too.
const CommonKeyword common_keywords[] = {
    {"type=NAME", "the fractal type (default mandel), see --types"},
    {"params=A/B/...", "the type's parameters, up to 10 numbers"},
    {"corners=X1/X2/Y1/Y2", "the window on the plane: left, right, bottom, top"},
    {"center-mag=X/Y/MAG", "the window by its centre and magnification"},
    {"maxiter=N", "the iteration limit per pixel (default 150)"},
    {"video=WxH", "image size in pixels (default 800x600), or a key: f5"},
    {"passes=MODE", "1 or 2 passes, g guessing (default), b boundary,\n"
     "t tesseral"},
    {"inside=N", "colour inside the set: a number, or maxiter, zmag, ..."},
    {"outside=N", "colouring outside: iter (default), real, imag, ..."},
    {"map=FILE.map", "the palette, from a palette file"},
    {"savename=FILE", "the file to save (default fract001.gif and on);\n"
     "a name ending in .png saves a PNG"},
    {"overwrite=yes", "let savename replace an existing file"},
    {"filename=FILE.gif", "restore a saved image (GIF or PNG); an interrupted\n"
     "one is finished"},
    {"autostereo=yes", "turn the image into a random-dot stereogram"},
    {"starfield=yes", "turn the image into a starfield"},
    {"formulafile=FILE", "with formulaname=NAME: the formula of type=formula"},
    {"batch=yes", "implied: morvalen never waits for an answer"},
};

// Ends with the heading and its newline, so the rows of common_keywords follow directly. It goes
// out through fputs, so a percent sign in it needs no doubling.
const char* const help_text_start =
    "Usage: morvalen [KEYWORD=VALUE ...] [@FILE] [@FILE/ENTRY]\n"
    "\n"
    "Morvalen is the fractal engine of Tellorin, run without a window. It computes\n"
    "one image from the options on its command line and saves it as a GIF file.\n"
    "The file carries every setting, so that Tellorin and morvalen can restore it\n"
    "later, and finish it when its calculation was interrupted.\n"
    "\n"
    "Examples:\n"
    "  morvalen\n"
    "      the Mandelbrot set, 800 x 600, saved as fract001.gif\n"
    "  morvalen type=julia params=-0.8/0.156 maxiter=500 savename=julia.gif\n"
    "  morvalen video=1920x1080 center-mag=-0.7436/0.1318/2000 maxiter=2000\n"
    "  morvalen @morvalen.par/Rabbit\n"
    "      the parameter set Rabbit of the file morvalen.par\n"
    "  morvalen filename=stopped.gif savename=finished.gif\n"
    "      finish an image whose calculation was interrupted\n"
    "\n"
    "Common keywords (a value has no spaces; its parts are separated by /):\n";

// Stops in mid-sentence without a newline: print_help finishes it with the data folder, or with a
// note that none was found.
const char* const help_text_end =
    "\n"
    "  morvalen --keywords lists every keyword with the values it accepts.\n"
    "\n"
    "Option files and parameter sets:\n"
    "  @FILE          KEYWORD=VALUE words from a text file (\";\" starts a comment)\n"
    "  @FILE/ENTRY    the parameter set ENTRY of a parameter file (.par), written\n"
    "                 as ENTRY { KEYWORD=VALUE ... }\n"
    "\n"
    "Writing parameter sets and pieces (instead of an image):\n"
    "  makepar=FILE/ENTRY        the settings of filename=IMAGE (or the map=\n"
    "                            palette alone) as ENTRY of FILE (.par added)\n"
    "  makepar=FILE/ENTRY/XM/YM  the image in XM x YM pieces of the video= size,\n"
    "                            with makemig.sh and makemig.jobs to render them\n"
    "  makemig=XM/YM             join the pieces frmig_CR.gif into fractmig.gif\n"
    "                            (exit 1 when a piece is missing or differs)\n"
    "\n"
    "Output:\n"
    "  stdout   one line when an image is saved: the file name, its size in\n"
    "           pixels and the calculation time; nothing else, for scripts\n"
    "  stderr   messages, and the share of the image done (on a terminal)\n"
    "\n"
    "Exit codes:\n"
    "  0  the image was computed and saved\n"
    "  1  interrupted (Ctrl+C, SIGINT or SIGTERM); the image so far was saved\n"
    "     resumable, and morvalen filename=FILE finishes it\n"
    "  2  an error; a message on stderr says what went wrong\n"
    "\n"
    "Files:\n"
    "  Images are written to the current directory, or where savename= says.\n"
    "  An existing file is not replaced unless overwrite=yes: the number in the\n"
    "  name is advanced instead (fract001.gif, fract002.gif, ...). Messages are\n"
    "  also appended to stopmsg.txt in the current directory.\n"
    "  Palettes, formula, L-system, IFS and parameter files, and kptools.ini (the\n"
    "  shared options, section [morvalen]), are looked for as named, then in the\n"
    "  current directory, in each directory of PATH and in the data folder";

}  // namespace

// Prints the fixed opening, the keyword rows, the fixed ending and then the data folder found at
// run time. The order matters, because the ending text is an unfinished sentence that the folder
// completes.
void print_help(std::FILE* out) {
    std::fputs(help_text_start, out);
    for (const CommonKeyword& k : common_keywords) {
        // A meaning of two lines has its second line under the first.
        std::string meaning = k.meaning;
        // The 24 spaces are the 2 leading spaces plus the 22-character form column of the fprintf
        // below, so the three numbers must change together. The search resumes just after the
        // newline it handled, which lets a meaning have more than two lines.
        for (size_t at = meaning.find('\n'); at != std::string::npos; at = meaning.find('\n', at + 1))
            meaning.insert(at + 1, std::string(24, ' '));
        std::fprintf(out, "  %-22s%s\n", k.form, meaning.c_str());
    }
    std::fputs(help_text_end, out);
    // Asked at run time, since the folder depends on the installation. An empty result means that
    // no folder was found.
    const std::string data = files::data_directory();
    if (data.empty())
        std::fputs(" (none found).\n", out);
    else
        std::fprintf(out, "\n  %s.\n", data.c_str());
    // Four of these entries are answered by answer_info_word. --help-pages is handled in main
    // instead, and only when it and its DIR are the whole command line (argc == 3).
    std::fputs("\n"
               "Other words read before the options:\n"
               "  --help, -h, help   this text\n"
               "  --version          the release\n"
               "  --types            every fractal type with its parameters\n"
               "  --keywords         every keyword with the values it accepts\n"
               "  --help-pages DIR   write the generated help pages into DIR\n",
               out);
}

void print_version(std::FILE* out) {
    std::fprintf(out, "morvalen, the fractal engine of Tellorin, release %d\n", engine::THIS_RELEASE);
}

// Collects and sorts indices rather than table records. The type table keeps its order, and each
// index still serves for the engine calls that take a type number.
void print_types(std::FILE* out) {
    std::vector<int> types;
    // A name starting with '*' keeps its record out of the list, though such a record can still be
    // reached below as the twin of a listed type.
    for (int t = 0; t < engine::TYPE_COUNT; ++t)
        if (engine::type_table[t].name[0] != '*') types.push_back(t);
    // strcmp compares bytes, so capitals would sort before small letters.
    std::sort(types.begin(), types.end(),
              [](int a, int b) { return std::strcmp(engine::type_table[a].name, engine::type_table[b].name) < 0; });
    std::fputs("Fractal types, chosen with type=NAME. Under each name are the parameters\n"
               "that params=P1/P2/... sets, with their defaults in brackets. A type marked\n"
               "\"not built yet\" cannot be drawn in this release.\n\n",
               out);
    for (int t : types) {
        // The record that computes may be either twin: both must be built.
        const int twin = engine::type_table[t].twin_link;
        // A negative twin_link means there is no twin, while 0 is a valid index. The sign is
        // tested first so that a negative number never reaches type_is_built.
        const bool built = engine::type_is_built(t) && (twin < 0 || engine::type_is_built(twin));
        std::fprintf(out, "%s%s\n", engine::type_table[t].name, built ? "" : "  (not built yet)");
        // The ten slots match the limit of 10 numbers that the help gives for params=. An empty
        // prompt skips its slot without ending the loop, so later parameters keep their true
        // position: with slot 1 empty, the list goes from p1 to p3.
        for (int i = 0; i < 10; ++i) {
            const char* prompt = engine::param_prompt(t, i);
            if (prompt[0] == '\0') continue;
            if (prompt[0] == '+' || prompt[0] == '#') ++prompt;  // integer markers are not shown
            // Slots count from 0 but are shown from 1, matching P1/P2/... in the heading. %.10g
            // drops trailing zeros, so a default of 0.5 prints as 0.5 and 4 as 4.
            std::fprintf(out, "    p%-2d %s [%.10g]\n", i + 1, prompt, engine::param_default(t, i));
        }
        const int functions = engine::function_count(t);
        if (functions > 0)
            std::fprintf(out, "    uses %d function%s (function=FN1/FN2/...)\n", functions, functions > 1 ? "s" : "");
    }
}

// Walks the table in its own order, unsorted, with names in a left column and the accepted values
// wrapped in a right one.
void print_keywords(std::FILE* out) {
    constexpr size_t NAME_WIDTH = 16, LINE_WIDTH = 78;
    std::fputs("Keywords, written KEYWORD=VALUE, and the values they accept:\n\n", out);
    for (int i = 0; i < files::keyword_count; ++i) {
        const files::Keyword& k = files::keyword_table[i];
        // The form is wrapped at spaces to stay within the line.
        std::string rest = k.accepts;
        // The * width takes an int, hence the cast from size_t. Names are padded but not cut, so
        // one must stay under 16 characters to leave a gap before its values.
        std::fprintf(out, "  %-*s", (int)NAME_WIDTH, k.name);
        // 78 - 2 - 16 = 60 characters remain for the values on each line.
        const size_t room = LINE_WIDTH - 2 - NAME_WIDTH;
        while (rest.size() > room) {
            // The search starts at index 60 itself: a space there still allows a full piece of 60
            // characters, since the space is not printed.
            size_t cut = rest.rfind(' ', room);
            // Without a usable space the text is cut hard at 60. This also keeps npos from being
            // used as an index below, and avoids an empty line when the only space found is the
            // leading one.
            if (cut == std::string::npos || cut == 0) cut = room;
            // Ends the line and pads an empty name to the same width, so the next piece starts
            // under the first.
            std::fprintf(out, "%s\n  %-*s", rest.substr(0, cut).c_str(), (int)NAME_WIDTH, "");
            // Drops the space at the cut, while a hard cut loses no character. Reading rest[cut]
            // is in range because rest is longer than room and cut is at most room. At least one
            // character goes each round, so the loop ends.
            rest.erase(0, cut + (rest[cut] == ' ' ? 1 : 0));
        }
        // Prints the last piece, or the whole text when it fits in 60 characters. With empty text
        // this just ends the line after the name.
        std::fprintf(out, "%s\n", rest.c_str());
    }
}

// Words must match whole and in small letters, at any position after the program name. The first
// match wins: "--types --help" prints the types alone. main calls this before it sets up the
// engine, so other options on the line have no effect then.
bool answer_info_word(int argc, const char* const* argv, std::FILE* out) {
    for (int i = 1; i < argc; ++i) {
        const char* w = argv[i];
        // strcmp must not be given a null pointer.
        if (w == nullptr) continue;
        if (!std::strcmp(w, "--help") || !std::strcmp(w, "-h") || !std::strcmp(w, "help")) {
            print_help(out);
            return true;
        }
        if (!std::strcmp(w, "--version")) {
            print_version(out);
            return true;
        }
        if (!std::strcmp(w, "--types")) {
            print_types(out);
            return true;
        }
        if (!std::strcmp(w, "--keywords")) {
            print_keywords(out);
            return true;
        }
    }
    return false;
}

}  // namespace app
