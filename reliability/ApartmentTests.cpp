// The DLL in a multi-threaded host: the module is registered "Apartment", so brokers and material
// objects live in several single-threaded apartments of one process at once, and calls reach
// them from other apartments through COM's proxies.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <utility>

#include "BrokerTestSupport.h"
#include "ComApartment.h"
#include "ComSubjects.h"
#include "MaterialTestSupport.h"
#include "ReliabilityTest.h"

namespace {

using brokertest::bstr;

// Create/release pairs per apartment: class factories, which cost little, and every
// kBrokerEvery-th time a broker and a material object, which load their type information. Enough
// for two threads on two cores to meet in the module's counters many times, bounded so the test
// stays within seconds under Wine.
constexpr int kPairsPerApartment = 500000;
constexpr int kBrokerEvery = 250;

// A thread that runs its work in a single-threaded apartment of its own.
class ApartmentThread {
public:
    explicit ApartmentThread(std::function<void()> work) : m_work(std::move(work))
    {
        m_thread = CreateThread(nullptr, 0, &ApartmentThread::run, this, 0, nullptr);
    }
    ApartmentThread(const ApartmentThread&) = delete;
    ApartmentThread& operator=(const ApartmentThread&) = delete;
    ~ApartmentThread()
    {
        join();
        if (m_thread) CloseHandle(m_thread);
    }

    bool started() const { return m_thread != nullptr; }
    bool finished() const { return !m_thread || WaitForSingleObject(m_thread, 0) == WAIT_OBJECT_0; }

    // Waits for the work's end, serving calls made into the caller's apartment meanwhile.
    void join()
    {
        DWORD index = 0;
        if (m_thread) CoWaitForMultipleHandles(0, INFINITE, 1, &m_thread, &index);
    }

private:
    static DWORD WINAPI run(void* self)
    {
        const ComApartment apartment;
        if (SUCCEEDED(apartment.result())) static_cast<ApartmentThread*>(self)->m_work();
        return 0;
    }

    std::function<void()> m_work;
    HANDLE m_thread = nullptr;
};

// What went wrong in an apartment thread, for the test's thread to report.
struct Outcome {
    std::atomic<int> failures{0};
    std::atomic<HRESULT> firstFailure{S_OK};

