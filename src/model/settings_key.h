// The key the settings store speaks to: a small model of one registry key.
//
// A hive opens a key, creating it when it does not exist, for reading or for
// writing.  A key answers queries into a caller's buffer and takes typed
// values; closing a key that was written to commits the writes.  The value
// types are the registry's numbers, and a value is its type plus its bytes,
// exactly as the registry keeps them, so a backend over the real registry
// and the Linux key file store the same things.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace sorika {

// Registry value types.  Any other number is a valid type too: it is stored
// and given back unchanged.
using RegType = std::uint32_t;
constexpr RegType kRegNone = 0;
constexpr RegType kRegSz = 1;
constexpr RegType kRegExpandSz = 2;
constexpr RegType kRegBinary = 3;
constexpr RegType kRegDword = 4;
constexpr RegType kRegMultiSz = 7;

// The clock's key below HKEY_CURRENT_USER.
constexpr std::string_view kSettingsSubkey = "Software\\VORANTIK\\SORIKA";
constexpr std::string_view kCurrentUserRoot = "HKEY_CURRENT_USER";

enum class KeyAccess { Read, Write };

class SettingsKey {
public:
    virtual ~SettingsKey() = default;

    // Copies the bytes of value `name` (names compare without regard to
    // ASCII case, as in the registry) into `buffer` when they fit in `size`
    // bytes.  On success `size` becomes the stored size and the bytes past
    // it are left as they were.  Fails when the value does not exist, and
    // when it is larger than `size`: then `size` becomes the stored size and
    // `buffer` is not touched.  The stored type is reported through `type`
    // when it is given, and is not otherwise looked at.
    virtual bool Query(std::string_view name, void* buffer, std::uint32_t& size, RegType* type = nullptr) = 0;

    // Stores value `name` as `type` with the `size` bytes at `data`,
    // replacing any value of that name.  Fails on a key opened for reading.
    virtual bool Set(std::string_view name, RegType type, const void* data, std::uint32_t size) = 0;

    // Ends the use of the key.  A key that was written to commits its writes
    // here, all at once or not at all; false when they could not be
    // committed (the stored values are then the older ones).  Closing twice
    // does nothing more.  A key that is destroyed unclosed is closed.
    virtual bool Close() = 0;
};

class SettingsHive {
public:
    virtual ~SettingsHive() = default;

    // Opens `subkey` of HKEY_CURRENT_USER, creating it when it does not
    // exist.  Null when the key can be neither opened nor created.
    virtual std::unique_ptr<SettingsKey> CreateKey(std::string_view subkey, KeyAccess access) = 0;
};

}  // namespace sorika
