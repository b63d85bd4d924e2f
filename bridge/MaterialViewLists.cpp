// The material view's compound, phase and identification interfaces: the material's compounds
// described by the package's own list, and the package's phases.
#include "MaterialView.h"

#include "BridgeValues.h"
#include "Bstr.h"
#include "Variant.h"

namespace bridge {

// Refused without a look at the material or the arguments. The output is emptied first so that a
// caller who ignores the code finds no old value; whether that worked does not matter, as the call
// fails either way.
HRESULT STDMETHODCALLTYPE CMaterialView::GetCompoundConstant(VARIANT, VARIANT, VARIANT* propVals)
{
    return reported("ICapeThermoCompounds", IID_ICapeThermoCompounds, "GetCompoundConstant",
                    [&]() -> HRESULT {
                        clearOutput(propVals);
                        return notImplemented("compound constants are the property package's");
                    });
}

// Joins two sources: the material says which compounds there are and in what order, the package's
// list supplies their descriptions. All six outputs are required and get one entry per compound,
// so position i means the same compound in each.
HRESULT STDMETHODCALLTYPE CMaterialView::GetCompoundList(VARIANT* compIds, VARIANT* formulae,
                                                         VARIANT* names, VARIANT* boilTemps,
                                                         VARIANT* molwts, VARIANT* casnos)
{
    return reported("ICapeThermoCompounds", IID_ICapeThermoCompounds, "GetCompoundList",
                    [&]() -> HRESULT {
                        // The order here must match the indexes of made below, since the results
                        // are handed over by position: index 3 is the boiling temperatures, index
                        // 5 the CAS numbers.
                        VARIANT* outputs[] = {compIds, formulae, names, boilTemps, molwts, casnos};
                        for (VARIANT* output : outputs)
                            if (FAILED(clearOutput(output)))
                                return fail(E_POINTER, "an output argument is NULL");
                        // The ids are asked for anew on each call, so this works only while the
                        // request lasts; the outputs are already empty if it has ended.
                        ComPtr<ICapeThermoMaterialObject> material;
                        HRESULT hr = current(material);
                        if (FAILED(hr)) return hr;
                        Variant ids;
                        // The ids land in a value of our own and are checked before use, because
                        // they come from the host's material.
                        hr = material->get_ComponentIds(ids.get());
                        if (FAILED(hr))
                            return fail(hr, "the material did not give its component ids");
                        CStringArray idList, formulaList, nameList, casList;
                        // A material without components answers an empty list.
                        if (ids.type() != VT_EMPTY && FAILED(readTexts(*ids.get(), idList)))
                            return fail(ECapeInvalidArgumentHR,
                                        "the material's component ids are not a list of texts");
                        std::vector<double> boiling, weights;
                        for (int i = 0; i < idList.GetSize(); ++i) {
                            // A compound the package does not know is described by its id alone; the package
                            // refuses the material for it.
                            const PackageCompound* known = m_compounds->byId(idList[i]);
                            // Supplies the default field values for an unknown compound, so the
                            // loop adds an entry to each list in both cases and the lists stay
                            // equally long.
                            const PackageCompound none;
                            const PackageCompound& compound = known ? *known : none;
                            formulaList.Add(compound.formula);
                            // For the ids "A" and "X" with only "A" known, the names are the
                            // package's name of "A" and then "X" itself.
                            nameList.Add(known ? compound.name : idList[i]);
                            casList.Add(compound.casNumber);
                            boiling.push_back(compound.boilingPoint);
                            weights.push_back(compound.molecularWeight);
                        }
                        // Everything is built here first. The chain stops at the first list that
                        // cannot be made, and made then frees what was finished.
                        Variant made[6];
                        hr = makeTexts(idList, made[0].get());
                        if (SUCCEEDED(hr)) hr = makeTexts(formulaList, made[1].get());
                        if (SUCCEEDED(hr)) hr = makeTexts(nameList, made[2].get());
                        if (SUCCEEDED(hr)) hr = makeDoubles(boiling, made[3].get());
                        if (SUCCEEDED(hr)) hr = makeDoubles(weights, made[4].get());
                        if (SUCCEEDED(hr)) hr = makeTexts(casList, made[5].get());
                        if (FAILED(hr)) return hr;
                        // Nothing can fail from here on, so the caller receives all six lists or
                        // none.
                        for (int i = 0; i < 6; ++i) made[i].detachTo(outputs[i]);
                        return S_OK;
                    });
}

// Refused like GetCompoundConstant: a package has its own constants and does not need them from
// the view.
HRESULT STDMETHODCALLTYPE CMaterialView::GetConstPropList(VARIANT* props)
{
    return reported("ICapeThermoCompounds", IID_ICapeThermoCompounds, "GetConstPropList",
                    [&]() -> HRESULT {
                        clearOutput(props);
                        return notImplemented("compound constants are the property package's");
                    });
}

// The number is the material's and counts compounds the package does not know as well, as
// GetCompoundList does. num stays unwritten once the request has ended.
HRESULT STDMETHODCALLTYPE CMaterialView::GetNumCompounds(LONG* num)
{
    return reported("ICapeThermoCompounds", IID_ICapeThermoCompounds, "GetNumCompounds",
                    [&]() -> HRESULT {
                        if (!num) return fail(E_POINTER, "the output argument is NULL");
                        ComPtr<ICapeThermoMaterialObject> material;
                        HRESULT hr = current(material);
                        if (SUCCEEDED(hr)) hr = material->GetNumComponents(num);
                        return hr;
                    });
}

// The pressure and the lists asked for are ignored; the only work done is to empty the output
// before the refusal.
HRESULT STDMETHODCALLTYPE CMaterialView::GetPDependentProperty(VARIANT, double, VARIANT,
                                                               VARIANT* propVals)
{
    return reported("ICapeThermoCompounds", IID_ICapeThermoCompounds, "GetPDependentProperty",
                    [&]() -> HRESULT {
                        clearOutput(propVals);
                        return notImplemented("compound properties are the property package's");
                    });
}

// Fails rather than answering an empty list, in keeping with GetPDependentProperty, which serves
// no property.
HRESULT STDMETHODCALLTYPE CMaterialView::GetPDependentPropList(VARIANT* props)
{
    return reported("ICapeThermoCompounds", IID_ICapeThermoCompounds, "GetPDependentPropList",
                    [&]() -> HRESULT {
                        clearOutput(props);
                        return notImplemented("compound properties are the property package's");
                    });
}

// The counterpart for temperature: no argument is read, and the answer does not depend on the
// request.
HRESULT STDMETHODCALLTYPE CMaterialView::GetTDependentProperty(VARIANT, double, VARIANT,
                                                               VARIANT* propVals)
{
    return reported("ICapeThermoCompounds", IID_ICapeThermoCompounds, "GetTDependentProperty",
                    [&]() -> HRESULT {
                        clearOutput(propVals);
                        return notImplemented("compound properties are the property package's");
                    });
}

// Reports not implemented, so a package learns here that asking GetTDependentProperty is of no
// use.
HRESULT STDMETHODCALLTYPE CMaterialView::GetTDependentPropList(VARIANT* props)
{
    return reported("ICapeThermoCompounds", IID_ICapeThermoCompounds, "GetTDependentPropList",
                    [&]() -> HRESULT {
                        clearOutput(props);
                        return notImplemented("compound properties are the property package's");
                    });
}

// Counts the phases in the package's list, not those present: with three phases in the list and
// one present the answer is 3. The view shares that list, so this still works after release().
HRESULT STDMETHODCALLTYPE CMaterialView::GetNumPhases(LONG* num)
{
    return reported("ICapeThermoPhases", IID_ICapeThermoPhases, "GetNumPhases", [&]() -> HRESULT {
        if (!num) return fail(E_POINTER, "the output argument is NULL");
        *num = static_cast<LONG>(m_phases->all().size());
        return S_OK;
    });
}

// A wrong label is an error, while an attribute the list lacks is not. The output is emptied
// before the label is looked up, so an unknown label leaves it empty.
HRESULT STDMETHODCALLTYPE CMaterialView::GetPhaseInfo(BSTR phaseLabel, BSTR phaseAttribute,
                                                      VARIANT* value)
{
    return reported("ICapeThermoPhases", IID_ICapeThermoPhases, "GetPhaseInfo", [&]() -> HRESULT {
        if (FAILED(clearOutput(value))) return fail(E_POINTER, "the output argument is NULL");
        const CString label = textOf(phaseLabel);
        const PackagePhase* phase = m_phases->byLabel(label);
        if (!phase)
            return fail(ECapeInvalidArgumentHR,
                        "'" + label + "' is none of the package's phase labels");
        // Attributes the package's phase list does not carry are empty, as packages answer them.
        return PackagePhases::attributeInto(*phase, textOf(phaseAttribute), value);
    });
}

// All three outputs are checked before the list is written, so a NULL among them means that no
// list is handed out. Like GetNumPhases it covers the phases of the package, present or not, and
// needs no material.
HRESULT STDMETHODCALLTYPE CMaterialView::GetPhaseList(VARIANT* labels, VARIANT* states,
                                                      VARIANT* keyCompounds)
{
    return reported("ICapeThermoPhases", IID_ICapeThermoPhases, "GetPhaseList", [&]() -> HRESULT {
        VARIANT* outputs[] = {labels, states, keyCompounds};
        for (VARIANT* output : outputs)
            if (FAILED(clearOutput(output))) return fail(E_POINTER, "an output argument is NULL");
        return m_phases->listInto(labels, states, keyCompounds);
    });
}

// Identification is the material's own: the view is only another face of it.
template <class Arg>
HRESULT
CMaterialView::materialIdentification(const char* operation,
                                      HRESULT (STDMETHODCALLTYPE ICapeIdentification::*method)(Arg),
                                      Arg argument) noexcept
{
    // One body serves the four calls below: it takes the material, asks it for ICapeIdentification
    // and calls the given member with the argument as received. Arg is BSTR* for the getters and
    // BSTR for the setters.
    return reported("ICapeIdentification", IID_ICapeIdentification, operation, [&]() -> HRESULT {
        ComPtr<ICapeThermoMaterialObject> material;
        HRESULT hr = current(material);
        ComPtr<ICapeIdentification> identification;
        // Skipped when the request has ended, so the code of current() is kept. A material without
        // this interface makes the call fail with the code of the query.
        if (SUCCEEDED(hr)) hr = material.queryInterface(IID_ICapeIdentification, identification);
        return FAILED(hr) ? hr : (identification.get()->*method)(argument);
    });
}

// name is passed through unchecked, so the answer to a NULL pointer is the material's own.
HRESULT STDMETHODCALLTYPE CMaterialView::get_ComponentName(BSTR* name)
{
    return materialIdentification("get_ComponentName", &ICapeIdentification::get_ComponentName,
                                  name);
}

// Renames the host's material itself, so the new name outlasts the view and the request.
HRESULT STDMETHODCALLTYPE CMaterialView::put_ComponentName(BSTR name)
{
    return materialIdentification("put_ComponentName", &ICapeIdentification::put_ComponentName,
                                  name);
}

HRESULT STDMETHODCALLTYPE CMaterialView::get_ComponentDescription(BSTR* desc)
{
    return materialIdentification("get_ComponentDescription",
                                  &ICapeIdentification::get_ComponentDescription, desc);
}

// As with the name, the text goes to the host's material; the view keeps no copy.
HRESULT STDMETHODCALLTYPE CMaterialView::put_ComponentDescription(BSTR desc)
{
    return materialIdentification("put_ComponentDescription",
                                  &ICapeIdentification::put_ComponentDescription, desc);
}

}  // namespace bridge
