// A million mixed calls on one broker, its material object and its package, drawn at random (with
// a fixed seed) as a long flowsheet run makes them: state set and read most, then flashes,
// property calculations, constants, lists, late-bound calls, calls that fail, and now and then a
// new material object. After a warm-up the process's private bytes may grow by less than 1 MB
// over the whole run, and every BSTR and SAFEARRAY made must have been freed.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "AllocationSpy.h"
#include "BrokerTestSupport.h"
#include "ComSubjects.h"
#include "MaterialTestSupport.h"
#include "ProcessMemory.h"
#include "ReliabilityTest.h"

namespace {

using brokertest::bstr;

constexpr SIZE_T kMegabyte = 1 << 20;
constexpr size_t kCalls = 1000000;
// Calls made before the baseline is read, so that memory filled once and then kept does not count
// as growth.
constexpr size_t kWarmUpCalls = 20000;
// Each sample makes kCalls / kSamples = 100000 calls. The division is whole, so a count that does
// not divide kCalls would lose the remainder.
constexpr int kSamples = 10;

// The arguments the calls use, made once.
struct Arguments {
    Bstr temperature = bstr("temperature"), overall = bstr("Overall"), vapor = bstr("Vapor"),
         fraction = bstr("fraction"), enthalpy = bstr("enthalpy"), mole = bstr("mole"),
         mixture = bstr("Mixture"), pure = bstr("Pure"), tp = bstr("TP"), unknownFlash = bstr("XY"),
         unknownProperty = bstr("unknownProperty"), description = bstr("A description"),
         names = bstr("name");
    Variant none, stateNames, stateValues, feed, properties, phases, constants, components;

