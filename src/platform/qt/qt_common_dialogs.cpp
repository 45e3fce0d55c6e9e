#include "platform/qt/qt_common_dialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace sorika::qt {
namespace {

QWidget* WidgetOfHost(DialogHost& host) { return dynamic_cast<QWidget*>(&host); }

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
    QPointer<QColorDialog> chooser = new QColorDialog(ToColor(initial), WidgetOfHost(owner));
    chooser->setOption(QColorDialog::DontUseNativeDialog);
    chooser->setWindowModality(Qt::ApplicationModal);
    const int result = chooser->exec();
    // The custom colours are the user's, kept whether they chose or not.
    for (int i = 0; i < kCustomColourCount; ++i)
        custom[i] = FromColor(QColorDialog::customColor(i));
    if (!chooser) return std::nullopt;  // went with its owner
    const QColor chosen = chooser->selectedColor();
    delete chooser;
    if (result != QDialog::Accepted || !chosen.isValid()) return std::nullopt;
    return FromColor(chosen);
}

std::optional<std::string> QtFileDialogs::ChooseFile(DialogHost& owner, const FileDialogRequest& request) {
    QPointer<QFileDialog> dialog = new QFileDialog(WidgetOfHost(owner));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::ApplicationModal);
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
    const int result = dialog->exec();
    if (!dialog) return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    delete dialog;
    if (result != QDialog::Accepted || chosen.isEmpty()) return std::nullopt;
    lastFolder_ = QFileInfo(chosen.front()).absolutePath();
    const QByteArray path = QFile::encodeName(chosen.front());
    return std::string(path.constData(), static_cast<std::size_t>(path.size()));
}

}  // namespace sorika::qt
