// The picture store holds one picture; a load that works replaces it and
// switches the design to the picture, a load that fails changes nothing.
#include "files/picture_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bmp_builder.h"

namespace sorika {
namespace {

// Writes small bitmap files into a scratch directory and loads them through LoadPicture, then
// checks the store, the design's pattern and the reported error together. Picture builds the
// bytes, Write puts them on disk and returns the path, and SetPath copies that path into
// settings_.BmpFile, from which LoadPicture takes it. SetPath must therefore run before a load
// that goes by the settings. store_ and settings_ live for one test, so what an earlier load left
// matters only within that test.
class PictureStoreTest : public ::testing::Test {
protected:
    // The test's name and a random number keep the directory apart from those of other tests and
    // of runs going on at the same time.
    std::filesystem::path dir_ =
        std::filesystem::path(::testing::TempDir()) /
        ("picture_store_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "_" + std::to_string(std::random_device{}()));
    void SetUp() override {
        std::filesystem::create_directories(dir_);
        settings_ = ClockSettings{};
        // Starts on a pattern other than Bitmap, so a switch made by a load can be seen.
        settings_.Design.pattern = Pattern::Target1;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A width x height 24-bit picture whose bottom-left pixel is colour.
    std::string Picture(const std::string& name, int width, int height, Pixel colour) {
        test::Bmp bmp;
        bmp.width = width;
        bmp.height = height;
        // Bytes go in as blue, green, red: 0x102030 gives 0x30, 0x20, 0x10. A bitmap file with a
        // positive height stores its bottom row first, so this pixel is read back at (0, height -
        // 1).
        bmp.rows = {{static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                     static_cast<std::uint8_t>(colour >> 16)}};
        return Write(name, bmp.Bytes());
    }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    void SetPath(const std::string& path) {
        // Strictly less, so at least one zero byte is left to end the path.
        ASSERT_LT(path.size(), sizeof settings_.BmpFile);
        // Clears the tail of a longer path set before; the copy below brings no NUL of its own.
        std::memset(settings_.BmpFile, 0, sizeof settings_.BmpFile);
        std::memcpy(settings_.BmpFile, path.data(), path.size());
    }

    ClockSettings settings_{};
    PictureStore store_;
};

TEST_F(PictureStoreTest, EmptyAtStart) {
    EXPECT_FALSE(store_.loaded());
    EXPECT_EQ(store_.picture(), nullptr);
    EXPECT_EQ(store_.width(), 0);
    EXPECT_EQ(store_.height(), 0);
}

TEST_F(PictureStoreTest, LoadSwitchesToThePictureAndReplacesTheOldOne) {
    SetPath(Picture("first.bmp", 3, 2, 0x102030));
    // Set to an error first, so None afterwards proves that the load wrote it.
    BitmapError why = BitmapError::NotBitmap;
    ASSERT_EQ(LoadPicture(store_, settings_, &why), 1);
    EXPECT_EQ(why, BitmapError::None);
    EXPECT_EQ(settings_.Design.pattern, Pattern::Bitmap);
    ASSERT_NE(store_.picture(), nullptr);
    EXPECT_EQ(store_.width(), 3);
    EXPECT_EQ(store_.height(), 2);
    EXPECT_EQ(store_.picture()->at(0, 1), 0x102030u);

    // The pattern was changed away meanwhile; the next load switches back.
    settings_.Design.pattern = Pattern::YinYang;
    SetPath(Picture("second.bmp", 5, 4, 0x405060));
    ASSERT_EQ(LoadPicture(store_, settings_), 1);
    EXPECT_EQ(settings_.Design.pattern, Pattern::Bitmap);
    EXPECT_EQ(store_.width(), 5);
    EXPECT_EQ(store_.height(), 4);
    EXPECT_EQ(store_.picture()->at(0, 3), 0x405060u);
    // 5 x 4 pixels: nothing of the first picture's 3 x 2 is left in front or behind.
    EXPECT_EQ(store_.picture()->pixels.size(), 20u);

    store_.Release();
    EXPECT_FALSE(store_.loaded());
    EXPECT_EQ(store_.picture(), nullptr);
}

TEST_F(PictureStoreTest, FailedLoadChangesNothing) {
    SetPath(Picture("held.bmp", 2, 2, 0xABCDEF));
    ASSERT_EQ(LoadPicture(store_, settings_), 1);
    const Image held = *store_.picture();
    settings_.Design.pattern = Pattern::Target1;

    test::Bmp topDown;
    // A negative height is how a bitmap header marks rows stored from the top.
    topDown.height = -1;
    test::Bmp rle;
    rle.bitCount = 8;
    rle.compression = 1;
    struct Case {
        const char* name;
        std::string path;
        BitmapError error;
    };
    const Case cases[] = {
        {"missing", (dir_ / "missing.bmp").string(), BitmapError::CannotOpen},
        {"empty path", "", BitmapError::CannotOpen},
        {"top-down", Write("topdown.bmp", topDown.Bytes()), BitmapError::TopDown},
        {"run-length", Write("rle.bmp", rle.Bytes()), BitmapError::Compressed},
        {"not a bitmap", Write("text.bmp", {'h', 'e', 'l', 'l', 'o'}), BitmapError::TruncatedHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so each load also has to leave the held picture intact for
        // the next.
        SetPath(c.path);
        BitmapError why = BitmapError::None;
        EXPECT_EQ(LoadPicture(store_, settings_, &why), 0);
        EXPECT_EQ(why, c.error);
        EXPECT_EQ(settings_.Design.pattern, Pattern::Target1);
        ASSERT_TRUE(store_.loaded());
        EXPECT_EQ(store_.width(), 2);
        EXPECT_EQ(store_.picture()->pixels, held.pixels);
    }
}

// BmpFile comes from the settings key or a design file and may fill all
// 260 bytes without a NUL: the path stops there.
TEST_F(PictureStoreTest, UnterminatedPathIsCutAtItsBuffer) {
    std::memset(settings_.BmpFile, 'a', sizeof settings_.BmpFile);
    BitmapError why = BitmapError::None;
    EXPECT_EQ(LoadPicture(store_, settings_, &why), 0);
    EXPECT_EQ(why, BitmapError::CannotOpen);
    EXPECT_FALSE(store_.loaded());
}

TEST_F(PictureStoreTest, PathAndDesignForm) {
    DesignRecord design{};
    design.pattern = Pattern::Check2;
    // This form takes the path and the design directly, without settings; the temporary string
    // lives until the call has returned.
    EXPECT_EQ(LoadPicture(store_, Picture("plain.bmp", 1, 1, 0x010203).c_str(), design), 1);
    EXPECT_EQ(design.pattern, Pattern::Bitmap);
    EXPECT_EQ(store_.picture()->at(0, 0), 0x010203u);
}

}  // namespace
}  // namespace sorika
