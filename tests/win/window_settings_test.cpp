// Tests of the window settings: the flag, number and position forms, the stored settings
// applied at main window creation against a recording window side, where the settings file
// is, and a shared options file that keeps every other byte through the writes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/settings.h"
#include "tests/support/file_support.h"
#include "tests/support/test_engine.h"
#include "win/window_settings.h"

namespace {

namespace fs = std::filesystem;
using test_support::file_text;
using test_support::put_file;
using namespace win;

// A window side that keeps its state in plain values and behaves as the window code does:
// a move sends a move event at once, which stores the position; the tool windows store their
// open state and apply their stored position when they open.
struct FakeWindows {
    // Indexed directly by SettingsWindow, so the enumerators must stay within 0 to 2. Entry 0
    // starts at 140, 100 and the others at the origin.
    struct Position {
        int left = 0, top = 0;
    } positions[3] = {{140, 100}, {0, 0}, {0, 0}};
    // One entry per fake_move call, in call order, so a test can check both which windows moved
    // and which came first.
    std::vector<SettingsWindow> moved;
    // Starts on, so a stored or missing value that reads as false forces a toggle the tests can
    // see.
    bool window_sizing = true;
    // Counts calls rather than state, because two toggles would leave window_sizing looking
    // untouched.
    int sizing_toggles = 0;
    bool zoom_bar = false;
    bool coordinate_box = false;
};
// The callbacks below take no context argument, so they share their state through this one object;
// SetUp replaces it before each test.
FakeWindows fake;

// Gives the key under which a window's position is stored. It must match the key used when that
// position is applied, or a move event would write one window's corner under another's name.
const char* position_key(SettingsWindow w) {
    return w == SETTINGS_MAIN_WINDOW ? KEY_TELLORIN_POSITION
           : w == SETTINGS_ZOOM_BAR  ? KEY_ZOOM_BOX_POSITION
                                     : KEY_COORD_BOX_POSITION;
}

// The result 0 reports that the position is known, which lets store_window_position write it.
int fake_position(SettingsWindow w, int* left, int* top) {
    *left = fake.positions[w].left;
    *top = fake.positions[w].top;
    return 0;
}
void fake_move(SettingsWindow w, int left, int top) {
    fake.positions[w] = {left, top};
    fake.moved.push_back(w);
    // Must follow the assignment above, since storing asks fake_position for the corner and would
    // otherwise write the old one. While a stored position is being applied, settings_applying
    // suppresses this write.
    store_window_position(w, position_key(w));  // the move event
}
bool fake_sizing_on() { return fake.window_sizing; }
// Flips the state first, so the value written is the new one. The write is dropped while
// settings_applying is set.
void fake_toggle_sizing() {
    fake.window_sizing = !fake.window_sizing;
    ++fake.sizing_toggles;
    write_flag_setting(KEY_WINDOW_SIZING, fake.window_sizing);
}
bool fake_bar_open() { return fake.zoom_bar; }
// The open state is written before the position is applied. Applying a position clears
// settings_applying, so with the two steps swapped the "True" would reach the file even when the
// bar is opened while settings are being applied.
void fake_open_bar() {
    fake.zoom_bar = true;
    write_flag_setting(KEY_ZOOM_BOX_OPEN, true);
    apply_window_position(SETTINGS_ZOOM_BAR, KEY_ZOOM_BOX_POSITION);
}
bool fake_box_open() { return fake.coordinate_box; }
// Writes the new state in both directions but applies the stored position just on opening. As in
// fake_open_bar, the write comes before the apply, which may clear settings_applying.
void fake_toggle_box() {
    fake.coordinate_box = !fake.coordinate_box;
    write_flag_setting(KEY_COORDINATE_BOX_OPEN, fake.coordinate_box);
    if (fake.coordinate_box) apply_window_position(SETTINGS_COORDINATE_BOX, KEY_COORD_BOX_POSITION);
}

// Runs each test against its own temporary folder, with default window settings and the fake
// window side installed. These are globals of the process, so they are set before each test and
// put back after it.
class WindowSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::make_temp_dir();
        window_settings = WindowSettings{};
        // Set after the reset above, which would wipe it. The file itself does not exist yet, so a
        // test that stores nothing sees missing settings.
        window_settings.file_name = dir + "/kptools.ini";
        fake = FakeWindows{};
        SettingsWindowOps ops;
        ops.get_window_position = fake_position;
        ops.move_window = fake_move;
        ops.window_sizing_on = fake_sizing_on;
        ops.toggle_window_sizing = fake_toggle_sizing;
        ops.zoom_bar_open = fake_bar_open;
        ops.open_zoom_bar = fake_open_bar;
        ops.coordinate_box_open = fake_box_open;
        ops.toggle_coordinate_box = fake_toggle_box;
        install_settings_window_ops(ops);
        // This flag lives in the engine, so resetting window_settings does not clear it, and a
        // test that turns it on would leak into the next one.
        engine::image.pixel_by_pixel = false;
    }
    // Takes the fake callbacks out first and removes the folder last, when window_settings no
    // longer names a file inside it.
    void TearDown() override {
        install_settings_window_ops(SettingsWindowOps{});
        window_settings = WindowSettings{};
        engine::image.pixel_by_pixel = false;
        test_support::remove_tree(dir);
    }
    std::string settings() { return file_text(window_settings.file_name); }
    // Replaces the whole file, so keys from an earlier case are gone. The section line is added
    // here; callers pass complete key lines, each with its line end.
    void store(const std::string& lines) { put_file(window_settings.file_name, "[Tellorin]\n" + lines); }
    std::string dir;
};

