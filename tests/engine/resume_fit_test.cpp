// Resume data that does not fit the image (saved for another size, or damaged) is refused:
// the image is computed afresh, in every drawing mode, and nothing loops.
#include <gtest/gtest.h>

#include "engine/resume.h"
#include "engine/work_list.h"
#include "tests/engine/drawing_fixture.h"

namespace {

using namespace engine;

struct FitCase {
    const char* what;
    WorkEntry entry;
};

TEST(ResumeFit, WorkThatDoesNotFitTheImageIsComputedAfresh) {
    const int W = 64, H = 48;
    const FitCase cases[] = {
        {"twice the size", {0, 2 * W - 1, 0, 2 * H - 1, H, 0, 0, W}},
        {"columns beyond", {0, W + 10, 0, H - 1, 5, 0, 0, 0}},
        {"rows beyond", {0, W - 1, 0, H + 3, 0, 0, 0, 0}},
        {"negative start", {-4, W - 1, 0, H - 1, 0, 0, 0, 0}},
        {"begin past the end", {0, W - 1, 0, H - 1, H + 40, 0, 0, 0}},
    };
    for (char mode : {'b', 'g', '1', '2', 't'}) {
        drawing_test::Scene scene;
        scene.options = {"maxiter=200"};
        scene.mode = mode;
        scene.width = W, scene.height = H;
        const drawing_test::Render fresh = drawing_test::render(scene);
        for (const FitCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", passes=" + mode);
            // The scene's settings, then resume data that claims the work left.
            drawing_test::render(scene);
            WorkList saved;
            saved.count = 1;
            saved.entries[0] = c.entry;
            resume_close();
            ASSERT_EQ(resume_open(404, 2), 0);
            resume_write(4, &saved.count, (int)sizeof saved.entries, saved.entries, 0);
            loop.calc_state = CALC_RESUMABLE;
            setup_image_geometry();
            calculate_image();
            EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
            EXPECT_LE(calc.pixels_computed, (long)W * H);
            EXPECT_EQ(drawing_test::count_differences(test_support::image_cells(), fresh.cells), 0);
        }
    }
}

}  // namespace
