// Qt 6 backend: the colour chooser and the file dialogs.
//
// - ColourChooser: a QColorDialog (Qt's own, not the desktop's, so it is
//   the same on every desktop and can be driven like any Qt window), a
//   window of the dialog that opened it and modal to that dialog alone (see
//   RunOwnedModalLoop), starting at the colour
//   given, with Qt's sixteen custom colours set from the clock's before and
//   read back into them afterwards, OK or Cancel;
// - FileDialogs: a QFileDialog (Qt's own too), owned by its dialog and
//   modal to it alone as the chooser is, with one name filter shown as it is written, the default suffix
//   for a name typed without one, saving without asking over an existing
//   file and opening an existing file only.  The path comes back as the
//   file system's bytes.  Each starts in the folder of the file last chosen
//   in either of them while the program runs (never stored), the user's
//   home before that: not the folder the program happened to start in.
#pragma once

#include <QString>

#include "platform/colour_chooser.h"
#include "platform/file_dialog.h"

namespace sorika::qt {

class QtColourChooser final : public ColourChooser {
public:
    std::optional<COLORREF> ChooseColour(DialogHost& owner, COLORREF initial,
                                         COLORREF (&custom)[kCustomColourCount]) override;
};

class QtFileDialogs final : public FileDialogs {
public:
    std::optional<std::string> ChooseFile(DialogHost& owner, const FileDialogRequest& request) override;

private:
    QString lastFolder_;  // empty until a file was chosen
};

}  // namespace sorika::qt
