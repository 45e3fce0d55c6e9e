// Everything the core asks of the window system, gathered in one place.  The
// program's entry fills it with a backend's objects; the tests with fakes.
// Each member is one effect; the services are not owned here.
#pragma once

#include "model/settings_key.h"
#include "platform/beep.h"
#include "platform/colour_chooser.h"
#include "platform/date_time_settings.h"
#include "platform/dialogs.h"
#include "platform/file_dialog.h"
#include "platform/popup_menu.h"
#include "platform/reg_file_layer.h"
#include "platform/services.h"
#include "platform/tooltip.h"
#include "platform/window.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"

namespace sorika {

struct Platform {
    WindowSystem* windows = nullptr;
    LocalClock* time = nullptr;
    PointerInput* pointer = nullptr;
    SystemMetrics* metrics = nullptr;
    MessageBoxes* messageBoxes = nullptr;
    // Where the settings are kept (the registry key, or the key file).
    SettingsHive* settings = nullptr;
    PopupMenus* menus = nullptr;
    DialogService* dialogs = nullptr;
    DateTips* dateTips = nullptr;
    Beeper* beeper = nullptr;
    DateTimeSettings* dateTime = nullptr;
    ColourChooser* colourChooser = nullptr;
    FileDialogs* fileDialogs = nullptr;
    // The file system design files are written to and read from.
    RegFileLayer* files = nullptr;
};

}  // namespace sorika
