// Win32 backend: the file system under the design files, through the ANSI
// file functions (paths are bytes of the system's 8-bit code page).
//
// - reading opens with CreateFileA (others may read too) and takes only
//   files on a disk (GetFileType): a folder, a device, a pipe or a console
//   is refused;
// - a file is saved whole or not at all: its bytes go to a new file in the
//   same folder, opened with no sharing (so the save holds it), flushed,
//   then put over the target with MoveFileExA (replace, write through);
// - temporary files nobody holds any more are the ones DeleteFileA can
//   remove: one still open in some clock refuses it.
#pragma once

#include "platform/reg_file_layer.h"

namespace sorika::win32 {

RegFileLayer& Win32FileLayer();

}  // namespace sorika::win32
