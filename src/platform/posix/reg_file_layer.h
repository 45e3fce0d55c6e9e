// The process's real file system, through POSIX calls: the layer under the
// Linux program's settings key file and its design files.
#pragma once

#include "platform/reg_file_layer.h"

namespace sorika {

RegFileLayer& PosixFileLayer();

}  // namespace sorika
