#include "platform/qt/qt_dialogs.h"

#include <qdrawutil.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QEventLoop>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOptionFocusRect>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

#include "platform/qt/qt_icons.h"
#include "platform/qt/qt_language.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_x11_desktop.h"
#include "render/software_canvas.h"

namespace sorika::qt {

// --- units -------------------------------------------------------------------

QFont DialogFont() {
    QFont font(QStringLiteral("IPAPGothic"));
    // 9 points at the 96 dots per inch the templates were laid out for.
    font.setPixelSize(12);
    // Steers Qt to a similar face when the named font is not installed.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The horizontal unit is the average letter width, rounded: if the 52 letters measure 312 pixels,
// 312 / 26 is 12 and (12 + 1) / 2 gives 6. The vertical unit is the font's height.
BaseUnits DialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, metrics.height()};
}

// Computes a * b / c with halves rounded away from zero, the product held in 64 bits: 7 * 6 / 4 is
// 10.5 and gives 11, and -7 * 6 / 4 gives -11. A zero divisor gives -1.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long p = static_cast<long long>(a) * b;
    const long long half = std::llabs(c) / 2;
    const long long q =
        ((p < 0) != (c < 0)) ? (p - ((c < 0) ? -half : half)) / c : (p + ((c < 0) ? -half : half)) / c;
    return static_cast<int>(q);
}

// A dialog unit is a quarter of the base width across and an eighth of the base height down. With
// a base of 6 by 12, the rectangle (7, 14, 50, 14) becomes (11, 21, 75, 21).
QRect DialogUnitsToPixels(const BaseUnits& u, int x, int y, int cx, int cy) {
    return QRect(MulDiv(x, u.x, 4), MulDiv(y, u.y, 8), MulDiv(cx, u.x, 4), MulDiv(cy, u.y, 8));
}

// Texts of 30 and 40 pixels in a room of 100 get the full padding and become 42 and 52. In a room
// of 80 only 2 pixels a side fit, giving 34 and 44. A room of 61 is too small for the texts, so it
// is split into 31 and 30.
std::vector<int> FitTabWidths(const std::vector<int>& textWidths, int available) {
    constexpr int kPadding = 6;  // a tab control's padding either side of a text
    const int n = static_cast<int>(textWidths.size());
    if (n == 0) return {};
    int texts = 0;
    for (int t : textWidths)
        texts += t;
    std::vector<int> widths(textWidths.size());
    // The padding that fits: the platform's, or what the room leaves.
    const int padding = std::min(kPadding, (available - texts) / (2 * n));
    // The room is tested as well as the padding, because integer division turns a small shortfall,
    // such as -1 / 4, into 0.
    if (available - texts >= 0 && padding >= 0) {
        for (int i = 0; i < n; ++i)
            widths[std::size_t(i)] = textWidths[std::size_t(i)] + 2 * padding;
        return widths;
    }
    // The texts alone are too wide: equal shares, the first tabs taking the
    // pixels left over.
    const int share = std::max(0, available) / n;
    // A negative room counts as 0, so no width comes out negative.
    const int extra = std::max(0, available) % n;
    for (int i = 0; i < n; ++i)
        widths[std::size_t(i)] = share + (i < extra ? 1 : 0);
    return widths;
}

// Null when the clock window is not a Qt widget; callers must allow for that.
QWidget* WidgetOf(ClockWindow& window) { return dynamic_cast<QWidget*>(&window); }

namespace {

using namespace style;

// The icon size statics show their icon at (SM_CXICON x SM_CYICON).
constexpr int kIconSize = 32;

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The desktop's style, with the proportions of the templates' controls where
// its own would cut their texts or move their lines:
// - a combo box's field reaches to within one pixel of its border and its
//   arrow button, with the line before it, is 15 pixels wide, so that a box
//   of 50 dialog units holds every pattern name in its field, as on Windows;
// - a group box's frame is an etched rectangle whose top edge runs through
//   the middle of the title's line (half the font's height, less one), the
//   title seven pixels in from the left edge and the frame left out behind
//   it, one pixel either side: the frame lies where the template put it
//   for Windows, above the first row of controls inside it.
class TemplateStyle final : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || box == nullptr || box->text.isEmpty()) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect title = subControlRect(control, option, SC_GroupBoxLabel, widget);
        if (box->subControls & SC_GroupBoxFrame) {
            painter->save();
            painter->setClipRegion(QRegion(box->rect) - QRegion(title.adjusted(-1, 0, 1, 0)));
            qDrawShadeRect(painter, subControlRect(control, option, SC_GroupBoxFrame, widget), box->palette,
                           true, 1, 0);
            painter->restore();
        }
        QStyleOptionGroupBox titleOnly = *box;
        titleOnly.subControls = box->subControls & ~SC_GroupBoxFrame;
        QProxyStyle::drawComplexControl(control, &titleOnly, painter, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control == CC_GroupBox && box != nullptr && !box->text.isEmpty() &&
            (part == SC_GroupBoxFrame || part == SC_GroupBoxLabel)) {
            constexpr int kTitleIndent = 7;
            const QRect r = option->rect;
            const QFontMetrics& metrics = option->fontMetrics;
            if (part == SC_GroupBoxFrame) return r.adjusted(0, metrics.height() / 2 - 1, 0, 0);
            const int width = metrics.horizontalAdvance(box->text);
            return visualRect(
                option->direction, r,
                QRect(r.left() + kTitleIndent, r.top(), std::min(width, r.width()), metrics.height()));
        }
        if (control == CC_ComboBox && (part == SC_ComboBoxEditField || part == SC_ComboBoxArrow)) {
            constexpr int kArrowWidth = 15;  // the button and the line before it
            const QRect r = option->rect;
            const QRect area =
                part == SC_ComboBoxArrow
                    ? QRect(r.right() - kArrowWidth + 1, r.top(), kArrowWidth, r.height())
                    : QRect(r.left() + 1, r.top() + 1, r.width() - kArrowWidth - 1, r.height() - 2);
            return visualRect(option->direction, r, area);
        }
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
};

