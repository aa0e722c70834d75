// The ray-trace scene files of a 4 x 3 height field, one per format, against the expected
// files in tests/threed/data/; brief output; the water level's flat region; a file that
// cannot be created; and the DKB row bounds.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/palette.h"
#include "tests/support/file_support.h"
#include "tests/support/test_engine.h"
#include "threed/ray_trace.h"
#include "threed/transform.h"
#include "threed/view3d.h"

namespace {

using threed::view3d;

const std::string DATA = std::string(TELLORIN_SOURCE_DIR) + "/tests/threed/data/";

// Binary mode keeps the line ends as written, so scenes compare byte for byte. A file that cannot
// be opened reads as "", the same as an empty one.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Heights of the field: rising to the right and downwards, with a low corner.
const std::vector<std::vector<uint8_t>> FIELD = {{10, 20, 30, 40}, {20, 40, 60, 80}, {0, 0, 0, 50}};

// Each test gets a 4 x 3 engine, its own temporary directory and a message box that records its
// texts; scene() then runs a whole transform and hands back the file it wrote.
class RayTrace : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        test_support::reset_engine(4, 3);
        dir = test_support::make_temp_dir();
        test_support::shown_messages.clear();
        engine::FrontEnd hooks = test_support::console_front_end();
        hooks.message_box = test_support::capture;
        // Must follow reset_engine, which installs the console front end and would drop the
        // capturing message box.
        engine::install_front_end(hooks);
        // Known colours for the triangles' averages.
        for (int i = 0; i < 256; i++) {
            // All three parts stay within 0..63 and differ between neighbouring entries: entry 20
            // is (20, 5, 43), entry 100 is (36, 25, 27).
            engine::palette.dac[i][0] = (uint8_t)(i % 64);
            engine::palette.dac[i][1] = (uint8_t)((i / 4) % 64);
            engine::palette.dac[i][2] = (uint8_t)(63 - i % 64);
        }
    }
    void TearDown() override {
        threed::finish_3d(false);
        // Put back by hand because scene() points it into the directory that is about to be
        // removed.
        view3d.lightname = "fract001";
        threed::reset_3d_group();
        engine::install_front_end(test_support::console_front_end());
        test_support::remove_tree(dir);
    }
    // The scene of `rows` in format `kind`: its text, or "" when none was written.
    std::string scene(int kind, bool brief, const std::vector<std::vector<uint8_t>>& rows) {
        view3d.ray = kind;
        view3d.brief = brief;
        view3d.lightname = dir + "/scene";
        threed::start_3d_image(256, false, false);
        int result = 0;
        // Stops at the first row that fails; finish_3d is then told whether every row went
        // through.
        for (size_t r = 0; r < rows.size() && result == 0; r++)
            result = threed::transform_row((int)r, rows[r].data(), (int)rows[r].size());
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(threed::finish_3d(result == 0), 0);
        EXPECT_EQ(result, 0);
        const std::string text = read_text(dir + "/scene.ray");
        // One test may write several scenes under this name; removing each makes a later scene
        // that writes nothing read as "" instead of returning the previous text.
        std::remove((dir + "/scene.ray").c_str());
        return text;
    }
};

TEST_F(RayTrace, EveryFormatWritesTheExpectedFile) {
    // With a scene the view is not rotated: corner (c, r, h) lies at (0.9 c + 0.65, 0.9 r + 0.6,
    // -0.3 h), written as x / 4 x 2 - 1, y / 3 x 2 - 1 and -(z / 256) x 2 - 1; the first
    // corner of the first triangle, (1, 0, 20), is (-0.2250, -0.6000, -0.9531).
    struct Case {
        int kind;
        bool brief;
        const char* expected;
    } cases[] = {
        {threed::RAY_DKB, false, "scene_dkb.ray"},       {threed::RAY_VIVID, false, "scene_vivid.ray"},
        {threed::RAY_RAW, false, "scene_raw.ray"},       {threed::RAY_MTV, false, "scene_mtv.ray"},
        {threed::RAY_RAYSHADE, false, "scene_rayshade.ray"}, {threed::RAY_ACROSPIN, false, "scene_acrospin.ray"},
        {threed::RAY_DXF, false, "scene_dxf.ray"},       {threed::RAY_RAW, true, "scene_raw_brief.ray"},
        {threed::RAY_VIVID, true, "scene_vivid_brief.ray"}, {threed::RAY_MTV, true, "scene_mtv_brief.ray"},
        {threed::RAY_RAYSHADE, true, "scene_rayshade_brief.ray"}, {threed::RAY_DKB, true, "scene_dkb_brief.ray"},
    };
    for (const Case& c : cases) {
        const std::string text = scene(c.kind, c.brief, FIELD);
        const std::string expected = read_text(DATA + c.expected);
        // Without this check a missing expected file would match a scene that was never written,
        // as both read as "".
        ASSERT_FALSE(expected.empty()) << c.expected;
        EXPECT_EQ(text, expected) << c.expected;
        // On a mismatch the text is kept in the working directory, to be compared with the
        // expected file.
        if (text != expected) std::ofstream(std::string(c.expected) + ".actual", std::ios::binary) << text;
    }
}

