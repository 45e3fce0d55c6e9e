// The dialog templates are data the backends build from: styles decide the
// close box and the placement, the control table decides what the user sees.
#include "res/dialog_template.h"

#include <gtest/gtest.h>

#include <set>

namespace sorika {
namespace {

// Compares the dialog templates, looked up by number through FindDialogTemplate, with the values
// the program relies on. Two tests spell out the about box and the alarm notification, handing
// their control tables to ExpectControls, which checks them row by row in order. The last test
// applies general rules to four templates: unique ids, controls inside the dialog, icons matched
// to their style and one default button. A new template has to be added to its list of numbers to
// be covered.
struct Expected {
    int id;
    ControlClass cls;
    std::string_view text;
    int x, y, cx, cy;
    std::uint32_t style;
    // 0 for a control that shows no icon.
    int icon;
};

void ExpectControls(const DialogTemplate& t, std::initializer_list<Expected> expected) {
    // Returns from the helper on a different count, so the index below cannot run past the
    // template's controls.
    ASSERT_EQ(t.controls.size(), expected.size());
    std::size_t i = 0;
    for (const Expected& e : expected) {
        // Controls are matched by position, so reordering a template fails here. The index moves
        // on at once, which makes the trace below count from 1.
        const ControlTemplate& c = t.controls[i++];
        SCOPED_TRACE(testing::Message() << "control " << i << " (" << e.text << ")");
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.controlClass, e.cls);
        EXPECT_EQ(c.text, e.text);
        EXPECT_EQ(c.x, e.x);
        EXPECT_EQ(c.y, e.y);
        EXPECT_EQ(c.cx, e.cx);
        EXPECT_EQ(c.cy, e.cy);
        EXPECT_EQ(c.style, e.style);
        EXPECT_EQ(c.icon, e.icon);
    }
}

constexpr auto B = ControlClass::Button;
constexpr auto S = ControlClass::Static;

TEST(DialogTemplates, AboutBoxHasNoCloseBoxAndItsFiveControls) {
    const DialogTemplate* t = FindDialogTemplate(104);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->caption, "SORIKAについて");
    EXPECT_EQ(t->style, 0x80C000C0u);
    // Without a system menu the caption has no close box.
    EXPECT_EQ(t->style & style::kSysMenu, 0u);
    EXPECT_EQ((std::array{t->x, t->y, t->cx, t->cy}), (std::array{32, 32, 173, 51}));
    EXPECT_EQ(t->fontName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(t->pointSize, 9);
    ExpectControls(*t, {
                           {1, B, "OK", 74, 16, 25, 19, 0x50010001u, 0},
                           {-1, S, "右クリックでメニューを開きます。", 10, 40, 135, 8, 0x50020000u, 0},
                           {-1, S, "SORIKA Version 1.07", 30, 5, 74, 8, 0x50020000u, 0},
                           {-1, S, "", 5, 5, 20, 20, 0x50000003u, 101},
                           {-1, S, "", 150, 26, 18, 21, 0x50000003u, 105},
                       });
}

TEST(DialogTemplates, NotificationIsCentredForegroundWithoutCloseBox) {
    const DialogTemplate* t = FindDialogTemplate(110);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->caption, "SORIKA");
    EXPECT_EQ(t->style & style::kSysMenu, 0u);
    const std::uint32_t needed = style::kPopup | style::kVisible | style::kCaption |
                                 style::kDialogModalFrame | style::kDialogCenter |
                                 style::kDialogSetForeground;
    // Asks for each of the listed bits, where a test for non-zero would pass with a single one.
    // Other bits may be set besides them.
    EXPECT_EQ(t->style & needed, needed);
    // The position is left out because the centring style decides it.
    EXPECT_EQ((std::array{t->cx, t->cy}), (std::array{89, 40}));
    EXPECT_EQ(t->exStyle, style::kExTopMost);  // stays above other windows
    // Control 1035 is the one AlarmNotification writes the alarm time into, so its number must
    // match there; the text here is replaced when the box opens.
    ExpectControls(*t, {
                           {1, B, "OK", 50, 20, 35, 15, 0x50010001u, 0},
                           {1035, S, "00時00分です。", 25, 5, 60, 10, 0x50020002u, 0},
                           {-1, S, "", 5, 5, 16, 17, 0x50000003u, 101},
                       });
}

// Properties every template must have for any backend to build it.
TEST(DialogTemplates, EveryTemplateIsBuildable) {
    for (int id : {104, 106, 109, 110}) {
        SCOPED_TRACE(id);
        const DialogTemplate* t = FindDialogTemplate(id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->id, id);
        EXPECT_NE(t->style & style::kDialogSetFont, 0u);
        // Made anew for each template, as ids need to be unique only within one dialog.
        std::set<int> ids;
        int defaults = 0;
        for (const ControlTemplate& c : t->controls) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(c.style & (style::kChild | style::kVisible), style::kChild | style::kVisible);
            // Inside the client area (the combo's extent includes its list).
            EXPECT_GE(c.x, 0);
            EXPECT_GE(c.y, 0);
            // A control may touch the edge but not cross it: the notification's button ends at 50
            // + 35 = 85 of 89.
            EXPECT_LE(c.x + c.cx, t->cx);
            EXPECT_LE(c.y + c.cy, t->cy);
            // Controls without an id may repeat; the about box has four of them.
            if (c.id != kNoId) {
                EXPECT_TRUE(ids.insert(c.id).second) << "duplicate id " << c.id;
            }
            const bool isIcon =
                c.controlClass == S && (c.style & style::kStaticKindMask) == style::kStaticIcon;
            // Works both ways: an icon control needs an icon number, and no other control may
            // carry one.
            EXPECT_EQ(isIcon, c.icon != 0);
            // The button kind is a number within the style word, not a single flag, so it is
            // masked out and compared as a whole.
            if (c.controlClass == B && (c.style & style::kButtonKindMask) == style::kDefPushButton) {
                ++defaults;
                EXPECT_EQ(c.id, kIdOk);
            }
        }
        // The default button is the one Enter presses, so there must be exactly one, and it must
        // be OK.
        EXPECT_EQ(defaults, 1);
    }
    // 105 is an icon number in the about box but no template, so the lookup gives null rather than
    // a neighbour.
    EXPECT_EQ(FindDialogTemplate(105), nullptr);
}

}  // namespace
}  // namespace sorika
