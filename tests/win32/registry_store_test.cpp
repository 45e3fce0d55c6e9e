// The settings store over the real registry (Wine's, in the build tree's
// prefix): the values' types and sizes as written, and what stored values of
// other sizes and types load as.  Each test works in a key of its own below
// HKEY_CURRENT_USER\Software\VORANTIK, removed afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/settings_store.h"
#include "platform/win32/win32_settings.h"

namespace sorika {
namespace {

// The clock's key moved to a test key: everything else as the registry has it.
class TestKeyHive final : public SettingsHive {
public:
    // The name is taken from the running test, so a hive has to be made inside one. Deleting the
    // key first clears what an interrupted run with the same process id may have left; a key that
    // is not there is no problem.
    TestKeyHive()
        : subkey_("Software\\VORANTIK\\SORIKA-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        ::RegDeleteKeyA(HKEY_CURRENT_USER, subkey_.c_str());
    }
    ~TestKeyHive() override { ::RegDeleteKeyA(HKEY_CURRENT_USER, subkey_.c_str()); }

    std::unique_ptr<SettingsKey> CreateKey(std::string_view, KeyAccess access) override {
        // The name asked for is ignored, so the store's fixed key leads to the test's own; the
        // access is passed on.
        return registry_.CreateKey(subkey_, access);
    }

    // Writes past the store, straight into the registry, so a test can plant types and sizes that
    // SaveSettings would not produce. The key is created if needed.
    void Put(const char* name, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, subkey_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                    &key, nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
        ::RegCloseKey(key);
    }

