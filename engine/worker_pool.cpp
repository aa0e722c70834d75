// The worker threads and the store of pixels they compute ahead of the main thread. Each result
// keeps what the main thread needs to finish the pixel as the pixel routine would: its colour,
// the polls made on the way, its iteration count and the periodicity start it used and left.
// Results lie in the order the pixels were named, so that the main thread, which takes them in
// much the same order, reads a few cache lines a worker filled rather than one per pixel.
#include "engine/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

#include "engine/calc.h"
#include "engine/quiet_thread.h"
#include "engine/colouring.h"
#include "engine/events.h"
#include "engine/fast_batch.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"

namespace engine {

namespace {

// Slot states. A slot is made free when its pixel is named, and no worker of an earlier batch
// runs by then (speculation_start waits for them), so a state needs no batch number.
constexpr uint8_t SLOT_FREE = 0, SLOT_CLAIMED = 1, SLOT_READY = 2, SLOT_MAIN = 3;
// Above this many pixels the store would be too large: such images are drawn on one thread.
constexpr size_t MAX_STORE_PIXELS = (size_t)8 << 20;
// Handing a pixel over costs the main thread about as much as 150 iterations: an image whose
// pixels take fewer on average is drawn faster on one thread. The main thread measures its
// first pixels of an image itself.
constexpr int MIN_MEAN_ITERATIONS = 150;
constexpr long MEASURED_PIXELS = 256;  // pixels measured before the mean decides
// How long the main thread waits for a pixel a worker is computing before it computes it too.
constexpr long WAIT_US = 50;
// The iterations of a claim on vector lanes: about 20 microseconds (0.5 ns an iteration), well
// within WAIT_US, so that the main thread reaching a claimed pixel seldom computes it as well.
constexpr long LANE_CLAIM_ITERATIONS = 40000;
// How long the main thread waits at most for a naming worker to get where it takes pixels.
constexpr long NAMING_WAIT_US = 2000;

// Plain data, eight bytes: eight results to a cache line.
struct Slot {
    int raw_iter;
    uint16_t polls;                // polls made inside the pixel routine
    uint8_t colour;
    uint8_t state;                 // SLOT_*, accessed atomically
};
// What the standard loop's results need besides: where periodicity checking began and what
// the pixel left for the next one.
struct Periodicity {
    int in, out;
    bool reset_in;
};

uint8_t load_state(Slot& s) { return std::atomic_ref<uint8_t>(s.state).load(std::memory_order_acquire); }
void store_state(Slot& s, uint8_t v) { std::atomic_ref<uint8_t>(s.state).store(v, std::memory_order_release); }
bool claim(Slot& s, uint8_t& expected, uint8_t v) {
    return std::atomic_ref<uint8_t>(s.state).compare_exchange_strong(expected, v, std::memory_order_acq_rel);
}

// A named pixel: row * width + col (a store holds at most MAX_STORE_PIXELS), four bytes, so that
// naming touches few pages and a look compares one word.
using Point = uint32_t;
// A run: points[first .. first + count) of the batch's point list.
struct Run {
    size_t first = 0, count = 0;
    bool reset_each = false;
    void (*job)() = nullptr;       // instead: a mode's job (its naming, or a preparation)
    bool naming = false;
};

enum class Kind { FAST, STANDARD };

// Grouped by who writes what, each group on cache lines of its own: a line one thread writes
// often and another reads often moves between their processors every time (a field the
// workers counted in sat beside the store's addresses the main thread reads for every pixel).
struct Pool {
    // Set when a batch begins (under the lock), read by every thread during it.
    std::vector<std::thread> threads;
    // The pixels named in this batch, in order. Sized once for the image with the slots (a pass
    // names a pixel at most once), so that it never moves while the workers read it. The
    // width is the image's while the store is in use.
    Point* points = nullptr;
    // The results by naming index (points[i]'s in slots[i]), and by pixel the index it was
    // last named at: valid when points[index] is that pixel.
    Slot* slots = nullptr;
    Periodicity* periodicity = nullptr;  // beside the slots, for the standard loop
    uint32_t* index_of = nullptr;
    size_t slot_count = 0, periodicity_count = 0;
    int width = 0;
    uint32_t batch = 0;            // of the current speculation (30 bits)
    Kind kind = Kind::FAST;
    bool lanes = false;            // the fast routine's runs computed in batches on vector lanes
    int lane_chunk = 64;           // pixels a worker claims and computes at once on them
    int main_chunk = 16;           // pixels the main thread computes at once on them
    bool naming_on_worker = false;  // a worker names this batch's pixels
    std::atomic<bool> stop{false};
    Calc snapshot;                 // the main thread's calc when the batch began

