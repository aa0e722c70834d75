// morvalen draws the bifurcation family, lyapunov, the frothy basin, julibrot, cellular and
// ant at small sizes: each saves an image with more than a couple of colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "files/gif_reader.h"
#include "tests/support/test_engine.h"

namespace {

// The options go to the command line as they stand, so one string may hold several settings
// separated by spaces.
struct RenderCase {
    const char* name;
    const char* options;
    size_t min_colours;
};

// Each case works in its own temporary directory, so an out.gif from another case cannot be
// mistaken for its result.
class SpecialTypesRender : public ::testing::TestWithParam<RenderCase> {
protected:
    void SetUp() override { dir = test_support::make_temp_dir(); }
    void TearDown() override {
        test_support::remove_tree(dir);
        test_support::reset_engine();
    }
    std::string dir;
};

TEST_P(SpecialTypesRender, MorvalenSavesAColouredImage) {
    const RenderCase& c = GetParam();
    // The program is started inside the temporary directory, so the relative names out.gif,
    // out.txt and err.txt all land there and are removed with it. The case's options are not
    // quoted, so the shell splits them at spaces.
    const std::string cmd = "cd '" + dir + "' && '" MORVALEN_BINARY "' batch=yes video=96x72 savename=out.gif " +
                            c.options + " > out.txt 2> err.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(dir + "/out.gif"));
    // The saved file is decoded into the engine's image, so its size must match the 96x72 of the
    // command. The decode state is renewed before the file name is set, as doing it afterwards
    // would wipe the name.
    test_support::reset_engine(96, 72);
    files::decode = files::DecodeState{};
    files::decode.image_file = dir + "/out.gif";
    ASSERT_EQ(files::decode_image(), 0);
    const std::vector<uint16_t> cells = test_support::image_cells();
    // A set keeps each colour once, so its size is the number of distinct colours, background
    // included.
    const std::set<int> colours(cells.begin(), cells.end());
    EXPECT_GE(colours.size(), c.min_colours);
}

INSTANTIATE_TEST_SUITE_P(
    Types, SpecialTypesRender,
    ::testing::Values(RenderCase{"Bifurcation", "type=bifurcation", 4}, RenderCase{"BifurcationInteger", "type=bifurcation float=no", 4},
                      RenderCase{"Biflambda", "type=biflambda", 4}, RenderCase{"BifPlusSinpi", "type=bif+sinpi", 4},
                      RenderCase{"BifEqSinpi", "type=bif=sinpi", 4}, RenderCase{"Bifstewart", "type=bifstewart", 4},
                      RenderCase{"Bifmay", "type=bifmay", 4}, RenderCase{"Lyapunov", "type=lyapunov", 8},
                      RenderCase{"FrothyBasin", "type=frothybasin", 8}, RenderCase{"FrothyBasinInteger", "type=frothybasin float=no", 8},
                      RenderCase{"Julibrot", "type=julibrot", 8}, RenderCase{"JulibrotRedBlue", "type=julibrot 3dmode=red-blue", 8},
                      RenderCase{"Cellular", "type=cellular", 4}, RenderCase{"Ant", "type=ant params=1100/300000", 4},
                      RenderCase{"AntType2", "type=ant params=0/300000/20/2/1/7", 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
