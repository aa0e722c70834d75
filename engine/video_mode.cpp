// Choosing how a restored image is shown. A file within the largest image size is shown at its
// own size. Larger files are reduced by whole factors, adjusted so the reduced picture keeps
// its aspect ratio; the view window then records the reduction or the file's own size.
#include "engine/video_mode.h"

#include <cmath>

#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/settings.h"

namespace engine {

constexpr double SCREEN_ASPECT = 0.75;
constexpr int MAX_FACTOR = 64;   // no picture needs more; it ends the aspect search

// The aspect ratio a w x h picture has on the screen: pixels are square.
static double shown_aspect(int w, int h) { return w > 0 && h > 0 ? (double)h / w : SCREEN_ASPECT; }

// The aspect ratio the image keeps: the file's, or its shape's; near the screen's it is the
// screen's; three decimals.
static double kept_aspect(double A, int w, int h) {
    // A file's aspect that is no ratio a picture can have (not a number, negative, beyond any
    // shape) counts as none.
    double F = A > 0 && A < 1000 ? A : shown_aspect(w, h);
    if (std::fabs(F - SCREEN_ASPECT) <= 0.02) F = SCREEN_ASPECT;
    return (int)(F * 1000 + 0.5) * 0.001;
}

static int ceil_div(int a, int b) { return (a + b - 1) / b; }

static void calculation_changes() {
    if (loop.calc_state != CALC_COMPLETE) loop.calc_state = CALC_CHANGED;
}

int choose_video_mode(VideoChoice& v) {
    FractalOptions& o = fractal_opts;
    if (v.making_parameters && !v.file_matches_builtin) return 0;
    const int W = v.width, H = v.height;
    const int MODE_WIDTH = v.mode_width, MODE_HEIGHT = v.mode_height;
    const double A = v.aspect;

    if (o.view_window && W == MODE_WIDTH && H == MODE_HEIGHT) {
        calculation_changes();
        if (o.view_xdots != 0) {
            o.view_reduction = (double)MODE_WIDTH / o.view_xdots;
            o.view_xdots = o.view_ydots = 0;
        }
        o.view_reduction = (int)(o.view_reduction + 0.5);
        v.col_reduction = v.row_reduction = (int)o.view_reduction - 1;
        return 0;
    }

    v.col_reduction = v.row_reduction = 0;
    if (W <= MODE_WIDTH && H <= MODE_HEIGHT) {
        // The image takes the file's own size: there is no view window to set up.
        v.final_aspect = kept_aspect(A, W, H);
        o.view_window = false;
        o.view_xdots = o.view_ydots = 0;
        return 0;
    }
    // Larger than the mode: reduced by whole factors.
    calculation_changes();
    int fx = 1, fy = 1;
    while (fx * MODE_WIDTH < W) fx++;
    while (fy * MODE_HEIGHT < H) fy++;
    int w = ceil_div(W, fx), h = ceil_div(H, fy);
    if (A != 0) {
        bool fx_raised = false, fy_raised = false;
        while (fx < MAX_FACTOR && fy < MAX_FACTOR) {
            const double r = shown_aspect(w, h);
            if (r > A) {
                if (fx_raised) break;
                const double r2 = shown_aspect(w, (H + fy) / (fy + 1));
                if (!(A <= r2 || A / r2 < 0.9 * r / A)) break;
                fy++, fy_raised = true;
            } else {
                if (fy_raised) break;
                const double r2 = shown_aspect((W + fx) / (fx + 1), h);
                if (!(A >= r2 || r2 / A < 0.9 * A / r)) break;
                fx++, fx_raised = true;
            }
            w = ceil_div(W, fx), h = ceil_div(H, fy);
        }
    }
    v.col_reduction = fx - 1;
    v.row_reduction = fy - 1;
    v.width = w, v.height = h;

    const double F = kept_aspect(A, w, h);
    v.final_aspect = F;

    o.view_window = false;
    o.view_xdots = o.view_ydots = 0;
    if (w != MODE_WIDTH || h != MODE_HEIGHT) {
        o.view_window = true;
        const double t = F;  // the height per width of the view, square pixels
        double q;
        int w2, h2;
        if (F <= SCREEN_ASPECT) {
            q = (int)((double)MODE_WIDTH / w * 20 + 0.5) * 0.05;
            w2 = (int)(MODE_WIDTH / q + 0.5);
            h2 = (int)(w2 * t + 0.5);
        } else {
            q = (int)((double)MODE_HEIGHT / h * 20 + 0.5) * 0.05;
            h2 = (int)(MODE_HEIGHT / q + 0.5);
            w2 = (int)(h2 / t + 0.5);
        }
        if (w2 == w && h2 == h)
            o.view_reduction = q;
        else
            o.view_xdots = w, o.view_ydots = h;
    }

    if (!v.making_parameters && !run_opts.fastrestore && run_opts.batch == BATCH_OFF &&
        (std::fabs(F - SCREEN_ASPECT) > 0.00001 || o.view_xdots != 0))
        stop_message(0, "Warning: <V>iew parameters are being set to non-standard values.\n"
                        "Remember to reset them when finished with this image!");
    return 0;
}

}  // namespace engine