    // The queue and the workers' states, under the lock.
    alignas(64) std::mutex lock;
    std::condition_variable work_ready, idle;
    std::deque<Run> queue;         // published runs, oldest first
    std::atomic<int> queued{0};    // its length, for a look without the lock
    int busy = 0;                  // workers inside a run
    int waiting = 0;               // workers asleep on work_ready
    int spinning = 0;              // workers awake and looking for a run
    bool quit = false;

    // The naming thread's own (the main thread's, or a naming worker's).
    alignas(64) size_t named = 0;  // points named
    size_t run_first = 0;          // the first of the run being named

    // Written once a run by the naming thread, read by the main thread for every pixel.
    // The points of the runs ended: what the main thread may look at (the naming may be a
    // worker's, which names on while the main thread takes).
    alignas(64) std::atomic<size_t> published{0};
    // A naming on a worker: how far it got (the mode's measure; INT_MAX once it has ended).
    std::atomic<int> naming_progress{0};

    // The main thread's own.
    // slot_of's hints: for the pixels taken, two streams (the last used first), and by row for
    // those looked at (a mode looks at a few rows at once, each in the order named).
    alignas(64) size_t taken_hints[2] = {0, 0};
    struct RowHint {
        int row = -1;
        size_t hint = 0;
    } row_hints[8];
    unsigned row_next = 0;
    bool naming_late = false;      // the main thread waited for the naming in vain: no more waits
    long taken = 0;                // results the main thread used
    int min_mean = MIN_MEAN_ITERATIONS;
    long measured = 0, iterations = 0;  // pixels of this image measured, their iterations
    bool measuring = false;        // calc.speculating without a batch: the first pixels measured
    long image_pixels = 0;         // calc.pixels_computed when last seen (it restarts per image)

