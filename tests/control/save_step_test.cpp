// The idle loop's save and print steps: a Save As target is written in the kind chosen with
// it (GIF 89a, GIF 87a, PNG, or the front end's bitmap file; a GIF name ending in ".png" is a
// PNG), and a print request reaches the
// front end once.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

// Raises the request once, part-way through the calculation, and records what the front end
// was asked to do.
struct Requests {
    static inline int polls = 0, prints = 0;
    static inline SaveKind kind = SAVE_KIND_GIF89A;
    static inline bool print = false;
    static inline std::string target;
    static inline std::vector<std::string> bitmaps;
    static int pump_one() {
        if (++polls == 40) {
            if (print) {
                flags.print_pending = 1;
            } else {
                loop.save_target = target;
                loop.save_kind = kind;
                flags.save_pending = 1;
            }
            return 1;
        }
        return 0;
    }
    static int wait_one() { return -1; }
    static int export_bmp(const char* name) {
        bitmaps.push_back(name);
        return 0;
    }
    static void print_image() {
        prints++;
        EXPECT_EQ(flags.print_pending, 0) << "the request is cleared before printing";
    }
};

std::string first_bytes(const std::string& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), (std::streamsize)n);
    return in ? s : "";
}

void run_with_requests() {
    test_support::reset_engine(96, 72);
    Requests::polls = 0, Requests::prints = 0;
    Requests::bitmaps.clear();
    FrontEnd hooks = test_support::console_front_end();
    hooks.pump_one = Requests::pump_one;
    hooks.wait_one = Requests::wait_one;
    hooks.export_bmp = Requests::export_bmp;
    hooks.print_image = Requests::print_image;
    install_front_end(hooks);
    test_support::run_main_loop_with({"passes=1", "maxiter=400", "debugflag=90"});
}

TEST(SaveStep, WritesTheKindChosenInSaveAs) {
    const std::string dir = test_support::make_temp_dir();
    struct Case {
        SaveKind kind;
        const char* name;
        const char* signature;  // of the file written, "" for none
        const char* written;    // the name written, when not the target's
    };
    const Case cases[] = {
        {SAVE_KIND_GIF89A, "a.gif", "GIF89a", nullptr},
        {SAVE_KIND_GIF87A, "b.gif", "GIF87a", nullptr},
        {SAVE_KIND_BMP, "c.bmp", "", nullptr},
        {SAVE_KIND_PNG, "d.png", "\x89PNG\r\n", nullptr},
        {SAVE_KIND_PNG, "e", "\x89PNG\r\n", "e.png"},
        {SAVE_KIND_GIF89A, "f.PNG", "\x89PNG\r\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Requests::print = false;
        Requests::kind = c.kind;
        Requests::target = dir + "/" + c.name;
        run_with_requests();
        ASSERT_GE(Requests::polls, 40);
        EXPECT_EQ(first_bytes(c.written ? dir + "/" + c.written : Requests::target, 6), c.signature);
        EXPECT_EQ(Requests::bitmaps, c.kind == SAVE_KIND_BMP ? std::vector<std::string>{Requests::target} : std::vector<std::string>{});
        EXPECT_FALSE(run_opts.gif87a) << "the older form is for that save only";
        EXPECT_EQ(loop.calc_state, CALC_COMPLETE) << "the interrupted image continues";
    }
    test_support::remove_tree(dir);
}

TEST(SaveStep, PrintRequestReachesTheFrontEndOnce) {
    Requests::print = true;
    run_with_requests();
    ASSERT_GE(Requests::polls, 40);
    EXPECT_EQ(Requests::prints, 1);
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE) << "the interrupted image continues after printing";
}

}  // namespace
