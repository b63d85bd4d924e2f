// Gives a call that never comes back a name. While a CallWatch lives, a watchdog thread ends the
// process if the call runs past its time limit (a hang), and the process's last-chance exception
// filter reports a crash; both print the label of the call first, so the output names the case.
#pragma once
#include <windows.h>

#include <string>

class CallWatch {
public:
    // Far above what any of our calls needs, even on a slow machine.
    static constexpr DWORD kDefaultLimitMilliseconds = 20000;

    explicit CallWatch(std::string label, DWORD limitMilliseconds = kDefaultLimitMilliseconds);
    ~CallWatch();
    CallWatch(const CallWatch&) = delete;
    CallWatch& operator=(const CallWatch&) = delete;
};
