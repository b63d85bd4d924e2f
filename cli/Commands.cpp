/*
 * Holds the table that drives the command line. The dispatcher looks up a subcommand's name here,
 * parseArguments accepts only the options and the positional argument its entry declares, the help
 * texts are put together from the same entry, and the entry's function pointer receives the parsed
 * result. An option therefore has to be listed here before a user can give it, and code that reads
 * it must use the same long name. The entries for components, flash and txy begin with a shared
 * set of options that choose the package.
 */
#include "Commands.h"

#include "PackageChoice.h"

namespace {

// Puts the shared options ahead of the command's own, which is also their order in the help.
// findOption returns the first match, so a command option that reused a shared long name or alias
// would never be reached; the two lists must not overlap. flash, for example, adds eight options
// of its own, and none of them may repeat a shared one.
std::vector<OptionInfo> withPackageChoice(std::vector<OptionInfo> options)
{
    std::vector<OptionInfo> all = packageChoiceOptions();
    // OptionInfo holds bare pointers, so this copies the pointers and not the texts. The texts
    // must live as long as the table, which the string literals passed below do.
    all.insert(all.end(), options.begin(), options.end());
    return all;
}

}  // namespace

// The table is a function-local static: it is built on the first call, when packageChoiceOptions()
// can be called without depending on the order in which globals of different source files are
// initialised. Later calls return the same vector. It is const and never resized, so a pointer to
// an entry stays valid while the program runs.
const std::vector<CommandInfo>& cliCommands()
{
    // Values follow the member order of CommandInfo: name, positional argument, summary, options,
    // details, function. A nullptr in second place means no positional argument, and in fifth
    // place no further help. An option is name, alias, value name, help; a nullptr value name
    // makes it a flag, as with "normalize". The first line of a summary must make sense alone,
    // since the command overview shows nothing else of it. "Required" and "default" are help text
    // only: parseArguments does not look for absent options, so the run functions have to deal
    // with them. Line breaks are set by hand because the help is not wrapped.
    static const std::vector<CommandInfo> commands = {
        {L"servers",
         nullptr,
         L"List the property servers installed here and the packages each offers.\n"
         L"CAPE-OPEN 0.9.3 thermo systems and CAPE-OPEN 1.1 property package managers, and\n"
         L"the packages registered on their own, found by the component categories they are\n"
         L"registered in.",
         {},
         L"Give a server's ProgID or CLSID to define --server; a package registered on its own\n"
         L"is used with --server standalone --property-package PROGID.",
         runServers},
        {L"packages",
         nullptr,
         L"List the saved packages, one name per line.",
         {},
         nullptr,
         runPackages},
        {L"show",
         L"NAME",
         L"Print one saved package.\n"
         L"It shows the property server, property package, components and phases.",
         {},
         nullptr,
         runShow},
        {L"define",
         L"NAME",
         L"Save a package of property server, property package, components and phases.\n"
         L"The broker resolves the property package first, so a wrong name is reported\n"
         L"and nothing is saved.",
         {
             {L"property-package", nullptr, L"NAME",
              L"property package (required; a ProgID with --server standalone)"},
             {L"components", L"c", L"ID,ID", L"component ids (required)"},
             {L"server", nullptr, L"PROGID",
              L"property server ProgID or CLSID (see 'servers'), or 'standalone'"},
             {L"phases", nullptr, L"ID,ID", L"phase ids (default: Vapor,Liquid)"},
             {L"description", nullptr, L"TEXT", L"package description"},
         },
         L"Components and phases are checked against the property package's own lists; a\n"
         L"package of the same name is replaced (its description kept unless you give one).\n"
         L"Package files do not keep stand-alone mode: pass --server standalone again to flash\n"
         L"and txy when you use such a package.",
         runDefine},
        {L"delete", L"NAME", L"Delete a saved package.", {}, nullptr, runDelete},
        {L"components", nullptr,
         L"List the components the property package knows.\n"
         L"Ids, formulae, molar masses, boiling and critical points and the temperature\n"
         L"range of each correlation, as the package itself gives them.",
         withPackageChoice({
             {L"units", nullptr, L"UNITS",
              L"output units: SI, or e.g. bar,C (Pa, kPa, bar, MPa, atm; K, C)"},
         }),
         nullptr, runComponents},
        {L"flash", nullptr,
         L"Flash a mixture and print the result as a table.\n"
         L"The flash runs through a material object; the table shows the phases, phase\n"
         L"fractions, compositions, temperature, pressure and enthalpies.",
         withPackageChoice({
             {L"composition", L"z", L"FRACTIONS",
              L"overall mole fractions: id=x,id=x or x,x in component order"},
             {L"normalize", nullptr, nullptr, L"scale the composition to a sum of 1"},
             {L"temperature", L"T", L"T", L"temperature, e.g. 368, 368K or 95C"},
             {L"pressure", L"P", L"P", L"pressure, e.g. 101325, 1.01325bar or 101.325kPa"},
             {L"vapor-fraction", L"V", L"FRACTION", L"vapour phase fraction, 0..1"},
             {L"enthalpy", L"H", L"J/MOL", L"overall molar enthalpy"},
             {L"units", nullptr, L"UNITS",
              L"units of plain numbers and of the output: SI, or e.g. bar,C"},
             {L"format", nullptr, L"FORMAT", L"table (default), csv or json"},
         }),
         L"Give two flash variables: -T and -P (TP flash), -P and -V (PVF), -T and -V (TVF) or\n"
         L"-P and -H (PH). Plain numbers are in K, Pa and J/mol unless --units says otherwise\n"
         L"(Pa, kPa, bar, MPa, atm; K, C); a number may carry its own unit (95C, 2bar).\n"
         L"Warnings say where the property package extrapolates (its ValidityCheck).\n\n"
         L"Example: thermo-cli flash -z benzene=0.5,toluene=0.5 -T 368 -P 101325",
         runFlash},
        {L"txy", nullptr,
         L"Write the T-x-y diagram of a binary at one pressure (SVG, and CSV points).\n"
         L"Bubble and dew curves come from PVF flashes at vapour fractions 0 and 1.",
         withPackageChoice({
             {L"pressure", L"P", L"P", L"pressure (required), e.g. 101325 or 1.01325bar"},
             {L"points", nullptr, L"N", L"evenly spaced feeds from 0 to 1, 2..201 (default: 21)"},
             {L"output", L"o", L"PREFIX", L"writes PREFIX.svg and PREFIX.csv (default: txy)"},
             {L"units", nullptr, L"UNITS",
              L"units of plain numbers and of the output: SI, or e.g. bar,C"},
         }),
         L"Where the curves bend, points are added between the evenly spaced ones. Parts the\n"
         L"property package extrapolates (its ValidityCheck) are marked in the diagram.\n\n"
         L"Example: thermo-cli txy -P 101325 -o benzene-toluene",
         runTxy},
        {L"envelope",
         nullptr,
         L"Write the P-T phase envelope of a mixture (SVG, and CSV points) and print its\n"
         L"critical point, cricondenbar and cricondentherm.\n"
         L"The envelope is traced with a cubic equation of state from the bubble point at the\n"
         L"start pressure through the critical point to the dew point there.",
         {
             {L"composition", L"z", L"FRACTIONS",
              L"mole fractions (required): id=x,id=x, or x,x with --components"},
             {L"components", L"c", L"ID,ID", L"component ids, in the order of plain fractions"},
             {L"normalize", nullptr, nullptr, L"scale the composition to a sum of 1"},
             {L"model", nullptr, L"MODEL", L"PengRobinson (default), PengRobinson1978 or SRK"},
             {L"start-pressure", nullptr, L"P", L"where the trace starts (default: 1bar)"},
             {L"output", L"o", L"PREFIX", L"writes PREFIX.svg and PREFIX.csv (default: envelope)"},
             {L"units", nullptr, L"UNITS",
              L"units of plain numbers and of the output: SI, or e.g. bar,C"},
         },
         L"The output is in K and bar unless --units says otherwise.\n"
         L"Components and k_ij come from the databank: the bundled data and your files in the\n"
         L"databank folder of the installation (eos_components.csv, kij_pr.csv, kij_srk.csv).\n\n"
         L"Example: thermo-cli envelope -z methane=0.9,ethane=0.1 --model SRK -o gas",
         runEnvelope},
        {L"kij",
         L"A,B",
         L"Print the binary interaction parameter k_ij a cubic model uses for a pair, and its\n"
         L"source: the shipped table, your file in the databank folder, or none (then 0).",
         {
             {L"model", nullptr, L"MODEL", L"PengRobinson (default), PengRobinson1978 or SRK"},
         },
         L"Both Peng-Robinson variants read kij_pr.csv, SRK reads kij_srk.csv.\n\n"
         L"Example: thermo-cli kij methane,ethane",
         runKij},
    };
    // Returned by reference, not copied: findCommand hands out the address of an entry, which
    // would dangle if each call made a vector of its own.
    return commands;
}
