// Filling the information record from the current settings, and block 003 (the entry name
// of formula, L-system and IFS images).
#include <algorithm>
#include <cstring>

#include "engine/big_numbers.h"
#include "engine/calc.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "engine/entry_files.h"
#include "files/gif_extensions.h"
#include "files/gif_writer.h"
#include "files/restore.h"
#include "formula/formula.h"
#include "fractals/function_table.h"
#include "threed/view3d.h"

namespace files {

using namespace engine;

// Gathers the program's current settings into the fixed record that a saved picture carries.
// fill_information_record clears the record, copies values from the global option, geometry, image
// and loop state, and hands the 3D part to fill_3d_settings. fill_item_record separately packs the
// entry name, with usage values for the two formula types. The output itself is left to
// write_extension_blocks, which calls both.
static int16_t low16(long v) { return (int16_t)(v & 0xFFFF); }

// Assigns only the 3D fields and clears nothing, so it relies on the caller having zeroed the
// record first.
void fill_3d_settings(FractalInfo& info);

// tot_extend_len is left at 0 here, because its value is known only once write_extension_blocks
// has added up the blocks.
void fill_information_record(FractalInfo& info) {
    const FractalOptions& o = fractal_opts;
    std::memset(&info, 0, sizeof info);
    // Eight bytes take in the closing zero of the text, and is_record_start compares all eight
    // when a file is read back.
    std::memcpy(info.info_id, "Fractal", 8);
    // The 16-bit field is capped while iterations32 keeps the full count: a maxit of 100000 is
    // stored as 32767 here and as 100000 there.
    info.iterations = (int16_t)std::min(o.maxit, 32767);
    info.iterations32 = o.maxit;
    info.fractal_type = (int16_t)current_type;
    info.xmin = geom.xxmin, info.xmax = geom.xxmax, info.ymin = geom.yymin, info.ymax = geom.yymax;
    info.x3rd = geom.xx3rd, info.y3rd = geom.yy3rd;
    // With arbitrary precision the big numbers follow in block 005.
    info.bf_math = (int16_t)(engine::big_on() ? engine::big.kind : 0);
    info.bflength = (int16_t)(engine::big_on() ? engine::big.bn_length : 0);
    info.creal = o.params[0], info.cimag = o.params[1];
    info.dparm3 = o.params[2], info.dparm4 = o.params[3];
    for (int i = 0; i < 6; i++) info.dparm[i] = o.params[4 + i];
    info.dotmode = 19;  // the built-in video mode
    info.xdots = (int16_t)image.width;
    info.ydots = (int16_t)image.height;
    info.colors = (int16_t)image.colours;
    info.version = FRACTAL_INFO_VERSION;
    info.potential[0] = (float)o.potential_maxcolour;
    info.potential[1] = (float)o.potential_slope;
    info.potential[2] = (float)o.potential_bailout;
    info.pot16bit = potential_output();  // only a file with 16-bit rows says so
    info.biomorph = (int16_t)o.biomorph;
    info.inside = (int16_t)o.inside;
    info.outside = (int16_t)o.outside;
    info.logmap32 = o.logmap;
    // Unlike the capped iteration count, this keeps the low 16 bits, so 70000 becomes 4464;
    // logmap32 holds the whole value.
    info.logmap = low16(o.logmap);
    for (int i = 0; i < 3; i++) {
        info.invert[i] = (float)o.inversion[i];
        info.dinvert[i] = o.inversion[i];
    }
    info.decomp[0] = (int16_t)o.decomp[0];
    info.symmetry = (int16_t)o.forced_symmetry;
    // The value 127 replaces the character '3' while calc.first_of_three is set; otherwise the
    // passes character is stored unchanged.
    info.stdcalcmode = (o.passes == '3' && calc.first_of_three) ? (char)127 : o.passes;
    info.useinitorbit = (char)o.initorbit_mode;
    info.initorbit[0] = o.initorbit[0], info.initorbit[1] = o.initorbit[1];
    info.calc_status = (int16_t)loop.calc_state;
    info.distest32 = o.distest;
    info.distest = low16(o.distest);
    info.distestwidth = (int16_t)o.distest_width;
    info.floatflag = (int16_t)o.float_flag;
    info.bailout = (int32_t)o.bailout;
    // This 16-bit field takes a bailout only from 4 to 32000 and otherwise holds 0: 50000 gives 0
    // here, while info.bailout keeps 50000.
    info.bailoutold = (o.bailout >= 4 && o.bailout <= 32000) ? (int16_t)o.bailout : 0;
    info.bailoutest = (int16_t)o.bailoutest;
    info.calctime = (int32_t)calc.calc_time_total;
    for (int i = 0; i < 4; i++) info.trigndx[i] = (unsigned char)fractals::fn_slots.index[i];
    info.finattract = (int16_t)o.finattract;
    info.periodicity = (int16_t)o.periodicity;
    info.faspect = (float)geom.final_aspect_ratio;
    info.system = 0;
    info.release = (int16_t)release_to_record();
    info.rotate_lo = 1, info.rotate_hi = 255;
    info.fillcolor = (int16_t)o.fillcolor;
    info.stoppass = (int16_t)o.stop_pass;
    info.quick_calc = o.quick_calc;
    info.rseed = (int16_t)o.rseed;
    info.rflag = o.rseed_given;
    info.rotate_lo = (int16_t)o.cyclerange_lo, info.rotate_hi = (int16_t)o.cyclerange_hi;
    info.old_demm_colors = o.olddemmcolors;
    info.logcalc = (int16_t)o.logmode;
    info.closeprox = o.proximity;
    info.nobof = o.nobof;
    info.deepzoom = (int16_t)o.deepzoom;
    info.mxmaxfp = o.julibrot_from_to[0], info.mxminfp = o.julibrot_from_to[1];
    info.mymaxfp = o.julibrot_from_to[2], info.myminfp = o.julibrot_from_to[3];
    info.zdots = (int16_t)o.julibrot_zdots;
    info.originfp = (float)o.julibrot_origin, info.depthfp = (float)o.julibrot_depth;
    info.heightfp = (float)o.julibrot_height, info.widthfp = (float)o.julibrot_width;
    info.distfp = (float)o.julibrot_dist, info.eyesfp = (float)o.julibrot_eyes;
    info.orbittype = (int16_t)o.julibrot_formula_type;
    info.juli3Dmode = (int16_t)o.julibrot_3d_mode;
    // Two settings share one number, the method times 256 plus the side, so method 2 with side 1
    // gives 513.
    info.inversejulia = (int16_t)(o.miim_method * 256 + o.miim_side);
    fill_3d_settings(info);
    const bool formula = current_type == T_FORMULA || current_type == T_FORMULA_FP;
    info.maxfn = formula ? (int16_t)fractals::formula_function_count : 0;
}

// The 3D transform settings, in the record's order.
void fill_3d_settings(FractalInfo& info) {
    const threed::View3D& v = threed::view3d;
    // A value is known in the file only by its position, so inserting or moving an entry would
    // shift what readers take from the later slots.
    const int16_t init3d[16] = {(int16_t)v.sphere,      (int16_t)v.rotation[0], (int16_t)v.rotation[1],
                                (int16_t)v.rotation[2], (int16_t)v.xscale,      (int16_t)v.yscale,
                                (int16_t)v.roughness,   (int16_t)v.waterline,   (int16_t)v.filltype,
                                (int16_t)v.perspective, (int16_t)v.xyshift[0],  (int16_t)v.xyshift[1],
                                (int16_t)v.lightsource[0], (int16_t)v.lightsource[1], (int16_t)v.lightsource[2],
                                (int16_t)v.smoothing};
    std::memcpy(info.init3d, init3d, sizeof init3d);
    info.previewfactor = (int16_t)v.coarse;
    info.xtrans = (int16_t)v.xyadjust[0], info.ytrans = (int16_t)v.xyadjust[1];
    info.red_crop_left = (int16_t)v.crop[0], info.red_crop_right = (int16_t)v.crop[1];
    info.blue_crop_left = (int16_t)v.crop[2], info.blue_crop_right = (int16_t)v.crop[3];
    info.red_bright = (int16_t)v.bright[0], info.blue_bright = (int16_t)v.bright[1];
    info.xadjust = (int16_t)v.converge;
    info.eyeseparation = (int16_t)v.interocular;
    info.glassestype = (int16_t)v.stereo;
    info.flag3d = fractal_opts.display3d != 0;
    info.transparent[0] = (int16_t)v.transparent[0], info.transparent[1] = (int16_t)v.transparent[1];
    info.ambient = (int16_t)v.ambient;
    info.haze = (int16_t)v.haze;
    info.randomize = (int16_t)v.randomize;
}

// Lays out the name in bytes 0 to 39 and, for formulas, seven 16-bit values in bytes 40 to 53,
// with zeros elsewhere. For a type without an entry name the buffer is still cleared before false
// is returned.
bool fill_item_record(unsigned char item[66]) {
    std::memset(item, 0, 66);
    const int kind = current_type == T_LSYSTEM                             ? ENTRY_LSYSTEM
                     : (current_type == T_IFS || current_type == T_IFS3D_FP) ? ENTRY_IFS
                     : (current_type == T_FORMULA || current_type == T_FORMULA_FP) ? ENTRY_FORMULA
                                                                              : -1;
    if (kind < 0) return false;
    const std::string& name = entry_kinds[kind].entry_name;
    // The cut at 40 bytes keeps a long name out of the values that start at offset 40; a shorter
    // one is padded by the zeros set above.
    std::memcpy(item, name.data(), std::min<size_t>(name.size(), 40));
    if (kind == ENTRY_FORMULA) {
        // What the formula uses, so that its prompts come back with the image.
        const formula::FormulaUsage& u = formula::usage;
        // The order must match the reader, which fills in the same seven slots at offset 40 when
        // it meets a shorter block.
        const int16_t values[7] = {u.p1, u.p2, u.p3, u.ismand, fractal_opts.ismand, u.p4, u.p5};
        std::memcpy(item + 40, values, sizeof values);
    }
    return true;
}

}  // namespace files
