// IFS definitions: loading good and faulty entries, the chaos game's picture (the cells a
// triangle of triangles fills, colouring by map, the point budget, the fixed seed), the 3D
// view, and every entry of data/morvalen.ifs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/entry_files.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/ifs.h"
#include "fractals/orbit.h"
#include "tests/fractals/entry_fixture.h"

namespace {

using entry_test::messages;

// Three half-size copies of the unit square's lower-left triangle: map 0 at the origin,
// map 1 to the right, map 2 above.
const char* const triangle_maps =
    "  0.5 0 0 0.5 0   0   0.33\n"
    "  0.5 0 0 0.5 0.5 0   0.33\n"
    "  0.5 0 0 0.5 0   0.5 0.34\n";

std::string entries() {
    std::string t;
    t += "two { ; fourteen numbers and no marker: two maps\n 1 2 3 4 5 6 0.5\n 7 8 9 10 11 12 0.5 }\n";
    t += "thirteen {\n 1 2 3 4 5 6 7 8 9 10 11 12 13\n}\n";
    t += "solid (3D) { ; the marker in any case\n 1 2 3 4 5 6 7 8 9 10 11 12 1 ; comment\n }\n";
    t += "empty {\n}\n";
    t += "word {\n 1 2 3 4 5 6 x 1\n}\n";
    t += "brace_next {\n 1 2 3 4 5 6 1\n}\n";
    t += "triangle {\n" + std::string(triangle_maps) + "}\n";
    t += "outward { ; drifts off to the right for ever\n 1 0 0 1 0.25 0 1\n}\n";
    std::string full = "full {\n", over = "over {\n";
    for (int i = 0; i < 64; i++) full += " 0.5 0 0 0.5 0 0 0.015\n";
    for (int i = 0; i < 65; i++) over += " 0.5 0 0 0.5 0 0 0.015\n";
    t += full + "}\n" + over + "}\n";
    t += "plane (3d) { ; the triangle in the x-y plane of space\n"
         "  0.5 0 0  0 0.5 0  0 0 0.5  0   0   0  0.33\n"
         "  0.5 0 0  0 0.5 0  0 0 0.5  4   0   0  0.33\n"
         "  0.5 0 0  0 0.5 0  0 0 0.5  0   4   0  0.34\n"
         "}\n";
    // Last in the file: "1}" is read as the number 1, so the list runs into the end of the file.
    t += "stuck {\n 1 2 3 4 5 6 1}\n";
    return t;
}

struct IfsLoad : ::testing::Test {
    entry_test::EntryDir files{"test.ifs", entries()};
    int load(const std::string& name) {
        entry_test::reset_with_capture(64, 48);
        files::entry_kinds[files::ENTRY_IFS].file_name = files.file;
        files::entry_kinds[files::ENTRY_IFS].entry_name = name;
        return fractals::load_ifs();
    }
};

TEST_F(IfsLoad, GoodAndFaultyEntries) {
    struct Case {
        const char* entry;
        const char* message;  // "" for a good entry
        int maps;
        bool three_d;
    } cases[] = {
        {"two", "", 2, false},
        {"solid", "", 1, true},
        {"brace_next", "", 1, false},
        {"full", "", 64, false},
        {"thirteen", "invalid IFS definition", 0, false},
        {"stuck", "invalid IFS definition", 0, false},
        {"word", "invalid IFS definition", 0, false},
        {"empty", "Empty IFS definition", 0, false},
        {"over", "IFS definition has too many lines", 0, false},
        {"nosuch", "'nosuch' file entry item not found", 0, false},
    };
    for (const Case& c : cases) {
        const int result = load(c.entry);
        const bool good = c.message[0] == '\0';
        EXPECT_EQ(result, good ? 0 : -1) << c.entry;
        EXPECT_EQ(fractals::ifs_definition.loaded, good) << c.entry;
        if (good) {
            EXPECT_TRUE(messages.empty()) << c.entry << ": " << messages[0];
            EXPECT_EQ(fractals::ifs_definition.map_count, c.maps) << c.entry;
            EXPECT_EQ(fractals::ifs_definition.three_d, c.three_d) << c.entry;
        } else {
            ASSERT_EQ(messages.size(), 1u) << c.entry;
            EXPECT_EQ(messages[0], c.message) << c.entry;
        }
    }
    load("two");
    EXPECT_EQ(fractals::ifs_definition.table[7], 7.0f) << "the second map follows the first";
    EXPECT_EQ(fractals::ifs_definition.table[13], 0.5f);
}

// A definition is the loaded one only under the names it was loaded by.
TEST_F(IfsLoad, NamingAnotherEntryDropsTheLoadedOne) {
    ASSERT_EQ(load("two"), 0);
    EXPECT_TRUE(fractals::ifs_is_loaded());
    files::entry_kinds[files::ENTRY_IFS].entry_name = "solid";
    EXPECT_FALSE(fractals::ifs_is_loaded());
}

struct IfsImage : IfsLoad {
    std::vector<uint16_t> draw(const std::string& entry, std::vector<std::string> more = {}) {
        std::vector<std::string> words = {"type=ifs", "ifsfile=" + files.file, "ifs=" + entry};
        words.insert(words.end(), more.begin(), more.end());
        return entry_test::render(64, 64, words);
    }
};

// The attractor lies in the three corner copies: the middle copy (the hole) stays empty, and
// with colouring by map each copy's inner cells carry its map's number + 1.
TEST_F(IfsImage, TriangleFillsItsThreeCopiesAndLeavesTheHole) {
    const std::vector<uint16_t> cells = draw("triangle", {"corners=0/1/0/1", "params=1", "maxiter=100"});
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE);
    int hole = 0, wrong = 0, filled = 0, inner = 0;
    for (int row = 0; row < 64; row++)
        for (int col = 0; col < 64; col++) {
            const double x = col / 63.0, y = (63 - row) / 63.0;
            const int cell = cells[row * 64 + col];
            const double margin = 2.5 / 63;
            if (x + y > 1 + margin || (x < 0.5 - margin && y < 0.5 - margin && x + y > 0.5 + margin)) {
                hole += cell != 0;
                continue;
            }
            // Well inside one copy: which one is plain from the halves.
            const bool near_edge = std::abs(x - 0.5) < margin || std::abs(y - 0.5) < margin ||
                                   std::abs(x + y - 0.5) < margin || std::abs(x + y - 1) < margin;
            if (near_edge) continue;
            inner++;
            filled += cell != 0;
            const int map = x >= 0.5 ? 1 : y >= 0.5 ? 2 : 0;
            wrong += cell != 0 && cell != map + 1;
        }
    EXPECT_EQ(hole, 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(filled, inner / 2) << "of " << inner;
}

// Density colouring adds one per point: maxiter 3 gives 3 x 1024 + 1 points, all inside.
TEST_F(IfsImage, DensityCountsEveryPointOfTheBudget) {
    const std::vector<uint16_t> cells = draw("triangle", {"corners=0/1/0/1", "maxiter=3"});
    long sum = 0;
    for (uint16_t c : cells) sum += c;
    EXPECT_EQ(sum, 3 * 1024 + 1);
}

TEST_F(IfsImage, TwoImagesOfOneDefinitionAreTheSame) {
    const std::vector<uint16_t> first = draw("triangle", {"corners=0/1/0/1"});
    const std::vector<uint16_t> second = draw("triangle", {"corners=0/1/0/1"});
    EXPECT_EQ(first, second);
    EXPECT_NE(std::count(first.begin(), first.end(), 0), (long)first.size());
}

// A point that drifts far off completes the image quietly, long before the budget.
TEST_F(IfsImage, FarOffPointCompletesTheImage) {
    const std::vector<uint16_t> cells = draw("outward", {"corners=0/1/0/1", "maxiter=1000"});
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE);
    long sum = 0;
    for (uint16_t c : cells) sum += c;
    EXPECT_EQ(sum, 4) << "the points at x = 0.25, 0.5, 0.75 and 1";
}