    // The workers' count.
    alignas(64) std::atomic<long> lane_pixels{0};  // pixels the workers computed on vector lanes
};
Pool pool;

thread_local bool is_worker = false;
thread_local int worker_polls = 0;

// Finding the slot of a pixel named in this batch. A mode mostly asks for its pixels in the
// order it named them, now and then for one a little before: the points around a hint (the one
// after the last found ahead) are looked at first, the index by pixel (a read far away, slow
// on the main thread whose data is spread wide) only when they are not it.
Point point_of(int col, int row) { return (Point)((size_t)row * pool.width + col); }

// The points the main thread may look at.
size_t visible() { return pool.published.load(std::memory_order_acquire); }

Slot* slot_near(Point point, size_t& hint) {
    constexpr size_t AHEAD = 64, BEHIND = 16;
    const size_t named = visible();
    for (size_t i = hint, end = std::min(hint + AHEAD, named); i < end; i++) {
        if (pool.points[i] == point) {
            hint = i + 1;
            return &pool.slots[i];
        }
    }
    // Behind: the hint stays where the mode goes on.
    for (size_t i = std::min(hint, named), end = i > BEHIND ? i - BEHIND : 0; i > end; i--)
        if (pool.points[i - 1] == point) return &pool.slots[i - 1];
    return nullptr;
}

// The index; a pixel found there moves the hint to it. Nullptr: not named.
Slot* slot_indexed(Point point, size_t& hint) {
    // Relaxed: a naming worker may be writing it; a stale index fails the test.
    const uint32_t i = std::atomic_ref<uint32_t>(pool.index_of[point]).load(std::memory_order_relaxed);
    if (i >= visible() || pool.points[i] != point) return nullptr;
    hint = i + 1;
    return &pool.slots[i];
}

// A pixel looked at, with the hint of its row.
Slot* slot_of(int col, int row, size_t& hint) {
    const Point point = point_of(col, row);
    if (Slot* s = slot_near(point, hint)) return s;
    return slot_indexed(point, hint);
}

// A pixel taken. A mode takes from two streams of names at once at most (solid guessing's first
// pass: its grid rows, named well ahead, and the M points of the row of blocks it guesses), each
// followed by a hint; the hint that found the last pixel is looked at first, and the index
// moves the other.
Slot* slot_taken(int col, int row) {
    const Point point = point_of(col, row);
    size_t* hints = pool.taken_hints;
    const size_t named = visible();
    for (int k = 0; k < 2; k++) {
        const size_t i = hints[k];
        if (i < named && pool.points[i] == point) {
            hints[k] = i + 1;
            if (k) std::swap(hints[0], hints[1]);
            return &pool.slots[i];
        }
    }
    for (int k = 0; k < 2; k++) {
        if (Slot* s = slot_near(point, hints[k])) {
            if (k) std::swap(hints[0], hints[1]);
            return s;
        }
    }
    Slot* s = slot_indexed(point, hints[1]);
    if (s) std::swap(hints[0], hints[1]);
    return s;
}

// A run of the fast routine on vector lanes: a few pixels claimed at a time, computed in one
// batch, then published. Without part-way polls (the batches run only then) a result holds
// whenever it is taken: the fast routine keeps nothing from pixel to pixel.
// Claims `chunk` free slots of the run at a time (the main thread: one chunk), computes them in
// one batch and publishes them; the pixels computed. A worker sizes its next claim by the
// iterations its last one took: the main thread reaching a claimed pixel waits for the whole
// claim, and the first pixels' mean, which sized the first, may be far from a region's.
int compute_lanes(const Run& run, int chunk_size, bool worker) {
    constexpr int MAX_CHUNK = 256;
    int cols[MAX_CHUNK], rows[MAX_CHUNK], colours[MAX_CHUNK], iters[MAX_CHUNK];
    Slot* claimed[MAX_CHUNK];
    int chunk = std::clamp(chunk_size, 1, MAX_CHUNK);
    size_t i = run.first;
    const size_t end = run.first + run.count;
    int computed = 0;
    while (i < end) {
        if (worker && pool.stop.load(std::memory_order_relaxed)) return computed;
        int n = 0;
        for (; i < end && n < chunk; i++) {
            Slot& s = pool.slots[i];
            uint8_t st = load_state(s);
            if (st != SLOT_FREE || !claim(s, st, SLOT_CLAIMED)) continue;
            cols[n] = (int)(pool.points[i] % (unsigned)pool.width);
            rows[n] = (int)(pool.points[i] / (unsigned)pool.width);
            claimed[n++] = &s;
        }
        if (n == 0) continue;
        const long iterations = fast_colours_at(cols, rows, n, colours, iters);
        if (worker) chunk = (int)std::clamp(LANE_CLAIM_ITERATIONS * n / std::max(iterations, 1L), 4L, (long)MAX_CHUNK);
        computed += n;
        if (worker) pool.lane_pixels.fetch_add(n, std::memory_order_relaxed);
        for (int k = 0; k < n; k++) {
            Slot& s = *claimed[k];
            if (colours[k] < 0 || colours[k] > UINT8_MAX) {
                store_state(s, SLOT_FREE);
                continue;
            }
            s.colour = (uint8_t)colours[k];
            s.polls = 0;
            s.raw_iter = iters[k];
            store_state(s, SLOT_READY);
        }
        if (!worker) return computed;
    }
    return computed;
}

// On the main thread: the free slots from `first` on (a few, for about 10 microseconds of lanes)
// claimed and computed on lanes, as a worker's run would; false when `first` itself was
// claimed meanwhile.
bool compute_here(Slot& first) {
    const size_t from = &first - pool.slots;
    const size_t end = std::min(from + (size_t)pool.main_chunk, visible());
    Run run;
    run.first = from;
    run.count = end - from;
    return compute_lanes(run, pool.main_chunk, false) > 0 && load_state(first) != SLOT_FREE;
}

void compute_run(const Run& run) {
    if (pool.lanes) {
        compute_lanes(run, pool.lane_chunk, true);
        return;
    }
    Calc& c = calc;
    const bool standard = pool.kind == Kind::STANDARD;
    c.periodicity_reset = true;
    for (size_t i = run.first; i < run.first + run.count; i++) {
        if (pool.stop.load(std::memory_order_relaxed)) return;
        Slot& s = pool.slots[i];
        uint8_t st = load_state(s);
        if (st != SLOT_FREE || !claim(s, st, SLOT_CLAIMED)) {
            // The main thread has it: the periodicity start that follows it is unknown here.
            if (!run.reset_each && standard) return;
            continue;
        }
        if (run.reset_each) c.periodicity_reset = true;
        c.cur_col = (int)(pool.points[i] % (unsigned)pool.width);
        c.cur_row = (int)(pool.points[i] / (unsigned)pool.width);
        c.poll_countdown = INT_MAX / 2;  // the main thread counts down
        c.fast_calls = INT_MIN / 2;  // and polls every 1000th call
        Periodicity* per = standard ? &pool.periodicity[i] : nullptr;
        if (per) {
            per->reset_in = c.periodicity_reset;
            per->in = c.periodicity_start;
        }
        worker_polls = 0;
        const int colour = c.pixel_routine();
        if (colour < 0 || colour > UINT8_MAX || worker_polls > UINT16_MAX) {
            store_state(s, SLOT_FREE);
            return;
        }
        s.colour = (uint8_t)colour;
        s.polls = (uint16_t)worker_polls;
        s.raw_iter = (int)c.raw_iter;
        if (per) per->out = c.periodicity_start;
        store_state(s, SLOT_READY);
        c.periodicity_reset = false;
    }
}

// The worker's plotter: results go to the store, never to the image.
void no_plot(int, int, int) {}

void worker_main() {
    is_worker = true;
    uint32_t copied = 0;  // the batch whose snapshot calc holds
    std::unique_lock<std::mutex> l(pool.lock);
    const auto has_work = [] { return pool.quit || (!pool.queue.empty() && !pool.stop.load()); };
    for (;;) {
        // A short while awake first: the main thread names runs one after another.
        if (!has_work()) {
            pool.spinning++;
            l.unlock();
            for (int i = 0; i < 200 && pool.queued.load(std::memory_order_relaxed) == 0; i++) std::this_thread::yield();
            l.lock();
            pool.spinning--;
        }
        pool.waiting++;
        pool.work_ready.wait(l, has_work);
        pool.waiting--;
        if (pool.quit) return;
        const Run run = pool.queue.front();
        pool.queue.pop_front();
        pool.queued.store((int)pool.queue.size(), std::memory_order_relaxed);
        // The main thread wakes one worker for a queue it found without takers; the workers
        // wake each other while runs are left, so that the system calls are not the main
        // thread's.
        const bool wake = !pool.queue.empty() && pool.waiting > 0 && pool.spinning == 0;
        const uint32_t batch = pool.batch;
        if (copied != batch) {
            calc = pool.snapshot;
            calc.symmetry_plot = no_plot;
            calc.speculating = false;
            copied = batch;
        }
        pool.busy++;
        l.unlock();
        if (wake) pool.work_ready.notify_one();
        if (run.job) {
            run.job();
            if (run.naming) pool.naming_progress.store(INT_MAX, std::memory_order_release);
        } else {
            compute_run(run);
        }
        l.lock();
        if (--pool.busy == 0) pool.idle.notify_all();
    }
}

// The main thread starts every worker itself (some 60 microseconds each): workers started by
// another worker shared a processor with it now and then for a good part of an image (two
// workers: E and F took up to 60 % longer in a quarter of the runs).
void start_threads(int n) {
    if ((int)pool.threads.size() >= n) return;
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit([] {
            {
                std::lock_guard<std::mutex> g(pool.lock);
                pool.quit = true;
                pool.stop.store(true);
            }
            pool.work_ready.notify_all();
            for (std::thread& t : pool.threads) t.join();
            pool.threads.clear();
        });
    }
    while ((int)pool.threads.size() < n) pool.threads.push_back(start_quiet_thread(worker_main));
}

// The types whose orbit step and pixel start read per-image values and write nothing but calc
// (their standard loop may run on the workers).
constexpr int PLAIN_TYPES[] = {T_MANDEL,        T_MANDEL_FP,       T_JULIA,      T_JULIA_FP,     T_LAMBDA,
                               T_LAMBDA_FP,     T_MANDELLAMBDA,    T_MANDELLAMBDA_FP, T_MANOWAR, T_MANOWAR_FP,
                               T_MANOWARJ,      T_MANOWARJ_FP,     T_SPIDER,     T_SPIDER_FP,    T_MANDEL4,
                               T_MANDEL4_FP,    T_JULIA4,          T_JULIA4_FP};

// Whether the pixel routine's pixels depend only on their place and the periodicity start:
// the fast routine, and the standard loop of the plain escape-time types. Options that write
// files, make sounds, show the orbit or keep state across pixels keep one thread.
bool eligible(Kind* kind) {
    const Calc& c = calc;
    const FractalOptions& o = fractal_opts;
    if (orbit_display_on || colouring.potential_16bit || (o.sound & 7) >= 2 || (o.orbitsave & 2) != 0) return false;
    if (c.pixel_routine == fast_pixel) {
        *kind = Kind::FAST;
        return true;
    }
    if (c.pixel_routine != standard_pixel) return false;
    // The type's own routines: a set-up may have put variants of other state in the record.
    const bool plain = std::find(std::begin(PLAIN_TYPES), std::end(PLAIN_TYPES), current_type) != std::end(PLAIN_TYPES);
    if (!plain || current_record.orbit_step != type_table[current_type].orbit_step ||
        current_record.pixel_setup != type_table[current_type].pixel_setup)
        return false;
    *kind = Kind::STANDARD;
    return true;
}

// Wait a little for a slot a worker has claimed; the state it is in then. A worker that is
// slow to finish (or not running: the machine is busy) does not hold the main thread up for
// long: it computes the pixel itself after that, as the worker will, and never waits without
// polling for events.
inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// It spins: giving the processor up on a busy machine can cost a whole time slice.
uint8_t wait_for(Slot& s) {
    using clock = std::chrono::steady_clock;
    const auto until = clock::now() + std::chrono::microseconds(WAIT_US);
    uint8_t st;
    for (int i = 0; (st = load_state(s)) == SLOT_CLAIMED; i++) {
        cpu_relax();
        if ((i & 63) == 63 && clock::now() >= until) break;
    }
    return st;
}

// The rest of the pixel routine's work for a result from the store, on the main thread: its
// polls in their order (any one of them may stop the pixel), the plot, the poll countdown.
int finish_stored(const Slot& s) {
    Calc& c = calc;
    pool.taken++;
    pool.measured++;
    pool.iterations += std::abs(s.raw_iter);
    if (pool.kind == Kind::FAST) {
        if (++c.fast_calls >= FAST_POLL_PIXELS) {
            c.fast_calls = 0;
            if (check_interrupt() != 0) return -1;
        }
        for (int i = 0; i < s.polls; i++)
            if (check_interrupt() != 0) return -1;
        c.raw_iter = s.raw_iter;
        c.color_out = s.colour;
        c.symmetry_plot(c.cur_col, c.cur_row, s.colour);
        return s.colour;
    }
    for (int i = 0; i < s.polls; i++)
        if (check_interrupt() != 0) return -1;
    c.raw_iter = s.raw_iter;
    c.periodicity_start = pool.periodicity[&s - pool.slots].out;
    c.color_out = s.colour;
    c.symmetry_plot(c.cur_col, c.cur_row, s.colour);
    c.poll_countdown -= std::abs(s.raw_iter);
    if (c.poll_countdown < 1) {
        if (check_interrupt() != 0) return -1;
        c.poll_countdown = POLL_RELOAD;
    }
    return s.colour;
}

// A stored result holds for the main thread's pixel when it began as the main thread's would.
bool holds(const Slot& s) {
    if (pool.kind == Kind::FAST) return true;
    const Calc& c = calc;
    const Periodicity& p = pool.periodicity[&s - pool.slots];
    return c.periodicity_reset ? p.reset_in : !p.reset_in && p.in == c.periodicity_start;
}

}  // namespace