// One for every dialog, made at the first use; it goes with the application.
QStyle* DialogControlStyle() {
    static QStyle* const style = [] {
        auto* s = new TemplateStyle;
        s->setParent(QCoreApplication::instance());
        return s;
    }();
    return style;
}

// The kinds are values within the masked bits rather than single flags, so they are compared whole
// after masking.
std::uint32_t ButtonKind(const ControlTemplate& c) { return c.style & kButtonKindMask; }
std::uint32_t StaticKind(const ControlTemplate& c) { return c.style & kStaticKindMask; }

// An owner-drawn button: its face is whatever the procedure draws on a
// canvas of the button's size.
class OwnerDrawButton final : public QAbstractButton {
public:
    OwnerDrawButton(QtDialog& dialog, int id, QWidget* parent)
        : QAbstractButton(parent), dialog_(dialog), id_(id) {}

protected:
    // The canvas lives only for this call, so the procedure must draw before it returns. Once the
    // dialog has finished, Deliver does nothing and the grey fill is what shows.
    void paintEvent(QPaintEvent*) override {
        Image image(width(), height(), ToPixel(MakeColorRef(0xC0, 0xC0, 0xC0)));
        SoftwareCanvas canvas(image);
        std::uint32_t state = 0;
        if (hasFocus()) state |= kItemFocus;
        if (isDown()) state |= kItemSelected;
        dialog_.Deliver(dlg::DrawItem{id_, state, &canvas, width(), height()});
        // Wraps the pixels without copying them, so image has to outlive the drawing below.
        const QImage wrapped(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                             image.width * 4, QImage::Format_RGB32);
        QPainter painter(this);
        painter.drawImage(0, 0, wrapped);
    }

private:
    QtDialog& dialog_;
    int id_;
};

// An up-down spinner: two arrow buttons that step a position within a
// range, without wrapping, written into the buddy edit as a decimal.  The
// up and down keys in the buddy step it too.  Each step reports
// (kScrollThumbPosition, position); letting go reports kScrollEnd.  As on
// Windows, pressing an arrow puts the focus in an edit buddy (so the keys
// go on from there), the first repeat comes after 500 ms and the next ones
// every 50 ms, and letting go selects the buddy's text.
class UpDownControl final : public QWidget {
public:
    static constexpr int kRepeatDelayMs = 500;
    static constexpr int kRepeatIntervalMs = 50;

    // The buddy may be null; the control then steps and reports without an edit to write to.
    UpDownControl(QWidget* parent, QLineEdit* buddy, bool setBuddyInt, bool arrowKeys,
                  std::function<void(int code, int position)> report)
        : QWidget(parent), buddy_(buddy), setBuddyInt_(setBuddyInt), report_(std::move(report)) {
        up_ = new QToolButton(this);
        down_ = new QToolButton(this);
        // A step on the press and on every repeat while the arrow is held;
        // the end when it is let go (a repeat's own release leaves it down).
        for (QToolButton* b : {up_, down_}) {
            b->setAutoRepeat(true);
            b->setAutoRepeatDelay(kRepeatDelayMs);
            b->setAutoRepeatInterval(kRepeatIntervalMs);
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QToolButton::pressed, this, [this, b] {
                if (buddy_ && !buddy_->hasFocus()) buddy_->setFocus(Qt::MouseFocusReason);
                Step(b == up_ ? +1 : -1);
            });
            connect(b, &QToolButton::released, this, [this, b] {
                if (b->isDown()) return;
                report_(kScrollEnd, position_);
                if (buddy_) buddy_->selectAll();
            });
        }
        up_->setArrowType(Qt::UpArrow);
        down_->setArrowType(Qt::DownArrow);
        if (buddy_ && arrowKeys) buddy_->installEventFilter(this);
    }

    // Clamps the current position again, which can change it and rewrites the buddy's text. The
    // minimum may be greater than the maximum.
    void SetRange(int minimum, int maximum) {
        minimum_ = minimum;
        maximum_ = maximum;
        SetPosition(position_);
    }
    // Sends no report, so a procedure that sets the position does not get a scroll message back
    // from it.
    void SetPosition(int position) {
        const int lo = std::min(minimum_, maximum_), hi = std::max(minimum_, maximum_);
        position_ = std::clamp(position, lo, hi);
        if (buddy_ && setBuddyInt_) buddy_->setText(QString::number(position_));
    }
    int position() const { return position_; }
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

