// Tests of the fractal type table: its order and contents, the
// links between records, and the lookups of engine/type_table.h.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/calc.h"
#include "engine/settings.h"
#include "engine/symmetry_codes.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/fractal_routines.h"

namespace {

using namespace engine;

// All 172 names in table order, written out independently of the table, with the
// TypeIndex identifier of each.
struct IndexName {
    // Compared with the row's own position as well as naming it, so one row ties three things
    // together: the identifier's value, the place in the table and the name.
    int index;
    const char* name;
};
// The order of the rows matters, since row i is compared with record i. T_NEWTBASIN_FP stands
// third and must therefore equal 2. A type inserted in the middle of the table needs its row at
// the same place here, or the comparison fails from there on. A leading star belongs to the stored
// name; display_name drops it.
const IndexName expected_names[] = {
    {T_MANDEL, "mandel"}, {T_JULIA, "julia"}, {T_NEWTBASIN_FP, "*newtbasin"},
    {T_LAMBDA, "lambda"}, {T_MANDEL_FP, "*mandel"}, {T_NEWTON_FP, "*newton"},
    {T_JULIA_FP, "*julia"}, {T_PLASMA, "plasma"}, {T_MANDELFN_FP, "*mandelfn"},
    {T_MANOWAR_FP, "*manowar"}, {T_MANOWAR, "manowar"}, {T_TEST, "test"},
    {T_SIERPINSKI, "sierpinski"}, {T_BARNSLEYM1, "barnsleym1"}, {T_BARNSLEYJ1, "barnsleyj1"},
    {T_BARNSLEYM2, "barnsleym2"}, {T_BARNSLEYJ2, "barnsleyj2"}, {T_SQR_FN, "sqr(fn)"},
    {T_SQR_FN_FP, "*sqr(fn)"}, {T_FN_PLUS_FN, "fn+fn"}, {T_MANDELLAMBDA, "mandellambda"},
    {T_MARKSMANDEL, "marksmandel"}, {T_MARKSJULIA, "marksjulia"}, {T_UNITY, "unity"},
    {T_MANDEL4, "mandel4"}, {T_JULIA4, "julia4"}, {T_IFS, "ifs"}, {T_IFS3D_FP, "*ifs3d"},
    {T_BARNSLEYM3, "barnsleym3"}, {T_BARNSLEYJ3, "barnsleyj3"}, {T_FN_Z_TIMES_Z, "fn(z*z)"},
    {T_FN_Z_TIMES_Z_FP, "*fn(z*z)"}, {T_BIFURCATION_FP, "*bifurcation"},
    {T_FN_PLUS_FN_FP, "*fn+fn"}, {T_FN_TIMES_FN, "fn*fn"}, {T_FN_TIMES_FN_FP, "*fn*fn"},
    {T_SQR_RECIP_FN, "sqr(1/fn)"}, {T_SQR_RECIP_FN_FP, "*sqr(1/fn)"},
    {T_FN_TIMES_Z_PLUS_Z, "fn*z+z"}, {T_FN_TIMES_Z_PLUS_Z_FP, "*fn*z+z"},
    {T_KAMTORUS_FP, "*kamtorus"}, {T_KAMTORUS, "kamtorus"}, {T_KAMTORUS3D_FP, "*kamtorus3d"},
    {T_KAMTORUS3D, "kamtorus3d"}, {T_LAMBDAFN, "lambdafn"}, {T_MANFN_PLUS_ZSQRD, "manfn+zsqrd"},
    {T_JULFN_PLUS_ZSQRD, "julfn+zsqrd"}, {T_MANFN_PLUS_ZSQRD_FP, "*manfn+zsqrd"},
    {T_JULFN_PLUS_ZSQRD_FP, "*julfn+zsqrd"}, {T_LAMBDAFN_FP, "*lambdafn"},
    {T_MANDELFN, "mandelfn"}, {T_MANZPOWER, "manzpower"}, {T_JULZPOWER, "julzpower"},
    {T_MANZPOWER_FP, "*manzpower"}, {T_JULZPOWER_FP, "*julzpower"}, {T_MANZZPWR, "manzzpwr"},
    {T_JULZZPWR, "julzzpwr"}, {T_MANFN_PLUS_EXP, "manfn+exp"}, {T_JULFN_PLUS_EXP, "julfn+exp"},
    {T_MANFN_PLUS_EXP_FP, "*manfn+exp"}, {T_JULFN_PLUS_EXP_FP, "*julfn+exp"},
    {T_POPCORN_FP, "*popcorn"}, {T_POPCORN, "popcorn"}, {T_LORENZ_FP, "*lorenz"},
    {T_LORENZ, "lorenz"}, {T_LORENZ3D, "lorenz3d"}, {T_NEWTON, "newton"},
    {T_NEWTBASIN, "newtbasin"}, {T_COMPLEXNEWTON, "complexnewton"},
    {T_COMPLEXBASIN, "complexbasin"}, {T_CMPLXMARKSMAND, "cmplxmarksmand"},
    {T_CMPLXMARKSJUL, "cmplxmarksjul"}, {T_FORMULA, "formula"}, {T_FORMULA_FP, "*formula"},
    {T_SIERPINSKI_FP, "*sierpinski"}, {T_LAMBDA_FP, "*lambda"}, {T_BARNSLEYM1_FP, "*barnsleym1"},
    {T_BARNSLEYJ1_FP, "*barnsleyj1"}, {T_BARNSLEYM2_FP, "*barnsleym2"},
    {T_BARNSLEYJ2_FP, "*barnsleyj2"}, {T_BARNSLEYM3_FP, "*barnsleym3"},
    {T_BARNSLEYJ3_FP, "*barnsleyj3"}, {T_MANDELLAMBDA_FP, "*mandellambda"},
    {T_JULIBROT, "julibrot"}, {T_LORENZ3D_FP, "*lorenz3d"}, {T_ROSSLER3D, "rossler3d"},
    {T_ROSSLER3D_FP, "*rossler3d"}, {T_HENON, "henon"}, {T_HENON_FP, "*henon"},
    {T_PICKOVER, "pickover"}, {T_GINGERBREADMAN, "gingerbreadman"}, {T_DIFFUSION, "diffusion"},
    {T_UNITY_FP, "*unity"}, {T_SPIDER_FP, "*spider"}, {T_SPIDER, "spider"},
    {T_TETRATE, "tetrate"}, {T_MAGNET1M, "magnet1m"}, {T_MAGNET1J, "magnet1j"},
    {T_MAGNET2M, "magnet2m"}, {T_MAGNET2J, "magnet2j"}, {T_BIFURCATION, "bifurcation"},
    {T_BIFLAMBDA, "biflambda"}, {T_BIFLAMBDA_FP, "*biflambda"},
    {T_BIF_PLUS_SINPI_FP, "*bif+sinpi"}, {T_BIF_EQ_SINPI_FP, "*bif=sinpi"},
    {T_POPCORNJUL_FP, "*popcornjul"}, {T_POPCORNJUL, "popcornjul"}, {T_LSYSTEM, "lsystem"},
    {T_MANOWARJ_FP, "*manowarj"}, {T_MANOWARJ, "manowarj"},
    {T_FN_Z_PLUS_FN_PIX_FP, "*fn(z)+fn(pix)"}, {T_FN_Z_PLUS_FN_PIX, "fn(z)+fn(pix)"},
    {T_MARKSMANDELPWR_FP, "*marksmandelpwr"}, {T_MARKSMANDELPWR, "marksmandelpwr"},
    {T_TIMS_ERROR_FP, "*tim's_error"}, {T_TIMS_ERROR, "tim's_error"},
    {T_BIF_EQ_SINPI, "bif=sinpi"}, {T_BIF_PLUS_SINPI, "bif+sinpi"},
    {T_BIFSTEWART_FP, "*bifstewart"}, {T_BIFSTEWART, "bifstewart"}, {T_HOPALONG, "hopalong"},
    {T_CIRCLE, "circle"}, {T_MARTIN, "martin"}, {T_LYAPUNOV, "lyapunov"},
    {T_LORENZ3D1, "lorenz3d1"}, {T_LORENZ3D3, "lorenz3d3"}, {T_LORENZ3D4, "lorenz3d4"},
    {T_LAMBDA_FN_OR_FN, "lambda(fn||fn)"}, {T_LAMBDA_FN_OR_FN_FP, "*lambda(fn||fn)"},
    {T_JULIA_FN_OR_FN, "julia(fn||fn)"}, {T_JULIA_FN_OR_FN_FP, "*julia(fn||fn)"},
    {T_MANLAM_FN_OR_FN, "manlam(fn||fn)"}, {T_MANLAM_FN_OR_FN_FP, "*manlam(fn||fn)"},
    {T_MANDEL_FN_OR_FN, "mandel(fn||fn)"}, {T_MANDEL_FN_OR_FN_FP, "*mandel(fn||fn)"},
    {T_BIFMAY, "bifmay"}, {T_BIFMAY_FP, "*bifmay"}, {T_HALLEY, "halley"},
    {T_HALLEY_FP, "*halley"}, {T_DYNAMIC, "dynamic"}, {T_QUAT, "quat"}, {T_QUATJUL, "quatjul"},
    {T_CELLULAR, "cellular"}, {T_JULIBROT_FP, "*julibrot"}, {T_JULIA_INVERSE, "julia_inverse"},
    {T_JULIA_INVERSE_FP, "*julia_inverse"}, {T_MANDELCLOUD, "mandelcloud"},
    {T_PHOENIX, "phoenix"}, {T_PHOENIX_FP, "*phoenix"}, {T_MANDPHOENIX, "mandphoenix"},
    {T_MANDPHOENIX_FP, "*mandphoenix"}, {T_HYPERCOMPLEX, "hypercomplex"},
    {T_HYPERCOMPLEXJ, "hypercomplexj"}, {T_FROTHYBASIN, "frothybasin"},
    {T_FROTHYBASIN_FP, "*frothybasin"}, {T_MANDEL4_FP, "*mandel4"}, {T_JULIA4_FP, "*julia4"},
    {T_MARKSMANDEL_FP, "*marksmandel"}, {T_MARKSJULIA_FP, "*marksjulia"}, {T_ICONS, "icons"},
    {T_ICONS3D, "icons3d"}, {T_PHOENIXCPLX, "phoenixcplx"}, {T_PHOENIXCPLX_FP, "*phoenixcplx"},
    {T_MANDPHOENIXCLX, "mandphoenixclx"}, {T_MANDPHOENIXCLX_FP, "*mandphoenixclx"},
    {T_ANT, "ant"}, {T_CHIP, "chip"}, {T_QUADRUPTWO, "quadruptwo"}, {T_THREEPLY, "threeply"},
    {T_VOLTERRA_LOTKA, "volterra-lotka"}, {T_ESCHER_JULIA, "escher_julia"},
    {T_LATOOCARFIAN, "latoocarfian"},
};

// The star is the only mark of a hidden record that these tests rely on. The index is used
// unchecked, so callers pass only values already known to lie in the table.
bool is_hidden(int type) { return type_table[type].name[0] == '*'; }
// Wrapped in a std::string so that EXPECT_EQ compares the text; two const char pointers would be
// compared by address.
std::string base_name(int type) { return display_name(type); }

TEST(TypeTableNames, AllNamesInTableOrder) {
    // An assertion rather than an expectation: the loop below reads expected_names up to
    // TYPE_COUNT, and a shorter list would be read past its end.
    ASSERT_EQ(std::size(expected_names), static_cast<size_t>(TYPE_COUNT));
    for (int i = 0; i < TYPE_COUNT; ++i) {
        // Together with the name check this shows that indexing type_table by an identifier
        // reaches the record of that name, which the other tests here take for granted.
        EXPECT_EQ(expected_names[i].index, i) << expected_names[i].name;
        EXPECT_STREQ(type_table[i].name, expected_names[i].name) << "record " << i;
    }
}

// The star counts as part of the name, so "mandel" and "*mandel" are two names. Lookups by name
// depend on this: with a duplicate, type_by_name could return only one of the two records.
TEST(TypeTableNames, NamesAreUnique) {
    std::set<std::string> seen;
    // insert returns a pair whose second member is false when the name was already in the set, so
    // the failure names the later of two equal records.
    for (const TypeRecord& r : type_table) EXPECT_TRUE(seen.insert(r.name).second) << r.name;
}

TEST(TypeTableNames, TypeByName) {
    EXPECT_EQ(type_by_name("mandel"), T_MANDEL);
    EXPECT_EQ(type_by_name("*mandel"), T_MANDEL_FP);
    EXPECT_EQ(type_by_name("tim's_error"), T_TIMS_ERROR);
    EXPECT_EQ(type_by_name("julia(fn||fn)"), T_JULIA_FN_OR_FN);
    EXPECT_EQ(type_by_name("latoocarfian"), T_LATOOCARFIAN);
    EXPECT_EQ(type_by_name("Mandel"), -1);   // exact comparison
    // Trailing blanks are not trimmed, and on the next line the beginning of a name does not count
    // as a match.
    EXPECT_EQ(type_by_name("mandel "), -1);
    EXPECT_EQ(type_by_name("mand"), -1);
    // An empty name and a null pointer are ordinary failed lookups that give -1; callers need no
    // check of their own before asking.
    EXPECT_EQ(type_by_name(""), -1);
    EXPECT_EQ(type_by_name(nullptr), -1);
    // The round trip must return the same index for the whole table, hidden records included, so a
    // starred name never falls back to its plain twin.
    for (int i = 0; i < TYPE_COUNT; ++i) EXPECT_EQ(type_by_name(type_table[i].name), i);
}

TEST(TypeTableNames, DisplayNameDropsTheStar) {
    EXPECT_STREQ(display_name(T_MANDEL_FP), "mandel");
    EXPECT_STREQ(display_name(T_MANDEL), "mandel");
    EXPECT_STREQ(display_name(T_TIMS_ERROR_FP), "tim's_error");
    // The nearest values outside the table on either side. The answer must be an empty string and
    // not null, which EXPECT_STREQ tells apart, so the result can be printed or copied directly.
    EXPECT_STREQ(display_name(-1), "");
    EXPECT_STREQ(display_name(TYPE_COUNT), "");
}

TEST(TypeTableLinks, TwinsAreMutualAndShareTheBaseName) {
    // Counts records that have a twin, not couples: T_MANDEL and T_MANDEL_FP add one each.
    int pairs = 0;
    for (int i = 0; i < TYPE_COUNT; ++i) {
        const int t = type_table[i].twin_link;
        // -1 means that the record has no twin; it must not reach the indexing below.
        if (t == -1) continue;
        // The range is asserted, not just expected, because t is used as an index in the lines
        // that follow.
        ASSERT_GE(t, 0);
        ASSERT_LT(t, TYPE_COUNT);
        // A record linked to itself would pass the check for mutual links below, since its twin's
        // twin would be itself again. It has to be ruled out separately.
        EXPECT_NE(t, i);
        EXPECT_EQ(type_table[t].twin_link, i) << type_table[i].name;
        // Exactly one of the two carries the star. Two plain or two starred records cannot be
        // twins, even when their base names agree.
        EXPECT_NE(is_hidden(i), is_hidden(t)) << type_table[i].name;
        EXPECT_EQ(base_name(i), base_name(t));
        // At most one twin may have a nonzero int_kind. For mandel the values are 1 and 0, which
        // passes; two zeros would pass as well.
        EXPECT_FALSE(type_table[i].int_kind != 0 && type_table[t].int_kind != 0) << type_table[i].name;
        ++pairs;
    }
    // Follows from links that are mutual and never lead back to the same record: twins then come
    // in twos, so an odd count means a link is broken.
    EXPECT_EQ(pairs % 2, 0);
}

// Works from the names to the links, where the test above works from the links to the names.
// Without it, two records of one base name that were both left at -1 would go unnoticed.
TEST(TypeTableLinks, StarAndPlainRecordsOfOneNameAreTwins) {
    for (int i = 0; i < TYPE_COUNT; ++i) {
        if (!is_hidden(i)) continue;
        // Drops the star and looks up what remains. "*mandel" leads to T_MANDEL, which must be the
        // twin. "*ifs3d" leads to "ifs3d", which is not in the table, so that record must have no
        // twin.
        const int plain = type_by_name(display_name(i));
        if (plain == -1) {
            EXPECT_EQ(type_table[i].twin_link, -1) << type_table[i].name;
        } else {
            EXPECT_EQ(type_table[i].twin_link, plain) << type_table[i].name;
        }
    }
    // Records without a twin.
    for (int t : {T_PLASMA, T_TEST, T_IFS, T_IFS3D_FP, T_MANZZPWR, T_JULZZPWR, T_COMPLEXNEWTON,
                  T_CMPLXMARKSMAND, T_PICKOVER, T_DIFFUSION, T_TETRATE, T_MAGNET1M, T_LSYSTEM,
                  T_HOPALONG, T_LYAPUNOV, T_QUAT, T_QUATJUL, T_CELLULAR, T_ICONS, T_ANT,
                  T_LATOOCARFIAN})
        EXPECT_EQ(type_table[t].twin_link, -1) << type_table[t].name;
}

// Checks the links between a type and its Julia counterpart from both ends, then checks that the
// twins repeat the same structure. The two inverse Julia types are exceptions to some of the
// rules, and each exclusion below concerns them.
TEST(TypeTableLinks, JuliaAndMandelLinksAreConsistent) {
    for (int i = 0; i < TYPE_COUNT; ++i) {
        const TypeRecord& r = type_table[i];
        // Both links are used as indices further down, so a value outside -1 to TYPE_COUNT - 1
        // ends the test here.
        ASSERT_TRUE(r.julia_link >= -1 && r.julia_link < TYPE_COUNT);
        ASSERT_TRUE(r.mandel_link >= -1 && r.mandel_link < TYPE_COUNT);
        // A record sits at one end of such a link or at neither. One with both would be the
        // Mandelbrot form of one type and the Julia form of another.
        EXPECT_FALSE(r.julia_link != -1 && r.mandel_link != -1) << r.name;
        if (r.julia_link != -1) {
            EXPECT_EQ(type_table[r.julia_link].mandel_link, i) << r.name;
        }
        // The inverse Julia types both point to T_MANDEL, whose own julia_link is T_JULIA. Their
        // link is one-way, so the check for a link back would fail for them.
        if (r.mandel_link != -1 && i != T_JULIA_INVERSE && i != T_JULIA_INVERSE_FP) {
            EXPECT_EQ(type_table[r.mandel_link].julia_link, i) << r.name;
        }
        // A link stays in the record's own arithmetic: the twin links to the linked twin.
        for (int link : {r.julia_link, r.mandel_link}) {
            // Only the starred inverse type is skipped here, because it links to the plain
            // T_MANDEL. Its plain twin links to the same record and satisfies the rule without an
            // exception.
            if (link == -1 || i == T_JULIA_INVERSE_FP) continue;
            EXPECT_EQ(is_hidden(link), is_hidden(i)) << r.name;
        }
        // For twins the links must form a closed square. From T_MANDEL, going to T_JULIA and then
        // to its twin gives T_JULIA_FP; going to T_MANDEL_FP first and then along julia_link must
        // give the same record.
        if (r.twin_link != -1 && i != T_JULIA_INVERSE && i != T_JULIA_INVERSE_FP) {
            const TypeRecord& t = type_table[r.twin_link];
            EXPECT_EQ(r.julia_link == -1, t.julia_link == -1) << r.name;
            EXPECT_EQ(r.mandel_link == -1, t.mandel_link == -1) << r.name;
            // Compared only if the linked record has a twin. Otherwise there is no second record
            // for the other link to be measured against.
            if (r.julia_link != -1 && type_table[r.julia_link].twin_link != -1) {
                EXPECT_EQ(t.julia_link, type_table[r.julia_link].twin_link) << r.name;
            }
            if (r.mandel_link != -1 && type_table[r.mandel_link].twin_link != -1) {
                EXPECT_EQ(t.mandel_link, type_table[r.mandel_link].twin_link) << r.name;
            }
        }
    }
}

// The loop above tests only that links agree with one another; a table whose Julia and Mandelbrot
// links were all -1 would pass it. These fixed pairs make sure that the links exist and lead to
// the intended types.
TEST(TypeTableLinks, NamedLinks) {
    EXPECT_EQ(type_table[T_MANDEL].julia_link, T_JULIA);
    EXPECT_EQ(type_table[T_MANDEL_FP].julia_link, T_JULIA_FP);
    EXPECT_EQ(type_table[T_JULIA_FP].mandel_link, T_MANDEL_FP);
    EXPECT_EQ(type_table[T_JULIA_INVERSE].mandel_link, T_MANDEL);
    EXPECT_EQ(type_table[T_JULIA_INVERSE_FP].mandel_link, T_MANDEL);
    EXPECT_EQ(type_table[T_MANDELFN_FP].julia_link, T_LAMBDAFN_FP);
    EXPECT_EQ(type_table[T_MANDELFN].julia_link, T_LAMBDAFN);
    EXPECT_EQ(type_table[T_LAMBDA].mandel_link, T_MANDELLAMBDA);
    EXPECT_EQ(type_table[T_LAMBDA_FP].mandel_link, T_MANDELLAMBDA_FP);
    EXPECT_EQ(type_table[T_MANOWARJ_FP].mandel_link, T_MANOWAR_FP);
    EXPECT_EQ(type_table[T_MANOWARJ].mandel_link, T_MANOWAR);
    EXPECT_EQ(type_table[T_QUAT].julia_link, T_QUATJUL);
    EXPECT_EQ(type_table[T_HYPERCOMPLEXJ].mandel_link, T_HYPERCOMPLEX);
    EXPECT_EQ(type_table[T_MANDPHOENIXCLX_FP].julia_link, T_PHOENIXCPLX_FP);
    // Types that lack a link must say so with -1, here one for each direction.
    EXPECT_EQ(type_table[T_SPIDER].julia_link, -1);
    EXPECT_EQ(type_table[T_JULIBROT].mandel_link, -1);
    EXPECT_EQ(type_table[T_MANDEL].twin_link, T_MANDEL_FP);
    EXPECT_EQ(type_table[T_NEWTBASIN_FP].twin_link, T_NEWTBASIN);
    EXPECT_EQ(type_table[T_LORENZ3D].twin_link, T_LORENZ3D_FP);
}

// Spot checks of records, written out independently of the table.
struct Spot {
    int type;
    int int_kind;
    // Only the four parameters held in the record itself. Those with an index of 4 or more are
    // read through param_default and tested in ExtraParameters.
    double p[4];
    // In the order xmin, xmax, ymin, ymax, not as two corner points: the bifurcation rows run from
    // 1.9 to 3 across and from 0 to 1.34 upwards. The comparison has no tolerance, so values such
    // as -1.3333334f need all the digits a float can hold.
    float corners[4];
    // The whole word is compared, so a single bit set or cleared by mistake in the table shows up
    // even if no other test looks at that flag.
    unsigned flags;
    int symmetry;
    int bailout;
    // Decides which drawing routine the record may have: the Routines test requires standard_pixel
    // for FAMILY_E and forbids it for the others.
    DrawFamily family;
};
const Spot spots[] = {
    {T_MANDEL, 1, {0, 0, 0, 0}, {-2.5f, 1.5f, -1.5f, 1.5f}, 0x2200, XAXIS_NOPARM, 4, FAMILY_E},
    {T_MANDEL_FP, 0, {0, 0, 0, 0}, {-2.5f, 1.5f, -1.5f, 1.5f}, 0x6200, XAXIS_NOPARM, 4, FAMILY_E},
    {T_JULIA, 1, {0.3, 0.6, 0, 0}, {-2, 2, -1.5f, 1.5f}, 0x2A00, ORIGIN, 4, FAMILY_E},
    {T_JULIA_FP, 0, {0.3, 0.6, 0, 0}, {-2, 2, -1.5f, 1.5f}, 0x6A00, ORIGIN, 4, FAMILY_E},
    {T_LAMBDA, 1, {0.85, 0.6, 0, 0}, {-1.5f, 2.5f, -1.5f, 1.5f}, 0x2A00, NOSYM, 4, FAMILY_E},
    {T_LAMBDA_FP, 0, {0.85, 0.6, 0, 0}, {-2, 2, -1.5f, 1.5f}, 0x2A00, NOSYM, 4, FAMILY_E},
    {T_LAMBDAFN, 16, {1, 0.4, 0, 0}, {-4, 4, -3, 3}, 0xA40, PI_SYM, 64, FAMILY_E},
    {T_LAMBDAFN_FP, 0, {1, 0.4, 0, 0}, {-2, 2, -1.5f, 1.5f}, 0xA40, PI_SYM, 64, FAMILY_E},
    {T_MANZPOWER, 1, {0, 0, 2, 0}, {-2, 2, -1.5f, 1.5f}, 0x2200, XAXIS_NOIMAG, 4, FAMILY_E},
    {T_MANZPOWER_FP, 0, {0, 0, 2, 0}, {-2.5f, 1.5f, -1.5f, 1.5f}, 0x6200, XAXIS_NOIMAG, 4, FAMILY_E},
    {T_JULZPOWER, 1, {0.3, 0.6, 2, 0}, {-2, 2, -1.5f, 1.5f}, 0x2A00, ORIGIN, 4, FAMILY_E},
    {T_JULZPOWER_FP, 0, {0.3, 0.6, 2, 0}, {-2, 2, -1.5f, 1.5f}, 0x6A00, ORIGIN, 4, FAMILY_E},
    {T_BARNSLEYJ3, 1, {0.1, 0.36, 0, 0}, {-2, 2, -1.5f, 1.5f}, 0x2A00, NOSYM, 4, FAMILY_E},
    {T_BARNSLEYJ3_FP, 0, {0.6, 1.1, 0, 0}, {-2, 2, -1.5f, 1.5f}, 0x2A00, NOSYM, 4, FAMILY_E},
    {T_SIERPINSKI, 1, {0, 0, 0, 0}, {-1.3333334f, 2.1333334f, -0.9f, 1.7f}, 0x200, NOSYM, 127, FAMILY_E},
    {T_PLASMA, 1, {2, 0, 0, 0}, {-2, 2, -1.5f, 1.5f}, 0x217, NOSYM, 0, FAMILY_PLASMA},
    {T_TEST, 0, {0, 0, 0, 0}, {-2, 2, -1.5f, 1.5f}, 0x0, NOSYM, 4, FAMILY_TEST},
    {T_IFS3D_FP, 16, {0, 0, 0, 0}, {-11, 11, -11, 11}, 0x636, NOSYM, 0, FAMILY_IFS},
    {T_BIFURCATION_FP, 0, {1000, 0.66, 0, 0}, {1.9f, 3, 0, 1.34f}, 0x24E, NOSYM, 0, FAMILY_BIF},
    {T_BIFURCATION, 1, {1000, 0.66, 0, 0}, {1.9f, 3, 0, 1.34f}, 0x24E, NOSYM, 0, FAMILY_BIF},
    {T_KAMTORUS_FP, 0, {1.3, 0.05, 1.5, 150}, {-1, 1, -0.75f, 0.75f}, 0x206, NOSYM, 0, FAMILY_ORBIT},
    {T_KAMTORUS, 16, {1.3, 0.05, 1.5, 150}, {-1, 1, -0.75f, 0.75f}, 0x206, NOSYM, 0, FAMILY_ORBIT_INT},
    {T_KAMTORUS3D, 16, {1.3, 0.05, 1.5, 150}, {-3, 3, -1, 3.5f}, 0x616, NOSYM, 0, FAMILY_ORBIT3D_INT},
    {T_POPCORN_FP, 0, {0.05, 0, 3, 0}, {-3, 3, -2.25f, 2.25f}, 0x306, NOPLOT, 4, FAMILY_POPCORN},
    {T_POPCORNJUL, 16, {0.05, 0, 3, 0}, {-3, 3, -2.25f, 2.25f}, 0x300, NOSYM, 4, FAMILY_E},
    {T_LORENZ, 16, {0.02, 5, 15, 1}, {-15, 15, 0, 30}, 0x226, NOSYM, 0, FAMILY_ORBIT_INT},
    {T_LORENZ3D, 16, {0.02, 5, 15, 1}, {-30, 30, -30, 30}, 0x636, NOSYM, 0, FAMILY_ORBIT3D_INT},
    {T_LORENZ3D_FP, 0, {0.02, 5, 15, 1}, {-30, 30, -30, 30}, 0x636, NOSYM, 0, FAMILY_ORBIT3D},
    {T_ROSSLER3D_FP, 0, {0.04, 0.2, 0.2, 5.7}, {-30, 30, -20, 40}, 0x636, NOSYM, 0, FAMILY_ORBIT3D},
    {T_HENON, 16, {1.4, 0.3, 0, 0}, {-1.4f, 1.4f, -0.5f, 0.5f}, 0x226, NOSYM, 0, FAMILY_ORBIT_INT},
    {T_HENON_FP, 0, {1.4, 0.3, 0, 0}, {-1.4f, 1.4f, -0.5f, 0.5f}, 0x226, NOSYM, 0, FAMILY_ORBIT},
    {T_PICKOVER, 0, {2.24, 0.43, -0.65, -2.43}, {-2.6666667f, 2.6666667f, -2, 2}, 0x616, NOSYM, 0, FAMILY_ORBIT3D},
    {T_FORMULA, 1, {0, 0, 0, 0}, {-2, 2, -1.5f, 1.5f}, 0x1200, SYM_FROM_SETUP, 0, FAMILY_E},
    {T_FORMULA_FP, 0, {0, 0, 0, 0}, {-2, 2, -1.5f, 1.5f}, 0x1200, SYM_FROM_SETUP, 0, FAMILY_E},
    {T_JULIBROT, 1, {0, 0, 0, 0}, {-2, 2, -1.5f, 1.5f}, 0x21E, NOSYM, 4, FAMILY_JULIBROT},
    {T_JULIBROT_FP, 0, {0, 0, 0, 0}, {-2, 2, -1.5f, 1.5f}, 0x21E, NOSYM, 4, FAMILY_JULIBROT},
    {T_MAGNET2M, 0, {0, 0, 0, 0}, {-1.5f, 3.7f, -1.95f, 1.95f}, 0x200, XAXIS_NOPARM, 100, FAMILY_E},
    {T_LSYSTEM, 1, {2, 0, 0, 0}, {-1, 1, -1, 1}, 0x217, NOSYM, 0, FAMILY_LSYSTEM},
    {T_LYAPUNOV, 0, {0, 0.5, 0, 0}, {-8, 8, -6, 6}, 0x200, NOSYM, 0, FAMILY_LYAPUNOV},
    {T_BIFMAY, 16, {300, 0.9, 5, 0}, {-3.5f, -0.9f, -0.5f, 3.2f}, 0x20E, NOSYM, 0, FAMILY_BIF},
    {T_DYNAMIC, 0, {50, 0.1, 1, 3}, {-20, 20, -20, 20}, 0x246, NOSYM, 0, FAMILY_DYNAMIC},
    {T_MANDELCLOUD, 0, {50, 0, 0, 0}, {-2.5f, 1.5f, -1.5f, 1.5f}, 0x206, NOSYM, 0, FAMILY_DYNAMIC},
    {T_CELLULAR, 0, {11, 3311100320.0, 41, 0}, {-1, 1, -1, 1}, 0x207, NOSYM, 0, FAMILY_CELLULAR},
    {T_JULIA_INVERSE, 24, {-0.11, 0.6557, 4, 1024}, {-2, 2, -1.5f, 1.5f}, 0x236, NOSYM, 0, FAMILY_INVERSE_JULIA},
    {T_JULIA_INVERSE_FP, 0, {-0.11, 0.6557, 4, 1024}, {-2, 2, -1.5f, 1.5f}, 0x236, NOSYM, 0, FAMILY_INVERSE_JULIA},
    {T_FROTHYBASIN, 28, {1, 0, 1.028713768218725, 0}, {-2.8f, 2.8f, -2.355f, 1.845f}, 0x204, NOSYM, 7, FAMILY_FROTHY},
    {T_FROTHYBASIN_FP, 0, {1, 0, 1.028713768218725, 0}, {-2.8f, 2.8f, -2.355f, 1.845f}, 0x204, NOSYM, 7, FAMILY_FROTHY},
    {T_ICONS3D, 0, {-2.34, 2, 0.2, 0.1}, {-2, 2, -1.5f, 1.5f}, 0x1626, NOSYM, 0, FAMILY_ORBIT3D},
    {T_ANT, 0, {1100, 1000000000, 1, 1}, {-1, 1, -1, 1}, 0x1017, NOSYM, 0, FAMILY_ANT},
    {T_QUADRUPTWO, 0, {34, 1, 5, 0}, {-82.93367f, 112.2749f, -55.76383f, 90.64257f}, 0x226, NOSYM, 0, FAMILY_ORBIT},
    {T_VOLTERRA_LOTKA, 0, {0.739, 0.739, 0, 0}, {0, 6, 0, 4.5f}, 0x200, NOSYM, 256, FAMILY_E},
    {T_ESCHER_JULIA, 0, {0.32, 0.043, 0, 0}, {-1.6f, 1.6f, -1.2f, 1.2f}, 0x200, ORIGIN, 4, FAMILY_E},
    {T_LATOOCARFIAN, 0, {-0.966918, 2.879879, 0.765145, 0.744728}, {-2, 2, -1.5f, 1.5f}, 0x1326, NOSYM, 0, FAMILY_ORBIT},
};

TEST(TypeTableRecords, SpotChecks) {
    for (const Spot& s : spots) {
        const TypeRecord& r = type_table[s.type];
        // Adds the record's name to any failure in the rest of the loop body; the bare numbers
        // would not tell which row was wrong.
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.int_kind, s.int_kind);
        // Exact equality is right for these doubles, because the same decimal literal gives the
        // same value on both sides. The message counts from p1 while the array counts from 0.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(r.param_default[i], s.p[i]) << "p" << i + 1;
        EXPECT_EQ(r.xmin_default, s.corners[0]);
        EXPECT_EQ(r.xmax_default, s.corners[1]);
        EXPECT_EQ(r.ymin_default, s.corners[2]);
        EXPECT_EQ(r.ymax_default, s.corners[3]);
        EXPECT_EQ(r.flags, s.flags);
        EXPECT_EQ(r.symmetry, s.symmetry);
        EXPECT_EQ(r.default_bailout, s.bailout);
        EXPECT_EQ(r.family, s.family);
    }
}

