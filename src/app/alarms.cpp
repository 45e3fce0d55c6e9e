#include "app/alarms.h"

#include "app/clock.h"
#include "res/dialog_template.h"

namespace sorika {

// Every enabled alarm of this hour and minute, in index order, brings the
// clock to the front and opens its own notification box; the table itself
// is only read.  Nothing records what fired, so a minute that comes round
// again (the clock set back) fires again.
void CheckAlarms(Clock& clock, ClockWindow* window) {
    if (window == nullptr) return;
    const LocalTime now = clock.platform.time.Now();
    for (int i = 0; i < kAlarmCount; ++i) {
        if (!AlarmDue(clock.settings.Alarm.entry[i], now.hour, now.minute)) continue;
        clock.platform.dialogs->BringToForeground(*window);
        // A box that cannot be made leaves the alarm as it is.
        clock.platform.dialogs->OpenModeless(*window, kNotificationTemplate, i);
    }
}

}  // namespace sorika
