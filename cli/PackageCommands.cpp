// packages, show, define and delete: the broker's package files, as a host edits them.
#include "BrokerSession.h"
#include "Commands.h"
#include "HostFailure.h"
#include "InstalledServers.h"
#include "NameChecks.h"
#include "PackageChoice.h"
#include "TextInput.h"
#include "Utf8.h"

namespace {

// An empty list is spelt out, so a row or sentence does not end in nothing.
std::wstring joined(const std::vector<std::wstring>& items)
{
    if (items.empty()) return L"(none)";
    std::wstring text;
    for (const std::wstring& item : items) text += (text.empty() ? L"" : L", ") + item;
    return text;
}

// Values line up at column 18. resize would also cut a longer label; the longest one in use has 16
// characters.
std::wstring row(const wchar_t* label, const std::wstring& value)
{
    std::wstring line = label;
    line.resize(18, L' ');
    return line + value + L"\n";
}

// "Ideal: benzene, toluene; Vapor, Liquid".
std::wstring summary(const PackageDefinition& d)
{
    return d.propertyPackage + L": " + joined(d.components) + L"; " + joined(d.phases);
}

// Package files keep the thermo system's CLSID and the property package's name, not stand-alone
// mode; a saved package is stand-alone when its thermo system cannot resolve it but the name is
// a registered ProgID.
std::wstring modeOf(BrokerSession& broker, const PackageDefinition& d)
{
    // The broker must already have this definition loaded, because the mode is found by trying to
    // resolve it. A failure becomes text rather than an exception, so 'show' can still print the
    // rest of a package that does not resolve.
    try {
        broker.resolvePropertyPackage();
        return L"through the " + propertyServerWord(d.propertyServer) + L" " + d.propertyServer;
    } catch (const HostFailure& failure) {
        CLSID clsid;
        // The ProgID is tried only after resolving has failed, so a name that works both ways is
        // shown as going through its server.
        if (SUCCEEDED(CLSIDFromProgID(d.propertyPackage.c_str(), &clsid)))
            return L"stand-alone: " + d.propertyPackage +
                   L" is created from its ProgID (give "
                   L"--server standalone to flash and txy; package files do not keep this mode)";
        return L"unresolved: " + failure.message;
    }
}

}  // namespace

// Prints one bare name per line. The notice for an empty list goes through printError instead, so
// it is not mistaken for a package name, and the command still succeeds.
int runPackages(const ParsedArguments&)
{
    BrokerSession broker;
    const std::vector<std::wstring> names = broker.savedPackages();
    if (names.empty()) printError(L"No saved packages.\n");
    for (const std::wstring& name : names) printOut(name + L"\n");
    return 0;
}

int runShow(const ParsedArguments& args)
{
    const std::wstring& name = args.positional.front();
    checkPackageName(name);
    BrokerSession broker;
    broker.load(name);
    // The definition is taken before modeOf asks the broker to resolve anything, so the rows show
    // the package as loaded.
    const PackageDefinition d = broker.definition();
    printOut(row(L"Package", d.name) + row(L"Description", d.description) +
             row(L"Property server", d.propertyServer) +
             row(L"Property package", d.propertyPackage) + row(L"Mode", modeOf(broker, d)) +
             row(L"Components", joined(d.components)) + row(L"Phases", joined(d.phases)) +
             row(L"Auxiliary ids", joined(d.auxiliary)));
    return 0;
}

// Usage checks come first, then the broker is set up, and the package is resolved and checked
// before save. A definition that fails on the way therefore leaves a saved package of the same
// name as it was.
int runDefine(const ParsedArguments& args)
{
    const std::wstring& name = args.positional.front();
    checkPackageName(name);
    if (!args.has(L"property-package") || !args.has(L"components"))
        throw usageError(L"'define' needs --property-package and --components.\n"
                         L"Run 'thermo-cli define --help' for its usage.");
    const std::wstring propertyPackage = args.value(L"property-package");
    // Catches an option that is present with an empty value, which the has() test above lets
    // through.
    if (propertyPackage.empty()) throw usageError(L"--property-package needs a name.");
    const auto components = parseList(args.value(L"components"), L"components");
    // Phases are optional, unlike components: without the option the package gets Vapor and
    // Liquid.
    const auto phases = parseList(args.value(L"phases", L"Vapor,Liquid"), L"phases");
    refuseDuplicates(components, L"--components");
    refuseDuplicates(phases, L"--phases");
    const bool standAlone = args.has(L"server") && isStandAloneName(args.value(L"server"));

    BrokerSession broker;
    // What a redefinition replaces, and the description it keeps unless a new one is given.
    std::optional<PackageDefinition> previous;
    // The old package is loaded in a session of its own, so none of its settings can leak into the
    // new definition being built in broker.
    if (broker.isSaved(name)) {
        BrokerSession old;
        old.load(name);
        previous = old.definition();
    }
    if (args.has(L"server")) broker.selectPropertyServer(args.value(L"server"));
    broker.setPropertyPackage(propertyPackage);
    broker.setComponents(components);
    broker.setPhases(phases);
    // A description on the command line wins, even an empty one, which clears the old text.
    // Without the option, a redefinition keeps the description it had.
    broker.setDescription(args.has(L"description") || !previous ? args.value(L"description")
                                                                : previous->description);
    // Resolving comes before the check because the check reads the lists of the resolved package.
    resolveWithModeHint(broker, propertyPackage, standAlone);
    checkAgainstPackage(broker, propertyPackage, components, phases);
    broker.save(name);

    std::wstring said = (previous ? L"Replaced package \"" : L"Saved package \"") + name +
                        L"\": property package " + propertyPackage + L", components " +
                        joined(broker.components()) + L", phases " + joined(phases) + L".\n";
    // The file has been overwritten by now, so this line is the user's record of what to type to
    // get the earlier definition back.
    if (previous) {
        said += L"  It was: " + summary(*previous) + L".\n";
        if (!args.has(L"description") && !previous->description.empty())
            said += L"  Kept its description: " + previous->description + L"\n";
    }
    // The reminder is needed because the mode applies to this session alone and is lost with it.
    said +=
        standAlone
            ? L"Mode: stand-alone. Package files do not keep this mode: add --server standalone\n"
              L"when you flash with this package.\n"
            : L"Mode: through the " + propertyServerWord(broker.definition().propertyServer) +
                  L" " + broker.definition().propertyServer + L".\n";
    printOut(said);
    return 0;
}

int runDelete(const ParsedArguments& args)
{
    const std::wstring& name = args.positional.front();
    checkPackageName(name);
    BrokerSession broker;
    // Asking first lets a wrong name end in a message that points to the list of packages, before
    // remove is called.
    if (!broker.isSaved(name))
        throw HostFailure{ExitCode::Setup, L"There is no saved package named \"" + name +
                                               L"\" (see 'thermo-cli packages')."};
    broker.remove(name);
    printOut(L"Deleted package \"" + name + L"\".\n");
    // The comparison ignores case, so deleting "default" prints the advice as well.
    if (_wcsicmp(name.c_str(), L"Default") == 0)
        printOut(
            L"Hosts that ask the broker for a material object straight away load \"Default\":\n"
            L"define it again before they do.\n");
    return 0;
}
