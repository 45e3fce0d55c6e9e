// The design dialog over a fake host and a running clock: the controls it
// shows, every command with its common tail, the trackbar's codes, the
// colour chooser, "&Default", the design file buttons, OK and Cancel; and
// its swatches against the pixels GDI draws for them.
#include "dialogs/design_dialog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogs/clock_dialogs.h"
#include "fake_platform.h"
#include "files/design_file.h"
#include "platform/posix/reg_file_layer.h"
#include "render/face.h"
#include "render/software_canvas.h"
#include "res/dialog_template.h"
#include "settings_test_support.h"

namespace sorika {
namespace {

using testing::FakeDialog;
using testing::FakeDialogHost;
using testing::RunningClock;
using testing::ScratchDir;

// The order is a rule: position i here is the same colour as index i of DesignColour, so entry 0
// goes with colour[0] and entry 6 with frameColour. The tests below pair the two by this index.
constexpr int kSwatchIds[] = {kSwatchColour1, kSwatchColour2, kSwatchColour3, kSwatchColour4,
                              kSwatchHands,   kSwatchTicks,   kSwatchFrame};

// --- swatches against GDI -----------------------------------------------------

struct GoldenCase {
    // One recorded drawing: the header's five words, then the pixels row by row from the top, so
    // pixel (x, y) sits at y * width + x.
    std::string scheme, mode;
    std::uint32_t state = 0;
    int width = 0, height = 0;
    std::vector<Pixel> pixels;
};

// Reads the golden text line by line. Empty lines and lines starting with # are skipped, a line
// whose first word is "case" opens a new case, and any other line adds hex pixels to the case
// opened last, so a header has to come before its pixels. A file that cannot be opened gives no
// lines and so an empty list, which the test reports as a failure.
std::vector<GoldenCase> ReadGolden() {
    std::ifstream in(std::string(SORIKA_TEST_DATA) + "/golden/swatch/gdi-pixels.txt");
    std::vector<GoldenCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "case") {
            GoldenCase c;
            words >> c.scheme >> c.mode >> c.state >> c.width >> c.height;
            cases.push_back(c);
            continue;
        }
        // The first word has already been taken from `words` and on a pixel line it is a pixel
        // itself, so the line is parsed again from its start.
        std::istringstream pixels(line);
        while (pixels >> word)
            cases.back().pixels.push_back(static_cast<Pixel>(std::stoul(word, nullptr, 16)));
    }
    return cases;
}

// Any name but "marked" gives the plain classic colours, so a misspelt scheme in the golden file
// is not reported here; it would show as wrong pixels where the 3-D light matters.
ButtonFrameColours Scheme(const std::string& name) {
    ButtonFrameColours c{
        ClassicSystemColour(SysColour::ButtonFace), ClassicSystemColour(SysColour::ButtonHighlight),
        ClassicSystemColour(SysColour::Light3D), ClassicSystemColour(SysColour::ButtonShadow),
        ClassicSystemColour(SysColour::DarkShadow3D)};
    // "marked": a 3-D light of its own, so that each colour shows its role.
    if (name == "marked") c.light = MakeColorRef(227, 223, 224);
    return c;
}

TEST(DesignSwatch, FramesAndSwatchesAreGdisPixels) {
    const std::vector<GoldenCase> cases = ReadGolden();
    ASSERT_FALSE(cases.empty()) << "golden/swatch/gdi-pixels.txt";
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.scheme + " " + c.mode + " " + std::to_string(c.state) + " " + std::to_string(c.width) +
                     "x" + std::to_string(c.height));
        // The comparison below indexes c.pixels by the header's size, so a case with too few or
        // too many pixels has to stop the test here.
        ASSERT_EQ(c.pixels.size(), std::size_t(c.width) * std::size_t(c.height));
        // The fill is a marker colour: a pixel the drawing leaves out keeps 0x123456 and fails,
        // unless the golden data has that very value there.
        Image image(c.width, c.height, 0x123456);
        SoftwareCanvas canvas(image);
        // A "frame" case draws the button frame alone and takes just the selected bit from the
        // state. Any other mode draws a whole swatch, which gets all the state bits and a fixed
        // colour.
        if (c.mode == "frame") {
            DrawButtonFrame(canvas, 0, 0, c.width, c.height, (c.state & kItemSelected) != 0,
                            Scheme(c.scheme));
        } else {
            DrawSwatch(canvas, c.width, c.height, c.state, MakeColorRef(0x20, 0x80, 0xE0), Scheme(c.scheme));
        }
        // Counts the mismatches of one case. The counter goes up only when a pixel differs, and
        // just the first four are printed, so a drawing shifted by one pixel does not flood the
        // log.
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (image.at(x, y) != c.pixels[std::size_t(y * c.width + x)] && wrong++ < 4)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << image.at(x, y)
                                  << " where GDI has " << c.pixels[std::size_t(y * c.width + x)];
    }
}

