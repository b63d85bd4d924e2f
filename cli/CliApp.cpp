/*
 * Turns an argument list into one subcommand run and an exit code. The first word selects help,
 * the version line or an entry of cliCommands(); the remaining words are parsed against that entry
 * and passed to its run function. A HostFailure thrown on the way ends in runCli, which prints its
 * message and returns its code.
 */
#include "CliApp.h"

#include <objbase.h>

#include <new>

#include "ComApartment.h"
#include "Commands.h"
#include "HostFailure.h"
#include "ProductVersion.h"
#include "TextInput.h"
#include "Utf8.h"

namespace {

const CommandInfo* findCommand(const std::wstring& name)
{
    for (const CommandInfo& info : cliCommands())
        if (name == info.name) return &info;
    return nullptr;
}

int dispatch(const std::vector<std::wstring>& args)
{
    if (args.empty() || args[0] == L"--help" || args[0] == L"-h" || args[0] == L"help") {
        const CommandInfo* topic = args.size() > 1 ? findCommand(args[1]) : nullptr;
        printOut(topic ? commandHelp(*topic) : overviewHelp(cliCommands()));
        return args.empty() ? static_cast<int>(ExitCode::Usage) : 0;
    }
    if (args[0] == L"--version") {
        printOut(versionLine(L"thermo-cli"));
        return 0;
    }
    const CommandInfo* info = findCommand(args[0]);
    if (!info)
        throw usageError(L"Unknown command '" + args[0] +
                         L"'. Run 'thermo-cli --help' for the list.");
    const ParsedArguments parsed =
        parseArguments(*info, std::vector<std::wstring>(args.begin() + 1, args.end()));
    if (parsed.help) {
        printOut(commandHelp(*info));
        return 0;
    }
    // COM is started after parsing, so help and usage errors do not depend on it. The apartment
    // outlives run(), so COM pointers local to a command are released before it is destroyed.
    ComApartment apartment;
    if (FAILED(apartment.result()))
        throw HostFailure{ExitCode::Internal, L"COM could not be initialised."};
    return info->run(parsed);
}

}  // namespace

int runCli(const std::vector<std::wstring>& args) noexcept
{
    // An exception thrown inside a handler is not caught by its sibling handlers; without the
    // outer try it would reach noexcept and terminate the process.
    try {
        try {
            return dispatch(args);
        } catch (const HostFailure& failure) {
            printError(L"thermo-cli: " + visibleText(failure.message, true) + L"\n");
            return static_cast<int>(failure.code);
        } catch (const std::bad_alloc&) {
            printError(L"thermo-cli: out of memory.\n");
        } catch (...) {
            printError(L"thermo-cli: internal error.\n");
        }
    } catch (...) {
        // Printing itself failed; the exit code still tells.
    }
    return static_cast<int>(ExitCode::Internal);
}
