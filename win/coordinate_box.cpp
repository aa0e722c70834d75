// The coordinate box: the values under the pointer in each format, the box's menu (mode and
// angle unit) and its opening, which passes its state to the window.
#include "win/coordinate_box.h"

#include <cmath>
#include <cstdio>

#include "engine/geometry.h"
#include "win/main_view.h"
#include "win/window_settings.h"
#include "win/tool_windows.h"
#include "win/tools.h"

namespace win {

CoordinateBox coordinate_box;

constexpr int COMMAND_COORDINATE_BOX = 1002;  // the main menu's item
constexpr double HALF_TURN = 3.14159265359;

static std::string formatted(const char* format, double v) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

static std::string formatted(int v) {
    char text[24];
    std::snprintf(text, sizeof text, "%d", v);
    return text;
}

CoordinateTexts format_coordinates(int mode, int unit, int c, int r) {
    if (mode == ITEM_PIXEL) return {formatted(c), formatted(r)};
    const auto& geom = engine::geom;
    double x = c * geom.delxx + geom.xxmin;
    double y = geom.yymax - r * geom.delyy;
    if (mode == ITEM_POLAR) {
        if (x * x + y * y <= 1e-20) {
            x = y = 0;
        } else {
            double angle = std::atan2(y, x);
            if (unit == ITEM_DEGREES) angle = angle / HALF_TURN * 180;
            if (unit == ITEM_GRAD) angle = angle / HALF_TURN * 200;
            x = std::sqrt(x * x + y * y);
            y = angle;
        }
    }
    return {formatted("%+.8g", x), formatted("%+.8g", y)};
}

const char* first_label(int mode) { return mode == ITEM_POLAR ? "|z|" : "x"; }
const char* second_label(int mode) { return mode == ITEM_POLAR ? "\xC3\x98" : "y"; }  // UTF-8 "Ø"

bool coordinate_box_open() { return coordinate_box.open; }

static void set_text(int control, const char* text) {
    if (tool_windows.set_text) tool_windows.set_text(COORDINATE_BOX, control, text);
}

void show_pointer_coordinates(int x, int y) {
    if (!coordinate_box.open) return;
    CoordinateTexts t = format_coordinates(coordinate_box.mode, coordinate_box.unit, x, y);
    set_text(CTL_FIRST_VALUE, t.first.c_str());
    set_text(CTL_SECOND_VALUE, t.second.c_str());
}

// The menu's marks and the labels for the current mode and unit. A box opened again starts
// from its template, while the mode and unit last for the run, so opening shows them too.
static void show_mode() {
    const CoordinateBox& box = coordinate_box;
    for (int item = ITEM_POLAR; item <= ITEM_GRAD; item++) {
        if (tool_windows.check_item) tool_windows.check_item(item, item == box.mode || item == box.unit);
    }
    for (int item = ITEM_RADIANS; item <= ITEM_GRAD; item++) {
        if (tool_windows.enable_item) tool_windows.enable_item(item, box.mode == ITEM_POLAR);
    }
    set_text(CTL_FIRST_LABEL, first_label(box.mode));
    set_text(CTL_SECOND_LABEL, second_label(box.mode));
}

void toggle_coordinate_box() {
    CoordinateBox& box = coordinate_box;
    if (box.open) {
        box.close_request = true;
        return;
    }
    if (!tool_windows.create || !tool_windows.create(COORDINATE_BOX)) {
        if (tool_windows.warning_box) tool_windows.warning_box("Error Opening Coordinate Box");
        return;
    }
    box.open = true;
    box.close_request = false;
    write_setting_flag("CoordinateBoxOpen", true);
    if (main_view.check_menu_item) main_view.check_menu_item(COMMAND_COORDINATE_BOX, true);
    move_to_stored_position(COORDINATE_BOX, "CoordBoxPosition", box.applying_position);
    show_mode();
}

void coordinate_box_command(int command) {
    CoordinateBox& box = coordinate_box;
    if (command >= ITEM_RADIANS && command <= ITEM_GRAD) box.unit = command;
    else if (command >= ITEM_POLAR && command <= ITEM_PIXEL) box.mode = command;
    else return;
    show_mode();
}

// Moves before the box counts as open (placing it while it is made) store nothing.
void coordinate_box_moved(int x, int y) {
    if (coordinate_box.open) store_position("CoordBoxPosition", x, y, coordinate_box.applying_position);
}

void coordinate_box_close_requested() {
    if (coordinate_box.open) coordinate_box.close_request = true;
}

void coordinate_box_destroyed() {
    coordinate_box.open = false;
    coordinate_box.close_request = false;
}

}  // namespace win
