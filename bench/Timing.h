// A small timing harness: each figure is the median over repetitions of a batch whose size is
// calibrated to last a few milliseconds, after a warm-up batch.
#pragma once
#include <functional>

// Median nanoseconds per call of op.
double medianNanoseconds(const std::function<void()>& op, int repetitions = 15,
                         double batchMilliseconds = 5.0);