TEST(TypeTableRecords, EdgeCases) {
    // T_TEST and T_ANT are complete records that are not offered for selection.
    // EveryOfferedTypeSortedByName expects the same two to be absent from its list.
    EXPECT_FALSE(type_table[T_TEST].flags & OFFERED);
    EXPECT_FALSE(type_table[T_ANT].flags & OFFERED);
    // The flag is set although the type has no prompts beyond the first four, as the next line
    // shows. ExtraTableMatchesTheFlag has to skip the type for this reason.
    EXPECT_TRUE(type_table[T_LATOOCARFIAN].flags & MORE_PARAMS);
    for (int i = 4; i < 10; ++i) EXPECT_STREQ(param_prompt(T_LATOOCARFIAN, i), "");
    // Twins with different corners, parameters and arbitrary-precision flags.
    EXPECT_NE(type_table[T_LAMBDA].xmin_default, type_table[T_LAMBDA_FP].xmin_default);
    EXPECT_NE(type_table[T_LAMBDAFN].xmax_default, type_table[T_LAMBDAFN_FP].xmax_default);
    EXPECT_NE(type_table[T_MANZPOWER].xmin_default, type_table[T_MANZPOWER_FP].xmin_default);
    EXPECT_NE(type_table[T_BARNSLEYJ3].param_default[0], type_table[T_BARNSLEYJ3_FP].param_default[0]);
    // These four plain types lack the arbitrary-precision flag and their twins have it. Nothing
    // else in the two flag words may differ: for mandel, 0x2200 with 0x4000 added gives the 0x6200
    // of "*mandel".
    for (int t : {T_MANDEL, T_JULIA, T_MANZPOWER, T_JULZPOWER}) {
        EXPECT_FALSE(type_table[t].flags & HAS_ARBITRARY) << type_table[t].name;
        EXPECT_TRUE(type_table[type_table[t].twin_link].flags & HAS_ARBITRARY) << type_table[t].name;
        EXPECT_EQ(type_table[t].flags | HAS_ARBITRARY, type_table[type_table[t].twin_link].flags);
    }
    int arbitrary = 0;
    for (const TypeRecord& r : type_table) arbitrary += (r.flags & HAS_ARBITRARY) ? 1 : 0;
    // Four twins with the flag were found above, so a total of four proves that no other record
    // has it. A type that gains the flag must change this number.
    EXPECT_EQ(arbitrary, 4);
    // Orbit twins drawn by different routines.
    EXPECT_EQ(type_table[T_KAMTORUS_FP].family, FAMILY_ORBIT);
    EXPECT_EQ(type_table[T_KAMTORUS].family, FAMILY_ORBIT_INT);
    EXPECT_EQ(type_table[T_KAMTORUS3D_FP].family, FAMILY_ORBIT3D);
    EXPECT_EQ(type_table[T_KAMTORUS3D].family, FAMILY_ORBIT3D_INT);
    EXPECT_EQ(type_table[T_LORENZ_FP].family, FAMILY_ORBIT);
    EXPECT_EQ(type_table[T_ROSSLER3D].family, FAMILY_ORBIT3D_INT);
    EXPECT_EQ(type_table[T_HENON].family, FAMILY_ORBIT_INT);
}

