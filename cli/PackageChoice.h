// How flash, txy and components pick what to calculate with: a saved package (Default unless
// --package is given), optionally changed for this run by --server, --property-package,
// --components and --phases. Nothing is saved.
#pragma once
#include <string>
#include <vector>

#include "BrokerSession.h"
#include "CommandLine.h"

// The options above, for the command tables.
std::vector<OptionInfo> packageChoiceOptions();

struct ChosenPackage {
    std::wstring name;
    std::wstring propertyPackage;
    std::vector<std::wstring> components;  // as the broker keeps them
    std::vector<std::wstring> phases;
    std::wstring changes;  // the options that changed the saved package, or ""

    // `Flash TP with package "Default" (property package Ideal)`, naming the changes if any.
    std::wstring describe() const;
};

// Loads and adjusts the package and has the broker resolve its property package. Components
// and phases given here are checked against the property package's own lists (when it gives
// them); a saved package that names a stand-alone package but is loaded without
// --server standalone is reported as such.
ChosenPackage choosePackage(BrokerSession& broker, const ParsedArguments& args);

// The checks of `define` and of the options above: no id twice, every id known to the resolved
// property package. Throws HostFailure (Usage).
void checkAgainstPackage(BrokerSession& broker, const std::wstring& propertyPackage,
                         const std::vector<std::wstring>& components,
                         const std::vector<std::wstring>& phases);

// Resolves the property package; when that fails and its name is the ProgID of a registered
// class, the failure says that the package needs stand-alone mode. Throws HostFailure (Setup).
void resolveWithModeHint(BrokerSession& broker, const std::wstring& propertyPackage,
                         bool standAlone);
