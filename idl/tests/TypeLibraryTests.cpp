// The built type library files describe the interfaces exactly as hosts and packages expect:
// library versions, and for every member its vtable slot, DISPID, kind, and parameters.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "CapeOpen_h.h"
#include "CapeOpen11_h.h"
#include "ComTestEnv.h"
#include "ThermoBroker_h.h"

namespace {

// One member: name, kind, DISPID, vtable slot and its parameters, each written as direction
// ('i' in, 'o' in/out, 'r' out-retval) and type ('B' BSTR, 'b' BSTR*, 'V' VARIANT, 'v' VARIANT*,
// 'D' IDispatch*, 'd' IDispatch**, 'l' long*, 'L' long, 'F' double, 'f' double*, 'k' VARIANT_BOOL*),
// separated by blanks.
struct Member {
    const char* name;
    INVOKEKIND kind;
    // Compared with the function's memid. The get and put of one property share it, so only the
    // kind tells them apart.
    DISPID id;
    // Zero-based index into the vtable. IUnknown takes 0 to 2 and IDispatch 3 to 6, so the first
    // own member of a dual interface sits at 7.
    int slot;
    // Compared as plain text with what describe() builds, so blanks and order count; an empty
    // string stands for no parameters.
    const char* params;
};

// Short names keep one member to one short row in the tables below.
constexpr INVOKEKIND M = INVOKE_FUNC, G = INVOKE_PROPERTYGET, P = INVOKE_PROPERTYPUT;

// Rows must stand in the order in which the type library lists its functions, because
// expectInterface pairs them by index. A property that can be read and written takes two rows:
// ComponentName has one DISPID, 1, but slots 7 and 8.
const Member kIdentification[] = {
    {"ComponentName", G, 1, 7, "rb"},
    {"ComponentName", P, 1, 8, "iB"},
    {"ComponentDescription", G, 2, 9, "rb"},
    {"ComponentDescription", P, 2, 10, "iB"},
};
// The 'd' means that a new material object comes back as a plain IDispatch, so the caller has to
// query it for the material interface.
const Member kTemplate[] = {
    {"CreateMaterialObject", M, 1, 7, "rd"},
    {"SetProp", M, 2, 8, "iB iV"},
};
const Member kMaterialObject[] = {
    {"ComponentIds", G, 1, 7, "rv"},
    {"PhaseIds", G, 2, 8, "rv"},
    {"GetUniversalConstant", M, 3, 9, "iV rv"},
    {"GetComponentConstant", M, 4, 10, "iV iV rv"},
    {"CalcProp", M, 5, 11, "iV iV iB"},
    {"GetProp", M, 6, 12, "iB iB iV iB iB rv"},
    {"SetProp", M, 7, 13, "iB iB iV iB iB iV"},
    {"CalcEquilibrium", M, 8, 14, "iB iV"},
    {"SetIndependentVar", M, 9, 15, "iV iV"},
    {"GetIndependentVar", M, 10, 16, "iV rv"},
    {"PropCheck", M, 11, 17, "iV rv"},
    {"AvailableProps", M, 12, 18, "rv"},
    {"RemoveResults", M, 13, 19, "iV"},
    {"CreateMaterialObject", M, 14, 20, "rd"},
    {"Duplicate", M, 15, 21, "rd"},
    {"ValidityCheck", M, 16, 22, "iV rv"},
    {"GetPropList", M, 17, 23, "rv"},
    {"GetNumComponents", M, 18, 24, "rl"},
};
const Member kThermoSystem[] = {
    {"GetPropertyPackages", M, 1, 7, "rv"},
    {"ResolvePropertyPackage", M, 2, 8, "iB rd"},
};
// The material is passed in as IDispatch* ('iD'). The six lists of GetComponentList are in/out, so
// a caller must pass initialised VARIANTs, not raw memory.
const Member kPropertyPackage[] = {
    {"GetPhaseList", M, 1, 7, "rv"},
    {"GetComponentList", M, 2, 8, "ov ov ov ov ov ov"},
    {"GetUniversalConstant", M, 3, 9, "iD iV rv"},
    {"GetComponentConstant", M, 4, 10, "iD iV rv"},
    {"CalcProp", M, 5, 11, "iD iV iV iB"},
    {"CalcEquilibrium", M, 6, 12, "iD iB iV"},
    {"PropCheck", M, 7, 13, "iD iV rv"},
    {"ValidityCheck", M, 8, 14, "iD iV rv"},
    {"GetPropList", M, 9, 15, "rv"},
};
const Member kErrorRoot[] = {
    {"name", G, 1, 7, "rb"},
};
// Slots start again at 7: this interface follows IDispatch directly and does not continue the
// ECapeRoot table, so its "code" takes the slot that "name" has there.
const Member kErrorUser[] = {
    {"code", G, 1, 7, "rl"},           {"description", G, 2, 8, "rb"}, {"scope", G, 3, 9, "rb"},
    {"interfaceName", G, 4, 10, "rb"}, {"operation", G, 5, 11, "rb"},  {"moreInfo", G, 6, 12, "rb"},
};
// CAPE-OPEN 1.1.
const Member kUtilities[] = {
    {"parameters", G, 1, 7, "rd"}, {"simulationContext", P, 2, 8, "iD"},
    {"Initialize", M, 3, 9, ""},   {"Terminate", M, 4, 10, ""},
    {"Edit", M, 5, 11, ""},
};
// CopyFromMaterial takes an IDispatch** as input ('id'), while SetMaterial in the next table takes
// an IDispatch* ('iD'); an implementation has to dereference the first.
const Member kMaterial11[] = {
    {"ClearAllProps", M, 1, 7, ""},
    {"CopyFromMaterial", M, 2, 8, "id"},
    {"CreateMaterial", M, 3, 9, "rd"},
    {"GetOverallProp", M, 4, 10, "iB iB ov"},
    {"GetOverallTPFraction", M, 5, 11, "of of ov"},
    {"GetPresentPhases", M, 6, 12, "ov ov"},
    {"GetSinglePhaseProp", M, 7, 13, "iB iB iB ov"},
    {"GetTPFraction", M, 8, 14, "iB of of ov"},
    {"GetTwoPhaseProp", M, 9, 15, "iB iV iB ov"},
    {"SetOverallProp", M, 10, 16, "iB iB iV"},
    {"SetPresentPhases", M, 11, 17, "iV iV"},
    {"SetSinglePhaseProp", M, 12, 18, "iB iB iB iV"},
    {"SetTwoPhaseProp", M, 13, 19, "iB iV iB iV"},
};
const Member kMaterialContext[] = {
    {"SetMaterial", M, 1, 7, "iD"},
    {"UnsetMaterial", M, 2, 8, ""},
};
// The 'iF' arguments are doubles by value, unlike the in/out double pointers ('of') of
// GetTPFraction above.
const Member kCompounds[] = {
    {"GetCompoundConstant", M, 1, 7, "iV iV rv"},
    {"GetCompoundList", M, 2, 8, "ov ov ov ov ov ov"},
    {"GetConstPropList", M, 3, 9, "rv"},
    {"GetNumCompounds", M, 4, 10, "rl"},
    {"GetPDependentProperty", M, 5, 11, "iV iF iV ov"},
    {"GetPDependentPropList", M, 6, 12, "rv"},
    {"GetTDependentProperty", M, 7, 13, "iV iF iV ov"},
    {"GetTDependentPropList", M, 8, 14, "rv"},
};
const Member kPhases[] = {
    {"GetNumPhases", M, 1, 7, "rl"},
    {"GetPhaseInfo", M, 2, 8, "iB iB rv"},
    {"GetPhaseList", M, 3, 9, "ov ov ov"},
};
// The Check members answer through a returned VARIANT_BOOL* ('rk'), so "not supported" can be a
// successful call with a false result.
const Member kPropertyRoutine[] = {
    {"CalcAndGetLnPhi", M, 1, 7, "iB iF iF iV iL ov ov ov ov"},
    {"CalcSinglePhaseProp", M, 2, 8, "iV iB"},
    {"CalcTwoPhaseProp", M, 3, 9, "iV iV"},
    {"CheckSinglePhasePropSpec", M, 4, 10, "iB iB rk"},
    {"CheckTwoPhasePropSpec", M, 5, 11, "iB iV rk"},
    {"GetSinglePhasePropList", M, 6, 12, "rv"},
    {"GetTwoPhasePropList", M, 7, 13, "rv"},
};
// Neither member takes a material, unlike CalcEquilibrium of kPropertyPackage with its leading
// 'iD'; in CAPE-OPEN 1.1 the material is set beforehand through SetMaterial.
const Member kEquilibriumRoutine[] = {
    {"CalcEquilibrium", M, 1, 7, "iV iV iB"},
    {"CheckEquilibriumSpec", M, 2, 8, "iV iV iB rk"},
};
const Member kUniversalConstant[] = {
    {"GetUniversalConstant", M, 1, 7, "iB rv"},
    {"GetUniversalConstantList", M, 2, 8, "rv"},
};
const Member kPackageManager[] = {
    {"GetPropertyPackageList", M, 1, 7, "rv"},
    {"GetPropertyPackage", M, 2, 8, "iB rd"},
};
const Member kBadInvOrder[] = {
    {"requestedOperation", G, 1, 7, "rb"},
};

// Built clients call by slot number, so a member inserted in the middle would send their later
// calls to the wrong method even though the names still exist.
const Member kThermoBroker[] = {
    {"GetPackageList", M, 1, 7, "rv"},          {"GetPropertyPackage", M, 2, 8, "rd"},
    {"GetPackageName", M, 3, 9, "rb"},          {"GetPackageDescription", M, 4, 10, "rb"},
    {"GetPropertyPackageName", M, 5, 11, "rb"}, {"GetComponentIds", M, 6, 12, "rv"},
    {"GetComponentCount", M, 7, 13, "rl"},      {"GetPhaseIds", M, 8, 14, "rv"},
    {"GetAuxiliaryIds", M, 9, 15, "rv"},        {"SetPackageName", M, 10, 16, "iB"},
    {"SetPackageDescription", M, 11, 17, "iB"}, {"SetPropertyPackageName", M, 12, 18, "iB"},
    {"SetComponentIds", M, 13, 19, "iV"},       {"SetPhaseIds", M, 14, 20, "iV"},
    {"SetAuxiliaryIds", M, 15, 21, "iV"},       {"SavePackage", M, 16, 22, "iB"},
    {"LoadPackage", M, 17, 23, "iB"},           {"DeletePackage", M, 18, 24, "iB"},
    {"GetPropertyServer", M, 19, 25, "rb"},     {"SetPropertyServer", M, 20, 26, "iB"},
};

// Keeps the low byte of each character, which is enough for ASCII member names. Null gives an
// empty string, so a name that could not be read fails the comparison instead of crashing.
std::string narrow(const wchar_t* text)
{
    std::string result;
    for (; text && *text; ++text) result += static_cast<char>(*text);
    return result;
}

// Upper case stands for the type itself and lower case for a pointer to it. A type outside the
// list becomes '?', which appears in no table, so it fails the comparison.
char typeCode(const TYPEDESC& type)
{
    const bool pointer = type.vt == VT_PTR;
    // The pointed-to type may be read only for VT_PTR, and only one level is removed: BSTR* gives
    // 'b', whereas BSTR** is a pointer to a pointer and gives '?'.
    const VARTYPE vt = pointer ? type.lptdesc->vt : type.vt;
    switch (vt) {
    case VT_BSTR: return pointer ? 'b' : 'B';
    case VT_VARIANT: return pointer ? 'v' : 'V';
    // IDispatch* is a type of its own in a type library, not a VT_PTR, so 'D' is already an
    // interface pointer and 'd' is an IDispatch**.
    case VT_DISPATCH: return pointer ? 'd' : 'D';
    case VT_I4: return pointer ? 'l' : 'L';
    case VT_R8: return pointer ? 'f' : 'F';
    case VT_BOOL: return pointer ? 'k' : '?';
    default: return '?';
    }
}

char directionCode(USHORT flags)
{
    // Must be tested first: a return value also carries the out flag, and without the in flag it
    // would end as '?' below.
    if (flags & PARAMFLAG_FRETVAL) return 'r';
    if ((flags & PARAMFLAG_FIN) && (flags & PARAMFLAG_FOUT)) return 'o';
    // A parameter without flags counts as input. One marked out, but neither in nor return value,
    // gives '?' and so fails against every table.
    return (flags & PARAMFLAG_FIN) || flags == 0 ? 'i' : '?';
}

// Writes the parameters in the notation of the tables: an input VARIANT followed by a returned
// VARIANT* becomes "iV rv", and a function without parameters gives an empty string.
std::string describe(const FUNCDESC& f)
{
    std::string params;
    for (SHORT i = 0; i < f.cParams; ++i) {
        if (i) params += ' ';
        params += directionCode(f.lprgelemdescParam[i].paramdesc.wParamFlags);
        params += typeCode(f.lprgelemdescParam[i].tdesc);
    }
    return params;
}

ComPtr<ITypeLib> loadFile(const std::wstring& path)
{
    ComPtr<ITypeLib> library;
    // REGKIND_NONE loads the file without registering it, so the check leaves the registry alone.
    // An ASSERT cannot be used in a function that returns a value; on failure the callers stop at
    // their own check of the pointer.
    EXPECT_EQ(S_OK, LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.put()));
    return library;
}