// States what twins have in common and lists the exceptions by name. A pair is visited from both
// sides, so each exclusion has to name both of its records.
TEST(TypeTableRecords, TwinsDifferWhereTheirRecordsDo) {
    for (int i = 0; i < TYPE_COUNT; ++i) {
        const int t = type_table[i].twin_link;
        if (t == -1) continue;
        const TypeRecord& a = type_table[i];
        const TypeRecord& b = type_table[t];
        SCOPED_TRACE(a.name);
        EXPECT_EQ(a.symmetry, b.symmetry);
        EXPECT_EQ(a.default_bailout, b.default_bailout);
        EXPECT_EQ(a.help_topic, b.help_topic);
        // HAS_ARBITRARY is masked out on both sides because it is the one flag in which twins may
        // differ.
        EXPECT_EQ(a.flags & ~HAS_ARBITRARY, b.flags & ~HAS_ARBITRARY);
        for (int k = 0; k < 4; ++k) EXPECT_STREQ(a.param_prompt[k], b.param_prompt[k]);
        // The only twins whose default parameters differ; SpotChecks holds the values of both.
        if (i != T_BARNSLEYJ3 && i != T_BARNSLEYJ3_FP) {
            for (int k = 0; k < 4; ++k) EXPECT_EQ(a.param_default[k], b.param_default[k]);
        }
        // Three pairs start from different image corners. For lambda the range in x is -1.5 to 2.5
        // in the plain record and -2 to 2 in the starred one. Any other pair that drifts apart
        // fails here.
        if (i != T_LAMBDA && i != T_LAMBDA_FP && i != T_LAMBDAFN && i != T_LAMBDAFN_FP &&
            i != T_MANZPOWER && i != T_MANZPOWER_FP) {
            EXPECT_EQ(a.xmin_default, b.xmin_default);
            EXPECT_EQ(a.xmax_default, b.xmax_default);
            EXPECT_EQ(a.ymin_default, b.ymin_default);
            EXPECT_EQ(a.ymax_default, b.ymax_default);
        }
    }
}

