#include "platform/win32/win32_common_dialogs.h"

#include <algorithm>
#include <cwchar>

#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_text.h"

namespace sorika::win32 {
namespace {

// The chooser writes the custom colours straight into the clock's array.
static_assert(sizeof(::COLORREF) == sizeof(sorika::COLORREF));

constexpr DWORD kSaveFlags = OFN_ENABLESIZING | OFN_NOREADONLYRETURN | OFN_EXTENSIONDIFFERENT;
constexpr DWORD kOpenFlags = kSaveFlags | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
static_assert(kSaveFlags == 0x00808400 && kOpenFlags == 0x00809404);

}  // namespace

void FillFileDialogRecord(FileDialogRecord& record, HWND owner, HINSTANCE instance,
                          const FileDialogRequest& request) {
    // One entry: the pattern shown as its own description, an empty pattern
    // and the end of the list (the string's own NUL is the third).
    record.filter = Utf8ToWide(request.filter);
    record.filter.append(2, L'\0');
    record.defaultExtension = Utf8ToWide(request.defaultSuffix);
    const std::wstring start = Utf8ToWide(request.filter);
    std::wmemset(record.file, L'\0', MAX_PATH);
    std::wmemcpy(record.file, start.data(), std::min<std::size_t>(start.size(), MAX_PATH - 1));

    record.ofn = OPENFILENAMEW{};
    // The form without the fields added after Windows 2000 (76 bytes in a
    // 32-bit program).
    record.ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    record.ofn.hwndOwner = owner;
    record.ofn.hInstance = instance;
    record.ofn.lpstrFilter = record.filter.c_str();
    record.ofn.lpstrFile = record.file;
    record.ofn.nMaxFile = MAX_PATH;
    record.ofn.lpstrDefExt = record.defaultExtension.c_str();
    record.ofn.Flags = request.kind == FileDialogKind::Save ? kSaveFlags : kOpenFlags;
}

std::optional<COLORREF> Win32ColourChooser::ChooseColour(DialogHost& owner, COLORREF initial,
                                                         COLORREF (&custom)[kCustomColourCount]) {
    CHOOSECOLORA chooser{};
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = DialogWindow(owner);
    // The field is typed as a window, but holds the instance (no template).
    chooser.hInstance = reinterpret_cast<HWND>(instance_);
    chooser.rgbResult = initial;
    chooser.lpCustColors = reinterpret_cast<::COLORREF*>(custom);
    chooser.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!::ChooseColorA(&chooser)) return std::nullopt;
    return static_cast<COLORREF>(chooser.rgbResult);
}

std::optional<std::string> Win32FileDialogs::ChooseFile(DialogHost& owner, const FileDialogRequest& request) {
    FileDialogRecord record;
    FillFileDialogRecord(record, DialogWindow(owner), instance_, request);
    const BOOL chosen = request.kind == FileDialogKind::Save ? ::GetSaveFileNameW(&record.ofn)
                                                             : ::GetOpenFileNameW(&record.ofn);
    if (!chosen) return std::nullopt;
    std::string path;
    if (!WideToCodePagePath(record.file, path) || path.empty()) return std::nullopt;
    return path;
}

}  // namespace sorika::win32
