/*
 * Tests for a command first, since get_if gives null for other messages, then for OK's id.
 */
#include "dialogs/about_box.h"

#include "res/dialog_template.h"

namespace sorika {

bool AboutBoxProc(DialogHost& box, const DialogMessage& message) {
    const auto* command = std::get_if<dlg::Command>(&message);
    if (command == nullptr || command->id != kIdOk) return false;
    box.EndDialog(0);
    return true;
}

}  // namespace sorika
