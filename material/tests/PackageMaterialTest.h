// A material object whose broker runs the callback package in stand-alone mode, and the calls of
// GetProp and SetProp in the forms the tables use.
#pragma once
#include <optional>

#include "CallbackPackage.h"
#include "MaterialTestSupport.h"

namespace materialtest {

// Component ids as an argument: nullopt is VT_EMPTY (all of the broker's components).
using Ids = std::optional<Strings>;
// A text argument: nullptr passes a NULL BSTR.
using Text = const char*;

// A GetProp answer: the doubles or the strings of the result; both empty after a failure.
struct PropAnswer {
    HRESULT hr = E_UNEXPECTED;
    std::vector<double> values;
    Strings strings;
};

// One SetProp call; `values` go as a VT_ARRAY|VT_R8.
struct Stored {
    Text property;
    Text phase;
    Ids ids;
    Text calcType;
    std::vector<double> values;
};

class PackageMaterialTest : public MaterialTest {
protected:
    void SetUp() override;

    // Checks that a failing call leaves the result as it was primed.
    PropAnswer getProp(Text property, Text phase, const Ids& ids, Text calcType,
                       Text basis = nullptr);
    PropAnswer getProp(ICapeThermoMaterialObject& target, Text property, Text phase, const Ids& ids,
                       Text calcType, Text basis = nullptr);
    HRESULT setProp(const Stored& stored);
    HRESULT setPropValue(Text property, Text phase, const Ids& ids, Text calcType,
                         const VARIANT& value);
    // Stores every entry, failing the test if one is refused.
    void store(const std::vector<Stored>& entries);
    void setIndependent(const Strings& names, const std::vector<double>& values);
};

Bstr text(Text value);
void makeIds(const Ids& ids, Variant& list);
// A VT_ARRAY|VT_VARIANT argument holding the given VARIANTs (copied).
void makeVariantList(const std::vector<VARIANT>& items, Variant& list);
VARIANT r8(double value);

// A VT_BSTR argument for a late-bound call; the text lives as long as the program.
VARIANT textArgument(const char* value);
// Calls a method by name through IDispatch with the arguments in their declared order.
HRESULT invokeByName(IDispatch& dispatch, const wchar_t* name, std::vector<VARIANT> arguments,
                     VARIANT* result = nullptr, EXCEPINFO* exception = nullptr);

// A result VARIANT primed with a marker, to prove that a failing call does not write it.
void primeResult(Variant& result);
bool isPrimed(const Variant& result);

}  // namespace materialtest
