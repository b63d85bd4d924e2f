// 100000 random operations on brokers and material objects, checked against a model of what must
// follow from them: each object's reference count (every AddRef and Release answers the count the
// model expects), which package files exist, how each broker is configured, and which objects of
// either DLL are alive (DllCanUnloadNow of both). The sequence is seeded and so the same on every
// run. At the end every reference is given back: both DLLs must be unloadable and no BSTR or
// SAFEARRAY may be left.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "AllocationSpy.h"
#include "BrokerTestSupport.h"
#include "ReliabilityTest.h"
#include "ServerTestEnv.h"

namespace {

using brokertest::bstr;

// Drives live COM objects and a plain-data model side by side: an operation picks a target the
// test still holds, makes the call and compares the answer with the model. Brokers and materials
// sit in two maps; a material records its broker's id, so its end also lowers that broker's
// predicted count. Configuration calls set flags in the broker's entry, which later decide whether
// a package resolves and whether the reference DLL may unload. The fixture's setup comes first,
// then the random operations, then the release of what is left, and only then the leak checks.
constexpr size_t kMaxBrokers = 6;
constexpr size_t kMaxMaterials = 40;
const char* const kComponents[] = {"methane", "ethane", "propane", "n-butane"};
const char* const kPackageFiles[] = {"Default", "Alpha", "Beta"};
// The order matters: resolve() uses the second entry, by index, as the one name that resolves
// stand-alone. "Missing" resolves through neither server in the model.
const char* const kPropertyPackages[] = {"Ideal", "Orvex.IdealPropertyPackage.1", "Missing"};
constexpr char kStandAlone[] = "StandAlone.PropertyPackages";
constexpr char kReferenceServer[] = "Orvex.ReferenceThermoSystem.1";

// The test holds its references through `object`, and the last of them through `handle`, the
// interface it calls the object's methods through.
struct BrokerModel {
    IUnknown* object = nullptr;
    IThermoBroker* handle = nullptr;
    LONG held = 2;      // references the test holds
    int materials = 0;  // live material objects it made: each holds one reference
    int components = 0;
    std::string propertyPackage;
    bool standAlone = false;
    bool resolved = false;      // its package is registered in the Global Interface Table
    bool serverObject = false;  // it holds a thermo system object of the reference DLL
    // With held 2 and 3 live materials this gives 5. It can stay above zero after held reaches 0;
    // the entry then stays in the map, kept alive by its materials alone.
    LONG count() const { return held + materials; }
};

// Nothing but the test is expected to hold a material, so held is its whole count. The two
// starting references come from the creating call and from the QueryInterface for handle.
struct MaterialModel {
    IUnknown* object;
    ICapeThermoMaterialObject* handle;
    int broker;
    LONG held = 2;
};

// What the model expects a load to bring back. The choice of property server is not part of it, so
// a load leaves standAlone as it was.
struct SavedPackage {
    int components;
    std::string propertyPackage;
};

bool sameIgnoringCase(const std::string& a, const char* b)
{
    return _stricmp(a.c_str(), b) == 0;
}

class LifecycleRun {
public:
    explicit LifecycleRun(unsigned seed) : m_random(seed)
    {
        // The fixture saved "Default" with the subjects' configuration.
        m_files["Default"] = {3, "Ideal"};
    }

