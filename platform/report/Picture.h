#pragma once
// Pictures handed to reports as bytes: the format is told by the signature
// and the size read from the header before anything is decoded, so that
// bytes of another kind (or a picture too large to draw) are refused early.
#include <string_view>

namespace report {

enum class TPictureFormat { None, Png, Jpeg, Bmp };

// The format and size (pixels) of the picture in `data`; None when the
// bytes are no PNG, JPEG or BMP, or their size is zero or above 16384 on a
// side or 64 million pixels.
TPictureFormat PictureInfo(std::string_view data, int* width = nullptr, int* height = nullptr);
inline bool IsPicture(std::string_view data) { return PictureInfo(data) != TPictureFormat::None; }

}  // namespace report