TEST(TypeTableRecords, HelpNumbers) {
    EXPECT_EQ(type_table[T_JULIBROT].help_formula, -1);
    EXPECT_EQ(type_table[T_JULIBROT_FP].help_formula, -1);
    EXPECT_EQ(type_table[T_FORMULA].help_formula, -2);
    EXPECT_EQ(type_table[T_FORMULA_FP].help_formula, -2);
    EXPECT_EQ(type_table[T_LSYSTEM].help_formula, -3);
    EXPECT_EQ(type_table[T_IFS].help_formula, -4);
    EXPECT_EQ(type_table[T_IFS3D_FP].help_formula, -4);
    // help_formula may be negative, as the values above show, but help_topic may not, not even for
    // those same types.
    for (const TypeRecord& r : type_table) EXPECT_GE(r.help_topic, 0) << r.name;
}

TEST(TypeTableRecords, SymmetryCodesAreNamed) {
    for (int i = 0; i < TYPE_COUNT; ++i) {
        // The formula types carry SYM_FROM_SETUP, for which symmetry_name returns null, so they
        // would fail a check that is meant for fixed symmetries.
        if (i == T_FORMULA || i == T_FORMULA_FP) continue;
        EXPECT_NE(symmetry_name(type_table[i].symmetry), nullptr) << type_table[i].name;
    }
}

