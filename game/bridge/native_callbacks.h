// The host's calls into the game: the native methods declared on the host classes, and the
// dispatch of the rewarded video's outcome as the custom event "Video_Completed".
#pragma once

namespace pelmora::bridge {

// The custom events the callbacks dispatch.
inline constexpr const char* kVideoCompletedEvent = "Video_Completed";
inline constexpr const char* kShareHintEvent = "ShareDeHint";
inline constexpr const char* kTweetRewardEvent = "XXXXX";

// Delay between the host's report and the dispatch: it moves the handling into the engine's action
// processing, so that listeners run during a frame step and never inside the host's call.
inline constexpr float kCallbackDispatchDelay = 0.1f;

// On the running scene: after 0.1 s, dispatch "Video_Completed" whose user data is an engine::Value
// holding `completed` (a bool), alive until the dispatch returns. Nothing without a running scene.
void dispatchVideoCompleted(bool completed);

// Incentive/IncentiveActivity.videoAdCompleted(int): 1 = watched to the end.
void videoAdCompleted(int result);
// Pelmora/Pelmora.windowSizeX() / windowSizeY(): the engine's window size in design points.
float windowSizeX();
float windowSizeY();
// GameUtils/Rewards/HintHelper.hintNormCompleted(boolean): dispatches "ShareDeHint" at once when done.
void hintNormCompleted(bool done);
// GameUtils/Rewards/TwitterRewardHelper.tweetCompleted(boolean): dispatches "XXXXX" 0.1 s later
// through the running scene when done.
void tweetCompleted(bool done);

// Enters the callbacks above in the engine's native method table, so that whichever host answers
// the game (the desktop host, a virtual machine's) can call them by class path and name.
void registerNativeCallbacks();

}  // namespace pelmora::bridge
