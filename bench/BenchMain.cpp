// make bench: what the material object, the broker and the reference package cost, each figure
// next to a floor measured in the same run (absolute times vary between machines and runs).
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchScenarios.h"
#include "ComApartment.h"
#include "Flash.h"
#include "PropValueMap.h"
#include "Timing.h"

namespace {

struct Row {
    std::string figure;
    double nanoseconds;
    double floorNanoseconds;  // 0: no floor, the figure stands alone
};

void print(const std::vector<Row>& rows)
{
    std::printf("| %-52s | %12s | %12s | %7s |\n", "figure", "median ns", "floor ns", "ratio");
    std::printf("|%s|%s|%s|%s|\n", std::string(54, '-').c_str(), std::string(14, '-').c_str(),
                std::string(14, '-').c_str(), std::string(9, '-').c_str());
    for (const Row& row : rows) {
        if (row.floorNanoseconds > 0)
            std::printf("| %-52s | %12.0f | %12.0f | %7.2f |\n", row.figure.c_str(),
                        row.nanoseconds, row.floorNanoseconds,
                        row.nanoseconds / row.floorNanoseconds);
        else
            std::printf("| %-52s | %12.1f | %12s | %7s |\n", row.figure.c_str(), row.nanoseconds,
                        "", "");
    }
}

SIZE_T privateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof counters);
    // Wine leaves PrivateUsage at 0; its PagefileUsage counts the same committed private pages.
    return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

void propertyCalls(BenchSession& session, std::vector<Row>& rows)
{
    for (const int n : {1, 10, 100, 512}) {
        StreamOfN stream(session, n);
        const double readFloor = medianNanoseconds([&] { stream.floorRead(); });
        const double writeFloor = medianNanoseconds([&] { stream.floorWrite(); });
        const std::string suffix = ", N = " + std::to_string(n);
        rows.push_back({"GetProp, explicit ids" + suffix,
                        medianNanoseconds([&] { stream.getProp(false); }), readFloor});
        rows.push_back({"GetProp, explicit ids, vs floor with id conversion" + suffix,
                        medianNanoseconds([&] { stream.getProp(false); }),
                        medianNanoseconds([&] { stream.floorReadWithIds(); })});
        rows.push_back({"GetProp, VT_EMPTY ids" + suffix,
                        medianNanoseconds([&] { stream.getProp(true); }), readFloor});
        rows.push_back({"SetProp, explicit ids" + suffix,
                        medianNanoseconds([&] { stream.setProp(false); }), writeFloor});
        rows.push_back({"SetProp, VT_EMPTY ids" + suffix,
                        medianNanoseconds([&] { stream.setProp(true); }), writeFloor});
        const double earlyGet = medianNanoseconds([&] { stream.getProp(false); });
        const double earlySet = medianNanoseconds([&] { stream.setProp(false); });
        rows.push_back({"late-bound GetProp vs early-bound" + suffix,
                        medianNanoseconds([&] { stream.invokeGetProp(); }), earlyGet});
        rows.push_back({"late-bound SetProp vs early-bound" + suffix,
                        medianNanoseconds([&] { stream.invokeSetProp(); }), earlySet});
    }
}

void equilibrium(BenchSession& session, std::vector<Row>& rows)
{
    TenComponentFlash flash(session);
    const double direct = medianNanoseconds([&] { flash.direct(); });
    rows.push_back({"CalcEquilibrium TP, 10 components, vs direct flash",
                    medianNanoseconds([&] { flash.throughMaterial(); }), direct});
}

void tableSizes(std::vector<Row>& rows)
{
    double smallest = 0;
    for (const int keys : {10, 100, 1000}) {
        CPropValueMap table;
        std::vector<std::string> names;
        for (int i = 0; i < keys; ++i) {
            names.push_back("property" + std::to_string(i));
            table.SetAt(names.back().c_str(), i);
        }
        size_t next = 0;
        double value = 0;
        const double lookup = medianNanoseconds([&] {
            table.Lookup(names[next].c_str(), value);
            next = (next + 1) % names.size();
        });
        if (keys == 10) smallest = lookup;
        rows.push_back({"property table lookup, " + std::to_string(keys) + " keys vs 10 keys",
                        lookup, smallest});
    }
}

void memoryGrowth(BenchSession& session)
{
    StreamOfN stream(session, 10);
    for (int i = 0; i < 10000; ++i) stream.mixedCall(i);  // pools and caches settle first
    const SIZE_T before = privateBytes();
    constexpr int kCalls = 1000000;
    for (int i = 0; i < kCalls; ++i) stream.mixedCall(i);
    const SIZE_T after = privateBytes();
    std::printf("\n%d mixed calls (GetProp, SetProp, SetIndependentVar, GetIndependentVar): "
                "private bytes %llu before, %llu after, growth %lld bytes\n",
                kCalls, static_cast<unsigned long long>(before),
                static_cast<unsigned long long>(after),
                static_cast<long long>(after) - static_cast<long long>(before));
}

}  // namespace

int main()
{
    const ComApartment apartment;
    if (FAILED(apartment.result())) return 1;
    BenchSession session;
    if (!session.ready()) {
        std::printf("set-up failed: %s\n", session.error().c_str());
        return 1;
    }
    std::vector<Row> rows;
    propertyCalls(session, rows);
    equilibrium(session, rows);
    tableSizes(rows);
    print(rows);
    memoryGrowth(session);
    return 0;
}
