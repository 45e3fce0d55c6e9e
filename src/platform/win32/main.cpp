// The program: SORIKA on Windows through the Win32 backend.  It only wires
// things up; the clock's rules are in the core.
#include <windows.h>

#include "app/clock.h"
#include "dialogs/clock_dialogs.h"
#include "platform/win32/win32_common_dialogs.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_file_layer.h"
#include "platform/win32/win32_services.h"
#include "platform/win32/win32_settings.h"
#include "platform/win32/win32_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    sorika::win32::Win32SystemMetrics metrics;
    sorika::win32::Win32PointerInput pointer;
    sorika::win32::Win32LocalClock time;
    sorika::win32::Win32MessageBoxes messageBoxes;
    sorika::win32::Win32WindowSystem windows(instance, showCommand, metrics);
    sorika::win32::RegistryHive settings;
    sorika::win32::Win32PopupMenus menus;
    sorika::win32::Win32DialogService dialogs(instance);
    sorika::win32::Win32DateTips dateTips(instance);
    sorika::win32::Win32Beeper beeper;
    sorika::win32::Win32DateTimeSettings dateTime(windows);
    sorika::win32::Win32ColourChooser colourChooser(instance);
    sorika::win32::Win32FileDialogs fileDialogs(instance);

    sorika::Platform platform(windows, time, pointer, metrics, messageBoxes);
    platform.settings = &settings;
    platform.menus = &menus;
    platform.dialogs = &dialogs;
    platform.dateTips = &dateTips;
    platform.beeper = &beeper;
    platform.dateTime = &dateTime;
    platform.colourChooser = &colourChooser;
    platform.fileDialogs = &fileDialogs;
    platform.files = &sorika::win32::Win32FileLayer();
    sorika::Clock clock(platform);
    sorika::RegisterClockDialogs(clock);
    return sorika::RunClock(clock);
}
