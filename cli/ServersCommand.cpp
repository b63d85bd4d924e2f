// servers: the property servers installed here, found by component category as hosts find them,
// each with the packages it offers (any of them can be given to define --server), and the
// packages registered on their own for stand-alone mode.
#include "Commands.h"
#include "InstalledServers.h"
#include "Utf8.h"

namespace {

// "Orvex.Reference.1 {7B4F05AB-…}: CAPE-OPEN 0.9.3 thermo system, Reference thermo system".
std::wstring heading(const InstalledServer& server)
{
    std::wstring line =
        server.progId.empty() ? server.clsidText : server.progId + L" " + server.clsidText;
    line += L"\n  ";
    line += serverKindText(server.kind);
    if (!server.name.empty()) line += L": " + server.name;
    if (!server.capeVersion.empty()) line += L" (CapeVersion " + server.capeVersion + L")";
    return line + L"\n";
}

std::wstring packagesOf(const InstalledServer& server)
{
    if (server.kind == ServerKind::StandAlonePackage ||
        server.kind == ServerKind::StandAlonePackage11)
        return L"  A package of its own: define --server standalone --property-package " +
               (server.progId.empty() ? server.clsidText : server.progId) + L"\n";
    if (!server.problem.empty())
        return L"  Its packages cannot be listed: " + server.problem + L"\n";
    if (server.packages.empty()) return L"  It offers no packages.\n";
    std::wstring text = L"  Packages:";
    for (const std::wstring& package : server.packages) text += L" " + package + L";";
    text.back() = L'\n';
    return text;
}

}  // namespace

int runServers(const ParsedArguments&)
{
    const std::vector<InstalledServer> servers = installedServers();
    if (servers.empty()) {
        printError(L"No CAPE-OPEN property servers or property packages are registered.\n");
        return 0;
    }
    std::wstring text;
    for (const InstalledServer& server : servers)
        text += (text.empty() ? L"" : L"\n") + heading(server) + packagesOf(server);
    printOut(text);
    return 0;
}
