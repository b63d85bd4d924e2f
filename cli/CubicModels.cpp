/*
 * Keeps the cubic models in one table that serves both the lookup of --model and the list of names
 * in its error message, so the two agree.
 */
#include "CubicModels.h"

#include <cwchar>

#include "HostFailure.h"
#include "ProductFacts.h"

namespace {

// The first row is the default when --model is absent, so the order matters; both Peng-Robinson
// rows read the same k_ij file.
const CubicModel kModels[] = {
    {product::kPengRobinsonPackageW, thermo::CubicFamily::PengRobinson1976, L"kij_pr.csv"},
    {product::kPengRobinson1978PackageW, thermo::CubicFamily::PengRobinson1978, L"kij_pr.csv"},
    {product::kSrkPackageW, thermo::CubicFamily::SoaveRedlichKwong, L"kij_srk.csv"},
};

}  // namespace

std::wstring modelNames()
{
    std::wstring names;
    const size_t count = sizeof kModels / sizeof kModels[0];
    for (size_t i = 0; i < count; ++i)
        names += (i == 0 ? L"" : i + 1 == count ? L" or " : L", ") + std::wstring(kModels[i].name);
    return names;
}

const CubicModel& chosenModel(const ParsedArguments& args)
{
    if (!args.has(L"model")) return kModels[0];
    const std::wstring name = args.value(L"model");
    for (const CubicModel& model : kModels)
        if (_wcsicmp(model.name, name.c_str()) == 0) return model;
    throw usageError(L"--model is " + modelNames() + L", not '" + name + L"'.");
}