protected:
    void resizeEvent(QResizeEvent*) override {
        // An odd height gives the spare pixel to the lower arrow: 21 is split into 10 and 11.
        const int h = height() / 2;
        up_->setGeometry(0, 0, width(), h);
        down_->setGeometry(0, h, width(), height() - h);
    }
    // Takes the up and down keys away from the edit, both press and release. Holding a key steps
    // on each repeated press, and only the real release reports the end.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == buddy_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                if (event->type() == QEvent::KeyPress) {
                    Step(key->key() == Qt::Key_Up ? +1 : -1);
                } else if (!key->isAutoRepeat()) {
                    report_(kScrollEnd, position_);
                }
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // With the range 100 to 0, up from 50 goes to 49; with 0 to 59 it goes from 50 to 51.
    void Step(int direction) {
        // "Up" moves from the lower limit towards the upper one.
        const int toward = maximum_ >= minimum_ ? direction : -direction;
        const int before = position_;
        SetPosition(position_ + toward);
        // At a limit the clamped position stays the same, so no step is reported.
        if (position_ != before) report_(kScrollThumbPosition, position_);
    }

    QLineEdit* buddy_;
    bool setBuddyInt_;
    std::function<void(int, int)> report_;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    int minimum_ = 100;  // an up-down control starts with the range 100 to 0
    int maximum_ = 0;
    int position_ = 0;
};

// The tab row of a tab control: one row, every tab always on it (no
// scroll arrows), as wide as FitTabWidths makes it, its text centred and
// cut with an ellipsis only when the tabs had to share out too little room.
// The row's height is the text's with the platform's padding of 2 + 3
// pixels, and 2 more for the selected tab to stand out.
class TabRow final : public QTabBar {
public:
    // Room the selected tab grows into at either end of the row.
    static constexpr int kSelectedOutset = 2;

    explicit TabRow(QWidget* parent) : QTabBar(parent) {
        setDrawBase(false);
        setExpanding(false);
        setUsesScrollButtons(false);
        // PaintTab shortens the text itself, so Qt must not do it a second time.
        setElideMode(Qt::ElideNone);
    }

protected:
    // The widths depend on all the tabs together, so they are worked out afresh for each index.
    // They come from the row's own width less 4 pixels, which is why TabControl gives the bar its
    // full width.
    QSize tabSizeHint(int index) const override {
        std::vector<int> texts;
        for (int i = 0; i < count(); ++i)
            texts.push_back(fontMetrics().horizontalAdvance(tabText(i)));
        const std::vector<int> widths = FitTabWidths(texts, width() - 2 * kSelectedOutset);
        const int w = index >= 0 && index < int(widths.size()) ? widths[std::size_t(index)] : 0;
        return QSize(w, fontMetrics().height() + 5 + kSelectedOutset);
    }
    // The same size as the hint, so Qt has no smaller width to squeeze a tab to.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        // The selected tab last, over its neighbours.
        for (int i = 0; i < count(); ++i)
            if (i != currentIndex()) PaintTab(painter, i);
        if (currentIndex() >= 0) PaintTab(painter, currentIndex());
    }

private:
    void PaintTab(QStylePainter& painter, int index) {
        QStyleOptionTab tab;
        initStyleOption(&tab, index);
        painter.drawControl(QStyle::CE_TabBarTabShape, tab);
        const bool selected = index == currentIndex();
        // The unselected tabs stand lower than the selected one.
        QRect text = tab.rect.adjusted(1, selected ? 0 : kSelectedOutset, -1, 0);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(text, Qt::AlignCenter,
                         fontMetrics().elidedText(tabText(index), Qt::ElideRight, text.width()));
        if (selected && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            // The focus frame goes round the whole text with 2 pixels either side, then is cut to
            // the tab so that a long text cannot push it outside.
            focus.rect =
                fontMetrics().boundingRect(text, Qt::AlignCenter, tabText(index)).adjusted(-2, 0, 2, 0) &
                text;
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
};

// A tab control: the tabs along the top and the page's frame below them.
// The pages themselves are the dialog's other controls, lying above it.
class TabControl final : public QWidget {
public:
    TabControl(QWidget* parent, std::function<void()> selectionChanged) : QWidget(parent) {
        bar_ = new TabRow(this);
        bar_->setFocusPolicy(Qt::NoFocus);
        // Qt sends this signal for changes made by the program too; the flag lets only the user's
        // through.
        connect(bar_, &QTabBar::currentChanged, this, [this, selectionChanged](int) {
            if (!programmatic_) selectionChanged();
        });
    }
    QTabBar* bar() const { return bar_; }
    // Runs f with the selection message held back. Inserting the first tab needs this, because Qt
    // makes that tab current and signals it.
    template <typename F>
    void Quietly(F f) {
        programmatic_ = true;
        f();
        programmatic_ = false;
    }

protected:
    // Setting the width here is what gives tabSizeHint its room to share out.
    void resizeEvent(QResizeEvent*) override { bar_->setGeometry(0, 0, width(), bar_->sizeHint().height()); }
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionTabWidgetFrame option;
        option.initFrom(this);
        const int top = bar_->sizeHint().height();
        // Starts one pixel above the bar's lower edge, so that the row and the frame overlap
        // without a gap.
        option.rect = QRect(0, top - 1, width(), height() - top + 1);
        option.tabBarSize = bar_->sizeHint();
        option.shape = QTabBar::RoundedNorth;
        painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
    }

private:
    QTabBar* bar_ = nullptr;
    bool programmatic_ = false;
};

}  // namespace

// --- the dialog ----------------------------------------------------------------

