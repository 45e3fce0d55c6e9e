// Win32 backend: the system's colour chooser and file dialogs (comdlg32).
//
// - ColourChooser: ChooseColorA over the design dialog, opened full (the
//   custom colour part shown) at the colour given, the sixteen custom
//   colours read and changed by the chooser in the clock's own array;
// - FileDialogs: GetSaveFileNameW / GetOpenFileNameW over the design
//   dialog with the one filter, a 260-character name buffer that starts as
//   the filter, the default extension, no title, no initial folder and no
//   question before replacing a file.  The chosen name comes back in the
//   system's 8-bit code page, the form the file functions take; a name with
//   a character that has no exact form there is refused (as a cancel), since
//   the nearest bytes would name another file.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <string>

#include "platform/colour_chooser.h"
#include "platform/file_dialog.h"

namespace sorika::win32 {

// The file dialog's record and the buffers it points into (so neither
// copied nor moved).
struct FileDialogRecord {
    FileDialogRecord() = default;
    FileDialogRecord(const FileDialogRecord&) = delete;
    FileDialogRecord& operator=(const FileDialogRecord&) = delete;

    OPENFILENAMEW ofn{};
    std::wstring filter;
    std::wstring defaultExtension;
    wchar_t file[MAX_PATH]{};
};

// Fills `record` afresh for one dialog owned by `owner`.
void FillFileDialogRecord(FileDialogRecord& record, HWND owner, HINSTANCE instance,
                          const FileDialogRequest& request);

class Win32ColourChooser final : public ColourChooser {
public:
    explicit Win32ColourChooser(HINSTANCE instance) : instance_(instance) {}
    std::optional<COLORREF> ChooseColour(DialogHost& owner, COLORREF initial,
                                         COLORREF (&custom)[kCustomColourCount]) override;

private:
    HINSTANCE instance_;
};

class Win32FileDialogs final : public FileDialogs {
public:
    explicit Win32FileDialogs(HINSTANCE instance) : instance_(instance) {}
    std::optional<std::string> ChooseFile(DialogHost& owner, const FileDialogRequest& request) override;

private:
    HINSTANCE instance_;
};

}  // namespace sorika::win32
