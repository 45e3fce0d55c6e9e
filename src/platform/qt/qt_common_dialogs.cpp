/*
 * Shows Qt's own colour and file dialogs modally and turns their outcome into plain values, an
 * empty optional standing for no choice. Both choosers build a parentless dialog, hand it to
 * RunOwned, which blocks in a local event loop, and then read the choice and delete the dialog.
 * The owner may be destroyed while that loop runs and takes the dialog with it, so the dialog is
 * held in a QPointer and tested before it is touched again. The custom colours live in
 * QColorDialog's static table, the last folder in the file chooser object.
 */
#include "platform/qt/qt_common_dialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>

#include <algorithm>

#include "platform/qt/qt_dialogs.h"

namespace sorika::qt {
namespace {

// A cross-cast: null when the host is no widget, and RunOwned then shows the dialog without an
// owner.
QWidget* WidgetOfHost(DialogHost& host) { return dynamic_cast<QWidget*>(&host); }

// Runs one of Qt's own dialogs as a modal dialog of `owner`: a window of the
// owner's that goes with it, centred on it, with the focus; the owner
// disabled until the dialog is done (the notification boxes, the owner's
// siblings, stay usable).  The dialog's result, or -1 when it went with its
// owner.
int RunOwned(QPointer<QDialog> dialog, QWidget* owner) {
    if (owner) {
        // The dialog has no parent to delete it, so this ties its life to the owner's. As the
        // connection's context object, a dialog deleted first takes the connection with it.
        QObject::connect(owner, &QObject::destroyed, dialog.data(), [dialog] { delete dialog.data(); });
        MakeOwnedWindow(dialog, owner, true);
        dialog->adjustSize();
        QRect place(QPoint(), dialog->size());
        place.moveCenter(owner->frameGeometry().center());
        if (const QScreen* screen = owner->screen()) {
            const QRect work = screen->availableGeometry();
            // QRect::right() is left + width - 1, hence the + 1: in a work area from 0, 1920 wide,
            // a dialog 500 wide starts at 1420 at most. The max keeps clamp's upper bound from
            // falling below its lower one; a dialog that is too wide starts at the left edge.
            place.moveLeft(std::clamp(place.left(), work.left(),
                                      std::max(work.left(), work.right() + 1 - place.width())));
            place.moveTop(std::clamp(place.top(), work.top(),
                                     std::max(work.top(), work.bottom() + 1 - place.height())));
        }
        dialog->move(place.topLeft());
    }
    QEventLoop loop;
    QObject::connect(dialog.data(), &QDialog::finished, &loop, &QEventLoop::quit);
    // Deletion does not emit finished, so without this the loop would outlive a dialog that went
    // with its owner.
    QObject::connect(dialog.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog->show();
    dialog->activateWindow();
    RunOwnedModalLoop(dialog, owner, loop);
    return dialog ? dialog->result() : -1;
}

// Red is the lowest byte: 0x00FF8040 gives red 64, green 128, blue 255.
QColor ToColor(COLORREF c) { return QColor(int(c & 0xFFu), int((c >> 8) & 0xFFu), int((c >> 16) & 0xFFu)); }

COLORREF FromColor(const QColor& c) {
    return MakeColorRef(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                        static_cast<std::uint8_t>(c.blue()));
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::optional<COLORREF> QtColourChooser::ChooseColour(DialogHost& owner, COLORREF initial,
                                                      COLORREF (&custom)[kCustomColourCount]) {
    for (int i = 0; i < kCustomColourCount; ++i)
        QColorDialog::setCustomColor(i, ToColor(custom[i]));
    QPointer<QColorDialog> chooser = new QColorDialog(ToColor(initial));
    chooser->setOption(QColorDialog::DontUseNativeDialog);
    const int result = RunOwned(chooser.data(), WidgetOfHost(owner));
    // The custom colours are the user's, kept whether they chose or not.
    for (int i = 0; i < kCustomColourCount; ++i)
        custom[i] = FromColor(QColorDialog::customColor(i));
    if (!chooser) return std::nullopt;  // went with its owner
    // Read before the delete; the colour is invalid unless one was accepted.
    const QColor chosen = chooser->selectedColor();
    delete chooser;
    if (result != QDialog::Accepted || !chosen.isValid()) return std::nullopt;
    return FromColor(chosen);
}

std::optional<std::string> QtFileDialogs::ChooseFile(DialogHost& owner, const FileDialogRequest& request) {
    QPointer<QFileDialog> dialog = new QFileDialog();
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilter(FromUtf8(request.filter));
    dialog->setDefaultSuffix(FromUtf8(request.defaultSuffix));
    dialog->setDirectory(lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_);
    if (request.kind == FileDialogKind::Save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    const int result = RunOwned(dialog.data(), WidgetOfHost(owner));
    if (!dialog) return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    delete dialog;
    if (result != QDialog::Accepted || chosen.isEmpty()) return std::nullopt;
    // Reached only after an accepted choice, so cancelling leaves the remembered folder as it was.
    lastFolder_ = QFileInfo(chosen.front()).absolutePath();
    const QByteArray path = QFile::encodeName(chosen.front());
    return std::string(path.constData(), static_cast<std::size_t>(path.size()));
}

}  // namespace sorika::qt
