// What the 1.1 manager and package do with bad input and in every order of their lifecycle: a
// clear CAPE-OPEN code, the cause described through ECapeUser and the thread's error information,
// nothing written to the material, no reference kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Package11Fixture.h"

namespace {

// Drives the 1.1 manager and package through their COM interfaces and compares the returned codes,
// the error texts and the reference counts with what a host may rely on. The manager's test
// creates and releases its own objects and so needs only the registered server; the other tests
// take a ready package and a recording material from Package11Test, whose TearDown checks again
// that nothing is still held. Many cases are tables of lambdas run in order against one package
// and one material, so what one row leaves behind is what the next row starts from.
class PackageManager11Test : public RegisteredServerTest {};

TEST_F(PackageManager11Test, ListsAndMakesTheIdealPackage)
{
    {
        // The inner block releases the smart pointers before the DLL is asked whether it can
        // unload. Any of them still alive at that point would keep the DLL in use and fail the
        // last check.
        ComPtr<ICapeThermoPropertyPackageManager> manager = createManager();
        ASSERT_TRUE(manager);
        Variant names;
        ASSERT_EQ(S_OK, manager->GetPropertyPackageList(names.get()));
        EXPECT_EQ(servertest::kOfferedPackages, servertest::strings(*names.get()));

        // Each call makes a new package, one reference owned by the caller.
        Bstr lower(L"ideal");
        ComPtr<IDispatch> first, second;
        ASSERT_EQ(S_OK, manager->GetPropertyPackage(lower.get(), first.put()));
        ASSERT_EQ(S_OK, manager->GetPropertyPackage(lower.get(), second.put()));
        EXPECT_NE(first.get(), second.get());
        // AddRef returns the new count: 1 held by `first` plus this one makes 2. `second` is a
        // different object and adds nothing. The Release that follows takes the extra reference
        // back, so that `first` can still end the object.
        EXPECT_EQ(2u, first->AddRef()) << "one reference was handed out";
        first->Release();
        ComPtr<ICapeIdentification> identification;
        ASSERT_EQ(S_OK, first.queryInterface(IID_ICapeIdentification, identification));
        Bstr name;
        ASSERT_EQ(S_OK, identification->get_ComponentName(name.put()));
        // The package was asked for as "ideal", so the lookup ignores letter case and the package
        // reports the offered spelling, not the caller's.
        EXPECT_STREQ(L"Ideal", name.get());

        ComPtr<ICapeUtilities> utilities;
        // The manager has an ICapeUtilities of its own. It is terminated here while both packages
        // are still held, and must go on answering the calls below.
        ASSERT_EQ(S_OK, manager.queryInterface(IID_ICapeUtilities, utilities));
        EXPECT_EQ(S_OK, utilities->Initialize());
        EXPECT_EQ(S_OK, utilities->Terminate());

        // Refused: an unknown name, no place for the package.
        Bstr unknown(L"Peng-Robinson");
        // Starts as a non-null marker that is never dereferenced, so finding nullptr afterwards
        // proves that the refusal itself wrote the out pointer. A host that releases whatever it
        // finds there would otherwise use a stray address.
        IDispatch* out = reinterpret_cast<IDispatch*>(0x1234);
        EXPECT_EQ(kInvalidArgument, manager->GetPropertyPackage(unknown.get(), &out));
        EXPECT_EQ(nullptr, out);
        EXPECT_TRUE(errorMentions(L"offers: Ideal"));
        ComPtr<ECapeUser> user;
        // The failure belongs to the manager, so its details are read from the manager's ECapeUser
        // and not from a package.
        ASSERT_EQ(S_OK, manager.queryInterface(IID_ECapeUser, user));
        long code = 0;
        ASSERT_EQ(S_OK, user->get_code(&code));
        EXPECT_EQ(kInvalidArgument, code);
        Bstr operation;
        ASSERT_EQ(S_OK, user->get_operation(operation.put()));
        EXPECT_STREQ(L"GetPropertyPackage", operation.get());
        // The name is a valid one, so the missing out pointer is the only thing left to refuse.
        EXPECT_EQ(E_POINTER, manager->GetPropertyPackage(lower.get(), nullptr));
        EXPECT_EQ(E_POINTER, manager->GetPropertyPackageList(nullptr));
        Bstr empty;
        // The refusal above has already set `out` to null. Without a fresh marker the next null
        // check would pass even if the call wrote nothing.
        out = reinterpret_cast<IDispatch*>(0x1234);
        EXPECT_EQ(kInvalidArgument, manager->GetPropertyPackage(empty.get(), &out));
        EXPECT_EQ(nullptr, out);
    }
    EXPECT_EQ(S_OK, servertest::callDllCanUnloadNow());
}

// Every calculation needs a material: ECapeBadInvOrder, described on ECapeUser with the interface
// and operation.
TEST_F(Package11Test, CalculationsWithoutAMaterialAreOutOfOrder)
{
    // SetUp initialises the package but gives it no material, so the test starts in the state it
    // needs.
    const TextList props({L"enthalpy"}), pair({L"Vapor", L"Liquid"});
    const TextList t = spec(L"temperature", L"", L"Overall"),
                   p = spec(L"pressure", L"", L"Overall");
    Bstr vapor(L"Vapor");
    // `moles` is never filled, yet CalcAndGetLnPhi is expected to answer kBadInvOrder: the missing
    // material has to be reported ahead of a bad argument.
    Variant moles, out1, out2, out3, out4;
    // The lambdas capture the locals above by reference and run only at row.call(), so those
    // locals must be declared before the table and outlive the loop.
    const struct {
        const char* label;
        const wchar_t* interfaceName;
        const wchar_t* operation;
        std::function<HRESULT()> call;
    } rows[] = {
        {"CalcEquilibrium", L"ICapeThermoEquilibriumRoutine", L"CalcEquilibrium",
         [&] { return package.equilibrium->CalcEquilibrium(*t, *p, nullptr); }},
        {"CalcSinglePhaseProp", L"ICapeThermoPropertyRoutine", L"CalcSinglePhaseProp",
         [&] { return package.routine->CalcSinglePhaseProp(*props, vapor.get()); }},
        {"CalcTwoPhaseProp", L"ICapeThermoPropertyRoutine", L"CalcTwoPhaseProp",
         [&] { return package.routine->CalcTwoPhaseProp(*props, *pair); }},
        {"CalcAndGetLnPhi", L"ICapeThermoPropertyRoutine", L"CalcAndGetLnPhi",
         [&] {
             return package.routine->CalcAndGetLnPhi(vapor.get(), 300, 1e5, *moles.get(), 1,
                                                     out1.get(), out2.get(), out3.get(),
                                                     out4.get());
         }},
    };
    // The rows share one package and therefore one ECapeUser, so a failure must overwrite the
    // details of the one before. If it did not, the second row would still read CalcEquilibrium as
    // its operation.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(kBadInvOrder, row.call());
        EXPECT_TRUE(errorMentions(L"call SetMaterial"));
        long code = 0;
        ASSERT_EQ(S_OK, package.user->get_code(&code));
        EXPECT_EQ(kBadInvOrder, code);
        Bstr interfaceName, operation, scope, name;
        ASSERT_EQ(S_OK, package.user->get_interfaceName(interfaceName.put()));
        ASSERT_EQ(S_OK, package.user->get_operation(operation.put()));
        ASSERT_EQ(S_OK, package.user->get_scope(scope.put()));
        EXPECT_STREQ(row.interfaceName, interfaceName.get());
        EXPECT_STREQ(row.operation, operation.get());
        EXPECT_STREQ(L"Orvex.PropertyPackageManager.Ideal", scope.get());
        ComPtr<ECapeRoot> root;
        // Package11 keeps no ECapeRoot pointer, so it is queried here. Its name is that of the
        // error class, unlike the component name that ICapeIdentification gives.
        ASSERT_EQ(S_OK, package.dispatch.queryInterface(IID_ECapeRoot, root));
        ASSERT_EQ(S_OK, root->get_name(name.put()));
        EXPECT_STREQ(L"ECapeBadInvOrder", name.get());
    }
    EXPECT_TRUE(material.setCalls().empty());
}

