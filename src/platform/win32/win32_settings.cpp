#include "platform/win32/win32_settings.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace sorika::win32 {
namespace {

class RegistryKey final : public SettingsKey {
public:
    RegistryKey(HKEY key, KeyAccess access) : key_(key), access_(access) {}
    ~RegistryKey() override { Close(); }

    bool Query(std::string_view name, void* buffer, std::uint32_t& size, RegType* type) override {
        if (key_ == nullptr) return false;
        const std::string n(name);
        // Read through a buffer of its own, so a value too large for the
        // caller's leaves the caller's bytes untouched (the registry leaves a
        // buffer undefined then).  A first call sizes it; an 8-bit string's
        // size may be over-estimated there, never under.
        DWORD bound = 0;
        DWORD storedType = 0;
        if (::RegQueryValueExA(key_, n.c_str(), nullptr, &storedType, nullptr, &bound) != ERROR_SUCCESS)
            return false;
        std::vector<BYTE> bytes(std::max<DWORD>(bound, 1));
        DWORD stored = static_cast<DWORD>(bytes.size());
        if (::RegQueryValueExA(key_, n.c_str(), nullptr, &storedType, bytes.data(), &stored) != ERROR_SUCCESS)
            return false;
        if (type != nullptr) *type = storedType;
        if (stored > size) {
            size = stored;
            return false;
        }
        if (stored > 0) std::memcpy(buffer, bytes.data(), stored);
        size = stored;
        return true;
    }

    bool Set(std::string_view name, RegType type, const void* data, std::uint32_t size) override {
        if (key_ == nullptr || access_ != KeyAccess::Write) return false;
        const std::string n(name);
        return ::RegSetValueExA(key_, n.c_str(), 0, type, static_cast<const BYTE*>(data), size) ==
               ERROR_SUCCESS;
    }

    bool Close() override {
        if (key_ == nullptr) return committed_;
        // The registry commits each write as it is made; closing flushes
        // nothing that could fail on its own.
        committed_ = ::RegCloseKey(key_) == ERROR_SUCCESS;
        key_ = nullptr;
        return committed_;
    }

private:
    HKEY key_;
    KeyAccess access_;
    bool committed_ = false;
};

}  // namespace

std::unique_ptr<SettingsKey> RegistryHive::CreateKey(std::string_view subkey, KeyAccess access) {
    const std::string path(subkey);
    char noClass[] = "";
    HKEY key = nullptr;
    const REGSAM rights = access == KeyAccess::Write ? KEY_WRITE : KEY_READ;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, noClass, REG_OPTION_NON_VOLATILE, rights,
                          nullptr, &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return std::make_unique<RegistryKey>(key, access);
}

}  // namespace sorika::win32
