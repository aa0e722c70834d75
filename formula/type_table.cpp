// The fractal type table (172 records, ORDER TYPE_TABLE: see engine/type_index.h). Its rows
// name the routines of fractals/ and formula/, so it is defined above both; the engine reads it
// through engine/type_table.h, and the current type and the lookups are engine/type_lookups.cpp.
//
// [SECTION] Prompt sets
// [SECTION] Type table

#include "engine/type_table.h"

#include <iterator>

#include "engine/calc.h"
#include "engine/symmetry_codes.h"
#include "engine/type_index.h"
#include "formula/formula.h"
#include "fractals/automata.h"
#include "fractals/fractal_routines.h"
#include "fractals/frothy_basin.h"
#include "fractals/ifs.h"
#include "fractals/image_generators.h"
#include "fractals/julibrot.h"
#include "fractals/lsystem.h"
#include "fractals/orbit.h"
#include "fractals/population_types.h"

namespace engine {

namespace {

//-----------------------------------------------------------------------------
// [SECTION] Prompt sets
//-----------------------------------------------------------------------------

// The prompt sets P1 to P46. "" = parameter unused; a leading '+' marks
// an integer parameter, '#' an unsigned long one.
using Prompts = const char* [4];
// Four empty strings rather than null pointers, so a reader of the record can look at the first
// character of any prompt without a null test. The rows that name this set, such as sierpinski,
// unity, fn*fn and julibrot, also have four zero defaults. Several of them are varied by a choice
// of functions instead: sqr(fn) carries FUNCTIONS_1 and fn*fn carries FUNCTIONS_2 among its flags.
constexpr Prompts NO_PROMPTS = {"", "", "", ""};
// The usual set of the Mandelbrot-like rows, among them mandel, manowar, barnsleym1 and magnet1m.
// Each row that uses it has zero defaults, so a fresh image starts from an unperturbed Z(0).
// Neither text has a marker in front, so both values are real numbers. Many of these rows have a
// Julia partner in julia_link, and that partner asks for a different pair of values through P2.
constexpr Prompts P1 = {"Real Perturbation of Z(0)", "Imaginary Perturbation of Z(0)", "", ""};
constexpr Prompts P2 = {"Real Part of Parameter", "Imaginary Part of Parameter", "", ""};
// For the two newtbasin rows, whose default {3, 0, 0, 0} means degree 3 without stripes. The
// degree is marked as an integer but the stripe switch is not, so the switch is entered as a real
// number and the text asks for any non-zero value instead of 1. The bound in the text is only a
// hint to the user; nothing in this table enforces it.
constexpr Prompts P3 = {"+Polynomial Degree (>= 2)", "Enter non-zero value for stripes", "", ""};
// P3 without the stripe question, for the two newton rows. They use the same newton_step and
// newton_setup as the newtbasin rows, so the degree has to stay in the first position in both
// sets. The default is again 3. Apart from the prompts, the newton rows also differ from the basin
// rows in their symmetry, XAXIS against NOSYM.
constexpr Prompts P4 = {"+Polynomial Degree (>= 2)", "", "", ""};
constexpr Prompts P5 = {"Graininess Factor (.1 to 50, default is 2)",
                        "+Algorithm (0 = original, 1 = new)",
                        "+Random Seed Value (0 = Random, 1 = Reuse Last)",
                        "+Save as Pot File? (0 = No,     1 = Yes)"};
// Used by the test row alone, whose defaults are all zero. The texts start with a parenthesis, so
// none of them is read as marked and all four values are real numbers. All four positions are
// non-empty, so each parameter is offered even though the names say nothing about its use.
constexpr Prompts P6 = {"(testpt Param #1)", "(testpt param #2)", "(testpt param #3)",
                        "(testpt param #4)"};
// Two complex coefficients, each given as a real part followed by its imaginary part. The fn+fn
// rows start with {1, 0, 1, 0}, that is 1 + 0i for both, so a fresh image adds the two functions
// with equal weight. Swapping the middle two positions would turn this default into 1 + 1i for the
// first coefficient and zero for the second.
constexpr Prompts P7 = {"Real Coefficient First Function", "Imag Coefficient First Function",
                        "Real Coefficient Second Function", "Imag Coefficient Second Function"};
// P1 with a real exponent added in the third position, for marksmandel with default 1 and manzzpwr
// with default 2. The fourth position is empty, so the user can't enter an imaginary part here;
// rows that take a complex exponent use P14 instead. The Julia partners of these rows keep the
// exponent in the same position through P9.
constexpr Prompts P8 = {"Real Perturbation of Z(0)", "Imaginary Perturbation of Z(0)",
                        "Real part of Exponent", ""};
// The Julia counterpart of P8. The first two values are the complex parameter and the third is the
// exponent: marksjulia starts at 0.1 + 0.9i with exponent 1, and julzzpwr at -0.3 + 0.3i with
// exponent 2. The exponent default agrees with that of the Mandelbrot partner, so a change to one
// of the two rows should be weighed against the other.
constexpr Prompts P9 = {"Real Part of Parameter", "Imaginary Part of Parameter",
                        "Real part of Exponent", ""};
// For the two IFS rows, ifs and *ifs3d, which start with method 0. The text names the two accepted
// values but they are not checked here. The marker makes the value an integer, so 0.5 can't be
// meant. The shape of an IFS image isn't described by these parameters at all; help_formula is -4
// in both rows.
constexpr Prompts P10 = {"+Coloring method (0,1)", "", "", ""};
// Shared by ten rows: bifurcation, biflambda, bif+sinpi, bif=sinpi and bifstewart, each in two
// forms. All have the defaults 1000 and 0.66, and all name bifurcation_setup and
// bifurcation_columns, so they differ in their step routine and their corners. The cycles are an
// integer and the seed population is a real number. P32 extends this set by one value for bifmay.
constexpr Prompts P11 = {"+Filter Cycles", "Seed Population", "", ""};
// Laid out like P7, but the second pair belongs to the plain z term instead of a second function.
// The two fn*z+z rows start with {1, 0, 1, 0}, which gives both terms the weight 1 + 0i and so
// yields the expression in the type's name. These rows carry FUNCTIONS_1, where those of P7 carry
// FUNCTIONS_2.
constexpr Prompts P12 = {"Real Coefficient First Function", "Imag Coefficient First Function",
                         "Real Coefficient Second Term", "Imag Coefficient Second Term"};
// For the four kamtorus rows, two flat and two 3D, all starting with {1.3, 0.05, 1.5, 150}. Only
// the last value is marked as an integer; angle, step and stop value are real. With these numbers
// the stop value lies 30 step sizes from zero, so halving the step or doubling the stop value
// doubles that ratio.
constexpr Prompts P13 = {"Angle (radians)", "Step size", "Stop value", "+Points per orbit"};
// P1 with a complex exponent. manzpower starts at exponent 2 + 0i and cmplxmarksmand at 1 + 0i,
// both from an unperturbed Z(0). The imaginary part sits directly after the real part, and the
// first three positions agree with P8, so the real exponent is in the third place in both sets.
// The Julia partners use P15.
constexpr Prompts P14 = {"Real Perturbation of Z(0)", "Imaginary Perturbation of Z(0)",
                         "Real part of Exponent", "Imag part of Exponent"};
// The Julia counterpart of P14, again with the exponent in the last two positions. julzpower
// starts at 0.3 + 0.6i with exponent 2 and cmplxmarksjul at the same point with exponent 1.
// Because the exponent sits in the same place on both sides, each row shows the same exponent
// default as the Mandelbrot row named in its mandel_link.
constexpr Prompts P15 = {"Real Part of Parameter", "Imaginary Part of Parameter",
                         "Real part of Exponent", "Imag part of Exponent"};
// Shared by popcorn and popcornjul, which use the same popcorn_step and popcorn_setup and the same
// defaults {0.05, 0, 3, 0}: a step size of 0.05 + 0i and C = 3 + 0i. The two types part in how
// they draw: popcorn names popcorn_draw and the code NOPLOT, while popcornjul goes through
// standard_pixel with NOSYM.
constexpr Prompts P16 = {"Step size (real)", "Step size (imaginary)", "Constant C (real)",
                         "Constant C (imaginary)"};
// One set for nine rows of the lorenz and rossler types. The time step is first, and the bare
// letters mean whatever the step routine makes of them, so the same position holds quite different
// values: the third default is 15 for lorenz, 28 for lorenz3d3 and 0.2 for rossler3d. The defaults
// must therefore be read together with the orbit_step of their row.
constexpr Prompts P17 = {"Time Step", "a", "b", "c"};
// A complex degree and a complex root, for complexnewton and complexbasin. The default {3, 0, 1,
// 0} means degree 3 + 0i and root 1 + 0i. The two rows agree in prompts, defaults, corners and all
// routines, and only the name and the help numbers tell the records apart, so a routine that
// treats them differently has to look at the type itself.
constexpr Prompts P18 = {"Real part of Degree", "Imag part of Degree", "Real part of Root",
                         "Imag part of Root"};
// The parameters p1 and p2 as two complex numbers, for the formula and phoenixcplx rows. The
// formula rows start at zero, and phoenixcplx starts with {0.2, 0, 0.3, 0}, that is p1 = 0.2 and
// p2 = 0.3. A formula may also use p3 to p5, for which this set has no room; all four rows that
// name it carry MORE_PARAMS.
constexpr Prompts P19 = {"Real portion of p1", "Imaginary portion of p1", "Real portion of p2",
                         "Imaginary portion of p2"};
// Two real coefficients for the henon rows, which start with 1.4 and 0.3. The integer and the
// floating point row have the same defaults and corners, so choosing one or the other changes the
// arithmetic and not the view. The last two positions are empty and their defaults are 0.
constexpr Prompts P20 = {"a", "b", "", ""};
// Four real coefficients, shared by two types that have little else in common. pickover is a 3D
// orbit that starts with {2.24, 0.43, -0.65, -2.43}; latoocarfian is a flat orbit that starts with
// {-0.966918, 2.879879, 0.765145, 0.744728} and also selects functions through FUNCTIONS_4.
// Negative values are normal here, so the prompts must stay real and without a marker.
constexpr Prompts P21 = {"a", "b", "c", "d"};
// The starting point of an orbit rather than a coefficient of its equation. Only gingerbreadman
// uses it, with x = -0.1 and y = 0. It takes the first two parameter positions, just as P20 does
// for the coefficients of henon, so the prompt text is the only hint in the record to how these
// values are meant.
constexpr Prompts P22 = {"Initial x", "Initial y", "", ""};
// For diffusion alone, with defaults {10, 0, 0, 0}: a border size of 10, type 0 for Central, and a
// random color change. All three prompts are marked as integers. The zero in the second and third
// positions is a meaningful choice and not a sign of an unset value, so a different default needs
// a look at the list in the text.
constexpr Prompts P23 = {"+Border size", "+Type (0=Central,1=Falling,2=Square Cavity)",
                         "+Color change rate (0=Random)", ""};
// For lsystem, where the default order is 2. It is the only number asked for in this set, since
// the rest of an L-system comes from its own entry: the row has -3 in help_formula. A larger order
// usually makes the drawn string grow very fast, as each level rewrites the result of the one
// before, so a small default is a sensible one.
constexpr Prompts P24 = {"+Order", "", "", ""};
// A mixture of P1 and P7: a perturbation of Z(0) in the first two positions and the coefficient of
// the second function in the last two. The fn(z)+fn(pix) rows start with {0, 0, 1, 0}, so Z(0) is
// unperturbed and the second function has the weight 1 + 0i. A zero in the third position would
// remove that function from a fresh image.
constexpr Prompts P25 = {"Real Perturbation of Z(0)", "Imaginary Perturbation of Z(0)",
                         "Real Coefficient Second Function", "Imag Coefficient Second Function"};
// Three real coefficients for hopalong, chip, quadruptwo and threeply. Their sizes vary widely:
// hopalong starts with 0.4, 1 and 0, and threeply with -55, -1 and -42. The corners follow suit,
// from about 5 units across for hopalong to 16000 for threeply, so a default can't be moved from
// one row to another without its window.
constexpr Prompts P26 = {"a", "b", "c", ""};
// For circle, which starts at 200000. The text has no marker, so although the default is a whole
// number, a fraction may be entered. The magnification is a parameter of the type and independent
// of the corners in the same row, which stay at -2 to 2 and -1.5 to 1.5 by default.
constexpr Prompts P27 = {"magnification", "", "", ""};
// A single coefficient, for martin, which starts at 3.14. That is the rounded number as written in
// the row and not the full value of pi, so an image made from the default can't be reproduced by
// entering more digits. The remaining three positions are empty and have zero defaults.
constexpr Prompts P28 = {"a", "", "", ""};
// For lyapunov, with defaults {0, 0.5, 0, 0}. The seed population is second, as in P11, but the
// filter cycles have moved to the third position and the first one holds the order. A routine
// shared with the bifurcation types would thus read the wrong number from the first position.
// Order and cycles are integers, the seed is real.
constexpr Prompts P29 = {"+Order (integer)", "Population Seed", "+Filter Cycles", ""};
// P2 with a shift value, for the rows that choose between two functions. lambda(fn||fn) starts at
// 1 + 0.1i with shift 1, and julia(fn||fn) at zero with shift 8. The shift is one real number, so
// the fourth position is empty. The Mandelbrot partners ask for it in the same place through P31.
constexpr Prompts P30 = {"Real Part of Parameter", "Imaginary Part of Parameter",
                         "Function Shift Value", ""};
// The Mandelbrot side of P30, with zero perturbation in each row. The shift defaults are not those
// of the Julia partners: manlam(fn||fn) has 10 against 1, and mandel(fn||fn) has 0.5 against 8.
// Going from one type to its partner with the row defaults therefore changes the shift too, and
// not just the meaning of the first two values.
constexpr Prompts P31 = {"Real Perturbation of Z(0)", "Imaginary Perturbation of Z(0)",
                         "Function Shift Value", ""};
constexpr Prompts P32 = {"+Filter Cycles", "Seed Population", "Beta >= 2", ""};
// The relaxation coefficient is complex, but its parts are in the second and fourth positions,
// with epsilon between them. Both halley rows start with {6, 1, 0.0001, 0}: order 6, coefficient 1
// + 0i and epsilon 0.0001. Anyone who expects the parts side by side, as in P7 or P14, would take
// 0.0001 for the imaginary part.
constexpr Prompts P33 = {"+Order (integer > 1)", "Real Relaxation coefficient", "Epsilon",
                         "Imag Relaxation coefficient"};
// For dynamic, which starts with {50, 0.1, 1, 3}. The signs of the first two values carry a
// meaning of their own: by the texts, a negative interval count asks for connected points and a
// negative time step selects the Euler method. A test for valid input therefore can't simply
// reject values below zero. P39 keeps the first of these questions for mandelcloud.
constexpr Prompts P34 = {"+# of intervals (<0 = connect)", "time step (<0 = Euler", "a", "b"};
// For quat and hypercomplex, with zero defaults. The first two positions hold a word instead of an
// empty string, so by the convention above they don't count as unused. cj and ck stay in the third
// and fourth positions, where P36 has them too, so the two sets line up for a type and its Julia
// partner.
constexpr Prompts P35 = {"notused", "notused", "cj", "ck"};
// The four components of one constant, for quatjul and hypercomplexj. Both start with {-0.745, 0,
// 0.113, 0.05} and both use quatjul_start, so the order of the components has to be the same for
// the two types. Both rows also carry MORE_PARAMS. Their Mandelbrot partners leave the first two
// components to P35, which only asks for cj and ck.
constexpr Prompts P36 = {"c1", "ci", "cj", "ck"};
// The "#" prompts need the unsigned range: the rule default in the cellular row is 3311100320,
// which is above 2147483647, the largest signed 32-bit value, but below 4294967295. Marked with
// "+" it could overflow on a platform with 32-bit integers. The other defaults are 11 for the
// initial string, 41 for the type and 0 for the starting row. A double holds all of them exactly.
constexpr Prompts P37 = {"#Initial String | 0 = Random | -1 = Reuse Last Random",
                         "#Rule = # of digits (see below) | 0 = Random", "+Type (see below)",
                         "+Starting Row Number"};
// Three prompts, but the julia_inverse rows supply four values, {-0.11, 0.6557, 4, 1024}. The 1024
// in the last position has no text, so it isn't offered under this set although it is still stored
// in the record. Clearing it because the prompt is empty would change what the type starts with.
// The first two values are the complex parameter, and 4 is the hit limit per pixel.
constexpr Prompts P38 = {"Real Part of Parameter", "Imaginary Part of Parameter",
                         "Max Hits per Pixel", ""};
// For mandelcloud, which starts with 50 intervals. It uses the same dynamic_setup and dynamic_2d
// as the dynamic type, so the interval count is in the first position here as in P34, and a
// negative count again means connected points. Time step and coefficients are left out, and their
// defaults are zero in this row.
constexpr Prompts P39 = {"+# of intervals (<0 = connect)", "", "", ""};
// The first two values are the real parts of two different parameters, and not the parts of one
// complex number as in P19. The phoenix rows start with p1 = 0.56667 and p2 = -0.5, and degree 0.
// By the text the degree may be 0, at least 2 or at most -3, so the values 1, -1 and -2 are left
// out.
constexpr Prompts P40 = {"Real portion of p1", "Real portion of p2", "Degree = 0 | >= 2 | <= -3",
                         ""};
// The Mandelbrot side of P40, for the mandphoenix rows, with zeros throughout. The first two
// values are the perturbation of Z(0), while the degree stays in the third position with the same
// allowed values as in P40. It has no integer marker in either set, so it is entered as a real
// number in spite of the whole numbers in its text.
constexpr Prompts P41 = {"Real Perturbation of Z(0)", "Imaginary Perturbation of Z(0)",
                         "Degree = 0 | >= 2 | <= -3", ""};
// For the frothybasin rows, which start by applying the mapping once, without alternate shading,
// and with A = 1.028713768218725. The two switches are integers. A is given with all its digits
// because the picture may depend on them; shortening the default to 1.0287 would give a different
// constant. The fixed point row and the floating point row have the same three values.
constexpr Prompts P42 = {"+Apply mapping once (1) or twice (2)",
                         "+Enter non-zero value for alternate color shading",
                         "A (imaginary part of C)", ""};
// For icons and icons3d, both with {-2.34, 2, 0.2, 0.1} and both with MORE_PARAMS. The four names
// fill every position of this set, so a further parameter of these types can't be added here. The
// two rows share icons_step and differ in their setup and drawing routines, which are flat for one
// and 3D for the other.
constexpr Prompts P43 = {"Lambda", "Alpha", "Beta", "Gamma"};
// The Mandelbrot side of P19 for mandphoenixclx: the perturbation takes the place of p1, while p2
// stays in the third and fourth positions. The default {0, 0, 0.5, 0} sets p2 to 0.5 + 0i, where
// the Julia partner phoenixcplx starts with 0.3 + 0i. Since both types use phoenixcplx_step, p2
// must not be moved in only one of the sets.
constexpr Prompts P44 = {"Real Perturbation of Z(0)", "Imaginary Perturbation of Z(0)",
                         "Real portion of p2", "Imaginary portion of p2"};
// For ant, which starts with {1100, 1000000000, 1, 1}: the rule string 1100, a limit of 1000000000
// points, one ant and type 1. The rule is typed as digits but stored as a number, so leading zeros
// can't survive. Rule and limit are unsigned long, the other two are integers. The maximum of 256
// ants is only stated in the text and isn't applied by the table.
constexpr Prompts P45 = {"#Rule String (1's and non-1's, 0 rand)", "#Maxpts", "+Numants (max 256)",
                         "+Ant type (1 or 2)"};
// For volterra-lotka, which starts with 0.739 for both values. The texts are bare letters, so the
// record can't tell the user more than the help topic of the row does. The two remaining positions
// are empty with zero defaults. This is the last of the sets; a new one also has to be named by a
// row before it has any effect.
constexpr Prompts P46 = {"h", "p", "", ""};

//-----------------------------------------------------------------------------
// [SECTION] Type table
//-----------------------------------------------------------------------------

// One record, its arguments in the order of the TypeRecord fields. A function rather than a
// braced aggregate so that the rows can name a prompt set.
constexpr TypeRecord row(const char* name, const Prompts& prompts, const double (&defaults)[4],
                         int help_topic, int help_formula, unsigned flags, float xmin, float xmax,
                         float ymin, float ymax, int int_kind, int julia_link, int mandel_link,
                         int twin_link, int symmetry, Routine orbit_step, Routine pixel_setup,
                         Routine image_setup, Routine draw_routine, int default_bailout,
                         DrawFamily family) {
    // The braces set every field to zero or null before the assignments. A constexpr function
    // needs an initialised object before C++20, and a field added to TypeRecord but forgotten here
    // would be a plain zero instead of an indeterminate value. Since zero may be a valid setting,
    // as in int_kind, such an omission would go unnoticed, so a new field needs both a parameter
    // and an assignment.
    TypeRecord r{};
    // The name is taken as written, with its leading "*" where there is one. The star is thus part
    // of the string: a comparison of "*mandel" with "mandel" fails at the first character, and
    // code that shows the name to a user has to deal with the star first.
    r.name = name;
    // Prompts and defaults are copied in one loop, so the position is the only link between a text
    // and its value. In the lyapunov row, "+Order (integer)" belongs to 0, "Population Seed" to
    // 0.5 and "+Filter Cycles" to 0. The bound matches the four elements that both array
    // parameters are declared with, so a row with five defaults doesn't compile.
    for (int i = 0; i < 4; ++i) {
        // The prompt sets are made of string literals, which live for the whole run of the
        // program. The records can therefore refer to the texts, and many rows can name one set,
        // without anybody having to free or copy them. The marker in front of a text stays in
        // place and is left to the reader of the record.
        r.param_prompt[i] = prompts[i];
        // The defaults arrive as double, also for parameters marked as integer. Whole numbers up
        // to 2 to the power 53 are exact in this form, so the 3311100320 of cellular and the
        // 1000000000 of ant pass through unchanged. Shorter lists in a row would be filled with
        // zeros by the language, but the rows write all four values.
        r.param_default[i] = defaults[i];
    }
    // Twins share one number, so both forms of a type lead to the same help. The numbers in use
    // are those of the first row of each pair, counted from 0: mandel at position 0 and *mandel at
    // position 4 both have 0, and lorenz3d at 65 and *lorenz3d at 84 both have 65.
    r.help_topic = help_topic;
    // In an ordinary row this repeats help_topic. The exceptions are the negative codes, for types
    // whose formula comes from an entry or from another type: -4 for ifs and *ifs3d, -3 for
    // lsystem, -2 for both formula rows and -1 for both julibrot rows. Using it as an index
    // without a test for negative values would go wrong for these rows.
    r.help_formula = help_formula;
    // One bit per property, joined with "|" in the rows, so the order in which a row lists them
    // has no effect. The flags say what the other fields can't: *lorenz and *lorenz3d have the
    // same step routine, but only the latter has NO_RESUME and USES_3D_PARAMS. The rows test and
    // ant leave out OFFERED.
    r.flags = flags;
    // The corners are taken in the order xmin, xmax, ymin, ymax. All four have the same type, so
    // exchanged values would compile and turn the picture around or inside out. The f suffix in
    // the rows keeps the literals in single precision, where a value such as -1.3333334f is only
    // the nearest float to the intended fraction.
    r.xmin_default = xmin;
    // Width and height belong together. mandel spans -2.5 to 1.5 by -1.5 to 1.5, that is 4 by 3,
    // and ifs spans 16 by 12, which is the same ratio. A new xmax without a matching change in y
    // gives up that ratio and may stretch the image. Some rows use another one on purpose, such as
    // gingerbreadman with a square of 13 by 13.
    r.xmax_default = xmax;
    // In the rows the y range runs upwards, so ymin is the smaller number. It needn't be centred
    // on zero: lorenz goes from 0 to 30 and ifs from -1 to 11. Rows with a symmetry about the x
    // axis, such as mandel with XAXIS_NOPARM, have ranges like -1.5 to 1.5, whose halves mirror
    // each other.
    r.ymin_default = ymin;
    // With this the default window is complete. Twins usually have the same window but needn't:
    // lambda spans -1.5 to 2.5 in x where *lambda spans -2 to 2, and lambdafn is twice as large in
    // each direction as *lambdafn. A change to one row is therefore not passed on to the other.
    r.ymax_default = ymax;
    // The number does double duty. Zero and non-zero separate floating point from fixed point, and
    // a value above 1 is also the number of fraction bits, such as 16 for henon, 24 for
    // julia_inverse and 28 for frothybasin. With a shift of 16, the value 1.5 is stored as 98304.
    // The newton, newtbasin and halley rows have 0 in both forms.
    r.int_kind = int_kind;
    // The links are indices into the table and not pointers, so a row can name another one that
    // stands further down, and -1 can mean that there is none. The arithmetic is kept across a
    // link: mandel leads to T_JULIA and *mandel to T_JULIA_FP. A reader must test for -1 before it
    // uses the value as an index.
    r.julia_link = julia_link;
    // This is the way back from a Julia row, as from julia to T_MANDEL. The two directions are
    // separate entries and have to be kept in step by hand. They aren't paired everywhere: both
    // julia_inverse rows lead to T_MANDEL, but mandel leads to T_JULIA, so going there and back
    // doesn't end at the starting type.
    r.mandel_link = mandel_link;
    // Connects the fixed point and the floating point row of a type in both directions: mandel
    // names T_MANDEL_FP and *mandel names T_MANDEL. Types with a single row, such as pickover or
    // circle, have -1. A star in the name is no proof of a twin, since *ifs3d has -1 as well, so
    // the link and not the name has to be tested.
    r.twin_link = twin_link;
    // One fixed code for each row, except that the formula rows have SYM_FROM_SETUP. A formula
    // names its symmetry in the header of its entry, so the table can't know it. Codes such as
    // XAXIS_NOPARM and XAXIS_NOIMAG depend on the parameters by their names, so the code alone
    // doesn't settle whether half of an image may be mirrored.
    r.symmetry = symmetry;
    // This and the next three arguments all have the type Routine, so the compiler can't notice
    // two of them in the wrong order. The step may be null: plasma, diffusion, lsystem, cellular,
    // julibrot, ant and the julia_inverse rows have none. A caller outside FAMILY_E has to allow
    // for that before it calls through the field.
    r.orbit_step = orbit_step;
    // Null for types that don't work pixel by pixel, such as the orbit and bifurcation rows, and
    // also for lyapunov. In FAMILY_E each row has one, since standard_pixel is used there. A few
    // rows of other families have one too: popcorn names other_julia_start, julibrot names
    // julibrot_start and the frothybasin rows have their own pair.
    r.pixel_setup = pixel_setup;
    // Each row has a setup, so this field isn't null for any type of the table. Types without
    // special preparation share a routine: plasma, test and diffusion name standalone_setup. One
    // setup may serve several types, as newton_setup does for newton and newtbasin, and then it
    // has to find out for itself which of them is current.
    r.image_setup = image_setup;
    // Also filled in each row. The choice must agree with the family at the end of the row,
    // because the same field holds a routine for one pixel in FAMILY_E and for a whole image in
    // families such as FAMILY_PLASMA. Calling one as if it were the other compiles, since both are
    // a Routine.
    r.draw_routine = draw_routine;
    // A whole number, so a fractional limit can't be given as a default. Typical values are 4 for
    // mandel and 64 for the rows with trigonometric or other chosen functions, with 100 for the
    // magnet types, 127 for sierpinski and 256 for volterra-lotka. The orbit and bifurcation rows
    // have 0, as do newton and halley.
    r.default_bailout = default_bailout;
    // The family separates rows that the routines alone don't: henon has FAMILY_ORBIT_INT and
    // *henon has FAMILY_ORBIT, matching orbit_2d_fixed and orbit_2d in the same rows. It has to be
    // changed together with draw_routine, because the two fields describe the same decision.
    r.family = family;
    // The record is returned by value, and as the function is constexpr the whole table is built
    // at compile time. No type depends on code that runs before main, so other static objects may
    // read the table during their own initialisation.
    return r;
}

using fractals::ant_draw;
using fractals::ant_setup;
using fractals::barnsley1_step;
using fractals::barnsley2_step;
using fractals::barnsley3_step;
using fractals::bif_eq_sinpi_step;
using fractals::bif_plus_sinpi_step;
using fractals::biflambda_step;
using fractals::bifmay_setup;
using fractals::bifmay_step;
using fractals::bifstewart_step;
using fractals::bifurcation_columns;
using fractals::bifurcation_setup;
using fractals::bifurcation_step;
using fractals::cellular_draw;
using fractals::cellular_setup;
using fractals::chip_step;
using fractals::circle_setup;
using fractals::circle_step;
using fractals::cmplxmarksjul_setup;
using fractals::cmplxmarksmand_start;
using fractals::complex_newton_setup;
using fractals::complex_newton_step;
using fractals::diffusion_draw;
using fractals::dynamic_2d;
using fractals::dynamic_setup;
using fractals::dynamic_step;
using fractals::escher_setup;
using fractals::escher_step;
using fractals::fn_exp_step;
using fractals::fn_pix_start;
using fractals::fn_pix_step;
using fractals::fn_plus_fn_setup;
using fractals::fn_plus_fn_step;
using fractals::fn_times_fn_setup;
using fractals::fn_times_fn_step;
using fractals::fn_z_plus_z_setup;
using fractals::fn_z_plus_z_step;
using fractals::fn_zsqrd_step;
using fractals::fn_zz_setup;
using fractals::fn_zz_step;
using fractals::frothy_pixel;
using fractals::frothy_pixel_fixed;
using fractals::frothy_setup;
using fractals::frothy_start;
using fractals::frothy_start_fixed;
using fractals::frothy_step;
using fractals::frothy_step_fixed;
using fractals::gingerbread_step;
using fractals::halley_setup;
using fractals::halley_step;
using fractals::henon_fixed_step;
using fractals::henon_step;
using fractals::hopalong_step;
using fractals::hypercomplex_setup;
using fractals::hypercomplex_step;
using fractals::hypercomplexj_setup;
using fractals::icons_step;
using fractals::inverse_julia;
using fractals::inverse_julia_fixed;
using fractals::inverse_julia_setup;
using fractals::julfn_exp_setup;
using fractals::julfn_zsqrd_setup;
using fractals::julia_fnfn_setup;
using fractals::julia_fnfn_step;
using fractals::julia_setup;
using fractals::julia_start;
using fractals::julia_type_setup;
using fractals::julibrot_draw;
using fractals::julibrot_setup;
using fractals::julibrot_start;
using fractals::julzpower_setup;
using fractals::julzzpwr_setup;
using fractals::kamtorus_fixed_step;
using fractals::kamtorus_step;
using fractals::lambda_fnfn_setup;
using fractals::lambda_fnfn_step;
using fractals::lambda_setup;
using fractals::lambda_step;
using fractals::lambdafn_setup;
using fractals::lambdafn_step;
using fractals::latoo_step;
using fractals::lorenz3d1_step;
using fractals::lorenz3d3_step;
using fractals::lorenz3d4_step;
using fractals::lorenz_fixed_step;
using fractals::lorenz_step;
using fractals::lyapunov_pixel;
using fractals::lyapunov_setup;
using fractals::lyapunov_step;
using fractals::magnet1_step;
using fractals::magnet2_step;
using fractals::magnet_j_setup;
using fractals::magnet_m_setup;
using fractals::magnet_m_start;
using fractals::mandel4_step;
using fractals::mandel_fnfn_setup;
using fractals::mandel_setup;
using fractals::mandel_start;
using fractals::mandel_step;
using fractals::mandel_type_setup;
using fractals::mandelcloud_step;
using fractals::mandelfn_setup;
using fractals::mandellambda_start;
using fractals::mandphoenix_setup;
using fractals::mandphoenix_start;
using fractals::mandphoenixclx_setup;
using fractals::manfn_exp_setup;
using fractals::manfn_zsqrd_setup;
using fractals::manlam_fnfn_setup;
using fractals::manowar_step;
using fractals::manzpower_setup;
using fractals::manzzpwr_setup;
using fractals::marks_step;
using fractals::marksjulia_setup;
using fractals::marksmandel_setup;
using fractals::marksmandel_start;
using fractals::marksmandelpwr_setup;
using fractals::marksmandelpwr_start;
using fractals::marksmandelpwr_step;
using fractals::martin_step;
using fractals::newton_setup;
using fractals::newton_step;
using fractals::orbit_2d;
using fractals::orbit_2d_fixed;
using fractals::orbit_2d_fixed_setup;
using fractals::orbit_2d_setup;
using fractals::orbit_3d_fixed_setup;
using fractals::orbit_3d_setup;
using fractals::other_julia_start;
using fractals::other_mandel_start;
using fractals::phoenix_setup;
using fractals::phoenix_start;
using fractals::phoenix_step;
using fractals::phoenixcplx_setup;
using fractals::phoenixcplx_step;
using fractals::pickover_step;
using fractals::plasma_draw;
using fractals::popcorn_draw;
using fractals::popcorn_setup;
using fractals::popcorn_step;
using fractals::quadruptwo_step;
using fractals::quat_setup;
using fractals::quat_start;
using fractals::quat_step;
using fractals::quatjul_setup;
using fractals::quatjul_start;
using fractals::rossler_fixed_step;
using fractals::rossler_step;
using fractals::sierpinski_setup;
using fractals::sierpinski_step;
using fractals::spider_setup;
using fractals::spider_step;
using fractals::sqr_fn_setup;
using fractals::sqr_fn_step;
using fractals::sqr_recip_fn_step;
using fractals::standalone_setup;
using fractals::stereo_pair_call;
using fractals::test_draw;
using fractals::tetrate_step;
using fractals::threeply_step;
using fractals::tims_error_step;
using fractals::unbuilt_generator;
using fractals::unbuilt_generator_setup;
using fractals::unbuilt_setup;
using fractals::unbuilt_start;
using fractals::unbuilt_step;
using fractals::unity_setup;
using fractals::unity_step;
using fractals::volterra_setup;
using fractals::volterra_step;
using fractals::zpower_step;
using fractals::zzpower_step;

}  // namespace

// Columns (the TypeRecord fields, in order):
//   name            as typed in "type"; a leading '*' marks the hidden twin
//   prompts         prompt set of parameters 1 to 4
//   defaults        param_default of parameters 1 to 4
//   help h_form     help_topic (shared by twins; any distinct numbering will do),
//                   help_formula (-1 julibrot, -2 formula, -3 lsystem, -4 IFS)
//   flags           TypeFlags
//   xmin xmax ymin ymax   default corners (single precision)
//   int             int_kind: 0 floating point, >= 1 fixed point (> 1: the shift)
//   julia mandel twin     julia_link, mandel_link, twin_link (-1 none)
//   symmetry        SymmetryCode
//   orbit_step pixel_setup image_setup draw_routine
//   bail            default_bailout
//   family          DrawFamily
// Family-E rows draw with standard_pixel; the other families' draw_routine is the whole-image
// generator. Types whose routines are not built yet point at the fractals::unbuilt_* routines.
constexpr TypeRecord type_table[TYPE_COUNT] = {
//      name               prompts     defaults                                   help  h_form  flags                                                                         xmin         xmax        ymin        ymax       int  julia                  mandel                 twin                    symmetry        orbit_step    pixel_setup    image_setup              draw_routine       bail  family
    row("mandel",          P1,         {0, 0, 0, 0},                              0,    0,      OFFERED | BAILOUT_TEST,                                                       -2.5f,       1.5f,       -1.5f,      1.5f,      1,   T_JULIA,               -1,                    T_MANDEL_FP,            XAXIS_NOPARM,   mandel_step,          mandel_start,          mandel_setup,           standard_pixel,    4,    FAMILY_E),
    row("julia",           P2,         {0.3, 0.6, 0, 0},                          1,    1,      OFFERED | JULIBROT_OK | BAILOUT_TEST,                                         -2.0f,       2.0f,       -1.5f,      1.5f,      1,   -1,                    T_MANDEL,              T_JULIA_FP,             ORIGIN,         mandel_step,          julia_start,           julia_setup,            standard_pixel,    4,    FAMILY_E),
    row("*newtbasin",      P3,         {3, 0, 0, 0},                              2,    2,      OFFERED,                                                                      -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    T_NEWTBASIN,            NOSYM,          newton_step,          other_julia_start,     newton_setup,           standard_pixel,    0,    FAMILY_E),
    row("lambda",          P2,         {0.85, 0.6, 0, 0},                         3,    3,      OFFERED | JULIBROT_OK | BAILOUT_TEST,                                         -1.5f,       2.5f,       -1.5f,      1.5f,      1,   -1,                    T_MANDELLAMBDA,        T_LAMBDA_FP,            NOSYM,          lambda_step,          julia_start,           lambda_setup,           standard_pixel,    4,    FAMILY_E),
    row("*mandel",         P1,         {0, 0, 0, 0},                              0,    0,      OFFERED | BAILOUT_TEST | HAS_ARBITRARY,                                       -2.5f,       1.5f,       -1.5f,      1.5f,      0,   T_JULIA_FP,            -1,                    T_MANDEL,               XAXIS_NOPARM,   mandel_step,          mandel_start,          mandel_setup,           standard_pixel,    4,    FAMILY_E),
    row("*newton",         P4,         {3, 0, 0, 0},                              5,    5,      OFFERED,                                                                      -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    T_NEWTON,               XAXIS,          newton_step,          other_julia_start,     newton_setup,           standard_pixel,    0,    FAMILY_E),
    row("*julia",          P2,         {0.3, 0.6, 0, 0},                          1,    1,      OFFERED | JULIBROT_OK | BAILOUT_TEST | HAS_ARBITRARY,                         -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    T_MANDEL_FP,           T_JULIA,                ORIGIN,         mandel_step,          julia_start,           julia_setup,            standard_pixel,    4,    FAMILY_E),
    row("plasma",          P5,         {2, 0, 0, 0},                              7,    7,      NOT_A_WINDOW | NO_GUESS | NO_TRACE | NO_RESUME | OFFERED,                     -2.0f,       2.0f,       -1.5f,      1.5f,      1,   -1,                    -1,                    -1,                     NOSYM,          nullptr,      nullptr,       standalone_setup,        plasma_draw,       0,    FAMILY_PLASMA),
    row("*mandelfn",       P1,         {0, 0, 0, 0},                              8,    8,      FUNCTIONS_1 | OFFERED,                                                        -8.0f,       8.0f,       -6.0f,      6.0f,      0,   T_LAMBDAFN_FP,         -1,                    T_MANDELFN,             XYAXIS_NOPARM,  lambdafn_step,        other_mandel_start,    mandelfn_setup,         standard_pixel,    64,   FAMILY_E),
    row("*manowar",        P1,         {0, 0, 0, 0},                              9,    9,      OFFERED | BAILOUT_TEST,                                                       -2.5f,       1.5f,       -1.5f,      1.5f,      0,   T_MANOWARJ_FP,         -1,                    T_MANOWAR,              XAXIS_NOPARM,   manowar_step,         mandel_start,          mandel_type_setup,      standard_pixel,    4,    FAMILY_E),
    row("manowar",         P1,         {0, 0, 0, 0},                              9,    9,      OFFERED | BAILOUT_TEST,                                                       -2.5f,       1.5f,       -1.5f,      1.5f,      1,   T_MANOWARJ,            -1,                    T_MANOWAR_FP,           XAXIS_NOPARM,   manowar_step,         mandel_start,          mandel_type_setup,      standard_pixel,    4,    FAMILY_E),
    row("test",            P6,         {0, 0, 0, 0},                              11,   11,     NO_FLAGS,                                                                     -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    -1,                     NOSYM,          nullptr,      nullptr,       standalone_setup,        test_draw,         4,    FAMILY_TEST),
    row("sierpinski",      NO_PROMPTS, {0, 0, 0, 0},                              12,   12,     OFFERED,                                                                      -1.3333334f, 2.1333334f, -0.9f,      1.7f,      1,   -1,                    -1,                    T_SIERPINSKI_FP,        NOSYM,          sierpinski_step,      other_julia_start,     sierpinski_setup,       standard_pixel,    127,  FAMILY_E),
    row("barnsleym1",      P1,         {0, 0, 0, 0},                              13,   13,     OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      1,   T_BARNSLEYJ1,          -1,                    T_BARNSLEYM1_FP,        XYAXIS_NOPARM,  barnsley1_step,       other_mandel_start,    mandel_type_setup,      standard_pixel,    4,    FAMILY_E),
    row("barnsleyj1",      P2,         {0.6, 1.1, 0, 0},                          14,   14,     OFFERED | JULIBROT_OK | BAILOUT_TEST,                                         -2.0f,       2.0f,       -1.5f,      1.5f,      1,   -1,                    T_BARNSLEYM1,          T_BARNSLEYJ1_FP,        ORIGIN,         barnsley1_step,       other_julia_start,     julia_type_setup,       standard_pixel,    4,    FAMILY_E),
    row("barnsleym2",      P1,         {0, 0, 0, 0},                              15,   15,     OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      1,   T_BARNSLEYJ2,          -1,                    T_BARNSLEYM2_FP,        YAXIS_NOPARM,   barnsley2_step,       other_mandel_start,    mandel_type_setup,      standard_pixel,    4,    FAMILY_E),
    row("barnsleyj2",      P2,         {0.6, 1.1, 0, 0},                          16,   16,     OFFERED | JULIBROT_OK | BAILOUT_TEST,                                         -2.0f,       2.0f,       -1.5f,      1.5f,      1,   -1,                    T_BARNSLEYM2,          T_BARNSLEYJ2_FP,        ORIGIN,         barnsley2_step,       other_julia_start,     julia_type_setup,       standard_pixel,    4,    FAMILY_E),
    row("sqr(fn)",         NO_PROMPTS, {0, 0, 0, 0},                              17,   17,     FUNCTIONS_1 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      16,  -1,                    -1,                    T_SQR_FN_FP,            XAXIS,          sqr_fn_step,          other_julia_start,     sqr_fn_setup,           standard_pixel,    64,   FAMILY_E),
    row("*sqr(fn)",        NO_PROMPTS, {0, 0, 0, 0},                              17,   17,     FUNCTIONS_1 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      0,   -1,                    -1,                    T_SQR_FN,               XAXIS,          sqr_fn_step,          other_julia_start,     sqr_fn_setup,           standard_pixel,    64,   FAMILY_E),
    row("fn+fn",           P7,         {1, 0, 1, 0},                              19,   19,     FUNCTIONS_2 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      16,  -1,                    -1,                    T_FN_PLUS_FN_FP,        XAXIS,          fn_plus_fn_step,      other_julia_start,     fn_plus_fn_setup,       standard_pixel,    64,   FAMILY_E),
    row("mandellambda",    P1,         {0, 0, 0, 0},                              20,   20,     OFFERED | BAILOUT_TEST,                                                       -3.0f,       5.0f,       -3.0f,      3.0f,      1,   T_LAMBDA,              -1,                    T_MANDELLAMBDA_FP,      XAXIS_NOPARM,   lambda_step,          mandellambda_start,    mandel_type_setup,      standard_pixel,    4,    FAMILY_E),
    row("marksmandel",     P8,         {0, 0, 1, 0},                              21,   21,     OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      1,   T_MARKSJULIA,          -1,                    T_MARKSMANDEL_FP,       NOSYM,          marks_step,           marksmandel_start,     marksmandel_setup,      standard_pixel,    4,    FAMILY_E),
    row("marksjulia",      P9,         {0.1, 0.9, 1, 0},                          22,   22,     OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      1,   -1,                    T_MARKSMANDEL,         T_MARKSJULIA_FP,        ORIGIN,         marks_step,           julia_start,           marksjulia_setup,       standard_pixel,    4,    FAMILY_E),
    row("unity",           NO_PROMPTS, {0, 0, 0, 0},                              23,   23,     OFFERED,                                                                      -2.0f,       2.0f,       -1.5f,      1.5f,      1,   -1,                    -1,                    T_UNITY_FP,             XYAXIS,         unity_step,           other_julia_start,     unity_setup,            standard_pixel,    0,    FAMILY_E),
    row("mandel4",         P1,         {0, 0, 0, 0},                              24,   24,     OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      1,   T_JULIA4,              -1,                    T_MANDEL4_FP,           XAXIS_NOPARM,   mandel4_step,         mandel_start,          mandel_type_setup,      standard_pixel,    4,    FAMILY_E),
    row("julia4",          P2,         {0.6, 0.55, 0, 0},                         25,   25,     OFFERED | JULIBROT_OK | BAILOUT_TEST,                                         -2.0f,       2.0f,       -1.5f,      1.5f,      1,   -1,                    T_MANDEL4,             T_JULIA4_FP,            ORIGIN,         mandel4_step,         julia_start,           julia_type_setup,       standard_pixel,    4,    FAMILY_E),
    row("ifs",             P10,        {0, 0, 0, 0},                              26,   -4,     NO_GUESS | NO_TRACE | NO_RESUME | INFINITE_CALC | OFFERED,                    -8.0f,       8.0f,       -1.0f,      11.0f,     16,  -1,                    -1,                    -1,                     NOSYM,          nullptr,      nullptr,       fractals::ifs_setup,    fractals::draw_ifs,  0,    FAMILY_IFS),
    row("*ifs3d",          P10,        {0, 0, 0, 0},                              27,   -4,     NO_GUESS | NO_TRACE | NO_RESUME | INFINITE_CALC | OFFERED | USES_3D_PARAMS,   -11.0f,      11.0f,      -11.0f,     11.0f,     16,  -1,                    -1,                    -1,                     NOSYM,          nullptr,      nullptr,       fractals::ifs_setup,    fractals::draw_ifs,  0,    FAMILY_IFS),
    row("barnsleym3",      P1,         {0, 0, 0, 0},                              28,   28,     OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      1,   T_BARNSLEYJ3,          -1,                    T_BARNSLEYM3_FP,        XAXIS_NOPARM,   barnsley3_step,       other_mandel_start,    mandel_type_setup,      standard_pixel,    4,    FAMILY_E),
    row("barnsleyj3",      P2,         {0.1, 0.36, 0, 0},                         29,   29,     OFFERED | JULIBROT_OK | BAILOUT_TEST,                                         -2.0f,       2.0f,       -1.5f,      1.5f,      1,   -1,                    T_BARNSLEYM3,          T_BARNSLEYJ3_FP,        NOSYM,          barnsley3_step,       other_julia_start,     julia_type_setup,       standard_pixel,    4,    FAMILY_E),
    row("fn(z*z)",         NO_PROMPTS, {0, 0, 0, 0},                              30,   30,     FUNCTIONS_1 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      16,  -1,                    -1,                    T_FN_Z_TIMES_Z_FP,      XYAXIS,         fn_zz_step,           julia_start,           fn_zz_setup,            standard_pixel,    4,    FAMILY_E),
    row("*fn(z*z)",        NO_PROMPTS, {0, 0, 0, 0},                              30,   30,     FUNCTIONS_1 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      0,   -1,                    -1,                    T_FN_Z_TIMES_Z,         XYAXIS,         fn_zz_step,           julia_start,           fn_zz_setup,            standard_pixel,    4,    FAMILY_E),
    row("*bifurcation",    P11,        {1000, 0.66, 0, 0},                        32,   32,     NO_GUESS | NO_TRACE | AXIS_ALIGNED | FUNCTIONS_1 | OFFERED,                   1.9f,        3.0f,       0.0f,       1.34f,     0,   -1,                    -1,                    T_BIFURCATION,          NOSYM,          bifurcation_step, nullptr,       bifurcation_setup,       bifurcation_columns, 0,    FAMILY_BIF),
    row("*fn+fn",          P7,         {1, 0, 1, 0},                              19,   19,     FUNCTIONS_2 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      0,   -1,                    -1,                    T_FN_PLUS_FN,           XAXIS,          fn_plus_fn_step,      other_julia_start,     fn_plus_fn_setup,       standard_pixel,    64,   FAMILY_E),
    row("fn*fn",           NO_PROMPTS, {0, 0, 0, 0},                              34,   34,     FUNCTIONS_2 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      16,  -1,                    -1,                    T_FN_TIMES_FN_FP,       XAXIS,          fn_times_fn_step,     other_julia_start,     fn_times_fn_setup,      standard_pixel,    64,   FAMILY_E),
    row("*fn*fn",          NO_PROMPTS, {0, 0, 0, 0},                              34,   34,     FUNCTIONS_2 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      0,   -1,                    -1,                    T_FN_TIMES_FN,          XAXIS,          fn_times_fn_step,     other_julia_start,     fn_times_fn_setup,      standard_pixel,    64,   FAMILY_E),
    row("sqr(1/fn)",       NO_PROMPTS, {0, 0, 0, 0},                              36,   36,     FUNCTIONS_1 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      16,  -1,                    -1,                    T_SQR_RECIP_FN_FP,      NOSYM,          sqr_recip_fn_step,    other_julia_start,     sqr_fn_setup,           standard_pixel,    64,   FAMILY_E),
    row("*sqr(1/fn)",      NO_PROMPTS, {0, 0, 0, 0},                              36,   36,     FUNCTIONS_1 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      0,   -1,                    -1,                    T_SQR_RECIP_FN,         NOSYM,          sqr_recip_fn_step,    other_julia_start,     sqr_fn_setup,           standard_pixel,    64,   FAMILY_E),
    row("fn*z+z",          P12,        {1, 0, 1, 0},                              38,   38,     FUNCTIONS_1 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      1,   -1,                    -1,                    T_FN_TIMES_Z_PLUS_Z_FP, XAXIS,          fn_z_plus_z_step,     julia_start,           fn_z_plus_z_setup,      standard_pixel,    64,   FAMILY_E),
    row("*fn*z+z",         P12,        {1, 0, 1, 0},                              38,   38,     FUNCTIONS_1 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      0,   -1,                    -1,                    T_FN_TIMES_Z_PLUS_Z,    XAXIS,          fn_z_plus_z_step,     julia_start,           fn_z_plus_z_setup,      standard_pixel,    64,   FAMILY_E),
    row("*kamtorus",       P13,        {1.3, 0.05, 1.5, 150},                     40,   40,     NO_GUESS | NO_TRACE | OFFERED,                                                -1.0f,       1.0f,       -0.75f,     0.75f,     0,   -1,                    -1,                    T_KAMTORUS,             NOSYM,          kamtorus_step,        nullptr,               orbit_2d_setup,         orbit_2d,          0,    FAMILY_ORBIT),
    row("kamtorus",        P13,        {1.3, 0.05, 1.5, 150},                     40,   40,     NO_GUESS | NO_TRACE | OFFERED,                                                -1.0f,       1.0f,       -0.75f,     0.75f,     16,  -1,                    -1,                    T_KAMTORUS_FP,          NOSYM,          kamtorus_fixed_step,  nullptr,               orbit_2d_fixed_setup,   orbit_2d_fixed,    0,    FAMILY_ORBIT_INT),
    row("*kamtorus3d",     P13,        {1.3, 0.05, 1.5, 150},                     42,   42,     NO_GUESS | NO_TRACE | NO_RESUME | OFFERED | USES_3D_PARAMS,                   -3.0f,       3.0f,       -1.0f,      3.5f,      0,   -1,                    -1,                    T_KAMTORUS3D,           NOSYM,          kamtorus_step,        nullptr,               orbit_3d_setup,         stereo_pair_call,  0,    FAMILY_ORBIT3D),
    row("kamtorus3d",      P13,        {1.3, 0.05, 1.5, 150},                     42,   42,     NO_GUESS | NO_TRACE | NO_RESUME | OFFERED | USES_3D_PARAMS,                   -3.0f,       3.0f,       -1.0f,      3.5f,      16,  -1,                    -1,                    T_KAMTORUS3D_FP,        NOSYM,          kamtorus_fixed_step,  nullptr,               orbit_3d_fixed_setup,   stereo_pair_call,  0,    FAMILY_ORBIT3D_INT),
    row("lambdafn",        P2,         {1, 0.4, 0, 0},                            44,   44,     FUNCTIONS_1 | OFFERED | JULIBROT_OK,                                          -4.0f,       4.0f,       -3.0f,      3.0f,      16,  -1,                    T_MANDELFN,            T_LAMBDAFN_FP,          PI_SYM,         lambdafn_step,        other_julia_start,     lambdafn_setup,         standard_pixel,    64,   FAMILY_E),
    row("manfn+zsqrd",     P1,         {0, 0, 0, 0},                              45,   45,     FUNCTIONS_1 | OFFERED | BAILOUT_TEST,                                         -2.5f,       1.5f,       -1.5f,      1.5f,      16,  T_JULFN_PLUS_ZSQRD,    -1,                    T_MANFN_PLUS_ZSQRD_FP,  XAXIS_NOPARM,   fn_zsqrd_step,        mandel_start,          manfn_zsqrd_setup,      standard_pixel,    4,    FAMILY_E),
    row("julfn+zsqrd",     P2,         {-0.5, 0.5, 0, 0},                         46,   46,     FUNCTIONS_1 | OFFERED | JULIBROT_OK | BAILOUT_TEST,                           -2.0f,       2.0f,       -1.5f,      1.5f,      16,  -1,                    T_MANFN_PLUS_ZSQRD,    T_JULFN_PLUS_ZSQRD_FP,  NOSYM,          fn_zsqrd_step,        julia_start,           julfn_zsqrd_setup,      standard_pixel,    4,    FAMILY_E),
    row("*manfn+zsqrd",    P1,         {0, 0, 0, 0},                              45,   45,     FUNCTIONS_1 | OFFERED | BAILOUT_TEST,                                         -2.5f,       1.5f,       -1.5f,      1.5f,      0,   T_JULFN_PLUS_ZSQRD_FP, -1,                    T_MANFN_PLUS_ZSQRD,     XAXIS_NOPARM,   fn_zsqrd_step,        mandel_start,          manfn_zsqrd_setup,      standard_pixel,    4,    FAMILY_E),
    row("*julfn+zsqrd",    P2,         {-0.5, 0.5, 0, 0},                         46,   46,     FUNCTIONS_1 | OFFERED | JULIBROT_OK | BAILOUT_TEST,                           -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    T_MANFN_PLUS_ZSQRD_FP, T_JULFN_PLUS_ZSQRD,     NOSYM,          fn_zsqrd_step,        julia_start,           julfn_zsqrd_setup,      standard_pixel,    4,    FAMILY_E),
    row("*lambdafn",       P2,         {1, 0.4, 0, 0},                            44,   44,     FUNCTIONS_1 | OFFERED | JULIBROT_OK,                                          -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    T_MANDELFN_FP,         T_LAMBDAFN,             PI_SYM,         lambdafn_step,        other_julia_start,     lambdafn_setup,         standard_pixel,    64,   FAMILY_E),
    row("mandelfn",        P1,         {0, 0, 0, 0},                              8,    8,      FUNCTIONS_1 | OFFERED,                                                        -8.0f,       8.0f,       -6.0f,      6.0f,      16,  T_LAMBDAFN,            -1,                    T_MANDELFN_FP,          XYAXIS_NOPARM,  lambdafn_step,        other_mandel_start,    mandelfn_setup,         standard_pixel,    64,   FAMILY_E),
    row("manzpower",       P14,        {0, 0, 2, 0},                              51,   51,     OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      1,   T_JULZPOWER,           -1,                    T_MANZPOWER_FP,         XAXIS_NOIMAG,   zpower_step,          other_mandel_start,    manzpower_setup,        standard_pixel,    4,    FAMILY_E),
    row("julzpower",       P15,        {0.3, 0.6, 2, 0},                          52,   52,     OFFERED | JULIBROT_OK | BAILOUT_TEST,                                         -2.0f,       2.0f,       -1.5f,      1.5f,      1,   -1,                    T_MANZPOWER,           T_JULZPOWER_FP,         ORIGIN,         zpower_step,          other_julia_start,     julzpower_setup,        standard_pixel,    4,    FAMILY_E),
    row("*manzpower",      P14,        {0, 0, 2, 0},                              51,   51,     OFFERED | BAILOUT_TEST | HAS_ARBITRARY,                                       -2.5f,       1.5f,       -1.5f,      1.5f,      0,   T_JULZPOWER_FP,        -1,                    T_MANZPOWER,            XAXIS_NOIMAG,   zpower_step,          other_mandel_start,    manzpower_setup,        standard_pixel,    4,    FAMILY_E),
    row("*julzpower",      P15,        {0.3, 0.6, 2, 0},                          52,   52,     OFFERED | JULIBROT_OK | BAILOUT_TEST | HAS_ARBITRARY,                         -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    T_MANZPOWER_FP,        T_JULZPOWER,            ORIGIN,         zpower_step,          other_julia_start,     julzpower_setup,        standard_pixel,    4,    FAMILY_E),
    row("manzzpwr",        P8,         {0, 0, 2, 0},                              55,   55,     OFFERED | BAILOUT_TEST,                                                       -2.5f,       1.5f,       -1.5f,      1.5f,      0,   T_JULZZPWR,            -1,                    -1,                     XAXIS_NOPARM,   zzpower_step,         other_mandel_start,    manzzpwr_setup,         standard_pixel,    4,    FAMILY_E),
    row("julzzpwr",        P9,         {-0.3, 0.3, 2, 0},                         56,   56,     OFFERED | JULIBROT_OK | BAILOUT_TEST,                                         -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    T_MANZZPWR,            -1,                     NOSYM,          zzpower_step,         other_julia_start,     julzzpwr_setup,         standard_pixel,    4,    FAMILY_E),
    row("manfn+exp",       P1,         {0, 0, 0, 0},                              57,   57,     FUNCTIONS_1 | OFFERED | BAILOUT_TEST,                                         -8.0f,       8.0f,       -6.0f,      6.0f,      16,  T_JULFN_PLUS_EXP,      -1,                    T_MANFN_PLUS_EXP_FP,    XAXIS_NOPARM,   fn_exp_step,          other_mandel_start,    manfn_exp_setup,        standard_pixel,    4,    FAMILY_E),
    row("julfn+exp",       P2,         {0, 0, 0, 0},                              58,   58,     FUNCTIONS_1 | OFFERED | JULIBROT_OK | BAILOUT_TEST,                           -4.0f,       4.0f,       -3.0f,      3.0f,      16,  -1,                    T_MANFN_PLUS_EXP,      T_JULFN_PLUS_EXP_FP,    NOSYM,          fn_exp_step,          other_julia_start,     julfn_exp_setup,        standard_pixel,    4,    FAMILY_E),
    row("*manfn+exp",      P1,         {0, 0, 0, 0},                              57,   57,     FUNCTIONS_1 | OFFERED | BAILOUT_TEST,                                         -8.0f,       8.0f,       -6.0f,      6.0f,      0,   T_JULFN_PLUS_EXP_FP,   -1,                    T_MANFN_PLUS_EXP,       XAXIS_NOPARM,   fn_exp_step,          other_mandel_start,    manfn_exp_setup,        standard_pixel,    4,    FAMILY_E),
    row("*julfn+exp",      P2,         {0, 0, 0, 0},                              58,   58,     FUNCTIONS_1 | OFFERED | JULIBROT_OK | BAILOUT_TEST,                           -4.0f,       4.0f,       -3.0f,      3.0f,      0,   -1,                    T_MANFN_PLUS_EXP_FP,   T_JULFN_PLUS_EXP,       NOSYM,          fn_exp_step,          other_julia_start,     julfn_exp_setup,        standard_pixel,    4,    FAMILY_E),
    row("*popcorn",        P16,        {0.05, 0, 3, 0},                           61,   61,     NO_GUESS | NO_TRACE | FUNCTIONS_4 | OFFERED,                                  -3.0f,       3.0f,       -2.25f,     2.25f,     0,   -1,                    -1,                    T_POPCORN,              NOPLOT,         popcorn_step,         other_julia_start,     popcorn_setup,          popcorn_draw,      4,    FAMILY_POPCORN),
    row("popcorn",         P16,        {0.05, 0, 3, 0},                           61,   61,     NO_GUESS | NO_TRACE | FUNCTIONS_4 | OFFERED,                                  -3.0f,       3.0f,       -2.25f,     2.25f,     16,  -1,                    -1,                    T_POPCORN_FP,           NOPLOT,         popcorn_step,         other_julia_start,     popcorn_setup,          popcorn_draw,      4,    FAMILY_POPCORN),
    row("*lorenz",         P17,        {0.02, 5, 15, 1},                          63,   63,     NO_GUESS | NO_TRACE | INFINITE_CALC | OFFERED,                                -15.0f,      15.0f,      0.0f,       30.0f,     0,   -1,                    -1,                    T_LORENZ,               NOSYM,          lorenz_step,          nullptr,               orbit_2d_setup,         orbit_2d,          0,    FAMILY_ORBIT),
    row("lorenz",          P17,        {0.02, 5, 15, 1},                          63,   63,     NO_GUESS | NO_TRACE | INFINITE_CALC | OFFERED,                                -15.0f,      15.0f,      0.0f,       30.0f,     16,  -1,                    -1,                    T_LORENZ_FP,            NOSYM,          lorenz_fixed_step,    nullptr,               orbit_2d_fixed_setup,   orbit_2d_fixed,    0,    FAMILY_ORBIT_INT),
    row("lorenz3d",        P17,        {0.02, 5, 15, 1},                          65,   65,     NO_GUESS | NO_TRACE | NO_RESUME | INFINITE_CALC | OFFERED | USES_3D_PARAMS,   -30.0f,      30.0f,      -30.0f,     30.0f,     16,  -1,                    -1,                    T_LORENZ3D_FP,          NOSYM,          lorenz_fixed_step,    nullptr,               orbit_3d_fixed_setup,   stereo_pair_call,  0,    FAMILY_ORBIT3D_INT),
    row("newton",          P4,         {3, 0, 0, 0},                              5,    5,      OFFERED,                                                                      -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    T_NEWTON_FP,            XAXIS,          newton_step,          other_julia_start,     newton_setup,           standard_pixel,    0,    FAMILY_E),
    row("newtbasin",       P3,         {3, 0, 0, 0},                              2,    2,      OFFERED,                                                                      -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    T_NEWTBASIN_FP,         NOSYM,          newton_step,          other_julia_start,     newton_setup,           standard_pixel,    0,    FAMILY_E),
    row("complexnewton",   P18,        {3, 0, 1, 0},                              68,   68,     OFFERED,                                                                      -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    -1,                     NOSYM,          complex_newton_step,  other_julia_start,     complex_newton_setup,   standard_pixel,    0,    FAMILY_E),
    row("complexbasin",    P18,        {3, 0, 1, 0},                              69,   69,     OFFERED,                                                                      -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    -1,                     NOSYM,          complex_newton_step,  other_julia_start,     complex_newton_setup,   standard_pixel,    0,    FAMILY_E),
    row("cmplxmarksmand",  P14,        {0, 0, 1, 0},                              70,   70,     OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      0,   T_CMPLXMARKSJUL,       -1,                    -1,                     NOSYM,          marks_step,           cmplxmarksmand_start,  mandel_type_setup,      standard_pixel,    4,    FAMILY_E),
    row("cmplxmarksjul",   P15,        {0.3, 0.6, 1, 0},                          71,   71,     OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    T_CMPLXMARKSMAND,      -1,                     NOSYM,          marks_step,           julia_start,           cmplxmarksjul_setup,    standard_pixel,    4,    FAMILY_E),
    row("formula",         P19,        {0, 0, 0, 0},                              72,   -2,     OFFERED | MORE_PARAMS,                                                        -2.0f,       2.0f,       -1.5f,      1.5f,      1,   -1,                    -1,                    T_FORMULA_FP,           SYM_FROM_SETUP, formula::formula_orbit, formula::formula_per_pixel, formula::int_formula_setup, standard_pixel, 0, FAMILY_E),
    row("*formula",        P19,        {0, 0, 0, 0},                              72,   -2,     OFFERED | MORE_PARAMS,                                                        -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    T_FORMULA,              SYM_FROM_SETUP, formula::formula_orbit, formula::formula_per_pixel, formula::float_formula_setup, standard_pixel, 0, FAMILY_E),
    row("*sierpinski",     NO_PROMPTS, {0, 0, 0, 0},                              12,   12,     OFFERED,                                                                      -1.3333334f, 2.1333334f, -0.9f,      1.7f,      0,   -1,                    -1,                    T_SIERPINSKI,           NOSYM,          sierpinski_step,      other_julia_start,     sierpinski_setup,       standard_pixel,    127,  FAMILY_E),
    row("*lambda",         P2,         {0.85, 0.6, 0, 0},                         3,    3,      OFFERED | JULIBROT_OK | BAILOUT_TEST,                                         -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    T_MANDELLAMBDA_FP,     T_LAMBDA,               NOSYM,          lambda_step,          julia_start,           lambda_setup,           standard_pixel,    4,    FAMILY_E),
    row("*barnsleym1",     P1,         {0, 0, 0, 0},                              13,   13,     OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      0,   T_BARNSLEYJ1_FP,       -1,                    T_BARNSLEYM1,           XYAXIS_NOPARM,  barnsley1_step,       other_mandel_start,    mandel_type_setup,      standard_pixel,    4,    FAMILY_E),
    row("*barnsleyj1",     P2,         {0.6, 1.1, 0, 0},                          14,   14,     OFFERED | JULIBROT_OK | BAILOUT_TEST,                                         -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    T_BARNSLEYM1_FP,       T_BARNSLEYJ1,           ORIGIN,         barnsley1_step,       other_julia_start,     julia_type_setup,       standard_pixel,    4,    FAMILY_E),
    row("*barnsleym2",     P1,         {0, 0, 0, 0},                              15,   15,     OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      0,   T_BARNSLEYJ2_FP,       -1,                    T_BARNSLEYM2,           YAXIS_NOPARM,   barnsley2_step,       other_mandel_start,    mandel_type_setup,      standard_pixel,    4,    FAMILY_E),
    row("*barnsleyj2",     P2,         {0.6, 1.1, 0, 0},                          16,   16,     OFFERED | JULIBROT_OK | BAILOUT_TEST,                                         -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    T_BARNSLEYM2_FP,       T_BARNSLEYJ2,           ORIGIN,         barnsley2_step,       other_julia_start,     julia_type_setup,       standard_pixel,    4,    FAMILY_E),
    row("*barnsleym3",     P1,         {0, 0, 0, 0},                              28,   28,     OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      0,   T_BARNSLEYJ3_FP,       -1,                    T_BARNSLEYM3,           XAXIS_NOPARM,   barnsley3_step,       other_mandel_start,    mandel_type_setup,      standard_pixel,    4,    FAMILY_E),
    row("*barnsleyj3",     P2,         {0.6, 1.1, 0, 0},                          29,   29,     OFFERED | JULIBROT_OK | BAILOUT_TEST,                                         -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    T_BARNSLEYM3_FP,       T_BARNSLEYJ3,           NOSYM,          barnsley3_step,       other_julia_start,     julia_type_setup,       standard_pixel,    4,    FAMILY_E),
    row("*mandellambda",   P1,         {0, 0, 0, 0},                              20,   20,     OFFERED | BAILOUT_TEST,                                                       -3.0f,       5.0f,       -3.0f,      3.0f,      0,   T_LAMBDA_FP,           -1,                    T_MANDELLAMBDA,         XAXIS_NOPARM,   lambda_step,          mandellambda_start,    mandel_type_setup,      standard_pixel,    4,    FAMILY_E),
    row("julibrot",        NO_PROMPTS, {0, 0, 0, 0},                              83,   -1,     NO_GUESS | NO_TRACE | AXIS_ALIGNED | NO_RESUME | OFFERED,                     -2.0f,       2.0f,       -1.5f,      1.5f,      1,   -1,                    -1,                    T_JULIBROT_FP,          NOSYM,          nullptr,      julibrot_start, julibrot_setup,          julibrot_draw,      4,    FAMILY_JULIBROT),
    row("*lorenz3d",       P17,        {0.02, 5, 15, 1},                          65,   65,     NO_GUESS | NO_TRACE | NO_RESUME | INFINITE_CALC | OFFERED | USES_3D_PARAMS,   -30.0f,      30.0f,      -30.0f,     30.0f,     0,   -1,                    -1,                    T_LORENZ3D,             NOSYM,          lorenz_step,          nullptr,               orbit_3d_setup,         stereo_pair_call,  0,    FAMILY_ORBIT3D),
    row("rossler3d",       P17,        {0.04, 0.2, 0.2, 5.7},                     85,   85,     NO_GUESS | NO_TRACE | NO_RESUME | INFINITE_CALC | OFFERED | USES_3D_PARAMS,   -30.0f,      30.0f,      -20.0f,     40.0f,     16,  -1,                    -1,                    T_ROSSLER3D_FP,         NOSYM,          rossler_fixed_step,   nullptr,               orbit_3d_fixed_setup,   stereo_pair_call,  0,    FAMILY_ORBIT3D_INT),
    row("*rossler3d",      P17,        {0.04, 0.2, 0.2, 5.7},                     85,   85,     NO_GUESS | NO_TRACE | NO_RESUME | INFINITE_CALC | OFFERED | USES_3D_PARAMS,   -30.0f,      30.0f,      -20.0f,     40.0f,     0,   -1,                    -1,                    T_ROSSLER3D,            NOSYM,          rossler_step,         nullptr,               orbit_3d_setup,         stereo_pair_call,  0,    FAMILY_ORBIT3D),
    row("henon",           P20,        {1.4, 0.3, 0, 0},                          87,   87,     NO_GUESS | NO_TRACE | INFINITE_CALC | OFFERED,                                -1.4f,       1.4f,       -0.5f,      0.5f,      16,  -1,                    -1,                    T_HENON_FP,             NOSYM,          henon_fixed_step,     nullptr,               orbit_2d_fixed_setup,   orbit_2d_fixed,    0,    FAMILY_ORBIT_INT),
    row("*henon",          P20,        {1.4, 0.3, 0, 0},                          87,   87,     NO_GUESS | NO_TRACE | INFINITE_CALC | OFFERED,                                -1.4f,       1.4f,       -0.5f,      0.5f,      0,   -1,                    -1,                    T_HENON,                NOSYM,          henon_step,           nullptr,               orbit_2d_setup,         orbit_2d,          0,    FAMILY_ORBIT),
    row("pickover",        P21,        {2.24, 0.43, -0.65, -2.43},                89,   89,     NO_GUESS | NO_TRACE | NO_RESUME | OFFERED | USES_3D_PARAMS,                   -2.6666667f, 2.6666667f, -2.0f,      2.0f,      0,   -1,                    -1,                    -1,                     NOSYM,          pickover_step,        nullptr,               orbit_3d_setup,         stereo_pair_call,  0,    FAMILY_ORBIT3D),
    row("gingerbreadman",  P22,        {-0.1, 0, 0, 0},                           90,   90,     NO_GUESS | NO_TRACE | INFINITE_CALC | OFFERED,                                -4.5f,       8.5f,       -4.5f,      8.5f,      0,   -1,                    -1,                    -1,                     NOSYM,          gingerbread_step,     nullptr,               orbit_2d_setup,         orbit_2d,          0,    FAMILY_ORBIT),
    row("diffusion",       P23,        {10, 0, 0, 0},                             91,   91,     NOT_A_WINDOW | NO_GUESS | NO_TRACE | OFFERED,                                 -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    -1,                     NOSYM,          nullptr,      nullptr,       standalone_setup,        diffusion_draw,    0,    FAMILY_DIFFUSION),
    row("*unity",          NO_PROMPTS, {0, 0, 0, 0},                              23,   23,     OFFERED,                                                                      -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    T_UNITY,                XYAXIS,         unity_step,           other_julia_start,     unity_setup,            standard_pixel,    0,    FAMILY_E),
    row("*spider",         P1,         {0, 0, 0, 0},                              93,   93,     OFFERED | BAILOUT_TEST,                                                       -2.5f,       1.5f,       -1.5f,      1.5f,      0,   -1,                    -1,                    T_SPIDER,               XAXIS_NOPARM,   spider_step,          mandel_start,          spider_setup,           standard_pixel,    4,    FAMILY_E),
    row("spider",          P1,         {0, 0, 0, 0},                              93,   93,     OFFERED | BAILOUT_TEST,                                                       -2.5f,       1.5f,       -1.5f,      1.5f,      1,   -1,                    -1,                    T_SPIDER_FP,            XAXIS_NOPARM,   spider_step,          mandel_start,          spider_setup,           standard_pixel,    4,    FAMILY_E),
    row("tetrate",         P1,         {0, 0, 0, 0},                              95,   95,     OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    -1,                     XAXIS_NOIMAG,   tetrate_step,         other_mandel_start,    mandel_type_setup,      standard_pixel,    4,    FAMILY_E),
    row("magnet1m",        P1,         {0, 0, 0, 0},                              96,   96,     OFFERED,                                                                      -4.0f,       4.0f,       -3.0f,      3.0f,      0,   T_MAGNET1J,            -1,                    -1,                     XAXIS_NOPARM,   magnet1_step,         magnet_m_start,        magnet_m_setup,         standard_pixel,    100,  FAMILY_E),
    row("magnet1j",        P2,         {0, 0, 0, 0},                              97,   97,     OFFERED,                                                                      -8.0f,       8.0f,       -6.0f,      6.0f,      0,   -1,                    T_MAGNET1M,            -1,                     XAXIS_NOIMAG,   magnet1_step,         julia_start,           magnet_j_setup,         standard_pixel,    100,  FAMILY_E),
    row("magnet2m",        P1,         {0, 0, 0, 0},                              98,   98,     OFFERED,                                                                      -1.5f,       3.7f,       -1.95f,     1.95f,     0,   T_MAGNET2J,            -1,                    -1,                     XAXIS_NOPARM,   magnet2_step,         magnet_m_start,        magnet_m_setup,         standard_pixel,    100,  FAMILY_E),
    row("magnet2j",        P2,         {0, 0, 0, 0},                              99,   99,     OFFERED,                                                                      -8.0f,       8.0f,       -6.0f,      6.0f,      0,   -1,                    T_MAGNET2M,            -1,                     XAXIS_NOIMAG,   magnet2_step,         julia_start,           magnet_j_setup,         standard_pixel,    100,  FAMILY_E),
    row("bifurcation",     P11,        {1000, 0.66, 0, 0},                        32,   32,     NO_GUESS | NO_TRACE | AXIS_ALIGNED | FUNCTIONS_1 | OFFERED,                   1.9f,        3.0f,       0.0f,       1.34f,     1,   -1,                    -1,                    T_BIFURCATION_FP,       NOSYM,          bifurcation_step, nullptr,       bifurcation_setup,       bifurcation_columns, 0,    FAMILY_BIF),
    row("biflambda",       P11,        {1000, 0.66, 0, 0},                        101,  101,    NO_GUESS | NO_TRACE | AXIS_ALIGNED | FUNCTIONS_1 | OFFERED,                   -2.0f,       4.0f,       -1.0f,      2.0f,      1,   -1,                    -1,                    T_BIFLAMBDA_FP,         NOSYM,          biflambda_step, nullptr,       bifurcation_setup,       bifurcation_columns, 0,    FAMILY_BIF),
    row("*biflambda",      P11,        {1000, 0.66, 0, 0},                        101,  101,    NO_GUESS | NO_TRACE | AXIS_ALIGNED | FUNCTIONS_1 | OFFERED,                   -2.0f,       4.0f,       -1.0f,      2.0f,      0,   -1,                    -1,                    T_BIFLAMBDA,            NOSYM,          biflambda_step, nullptr,       bifurcation_setup,       bifurcation_columns, 0,    FAMILY_BIF),
    row("*bif+sinpi",      P11,        {1000, 0.66, 0, 0},                        103,  103,    NO_GUESS | NO_TRACE | AXIS_ALIGNED | FUNCTIONS_1 | OFFERED,                   0.275f,      1.45f,      0.0f,       2.0f,      0,   -1,                    -1,                    T_BIF_PLUS_SINPI,       NOSYM,          bif_plus_sinpi_step, nullptr,       bifurcation_setup,       bifurcation_columns, 0,    FAMILY_BIF),
    row("*bif=sinpi",      P11,        {1000, 0.66, 0, 0},                        104,  104,    NO_GUESS | NO_TRACE | AXIS_ALIGNED | FUNCTIONS_1 | OFFERED,                   -2.5f,       2.5f,       -3.5f,      3.5f,      0,   -1,                    -1,                    T_BIF_EQ_SINPI,         NOSYM,          bif_eq_sinpi_step, nullptr,       bifurcation_setup,       bifurcation_columns, 0,    FAMILY_BIF),
    row("*popcornjul",     P16,        {0.05, 0, 3, 0},                           105,  105,    FUNCTIONS_4 | OFFERED,                                                        -3.0f,       3.0f,       -2.25f,     2.25f,     0,   -1,                    -1,                    T_POPCORNJUL,           NOSYM,          popcorn_step,         other_julia_start,     popcorn_setup,          standard_pixel,    4,    FAMILY_E),
    row("popcornjul",      P16,        {0.05, 0, 3, 0},                           105,  105,    FUNCTIONS_4 | OFFERED,                                                        -3.0f,       3.0f,       -2.25f,     2.25f,     16,  -1,                    -1,                    T_POPCORNJUL_FP,        NOSYM,          popcorn_step,         other_julia_start,     popcorn_setup,          standard_pixel,    4,    FAMILY_E),
    row("lsystem",         P24,        {2, 0, 0, 0},                              107,  -3,     NOT_A_WINDOW | NO_GUESS | NO_TRACE | NO_RESUME | OFFERED,                     -1.0f,       1.0f,       -1.0f,      1.0f,      1,   -1,                    -1,                    -1,                     NOSYM,          nullptr,      nullptr,       fractals::lsystem_setup, fractals::draw_lsystem, 0,    FAMILY_LSYSTEM),
    row("*manowarj",       P2,         {0, 0, 0, 0},                              108,  108,    OFFERED | JULIBROT_OK | BAILOUT_TEST,                                         -2.5f,       1.5f,       -1.5f,      1.5f,      0,   -1,                    T_MANOWAR_FP,          T_MANOWARJ,             NOSYM,          manowar_step,         julia_start,           julia_type_setup,       standard_pixel,    4,    FAMILY_E),
    row("manowarj",        P2,         {0, 0, 0, 0},                              108,  108,    OFFERED | JULIBROT_OK | BAILOUT_TEST,                                         -2.5f,       1.5f,       -1.5f,      1.5f,      1,   -1,                    T_MANOWAR,             T_MANOWARJ_FP,          NOSYM,          manowar_step,         julia_start,           julia_type_setup,       standard_pixel,    4,    FAMILY_E),
    row("*fn(z)+fn(pix)",  P25,        {0, 0, 1, 0},                              110,  110,    FUNCTIONS_2 | OFFERED | BAILOUT_TEST,                                         -3.6f,       3.6f,       -2.7f,      2.7f,      0,   -1,                    -1,                    T_FN_Z_PLUS_FN_PIX,     NOSYM,          fn_pix_step,          fn_pix_start,          mandel_type_setup,      standard_pixel,    64,   FAMILY_E),
    row("fn(z)+fn(pix)",   P25,        {0, 0, 1, 0},                              110,  110,    FUNCTIONS_2 | OFFERED | BAILOUT_TEST,                                         -3.6f,       3.6f,       -2.7f,      2.7f,      1,   -1,                    -1,                    T_FN_Z_PLUS_FN_PIX_FP,  NOSYM,          fn_pix_step,          fn_pix_start,          mandel_type_setup,      standard_pixel,    64,   FAMILY_E),
    row("*marksmandelpwr", P1,         {0, 0, 0, 0},                              112,  112,    FUNCTIONS_1 | OFFERED | BAILOUT_TEST,                                         -2.5f,       1.5f,       -1.5f,      1.5f,      0,   -1,                    -1,                    T_MARKSMANDELPWR,       XAXIS_NOPARM,   marksmandelpwr_step,  marksmandelpwr_start,  marksmandelpwr_setup,   standard_pixel,    4,    FAMILY_E),
    row("marksmandelpwr",  P1,         {0, 0, 0, 0},                              112,  112,    FUNCTIONS_1 | OFFERED | BAILOUT_TEST,                                         -2.5f,       1.5f,       -1.5f,      1.5f,      1,   -1,                    -1,                    T_MARKSMANDELPWR_FP,    XAXIS_NOPARM,   marksmandelpwr_step,  marksmandelpwr_start,  marksmandelpwr_setup,   standard_pixel,    4,    FAMILY_E),
    row("*tim's_error",    P1,         {0, 0, 0, 0},                              114,  114,    FUNCTIONS_1 | OFFERED | BAILOUT_TEST,                                         -2.9f,       4.3f,       -2.7f,      2.7f,      0,   -1,                    -1,                    T_TIMS_ERROR,           XAXIS_NOPARM,   tims_error_step,      marksmandelpwr_start,  marksmandelpwr_setup,   standard_pixel,    4,    FAMILY_E),
    row("tim's_error",     P1,         {0, 0, 0, 0},                              114,  114,    FUNCTIONS_1 | OFFERED | BAILOUT_TEST,                                         -2.9f,       4.3f,       -2.7f,      2.7f,      1,   -1,                    -1,                    T_TIMS_ERROR_FP,        XAXIS_NOPARM,   tims_error_step,      marksmandelpwr_start,  marksmandelpwr_setup,   standard_pixel,    4,    FAMILY_E),
    row("bif=sinpi",       P11,        {1000, 0.66, 0, 0},                        104,  104,    NO_GUESS | NO_TRACE | AXIS_ALIGNED | FUNCTIONS_1 | OFFERED,                   -2.5f,       2.5f,       -3.5f,      3.5f,      1,   -1,                    -1,                    T_BIF_EQ_SINPI_FP,      NOSYM,          bif_eq_sinpi_step, nullptr,       bifurcation_setup,       bifurcation_columns, 0,    FAMILY_BIF),
    row("bif+sinpi",       P11,        {1000, 0.66, 0, 0},                        103,  103,    NO_GUESS | NO_TRACE | AXIS_ALIGNED | FUNCTIONS_1 | OFFERED,                   0.275f,      1.45f,      0.0f,       2.0f,      1,   -1,                    -1,                    T_BIF_PLUS_SINPI_FP,    NOSYM,          bif_plus_sinpi_step, nullptr,       bifurcation_setup,       bifurcation_columns, 0,    FAMILY_BIF),
    row("*bifstewart",     P11,        {1000, 0.66, 0, 0},                        118,  118,    NO_GUESS | NO_TRACE | AXIS_ALIGNED | FUNCTIONS_1 | OFFERED,                   0.7f,        2.0f,       -1.1f,      1.1f,      0,   -1,                    -1,                    T_BIFSTEWART,           NOSYM,          bifstewart_step, nullptr,       bifurcation_setup,       bifurcation_columns, 0,    FAMILY_BIF),
    row("bifstewart",      P11,        {1000, 0.66, 0, 0},                        118,  118,    NO_GUESS | NO_TRACE | AXIS_ALIGNED | FUNCTIONS_1 | OFFERED,                   0.7f,        2.0f,       -1.1f,      1.1f,      1,   -1,                    -1,                    T_BIFSTEWART_FP,        NOSYM,          bifstewart_step, nullptr,       bifurcation_setup,       bifurcation_columns, 0,    FAMILY_BIF),
    row("hopalong",        P26,        {0.4, 1, 0, 0},                            120,  120,    NO_GUESS | NO_TRACE | INFINITE_CALC | OFFERED,                                -2.0f,       3.0f,       -1.625f,    2.625f,    0,   -1,                    -1,                    -1,                     NOSYM,          hopalong_step,        nullptr,               orbit_2d_setup,         orbit_2d,          0,    FAMILY_ORBIT),
    row("circle",          P27,        {200000, 0, 0, 0},                         121,  121,    OFFERED,                                                                      -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    -1,                     XYAXIS,         circle_step,          julia_start,           circle_setup,           standard_pixel,    0,    FAMILY_E),
    row("martin",          P28,        {3.14, 0, 0, 0},                           122,  122,    NO_GUESS | NO_TRACE | INFINITE_CALC | OFFERED,                                -32.0f,      32.0f,      -24.0f,     24.0f,     0,   -1,                    -1,                    -1,                     NOSYM,          martin_step,          nullptr,               orbit_2d_setup,         orbit_2d,          0,    FAMILY_ORBIT),
    row("lyapunov",        P29,        {0, 0.5, 0, 0},                            123,  123,    OFFERED,                                                                      -8.0f,       8.0f,       -6.0f,      6.0f,      0,   -1,                    -1,                    -1,                     NOSYM,          lyapunov_step, nullptr,       lyapunov_setup,          lyapunov_pixel,     0,    FAMILY_LYAPUNOV),
    row("lorenz3d1",       P17,        {0.02, 5, 15, 1},                          124,  124,    NO_GUESS | NO_TRACE | NO_RESUME | INFINITE_CALC | OFFERED | USES_3D_PARAMS,   -30.0f,      30.0f,      -30.0f,     30.0f,     0,   -1,                    -1,                    -1,                     NOSYM,          lorenz3d1_step,       nullptr,               orbit_3d_setup,         stereo_pair_call,  0,    FAMILY_ORBIT3D),
    row("lorenz3d3",       P17,        {0.02, 10, 28, 2.66},                      125,  125,    NO_GUESS | NO_TRACE | NO_RESUME | INFINITE_CALC | OFFERED | USES_3D_PARAMS,   -30.0f,      30.0f,      -30.0f,     30.0f,     0,   -1,                    -1,                    -1,                     NOSYM,          lorenz3d3_step,       nullptr,               orbit_3d_setup,         stereo_pair_call,  0,    FAMILY_ORBIT3D),
    row("lorenz3d4",       P17,        {0.02, 10, 28, 2.66},                      126,  126,    NO_GUESS | NO_TRACE | NO_RESUME | INFINITE_CALC | OFFERED | USES_3D_PARAMS,   -30.0f,      30.0f,      -30.0f,     30.0f,     0,   -1,                    -1,                    -1,                     NOSYM,          lorenz3d4_step,       nullptr,               orbit_3d_setup,         stereo_pair_call,  0,    FAMILY_ORBIT3D),
    row("lambda(fn||fn)",  P30,        {1, 0.1, 1, 0},                            127,  127,    FUNCTIONS_2 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      16,  -1,                    T_MANLAM_FN_OR_FN,     T_LAMBDA_FN_OR_FN_FP,   ORIGIN,         lambda_fnfn_step,     other_julia_start,     lambda_fnfn_setup,      standard_pixel,    64,   FAMILY_E),
    row("*lambda(fn||fn)", P30,        {1, 0.1, 1, 0},                            127,  127,    FUNCTIONS_2 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      0,   -1,                    T_MANLAM_FN_OR_FN_FP,  T_LAMBDA_FN_OR_FN,      ORIGIN,         lambda_fnfn_step,     other_julia_start,     lambda_fnfn_setup,      standard_pixel,    64,   FAMILY_E),
    row("julia(fn||fn)",   P30,        {0, 0, 8, 0},                              129,  129,    FUNCTIONS_2 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      16,  -1,                    T_MANDEL_FN_OR_FN,     T_JULIA_FN_OR_FN_FP,    XAXIS,          julia_fnfn_step,      other_julia_start,     julia_fnfn_setup,       standard_pixel,    64,   FAMILY_E),
    row("*julia(fn||fn)",  P30,        {0, 0, 8, 0},                              129,  129,    FUNCTIONS_2 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      0,   -1,                    T_MANDEL_FN_OR_FN_FP,  T_JULIA_FN_OR_FN,       XAXIS,          julia_fnfn_step,      other_julia_start,     julia_fnfn_setup,       standard_pixel,    64,   FAMILY_E),
    row("manlam(fn||fn)",  P31,        {0, 0, 10, 0},                             131,  131,    FUNCTIONS_2 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      16,  T_LAMBDA_FN_OR_FN,     -1,                    T_MANLAM_FN_OR_FN_FP,   XAXIS_NOPARM,   lambda_fnfn_step,     other_mandel_start,    manlam_fnfn_setup,      standard_pixel,    64,   FAMILY_E),
    row("*manlam(fn||fn)", P31,        {0, 0, 10, 0},                             131,  131,    FUNCTIONS_2 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      0,   T_LAMBDA_FN_OR_FN_FP,  -1,                    T_MANLAM_FN_OR_FN,      XAXIS_NOPARM,   lambda_fnfn_step,     other_mandel_start,    manlam_fnfn_setup,      standard_pixel,    64,   FAMILY_E),
    row("mandel(fn||fn)",  P31,        {0, 0, 0.5, 0},                            133,  133,    FUNCTIONS_2 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      16,  T_JULIA_FN_OR_FN,      -1,                    T_MANDEL_FN_OR_FN_FP,   XAXIS_NOPARM,   julia_fnfn_step,      other_mandel_start,    mandel_fnfn_setup,      standard_pixel,    64,   FAMILY_E),
    row("*mandel(fn||fn)", P31,        {0, 0, 0.5, 0},                            133,  133,    FUNCTIONS_2 | OFFERED | BAILOUT_TEST,                                         -4.0f,       4.0f,       -3.0f,      3.0f,      0,   T_JULIA_FN_OR_FN_FP,   -1,                    T_MANDEL_FN_OR_FN,      XAXIS_NOPARM,   julia_fnfn_step,      other_mandel_start,    mandel_fnfn_setup,      standard_pixel,    64,   FAMILY_E),
    row("bifmay",          P32,        {300, 0.9, 5, 0},                          135,  135,    NO_GUESS | NO_TRACE | AXIS_ALIGNED | OFFERED,                                 -3.5f,       -0.9f,      -0.5f,      3.2f,      16,  -1,                    -1,                    T_BIFMAY_FP,            NOSYM,          bifmay_step,  nullptr,       bifmay_setup,            bifurcation_columns, 0,    FAMILY_BIF),
    row("*bifmay",         P32,        {300, 0.9, 5, 0},                          135,  135,    NO_GUESS | NO_TRACE | AXIS_ALIGNED | OFFERED,                                 -3.5f,       -0.9f,      -0.5f,      3.2f,      0,   -1,                    -1,                    T_BIFMAY,               NOSYM,          bifmay_step,  nullptr,       bifmay_setup,            bifurcation_columns, 0,    FAMILY_BIF),
    row("halley",          P33,        {6, 1, 0.0001, 0},                         137,  137,    OFFERED,                                                                      -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    T_HALLEY_FP,            XYAXIS,         halley_step,          other_julia_start,     halley_setup,           standard_pixel,    0,    FAMILY_E),
    row("*halley",         P33,        {6, 1, 0.0001, 0},                         137,  137,    OFFERED,                                                                      -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    T_HALLEY,               XYAXIS,         halley_step,          other_julia_start,     halley_setup,           standard_pixel,    0,    FAMILY_E),
    row("dynamic",         P34,        {50, 0.1, 1, 3},                           139,  139,    NO_GUESS | NO_TRACE | FUNCTIONS_1 | OFFERED,                                  -20.0f,      20.0f,      -20.0f,     20.0f,     0,   -1,                    -1,                    -1,                     NOSYM,          dynamic_step,         nullptr,               dynamic_setup,          dynamic_2d,        0,    FAMILY_DYNAMIC),
    row("quat",            P35,        {0, 0, 0, 0},                              140,  140,    OFFERED | JULIBROT_OK,                                                        -2.0f,       2.0f,       -1.5f,      1.5f,      0,   T_QUATJUL,             -1,                    -1,                     XAXIS,          quat_step,            quat_start,            quat_setup,             standard_pixel,    64,   FAMILY_E),
    row("quatjul",         P36,        {-0.745, 0, 0.113, 0.05},                  141,  141,    OFFERED | JULIBROT_OK | MORE_PARAMS,                                          -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    T_QUAT,                -1,                     ORIGIN,         quat_step,            quatjul_start,         quatjul_setup,          standard_pixel,    64,   FAMILY_E),
    row("cellular",        P37,        {11, 3311100320, 41, 0},                   142,  142,    NOT_A_WINDOW | NO_GUESS | NO_TRACE | OFFERED,                                 -1.0f,       1.0f,       -1.0f,      1.0f,      0,   -1,                    -1,                    -1,                     NOSYM,          nullptr,      nullptr,       cellular_setup,          cellular_draw,      0,    FAMILY_CELLULAR),
    row("*julibrot",       NO_PROMPTS, {0, 0, 0, 0},                              83,   -1,     NO_GUESS | NO_TRACE | AXIS_ALIGNED | NO_RESUME | OFFERED,                     -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    T_JULIBROT,             NOSYM,          nullptr,      julibrot_start, julibrot_setup,          julibrot_draw,      4,    FAMILY_JULIBROT),
    row("julia_inverse",   P38,        {-0.11, 0.6557, 4, 1024},                  144,  144,    NO_GUESS | NO_TRACE | NO_RESUME | INFINITE_CALC | OFFERED,                    -2.0f,       2.0f,       -1.5f,      1.5f,      24,  -1,                    T_MANDEL,              T_JULIA_INVERSE_FP,     NOSYM,          nullptr,              nullptr,               inverse_julia_setup,    inverse_julia_fixed, 0,    FAMILY_INVERSE_JULIA),
    row("*julia_inverse",  P38,        {-0.11, 0.6557, 4, 1024},                  144,  144,    NO_GUESS | NO_TRACE | NO_RESUME | INFINITE_CALC | OFFERED,                    -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    T_MANDEL,              T_JULIA_INVERSE,        NOSYM,          nullptr,              nullptr,               inverse_julia_setup,    inverse_julia,     0,    FAMILY_INVERSE_JULIA),
    row("mandelcloud",     P39,        {50, 0, 0, 0},                             146,  146,    NO_GUESS | NO_TRACE | OFFERED,                                                -2.5f,       1.5f,       -1.5f,      1.5f,      0,   -1,                    -1,                    -1,                     NOSYM,          mandelcloud_step,     nullptr,               dynamic_setup,          dynamic_2d,        0,    FAMILY_DYNAMIC),
    row("phoenix",         P40,        {0.56667, -0.5, 0, 0},                     147,  147,    OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      1,   -1,                    T_MANDPHOENIX,         T_PHOENIX_FP,           XAXIS,          phoenix_step,         phoenix_start,         phoenix_setup,          standard_pixel,    4,    FAMILY_E),
    row("*phoenix",        P40,        {0.56667, -0.5, 0, 0},                     147,  147,    OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    T_MANDPHOENIX_FP,      T_PHOENIX,              XAXIS,          phoenix_step,         phoenix_start,         phoenix_setup,          standard_pixel,    4,    FAMILY_E),
    row("mandphoenix",     P41,        {0, 0, 0, 0},                              149,  149,    OFFERED | BAILOUT_TEST,                                                       -2.5f,       1.5f,       -1.5f,      1.5f,      1,   T_PHOENIX,             -1,                    T_MANDPHOENIX_FP,       NOSYM,          phoenix_step,         mandphoenix_start,     mandphoenix_setup,      standard_pixel,    4,    FAMILY_E),
    row("*mandphoenix",    P41,        {0, 0, 0, 0},                              149,  149,    OFFERED | BAILOUT_TEST,                                                       -2.5f,       1.5f,       -1.5f,      1.5f,      0,   T_PHOENIX_FP,          -1,                    T_MANDPHOENIX,          NOSYM,          phoenix_step,         mandphoenix_start,     mandphoenix_setup,      standard_pixel,    4,    FAMILY_E),
    row("hypercomplex",    P35,        {0, 0, 0, 0},                              151,  151,    FUNCTIONS_1 | OFFERED | JULIBROT_OK,                                          -2.0f,       2.0f,       -1.5f,      1.5f,      0,   T_HYPERCOMPLEXJ,       -1,                    -1,                     XAXIS,          hypercomplex_step,    quat_start,            hypercomplex_setup,     standard_pixel,    64,   FAMILY_E),
    row("hypercomplexj",   P36,        {-0.745, 0, 0.113, 0.05},                  152,  152,    FUNCTIONS_1 | OFFERED | JULIBROT_OK | MORE_PARAMS,                            -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    T_HYPERCOMPLEX,        -1,                     ORIGIN,         hypercomplex_step,    quatjul_start,         hypercomplexj_setup,    standard_pixel,    64,   FAMILY_E),
    row("frothybasin",     P42,        {1, 0, 1.028713768218725, 0},              153,  153,    NO_TRACE | OFFERED,                                                           -2.8f,       2.8f,       -2.355f,    1.845f,    28,  -1,                    -1,                    T_FROTHYBASIN_FP,       NOSYM,          frothy_step_fixed, frothy_start_fixed, frothy_setup,            frothy_pixel_fixed, 7,    FAMILY_FROTHY),
    row("*frothybasin",    P42,        {1, 0, 1.028713768218725, 0},              153,  153,    NO_TRACE | OFFERED,                                                           -2.8f,       2.8f,       -2.355f,    1.845f,    0,   -1,                    -1,                    T_FROTHYBASIN,          NOSYM,          frothy_step,  frothy_start,  frothy_setup,            frothy_pixel,       7,    FAMILY_FROTHY),
    row("*mandel4",        P1,         {0, 0, 0, 0},                              24,   24,     OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      0,   T_JULIA4_FP,           -1,                    T_MANDEL4,              XAXIS_NOPARM,   mandel4_step,         mandel_start,          mandel_type_setup,      standard_pixel,    4,    FAMILY_E),
    row("*julia4",         P2,         {0.6, 0.55, 0, 0},                         25,   25,     OFFERED | JULIBROT_OK | BAILOUT_TEST,                                         -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    T_MANDEL4_FP,          T_JULIA4,               ORIGIN,         mandel4_step,         julia_start,           julia_type_setup,       standard_pixel,    4,    FAMILY_E),
    row("*marksmandel",    P8,         {0, 0, 1, 0},                              21,   21,     OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      0,   T_MARKSJULIA_FP,       -1,                    T_MARKSMANDEL,          NOSYM,          marks_step,           marksmandel_start,     marksmandel_setup,      standard_pixel,    4,    FAMILY_E),
    row("*marksjulia",     P9,         {0.1, 0.9, 1, 0},                          22,   22,     OFFERED | BAILOUT_TEST,                                                       -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    T_MARKSMANDEL_FP,      T_MARKSJULIA,           ORIGIN,         marks_step,           julia_start,           marksjulia_setup,       standard_pixel,    4,    FAMILY_E),
    row("icons",           P43,        {-2.34, 2, 0.2, 0.1},                      159,  159,    NO_GUESS | NO_TRACE | INFINITE_CALC | OFFERED | MORE_PARAMS,                  -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    -1,                     NOSYM,          icons_step,           nullptr,               orbit_2d_setup,         orbit_2d,          0,    FAMILY_ORBIT),
    row("icons3d",         P43,        {-2.34, 2, 0.2, 0.1},                      160,  160,    NO_GUESS | NO_TRACE | INFINITE_CALC | OFFERED | USES_3D_PARAMS | MORE_PARAMS, -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    -1,                     NOSYM,          icons_step,           nullptr,               orbit_3d_setup,         stereo_pair_call,  0,    FAMILY_ORBIT3D),
    row("phoenixcplx",     P19,        {0.2, 0, 0.3, 0},                          161,  161,    OFFERED | MORE_PARAMS | BAILOUT_TEST,                                         -2.0f,       2.0f,       -1.5f,      1.5f,      1,   -1,                    T_MANDPHOENIXCLX,      T_PHOENIXCPLX_FP,       ORIGIN,         phoenixcplx_step,     phoenix_start,         phoenixcplx_setup,      standard_pixel,    4,    FAMILY_E),
    row("*phoenixcplx",    P19,        {0.2, 0, 0.3, 0},                          161,  161,    OFFERED | MORE_PARAMS | BAILOUT_TEST,                                         -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    T_MANDPHOENIXCLX_FP,   T_PHOENIXCPLX,          ORIGIN,         phoenixcplx_step,     phoenix_start,         phoenixcplx_setup,      standard_pixel,    4,    FAMILY_E),
    row("mandphoenixclx",  P44,        {0, 0, 0.5, 0},                            163,  163,    OFFERED | MORE_PARAMS | BAILOUT_TEST,                                         -2.5f,       1.5f,       -1.5f,      1.5f,      1,   T_PHOENIXCPLX,         -1,                    T_MANDPHOENIXCLX_FP,    XAXIS,          phoenixcplx_step,     mandphoenix_start,     mandphoenixclx_setup,   standard_pixel,    4,    FAMILY_E),
    row("*mandphoenixclx", P44,        {0, 0, 0.5, 0},                            163,  163,    OFFERED | MORE_PARAMS | BAILOUT_TEST,                                         -2.5f,       1.5f,       -1.5f,      1.5f,      0,   T_PHOENIXCPLX_FP,      -1,                    T_MANDPHOENIXCLX,       XAXIS,          phoenixcplx_step,     mandphoenix_start,     mandphoenixclx_setup,   standard_pixel,    4,    FAMILY_E),
    row("ant",             P45,        {1100, 1000000000, 1, 1},                  165,  165,    NOT_A_WINDOW | NO_GUESS | NO_TRACE | NO_RESUME | MORE_PARAMS,                 -1.0f,       1.0f,       -1.0f,      1.0f,      0,   -1,                    -1,                    -1,                     NOSYM,          nullptr,      nullptr,       ant_setup,               ant_draw,           0,    FAMILY_ANT),
    row("chip",            P26,        {-15, -19, 1, 0},                          166,  166,    NO_GUESS | NO_TRACE | INFINITE_CALC | OFFERED,                                -760.0f,     760.0f,     -570.0f,    570.0f,    0,   -1,                    -1,                    -1,                     NOSYM,          chip_step,            nullptr,               orbit_2d_setup,         orbit_2d,          0,    FAMILY_ORBIT),
    row("quadruptwo",      P26,        {34, 1, 5, 0},                             167,  167,    NO_GUESS | NO_TRACE | INFINITE_CALC | OFFERED,                                -82.93367f,  112.2749f,  -55.76383f, 90.64257f, 0,   -1,                    -1,                    -1,                     NOSYM,          quadruptwo_step,      nullptr,               orbit_2d_setup,         orbit_2d,          0,    FAMILY_ORBIT),
    row("threeply",        P26,        {-55, -1, -42, 0},                         168,  168,    NO_GUESS | NO_TRACE | INFINITE_CALC | OFFERED,                                -8000.0f,    8000.0f,    -6000.0f,   6000.0f,   0,   -1,                    -1,                    -1,                     NOSYM,          threeply_step,        nullptr,               orbit_2d_setup,         orbit_2d,          0,    FAMILY_ORBIT),
    row("volterra-lotka",  P46,        {0.739, 0.739, 0, 0},                      169,  169,    OFFERED,                                                                      0.0f,        6.0f,       0.0f,       4.5f,      0,   -1,                    -1,                    -1,                     NOSYM,          volterra_step,        other_julia_start,     volterra_setup,         standard_pixel,    256,  FAMILY_E),
    row("escher_julia",    P2,         {0.32, 0.043, 0, 0},                       170,  170,    OFFERED,                                                                      -1.6f,       1.6f,       -1.2f,      1.2f,      0,   -1,                    -1,                    -1,                     ORIGIN,         escher_step,          julia_start,           escher_setup,           standard_pixel,    4,    FAMILY_E),
    row("latoocarfian",    P21,        {-0.966918, 2.879879, 0.765145, 0.744728}, 171,  171,    NO_GUESS | NO_TRACE | INFINITE_CALC | FUNCTIONS_4 | OFFERED | MORE_PARAMS,    -2.0f,       2.0f,       -1.5f,      1.5f,      0,   -1,                    -1,                    -1,                     NOSYM,          latoo_step,           nullptr,               orbit_2d_setup,         orbit_2d,          0,    FAMILY_ORBIT),
};
// The declaration fixes the bound, so this line states the count for the reader. One row too many
// is refused as an excess initialiser. One row too few would leave a zeroed record at the end, and
// it is the name checks below that notice when rows have moved away from their index.
static_assert(std::size(type_table) == TYPE_COUNT);

// A few cross-checks of the row order against TypeIndex (the tests check every row).
constexpr bool same_name(int type, const char* name) {
    // Written out as a loop because std::strcmp can't be used in a constant expression, and these
    // comparisons have to run in the compiler. An index outside the table would be an error during
    // compilation for the same reason, so the asserts need no range test of their own.
    const char* a = type_table[type].name;
    // The test of *a for zero keeps the loop from running past the end when both names are equal.
    // If name is the shorter one, its terminating zero differs from *a and the loop stops as well.
    // Neither pointer can therefore move beyond its own terminator.
    while (*a && *a == *name) { ++a; ++name; }
    // The names are equal only if both ended at the same time. For "mandel" against "mandel4" the
    // loop stops with zero on one side and "4" on the other, so the result is false. A prefix is
    // thus not enough, and upper and lower case count as different.
    return *a == *name;
}
// Tests the two forms of one type, which stand at positions 0 and 4 and differ only in the star.
// If they were exchanged, the program would still build without this line, but a request for the
// fixed point form would get the record of the floating point one, and the links between the two
// would point the wrong way.
static_assert(same_name(T_MANDEL, "mandel") && same_name(T_MANDEL_FP, "*mandel"));
// Two starred rows from different parts of the table, *julia near the start and *formula at
// position 73. A row inserted or removed between them shifts only the second, so a failure of this
// line and not of the one before narrows down where the order was broken.
static_assert(same_name(T_JULIA_FP, "*julia") && same_name(T_FORMULA_FP, "*formula"));
// *julibrot stands far from julibrot, at position 143 against 83, so it shows that the twins don't
// have to be neighbours. ant is at position 165 and has a single row. Together the two cover the
// later part of the table, where most of the types have no star.
static_assert(same_name(T_JULIBROT_FP, "*julibrot") && same_name(T_ANT, "ant"));
// latoocarfian is the last row, so this line reacts to a row dropped anywhere before it. All later
// rows would move up by one and the last record would be left empty, with a null name that can't
// be read in a constant expression. Two rows exchanged in the middle would pass, because only the
// rows named here are compared.
static_assert(same_name(T_LATOOCARFIAN, "latoocarfian"));

// A type is built when none of its routines is a stand-in of the generators still to come.
bool type_is_built(int type) {
    // Comes before the table is touched, so any int may be passed. The -1 that stands for a
    // missing link gives false here, so a caller can hand over julia_link, mandel_link or
    // twin_link without testing it first. TYPE_COUNT itself is refused as well, since the last
    // valid index is one less.
    if (type < 0 || type >= TYPE_COUNT) return false;
    // A reference, since the record is only looked at and needn't be copied.
    const TypeRecord& r = type_table[type];
    return r.orbit_step != fractals::unbuilt_step && r.pixel_setup != fractals::unbuilt_start &&
           r.image_setup != fractals::unbuilt_setup && r.image_setup != fractals::unbuilt_generator_setup &&
           r.draw_routine != fractals::unbuilt_generator;
}

}  // namespace engine