TEST(TypeTableRecords, Routines) {
    EXPECT_EQ(type_table[T_MANDEL].image_setup, &fractals::mandel_setup);
    EXPECT_EQ(type_table[T_MANDEL_FP].pixel_setup, &fractals::mandel_start);
    EXPECT_EQ(type_table[T_MANDEL_FP].orbit_step, &fractals::mandel_step);
    EXPECT_EQ(type_table[T_JULIA].image_setup, &fractals::julia_setup);
    EXPECT_EQ(type_table[T_JULIA_FP].pixel_setup, &fractals::julia_start);
    // The Julia type shares its orbit step with the Mandelbrot type. The two differ in how the
    // image and each pixel are set up, so a change to mandel_step affects both.
    EXPECT_EQ(type_table[T_JULIA_FP].orbit_step, &fractals::mandel_step);
    for (const TypeRecord& r : type_table) {
        SCOPED_TRACE(r.name);
        EXPECT_NE(r.image_setup, nullptr);
        EXPECT_NE(r.draw_routine, nullptr);
        // The condition holds in both directions: FAMILY_E goes with standard_pixel and no other
        // family may use it. The pixel start and orbit step are required only in this branch; the
        // other families are not tested for them.
        if (r.family == FAMILY_E) {
            EXPECT_EQ(r.draw_routine, &standard_pixel);
            EXPECT_NE(r.pixel_setup, nullptr);
            EXPECT_NE(r.orbit_step, nullptr);
        } else {
            EXPECT_NE(r.draw_routine, &standard_pixel);
        }
    }
}