// --- the procedure ---------------------------------------------------------------

DesignRecord SomeDesign() {
    // The starting design of most tests. Its colours all differ, so a value written to the wrong
    // field shows, and the reserved bytes are not zero, so a byte comparison also proves that they
    // are carried along. Thickness 7 leaves room on both sides for line and page steps within 1 to
    // 40.
    DesignRecord d{};
    d.colour[0] = 0x112233;
    d.colour[1] = 0x445566;
    d.colour[2] = 0x778899;
    d.colour[3] = 0xAABBCC;
    d.handColour = 0x010203;
    d.tickColour = 0x040506;
    d.frameColour = 0x070809;
    d.handThickness = 7;
    d.handShape = HandShape::Square;
    d.tickStyle = TickStyle::Type1;
    d.pattern = Pattern::Target1;
    d.frameColourOn = 1;
    d.reserved[0] = 0xA1;
    d.reserved[1] = 0xB2;
    d.reserved[2] = 0xC3;
    return d;
}

// A running clock with the design dialog open over it.
struct OpenDialog {
    // The order in the constructor matters. The dialogs are registered before the command that
    // opens one, and the design is stored and the face built before the dialog opens, because the
    // design found at opening is what Cancel puts back.
    RunningClock c;
    // Borrowed from the fake's list of opened dialogs, which keeps the object; it is valid as long
    // as `c` lives.
    FakeDialog* d = nullptr;

    explicit OpenDialog(const DesignRecord& design = SomeDesign()) {
        // The real file system, so that the save and load buttons work on files in a scratch
        // folder. Single tests replace it with a failing or an empty layer.
        c.clock.platform.files = &PosixFileLayer();
        RegisterClockDialogs(c.clock);
        c.clock.settings.Design = design;
        RebuildFace(c.clock, c.clock.window);
        // No whileModal script is set, so the command returns with the dialog still open and each
        // test drives it step by step afterwards.
        c.Send(msg::Command{kCmdDesign, 0});
        d = c.fake.dialogs.opened.back().get();
    }
    FakeDialogHost& host() { return d->host; }
    DesignRecord& design() { return c.clock.settings.Design; }
    // A rebuild is seen by its effect, the window's surface being shown again. The count runs from
    // the clock's start and includes its ordinary paints, so tests compare the values before and
    // after a step.
    int rebuilds() const { return c.fake.windows.window->surfaceShows; }
    bool Click(int id) { return d->Click(id); }
    const testing::FakeControl& control(int id) { return host().controls[id]; }
};

TEST(DesignDialog, OpensModalOverTheClockAndShowsTheDesign) {
    OpenDialog o;
    ASSERT_EQ(o.c.fake.dialogs.opened.size(), 1u);
    EXPECT_EQ(o.d->templateId, kDesignTemplate);
    EXPECT_TRUE(o.d->modal);
    EXPECT_TRUE(o.d->initAnswer);  // the focus goes to the first tab stop
    const auto& slider = o.control(kThicknessSlider);
    EXPECT_EQ(slider.minimum, 1);
    EXPECT_EQ(slider.maximum, 40);
    EXPECT_EQ(slider.position, 7);
    // The page and line sizes are the steps that the trackbar test plays: from 7, a page goes to 5
    // or 9 and a line to 6 or 8.
    EXPECT_EQ(slider.pageSize, 2);
    EXPECT_EQ(slider.lineSize, 1);
    EXPECT_TRUE(o.control(kFrameColourOnBox).checked);
    EXPECT_TRUE(o.control(kShapeSquare).checked);
    EXPECT_FALSE(o.control(kShapeTriangle).checked);
    EXPECT_FALSE(o.control(kShapeThinLine).checked);
    EXPECT_FALSE(o.control(kTicksNone).checked);
    EXPECT_TRUE(o.control(kTicksType1).checked);
    EXPECT_FALSE(o.control(kTicksType2).checked);
    EXPECT_TRUE(o.control(kSwatchFrame).enabled);
    EXPECT_TRUE(o.control(kFrameColourLabel).enabled);
    // The position in this list is the pattern's stored value: 0 is the bitmap, 1 Mono Color, 2
    // Target #1 and 11 Mondrian. Reordering the names would make the dialog store a different
    // pattern from the one chosen.
    const std::vector<std::string> names = {"<BITMAP>",  "Mono Color", "Target #1", "Target #2", "Amsterdam",
                                            "Normandie", "Check #1",   "Check #2",  "Check #3",  "Pentagon",
                                            "David",     "Mondrian",   "Yin & Yang"};
    EXPECT_EQ(o.control(kPatternList).items, names);
    EXPECT_EQ(o.control(kPatternList).selection, 2);
    // Opening changes nothing and does not rebuild.
    EXPECT_EQ(ToBytes(o.design()), ToBytes(SomeDesign()));
}

