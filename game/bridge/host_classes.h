// The host classes the game talks to, by their path below the app's package.
#pragma once

namespace pelmora::bridge {

inline constexpr const char* kClassPelmora = "Pelmora/Pelmora";               // the host activity
inline constexpr const char* kClassIncentive = "Incentive/IncentiveActivity"; // rewarded videos
inline constexpr const char* kClassHintHelper = "GameUtils/Rewards/HintHelper";
inline constexpr const char* kClassTwitterReward = "GameUtils/Rewards/TwitterRewardHelper";

// Tag of the bridge's log lines.
inline constexpr const char* kLogTag = "NativeInterface";

}  // namespace pelmora::bridge
