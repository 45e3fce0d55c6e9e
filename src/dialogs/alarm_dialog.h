// The alarm dialog (template 109): six tabs, one per alarm, over one set of
// controls that always shows the selected tab's alarm.  Every change goes
// straight into the live alarm table, so the minute's check sees it at once;
// OK keeps the changes, Cancel (also Escape and the close box) puts back the
// whole table as it was when the dialog opened.
#pragma once

#include <cstddef>
#include <string_view>

#include "model/records.h"
#include "platform/dialogs.h"

namespace sorika {

// The dialog's controls.
constexpr int kAlarmTabsId = 1027;
constexpr int kAlarmHourEditId = 1028;
constexpr int kAlarmMinuteEditId = 1029;
constexpr int kAlarmOnceId = 1030;
constexpr int kAlarmDailyId = 1031;
constexpr int kAlarmOnId = 1032;
constexpr int kAlarmOffId = 1033;
constexpr int kAlarmHourSpinnerId = 1034;
constexpr int kAlarmMinuteSpinnerId = 1035;

// A tab's label: "%02u:%02u" for hour and minute when the enabled byte is
// exactly 1, otherwise "OFF".  At most "255:255", seven bytes and the NUL.
constexpr std::size_t kAlarmTabLabelBytes = 8;
struct AlarmTabLabel {
    char text[kAlarmTabLabelBytes];
    std::string_view view() const { return text; }
};
AlarmTabLabel FormatAlarmTabLabel(const AlarmEntry& alarm);

// Sets the text of tab `index` of the tab control to alarm `index`'s label.
void SetAlarmTabLabel(DialogHost& dialog, const AlarmTable& alarms, int index);

// Puts alarm `index` into the controls: the hour and minute edits, the
// once/daily pair (daily when repeat is non-zero), the on/off pair (on when
// enabled is non-zero) and the two spinners' positions.
void ShowAlarm(DialogHost& dialog, const AlarmTable& alarms, int index);

// The dialog procedure over the live `alarms`; `backup` holds the table's
// bytes from the initialisation to Cancel.  Init answers true (the focus goes
// to OK); OK and Cancel end the dialog with 1 and 0 and answer true;
// everything else answers false.
bool AlarmDialog(AlarmTable& alarms, AlarmTable& backup, DialogHost& dialog, const DialogMessage& message);

}  // namespace sorika
