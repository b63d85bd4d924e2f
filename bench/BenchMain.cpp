// make bench: what the material object, the broker and the reference package cost, each figure
// next to a floor measured in the same run (absolute times vary between machines and runs).
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BenchScenarios.h"
#include "CubicGasFlash.h"
#include "ComApartment.h"
#include "PropValueMap.h"
#include "Timing.h"

namespace {

// A figure's target ratio. The i686 build may be 15 % looser.
struct Target {
    // None leaves the target column empty, NotForOne says there why no ratio is judged, and Ratio
    // compares the measured ratio with the limit; the ratio field is read for that last kind only.
    enum class Kind { None, NotForOne, Ratio } kind = Kind::None;
    double ratio = 0;
};
constexpr Target kNoTarget{};
constexpr Target kNotForOne{Target::Kind::NotForOne, 0};
constexpr Target atMost(double ratio)
{
    return {Target::Kind::Ratio, ratio};
}
// Pointer size tells the architecture: with 4-byte pointers a target of 2.0 becomes 2.30, with
// 8-byte ones it stays 2.00.
constexpr double kArchitectureSlack = sizeof(void*) == 4 ? 1.15 : 1.0;

struct Row {
    std::string figure;
    PairedTiming timing;
    Target target;
};

// The verdict uses the unrounded limit and ratio, while the text rounds to two places: 1.15 with
// the 32-bit slack is 1.3225 and prints as 1.32, so a ratio of 1.322 is still met.
std::string targetText(const Row& row)
{
    switch (row.target.kind) {
    case Target::Kind::None: return "";
    case Target::Kind::NotForOne: return "none (N = 1)";
    case Target::Kind::Ratio: break;
    }
    const double limit = row.target.ratio * kArchitectureSlack;
    char text[32];
    std::snprintf(text, sizeof text, "<= %.2f %s", limit,
                  row.timing.ratio <= limit ? "met" : "missed");
    return text;
}

void print(const std::vector<Row>& rows)
{
    std::printf("| %-52s | %10s | %10s | %6s | %-14s |\n", "figure", "median ns", "floor ns",
                "ratio", "target");
    // Each run of dashes is its column's width plus the two spaces around it, 52 + 2 = 54 for the
    // figure; a new width must go into the header, the dashes and the row format together.
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(54, '-').c_str(), std::string(12, '-').c_str(),
                std::string(12, '-').c_str(), std::string(8, '-').c_str(),
                std::string(16, '-').c_str());
    for (const Row& row : rows)
        std::printf("| %-52s | %10.0f | %10.0f | %6.2f | %-14s |\n", row.figure.c_str(),
                    row.timing.nanoseconds, row.timing.floorNanoseconds, row.timing.ratio,
                    targetText(row).c_str());
}

SIZE_T privateBytes()
{
    // Zeroed first, so a failed query yields 0 rather than stray memory. cb holds the size of the
    // extended structure, which tells the function that PrivateUsage is wanted although the
    // pointer has the base type.
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof counters);
    // Wine leaves PrivateUsage at 0; its PagefileUsage counts the same committed private pages.
    return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

// The targets by N: explicit ids against their floor, VT_EMPTY ids against explicit ids,
// late-bound against early-bound.
struct PropertyTargets {
    Target explicitIds, allIds, lateBound;
};
PropertyTargets targetsFor(int n)
{
    // The default case serves N = 512, where just the late-bound ratio has a limit. A limit below
    // 1, such as 0.8, demands that VT_EMPTY ids cost less than explicit ones.
    switch (n) {
    case 1: return {kNotForOne, kNotForOne, kNotForOne};
    case 10: return {atMost(2.0), atMost(0.8), atMost(1.3)};
    case 100: return {atMost(1.5), atMost(0.6), atMost(1.2)};
    default: return {kNoTarget, kNoTarget, atMost(1.2)};
    }
}