// The attributes belong to the library and must be handed back to it. The comparisons are
// therefore EXPECTs, which carry on after a mismatch and still reach the release.
void expectVersion(ITypeLib* library, REFGUID libid, WORD major, WORD minor)
{
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(S_OK, library->GetLibAttr(&attr));
    EXPECT_TRUE(IsEqualGUID(libid, attr->guid));
    EXPECT_EQ(major, attr->wMajorVerNum);
    EXPECT_EQ(minor, attr->wMinorVerNum);
    library->ReleaseTLibAttr(attr);
}

// Checks the vtable side of a dual interface against the table, member by member.
void expectInterface(ITypeLib* library, REFIID iid, const Member* members, size_t count)
{
    ComPtr<ITypeInfo> dispatchInfo, vtableInfo;
    ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(iid, dispatchInfo.put()));
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(S_OK, dispatchInfo->GetTypeAttr(&attr));
    // The flag is copied out because the attributes are gone after the release, and it is asserted
    // only afterwards so that a failure does not leave them unreleased.
    const bool dual = attr->wTypeFlags & TYPEFLAG_FDUAL;
    dispatchInfo->ReleaseTypeAttr(attr);
    ASSERT_TRUE(dual);
    HREFTYPE vtableRef = 0;
    // Index -1 is the documented way from the dispatch side of a dual interface to its vtable
    // side. The handle it yields has meaning only for the type info that gave it, hence the second
    // call on dispatchInfo.
    ASSERT_EQ(S_OK, dispatchInfo->GetRefTypeOfImplType(-1, &vtableRef));
    ASSERT_EQ(S_OK, dispatchInfo->GetRefTypeInfo(vtableRef, vtableInfo.put()));

    ASSERT_EQ(S_OK, vtableInfo->GetTypeAttr(&attr));
    const UINT functionCount = attr->cFuncs;
    vtableInfo->ReleaseTypeAttr(attr);
    // This has to be fatal: the loop runs to the library's count, and a shorter table would be
    // read past its end.
    ASSERT_EQ(count, functionCount) << "own members only, after IDispatch";

    for (UINT i = 0; i < functionCount; ++i) {
        // With a count of zero the loop never runs, which is why a null table is allowed for
        // interfaces without members of their own.
        const Member& m = members[i];
        SCOPED_TRACE(m.name);
        FUNCDESC* f = nullptr;
        ASSERT_EQ(S_OK, vtableInfo->GetFuncDesc(i, &f));
        BSTR name = nullptr;
        UINT found = 0;
        // Room for one name fetches the member's own name and leaves out those of its parameters.
        vtableInfo->GetNames(f->memid, &name, 1, &found);
        EXPECT_EQ(m.name, narrow(name));
        SysFreeString(name);
        EXPECT_EQ(m.kind, f->invkind);
        EXPECT_EQ(m.id, f->memid);
        // oVft is an offset in bytes: with eight-byte pointers 56 is slot 7, with four-byte
        // pointers 28 is.
        EXPECT_EQ(m.slot, static_cast<int>(f->oVft / sizeof(void*)));
        // On the vtable side the function itself returns an HRESULT, and the logical result
        // appears as the last parameter, marked 'r'.
        EXPECT_EQ(VT_HRESULT, f->elemdescFunc.tdesc.vt);
        EXPECT_EQ(m.params, describe(*f));
        // Reached after failed comparisons too, since everything after GetFuncDesc is an EXPECT.
        vtableInfo->ReleaseFuncDesc(f);
    }
}