    // Names and values pair up by position: Temperature with 250.0, Pressure with 1.0e6.
    Arguments()
    {
        brokertest::makeStringList({"Temperature", "Pressure"}, stateNames);
        materialtest::makeDoubles({250.0, 1.0e6}, stateValues);
        materialtest::makeDoubles({0.5, 0.3, 0.2}, feed);
        brokertest::makeStringList({"enthalpy", "fugacityCoefficient"}, properties);
        brokertest::makeStringList({"Vapor", "Liquid"}, phases);
        brokertest::makeStringList({"molecularWeight"}, constants);
        brokertest::makeStringList({"methane", "propane"}, components);
    }
};

using Call = std::function<HRESULT()>;

// A call, how often it is drawn relative to the others, and the answer it must give.
struct SoakCall {
    const char* label;
    int weight;
    HRESULT expected;
    Call call;
    // Raised by runCalls only; the first pass in list order calls the functions directly and is
    // not counted.
    size_t made = 0;
};

// The returned calls hold plain pointers to the broker and the material and a reference to the
// arguments, without taking COM references. All three must therefore outlive the list.
std::vector<SoakCall> soakCalls(IThermoBroker& broker, ICapeThermoMaterialObject& material,
                                const Arguments& a)
{
    const VARIANT none = *a.none.get();
    // Wraps a call with a VARIANT result: each run gets a fresh one, which goes out of scope once
    // the HRESULT is known, so that no result is carried into the next call.
    auto output = [](const std::function<HRESULT(VARIANT*)>& get) {
        return [get] {
            Variant result;
            return get(result.get());
        };
    };
    // The same for calls that hand out an object: the ComPtr drops the new reference as soon as
    // the call has answered.
    auto object = [](const std::function<HRESULT(IDispatch**)>& make) {
        return [make] {
            ComPtr<IDispatch> made;
            return make(made.put());
        };
    };
    auto text = [](const std::function<HRESULT(BSTR*)>& get) {
        return [get] {
            Bstr result;
            return get(result.put());
        };
    };
    ICapeThermoMaterialObject* m = &material;
    IThermoBroker* b = &broker;
    // The order counts, because the test first runs the list once from top to bottom. State and
    // feed are set before the flash, the flash comes before the reads of its results, and CalcProp
    // before the read of enthalpy. A new entry belongs after the ones whose results it needs.
    return {
        {"SetIndependentVar", 100, S_OK,
         [=, &a] { return m->SetIndependentVar(*a.stateNames.get(), *a.stateValues.get()); }},
        {"SetProp fraction", 100, S_OK,
         [=, &a] {
             return m->SetProp(a.fraction.get(), a.overall.get(), none, nullptr, a.mole.get(),
                               *a.feed.get());
         }},
        {"CalcEquilibrium TP", 40, S_OK,
         [=, &a] { return m->CalcEquilibrium(a.tp.get(), *a.properties.get()); }},
        {"GetProp temperature", 100, S_OK, output([=, &a](VARIANT* r) {
             return m->GetProp(a.temperature.get(), a.overall.get(), none, nullptr, nullptr, r);
         })},
        {"GetProp vapour fraction", 100, S_OK, output([=, &a](VARIANT* r) {
             return m->GetProp(a.fraction.get(), a.vapor.get(), none, nullptr, a.mole.get(), r);
         })},
        {"CalcProp", 40, S_OK,
         [=, &a] { return m->CalcProp(*a.properties.get(), *a.phases.get(), a.mixture.get()); }},
        {"GetProp enthalpy", 100, S_OK, output([=, &a](VARIANT* r) {
             return m->GetProp(a.enthalpy.get(), a.vapor.get(), none, a.mixture.get(), a.mole.get(),
                               r);
         })},
        {"GetProp component names", 30, S_OK, output([=, &a](VARIANT* r) {
             return m->GetProp(a.names.get(), a.overall.get(), *a.components.get(), a.pure.get(),
                               nullptr, r);
         })},
        {"GetComponentConstant", 30, S_OK, output([=, &a](VARIANT* r) {
             return m->GetComponentConstant(*a.constants.get(), *a.components.get(), r);
         })},
        {"GetIndependentVar", 60, S_OK,
         output([=, &a](VARIANT* r) { return m->GetIndependentVar(*a.stateNames.get(), r); })},
        {"get_ComponentIds", 60, S_OK, output([=](VARIANT* r) { return m->get_ComponentIds(r); })},
        {"AvailableProps", 30, S_OK, output([=](VARIANT* r) { return m->AvailableProps(r); })},
        {"GetPropList", 30, S_OK, output([=](VARIANT* r) { return m->GetPropList(r); })},
        {"Duplicate", 2, S_OK, object([=](IDispatch** made) { return m->Duplicate(made); })},
        {"CreateMaterialObject", 2, S_OK,
         object([=](IDispatch** made) { return m->CreateMaterialObject(made); })},
        {"GetPropertyPackage", 30, S_OK,
         object([=](IDispatch** made) { return b->GetPropertyPackage(made); })},
        {"GetComponentIds", 60, S_OK, output([=](VARIANT* r) { return b->GetComponentIds(r); })},
        {"SetPackageDescription", 30, S_OK,
         [=, &a] { return b->SetPackageDescription(a.description.get()); }},
        {"GetPackageName", 30, S_OK, text([=](BSTR* r) { return b->GetPackageName(r); })},
        {"GetProp of an unknown property", 20, E_FAIL, output([=, &a](VARIANT* r) {
             // Failing calls are part of the mix: E_FAIL is the expected answer here, and anything
             // left allocated on the error path would show in the totals.
             return m->GetProp(a.unknownProperty.get(), a.overall.get(), none, nullptr, nullptr, r);
         })},
        {"CalcEquilibrium of an unknown flash type", 20, static_cast<HRESULT>(0x80040509),
         [=, &a] { return m->CalcEquilibrium(a.unknownFlash.get(), none); }},
        {"GetProp late-bound", 40, S_OK,
         [=, &a] {
             // Looks the method up by name on each run, as a late-bound caller may, so
             // GetIDsOfNames is exercised along with Invoke.
             DISPID id = 0;
             LPOLESTR name = const_cast<LPOLESTR>(L"GetProp");
             HRESULT hr = m->GetIDsOfNames(IID_NULL, &name, 1, 0, &id);
             if (FAILED(hr)) return hr;
             // Invoke takes positional arguments in reverse: args[4] is the property, args[3] the
             // phase, and args[2] to args[0], left empty, are the component ids, calculation type
             // and basis.
             VARIANT args[5];  // last first
             for (VARIANT& arg : args) VariantInit(&arg);
             args[4].vt = args[3].vt = VT_BSTR;
             // The strings are only borrowed from the shared arguments, so args must not be passed
             // to VariantClear, which would free them while later calls still need them.
             args[4].bstrVal = a.temperature.get();
             args[3].bstrVal = a.overall.get();
             DISPPARAMS params = {args, nullptr, 5, 0};
             Variant result;
             return m->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result.get(), nullptr,
                              nullptr);
         }},
    };
}

// Makes count calls drawn from the list; fails the test at the first unexpected answer.
void runCalls(std::vector<SoakCall>& calls, std::mt19937& random, size_t count)
{
    // Weights keep the order of calls, so the number drawn is also the index into it. They add up
    // to 1054: a weight of 100 is drawn about 95000 times in a million, a weight of 2 about 1900
    // times.
    std::vector<int> weights;
    for (const SoakCall& c : calls) weights.push_back(c.weight);
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    for (size_t i = 0; i < count; ++i) {
        SoakCall& c = calls[pick(random)];
        const HRESULT hr = c.call();
        ++c.made;
        if (hr != c.expected) {
            ADD_FAILURE() << "call " << i << ", " << c.label << ": HRESULT 0x" << std::hex << hr;
            // ADD_FAILURE is not fatal and does not stop the test; callers notice it through
            // HasFailure().
            return;
        }
    }
    // Clears the thread's COM error object, since one left by a failing call would stay alive and
    // could distort what the caller measures next.
    SetErrorInfo(0, nullptr);
}

