/*
 * Edits the live alarm table through one set of controls. AlarmDialog sorts the messages: Init
 * fills the backup and the tabs, a tab change shows that tab's alarm, and commands and spinner
 * steps write into the alarm of the selected tab. The selection is not stored here but asked of
 * the tab control each time. Init has to come before Cancel, which copies the backup over the
 * table.
 */
#include "dialogs/alarm_dialog.h"

#include <cstdio>

#include "res/dialog_template.h"

namespace sorika {
namespace {

constexpr int kHourMaximum = 23;
constexpr int kMinuteMaximum = 59;

// The alarm of the selected tab, or null when no tab is selected.
AlarmEntry* SelectedAlarm(DialogHost& dialog, AlarmTable& alarms, int* index) {
    const int selected = dialog.TabSelection(kAlarmTabsId);
    // The index is written only when an alarm is found, so callers test the pointer before using
    // it.
    if (selected < 0 || selected >= kAlarmCount) return nullptr;
    *index = selected;
    return &alarms.entry[selected];
}

void Init(AlarmTable& alarms, AlarmTable& backup, DialogHost& dialog) {
    // The backup outlives a single opening, so it is taken afresh here, before any control can
    // change the table.
    CopyRecord(backup, alarms);
    for (int i = 0; i < kAlarmCount; ++i) {
        // The tab must exist before it can be labelled; it starts blank so that its text comes
        // from SetAlarmTabLabel alone.
        dialog.TabInsertItem(kAlarmTabsId, i, "");
        SetAlarmTabLabel(dialog, alarms, i);
    }
    ShowAlarm(dialog, alarms, 0);
    // The spinners are made with the range 100 to 0: their range comes
    // first, then alarm 0's position again within it.
    dialog.SpinnerSetRange(kAlarmHourSpinnerId, 0, kHourMaximum);
    dialog.SpinnerSetPosition(kAlarmHourSpinnerId, alarms.entry[0].hour);
    dialog.SpinnerSetRange(kAlarmMinuteSpinnerId, 0, kMinuteMaximum);
    dialog.SpinnerSetPosition(kAlarmMinuteSpinnerId, alarms.entry[0].minute);
}

// OK and Cancel end the dialog; the radio buttons set a byte of the
// selected alarm, the on/off pair relabelling its tab.
bool Command(AlarmTable& alarms, const AlarmTable& backup, DialogHost& dialog, int id) {
    if (id == kIdOk) {
        dialog.EndDialog(1);
        return true;
    }
    if (id == kIdCancel) {
        // The whole table goes back, so changes made on several tabs are undone together.
        CopyRecord(alarms, backup);
        dialog.EndDialog(0);
        return true;
    }
    int a = 0;
    AlarmEntry* alarm = SelectedAlarm(dialog, alarms, &a);
    // OK and Cancel were handled above, so they work even with no tab selected.
    if (alarm == nullptr) return false;
    switch (id) {
        // The label does not show the repeat byte, so these two cases leave the tab's text alone.
        case kAlarmOnceId: alarm->repeat = 0; break;
        case kAlarmDailyId: alarm->repeat = 1; break;
        case kAlarmOnId:
            alarm->enabled = 1;
            SetAlarmTabLabel(dialog, alarms, a);
            break;
        case kAlarmOffId:
            alarm->enabled = 0;
            SetAlarmTabLabel(dialog, alarms, a);
            break;
        default: break;
    }
    return false;
}

// A spinner has already written its new position into its edit: the table
// follows every step, the tab's label only the end of the spinning.
void Scroll(AlarmTable& alarms, DialogHost& dialog, const dlg::Scroll& scroll) {
    int a = 0;
    AlarmEntry* alarm = SelectedAlarm(dialog, alarms, &a);
    if (alarm == nullptr) return;
    if (scroll.sender == kAlarmHourSpinnerId) {
        // The cast keeps the low 8 bits: 23 stays 23, while 256 would become 0.
        alarm->hour = static_cast<std::uint8_t>(dialog.ItemInt(kAlarmHourEditId));
    } else if (scroll.sender == kAlarmMinuteSpinnerId) {
        alarm->minute = static_cast<std::uint8_t>(dialog.ItemInt(kAlarmMinuteEditId));
    }
    if (scroll.code == kScrollEnd) SetAlarmTabLabel(dialog, alarms, a);
}

}  // namespace

AlarmTabLabel FormatAlarmTabLabel(const AlarmEntry& alarm) {
    AlarmTabLabel label{};
    if (alarm.enabled == 1) {
        // Hour 7 and minute 5 give "07:05".
        std::snprintf(label.text, sizeof label.text, "%02u:%02u", unsigned{alarm.hour},
                      unsigned{alarm.minute});
    } else {
        std::snprintf(label.text, sizeof label.text, "OFF");
    }
    return label;
}

void SetAlarmTabLabel(DialogHost& dialog, const AlarmTable& alarms, int index) {
    if (index < 0 || index >= kAlarmCount) return;
    dialog.TabSetItemText(kAlarmTabsId, index, FormatAlarmTabLabel(alarms.entry[index]).view());
}

void ShowAlarm(DialogHost& dialog, const AlarmTable& alarms, int index) {
    // AlarmDialog passes the tab selection in unchecked, so a negative one stops here and the
    // controls keep what they showed.
    if (index < 0 || index >= kAlarmCount) return;
    const AlarmEntry& alarm = alarms.entry[index];
    dialog.SetItemInt(kAlarmHourEditId, alarm.hour);
    dialog.SetItemInt(kAlarmMinuteEditId, alarm.minute);
    // The first two ids bound the group, so checking one of the pair clears the other.
    dialog.CheckRadioButton(kAlarmOnceId, kAlarmDailyId, alarm.repeat != 0 ? kAlarmDailyId : kAlarmOnceId);
    dialog.CheckRadioButton(kAlarmOnId, kAlarmOffId, alarm.enabled != 0 ? kAlarmOnId : kAlarmOffId);
    dialog.SpinnerSetPosition(kAlarmHourSpinnerId, alarm.hour);
    dialog.SpinnerSetPosition(kAlarmMinuteSpinnerId, alarm.minute);
}

bool AlarmDialog(AlarmTable& alarms, AlarmTable& backup, DialogHost& dialog, const DialogMessage& message) {
    if (std::holds_alternative<dlg::Init>(message)) {
        Init(alarms, backup, dialog);
        return true;
    }
    if (const auto* notify = std::get_if<dlg::Notify>(&message)) {
        // The change is reported after the new tab is selected, so TabSelection already names the
        // alarm to show.
        if (notify->id == kAlarmTabsId && notify->code == kTabSelChange)
            ShowAlarm(dialog, alarms, dialog.TabSelection(kAlarmTabsId));
        return false;
    }
    if (const auto* command = std::get_if<dlg::Command>(&message))
        return Command(alarms, backup, dialog, command->id);
    if (const auto* scroll = std::get_if<dlg::Scroll>(&message)) {
        if (scroll->vertical) Scroll(alarms, dialog, *scroll);
        return false;
    }
    return false;
}

}  // namespace sorika