QtDialog::QtDialog(const DialogTemplate& t, DialogProcedure procedure, QWidget* owner)
    : QDialog(nullptr), template_(t), procedure_(std::move(procedure)), owner_(owner) {
    // Owned, not parented: a child widget would be disabled with its owner
    // while a modal dialog is open.  It goes when its owner goes.
    if (owner) connect(owner, &QObject::destroyed, this, [this] { delete this; });
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (t.style & kSysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (t.exStyle & kExTopMost) flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setWindowTitle(ClockText(t.caption));
    setFont(DialogFont());
    setSizeGripEnabled(false);
    units_ = DialogBaseUnits(font());
    Build();
}

// The dialog may be deleted while RunLoop waits in its nested loop, for instance with its owner;
// quitting lets that loop return.
QtDialog::~QtDialog() {
    if (loop_) loop_->quit();
}

void QtDialog::Build() {
    QSize client = DialogUnitsToPixels(units_, 0, 0, template_.cx, template_.cy).size();
    setFixedSize(client);
    QWidget* previous = nullptr;
    for (const ControlTemplate& c : template_.controls) {
        QWidget* w = MakeControl(c, previous);
        w->setObjectName(QStringLiteral("control%1").arg(c.id));
        if (c.style & kDisabled) w->setEnabled(false);
        if (!(c.style & kVisible)) w->hide();
        widgets_.push_back(w);
        if (c.id != kNoId && byId_.count(c.id) == 0) byId_[c.id] = w;
        previous = w;
    }
    WidenForTexts(client);
    setFixedSize(client);
    // The first control of the template lies on top, the last at the bottom.
    for (QWidget* w : widgets_)
        w->lower();
    // Tab order: the template's, through the tab stops.
    QWidget* last = nullptr;
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        if (!(template_.controls[i].style & kTabStop)) continue;
        if (last) QWidget::setTabOrder(last, widgets_[i]);
        last = widgets_[i];
    }
}

namespace {

// How wide a control must be to show its whole text; 0 for one without text.
int TextWidthNeeded(const QWidget* w) {
    const auto shown = [](QString text) {
        return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
            .remove(QLatin1Char('&'))
            .replace(QLatin1Char('\x01'), QLatin1Char('&'));
    };
    const QFontMetrics metrics = w->fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text().isEmpty() ? 0 : label->sizeHint().width();
    if (qobject_cast<const QCheckBox*>(w) != nullptr || qobject_cast<const QRadioButton*>(w) != nullptr)
        return w->sizeHint().width();
    if (const auto* push = qobject_cast<const QPushButton*>(w)) {
        const QStyle* style = push->style();
        return metrics.horizontalAdvance(shown(push->text())) +
               2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push) +
                    style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, push));
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(w))
        return box->title().isEmpty() ? 0
                                      : metrics.horizontalAdvance(shown(box->title())) + 2 * metrics.height();
    return 0;
}

}  // namespace

void QtDialog::WidenForTexts(QSize& client) {
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        const ControlTemplate& c = template_.controls[i];
        QWidget* w = widgets_[i];
        if (ClockText(c.text) == FromUtf8(c.text)) continue;
        const int extra = TextWidthNeeded(w) - w->width();
        if (extra <= 0) continue;
        // A strip `extra` pixels wide opens at the control's right edge:
        // what lies right of it moves over, what spans it or ends there
        // (the control's column) grows.
        const int edge = w->x() + w->width();
        for (QWidget* other : widgets_) {
            QRect g = other->geometry();
            if (g.x() < edge && g.x() + g.width() >= edge) g.setWidth(g.width() + extra);
            else if (g.x() >= edge) g.translate(extra, 0);
            other->setGeometry(g);
        }
        client.rwidth() += extra;
    }
}