// A refused material must also end the hold on the one set before. If the old one stayed, a host
// that overlooked the error would go on calculating with the wrong material.
TEST_F(Package11Test, MaterialsThePackageCannotUseAreRefused)
{
    // These doubles live on the stack and die when the test body ends, before TearDown releases
    // the package. A reference kept by the package would then point at a dead object, hence the
    // counts checked at the end.
    Material11Double unknownCompound({L"benzene", L"unobtainium"});
    // The braces matter: with `()` after the vector type this line would declare a function
    // instead of an object.
    Material11Double noCompounds(std::vector<std::wstring>{});
    Material11Double compoundsHidden({L"benzene"});
    compoundsHidden.hideCompounds();
    FakeMaterialObject material093({L"benzene"});
    const struct {
        const char* label;
        // Material11Double reaches IDispatch through both of its interfaces, so the rows choose
        // the path by casting to ICapeThermoMaterial first, as materialDispatch() does.
        IDispatch* material;
        const wchar_t* mentions;
    } rows[] = {
        {"a 0.9.3 material", &material093, L"ICapeThermoMaterial"},
        {"no ICapeThermoCompounds", static_cast<ICapeThermoMaterial*>(&compoundsHidden),
         L"ICapeThermoCompounds"},
        {"an unknown compound", static_cast<ICapeThermoMaterial*>(&unknownCompound),
         L"unobtainium"},
        {"no compounds", static_cast<ICapeThermoMaterial*>(&noCompounds), L"no compounds"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Set anew for each row, because the refusal in the previous row made the package drop it.
        ASSERT_EQ(S_OK, setMaterial());
        EXPECT_EQ(kInvalidArgument, package.context->SetMaterial(row.material));
        EXPECT_TRUE(errorMentions(row.mentions));
        EXPECT_EQ(1, material.references()) << "the material set before was let go";
        const TextList props({L"enthalpy"});
        Bstr vapor(L"Vapor");
        // The fixture's material has no vapour state in this test, so a package still holding it
        // would answer kPropertyNotAvailable. kBadInvOrder therefore shows that no material is
        // held at all.
        EXPECT_EQ(kBadInvOrder, package.routine->CalcSinglePhaseProp(*props, vapor.get()));
    }
    // NULL lets the material go, as UnsetMaterial does.
    ASSERT_EQ(S_OK, setMaterial());
    EXPECT_EQ(S_OK, package.context->SetMaterial(nullptr));
    EXPECT_EQ(1, material.references());
    EXPECT_EQ(1, unknownCompound.references());
    EXPECT_EQ(1, compoundsHidden.references());
    EXPECT_EQ(1, material093.references());
}

// A refused flash writes nothing to the material.
TEST_F(Package11Test, RefusedFlashesWriteNothing)
{
    // A complete overall state for the two compounds. At 368 and 101325 this equal mixture splits
    // into vapour and liquid, which the row that allows only vapour depends on.
    material.set(L"fraction", L"", {0.5, 0.5});
    material.set(L"temperature", L"", {368});
    material.set(L"pressure", L"", {101325});
    ASSERT_EQ(S_OK, setMaterial());
    // A flash condition names a property, a basis and a phase but carries no value; the value is
    // read from the material. That is why the rows below provoke bad values with material.set and
    // not through the condition.
    const TextList t = spec(L"temperature", L"", L"Overall"),
                   p = spec(L"pressure", L"", L"Overall"), h = spec(L"enthalpy", L"", L"Overall"),
                   vf = spec(L"phaseFraction", L"mole", L"Vapor"),
                   gas = spec(L"phaseFraction", L"mole", L"Gas"), oneText({L"temperature"});
    Variant number, empty;
    number->vt = VT_R8;
    number->dblVal = 368;
    // The conditions are stored as pointers to VARIANTs owned by the TextList and Variant locals
    // above, so they need no copies but must not outlive them.
    const struct {
        const char* label;
        const VARIANT* spec1;
        const VARIANT* spec2;
        const wchar_t* solutionType;
        std::function<void()> arrange;
        HRESULT expected;
        const wchar_t* mentions;
    } rows[] = {
        {"a number for a flash condition", number.get(), &*p, nullptr, [] {}, kInvalidArgument,
         L"must hold texts"},
        {"an empty flash condition", empty.get(), &*p, nullptr, [] {}, kInvalidArgument,
         L"3 or 4 texts"},
        {"one text", &*oneText, &*p, nullptr, [] {}, kInvalidArgument, L"3 or 4 texts"},
        {"an unknown phase", &*t, &*gas, nullptr, [] {}, kInvalidArgument, L"'Gas'"},
        {"the same property twice", &*p, &*p, nullptr, [] {}, kInvalidArgument, L"same property"},
        {"TH", &*t, &*h, nullptr, [] {}, kLimitedImpl, L"not at this pair"},
        {"retrograde", &*t, &*vf, L"Retrograde", [] {}, kLimitedImpl, L"retrograde"},
        {"a vapour fraction the material lacks", &*t, &*vf, nullptr, [] {}, kPropertyNotAvailable,
         L"phaseFraction (Vapor)"},
        {"a vapour fraction out of range", &*t, &*vf, nullptr,
         [&] { material.set(L"phaseFraction", L"Vapor", {1.5}); }, kInvalidArgument,
         L"vapour fraction"},
        {"a composition of the wrong length", &*t, &*p, nullptr,
         [&] { material.set(L"fraction", L"", {1}); }, kInvalidArgument, L"2 are needed"},
        {"a negative temperature", &*t, &*p, nullptr,
         [&] {
             // Restores the two fractions, since the row before left only one value. Otherwise the
             // wrong length could be what gets refused, and not the temperature of -5.
             material.set(L"fraction", L"", {0.5, 0.5});
             material.set(L"temperature", L"", {-5});
         },
         kInvalidArgument, L"temperature"},
        {"a two-phase result where only vapour may appear", &*t, &*p, nullptr,
         [&] {
             // Replaces the -5 of the row before, so the flash is valid again and only the list of
             // allowed phases stands in the way of its two-phase result.
             material.set(L"temperature", L"", {368});
             material.allowPhases({L"Vapor"});
         },
         kLimitedImpl, L"does not allow"},
        {"an allowed phase the package does not have", &*t, &*p, nullptr,
         [&] {
             // An unknown label counts as bad input (kInvalidArgument), whereas the row above has
             // a known label and a result that does not fit it (kLimitedImpl).
             material.allowPhases({L"Vapor", L"Solid"});
         },
         kInvalidArgument, L"'Solid'"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Changes to the material add up from row to row, so the order matters. The row that lacks
        // a vapour fraction must come before the one that stores 1.5, because from then on the
        // material has a value to give.
        row.arrange();
        Bstr type(row.solutionType);
        EXPECT_EQ(row.expected,
                  package.equilibrium->CalcEquilibrium(*row.spec1, *row.spec2, type.get()));
        EXPECT_TRUE(errorMentions(row.mentions));
        EXPECT_NE(std::wstring::npos, lastFailure().find(row.mentions)) << "ECapeUser";
        // The list is never cleared, so it covers all rows so far: one stray write fails its own
        // row and those after it. Values put in by arrange() go through set() and are not recorded
        // as Set calls.
        EXPECT_TRUE(material.setCalls().empty());
    }
}

// The vapour state is complete, so the vapour rows can fail only because of what they ask for. The
// liquid has no state at all, which one row uses to reach the failure of reading it.
TEST_F(Package11Test, RefusedPropertyRequests)
{
    ASSERT_EQ(S_OK, setMaterial());
    material.set(L"temperature", L"Vapor", {368});
    material.set(L"pressure", L"Vapor", {101325});
    material.set(L"fraction", L"Vapor", {0.5, 0.5});
    const TextList enthalpy({L"enthalpy"}), viscosity({L"viscosity"}), kvalue({L"kvalue"}),
        volume({L"volume"}), pair({L"Vapor", L"Liquid"}), one({L"Vapor"});
    Variant number;
    number->vt = VT_R8;
    number->dblVal = 1;
    Bstr vapor(L"Vapor"), liquid(L"Liquid"), overall(L"Overall"), none;
    // The codes follow one rule: kInvalidArgument when a label or a list is malformed,
    // kPropertyNotAvailable when the call does not serve the property or the material lacks a
    // value. So kvalue is unavailable for one phase, and enthalpy for a pair.
    const struct {
        const char* label;
        std::function<HRESULT()> call;
        HRESULT expected;
    } rows[] = {
        {"an unknown property",
         [&] { return package.routine->CalcSinglePhaseProp(*viscosity, vapor.get()); },
         kPropertyNotAvailable},
        {"a two-phase property for one phase",
         [&] { return package.routine->CalcSinglePhaseProp(*kvalue, vapor.get()); },
         kPropertyNotAvailable},
        {"Overall is no phase",
         [&] { return package.routine->CalcSinglePhaseProp(*enthalpy, overall.get()); },
         kInvalidArgument},
        {"a NULL phase",
         [&] { return package.routine->CalcSinglePhaseProp(*enthalpy, none.get()); },
         kInvalidArgument},
        {"property names that are a number",
         [&] { return package.routine->CalcSinglePhaseProp(*number.get(), vapor.get()); },
         kInvalidArgument},
        {"a phase whose state the material lacks",
         [&] { return package.routine->CalcSinglePhaseProp(*enthalpy, liquid.get()); },
         kPropertyNotAvailable},
        {"one label for a two-phase property",
         [&] { return package.routine->CalcTwoPhaseProp(*kvalue, *one); }, kInvalidArgument},
        {"a single-phase property for two phases",
         [&] { return package.routine->CalcTwoPhaseProp(*enthalpy, *pair); },
         kPropertyNotAvailable},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.expected, row.call());
        // lastFailure() returns an empty text both when the description cannot be read and when
        // there is none, so this one check covers both.
        EXPECT_FALSE(lastFailure().empty());
        EXPECT_TRUE(material.setCalls().empty());
    }
}

// NULL out pointers, unknown names and malformed lists on the calls that need no material.
TEST_F(Package11Test, MalformedQueriesGetClearCodes)
{
    Bstr vapor(L"Vapor"), gas(L"Gas"), state(L"StateOfAggregation"), unknown(L"planckConstant");
    const TextList mw({L"molecularWeight"}), benzene({L"benzene"}), nobody({L"unobtainium"}),
        colour({L"colour"}), psat({L"vaporPressure"});
    Variant out, a, b, c, d, e, nothing;
    // No material is set in this test. A call that asked for one before looking at its arguments
    // would answer kBadInvOrder and fail its row.
    const struct {
        const char* label;
        std::function<HRESULT()> call;
        HRESULT expected;
    } rows[] = {
        {"GetNumPhases NULL", [&] { return package.phases->GetNumPhases(nullptr); }, E_POINTER},
        {"GetPhaseInfo NULL",
         [&] { return package.phases->GetPhaseInfo(vapor.get(), state.get(), nullptr); },
         E_POINTER},
        {"GetPhaseInfo unknown phase",
         [&] { return package.phases->GetPhaseInfo(gas.get(), state.get(), out.put()); },
         kInvalidArgument},
        {"GetPhaseList NULL",
         [&] { return package.phases->GetPhaseList(a.get(), nullptr, b.get()); }, E_POINTER},
        {"GetCompoundList NULL",
         [&] {
             // Five of the six places are valid: a single missing one is enough for refusal,
             // wherever it stands. GetPhaseList above is tried with its middle argument missing.
             return package.compounds->GetCompoundList(a.get(), b.get(), c.get(), d.get(), e.get(),
                                                       nullptr);
         },
         E_POINTER},
        {"GetNumCompounds NULL", [&] { return package.compounds->GetNumCompounds(nullptr); },
         E_POINTER},
        {"GetCompoundConstant unknown compound",
         [&] { return package.compounds->GetCompoundConstant(*mw, *nobody, out.put()); },
         kInvalidArgument},
        {"GetCompoundConstant unknown constant",
         [&] { return package.compounds->GetCompoundConstant(*colour, *benzene, out.put()); },
         kPropertyNotAvailable},
        {"GetCompoundConstant NULL",
         [&] { return package.compounds->GetCompoundConstant(*mw, *benzene, nullptr); }, E_POINTER},
        {"GetTDependentProperty below absolute zero",
         [&] { return package.compounds->GetTDependentProperty(*psat, -1, *benzene, out.put()); },
         kInvalidArgument},
        {"GetTDependentProperty unknown property",
         [&] {
             // 300 is an acceptable temperature, so only the property can be at fault. The row
             // before does the reverse, with a known property at -1.
             return package.compounds->GetTDependentProperty(*colour, 300, *benzene, out.put());
         },
         kPropertyNotAvailable},
        {"GetPDependentProperty of anything",
         [&] {
             // The compound list is an empty VARIANT, yet the expected code blames the property:
             // the property is turned down before the compounds matter.
             return package.compounds->GetPDependentProperty(*psat, 1e5, *nothing.get(), out.put());
         },
         kPropertyNotAvailable},
        {"GetUniversalConstant unknown",
         [&] { return package.constants->GetUniversalConstant(unknown.get(), out.put()); },
         kInvalidArgument},
        {"GetUniversalConstant NULL",
         [&] { return package.constants->GetUniversalConstant(unknown.get(), nullptr); },
         E_POINTER},
        {"CheckEquilibriumSpec NULL",
         [&] {
             // The conditions are empty too, but the missing out pointers decide the code. The
             // same precedence shows in GetUniversalConstant, where an unknown name with a NULL
             // result gives E_POINTER and not kInvalidArgument.
             return package.equilibrium->CheckEquilibriumSpec(*nothing.get(), *nothing.get(),
                                                              nullptr, nullptr);
         },
         E_POINTER},
        {"CheckSinglePhasePropSpec NULL",
         [&] {
             // The phase label also stands in for the property name. With no place for the answer,
             // E_POINTER is expected whatever the other arguments say.
             return package.routine->CheckSinglePhasePropSpec(vapor.get(), vapor.get(), nullptr);
         },
         E_POINTER},
        {"parameters: there are none",
         [&] {
             // The marker shows that get_parameters clears its out pointer even though it fails.
             // The check has to be an EXPECT, since an ASSERT cannot be used in a lambda that
             // returns a value.
             IDispatch* parameters = reinterpret_cast<IDispatch*>(0x1234);
             const HRESULT hr = package.utilities->get_parameters(&parameters);
             EXPECT_EQ(nullptr, parameters);
             return hr;
         },
         kNotImplemented},
        {"Edit: there is no editor", [&] { return package.utilities->Edit(); }, kNotImplemented},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.expected, row.call());
    }
}