void propertyCalls(BenchSession& session, std::vector<Row>& rows)
{
    for (const int n : {1, 10, 100, 512}) {
        // A new broker and material for each N. The constructor has already made both early-bound
        // calls succeed with either kind of ids, so the timed lambdas can ignore their results.
        StreamOfN s(session, n);
        const PropertyTargets targets = targetsFor(n);
        const std::string suffix = ", N = " + std::to_string(n);
        // given and setGiven serve twice: as the figure against the bare floor, and as the floor
        // for the VT_EMPTY and late-bound calls.
        const auto given = [&] { s.getProp(Ids::Given); };
        const auto setGiven = [&] { s.setProp(Ids::Given); };
        rows.push_back({"GetProp, explicit ids" + suffix,
                        timePaired(given, [&] { s.floorRead(Ids::Given); }), targets.explicitIds});
        // Against their own floor, VT_EMPTY ids are shown without a limit; their limit applies in
        // the next row, against the explicit call.
        rows.push_back({"GetProp, VT_EMPTY ids" + suffix,
                        timePaired([&] { s.getProp(Ids::All); }, [&] { s.floorRead(Ids::All); }),
                        n == 1 ? kNotForOne : kNoTarget});
        rows.push_back({"GetProp, VT_EMPTY ids vs explicit ids" + suffix,
                        timePaired([&] { s.getProp(Ids::All); }, given), targets.allIds});
        rows.push_back({"SetProp, explicit ids" + suffix,
                        timePaired(setGiven, [&] { s.floorWrite(Ids::Given); }),
                        targets.explicitIds});
        rows.push_back({"SetProp, VT_EMPTY ids" + suffix,
                        timePaired([&] { s.setProp(Ids::All); }, [&] { s.floorWrite(Ids::All); }),
                        n == 1 ? kNotForOne : kNoTarget});
        rows.push_back({"SetProp, VT_EMPTY ids vs explicit ids" + suffix,
                        timePaired([&] { s.setProp(Ids::All); }, setGiven), targets.allIds});
        rows.push_back({"late-bound GetProp vs early-bound" + suffix,
                        timePaired([&] { s.invokeGetProp(); }, given), targets.lateBound});
        rows.push_back({"late-bound SetProp vs early-bound" + suffix,
                        timePaired([&] { s.invokeSetProp(); }, setGiven), targets.lateBound});
    }
}

void equilibrium(TenComponentFlash& flash, std::vector<Row>& rows)
{
    // The same call is set against two floors. The callback floor adds the recorded callbacks to
    // the direct flash, so its ratio shows what remains on top of both.
    const auto through = [&] { flash.throughMaterial(); };
    rows.push_back({"CalcEquilibrium TP, 10 components, vs callback floor",
                    timePaired(through, [&] { flash.callbackFloor(); }), atMost(2.0)});
    rows.push_back({"CalcEquilibrium TP, 10 components, vs direct flash",
                    timePaired(through, [&] { flash.direct(); }), kNoTarget});
}

// The broker, the material object and COM may add 15 % to the thermodynamics' own flash.
constexpr Target kPlumbing = atMost(1.15);

void cubicFlashes(BenchSession& session, std::vector<Row>& rows)
{
    std::printf("\nPeng-Robinson TP flash of a 10-component natural gas, per flash:\n");
    std::printf("| %-36s | %12s | %12s | %11s | %11s |\n", "condition", "fugacity ev.",
                "stab. trials", "stab. iter.", "split iter.");
    for (const GasCondition& condition : kGasConditions) {
        CubicGasFlash flash(session, condition);
        // Counted before the timing starts, so the work per flash can be read beside the times
        // printed later for the same condition.
        const thermo::FlashStats stats = flash.statsPerFlash();
        std::printf("| %-36s | %12d | %12d | %11d | %11d |\n", condition.label,
                    stats.fugacityEvaluations, stats.stabilityTrials, stats.stabilityIterations,
                    stats.splitIterations);
        const auto direct = [&] { flash.direct(); };
        const std::string name = std::string("PR TP flash, gas ") + condition.label;
        rows.push_back({name + ", 0.9.3 material vs direct",
                        timePaired([&] { flash.through093(); }, direct), kPlumbing});
        rows.push_back({name + ", 1.1 material vs direct",
                        timePaired([&] { flash.through11(); }, direct), kPlumbing});
    }
    // Both sides call direct(), so this ratio compares two mixtures rather than the material
    // object with the bare flash.
    FourComponentFlash four;
    CubicGasFlash twoPhase(session, kGasConditions[0]);
    rows.push_back({"PR TP flash, iC4/nC4/nC5/nC6 vs the gas two-phase",
                    timePaired([&] { four.direct(); }, [&] { twoPhase.direct(); }), kNoTarget});
}

// Our material object given to a 1.1 package itself, against the bridge's view of a host's
// material: the floor is the package's flash with the bridge's least plumbing, without the
// material's own steps around it (the package found through the broker, the phases settled after
// the flash). No target: what counts is the ratio next to the same ratio of the build before
// (docs/PERFORMANCE.md).
void bridgedEquilibrium(BridgedFlash& flash, std::vector<Row>& rows)
{
    const auto view = [&] { flash.throughView(); };
    rows.push_back({"1.1 package flash TP, 1.1 call on our material vs view",
                    timePaired([&] { flash.direct11(); }, view), kNoTarget});
    rows.push_back({"1.1 package flash TP, 0.9.3 call on our material vs view",
                    timePaired([&] { flash.direct093(); }, view), kNoTarget});
}

