/*
 * Sets up a material whose broker is bound to a test package, and wraps its COM calls so that
 * tests can pass plain text, id lists and doubles. Arguments go through text, makeIds or
 * makeDoubles into BSTRs and VARIANTs, then into GetProp or SetProp. getProp primes the result
 * with a marker beforehand, which lets it check that a failing call left the result alone. The
 * late-bound path is separate: invokeByName looks up a DISPID and then invokes it.
 */
#include "PackageMaterialTest.h"

#include <gtest/gtest.h>

namespace materialtest {
namespace {

constexpr LONG kMarker = 0x5eed;

std::string narrowText(const wchar_t* wide)
{
    std::string result;
    // The cast keeps one char per wide character, which is right for ASCII text but would garble
    // anything beyond it.
    for (; *wide; ++wide) result += static_cast<char>(*wide);
    return result;
}

}  // namespace

Bstr text(Text value)
{
    return value ? brokertest::bstr(value) : Bstr();
}

void makeIds(const Ids& ids, Variant& list)
{
    // An optional that holds an empty list takes the first branch, so "no ids" and "no id
    // argument" stay two different requests.
    if (ids)
        brokertest::makeStringList(*ids, list);
    else
        list.put();
}

void makeVariantList(const std::vector<VARIANT>& items, Variant& list)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(items.size()));
    // SafeArrayPutElement copies the VARIANT, including a BSTR inside it, so the caller keeps its
    // own items.
    for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i)
        SafeArrayPutElement(array, &i, const_cast<VARIANT*>(&items[i]));
    VARIANT* v = list.put();
    v->vt = VT_ARRAY | VT_VARIANT;
    v->parray = array;
}

VARIANT r8(double value)
{
    VARIANT v;
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

VARIANT textArgument(const char* value)
{
    // Kept until the program ends: tables of arguments are built once and passed by value.
    static std::vector<Bstr> texts;
    texts.push_back(text(value));
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = texts.back().get();
    return v;
}

HRESULT invokeByName(IDispatch& dispatch, const wchar_t* name, std::vector<VARIANT> arguments,
                     VARIANT* result, EXCEPINFO* exception)
{
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    const HRESULT hr = dispatch.GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(hr)) return hr;
    // IDispatch takes the arguments last first.
    std::vector<VARIANTARG> reversed(arguments.rbegin(), arguments.rend());
    // The second and fourth members say that there are no named arguments, so position alone
    // matches values to parameters.
    DISPPARAMS params = {reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    return dispatch.Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result, exception, nullptr);
}

void primeResult(Variant& result)
{
    VARIANT* v = result.put();
    v->vt = VT_I4;
    v->lVal = kMarker;
}

bool isPrimed(const Variant& result)
{
    return result.type() == VT_I4 && result.get()->lVal == kMarker;
}

void PackageMaterialTest::SetUp()
{
    fakepackage::registerPackage();
    fakepackage::reset();
    MaterialTest::SetUp();
    // An ASSERT in the base SetUp returns from that function only. Without this check the next
    // lines would go on with a broker that may be null.
    if (HasFatalFailure()) return;
    ASSERT_EQ(S_OK, broker->SetPropertyServer(text("StandAlone.PropertyPackages").get()));
    ASSERT_EQ(S_OK,
              broker->SetPropertyPackageName(text(narrowText(fakepackage::kProgId).c_str()).get()));
    // A new package name empties the broker's lists.
    setComponents({"A", "B", "C"});
}

PropAnswer PackageMaterialTest::getProp(Text property, Text phase, const Ids& ids, Text calcType,
                                        Text basis)
{
    return getProp(*material.get(), property, phase, ids, calcType, basis);
}

PropAnswer PackageMaterialTest::getProp(ICapeThermoMaterialObject& target, Text property,
                                        Text phase, const Ids& ids, Text calcType, Text basis)
{
    Variant idList, result;
    makeIds(ids, idList);
    primeResult(result);
    PropAnswer answer;
    // The temporaries made by text() live until the end of the full expression, so the BSTRs stay
    // valid for the whole call.
    answer.hr = target.GetProp(text(property).get(), text(phase).get(), *idList.get(),
                               text(calcType).get(), text(basis).get(), result.get());
    if (FAILED(answer.hr)) {
        EXPECT_TRUE(isPrimed(result)) << "a failing GetProp wrote its result";
    } else if (result.type() == (VT_ARRAY | VT_BSTR)) {
        answer.strings = brokertest::stringsOf(*result.get());
    } else {
        // A successful result that is neither strings nor doubles ends up here, where doublesOf
        // fails the test.
        answer.values = doublesOf(*result.get());
    }
    return answer;
}

HRESULT PackageMaterialTest::setProp(const Stored& stored)
{
    Variant values;
    makeDoubles(stored.values, values);
    return setPropValue(stored.property, stored.phase, stored.ids, stored.calcType, *values.get());
}

HRESULT PackageMaterialTest::setPropValue(Text property, Text phase, const Ids& ids, Text calcType,
                                          const VARIANT& value)
{
    Variant idList;
    makeIds(ids, idList);
    return material->SetProp(text(property).get(), text(phase).get(), *idList.get(),
                             text(calcType).get(), text("mole").get(), value);
}

void PackageMaterialTest::store(const std::vector<Stored>& entries)
{
    // ASSERT returns at the first refused entry, so the entries after it are not stored.
    for (const Stored& entry : entries) ASSERT_EQ(S_OK, setProp(entry)) << entry.property;
}

void PackageMaterialTest::setIndependent(const Strings& names, const std::vector<double>& values)
{
    Variant n, v;
    brokertest::makeStringList(names, n);
    makeDoubles(values, v);
    ASSERT_EQ(S_OK, material->SetIndependentVar(*n.get(), *v.get()));
}

}  // namespace materialtest