// The processors this process may run on: a process kept to fewer (by taskset or a benchmark
// that pins itself) gets no more threads than that.
static int usable_processors() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : (int)std::min(n, (unsigned)MAX_THREADS);
}

int thread_count() {
    const int wanted = run_opts.threads;
    if (wanted > 0) return wanted < MAX_THREADS ? wanted : MAX_THREADS;
    static const int usable = std::clamp(usable_processors(), 1, MAX_THREADS);
    return usable;
}

bool on_worker_thread() { return is_worker; }

int worker_poll() {
    worker_polls++;
    return pool.stop.load(std::memory_order_relaxed) ? -1 : 0;
}

long pixels_from_workers() { return pool.taken; }
long lane_pixels_of_workers() { return pool.lane_pixels.load(std::memory_order_relaxed); }

void set_speculation_threshold(int mean_iterations) {
    pool.min_mean = mean_iterations < 0 ? MIN_MEAN_ITERATIONS : mean_iterations;
}

bool speculation_start() {
    Calc& c = calc;
    speculation_stop();
    Kind kind;
    const int threads = thread_count();
    const size_t pixels = (size_t)image.width * image.height;
    if (threads < 2 || is_worker || pixels == 0 || pixels > MAX_STORE_PIXELS || !eligible(&kind)) return false;
    if (c.pixels_computed < pool.image_pixels) pool.measured = pool.iterations = 0;  // a new image
    pool.image_pixels = c.pixels_computed;
    // An iteration of the standard loop takes about three of the fast routine's. On vector
    // lanes the main thread's own batches are faster than its scalar pixels, but so are the
    // workers' (measured: the same mean pays on both).
    const bool lanes = kind == Kind::FAST && fast_batch_ready();
    const int min_mean = kind == Kind::STANDARD ? pool.min_mean / 3 : pool.min_mean;
    if (pool.measured < MEASURED_PIXELS || pool.iterations < (long)min_mean * pool.measured) {
        // Nothing named: compute_pixel measures on, and the mode asks again when
        // speculation_measured says so (the later pixels of an image may be dearer).
        pool.measuring = true;
        c.speculating = true;
        return false;
    }
    if (pool.slot_count < pixels || pool.width != image.width) {
        stop_workers();  // none may still read the store being replaced
        std::free(pool.slots);
        std::free(pool.points);
        std::free(pool.index_of);
        std::free(pool.periodicity);
        pool.periodicity = nullptr;
        pool.periodicity_count = 0;
        // Slots are made free as their pixels are named, on the main thread (pages first read
        // and then written by several threads cost a flush of every thread's address cache
        // each); an index is checked against the point it names before use. Only the pages of
        // named pixels are touched (the kernel clears each on its first touch).
        pool.slots = static_cast<Slot*>(std::malloc(pixels * sizeof(Slot)));
        pool.points = static_cast<Point*>(std::malloc(pixels * sizeof(Point)));
        pool.index_of = static_cast<uint32_t*>(std::calloc(pixels, sizeof(uint32_t)));
        pool.slot_count = pool.slots && pool.points && pool.index_of ? pixels : 0;
        pool.width = image.width;
        if (pool.slot_count == 0) return false;
    }
    if (kind == Kind::STANDARD && pool.periodicity_count < pixels) {
        stop_workers();
        std::free(pool.periodicity);
        pool.periodicity = static_cast<Periodicity*>(std::malloc(pixels * sizeof(Periodicity)));
        pool.periodicity_count = pool.periodicity ? pixels : 0;
        if (!pool.periodicity) return false;
    }
    start_threads(threads);
    {
        // The last batch's workers finish their pixels before the store is used again.
        std::unique_lock<std::mutex> g(pool.lock);
        pool.stop.store(true);
        pool.idle.wait(g, [] { return pool.busy == 0; });
        // A worker copies the main thread's calc once a batch; 0 is the number of no batch.
        pool.batch = (pool.batch + 1) & 0x3FFFFFFF;
        if (pool.batch == 0) pool.batch = 1;
        pool.kind = kind;
        pool.lanes = lanes;
        // A worker's first claim and the main thread's own (for a pixel no worker has begun)
        // sized by the mean so far.
        const long mean = pool.iterations / std::max(pool.measured, 1L);
        pool.lane_chunk = (int)std::clamp(LANE_CLAIM_ITERATIONS / std::max(mean, 1L), 4L, 256L);
        pool.main_chunk = (int)std::clamp(LANE_CLAIM_ITERATIONS / 2 / std::max(mean, 1L), 4L, 64L);
        pool.snapshot = c;
        pool.named = pool.run_first = pool.taken_hints[0] = pool.taken_hints[1] = 0;
        pool.published.store(0, std::memory_order_relaxed);
        pool.naming_on_worker = false;
        pool.queue.clear();  // runs a stopped naming ended late
        pool.queued.store(0, std::memory_order_relaxed);
        for (auto& h : pool.row_hints) h = {};
        pool.stop.store(false);
    }
    c.speculating = true;
    return true;
}

