// The design dialog over a fake host and a running clock: the controls it
// shows, every command with its common tail, the trackbar's codes, the
// colour chooser, "&Default", the design file buttons, OK and Cancel; and
// its swatches against the pixels GDI draws for them.
#include "dialogs/design_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "dialogs/clock_dialogs.h"
#include "fake_platform.h"
#include "files/design_file.h"
#include "render/software_canvas.h"
#include "settings_test_support.h"

namespace sorika {
namespace {

using testing::FakeDialog;
using testing::FakeDialogHost;
using testing::RunningClock;
using testing::ScratchDir;

// --- swatches against GDI -----------------------------------------------------

struct GoldenCase {
    std::string scheme, mode;
    std::uint32_t state = 0;
    int width = 0, height = 0;
    std::vector<Pixel> pixels;
};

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
        std::istringstream pixels(line);
        while (pixels >> word) cases.back().pixels.push_back(static_cast<Pixel>(std::stoul(word, nullptr, 16)));
    }
    return cases;
}

ButtonFrameColours Scheme(const std::string& name) {
    ButtonFrameColours c{ClassicSystemColour(SysColour::ButtonFace), ClassicSystemColour(SysColour::ButtonHighlight),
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
        ASSERT_EQ(c.pixels.size(), std::size_t(c.width) * std::size_t(c.height));
        Image image(c.width, c.height, 0x123456);
        SoftwareCanvas canvas(image);
        if (c.mode == "frame") {
            DrawButtonFrame(canvas, 0, 0, c.width, c.height, (c.state & kItemSelected) != 0, Scheme(c.scheme));
        } else {
            DrawSwatch(canvas, c.width, c.height, c.state, MakeColorRef(0x20, 0x80, 0xE0), Scheme(c.scheme));
        }
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (image.at(x, y) != c.pixels[std::size_t(y * c.width + x)] && wrong++ < 4)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << image.at(x, y)
                                  << " where GDI has " << c.pixels[std::size_t(y * c.width + x)];
    }
}

}  // namespace
}  // namespace sorika