QWidget* QtDialog::MakeControl(const ControlTemplate& c, QWidget* previous) {
    QRect r = DialogUnitsToPixels(units_, c.x, c.y, c.cx, c.cy);
    const QString text = ClockText(c.text);
    const bool tabStop = (c.style & kTabStop) != 0;
    QWidget* w = nullptr;
    switch (c.controlClass) {
        case ControlClass::Button: {
            const std::uint32_t kind = ButtonKind(c);
            if (kind == kGroupBox) {
                auto* box = new QGroupBox(text, this);
                box->setStyle(DialogControlStyle());
                // A frame only: the controls inside it are its siblings and
                // must get their clicks.
                box->setAttribute(Qt::WA_TransparentForMouseEvents);
                box->setFocusPolicy(Qt::NoFocus);
                w = box;
                break;
            }
            QAbstractButton* button = nullptr;
            if (kind == kAutoCheckBox) {
                button = new QCheckBox(text, this);
            } else if (kind == kAutoRadioButton) {
                auto* radio = new QRadioButton(text, this);
                radio->setAutoExclusive(false);
                // A group runs from a WS_GROUP control to the next one.
                int group = static_cast<int>(widgets_.size());
                if (!(c.style & kGroup) && previous && groupOf_.count(previous)) group = groupOf_[previous];
                groupOf_[radio] = group;
                button = radio;
            } else if (kind == kOwnerDraw) {
                button = new OwnerDrawButton(*this, c.id, this);
            } else {
                auto* push = new QPushButton(text, this);
                push->setDefault(kind == kDefPushButton);
                push->setAutoDefault(true);
                button = push;
            }
            button->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
            ConnectButton(button, c);
            w = button;
            break;
        }
        case ControlClass::Static: {
            const std::uint32_t kind = StaticKind(c);
            if (kind == kStaticIcon) {
                // An icon static takes the icon's size, whatever the template says.
                auto* label = new QLabel(this);
                label->setPixmap(ResourceIconPixmap(c.icon, kIconSize));
                r.setSize(QSize(kIconSize, kIconSize));
                w = label;
            } else if (kind == kStaticBlackFrame) {
                auto* frame = new QFrame(this);
                frame->setFrameStyle(QFrame::Box |
                                     ((c.style & kStaticSunken) ? QFrame::Sunken : QFrame::Plain));
                frame->setLineWidth(1);
                if (r.height() < 2) r.setHeight(2);
                w = frame;
            } else {
                auto* label = new QLabel(text, this);
                label->setTextFormat(Qt::PlainText);
                Qt::Alignment align = Qt::AlignTop | Qt::AlignLeft;
                if (kind == kStaticCenter) align = Qt::AlignTop | Qt::AlignHCenter;
                if (kind == kStaticRight) align = Qt::AlignTop | Qt::AlignRight;
                label->setAlignment(align);
                label->setWordWrap(false);
                w = label;
            }
            w->setFocusPolicy(Qt::NoFocus);
            break;
        }
        case ControlClass::Edit: {
            auto* edit = new QLineEdit(text, this);
            edit->setReadOnly((c.style & kEditReadOnly) != 0);
            edit->setFrame((c.style & kBorder) != 0);
            edit->setAlignment((c.exStyle & kExRight) ? Qt::AlignRight : Qt::AlignLeft);
            edit->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
            edit->setContextMenuPolicy(Qt::NoContextMenu);
            w = edit;
            break;
        }
        case ControlClass::ComboBox: {
            auto* combo = new QComboBox(this);
            combo->setEditable((c.style & 0x3u) == kComboDropDown);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
            combo->setStyle(DialogControlStyle());
            // The template's height includes the dropped list; the closed
            // box is one line high.
            r.setHeight(std::min(r.height(), combo->sizeHint().height()));
            const int id = c.id;
            connect(combo, &QComboBox::activated, this, [this, id](int) {
                Deliver(dlg::Command{id, kComboSelChange});
            });
            w = combo;
            break;
        }
        case ControlClass::Trackbar: {
            auto* slider = new QSlider(Qt::Horizontal, this);
            slider->setTickPosition(QSlider::NoTicks);
            slider->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
            slider->setTracking(true);
            const int id = c.id;
            connect(slider, &QSlider::actionTriggered, this, [this, slider, id](int action) {
                int code = -1;
                switch (action) {
                    case QAbstractSlider::SliderSingleStepSub: code = kScrollLineUp; break;
                    case QAbstractSlider::SliderSingleStepAdd: code = kScrollLineDown; break;
                    case QAbstractSlider::SliderPageStepSub: code = kScrollPageUp; break;
                    case QAbstractSlider::SliderPageStepAdd: code = kScrollPageDown; break;
                    case QAbstractSlider::SliderToMinimum: code = kScrollTop; break;
                    case QAbstractSlider::SliderToMaximum: code = kScrollBottom; break;
                    case QAbstractSlider::SliderMove:
                        Deliver(dlg::Scroll{false, id, kScrollThumbTrack, slider->sliderPosition()});
                        return;
                    default: return;
                }
                Deliver(dlg::Scroll{false, id, code, 0});
                if (!slider->isSliderDown()) Deliver(dlg::Scroll{false, id, kScrollEnd, 0});
            });
            connect(slider, &QSlider::sliderReleased, this, [this, slider, id] {
                Deliver(dlg::Scroll{false, id, kScrollThumbPosition, slider->sliderPosition()});
                Deliver(dlg::Scroll{false, id, kScrollEnd, 0});
            });
            w = slider;
            break;
        }
        case ControlClass::UpDown: {
            // UDS_AUTOBUDDY: the buddy is the control before it.
            QLineEdit* buddy = (c.style & kUpDownAutoBuddy) ? qobject_cast<QLineEdit*>(previous) : nullptr;
            const int id = c.id;
            auto* spinner =
                new UpDownControl(this, buddy, (c.style & kUpDownSetBuddyInt) != 0,
                                  (c.style & kUpDownArrowKeys) != 0, [this, id](int code, int position) {
                                      Deliver(dlg::Scroll{true, id, code, position});
                                  });
            spinner->setFocusPolicy(Qt::NoFocus);
            w = spinner;
            break;
        }
        case ControlClass::TabControl: {
            const int id = c.id;
            auto* tabs = new TabControl(this, [this, id] { Deliver(dlg::Notify{id, kTabSelChange}); });
            tabs->setFocusPolicy(Qt::NoFocus);
            if (tabStop) tabs->bar()->setFocusPolicy(Qt::StrongFocus);
            w = tabs;
            break;
        }
    }
    w->setGeometry(r);
    // A static's mnemonic moves the focus to the control after it.
    if (auto* label = qobject_cast<QLabel*>(previous)) label->setBuddy(w);
    return w;
}

