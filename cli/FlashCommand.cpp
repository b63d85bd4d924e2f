// flash: one equilibrium calculation, printed as a table.
#include <optional>

#include "Commands.h"
#include "FlashRun.h"
#include "FlashTable.h"
#include "HostFailure.h"
#include "PackageChoice.h"
#include "TextInput.h"
#include "Utf8.h"

namespace {

std::optional<double> numberOption(const ParsedArguments& args, const wchar_t* name)
{
    if (!args.has(name)) return std::nullopt;
    return parseNumber(args.value(name), name);
}

}  // namespace

int runFlash(const ParsedArguments& args)
{
    const FlashConditions conditions = flashConditionsFrom(numberOption(args, L"temperature"), numberOption(args, L"pressure"),
                                         numberOption(args, L"vapor-fraction"), numberOption(args, L"enthalpy"));
    if (!args.has(L"composition"))
        throw usageError(L"'flash' needs --composition.\nRun 'thermo-cli flash --help' for its usage.");

    BrokerSession broker;
    const ChosenPackage package = choosePackage(broker, args);
    const std::vector<double> feed = parseComposition(args.value(L"composition"), package.components);
    MaterialStream material = broker.newMaterial();
    const FlashOutcome outcome = runFlash(material, package.phases, feed, conditions);
    printOut(formatFlashTable(std::wstring(L"Flash ") + flashTypeName(conditions.kind) + L" with package \"" +
                                  package.name + L"\" (property package " + package.propertyPackage + L")",
                              package.components, outcome));
    return 0;
}
