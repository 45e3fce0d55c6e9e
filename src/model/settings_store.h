// The settings store: the whole ClockSettings as thirteen values of the key
// HKEY_CURRENT_USER\Software\VORANTIK\SORIKA.
//
//   value        type        bytes    default                      read  written
//   OldX         REG_DWORD   4        0                            1     1
//   OldY         REG_DWORD   4        0                            2     2
//   NowX         REG_DWORD   4        primary screen width - 48    3     3
//   NowY         REG_DWORD   4        0                            4     4
//   width        REG_DWORD   4        48                           5     5
//   height       REG_DWORD   4        48                           6     6
//   TopMostFlag  REG_DWORD   4        0                            7     8
//   FrameFlag    REG_DWORD   4        0                            8     7
//   YokeFlag     REG_DWORD   4        0                            9     9
//   CustColors   REG_BINARY  64       16 x black                   10    10
//   BmpFile      REG_SZ      len + 1  empty                        11    13
//   Design       REG_BINARY  36       DefaultDesign()              12    11
//   Alarm        REG_BINARY  24       all zero: 00:00, once, off   13    12
//
// Each value is read straight into its field with the field's size as the
// buffer size.  A value that is missing or larger than its field gives that
// field its default; any other value is taken as it is, whatever its stored
// type, and a shorter one fills only the field's leading bytes.  A BmpFile of
// all 260 bytes without a NUL is cut to its first 259.
//
// The app calls, at start and when the clock closes:
//
//   RegFileHive hive(UserSettingsFilePath(), PosixFileLayer());  // platform/posix/reg_file_key.h
//   LoadSettings(clock.settings, hive, environment);
//   ...
//   SaveSettings(clock.settings, window.GetWindowRect(), hive);
//
// Neither reports anything: a key that cannot be opened gives every default
// on load and writes nothing on save; a failed write keeps the older values.
#pragma once

#include <cstdint>

#include "model/geometry.h"
#include "model/records.h"
#include "model/settings_key.h"
#include "model/system_colours.h"

namespace sorika {

// What the defaults need from the window system.
class SettingsEnvironment {
public:
    virtual ~SettingsEnvironment() = default;
    // The primary screen's width in pixels (SM_CXSCREEN).
    virtual int PrimaryScreenWidth() const = 0;
    // The user's colour of this system colour now (GetSysColor).
    virtual COLORREF SystemColour(SysColour index) const = 0;
};

// The classic Windows colour scheme on a screen of a given width: for the
// tools and the tests.
class ClassicWindowsEnvironment final : public SettingsEnvironment {
public:
    explicit ClassicWindowsEnvironment(int screenWidth = 1920) : screenWidth_(screenWidth) {}
    int PrimaryScreenWidth() const override { return screenWidth_; }
    COLORREF SystemColour(SysColour index) const override { return ClassicSystemColour(index); }

private:
    int screenWidth_;
};

// The design used when Design cannot be read, from the system colours now.
DesignRecord DefaultDesign(const SettingsEnvironment& environment);

// Fills every field of `settings` from the key or from its default.
void LoadSettings(ClockSettings& settings, SettingsHive& hive, const SettingsEnvironment& environment);

// Writes all thirteen values: NowX, NowY, width and height from `outer`, the
// window's outer rectangle in screen coordinates, sizing frame included;
// everything else from `settings`.
void SaveSettings(const ClockSettings& settings, const Rect& outer, SettingsHive& hive);

}  // namespace sorika