TEST(DesignDialog, ValuesOutsideTheRangesAreShownAtTheEndsAndKeptUntilChanged) {
    struct Case {
        const char* what;
        std::uint8_t thickness, shape, ticks, pattern;
        int shownPosition, shownPattern;
    };
    // The values lie just past the ranges and at the end of a byte. Thickness 0 shows as 1 and 41
    // as 40. The thirteen patterns end at 12, so 13 selects nothing (-1), and shape or tick style
    // 3 matches none of the three radio buttons.
    const Case cases[] = {
        {"thickness 0, pattern 13, shape and ticks 3", 0, 3, 3, 13, 1, -1},
        {"thickness 41, pattern 255, shape and ticks 255", 41, 255, 255, 255, 40, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DesignRecord design = SomeDesign();
        design.handThickness = k.thickness;
        design.handShape = static_cast<HandShape>(k.shape);
        design.tickStyle = static_cast<TickStyle>(k.ticks);
        design.pattern = static_cast<Pattern>(k.pattern);
        OpenDialog o(design);
        EXPECT_EQ(o.control(kThicknessSlider).position, k.shownPosition);
        EXPECT_EQ(o.control(kPatternList).selection, k.shownPattern);
        for (int id : {kShapeSquare, kShapeTriangle, kShapeThinLine, kTicksNone, kTicksType1, kTicksType2})
            EXPECT_FALSE(o.control(id).checked) << id;
        // Other changes leave them as they are.
        o.Click(kFrameColourOnBox);
        // This click and the one before it both run the common tail. Writing the shown values back
        // there would turn thickness 0 into 1, which the next checks would catch.
        o.Click(kDefaultColoursButton);
        EXPECT_EQ(o.design().handThickness, k.thickness);
        EXPECT_EQ(static_cast<int>(o.design().handShape), k.shape);
        EXPECT_EQ(static_cast<int>(o.design().tickStyle), k.ticks);
        EXPECT_EQ(static_cast<int>(o.design().pattern), k.pattern);
        // The tail selects nothing for a pattern outside the list.
        EXPECT_EQ(o.control(kPatternList).selection, k.shownPattern);
    }
}

TEST(DesignDialog, EveryCommandChangesItsFieldThenRebuildsAndSelectsThePattern) {
    struct Case {
        const char* what;
        int id;
        int code;
        std::function<void(DesignRecord&)> expect;  // from the design before
        // Whether the command ends in the common tail: one rebuild of the face, then the list set
        // to the record's pattern. Type1 and square are already set in the starting design and
        // still run it.
        bool tail;
    };
    const Case cases[] = {
        {"tick style none", kTicksNone, kButtonClicked,
         [](DesignRecord& d) { d.tickStyle = TickStyle::None; }, true},
        {"Type1", kTicksType1, kButtonClicked, [](DesignRecord&) {}, true},
        {"Type2", kTicksType2, kButtonClicked, [](DesignRecord& d) { d.tickStyle = TickStyle::Type2; }, true},
        {"square", kShapeSquare, kButtonClicked, [](DesignRecord&) {}, true},
        {"triangle", kShapeTriangle, kButtonClicked,
         [](DesignRecord& d) { d.handShape = HandShape::Triangle; }, true},
        {"thin line", kShapeThinLine, kButtonClicked,
         [](DesignRecord& d) { d.handShape = HandShape::ThinLine; }, true},
        {"frame colour off", kFrameColourOnBox, kButtonClicked, [](DesignRecord& d) { d.frameColourOn = 0; },
         true},
        {"pattern chosen", kPatternList, kComboSelChange,
         [](DesignRecord& d) { d.pattern = Pattern::Mondrian; }, true},
        {"pattern list, another notification", kPatternList, 5, [](DesignRecord&) {}, false},
        {"the combo's edit changed", kPatternList, 0x300, [](DesignRecord&) {}, false},
        {"an id of no control", 1099, kButtonClicked, [](DesignRecord&) {}, false},
        {"a group box's", -1, kButtonClicked, [](DesignRecord&) {}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        OpenDialog o;
        // What the user did before the command reached the procedure.
        o.host().controls[kFrameColourOnBox].checked = false;
        // Both controls are changed in every case, whichever command is sent. A handler that read
        // a control other than its own would then alter a byte it should not: the tick style
        // command, for one, must leave frameColourOn at 1 although the box is now clear.
        o.host().controls[kPatternList].selection = static_cast<int>(Pattern::Mondrian);
        DesignRecord expected = SomeDesign();
        k.expect(expected);
        const int before = o.rebuilds();
        // The procedure answers false to these commands, handled or not; in this test file true
        // comes back from the two buttons that end the dialog.
        EXPECT_FALSE(o.d->Send(dlg::Command{k.id, k.code}));
        EXPECT_EQ(ToBytes(o.design()), ToBytes(expected));
        EXPECT_EQ(o.rebuilds() - before, k.tail ? 1 : 0);
        EXPECT_FALSE(o.host().ended);
        if (k.tail) {
            // The list follows the record, not the other way round. After the tick style command
            // the selection goes from the 11 set above back to 2, since the record still holds
            // Target #1.
            EXPECT_EQ(o.control(kPatternList).selection, static_cast<int>(expected.pattern));
            // The face shows the design now in the record.
            Image face(o.c.clock.face.image.width, o.c.clock.face.image.height, 0);
            face = o.c.clock.face.image;
            Image expectedFace = face;
            SoftwareCanvas canvas(expectedFace);
            // Draws the expected design at the clock's own geometry over a copy of the same size.
            // No picture is passed, because the patterns expected here are Target #1 and Mondrian
            // and not the bitmap.
            BuildFace(canvas, expected, o.c.clock.geometry, nullptr);
            EXPECT_TRUE(face.pixels == expectedFace.pixels);
        }
    }
}

TEST(DesignDialog, FrameColourBoxEnablesTheFrameSwatchAndItsLabel) {
    OpenDialog o;
    // The fake's Click sends the command without toggling the box, so the test sets the new state
    // first. The procedure takes the flag from the box and does not flip the stored one.
    o.host().controls[kFrameColourOnBox].checked = false;
    o.Click(kFrameColourOnBox);
    EXPECT_EQ(o.design().frameColourOn, 0);
    EXPECT_FALSE(o.control(kSwatchFrame).enabled);
    EXPECT_FALSE(o.control(kFrameColourLabel).enabled);
    o.host().controls[kFrameColourOnBox].checked = true;
    o.Click(kFrameColourOnBox);
    EXPECT_EQ(o.design().frameColourOn, 1);
    EXPECT_TRUE(o.control(kSwatchFrame).enabled);
    EXPECT_TRUE(o.control(kFrameColourLabel).enabled);
}

TEST(DesignDialog, ThePictureWithoutOneFallsBackToMonoColorAndTheListFollows) {
    OpenDialog o;
    // An empty path and no picture loaded: the rebuild finds nothing to draw for the bitmap
    // pattern.
    o.c.clock.settings.BmpFile[0] = '\0';
    o.host().controls[kPatternList].selection = 0;
    EXPECT_FALSE(o.d->Send(dlg::Command{kPatternList, kComboSelChange}));
    ASSERT_EQ(o.c.fake.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(o.c.fake.messageBoxes.shown[0].owner, o.c.clock.window);
    EXPECT_EQ(o.design().pattern, Pattern::MonoColor);
    // Shows the order of the tail. The rebuild changes the pattern from 0 to 1 while it runs, so a
    // list set before the rebuild would still stand at 0.
    EXPECT_EQ(o.control(kPatternList).selection, 1);
}

TEST(DesignDialog, TrackbarCodes) {
    struct Case {
        int code;
        // Set to 99 wherever the code must ignore it and ask the slider for its position instead.
        int position;   // carried by the message
        int slider;     // where the thumb is
        int thickness;  // -1: unchanged and no rebuild
    };
    // Two sources of the new value. Line, page, top and bottom codes read the slider, whose thumb
    // has already moved; the thumb codes take the position from the message, since the slider
    // stands at 3 there and 17 or 40 is stored. The thickness is one byte, so 300 is kept as 300 -
    // 256 = 44.
    const Case cases[] = {
        {kScrollLineUp, 99, 6, 6},
        {kScrollLineDown, 99, 8, 8},
        {kScrollPageUp, 99, 5, 5},
        {kScrollPageDown, 99, 9, 9},
        {kScrollThumbPosition, 17, 3, 17},
        {kScrollThumbTrack, 40, 3, 40},
        {kScrollThumbTrack, 300, 3, 44},
        {kScrollTop, 99, 1, 1},
        {kScrollBottom, 99, 40, 40},
        {kScrollEnd, 12, 12, -1},
        {9, 12, 12, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        OpenDialog o;
        o.host().controls[kThicknessSlider].position = k.slider;
        const int before = o.rebuilds();
        EXPECT_FALSE(o.d->Send(dlg::Scroll{false, kThicknessSlider, k.code, k.position}));
        EXPECT_EQ(o.design().handThickness, k.thickness < 0 ? 7 : k.thickness);
        EXPECT_EQ(o.rebuilds() - before, k.thickness < 0 ? 0 : 1);
    }
    // A drag: every step rebuilds, the release changes nothing more.
    OpenDialog o;
    const int before = o.rebuilds();
    // The control id is 0 here and the thickness still follows, so the procedure goes by the
    // scroll's direction and code and not by the id.
    for (int p = 1; p <= 40; ++p)
        o.d->Send(dlg::Scroll{false, 0, kScrollThumbTrack, p});
    o.d->Send(dlg::Scroll{false, 0, kScrollEnd, 0});
    EXPECT_EQ(o.rebuilds() - before, 40);
    EXPECT_EQ(o.design().handThickness, 40);
    // A vertical scroll is no trackbar's.
    EXPECT_FALSE(o.d->Send(dlg::Scroll{true, 0, kScrollThumbTrack, 3}));
    EXPECT_EQ(o.design().handThickness, 40);
}

TEST(DesignDialog, SwatchesChooseTheirColourWithTheCustomColours) {
    for (int i = 0; i < 7; ++i) {
        const int id = kSwatchIds[i];
        SCOPED_TRACE(id);
        OpenDialog o;
        o.c.clock.settings.CustColors[3] = 0x333333;
        // Stands in for the user. The chooser gets the settings' own array, so the change to
        // custom[5] has to be found in the settings afterwards.
        o.c.fake.colourChooser.answer = [](COLORREF(&custom)[kCustomColourCount]) {
            EXPECT_EQ(custom[3], 0x333333u);  // shown as they are
            custom[5] = 0x555555;
            return std::optional<COLORREF>(0x00ABCDEF);
        };
        // Taken before the click, which overwrites the colour the chooser must have started from.
        const COLORREF initial = DesignColour(o.design(), i);
        const int before = o.rebuilds();
        EXPECT_FALSE(o.Click(id));
        ASSERT_EQ(o.c.fake.colourChooser.runs.size(), 1u);
        EXPECT_EQ(o.c.fake.colourChooser.runs[0].owner, &o.host());
        EXPECT_EQ(o.c.fake.colourChooser.runs[0].initial, initial);
        DesignRecord expected = SomeDesign();
        DesignColour(expected, i) = 0x00ABCDEF;
        EXPECT_EQ(ToBytes(o.design()), ToBytes(expected));
        EXPECT_EQ(o.c.clock.settings.CustColors[5], 0x555555u);
        // Just the swatch clicked is redrawn; the default and load buttons redraw the whole dialog
        // instead, because they change several colours.
        EXPECT_EQ(o.control(id).redraws, 1);
        EXPECT_EQ(o.rebuilds() - before, 1);

        // Cancelled: the colour stays, the face is rebuilt all the same.
        o.c.fake.colourChooser.answer = nullptr;
        o.Click(id);
        EXPECT_EQ(ToBytes(o.design()), ToBytes(expected));
        EXPECT_EQ(o.rebuilds() - before, 2);
        // Cancel restores the design but not the custom colours.
        EXPECT_TRUE(o.Click(kIdCancel));
        EXPECT_EQ(ToBytes(o.design()), ToBytes(SomeDesign()));
        // The custom colours lie in the settings outside the design record, so the copy that
        // Cancel puts back does not hold them.
        EXPECT_EQ(o.c.clock.settings.CustColors[5], 0x555555u);
    }
}

TEST(DesignDialog, DefaultTakesTheSevenColoursFromTheSystemColoursOfTheClick) {
    OpenDialog o;
    // Changed after the dialog has opened, so colours remembered from the opening would fail the
    // test.
    auto& colours = o.c.fake.metrics.colours;
    colours[SysColour::ButtonFace] = 0x0F0F0F;
    colours[SysColour::Window] = 0x050505;
    colours[SysColour::ActiveCaption] = 0x020202;
    colours[SysColour::Background] = 0x010101;
    colours[SysColour::WindowText] = 0x080808;
    const int before = o.rebuilds();
    EXPECT_FALSE(o.Click(kDefaultColoursButton));
    // Five system colours fill seven fields: the button face goes to colour[0] and the frame, the
    // window text to the hands and the ticks. Thickness, shapes, pattern and the frame colour flag
    // stay as they were.
    DesignRecord expected = SomeDesign();
    expected.colour[0] = 0x0F0F0F;
    expected.colour[1] = 0x050505;
    expected.colour[2] = 0x020202;
    expected.colour[3] = 0x010101;
    expected.handColour = 0x080808;
    expected.tickColour = 0x080808;
    expected.frameColour = 0x0F0F0F;
    EXPECT_EQ(ToBytes(o.design()), ToBytes(expected));
    EXPECT_EQ(o.host().redrawAll, 1);
    EXPECT_EQ(o.rebuilds() - before, 1);
}

TEST(DesignDialog, DrawItemPaintsEachSwatchInItsColour) {
    OpenDialog o;
    for (int i = 0; i < 7; ++i) {
        Image image(18, 16, 0);
        SoftwareCanvas canvas(image);
        EXPECT_TRUE(o.d->Send(dlg::DrawItem{kSwatchIds[i], kItemFocus, &canvas, 18, 16}));
        // The record holds a COLORREF and the image a Pixel, so the colour is converted before the
        // two are compared.
        EXPECT_EQ(image.at(8, 8), ToPixel(DesignColour(o.design(), i))) << kSwatchIds[i];
        EXPECT_EQ(image.at(0, 0), 0u);  // the focus frame
    }
    // Filled with 7 to show that an id which is no swatch gets the answer false and draws nothing.
    Image image(18, 16, 7);
    SoftwareCanvas canvas(image);
    EXPECT_FALSE(o.d->Send(dlg::DrawItem{kFrameColourOnBox, 0, &canvas, 18, 16}));
    EXPECT_EQ(image.at(8, 8), 7u);
}

TEST(DesignDialog, OkKeepsTheChangesWithoutARebuild) {
    OpenDialog o;
    o.Click(kShapeTriangle);
    // Changes go into the live record as they are made, so the face is already right and OK has
    // only to end the dialog with result 1.
    const int before = o.rebuilds();
    EXPECT_TRUE(o.Click(kIdOk));
    EXPECT_TRUE(o.host().ended);
    EXPECT_EQ(o.host().result, 1);
    EXPECT_EQ(o.rebuilds(), before);
    EXPECT_EQ(o.design().handShape, HandShape::Triangle);
}

TEST(DesignDialog, CancelRestoresAllThirtySixBytesAfterEveryKindOfChange) {
    ScratchDir dir;
    RecordBytes<DesignRecord> loaded;
    // No byte of the starting design is 0x5A, and the pattern byte differs as well, so loading
    // this file changes the whole record, reserved bytes included.
    loaded.fill(0x5A);
    loaded[offsetof(DesignRecord, pattern)] = static_cast<std::uint8_t>(Pattern::Bitmap);
    char path[kPathBytes] = "/a/picture/from/the/file.bmp";
    // A design with the bitmap pattern is stored as the record followed by the picture's path,
    // filled with zeros to kPathBytes.
    testing::WriteText(dir / "other.srk",
                       std::string(loaded.begin(), loaded.end()) + std::string(path, kPathBytes));
    OpenDialog o;
    o.c.fake.colourChooser.answer = [](COLORREF(&)[kCustomColourCount]) {
        return std::optional<COLORREF>(0x999999);
    };
    o.c.fake.metrics.colours[SysColour::ButtonFace] = 0x444444;
    // One entry for each kind of change, run in turn without Cancel in between. The load comes
    // last because it replaces the whole record and would hide whether it ran if other changes
    // followed.
    std::vector<std::function<void()>> changes = {
        [&] { o.Click(kSwatchColour3); },
        [&] { o.Click(kSwatchFrame); },
        [&] { o.Click(kDefaultColoursButton); },
        [&] {
            o.host().controls[kFrameColourOnBox].checked = false;
            o.Click(kFrameColourOnBox);
        },
        [&] { o.Click(kTicksType2); },
        [&] { o.Click(kShapeThinLine); },
        [&] {
            o.host().controls[kPatternList].selection = 11;
            o.d->Send(dlg::Command{kPatternList, kComboSelChange});
        },
        [&] {
            o.d->Send(dlg::Scroll{false, 0, kScrollThumbTrack, 33});
        },
        [&] {
            o.c.fake.fileDialogs.path = dir / "other.srk";
            o.Click(kLoadDesignButton);
        },
    };
    for (auto& change : changes)
        change();
    EXPECT_NE(ToBytes(o.design()), ToBytes(SomeDesign()));
    // Of these changes only the load touches the reserved bytes, so this proves that the file was
    // really read.
    EXPECT_EQ(o.design().reserved[0], 0x5A);
    const int before = o.rebuilds();
    EXPECT_TRUE(o.Click(kIdCancel));  // also Escape and the close box
    EXPECT_TRUE(o.host().ended);
    EXPECT_EQ(o.host().result, 0);
    EXPECT_EQ(ToBytes(o.design()), ToBytes(SomeDesign()));
    EXPECT_EQ(o.rebuilds() - before, 1);
    // The path read from the design file stays.
    EXPECT_STREQ(o.c.clock.settings.BmpFile, path);
}

TEST(DesignDialog, SaveAndLoadGoThroughTheFileDialogOwnedByTheDialog) {
    ScratchDir dir;
    OpenDialog o;
    auto& files = o.c.fake.fileDialogs;
    files.path = dir / "mine.srk";
    int before = o.rebuilds();
    EXPECT_FALSE(o.Click(kSaveDesignButton));
    // Saving changes nothing in the design but goes through the common tail all the same.
    EXPECT_EQ(o.rebuilds() - before, 1);
    ASSERT_EQ(files.runs.size(), 1u);
    EXPECT_EQ(files.runs[0].owner, &o.host());
    EXPECT_EQ(files.runs[0].kind, FileDialogKind::Save);
    EXPECT_EQ(files.runs[0].filter, "*.srk");
    EXPECT_EQ(files.runs[0].suffix, "srk");
    const RecordBytes<DesignRecord> saved = ToBytes(SomeDesign());
    // The pattern is Target #1, so the file is the bare record with no path after it.
    EXPECT_EQ(testing::ReadText(dir / "mine.srk"), std::string(saved.begin(), saved.end()));
    EXPECT_TRUE(o.c.fake.messageBoxes.shown.empty()) << "a save that worked says nothing";

    // Change everything, then load it back: the controls show it again.
    o.Click(kShapeThinLine);
    o.Click(kTicksNone);
    o.d->Send(dlg::Scroll{false, 0, kScrollThumbTrack, 30});
    // A stale check mark set by hand, since the fake's Click does not move it. Loading has to
    // clear it as well as set the square button.
    o.host().controls[kShapeThinLine].checked = true;
    const int redraws = o.host().redrawAll;
    before = o.rebuilds();
    EXPECT_FALSE(o.Click(kLoadDesignButton));
    ASSERT_EQ(files.runs.size(), 2u);
    EXPECT_EQ(files.runs[1].kind, FileDialogKind::Open);
    EXPECT_EQ(ToBytes(o.design()), ToBytes(SomeDesign()));
    EXPECT_EQ(o.control(kThicknessSlider).position, 7);
    EXPECT_TRUE(o.control(kShapeSquare).checked);
    EXPECT_FALSE(o.control(kShapeThinLine).checked);
    EXPECT_TRUE(o.control(kTicksType1).checked);
    // Loading fills the controls again from the record; adding the names once more would give 26.
    EXPECT_EQ(o.control(kPatternList).items.size(), 13u);  // not added again
    EXPECT_EQ(o.host().redrawAll, redraws + 1);
    EXPECT_EQ(o.rebuilds() - before, 1);

    // Cancelled file dialogs: nothing written or read, the face rebuilt.
    files.path.reset();
    o.Click(kShapeTriangle);
    o.Click(kSaveDesignButton);
    o.Click(kLoadDesignButton);
    // The file still holds the square shape, so a load that ran in spite of the cancel would bring
    // it back, and a save would have changed the file checked next.
    EXPECT_EQ(o.design().handShape, HandShape::Triangle);
    EXPECT_EQ(testing::ReadText(dir / "mine.srk"), std::string(saved.begin(), saved.end()));
}

// A save that fails says so in a warning box over the design dialog, with
// the file's name and the system's reason; the old file stays whole.
TEST(DesignDialog, AFailedSaveSaysSoOverTheDialogWithTheFileAndTheReason) {
    struct Case {
        const char* what;
        std::string name;
        const char* failing;  // a call the file layer refuses, or none
        std::string reason;
        bool permissions = false;  // shown only where permission bits hold (not for root)
    };
    // The reasons come from strerror, so they match the system's wording wherever the test runs. A
    // name of 256 characters is one more than the 255 that common file systems allow. The full
    // disk is played by the file layer refusing its Write call.
    const Case cases[] = {
        {"a folder where the file should be", "folder.srk", "", std::strerror(EISDIR)},
        {"a folder that does not exist", "missing/d.srk", "", std::strerror(ENOENT)},
        {"a name too long for the folder", std::string(256, 'n'), "", std::strerror(ENAMETOOLONG)},
        {"a full disk", "old.srk", "Write", "refused by the test"},
        {"a read-only folder", "read-only/old.srk", "", std::strerror(EACCES), true},
        {"a file this user may not write", "locked.srk", "", std::strerror(EACCES), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.permissions && ::geteuid() == 0) continue;  // permission bits do not stop root
        ScratchDir dir;
        ASSERT_EQ(::mkdir((dir / "folder.srk").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((dir / "read-only").c_str(), 0700), 0);
        for (const std::string& old : {dir / "old.srk", dir / "read-only/old.srk", dir / "locked.srk"})
            testing::WriteText(old, "old");
        // On POSIX a file can be replaced in a writable folder whatever its own mode, so a save
        // that writes a new file and renames it would get past 0444. The save must refuse this one
        // too.
        ASSERT_EQ(::chmod((dir / "locked.srk").c_str(), 0444), 0);
        // Done after old.srk has been written inside, because no file can be created in the folder
        // from here on.
        ASSERT_EQ(::chmod((dir / "read-only").c_str(), 0500), 0);
        OpenDialog o;
        testing::ScriptedFileLayer files;
        files.failing = c.failing;
        o.c.clock.platform.files = &files;
        o.c.fake.fileDialogs.path = dir / c.name;
        o.Click(kSaveDesignButton);
        ASSERT_EQ(o.c.fake.messageBoxes.shown.size(), 1u);
        const auto& box = o.c.fake.messageBoxes.shown[0];
        // The box belongs to the design dialog and not to the clock window, unlike the one for a
        // missing picture, which the rebuild shows over the clock.
        EXPECT_EQ(box.dialog, &o.host());
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.title, "SORIKA");
        EXPECT_EQ(box.icon, MessageIcon::Warning);
        EXPECT_EQ(box.text,
                  "デザインファイルを保存できませんでした。\n\n" + (dir / c.name) + "\n" + c.reason);
        for (const std::string& old : {dir / "old.srk", dir / "read-only/old.srk", dir / "locked.srk"})
            EXPECT_EQ(testing::ReadText(old), "old");
        ::chmod((dir / "read-only").c_str(), 0700);
        // The exact listing also shows that a failed save leaves no temporary file behind.
        EXPECT_EQ(dir.Names(),
                  (std::vector<std::string>{"folder.srk", "locked.srk", "old.srk", "read-only"}));
        EXPECT_EQ(dir.Names("read-only"), std::vector<std::string>{"old.srk"});
    }
}

// A platform with file dialogs but no file layer: the chosen file is
// neither written nor read, and the design stays as it is.
TEST(DesignDialog, WithoutAFileSystemTheFileButtonsChangeNothing) {
    ScratchDir dir;
    OpenDialog o;
    o.c.clock.platform.files = &NullService<NoFileLayer>();
    o.c.fake.fileDialogs.path = dir / "mine.srk";
    o.Click(kSaveDesignButton);
    EXPECT_FALSE(std::filesystem::exists(dir / "mine.srk"));
    // As long as a design record and unlike the starting design in its bytes, so a load that did
    // read it would show in the comparison below.
    testing::WriteText(dir / "mine.srk", std::string(36, '\x01'));
    o.Click(kLoadDesignButton);
    EXPECT_EQ(ToBytes(o.design()), ToBytes(SomeDesign()));
    EXPECT_EQ(o.c.fake.fileDialogs.runs.size(), 2u);
}

TEST(DesignDialog, LoadingAPictureDesignShowsTheLoadedPictureOrTheFileNamed) {
    ScratchDir dir;
    DesignRecord withPicture = SomeDesign();
    withPicture.pattern = Pattern::Bitmap;
    // Zeroed first, so that the bytes written after the path's end are defined.
    char path[kPathBytes] = {};
    std::snprintf(path, sizeof path, "%s", (dir / "missing.bmp").c_str());
    const RecordBytes<DesignRecord> stored = ToBytes(withPicture);
    testing::WriteText(dir / "picture.srk",
                       std::string(stored.begin(), stored.end()) + std::string(path, kPathBytes));
    {
        SCOPED_TRACE("no picture loaded: the file named cannot be read, so Mono Color");
        OpenDialog o;
        o.c.fake.fileDialogs.path = dir / "picture.srk";
        o.Click(kLoadDesignButton);
        // The path is taken over even though the picture cannot be read; only the pattern falls
        // back.
        EXPECT_STREQ(o.c.clock.settings.BmpFile, path);
        EXPECT_EQ(o.c.fake.messageBoxes.shown.size(), 1u);
        EXPECT_EQ(o.design().pattern, Pattern::MonoColor);
        EXPECT_EQ(o.control(kPatternList).selection, 1);
    }
    {
        SCOPED_TRACE("a picture loaded: it stays, nothing is read");
        OpenDialog o;
        // A picture already in memory takes precedence over the path in the design file, so
        // missing.bmp is not tried and no box appears.
        o.c.clock.pictures.Replace(Image(4, 4, 0x00FF00));
        o.c.fake.fileDialogs.path = dir / "picture.srk";
        o.Click(kLoadDesignButton);
        EXPECT_TRUE(o.c.fake.messageBoxes.shown.empty());
        EXPECT_EQ(o.design().pattern, Pattern::Bitmap);
        EXPECT_EQ(o.control(kPatternList).selection, 0);
        EXPECT_STREQ(o.c.clock.settings.BmpFile, path);
        // The picture has a single colour, so one pixel of the face is enough to tell that the
        // rebuild drew it.
        EXPECT_EQ(o.c.clock.face.image.at(24, 24), 0x00FF00u);
    }
}

}  // namespace
}  // namespace sorika