void speculate(int col, int row) {
    // A naming worker names for the main thread's batch.
    const bool naming = is_worker ? pool.naming_on_worker : speculation_active();
    if (!naming || col < 0 || row < 0 || col >= image.width || row >= image.height) return;
    const size_t i = pool.named;
    if (i >= pool.slot_count) return;
    // No worker reads this slot before its run is published (under the lock).
    const Point point = (Point)((size_t)row * pool.width + col);
    pool.points[i] = point;
    pool.slots[i].state = SLOT_FREE;
    std::atomic_ref<uint32_t>(pool.index_of[point]).store((uint32_t)i, std::memory_order_relaxed);
    pool.named = i + 1;
}

void speculate_end_run(bool reset_each) {
    if (pool.named == pool.run_first) return;
    bool wake;
    {
        std::lock_guard<std::mutex> g(pool.lock);
        if (pool.stop.load()) {
            // The batch has ended (or its workers were stopped): nothing more is taken.
            pool.run_first = pool.named;
            return;
        }
        pool.queue.push_back(Run{pool.run_first, pool.named - pool.run_first, reset_each});
        pool.run_first = pool.named;
        pool.published.store(pool.named, std::memory_order_release);
        pool.queued.store((int)pool.queue.size(), std::memory_order_relaxed);
        // A worker still awake looks at the queue before it sleeps (under the lock), and a
        // worker that takes a run with more queued wakes the next: the main thread wakes one
        // only when the queue had no takers.
        wake = pool.waiting > 0 && pool.spinning == 0 && pool.queue.size() == 1;
    }
    if (wake) pool.work_ready.notify_one();
}

