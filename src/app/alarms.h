// The minute's alarm check.
#pragma once

#include "model/records.h"

namespace sorika {

struct Clock;
class ClockWindow;

// The alarm check, run by every timer firing.
void CheckAlarms(Clock& clock, ClockWindow* window);

// Whether an alarm goes off at hour:minute: it is on (any non-zero enabled
// byte) and its hour and minute are these.  The repeat byte plays no part.
constexpr bool AlarmDue(const AlarmEntry& alarm, unsigned hour, unsigned minute) {
    return alarm.enabled != 0 && alarm.hour == hour && alarm.minute == minute;
}

}  // namespace sorika