void QtDialog::ConnectButton(QAbstractButton* button, const ControlTemplate& c) {
    const int id = c.id;
    const bool radio = ButtonKind(c) == kAutoRadioButton;
    const bool check = ButtonKind(c) == kAutoCheckBox;
    if (radio) button->setCheckable(true);
    if (check) button->setCheckable(true);
    connect(button, &QAbstractButton::clicked, this, [this, button, id, radio] {
        // The group is settled before the message goes out, so the procedure already reads the new
        // state from IsButtonChecked.
        if (radio) ClickRadio(button);
        Deliver(dlg::Command{id, kButtonClicked});
    });
}

void QtDialog::ClickRadio(QAbstractButton* button) {
    // An automatic radio button checks itself and clears its group.
    const int group = groupOf_[button];
    // Setting every member also repairs a click on a button already chosen: without Qt's own
    // exclusion the click has just unchecked it.
    for (auto& [w, g] : groupOf_) {
        if (g != group) continue;
        if (auto* other = qobject_cast<QAbstractButton*>(w)) other->setChecked(other == button);
    }
}

// Gives null for an unknown id. The casts in the host operations pass null on, so there such an id
// changes nothing and reads as an empty or default answer.
QWidget* QtDialog::Control(int id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

// Calls can nest, since a procedure may change something that sends another message; delivering_
// counts the depth. If an inner call ends the dialog, depth 1 is still open, so Finish waits until
// the outer procedure has returned.
bool QtDialog::Deliver(const DialogMessage& message) {
    if (finished_ || !procedure_) return false;
    ++delivering_;
    const bool handled = procedure_(*this, message);
    --delivering_;
    if (ended_ && delivering_ == 0) Finish();
    return handled;
}

// The first result stands; later calls are ignored. The window itself goes when the outermost
// Deliver returns.
void QtDialog::EndDialog(int result) {
    if (ended_) return;
    ended_ = true;
    result_ = result;
}

// A dialog with a running loop only stops it and is deleted by RunModal. Otherwise it deletes
// itself, but not before control is back in the event loop, so the Deliver that called this can
// still return.
void QtDialog::Finish() {
    if (finished_) return;
    finished_ = true;
    hide();
    if (loop_) {
        loop_->quit();
    } else {
        deleteLater();
    }
}

// Chooses the position by the template's style: centred in the work area, centred on the mouse, or
// offset from the owner. In a work area of 1920 by 1040 a dialog of 300 by 200 is centred at (810,
// 420).
void QtDialog::Place(QWidget* owner) {
    const QSize size = this->size();
    QScreen* screen = owner ? owner->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    QPoint at;
    if (template_.style & kDialogCenter) {
        at = work.topLeft() + QPoint((work.width() - size.width()) / 2, (work.height() - size.height()) / 2);
    } else if (template_.style & kDialogCenterMouse) {
        at = QCursor::pos() - QPoint(size.width() / 2, size.height() / 2);
    } else {
        // Relative to the owner's client area, inside its sizing frame.
        QPoint origin = work.topLeft();
        if (owner) {
            const QRect outer = owner->geometry();
            // A clock window states where its client area begins; for other owners the corner of
            // the geometry is used.
            if (auto* clock = dynamic_cast<QtClockWindow*>(owner)) {
                origin = clock->ClientOrigin();
            } else {
                origin = outer.topLeft();
            }
        }
        const QRect offset = DialogUnitsToPixels(units_, template_.x, template_.y, 0, 0);
        at = origin + offset.topLeft();
    }
    // Kept inside the work area, with room for the caption.
    constexpr int kCaptionRoom = 30;
    // QRect::right() is the last pixel inside, hence the + 1: in a work area from 0 to 1919 a
    // width of 300 allows x up to 1620. The inner max keeps the bounds in order when the dialog is
    // wider than the area, and the left edge then wins.
    at.setX(std::clamp(at.x(), work.left(), std::max(work.left(), work.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), work.top() + kCaptionRoom,
                       std::max(work.top() + kCaptionRoom, work.bottom() + 1 - size.height())));
    setGeometry(QRect(at, size));
}

void QtDialog::Open(std::intptr_t param, bool /*modal*/) {
    const bool focusFirst = Deliver(dlg::Init{param});
    if (finished_) return;
    Place(owner_);
    MakeOwnedWindow(this, owner_, (template_.style & kSysMenu) != 0);
    show();
    if (template_.style & kDialogSetForeground) raise();
    // The keyboard's from the start, also where no window manager hands it
    // over.
    activateWindow();
    if (focusFirst) {
        for (std::size_t i = 0; i < widgets_.size(); ++i) {
            if ((template_.controls[i].style & kTabStop) && widgets_[i]->isEnabled()) {
                widgets_[i]->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
}

int QtDialog::RunLoop() {
    if (finished_) return result_;
    QEventLoop loop;
    loop_ = &loop;
    QPointer<QtDialog> self(this);
    RunOwnedModalLoop(this, owner_, loop);
    if (!self) return -1;  // went with its owner
    loop_ = nullptr;
    return result_;
}

void QtDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape asks to cancel; the procedure decides.
        Deliver(dlg::Command{kIdCancel, kButtonClicked});
        event->accept();
        return;
    }
    // The other keys keep Qt's behaviour, such as Enter pressing the default button.
    QDialog::keyPressEvent(event);
}

void QtDialog::closeEvent(QCloseEvent* event) {
    // The close box (or the window manager) asks to cancel; the dialog goes
    // only when the procedure ends it.
    if (!finished_) Deliver(dlg::Command{kIdCancel, kButtonClicked});
    // Asked again because the Deliver above may just have finished the dialog; if the procedure
    // refused, the window stays open.
    if (finished_) {
        event->accept();
    } else {
        event->ignore();
    }
}

// --- host operations -------------------------------------------------------------

void QtDialog::SetItemFormatted(int id, std::string_view text, std::string_view format,
                                std::span<const unsigned> values) {
    SetShownText(id, text, ClockFormatted(text, format, values));
}

void QtDialog::SetItemText(int id, std::string_view text) { SetShownText(id, text, ClockText(text)); }

void QtDialog::SetShownText(int id, std::string_view text, const QString& shown) {
    QWidget* w = Control(id);
    const QString s = FromUtf8(text);
    if (auto* label = qobject_cast<QLabel*>(w)) label->setText(shown);
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(shown);
    else if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(s);
    else if (auto* box = qobject_cast<QGroupBox*>(w)) box->setTitle(s);
    else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable()) combo->setEditText(s);
    }
}

