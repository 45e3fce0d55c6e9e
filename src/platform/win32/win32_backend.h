// Win32 backend: all of its services, ready to hand to a Clock: the Windows
// program's whole platform, with its settings in the registry and design
// files on the Windows file system.
#pragma once

#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/win32_common_dialogs.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_services.h"
#include "platform/win32/win32_settings.h"
#include "platform/win32/win32_window.h"

namespace sorika::win32 {

struct Win32Backend {
    // `showCommand` is WinMain's: how the clock window is first shown.
    Win32Backend(HINSTANCE instance, int showCommand);

    Win32SystemMetrics metrics;
    Win32PointerInput pointer;
    Win32LocalClock time;
    Win32MessageBoxes messageBoxes;
    Win32WindowSystem windows;
    RegistryHive settings;
    Win32PopupMenus menus;
    Win32DialogService dialogs;
    Win32DateTips dateTips;
    Win32Beeper beeper;
    Win32DateTimeSettings dateTime;
    Win32ColourChooser colourChooser;
    Win32FileDialogs fileDialogs;

    Platform MakePlatform();
};

}  // namespace sorika::win32