    // The stored type and bytes of a value; false when it is missing.
    bool Get(const char* name, DWORD& type, std::vector<BYTE>& bytes) {
        HKEY key = nullptr;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, subkey_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        DWORD size = 0;
        // The first query has no buffer and only asks for the size; the second fetches the bytes
        // into a vector of that size.
        bool ok = ::RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
        bytes.assign(size, 0);
        ok = ok && ::RegQueryValueExA(key, name, nullptr, &type, bytes.data(), &size) == ERROR_SUCCESS;
        bytes.resize(size);
        ::RegCloseKey(key);
        return ok;
    }

private:
    std::string subkey_;
    win32::RegistryHive registry_;
};

ClockSettings Load(SettingsHive& hive) {
    ClockSettings s;
    // A field left unset would show as 0xCCCCCCCC, which is -858993460 as a 32-bit int, instead of
    // passing as a zero.
    std::memset(&s, 0xCC, sizeof s);  // every byte must be set
    LoadSettings(s, hive, ClassicWindowsEnvironment(1280));
    return s;
}

TEST(RegistryStore, SaveWritesTheThirteenValuesWithTheirTypesAndSizes) {
    TestKeyHive hive;
    // The key is still empty here, so these are the defaults.
    ClockSettings s = Load(hive);
    s.OldX = -5;
    s.FrameFlag = 1;
    std::strcpy(s.BmpFile, "C:\\pics\\dial.bmp");
    s.Design.reserved[1] = 0x5A;
    // Position and size come from the rectangle: NowX is its left edge, 100, and height is 270 -
    // 200 = 70, as checked below.
    SaveSettings(s, Rect{100, 200, 160, 270}, hive);

    struct Expected {
        const char* name;
        DWORD type;
        DWORD size;
    };
    // BmpFile is stored as text and not as the whole buffer: 16 characters and the NUL make 17
    // bytes.
    const Expected values[] = {
        {"OldX", REG_DWORD, 4},         {"OldY", REG_DWORD, 4},        {"NowX", REG_DWORD, 4},
        {"NowY", REG_DWORD, 4},         {"width", REG_DWORD, 4},       {"height", REG_DWORD, 4},
        {"FrameFlag", REG_DWORD, 4},    {"TopMostFlag", REG_DWORD, 4}, {"YokeFlag", REG_DWORD, 4},
        {"CustColors", REG_BINARY, 64}, {"Design", REG_BINARY, 36},    {"Alarm", REG_BINARY, 24},
        {"BmpFile", REG_SZ, 17},
    };
    for (const Expected& e : values) {
        DWORD type = 0;
        std::vector<BYTE> bytes;
        ASSERT_TRUE(hive.Get(e.name, type, bytes)) << e.name;
        EXPECT_EQ(type, e.type) << e.name;
        EXPECT_EQ(bytes.size(), e.size) << e.name;
    }
    const ClockSettings back = Load(hive);
    // A negative number survives the unsigned REG_DWORD because its 32 bits are kept as they are.
    EXPECT_EQ(back.OldX, -5);
    EXPECT_EQ(back.NowX, 100);
    EXPECT_EQ(back.height, 70);
    EXPECT_STREQ(back.BmpFile, "C:\\pics\\dial.bmp");
    EXPECT_EQ(0, std::memcmp(&back.Design, &s.Design, sizeof s.Design));
}

TEST(RegistryStore, AnEmptyPathIsStoredAsOneNul) {
    TestKeyHive hive;
    ClockSettings s = Load(hive);
    s.BmpFile[0] = '\0';
    SaveSettings(s, Rect{}, hive);
    DWORD type = 0;
    std::vector<BYTE> bytes;
    ASSERT_TRUE(hive.Get("BmpFile", type, bytes));
    // The braces make a vector of one zero byte, not an empty one.
    EXPECT_EQ(bytes, std::vector<BYTE>{0});
}

TEST(RegistryStore, StoredSizesAndTypesLoadAsTheRulesSay) {
    TestKeyHive hive;
    // The record has 36 bytes. Its first bytes differ from zero, so a partly loaded value could be
    // told from the default design.
    const BYTE design40[40] = {1, 2, 3};
    hive.Put("Design", REG_BINARY, design40, sizeof design40);  // too large: the default design
    // Load fills the settings with 0xCC first, so getting exactly 0x1234 shows that the upper 16
    // bits were cleared.
    const WORD shortNowY = 0x1234;
    hive.Put("NowY", REG_DWORD, &shortNowY, sizeof shortNowY);  // fills the low 16 bits
    const DWORD flag = 1;
    hive.Put("FrameFlag", REG_BINARY, &flag, sizeof flag);  // any type loads
    // With its NUL this is 301 bytes; it has to load as an empty path, not as a shortened one.
    const std::string longPath(300, 'a');
    hive.Put("BmpFile", REG_SZ, longPath.c_str(), static_cast<DWORD>(longPath.size() + 1));
    // A regular value among the odd ones, to show that they do not stop the rest from loading.
    const DWORD oldX = 42;
    hive.Put("OldX", REG_DWORD, &oldX, sizeof oldX);

    const ClockSettings s = Load(hive);
    const DesignRecord defaults = DefaultDesign(ClassicWindowsEnvironment(1280));
    EXPECT_EQ(0, std::memcmp(&s.Design, &defaults, sizeof defaults));
    EXPECT_EQ(s.NowY, 0x1234);
    EXPECT_EQ(s.FrameFlag, 1);
    EXPECT_STREQ(s.BmpFile, "");
    EXPECT_EQ(s.OldX, 42);
    // OldY and NowX were not stored, so they show defaults; NowX follows from the width given in
    // Load, 1280 - 48 = 1232.
    EXPECT_EQ(s.OldY, 0);
    EXPECT_EQ(s.NowX, 1280 - 48);
}

TEST(RegistryStore, AQueryTooSmallReportsTheSizeAndLeavesTheBuffer) {
    TestKeyHive hive;
    const BYTE data[40] = {7};
    hive.Put("Design", REG_BINARY, data, sizeof data);
    // Declared after the hive, so it is destroyed before the hive deletes the registry key.
    auto key = hive.CreateKey(kSettingsSubkey, KeyAccess::Read);
    ASSERT_NE(key, nullptr);
    BYTE buffer[36];
    std::memset(buffer, 0xAA, sizeof buffer);
    // Goes in as the buffer's room, 36, and comes back as the stored size, 40. The type is
    // reported as well, although the query fails.
    std::uint32_t size = sizeof buffer;
    RegType type = 0;
    EXPECT_FALSE(key->Query("Design", buffer, size, &type));
    EXPECT_EQ(size, 40u);
    EXPECT_EQ(type, kRegBinary);
    // Untouched filler shows that not even the 36 bytes that would fit were copied.
    for (BYTE b : buffer)
        ASSERT_EQ(b, 0xAA);
    EXPECT_FALSE(key->Set("Design", kRegBinary, data, 4)) << "a key opened for reading takes no values";
}

}  // namespace
}  // namespace sorika
