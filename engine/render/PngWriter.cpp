#include "engine/render/PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace sr {

namespace {
void OnError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// libpng's errors come back here by longjmp. This function holds nothing with a destructor: the
// browser build's exceptions and setjmp may not share one function.
bool WriteImage(png_structp png, png_infop info, FILE* file, int width, int height, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, Z_BEST_SPEED);
    // Measured on the game's screens: no row filter is both the quickest and (at this level)
    // the smallest; trying every filter on every row, the default, costs as much as zlib.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}
}  // namespace

bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height, size_t pitch, bool bottomUp,
              std::string& error) {
    if (!rgba || width <= 0 || height <= 0) {
        error = "no picture";
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        error = "out of memory";
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(rgba + size_t(bottomUp ? height - 1 - y : y) * pitch);
    bool written = WriteImage(png, info, file, width, height, rows.data());
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0 && written) {
        error = "cannot finish the file";
        written = false;
    }
    if (!written) std::remove(path.c_str());
    return written;
}

}  // namespace sr
