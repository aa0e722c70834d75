// The main window title by state: each state's suffix, the calculating suffix remembered and
// repeated, and the plain title forgetting it.
#include <gtest/gtest.h>

#include <string>

#include "engine/events.h"
#include "engine/loop_state.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

std::string shown_title;

TEST(TitleState, EachStateShowsItsSuffixAndOnlyCalculatingIsRepeated) {
    test_support::reset_engine(16, 12);
    FrontEnd entries = test_support::console_front_end();
    entries.set_title = [](const char* t) { shown_title = t; };
    install_front_end(entries);
    loop.title_base = "Tellorin";
    struct Step {
        int state;
        const char* title;
    };
    const Step steps[] = {
        {TITLE_CALCULATING, "Tellorin (calculating)"},
        {TITLE_ZOOMING, "Tellorin (zooming)"},
        {TITLE_REPEAT, "Tellorin (calculating)"},
        {TITLE_COLOUR_CYCLING, "Tellorin (color-cycling)"},
        {TITLE_STARFIELD, "Tellorin (starfield generation)"},
        {TITLE_AUTOSTEREO, "Tellorin (AutoStereo generation)"},
        {TITLE_PLAIN, "Tellorin"},
        {TITLE_REPEAT, "Tellorin"},  // forgotten by the plain title
        {TITLE_STATE_COUNT, "Tellorin"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.state);
        set_title_state(s.state);
        EXPECT_EQ(shown_title, s.title);
    }
    install_front_end(test_support::console_front_end());
}

}  // namespace
