// The broker's frame through real COM: interface map, identification and the IDispatch rows of
// every table, early- and late-bound.
#include <gtest/gtest.h>

#include "Bstr.h"
#include "CapeOpen_h.h"
#include "ComTestEnv.h"
#include "ComponentListSource.h"
#include "ThermoBroker_h.h"
#include "Variant.h"

namespace {

const IID kUnknownIid = {0x76543210, 0x89ab, 0xcdef, {8, 7, 6, 5, 4, 3, 2, 1}};

class BrokerTest : public RegisteredBrokerTest {
protected:
    void SetUp() override
    {
        RegisteredBrokerTest::SetUp();
        broker = testenv::createBroker();
        ASSERT_TRUE(broker);
    }

    template <class T>
    ComPtr<T> query(REFIID iid)
    {
        ComPtr<T> result;
        EXPECT_EQ(S_OK, broker.queryInterface(iid, result));
        return result;
    }

    // The GUID of the interface a type information describes.
    static GUID describedGuid(ITypeInfo* info)
    {
        TYPEATTR* attr = nullptr;
        EXPECT_EQ(S_OK, info->GetTypeAttr(&attr));
        const GUID guid = attr->guid;
        info->ReleaseTypeAttr(attr);
        return guid;
    }

    static DISPID dispIdOf(IDispatch* dispatch, const wchar_t* name)
    {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        DISPID id = DISPID_UNKNOWN;
        const HRESULT hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        return SUCCEEDED(hr) ? id : DISPID_UNKNOWN;
    }

    ComPtr<IUnknown> broker;
};

// A late-bound method call; the method's own failure arrives as DISP_E_EXCEPTION with the code
// in EXCEPINFO.scode.
struct LateBoundCall {
    HRESULT hr;
    HRESULT scode;
    Variant result;
};

void invokeMethod(IDispatch* dispatch, DISPID id, VARIANTARG* args, UINT argCount,
                  LateBoundCall& call)
{
    DISPPARAMS params = {args, nullptr, argCount, 0};
    EXCEPINFO excep = {};
    UINT argErr = 0;
    call.hr = dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                               call.result.put(), &excep, &argErr);
    call.scode = excep.scode;
    SysFreeString(excep.bstrSource);
    SysFreeString(excep.bstrDescription);
    SysFreeString(excep.bstrHelpFile);
}

