// The status box's nine lines from the current type, calc_state, parameters and corners,
// and the About box's notice.
#include "win/dialog_show_status.h"

#include <cstdio>

#include "engine/geometry.h"
#include "engine/loop_state.h"
#include "engine/releases.h"
#include "engine/settings.h"
#include "engine/type_table.h"

namespace win {

// Formats engine state as plain text lines for two boxes, changing none of it. status_lines reads
// the current type, the calculation state, the parameters and the corners afresh at each call, and
// state_text supplies the ending of its first line, where any state without a case of its own
// reads as completed. about_lines needs only the release number.
static const char* state_text(int calc_state) {
    switch (calc_state) {
    case engine::CALC_RUNNING: return "    (still being calculated)";
    case engine::CALC_RESUMABLE: return "    (interrupted, resumable)";
    case engine::CALC_NOT_RESUMABLE: return "    (interrupted, not resumable)";
    default: return "    (completed)";
    }
}

std::vector<std::string> status_lines() {
    std::vector<std::string> lines;
    lines.push_back(std::string("fractal type: ") + engine::display_name(engine::current_type) +
                    state_text(engine::loop.calc_state));
    char text[128];
    for (int i = 0; i < 4; i++) {
        const char* prompt = engine::param_prompt(engine::current_type, i);
        // An empty prompt means the type has no such parameter. The blank line keeps the total at
        // nine (1 + 4 + 4) and the corners in their places.
        if (prompt[0] == '\0') {
            lines.push_back("");
            continue;
        }
        // Prompts are padded or cut to 30 characters so the values line up.
        std::snprintf(text, sizeof text, "%-30.30s   %14.10f", prompt, engine::fractal_opts.params[i]);
        lines.push_back(text);
    }
    const auto& g = engine::geom;
    const struct {
        const char* format;
        double value;
    } corners[4] = {{"Xmin:        %25.16f", g.xxmin}, {"Xmax:        %25.16f", g.xxmax},
                    {"Ymin:        %25.16f", g.yymin}, {"Ymax:        %25.16f", g.yymax}};
    for (const auto& c : corners) {
        std::snprintf(text, sizeof text, c.format, c.value);
        lines.push_back(text);
    }
    return lines;
}

std::vector<std::string> about_lines() {
    char version[64];
    // Dividing by 100.0 keeps the decimals: a release of 1234 would read "Version 12.34".
    std::snprintf(version, sizeof version, "Version %5.2f", engine::THIS_RELEASE / 100.0);
    return {"Tellorin", version, "A fractal generator for the desktop,",
            "with Morvalen, its companion without a window.",
            "Written by the Tellorin developers.",
            "Free to use, copy and share."};
}

}  // namespace win
