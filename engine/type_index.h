// The index of every record of the fractal type table, in table order (ORDER TYPE_TABLE:
// formula/type_table.cpp keeps its rows in this order, and the type number is what options,
// saved files and parameter files store).
//
// Naming: T_ plus the record's name in capitals. A leading '*' (the hidden twin) becomes the
// suffix _FP: every hidden record computes in floating point except *ifs3d, which has no twin
// (T_IFS3D_FP). Punctuation is spelled out: '+' PLUS, '*' TIMES, '=' EQ, "1/fn" RECIP_FN,
// "(fn||fn)" _FN_OR_FN, "fn(z)" FN_Z, '-' and '_' become '_', and the apostrophe of tim's_error
// is dropped: "fn+fn" T_FN_PLUS_FN, "sqr(1/fn)" T_SQR_RECIP_FN, "*fn(z*z)" T_FN_Z_TIMES_Z_FP,
// "bif=sinpi" T_BIF_EQ_SINPI, "julia(fn||fn)" T_JULIA_FN_OR_FN, "volterra-lotka"
// T_VOLTERRA_LOTKA.
#pragma once

#include "engine/type_table.h"

namespace engine {

enum TypeIndex : int {
    T_MANDEL,                  //   0 mandel
    T_JULIA,                   //   1 julia
    T_NEWTBASIN_FP,            //   2 *newtbasin
    T_LAMBDA,                  //   3 lambda
    T_MANDEL_FP,               //   4 *mandel
    T_NEWTON_FP,               //   5 *newton
    T_JULIA_FP,                //   6 *julia
    T_PLASMA,                  //   7 plasma
    T_MANDELFN_FP,             //   8 *mandelfn
    T_MANOWAR_FP,              //   9 *manowar
    T_MANOWAR,                 //  10 manowar
    T_TEST,                    //  11 test
    T_SIERPINSKI,              //  12 sierpinski
    T_BARNSLEYM1,              //  13 barnsleym1
    T_BARNSLEYJ1,              //  14 barnsleyj1
    T_BARNSLEYM2,              //  15 barnsleym2
    T_BARNSLEYJ2,              //  16 barnsleyj2
    T_SQR_FN,                  //  17 sqr(fn)
    T_SQR_FN_FP,               //  18 *sqr(fn)
    T_FN_PLUS_FN,              //  19 fn+fn
    T_MANDELLAMBDA,            //  20 mandellambda
    T_MARKSMANDEL,             //  21 marksmandel
    T_MARKSJULIA,              //  22 marksjulia
    T_UNITY,                   //  23 unity
    T_MANDEL4,                 //  24 mandel4
    T_JULIA4,                  //  25 julia4
    T_IFS,                     //  26 ifs
    T_IFS3D_FP,                //  27 *ifs3d
    T_BARNSLEYM3,              //  28 barnsleym3
    T_BARNSLEYJ3,              //  29 barnsleyj3
    T_FN_Z_TIMES_Z,            //  30 fn(z*z)
    T_FN_Z_TIMES_Z_FP,         //  31 *fn(z*z)
    T_BIFURCATION_FP,          //  32 *bifurcation
    T_FN_PLUS_FN_FP,           //  33 *fn+fn
    T_FN_TIMES_FN,             //  34 fn*fn
    T_FN_TIMES_FN_FP,          //  35 *fn*fn
    T_SQR_RECIP_FN,            //  36 sqr(1/fn)
    T_SQR_RECIP_FN_FP,         //  37 *sqr(1/fn)
    T_FN_TIMES_Z_PLUS_Z,       //  38 fn*z+z
    T_FN_TIMES_Z_PLUS_Z_FP,    //  39 *fn*z+z
    T_KAMTORUS_FP,             //  40 *kamtorus
    T_KAMTORUS,                //  41 kamtorus
    T_KAMTORUS3D_FP,           //  42 *kamtorus3d
    T_KAMTORUS3D,              //  43 kamtorus3d
    T_LAMBDAFN,                //  44 lambdafn
    T_MANFN_PLUS_ZSQRD,        //  45 manfn+zsqrd
    T_JULFN_PLUS_ZSQRD,        //  46 julfn+zsqrd
    T_MANFN_PLUS_ZSQRD_FP,     //  47 *manfn+zsqrd
    T_JULFN_PLUS_ZSQRD_FP,     //  48 *julfn+zsqrd
    T_LAMBDAFN_FP,             //  49 *lambdafn
    T_MANDELFN,                //  50 mandelfn
    T_MANZPOWER,               //  51 manzpower
    T_JULZPOWER,               //  52 julzpower
    T_MANZPOWER_FP,            //  53 *manzpower
    T_JULZPOWER_FP,            //  54 *julzpower
    T_MANZZPWR,                //  55 manzzpwr
    T_JULZZPWR,                //  56 julzzpwr
    T_MANFN_PLUS_EXP,          //  57 manfn+exp
    T_JULFN_PLUS_EXP,          //  58 julfn+exp
    T_MANFN_PLUS_EXP_FP,       //  59 *manfn+exp
    T_JULFN_PLUS_EXP_FP,       //  60 *julfn+exp
    T_POPCORN_FP,              //  61 *popcorn
    T_POPCORN,                 //  62 popcorn
    T_LORENZ_FP,               //  63 *lorenz
    T_LORENZ,                  //  64 lorenz
    T_LORENZ3D,                //  65 lorenz3d
    T_NEWTON,                  //  66 newton
    T_NEWTBASIN,               //  67 newtbasin
    T_COMPLEXNEWTON,           //  68 complexnewton
    T_COMPLEXBASIN,            //  69 complexbasin
    T_CMPLXMARKSMAND,          //  70 cmplxmarksmand
    T_CMPLXMARKSJUL,           //  71 cmplxmarksjul
    T_FORMULA,                 //  72 formula
    T_FORMULA_FP,              //  73 *formula
    T_SIERPINSKI_FP,           //  74 *sierpinski
    T_LAMBDA_FP,               //  75 *lambda
    T_BARNSLEYM1_FP,           //  76 *barnsleym1
    T_BARNSLEYJ1_FP,           //  77 *barnsleyj1
    T_BARNSLEYM2_FP,           //  78 *barnsleym2
    T_BARNSLEYJ2_FP,           //  79 *barnsleyj2
    T_BARNSLEYM3_FP,           //  80 *barnsleym3
    T_BARNSLEYJ3_FP,           //  81 *barnsleyj3
    T_MANDELLAMBDA_FP,         //  82 *mandellambda
    T_JULIBROT,                //  83 julibrot
    T_LORENZ3D_FP,             //  84 *lorenz3d
    T_ROSSLER3D,               //  85 rossler3d
    T_ROSSLER3D_FP,            //  86 *rossler3d
    T_HENON,                   //  87 henon
    T_HENON_FP,                //  88 *henon
    T_PICKOVER,                //  89 pickover
    T_GINGERBREADMAN,          //  90 gingerbreadman
    T_DIFFUSION,               //  91 diffusion
    T_UNITY_FP,                //  92 *unity
    T_SPIDER_FP,               //  93 *spider
    T_SPIDER,                  //  94 spider
    T_TETRATE,                 //  95 tetrate
    T_MAGNET1M,                //  96 magnet1m
    T_MAGNET1J,                //  97 magnet1j
    T_MAGNET2M,                //  98 magnet2m
    T_MAGNET2J,                //  99 magnet2j
    T_BIFURCATION,             // 100 bifurcation
    T_BIFLAMBDA,               // 101 biflambda
    T_BIFLAMBDA_FP,            // 102 *biflambda
    T_BIF_PLUS_SINPI_FP,       // 103 *bif+sinpi
    T_BIF_EQ_SINPI_FP,         // 104 *bif=sinpi
    T_POPCORNJUL_FP,           // 105 *popcornjul
    T_POPCORNJUL,              // 106 popcornjul
    T_LSYSTEM,                 // 107 lsystem
    T_MANOWARJ_FP,             // 108 *manowarj
    T_MANOWARJ,                // 109 manowarj
    T_FN_Z_PLUS_FN_PIX_FP,     // 110 *fn(z)+fn(pix)
    T_FN_Z_PLUS_FN_PIX,        // 111 fn(z)+fn(pix)
    T_MARKSMANDELPWR_FP,       // 112 *marksmandelpwr
    T_MARKSMANDELPWR,          // 113 marksmandelpwr
    T_TIMS_ERROR_FP,           // 114 *tim's_error
    T_TIMS_ERROR,              // 115 tim's_error
    T_BIF_EQ_SINPI,            // 116 bif=sinpi
    T_BIF_PLUS_SINPI,          // 117 bif+sinpi
    T_BIFSTEWART_FP,           // 118 *bifstewart
    T_BIFSTEWART,              // 119 bifstewart
    T_HOPALONG,                // 120 hopalong
    T_CIRCLE,                  // 121 circle
    T_MARTIN,                  // 122 martin
    T_LYAPUNOV,                // 123 lyapunov
    T_LORENZ3D1,               // 124 lorenz3d1
    T_LORENZ3D3,               // 125 lorenz3d3
    T_LORENZ3D4,               // 126 lorenz3d4
    T_LAMBDA_FN_OR_FN,         // 127 lambda(fn||fn)
    T_LAMBDA_FN_OR_FN_FP,      // 128 *lambda(fn||fn)
    T_JULIA_FN_OR_FN,          // 129 julia(fn||fn)
    T_JULIA_FN_OR_FN_FP,       // 130 *julia(fn||fn)
    T_MANLAM_FN_OR_FN,         // 131 manlam(fn||fn)
    T_MANLAM_FN_OR_FN_FP,      // 132 *manlam(fn||fn)
    T_MANDEL_FN_OR_FN,         // 133 mandel(fn||fn)
    T_MANDEL_FN_OR_FN_FP,      // 134 *mandel(fn||fn)
    T_BIFMAY,                  // 135 bifmay
    T_BIFMAY_FP,               // 136 *bifmay
    T_HALLEY,                  // 137 halley
    T_HALLEY_FP,               // 138 *halley
    T_DYNAMIC,                 // 139 dynamic
    T_QUAT,                    // 140 quat
    T_QUATJUL,                 // 141 quatjul
    T_CELLULAR,                // 142 cellular
    T_JULIBROT_FP,             // 143 *julibrot
    T_JULIA_INVERSE,           // 144 julia_inverse
    T_JULIA_INVERSE_FP,        // 145 *julia_inverse
    T_MANDELCLOUD,             // 146 mandelcloud
    T_PHOENIX,                 // 147 phoenix
    T_PHOENIX_FP,              // 148 *phoenix
    T_MANDPHOENIX,             // 149 mandphoenix
    T_MANDPHOENIX_FP,          // 150 *mandphoenix
    T_HYPERCOMPLEX,            // 151 hypercomplex
    T_HYPERCOMPLEXJ,           // 152 hypercomplexj
    T_FROTHYBASIN,             // 153 frothybasin
    T_FROTHYBASIN_FP,          // 154 *frothybasin
    T_MANDEL4_FP,              // 155 *mandel4
    T_JULIA4_FP,               // 156 *julia4
    T_MARKSMANDEL_FP,          // 157 *marksmandel
    T_MARKSJULIA_FP,           // 158 *marksjulia
    T_ICONS,                   // 159 icons
    T_ICONS3D,                 // 160 icons3d
    T_PHOENIXCPLX,             // 161 phoenixcplx
    T_PHOENIXCPLX_FP,          // 162 *phoenixcplx
    T_MANDPHOENIXCLX,          // 163 mandphoenixclx
    T_MANDPHOENIXCLX_FP,       // 164 *mandphoenixclx
    T_ANT,                     // 165 ant
    T_CHIP,                    // 166 chip
    T_QUADRUPTWO,              // 167 quadruptwo
    T_THREEPLY,                // 168 threeply
    T_VOLTERRA_LOTKA,          // 169 volterra-lotka
    T_ESCHER_JULIA,            // 170 escher_julia
    T_LATOOCARFIAN,            // 171 latoocarfian
    T_COUNT
};
static_assert(T_COUNT == TYPE_COUNT, "one TypeIndex per type record");

}  // namespace engine
