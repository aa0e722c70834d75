// Applying a saved image's settings: the record's fields by version, the old type numbers,
// and the release each version implies, then the compatibility adjustments.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/bailout.h"
#include "engine/big_corners.h"
#include "engine/calc.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/perturbation.h"
#include "engine/resume.h"
#include "engine/settings.h"
#include "engine/symmetry_codes.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "engine/video_mode.h"
#include "engine/centre_mag.h"
#include "engine/entry_files.h"
#include "engine/file_names.h"
#include "files/gif_info_reader.h"
#include "files/gif_reader.h"
#include "files/restore.h"
#include "fractals/function_table.h"
#include "formula/formula.h"
#include "threed/view3d.h"

namespace files {

using namespace engine;

// Settings saved with an image are moved from its record into the live option structures here.
// apply_information reads the record, then copies groups of fields gated by the record version,
// later groups overwriting coarser values that earlier ones set. Old records pass through
// convert_old_type, and the 3D, big-number, resume and formula parts follow from what the reader
// found in the file. This object holds what the caller needs afterwards, such as the file's size
// and the saved calculation state. The order of steps matters, because several later ones read
// values that earlier ones have just set.
RestoreState restore;

namespace {

// A whole number from a record's float: a value beyond int (or not a number) would be
// undefined to convert, so it becomes the nearest limit (0 for not a number).
int whole_number(float v) {
    // Only a NaN compares unequal to itself.
    if (!(v == v)) return 0;
    // 2147483520 is 2^31 - 128, the largest float below 2^31. Floats of this size are 128 apart,
    // so INT_MAX itself has no exact float to compare with.
    if (v >= 2147483520.0f) return 2147483520;
    if (v <= -2147483520.0f) return -2147483520;
    return (int)v;
}

// Types of records of versions 1 to 3, with the first user function they imply.
struct OldType {
    // Matched against the number as stored in the record, not against the current type.
    int old_number;
    int type;
    // Becomes the index of function slot 0; the other slots are left alone.
    int function;
};
// ORDER: by old number.
const OldType old_types[] = {
    {8, T_LAMBDAFN_FP, 0},  {9, T_LAMBDAFN_FP, 1},  {10, T_LAMBDAFN_FP, 4}, {17, T_MANDELFN_FP, 0},
    {18, T_MANDELFN_FP, 1}, {19, T_MANDELFN_FP, 4}, {33, T_MANDELFN_FP, 2}, {34, T_LAMBDAFN_FP, 2},
    {35, T_MANDELFN_FP, 3}, {36, T_LAMBDAFN_FP, 3}, {37, T_MANDELFN, 0},    {38, T_LAMBDAFN, 0},
    {39, T_MANDELFN, 1},    {40, T_LAMBDAFN, 1},    {41, T_MANDELFN, 2},    {42, T_LAMBDAFN, 2},
    {43, T_MANDELFN, 3},    {44, T_LAMBDAFN, 3},    {49, T_MANDELFN, 4},    {50, T_LAMBDAFN, 4},
};

// The saved big floats of block 005 at the record's big-number length; false when the file
// has none that fit (a damaged block counts as none).
bool take_big_numbers(const FractalInfo& info, const InfoHolders& held) {
    // A false result leaves it to the caller to switch precision off and keep the double corners.
    if (!held.big_found || info.bf_math == 0 || info.bflength <= 0) return false;
    const size_t entries = BIG_SAVED_COUNT;
    // Bytes per saved number. The block must divide evenly into BIG_SAVED_COUNT entries, or the
    // offsets below would drift.
    const size_t stride = held.big_numbers.size() / entries;
    if (stride < 6 || stride * entries != held.big_numbers.size()) return false;
    // Sets the working length first, because big.bf_length is the target of the conversions below.
    if (set_precision_bytes(info.bflength) != 0) return false;
    // Each entry is two bytes longer than the length passed to the conversion, so the smallest
    // stride of 6 gives 4.
    const int saved_length = static_cast<int>(stride) - 2;
    // An entry far longer than the working length is refused, and the precision just set is
    // undone.
    if (saved_length > big.bf_length + 2048) {
        clear_precision();
        return false;
    }
    for (size_t i = 0; i < entries; i++)
        bf_convert_length(saved_bf(static_cast<int>(i)), big.bf_length, held.big_numbers.data() + i * stride, saved_length);
    // Replaces the doubles taken earlier from the record, so that both forms of the ten parameters
    // agree.
    for (int i = 0; i < 10; i++) fractal_opts.params[i] = bf_to_double(saved_bf(BIG_PARAM1 + i));
    big_corners_to_doubles();
    return true;
}

// Runs for versions 1 to 3, after the type has been set from the raw number. For example, old type
// 33 becomes T_MANDELFN_FP with function 2 in slot 0. A number that is not in the table and not
// handled below keeps the type already set.
void convert_old_type(const FractalInfo& info) {
    const int t = info.fractal_type;
    for (const OldType& o : old_types)
        if (o.old_number == t) {
            set_current_type(o.type);
            fractals::fn_slots.index[0] = o.function;
            return;
        }
    // Type 20 keeps its number and only gains the pixel starting orbit, which is mode 2.
    if (t == 20) fractal_opts.initorbit_mode = 2;
    if (t == 30 || t == 31) {
        set_current_type(t == 30 ? T_MANDEL_FP : T_JULIA_FP);
        // The distance estimator setting is derived from the picture height: 480 rows give 2 * 480
        // - 2 = 958.
        fractal_opts.distest = 2 * image_height_for_restore() - 2;
    }
}

// The 3D transform settings of records from version 2 on.
void take_3d_settings(const FractalInfo& info) {
    threed::View3D& v = threed::view3d;
    // The 16 entries of init3d are positional, so their order here is part of the file format.
    const int16_t* d = info.init3d;
    v.sphere = d[0] != 0;
    v.rotation[0] = d[1], v.rotation[1] = d[2], v.rotation[2] = d[3];
    v.xscale = d[4], v.yscale = d[5];
    v.roughness = d[6], v.waterline = d[7], v.filltype = d[8], v.perspective = d[9];
    v.xyshift[0] = d[10], v.xyshift[1] = d[11];
    v.lightsource[0] = d[12], v.lightsource[1] = d[13], v.lightsource[2] = d[14];
    v.smoothing = d[15];
    // From here on the values come from named fields of the record rather than from init3d.
    v.coarse = info.previewfactor;
    v.xyadjust[0] = info.xtrans, v.xyadjust[1] = info.ytrans;
    v.crop[0] = info.red_crop_left, v.crop[1] = info.red_crop_right;
    v.crop[2] = info.blue_crop_left, v.crop[3] = info.blue_crop_right;
    v.bright[0] = info.red_bright, v.bright[1] = info.blue_bright;
    v.converge = info.xadjust;
    v.interocular = info.eyeseparation;
    v.stereo = info.glassestype;
}

float round_float_to_7(float v) { return (float)round_to_7_digits(v); }

bool is_popcorn_or_latoocarfian() {
    const int t = current_type;
    return t == T_POPCORN_FP || t == T_POPCORN || t == T_POPCORNJUL_FP || t == T_POPCORNJUL || t == T_LATOOCARFIAN;
}

}  // namespace

// While convert_old_type runs this is still the file's own height; choose_video_mode may replace
// it later.
int image_height_for_restore() { return restore.file.height; }

// Returns 0, or -1 after a message when the file is missing, cannot be decoded or is too large to
// overlay. The overlay check comes late, so by then the settings have already been replaced.
int apply_information() {
    FractalOptions& o = fractal_opts;
    run_opts.show_file = true;
    restore.loaded_3d = false;
    if (run_opts.fastrestore) o.view_window = false;
    // The record may overwrite the flag below, so the earlier choice is kept for a 3D transform to
    // put back.
    const int float_before = o.float_flag;

    std::string name = restore.image_file;
    // A name without an extension gets the default one: "dragon" is looked up as "dragon.gif".
    if (split_file_name(name).ext.empty()) name += ".gif";
    FractalInfo info;
    InfoHolders held;
    if (!file_exists(name)) {
        stop_message(0, ("Sorry, " + name + " does not exist.").c_str());
        return -1;
    }
    // Fills the record, the optional extension blocks and the file's dimensions in one pass;
    // everything below depends on these three.
    if (find_information(name, info, held, restore.file) != 0) {
        stop_message(0, ("Sorry, " + name + " isn't a file I can decode.").c_str());
        return -1;
    }
    const int version = info.version;

    o.maxit = info.iterations;
    int type = info.fractal_type;
    // The type indexes type_table, so an out-of-range number must be replaced before it is used.
    if (type < 0 || type >= TYPE_COUNT) {
        stop_message(0, ("Warning: " + name + " has a bad fractal type; using 0").c_str());
        type = 0;
    }
    set_current_type(type);

    geom.xxmin = info.xmin, geom.xxmax = info.xmax, geom.yymin = info.ymin, geom.yymax = info.ymax;
    o.params[0] = info.creal, o.params[1] = info.cimag;
    // A starting value that the version blocks below raise step by step; from version 5 on the
    // record states its own release.
    o.release = 1100;
    // Version 0 skips the block that reads inversion, so a radius left from the previous image
    // must be cleared here.
    o.inversion[0] = 0;

    if (version > 0) {
        o.params[2] = round_float_to_7(info.parm3);
        o.params[3] = round_float_to_7(info.parm4);
        // Colour limit and bailout are whole numbers stored as floats, while the slope stays
        // fractional.
        o.potential_maxcolour = whole_number(info.potential[0]);
        o.potential_slope = info.potential[1];
        o.potential_bailout = whole_number(info.potential[2]);
        o.rseed = info.rseed;
        o.rseed_given = info.rflag != 0;
        o.inside = info.inside;
        o.biomorph = info.biomorph;
        o.forced_symmetry = info.symmetry;
        o.decomp[0] = info.decomp[0];
        o.decomp[1] = info.decomp[1];
        o.logmap = info.logmap;
        for (int i = 0; i < 3; i++) o.inversion[i] = info.invert[i];
    }
    if (version > 1) {
        o.release = 1200;
        // The raw type is range-checked again, because the correction above changed only the local
        // copy and not the record.
        const bool type_3d = (type_table[info.fractal_type >= 0 && info.fractal_type < TYPE_COUNT ? info.fractal_type : 0].flags &
                              USES_3D_PARAMS) != 0;
        // Records before version 5 do not reach the flag3d test, so their 3D settings are taken
        // without it. While a 3D transform is being set up, the user's own settings are kept.
        if (o.display3d == 0 && (version < 5 || info.flag3d > 0 || type_3d)) take_3d_settings(info);
    }
    if (version > 2) {
        o.release = 1300;
        o.outside = info.outside;
    }
    loop.calc_state = CALC_CHANGED;
    // Without a stored third corner it coincides with the lower left one, which means an unrotated
    // window. Version 4 and later overwrite it.
    geom.xx3rd = geom.xxmin, geom.yy3rd = geom.yymin;
    o.distest = 0;
    calc.calc_time_total = 0;

    if (version > 3) {
        geom.xx3rd = info.x3rd, geom.yy3rd = info.y3rd;
        o.release = 1400;
        loop.calc_state = info.calc_status;
        // The value 127 in the drawing mode field marks mode 3 stopped in its third pass. It is
        // remembered in the flag and turned back into the letter '3'.
        restore.three_pass_flag = (unsigned char)info.stdcalcmode == 127;
        o.passes = restore.three_pass_flag ? '3' : info.stdcalcmode;
        o.distest = info.distest;
        // This 16-bit field holds 0 when the bailout was outside 4 to 32000; version 10 and later
        // replace it with the 32-bit one.
        o.bailout = info.bailoutold;
        o.float_flag = info.floatflag;
        calc.calc_time_total = info.calctime;
        calc.first_of_three = restore.three_pass_flag;
        for (int i = 0; i < 4; i++) fractals::fn_slots.index[i] = info.trigndx[i];
        o.finattract = info.finattract;
        o.initorbit[0] = info.initorbit[0], o.initorbit[1] = info.initorbit[1];
        o.initorbit_mode = info.useinitorbit;
        o.periodicity = info.periodicity;
    }
    o.potential_16bit = false;
    restore.system = 0;
    if (version > 4) {
        o.potential_16bit = info.pot16bit != 0;
        // With 16-bit potential the file is twice as wide as the picture, so a stored width of
        // 1280 gives 640.
        if (o.potential_16bit) restore.file.width /= 2;
        // A ratio below 0.01 counts as not recorded and becomes 0.75, as for 640 by 480.
        restore.file.aspect = info.faspect < 0.01 ? 0.75 : info.faspect;
        restore.system = info.system;
        o.release = info.release;
        // Version 5 records may hold an unusable release number; outside 1 to 3999 it is replaced
        // by 1410.
        if (version == 5 && (info.release < 1 || info.release >= 4000)) {
            o.release = 1410;
            restore.system = 0;
        }
        if (o.display3d == 0 && info.flag3d > 0) {
            restore.loaded_3d = true;
            threed::view3d.ambient = info.ambient;
            threed::view3d.randomize = info.randomize;
            threed::view3d.haze = info.haze;
            threed::view3d.transparent[0] = info.transparent[0];
            threed::view3d.transparent[1] = info.transparent[1];
        }
    }
    // Defaults for records before version 6, which lack these fields.
    o.cyclerange_lo = 1, o.cyclerange_hi = 255;
    o.distest_width = 71;
    if (version > 5) {
        o.cyclerange_lo = info.rotate_lo, o.cyclerange_hi = info.rotate_hi;
        o.distest_width = info.distestwidth;
    }
    // Full doubles replace the rounded floats taken in the version 1 block.
    if (version > 6) o.params[2] = info.dparm3, o.params[3] = info.dparm4;
    if (version > 7) o.fillcolor = info.fillcolor;
    if (version > 8) {
        o.julibrot_from_to[0] = info.mxmaxfp, o.julibrot_from_to[1] = info.mxminfp;
        o.julibrot_from_to[2] = info.mymaxfp, o.julibrot_from_to[3] = info.myminfp;
        o.julibrot_zdots = info.zdots;
        o.julibrot_origin = info.originfp, o.julibrot_depth = info.depthfp;
        o.julibrot_height = info.heightfp, o.julibrot_width = info.widthfp;
        o.julibrot_dist = info.distfp, o.julibrot_eyes = info.eyesfp;
        o.julibrot_formula_type = info.orbittype;
        o.julibrot_3d_mode = info.juli3Dmode;
        // Method and side share one number: 513 splits into method 2 and side 1.
        o.miim_method = info.inversejulia / 256, o.miim_side = info.inversejulia % 256;
        // Parameters 5 to 10 go to indices 4 to 9, after the four set above.
        for (int i = 0; i < 6; i++) o.params[4 + i] = info.dparm[i];
        fractals::formula_function_count = info.maxfn;
    }
    if (version >= 1 && version <= 3) {
        convert_old_type(info);
        // Together with the next block, any nonzero logmap of versions 1 to 3 ends as -1: it
        // becomes 2 here and 2 becomes -1 there. The two steps must stay in this order.
        if (o.logmap != 0) o.logmap = 2;
        // Read after convert_old_type, since that may have changed the current type.
        o.float_flag = current_record.int_kind == 0;
    }
    if (version >= 1 && version <= 4) {
        if (o.logmap == 2) o.logmap = -1;
        // In these versions the second decomposition number carried the bailout.
        if (o.decomp[0] > 0 && o.decomp[1] > 0) o.bailout = o.decomp[1];
    }
    // Must follow both sources of slot indices, the record's trigndx and convert_old_type.
    fractals::refresh_function_slots(-1);
    if (version >= 1 && version <= 8 && o.outside >= -6 && o.outside <= -2 && o.forced_symmetry == SYM_NOT_FORCED)
        o.forced_symmetry = SYM_FORCE_OWN;
    if (version < 10) {
        o.bailoutest = 0;
    } else {
        // The 32-bit fields win over the 16-bit ones read earlier. A limit of 100000 iterations,
        // for example, does not fit the old field, which stops at 32767.
        o.bailoutest = info.bailoutest;
        o.bailout = info.bailout;
        o.maxit = info.iterations32;
        o.olddemmcolors = info.old_demm_colors != 0;
    }
    // Comes after both branches, because it depends on the bailout test just set.
    select_bailout_test();
    if (version > 10) {
        // The earlier logmap and distest fields held only the low 16 bits of these.
        o.logmap = info.logmap32;
        o.distest = info.distest32;
    }
    if (version > 11) {
        // Doubles replace the float inversion values of the version 1 block.
        for (int i = 0; i < 3; i++) o.inversion[i] = info.dinvert[i];
        o.stop_pass = info.stoppass;
        o.logmode = info.logcalc;
    }
    if (version > 12) {
        o.quick_calc = info.quick_calc != 0;
        o.proximity = info.closeprox;
        if (is_popcorn_or_latoocarfian()) o.functions_given = true;
    }
    o.nobof = version > 13 ? info.nobof : 0;
    // Files written before the choice existed have 0 there: arbitrary precision.
    o.deepzoom = info.deepzoom == DEEPZOOM_PERTURBATION ? DEEPZOOM_PERTURBATION : DEEPZOOM_ARBITRARY;
    if (o.release < FIRST_BIFURCATION_FUNCTIONS && version != 0) {
        set_old_bifurcation_functions();
        o.functions_given = true;
    }
    // Needs the release and all version-dependent settings in place; image_release is copied only
    // afterwards.
    adjust_for_release();
    o.image_release = o.release;

    // A 3D transform of the file keeps the arithmetic chosen before it.
    if (o.display3d != 0) o.float_flag = float_before;
    if (!flags.restore_is_overlay) {
        // The size to show the picture at, and the reduction that gets it there.
        VideoChoice choice;
        // The choice goes in with the file's size and comes back with the size to show, so both
        // must be copied back.
        choice.width = restore.file.width, choice.height = restore.file.height;
        choice.aspect = restore.file.aspect;
        choose_video_mode(choice);
        restore.file.width = choice.width, restore.file.height = choice.height;
        geom.final_aspect_ratio = choice.final_aspect;
        decode.col_reduction = choice.col_reduction;
        decode.row_reduction = choice.row_reduction;
    } else if (restore.file.width > image.width || restore.file.height > image.height) {
        stop_message(0, "Can't overlay with a larger image");
        return -1;
    }
    if (o.display3d != 0) {
        // The picture becomes the height field of a 3D transform, which recalculates nothing.
        loop.calc_state = CALC_CHANGED;
        // The type is switched to plasma for the transform, replacing the one read from the
        // record.
        o.params[0] = 0;
        set_current_type(T_PLASMA);
    }
    restore.saved_state = loop.calc_state;

    // Drops resume data of the previous image before any from this file is loaded.
    resume_close();
    // A reduced picture cannot go on with work saved for the file's full size: it restores
    // as the reduction left it (not resumable).
    const bool reduced = decode.col_reduction != 0 || decode.row_reduction != 0;
    // A 3D image is drawn from the picture alone: work saved for the file does not apply.
    if (held.resume_found && !reduced && o.display3d == 0) {
        // Resume data that does not fit in memory restores the image as not resumable.
        loop.calc_state = resume_load(held.resume) == 0 ? (int)info.calc_status : (int)CALC_NOT_RESUMABLE;
        // Saved again, because loading the resume data may have changed the state.
        restore.saved_state = loop.calc_state;
    }
    // The evolver is not part of this system; its record is kept so that saving writes it back.
    restore.evolver.clear();
    if (held.evolver_found) restore.evolver = held.evolver;
    // Cleared first, so an image without ranges does not inherit those of the one before.
    o.ranges.clear();
    if (held.ranges_found) o.ranges = held.ranges;
    if (held.item_found) {
        char item_name[41] = {};
        // The name field is 40 bytes and may lack a terminator; the zeroed 41st byte supplies one.
        std::memcpy(item_name, held.item, 40);
        const int kind = current_type == T_LSYSTEM ? ENTRY_LSYSTEM
                         : (current_type == T_IFS || current_type == T_IFS3D_FP) ? ENTRY_IFS
                                                                                  : ENTRY_FORMULA;
        // Entry names are cut to 18 characters.
        entry_kinds[kind].entry_name = std::string(item_name).substr(0, 18);
        if (kind == ENTRY_FORMULA) {
            int16_t v[7];
            // The seven flags follow the name as 16-bit values; copying them avoids an unaligned
            // read.
            std::memcpy(v, held.item + 40, sizeof v);
            formula::FormulaUsage& u = formula::usage;
            u.p1 = v[0] != 0, u.p2 = v[1] != 0, u.p3 = v[2] != 0, u.ismand = v[3] != 0;
            o.ismand = v[4] != 0;
            u.p4 = v[5] != 0, u.p5 = v[6] != 0;
        }
    }
    // Big-number corners and parameters: arbitrary precision at the saved length, the double
    // corners from the big ones; without them it is off.
    if (!take_big_numbers(info, held)) {
        clear_precision();  // the file's double corners stand
        geom.arbitrary = false;
    }
    run_opts.show_file = false;
    return 0;
}

}  // namespace files
