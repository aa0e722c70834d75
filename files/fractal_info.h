// The fractal information record saved in block 001 of a GIF file: every setting needed to
// recalculate or resume the image, packed field by field into 504 little-endian bytes.
#pragma once

#include <cstdint>

namespace files {

constexpr int FRACTAL_INFO_SIZE = 504;
constexpr int FRACTAL_INFO_VERSION = 15;

struct FractalInfo {
    char info_id[8];              // "Fractal" and a zero byte
    int16_t iterations;           // limited to 32767
    int16_t fractal_type;
    double xmin, xmax, ymin, ymax;
    double creal, cimag;          // parameters 1 and 2
    int16_t videomodeax, videomodebx, videomodecx, videomodedx;
    int16_t dotmode;
    int16_t xdots, ydots;
    int16_t colors;
    int16_t version;
    float parm3, parm4;           // unused (0)
    float potential[3];           // max colour, slope, bailout
    int16_t rseed;
    int16_t rflag;
    int16_t biomorph;
    int16_t inside;
    int16_t logmap;               // low 16 bits of logmap32
    float invert[3];              // radius, centre x, centre y
    int16_t decomp[2];            // sectors, bailout (written 0)
    int16_t symmetry;
    int16_t init3d[16];
    int16_t previewfactor;
    int16_t xtrans, ytrans;
    int16_t red_crop_left, red_crop_right, blue_crop_left, blue_crop_right;
    int16_t red_bright, blue_bright;
    int16_t xadjust;
    int16_t eyeseparation;
    int16_t glassestype;
    int16_t outside;
    double x3rd, y3rd;
    char stdcalcmode;             // drawing mode letter; 127: mode 3 in its third pass
    char useinitorbit;            // 0 off, 1 given point, 2 pixel
    int16_t calc_status;
    int32_t tot_extend_len;       // all extension blocks written, this one included
    int16_t distest;              // low 16 bits of distest32
    int16_t floatflag;
    int16_t bailoutold;           // bailout when within 4..32000, else 0
    int32_t calctime;             // hundredths of a second
    unsigned char trigndx[4];
    int16_t finattract;
    double initorbit[2];
    int16_t periodicity;
    int16_t pot16bit;
    float faspect;
    int16_t system;
    int16_t release;
    int16_t flag3d;
    int16_t transparent[2];
    int16_t ambient;
    int16_t haze;
    int16_t randomize;
    int16_t rotate_lo, rotate_hi;
    int16_t distestwidth;
    double dparm3, dparm4;
    int16_t fillcolor;
    double mxmaxfp, mxminfp, mymaxfp, myminfp;  // julibrot from/to cx, from/to cy
    int16_t zdots;
    float originfp, depthfp, heightfp, widthfp, distfp, eyesfp;
    int16_t orbittype;
    int16_t juli3Dmode;
    int16_t maxfn;                // functions the formula uses
    int16_t inversejulia;         // method * 256 + side
    double dparm[6];              // parameters 5 to 10
    int32_t bailout;
    int16_t bailoutest;
    int32_t iterations32;
    int16_t bf_math;
    int16_t bflength;
    int16_t yadjust;
    int16_t old_demm_colors;
    int32_t logmap32;
    int32_t distest32;
    double dinvert[3];
    int16_t logcalc;
    int16_t stoppass;
    int16_t quick_calc;
    double closeprox;
    int16_t nobof;
    int16_t deepzoom;             // method of a window beyond doubles: 0 arbitrary, 1 perturbation
    int16_t future[17];           // reserved, zero
};

// Pack into the 504-byte file form, or unpack from it. Returns the bytes the fields took;
// a count other than 504 also prints the miscount diagnostic to standard error.
int pack_information_record(const FractalInfo& info, unsigned char out[FRACTAL_INFO_SIZE]);
int unpack_information_record(const unsigned char in[FRACTAL_INFO_SIZE], FractalInfo& info);

}  // namespace files
