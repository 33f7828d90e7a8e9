// Image decoding and encoding through SDL_image; pixel access for probes and fixtures.
#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/base/atomic_file.h"
#include "engine/base/log.h"

namespace engine {

namespace {

// Copies any SDL surface into tightly packed RGBA bytes.
bool copySurface(SDL_Surface* source, int& width, int& height, std::vector<uint8_t>& pixels) {
    // Converting first lets one copy loop serve every source format; RGBA32 means the bytes R, G,
    // B, A in that order on any endianness. A failed conversion returns before width, height or
    // pixels are touched.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    width = rgba->w;
    height = rgba->h;
    pixels.resize(static_cast<size_t>(width) * height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < height; ++y) {
        // Rows go one at a time because SDL may pad them, while the image's own rows have no gaps.
        // With width 3 and pitch 16, row 2 is read from byte 32 and written at byte 24.
        std::memcpy(pixels.data() + static_cast<size_t>(y) * width * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// An SDL stream that appends to (and seeks within) a std::string, for encoding into memory.
SDL_RWops* openGrowingBuffer(std::string& bytes) {
    // The stream keeps only a pointer to `bytes`, so the string must stay alive and in place until
    // close. The callbacks are captureless lambdas, as SDL takes plain function pointers; their
    // state travels in data1 and data2.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->hidden.unknown.data2 = new Sint64(0);  // the position
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        auto* text = static_cast<std::string*>(self->hidden.unknown.data1);
        auto* position = static_cast<Sint64*>(self->hidden.unknown.data2);
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? *position : static_cast<Sint64>(text->size());
        // SDL_SetError returns -1, the failure value of a seek, and the position stays put.
        // Seeking past the end is allowed; the next write fills the gap.
        if (base + offset < 0) return SDL_SetError("seek before the start");
        *position = base + offset;
        return *position;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* text = static_cast<std::string*>(self->hidden.unknown.data1);
        auto* position = static_cast<Sint64*>(self->hidden.unknown.data2);
        const size_t n = size * count;
        const size_t at = static_cast<size_t>(*position);
        // Growing only when the write ends past the current size keeps later bytes when the
        // encoder seeks back to overwrite. With 10 bytes held and position 8, writing 4 resizes to
        // 12; any gap becomes zeros.
        if (text->size() < at + n) text->resize(at + n);
        std::memcpy(text->data() + at, data, n);
        *position += static_cast<Sint64>(n);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        // Close frees the position and the stream but leaves the string, which belongs to the
        // caller.
        delete static_cast<Sint64*>(self->hidden.unknown.data2);
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

void ensureImageLibrary() {
    static bool started = false;
    if (!started) {
        IMG_Init(IMG_INIT_PNG);
        started = true;
    }
}

}  // namespace

// Negative sizes become 0, so Image(-3, 5) is a 0 x 5 image with no pixels, and isEmpty() is true.
Image::Image(int width, int height, Pixel fill) : width_(std::max(0, width)), height_(std::max(0, height)) {
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    fillRect(0, 0, width_, height_, fill);
}

bool Image::loadFromFile(const std::string& path, std::string* error) {
    ensureImageLibrary();
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        if (error) *error = path + ": cannot decode image (" + IMG_GetError() + ")";
        return false;
    }
    bool ok = copySurface(surface, width_, height_, pixels_);
    SDL_FreeSurface(surface);
    if (!ok && error) *error = path + ": cannot convert image to RGBA";
    return ok;
}

bool Image::loadFromMemory(const void* data, size_t size, const std::string& nameForErrors, std::string* error) {
    ensureImageLibrary();
    if (!data || size == 0) {
        if (error) *error = nameForErrors + ": no image data";
        return false;
    }
    // The stream reads `data` in place; it need only last for this call, since copySurface makes
    // the image's own copy.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 hands the stream to SDL_image, which closes it on success and failure alike.
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        if (error) *error = nameForErrors + ": cannot decode image (" + IMG_GetError() + ")";
        return false;
    }
    bool ok = copySurface(surface, width_, height_, pixels_);
    SDL_FreeSurface(surface);
    if (!ok && error) *error = nameForErrors + ": cannot convert image to RGBA";
    return ok;
}

bool Image::loadFromSurface(SDL_Surface* surface) {
    return surface && copySurface(surface, width_, height_, pixels_);
}

bool Image::saveToPng(const std::string& path) const {
    ensureImageLibrary();
    if (isEmpty()) {
        ENGINE_LOG_ERROR("%s: cannot write an empty image", path.c_str());
        return false;
    }
    // The surface borrows pixels_ instead of copying, so freeing it leaves them alone. The
    // const_cast is needed because SDL takes a mutable pointer; encoding only reads.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_,
                                                              32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        ENGINE_LOG_ERROR("%s: cannot wrap pixels (%s)", path.c_str(), SDL_GetError());
        return false;
    }
    // Encoded in memory, then written like every other file: atomically, and only over a
    // regular file (a picture asked for at a device's path must not be streamed into it).
    std::string png;
    SDL_RWops* out = openGrowingBuffer(png);
    // The 1 makes the encoder close the stream, so `png` is complete and no longer referenced
    // afterwards.
    const int rc = out ? IMG_SavePNG_RW(surface, out, 1) : -1;
    SDL_FreeSurface(surface);
    if (rc != 0) {
        ENGINE_LOG_ERROR("%s: cannot encode PNG (%s)", path.c_str(), IMG_GetError());
        return false;
    }
    std::string why;
    if (!writeOutputFile(path, png, 0644, &why)) {
        ENGINE_LOG_ERROR("cannot write PNG: %s", why.c_str());
        return false;
    }
    return true;
}

Pixel Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Four bytes per pixel, row by row: in an image 10 wide, pixel (3, 2) starts at (2 * 10 + 3) *
    // 4 = 92.
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Pixel c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::fillRect(int x, int y, int w, int h, Pixel c) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    // Clipping to the image keeps the loops short; x = -2 with w = 5 fills columns 0 to 2. A zero
    // or negative size fills nothing.
    int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) setPixel(xx, yy, c);
}

Image Image::toGrayscale() const {
    Image out = *this;
    for (size_t i = 0; i + 3 < out.pixels_.size(); i += 4) {
        uint8_t* p = out.pixels_.data() + i;
        // Rec. 601 luma, the weights grey-out shaders use.
        int luma = (299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000;
        // The weights sum to 1000 and the added 500 rounds to nearest: pure red gives 76745 / 1000
        // = 76, white exactly 255. p[3], the alpha, is left as copied.
        p[0] = p[1] = p[2] = static_cast<uint8_t>(std::min(255, luma));
    }
    return out;
}

}  // namespace engine
