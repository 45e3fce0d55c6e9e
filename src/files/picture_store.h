// The dial picture: at most one loaded picture for the whole run.
//
// How the rest of the clock uses it:
// - The clock owns one PictureStore, empty at start.
// - RebuildFace, when the design's pattern is Pattern::Bitmap and
//   !store.loaded(), calls LoadPicture(store, settings); on 0 it shows the
//   fall-back message and sets the pattern to "Mono Color".
// - The drop handler fills BmpFile, calls LoadPicture and, when it returns 1,
//   RebuildFace.
// - BuildFace / DrawPattern take store.picture() (null when none) and stretch
//   it over the client area; its width and height are the picture's size.
// - When the clock window is destroyed, Release() frees the picture.
// The store holds an Image (0x00RRGGBB, top-down), which every surface can
// draw from, so loading needs no window.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "files/bmp_reader.h"
#include "model/records.h"
#include "render/image.h"

namespace sorika {

class PictureStore {
public:
    bool loaded() const { return !picture_.empty(); }
    // The loaded picture, or null when none has been loaded.
    const Image* picture() const { return loaded() ? &picture_ : nullptr; }
    int width() const { return picture_.width; }  // 0 when none
    int height() const { return picture_.height; }

    // Counts the changes of the picture, so that a face drawn from an
    // earlier picture at the same address is told apart.
    std::uint64_t generation() const { return generation_; }

    // Puts a decoded picture in place of the one held (an empty image
    // leaves the store empty).
    void Replace(Image picture) {
        picture_ = std::move(picture);
        ++generation_;
    }
    // Frees the picture; the store is empty again.
    void Release() {
        picture_ = Image();
        ++generation_;
    }

private:
    Image picture_;
    std::uint64_t generation_ = 0;
};

// What the picture pattern's fall-back to "Mono Color" tells the user.
constexpr std::string_view kPictureFallbackText =
    "ビットマップが読み込まれていないので、模様を「Mono Color」に設定し直します。";

// Loads the picture file at path into store.  On success the new picture
// replaces the one held, the design's pattern becomes Pattern::Bitmap (0),
// whatever it was, and the result is 1.  On failure nothing changes and the
// result is 0; why, when not null, receives the reason in both cases
// (BitmapError::None on success).  It neither rebuilds nor repaints the face.
int LoadPicture(PictureStore& store, const char* path, DesignRecord& design, BitmapError* why = nullptr);

// The same with the path in settings.BmpFile (read up to its first NUL or its
// 260 bytes, whichever comes first) and settings.Design as the design.
int LoadPicture(PictureStore& store, ClockSettings& settings, BitmapError* why = nullptr);

}  // namespace sorika
