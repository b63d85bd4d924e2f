// How flash and txy pick what to calculate with: a saved package (Default unless --package is
// given), optionally changed for this run by --server, --property-package, --components and
// --phases. Nothing is saved.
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
};

// Loads and adjusts the package, then has the broker resolve its property package.
ChosenPackage choosePackage(BrokerSession& broker, const ParsedArguments& args);
