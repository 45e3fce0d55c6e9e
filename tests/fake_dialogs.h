// Fakes of the user-interface services for core tests: a dialog service and
// dialog hosts (the service records which dialogs were opened and keeps each
// one's procedure and host, so a test can send the messages a backend would
// and look at the controls), the popup menu, the date tip, the beep and the
// date and time settings.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/beep.h"
#include "platform/colour_chooser.h"
#include "platform/date_time_settings.h"
#include "platform/dialogs.h"
#include "platform/file_dialog.h"
#include "platform/popup_menu.h"
#include "platform/tooltip.h"

namespace sorika::testing {

// The state of one control, as far as the procedures can set it.
struct FakeControl {
    std::string text;
    std::string format;            // the format the text was made from, if any
    std::vector<unsigned> values;  // and its values
    bool checked = false;
    bool enabled = true;
    int redraws = 0;
    std::vector<std::string> items;  // combo strings or tab labels
    int selection = -1;
    int minimum = 0, maximum = 0, position = 0, pageSize = 0, lineSize = 0;
};

class FakeDialogHost final : public DialogHost {
public:
    bool ended = false;
    int result = 0;
    std::intptr_t userData = 0;
    int redrawAll = 0;
    std::map<int, FakeControl> controls;

    void EndDialog(int r) override {
        ended = true;
        result = r;
    }
    void SetUserData(std::intptr_t v) override { userData = v; }
    std::intptr_t UserData() const override { return userData; }
    void SetItemText(int id, std::string_view t) override { controls[id].text = std::string(t); }
    void SetItemFormatted(int id, std::string_view t, std::string_view f,
                          std::span<const unsigned> v) override {
        SetItemText(id, t);
        controls[id].format = std::string(f);
        controls[id].values.assign(v.begin(), v.end());
    }
    std::string ItemText(int id) const override { return Find(id).text; }
    void SetItemInt(int id, unsigned v) override { controls[id].text = std::to_string(v); }
    unsigned ItemInt(int id) const override {
        unsigned v = 0;
        for (char c : Find(id).text) {
            if (c < '0' || c > '9') return 0;
            v = v * 10 + unsigned(c - '0');
        }
        return v;
    }
    void CheckButton(int id, bool c) override { controls[id].checked = c; }
    bool IsButtonChecked(int id) const override { return Find(id).checked; }
    void CheckRadioButton(int first, int last, int check) override {
        for (int id = first; id <= last; ++id)
            controls[id].checked = id == check;
    }
    void EnableItem(int id, bool e) override { controls[id].enabled = e; }
    void RedrawItem(int id) override { ++controls[id].redraws; }
    void RedrawAll() override { ++redrawAll; }
    void ComboAddString(int id, std::string_view t) override { controls[id].items.emplace_back(t); }
    void ComboSetSelection(int id, int i) override {
        FakeControl& c = controls[id];
        c.selection = i >= 0 && i < int(c.items.size()) ? i : -1;
    }
    int ComboSelection(int id) const override { return Find(id).selection; }
    void TrackbarSetRange(int id, int lo, int hi) override {
        controls[id].minimum = lo;
        controls[id].maximum = hi;
    }
    void TrackbarSetPosition(int id, int p) override {
        FakeControl& c = controls[id];
        c.position = p < c.minimum ? c.minimum : p > c.maximum ? c.maximum : p;
    }
    int TrackbarPosition(int id) const override { return Find(id).position; }
    void TrackbarSetPageSize(int id, int s) override { controls[id].pageSize = s; }
    void TrackbarSetLineSize(int id, int s) override { controls[id].lineSize = s; }
    void TabInsertItem(int id, int i, std::string_view t) override {
        FakeControl& c = controls[id];
        c.items.insert(c.items.begin() + std::min<std::size_t>(std::size_t(i), c.items.size()),
                       std::string(t));
        if (c.selection < 0) c.selection = 0;
    }
    void TabSetItemText(int id, int i, std::string_view t) override {
        FakeControl& c = controls[id];
        if (i >= 0 && i < int(c.items.size())) c.items[std::size_t(i)] = std::string(t);
    }
    int TabSelection(int id) const override { return Find(id).selection; }
    void SpinnerSetRange(int id, int lo, int hi) override {
        controls[id].minimum = lo;
        controls[id].maximum = hi;
    }
    void SpinnerSetPosition(int id, int p) override { controls[id].position = p; }

private:
    const FakeControl& Find(int id) const {
        static const FakeControl none;
        auto it = controls.find(id);
        return it == controls.end() ? none : it->second;
    }
};

// One dialog the service was asked for.
struct FakeDialog {
    int templateId = 0;
    std::intptr_t param = 0;
    bool modal = false;
    FakeDialogHost host;
    DialogProcedure procedure;
    bool initAnswer = false;