// Reads the built file itself, so a change in the interface definitions shows up here even when
// all code still compiles against it.
TEST(TypeLibraries, CapeOpenLibraryMatchesThePublishedInterfaces)
{
    ComPtr<ITypeLib> library = loadFile(testenv::capeOpenTlbPath());
    ASSERT_TRUE(library);
    expectVersion(library.get(), LIBID_CapeOpen, 0, 93);
    const struct {
        const char* label;
        const IID* iid;
        const Member* members;
        size_t count;
    } rows[] = {
        {"ICapeIdentification", &IID_ICapeIdentification, kIdentification,
         std::size(kIdentification)},
        {"ICapeThermoMaterialTemplate", &IID_ICapeThermoMaterialTemplate, kTemplate,
         std::size(kTemplate)},
        {"ICapeThermoMaterialObject", &IID_ICapeThermoMaterialObject, kMaterialObject,
         std::size(kMaterialObject)},
        {"ICapeThermoSystem", &IID_ICapeThermoSystem, kThermoSystem, std::size(kThermoSystem)},
        {"ICapeThermoPropertyPackage", &IID_ICapeThermoPropertyPackage, kPropertyPackage,
         std::size(kPropertyPackage)},
        {"ECapeRoot", &IID_ECapeRoot, kErrorRoot, std::size(kErrorRoot)},
        {"ECapeUser", &IID_ECapeUser, kErrorUser, std::size(kErrorUser)},
        {"ECapeUnknown", &IID_ECapeUnknown, nullptr, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // A fatal failure inside leaves only expectInterface, so the remaining interfaces are
        // still checked.
        expectInterface(library.get(), *row.iid, row.members, row.count);
    }
}

// Hosts and packages were built against these values: ours must be exactly the published ones.
TEST(TypeLibraries, CapeOpenInterfacesCarryThePublishedIids)
{
    const struct {
        const IID* iid;
        const char* published;
    } rows[] = {
        {&IID_ICapeIdentification, "{678C0990-7D66-11D2-A67D-00105A42887F}"},
        {&IID_ICapeThermoMaterialTemplate, "{678C0993-7D66-11D2-A67D-00105A42887F}"},
        {&IID_ICapeThermoMaterialObject, "{678C0994-7D66-11D2-A67D-00105A42887F}"},
        {&IID_ICapeThermoSystem, "{678C0995-7D66-11D2-A67D-00105A42887F}"},
        {&IID_ICapeThermoPropertyPackage, "{678C0996-7D66-11D2-A67D-00105A42887F}"},
        {&IID_ECapeRoot, "{678C0B10-7D66-11D2-A67D-00105A42887F}"},
        {&IID_ECapeUser, "{678C0B11-7D66-11D2-A67D-00105A42887F}"},
        {&IID_ECapeUnknown, "{678C0B12-7D66-11D2-A67D-00105A42887F}"},
    };
    // The literals are written out independently of the generated headers; comparing the header
    // constants with the library alone would not notice a wrong value used in both.
    for (const auto& row : rows) EXPECT_EQ(row.published, testenv::guidText(*row.iid));
}

TEST(TypeLibraries, CapeOpen11LibraryMatchesThePublishedInterfaces)
{
    ComPtr<ITypeLib> library = loadFile(testenv::capeOpen11TlbPath());
    ASSERT_TRUE(library);
    expectVersion(library.get(), LIBID_CapeOpen11, 1, 1);
    const struct {
        const char* label;
        const IID* iid;
        // Compared in full: ICapeUtilities and ICapeThermoMaterial share the first group,
        // 678C0A9B, and differ only in the second, 0100 against 7D66.
        const char* published;
        const Member* members;
        size_t count;
    } rows[] = {
        {"ICapeUtilities", &IID_ICapeUtilities, "{678C0A9B-0100-11D2-A67D-00105A42887F}",
         kUtilities, std::size(kUtilities)},
        {"ICapeThermoMaterial", &IID_ICapeThermoMaterial, "{678C0A9B-7D66-11D2-A67D-00105A42887F}",
         kMaterial11, std::size(kMaterial11)},
        {"ICapeThermoMaterialContext", &IID_ICapeThermoMaterialContext,
         "{678C0A9C-7D66-11D2-A67D-00105A42887F}", kMaterialContext, std::size(kMaterialContext)},
        {"ICapeThermoCompounds", &IID_ICapeThermoCompounds,
         "{678C0A9D-7D66-11D2-A67D-00105A42887F}", kCompounds, std::size(kCompounds)},
        {"ICapeThermoPhases", &IID_ICapeThermoPhases, "{678C0A9E-7D66-11D2-A67D-00105A42887F}",
         kPhases, std::size(kPhases)},
        {"ICapeThermoPropertyRoutine", &IID_ICapeThermoPropertyRoutine,
         "{678C0A9F-7D66-11D2-A67D-00105A42887F}", kPropertyRoutine, std::size(kPropertyRoutine)},
        {"ICapeThermoEquilibriumRoutine", &IID_ICapeThermoEquilibriumRoutine,
         "{678C0AA0-7D66-11D2-A67D-00105A42887F}", kEquilibriumRoutine,
         std::size(kEquilibriumRoutine)},
        {"ICapeThermoUniversalConstant", &IID_ICapeThermoUniversalConstant,
         "{678C0AA1-7D66-11D2-A67D-00105A42887F}", kUniversalConstant,
         std::size(kUniversalConstant)},
        {"ICapeThermoPropertyPackageManager", &IID_ICapeThermoPropertyPackageManager,
         "{678C0AA2-7D66-11D2-A67D-00105A42887F}", kPackageManager, std::size(kPackageManager)},
        {"ECapeThrmPropertyNotAvailable", &IID_ECapeThrmPropertyNotAvailable,
         "{678C09B6-7D66-11D2-A67D-00105A42887F}", nullptr, 0},
        {"ECapeInvalidArgument", &IID_ECapeInvalidArgument,
         "{678C0B17-7D66-11D2-A67D-00105A42887F}", nullptr, 0},
        {"ECapeNoImpl", &IID_ECapeNoImpl, "{678C0B1A-7D66-11D2-A67D-00105A42887F}", nullptr, 0},
        {"ECapeLimitedImpl", &IID_ECapeLimitedImpl, "{678C0B1B-7D66-11D2-A67D-00105A42887F}",
         nullptr, 0},
        {"ECapeSolvingError", &IID_ECapeSolvingError, "{678C0B21-7D66-11D2-A67D-00105A42887F}",
         nullptr, 0},
        {"ECapeBadInvOrder", &IID_ECapeBadInvOrder, "{678C0B22-7D66-11D2-A67D-00105A42887F}",
         kBadInvOrder, std::size(kBadInvOrder)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.published, testenv::guidText(*row.iid));
        expectInterface(library.get(), *row.iid, row.members, row.count);
    }
}

TEST(TypeLibraries, BrokerLibraryDescribesIThermoBrokerInSlotOrder)
{
    ComPtr<ITypeLib> library = loadFile(testenv::thermoBrokerTlbPath());
    ASSERT_TRUE(library);
    expectVersion(library.get(), LIBID_ThermoBroker, 11, 1);
    expectInterface(library.get(), IID_IThermoBroker, kThermoBroker, std::size(kThermoBroker));

    // Clients create the broker by its class id, so the library must describe the coclass as well
    // as the interface; only its presence is checked.
    ComPtr<ITypeInfo> coclass;
    EXPECT_EQ(S_OK, library->GetTypeInfoOfGuid(CLSID_ThermoBroker, coclass.put()));
}

// Registered, the libraries are found by LIBID and version with LCID 9, as the objects load them.
TEST(TypeLibraries, RegisteredLibrariesLoadByVersion)
{
    // LoadRegTypeLib finds libraries through their registration, not by path, so this has to come
    // first and stop the test if it fails.
    ASSERT_EQ(S_OK, testenv::registerAllTypeLibraries());
    const struct {
        const char* label;
        const GUID* libid;
        WORD major, minor;
        // The 12.0 row guards against a lookup that is too lenient: a request for another major
        // version must not be met by the registered 11.1.
        HRESULT expected;
    } rows[] = {
        {"broker 11.1", &LIBID_ThermoBroker, 11, 1, S_OK},
        {"CAPE-OPEN 0.93", &LIBID_CapeOpen, 0, 93, S_OK},
        {"CAPE-OPEN 1.1", &LIBID_CapeOpen11, 1, 1, S_OK},
        {"broker 12.0 is not registered", &LIBID_ThermoBroker, 12, 0, TYPE_E_LIBNOTREGISTERED},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ComPtr<ITypeLib> library;
        EXPECT_EQ(row.expected, LoadRegTypeLib(*row.libid, row.major, row.minor, 9, library.put()));
    }
}

}  // namespace