TEST_F(IfsImage, FaultyEntryDrawsNothing) {
    const std::vector<uint16_t> cells = draw("thirteen");
    ASSERT_EQ(messages.size(), 1u) << "one message, not one from the set-up and one from the draw";
    EXPECT_EQ(messages[0], "invalid IFS definition");
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 0), (long)cells.size());
}

// "type=ifs" with a solid definition draws with the 3D record and its window; without
// rotation the plane triangle appears upright and centred.
TEST_F(IfsImage, SolidDefinitionDrawsThroughTheThreeDView) {
    const std::vector<uint16_t> cells = draw("plane", {"rotation=0/0/0", "params=1"});
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(engine::current_type, engine::T_IFS3D_FP);
    int left = 64, right = -1, top = 64, bottom = -1;
    std::vector<int> seen(4, 0);
    for (int row = 0; row < 64; row++)
        for (int col = 0; col < 64; col++)
            if (const int c = cells[row * 64 + col]) {
                left = std::min(left, col), right = std::max(right, col);
                top = std::min(top, row), bottom = std::max(bottom, row);
                seen[std::min(c, 3)]++;
            }
    // The triangle spans 8 units of the 22-unit window: 23 pixels, centred on the image.
    EXPECT_NEAR(right - left, 23, 1);
    EXPECT_NEAR(bottom - top, 23, 1);
    EXPECT_NEAR((left + right) / 2.0, 31.5, 1);
    EXPECT_NEAR((top + bottom) / 2.0, 31.5, 1);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
    // The lower-left corner of the triangle is where the right angle is.
    EXPECT_NE(cells[bottom * 64 + left], 0);
    EXPECT_EQ(cells[top * 64 + right], 0);
}

