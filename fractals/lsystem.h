// L-systems: the definition read from an L-system entry (angle count, axiom, rules), the
// turtle that runs the expanded commands, and the type's routines.
#pragma once

#include <string>
#include <vector>

namespace fractals {

constexpr int LSYS_MAX_RULES = 25;
constexpr int LSYS_MIN_ANGLES = 3, LSYS_MAX_ANGLES = 50;
constexpr int LSYS_MAX_MESSAGES = 6;         // load messages shown together
constexpr int LSYS_MAX_NESTING = 1000;       // order plus bracket levels the expansion may nest
constexpr long LSYS_MAX_COMMANDS = 1L << 28; // commands one pass may run at most
constexpr long LSYS_MIN_COMMANDS = 1L << 22; // ... and may always run
constexpr long LSYS_COMMANDS_PER_PIXEL = 1024;
// The commands one pass may run for the current image: 1024 per pixel, within the bounds
// above, so that the work stays in proportion to the picture it draws.
long lsystem_command_budget();

struct LsysRule {
    char symbol;
    std::string replacement;
};

struct LsysDefinition {
    bool loaded = false;
    int angle_count = 0;
    std::string axiom;
    std::vector<LsysRule> rules;             // in file order; several may share a symbol
    std::string file, entry;                 // the L-system file and entry names it was loaded under
};
extern LsysDefinition lsystem_definition;

// Read the entry named by "lname" from the file named by "lfile": 0, or -1 after one stop
// message with the faults found (at most six).
int load_lsystem();
// Whether a definition is loaded for the current L-system file and entry names.
bool lsystem_is_loaded();
// The same from the text of an entry's body (what follows its "{"); the messages are returned
// instead of shown. 0 when the definition is good.
int parse_lsystem(const std::string& body, LsysDefinition& out, std::string& messages);

// The turtle: angle index, reverse flag, step, free angle (radians), position in pixels (y
// grows downward), colour and the extent of the positions it went through.
struct Turtle {
    int index = 0;
    bool reverse = false;
    double size = 1;
    double angle = 0;
    double x = 0, y = 0;
    int colour = 0;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// One pass over the definition at this order: measuring (nothing drawn) or drawing from the
// turtle given, with the floating-point or the fixed-point turtle (the turtle is given and
// returned in pixels either way). 0; -1 when interrupted or refused (after its message); 1 when
// the fixed-point turtle overflowed.
int run_lsystem(const LsysDefinition& def, int order, bool drawing, Turtle& turtle, bool fixed = false);

// The type's routines: the set-up does nothing; the draw routine loads the definition when
// none is loaded, measures, scales to the image and draws; the definition is then dropped.
int lsystem_setup();
int draw_lsystem();

}  // namespace fractals
