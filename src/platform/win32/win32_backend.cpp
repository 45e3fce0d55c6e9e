#include "platform/win32/win32_backend.h"

#include "platform/win32/win32_file_layer.h"

namespace sorika::win32 {

Win32Backend::Win32Backend(HINSTANCE instance, int showCommand)
    : windows(instance, showCommand, metrics),
      dialogs(instance),
      dateTips(instance),
      dateTime(windows),
      colourChooser(instance),
      fileDialogs(instance) {}

Platform Win32Backend::MakePlatform() {
    Platform platform(windows, time, pointer, metrics, messageBoxes);
    platform.settings = &settings;
    platform.menus = &menus;
    platform.dialogs = &dialogs;
    platform.dateTips = &dateTips;
    platform.beeper = &beeper;
    platform.dateTime = &dateTime;
    platform.colourChooser = &colourChooser;
    platform.fileDialogs = &fileDialogs;
    platform.files = &Win32FileLayer();
    return platform;
}

}  // namespace sorika::win32