// The first points of a 3D image only measure the extent: as many as the waste count the
// orbit types last set (100 until one sets another). Density colouring shows how many were
// plotted: the budget of 3 x 1024 + 1 points less the measured ones.
TEST_F(IfsImage, SolidDefinitionMeasuresAsManyPointsAsTheOrbitTypesWaste) {
    struct Case {
        const char* orbit_type;  // drawn before, to set the waste count; null for start-up's 100
        long plotted;
    } cases[] = {{nullptr, 3 * 1024 + 1 - 100}, {"rossler3d", 3 * 1024 + 1 - 500}, {"lorenz3d1", 3 * 1024 + 1 - 750}};
    const int was = fractals::orbits.waste;
    for (const Case& c : cases) {
        if (c.orbit_type) entry_test::render(16, 16, {std::string("type=") + c.orbit_type, "maxiter=1"});
        else fractals::orbits.waste = 100;
        const std::vector<uint16_t> cells = draw("plane", {"rotation=0/0/0", "maxiter=3"});
        EXPECT_TRUE(messages.empty());
        long sum = 0;
        for (uint16_t cell : cells) sum += cell;
        EXPECT_EQ(sum, c.plotted) << (c.orbit_type ? c.orbit_type : "start-up");
    }
    fractals::orbits.waste = was;
}

// The stereo modes through the orbit types' stereo pair: 3 draws the left eye's image, says
// so, clears and leaves the right eye's image; 2 superimposes both eyes in one pass, each in
// its nibble of the colour. The eyes are shifted by 64 x 10 x 0.005 = 3 pixels either way.
TEST_F(IfsImage, SolidDefinitionDrawsTheStereoModes) {
    auto columns = [](const std::vector<uint16_t>& cells, int mask, int& left, int& right) {
        left = 64, right = -1;
        for (int row = 0; row < 64; row++)
            for (int col = 0; col < 64; col++)
                if (cells[row * 64 + col] & mask) left = std::min(left, col), right = std::max(right, col);
    };
    fractals::orbits.waste = 100;
    int plain_left = 0, plain_right = 0;
    columns(draw("plane", {"rotation=0/0/0", "params=1"}), 0xFFFF, plain_left, plain_right);
    ASSERT_TRUE(messages.empty());

    const std::vector<uint16_t> photo = draw("plane", {"rotation=0/0/0", "params=1", "stereo=3", "interocular=10"});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "First (Left Eye) image is complete");
    EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE);
    int left = 0, right = 0;
    columns(photo, 0xFFFF, left, right);
    EXPECT_NEAR(left, plain_left - 3, 1) << "the right eye's image is what stays";
    EXPECT_NEAR(right, plain_right - 3, 1);

    ASSERT_EQ(engine::image.colours, 256);
    const std::vector<uint16_t> both = draw("plane", {"rotation=0/0/0", "params=1", "stereo=2", "interocular=10"});
    EXPECT_TRUE(messages.empty());
    int red_left = 0, red_right = 0, blue_left = 0, blue_right = 0;
    columns(both, 0x0F, red_left, red_right);
    columns(both, 0xF0, blue_left, blue_right);
    EXPECT_NEAR(red_left, plain_left + 3, 1);
    EXPECT_NEAR(blue_left, plain_left - 3, 1);
    EXPECT_NEAR(blue_right, plain_right - 3, 1);
    EXPECT_EQ(std::count(both.begin(), both.end(), 0xFF) > 0, true) << "where the eyes overlap both levels are set";
}

std::vector<std::string> data_entries(const std::string& path) {
    std::vector<std::string> names;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';' || line[0] == ' ' || line[0] == '}' || line[0] == '\r') continue;
        if (line.find('{') == std::string::npos) continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        names.push_back(name);
    }
    return names;
}

