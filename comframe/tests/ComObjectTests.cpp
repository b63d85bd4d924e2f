// The object frame: one identity across tables, reference counts, the interface table and
// ISupportErrorInfo read from it, and creation that leaves nothing behind when it fails.
#include <gtest/gtest.h>

#include "ComPtr.h"
#include "FrameTestObject.h"
#include "ModuleLock.h"

namespace {

// Must stay out of CFrameTestObject::interfaces(), because the refusal checks below rely on no
// table answering it.
const IID kForeignIid = {0x76543210, 0x89ab, 0xcdef, {8, 7, 6, 5, 4, 3, 2, 1}};

// Every interface the object hands out.
const IID* const kAnswered[] = {&IID_IUnknown, &IID_IDispatch, &IID_ICapeThermoSystem,
                                &IID_ICapeIdentification, &IID_ISupportErrorInfo};

// Each test begins with one reference, held as the object's IUnknown, and must give back what it
// adds. TearDown drops that reference, so a leaked one shows up in any test as an object not
// destroyed and a module still in use.
class ComObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, CFrameTestObject::create(IID_IUnknown, m_object.putVoid(), m_probe));
    }
    void TearDown() override
    {
        m_object.reset();
        EXPECT_TRUE(m_probe.destroyed);
        EXPECT_TRUE(moduleIsUnused());
    }

    // The answer keeps the raw pointer of the table asked for. It is typed IUnknown only because
    // every COM table begins with those three methods, so get() can tell tables apart.
    ComPtr<IUnknown> table(REFIID iid)
    {
        ComPtr<IUnknown> answered;
        EXPECT_EQ(S_OK, m_object->QueryInterface(iid, answered.putVoid()));
        return answered;
    }

    // Declared before m_object so that it is destroyed after it: the object's destructor writes to
    // the probe.
    CFrameTestObject::Probe m_probe;
    ComPtr<IUnknown> m_object;
};

TEST_F(ComObjectTest, EveryTableAnswersEveryInterfaceWithOneIdentity)
{
    // All 25 pairs are tried, since each table has its own QueryInterface entry. COM fixes only
    // the IUnknown pointer as the identity, so that is what gets compared.
    for (const IID* from : kAnswered) {
        ComPtr<IUnknown> source = table(*from);
        for (const IID* to : kAnswered) {
            ComPtr<IUnknown> reached;
            ASSERT_EQ(S_OK, source->QueryInterface(*to, reached.putVoid()));
            ComPtr<IUnknown> identity;
            ASSERT_EQ(S_OK, reached->QueryInterface(IID_IUnknown, identity.putVoid()));
            EXPECT_EQ(m_object.get(), identity.get());
        }
    }
}

TEST_F(ComObjectTest, IDispatchIsThePrimaryTable)
{
    EXPECT_EQ(table(IID_IDispatch).get(), table(IID_ICapeThermoSystem).get());
    EXPECT_NE(table(IID_IDispatch).get(), table(IID_ICapeIdentification).get());
}

TEST_F(ComObjectTest, RefusedQueriesFromEveryTable)
{
    for (const IID* from : kAnswered) {
        ComPtr<IUnknown> source = table(*from);
        // A non-null start value proves that the refusal itself cleared the pointer.
        void* marker = reinterpret_cast<void*>(0x1234);
        EXPECT_EQ(E_NOINTERFACE, source->QueryInterface(kForeignIid, &marker));
        EXPECT_EQ(nullptr, marker);
        EXPECT_EQ(E_POINTER, source->QueryInterface(IID_IUnknown, nullptr));
    }
}

TEST_F(ComObjectTest, OneCountAcrossTables)
{
    ComPtr<IUnknown> identification = table(IID_ICapeIdentification);
    ComPtr<IUnknown> support = table(IID_ISupportErrorInfo);
    // m_object, identification and support hold one each.
    EXPECT_EQ(4u, identification->AddRef());
    // The raw calls are paired by hand across tables: 3 holders become 4 and 5, then go back to 4
    // and 3. The two resets leave 1, the fixture's own, so the object must still be alive.
    EXPECT_EQ(5u, support->AddRef());
    EXPECT_EQ(4u, m_object->Release());
    EXPECT_EQ(3u, identification->Release());
    identification.reset();
    support.reset();
    EXPECT_FALSE(m_probe.destroyed);
    EXPECT_FALSE(moduleIsUnused());
}

TEST_F(ComObjectTest, SupportErrorInfoAnswersFromTheTable)
{
    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(S_OK, m_object.queryInterface(IID_ISupportErrorInfo, support));
    // The first three answers follow the flag in each interfaces() row; the last two IIDs have no
    // row there.
    const struct {
        const IID* iid;
        HRESULT expected;
    } rows[] = {
        {&IID_IDispatch, S_OK},
        {&IID_ICapeThermoSystem, S_OK},
        {&IID_ICapeIdentification, S_FALSE},
        {&IID_IUnknown, S_FALSE},
        {&kForeignIid, S_FALSE},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.expected, support->InterfaceSupportsErrorInfo(*row.iid));
}

TEST(ComObjectCreation, FailuresLeaveNothingAlive)
{
    const struct {
        const char* label;
        HRESULT typeInfoResult;
        const IID* iid;
        HRESULT expected;
    } rows[] = {
        {"type information missing", TYPE_E_LIBNOTREGISTERED, &IID_IDispatch,
         TYPE_E_LIBNOTREGISTERED},
        {"interface not answered", S_OK, &kForeignIid, E_NOINTERFACE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // A fresh probe per row, so that destroyed can only have been set by this row's object.
        CFrameTestObject::Probe probe;
        probe.typeInfoResult = row.typeInfoResult;
        void* out = reinterpret_cast<void*>(0x1234);
        EXPECT_EQ(row.expected, CFrameTestObject::create(*row.iid, &out, probe));
        EXPECT_EQ(nullptr, out);
        EXPECT_TRUE(probe.destroyed);
        EXPECT_TRUE(moduleIsUnused());
    }
    CFrameTestObject::Probe probe;
    EXPECT_EQ(E_POINTER, CFrameTestObject::create(IID_IUnknown, nullptr, probe));
}

}  // namespace
