// The layout of a baked image, shared by the build step that writes it
// (ui/resources/bake_images) and the window that reads it (resource_images): its
// width and height as 32-bit numbers, then its rows of pixels in
// kBakedImageFormat, all in the machine's byte order.
#pragma once

#include <QImage>

#include <cstdint>

struct BakedImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

inline constexpr QImage::Format kBakedImageFormat = QImage::Format_ARGB32_Premultiplied;
inline constexpr int kBakedImageBytesPerPixel = 4;