    void check(HRESULT hr)
    {
        if (hr == S_OK) return;
        HRESULT none = S_OK;
        firstFailure.compare_exchange_strong(none, hr);
        ++failures;
    }
};

// Objects made and released as a host's worker makes them; the first broker also resolves its
// package, so apartments meet in the process-wide table too.
void createAndRelease(Outcome& outcome)
{
    for (int i = 0; i < kPairsPerApartment; ++i) {
        ComPtr<IClassFactory> factory;
        HRESULT hr = testenv::callDllGetClassObject(CLSID_ThermoBroker, IID_IClassFactory,
                                                    factory.putVoid());
        outcome.check(hr);
        if (FAILED(hr)) return;
        if (i % kBrokerEvery != 0) continue;
        ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
        hr = factory->CreateInstance(nullptr, IID_ICapeThermoMaterialTemplate,
                                     materialTemplate.putVoid());
        outcome.check(hr);
        if (FAILED(hr)) return;
        if (i == 0) {
            ComPtr<IThermoBroker> broker;
            outcome.check(materialTemplate.queryInterface(IID_IThermoBroker, broker));
            if (broker) outcome.check(configureBroker(*broker.get()));
            ComPtr<IDispatch> package;
            if (broker) outcome.check(broker->GetPropertyPackage(package.put()));
        }
        ComPtr<IDispatch> material;
        outcome.check(materialTemplate->CreateMaterialObject(material.put()));
    }
}

// What a material object answers: its component ids, then a TP flash and the phases it leaves.
std::string flashAnswers(ICapeThermoMaterialObject& material)
{
    std::string text;
    Variant ids;
    HRESULT hr = material.get_ComponentIds(ids.get());
    text += "ids " + std::to_string(hr) + ":";
    if (SUCCEEDED(hr))
        for (const std::string& id : brokertest::stringsOf(*ids.get())) text += id + ",";
    Variant none;
    hr = material.CalcEquilibrium(bstr("TP").get(), *none.get());
    text += " flash " + std::to_string(hr);
    for (const char* phase : {"Vapor", "Liquid"}) {
        for (const char* property : {"fraction", "phaseFraction"}) {
            Variant all, values;
            hr = material.GetProp(bstr(property).get(), bstr(phase).get(), *all.get(), nullptr,
                                  bstr("mole").get(), values.get());
            text += std::string(" ") + phase + " " + property + " " + std::to_string(hr) + ":";
            if (SUCCEEDED(hr))
                for (double value : materialtest::doublesOf(*values.get()))
                    text += std::to_string(value) + ",";
        }
    }
    return text;
}

class ApartmentTest : public ReliabilityTest {};

// Lost updates of the module's lock count leave the module loaded for ever, or report it
// unloadable while an object lives: with a broker alive, never S_OK; once all is gone, S_OK.
TEST_F(ApartmentTest, ConcurrentApartmentsNeverLetTheModuleGoUnderALiveObject)
{
    ComPtr<IUnknown> keeper = testenv::createBroker();
    ASSERT_TRUE(keeper);
    Outcome first, second;
    int unloadableWhileAlive = 0;
    {
        ApartmentThread one([&] { createAndRelease(first); });
        ApartmentThread two([&] { createAndRelease(second); });
        ASSERT_TRUE(one.started() && two.started());
        // Asked as often as the workers leave a core free: the answer must never be S_OK.
        while (!one.finished() || !two.finished()) {
            if (testenv::callDllCanUnloadNow() == S_OK) ++unloadableWhileAlive;
            SwitchToThread();
        }
    }
    for (const Outcome* outcome : {&first, &second})
        EXPECT_EQ(0, outcome->failures.load())
            << "first failure " << std::hex << outcome->firstFailure.load();
    EXPECT_EQ(0, unloadableWhileAlive);
    EXPECT_EQ(S_FALSE, testenv::callDllCanUnloadNow());
    keeper.reset();
    EXPECT_TRUE(bothDllsUnloadable());
}

// The material object lives in this apartment; another apartment calls it through a proxy.
TEST_F(ApartmentTest, MaterialMarshalledToAnotherApartmentGivesTheSameResults)
{
    ComSubjects subjects;
    ComPtr<ICapeThermoMaterialObject> material;
    IDispatch* made = subjects.get(Subject::Material);
    ASSERT_TRUE(made);
    ASSERT_EQ(S_OK, made->QueryInterface(IID_ICapeThermoMaterialObject, material.putVoid()));
    IStream* marshalled = nullptr;
    ASSERT_EQ(S_OK, CoMarshalInterThreadInterfaceInStream(IID_ICapeThermoMaterialObject,
                                                          material.get(), &marshalled));

    HRESULT unmarshalled = E_FAIL;
    bool proxied = false;
    std::string there;
    ApartmentThread other([&] {
        ComPtr<ICapeThermoMaterialObject> proxy;
        unmarshalled = CoGetInterfaceAndReleaseStream(marshalled, IID_ICapeThermoMaterialObject,
                                                      proxy.putVoid());
        if (FAILED(unmarshalled)) return;
        proxied = proxy.get() != material.get();
        there = flashAnswers(*proxy.get());
    });
    ASSERT_TRUE(other.started());
    other.join();
    ASSERT_EQ(S_OK, unmarshalled);
    EXPECT_TRUE(proxied) << "the other apartment got the object itself, not a proxy";
    const std::string here = flashAnswers(*material.get());
    EXPECT_NE(std::string::npos, here.find("flash 0 ")) << here;
    EXPECT_EQ(here, there);
}

// A host that hands its broker to another thread and ends the thread that made it: the package
// registered by that apartment ended with it, and is resolved again once.
TEST_F(ApartmentTest, BrokerOutlivingTheApartmentThatResolvedItsPackageStillAnswers)
{
    IThermoBroker* handedOver = nullptr;
    HRESULT resolvedThere = E_FAIL;
    {
        ApartmentThread maker([&] {
            ComPtr<IThermoBroker> broker;
            resolvedThere = CoCreateInstance(CLSID_ThermoBroker, nullptr, CLSCTX_INPROC_SERVER,
                                             IID_IThermoBroker, broker.putVoid());
            if (SUCCEEDED(resolvedThere)) resolvedThere = configureBroker(*broker.get());
            ComPtr<IDispatch> package;
            if (SUCCEEDED(resolvedThere)) resolvedThere = broker->GetPropertyPackage(package.put());
            handedOver = broker.detach();
        });
        ASSERT_TRUE(maker.started());
    }  // the maker's apartment has ended
    ComPtr<IThermoBroker> broker(handedOver);
    ASSERT_EQ(S_OK, resolvedThere);

    ComPtr<IDispatch> first, second;
    ASSERT_EQ(S_OK, broker->GetPropertyPackage(first.put()));
    ComPtr<ICapeThermoPropertyPackage> package;
    ASSERT_EQ(S_OK, first.queryInterface(IID_ICapeThermoPropertyPackage, package));
    Variant properties;
    EXPECT_EQ(S_OK, package->GetPropList(properties.get()));
    // Resolved once: the next request finds the new registration.
    ASSERT_EQ(S_OK, broker->GetPropertyPackage(second.put()));
    ComPtr<IUnknown> firstIdentity, secondIdentity;
    ASSERT_EQ(S_OK, first.queryInterface(IID_IUnknown, firstIdentity));
    ASSERT_EQ(S_OK, second.queryInterface(IID_IUnknown, secondIdentity));
    EXPECT_EQ(firstIdentity.get(), secondIdentity.get());
}

}  // namespace
