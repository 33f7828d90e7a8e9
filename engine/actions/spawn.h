// Spawn: runs finite actions together; lasts as long as the longest.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/action.h"
#include "engine/base/ref_ptr.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    // Runs `actions` (null entries skipped) at the same time; null when none is left.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    // Variadic form: Spawn::create(a, b).
    template <typename... Actions>
    static Spawn* create(FiniteTimeAction* first, Actions*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn() = default;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

}  // namespace engine
