// The split label.
#include "game/ghost/ghost_split_label.h"

#include "engine/actions/actions.h"
#include "engine/nodes/label.h"
#include "game/app/game_types.h"
#include "game/ghost/ghost_race.h"

namespace pelmora {

namespace {
// Builds a label whose text and colour both come from the same time difference, and which takes
// itself off the screen when its actions end.
constexpr float kScale = 0.6f;
constexpr float kFadeSeconds = 0.25f;
}  // namespace

engine::Color3B GhostSplitLabel::colorFor(float delta) {
    if (GhostRace::isAhead(delta)) return kAheadColor;
    if (GhostRace::isBehind(delta)) return kBehindColor;
    return kLevelColor;
}

engine::Label* GhostSplitLabel::create(float delta) {
    engine::Label* label = engine::Label::createWithBMFont(kFontList[kFontTimeWhite], GhostRace::formatSplit(delta));
    if (!label) return nullptr;
    label->setColor(colorFor(delta));
    label->setScale(kScale);
    // Waits 1.0 - 0.25 = 0.75 seconds and then fades for 0.25, so the fade is part of
    // kShownSeconds and must stay shorter than it.
    label->runAction(engine::Sequence::create({engine::DelayTime::create(kShownSeconds - kFadeSeconds),
                                               engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create()}));
    return label;
}

}  // namespace pelmora