// Gives an empty string for an unknown id or a control without text. For a combo box it is the
// current text, typed or selected.
std::string QtDialog::ItemText(int id) const {
    QWidget* w = Control(id);
    QString s;
    if (auto* label = qobject_cast<QLabel*>(w)) s = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) s = button->text();
    else if (auto* edit = qobject_cast<QLineEdit*>(w)) s = edit->text();
    else if (auto* box = qobject_cast<QGroupBox*>(w)) s = box->title();
    else if (auto* combo = qobject_cast<QComboBox*>(w)) s = combo->currentText();
    return s.toStdString();
}

void QtDialog::SetItemInt(int id, unsigned value) { SetItemText(id, std::to_string(value)); }

// Skips leading spaces and reads digits up to the first other character: " 42x" gives 42, while
// "abc", "-5" and an empty text give 0.
unsigned QtDialog::ItemInt(int id) const {
    const std::string text = ItemText(id);
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    unsigned value = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10u + unsigned(text[i] - '0');
        any = true;
    }
    return any ? value : 0u;
}

// setChecked does not send clicked, so the procedure gets no message for a change it makes itself.
void QtDialog::CheckButton(int id, bool checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(Control(id)); button && button->isCheckable())
        button->setChecked(checked);
}

bool QtDialog::IsButtonChecked(int id) const {
    auto* button = qobject_cast<QAbstractButton*>(Control(id));
    return button && button->isChecked();
}

// The ids of the group must follow one another from first to last. If check lies outside that
// range, all of them are cleared.
void QtDialog::CheckRadioButton(int first, int last, int check) {
    for (int id = first; id <= last; ++id)
        CheckButton(id, id == check);
}

void QtDialog::EnableItem(int id, bool enabled) {
    if (QWidget* w = Control(id)) w->setEnabled(enabled);
}

// Only schedules the paint; an owner-drawn button asks the procedure for its face when the paint
// event arrives.
void QtDialog::RedrawItem(int id) {
    if (QWidget* w = Control(id)) w->update();
}

void QtDialog::RedrawAll() {
    update();
    for (QWidget* w : widgets_)
        w->update();
}

void QtDialog::ComboAddString(int id, std::string_view text) {
    if (auto* combo = qobject_cast<QComboBox*>(Control(id))) {
        const QSignalBlocker quiet(combo);
        const int keep = combo->currentIndex();
        combo->addItem(FromUtf8(text));
        // Adding an item selects nothing.
        combo->setCurrentIndex(keep);
        // The dropped list is as wide as its widest item needs, beside room
        // for its scroll bar: wider than the box where it must be, as
        // Windows allows.
        QAbstractItemView* list = combo->view();
        const int needed = list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width() +
                           2 * list->frameWidth();
        list->setMinimumWidth(std::max(list->minimumWidth(), needed));
    }
}

