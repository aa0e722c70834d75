// Iterated function systems: the loaded definition (2D maps of 7 numbers, 3D maps of 13), its
// loader from the IFS entry files, and the chaos game that draws the "ifs" and "*ifs3d" types.
#pragma once

#include <string>

#include "engine/random15.h"

namespace fractals {

constexpr int IFS_MAX_MAPS = 64;
constexpr int IFS_NUMBERS_2D = 7;   // a b c d e f p
constexpr int IFS_NUMBERS_3D = 13;  // a b c d e f g h i j k l p
constexpr int IFS_TABLE_SIZE = 845; // room for 65 three-dimensional maps, zero-filled

struct IfsDefinition {
    bool loaded = false;
    bool three_d = false;
    int map_count = 0;
    float table[IFS_TABLE_SIZE] = {};
    std::string file, entry;        // the IFS file and entry names it was loaded under
};
extern IfsDefinition ifs_definition;

// Read the entry named by "ifs" from the file named by "ifsfile": 0, or -1 after the stop
// message that says what is wrong (nothing stays loaded then).
int load_ifs();
// Forget the loaded definition: the next image loads it again.
void discard_ifs();
// Whether a definition is loaded for the current IFS file and entry names (a definition
// loaded under other names, say before an image restore named another, does not count).
bool ifs_is_loaded();
// Number of numbers per map of the loaded definition.
inline int ifs_numbers_per_map() { return ifs_definition.three_d ? IFS_NUMBERS_3D : IFS_NUMBERS_2D; }

// The type routines: the set-up loads the definition when none is loaded and makes the current
// type the one of its dimension; the draw routine plays the chaos game (0 complete, -1 when
// interrupted or when no definition can be had).
int ifs_setup();
int draw_ifs();

// The 15-bit random source the map choice draws from, seeded with 1 at each image.
struct IfsRandom {
    uint32_t state = 1;
    int next() { return engine::random15_step(state); }
};

}  // namespace fractals