    void run(size_t operations)
    {
        const struct {
            const char* name;
            int weight;
            void (LifecycleRun::*operation)();
        } kOperations[] = {
            {"create a broker", 4, &LifecycleRun::createBroker},
            {"AddRef", 10, &LifecycleRun::addRef},
            {"Release", 14, &LifecycleRun::release},
            {"QueryInterface", 14, &LifecycleRun::queryInterface},
            {"material object from the template", 6, &LifecycleRun::createFromTemplate},
            {"material object from a material object", 4, &LifecycleRun::createFromMaterial},
            {"Duplicate", 4, &LifecycleRun::duplicate},
            {"resolve the package", 6, &LifecycleRun::resolve},
            {"name a property package", 5, &LifecycleRun::namePropertyPackage},
            {"set the component ids", 6, &LifecycleRun::setComponents},
            {"set the phase ids", 3, &LifecycleRun::setPhases},
            {"choose the property server", 3, &LifecycleRun::chooseServer},
            {"save a package", 3, &LifecycleRun::save},
            {"load a package", 4, &LifecycleRun::load},
            {"delete a package", 2, &LifecycleRun::remove},
            {"count the components", 6, &LifecycleRun::countComponents},
            {"DllCanUnloadNow", 2, &LifecycleRun::checkUnload},
        };
        // The weights are relative and add up to 96, so AddRef with its 10 comes up in about 10.4%
        // of the draws.
        std::vector<int> weights;
        for (const auto& op : kOperations) weights.push_back(op.weight);
        std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
        // An ASSERT inside an operation returns only from that operation, so the loop has to look
        // for a fatal failure itself. A failed EXPECT lets the run go on.
        for (size_t i = 0; i < operations && !::testing::Test::HasFatalFailure(); ++i) {
            const auto& op = kOperations[pick(m_random)];
            m_step = std::to_string(i) + ": " + op.name;
            (this->*op.operation)();
            ++m_counts[op.name];
        }
    }

    // Gives back every reference the test holds, materials first.
    void releaseEverything()
    {
        m_step = "the end";
        while (!m_materials.empty()) {
            // The id is copied and looked up afresh in each round, because the release of the last
            // reference erases the entry.
            const int id = m_materials.begin()->first;
            while (m_materials.count(id)) releaseMaterial(id);
        }
        // With the materials gone, a broker still in the map has held above zero, since one kept
        // only by materials was erased with the last of them. So releaseBroker does not meet a
        // null handle here.
        while (!m_brokers.empty()) {
            const int id = m_brokers.begin()->first;
            while (m_brokers.count(id)) releaseBroker(id);
        }
        checkUnload();
    }

    // Operations as drawn (one that cannot be made, as a creation beyond the limits, makes a
    // release or a creation of what it needs instead), then the objects made.
    void report() const
    {
        for (const auto& [name, count] : m_counts) std::printf("  %7zu  %s\n", count, name.c_str());
        std::printf("  brokers made: %zu, material objects made: %zu\n", m_brokersMade,
                    m_materialsMade);
    }

private:
    // One of the objects the test holds a reference to; -1 when there is none.
    template <class Map>
    int pickHeld(const Map& objects)
    {
        // Brokers with held at 0 are skipped, because their handle is already null. The ids are
        // gathered in map order, so the same draws pick the same objects.
        std::vector<int> ids;
        for (const auto& [id, object] : objects)
            if (object.held > 0) ids.push_back(id);
        if (ids.empty()) return -1;
        return ids[std::uniform_int_distribution<size_t>(0, ids.size() - 1)(m_random)];
    }
    int heldBroker() { return pickHeld(m_brokers); }
    int material() { return pickHeld(m_materials); }
    bool coin() { return std::uniform_int_distribution<int>(0, 1)(m_random) == 1; }
    template <size_t N>
    const char* oneOf(const char* const (&names)[N])
    {
        return names[std::uniform_int_distribution<size_t>(0, N - 1)(m_random)];
    }

    void expectCount(LONG expected, ULONG answered)
    {
        EXPECT_EQ(static_cast<ULONG>(expected), answered) << "reference count, step " << m_step;
    }

    IThermoBroker* brokerInterface(int id) { return m_brokers.at(id).handle; }
    ICapeThermoMaterialObject* materialInterface(int id) { return m_materials.at(id).handle; }

    // --- creation ---