void QtDialog::ComboSetSelection(int id, int index) {
    if (auto* combo = qobject_cast<QComboBox*>(Control(id))) {
        const QSignalBlocker quiet(combo);
        // An index outside the list clears the selection.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
}

int QtDialog::ComboSelection(int id) const {
    auto* combo = qobject_cast<QComboBox*>(Control(id));
    return combo ? combo->currentIndex() : -1;
}

void QtDialog::TrackbarSetRange(int id, int minimum, int maximum) {
    if (auto* slider = qobject_cast<QSlider*>(Control(id))) {
        // A narrower range can move the value; the blocker keeps that from being signalled.
        const QSignalBlocker quiet(slider);
        slider->setRange(minimum, maximum);
    }
}

void QtDialog::TrackbarSetPosition(int id, int position) {
    if (auto* slider = qobject_cast<QSlider*>(Control(id))) {
        const QSignalBlocker quiet(slider);
        slider->setValue(position);  // clamped to the range
    }
}

// While the thumb is dragged or a step is being reported this is already the new position. An
// unknown id gives 0.
int QtDialog::TrackbarPosition(int id) const {
    auto* slider = qobject_cast<QSlider*>(Control(id));
    return slider ? slider->sliderPosition() : 0;
}

void QtDialog::TrackbarSetPageSize(int id, int size) {
    if (auto* slider = qobject_cast<QSlider*>(Control(id))) slider->setPageStep(size);
}

void QtDialog::TrackbarSetLineSize(int id, int size) {
    if (auto* slider = qobject_cast<QSlider*>(Control(id))) slider->setSingleStep(size);
}

// The first tab inserted becomes the selected one, without a message to the procedure.
void QtDialog::TabInsertItem(int id, int index, std::string_view text) {
    if (auto* tabs = dynamic_cast<TabControl*>(Control(id)))
        tabs->Quietly([&] { tabs->bar()->insertTab(index, FromUtf8(text)); });
}

void QtDialog::TabSetItemText(int id, int index, std::string_view text) {
    if (auto* tabs = dynamic_cast<TabControl*>(Control(id))) tabs->bar()->setTabText(index, FromUtf8(text));
}

int QtDialog::TabSelection(int id) const {
    auto* tabs = dynamic_cast<TabControl*>(Control(id));
    return tabs ? tabs->bar()->currentIndex() : -1;
}

void QtDialog::SpinnerSetRange(int id, int minimum, int maximum) {
    if (auto* spinner = dynamic_cast<UpDownControl*>(Control(id))) spinner->SetRange(minimum, maximum);
}

// Clamps to the range and, if the template asks for it, rewrites the buddy's text; no scroll
// message follows.
void QtDialog::SpinnerSetPosition(int id, int position) {
    if (auto* spinner = dynamic_cast<UpDownControl*>(Control(id))) spinner->SetPosition(position);
}

// --- owned windows ---------------------------------------------------------------

void MakeOwnedWindow(QWidget* window, QWidget* owner, bool closable) {
    window->winId();
    if (owner && owner->winId() && window->windowHandle())
        window->windowHandle()->setTransientParent(owner->windowHandle());
    ShowOnEveryDesktop(window);
    LimitToOwnedWindowFunctions(window, closable);
}

namespace {

// While a modal loop runs: a click on its disabled owner, or the owner's
// activation (a window manager's or the toolkit's answer to the click),
// activates the modal window again.
class FocusToModalWindow final : public QObject {
public:
    FocusToModalWindow(QWidget* owner, QWidget* window) : owner_(owner), window_(window) {
        if (owner_) owner_->installEventFilter(this);
    }
    ~FocusToModalWindow() override {
        if (owner_) owner_->removeEventFilter(this);
    }
    FocusToModalWindow(const FocusToModalWindow&) = delete;
    FocusToModalWindow& operator=(const FocusToModalWindow&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
            type == QEvent::WindowActivate) {
            // After the owner's own activation has run its course.  An
            // activation that another window (a notification box opening)
            // has followed meanwhile is left to that window.
            const bool click = type != QEvent::WindowActivate;
            QMetaObject::invokeMethod(
                this,
                [this, click] {
                    if (!window_ || !window_->isVisible()) return;
                    if (!click && QApplication::activeWindow() != owner_) return;
                    window_->raise();
                    window_->activateWindow();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> owner_;
    QPointer<QWidget> window_;
};

}  // namespace

void RunOwnedModalLoop(QWidget* window, QWidget* owner, QEventLoop& loop) {
    QPointer<QWidget> keptOwner = owner;
    const bool ownerWasEnabled = keptOwner && keptOwner->isEnabled();
    if (keptOwner) keptOwner->setEnabled(false);
    {
        FocusToModalWindow focus(keptOwner, window);
        loop.exec(QEventLoop::DialogExec);
    }
    if (keptOwner && ownerWasEnabled) {
        keptOwner->setEnabled(true);
        // The focus the modal window had goes back to its owner, also where
        // no window manager hands it on.
        QWidget* active = QApplication::activeWindow();
        if (active == nullptr || active == window) keptOwner->activateWindow();
    }
}

// --- the service -----------------------------------------------------------------

void QtDialogService::RegisterProcedure(int templateId, DialogProcedure procedure) {
    procedures_[templateId] = std::move(procedure);
}

// Null for an unknown template. Without a registered procedure the dialog would get an empty one,
// and Deliver would then ignore every message, so both callers check for the procedure first.
QtDialog* QtDialogService::Create(QWidget* owner, int templateId) {
    const DialogTemplate* t = FindDialogTemplate(templateId);
    if (t == nullptr) return nullptr;
    auto it = procedures_.find(templateId);
    return new QtDialog(*t, it == procedures_.end() ? DialogProcedure{} : it->second, owner);
}

int QtDialogService::RunModal(ClockWindow& owner, int templateId, std::intptr_t param) {
    // With nobody to answer its Cancel, a dialog could never be closed.
    if (procedures_.count(templateId) == 0) return -1;
    // The owner may be destroyed during Init or in the loop and take the dialog with it, so the
    // pointer is tested after each of them; the result is then -1.
    QPointer<QtDialog> dialog = Create(WidgetOf(owner), templateId);
    if (!dialog) return -1;
    dialog->Open(param, true);
    const int result = dialog ? dialog->RunLoop() : -1;
    if (dialog) dialog->deleteLater();
    return result;
}

// Nobody keeps the new dialog: it deletes itself in Finish, or goes with its owner. True means it
// was created, even if its procedure ended it during Init.
bool QtDialogService::OpenModeless(ClockWindow& owner, int templateId, std::intptr_t param) {
    if (procedures_.count(templateId) == 0) return false;
    QtDialog* dialog = Create(WidgetOf(owner), templateId);
    if (!dialog) return false;
    dialog->Open(param, false);
    return true;
}

void QtDialogService::BringToForeground(ClockWindow& window) {
    if (QWidget* w = WidgetOf(window)) {
        w->raise();
        w->activateWindow();
    }
}

}  // namespace sorika::qt
