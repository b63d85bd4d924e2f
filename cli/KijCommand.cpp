// kij: the binary interaction parameter a cubic model uses for one pair, and where it comes from.
#include "Commands.h"
#include "CubicModels.h"
#include "HostFailure.h"
#include "NameChecks.h"
#include "NumberText.h"
#include "TextInput.h"
#include "UserDatabank.h"
#include "Utf8.h"

// The pair and the model are checked before the databank is loaded, so a mistyped command is
// reported without reading it.
int runKij(const ParsedArguments& args)
{
    const std::vector<std::wstring> pair = parseList(args.positional.front(), L"pair");
    if (pair.size() != 2)
        throw usageError(L"'kij' needs one pair of components, A,B; got " +
                         countOf(pair.size(), L"id") + L".");
    // The comparison ignores case, so a pair such as A,a is refused as well.
    refuseDuplicates(pair, L"The pair");
    const CubicModel& model = chosenModel(args);
    const UserDatabank databank = loadUserDatabank();
    // With both ids known to the databank, a result of Nowhere below means that the pair has no
    // parameter, not that an id was misspelt.
    requireInDatabank(databank, pair);

    const PairParameter used = pairParameter(databank, model.family, pair[0], pair[1]);
    std::wstring source;
    // Every origin must set the source text here; one without a case would print an empty source.
    switch (used.from) {
    case PairParameter::From::Nowhere:
        source = L"none given: 0 (neither the shipped " + std::wstring(model.pairFile) + L" nor " +
                 databank.folder + L"\\" + model.pairFile + L" has the pair)";
        break;
    case PairParameter::From::ShippedTable:
        source = L"shipped table " + std::wstring(model.pairFile) + L" (" + used.source + L")";
        break;
    case PairParameter::From::UserFile: source = L"user file " + used.source; break;
    }
    printOut(L"k_ij(" + pair[0] + L", " + pair[1] + L") for " + model.name + L" = " +
             fromUtf8(exactNumber(used.kij)) + L"\nSource: " + source + L"\n");
    return 0;
}
