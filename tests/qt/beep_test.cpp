// The beep where no sound can be played (no sound server, no sound card,
// as on the machines the tests run on): it falls back to the display's bell
// and writes nothing on standard error, however often it sounds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/qt/qt_services.h"

namespace {

// What the process writes on standard error while `run` runs.
template <typename Run>
std::string StandardErrorOf(Run run) {
    std::fflush(stderr);
    std::FILE* capture = std::tmpfile();
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(::fileno(capture), STDERR_FILENO);
    run();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string text;
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;)
        text.push_back(static_cast<char>(c));
    std::fclose(capture);
    return text;
}

}  // namespace

TEST(QtBeeper, SaysNothingOnStandardErrorWithoutSound) {
    sorika::qt::QtBeeper beeper;
    EXPECT_EQ(StandardErrorOf([&] { beeper.InformationBeep(); }), "") << "the first beep";
    EXPECT_EQ(StandardErrorOf([&] { beeper.InformationBeep(); }), "") << "a later beep";
    sorika::qt::QtBeeper another;
    EXPECT_EQ(StandardErrorOf([&] { another.InformationBeep(); }), "") << "another beeper's";
}
