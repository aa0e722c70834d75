// Test support for the window tests: the one QApplication, an in-memory settings store (a test
// never writes the user's settings file), and a fixture that starts tellorin on a small image
// and runs its real main loop with a timer standing in for the user.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "control/main_loop.h"
#include "engine/events.h"
#include "engine/loop_state.h"
#include "tests/support/test_engine.h"
#include "win/colour_cycling.h"
#include "win/display.h"
#include "win/qt/main_window.h"
#include "win/qt/program_start.h"
#include "win/qt/qt_front_end.h"
#include "win/window_settings.h"

namespace window_test {

inline QApplication* application() {
    static int argc = 1;
    static char name[] = "window_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    return qApp;
}

// The settings a test's program stored, by key.
// Once a modal dialog of this name is up, `answer` looks at it and closes it.
inline void answer_dialog(const char* name, std::function<void(QDialog*)> answer) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != name) return;
        timer->stop();
        timer->deleteLater();
        answer(dialog);
    });
    timer->start(10);
}

inline std::map<std::string, std::string> stored_settings;

inline std::string read_stored(const char* key, const char* fallback) {
    auto it = stored_settings.find(key);
    return it == stored_settings.end() ? std::string(fallback) : it->second;
}

inline int write_stored(const char* key, const char* value) {
    stored_settings[key] = value;
    return 0;
}

// Settings kept in memory from now on; a fresh store holds WindowSizing as "True", as the
// settings file of a user who never turned it off would.
inline void use_memory_settings() {
    stored_settings = {{"WindowSizing", "True"}};
    win::settings_access = win::SettingsAccess{read_stored, write_stored};
}

class RunningTellorin : public ::testing::Test {
protected:
    win::qt::MainWindow* window = nullptr;

    // Start the program with these options on a width x height image.
    void start_tellorin(std::vector<const char*> words, int width = 160, int height = 120) {
        application();
        test_support::reset_engine(width, height);
        engine::set_pump_interval(5000);
        win::display = win::Display{};
        win::colour_controls = win::ColourControls{};
        use_memory_settings();
        words.insert(words.begin(), "tellorin");
        ASSERT_EQ(win::qt::program_start((int)words.size(), words.data(), width, height), 1);
        window = win::qt::main_window();
        ASSERT_NE(window, nullptr);
    }

    // Run the main loop; every 10 ms `step` looks at the program and may act like a user. The
    // loop must end (by the quit the step asks for) within a minute.
    void run(const std::function<void()>& step) {
        QTimer timer;
        QElapsedTimer clock;
        clock.start();
        bool overdue = false;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (clock.elapsed() > 60000) {
                overdue = true;
                engine::flags.quit_requested = 1;
                // A window left open would keep its own loop running: the test fails, not hangs.
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
                return;
            }
            step();
        });
        timer.start(10);
        engine::run_main_loop();
        timer.stop();
        EXPECT_FALSE(overdue) << "the main loop did not end";
    }

    bool idle_with_image() const {
        return engine::loop.calc_state == engine::CALC_COMPLETE && !engine::loop.calculating;
    }

    void TearDown() override {
        engine::flags = engine::DeferredFlags{};
        win::settings_access = win::settings_file_access;
    }
};

}  // namespace window_test