void stop_workers() {
    if (pool.threads.empty()) return;
    std::unique_lock<std::mutex> l(pool.lock);
    pool.stop.store(true);
    pool.idle.wait(l, [] { return pool.busy == 0; });
}

void speculation_stop() {
    Calc& c = calc;
    if (!c.speculating) return;
    c.speculating = false;
    if (pool.measuring) {
        pool.measuring = false;
        return;
    }
    std::lock_guard<std::mutex> l(pool.lock);
    pool.stop.store(true);
    pool.queue.clear();
    pool.queued.store(0, std::memory_order_relaxed);
    // A run begun but not ended is dropped (speculate_end_run sees the stop); a naming worker
    // ends at its next look at speculation_naming_stopped.
}

// A naming worker computes no pixels while it names: with fewer workers than this the others
// fell behind the main thread (2 workers: E and F took 15 to 30 % longer).
constexpr int MIN_NAMING_WORKERS = 4;

bool speculation_names_on_worker() {
    return speculation_active() && !pool.threads.empty() && thread_count() >= MIN_NAMING_WORKERS && !pool.stop.load();
}

static bool queue_job(void (*job)(), bool naming) {
    if (!speculation_names_on_worker() || pool.named != pool.run_first) return false;
    {
        std::lock_guard<std::mutex> g(pool.lock);
        if (pool.stop.load()) return false;
        if (naming) {
            pool.naming_on_worker = true;
            pool.naming_late = false;
            pool.naming_progress.store(0, std::memory_order_relaxed);
        }
        Run run;
        run.job = job;
        run.naming = naming;
        pool.queue.push_back(run);
        pool.queued.store((int)pool.queue.size(), std::memory_order_relaxed);
    }
    pool.work_ready.notify_one();
    return true;
}

