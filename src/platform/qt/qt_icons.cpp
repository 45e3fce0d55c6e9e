#include "platform/qt/qt_icons.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QPixmapCache>
#include <QString>

namespace sorika::qt {
namespace {

QString IconFile(int id, int size) {
    return QStringLiteral(":/sorika/icons/icon%1-%2.png").arg(id).arg(size);
}

// Read as PNG by name, with Qt's own PNG reader: a reader that may guess
// the format loads every image plugin to ask it, at start-up.
QPixmap ReadPng(const QString& file) {
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace

QIcon ResourceIcon(int id) {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        const QString file = IconFile(id, size);
        if (QFile::exists(file)) icon.addPixmap(ReadPng(file));
    }
    return icon;
}

QPixmap ResourceIconPixmap(int id, int size) {
    const QString file = IconFile(id, size);
    if (QFile::exists(file)) return ReadPng(file);
    return ResourceIcon(id).pixmap(size, size);
}

void SetProgramIcon() {
    // The window system gets each size of it through the pixmap cache,
    // whose flush timer would then wake the idle clock half a minute later;
    // the clock's own windows are told of it without the cache.
    const int limit = QPixmapCache::cacheLimit();
    QPixmapCache::setCacheLimit(0);
    QApplication::setWindowIcon(ResourceIcon(101));
    QPixmapCache::setCacheLimit(limit);
}

}  // namespace sorika::qt
