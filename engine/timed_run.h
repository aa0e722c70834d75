// The benchmark timer wrapped around every calculation, decode and encode.
#pragma once

namespace engine {

enum TimedKind : int { TIMED_CALC = 0, TIMED_DECODE = 1, TIMED_ENCODE = 2 };

// Runs the routine, keeps its time in hundredths (calc_time_last) and appends a line to
// "bench" when timing is on. Returns the routine's result.
int timed_run(int kind, int (*routine)());
extern long calc_time_last;

}  // namespace engine
