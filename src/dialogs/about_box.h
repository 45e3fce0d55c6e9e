// The about box (template 104): it closes only through its OK button.
#pragma once

#include "platform/dialogs.h"

namespace sorika {

// Handles OK alone (ends the box with 0).  Everything else, the Cancel
// command that Escape sends included, is left unhandled, so the box stays.
bool AboutBoxProc(DialogHost& box, const DialogMessage& message);

}  // namespace sorika
