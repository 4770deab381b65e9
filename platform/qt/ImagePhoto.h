#pragma once
#include <memory>
#include <string>

#include "platform/Photo.h"

namespace vorn {

// A photograph read by the toolkit's image readers (JPEG, PNG, BMP, GIF and the
// other formats it has), or why it could not be.
struct ImagePhotoOpening {
    std::shared_ptr<const Photo> photo;
    std::string error;  // set when photo is null
};

// Decodes the whole image once and keeps that one copy (no second copy in another
// pixel layout), with halved copies for views that show it smaller. Refuses an
// image larger than a gigabyte of pixels before decoding it.
ImagePhotoOpening openImagePhoto(const std::string& path);

}  // namespace vorn
