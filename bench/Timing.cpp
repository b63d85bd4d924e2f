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
    static const double tick = secondsPerTick();
    return static_cast<double>(end.QuadPart - start.QuadPart) * tick;
}

}  // namespace

double medianNanoseconds(const std::function<void()>& op, int repetitions, double batchMilliseconds)
{
    long calls = 1;
    while (batchSeconds(op, calls) < batchMilliseconds / 1000.0 && calls < (1L << 26)) calls *= 2;
    batchSeconds(op, calls);  // warm-up
    std::vector<double> perCall;
    for (int r = 0; r < repetitions; ++r)
        perCall.push_back(batchSeconds(op, calls) * 1e9 / static_cast<double>(calls));
    std::nth_element(perCall.begin(), perCall.begin() + perCall.size() / 2, perCall.end());
    return perCall[perCall.size() / 2];
}