TEST(IfsData, EveryEntryOfOurFileDrawsAPicture) {
    const std::string path = std::string(TELLORIN_SOURCE_DATA_DIR) + "/morvalen.ifs";
    const std::vector<std::string> names = data_entries(path);
    EXPECT_GE(names.size(), 12u);
    int solid = 0;
    for (const std::string& name : names) {
        const std::vector<uint16_t> cells = entry_test::render(160, 120, {"type=ifs", "ifsfile=" + path, "ifs=" + name});
        EXPECT_TRUE(entry_test::messages.empty()) << name << ": " << entry_test::messages[0];
        EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE) << name;
        solid += fractals::ifs_definition.three_d;
        const long lit = (long)cells.size() - std::count(cells.begin(), cells.end(), 0);
        EXPECT_GT(lit, (long)cells.size() / 50) << name << " is nearly blank";
    }
    EXPECT_GE(solid, 2);
}

}  // namespace

namespace {

// Numbers no real definition has (huge, infinite, not a number) draw what they draw and end.
TEST(IfsOddNumbers, HugeInfiniteAndMissingNumbersNeitherCrashNorHang) {
    entry_test::EntryDir files{"odd.ifs",
                               "huge {\n 1e30 -1e30 0 1 1e30 0 1e30\n}\n"
                               "inf {\n inf 0 0 -inf 0 0 1\n 0.5 0 0 0.5 0 0 1\n}\n"
                               "nan {\n nan 0 0 nan nan 0 0.5\n 0.5 0 0 0.5 1 0 nan\n}\n"
                               "solid (3d) {\n 1e30 0 0 0 nan 0 0 0 inf 1 2 3 1\n}\n"};
    for (const char* name : {"huge", "inf", "nan", "solid"}) {
        entry_test::render(32, 32, {"type=ifs", "ifsfile=" + files.file, std::string("ifs=") + name, "maxiter=20"});
        EXPECT_TRUE(entry_test::messages.empty()) << name;
        EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE) << name;
    }
}

}  // namespace

namespace {

// With "orbitsave=yes" every computed point goes to orbits.raw in the current directory.
TEST(IfsOrbitSave, EveryPointIsALineOfOrbitsRaw) {
    entry_test::EntryDir files{"test.ifs", "half {\n 0.5 0 0 0.5 0.5 0.25 1\n}\n"};
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(files.dir);
    entry_test::render(32, 32, {"type=ifs", "ifsfile=" + files.file, "ifs=half", "maxiter=2", "orbitsave=yes",
                                "corners=0/2/0/1"});
    std::ifstream in("orbits.raw");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::current_path(was);
    ASSERT_EQ(lines.size(), 1u + 2049u);
    EXPECT_EQ(lines[0], "pointlist x y z color");
    EXPECT_EQ(lines[1], "0.5 0.25 0 15");
    EXPECT_EQ(lines[2], "0.75 0.375 0 15");
    // The map's fixed point (1, 0.5) in 16 fraction bits: the truncated products stop one
    // unit short of it.
    EXPECT_EQ(lines.back(), "0.999985 0.499985 0 15");
}

// A 3D definition computes in floating point, or with floating point off in fixed point with
// the maps scaled by the fudge (16 fraction bits for this record): x' = 0.1 x + 0.1 from 0
// gives 0.1 in floating point and the truncated 6553 / 65536 in fixed point.
TEST(IfsOrbitSave, SolidDefinitionComputesInFixedPointWithFloatingPointOff) {
    entry_test::EntryDir files{"test.ifs", "tenth (3d) {\n 0.1 0 0  0 0.5 0  0 0 0.5  0.1 0 0  1\n}\n"};
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(files.dir);
    struct Case {
        const char* float_word;
        const char* first;
    } cases[] = {{"float=yes", "0.1 0 0 15"}, {"float=no", "0.0999908 0 0 15"}};
    for (const Case& c : cases) {
        entry_test::render(32, 32, {"type=ifs", "ifsfile=" + files.file, "ifs=tenth", "maxiter=2", "orbitsave=yes",
                                    c.float_word});
        EXPECT_TRUE(entry_test::messages.empty()) << c.float_word;
        EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE) << c.float_word;
        std::ifstream in("orbits.raw");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), 1u + 2049u) << c.float_word;
        EXPECT_EQ(lines[1], c.first) << c.float_word;
    }
    std::filesystem::current_path(was);
}

}  // namespace
