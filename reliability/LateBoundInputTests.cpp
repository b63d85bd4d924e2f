// The IUnknown, IDispatch and ISupportErrorInfo methods of every interface of every subject,
// called with bad arguments, and every member of every interface called late-bound
// (IDispatch::Invoke) with each bad value in all of its VARIANT arguments at once. Each subject is
// made new for each interface; every call must come back and leave the values' object and the BSTR
// and SAFEARRAY count as it found them, and after each interface nothing of either DLL may be left
// alive.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>

#include "AllocationSpy.h"
#include "BadValues.h"
#include "CallWatch.h"
#include "ComSubjects.h"
#include "ReliabilityTest.h"

namespace {

struct Interface {
    Subject subject;
    IID iid;
    const char* name;
};

const Interface kInterfaces[] = {
    {Subject::Broker, IID_IThermoBroker, "IThermoBroker"},
    {Subject::Broker, IID_ICapeThermoMaterialTemplate, "ICapeThermoMaterialTemplate"},
    {Subject::Broker, IID_ICapeIdentification, "ICapeIdentification"},
    {Subject::Material, IID_ICapeThermoMaterialObject, "ICapeThermoMaterialObject"},
    {Subject::Material, IID_ICapeIdentification, "ICapeIdentification"},
    {Subject::Material, IID_ICapeThermoMaterial, "ICapeThermoMaterial"},
    {Subject::Material, IID_ICapeThermoCompounds, "ICapeThermoCompounds"},
    {Subject::Material, IID_ICapeThermoPhases, "ICapeThermoPhases"},
    {Subject::Material, IID_ICapeThermoUniversalConstant, "ICapeThermoUniversalConstant"},
    {Subject::Material, IID_ICapeThermoPropertyRoutine, "ICapeThermoPropertyRoutine"},
    {Subject::Material, IID_ICapeThermoEquilibriumRoutine, "ICapeThermoEquilibriumRoutine"},
    {Subject::Package, IID_ICapeThermoPropertyPackage, "ICapeThermoPropertyPackage"},
    {Subject::Package, IID_ICapeIdentification, "ICapeIdentification"},
    {Subject::ThermoSystem, IID_ICapeThermoSystem, "ICapeThermoSystem"},
    {Subject::ThermoSystem, IID_ICapeIdentification, "ICapeIdentification"},
    {Subject::BridgedPackage, IID_ICapeThermoPropertyPackage, "ICapeThermoPropertyPackage"},
    {Subject::BridgedPackage, IID_ICapeIdentification, "ICapeIdentification"},
    {Subject::PackageManager11, IID_ICapeThermoPropertyPackageManager,
     "ICapeThermoPropertyPackageManager"},
    {Subject::PackageManager11, IID_ICapeUtilities, "ICapeUtilities"},
    {Subject::PackageManager11, IID_ICapeIdentification, "ICapeIdentification"},
};

// A member as IDispatch describes it: its DISPID, how it is invoked and the types of its
// arguments (all but the [out, retval] one); an [in, out] VARIANT is VT_BYREF|VT_VARIANT.
struct Member {
    std::string name;
    DISPID id;
    WORD flags;
    std::vector<VARTYPE> arguments;
};

VARTYPE argumentType(const TYPEDESC& type)
{
    if (type.vt == VT_PTR && type.lptdesc->vt == VT_VARIANT) return VT_BYREF | VT_VARIANT;
    if (type.vt == VT_PTR && type.lptdesc->vt == VT_R8) return VT_BYREF | VT_R8;
    if (type.vt == VT_PTR && type.lptdesc->vt == VT_DISPATCH) return VT_BYREF | VT_DISPATCH;
    if (type.vt == VT_PTR) return VT_DISPATCH;
    return type.vt;
}

std::vector<Member> membersOf(IDispatch& dispatch)
{
    std::vector<Member> members;
    ComPtr<ITypeInfo> info;
    TYPEATTR* attributes = nullptr;
    if (FAILED(dispatch.GetTypeInfo(0, 0, info.put())) || FAILED(info->GetTypeAttr(&attributes)))
        return members;
    for (UINT i = 0; i < attributes->cFuncs; ++i) {
        FUNCDESC* function = nullptr;
        if (FAILED(info->GetFuncDesc(i, &function))) continue;
        if (!(function->wFuncFlags & (FUNCFLAG_FRESTRICTED | FUNCFLAG_FHIDDEN))) {
            std::vector<VARTYPE> in;
            for (SHORT p = 0; p < function->cParams; ++p) {
                const ELEMDESC& parameter = function->lprgelemdescParam[p];
                if (!(parameter.paramdesc.wParamFlags & PARAMFLAG_FRETVAL))
                    in.push_back(argumentType(parameter.tdesc));
            }
            Bstr name;
            info->GetDocumentation(function->memid, name.put(), nullptr, nullptr, nullptr);
            const WORD flags = static_cast<WORD>(function->invkind);
            members.push_back({brokertest::narrow(name.get()), function->memid, flags, in});
        }
        info->ReleaseFuncDesc(function);
    }
    info->ReleaseTypeAttr(attributes);
    return members;
}

// Invokes a member with the given arguments (last first, as DISPPARAMS holds them); a property
// put names its one argument DISPID_PROPERTYPUT.
HRESULT invoke(IDispatch& dispatch, const Member& member, std::vector<VARIANT> arguments)
{
    DISPID put = DISPID_PROPERTYPUT;
    const bool isPut = member.flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    DISPPARAMS params = {arguments.data(), isPut ? &put : nullptr,
                         static_cast<UINT>(arguments.size()), isPut ? 1u : 0u};
    Variant result;
    EXCEPINFO exception = {};
    UINT argumentError = 0;
    const HRESULT hr = dispatch.Invoke(member.id, IID_NULL, 0, member.flags, &params, result.get(),
                                       &exception, &argumentError);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return hr;
}

// One bad call of IUnknown or IDispatch on an interface, and what each of its calls answers (no
// answer where it is not ours to give). Where oleaut32's dispatcher itself refuses the arguments
// it does not free those it had already converted (a FIXME in Wine's typelib.c): such rows are
// not counted.
using Answer = std::optional<HRESULT>;
struct BadCall {
    const char* label;
    bool counted;
    Answer expected;
    std::function<void(IDispatch&, const std::vector<Member>&, Answer expected)> call;
};

// Every member answers the bad call `invokeMember` makes of it with `expected`.
template <class Call>
void eachMember(const std::vector<Member>& members, HRESULT expected, Call invokeMember)
{
    for (const Member& m : members) EXPECT_EQ(expected, invokeMember(m)) << m.name;
}

const BadCall kBadCalls[] = {
    {"QueryInterface with a NULL out pointer", true, E_POINTER,
     [](IDispatch& d, const auto&, Answer expected) {
         EXPECT_EQ(*expected, d.QueryInterface(IID_IDispatch, nullptr));
     }},
    {"QueryInterface for IID_NULL", true, E_NOINTERFACE,
     [](IDispatch& d, const auto&, Answer expected) {
         void* out = &d;
         EXPECT_EQ(*expected, d.QueryInterface(IID_NULL, &out));
         EXPECT_EQ(nullptr, out);
     }},
    {"InterfaceSupportsErrorInfo of IID_NULL", true, S_FALSE,
     [](IDispatch& d, const auto&, Answer expected) {
         ComPtr<ISupportErrorInfo> support;
         ASSERT_EQ(S_OK, d.QueryInterface(IID_ISupportErrorInfo, support.putVoid()));
         EXPECT_EQ(*expected, support->InterfaceSupportsErrorInfo(IID_NULL));
     }},
    {"GetTypeInfoCount with a NULL out pointer", true, E_INVALIDARG,
     [](IDispatch& d, const auto&, Answer expected) {
         EXPECT_EQ(*expected, d.GetTypeInfoCount(nullptr));
     }},
    {"GetTypeInfo of index 1", true, DISP_E_BADINDEX,
     [](IDispatch& d, const auto&, Answer expected) {
         ITypeInfo* info = nullptr;
         EXPECT_EQ(*expected, d.GetTypeInfo(1, 0, &info));
         EXPECT_EQ(nullptr, info);
     }},
    {"GetTypeInfo with a NULL out pointer", true, E_INVALIDARG,
     [](IDispatch& d, const auto&, Answer expected) {
         EXPECT_EQ(*expected, d.GetTypeInfo(0, 0, nullptr));
     }},
    {"GetIDsOfNames with NULL names", true, E_INVALIDARG,
     [](IDispatch& d, const auto&, Answer expected) {
         DISPID id = 0;
         EXPECT_EQ(*expected, d.GetIDsOfNames(IID_NULL, nullptr, 1, 0, &id));
     }},
    {"GetIDsOfNames with a NULL name", true, DISP_E_UNKNOWNNAME,
     [](IDispatch& d, const auto&, Answer expected) {
         LPOLESTR names[] = {nullptr};
         DISPID id = 0;
         EXPECT_EQ(*expected, d.GetIDsOfNames(IID_NULL, names, 1, 0, &id));
     }},
    {"GetIDsOfNames with NULL ids", true, E_INVALIDARG,
     [](IDispatch& d, const auto&, Answer expected) {
         LPOLESTR names[] = {const_cast<LPOLESTR>(L"GetProp")};
         EXPECT_EQ(*expected, d.GetIDsOfNames(IID_NULL, names, 1, 0, nullptr));
     }},
    {"GetIDsOfNames of no name", true, E_INVALIDARG,
     [](IDispatch& d, const auto&, Answer expected) {
         DISPID id = 0;
         EXPECT_EQ(*expected, d.GetIDsOfNames(IID_NULL, nullptr, 0, 0, &id));
     }},
    {"GetIDsOfNames of each bad text", true, DISP_E_UNKNOWNNAME,
     [](IDispatch& d, const auto&, Answer expected) {
         for (const badvalues::BadText& text : badvalues::texts()) {
             LPOLESTR names[] = {text.text};
             DISPID id = 0;
             EXPECT_EQ(*expected, d.GetIDsOfNames(IID_NULL, names, 1, 0, &id)) << text.label;
         }
     }},
    {"Invoke of an unknown DISPID", true, DISP_E_MEMBERNOTFOUND,
     [](IDispatch& d, const auto&, Answer expected) {
         DISPPARAMS none = {};
         EXPECT_EQ(*expected, d.Invoke(0x7777, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr,
                                       nullptr, nullptr));
     }},
    {"Invoke of every member with NULL DISPPARAMS", true, E_INVALIDARG,
     [](IDispatch& d, const std::vector<Member>& members, Answer expected) {
         eachMember(members, *expected, [&](const Member& m) {
             return d.Invoke(m.id, IID_NULL, 0, m.flags, nullptr, nullptr, nullptr, nullptr);
         });
     }},
    {"Invoke of every member with two arguments and no argument array", true, E_INVALIDARG,
     [](IDispatch& d, const std::vector<Member>& members, Answer expected) {
         eachMember(members, *expected, [&](const Member& m) {
             DISPPARAMS params = {nullptr, nullptr, 2, 0};
             return d.Invoke(m.id, IID_NULL, 0, m.flags, &params, nullptr, nullptr, nullptr);
         });
     }},
    {"Invoke of every member with a named argument and no names", true, E_INVALIDARG,
     [](IDispatch& d, const std::vector<Member>& members, Answer expected) {
         VARIANT argument = {};
         eachMember(members, *expected, [&](const Member& m) {
             DISPPARAMS params = {&argument, nullptr, 1, 1};
             return d.Invoke(m.id, IID_NULL, 0, m.flags, &params, nullptr, nullptr, nullptr);
         });
     }},
    {"Invoke of every member with more named arguments than arguments", true, E_INVALIDARG,
     [](IDispatch& d, const std::vector<Member>& members, Answer expected) {
         VARIANT argument = {};
         DISPID names[] = {0, 1, 2};
         eachMember(members, *expected, [&](const Member& m) {
             DISPPARAMS params = {&argument, names, 1, 3};
             return d.Invoke(m.id, IID_NULL, 0, m.flags, &params, nullptr, nullptr, nullptr);
         });
     }},
    // A member without arguments gets a good call here: only the others are compared. A property
    // put is told that its value is missing.
    {"Invoke of every member with no arguments, no result and no exception information", true,
     DISP_E_BADPARAMCOUNT,
     [](IDispatch& d, const std::vector<Member>& members, Answer expected) {
         DISPPARAMS none = {};
         for (const Member& m : members) {
             const HRESULT hr =
                 d.Invoke(m.id, IID_NULL, 0, m.flags, &none, nullptr, nullptr, nullptr);
             if (!m.arguments.empty()) {
                 const bool put = m.flags == DISPATCH_PROPERTYPUT;
                 EXPECT_EQ(put ? DISP_E_PARAMNOTFOUND : *expected, hr) << m.name;
             }
         }
     }},
    // oleaut32 under Wine does not count the arguments: it calls the member with the first ones,
    // so the answer is the member's own.
    {"Invoke of every member with eight arguments", false, std::nullopt,
     [](IDispatch& d, const std::vector<Member>& members, Answer) {
         for (const Member& m : members) invoke(d, m, std::vector<VARIANT>(8, VARIANT{}));
     }},
    // A member without arguments invoked as a property put has no value to put.
    {"Invoke of every member the other way (a method as a property put, a property as a method)",
     true, DISP_E_MEMBERNOTFOUND,
     [](IDispatch& d, const std::vector<Member>& members, Answer expected) {
         for (Member m : members) {
             m.flags = m.flags == DISPATCH_METHOD ? DISPATCH_PROPERTYPUT : DISPATCH_METHOD;
             const HRESULT hr = invoke(d, m, std::vector<VARIANT>(m.arguments.size(), VARIANT{}));
             const bool emptyPut = m.flags == DISPATCH_PROPERTYPUT && m.arguments.empty();
             EXPECT_EQ(emptyPut ? E_INVALIDARG : *expected, hr) << m.name;
         }
     }},
};

// A member's arguments, last first, with the bad value in every VARIANT: given as it is for an
// [in] VARIANT and as a reference to a copy of its own for an [in, out] one. BSTR, number and
// object arguments are good (a text, a number, the material), so that oleaut32 converts nothing
// and the call reaches the member. Empty when the value cannot be copied.
class LateBoundArguments {
public:
    LateBoundArguments(const Member& member, const VARIANT& bad, IDispatch* material)
    {
        for (auto type = member.arguments.rbegin(); type != member.arguments.rend(); ++type) {
            VARIANT argument;
            VariantInit(&argument);
            if (*type == VT_VARIANT) {
                argument = bad;
            } else if (*type == (VT_BYREF | VT_VARIANT)) {
                m_copies.emplace_back();
                if (FAILED(VariantCopy(m_copies.back().get(), const_cast<VARIANT*>(&bad)))) {
                    m_values.clear();
                    return;
                }
                argument.vt = VT_BYREF | VT_VARIANT;
                argument.pvarVal = m_copies.back().get();
            } else if (*type == VT_BSTR) {
                argument.vt = VT_BSTR;
                argument.bstrVal = m_text.get();
            } else if (*type == VT_R8) {
                argument.vt = VT_R8;
                argument.dblVal = 0.0;
            } else if (*type == VT_I4) {
                argument.vt = VT_I4;
                argument.lVal = 1;
            } else if (*type == (VT_BYREF | VT_R8)) {
                argument.vt = *type;
                argument.pdblVal = &m_number;
            } else if (*type == (VT_BYREF | VT_DISPATCH)) {
                m_material = material;
                argument.vt = *type;
                argument.ppdispVal = &m_material;
            } else {
                argument.vt = VT_DISPATCH;
                argument.pdispVal = material;
            }
            m_values.push_back(argument);
        }
        m_complete = true;
    }

