// Image: a block of 8-bit RGBA pixels with straight alpha, row 0 at the top. Textures are made from
// images, screenshots are read back into them, and tests use them to probe and to write fixtures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Pixel fill = {});

    // Decodes a PNG (or any format SDL_image reads) from a file or from memory. On failure the image
    // stays empty and `error` (when given) receives "<name>: <problem>".
    bool loadFromFile(const std::string& path, std::string* error = nullptr);
    bool loadFromMemory(const void* data, size_t size, const std::string& nameForErrors,
                        std::string* error = nullptr);
    // Copies an SDL surface of any pixel format.
    bool loadFromSurface(SDL_Surface* surface);
    // Writes a PNG; false (and an error line in the log) when the file cannot be written.
    bool saveToPng(const std::string& path) const;

    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    // Out-of-range reads give a transparent black pixel; out-of-range writes are ignored.
    Pixel getPixel(int x, int y) const;
    void setPixel(int x, int y, Pixel p);
    void fillRect(int x, int y, int w, int h, Pixel p);

    // Tightly packed RGBA rows, top row first.
    const uint8_t* getData() const { return pixels_.data(); }
    uint8_t* getData() { return pixels_.data(); }

    // A copy with every pixel replaced by its luminance (alpha kept).
    Image toGrayscale() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
