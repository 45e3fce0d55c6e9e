// Win32 backend: text at the boundary.  The core's texts are UTF-8 and the
// window system's are UTF-16, so every text crosses here.  Paths are the
// exception: the core keeps them as bytes of the system's 8-bit code page
// (the picture path in the registry and in design files), which the C
// runtime's file functions take as they are.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace sorika::win32 {

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// The path in the system's 8-bit code page; false when a character of it
// has no exact form there (the bytes would name another file).
bool WideToCodePagePath(std::wstring_view path, std::string& bytes);

}  // namespace sorika::win32