    // Delivers a message as the backend would; the answer of the procedure.
    bool Send(const DialogMessage& message) { return procedure ? procedure(host, message) : false; }
    bool Click(int id) { return Send(dlg::Command{id, kButtonClicked}); }
};

class FakeDialogService final : public DialogService {
public:
    std::map<int, DialogProcedure> procedures;
    std::vector<std::unique_ptr<FakeDialog>> opened;  // in the order asked for
    int foregroundRequests = 0;
    bool failModeless = false;
    // Run with each modal dialog after its initialisation, standing in for
    // the user; the modal call returns the dialog's result afterwards.
    std::function<void(FakeDialog&)> whileModal;

    void RegisterProcedure(int id, DialogProcedure p) override { procedures[id] = std::move(p); }
    int RunModal(ClockWindow&, int id, std::intptr_t param) override {
        FakeDialog& d = Open(id, param, true);
        if (whileModal) whileModal(d);
        return d.host.ended ? d.host.result : -1;
    }
    bool OpenModeless(ClockWindow&, int id, std::intptr_t param) override {
        if (failModeless) return false;
        Open(id, param, false);
        return true;
    }
    void BringToForeground(ClockWindow&) override { ++foregroundRequests; }

    // The modeless dialogs of one template that have not ended, oldest first.
    std::vector<FakeDialog*> OpenBoxes(int templateId) {
        std::vector<FakeDialog*> boxes;
        for (auto& d : opened)
            if (d->templateId == templateId && !d->modal && !d->host.ended) boxes.push_back(d.get());
        return boxes;
    }

private:
    FakeDialog& Open(int id, std::intptr_t param, bool modal) {
        auto d = std::make_unique<FakeDialog>();
        d->templateId = id;
        d->param = param;
        d->modal = modal;
        auto it = procedures.find(id);
        if (it != procedures.end()) d->procedure = it->second;
        d->initAnswer = d->Send(dlg::Init{param});
        opened.push_back(std::move(d));
        return *opened.back();
    }
};

// The colour chooser: records each run; `answer` plays the user (it may
// change the custom colours), the default cancels.
class FakeColourChooser final : public ColourChooser {
public:
    struct Run {
        DialogHost* owner;
        COLORREF initial;
    };
    std::vector<Run> runs;
    std::function<std::optional<COLORREF>(COLORREF (&custom)[kCustomColourCount])> answer;

    std::optional<COLORREF> ChooseColour(DialogHost& owner, COLORREF initial,
                                         COLORREF (&custom)[kCustomColourCount]) override {
        runs.push_back({&owner, initial});
        return answer ? answer(custom) : std::nullopt;
    }
};

// The file dialogs: record each request and answer with `path` (none:
// cancelled).
class FakeFileDialogs final : public FileDialogs {
public:
    struct Run {
        DialogHost* owner;
        FileDialogKind kind;
        std::string filter;
        std::string suffix;
    };
    std::vector<Run> runs;
    std::optional<std::string> path;

    std::optional<std::string> ChooseFile(DialogHost& owner, const FileDialogRequest& r) override {
        runs.push_back({&owner, r.kind, std::string(r.filter), std::string(r.defaultSuffix)});
        return path;
    }
};

class FakeBeeper final : public Beeper {
public:
    int beeps = 0;
    void InformationBeep() override { ++beeps; }
};

// Records each menu shown; `choose` plays the user, returning the command
// picked (0 for none), which is queued for the owner like a real menu does.
class FakePopupMenus final : public PopupMenus {
public:
    struct Shown {
        std::vector<MenuItem> items;
        Point at;
    };
    std::vector<Shown> shown;
    std::function<int(const std::vector<MenuItem>&)> choose;
    std::vector<int> queued;  // commands chosen, not yet delivered

    void TrackPopupMenu(ClockWindow&, std::span<const MenuItem> items, Point at) override {
        shown.push_back({std::vector<MenuItem>(items.begin(), items.end()), at});
        if (choose) {
            if (int command = choose(shown.back().items); command != 0) queued.push_back(command);
        }
    }
};

class FakeDateTips final : public DateTips {
public:
    bool created = false;
    ClockWindow* tool = nullptr;
    std::vector<std::string> texts;  // every text given, the first at creation
    bool CreateTip(ClockWindow& t, std::string_view text) override {
        created = true;
        tool = &t;
        texts.emplace_back(text);
        return true;
    }
    void UpdateTipText(std::string_view text, const LocalTime&) override { texts.emplace_back(text); }
};

class FakeDateTimeSettings final : public DateTimeSettings {
public:
    int opened = 0;
    bool found = true;  // whether a tool starts
    bool Open() override {
        ++opened;
        return found;
    }
};

}  // namespace sorika::testing
