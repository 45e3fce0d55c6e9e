/*
 * Builds the Windows services, metrics before windows and windows before dateTime since the later
 * takes the earlier, and hands them out as one Platform.
 */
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

Platform Win32Backend::MakePlatform() { return WholePlatform(*this, Win32FileLayer()); }

}  // namespace sorika::win32