class SoakTest : public ReliabilityTest {
protected:
    void SetUp() override
    {
        ReliabilityTest::SetUp();
        if (HasFatalFailure()) return;
        // googletest skips the test body after a fatal failure in SetUp, so nothing is measured
        // while oleaut32 caches strings.
        countAllocations();
    }
};

// The growth measured below means something only if the counter follows the heap.
TEST_F(SoakTest, PrivateBytesFollowTheHeap)
{
    const SIZE_T before = privateBytes();
    constexpr SIZE_T size = 4 * kMegabyte;
    char* block = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, size));
    ASSERT_NE(nullptr, block);
    // One write in each 4096-byte step, 1024 in all, makes the block resident. A counter of
    // resident memory, as read under Wine, would miss untouched pages.
    for (SIZE_T i = 0; i < size; i += 4096) block[i] = 1;
    const SIZE_T grown = privateBytes();
    HeapFree(GetProcessHeap(), 0, block);
    // Asks for 3 of the 4 MB, which leaves room for other memory the process gives back meanwhile.
    EXPECT_GE(grown, before + 3 * kMegabyte) << "before " << before << ", after " << grown;
}

TEST_F(SoakTest, MillionCallsLeaveNothingBehind)
{
    // Made before the first reading and alive until after the last, so its own strings and arrays
    // cancel out of the comparison.
    Arguments arguments;
    const long allocationsAtStart = allocationspy::live();
    {
        // The inner scope releases the calls, the broker and the subjects before the checks at the
        // end, which need both DLLs without living objects.
        ComSubjects subjects;
        IDispatch* material = subjects.get(Subject::Material);
        ASSERT_TRUE(material);
        ComPtr<IThermoBroker> broker;
        ASSERT_EQ(
            S_OK,
            subjects.get(Subject::Broker)->QueryInterface(IID_IThermoBroker, broker.putVoid()));
        std::vector<SoakCall> calls =
            soakCalls(*broker.get(), *static_cast<ICapeThermoMaterialObject*>(material), arguments);
        // One generator serves the warm-up and all samples, so each sample continues the sequence
        // and does not repeat the one before.
        std::mt19937 random(20261215);

        // In list order first: every later read then finds what it reads.
        for (const SoakCall& c : calls) ASSERT_EQ(c.expected, c.call()) << c.label;
        runCalls(calls, random, kWarmUpCalls);
        // The table printed at the end then covers the measured calls alone and adds up to kCalls
        // in a full run.
        for (SoakCall& c : calls) c.made = 0;
        const long allocationsBefore = allocationspy::live();
        const SIZE_T bytesBefore = privateBytes();
        const ULONGLONG started = GetTickCount64();
        // SIZE_T is unsigned long on i686 and unsigned long long on x86_64: printed as the wider.
        std::printf("private bytes after %zu warm-up calls: %llu\n", kWarmUpCalls,
                    static_cast<unsigned long long>(bytesBefore));
        for (int sample = 1; sample <= kSamples && !HasFailure(); ++sample) {
            runCalls(calls, random, kCalls / kSamples);
            // Subtracted as signed numbers because memory can also shrink, which in SIZE_T would
            // wrap round to a huge growth.
            const long long growth =
                static_cast<long long>(privateBytes()) - static_cast<long long>(bytesBefore);
            std::printf("  after %7zu calls, %6llu ms: %+lld bytes, %ld live task allocations\n",
                        sample * (kCalls / kSamples), GetTickCount64() - started, growth,
                        allocationspy::live() - allocationsBefore);
        }
        for (const SoakCall& c : calls) std::printf("  %7zu  %s\n", c.made, c.label);
        const SIZE_T bytesAfter = privateBytes();
        // Adding the allowance to the baseline avoids an unsigned subtraction: a fall from 50 MB
        // to 49 MB passes, as 49 is below 51.
        EXPECT_LT(bytesAfter, bytesBefore + kMegabyte)
            << "private bytes grew from " << bytesBefore << " to " << bytesAfter;
        EXPECT_EQ(allocationsBefore, allocationspy::live()) << "BSTRs or SAFEARRAYs left behind";
    }
    EXPECT_TRUE(bothDllsUnloadable());
    EXPECT_EQ(allocationsAtStart, allocationspy::live());
}

}  // namespace
