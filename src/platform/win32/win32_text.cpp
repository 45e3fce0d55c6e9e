/*
 * Converts in two system calls, one that measures and one that fills a string of exactly that
 * size, with no NUL counted. The UTF-8 and UTF-16 functions give an empty string on failure, while
 * the path function reports it in its result.
 */
#include "platform/win32/win32_text.h"

#include <climits>

namespace sorika::win32 {

std::wstring Utf8ToWide(std::string_view text) {
    // The system takes lengths as int and treats zero as an error.
    if (text.empty() || text.size() > INT_MAX) return {};
    const int size = static_cast<int>(text.size());
    const int wide = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    if (wide <= 0) return {};
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), wide);
    return out;
}

std::string WideToUtf8(std::wstring_view text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int size = static_cast<int>(text.size());
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string out(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), bytes, nullptr, nullptr);
    return out;
}

bool WideToCodePagePath(std::wstring_view path, std::string& bytes) {
    bytes.clear();
    if (path.empty()) return true;
    if (path.size() > INT_MAX) return false;
    const int size = static_cast<int>(path.size());
    BOOL lossy = FALSE;
    const int n =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), size, nullptr, 0, nullptr, &lossy);
    // Without WC_NO_BEST_FIT_CHARS a similar letter could be substituted without setting `lossy`,
    // and the path would silently name another file.
    if (n <= 0 || lossy) return false;
    bytes.assign(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), size, bytes.data(), n, nullptr, &lossy);
    return !lossy;
}

}  // namespace sorika::win32
