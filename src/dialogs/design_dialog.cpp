/*
 * Changes the clock's design record in place while the dialog is open. DesignDialog hands each
 * message to a handler by its type: Init takes the backup and fills the controls, commands and
 * trackbar scrolls change the live record and rebuild the face, and draw-item messages paint a
 * swatch from that same record. The chooser index ties together a swatch's id, its field and its
 * default colour, so kSwatchIds, kDefaultColours and DesignColour must keep one order. Init has to
 * come first, since Cancel writes back whatever the backup holds.
 */
#include "dialogs/design_dialog.h"

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/clock.h"
#include "files/design_file.h"
#include "res/dialog_template.h"

namespace sorika {
namespace {

// In Pattern order, so an item's index is its pattern value.
constexpr std::string_view kPatternNames[kPatternCount] = {
    "<BITMAP>", "Mono Color", "Target #1", "Target #2", "Amsterdam", "Normandie",  "Check #1",
    "Check #2", "Check #3",   "Pentagon",  "David",     "Mondrian",  "Yin & Yang",
};

// The swatches in chooser-index order.
constexpr int kSwatchIds[] = {kSwatchColour1, kSwatchColour2, kSwatchColour3, kSwatchColour4,
                              kSwatchHands,   kSwatchTicks,   kSwatchFrame};

// "&Default": the system colour of each of the seven colours, in order.
constexpr SysColour kDefaultColours[] = {
    SysColour::ButtonFace, SysColour::Window,     SysColour::ActiveCaption, SysColour::Background,
    SysColour::WindowText, SysColour::WindowText, SysColour::ButtonFace,
};

// Said over the dialog when a design file cannot be saved, followed by the
// file's name and the system's reason.
constexpr std::string_view kSaveFailedText = "デザインファイルを保存できませんでした。";

// ShowDesign keeps in the dialog's user data how many pattern names the list
// holds, so it fills the list once.
constexpr std::intptr_t kListFilled = kPatternCount;

// The swatch and its label go on and off together, both for the check box's command and when
// ShowDesign puts in a whole record.
void EnableFrameColour(DialogHost& dialog, const DesignRecord& record) {
    dialog.EnableItem(kSwatchFrame, record.frameColourOn != 0);
    dialog.EnableItem(kFrameColourLabel, record.frameColourOn != 0);
}

// The rebuild every change ends with, and the pattern shown again: the
// rebuild may have fallen back to "Mono Color".
void CommonTail(Clock& clock, DialogHost& dialog) {
    RebuildFace(clock, clock.window);
    dialog.ComboSetSelection(kPatternList, static_cast<int>(clock.settings.Design.pattern));
}

// The desktop's colour now.
COLORREF SystemColourNow(const Clock& clock, SysColour index) {
    return clock.platform.metrics.SystemColour(index);
}

void SetDefaultColours(Clock& clock, DesignRecord& record) {
    // Entry i goes to DesignColour's index i: entry 4, WindowText, to the hands, entry 6,
    // ButtonFace, to the frame. The record gets the colour values of this moment, not the system
    // indices.
    for (int i = 0; i < 7; ++i)
        DesignColour(record, i) = SystemColourNow(clock, kDefaultColours[i]);
}

ButtonFrameColours FrameColours(const Clock& clock) {
    return {SystemColourNow(clock, SysColour::ButtonFace), SystemColourNow(clock, SysColour::ButtonHighlight),
            SystemColourNow(clock, SysColour::Light3D), SystemColourNow(clock, SysColour::ButtonShadow),
            SystemColourNow(clock, SysColour::DarkShadow3D)};
}

bool OnDrawItem(Clock& clock, const dlg::DrawItem& m) {
    const int index = SwatchIndex(m.id);
    if (index < 0 || m.canvas == nullptr) return false;
    DrawSwatch(*m.canvas, m.width, m.height, m.state, DesignColour(clock.settings.Design, index),
               FrameColours(clock));
    return true;
}

// One command; true when the common tail follows.
bool RunCommand(Clock& clock, DialogHost& dialog, const dlg::Command& m) {
    DesignRecord& record = clock.settings.Design;
    if (const int index = SwatchIndex(m.id); index >= 0) {
        // A cancelled chooser is not told apart here: the redraw and the common tail then run on
        // the unchanged colour.
        ChooseDesignColour(clock, dialog, index);
        dialog.RedrawItem(m.id);
        return true;
    }
    switch (m.id) {
        case kFrameColourOnBox:
            record.frameColourOn = dialog.IsButtonChecked(kFrameColourOnBox) ? 1 : 0;
            EnableFrameColour(dialog, record);
            return true;
        case kDefaultColoursButton:
            SetDefaultColours(clock, record);
            dialog.RedrawAll();
            return true;
        case kTicksNone: record.tickStyle = TickStyle::None; return true;
        case kTicksType1: record.tickStyle = TickStyle::Type1; return true;
        case kTicksType2: record.tickStyle = TickStyle::Type2; return true;
        case kShapeSquare: record.handShape = HandShape::Square; return true;
        case kShapeTriangle: record.handShape = HandShape::Triangle; return true;
        case kShapeThinLine: record.handShape = HandShape::ThinLine; return true;
        case kPatternList:
            // Other notifications of the list must not rebuild the face. The item index becomes
            // the pattern value: item 3 is "Target #2".
            if (m.code != kComboSelChange) return false;
            // CB_GETCURSEL's low 8 bits.
            record.pattern =
                static_cast<Pattern>(static_cast<std::uint8_t>(dialog.ComboSelection(kPatternList)));
            return true;
        case kSaveDesignButton: SaveDesignFile(clock, dialog, record); return true;
        case kLoadDesignButton:
            // No result comes back, so the redraw and the common tail follow a cancelled or failed
            // load too. ShowDesign does not touch the swatches, hence the redraw.
            LoadDesignFile(clock, dialog, record);
            dialog.RedrawAll();
            return true;
        default: return false;
    }
}

bool OnCommand(Clock& clock, DesignDialogState& state, DialogHost& dialog, const dlg::Command& m) {
    DesignRecord& record = clock.settings.Design;
    if (m.id == kIdOk) {
        dialog.EndDialog(1);
        return true;
    }
    if (m.id == kIdCancel) {
        // The destination comes first. The record must be back before the rebuild, or the face
        // would be built from the abandoned design.
        CopyRecord(record, state.backup);
        RebuildFace(clock, clock.window);
        dialog.EndDialog(0);
        return true;
    }
    if (RunCommand(clock, dialog, m)) CommonTail(clock, dialog);
    return false;
}

bool OnScroll(Clock& clock, DialogHost& dialog, const dlg::Scroll& m) {
    // The trackbar is the dialog's one horizontal control.
    if (m.vertical || m.code < 0 || m.code >= kScrollEnd) return false;
    // The message's position is used for the two thumb codes only; for the other steps the
    // trackbar is asked where it stands.
    const int position = (m.code == kScrollThumbPosition || m.code == kScrollThumbTrack)
                             ? m.position
                             : dialog.TrackbarPosition(kThicknessSlider);
    // The range of 1 to 40 that ShowDesign sets fits a byte.
    clock.settings.Design.handThickness = static_cast<std::uint8_t>(position);
    // Every step rebuilds, also each one of a drag.
    RebuildFace(clock, clock.window);
    return false;
}

}  // namespace

// An id's place in kSwatchIds is its index: kSwatchTicks gives 5, which DesignColour turns into
// tickColour. By the -1, RunCommand and OnDrawItem tell other controls from swatches.
int SwatchIndex(int id) {
    for (int i = 0; i < 7; ++i)
        if (kSwatchIds[i] == id) return i;
    return -1;
}

// Returns a reference into the record, so assigning to it changes the design itself. The mask
// keeps any other index within entries 0 to 3: 9 would give entry 1.
COLORREF& DesignColour(DesignRecord& record, int index) {
    switch (index) {
        case 4: return record.handColour;
        case 5: return record.tickColour;
        case 6: return record.frameColour;
        default: return record.colour[index & 3];
    }
}

void ShowDesign(DialogHost& dialog, const DesignRecord& record) {
    // The range goes in before the position, which is held to it: a thickness of 60 shows at 40.
    dialog.TrackbarSetRange(kThicknessSlider, kThicknessMin, kThicknessMax);
    // Shown at the nearer end when outside the range; the record keeps its
    // value until the thumb moves.
    dialog.TrackbarSetPosition(kThicknessSlider, record.handThickness);
    dialog.TrackbarSetPageSize(kThicknessSlider, 2);
    dialog.TrackbarSetLineSize(kThicknessSlider, 1);
    dialog.CheckButton(kFrameColourOnBox, record.frameColourOn != 0);
    // A value outside a group checks none of its buttons.
    const auto shape = static_cast<std::uint8_t>(record.handShape);
    // Each button is set or cleared explicitly, because a load calls this again with the earlier
    // choice still checked.
    dialog.CheckButton(kShapeSquare, shape == 0);
    dialog.CheckButton(kShapeTriangle, shape == 1);
    dialog.CheckButton(kShapeThinLine, shape == 2);
    const auto ticks = static_cast<std::uint8_t>(record.tickStyle);
    dialog.CheckButton(kTicksNone, ticks == 0);
    dialog.CheckButton(kTicksType1, ticks == 1);
    dialog.CheckButton(kTicksType2, ticks == 2);
    EnableFrameColour(dialog, record);
    // Without this test a loaded design would add the 13 names again, and items 13 to 25 would
    // stand for no pattern.
    if (dialog.UserData() != kListFilled) {
        for (std::string_view name : kPatternNames)
            dialog.ComboAddString(kPatternList, name);
        dialog.SetUserData(kListFilled);
    }
    // Above 12 selects nothing.
    dialog.ComboSetSelection(kPatternList, static_cast<int>(record.pattern));
}

void ChooseDesignColour(Clock& clock, DialogHost& dialog, int index) {
    // Without this check DesignColour would mask index 7 to 3 and another swatch's colour would be
    // edited.
    if (index < 0 || index > 6) return;
    COLORREF& colour = DesignColour(clock.settings.Design, index);
    if (const auto chosen =
            clock.platform.colourChooser->ChooseColour(dialog, colour, clock.settings.CustColors))
        colour = *chosen;
}

void SaveDesignFile(Clock& clock, DialogHost& dialog, const DesignRecord& record) {
    const auto path = clock.platform.fileDialogs->ChooseFile(
        dialog, {FileDialogKind::Save, kDesignFileFilter, kDesignFileSuffix});
    if (!path) return;
    std::string reason;
    if (WriteDesignFile(*clock.platform.files, *path, record, clock.settings.BmpFile, &reason)) return;
    // The box shows the sentence, a blank line, the path and, on the next line, the reason if
    // there is one.
    std::string text(kSaveFailedText);
    text.append("\n\n").append(*path);
    if (!reason.empty()) text.append("\n").append(reason);
    clock.platform.messageBoxes.Show(dialog, text, "SORIKA", MessageIcon::Warning);
}

void LoadDesignFile(Clock& clock, DialogHost& dialog, DesignRecord& record) {
    const auto path = clock.platform.fileDialogs->ChooseFile(
        dialog, {FileDialogKind::Open, kDesignFileFilter, kDesignFileSuffix});
    // The controls change only after a successful read. The face is not rebuilt here; that is left
    // to the common tail after the command.
    if (path && ReadDesignFile(*clock.platform.files, *path, record, clock.settings.BmpFile))
        ShowDesign(dialog, record);
}

void DrawSwatch(Canvas& canvas, int width, int height, std::uint32_t state, COLORREF colour,
                const ButtonFrameColours& frame) {
    // The rectangle is the area still to paint, and each layer takes its border off it. For 40 x
    // 20 the focus leaves 1, 1, 39, 19; a pressed frame then leaves 2, 2, 38, 18, a raised one 2,
    // 2, 37, 17.
    int l = 0, t = 0, r = width, b = height;
    if (state & kItemFocus) {
        FrameRectangle(canvas, l, t, r, b, MakeColorRef(0, 0, 0));
        ++l, ++t, --r, --b;
    }
    if (state & kItemSelected) {
        DrawButtonFrame(canvas, l, t, r, b, true, frame);
        ++l, ++t, --r, --b;
    } else {
        DrawButtonFrame(canvas, l, t, r, b, false, frame);
        ++l, ++t, r -= 2, b -= 2;
    }
    canvas.FillRectangle(l, t, r, b, colour);
}

bool DesignDialog(Clock& clock, DesignDialogState& state, DialogHost& dialog, const DialogMessage& message) {
    return std::visit(
        [&](const auto& m) -> bool {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, dlg::Init>) {
                // The state outlives one opening of the dialog, so the backup is taken anew each
                // time, before a control can change the record.
                CopyRecord(state.backup, clock.settings.Design);
                ShowDesign(dialog, clock.settings.Design);
                return true;  // the focus to the first tab stop, colour 1's swatch
            } else if constexpr (std::is_same_v<M, dlg::DrawItem>) {
                return OnDrawItem(clock, m);
            } else if constexpr (std::is_same_v<M, dlg::Command>) {
                return OnCommand(clock, state, dialog, m);
            } else if constexpr (std::is_same_v<M, dlg::Scroll>) {
                return OnScroll(clock, dialog, m);
            } else {
                return false;
            }
        },
        message);
}

}  // namespace sorika
