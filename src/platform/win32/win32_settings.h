// Win32 backend: the settings key on the real registry, below
// HKEY_CURRENT_USER, through the registry's 8-bit ("A") functions, so a
// string value holds the system code page's bytes and its stored size is
// its length plus the NUL, as the settings store lays them out.
#pragma once

#include "model/settings_key.h"

namespace sorika::win32 {

class RegistryHive final : public SettingsHive {
public:
    std::unique_ptr<SettingsKey> CreateKey(std::string_view subkey, KeyAccess access) override;
};

}  // namespace sorika::win32
