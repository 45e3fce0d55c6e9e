// dialog-layout: where the clock's Qt backend puts a dialog's controls, so
// that the end-to-end tests click what the template places, whatever the
// font's pixel widths.  It builds the dialog from its template with the
// backend's own host (the same font, base units and widgets), lays it out
// without putting it on the screen, and prints, in pixels of the dialog's
// client area:
//
//   dialog-layout TEMPLATE_ID [ALARMS]
//       dialog X Y W H            the template's place (from the owner's
//                                 client area) and the client size
//       control ID X Y W H        each control with an id: its widget
//       part ID NAME X Y W H      what a click aims at inside control ID:
//                                 tab0, tab1, ... a tab control's tabs;
//                                 up and down, a spinner's arrows; arrow, a
//                                 combo box's arrow; thumb, a slider's thumb
//                                 at its minimum; click, the part of a check
//                                 box or radio button that takes clicks
//
// ALARMS, the alarm table as the settings store it (24 bytes of hex,
// commas allowed), gives the alarm dialog's tabs the labels its procedure
// sets for them.  It runs on the display the clock runs on.  Exit code 0,
// 1 for an unknown template, 2 on bad arguments.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/alarm_dialog.h"
#include "model/records.h"
#include "platform/qt/qt_dialogs.h"
#include "res/dialog_template.h"

namespace {

using namespace sorika;

void Print(const char* what, const QRect& r) {
    std::printf("%s %d %d %d %d\n", what, r.x(), r.y(), r.width(), r.height());
}

void PrintPart(int id, const std::string& name, const QRect& r) {
    Print(("part " + std::to_string(id) + " " + name).c_str(), r);
}

// The parts of control `c`'s widget `w`, in the dialog `d`'s client area.
void PrintParts(const QWidget& d, const ControlTemplate& c, QWidget* w) {
    const int id = c.id;
    const QPoint at = w->mapTo(&d, QPoint(0, 0));
    if (auto* bar = w->findChild<QTabBar*>()) {
        const QPoint barAt = bar->mapTo(&d, QPoint(0, 0));
        for (int i = 0; i < bar->count(); ++i)
            PrintPart(id, "tab" + std::to_string(i), bar->tabRect(i).translated(barAt));
    }
    std::vector<QToolButton*> arrows;
    for (QToolButton* b : w->findChildren<QToolButton*>())
        arrows.push_back(b);
    if (c.controlClass == ControlClass::UpDown && arrows.size() == 2) {
        std::sort(arrows.begin(), arrows.end(), [](QToolButton* a, QToolButton* b) { return a->y() < b->y(); });
        PrintPart(id, "up", arrows[0]->geometry().translated(at));
        PrintPart(id, "down", arrows[1]->geometry().translated(at));
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.subControls = QStyle::SC_All;
        PrintPart(id, "arrow",
                  combo->style()
                      ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo)
                      .translated(at));
    }
    if (auto* slider = qobject_cast<QSlider*>(w)) {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->minimum();
        option.sliderValue = slider->minimum();
        option.tickPosition = slider->tickPosition();
        option.subControls = QStyle::SC_All;
        PrintPart(id, "thumb",
                  slider->style()
                      ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
                      .translated(at));
    }
    const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
    if (radio || qobject_cast<QCheckBox*>(w)) {
        auto* button = static_cast<QAbstractButton*>(w);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const auto element = radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect;
        PrintPart(id, "click", button->style()->subElementRect(element, &option, button).translated(at));
    }
}

// The bytes of hex text, commas and spaces skipped.
bool ParseHex(const char* text, std::vector<std::uint8_t>& bytes) {
    std::string digits;
    for (const char* p = text; *p; ++p)
        if (std::isxdigit(static_cast<unsigned char>(*p))) digits += *p;
        else if (*p != ',' && *p != ' ') return false;
    if (digits.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::strtoul(digits.substr(i, 2).c_str(), nullptr, 16)));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: dialog-layout TEMPLATE_ID [ALARMS]\n");
        return 2;
    }
    AlarmTable alarms{};
    if (argc == 3) {
        std::vector<std::uint8_t> bytes;
        RecordBytes<AlarmTable> table{};
        if (!ParseHex(argv[2], bytes) || bytes.size() != table.size()) {
            std::fprintf(stderr, "dialog-layout: ALARMS is %zu bytes of hex\n", table.size());
            return 2;
        }
        std::copy(bytes.begin(), bytes.end(), table.begin());
        FromBytes(alarms, table);
    }
    QApplication application(argc, argv);
    const DialogTemplate* t = FindDialogTemplate(std::atoi(argv[1]));
    if (!t) {
        std::fprintf(stderr, "dialog-layout: no template %s\n", argv[1]);
        return 1;
    }
    AlarmTable backup = alarms;
    DialogProcedure procedure = [&](DialogHost& host, const DialogMessage& message) {
        if (t->id == kAlarmTemplate) return AlarmDialog(alarms, backup, host, message);
        return false;
    };
    qt::QtDialog d(*t, procedure, nullptr);
    d.Deliver(dlg::Init{});
    // Laid out as when shown, but never on the screen.
    d.setAttribute(Qt::WA_DontShowOnScreen);
    d.show();
    QApplication::processEvents();

    const QRect place = qt::DialogUnitsToPixels(d.baseUnits(), t->x, t->y, 0, 0);
    Print("dialog", QRect(place.topLeft(), d.size()));
    for (std::size_t i = 0; i < t->controls.size(); ++i) {
        const ControlTemplate& c = t->controls[i];
        if (c.id == kNoId) continue;
        QWidget* w = d.Controls()[i];
        Print(("control " + std::to_string(c.id)).c_str(), QRect(w->mapTo(&d, QPoint(0, 0)), w->size()));
        PrintParts(d, c, w);
    }
    return 0;
}
