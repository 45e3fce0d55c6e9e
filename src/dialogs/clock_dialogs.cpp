#include "dialogs/clock_dialogs.h"

#include <memory>

#include "app/clock.h"
#include "dialogs/about_box.h"
#include "dialogs/alarm_dialog.h"
#include "dialogs/alarm_notification.h"
#include "dialogs/design_dialog.h"
#include "res/dialog_template.h"

namespace sorika {

void RegisterClockDialogs(Clock& clock) {
    DialogService* dialogs = clock.platform.dialogs;
    dialogs->RegisterProcedure(kAboutTemplate, AboutBoxProc);
    // One design dialog at a time (it is modal): its state lives as long as
    // the procedure.
    dialogs->RegisterProcedure(kDesignTemplate, [&clock, state = std::make_shared<DesignDialogState>()](
                                                    DialogHost& dialog, const DialogMessage& m) {
        return DesignDialog(clock, *state, dialog, m);
    });
    dialogs->RegisterProcedure(kNotificationTemplate, [&clock](DialogHost& box, const DialogMessage& m) {
        return AlarmNotification(clock.settings.Alarm, *clock.platform.beeper, box, m);
    });
    // One backup for the clock: the dialog is modal over the clock window,
    // so only one can be open at a time.
    dialogs->RegisterProcedure(kAlarmTemplate, [&clock, backup = std::make_shared<AlarmTable>()](
                                                   DialogHost& dialog, const DialogMessage& m) {
        return AlarmDialog(clock.settings.Alarm, *backup, dialog, m);
    });
}

}  // namespace sorika
