/*
 * Calls each method of a table with good arguments, then again with one parameter at a time
 * replaced by a bad one, and checks that the call left nothing changed, malformed or leaked. A
 * first unchecked pass warms up caches; after it, each case builds its own subjects and arguments,
 * applies the replacement, makes the call and inspects results while they are alive. Leak checks
 * follow once they are destroyed, so the inner scopes matter.
 */
#include "BatteryRunner.h"

#include <gtest/gtest.h>

#include <functional>

#include "AllocationSpy.h"
#include "CallWatch.h"
#include "ReliabilityTest.h"

// A bad argument for one parameter: puts itself into the arguments; false when it cannot.
struct BatteryRunner::Replacement {
    std::string label;
    std::function<bool(Args&, size_t, ComSubjects&)> apply;
};

namespace {

// The query uses the method's own IID because the stored call later casts this IUnknown straight
// to that interface.
ComPtr<IUnknown> targetOf(const Method& m, ComSubjects& subjects)
{
    ComPtr<IUnknown> target;
    if (IDispatch* subject = subjects.get(m.subject)) {
        EXPECT_EQ(S_OK, subject->QueryInterface(m.iid, target.putVoid())) << m.name;
    }
    return target;
}

}  // namespace

BatteryRunner::BatteryRunner(BadArguments bad, bool countAllocations)
    : m_bad(std::move(bad)), m_countAllocations(countAllocations),
      m_heldReferences(badvalues::heldObject().references())
{
}

std::vector<BatteryRunner::Replacement> BatteryRunner::replacementsFor(Kind kind) const
{
    std::vector<Replacement> r;
    switch (kind) {
    case Kind::Text:
        for (const badvalues::BadText& t : m_bad.texts)
            r.push_back({t.label, [bad = t.text](Args& a, size_t i, ComSubjects&) {
                             a.replaceText(i, bad);
                             return true;
                         }});
        return r;
    case Kind::Value:
    case Kind::ValueInOut:
        // The VARIANT is captured bitwise, so it still refers to the shared table's data and must
        // not be cleared.
        for (const badvalues::BadValue& v : m_bad.values)
            r.push_back({v.label, [bad = v.value](Args& a, size_t i, ComSubjects&) {
                             return a.replaceValue(i, bad);
                         }});
        break;
    case Kind::Object:
        if (!m_bad.objectsAndPointers) return r;
        r.push_back({"NULL object", [](Args& a, size_t i, ComSubjects&) {
                         a.replaceObject(i, nullptr);
                         return true;
                     }});
        r.push_back({"an object that is not a material", [](Args& a, size_t i, ComSubjects&) {
                         a.replaceObject(i, &badvalues::heldObject());
                         return true;
                     }});
        r.push_back({"the broker", [](Args& a, size_t i, ComSubjects& s) {
                         a.replaceObject(i, s.get(Subject::Broker));
                         return true;
                     }});
        return r;
    default: break;
    }
    // Value has no pointer to withhold, but ValueInOut does: with three bad values, Value gets
    // three replacements and ValueInOut four.
    if (kind != Kind::Value && m_bad.objectsAndPointers)
        r.push_back({"NULL pointer", [](Args& a, size_t i, ComSubjects&) {
                         a.passNullPointer(i);
                         return true;
                     }});
    return r;
}

size_t BatteryRunner::run(const std::vector<Method>& methods)
{
    // What a first call caches for the life of the process is not a leak.
    for (const Method& m : methods) {
        ComSubjects subjects;
        if (ComPtr<IUnknown> target = targetOf(m, subjects)) {
            Args args(m.params, subjects);
            m.call(*target.get(), args);
        }
    }
    SetErrorInfo(0, nullptr);

    size_t calls = 0;
    for (const Method& m : methods) {
        // A method with one text parameter and four bad texts makes 1 + 4 = 5 calls.
        calls += runCase(m, "every argument good", nullptr, 0);
        for (size_t i = 0; i < m.params.size(); ++i)
            for (const Replacement& bad : replacementsFor(m.params[i].kind))
                calls +=
                    runCase(m, "argument " + std::to_string(i + 1) + ": " + bad.label, &bad, i);
    }
    return calls;
}

bool BatteryRunner::runCase(const Method& m, const std::string& what, const Replacement* bad,
                            size_t index)
{
    const std::string label = m.name + ", " + what;
    SCOPED_TRACE(label);
    // Read before the subjects exist, so that whatever they and the arguments allocate must be
    // gone again at the end.
    const long allocationsBefore = allocationspy::live();
    {
        ComSubjects subjects;
        ComPtr<IUnknown> target = targetOf(m, subjects);
        if (!target) return false;
        Args args(m.params, subjects);
        // A bad value that cannot be copied into an [in, out] slot drops the case, which is then
        // not counted.
        if (bad && !bad->apply(args, index, subjects)) return false;
        // Taken after the replacement, so only the call itself can make a difference.
        const std::string stateBefore = subjects.state();
        HRESULT hr;
        {
            CallWatch watch(label);
            hr = m.call(*target.get(), args);
        }
        if (FAILED(hr)) {
            EXPECT_EQ(stateBefore, subjects.state()) << "a failing call changed what is stored";
        }
        // A bad argument may be accepted or refused; only the good call has a set result.
        if (!bad) {
            EXPECT_EQ(m.good, hr) << "the good call";
        }
        if (FAILED(hr)) {
            EXPECT_EQ("", args.writtenOnFailure()) << std::hex << "HRESULT 0x" << hr;
        } else {
            EXPECT_EQ("", args.malformedOnSuccess());
        }
        EXPECT_EQ("", args.changedInput());
    }
    // An error object left on the thread by a failing method would outlive the case and disturb
    // the unload and allocation checks below.
    SetErrorInfo(0, nullptr);
    EXPECT_TRUE(bothDllsUnloadable());
    // The constructor's count is the baseline for all cases, so a reference leaked or released
    // once too often shows up here.
    EXPECT_EQ(m_heldReferences, badvalues::heldObject().references());
    if (m_countAllocations) {
        EXPECT_EQ(allocationsBefore, allocationspy::live()) << "BSTRs or SAFEARRAYs left behind";
    }
    return true;
}
