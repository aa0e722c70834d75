// The stereo dialogs: "SelectIFS3D" (the view of the 3D orbit and IFS types and their stereo
// mode) and "SelectFunnyGlasses" (eye separation, convergence, crops, brightness and the
// glasses' palette), with their control numbers, texts and the copy into the fields and back;
// and the loading of the palette the glasses dialog names.
#pragma once

#include <string>

#include "win/dialog_doodads.h"  // DialogControl

namespace win {

// ---- "SelectIFS3D"

enum Ifs3dControl : int {
    IFS3D_FIRST = 201,  // 201..203 rotations about x, y, z, 204 perspective, 205, 206 x and y shift
    IFS3D_COUNT = 6,
    IFS3D_STEREO_FIRST = 241,  // radio 241..244: stereo modes 0..3
};
extern const DialogControl ifs3d_controls[IFS3D_COUNT];
extern const char* const IFS3D_HEADING;

struct Ifs3dFields {
    std::string text[IFS3D_COUNT];
    int stereo_button = 0;  // 0: none checked
};
void ifs3d_from_settings(Ifs3dFields& f);
// "OK": the values as typed (truncated) and the checked stereo mode (none checked keeps it).
void ifs3d_to_settings(const Ifs3dFields& f);

// ---- "SelectFunnyGlasses"

enum FunnyGlassesControl : int {
    GLASSES_FIRST = 201,  // 201 eye separation, 202 convergence, 203..206 crops, 207, 208 brightness
    GLASSES_COUNT = 8,
    GLASSES_PALETTE = 209,
};
extern const DialogControl glasses_controls[GLASSES_COUNT + 1];  // 201..209
extern const char* const GLASSES_HEADING;
constexpr size_t GLASSES_PALETTE_LENGTH = 40;

struct FunnyGlassesFields {
    std::string text[GLASSES_COUNT];
    std::string palette;
};
// Opening the dialog: stereo needs depth, so a perspective of 0 becomes 150, and an eye
// separation of 0 becomes 2 with convergence -2 for the 3D orbit and IFS types (*ifs3d,
// lorenz3d, *lorenz3d), else 3 with convergence 0. The palette offered suits the stereo mode:
// "glasses1.map" for alternate, "grid.map" (surface grid) or "glasses2.map" for superimpose,
// none otherwise. Then the fields are filled.
void funny_glasses_open(FunnyGlassesFields& f);
// "OK": the values as typed (truncated); the palette name, cut to 40 characters, becomes the
// glasses' palette.
void funny_glasses_to_settings(const FunnyGlassesFields& f);

// The palette named by the last confirmed glasses dialog ("" for none).
extern std::string glasses_palette;
// Load the glasses' palette into the table and the display, when one is named, and keep it
// for the next image; a file that cannot be found shows "Can't find map file: %s" as a stop
// message.
void load_glasses_palette();

}  // namespace win