TEST(TypeTableParams, PromptsOfTheRecord) {
    EXPECT_STREQ(param_prompt(T_MANDEL, 0), "Real Perturbation of Z(0)");
    EXPECT_STREQ(param_prompt(T_MANDEL, 1), "Imaginary Perturbation of Z(0)");
    // Index 2 is within the record's four but unused by mandel, while index 4 two lines down lies
    // beyond them. Both must give an empty string, which callers can take as the end of the
    // prompts.
    EXPECT_STREQ(param_prompt(T_MANDEL, 2), "");
    EXPECT_STREQ(param_prompt(T_MANDEL, 4), "");
    EXPECT_STREQ(param_prompt(T_SIERPINSKI, 0), "");
    // Prompts come back exactly as stored, including the leading "+" or "#" and the run of blanks.
    // Code that shows them must deal with the mark itself.
    EXPECT_STREQ(param_prompt(T_PLASMA, 3), "+Save as Pot File? (0 = No,     1 = Yes)");
    EXPECT_STREQ(param_prompt(T_DYNAMIC, 1), "time step (<0 = Euler");
    EXPECT_STREQ(param_prompt(T_CELLULAR, 0), "#Initial String | 0 = Random | -1 = Reuse Last Random");
    EXPECT_STREQ(param_prompt(T_ANT, 0), "#Rule String (1's and non-1's, 0 rand)");
    EXPECT_STREQ(param_prompt(T_FROTHYBASIN_FP, 2), "A (imaginary part of C)");
    EXPECT_STREQ(param_prompt(T_LATOOCARFIAN, 3), "d");
    EXPECT_STREQ(param_prompt(T_TEST, 3), "(testpt param #4)");
    EXPECT_STREQ(param_prompt(T_HALLEY_FP, 3), "Imag Relaxation coefficient");
    EXPECT_STREQ(param_prompt(T_VOLTERRA_LOTKA, 1), "p");
}

