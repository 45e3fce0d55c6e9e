// Qt 6 backend: the program's icons (res/icons, built into the program).
#pragma once

#include <QIcon>
#include <QPixmap>

namespace sorika::qt {

// Icon resource `id` (101 the program's, 105 the about box's) at 16, 32 and
// 48 pixels; an empty icon for an unknown id.
QIcon ResourceIcon(int id);
// Its picture at `size` pixels (the nearest drawn size, scaled if needed).
QPixmap ResourceIconPixmap(int id, int size);
// Makes icon 101 the program's, on its windows there are and to come.
void SetProgramIcon();

}  // namespace sorika::qt
