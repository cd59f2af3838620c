#pragma once

namespace platform {

// One raster of a picture, made at build time by bake_pictures: `width` x
// `height` pixels of QImage::Format_ARGB32_Premultiplied, rows without gaps,
// for the screen pixel ratio `scale` / 100.
struct BakedPicture {
    const char* name;
    int scale;
    int width;
    int height;
    const char* pixels;
};

// Generated (baked_pictures.cpp in the build folder).
extern const BakedPicture kBakedPictures[];
extern const int kBakedPictureCount;

}  // namespace platform
