// A small timing harness. A figure and its floor are timed in alternating batches (floor batch,
// figure batch, floor batch, ...) and the ratio of each pair is taken; the median of those
// ratios is the figure's ratio. The batches are short (calibrated to about 0.1 ms after a
// warm-up), so that most pairs run within one time slice of the scheduler and both halves of a
// pair see the same machine; a pair hit by a preemption is an outlier the median drops. On a
// loaded machine this repeats far better than two medians of long batches timed apart.
#pragma once
#include <functional>

struct PairedTiming {
    double nanoseconds;       // median per call of the figure
    double floorNanoseconds;  // median per call of the floor
    double ratio;             // median of the per-pair ratios figure / floor
};

inline constexpr int kPairs = 201;

PairedTiming timePaired(const std::function<void()>& figure, const std::function<void()>& floor,
                        int pairs = kPairs, double batchMilliseconds = 0.1);
