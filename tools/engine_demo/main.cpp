// engine_demo: shows the engine demo scene. With --screenshot FILE it draws headless (software
// surface, no display needed) and writes the picture; otherwise it opens a 640 x 960 window.
// --window-shot FILE saves the window's last frame (read back from the window's renderer).
//   engine_demo [--screenshot FILE] [--window-shot FILE] [--frames N] [--assets DIR] [--font TTF]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/director.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_render_backend.h"
#include "engine/render/software_render_backend.h"
#include "tools/engine_demo/demo_scene.h"

// Writes the demo assets, builds the scene from them and runs it on one of two backends. The
// screenshot branch steps a fixed number of frames in memory and saves the picture; the window
// branch handles events and draws until it is closed or the frame count is reached. Both give the
// shared director a renderer before creating the scene, and reset the director before that
// renderer goes away. Exit code 2 means bad arguments, 1 a failure while running.
int main(int argc, char** argv) {
    std::string screenshot, windowShot, assets = "engine_demo_assets", font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    int frames = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves the loop's own `i` onto the value, so the next round starts at the following
        // option. A missing value ends the program here.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "engine_demo: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--screenshot") screenshot = value();
        else if (arg == "--window-shot") windowShot = value();
        else if (arg == "--frames") frames = std::atoi(value().c_str());
        else if (arg == "--assets") assets = value();
        else if (arg == "--font") font = value();
        else {
            std::fprintf(stderr,
                         "usage: engine_demo [--screenshot FILE] [--window-shot FILE] [--frames N] [--assets DIR] "
                         "[--font TTF]\n");
            return arg == "--help" ? 0 : 2;
        }
    }
    if (!engine_demo::writeDemoAssets(assets)) {
        std::fprintf(stderr, "engine_demo: cannot write the demo assets into %s\n", assets.c_str());
        return 1;
    }
    auto* director = engine::Director::getInstance();
    director->setContentScaleFactor(2.0f);
    // The same colour as layout::clear in demo_scene.h, scaled to 0..1; change both together.
    const engine::Color4F clear(20 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1);

    if (!screenshot.empty()) {
        engine::SoftwareRenderBackend backend(640, 960);
        backend.setDesignMapping(320, 480, 2.0f);
        engine::Renderer renderer(&backend);
        renderer.setClearColor(clear);
        director->setRenderer(&renderer);
        engine::Scene* scene = engine_demo::createDemoScene(assets, font);
        if (!scene) return 1;
        director->runWithScene(scene);
        // Time advances by a fixed 1/60 s per step, whatever the real speed. The default 12 steps
        // make 0.2 s, the duration of the particle burst.
        for (int i = 0; i < (frames > 0 ? frames : 12); ++i) director->mainLoop(1.0f / 60.0f);
        director->reset();
        if (!backend.savePng(screenshot)) return 1;
        std::printf("engine_demo: wrote %s\n", screenshot.c_str());
        return 0;
    }

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "engine_demo: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("engine demo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 960,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::fprintf(stderr, "engine_demo: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    std::unique_ptr<engine::SdlRenderBackend> backend(engine::SdlRenderBackend::createForWindow(window));
    if (!backend) return 1;
    backend->fitDesignSize(320, 480);
    engine::Renderer renderer(backend.get());
    renderer.setClearColor(clear);
    director->setRenderer(&renderer);
    engine::Scene* scene = engine_demo::createDemoScene(assets, font);
    if (!scene) return 1;
    director->runWithScene(scene);
    bool running = true;
    for (int frame = 0; running && (frames < 0 || frame < frames); ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
            // Resizing changes the output size, so the 320 × 480 design area has to be fitted
            // again.
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                backend->fitDesignSize(320, 480);
        }
        // The request must come before mainLoop() draws the last frame. It depends on a positive
        // --frames, because without one no frame is known to be the last.
        if (!windowShot.empty() && frames > 0 && frame == frames - 1) backend->captureNextFrame();
        director->mainLoop(1.0f / 60.0f);
        SDL_Delay(16);
    }
    director->reset();
    if (!windowShot.empty() && !backend->getCapture().saveToPng(windowShot)) return 1;
    // The capture has been read by now, so the backend can go; it is released before its window,
    // and the window before SDL shuts down.
    backend.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
