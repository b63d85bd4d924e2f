/*
 * Turns the compound records into parallel columns and hands each out as one array, so that entry
 * i of every array belongs to compounds[i]. The pointers are checked first, the arrays are then
 * built in local VARIANTs, and the caller's VARIANTs are replaced last.
 */
#include "ComponentLists.h"

#include <iterator>
#include <string>
#include <vector>

#include "AutomationValues.h"
#include "CapeErrors.h"
#include "Variant.h"

// The ids also serve as names.
void putComponentLists(const std::vector<thermo::CompoundRecord>& compounds, VARIANT* compIds, VARIANT* formulae, VARIANT* names, VARIANT* boilTemps,
                       VARIANT* molWts, VARIANT* casNos)
{
    VARIANT* const outputs[] = {compIds, formulae, names, boilTemps, molWts, casNos};
    for (VARIANT* out : outputs) requireOut(out, "one of the six component lists");

    std::vector<std::string> ids, formulas, cas;
    std::vector<double> boilingPoints, weights;
    for (const thermo::CompoundRecord& c : compounds) {
        ids.push_back(c.id);
        formulas.push_back(c.formula);
        cas.push_back(c.cas);
        boilingPoints.push_back(c.normalBoilingPoint);
        weights.push_back(c.molecularWeight);
    }
    Variant built[6];
    putStrings(built[0].get(), ids);
    putStrings(built[1].get(), formulas);
    putStrings(built[2].get(), ids);
    putDoubles(built[3].get(), boilingPoints);
    putDoubles(built[4].get(), weights);
    putStrings(built[5].get(), cas);
    // built follows the order of outputs: index 3 is the boiling points in both, so a list moved
    // in one must move in the other. VariantClear frees what the caller's VARIANT still holds, so
    // each must arrive initialised.
    for (std::size_t i = 0; i < std::size(outputs); ++i) {
        VariantClear(outputs[i]);
        built[i].detachTo(outputs[i]);
    }
}
