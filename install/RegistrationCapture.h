// Self-registration without losing track of it: the servers' DllRegisterServer and the type
// library registration write through HKEY_CLASSES_ROOT, which is redirected to a scratch key
// while they run. What they wrote is then copied into HKLM\Software\Classes through the journal,
// so every key and value is recorded (and a value they replace keeps its old content).
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Journal.h"

namespace setup {

// Where captured registrations are copied: a registry view, and texts to replace in the values
// (the path of one build's file by the same file of the other build).
struct ClassesCopy {
    RegistryView view = RegistryView::Native;
    std::vector<std::pair<std::wstring, std::wstring>> replacements;
};

// Runs `registerAll` under the redirection and copies its writes to each target; throws
// SetupFailure.
void captureClassRegistrations(Journal& journal, const std::function<void()>& registerAll,
                               const std::vector<ClassesCopy>& copies = {ClassesCopy{}});

}  // namespace setup
