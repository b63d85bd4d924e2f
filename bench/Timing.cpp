/*
 * Measures two operations with the performance counter and reduces the samples to medians. Each
 * operation first gets its own number of calls per batch, then the batches are run in pairs and
 * divided by their call counts to give nanoseconds per call.
 */
#include "Timing.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

double secondsPerTick()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1.0 / static_cast<double>(frequency.QuadPart);
}

double batchSeconds(const std::function<void()>& op, long calls)
{
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (long i = 0; i < calls; ++i) op();
    QueryPerformanceCounter(&end);
    // Computed once, and after the end of the batch has been read, so the frequency query stays
    // out of the measured interval.
    static const double tick = secondsPerTick();
    return static_cast<double>(end.QuadPart - start.QuadPart) * tick;
}

// Calls per batch so that one batch lasts at least the given time; ends with a warm-up batch.
long calibratedCalls(const std::function<void()>& op, double batchMilliseconds)
{
    // Doubles until the batch is long enough: at 1 µs per call and 0.1 ms, 64 calls are too short
    // and 128 are kept. The cap of 2^26 ends the search for an operation too quick to measure.
    long calls = 1;
    while (batchSeconds(op, calls) < batchMilliseconds / 1000.0 && calls < (1L << 26)) calls *= 2;
    batchSeconds(op, calls);
    return calls;
}

// Takes a copy because nth_element reorders it, and needs at least one value. For 201 values it
// returns index 100, the true middle; for an even count, the upper of the two middle ones.
double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace

PairedTiming timePaired(const std::function<void()>& figure, const std::function<void()>& floor,
                        int pairs, double batchMilliseconds)
{
    const long floorCalls = calibratedCalls(floor, batchMilliseconds);
    const long figureCalls = calibratedCalls(figure, batchMilliseconds);
    std::vector<double> floorNs, figureNs, ratios;
    for (int p = 0; p < pairs; ++p) {
        floorNs.push_back(batchSeconds(floor, floorCalls) * 1e9 / static_cast<double>(floorCalls));
        figureNs.push_back(batchSeconds(figure, figureCalls) * 1e9 /
                           static_cast<double>(figureCalls));
        ratios.push_back(figureNs.back() / floorNs.back());
    }
    return {median(figureNs), median(floorNs), median(ratios)};
}
