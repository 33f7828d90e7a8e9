// Launch steps and the background/foreground moves of the game.
#include "game/app/game_application.h"

#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "game/app/launch_layout.h"
#include "game/app/play_scene_control.h"
#include "game/app/sound_manager.h"
#include "game/bridge/native_interface.h"
#include "game/play/game_scene.h"
#include "game/screens/title_layer.h"

namespace pelmora {

const std::vector<std::string>& GameApplication::getSearchPaths() {
    static const std::vector<std::string> paths = {"particle", "images", "data", "fonts", "sounds"};
    return paths;
}

const std::vector<std::string>& GameApplication::getPreloadedMusic() {
    static const std::vector<std::string> music = {"BGM_InGame.mp3", "BGM_Result.mp3", "BGM_Title.mp3"};
    return music;
}

const std::vector<std::string>& GameApplication::getPreloadedEffects() {
    static const std::vector<std::string> effects = {"SE_Button.mp3",   "SE_Jump.mp3",  "SE_Coin.mp3",
                                                     "SE_GameOver.mp3", "SE_Goal.mp3",  "SE_ShotM.mp3",
                                                     "SE_Spin.mp3",     "SE_Start.mp3", "SE_GetPoint.mp3",
                                                     "SE_DrumRoll.mp3"};
    return effects;
}

const std::vector<std::string>& GameApplication::getSpriteSheets() {
    static const std::vector<std::string> sheets = {"main_gameimage_1.plist",      "main_gameimage_2.plist",
                                                    "main_gameimage_effect.plist", "main_gameimage_bg_1.plist",
                                                    "title_gameimage.plist",       "help_gameimage.plist"};
    return sheets;
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();

    // 1. The view: the platform loop has given the director its screen; without one, the
    //    default device frame stands in.
    if (director->getFrameSize().width <= 0 || director->getFrameSize().height <= 0) {
        ENGINE_LOG_INFO("%s: no view yet; using a %d x %d frame", kViewName, LaunchLayout::kDefaultFrameWidth,
                        LaunchLayout::kDefaultFrameHeight);
        director->setFrameSize(engine::Size(LaunchLayout::kDefaultFrameWidth, LaunchLayout::kDefaultFrameHeight));
    }
    // 2. No statistics overlay exists to switch off; 60 frames a second.
    setAnimationInterval(kFrameInterval);

    // 3-4, 6-7. Frame, design resolution, content scale, fixed-width window.
    const engine::Size frame = director->getFrameSize();
    const LaunchLayout layout =
        LaunchLayout::forFrame(static_cast<int>(frame.width), static_cast<int>(frame.height));
    // 5. Search paths, replacing any earlier list; sound files are found through them too.
    engine::FileUtils::getInstance()->setSearchPaths(getSearchPaths());
    engine::AudioEngine::setPathResolver(
        [](const std::string& file) { return engine::FileUtils::getInstance()->fullPathForFilename(file); });
    director->setContentScaleFactor(layout.contentScaleFactor);
    director->setDesignResolutionSize(layout.designSize.width, layout.designSize.height,
                                      engine::ResolutionPolicy::FixedWidth);

    // 8. The window in design points, to the log and the host.
    const engine::Size win = director->getWinSize();
    ENGINE_LOG_INFO("windowSize %f x %f", win.width, win.height);
    bridge::setWindowSize(win.width, win.height);

    // 9-10. Music and effects, through the audio player directly.
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    for (const std::string& music : getPreloadedMusic()) audio->preloadBackgroundMusic(music);
    for (const std::string& effect : getPreloadedEffects()) audio->preloadEffect(effect);

    // 11. The shared sheets, kept for the life of the app.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const std::string& sheet : getSpriteSheets()) {
        if (!frames->addSpriteFramesWithFile(sheet)) ENGINE_LOG_ERROR("launch: sprite sheet %s not loaded", sheet.c_str());
    }

    // The screens start plays through the scene flow; the play scene tells it how they are built.
    GameScene::registerPlayScene();

    // 12. The title scene, without a transition.
    director->runWithScene(TitleLayer::scene());
    return true;
}

bool GameApplication::isPlayRunning() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    const auto* play = dynamic_cast<PlaySceneControl*>(running);
    return play && play->getIsGameStart() && !play->getIsGameOver();
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director* director = engine::Director::getInstance();
    if (isPlayRunning()) {
        dynamic_cast<PlaySceneControl*>(director->getRunningScene())->pauseGame(false);
    }
    director->pause();
    director->stopAnimation();
    SoundManager::getInstance()->pauseAll();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director* director = engine::Director::getInstance();
    // A running play stays paused: the player resumes it from its pause screen.
    if (!isPlayRunning()) {
        director->resume();
        SoundManager::getInstance()->resumeAll();
    }
    director->startAnimation();
}

}  // namespace pelmora
