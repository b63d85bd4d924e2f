/*
 * Joins a package's six separate lists into one record per compound and finds a record by its id.
 * load() turns the lists into plain texts and numbers and puts entries at the same position
 * together; byId() searches what the last successful load() kept.
 */
#include "PackageCompounds.h"

#include "BridgeValues.h"
#include "ComponentIdMatching.h"
#include "Variant.h"

namespace bridge {

HRESULT PackageCompounds::load(ICapeThermoCompounds& package, CString& why)
{
    Variant ids, formulae, names, boiling, weights, cas;
    HRESULT hr = package.GetCompoundList(ids.get(), formulae.get(), names.get(), boiling.get(),
                                         weights.get(), cas.get());
    if (FAILED(hr)) return hr;
    CStringArray idList, formulaList, nameList, casList;
    std::vector<double> boilingList, weightList;
    // The ids set how many records are made, so this is the one list whose failure ends the load.
    if (FAILED(readTexts(*ids.get(), idList))) {
        why = "the package's compound ids are not a list of texts";
        return E_INVALIDARG;
    }
    // The other lists describe the compounds; a package that leaves one out still works.
    readTexts(*formulae.get(), formulaList);
    readTexts(*names.get(), nameList);
    readTexts(*cas.get(), casList);
    readDoubles(*boiling.get(), boilingList);
    readDoubles(*weights.get(), weightList);
    std::vector<PackageCompound> compounds;
    for (int i = 0; i < idList.GetSize(); ++i) {
        PackageCompound compound;
        const size_t at = static_cast<size_t>(i);
        compound.id = idList[i];
        compound.formula = formulaList[i];
        compound.name = nameList[i];
        compound.casNumber = casList[i];
        // With three ids and two boiling points, the third compound keeps the default 0.
        if (at < boilingList.size()) compound.boilingPoint = boilingList[at];
        if (at < weightList.size()) compound.molecularWeight = weightList[at];
        compounds.push_back(compound);
    }
    // Replaced only at the end, so a failed load keeps the earlier list. Pointers handed out by
    // byId() do not survive the replacement.
    m_compounds = std::move(compounds);
    return S_OK;
}

const PackageCompound* PackageCompounds::byId(const CString& id) const noexcept
{
    for (const PackageCompound& compound : m_compounds)
        if (idsMatchIgnoringCaseAndTrailingSpaces(compound.id, id)) return &compound;
    return nullptr;
}

}  // namespace bridge
