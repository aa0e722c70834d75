// Marks that make the engine repeat the behaviour of older releases for images and parameter
// sets that were made with them. Set by the release adjustments after a restore or a set.
#pragma once

namespace engine {

struct Compatibility {
    bool old_bof = false;              // "bof60"/"bof61" as before release 1826
    bool old_bof_periodicity = false;  // their periodicity schedule as before 1826
    bool old_distest = false;          // the distance estimator before release 1827
    bool old_outside = false;          // outside "real".."summ" on mandel/julia up to 1960
    bool formula_power = false;        // the formula power operator before release 1900
};
extern Compatibility compat;

}  // namespace engine
