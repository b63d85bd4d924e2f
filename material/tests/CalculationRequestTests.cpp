// CalcProp, CalcEquilibrium and GetComponentConstant: what reaches the package, what comes back.
#include <gtest/gtest.h>

#include <functional>

#include "PackageMaterialTest.h"

namespace {

using namespace materialtest;
using fakepackage::behaviour;
using fakepackage::ErrorReport;
using fakepackage::record;

using Values = std::vector<double>;

// Tests set what the fake package answers through behaviour(), call the material, then read what
// arrived through record(). Both are reached by global functions, so a loop that looks for its own
// call clears the record before making it.
class CalculationRequestTest : public PackageMaterialTest {
protected:
    // Gives the pointer the tests compare with the material the package was handed. The reference
    // taken here is released on return, so the result serves for comparison and for calls while
    // `material` lives, and must not be released by the caller. The comparison holds only as long
    // as the material gives out the same IDispatch pointer on each query.
    IDispatch* materialDispatch()
    {
        ComPtr<IDispatch> dispatch;
        EXPECT_EQ(S_OK, material.queryInterface(IID_IDispatch, dispatch));
        return dispatch.get();  // the material keeps it alive
    }
};

// What a package answers, including success codes other than S_OK, is what the host gets.
const HRESULT kPackageCodes[] = {S_FALSE, E_NOTIMPL, RPC_E_WRONG_THREAD,
                                 fakepackage::kCapeComputation, fakepackage::kCapeInvalidArgument};

// Argument forms that the material object must hand on without looking at them.
struct Forms {
    // `reference` points at the VARIANT inside `strings` of the same object, so a Forms has to
    // stay where it was built: a member-wise copy would still point into the original.
    Variant strings, reference, integer, empty;
    Forms()
    {
        brokertest::makeStringList({"enthalpy"}, strings);
        reference->vt = VT_BYREF | VT_VARIANT;
        reference->pvarVal = strings.get();
        integer->vt = VT_I4;
        integer->lVal = 7;
    }
};

TEST_F(CalculationRequestTest, CalcEquilibriumHandsEverythingOnUnchanged)
{
    Forms forms;
    Bstr tp = text("TP"), odd = text("no such flash"), none;
    const struct {
        const char* label;
        BSTR flashType;
        // The rows hold references into `forms` and raw BSTRs of the locals above, so those must
        // outlive the table.
        const Variant& props;
    } rows[] = {
        {"TP, no properties", tp.get(), forms.empty},
        {"any text, a list", odd.get(), forms.strings},
        {"NULL, a list by reference", none.get(), forms.reference},
        {"a number as properties", tp.get(), forms.integer},
    };
    for (const auto& row : rows) {
        for (HRESULT code : kPackageCodes) {
            SCOPED_TRACE(::testing::Message() << row.label << ", code " << std::hex << code);
            // Cleared for each code, so that last() below cannot find the call of an earlier round
            // and hide one that was not made.
            record() = {};
            behaviour().calculationResult = code;
            // The whole code is compared, not just success or failure: S_FALSE must come back as
            // S_FALSE and not be flattened to S_OK.
            EXPECT_EQ(code, material->CalcEquilibrium(row.flashType, *row.props.get()));
            const fakepackage::Call* call = record().last("CalcEquilibrium");
            ASSERT_NE(nullptr, call);
            EXPECT_EQ(materialDispatch(), call->material);
            // EXPECT_EQ on BSTRs compares the pointers, not the characters, so a copy with the
            // same text would fail here; the NULL row has to arrive as NULL rather than as an
            // empty string.
            EXPECT_EQ(row.flashType, call->text);
            EXPECT_EQ(row.props.type(), call->propsType);
            // Passing a VARIANT by value copies only the structure, so the array or the VARIANT it
            // refers to is still the caller's. Type and data together show that the argument was
            // neither dereferenced nor converted on the way.
            EXPECT_EQ(fakepackage::heldData(*row.props.get()), call->propsData);
        }
    }
}

TEST_F(CalculationRequestTest, CalcPropHandsEverythingOnUnchanged)
{
    Forms forms;
    Bstr pure = text("Pure"), none;
    // The first and last rows give properties and phases different types, so exchanging the two
    // arguments would show. The middle row covers VT_EMPTY for both together with a NULL
    // calculation type.
    const struct {
        const char* label;
        const Variant& props;
        const Variant& phases;
        BSTR calcType;
    } rows[] = {
        {"lists", forms.strings, forms.reference, pure.get()},
        {"nothing", forms.empty, forms.empty, none.get()},
        {"a number", forms.integer, forms.strings, pure.get()},
    };
    for (const auto& row : rows) {
        for (HRESULT code : kPackageCodes) {
            SCOPED_TRACE(::testing::Message() << row.label << ", code " << std::hex << code);
            record() = {};
            behaviour().calculationResult = code;
            EXPECT_EQ(code, material->CalcProp(*row.props.get(), *row.phases.get(), row.calcType));
            const fakepackage::Call* call = record().last("CalcProp");
            // ASSERT rather than EXPECT, because the lines below dereference `call`.
            ASSERT_NE(nullptr, call);
            EXPECT_EQ(materialDispatch(), call->material);
            EXPECT_EQ(row.calcType, call->text);
            EXPECT_EQ(row.props.type(), call->propsType);
            EXPECT_EQ(row.phases.type(), call->phasesType);
            EXPECT_EQ(fakepackage::heldData(*row.props.get()), call->propsData);
            EXPECT_EQ(fakepackage::heldData(*row.phases.get()), call->phasesData);
        }
    }
}

// A host learns why the package failed, early bound from the thread's error information and
// late bound from the exception information: the method, then what the package said.
TEST_F(CalculationRequestTest, RequestsHandThePackagesErrorMessageOn)
{
    // The first two rows expect the package's own description and source behind the method name,
    // for example "CalcProp: the property package failed: Failed: thread error information". The
    // last two expect a text and source the package did not give. The wrong-thread row sets a
    // package report as well, yet the fixed text for that code is expected in its place.
    const struct {
        const char* label;
        ErrorReport report;
        HRESULT code;
        const char* description;  // after "<method>: "
        const char* source;
    } rows[] = {
        {"thread error information", ErrorReport::ThreadErrorInfo, fakepackage::kCapeComputation,
         "the property package failed: Failed: thread error information", "CallbackPackage"},
        {"the package's own IErrorInfo", ErrorReport::PackageErrorInfo, E_NOTIMPL,
         "the property package failed: Failed: the package's own IErrorInfo", "CallbackPackage"},
        {"no error information", ErrorReport::None, fakepackage::kCapeComputation,
         "the property package failed with 0x8004050B (computation failed) and gave no "
         "description",
         "Orvex.Quorvix"},
        {"wrong thread", ErrorReport::PackageErrorInfo, RPC_E_WRONG_THREAD,
         "the property package cannot be called on this thread (RPC_E_WRONG_THREAD)",
         "Orvex.Quorvix"},
    };
    Forms forms;
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(S_OK, material.queryInterface(IID_IDispatch, dispatch));
    // Each method is tried both ways with equivalent arguments. `lateArguments` lists them in the
    // order of the early call, as plain VARIANT structures that do not own what they hold, so
    // `forms` must live until the loops are done.
    const struct {
        const char* method;
        const wchar_t* name;
        std::function<HRESULT()> early;
        std::vector<VARIANT> lateArguments;
    } requests[] = {
        {"CalcProp",
         L"CalcProp",
         [&] {
             // The temporary made by text() lives until the end of the full expression, so its
             // BSTR stays valid for the whole call.
             return material->CalcProp(*forms.strings.get(), *forms.strings.get(),
                                       text("Mixture").get());
         },
         {*forms.strings.get(), *forms.strings.get(), textArgument("Mixture")}},
        {"CalcEquilibrium",
         L"CalcEquilibrium",
         [&] { return material->CalcEquilibrium(text("TP").get(), *forms.empty.get()); },
         {textArgument("TP"), *forms.empty.get()}},
    };
    for (const auto& request : requests) {
        for (const auto& row : rows) {
            SCOPED_TRACE(::testing::Message() << request.method << ", " << row.label);
            behaviour().calculationResult = row.code;
            behaviour().errorReport = row.report;
            behaviour().errorDescription = std::string("Failed: ") + row.label;
            const std::string expected = std::string(request.method) + ": " + row.description;

            // Error information stays with the thread until it is fetched or replaced. Clearing it
            // first means that what is read below was set by this call and not left over from an
            // earlier row.
            SetErrorInfo(0, nullptr);
            EXPECT_EQ(row.code, request.early());
            ComPtr<IErrorInfo> info;
            // GetErrorInfo returns S_FALSE when the thread has no error object, so S_OK already
            // shows that one was set. It also takes the object off the thread, so it can be
            // fetched only once.
            ASSERT_EQ(S_OK, GetErrorInfo(0, info.put()));
            Bstr description, source;
            info->GetDescription(description.put());
            info->GetSource(source.put());
            EXPECT_EQ(expected, brokertest::narrow(description.get()));
            EXPECT_EQ(row.source, brokertest::narrow(source.get()));

            SetErrorInfo(0, nullptr);
            // Zeroed so that the string members are NULL if Invoke does not fill them;
            // SysFreeString accepts NULL.
            EXCEPINFO exception = {};
            // Late bound, the return value says only that the method failed; the package's code
            // travels in `scode`, and the text must be the same as the early-bound one.
            EXPECT_EQ(DISP_E_EXCEPTION, invokeByName(*dispatch.get(), request.name,
                                                     request.lateArguments, nullptr, &exception));
            EXPECT_EQ(row.code, exception.scode);
            EXPECT_EQ(expected, brokertest::narrow(exception.bstrDescription));
            // Whoever calls Invoke with an EXCEPINFO owns its three strings and has to free them.
            SysFreeString(exception.bstrDescription);
            SysFreeString(exception.bstrSource);
            SysFreeString(exception.bstrHelpFile);
        }
    }
}

// GetUniversalConstant, PropCheck and ValidityCheck are the package's to answer, with this
// material: its answer and its code come back, its output untouched when it fails; without a
// package the broker's failure does.
TEST_F(CalculationRequestTest, ChecksAndUniversalConstantsAreAskedOfThePackage)
{
    Variant gas, names;
    brokertest::makeStringList({"molarGasConstant"}, gas);
    brokertest::makeStringList({"enthalpy", "viscosity"}, names);
    using Check = HRESULT (STDMETHODCALLTYPE ICapeThermoMaterialObject::*)(VARIANT, VARIANT*);
    // The three methods share one signature, so a member pointer lets a single loop call them all.
    // ValidityCheck is the failing row: its answer type is that of the primed variant, which must
    // still be there after the call.
    const struct {
        const char* label;
        Check check;
        const Variant& props;
        HRESULT hr;
        VARTYPE answerType;
    } rows[] = {
        {"GetUniversalConstant", &ICapeThermoMaterialObject::GetUniversalConstant, gas, S_OK,
         VT_ARRAY | VT_R8},
        {"PropCheck", &ICapeThermoMaterialObject::PropCheck, names, S_OK, VT_ARRAY | VT_BOOL},
        {"ValidityCheck", &ICapeThermoMaterialObject::ValidityCheck, names,
         fakepackage::kCapeNoImplementation, VT_I4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        record() = {};
        Variant answer;
        primeResult(answer);
        EXPECT_EQ(row.hr, (material.get()->*row.check)(*row.props.get(), answer.get()));
        EXPECT_EQ(row.answerType, answer.type());
        if (const fakepackage::Call* call = record().last(row.label)) {
            EXPECT_EQ(materialDispatch(), call->material);
            EXPECT_EQ(fakepackage::heldData(*row.props.get()), call->propsData);
        }
        // Made after the record has been examined, so that this call cannot be mistaken for the
        // one checked above.
        EXPECT_EQ(E_INVALIDARG, (material.get()->*row.check)(*row.props.get(), nullptr));
    }
    Variant answer;
    material->GetUniversalConstant(*gas.get(), answer.get());
    EXPECT_EQ(std::vector<double>{8.314472}, doublesOf(*answer.get()));

    // Setting a name that cannot be resolved succeeds; the failure appears only when a package is
    // needed. This has to come after the checks above, because from here on the broker has no
    // usable package. The material has already worked with one by now, so the rows below also show
    // that it follows the changed name.
    ASSERT_EQ(S_OK, broker->SetPropertyPackageName(text("Test.NoSuchPackage").get()));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Variant unanswered;
        primeResult(unanswered);
        EXPECT_EQ(CO_E_CLASSSTRING,
                  (material.get()->*row.check)(*row.props.get(), unanswered.get()));
        EXPECT_TRUE(isPrimed(unanswered));
    }
}

// Both overloads of constants() end in one call of GetComponentConstant, which also checks that a
// failing call leaves its output alone. The tests therefore only compare the code and the values.
class ComponentConstantTest : public CalculationRequestTest {
protected:
    // `values` stays empty when the call fails, so an empty list means "no values" only together
    // with a success code.
    struct Answer {
        HRESULT hr;
        Values values;
    };
    Answer constants(const Strings& properties, const Ids& ids)
    {
        Variant props, idList;
        brokertest::makeStringList(properties, props);
        makeIds(ids, idList);
        return constants(*props.get(), *idList.get());
    }
    // Takes the arguments as they are, for tests that need a particular VARIANT form or compare
    // the very data that was passed.
    Answer constants(const VARIANT& props, const VARIANT& ids)
    {
        Variant result;
        // The result starts with a recognisable content, so that a write by a failing call can be
        // told from no write at all.
        primeResult(result);
        Answer answer;
        answer.hr = material->GetComponentConstant(props, ids, result.get());
        if (FAILED(answer.hr)) {
            EXPECT_TRUE(isPrimed(result)) << "a failing GetComponentConstant wrote its result";
        } else {
            answer.values = doublesOf(*result.get());
        }
        return answer;
    }
};

TEST_F(ComponentConstantTest, ValuesAreReorderedIntoTheRequestedOrder)
{
    // Values come back property by property, each with one value per requested id in the caller's
    // order. The package holds 10, 20, 30 and 200, 300, 400 for A, B, C, so (C, A) gives 30, 10
    // and then 400, 200. An unknown id keeps its place with 0 in each property, and a repeated id
    // is answered twice.
    const struct {
        const char* label;
        Strings properties;
        Strings ids;
        Values expected;
    } rows[] = {
        {"(C, A) of (A, B, C)",
         {"molecularWeight", "normalBoilingPoint"},
         {"C", "A"},
         {30, 10, 400, 200}},
        {"trailing blanks and letter case", {"molecularWeight"}, {"b  ", "a\t", "C"}, {20, 10, 30}},
        {"an unknown id", {"molecularWeight", "normalBoilingPoint"}, {"x", "B"}, {0, 20, 0, 300}},
        {"leading blanks do not match", {"molecularWeight"}, {" A"}, {0}},
        {"repeated ids", {"normalBoilingPoint"}, {"A", "A"}, {200, 200}},
        {"no properties", {}, {"A"}, {}},
        {"no ids", {"molecularWeight"}, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const Answer answer = constants(row.properties, row.ids);
        EXPECT_EQ(S_OK, answer.hr);
        EXPECT_EQ(row.expected, answer.values);
    }
}

TEST_F(ComponentConstantTest, WhenSeveralBrokerIdsMatchTheLastWins)
{
    // "A" and "a " count as the same id, as case and trailing blanks are ignored. The package
    // answers 1, 2, 3 for the three broker ids, so a request for A could take 1 or 3; the later
    // position wins and gives 3, while B gives 2.
    setComponents({"A", "B", "a "});
    behaviour().constantAnswer = [](VARIANT& result) {
        Variant values;
        makeDoubles({1, 2, 3}, values);
        // Hands the array over to the result; the local must no longer own it when it goes out of
        // scope.
        values.detachTo(&result);
    };
    EXPECT_EQ((Values{3, 2}), constants({"anything"}, Strings{"A", "B"}).values);
}

TEST_F(ComponentConstantTest, ThePackageGetsTheCallersPropertiesAndTheMaterial)
{
    Variant props, ids;
    brokertest::makeStringList({"molecularWeight"}, props);
    brokertest::makeStringList({"B"}, ids);
    EXPECT_EQ(Values{20}, constants(*props.get(), *ids.get()).values);
    const fakepackage::Call* call = record().last("GetComponentConstant");
    ASSERT_NE(nullptr, call);
    EXPECT_EQ(materialDispatch(), call->material);
    EXPECT_EQ(VT_ARRAY | VT_BSTR, call->propsType);
    // The package must see the caller's own property list, while the ids are matched by the
    // material: the single value 20 is picked from the answer for A, B and C.
    EXPECT_EQ(fakepackage::heldData(*props.get()), call->propsData);
}

// Two properties over (A, B, C) should give six doubles; whatever the package leaves out is 0.0.
TEST_F(ComponentConstantTest, PackageAnswersOfOtherShapes)
{
    using Fill = std::function<void(VARIANT&)>;
    // The value of property p for component c is looked for at index p x 3 + c. For (C, A) these
    // are 2, 0, 5 and 3, so the complete answer 1 to 6 gives 3, 1, 6, 4. With four doubles index 5
    // is missing and only that value becomes 0; with eight, the last two are ignored.
    const struct {
        const char* label;
        Fill fill;
        Values expected;  // for (C, A)
    } rows[] = {
        {"complete",
         [](VARIANT& r) {
             Variant v;
             makeDoubles({1, 2, 3, 4, 5, 6}, v);
             v.detachTo(&r);
         },
         {3, 1, 6, 4}},
        {"four doubles",
         [](VARIANT& r) {
             Variant v;
             makeDoubles({1, 2, 3, 4}, v);
             v.detachTo(&r);
         },
         {3, 1, 0, 4}},
        {"more than asked for",
         [](VARIANT& r) {
             Variant v;
             makeDoubles({1, 2, 3, 4, 5, 6, 7, 8}, v);
             v.detachTo(&r);
         },
         {3, 1, 6, 4}},
        {"VARIANTs, a text not asked for",
         [](VARIANT& r) {
             // The text stands at index 1, the first property of B. B is not requested, so an
             // element that is not a number there must not spoil the others.
             VARIANT word;
             word.vt = VT_BSTR;
             word.bstrVal = SysAllocString(L"word");
             Variant v;
             makeVariantList({r8(1), word, r8(3), r8(4), r8(5), r8(6)}, v);
             SysFreeString(word.bstrVal);
             v.detachTo(&r);
         },
         {3, 1, 6, 4}},
        {"by reference",
         [](VARIANT& r) {
             static Variant kept;  // what the reference points to outlives the call
             makeDoubles({1, 2, 3, 4, 5, 6}, kept);
             // The result can itself be a reference, which has to be followed before the array is
             // read.
             r.vt = VT_BYREF | VT_VARIANT;
             r.pvarVal = kept.get();
         },
         {3, 1, 6, 4}},
        {"no array", [](VARIANT& r) { r = r8(5); }, {0, 0, 0, 0}},
        {"nothing", [](VARIANT&) {}, {0, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        behaviour().constantAnswer = row.fill;
        const Answer answer = constants({"p", "q"}, Strings{"C", "A"});
        // An answer that is short, or no array at all, is still a success; the missing numbers
        // show only as 0.0.
        EXPECT_EQ(S_OK, answer.hr);
        EXPECT_EQ(row.expected, answer.values);
    }
}

TEST_F(ComponentConstantTest, RefusedRequestsDoNotReachThePackage)
{
    Variant props, ids, empty, single;
    brokertest::makeStringList({"molecularWeight"}, props);
    brokertest::makeStringList({"A"}, ids);
    // The same single text serves as ids in one row and as properties in another: a bare string is
    // not accepted as a list of one.
    single->vt = VT_BSTR;
    single->bstrVal = brokertest::bstr("A").detach();
    const struct {
        const char* label;
        const Variant& props;
        const Variant& ids;
    } rows[] = {
        {"VT_EMPTY ids", props, empty},
        {"a single id", props, single},
        {"no properties", empty, ids},
        {"a single property", single, ids},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(E_FAIL, constants(*row.props.get(), *row.ids.get()).hr);
    }
    // Called directly, because constants() always supplies a result.
    EXPECT_EQ(E_INVALIDARG, material->GetComponentConstant(*props.get(), *ids.get(), nullptr));
    // Nothing in this test resets the record, so the zero covers the four rows and the NULL output
    // alike.
    EXPECT_EQ(0, record().count("GetComponentConstant"));
}

TEST_F(ComponentConstantTest, PackageFailuresComeBackUnchanged)
{
    for (HRESULT code : {E_NOTIMPL, fakepackage::kCapeInvalidArgument, RPC_E_WRONG_THREAD}) {
        SCOPED_TRACE(::testing::Message() << std::hex << code);
        behaviour().constantResult = code;
        // constants() also checks here that the failing call left the result untouched.
        EXPECT_EQ(code, constants({"molecularWeight"}, Strings{"A"}).hr);
    }
}

TEST_F(ComponentConstantTest, ArgumentsByReference)
{
    // The two references are declared after the variants they point to and so are destroyed before
    // them.
    Variant props, ids, propsByReference, idsByReference;
    brokertest::makeStringList({"normalBoilingPoint"}, props, true);
    brokertest::makeStringList({"C", "B"}, ids);
    propsByReference->vt = VT_BYREF | VT_VARIANT;
    propsByReference->pvarVal = props.get();
    idsByReference->vt = VT_BYREF | VT_VARIANT;
    idsByReference->pvarVal = ids.get();
    // The package itself reads only direct string lists, as many do.
    behaviour().constantAnswer = [](VARIANT& r) {
        Variant v;
        makeDoubles({200, 300, 400}, v);
        v.detachTo(&r);
    };
    // Both references have to be followed: the ids to find positions 2 and 1 of (A, B, C), which
    // pick 400 and 300, and the properties to know that one value per id is due.
    EXPECT_EQ((Values{400, 300}), constants(*propsByReference.get(), *idsByReference.get()).values);
}

}  // namespace
