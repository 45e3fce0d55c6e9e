// Files dropped onto the clock: a good picture goes onto the face at once;
// a bad one changes nothing but the stored path.
#include "app/dropped_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "bmp_builder.h"
#include "fake_platform.h"

namespace sorika {
namespace {

using testing::RunningClock;

// A 2 x 2 24-bit picture of one colour.
std::vector<std::uint8_t> SolidBmp(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    test::Bmp bmp;
    bmp.offBits = 54;
    bmp.width = 2;
    bmp.height = 2;
    bmp.rows = {{b, g, r, b, g, r}, {b, g, r, b, g, r}};
    return bmp.Bytes();
}

class DropTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("sorika-drop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    static std::string BmpFile(const Clock& clock) {
        return std::string(clock.settings.BmpFile, strnlen(clock.settings.BmpFile, kPathBytes));
    }
    static Pixel Centre(RunningClock& c) {
        const Image& s = c.window().surface;
        // Upper right of the centre: no hand there at 9:30.
        return s.at(s.width / 2 + 6, s.height / 2 - 6);
    }

    std::filesystem::path dir_;
};

TEST_F(DropTest, AGoodPictureGoesOnTheFaceAtOnce) {
    RunningClock c;
    c.clock.settings.Design.pattern = Pattern::Target1;
    const std::string red = Write("red.bmp", SolidBmp(0xFF, 0, 0));
    const std::string blue = Write("blue.bmp", SolidBmp(0, 0, 0xFF));
    const int shows = c.window().surfaceShows;
    // Several files: only the first counts.
    c.Send(msg::DropFiles{{red, blue}});
    EXPECT_EQ(BmpFile(c.clock), red);
    EXPECT_EQ(c.clock.settings.Design.pattern, Pattern::Bitmap);
    EXPECT_GT(c.window().surfaceShows, shows);  // repainted
    EXPECT_EQ(Centre(c), 0xFF0000u);
    EXPECT_TRUE(c.fake.messageBoxes.shown.empty());
}

// A file that cannot be loaded changes nothing, not even the stored path:
// were a stray file's name saved, the next start could not load the
// picture and would fall back to "Mono Color", losing the picture design.
TEST_F(DropTest, ABadFileChangesNothing) {
    RunningClock c;
    const std::string red = Write("red.bmp", SolidBmp(0xFF, 0, 0));
    c.Send(msg::DropFiles{{red}});
    // Another pattern chosen afterwards, the picture still loaded.
    c.clock.settings.Design.pattern = Pattern::MonoColor;
    RebuildFace(c.clock, &c.window());
    const Image faceBefore = c.clock.face.image;
    const Image pictureBefore = *c.clock.pictures.picture();
    const Pixel centreBefore = Centre(c);

    std::vector<std::uint8_t> broken = SolidBmp(0, 0xFF, 0);
    broken[0] = 'X';  // no signature
    const std::string bad = Write("bad.bmp", broken);
    const int shows = c.window().surfaceShows;
    c.Send(msg::DropFiles{{bad}});
    EXPECT_EQ(BmpFile(c.clock), red);
    EXPECT_EQ(c.clock.settings.Design.pattern, Pattern::MonoColor);
    EXPECT_EQ(c.clock.face.image.pixels, faceBefore.pixels);
    EXPECT_EQ(c.clock.pictures.picture()->pixels, pictureBefore.pixels);
    EXPECT_EQ(c.window().surfaceShows, shows);
    EXPECT_EQ(Centre(c), centreBefore);
    EXPECT_TRUE(c.fake.messageBoxes.shown.empty());  // silence

    // Nor do a file that does not exist, a PNG and a folder (a FIFO: the
    // picture reader's and the end-to-end signal tests).
    const std::string png = Write("photo.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13});
    for (const std::string& path : {(dir_ / "missing.bmp").string(), png, dir_.string()}) {
        c.Send(msg::DropFiles{{path}});
        EXPECT_EQ(BmpFile(c.clock), red) << path;
        EXPECT_EQ(c.clock.pictures.picture()->pixels, pictureBefore.pixels) << path;
    }

    // The path saved at the close is still the picture's.
    c.Send(msg::Close{});
    EXPECT_EQ(c.fake.settings.values.at("BmpFile").bytes.size(), red.size() + 1);
}

// A path is bytes: one that is not valid UTF-8 is stored as it is, so that
// it still names the same file.
TEST_F(DropTest, APathThatIsNotUtf8IsStoredAsItsBytes) {
    RunningClock c;
    const std::string odd = Write("\xE9t\xE9-\xFF.bmp", SolidBmp(0, 0xFF, 0));
    c.Send(msg::DropFiles{{odd}});
    EXPECT_EQ(BmpFile(c.clock), odd);
    EXPECT_EQ(Centre(c), 0x00FF00u);
}

TEST_F(DropTest, APathTooLongForTheSettingIsIgnored) {
    RunningClock c;
    const std::string red = Write("red.bmp", SolidBmp(0xFF, 0, 0));
    c.Send(msg::DropFiles{{red}});
    const std::string tooLong = std::string("/").append(kPathBytes, 'a');
    c.Send(msg::DropFiles{{tooLong}});
    c.Send(msg::DropFiles{{}});
    EXPECT_EQ(BmpFile(c.clock), red);
    // The longest path that fits, with its NUL: a picture of that name.
    const std::size_t nameBytes = kPathBytes - 1 - dir_.string().size() - 1;
    ASSERT_LT(nameBytes, 256u);
    const std::string longest = Write(std::string(nameBytes, 'b'), SolidBmp(0, 0, 0xFF));
    ASSERT_EQ(longest.size(), kPathBytes - 1);
    c.Send(msg::DropFiles{{longest}});
    EXPECT_EQ(BmpFile(c.clock), longest);
}

}  // namespace
}  // namespace sorika
