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
#include "platform/reg_file_layer.h"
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
    void UpdateTipText(std::string_view, const LocalTime&) override {}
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

// No file system: nothing is there to read, and every write fails, saying
// so.  Only a backend that offers file dialogs but no file layer reaches it.
class NoFileLayer final : public RegFileLayer {
public:
    ReadStatus ReadFile(const std::string&, std::size_t, std::string&, unsigned&) override {
        return ReadStatus::Missing;
    }
    bool CanWrite(const std::string&) override { return false; }
    std::string ResolveLinks(const std::string& path) override { return path; }
    void SplitPath(const std::string& path, std::string& folder, std::string& name) const override {
        folder.assign(1, '.');
        name = path;
    }
    bool MakeDirectories(const std::string&) override { return false; }
    int CreateTemporary(const std::string&, const std::string&, unsigned, std::string& path) override {
        path.clear();
        return -1;
    }
    bool SetMode(int, unsigned) override { return false; }
    bool Write(int, const char*, std::size_t) override { return false; }
    bool Sync(int) override { return false; }
    bool Close(int) override { return false; }
    bool Rename(const std::string&, const std::string&) override { return false; }
    PublishStatus PublishNew(const std::string&, const std::string&) override {
        return PublishStatus::Failed;
    }
    bool Remove(const std::string&) override { return false; }
    bool SyncDirectory(const std::string&) override { return false; }
    void RemoveOrphans(const std::string&, const TemporaryNames&) override {}
    std::string LastError() const override { return "no file system is available"; }
};

// One shared instance of each; none holds any state.
template <class Service>
Service& NullService() {
    static Service service;
    return service;
}

}  // namespace sorika