void tableSizes(std::vector<Row>& rows)
{
    // A table filled with property0, property1 and so on, looked up in turn; next wraps after the
    // last name, so successive lookups go through all the keys instead of repeating one.
    struct Table {
        CPropValueMap map;
        std::vector<std::string> names;
        size_t next = 0;
        explicit Table(int keys)
        {
            for (int i = 0; i < keys; ++i) {
                names.push_back("property" + std::to_string(i));
                map.SetAt(names.back().c_str(), i);
            }
        }
        void lookup()
        {
            double value = 0;
            map.Lookup(names[next].c_str(), value);
            next = (next + 1) % names.size();
        }
    };
    // The floor for all three rows. The first row sets a 10-key table against another of the same
    // size, so a ratio away from 1 there shows the noise of the measurement.
    Table smallest(10);
    for (const int keys : {10, 100, 1000}) {
        Table table(keys);
        rows.push_back({"property table lookup, " + std::to_string(keys) + " keys vs 10 keys",
                        timePaired([&] { table.lookup(); }, [&] { smallest.lookup(); }),
                        kNoTarget});
    }
}

// Private bytes before and after `calls` calls, once `settle` calls have let pools and caches
// settle: what the calls leave behind.
void reportGrowth(const char* what, int settle, int calls, const std::function<void(int)>& call)
{
    // Both loops number their calls from 0. With mixedCall, which picks by i % 4, 10000 and
    // 1000000 calls give the four kinds equal shares, 250000 each in the second loop.
    for (int i = 0; i < settle; ++i) call(i);
    const SIZE_T before = privateBytes();
    for (int i = 0; i < calls; ++i) call(i);
    const SIZE_T after = privateBytes();
    // The sizes are widened to 64 bits to match the formats on either architecture, and subtracted
    // as signed numbers, so a shrinking process reports a negative growth.
    std::printf("%d %s: private bytes %llu before, %llu after, growth %lld bytes\n", calls, what,
                static_cast<unsigned long long>(before), static_cast<unsigned long long>(after),
                static_cast<long long>(after) - static_cast<long long>(before));
}

void memoryGrowth(BenchSession& session, BridgedFlash& bridged)
{
    StreamOfN stream(session, 10);
    std::printf("\n");
    reportGrowth("mixed calls (GetProp, SetProp, SetIndependentVar, GetIndependentVar)", 10000,
                 1000000, [&](int i) { stream.mixedCall(i); });
    // A flash through the material object, both versions in turn, must leave nothing behind.
    CubicGasFlash flash(session, kGasConditions[0]);
    // The comma runs both versions in each call, so 2000 calls make 4000 flashes.
    reportGrowth("Peng-Robinson flashes through the material object (0.9.3 and 1.1 each)", 200,
                 2000, [&](int) { flash.through093(), flash.through11(); });
    reportGrowth("1.1 CalcEquilibrium TP through our material with the bridged 1.1 package", 1000,
                 20000, [&](int) { bridged.direct11(); });
}

}  // namespace

// The apartment is declared first and so destroyed last, after the session and the flashes with
// their COM pointers. The session must be ready before a scenario is built, since scenarios create
// their objects from the DLLs it registers. Figures gather in rows and are printed together after
// the timing; the memory runs follow, so their million calls don't precede a timed figure.
int main()
{
    const ComApartment apartment;
    if (FAILED(apartment.result())) return 1;
    BenchSession session;
    if (!session.ready()) {
        std::printf("set-up failed: %s\n", session.error().c_str());
        return 1;
    }
    TenComponentFlash flash(session);
    std::printf("The reference package's calls back into the material object during one "
                "CalcEquilibrium TP (values each):\n%s\n",
                flash.callbackList().c_str());
    std::vector<Row> rows;
    propertyCalls(session, rows);
    equilibrium(flash, rows);
    cubicFlashes(session, rows);
    BridgedFlash bridged(session);
    bridgedEquilibrium(bridged, rows);
    tableSizes(rows);
    std::printf("Each ratio is the median of %d per-pair ratios (floor batch, figure batch); "
                "targets are this architecture's.\n",
                kPairs);
    print(rows);
    memoryGrowth(session, bridged);
    return 0;
}
