#include "PackageChoice.h"

#include "HostFailure.h"
#include "TextInput.h"

std::vector<OptionInfo> packageChoiceOptions()
{
    return {
        {L"package", L"p", L"NAME", L"saved package to use (default: Default)"},
        {L"server", nullptr, L"PROGID", L"for this run: thermo system ProgID, or 'standalone'"},
        {L"property-package", nullptr, L"NAME", L"for this run: property package (a ProgID when standalone)"},
        {L"components", L"c", L"ID,ID", L"for this run: component ids"},
        {L"phases", nullptr, L"ID,ID", L"for this run: phase ids"},
    };
}

ChosenPackage choosePackage(BrokerSession& broker, const ParsedArguments& args)
{
    ChosenPackage chosen;
    chosen.name = args.value(L"package", L"Default");
    checkPackageName(chosen.name);
    // Lists given on the command line are checked before the broker is touched.
    std::vector<std::wstring> components, phases;
    if (args.has(L"components")) components = parseList(args.value(L"components"), L"components");
    if (args.has(L"phases")) phases = parseList(args.value(L"phases"), L"phases");

    broker.load(chosen.name);
    if (components.empty()) components = broker.components();
    if (phases.empty()) phases = broker.phases();
    if (args.has(L"server")) broker.selectPropertyServer(args.value(L"server"));
    if (args.has(L"property-package")) broker.setPropertyPackage(args.value(L"property-package"));
    broker.setComponents(components);
    broker.setPhases(phases);

    chosen.components = broker.components();
    chosen.phases = broker.phases();
    chosen.propertyPackage = broker.propertyPackage();
    if (chosen.components.empty())
        throw usageError(L"Package \"" + chosen.name + L"\" has no components; give --components.");
    if (chosen.phases.empty())
        throw usageError(L"Package \"" + chosen.name + L"\" has no phases; give --phases.");
    broker.resolvePropertyPackage();
    return chosen;
}
