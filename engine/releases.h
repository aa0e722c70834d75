// Release numbers: this release, and the releases whose behaviour an older image or parameter
// set repeats. FIRST_x is the first release with today's behaviour (release < FIRST_x is old);
// LAST_OLD_x is the last release with the old one (release <= LAST_OLD_x is old).
#pragma once

namespace engine {

constexpr int THIS_RELEASE = 2002;
constexpr int THIS_PATCH_LEVEL = 4;  // written beside the release in parameter entries
constexpr int DEBUG_SAVE_RELEASE = 1750;         // written into saved files under DEBUG_SAVE_AS_1750

constexpr int FIRST_BIFURCATION_FUNCTIONS = 1725;  // bifurcation types with the functions they save
constexpr int FIRST_FN_BAILOUT = 1800;           // float mandelfn/lambdafn without bailout: 2500 before
constexpr int FIRST_FORMULA_INVERSION = 1824;    // formulas keep the inversion
constexpr int LAST_OLD_MARKSJULIA = 1824;        // marksjulia's exponent parameter one lower
constexpr int LAST_OLD_STARTRAIL = 1824;         // the old star-trail inside colouring
constexpr int FIRST_NEW_BOF = 1826;              // bof60/bof61 and their periodicity schedule
constexpr int LAST_OLD_FORMULA_MODULUS = 1826;   // the integer formula modulus
constexpr int FIRST_NEW_DISTEST = 1827;          // the distance estimator
constexpr int FIRST_NEW_DECOMP_SECTORS = 1827;   // two-sector decomposition by the sign of y
constexpr int FIRST_NEW_POWER = 1900;            // the formula power operator
constexpr int FIRST_NEW_FN_Z_TIMES_Z = 1900;     // fn*z*z
constexpr int LAST_OLD_FORMULA = 1920;           // formulas as that release parsed them
constexpr int LAST_OLD_DIVIDE_OVERFLOW = 1920;   // a vanishing denominator left the overflow flag alone
constexpr int LAST_OLD_LOG_TABLE = 1920;         // the logarithmic colour table never cut
constexpr int LAST_OLD_WINDOW_LIMIT = 1940;      // the fixed-point window limit of 32767.99
constexpr int LAST_OLD_LONG_MAXIT = 1950;        // maxit above 32767
constexpr int LAST_OLD_DISTEST_LIMIT = 1950;     // the estimator without its derivative limit
constexpr int LAST_OLD_OUTSIDE = 1960;           // outside real..summ and its colour 0
constexpr int LAST_OLD_POPCORN = 1960;           // the popcorn orbit
constexpr int LAST_OLD_EPSCROSS = 1960;          // epscross with proximity 0.01
constexpr int LAST_OLD_FMOD = 2000;              // fmod inside measured by the magnitude
constexpr int FIRST_NEW_LOG_MAP = 2002;          // the log map's colour count
constexpr int LAST_OLD_LYAPUNOV_MODE = 1730;     // lyapunov drawn in one pass, inside 1 as 0
constexpr int FIRST_LYAPUNOV_RATE_ORDER = 1732;  // lyapunov's sequence with x and y as today
constexpr int LAST_OLD_FROTHY = 1821;            // frothybasin with the fixed constants

}  // namespace engine
