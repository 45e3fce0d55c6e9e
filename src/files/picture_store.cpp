#include "files/picture_store.h"

#include <algorithm>
#include <string>

namespace sorika {

int LoadPicture(PictureStore& store, const char* path, DesignRecord& design, BitmapError* why) {
    BitmapResult read = ReadBitmapFile(path);
    if (why != nullptr) *why = read.error;
    if (!read.ok()) return 0;
    store.Replace(std::move(read.image));
    design.pattern = Pattern::Bitmap;
    return 1;
}

int LoadPicture(PictureStore& store, ClockSettings& settings, BitmapError* why) {
    // BmpFile comes from outside (the settings key, a design file, a drop):
    // it need not be terminated, so never read past its 260 bytes.
    const char* begin = settings.BmpFile;
    const char* end = begin + sizeof settings.BmpFile;
    const std::string path(begin, std::find(begin, end, '\0'));
    return LoadPicture(store, path.c_str(), settings.Design, why);
}

}  // namespace sorika
