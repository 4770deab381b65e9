#pragma once
#include <memory>
#include <string>

#include "platform/Photo.h"

namespace vorn {

// A TIFF opened as a background photograph, or why it could not be.
struct TiffPhotoOpening {
    std::shared_ptr<const Photo> photo;
    std::string error;  // set when photo is null
};

// Opens the first image of a TIFF in any layout libtiff turns into RGBA: 8-bit
// grey, RGB, RGBA and palette images, in strips or tiles, compressed or not.
// Where the file is cut in pieces of moderate size, the photograph keeps the
// file open and decodes only the pieces a redraw shows, holding halved copies
// for views that show it smaller; a file of a few large pieces is decoded once
// into memory. Alpha is kept (straight, not premultiplied). Never crashes or
// hangs on damaged bytes: such a file is refused with the reason.
TiffPhotoOpening openTiffPhoto(const std::string& path);

// True when the file starts as a TIFF does ("II*\0" or "MM\0*", classic or big).
bool looksLikeTiff(const std::string& path);

}  // namespace vorn