    bool complete() const { return m_complete; }
    const std::vector<VARIANT>& values() const { return m_values; }

private:
    Bstr m_text{L"Overall"};
    double m_number = 0.0;
    IDispatch* m_material = nullptr;
    std::deque<Variant> m_copies;
    std::vector<VARIANT> m_values;
    bool m_complete = false;
};

class LateBoundInputTest : public ReliabilityTest {
protected:
    void SetUp() override
    {
        ReliabilityTest::SetUp();
        if (HasFatalFailure()) return;
        countAllocations();
        // Made now, not inside the first call that counts what it leaves.
        badvalues::texts();
        badvalues::values();
    }

    using Body = std::function<void(IDispatch&, const std::vector<Member>&, ComSubjects&,
                                    const std::string&)>;

    // Runs body on new subjects for every interface; afterwards nothing may be left alive.
    void forEachInterface(const Body& body)
    {
        for (const Interface& itf : kInterfaces) {
            const std::string name = std::string(itf.name) + " on the " + subjectName(itf.subject);
            SCOPED_TRACE(name);
            {
                ComSubjects subjects;
                IDispatch* subject = subjects.get(itf.subject);
                if (!subject) continue;
                ComPtr<IDispatch> dispatch;
                ASSERT_EQ(S_OK, subject->QueryInterface(itf.iid, dispatch.putVoid()));
                const std::vector<Member> members = membersOf(*dispatch.get());
                EXPECT_FALSE(members.empty());
                body(*dispatch.get(), members, subjects, name);
            }
            SetErrorInfo(0, nullptr);
            EXPECT_TRUE(bothDllsUnloadable());
        }
    }

