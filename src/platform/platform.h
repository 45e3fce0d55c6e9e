// Everything the core asks of the window system, gathered in one place.  A
// backend wires the whole of it, the tests wire fakes.  The services every
// clock needs are given at construction; each optional one is a do-nothing
// service until it is set, never null.  The services are not owned here.
#pragma once

#include "model/settings_key.h"
#include "platform/beep.h"
#include "platform/colour_chooser.h"
#include "platform/date_time_settings.h"
#include "platform/dialogs.h"
#include "platform/file_dialog.h"
#include "platform/null_services.h"
#include "platform/popup_menu.h"
#include "platform/reg_file_layer.h"
#include "platform/services.h"
#include "platform/tooltip.h"
#include "platform/window.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"

namespace sorika {

struct Platform {
    Platform(WindowSystem& windowSystem, LocalClock& localClock, PointerInput& pointerInput,
             SystemMetrics& systemMetrics, MessageBoxes& boxes)
        : windows(windowSystem),
          time(localClock),
          pointer(pointerInput),
          metrics(systemMetrics),
          messageBoxes(boxes) {}

    WindowSystem& windows;
    LocalClock& time;
    PointerInput& pointer;
    SystemMetrics& metrics;
    MessageBoxes& messageBoxes;

    // Where the settings are kept (the registry key, or the key file).
    SettingsHive* settings = &NullService<NoSettingsHive>();
    PopupMenus* menus = &NullService<NoPopupMenus>();
    DialogService* dialogs = &NullService<NoDialogService>();
    DateTips* dateTips = &NullService<NoDateTips>();
    Beeper* beeper = &NullService<NoBeeper>();
    DateTimeSettings* dateTime = &NullService<NoDateTimeSettings>();
    ColourChooser* colourChooser = &NullService<NoColourChooser>();
    FileDialogs* fileDialogs = &NullService<NoFileDialogs>();
    // The file system design files are written to and read from.
    RegFileLayer* files = &NullService<NoFileLayer>();
};

// The whole Platform of a backend that holds one of every service under the
// member names below, with design files on `files`.
template <class Services>
Platform WholePlatform(Services& services, RegFileLayer& files) {
    Platform platform(services.windows, services.time, services.pointer, services.metrics,
                      services.messageBoxes);
    platform.settings = &services.settings;
    platform.menus = &services.menus;
    platform.dialogs = &services.dialogs;
    platform.dateTips = &services.dateTips;
    platform.beeper = &services.beeper;
    platform.dateTime = &services.dateTime;
    platform.colourChooser = &services.colourChooser;
    platform.fileDialogs = &services.fileDialogs;
    platform.files = &files;
    return platform;
}

}  // namespace sorika
