#include "dialogs/alarm_notification.h"

#include <cstdio>

#include "res/dialog_template.h"

namespace sorika {
namespace {

// The alarm a box belongs to, or null for an index outside the table.
AlarmEntry* BoxAlarm(AlarmTable& alarms, std::intptr_t index) {
    if (index < 0 || index >= kAlarmCount) return nullptr;
    return &alarms.entry[index];
}

}  // namespace

bool AlarmNotification(AlarmTable& alarms, Beeper& beeper, DialogHost& box, const DialogMessage& message) {
    if (const auto* init = std::get_if<dlg::Init>(&message)) {
        box.SetUserData(init->param);
        if (const AlarmEntry* alarm = BoxAlarm(alarms, init->param)) {
            char text[kNotificationTextBytes];
            const unsigned values[] = {alarm->hour, alarm->minute};
            std::snprintf(text, sizeof text, kNotificationFormat, values[0], values[1]);
            box.SetItemFormatted(kNotificationTextId, text, kNotificationFormat, values);
        }
        beeper.InformationBeep();
        return true;
    }
    if (const auto* command = std::get_if<dlg::Command>(&message)) {
        if (command->id != kIdOk) return false;
        box.EndDialog(1);
        // The repeat byte is read now, not when the box opened: an alarm
        // made daily meanwhile stays on.
        if (AlarmEntry* alarm = BoxAlarm(alarms, box.UserData()); alarm && alarm->repeat == 0)
            alarm->enabled = 0;
        return true;
    }
    return false;
}

}  // namespace sorika
