// Application: one live instance, entry points guarded against repeats.
#include "engine/platform/application.h"

#include "engine/base/log.h"
#include "engine/core/director.h"

namespace engine {

namespace {
Application* current = nullptr;
}

Application::Application() {
    if (current) ENGINE_LOG_WARN("Application: a second application object replaces the first");
    current = this;
}

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::getInstance() { return current; }

bool Application::launch() {
    if (launchTried_) return launched_;
    launchTried_ = true;
    launched_ = applicationDidFinishLaunching();
    return launched_;
}

void Application::enterBackground() {
    // Platforms may report the same move twice (focus loss and minimise, say).
    if (!launched_ || inBackground_) return;
    inBackground_ = true;
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!launched_ || !inBackground_) return;
    inBackground_ = false;
    applicationWillEnterForeground();
}

void Application::setAnimationInterval(double seconds) { Director::getInstance()->setAnimationInterval(seconds); }

}  // namespace engine