// io arguments may arrive holding something: it is freed and replaced, never leaked or read.
TEST_F(Package11Test, InOutArgumentsAreReplaced)
{
    Variant labels, states, keys;
    // Each VARIANT owns its text, so the package has to free it before storing its own result;
    // simply overwriting the VARIANT would leak the string.
    for (Variant* v : {&labels, &states, &keys}) {
        (*v)->vt = VT_BSTR;
        (*v)->bstrVal = SysAllocString(L"left over");
    }
    // get() passes the VARIANTs with the texts still in them, as a host that reuses its variables
    // would.
    ASSERT_EQ(S_OK, package.phases->GetPhaseList(labels.get(), states.get(), keys.get()));
    EXPECT_EQ(VT_ARRAY | VT_BSTR, labels.type());
    EXPECT_EQ(VT_ARRAY | VT_BSTR, keys.type());
}

// Takes one package through its whole life: set, set again, unset, terminate, initialise again,
// release. Each step relies on the state the previous one left, so steps cannot be moved or
// dropped singly.
TEST_F(Package11Test, LifecycleLetsTheMaterialAndContextGo)
{
    const TextList props({L"enthalpy"});
    Bstr vapor(L"Vapor");
    // With a full vapour state the enthalpy calculation succeeds whenever a material is held, so
    // the kBadInvOrder answers below can only mean that it was let go.
    material.set(L"temperature", L"Vapor", {368});
    material.set(L"pressure", L"Vapor", {101325});
    material.set(L"fraction", L"Vapor", {0.5, 0.5});

    ASSERT_EQ(S_OK, setMaterial());
    // The double starts at 1, and the package adds one reference for each of the two interfaces it
    // keeps.
    EXPECT_EQ(3, material.references()) << "ICapeThermoMaterial and ICapeThermoCompounds held";
    ASSERT_EQ(S_OK, setMaterial());
    // Two new references are taken and the two old ones given back, which leaves 3. If the old
    // ones were kept, the count would be 5.
    EXPECT_EQ(3, material.references()) << "setting again lets the previous hold go";
    EXPECT_EQ(S_OK, package.routine->CalcSinglePhaseProp(*props, vapor.get()));

    ASSERT_EQ(S_OK, package.context->UnsetMaterial());
    EXPECT_EQ(1, material.references());
    EXPECT_EQ(kBadInvOrder, package.routine->CalcSinglePhaseProp(*props, vapor.get()));
    EXPECT_EQ(S_OK, package.context->UnsetMaterial()) << "unsetting twice is harmless";

    // The host's simulation context is kept until Terminate, which also lets the material go.
    Material11Double context({L"benzene"});
    ASSERT_EQ(S_OK, package.utilities->put_simulationContext(
                        static_cast<ICapeThermoMaterial*>(&context)));
    // The context is held through a single pointer, so its count rises from 1 to 2 and not to 3 as
    // the material's does.
    EXPECT_EQ(2, context.references());
    ASSERT_EQ(S_OK, setMaterial());
    ASSERT_EQ(S_OK, package.utilities->Terminate());
    EXPECT_EQ(1, context.references());
    EXPECT_EQ(1, material.references());
    EXPECT_EQ(kBadInvOrder, package.routine->CalcSinglePhaseProp(*props, vapor.get()));

    // Initialize again after Terminate: the package works as new.
    ASSERT_EQ(S_OK, package.utilities->Initialize());
    // Terminate dropped the material and Initialize does not bring it back, so the host has to set
    // it again.
    ASSERT_EQ(S_OK, setMaterial());
    EXPECT_EQ(S_OK, package.routine->CalcSinglePhaseProp(*props, vapor.get()));
    // NULL is accepted as a context and leaves nothing to hold.
    ASSERT_EQ(S_OK, package.utilities->put_simulationContext(nullptr));

    // Released without Terminate: the material is let go all the same.
    package.reset();
    // The manager must go as well, or the DLL would still have a live object. TearDown then finds
    // no utilities pointer, skips Terminate, and its own resets have nothing left to release.
    manager.reset();
    EXPECT_EQ(1, material.references());
    EXPECT_EQ(S_OK, servertest::callDllCanUnloadNow());
}

}  // namespace
