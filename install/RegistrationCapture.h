// Self-registration without losing track of it: the servers' DllRegisterServer and the type
// library registration write through HKEY_CLASSES_ROOT, which is redirected to a scratch key
// while they run. What they wrote is then copied into HKLM\Software\Classes through the journal,
// so every key and value is recorded (and a value they replace keeps its old content).
#pragma once
#include <functional>

#include "Journal.h"

namespace setup {

// Runs `registerAll` under the redirection and copies its writes; throws SetupFailure.
void captureClassRegistrations(Journal& journal, const std::function<void()>& registerAll);

}  // namespace setup
