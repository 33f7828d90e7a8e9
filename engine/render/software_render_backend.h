// SoftwareRenderBackend: SDL's software renderer over an in-memory surface. Needs no display; used
// for screenshots, off-screen render textures and picture tests.
#pragma once

#include <string>

#include "engine/render/image.h"
#include "engine/render/sdl_render_backend.h"

struct SDL_Surface;

namespace engine {

namespace detail {
// Listed before the SDL base so that the surface outlives the renderer drawing into it.
struct SurfaceOwner {
    explicit SurfaceOwner(int pixelWidth, int pixelHeight);
    ~SurfaceOwner();
    SDL_Surface* surface = nullptr;
};
}  // namespace detail

class SoftwareRenderBackend : private detail::SurfaceOwner, public SdlRenderBackend {
public:
    // A surface of the given pixel size, mapped 1:1 until setDesignMapping. Check isValid(): SDL can
    // refuse (out of memory).
    SoftwareRenderBackend(int pixelWidth, int pixelHeight);
    ~SoftwareRenderBackend() override;

    bool isValid() const { return getSdlRenderer() != nullptr; }
    // Design area `designWidth` x `designHeight` points at `scale` pixels per point, y flipped.
    void setDesignMapping(float designWidth, float designHeight, float scale);

    // The picture as drawn so far (row 0 at the top).
    Image readPixels() const;
    // readPixels() written as PNG; false (and a log line) when writing fails.
    bool savePng(const std::string& path) const;

protected:
    void finishFrame() override;

};

}  // namespace engine
