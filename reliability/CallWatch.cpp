/*
 * Keeps one process-wide record of the call in progress, which the constructor fills, the
 * destructor empties and a detached thread polls, each under the record's mutex. The first
 * CallWatch also installs the crash filter and starts that thread. With a single record, watches
 * must not nest or overlap: a second one replaces the first one's label, and the end of either
 * clears it.
 */
#include "CallWatch.h"

#include <cstdio>
#include <mutex>
#include <thread>

namespace {

struct Watched {
    std::mutex lock;
    std::string label;  // empty: no call in progress
    ULONGLONG started = 0;
    DWORD limit = 0;
};

Watched& watched()
{
    static Watched state;
    return state;
}

void report(const char* what, const std::string& label)
{
    std::fprintf(stderr, "\n%s in: %s\n", what, label.c_str());
    std::fflush(stderr);
}

LONG WINAPI reportCrash(EXCEPTION_POINTERS* exception)
{
    char what[64];
    std::snprintf(what, sizeof what, "crash (exception 0x%08lX)",
                  static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode));
    report(what, watched().label);
    return EXCEPTION_EXECUTE_HANDLER;
}

void watchForHangs()
{
    for (;;) {
        Sleep(250);
        Watched& state = watched();
        std::lock_guard<std::mutex> guard(state.lock);
        // Looked at every 250 ms, so a call with a limit of 20000 ms is ended shortly after 20000
        // to 20250 ms.
        if (!state.label.empty() && GetTickCount64() - state.started > state.limit) {
            report("hang", state.label);
            TerminateProcess(GetCurrentProcess(), 3);
        }
    }
}

void startOnce()
{
    static const bool started = [] {
        SetUnhandledExceptionFilter(reportCrash);
        std::thread(watchForHangs).detach();
        return true;
    }();
    (void)started;
}

}  // namespace

CallWatch::CallWatch(std::string label, DWORD limitMilliseconds)
{
    startOnce();
    Watched& state = watched();
    std::lock_guard<std::mutex> guard(state.lock);
    state.label = std::move(label);
    state.started = GetTickCount64();
    state.limit = limitMilliseconds;
}

CallWatch::~CallWatch()
{
    Watched& state = watched();
    std::lock_guard<std::mutex> guard(state.lock);
    state.label.clear();
}
