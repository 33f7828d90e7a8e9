// What the application needs of a running play when the app leaves and re-enters the foreground.
// The play scene implements it; any other scene is left to the engine's own pause.
#pragma once

namespace pelmora {

class PlaySceneControl {
public:
    virtual ~PlaySceneControl() = default;
    // The first tap has started the play.
    virtual bool getIsGameStart() const = 0;
    // The play has been marked over (the result screen follows).
    virtual bool getIsGameOver() const = 0;
    // Pauses the play and lays the pause screen over it; `playSound` plays the button sound.
    virtual void pauseGame(bool playSound) = 0;
};

}  // namespace pelmora
