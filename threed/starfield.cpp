// The starfield: every pixel becomes sky or a star; the brighter the pixel's colour, the more
// likely a star, and the stars' brightness averages several random draws.
#include "threed/starfield.h"

#include <cstdlib>

#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/palette_loader.h"
#include "engine/settings.h"
#include "threed/dot_random.h"

namespace threed {

StarfieldSettings starfield;

constexpr int SKY_COLOUR = 0;

static double clamp_setting(double v) { return v < 1 ? 1 : v > 100 ? 100 : v; }

int star_value(int c, int colours, int n, long clump, int k) {
    const long long N = colours;
    long long q = ((long long)c << 16) / N;
    q = q * clump / 65536;
    const long long e = ((long long)n * 65536) * q / 65536;
    if (dot_random15() % (n - (e >> 16) + 1) != 0) return SKY_COLOUR;
    long long sum = 0;
    for (int i = 0; i < k; i++) sum += dot_random15();
    const long long a = sum / k;
    long long g = (((N << 15) * a) >> 15) >> 14;
    g -= N;
    const long long value = SKY_COLOUR + N - std::llabs(g);
    // The middle of the distribution would be colour N, one beyond the palette (it would
    // wrap round to the sky): the brightest star is the last colour.
    return (int)(value > N - 1 ? N - 1 : value);
}

int make_starfield() {
    StarfieldSettings& s = starfield;
    s.density = clamp_setting(s.density);
    s.clumpiness = clamp_setting(s.clumpiness);
    s.ratio = clamp_setting(s.ratio);
    const int n = (int)s.density;
    const long clump = (long)(s.clumpiness * 0.01 * 65536);
    const int k = (int)s.ratio;

    if (files::load_palette_file("altern.map") != 0) {
        engine::stop_message(0, "Unable to load ALTERN.MAP");
        return -1;
    }
    engine::rebuild_display();
    engine::repaint_whole_image();

    const int colours = engine::image.colours > 0 ? engine::image.colours : 256;
    const int inside = engine::fractal_opts.inside;
    for (int y = 0; y < engine::image.height; y++)
        for (int x = 0; x < engine::image.width; x++) {
            if (engine::check_interrupt() != 0) {
                engine::beep();
                return 1;
            }
            int c = engine::get_pixel(x, y);
            if (c == inside) c = colours - 1;
            // A restored image of fewer colours may hold higher ones: they count as the last.
            if (c >= colours) c = colours - 1;
            engine::put_pixel(x, y, star_value(c, colours, n, clump, k));
        }
    engine::beep();
    return 0;
}

}  // namespace threed
