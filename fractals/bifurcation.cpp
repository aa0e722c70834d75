// The bifurcation family: for each column's rate, the population map settles, then the rows
// its orbit visits are counted and coloured by how often. Periodicity checking ends an orbit
// that has closed into a cycle, and halves the settling when maxiter is below it.
#include <cmath>

#include "engine/calc.h"
#include "engine/geometry.h"
#include "engine/events.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/resume.h"
#include "engine/settings.h"
#include "engine/symmetry.h"
#include "engine/timed_run.h"
#include "engine/type_table.h"
#include "fractals/escape_state.h"
#include "fractals/function_table.h"
#include "fractals/population_types.h"

namespace fractals {

using namespace engine;
using escape_math::whole;

// Draws the picture column by column through one shared record, `population`, which holds the
// current population, the column's rate and beta. bifurcation_columns sets the rate, and
// column_orbit sets the start value and calls the step that current_record.orbit_step points to. A
// step updates the population in place and returns 1 once it has escaped. The row counts come back
// in ColumnRun and are plotted and cleared before the next column. Beta and the symmetry plotter
// must be ready before timed_run starts the columns.
PopulationState population;

constexpr double PI = 3.141592653589793;
constexpr double DEFAULT_SEED_POPULATION = 0.66;
constexpr int DEFAULT_FILTER_CYCLES = 1000;
constexpr int BIF_RESUME_VERSION = 1;
constexpr int BIF_RESUME_SIZE = 10;

static int escaped() { return std::fabs(population.population) > POPULATION_ESCAPE ? 1 : 0; }
// The maps run on real numbers: the imaginary part goes in as 0, and whatever fn1 returns there is
// dropped.
static double fn1_real(double v) { return fn1(Complex{v, 0}).x; }

int bifurcation_step() {
    const double f = fn1_real(population.population);
    population.population += population.rate * f * (1 - f);
    return escaped();
}

int biflambda_step() {
    const double f = fn1_real(population.population);
    population.population = population.rate * f * (1 - f);
    return escaped();
}

int bifstewart_step() {
    const double f = fn1_real(population.population);
    population.population = population.rate * f * f - 1;
    return escaped();
}

int bif_eq_sinpi_step() {
    population.population = population.rate * fn1_real(PI * population.population);
    return escaped();
}

int bif_plus_sinpi_step() {
    population.population += population.rate * fn1_real(PI * population.population);
    return escaped();
}

int bifmay_step() {
    const double p = population.population;
    population.population = population.rate * p * std::pow(1 + p, -(double)population.beta);
    return escaped();
}

int lyapunov_step() {
    const double p = population.population;
    population.population = population.rate * p * (1 - p);
    return escaped();
}

namespace {

// Values saved at growing intervals; a later population this close to the saved one has
// closed a cycle.
struct PeriodCheck {
    double saved = -1;
    double closeness = 0;
    // A population is saved when j shares no bit with the mask. After a reset, j = 0 saves and
    // widens the mask to 3; then 4, 8, 12 and 16 save, and 16 widens it to 7, so longer cycles fit
    // between two saves.
    unsigned mask = 1;
    int countdown = 1;
    void reset() { saved = -1, mask = 1, countdown = 1; }
    bool caught(int j) {
        if ((unsigned)j & mask) return std::fabs(saved - population.population) <= closeness;
        saved = population.population;
        if (--countdown == 0) {
            countdown = 4;
            mask = 2 * mask + 1;
        }
        return false;
    }
};

struct ColumnRun {
    int filter_cycles = 0;
    bool half_time = false;
    bool checking = false;       // periodicity checking is on
    double ybase = 0;            // population of the bottom row
    PeriodCheck period;
    CellBlock<int> counts;       // visits per row
};

// The row a population falls in, -1 when outside the image.
int row_of(const ColumnRun& run, double p) {
    // The offset counts steps up from the bottom, while rows count down from the top: at height
    // 200, 50.5 steps up gives row 199 - 50 = 149. The range is tested while the row is still a
    // double, so a huge value or a NaN gives -1 and is not cast to int.
    const double offset = std::trunc((p - run.ybase) / geom.delyy);
    const double row = (image.height - 1) - offset;
    return row >= 0 && row <= image.height - 1 ? (int)row : -1;
}

// Settle, then count the rows the orbit visits; an escape leaves the column uncounted.
void column_orbit(ColumnRun& run) {
    const int maxit = calc.maxit;
    const double seed = fractal_opts.params[1];
    population.population = seed == 0 ? DEFAULT_SEED_POPULATION : seed;
    calc.overflow = false;
    const Routine step = current_record.orbit_step;
    for (int i = 0; i < run.filter_cycles; i++)
        if (step()) return;
    // These maxit steps are part of the settling, but watched for a cycle; when one closes, the
    // orbit has settled and the second filter run is skipped.
    if (run.half_time) {
        run.period.reset();
        bool cycle = false;
        for (int j = 0; j < maxit && !cycle; j++) {
            if (step()) return;
            cycle = run.checking && run.period.caught(j);
        }
        if (!cycle)
            for (int i = 0; i < run.filter_cycles; i++)
                if (step()) return;
    }
    // Without this the mask would stay as wide as the settling pass left it, and saves would be
    // rarer.
    if (run.checking) run.period.reset();
    for (int j = 0; j < maxit; j++) {
        // An escape here keeps the visits counted so far, and they are still plotted.
        if (step()) return;
        const int row = row_of(run, population.population);
        if (row >= 0) run.counts[row]++;
        if (run.checking && run.period.caught(j)) {
            // The closing visit repeats the saved one, so it is taken back: a settled two-point
            // cycle ends with one visit for each point.
            if (row >= 0) run.counts[row]--;
            return;
        }
    }
}

}  // namespace

int bifurcation_columns() {
    int begin = 0;
    if (calc.is_resuming) {
        resume_begin_read();
        resume_read(4, &begin, 0);
        if (begin < 0 || begin > image.width) begin = 0;
    }
    ColumnRun run;
    if (!run.counts.allocate((size_t)image.height)) {
        stop_message(0, "Insufficient free memory for calculation.");
        return -1;
    }
    const bool two_colours = image.colours == 2;
    int hit = fractal_opts.inside, background = 1;
    // With inside 0, visited cells are 0 on a background of 1; otherwise they are 1 on 0, so the
    // two differ either way.
    if (two_colours && fractal_opts.inside != 0) hit = 1, background = 0;

    const double p1 = fractal_opts.params[0];
    run.filter_cycles = p1 <= 0 ? DEFAULT_FILTER_CYCLES : whole(p1);
    run.checking = calc.periodicity != 0;
    if (run.checking && calc.maxit < run.filter_cycles) {
        run.half_time = true;
        // With 1000 cycles and a maxiter of 150 this gives 851 >> 1 = 425, and 425 + 150 + 425
        // makes 1000 settling steps again.
        run.filter_cycles = (run.filter_cycles - calc.maxit + 1) >> 1;
    }
    run.ybase = geom.yymax - (image.height - 1) * geom.delyy;
    run.period.closeness = geom.delyy / 8;

    for (int col = begin; col < image.width; col++) {
        if (poll_events(false) != 0) {
            // This column has not been drawn yet, so the resumed run begins with it.
            if (resume_open(BIF_RESUME_SIZE, BIF_RESUME_VERSION) == 0) resume_write(4, &col, 0);
            return -1;
        }
        population.rate = geom.xxmin + col * geom.delxx;
        column_orbit(run);
        for (int row = image.height - 1; row >= 0; row--) {
            int colour = run.counts[(size_t)row];
            run.counts[(size_t)row] = 0;
            if (two_colours) colour = colour != 0 ? hit : background;
            else if (colour > image.colours - 1) colour = image.colours - 1;
            calc.symmetry_plot(col, row, colour);
        }
    }
    return 0;
}

// The stand-alone set-up draws before the driver would choose the plotter: it chooses it.
int bifurcation_setup() {
    setup_symmetry(calc.symmetry_code, false);
    timed_run(TIMED_CALC, bifurcation_columns);
    return 0;
}

int bifmay_setup() {
    population.beta = whole(fractal_opts.params[2]);
    if (population.beta < 2) {
        // The raised value also goes back into the parameter, so that it agrees with the exponent
        // bifmay_step uses.
        population.beta = 2;
        fractal_opts.params[2] = 2;
    }
    return bifurcation_setup();
}

}  // namespace fractals
