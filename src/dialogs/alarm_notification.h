// The alarm notification box (template 110): says the alarm's time with the
// information beep; its OK switches a one-time alarm off.
#pragma once

#include <cstddef>

#include "model/records.h"
#include "platform/beep.h"
#include "platform/dialogs.h"

namespace sorika {

// The box's text, "%u時%u分です。".  Sized for UTF-8 (three bytes a kanji)
// and for any hour and minute bytes, so nothing is ever cut: at most
// "255時255分です。", 21 bytes and the NUL.
constexpr std::size_t kNotificationTextBytes = 24;
constexpr const char* kNotificationFormat = "%u時%u分です。";
constexpr int kNotificationTextId = 1035;

// Init: keeps the creation parameter (the alarm index) with the box, writes
// the alarm's time into static 1035 and beeps.  OK: ends the box with 1 and,
// when the alarm repeats once, switches it off.  Every other message and
// command is left unhandled.
bool AlarmNotification(AlarmTable& alarms, Beeper& beeper, DialogHost& box, const DialogMessage& message);

}  // namespace sorika
