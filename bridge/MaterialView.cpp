/*
 * Carries out the ICapeThermoMaterial calls of a 1.1 package on a 0.9.3 material. A call for a
 * value has its phase labels checked by phaseIdOf or checkPhasePair where it names phases, gets
 * the material from current(), and ends in the MaterialValues11 functions, which note failures in
 * m_failures. The list of present phases stays in the view: allowPhases and SetPresentPhases fill
 * it, GetPresentPhases and presentLabels give it back. The view is made by create(), set up with
 * allowPhases and keepTwoPhaseValuesOn, and cut off from the material by release().
 */
#include "MaterialView.h"

#include "BridgeValues.h"
#include "MaterialValues11.h"
#include "TypeInformation.h"
#include "Variant.h"

namespace bridge {

// Returns an object even when the library cannot be loaded, only with empty pointers in it. The
// dispatchTarget overloads count on this: they follow m_types without a check.
std::shared_ptr<const MaterialViewTypes> MaterialViewTypes::load()
{
    auto types = std::make_shared<MaterialViewTypes>();
    ComPtr<ITypeLib> library;
    if (FAILED(loadRegisteredTypeLib(LIBID_CapeOpen11, 1, 1, library))) return types;
    // The three lookups stand alone and their results are not checked: an interface the library
    // does not describe costs late-bound calls to that interface only.
    library->GetTypeInfoOfGuid(IID_ICapeThermoMaterial, types->material.put());
    library->GetTypeInfoOfGuid(IID_ICapeThermoCompounds, types->compounds.put());
    library->GetTypeInfoOfGuid(IID_ICapeThermoPhases, types->phases.put());
    return types;
}

// Two-phase values go to Overall until keepTwoPhaseValuesOn names another phase.
CMaterialView::CMaterialView(ICapeThermoMaterialObject& material,
                             std::shared_ptr<const PackagePhases> phases,
                             std::shared_ptr<const PackageCompounds> compounds,
                             std::shared_ptr<const MaterialViewTypes> types) noexcept
    : m_phases(std::move(phases)), m_compounds(std::move(compounds)), m_types(std::move(types)),
      m_twoPhaseId(kOverallPhase)
{
    // The view needs a reference of its own, since the caller passes the material by reference and
    // keeps its own count. m_material holds it until release() or the end of the view.
    material.AddRef();
    m_material = ComPtr<ICapeThermoMaterialObject>(&material);
}

// Runs inside comBoundary because making the view can throw and this function is noexcept. On
// failure view is null, so a caller can test either the code or the pointer.
HRESULT CMaterialView::create(ICapeThermoMaterialObject& material,
                              std::shared_ptr<const PackagePhases> phases,
                              std::shared_ptr<const PackageCompounds> compounds,
                              std::shared_ptr<const MaterialViewTypes> types,
                              ComPtr<IDispatch>& dispatch, CMaterialView*& view) noexcept
{
    view = nullptr;
    return comBoundary([&]() -> HRESULT {
        Unowned object(
            new CMaterialView(material, std::move(phases), std::move(compounds), std::move(types)));
        // The plain pointer is noted before the object is handed out, and passed on only if that
        // succeeded. It carries no reference: once dispatch lets go, view may point to a destroyed
        // object.
        CMaterialView* const made = object.get();
        const HRESULT hr = handOut(object, IID_IDispatch, dispatch.putVoid());
        if (SUCCEEDED(hr)) view = made;
        return hr;
    });
}

// The view inherits from four dispatch interfaces, so a request for plain IDispatch has to be
// settled on one of them. It gets the ICapeThermoMaterial table, which is therefore what create()
// hands out and what a late-bound package calls first.
InterfaceList<CMaterialView> CMaterialView::interfaces() noexcept
{
    static const InterfaceRow<CMaterialView> rows[] = {
        {&IID_IDispatch, &tableOf<CMaterialView, ICapeThermoMaterial>, true},
        {&IID_ICapeThermoMaterial, &tableOf<CMaterialView, ICapeThermoMaterial>, true},
        {&IID_ICapeThermoCompounds, &tableOf<CMaterialView, ICapeThermoCompounds>, true},
        {&IID_ICapeThermoPhases, &tableOf<CMaterialView, ICapeThermoPhases>, true},
        {&IID_ICapeIdentification, &tableOf<CMaterialView, ICapeIdentification>, false},
    };
    return rows;
}

// The package's, loaded when the adapter was made.
HRESULT CMaterialView::loadTypeInfo() noexcept
{
    return S_OK;
}

// The unnamed pointer argument only selects the overload, one for each interface, and is not read.
// The type information can be null here if load() did not find it.
DispatchTarget CMaterialView::dispatchTarget(ICapeThermoMaterial*) noexcept
{
    return {m_types->material.get(), static_cast<ICapeThermoMaterial*>(this)};
}

DispatchTarget CMaterialView::dispatchTarget(ICapeThermoCompounds*) noexcept
{
    return {m_types->compounds.get(), static_cast<ICapeThermoCompounds*>(this)};
}

DispatchTarget CMaterialView::dispatchTarget(ICapeThermoPhases*) noexcept
{
    return {m_types->phases.get(), static_cast<ICapeThermoPhases*>(this)};
}

// No type information of ours describes identification: its rows dispatch to the material table.
DispatchTarget CMaterialView::dispatchTarget(ICapeIdentification*) noexcept
{
    return dispatchTarget(static_cast<ICapeThermoMaterial*>(this));
}

// Gives the same status to each label: three labels with status 0 make the list 0, 0, 0. The two
// lists must stay equally long, because GetPresentPhases returns them as pairs by position. Labels
// are taken as they come, without the check SetPresentPhases makes.
void CMaterialView::allowPhases(const CStringArray& labels, LONG status)
{
    m_presentLabels.Copy(labels);
    m_presentStatus.assign(static_cast<size_t>(labels.GetSize()), status);
}

// Every use of the material goes through here, so the end of the request is noticed in one place.
// The caller receives a reference of its own, which keeps the material alive to the end of the
// call even if release() happens meanwhile.
HRESULT CMaterialView::current(ComPtr<ICapeThermoMaterialObject>& material)
{
    if (!m_material)
        return fail(ECapeBadInvOrderHR,
                    "the request this material was handed over for has ended; the property "
                    "package must be given a material again (SetMaterial)");
    material = m_material;
    return S_OK;
}

// phaseId is written only for a known label, so callers must test the result before they use it.
HRESULT CMaterialView::phaseIdOf(BSTR label, CString& phaseId)
{
    const CString text = textOf(label);
    const PackagePhase* phase = m_phases->byLabel(text);
    if (!phase)
        return fail(ECapeInvalidArgumentHR, "'" + text + "' is none of the package's phase labels");
    phaseId = phase->phaseId;
    return S_OK;
}

// Only checks the labels; they do not choose where the value is kept, which m_twoPhaseId does.
// Swapping the two labels therefore reaches the same stored value.
HRESULT CMaterialView::checkPhasePair(const VARIANT& labels)
{
    CStringArray pair;
    if (FAILED(readTexts(labels, pair)) || pair.GetSize() != 2)
        return fail(ECapeInvalidArgumentHR, "the phase labels are not a list of two texts");
    for (int i = 0; i < 2; ++i)
        if (!m_phases->byLabel(pair[i]))
            return fail(ECapeInvalidArgumentHR,
                        "'" + pair[i] + "' is none of the package's phase labels");
    return S_OK;
}

// After the request has ended the output is emptied as well, so the package does not go on with an
// old value. While it lasts, readMaterialValue decides what happens to the output.
HRESULT CMaterialView::read(BSTR property, const CString& phaseId, BSTR basis, VARIANT* results)
{
    ComPtr<ICapeThermoMaterialObject> material;
    const HRESULT hr = current(material);
    if (FAILED(hr)) {
        clearOutput(results);
        return hr;
    }
    return readMaterialValue(*material.get(), m_failures, property, phaseId, basis, results);
}

HRESULT CMaterialView::write(BSTR property, const CString& phaseId, BSTR basis,
                             const VARIANT& values)
{
    ComPtr<ICapeThermoMaterialObject> material;
    const HRESULT hr = current(material);
    return FAILED(hr)
               ? hr
               : writeMaterialValue(*material.get(), m_failures, property, phaseId, basis, values);
}

// When the request has ended, none of the three outputs is touched, unlike in read().
HRESULT CMaterialView::readTP(const CString& phaseId, double* temperature, double* pressure,
                              VARIANT* composition)
{
    ComPtr<ICapeThermoMaterialObject> material;
    const HRESULT hr = current(material);
    return FAILED(hr) ? hr
                      : readTPFraction(*material.get(), m_failures, phaseId, temperature, pressure,
                                       composition);
}

// Notes the reason on the report and returns the code for an operation that is not implemented;
// the compound calls of the view use it too.
HRESULT CMaterialView::notImplemented(const char* what)
{
    return fail(ECapeNoImplHR, what);
}

// Does not ask for the material, so the answer is the same during and after the request.
HRESULT STDMETHODCALLTYPE CMaterialView::ClearAllProps()
{
    return material("ClearAllProps", [&] {
        return notImplemented("a CAPE-OPEN 0.9.3 material object cannot clear all its values");
    });
}

HRESULT STDMETHODCALLTYPE CMaterialView::CopyFromMaterial(IDispatch**)
{
    return material("CopyFromMaterial", [&] {
        return notImplemented("this material is a CAPE-OPEN 0.9.3 material object seen through "
                              "CAPE-OPEN 1.1; it takes no copies");
    });
}

HRESULT STDMETHODCALLTYPE CMaterialView::CreateMaterial(IDispatch** created)
{
    return material("CreateMaterial", [&] {
        // The output is cleared before the refusal, so a caller that releases whatever it finds
        // there does not release a stray pointer. A NULL argument is tolerated, as the call fails
        // anyway.
        if (created) *created = nullptr;
        return notImplemented("this material is a CAPE-OPEN 0.9.3 material object seen through "
                              "CAPE-OPEN 1.1; it makes no new materials");
    });
}

// Overall is already a phase id of ours, so no label is translated here.
HRESULT STDMETHODCALLTYPE CMaterialView::GetOverallProp(BSTR property, BSTR basis, VARIANT* results)
{
    return material("GetOverallProp",
                    [&] { return read(property, kOverallPhase, basis, results); });
}

HRESULT STDMETHODCALLTYPE CMaterialView::GetOverallTPFraction(double* temperature, double* pressure,
                                                              VARIANT* composition)
{
    return material("GetOverallTPFraction",
                    [&] { return readTP(kOverallPhase, temperature, pressure, composition); });
}

// Answers from the view's own list, not from the material: what allowPhases set, or what the
// package has since put there with SetPresentPhases.
HRESULT STDMETHODCALLTYPE CMaterialView::GetPresentPhases(VARIANT* labels, VARIANT* status)
{
    return material("GetPresentPhases", [&]() -> HRESULT {
        if (FAILED(clearOutput(labels)) || FAILED(clearOutput(status)))
            return fail(E_POINTER, "an output argument is NULL");
        // Fetched only to learn whether the request still lasts; nothing is read from it.
        ComPtr<ICapeThermoMaterialObject> held;
        HRESULT hr = current(held);
        // No phases present: both lists stay empty.
        if (FAILED(hr) || m_presentLabels.GetSize() == 0) return hr;
        // Both lists are built completely before either is handed over. If the second cannot be
        // made, the caller gets neither, rather than labels without their status.
        Variant madeLabels, madeStatus;
        hr = makeTexts(m_presentLabels, madeLabels.get());
        if (SUCCEEDED(hr)) hr = makeLongs(m_presentStatus, madeStatus.get());
        if (FAILED(hr)) return hr;
        madeLabels.detachTo(labels);
        madeStatus.detachTo(status);
        return S_OK;
    });
}

// The label must be one of the package's even for temperature and pressure, although these are
// then read from Overall.
HRESULT STDMETHODCALLTYPE CMaterialView::GetSinglePhaseProp(BSTR property, BSTR phaseLabel,
                                                            BSTR basis, VARIANT* results)
{
    return material("GetSinglePhaseProp", [&]() -> HRESULT {
        CString phaseId;
        const HRESULT hr = phaseIdOf(phaseLabel, phaseId);
        return FAILED(hr) ? hr : read(property, phaseId, basis, results);
    });
}

HRESULT STDMETHODCALLTYPE CMaterialView::GetTPFraction(BSTR phaseLabel, double* temperature,
                                                       double* pressure, VARIANT* composition)
{
    return material("GetTPFraction", [&]() -> HRESULT {
        CString phaseId;
        const HRESULT hr = phaseIdOf(phaseLabel, phaseId);
        return FAILED(hr) ? hr : readTP(phaseId, temperature, pressure, composition);
    });
}

// The result comes from the one phase set for the request, so values of different phase pairs
// share the same place for a given property.
HRESULT STDMETHODCALLTYPE CMaterialView::GetTwoPhaseProp(BSTR property, VARIANT phaseLabels,
                                                         BSTR basis, VARIANT* results)
{
    return material("GetTwoPhaseProp", [&]() -> HRESULT {
        const HRESULT hr = checkPhasePair(phaseLabels);
        return FAILED(hr) ? hr : read(property, m_twoPhaseId, basis, results);
    });
}

HRESULT STDMETHODCALLTYPE CMaterialView::SetOverallProp(BSTR property, BSTR basis, VARIANT values)
{
    return material("SetOverallProp",
                    [&] { return write(property, kOverallPhase, basis, values); });
}

// Replaces the whole list, it does not add to it. Two labels with an empty status become two
// phases with status 0; two labels with three status values are refused. With both arguments
// empty, no phase is present afterwards.
HRESULT STDMETHODCALLTYPE CMaterialView::SetPresentPhases(VARIANT phaseLabels, VARIANT phaseStatus)
{
    return material("SetPresentPhases", [&]() -> HRESULT {
        ComPtr<ICapeThermoMaterialObject> held;
        HRESULT hr = current(held);
        if (FAILED(hr)) return hr;
        CStringArray labels;
        std::vector<LONG> status;
        // No list at all: no phase is present.
        if (phaseLabels.vt != VT_EMPTY && FAILED(readTexts(phaseLabels, labels)))
            return fail(ECapeInvalidArgumentHR, "the phase labels are not a list of texts");
        if (phaseStatus.vt == VT_EMPTY)
            status.assign(static_cast<size_t>(labels.GetSize()), 0);
        else if (FAILED(readLongs(phaseStatus, status)))
            return fail(ECapeInvalidArgumentHR, "the phase status is not a list of numbers");
        if (status.size() != static_cast<size_t>(labels.GetSize()))
            return fail(ECapeInvalidArgumentHR,
                        "there are not as many phase status as phase labels");
        // Collects the labels as the package's phase list writes them, so presentLabels() and
        // GetPresentPhases return that spelling whatever the caller typed.
        CStringArray known;
        for (int i = 0; i < labels.GetSize(); ++i) {
            const PackagePhase* phase = m_phases->byLabel(labels[i]);
            if (!phase)
                return fail(ECapeInvalidArgumentHR,
                            "'" + labels[i] + "' is none of the package's phase labels");
            known.Add(phase->label);
        }
        // The members change only here, after all labels and the count have been checked: one
        // unknown label leaves the earlier list in force.
        m_presentLabels.Copy(known);
        m_presentStatus = std::move(status);
        return S_OK;
    });
}

// Writing the temperature or pressure of one phase changes it for the whole material, since there
// is one stored value for all phases.
HRESULT STDMETHODCALLTYPE CMaterialView::SetSinglePhaseProp(BSTR property, BSTR phaseLabel,
                                                            BSTR basis, VARIANT values)
{
    return material("SetSinglePhaseProp", [&]() -> HRESULT {
        CString phaseId;
        const HRESULT hr = phaseIdOf(phaseLabel, phaseId);
        return FAILED(hr) ? hr : write(property, phaseId, basis, values);
    });
}

// A second write of the same property for another pair of phases replaces the first, as both land
// on m_twoPhaseId.
HRESULT STDMETHODCALLTYPE CMaterialView::SetTwoPhaseProp(BSTR property, VARIANT phaseLabels,
                                                         BSTR basis, VARIANT values)
{
    return material("SetTwoPhaseProp", [&]() -> HRESULT {
        const HRESULT hr = checkPhasePair(phaseLabels);
        return FAILED(hr) ? hr : write(property, m_twoPhaseId, basis, values);
    });
}

}  // namespace bridge
