// Do-nothing services: what a Platform holds for an optional service its
// backend does not offer, so every caller uses the member as it is.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/settings_key.h"
#include "platform/beep.h"
#include "platform/colour_chooser.h"
#include "platform/date_time_settings.h"
#include "platform/dialogs.h"
#include "platform/file_dialog.h"
#include "platform/popup_menu.h"
#include "platform/tooltip.h"

namespace sorika {

// No key at all: every value reads as its default and nothing is written.
class NoSettingsHive final : public SettingsHive {
public:
    std::unique_ptr<SettingsKey> CreateKey(std::string_view, KeyAccess) override { return nullptr; }
};

// No menu is shown, so no command comes of it.
class NoPopupMenus final : public PopupMenus {
public:
    void TrackPopupMenu(ClockWindow&, std::span<const MenuItem>, Point) override {}
};

// No dialog is ever opened.
class NoDialogService final : public DialogService {
public:
    void RegisterProcedure(int, DialogProcedure) override {}
    int RunModal(ClockWindow&, int, std::intptr_t) override { return -1; }
    bool OpenModeless(ClockWindow&, int, std::intptr_t) override { return false; }
    void BringToForeground(ClockWindow&) override {}
};

class NoDateTips final : public DateTips {
public:
    bool CreateTip(ClockWindow&, std::string_view) override { return false; }
    void UpdateTipText(std::string_view) override {}
};

class NoBeeper final : public Beeper {
public:
    void InformationBeep() override {}
};

// There is nothing to open, and nothing has failed that should be reported.
class NoDateTimeSettings final : public DateTimeSettings {
public:
    bool Open() override { return true; }
};

// Every choice is cancelled.
class NoColourChooser final : public ColourChooser {
public:
    std::optional<COLORREF> ChooseColour(DialogHost&, COLORREF, COLORREF (&)[kCustomColourCount]) override {
        return std::nullopt;
    }
};

class NoFileDialogs final : public FileDialogs {
public:
    std::optional<std::string> ChooseFile(DialogHost&, const FileDialogRequest&) override {
        return std::nullopt;
    }
};

// One shared instance of each; none holds any state.
template <class Service>
Service& NullService() {
    static Service service;
    return service;
}

}  // namespace sorika
