// Extended options: the copy into the fields and the copy back, which tells whether a value
// that needs a new image changed.
#include "win/dialog_extended.h"

#include "engine/colouring.h"
#include "engine/settings.h"
#include "win/dialog_text.h"

namespace win {

// Fills the extended options form from engine::fractal_opts and stores it back, reporting whether
// the image has to be made again. extended_to_settings first copies the old options, then
// overwrites the live ones field by field, and at the end compares the two. The float fields also
// pass along their current value and its displayed text, so the formats used in both directions
// have to stay the same.
const char* const EXTENDED_HEADING = "Extended Options";

const DialogControl extended_controls[12] = {
    {300, "Finite &Attractor"},
    {310, "&Potential Max Color (0=OFF)"},
    {311, "  &Slope"},
    {312, "  &Bailout"},
    {313, "  &16-bit Values"},
    {320, "&Distance Estimator (0=OFF,<0=EDGE,>0=ON)"},
    {321, "  &Width Factor"},
    {330, "&Inversion Radius or 'AUTO' (0=OFF)"},
    {331, "  Center &X coordinate or 'AUTO'"},
    {332, "  Center &Y coordinate or 'AUTO'"},
    {340, "Color-Cycling &from (0..254)"},
    {341, "Color-Cycling &to (1..255)"},
};

constexpr size_t POTENTIAL_LENGTH = 10;
constexpr size_t INVERSION_LENGTH = 20;
constexpr size_t INT_LENGTH = 10;

// Shows the automatic marker as a word instead of its number. The exact comparison works because
// inversion_value stores that same constant unchanged.
static std::string inversion_text(double v) {
    return v == engine::AUTO_INVERSION ? std::string("auto") : field_text("%.12f", v);
}

void extended_from_settings(ExtendedFields& f) {
    const auto& o = engine::fractal_opts;
    f = ExtendedFields{};
    f.finattract = o.finattract != 0;
    f.pot_max = field_text("%f", (double)o.potential_maxcolour);
    f.pot_slope = field_text("%f", o.potential_slope);
    f.pot_bailout = field_text("%f", (double)o.potential_bailout);
    f.pot_16bit = o.potential_16bit;
    f.distest = field_text("%i", o.distest);
    f.distest_width = field_text("%i", o.distest_width);
    for (int i = 0; i < 3; i++) f.inversion[i] = inversion_text(o.inversion[i]);
    f.cycle_from = field_text("%i", o.cyclerange_lo);
    f.cycle_to = field_text("%i", o.cyclerange_hi);
}

// Only the first character decides: "a", "Auto" and "AUTO" all select the automatic value. Other
// text is read as a number, with inversion_text supplying what the form showed for the current
// value.
static double inversion_value(const std::string& text, double current) {
    if (!text.empty() && (text[0] == 'a' || text[0] == 'A')) return engine::AUTO_INVERSION;
    return field_float_kept(text, INVERSION_LENGTH, inversion_text(current), current);
}

int extended_to_settings(const ExtendedFields& f) {
    auto& o = engine::fractal_opts;
    // This must be a copy, not a reference, because o is overwritten below and compared with it at
    // the end.
    const engine::FractalOptions before = o;
    // A finite-attractor value other than 1 (phase colouring) stays while the box stays checked.
    if (f.finattract != (o.finattract != 0)) o.finattract = f.finattract ? 1 : 0;
    // The form shows this integer option with decimals; the cast drops the fraction, so a typed
    // 100.9 is stored as 100.
    o.potential_maxcolour =
        (int)field_float_kept(f.pot_max, POTENTIAL_LENGTH, field_text("%f", (double)o.potential_maxcolour), o.potential_maxcolour);
    o.potential_slope = field_float_kept(f.pot_slope, POTENTIAL_LENGTH, field_text("%f", o.potential_slope), o.potential_slope);
    o.potential_bailout =
        (int)field_float_kept(f.pot_bailout, POTENTIAL_LENGTH, field_text("%f", (double)o.potential_bailout), o.potential_bailout);
    o.potential_16bit = f.pot_16bit;
    o.distest = field_int(f.distest, INT_LENGTH);
    o.distest_width = field_int(f.distest_width, INT_LENGTH);
    for (int i = 0; i < 3; i++) o.inversion[i] = inversion_value(f.inversion[i], o.inversion[i]);

    int from = field_int(f.cycle_from, INT_LENGTH), to = field_int(f.cycle_to, INT_LENGTH);
    // A bad range is replaced as a whole, not limited end by end: 200 to 100 becomes 0 to 255.
    // from needs no upper test of its own, since it may not exceed to, which is below 256.
    if (from < 0 || to >= 256 || to < from) from = 0, to = 255;
    o.cyclerange_lo = from, o.cyclerange_hi = to;

    // The doubles are compared exactly, so even a tiny difference, such as one from reading back
    // rounded text, counts as a change.
    const bool changed = o.finattract != before.finattract || o.potential_maxcolour != before.potential_maxcolour ||
                         o.potential_slope != before.potential_slope || o.potential_bailout != before.potential_bailout ||
                         o.potential_16bit != before.potential_16bit || o.distest != before.distest ||
                         o.distest_width != before.distest_width || o.inversion[0] != before.inversion[0] ||
                         o.inversion[1] != before.inversion[1] || o.inversion[2] != before.inversion[2];
    return changed ? 1 : 0;
}

}  // namespace win