bool speculate_on_worker(void (*naming)()) { return queue_job(naming, true); }

bool speculation_job(void (*job)()) { return queue_job(job, false); }

bool speculation_naming_stopped() { return pool.stop.load(std::memory_order_relaxed); }

void speculation_progress(int done) { pool.naming_progress.store(done, std::memory_order_release); }

void speculation_wait_progress(int done) {
    if (!speculation_active() || !pool.naming_on_worker || pool.naming_late || pool.stop.load()) return;
    if (pool.naming_progress.load(std::memory_order_acquire) >= done) return;
    // The naming is mostly well ahead; a worker that does not get to run for a while (a busy
    // machine) leaves the pixels to the main thread, which then computes them itself.
    using clock = std::chrono::steady_clock;
    const auto until = clock::now() + std::chrono::microseconds(NAMING_WAIT_US);
    for (int i = 0; pool.naming_progress.load(std::memory_order_acquire) < done; i++) {
        cpu_relax();
        if ((i & 63) == 63 && clock::now() >= until) {
            pool.naming_late = true;
            return;
        }
    }
}

void speculation_finish() {
    speculation_stop();
    stop_workers();
}

// The hint for a pixel of a row: the row's own, or the oldest given to it.
static size_t& row_hint(int row) {
    for (auto& h : pool.row_hints)
        if (h.row == row) return h.hint;
    auto& h = pool.row_hints[pool.row_next++ % std::size(pool.row_hints)];
    h = {row, 0};
    return h.hint;
}

