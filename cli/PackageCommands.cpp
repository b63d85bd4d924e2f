// packages, show and define: the broker's package files, as a host edits them.
#include "BrokerSession.h"
#include "Commands.h"
#include "HostFailure.h"
#include "TextInput.h"
#include "Utf8.h"

namespace {

std::wstring joined(const std::vector<std::wstring>& items)
{
    if (items.empty()) return L"(none)";
    std::wstring text;
    for (const std::wstring& item : items) text += (text.empty() ? L"" : L", ") + item;
    return text;
}

std::wstring row(const wchar_t* label, const std::wstring& value)
{
    std::wstring line = label;
    line.resize(18, L' ');
    return line + value + L"\n";
}

}  // namespace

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
    const PackageDefinition d = broker.definition();
    printOut(row(L"Package", d.name) + row(L"Description", d.description) +
             row(L"Property server", d.propertyServer) + row(L"Property package", d.propertyPackage) +
             row(L"Components", joined(d.components)) + row(L"Phases", joined(d.phases)) +
             row(L"Auxiliary ids", joined(d.auxiliary)));
    return 0;
}

int runDefine(const ParsedArguments& args)
{
    const std::wstring& name = args.positional.front();
    checkPackageName(name);
    if (!args.has(L"property-package") || !args.has(L"components"))
        throw usageError(L"'define' needs --property-package and --components.\n"
                         L"Run 'thermo-cli define --help' for its usage.");
    const std::wstring propertyPackage = args.value(L"property-package");
    if (propertyPackage.empty()) throw usageError(L"--property-package needs a name.");
    const auto components = parseList(args.value(L"components"), L"components");
    const auto phases = parseList(args.value(L"phases", L"Vapor,Liquid"), L"phases");

    BrokerSession broker;
    if (args.has(L"server")) broker.selectPropertyServer(args.value(L"server"));
    broker.setPropertyPackage(propertyPackage);
    broker.setComponents(components);
    broker.setPhases(phases);
    broker.setDescription(args.value(L"description"));
    broker.resolvePropertyPackage();
    broker.save(name);

    const bool standAlone = args.has(L"server") && isStandAloneName(args.value(L"server"));
    printOut(L"Saved package \"" + name + L"\": property package " + propertyPackage +
             L", components " + joined(broker.components()) + L", phases " + joined(phases) + L".\n");
    if (standAlone)
        printOut(L"Stand-alone mode is not kept in package files: add --server standalone when you\n"
                 L"flash with this package.\n");
    return 0;
}