    // Runs one call under a CallWatch and checks, when counted, that it left the values' object
    // and the BSTR and SAFEARRAY count as it found them.
    static void checkedCall(const std::string& label, bool counted,
                            const std::function<void()>& call)
    {
        SCOPED_TRACE(label);
        const LONG references = badvalues::heldObject().references();
        const long allocations = allocationspy::live();
        {
            CallWatch watch(label);
            call();
        }
        SetErrorInfo(0, nullptr);
        if (!counted) return;
        EXPECT_EQ(references, badvalues::heldObject().references());
        EXPECT_EQ(allocations, allocationspy::live()) << "BSTRs or SAFEARRAYs left behind";
    }
};

TEST_F(LateBoundInputTest, UnknownAndDispatchMethods)
{
    forEachInterface([](IDispatch& dispatch, const std::vector<Member>& members, ComSubjects&,
                        const std::string& name) {
        for (const BadCall& bad : kBadCalls)
            checkedCall(name + ", " + bad.label, bad.counted,
                        [&] { bad.call(dispatch, members, bad.expected); });
    });
}

TEST_F(LateBoundInputTest, EveryMemberWithEveryBadValue)
{
    size_t calls = 0;
    forEachInterface([&](IDispatch& dispatch, const std::vector<Member>& members,
                         ComSubjects& subjects, const std::string& name) {
        IDispatch* material = subjects.get(Subject::Material);
        for (const Member& m : members) {
            // A member without VARIANT arguments gets the same call whatever the value.
            const bool takesValues =
                std::any_of(m.arguments.begin(), m.arguments.end(),
                            [](VARTYPE type) { return (type & VT_TYPEMASK) == VT_VARIANT; });
            const size_t valueCount = takesValues ? badvalues::values().size() : 1;
            for (size_t v = 0; v < valueCount; ++v) {
                const badvalues::BadValue& bad = badvalues::values()[v];
                checkedCall(name + ", " + m.name + "(" + bad.label + ")", true, [&] {
                    const LateBoundArguments arguments(m, bad.value, material);
                    if (!arguments.complete()) return;
                    invoke(dispatch, m, arguments.values());
                    ++calls;
                });
            }
        }
    });
    std::printf("late-bound calls: %zu\n", calls);
}

}  // namespace
