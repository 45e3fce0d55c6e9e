// The platform's file dialogs: a file to write, or an existing file to read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dialogs.h"

namespace sorika {

enum class FileDialogKind {
    Save,  // any name; an existing file is chosen without asking
    Open,  // an existing file only
};

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    // The one filter offered, a file name pattern ("*.srk"), shown as it is.
    std::string_view filter;
    // Appended (after a dot) to a name typed without an extension.
    std::string_view defaultSuffix;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // Runs modally over `owner`, which it belongs to.  The chosen path as
    // the file system's bytes, or none when the user cancelled (or the
    // dialog could not be shown).
    virtual std::optional<std::string> ChooseFile(DialogHost& owner, const FileDialogRequest& request) = 0;
};

}  // namespace sorika
