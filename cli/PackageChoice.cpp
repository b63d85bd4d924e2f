/*
 * Settles which package a run calculates with and proves it usable before the command goes on.
 * choosePackage loads the saved package, lays the command line's changes over it in the broker,
 * reads the result back and has the property package resolved. Only then can checkAgainstPackage
 * compare ids with the package's own lists. The broker session keeps the adjusted state, which the
 * returned ChosenPackage describes.
 */
#include "PackageChoice.h"

#include "HostFailure.h"
#include "NameChecks.h"
#include "TextInput.h"

namespace {

// Looks the name up in the registry without creating an object.
bool isRegisteredProgId(const std::wstring& name)
{
    CLSID clsid;
    return SUCCEEDED(CLSIDFromProgID(name.c_str(), &clsid));
}

}  // namespace

std::vector<OptionInfo> packageChoiceOptions()
{
    return {
        {L"package", L"p", L"NAME", L"saved package to use (default: Default)"},
        {L"server", nullptr, L"PROGID", L"for this run: thermo system ProgID, or 'standalone'"},
        {L"property-package", nullptr, L"NAME",
         L"for this run: property package (a ProgID when standalone)"},
        {L"components", L"c", L"ID,ID", L"for this run: component ids"},
        {L"phases", nullptr, L"ID,ID", L"for this run: phase ids"},
    };
}

std::wstring ChosenPackage::describe() const
{
    std::wstring text = L"package \"" + name + L"\"";
    if (!changes.empty()) text += L" changed by " + changes;
    return text + L" (property package " + propertyPackage + L")";
}

void resolveWithModeHint(BrokerSession& broker, const std::wstring& propertyPackage,
                         bool standAlone)
{
    try {
        broker.resolvePropertyPackage();
    } catch (HostFailure& failure) {
        // The failure is caught by reference and rethrown with a bare throw, so the longer message
        // travels in the same exception. The hint is left out when stand-alone mode was already
        // asked for.
        if (!standAlone && isRegisteredProgId(propertyPackage))
            failure.message += L"\n'" + propertyPackage +
                               L"' is the ProgID of a stand-alone property "
                               L"package, and package files do not keep stand-alone mode: add "
                               L"--server standalone.";
        throw;
    }
}

void checkAgainstPackage(BrokerSession& broker, const std::wstring& propertyPackage,
                         const std::vector<std::wstring>& components,
                         const std::vector<std::wstring>& phases)
{
    refuseDuplicates(components, L"--components");
    refuseDuplicates(phases, L"--phases");
    // Needs a resolved property package, so resolveWithModeHint has to come first.
    PropertyPackage package = broker.propertyPackageObject();
    // A package that gives no list leaves nothing to compare with, and the check is skipped; the
    // same holds for phases below.
    if (const auto known = package.components())
        requireKnown(components, known->ids, L"component",
                     L"The property package " + propertyPackage,
                     L"Run 'thermo-cli components' for the components it knows.");
    if (const auto known = package.phaseIds())
        requireKnown(
            phases, *known, L"phase",
            L"The property package " + propertyPackage, L"Its phases are: " + [&] {
                // This list is built on each call, even when every phase turns out to be known,
                // because it is an argument.
                std::wstring list;
                for (const std::wstring& id : *known) list += (list.empty() ? L"" : L", ") + id;
                return list;
            }() + L".");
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
    refuseDuplicates(components, L"--components");
    refuseDuplicates(phases, L"--phases");
    // The options are named in this fixed order, not as typed: --phases before --components still
    // gives "--components, --phases".
    for (const wchar_t* option : {L"server", L"property-package", L"components", L"phases"})
        if (args.has(option))
            chosen.changes += (chosen.changes.empty() ? L"--" : L", --") + std::wstring(option);

    broker.load(chosen.name);
    // Must be worked out before the next two lines fill empty lists from the saved package, or
    // saved lists would count as changed.
    const bool changedLists = !components.empty() || !phases.empty();
    // The saved lists are read before the server or property package changes and set again
    // afterwards, so the outcome does not depend on what those changes do to the lists.
    if (components.empty()) components = broker.components();
    if (phases.empty()) phases = broker.phases();
    const bool standAlone = args.has(L"server") && isStandAloneName(args.value(L"server"));
    if (args.has(L"server")) broker.selectPropertyServer(args.value(L"server"));
    if (args.has(L"property-package")) broker.setPropertyPackage(args.value(L"property-package"));
    broker.setComponents(components);
    broker.setPhases(phases);

    // Read back from the broker, so that the checks below and the caller see what it really holds.
    chosen.components = broker.components();
    chosen.phases = broker.phases();
    chosen.propertyPackage = broker.propertyPackage();
    // A package file written by hand or by an older thermo-cli may repeat an id.
    const std::wstring saved = L"Package \"" + chosen.name + L"\"";
    refuseDuplicates(chosen.components, saved.c_str());
    refuseDuplicates(chosen.phases, saved.c_str());
    if (chosen.components.empty())
        throw usageError(L"Package \"" + chosen.name + L"\" has no components; give --components.");
    if (chosen.phases.empty())
        throw usageError(L"Package \"" + chosen.name + L"\" has no phases; give --phases.");
    resolveWithModeHint(broker, chosen.propertyPackage, standAlone);
    // Saved lists with the saved property package skip this comparison. A new property package
    // brings it about even with unchanged lists, since the saved ids may be unknown to it.
    if (changedLists || args.has(L"property-package"))
        checkAgainstPackage(broker, chosen.propertyPackage, chosen.components, chosen.phases);
    return chosen;
}
