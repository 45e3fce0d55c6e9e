// A bare Qt widget, the yardstick for the clock's start: a frameless tool
// window of the clock's first size at the place given, painted one colour.
//
//   bench/bare_widget X Y
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace {

class Bare final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0xC0, 0xC0, 0xC0)); }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Bare widget;
    widget.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    widget.setGeometry(argc > 2 ? std::atoi(argv[1]) : 0, argc > 2 ? std::atoi(argv[2]) : 0, 48, 48);
    widget.show();
    return QApplication::exec();
}