// ---- Value forms --------------------------------------------------------------------------

TEST_F(WindowSettingsTest, FlagForms) {
    // The whole text has to match: "1" is true while "10" is false, and "True" is true while
    // "Truely" is false. Letter case does not matter, and unknown words such as "on" read as
    // false.
    struct Case {
        const char* text;
        bool flag;
    } cases[] = {
        {"True", true}, {"TRUE", true}, {"true", true}, {"yes", true}, {"YES", true}, {"1", true},
        {"False", false}, {"on", false}, {"2", false}, {"10", false}, {"Truely", false},
        {"", false}, {"None", false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(write_setting(KEY_PIXEL_BY_PIXEL, c.text), 0);
        EXPECT_EQ(read_flag_setting(KEY_PIXEL_BY_PIXEL), c.flag) << '"' << c.text << '"';
    }
    EXPECT_FALSE(read_flag_setting(KEY_ZOOM_OUT));  // missing
    EXPECT_EQ(write_flag_setting(KEY_ZOOM_OUT, true), 0);
    EXPECT_EQ(write_flag_setting(KEY_WINDOW_SIZING, false), 0);
    // Reading accepts several spellings, but writing a flag produces exactly "True" or "False".
    EXPECT_EQ(read_setting(KEY_ZOOM_OUT), "True");
    EXPECT_EQ(read_setting(KEY_WINDOW_SIZING), "False");
}

TEST_F(WindowSettingsTest, NumberForms) {
    EXPECT_EQ(read_number_setting(KEY_IMAGE_WIDTH, 200), 200);  // missing
    // "None" in any of these letter cases counts as missing and gives the fallback 200, while text
    // without a number gives 0, even when empty. Leading spaces are skipped, reading stops at the
    // first non-digit ("  -12px" gives -12), and a number too large for an int becomes the largest
    // int.
    struct Case {
        const char* text;
        int number;
    } cases[] = {
        {"None", 200}, {"NONE", 200}, {"none", 200}, {"abc", 0}, {"", 0}, {"640", 640},
        {"  -12px", -12}, {"+7", 7}, {"99999999999", 2147483647},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(write_setting(KEY_IMAGE_WIDTH, c.text), 0);
        EXPECT_EQ(read_number_setting(KEY_IMAGE_WIDTH, 200), c.number) << '"' << c.text << '"';
    }
    EXPECT_EQ(write_number_setting(KEY_IMAGE_HEIGHT, -480), 0);
    EXPECT_EQ(read_setting(KEY_IMAGE_HEIGHT), "-480");
}

TEST_F(WindowSettingsTest, ValuesAreReadUpTo79Characters) {
    // Of the 100 characters, the last 21 are dropped on reading, and the write still reports
    // success.
    const std::string long_value(100, '7');
    ASSERT_EQ(write_setting(KEY_IMAGE_WIDTH, long_value.c_str()), 0);
    EXPECT_EQ(read_setting(KEY_IMAGE_WIDTH), std::string(79, '7'));
}

TEST_F(WindowSettingsTest, MovingAWindowStoresItsCornerAtOnce) {
    fake.positions[SETTINGS_MAIN_WINDOW] = {-4, 10};  // partly off the left edge
    store_window_position(SETTINGS_MAIN_WINDOW, KEY_TELLORIN_POSITION);
    EXPECT_EQ(read_setting(KEY_TELLORIN_POSITION), "-4, 10");
    // Moves the window away from the stored corner, so the checks below fail if applying does
    // nothing.
    fake.positions[SETTINGS_MAIN_WINDOW] = {0, 0};
    apply_window_position(SETTINGS_MAIN_WINDOW, KEY_TELLORIN_POSITION);
    EXPECT_EQ(fake.positions[SETTINGS_MAIN_WINDOW].left, -4);
    EXPECT_EQ(fake.positions[SETTINGS_MAIN_WINDOW].top, 10);
    // A flag left set here would make later writes vanish while still returning 0.
    EXPECT_FALSE(window_settings.settings_applying);
}

TEST_F(WindowSettingsTest, StoredPositionForms) {
    // A position needs two numbers with a comma between them, so "12" and "7 8" move nothing;
    // spaces around either number are allowed. Unlike read_number_setting, which limits
    // 99999999999 to the largest int, an out-of-range number here rejects the whole position.
    struct Case {
        const char* text;
        bool moves;
        int left, top;
    } cases[] = {
        {"30,40", true, 30, 40}, {"-4, 10", true, -4, 10}, {" 5 , -6", true, 5, -6},
        {"None", false, 0, 0}, {"none", false, 0, 0}, {"12", false, 0, 0}, {"a, b", false, 0, 0},
        {"7 8", false, 0, 0}, {"99999999999, 1", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store(std::string("CoordBoxPosition=") + c.text + "\n");
        fake.moved.clear();
        // No case expects 1, 2, so a position left from here cannot pass for an applied one.
        fake.positions[SETTINGS_COORDINATE_BOX] = {1, 2};
        apply_window_position(SETTINGS_COORDINATE_BOX, KEY_COORD_BOX_POSITION);
        ASSERT_EQ(fake.moved.size(), c.moves ? 1u : 0u);
        if (c.moves) {
            EXPECT_EQ(fake.positions[SETTINGS_COORDINATE_BOX].left, c.left);
            EXPECT_EQ(fake.positions[SETTINGS_COORDINATE_BOX].top, c.top);
        }
        // The move event of an applied position stores nothing: the text stays as it was.
        EXPECT_EQ(settings(), std::string("[Tellorin]\nCoordBoxPosition=") + c.text + "\n");
    }
}

TEST_F(WindowSettingsTest, NothingIsWrittenWhileApplying) {
    window_settings.settings_applying = true;
    // A suppressed write counts as success and returns 0, unlike the -1 below for having no file.
    // Callers cannot tell from the result that nothing was stored.
    EXPECT_EQ(write_flag_setting(KEY_ZOOM_OUT, true), 0);
    EXPECT_FALSE(fs::exists(window_settings.file_name));
    // Has to be cleared before the next write, which would otherwise return 0 through suppression
    // and never get as far as the missing file name.
    window_settings.settings_applying = false;
    window_settings.file_name.clear();  // no settings file: values are not kept
    EXPECT_EQ(write_flag_setting(KEY_ZOOM_OUT, true), -1);
    // A missing value reads as the text "None", the same as a stored "None". That is why flags,
    // numbers and positions all treat this word as not set.
    EXPECT_EQ(read_setting(KEY_ZOOM_OUT), "None");
}

// ---- Applying the stored settings at creation ----------------------------------------------

TEST_F(WindowSettingsTest, WithoutASettingsFileSizingGoesOffAndNothingElseChanges) {
    apply_stored_settings();
    EXPECT_FALSE(fake.window_sizing);  // a missing "WindowSizing" reads as false
    EXPECT_EQ(fake.sizing_toggles, 1);
    EXPECT_FALSE(fake.zoom_bar);
    EXPECT_FALSE(fake.coordinate_box);
    EXPECT_TRUE(fake.moved.empty());
    // With no ImageWidth or ImageHeight stored, the size is the fallback of 200 by 150.
    EXPECT_EQ(window_settings.image_width, 200);
    EXPECT_EQ(window_settings.image_height, 150);
    EXPECT_EQ(window_settings.prompt_style, PROMPT_STYLE_WINDOWS_MENUS);
    EXPECT_FALSE(engine::image.pixel_by_pixel);
    EXPECT_FALSE(window_settings.zoom_out);
    EXPECT_FALSE(window_settings.settings_applying);
    // With no stored position the flag stayed set throughout, so the toggle stored nothing.
    EXPECT_FALSE(fs::exists(window_settings.file_name));
}

TEST_F(WindowSettingsTest, StoredValuesReachTheirPlaces) {
    // The junk height has to come out as 0 rather than the fallback 150, since the key is present.
    // WindowSizing=True agrees with the fake's starting state, so no toggle is expected.
    store("ImageWidth=640\nImageHeight=junk\nMorvalenMenus=yes\nPixelByPixel=1\nWindowSizing=True\n"
          "ZoomOut=TRUE\nTellorinPosition=-4, 10\nCoordinateBoxOpen=1\nCoordBoxPosition=700, 20\n");
    apply_stored_settings();
    EXPECT_EQ(window_settings.image_width, 640);
    EXPECT_EQ(window_settings.image_height, 0);
    EXPECT_EQ(window_settings.prompt_style, PROMPT_STYLE_MORVALEN);
    EXPECT_TRUE(engine::image.pixel_by_pixel);
    EXPECT_TRUE(fake.window_sizing);
    EXPECT_EQ(fake.sizing_toggles, 0);
    EXPECT_FALSE(fake.zoom_bar);
    EXPECT_TRUE(window_settings.zoom_out);
    EXPECT_TRUE(fake.coordinate_box);
    // Checks the order too: the main window is placed before the coordinate box opens and applies
    // its own position.
    ASSERT_EQ(fake.moved, (std::vector<SettingsWindow>{SETTINGS_MAIN_WINDOW, SETTINGS_COORDINATE_BOX}));
    EXPECT_EQ(fake.positions[SETTINGS_MAIN_WINDOW].left, -4);
    EXPECT_EQ(fake.positions[SETTINGS_MAIN_WINDOW].top, 10);
    EXPECT_EQ(fake.positions[SETTINGS_COORDINATE_BOX].left, 700);
    EXPECT_EQ(fake.positions[SETTINGS_COORDINATE_BOX].top, 20);
    EXPECT_FALSE(window_settings.settings_applying);
    // The file holds "TRUE", so reading back "True" shows that the value was kept and written
    // again.
    store_zoom_direction();
    EXPECT_EQ(read_setting(KEY_ZOOM_OUT), "True");
}

TEST_F(WindowSettingsTest, AStoredMainPositionLetsTheToolWritesThrough) {
    // Applying a position clears the flag, so the coordinate box's own "True" reaches the file
    // after a stored main-window position, and is skipped without one.
    store("CoordinateBoxOpen=yes\nWindowSizing=yes\n");
    // With no main position the flag stays set while the box opens, so its write is skipped and
    // the file keeps "yes". The spelling is the marker here: "True" could come only from a write.
    apply_stored_settings();
    EXPECT_TRUE(fake.coordinate_box);
    EXPECT_EQ(read_setting(KEY_COORDINATE_BOX_OPEN), "yes");

    // The box is open after the first half; without a fresh fake it would not need opening again,
    // and no write would be tried.
    fake = FakeWindows{};
    store("TellorinPosition=10, 20\nCoordinateBoxOpen=yes\nWindowSizing=yes\n");
    apply_stored_settings();
    EXPECT_TRUE(fake.coordinate_box);
    EXPECT_EQ(read_setting(KEY_COORDINATE_BOX_OPEN), "True");
    EXPECT_EQ(read_setting(KEY_TELLORIN_POSITION), "10, 20");
}

TEST_F(WindowSettingsTest, AnOpenZoomBarLeavesZoomOutUnreadAndWritesItBackAsFalse) {
    // ZoomOut is stored as True, but an open bar means it is not read, so zoom_out keeps the false
    // from SetUp. Storing the direction afterwards then replaces the "True" in the file.
    store("ZoomBoxOpen=True\nZoomOut=True\nZoomBoxPosition=300, 40\n");
    apply_stored_settings();
    EXPECT_TRUE(fake.zoom_bar);
    ASSERT_EQ(fake.moved, std::vector<SettingsWindow>{SETTINGS_ZOOM_BAR});
    EXPECT_EQ(fake.positions[SETTINGS_ZOOM_BAR].left, 300);
    EXPECT_FALSE(window_settings.zoom_out);
    store_zoom_direction();
    EXPECT_EQ(read_setting(KEY_ZOOM_OUT), "False");
}

TEST_F(WindowSettingsTest, WithoutAWindowSideOnlyTheValuesAreKept) {
    // Takes out the callbacks SetUp installed, so applying has to cope with no way to move or open
    // a window and still set the plain values.
    install_settings_window_ops(SettingsWindowOps{});
    store("TellorinPosition=1, 2\nZoomBoxOpen=True\nPixelByPixel=yes\n");
    apply_stored_settings();
    EXPECT_TRUE(engine::image.pixel_by_pixel);
    EXPECT_FALSE(window_settings.settings_applying);
    // Differs from the stored 1, 2, so a write made by mistake would show up as "5, 5".
    fake.positions[SETTINGS_MAIN_WINDOW] = {5, 5};
    store_window_position(SETTINGS_MAIN_WINDOW, KEY_TELLORIN_POSITION);  // position unknown
    EXPECT_EQ(read_setting(KEY_TELLORIN_POSITION), "1, 2");
}

// ---- The shared options file ---------------------------------------------------------------

TEST_F(WindowSettingsTest, TheOptionsFileKeepsEveryOtherByte) {
    // The text holds several traps: a ZoomOut in another section, a section name and key in
    // different letter case, spaces around the equals sign, a section following ours, CRLF line
    // ends, and a last line without one.
    const std::string before =
        "; Options for Morvalen and Tellorin\r\n"
        "[morvalen]\r\n"
        "maxiter=300   ; deep\r\n"
        "  inside = 0\r\n"
        "ZoomOut=not ours\r\n"
        "\r\n"
        "; the window settings\r\n"
        "[TELLORIN]\r\n"
        "zoomout = False\r\n"
        "\r\n"
        "[morvalen]\r\n"
        "savename=deep\r\n"
        "; the end, without a line end";
    put_file(window_settings.file_name, before);
    fake.positions[SETTINGS_MAIN_WINDOW] = {-4, 10};
    // Changes the existing "zoomout = False" line in place; the last write below sets it back. The
    // line must then equal the original, with its key spelling and spacing kept.
    ASSERT_EQ(write_flag_setting(KEY_ZOOM_OUT, true), 0);
    // Neither this key nor ImageWidth exists yet. New lines go in at the end of the section, in
    // the order written, before the blank line that separates it from the next section, and with
    // CRLF like the rest.
    store_window_position(SETTINGS_MAIN_WINDOW, KEY_TELLORIN_POSITION);
    ASSERT_EQ(write_number_setting(KEY_IMAGE_WIDTH, 640), 0);
    ASSERT_EQ(write_flag_setting(KEY_ZOOM_OUT, false), 0);
    const std::string after =
        "; Options for Morvalen and Tellorin\r\n"
        "[morvalen]\r\n"
        "maxiter=300   ; deep\r\n"
        "  inside = 0\r\n"
        "ZoomOut=not ours\r\n"
        "\r\n"
        "; the window settings\r\n"
        "[TELLORIN]\r\n"
        "zoomout = False\r\n"
        "TellorinPosition=-4, 10\r\n"
        "ImageWidth=640\r\n"
        "\r\n"
        "[morvalen]\r\n"
        "savename=deep\r\n"
        "; the end, without a line end";
    EXPECT_EQ(settings(), after);
}

TEST_F(WindowSettingsTest, AnOptionsFileWithoutTheSectionGetsItAtTheEnd) {
    const std::string before = "; shared options\n[morvalen]\nmaxiter=300\n";
    put_file(window_settings.file_name, before);
    // The first write adds a blank line, the section and the key; the second must find that
    // section and add to it rather than start another.
    ASSERT_EQ(write_flag_setting(KEY_COORDINATE_BOX_OPEN, true), 0);
    ASSERT_EQ(write_flag_setting(KEY_ZOOM_BOX_OPEN, false), 0);
    EXPECT_EQ(settings(), before + "\n[Tellorin]\nCoordinateBoxOpen=True\nZoomBoxOpen=False\n");
}

// ---- Where the settings file is -------------------------------------------------------------

class SettingsFileLocation : public ::testing::Test {
protected:
    // Points the process at empty folders, so a kptools.ini on the real search path or in the real
    // current folder cannot be found. The old folder and variables are saved before anything is
    // changed.
    void SetUp() override {
        dir = test_support::make_temp_dir();
        old_cwd = fs::current_path();
        fs::create_directory(dir + "/cwd");
        fs::create_directory(dir + "/bin");
        fs::current_path(dir + "/cwd");
        keep("PATH");
        keep("HOME");
        keep("XDG_CONFIG_HOME");
        setenv("PATH", (dir + "/bin").c_str(), 1);
        window_settings = WindowSettings{};
        // An engine-wide option, saved so TearDown can restore it; the locations expected below
        // are checked with it off.
        curdir = engine::run_opts.curdir;
        engine::run_opts.curdir = false;
    }
    void TearDown() override {
        // Leaves the temporary folder before it is removed, since a test may have made it or a
        // folder in it the current one.
        fs::current_path(old_cwd);
        for (const auto& [name, value] : kept)
            value.second ? setenv(name.c_str(), value.first.c_str(), 1) : unsetenv(name.c_str());
        engine::run_opts.curdir = curdir;
        window_settings = WindowSettings{};
        test_support::remove_tree(dir);
    }
    // Copies the value at once, because a later setenv may invalidate the pointer from getenv. The
    // second part records whether the variable was set, so TearDown can tell an empty variable
    // from an absent one and unset the latter.
    void keep(const char* name) {
        const char* value = std::getenv(name);
        kept.push_back({name, {value ? value : "", value != nullptr}});
    }
    std::string dir;
    fs::path old_cwd;
    bool curdir = false;
    std::vector<std::pair<std::string, std::pair<std::string, bool>>> kept;
};

TEST_F(SettingsFileLocation, TheConfigurationFolderIsCreatedOnTheFirstWrite) {
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    locate_settings_file();
    const std::string expected = dir + "/config/tellorin/kptools.ini";
    EXPECT_EQ(window_settings.file_name, expected);
    EXPECT_FALSE(fs::exists(dir + "/config"));  // reading creates nothing
    EXPECT_EQ(read_setting(KEY_ZOOM_OUT), "None");
    EXPECT_FALSE(fs::exists(dir + "/config"));
    // Neither config nor the tellorin folder in it exists, so this one write has to create both
    // levels as well as the file.
    ASSERT_EQ(write_flag_setting(KEY_ZOOM_OUT, true), 0);
    EXPECT_EQ(file_text(expected), "[Tellorin]\nZoomOut=True\n");
    struct stat info;
    ASSERT_EQ(::stat((dir + "/config/tellorin").c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: the folder is open to its owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(SettingsFileLocation, WithoutXdgConfigHomeTheHomeConfigFolder) {
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", (dir + "/home").c_str(), 1);
    locate_settings_file();
    EXPECT_EQ(window_settings.file_name, dir + "/home/.config/tellorin/kptools.ini");
    setenv("XDG_CONFIG_HOME", "relative/config", 1);  // not absolute: ignored
    locate_settings_file();
    EXPECT_EQ(window_settings.file_name, dir + "/home/.config/tellorin/kptools.ini");
}

TEST_F(SettingsFileLocation, AFileOnTheSearchPathComesFirst) {
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    // The file has no [Tellorin] section; being there is enough for it to be chosen over the
    // configuration folder.
    put_file(dir + "/bin/kptools.ini", "[morvalen]\n");
    locate_settings_file();
    EXPECT_EQ(window_settings.file_name, dir + "/bin/kptools.ini");
    // Now both folders hold a file, and the one in the current folder must win over the one on
    // PATH.
    put_file(dir + "/cwd/kptools.ini", "[morvalen]\n");
    locate_settings_file();
    // Found in the current folder, kept as a full path.
    EXPECT_EQ(window_settings.file_name, (fs::path(dir) / "cwd" / "kptools.ini").string());
    // With a relative name the write below would now create a new file in this folder instead of
    // changing the one in cwd.
    fs::current_path(dir);
    ASSERT_EQ(write_flag_setting(KEY_ZOOM_OUT, true), 0);
    EXPECT_EQ(file_text(dir + "/cwd/kptools.ini"), "[morvalen]\n\n[Tellorin]\nZoomOut=True\n");
    EXPECT_FALSE(fs::exists(dir + "/config"));
}

TEST_F(SettingsFileLocation, AConfigurationFolderThatCannotBeMadeKeepsNothing) {
    // An ordinary file takes the folder's name, so creating the folder fails whatever rights the
    // user running the tests has.
    put_file(dir + "/config", "a file, not a folder");
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    locate_settings_file();
    // The failure is reported as -1, and the file standing in the way must keep its contents.
    EXPECT_EQ(write_flag_setting(KEY_ZOOM_OUT, true), -1);
    EXPECT_EQ(file_text(dir + "/config"), "a file, not a folder");
    EXPECT_EQ(read_setting(KEY_ZOOM_OUT), "None");
}

}  // namespace