// Indices from 4 upwards lie beyond the record's own arrays and belong to the types flagged
// MORE_PARAMS. param_prompt and param_default take one continuous index, so callers need not know
// where a parameter is kept.
TEST(TypeTableParams, ExtraParameters) {
    EXPECT_STREQ(param_prompt(T_ICONS, 4), "Omega");
    EXPECT_STREQ(param_prompt(T_ICONS, 5), "+Degree of symmetry");
    EXPECT_STREQ(param_prompt(T_ICONS, 6), "");
    // The value 0 alone could also mean that nothing was found; the default of 3 on the next line
    // shows that extra defaults are really read.
    EXPECT_EQ(param_default(T_ICONS, 4), 0);
    EXPECT_EQ(param_default(T_ICONS3D, 5), 3);
    EXPECT_STREQ(param_prompt(T_QUATJUL, 5), "zk");
    EXPECT_STREQ(param_prompt(T_HYPERCOMPLEXJ, 4), "zj");
    EXPECT_STREQ(param_prompt(T_MANDPHOENIXCLX_FP, 4), "Degree = 0 | >= 2 | <= -3");
    EXPECT_STREQ(param_prompt(T_FORMULA_FP, 9), "Imaginary portion of p5");
    EXPECT_STREQ(param_prompt(T_FORMULA, 4), "Real portion of p3");
    EXPECT_STREQ(param_prompt(T_ANT, 4), "+Wrap?");
    EXPECT_STREQ(param_prompt(T_ANT, 5), "+Random Seed Value (0 = Random, 1 = Reuse Last)");
    EXPECT_EQ(param_default(T_ANT, 4), 1);
    EXPECT_EQ(param_default(T_ANT, 5), 0);
    EXPECT_EQ(param_default(T_ANT, 1), 1000000000);
    // The value is above 2147483647, the largest signed 32-bit integer, and a float could not hold
    // it exactly either. The default has to travel as a double to pass.
    EXPECT_EQ(param_default(T_CELLULAR, 1), 3311100320.0);
    EXPECT_STREQ(param_prompt(T_QUAT, 4), "");
}

TEST(TypeTableParams, ExtraTableMatchesTheFlag) {
    int entries = 0;
    // The array has no stored length; an entry of type -1 ends it. Without that last entry this
    // loop would run past the end.
    for (const ExtraParams* e = extra_params; e->type != -1; ++e) {
        ASSERT_GE(e->type, 0);
        ASSERT_LT(e->type, TYPE_COUNT);
        EXPECT_TRUE(type_table[e->type].flags & MORE_PARAMS) << type_table[e->type].name;
        ++entries;
    }
    // The number of entries is fixed on purpose: a new type with extra parameters has to be
    // entered here as well as in the table.
    EXPECT_EQ(entries, 11);
    // The other direction: a type that sets the flag must have an entry, seen here by a prompt at
    // index 4, the first one beyond the record.
    for (int i = 0; i < TYPE_COUNT; ++i) {
        if (!(type_table[i].flags & MORE_PARAMS) || i == T_LATOOCARFIAN) continue;
        EXPECT_STRNE(param_prompt(i, 4), "") << type_table[i].name;
    }
}

TEST(TypeTableParams, BadIndices) {
    // Ten parameters are numbered 0 to 9, so 10 is the first index out of range. T_ICONS has extra
    // parameters, which makes this a test of the limit and not of a missing entry.
    EXPECT_STREQ(param_prompt(T_ICONS, 10), "");
    EXPECT_STREQ(param_prompt(T_ICONS, -1), "");
    EXPECT_STREQ(param_prompt(-1, 0), "");
    EXPECT_STREQ(param_prompt(TYPE_COUNT, 0), "");
    // Out of range gives 0, which is also a valid default. The result therefore cannot tell a
    // caller that the index was bad.
    EXPECT_EQ(param_default(T_ICONS3D, 10), 0);
    EXPECT_EQ(param_default(-1, 0), 0);
    EXPECT_EQ(param_default(TYPE_COUNT, 0), 0);
    EXPECT_EQ(param_default(T_JULIA, 0), 0.3);
}

TEST(TypeTableFunctions, FunctionCount) {
    EXPECT_EQ(function_count(T_MANDEL), 0);
    EXPECT_EQ(function_count(T_SQR_FN), 1);
    EXPECT_EQ(function_count(T_FN_PLUS_FN_FP), 2);
    EXPECT_EQ(function_count(T_FN_Z_PLUS_FN_PIX), 2);
    EXPECT_EQ(function_count(T_LAMBDA_FN_OR_FN), 2);
    // The count does not follow from the name: bifurcation and hypercomplex use one function each
    // although no "fn" appears in theirs, and bifmay uses none.
    EXPECT_EQ(function_count(T_BIFURCATION_FP), 1);
    EXPECT_EQ(function_count(T_HYPERCOMPLEX), 1);
    EXPECT_EQ(function_count(T_BIFMAY), 0);
    EXPECT_EQ(function_count(-1), 0);
    EXPECT_EQ(function_count(TYPE_COUNT), 0);
}