    void createBroker()
    {
        // Brokers the test has let go but materials keep alive still count towards the limit.
        if (m_brokers.size() >= kMaxBrokers) return release();
        CLSID clsid;
        ASSERT_EQ(S_OK, CLSIDFromProgID(L"Orvex.Quorvix", &clsid));
        IUnknown* created = nullptr;
        ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                         reinterpret_cast<void**>(&created)))
            << m_step;
        IThermoBroker* handle = nullptr;
        ASSERT_EQ(S_OK,
                  created->QueryInterface(IID_IThermoBroker, reinterpret_cast<void**>(&handle)));
        ++m_brokersMade;
        // The entry is made only after both calls have succeeded; its default held of 2 stands for
        // created and handle.
        BrokerModel& b = m_brokers[m_nextId++];
        b.object = created;
        b.handle = handle;
    }

    // A new material object from `make` (which answers through its out pointer) on broker id.
    template <class Make>
    void adoptMaterial(int brokerId, Make make, HRESULT expected = S_OK)
    {
        IDispatch* created = nullptr;
        const HRESULT hr = make(&created);
        // A wrong result is reported but not fatal: an unexpected success is still entered in the
        // model, so its references are given back later.
        EXPECT_EQ(expected, hr) << m_step;
        if (FAILED(hr)) {
            EXPECT_EQ(nullptr, created) << m_step;
            return;
        }
        ICapeThermoMaterialObject* handle = nullptr;
        EXPECT_EQ(S_OK, created->QueryInterface(IID_ICapeThermoMaterialObject,
                                                reinterpret_cast<void**>(&handle)));
        m_materials[m_nextId++] = {created, handle, brokerId};
        ++m_materialsMade;
        // The new material holds its broker, so the broker's predicted count rises by one: from 2
        // to 3 for a fresh broker.
        ++m_brokers.at(brokerId).materials;
    }

    void createFromTemplate()
    {
        if (m_materials.size() >= kMaxMaterials) return release();
        const int id = heldBroker();
        if (id < 0) return createBroker();
        // This extra reference lasts only until the function returns, so the model does not count
        // it.
        ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
        ASSERT_EQ(S_OK, m_brokers.at(id).object->QueryInterface(IID_ICapeThermoMaterialTemplate,
                                                                materialTemplate.putVoid()));
        adoptMaterial(id,
                      [&](IDispatch** out) { return materialTemplate->CreateMaterialObject(out); });
    }

    void createFromMaterial()
    {
        if (m_materials.size() >= kMaxMaterials) return release();
        const int id = material();
        if (id < 0) return createFromTemplate();
        // The new object belongs to the broker of its source. The test may no longer hold that
        // broker itself; the source material keeps it alive.
        adoptMaterial(m_materials.at(id).broker, [&](IDispatch** out) {
            return materialInterface(id)->CreateMaterialObject(out);
        });
    }

    void duplicate()
    {
        if (m_materials.size() >= kMaxMaterials) return release();
        const int id = material();
        if (id < 0) return createFromTemplate();
        adoptMaterial(m_materials.at(id).broker,
                      [&](IDispatch** out) { return materialInterface(id)->Duplicate(out); });
    }

    // --- references ---

    void addRef()
    {
        if (coin()) {
            const int id = heldBroker();
            if (id < 0) return;
            BrokerModel& b = m_brokers.at(id);
            ++b.held;
            expectCount(b.count(), b.object->AddRef());
        } else {
            const int id = material();
            if (id < 0) return;
            MaterialModel& m = m_materials.at(id);
            ++m.held;
            expectCount(m.held, m.object->AddRef());
        }
    }

    void release()
    {
        const int brokerId = heldBroker();
        const int materialId = material();
        // The coin is tossed only when both kinds are available. With one kind that one is
        // released, and with neither nothing happens.
        if (materialId >= 0 && (brokerId < 0 || coin()))
            releaseMaterial(materialId);
        else if (brokerId >= 0)
            releaseBroker(brokerId);
    }

    // The last reference goes through the handle.
    template <class Handle>
    ULONG releaseOne(IUnknown* object, Handle*& handle, LONG& held)
    {
        // When held goes from 2 to 1, the pointer in object stays usable because handle keeps the
        // object alive, and addRef still calls through it. At 0 the handle is cleared in the model
        // before its Release runs.
        if (--held > 0) return object->Release();
        return std::exchange(handle, nullptr)->Release();
    }

    void releaseBroker(int id)
    {
        BrokerModel& b = m_brokers.at(id);
        // Computed before releaseOne lowers held. With held 1 and 2 materials the answer must be 2
        // and the entry stays; only a count of 0 erases it.
        const LONG expected = b.count() - 1;
        expectCount(expected, releaseOne(b.object, b.handle, b.held));
        if (b.count() == 0) m_brokers.erase(id);
    }

    void releaseMaterial(int id)
    {
        MaterialModel& m = m_materials.at(id);
        // Copied now because m refers into the map and is invalid once the entry is erased.
        const int brokerId = m.broker;
        const LONG expected = m.held - 1;
        expectCount(expected, releaseOne(m.object, m.handle, m.held));
        if (m.held > 0) return;
        m_materials.erase(id);
        BrokerModel& b = m_brokers.at(brokerId);
        // The dying material gives back its reference to the broker. If the test had already
        // dropped its own, materials going from 1 to 0 ends the broker as well.
        --b.materials;
        if (b.count() == 0) m_brokers.erase(brokerId);
    }

    void queryInterface()
    {
        struct Query {
            const IID* iid;
            bool answered;
        };
        if (coin()) {
            const int id = heldBroker();
            if (id < 0) return;
            const Query queries[] = {{&IID_IUnknown, true},
                                     {&IID_IDispatch, true},
                                     {&IID_IThermoBroker, true},
                                     {&IID_ICapeIdentification, true},
                                     {&IID_ICapeThermoMaterialTemplate, true},
                                     {&IID_ISupportErrorInfo, true},
                                     {&IID_ICapeThermoMaterialObject, true}};
            // The bound 6 is the last index of the seven rows above and must follow any change to
            // the table.
            const Query& q = queries[std::uniform_int_distribution<size_t>(0, 6)(m_random)];
            // Comparing addresses works because the table stores this very address. The query is
            // handled apart because it yields a new object with its own count, which queryOne's
            // arithmetic on the broker would not fit.
            if (q.iid == &IID_ICapeThermoMaterialObject) return materialFromBroker(id);
            queryOne(m_brokers.at(id).object, *q.iid, q.answered, m_brokers.at(id).count());
        } else {
            const int id = material();
            if (id < 0) return;
            const Query queries[] = {{&IID_IUnknown, true},
                                     {&IID_IDispatch, true},
                                     {&IID_ICapeThermoMaterialObject, true},
                                     {&IID_ICapeIdentification, true},
                                     {&IID_ISupportErrorInfo, true},
                                     {&IID_IThermoBroker, false},
                                     {&IID_ICapeThermoMaterialTemplate, false}};
            const Query& q = queries[std::uniform_int_distribution<size_t>(0, 6)(m_random)];
            queryOne(m_materials.at(id).object, *q.iid, q.answered, m_materials.at(id).held);
        }
    }

    // An answered query adds one reference, given back through the pointer it handed out.
    void queryOne(IUnknown* object, REFIID iid, bool answered, LONG count)
    {
        // Starts non-null, so that the check below shows that a refused query really cleared the
        // pointer.
        IUnknown* out = object;
        const HRESULT hr = object->QueryInterface(iid, reinterpret_cast<void**>(&out));
        EXPECT_EQ(answered ? S_OK : E_NOINTERFACE, hr) << m_step;
        if (!answered) {
            EXPECT_EQ(nullptr, out) << m_step;
            return;
        }
        // QueryInterface added one reference and this AddRef another: from a count of 3 the
        // answers are 5, 4 and 3. The test's own references keep the object alive past the last
        // Release.
        expectCount(count + 2, out->AddRef());
        expectCount(count + 1, out->Release());
        expectCount(count, out->Release());
    }

    // Asked for a material object, the broker loads "Default" and makes one.
    void materialFromBroker(int id)
    {
        if (m_materials.size() >= kMaxMaterials) return release();
        // Without the file the query must answer E_FAIL and the modelled configuration stays. With
        // it, a mere query changes the broker's components and package name, so the load is
        // applied to the model too.
        const bool exists = m_files.count("Default") != 0;
        if (exists) applyLoad("Default", m_brokers.at(id));
        adoptMaterial(
            id,
            [&](IDispatch** out) {
                return m_brokers.at(id).object->QueryInterface(IID_ICapeThermoMaterialObject,
                                                               reinterpret_cast<void**>(out));
            },
            exists ? S_OK : E_FAIL);
    }

    // --- configuration ---

    void resolve()
    {
        const int id = heldBroker();
        if (id < 0) return;
        BrokerModel& b = m_brokers.at(id);
        // Once resolved, a broker stays so whichever server is chosen later, so both branches test
        // the flag first.
        if (b.standAlone) {
            if (!b.resolved) b.resolved = b.propertyPackage == kPropertyPackages[1];
        } else {
            // Set even when the name does not resolve: asking the reference server for "Missing"
            // fails, yet leaves a live object in that DLL, which checkUnload() then expects.
            b.serverObject = true;
            if (!b.resolved) b.resolved = sameIgnoringCase(b.propertyPackage, "Ideal");
        }
        ComPtr<IDispatch> package;
        const HRESULT hr = brokerInterface(id)->GetPropertyPackage(package.put());
        EXPECT_EQ(b.resolved, SUCCEEDED(hr)) << m_step << " " << b.propertyPackage;
    }

    // Both flags fall together: the broker is expected to let go of the package and of the server
    // object, so the reference DLL can unload unless another broker uses it.
    void invalidate(BrokerModel& b) { b.resolved = b.serverObject = false; }

    void namePropertyPackage()
    {
        const int id = heldBroker();
        if (id < 0) return;
        BrokerModel& b = m_brokers.at(id);
        const char* name = oneOf(kPropertyPackages);
        EXPECT_EQ(S_OK, brokerInterface(id)->SetPropertyPackageName(bstr(name).get())) << m_step;
        // Naming the current package again changes nothing, so the component list and a resolved
        // package survive. A different name, compared with case, empties the list and drops the
        // package.
        if (b.propertyPackage == name) return;
        b.propertyPackage = name;
        b.components = 0;
        invalidate(b);
    }

    void setComponents()
    {
        const int id = heldBroker();
        if (id < 0) return;
        brokertest::Strings ids;
        // Each id is in or out by its own coin, so the list has 0 to 4 entries in a fixed order.
        // An empty list must be accepted too.
        for (const char* component : kComponents)
            if (coin()) ids.push_back(component);
        Variant list;
        brokertest::makeStringList(ids, list, coin());
        EXPECT_EQ(S_OK, brokerInterface(id)->SetComponentIds(*list.get())) << m_step;
        // Only the number of ids is modelled. A new list leaves a resolved package in place.
        m_brokers.at(id).components = static_cast<int>(ids.size());
    }

    void setPhases()
    {
        const int id = heldBroker();
        if (id < 0) return;
        Variant list;
        brokertest::makeStringList(
            coin() ? brokertest::Strings{"Vapor", "Liquid"} : brokertest::Strings{"Vapor"}, list);
        // The phases have no part in the model, so only the result of the call is checked.
        EXPECT_EQ(S_OK, brokerInterface(id)->SetPhaseIds(*list.get())) << m_step;
    }

    // Changing the server leaves a resolved package in use.
    void chooseServer()
    {
        const int id = heldBroker();
        if (id < 0) return;
        const bool standAlone = coin();
        EXPECT_EQ(S_OK, brokerInterface(id)->SetPropertyServer(
                            bstr(standAlone ? kStandAlone : kReferenceServer).get()))
            << m_step;
        // serverObject is left alone too: a broker switched to stand-alone keeps the reference DLL
        // busy until invalidate().
        m_brokers.at(id).standAlone = standAlone;
    }

    void save()
    {
        const int id = heldBroker();
        if (id < 0) return;
        const char* name = oneOf(kPackageFiles);
        EXPECT_EQ(S_OK, brokerInterface(id)->SavePackage(bstr(name).get())) << m_step;
        // The files are shared by the brokers, so a save replaces what another broker stored under
        // the same name.
        m_files[name] = {m_brokers.at(id).components, m_brokers.at(id).propertyPackage};
    }

    // A load that names another property package drops the resolved one.
    void applyLoad(const std::string& name, BrokerModel& b)
    {
        // at() throws for a name without a file, so the callers check that it exists first.
        const SavedPackage& saved = m_files.at(name);
        b.components = saved.components;
        // The comparison must come before the name is overwritten. A broker on "Ideal" with 2
        // components that loads {3, "Ideal"} ends with 3 components and keeps its resolved
        // package.
        if (b.propertyPackage != saved.propertyPackage) invalidate(b);
        b.propertyPackage = saved.propertyPackage;
    }

    void load()
    {
        const int id = heldBroker();
        if (id < 0) return;
        const char* name = oneOf(kPackageFiles);
        // A failed load must leave the broker's configuration as it was; a later component count
        // would show a difference.
        const bool exists = m_files.count(name) != 0;
        EXPECT_EQ(exists ? S_OK : E_FAIL, brokerInterface(id)->LoadPackage(bstr(name).get()))
            << m_step;
        if (exists) applyLoad(name, m_brokers.at(id));
    }

    void remove()
    {
        const int id = heldBroker();
        if (id < 0) return;
        const char* name = oneOf(kPackageFiles);
        // Deleting a package that does not exist must succeed as well; erase() then does nothing.
        EXPECT_EQ(S_OK, brokerInterface(id)->DeletePackage(bstr(name).get())) << m_step;
        m_files.erase(name);
    }

    // Through a material object when there is one: it asks its broker.
    void countComponents()
    {
        // No component count is -1, so a call that leaves the value unwritten fails the
        // comparison.
        LONG count = -1;
        const int materialId = material();
        if (materialId >= 0) {
            EXPECT_EQ(S_OK, materialInterface(materialId)->GetNumComponents(&count)) << m_step;
            // The broker's entry is there even when the test no longer holds the broker, because a
            // live material keeps it in the map.
            EXPECT_EQ(m_brokers.at(m_materials.at(materialId).broker).components, count) << m_step;
            return;
        }
        const int id = heldBroker();
        if (id < 0) return;
        EXPECT_EQ(S_OK, brokerInterface(id)->GetComponentCount(&count)) << m_step;
        EXPECT_EQ(m_brokers.at(id).components, count) << m_step;
    }

    void checkUnload()
    {
        bool serverObjects = false;
        // resolved counts by itself, because a package resolved stand-alone keeps the reference
        // DLL busy without a server object.
        for (const auto& [id, b] : m_brokers) serverObjects |= b.resolved || b.serverObject;
        // Materials need no test of their own: while one lives, its broker's entry remains, even
        // with held at 0.
        EXPECT_EQ(m_brokers.empty() ? S_OK : S_FALSE, testenv::callDllCanUnloadNow()) << m_step;
        EXPECT_EQ(serverObjects ? S_FALSE : S_OK, servertest::callDllCanUnloadNow()) << m_step;
    }

    // One generator serves the choice of operation, target and arguments, so an extra draw
    // anywhere changes the rest of the sequence.
    std::mt19937 m_random;
    std::map<int, BrokerModel> m_brokers;
    std::map<int, MaterialModel> m_materials;
    std::map<std::string, SavedPackage> m_files;
    std::map<std::string, size_t> m_counts;
    std::string m_step;
    // Brokers and materials take their ids from this one counter, and an id is not used again
    // after its object is gone.
    int m_nextId = 0;
    size_t m_brokersMade = 0;
    size_t m_materialsMade = 0;
};

class LifecycleTest : public ReliabilityTest {
protected:
    void SetUp() override
    {
        ReliabilityTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // tested here before counting starts.
        if (HasFatalFailure()) return;
        countAllocations();
    }
};

TEST_F(LifecycleTest, RandomOperationsMatchTheModel)
{
    constexpr size_t operations = 100000;
    // Read after SetUp, so that BSTRs and SAFEARRAYs already live by then are not taken for leaks.
    const long allocationsBefore = allocationspy::live();
    LifecycleRun run(20261215);
    run.run(operations);
    // Must come before the two checks below, since objects still held would keep the DLLs from
    // unloading.
    run.releaseEverything();
    EXPECT_TRUE(bothDllsUnloadable());
    EXPECT_EQ(allocationsBefore, allocationspy::live()) << "BSTRs or SAFEARRAYs left behind";
    std::printf("%zu operations:\n", operations);
    run.report();
}

}  // namespace
