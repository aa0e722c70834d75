// Test support for the formula tests: formula entries held in memory, the stop messages
// they produce, and the compile-and-evaluate of a one-off formula.
#pragma once

#include <string>
#include <vector>

#include "engine/events.h"
#include "formula/formula.h"
#include "tests/support/test_engine.h"

namespace formula_test {

inline std::vector<std::string> messages;

inline int capture_message(int, const char* text) {
    messages.push_back(text);
    return 0;
}

// The engine at start-up with the stop messages captured.
inline void reset_with_capture(int width = 64, int height = 48) {
    test_support::reset_engine(width, height);
    engine::FrontEnd hooks = test_support::console_front_end();
    hooks.message_box = capture_message;
    engine::install_front_end(hooks);
    messages.clear();
}

// An entry named "t" around the body.
inline formula::EntryText entry(const std::string& body, const std::string& header = "t {") {
    formula::EntryText e;
    e.text = header + body + "}\n";
    return e;
}

// Compiles "t { body }" in the given mode; 0 on success.
inline int compile(const std::string& body, bool integer) {
    formula::state.integer_math = integer;
    formula::EntryText e = entry(body);
    return formula::run_formula_text(e, false);
}

}  // namespace formula_test
