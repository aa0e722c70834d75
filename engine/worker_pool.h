// Pixels computed ahead on worker threads. A drawing mode names the pixels it is going to compute,
// in its own order; the workers compute them on their own copies of calc, and compute_pixel on
// the main thread takes each result from the store, making the polls the pixel routine would have
// made and plotting it, so a calculation polls, plots and stops exactly as on one thread.
#pragma once

namespace engine {

constexpr int MAX_THREADS = 1024;

// The threads that compute pixels ("threads=", run_opts.threads): 0 one for every core, 1
// everything on the main thread as before. The count in effect, 1 or more.
int thread_count();
bool on_worker_thread();

// check_interrupt on a worker: counts the poll for the main thread to make; -1 when the
// workers are told to stop (the pixel is abandoned).
int worker_poll();

// Speculation for the current work entry: true when its pixels may be computed ahead (a pixel
// routine whose pixels depend only on their place and the periodicity start, more than one
// thread, pixels worth handing over); it starts a new batch of results. While the pixels are
// being measured (the first ones of an image, or too cheap so far) it is false, and
// speculation_measured is true whenever the mode may ask again and name the rest.
bool speculation_measured();
// A batch is running: the pixels named go to the workers.
bool speculation_active();
bool speculation_start();
// Name the next pixel of the current run. A run is computed in order on one worker; its first
// pixel starts periodicity checking afresh. With `reset_each`, every pixel does (as guessing).
void speculate(int col, int row);
void speculate_end_run(bool reset_each);
// Whether the current batch may name on a worker (enough workers compute besides).
bool speculation_names_on_worker();
// A mode's naming run on a worker thread, the batch's next run: `naming` names with speculate
// and speculate_end_run (nothing else names while it runs), reading nothing the main thread
// writes meanwhile, marks how far it got with speculation_progress (a measure of the mode's
// own, rising), and ends early when speculation_naming_stopped. The main thread may look only
// at the runs ended. False when speculation_names_on_worker is false (the mode names on the main
// thread).
bool speculate_on_worker(void (*naming)());
bool speculation_naming_stopped();
// Another job of the mode's on a worker, in the order of the runs, under the same condition: it
// must touch nothing the main thread uses before the next batch begins (which waits for it, or
// drops it unbegun).
bool speculation_job(void (*job)());
void speculation_progress(int done);
// On the main thread: wait until the naming worker's progress reaches `done` (or it has ended,
// or has kept the main thread waiting too long: the pixels not named yet are computed here).
void speculation_wait_progress(int done);
// End speculation: drop what is queued, nothing of the batch is used after. The workers finish
// their current pixels on their own (the next batch waits for them).
void speculation_stop();
// The same, and wait for the workers: nothing runs on them afterwards (the end of a work entry,
// before the main thread changes what they read).
void speculation_finish();
// The workers abandon their pixels at their next poll and take no more (the orbit display is
// about to change, or an event is pending); the main thread computes what is left.
void stop_workers();

// The colour of a speculated pixel once it is computed, waiting for it; -1 when it is not in
// the store of this batch (not named, abandoned or taken by the main thread).
int speculated_colour(int col, int row);
// Whether a named pixel's result is ready (without waiting).
bool speculated_ready(int col, int row);
// Its colour when it is ready, else -1 (without waiting).
int speculated_result(int col, int row);

// Pixels the main thread computed in a batch of its own while speculation measures (they
// count towards the mean that decides).
void speculation_measure(long pixels, long iterations);

// compute_pixel of a speculating entry: cur_col and cur_row are set.
int speculated_pixel();

// Results taken from the store since the program started (diagnostics and tests).
long pixels_from_workers();
// Pixels the workers computed in batches on vector lanes since the program started (taken or not).
long lane_pixels_of_workers();

// Pixels are handed to the workers only while the image's pixels take at least this many
// iterations of the fast routine on average (a third of that of the standard loop), measured
// over the first pixels of the image on the main thread: 0 always (for tests, after the first
// pixels), negative the usual value.
void set_speculation_threshold(int mean_iterations);

}  // namespace engine
