#include "platform/qt/qt_icons.h"

#include <QFile>
#include <QString>

namespace sorika::qt {
namespace {

QString IconFile(int id, int size) {
    return QStringLiteral(":/sorika/icons/icon%1-%2.png").arg(id).arg(size);
}

}  // namespace

QIcon ResourceIcon(int id) {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        const QString file = IconFile(id, size);
        if (QFile::exists(file)) icon.addFile(file, QSize(size, size));
    }
    return icon;
}

QPixmap ResourceIconPixmap(int id, int size) {
    const QString file = IconFile(id, size);
    if (QFile::exists(file)) return QPixmap(file);
    return ResourceIcon(id).pixmap(size, size);
}

}  // namespace sorika::qt