bool speculated_ready(int col, int row) {
    if (!speculation_active()) return false;
    Slot* s = slot_of(col, row, row_hint(row));
    return s && load_state(*s) == SLOT_READY;
}

int speculated_result(int col, int row) {
    if (!speculation_active()) return -1;
    Slot* s = slot_of(col, row, row_hint(row));
    return s && load_state(*s) == SLOT_READY ? s->colour : -1;
}

int speculated_colour(int col, int row) {
    if (!speculation_active()) return -1;
    Slot* named = slot_of(col, row, row_hint(row));
    if (!named) return -1;
    Slot& s = *named;
    uint8_t st = load_state(s);
    if (st == SLOT_CLAIMED) st = wait_for(s);
    return st == SLOT_READY ? s.colour : -1;
}

void speculation_measure(long pixels, long iterations) {
    if (!calc.speculating || !pool.measuring || is_worker) return;
    pool.measured += pixels;
    pool.iterations += iterations;
}

bool speculation_measured() { return calc.speculating && pool.measuring && pool.measured >= MEASURED_PIXELS; }

bool speculation_active() { return calc.speculating && !pool.measuring; }

int speculated_pixel() {
    Calc& c = calc;
    if (pool.measuring) {
        const int colour = c.pixel_routine();
        pool.measured++;
        pool.iterations += std::labs(c.raw_iter);
        return colour;
    }
    Slot* named = slot_taken(c.cur_col, c.cur_row);
    if (!named) {
        // Not named: no worker computes it.
        const int colour = c.pixel_routine();
        pool.measured++;
        pool.iterations += std::labs(c.raw_iter);
        return colour;
    }
    Slot& s = *named;
    for (;;) {
        uint8_t st = load_state(s);
        if (st == SLOT_CLAIMED) st = wait_for(s);
        if (st == SLOT_READY) {
            if (holds(s)) return finish_stored(s);
            break;
        }
        if (st == SLOT_MAIN || st == SLOT_CLAIMED) break;
        // Free: no worker has got this far in its run (or to the run). On lanes the main
        // thread computes the pixels from here on itself, a few at once, as a worker would;
        // else it takes this one so that no worker starts it.
        if (pool.lanes && fast_batch_ready() && compute_here(s)) continue;
        if (claim(s, st, SLOT_MAIN)) break;
    }
    const int colour = c.pixel_routine();
    pool.measured++;
    pool.iterations += std::labs(c.raw_iter);
    return colour;
}

}  // namespace engine
