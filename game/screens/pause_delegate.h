// PauseDelegate: what the pause screen reports its buttons to. The play scene implements it; the
// pause screen only holds it (never owns it) and acts on nothing itself. Every call defaults to
// doing nothing, so an implementer overrides only the buttons it cares about.
#pragma once

namespace pelmora {

class PauseDelegate {
public:
    virtual ~PauseDelegate() = default;
    // Back to the game.
    virtual void restartTouched() {}
    // Back to the title.
    virtual void titleTouched() {}
    // The maker's app list.
    virtual void moreAppsTouched() {}
    // The loading variant's start button.
    virtual void playTouched() {}
};

}  // namespace pelmora