TEST_F(RayTrace, AnIndependentReaderReadsTheDxfScene) {
    const std::string file = dir + "/field.dxf";
    test_support::put_file(file, scene(threed::RAY_DXF, false, FIELD));
    const std::string python = TELLORIN_PYTHON;
    if (python.empty()) GTEST_SKIP() << "no independent DXF reader";
    const std::string out = dir + "/faces.txt";
    const int status = std::system((python + " " TELLORIN_TOOLS_DIR "/dxf_read.py " + file + " " + out).c_str());
    // Exit status 77 from the script means that it has no reader to use, so the test is skipped;
    // any other non-zero status fails it below.
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no independent DXF reader";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::istringstream in(test_support::file_text(out));
    std::vector<std::string> faces;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) faces.push_back(line);
    // A 4 x 3 grid of corners has 3 x 2 cells, each split into two triangles: 12 faces.
    ASSERT_EQ(faces.size(), 12u);
    // The first face: corners (1, 0, 20), (0, 0, 10), (0, 1, 20), the last repeated; colour 20.
    EXPECT_EQ(faces[0], "FRACTAL 20 -0.2250 -0.6000 -0.9531 -0.6750 -0.6000 -0.9766 -0.6750 0.0000 -0.9531 "
                        "-0.6750 0.0000 -0.9531");
    for (const std::string& f : faces) EXPECT_EQ(f.rfind("FRACTAL ", 0), 0u) << f;
}

TEST_F(RayTrace, AFlatRegionAtTheWaterLevelHasNoTriangles) {
    const std::vector<std::vector<uint8_t>> flat = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int kind : {threed::RAY_DKB, threed::RAY_RAW, threed::RAY_DXF}) {
        const std::string text = scene(kind, false, flat);
        EXPECT_EQ(text.find("TRIANGLE"), std::string::npos);
        EXPECT_EQ(text.find("3DFACE"), std::string::npos);
        // DXF is left out because its file ends with ENDSEC and EOF and carries no triangle count.
        if (kind != threed::RAY_DXF) {
            EXPECT_NE(text.find("{ No. Of Triangles = 0 }*/\n\n"), std::string::npos);
        }
    }
    view3d.waterline = 30;  // 1..29 are raised to it: the first row lies at the water level
    // The last row, all 5, is raised to 30 as well, so all twelve corners are level. The water
    // level stays set until the teardown, which is why the scenes with the default level come
    // first.
    const std::string raised = scene(threed::RAY_RAW, true, {{10, 20, 25, 29}, {30, 30, 30, 30}, {5, 5, 5, 5}});
    EXPECT_NE(raised.find("{ No. Of Triangles = 0 }"), std::string::npos) << raised;
}

TEST_F(RayTrace, EveryFormatButDxfEndsWithTheTriangleCount) {
    // The loop relies on the format constants being consecutive from RAY_DKB to RAY_DXF. Acrospin
    // is expected to report 0 triangles even for this field, where the others report 12.
    for (int kind = threed::RAY_DKB; kind <= threed::RAY_DXF; kind++) {
        const std::string text = scene(kind, false, FIELD);
        const std::string tail = kind == threed::RAY_ACROSPIN ? "{ No. Of Triangles = 0 }*/\n\n"
                                 : kind == threed::RAY_DXF    ? "  0\nENDSEC\n  0\nEOF\n"
                                                              : "{ No. Of Triangles = 12 }*/\n\n";
        // Has to be fatal: with a shorter text the unsigned subtraction below would wrap and
        // substr would throw.
        ASSERT_GE(text.size(), tail.size()) << kind;
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << kind;
    }
}

TEST_F(RayTrace, AFileThatCannotBeCreatedStopsTheTransform) {
    view3d.ray = threed::RAY_RAW;
    view3d.lightname = dir + "/missing/scene";
    threed::start_3d_image(256, false, false);
    EXPECT_EQ(threed::transform_row(0, FIELD[0].data(), 4), -1);
    // The row after the failure must be refused too, but without a second message: the count of
    // one is checked after both rows and finish_3d.
    EXPECT_EQ(threed::transform_row(1, FIELD[1].data(), 4), -1);
    threed::finish_3d(false);
    ASSERT_EQ(test_support::shown_messages.size(), 1u);
    EXPECT_EQ(test_support::shown_messages[0], "OOPS, couldn't open  < " + dir + "/missing/scene.ray >");
}

TEST_F(RayTrace, TheSceneNameGetsItsExtension) {
    // A bare name gains .ray, a name with an extension keeps its own, and an empty name falls back
    // to fract001 before the extension is added.
    EXPECT_EQ(threed::scene_file_name("fract001"), "fract001.ray");
    EXPECT_EQ(threed::scene_file_name("land.pov"), "land.pov");
    EXPECT_EQ(threed::scene_file_name(""), "fract001.ray");
}

}  // namespace
