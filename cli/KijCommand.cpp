// kij: the binary interaction parameter a cubic model uses for one pair, and where it comes from.
#include "Commands.h"
#include "CubicModels.h"
#include "HostFailure.h"
#include "NameChecks.h"
#include "NumberText.h"
#include "TextInput.h"
#include "UserDatabank.h"
#include "Utf8.h"

int runKij(const ParsedArguments& args)
{
    const std::vector<std::wstring> pair = parseList(args.positional.front(), L"pair");
    if (pair.size() != 2)
        throw usageError(L"'kij' needs one pair of components, A,B; got " +
                         countOf(pair.size(), L"id") + L".");
    refuseDuplicates(pair, L"The pair");
    const CubicModel& model = chosenModel(args);
    const UserDatabank databank = loadUserDatabank();
    requireInDatabank(databank, pair);

    const std::string first = utf8(pair[0]), second = utf8(pair[1]);
    const auto used = databank.data->interaction(model.family, first, second);
    const auto shipped = thermo::bundledDatabank()->interaction(model.family, first, second);
    std::wstring source;
    if (!used)
        source = L"none given: 0 (neither the shipped " + std::wstring(model.pairFile) + L" nor " +
                 databank.folder + L"\\" + model.pairFile + L" has the pair)";
    else if (shipped && shipped->source == used->source && shipped->kij == used->kij)
        source = L"shipped table " + std::wstring(model.pairFile) + L" (" + fromUtf8(used->source) +
                 L")";
    else
        source = L"user file " + fromUtf8(used->source);
    printOut(L"k_ij(" + pair[0] + L", " + pair[1] + L") for " + model.name + L" = " +
             fromUtf8(exactNumber(used ? used->kij : 0.0)) + L"\nSource: " + source + L"\n");
    return 0;
}
