// The program: SORIKA on Windows through the Win32 backend.  It only wires
// things up; the clock's rules are in the core.
#include <windows.h>

#include "app/clock.h"
#include "dialogs/clock_dialogs.h"
#include "platform/win32/win32_backend.h"
#include "render/cpu_tier.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    sorika::ActiveCpuTier();  // SORIKA_CPU is read once, at start
    sorika::win32::Win32Backend backend(instance, showCommand);
    sorika::Clock clock(backend.MakePlatform());
    sorika::RegisterClockDialogs(clock);
    return sorika::RunClock(clock);
}