TEST_F(BrokerTest, InterfaceMap)
{
    const struct {
        const char* label;
        const IID* iid;
        HRESULT expected;
    } rows[] = {
        {"IUnknown", &IID_IUnknown, S_OK},
        {"material template", &IID_ICapeThermoMaterialTemplate, S_OK},
        {"IDispatch", &IID_IDispatch, S_OK},
        {"IThermoBroker", &IID_IThermoBroker, S_OK},
        {"identification", &IID_ICapeIdentification, S_OK},
        {"the list our material objects read in place", &IID_IComponentListSource, S_OK},
        {"error information support", &IID_ISupportErrorInfo, S_OK},
        {"thermo system is not served", &IID_ICapeThermoSystem, E_NOINTERFACE},
        {"unknown IID", &kUnknownIid, E_NOINTERFACE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        void* out = reinterpret_cast<void*>(0x1234);
        EXPECT_EQ(row.expected, broker->QueryInterface(*row.iid, &out));
        if (FAILED(row.expected)) {
            EXPECT_EQ(nullptr, out);
            continue;
        }
        ComPtr<IUnknown> table(static_cast<IUnknown*>(out));
        // Every table reaches the same object: the same identity and the same count.
        ComPtr<IUnknown> identity;
        ASSERT_EQ(S_OK, table.queryInterface(IID_IUnknown, identity));
        EXPECT_EQ(broker.get(), identity.get());
    }
    EXPECT_EQ(E_POINTER, broker->QueryInterface(IID_IUnknown, nullptr)) << "as COM documents";
    // It leaves no error information, and no host should look for any.
    ComPtr<ISupportErrorInfo> errors = query<ISupportErrorInfo>(IID_ISupportErrorInfo);
    EXPECT_EQ(S_FALSE, errors->InterfaceSupportsErrorInfo(IID_IComponentListSource));
}

TEST_F(BrokerTest, DispatchAndThermoBrokerAreTheSamePointer)
{
    ComPtr<IDispatch> dispatch = query<IDispatch>(IID_IDispatch);
    ComPtr<IThermoBroker> thermoBroker = query<IThermoBroker>(IID_IThermoBroker);
    EXPECT_EQ(static_cast<IDispatch*>(thermoBroker.get()), dispatch.get());
}

TEST_F(BrokerTest, AllTablesShareOneCount)
{
    ComPtr<ICapeIdentification> identification =
        query<ICapeIdentification>(IID_ICapeIdentification);
    ComPtr<ICapeThermoMaterialTemplate> materialTemplate =
        query<ICapeThermoMaterialTemplate>(IID_ICapeThermoMaterialTemplate);
    // broker, identification and template hold one each; AddRef through any table sees 4.
    EXPECT_EQ(4u, materialTemplate->AddRef());
    EXPECT_EQ(3u, identification->Release());
}

TEST_F(BrokerTest, NewBrokerIdentifiesWithEmptyStrings)
{
    ComPtr<ICapeIdentification> id = query<ICapeIdentification>(IID_ICapeIdentification);
    Bstr name, description;
    ASSERT_EQ(S_OK, id->get_ComponentName(name.put()));
    ASSERT_EQ(S_OK, id->get_ComponentDescription(description.put()));
    ASSERT_TRUE(name.valid() && description.valid()) << "empty strings, not NULL";
    EXPECT_EQ(0u, SysStringLen(name.get()));
    EXPECT_EQ(0u, SysStringLen(description.get()));
}

TEST_F(BrokerTest, IdentificationPutsAreNotImplementedAndChangeNothing)
{
    ComPtr<ICapeIdentification> id = query<ICapeIdentification>(IID_ICapeIdentification);
    Bstr text(L"changed");
    EXPECT_EQ(E_NOTIMPL, id->put_ComponentName(text.get()));
    EXPECT_EQ(E_NOTIMPL, id->put_ComponentDescription(text.get()));
    Bstr name;
    ASSERT_EQ(S_OK, id->get_ComponentName(name.put()));
    EXPECT_EQ(0u, SysStringLen(name.get()));
    EXPECT_EQ(E_INVALIDARG, id->get_ComponentName(nullptr));
    EXPECT_EQ(E_INVALIDARG, id->get_ComponentDescription(nullptr));
}

TEST_F(BrokerTest, TemplateSetPropIsNotImplemented)
{
    auto materialTemplate = query<ICapeThermoMaterialTemplate>(IID_ICapeThermoMaterialTemplate);
    Bstr property(L"temperature");
    VARIANT value;
    value.vt = VT_R8;
    value.dblVal = 300.0;
    EXPECT_EQ(E_NOTIMPL, materialTemplate->SetProp(property.get(), value));
}

// Each table's rows and the type information they answer with.
TEST_F(BrokerTest, TypeInformationOfEveryTable)
{
    const struct {
        const char* label;
        const IID* table;
        const IID* described;
    } rows[] = {
        {"IThermoBroker", &IID_IThermoBroker, &IID_IThermoBroker},
        {"IDispatch", &IID_IDispatch, &IID_IThermoBroker},
        {"material template", &IID_ICapeThermoMaterialTemplate, &IID_ICapeThermoMaterialTemplate},
        {"identification answers with the primary", &IID_ICapeIdentification, &IID_IThermoBroker},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ComPtr<IDispatch> dispatch = query<IDispatch>(*row.table);
        UINT count = 7;
        EXPECT_EQ(S_OK, dispatch->GetTypeInfoCount(&count));
        EXPECT_EQ(1u, count);

        ITypeInfo* marker = reinterpret_cast<ITypeInfo*>(0x1234);
        EXPECT_EQ(DISP_E_BADINDEX, dispatch->GetTypeInfo(1, 0, &marker));
        // NULL out pointers are refused, never written through.
        EXPECT_EQ(E_INVALIDARG, dispatch->GetTypeInfoCount(nullptr));
        EXPECT_EQ(E_INVALIDARG, dispatch->GetTypeInfo(0, 0, nullptr));
        DISPID id = 0;
        EXPECT_EQ(E_INVALIDARG, dispatch->GetIDsOfNames(IID_NULL, nullptr, 1, 0, &id));

        ComPtr<ITypeInfo> english, german;
        ASSERT_EQ(S_OK, dispatch->GetTypeInfo(0, 0x0409, english.put()));
        ASSERT_EQ(S_OK, dispatch->GetTypeInfo(0, 0x0407, german.put()));
        EXPECT_EQ(english.get(), german.get()) << "the LCID is not examined";
        EXPECT_TRUE(IsEqualGUID(*row.described, describedGuid(english.get())));
    }
}

TEST_F(BrokerTest, LateBoundTemplateReachesItsMethods)
{
    auto dispatch = query<IDispatch>(IID_ICapeThermoMaterialTemplate);
    EXPECT_EQ(1, dispIdOf(dispatch.get(), L"CreateMaterialObject"));
    const DISPID setProp = dispIdOf(dispatch.get(), L"SetProp");
    ASSERT_EQ(2, setProp);

    VARIANTARG args[2];  // right to left: values, property
    args[0].vt = VT_R8;
    args[0].dblVal = 1.0;
    Bstr property(L"temperature");
    args[1].vt = VT_BSTR;
    args[1].bstrVal = property.get();
    LateBoundCall call;
    invokeMethod(dispatch.get(), setProp, args, 2, call);
    EXPECT_EQ(DISP_E_EXCEPTION, call.hr);
    EXPECT_EQ(E_NOTIMPL, call.scode);
}

TEST_F(BrokerTest, LateBoundBrokerNamesMatchTheirSlots)
{
    auto dispatch = query<IDispatch>(IID_IDispatch);
    const wchar_t* const names[] = {L"GetPackageList",
                                    L"GetPropertyPackage",
                                    L"GetPackageName",
                                    L"GetPackageDescription",
                                    L"GetPropertyPackageName",
                                    L"GetComponentIds",
                                    L"GetComponentCount",
                                    L"GetPhaseIds",
                                    L"GetAuxiliaryIds",
                                    L"SetPackageName",
                                    L"SetPackageDescription",
                                    L"SetPropertyPackageName",
                                    L"SetComponentIds",
                                    L"SetPhaseIds",
                                    L"SetAuxiliaryIds",
                                    L"SavePackage",
                                    L"LoadPackage",
                                    L"DeletePackage",
                                    L"GetPropertyServer",
                                    L"SetPropertyServer"};
    DISPID expected = 1;
    for (const wchar_t* name : names) EXPECT_EQ(expected++, dispIdOf(dispatch.get(), name));
    EXPECT_EQ(DISPID_UNKNOWN, dispIdOf(dispatch.get(), L"NoSuchMethod"));
}

// The identification table's rows describe the primary interface, so they dispatch to it: a
// DISPID found there reaches the IThermoBroker method, never an identification slot.
TEST_F(BrokerTest, LateBoundCallsThroughIdentificationReachThePrimaryInterface)
{
    auto identification = query<IDispatch>(IID_ICapeIdentification);
    EXPECT_EQ(DISPID_UNKNOWN, dispIdOf(identification.get(), L"ComponentName"));

    const DISPID getCount = dispIdOf(identification.get(), L"GetComponentCount");
    ASSERT_EQ(7, getCount);
    LateBoundCall throughIdentification;
    invokeMethod(identification.get(), getCount, nullptr, 0, throughIdentification);

    auto primary = query<IThermoBroker>(IID_IThermoBroker);
    LONG count = -1;
    const HRESULT early = primary->GetComponentCount(&count);
    if (SUCCEEDED(early)) {
        EXPECT_EQ(S_OK, throughIdentification.hr);
        EXPECT_EQ(VT_I4, throughIdentification.result.type());
        EXPECT_EQ(count, throughIdentification.result->lVal);
    } else {
        EXPECT_EQ(DISP_E_EXCEPTION, throughIdentification.hr);
        EXPECT_EQ(early, throughIdentification.scode);
    }
}

}  // namespace
