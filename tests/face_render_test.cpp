// tools/face-render end to end: the design file's record, the client size,
// the time and the picture with its fall-back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "render/dial.h"
#include "render/face.h"
#include "render/software_canvas.h"

namespace sorika {
namespace {

// Runs the face-render tool through the shell and compares its picture with expected pixels. A
// test writes a design record, and sometimes a bitmap, to the scratch folder, then FaceRender runs
// the tool and returns its exit status, output and error text, and Pixels decodes the output. The
// file names are fixed, so a later run overwrites an earlier one's files; the results stay valid
// because they are read into strings before FaceRender returns.
const std::string kFallBack =
    "ビットマップが読み込まれていないので、模様を「Mono Color」に設定し直します。\n";

struct ToolRun {
    // Stays outside 0 to 255, the range of real exit codes, until the run has ended normally.
    int status = -1;
    std::string out;
    std::string err;
};

// The cases run as separate processes in parallel, and several build trees
// may run them at once, so each process keeps its files in a folder of its
// own, removed when the process ends.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp replaces the six X's in place, so the string must be writable and end with them.
        std::string pattern = testing::TempDir() + "face_render_XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder at its own end while the other object still used it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

std::string Temp(const std::string& name) {
    // Made by the first call and shared by the later ones; its destructor runs at normal process
    // exit.
    static const ScratchFolder folder;
    return folder.Path() + "/" + name;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the tool is started.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The arguments reach the shell as given, so callers put their own quotes around paths, as
// DesignFile does.
ToolRun FaceRender(const std::string& args) {
    const std::string out = Temp("out.ppm"), err = Temp("err.txt");
    const std::string command = std::string(SORIKA_TOOL_EMULATOR "'") + SORIKA_TOOLS_DIR + "/face-render' " +
                                args + " > '" + out + "' 2> '" + err + "'";
    ToolRun run;
    const int raw = std::system(command.c_str());
    // A shell that was not started or did not exit normally gives -1, which fails the status
    // checks of the tests.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
}

// Stores the first `bytes` bytes of the record, at most its full size, and returns the path
// already quoted for the command line.
std::string DesignFile(const DesignRecord& d, std::size_t bytes = sizeof(DesignRecord)) {
    const std::string path = Temp("design.srk");
    const RecordBytes<DesignRecord> stored = ToBytes(d);
    WriteFile(path, std::string(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(bytes)));
    return "'" + path + "'";
}

DesignRecord Design(Pattern pattern) {
    DesignRecord d{};
    // COLORREF keeps red in the lowest byte, so 0x0000FF is red and shows up as 0xFF0000 among the
    // decoded pixels.
    d.colour[0] = 0x0000FF;
    d.colour[1] = 0x00FF00;
    d.colour[2] = 0xFF0000;
    d.colour[3] = 0xFFFFFF;
    d.handColour = 0x102030;
    d.tickColour = 0x00FFFF;
    d.frameColour = 0x808080;
    d.handThickness = 10;
    d.handShape = HandShape::Triangle;
    d.tickStyle = TickStyle::Type1;
    d.pattern = pattern;
    d.frameColourOn = 1;
    return d;
}

// The PPM's pixels as 0x00RRGGBB, after checking its header.
std::vector<Pixel> Pixels(const std::string& ppm, int w, int h) {
    const std::string header = "P6\n" + std::to_string(w) + ' ' + std::to_string(h) + "\n255\n";
    EXPECT_EQ(ppm.substr(0, header.size()), header);
    EXPECT_EQ(ppm.size(), header.size() + static_cast<std::size_t>(w) * h * 3);
    std::vector<Pixel> pixels;
    // The size check above does not stop the test, so the bound keeps a short output from being
    // read past its end.
    for (std::size_t i = header.size(); i + 2 < ppm.size(); i += 3) {
        const auto byte = [&](std::size_t k) {
            // Where char is signed, a byte such as 0xFF would widen to 0xFFFFFFFF and spill into
            // the other channels without the inner cast.
            return static_cast<Pixel>(static_cast<unsigned char>(ppm[k]));
        };
        pixels.push_back(byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2));
    }
    return pixels;
}

TEST(FaceRender, WritesTheFaceWithTheHandsOverIt) {
    const DesignRecord d = Design(Pattern::Target1);
    const ToolRun run = FaceRender(DesignFile(d) + " 100 60 13:20");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The same face and paint drawn here.
    const DialGeometry g = ComputeDialGeometry({0, 0, 100, 60});
    Image face(100, 60, 0), window(100, 60, 0);
    SoftwareCanvas faceCanvas(face), windowCanvas(window);
    BuildFace(faceCanvas, d, g, nullptr);
    // The hands go on a copy of the finished face, the order the tool's output is compared
    // against.
    windowCanvas.CopyImage(100, 60, face);
    DrawHands(windowCanvas, g, d, 13, 20);
    EXPECT_EQ(Pixels(run.out, 100, 60), window.pixels);
    EXPECT_EQ(window.at(0, 0), ToPixel(d.frameColour));
}

TEST(FaceRender, PictureFallsBackToMonoColorWithTheMessage) {
    const std::string notBitmap = Temp("not.bmp");
    // The text is 65 bytes, longer than the 54 bytes of headers a plain bitmap has, so its length
    // alone does not rule it out.
    WriteFile(notBitmap, "this is no bitmap at all, not even close to fifty-four bytes long");
    // No picture argument, a file that is no bitmap, and a missing file must all end in the same
    // message and still succeed.
    for (const std::string& picture :
         {std::string(), " '" + notBitmap + "'", std::string(" '/nonexistent/x.bmp'")}) {
        const ToolRun run = FaceRender(DesignFile(Design(Pattern::Bitmap)) + " 48 48 00:00" + picture);
        ASSERT_EQ(run.status, 0) << picture;
        EXPECT_EQ(run.err, kFallBack) << picture;
        EXPECT_EQ(Pixels(run.out, 48, 48)[48 * 24 + 5], 0xFF0000u) << "colour 1 inside the dial";
    }
}

TEST(FaceRender, PictureStretchedOverTheClient) {
    // A 2 x 2, 24-bit bitmap; rows bottom-up, each padded to 4 bytes.
    std::string bmp = "BM";
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp += static_cast<char>(v >> (8 * i));
    };
    const auto u16 = [&](std::uint16_t v) {
        bmp += static_cast<char>(v);
        bmp += static_cast<char>(v >> 8);
    };
    // File size: 54 bytes of headers plus two rows of 8, since 2 pixels of 3 bytes make 6, padded
    // to 8.
    u32(70);
    u32(0);
    u32(54);
    u32(40);
    u32(2);
    u32(2);
    u16(1);
    u16(24);
    u32(0);
    u32(16);
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    // The explicit length keeps the two padding zeros, at which a plain C string would end.
    bmp += std::string("\x11\x22\x33\x44\x55\x66\0\0", 8);  // bottom row: BGR, BGR
    bmp += std::string("\x77\x88\x99\xAA\xBB\xCC\0\0", 8);  // top row
    const std::string path = Temp("two.bmp");
    WriteFile(path, bmp);
    DesignRecord d = Design(Pattern::Bitmap);
    // With the frame colour on, the corners checked below would hold it instead of the picture, as
    // pixel (0, 0) does in the first test.
    d.frameColourOn = 0;
    d.tickStyle = TickStyle::None;
    d.handShape = HandShape{3};
    const ToolRun run = FaceRender(DesignFile(d) + " 100 60 00:00 '" + path + "'");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<Pixel> p = Pixels(run.out, 100, 60);
    ASSERT_EQ(p.size(), 6000u);
    // The top row is stored last, and its first pixel 77 88 99 is blue, green, red, hence
    // 0x998877.
    EXPECT_EQ(p[0], 0x998877u);
    EXPECT_EQ(p[99], 0xCCBBAAu);
    EXPECT_EQ(p[59 * 100], 0x332211u);
    EXPECT_EQ(p[59 * 100 + 99], 0x665544u);
}

TEST(FaceRender, ShortDesignFileFillsOnlyItsLeadingBytes) {
    // Four bytes: colour 1 only; pattern 0 then has no picture and falls back.
    const ToolRun run = FaceRender(DesignFile(Design(Pattern::MonoColor), 4) + " 10 10 00:00");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.err, kFallBack);
    const std::vector<Pixel> p = Pixels(run.out, 10, 10);
    EXPECT_EQ(p[0], 0xFF0000u);
    EXPECT_EQ(p[5 * 10 + 5], 0u) << "shape 0, thickness 0: a one-pixel hand of colour 0";
}

TEST(FaceRender, RefusesBadArguments) {
    const std::string design = DesignFile(Design(Pattern::MonoColor));
    // Apart from the first, which lacks the time, each line has one bad value: a negative width, a
    // height that is no number, hour 24, minute 60, a huge width, a missing design file.
    for (const std::string& args :
         {design + " 10 10", design + " -1 10 10:00", design + " 10 x 10:00", design + " 10 10 24:00",
          design + " 10 10 10:60", design + " 99999 10 10:00", std::string("'/nonexistent' 10 10 10:00")}) {
        const ToolRun run = FaceRender(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_NE(run.err, "") << args;
    }
}

TEST(FaceRender, EmptyClient) {
    const ToolRun run = FaceRender(DesignFile(Design(Pattern::Pentagon)) + " 0 0 12:00");
    ASSERT_EQ(run.status, 0);
    // No pixels is still a success, with the header alone as output.
    EXPECT_EQ(run.out, "P6\n0 0\n255\n");
}

}  // namespace
}  // namespace sorika
