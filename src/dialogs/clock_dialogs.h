// Which procedure serves which dialog template.
#pragma once

namespace sorika {

struct Clock;

// Registers the clock's dialog procedures with its platform's dialog
// service: the about box (104), the design dialog (106), the alarm dialog
// (109) and the alarm notification (110).  The program's entry calls it
// once, before the clock runs.
void RegisterClockDialogs(Clock& clock);

}  // namespace sorika
