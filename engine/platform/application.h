// Application: the game's entry points that the platform calls (launch, background, foreground).
#pragma once

namespace engine {

// The game derives from this and creates one instance before the platform loop starts. The
// platform (desktop or headless loop) calls the non-virtual entry points; they forward to the
// game's overrides. Everything runs on the main thread.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application object, or null.
    static Application* getInstance();

    // The app has finished launching: set up the view, resolution, paths and the first scene.
    // Returns false when the game cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app is going to the background.
    virtual void applicationDidEnterBackground() = 0;
    // The app is coming back to the foreground.
    virtual void applicationWillEnterForeground() = 0;

    // Platform entry: launch (once; later calls return the first result).
    bool launch();
    // Platform entry: to the background (ignored when already there or not launched).
    void enterBackground();
    // Platform entry: back to the foreground (ignored unless in the background).
    void enterForeground();
    // True between enterBackground and enterForeground.
    bool isInBackground() const { return inBackground_; }
    // True once launch() succeeded.
    bool isLaunched() const { return launched_; }

    // Seconds between frames the platform should aim for (forwards to the Director).
    void setAnimationInterval(double seconds);

private:
    bool launchTried_ = false;
    bool launched_ = false;
    bool inBackground_ = false;
};

}  // namespace engine
