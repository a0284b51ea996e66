/*
 * Checks an image's shape, then has stb encode it as an 8-bit RGBA PNG, logging each failure.
 */
#include "engine/render/png_writer.h"

#include "engine/core/log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

bool PngWriter::write(const std::string& path, const Image& image) {
    // The encoder reads height rows of width * 4 bytes unchecked, so the buffer must match
    // exactly; widening before multiplying avoids int overflow.
    if (image.is_empty() || image.width > 16384 || image.height > 16384 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        zlog::warn("render", strf("not writing %s: the image is empty or malformed", path.c_str()));
        return false;
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
        zlog::warn("render", strf("cannot write %s", path.c_str()));
        return false;
    }
    return true;
}
