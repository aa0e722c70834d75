// Packing the fractal information record field by field, little-endian, with no padding,
// so the file layout never depends on how the compiler lays out the struct.
#include "files/fractal_info.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "engine/front_end.h"

namespace files {

namespace {

// One walk over the fields serves both directions: `pack` copies fields to bytes.
struct Packer {
    unsigned char* bytes;
    bool pack;
    // Offset of the next field, and after a walk the total size of the fields.
    int at = 0;

    void raw(void* field, int n) {
        // A field that would pass the end of the record is not copied, but its size is still
        // counted. The total then exposes the mismatch without memory being overrun.
        if (at + n <= FRACTAL_INFO_SIZE) {
            if (pack)
                std::memcpy(bytes + at, field, (size_t)n);
            else
                std::memcpy(field, bytes + at, (size_t)n);
        }
        at += n;
    }
    // The size comes from the member's declared type, so changing a type in FractalInfo changes
    // the file layout.
    template <typename T> void field(T& v) { raw(&v, (int)sizeof v); }
    // N is deduced from the array, so a new length in the struct is followed here automatically.
    template <typename T, int N> void fields(T (&v)[N]) {
        for (int i = 0; i < N; i++) field(v[i]);
    }
};

// The language fixes neither size, and the byte offsets depend on both.
static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE float and double in the file");
// Fields are copied in the machine's byte order, which must be the file's.
static_assert(std::endian::native == std::endian::little, "the record is little-endian");

// ORDER: the file's field order, offsets 0 to 503.
void walk(Packer& p, FractalInfo& i) {
    // Adding, removing or moving a line shifts all the fields after it and makes existing files
    // unreadable. For example, info_id takes 8 bytes and the two 16-bit fields 4, so xmin starts
    // at offset 12, where a compiler would normally pad to 16.
    p.fields(i.info_id);
    p.field(i.iterations);
    p.field(i.fractal_type);
    p.field(i.xmin), p.field(i.xmax), p.field(i.ymin), p.field(i.ymax);
    p.field(i.creal), p.field(i.cimag);
    p.field(i.videomodeax), p.field(i.videomodebx), p.field(i.videomodecx), p.field(i.videomodedx);
    p.field(i.dotmode);
    p.field(i.xdots), p.field(i.ydots);
    p.field(i.colors);
    // Lands at offset 76; apply_information decides by this number which fields to use.
    p.field(i.version);
    p.field(i.parm3), p.field(i.parm4);
    p.fields(i.potential);
    p.field(i.rseed);
    p.field(i.rflag);
    p.field(i.biomorph);
    p.field(i.inside);
    p.field(i.logmap);
    p.fields(i.invert);
    p.fields(i.decomp);
    p.field(i.symmetry);
    p.fields(i.init3d);
    p.field(i.previewfactor);
    p.field(i.xtrans), p.field(i.ytrans);
    p.field(i.red_crop_left), p.field(i.red_crop_right), p.field(i.blue_crop_left), p.field(i.blue_crop_right);
    p.field(i.red_bright), p.field(i.blue_bright);
    p.field(i.xadjust);
    p.field(i.eyeseparation);
    p.field(i.glassestype);
    p.field(i.outside);
    p.field(i.x3rd), p.field(i.y3rd);
    p.field(i.stdcalcmode);
    p.field(i.useinitorbit);
    p.field(i.calc_status);
    p.field(i.tot_extend_len);
    p.field(i.distest);
    p.field(i.floatflag);
    p.field(i.bailoutold);
    p.field(i.calctime);
    p.fields(i.trigndx);
    p.field(i.finattract);
    p.fields(i.initorbit);
    p.field(i.periodicity);
    p.field(i.pot16bit);
    p.field(i.faspect);
    p.field(i.system);
    p.field(i.release);
    p.field(i.flag3d);
    p.fields(i.transparent);
    p.field(i.ambient);
    p.field(i.haze);
    p.field(i.randomize);
    p.field(i.rotate_lo), p.field(i.rotate_hi);
    p.field(i.distestwidth);
    p.field(i.dparm3), p.field(i.dparm4);
    p.field(i.fillcolor);
    p.field(i.mxmaxfp), p.field(i.mxminfp), p.field(i.mymaxfp), p.field(i.myminfp);
    p.field(i.zdots);
    p.field(i.originfp), p.field(i.depthfp), p.field(i.heightfp), p.field(i.widthfp), p.field(i.distfp),
        p.field(i.eyesfp);
    p.field(i.orbittype);
    p.field(i.juli3Dmode);
    p.field(i.maxfn);
    p.field(i.inversejulia);
    p.fields(i.dparm);
    p.field(i.bailout);
    p.field(i.bailoutest);
    p.field(i.iterations32);
    p.field(i.bf_math);
    p.field(i.bflength);
    p.field(i.yadjust);
    p.field(i.old_demm_colors);
    p.field(i.logmap32);
    p.field(i.distest32);
    p.fields(i.dinvert);
    p.field(i.logcalc);
    p.field(i.stoppass);
    p.field(i.quick_calc);
    p.field(i.closeprox);
    p.field(i.nobof);
    p.field(i.deepzoom);
    // The 17 reserved values fill offsets 470 to 503. A new field must go just before them and
    // take its bytes from them, so the total stays 504.
    p.fields(i.future);
}

// Only reports a mismatch; the count is returned either way, so the caller can test it.
int check_count(int count) {
    if (count != FRACTAL_INFO_SIZE) {
        char text[120];
        std::snprintf(text, sizeof text,
                      "Warning: loadfile miscount on fractal_info structure.\n"
                      "Components add up to %d bytes, but FRACTAL_INFO_SIZE = %d",
                      count, FRACTAL_INFO_SIZE);
        engine::report_diagnostic(text);
    }
    return count;
}

}  // namespace

int pack_information_record(const FractalInfo& info, unsigned char out[FRACTAL_INFO_SIZE]) {
    // Bytes that no field reaches are written as zero.
    std::memset(out, 0, FRACTAL_INFO_SIZE);
    // walk takes a modifiable record because it serves both directions, so packing works on a
    // copy.
    FractalInfo copy = info;
    Packer p{out, true};
    walk(p, copy);
    return check_count(p.at);
}

int unpack_information_record(const unsigned char in[FRACTAL_INFO_SIZE], FractalInfo& info) {
    // Fields that could not be filled read as zero instead of holding old contents.
    std::memset(&info, 0, sizeof info);
    // The cast is sound because with pack false the bytes are only read.
    Packer p{const_cast<unsigned char*>(in), false};
    walk(p, info);
    return check_count(p.at);
}

}  // namespace files
