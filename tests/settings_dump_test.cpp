// tools/settings-dump: the fields as the clock loads them, and --save.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "settings_test_support.h"

namespace sorika {
namespace {

using testing::ReadText;
using testing::ScratchDir;
using testing::WriteText;

// Points XDG_CONFIG_HOME at the scratch folder, so the tool works on VORANTIK/SORIKA.reg inside
// it. The arguments go in unquoted and are split by the shell. Standard error is dropped, so the
// result is standard output alone.
std::string RunTool(const ScratchDir& dir, const std::string& arguments, int* status = nullptr) {
    const std::string command = "XDG_CONFIG_HOME='" + dir.path() +
                                "' " SORIKA_TOOL_EMULATOR "'" SORIKA_TOOLS_DIR "/settings-dump' " +
                                arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    std::size_t got;
    // Reads to the end before pclose, or a tool that fills the pipe could wait forever.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    const int rc = ::pclose(pipe);
    // -1 marks an end by a signal, which has no exit status.
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

TEST(SettingsDump, PrintsEveryFieldInOrder) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "VORANTIK");
    WriteText(dir / "VORANTIK/SORIKA.reg",
              "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\VORANTIK\\SORIKA]\n"
              "\"OldX\"=dword:fffffff6\n\"NowY\"=dword:00000014\n\"FrameFlag\"=dword:00000001\n"
              "\"CustColors\"=hex:ff\n\"Alarm\"=hex:07,1e,01,01\n"
              "\"BmpFile\"=hex(1):2f,e9,00,41,00\n");
    // fffffff6 is -10 as a signed number. NowX is not stored, so it is 1000 - 48 = 952. The short
    // CustColors and Alarm are filled with zeros to 64 and 24 bytes. BmpFile stops at its first
    // NUL, so the 41 after it is not printed.
    EXPECT_EQ(RunTool(dir, "--screen-width 1000"),
              "OldX=-10\nOldY=0\nNowX=952\nNowY=20\nwidth=48\nheight=48\n"
              "TopMostFlag=0\nFrameFlag=1\nYokeFlag=0\n"
              "CustColors=ff" +
                  std::string(126, '0') +
                  "\n"
                  "Design=d4d0c800ffffff000a246a003a6ea5000000000000000000000000000000000100000000\n"
                  "Alarm=071e0101" +
                  std::string(40, '0') +
                  "\n"
                  "BmpFile=2fe9\n");
}

TEST(SettingsDump, SaveWritesTheThirteenValuesFromTheLoadedOnes) {
    ScratchDir dir;
    const std::string first = RunTool(dir, "--save");
    EXPECT_NE(first.find("NowX=1872\n"), std::string::npos);
    const std::string text = ReadText(dir / "VORANTIK/SORIKA.reg");
    for (const char* name : {"OldX", "OldY", "NowX", "NowY", "width", "height", "TopMostFlag", "FrameFlag",
                             "YokeFlag", "CustColors", "BmpFile", "Design", "Alarm"})
        EXPECT_NE(text.find(std::string("\"").append(name).append("\"=")), std::string::npos) << name;
    // The default 1920 - 48 = 1872 is 0x750.
    EXPECT_NE(text.find("\"NowX\"=dword:00000750"), std::string::npos);
    // The saved NowX now wins over another screen width's default.
    EXPECT_EQ(RunTool(dir, "--screen-width 800"), first);
}

TEST(SettingsDump, RefusesUnknownArguments) {
    ScratchDir dir;
    int status = 0;
    // A missing number, a number with text after it, and an unknown option.
    for (const char* arguments : {"--screen-width", "--screen-width 12x", "--bogus"}) {
        EXPECT_EQ(RunTool(dir, arguments, &status), "") << arguments;
        EXPECT_EQ(status, 2) << arguments;
    }
    // Bad arguments must be refused before anything is created.
    EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
}  // namespace sorika