// The count for julibrot depends on an option and not only on the table: it is that of the type
// whose formula it draws, whether the plain or the starred julibrot is asked.
TEST(TypeTableFunctions, JulibrotUsesItsFormulaType) {
    // The option is global and outlives the test, so it is put back at the end. The checks in
    // between are expectations, which do not leave the function, and the restoring line is reached
    // even when one fails.
    const int saved = fractal_opts.julibrot_formula_type;
    fractal_opts.julibrot_formula_type = T_FN_PLUS_FN;
    EXPECT_EQ(function_count(T_JULIBROT), 2);
    EXPECT_EQ(function_count(T_JULIBROT_FP), 2);
    fractal_opts.julibrot_formula_type = T_SQR_FN_FP;
    EXPECT_EQ(function_count(T_JULIBROT), 1);
    fractal_opts.julibrot_formula_type = T_JULIA;
    EXPECT_EQ(function_count(T_JULIBROT_FP), 0);
    fractal_opts.julibrot_formula_type = -5;   // out of range: julibrot's own count
    EXPECT_EQ(function_count(T_JULIBROT), 0);
    fractal_opts.julibrot_formula_type = saved;
}

TEST(TypeTableSelectable, EveryOfferedTypeSortedByName) {
    // The list is a global vector that has to be built before it is read.
    build_selectable_type_list();
    // Must be changed whenever an offered type is added or withdrawn. It guards against types
    // missing from the list, since the loop below looks only at those that are in it.
    ASSERT_EQ(selectable_types.size(), 104u);
    std::set<int> seen;
    for (size_t k = 0; k < selectable_types.size(); ++k) {
        const int t = selectable_types[k];
        ASSERT_GE(t, 0);
        ASSERT_LT(t, TYPE_COUNT);
        EXPECT_NE(type_table[t].name[0], '*');
        EXPECT_TRUE(type_table[t].flags & OFFERED) << type_table[t].name;
        EXPECT_TRUE(seen.insert(t).second);
        if (k > 0) {
            // Strictly less, so equal names fail too. Comparing neighbours is enough to prove the
            // order of the whole list. strcmp goes by character codes, so punctuation in names
            // such as "fn(z*z)" takes part in the order.
            EXPECT_LT(std::strcmp(type_table[selectable_types[k - 1]].name, type_table[t].name), 0);
        }
    }
    EXPECT_EQ(seen.count(T_TEST), 0u);
    EXPECT_EQ(seen.count(T_ANT), 0u);
    EXPECT_EQ(seen.count(T_MANDEL), 1u);
    EXPECT_EQ(seen.count(T_NEWTBASIN), 1u);
    EXPECT_EQ(seen.count(T_QUADRUPTWO), 1u);
    for (int t : {T_THREEPLY, T_VOLTERRA_LOTKA, T_ESCHER_JULIA, T_LATOOCARFIAN}) EXPECT_EQ(seen.count(t), 1u);
    // "ant" would sort before "barnsleyj1" but is not offered, so the first place goes to
    // T_BARNSLEYJ1.
    EXPECT_EQ(selectable_types.front(), T_BARNSLEYJ1);
    // Rebuilding starts afresh.
    const std::vector<int> first = selectable_types;
    // A second call must replace the contents. If it appended, the list would grow from 104 to 208
    // entries.
    build_selectable_type_list();
    EXPECT_EQ(selectable_types, first);
}

// current_record is a working copy that calculations may adapt, while type_table stays as it is.
// Selecting a type is what brings the two back into agreement.
TEST(TypeTableCurrent, SetCurrentTypeCopiesTheRecord) {
    const int saved = current_type;
    set_current_type(T_JULIA_FP);
    EXPECT_EQ(current_type, T_JULIA_FP);
    EXPECT_STREQ(current_record.name, "*julia");
    EXPECT_EQ(current_record.flags, 0x6A00u);
    current_record.orbit_step = nullptr;   // the working copy may be changed...
    EXPECT_NE(type_table[T_JULIA_FP].orbit_step, nullptr);   // ...the table is not
    // Selecting the type that is already current must copy the record again. A shortcut for an
    // unchanged type would leave the null orbit_step in place.
    set_current_type(T_JULIA_FP);
    EXPECT_EQ(current_record.orbit_step, type_table[T_JULIA_FP].orbit_step);
    // Numbers outside the table are ignored: both the type and the copied record stay those of the
    // last valid call.
    set_current_type(-1);
    set_current_type(TYPE_COUNT);
    EXPECT_EQ(current_type, T_JULIA_FP);
    EXPECT_STREQ(current_record.name, "*julia");
    // Selects the earlier type again, which also replaces the working record for the tests that
    // follow in the same process.
    set_current_type(saved);
}

TEST(TypeTableSymmetry, NamesBothWays) {
    const std::pair<int, const char*> names[] = {
        {0, "NOSYM"}, {1, "XAXIS"}, {2, "YAXIS"}, {3, "XYAXIS"}, {4, "ORIGIN"}, {5, "PI_SYM"},
        {6, "XAXIS_NOREAL"}, {-1, "XAXIS_NOPARM"}, {-2, "YAXIS_NOPARM"}, {-3, "XYAXIS_NOPARM"},
        {-4, "ORIGIN_NOPARM"}, {-5, "PI_SYM_NOPARM"}, {-6, "XAXIS_NOIMAG"}, {99, "NOPLOT"}};
    // Each pair is looked up in both directions, so neither a code nor a name may occur twice in
    // the routines under test.
    for (const auto& [code, name] : names) {
        EXPECT_STREQ(symmetry_name(code), name);
        EXPECT_EQ(symmetry_by_name(name), code);
    }
    EXPECT_EQ(symmetry_by_name("xaxis_noparm"), -1);   // formula files: any case
    EXPECT_EQ(symmetry_by_name("Origin"), 4);
    // The failure value is -999 because -1 is a real code, that of XAXIS_NOPARM. Callers must not
    // test for a negative result, since six valid codes are negative. A partial name such as
    // "XAXIS_" or "X" is not accepted.
    EXPECT_EQ(symmetry_by_name("XAXIS_"), -999);
    EXPECT_EQ(symmetry_by_name("X"), -999);
    EXPECT_EQ(symmetry_by_name(""), -999);
    EXPECT_EQ(symmetry_by_name(nullptr), -999);
    // These two constants have no name of their own and give null instead of an empty string, as
    // does the unused code 7, so the result has to be checked before it is printed.
    EXPECT_EQ(symmetry_name(SYM_FROM_SETUP), nullptr);
    EXPECT_EQ(symmetry_name(SYM_NOT_FORCED), nullptr);
    EXPECT_EQ(symmetry_name(7), nullptr);
}

}  // namespace
