// Sequence: runs finite actions one after the other.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/action.h"
#include "engine/base/ref_ptr.h"

namespace engine {

// Lasts the sum of its actions' durations. Each action is started when the one before it ends, in
// the same step, so time left over by one flows into the next and instant actions (calls) run on
// the exact step their turn comes.
class Sequence : public ActionInterval {
public:
    // A sequence of `actions` (null entries are skipped); null when none is left.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    // Variadic form: Sequence::create(a, b, c).
    template <typename... Actions>
    static Sequence* create(FiniteTimeAction* first, Actions*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Sequence() = default;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // end time of each action, seconds from the start
    std::size_t next_ = 0;      // first action not yet finished
    bool nextStarted_ = false;
};

}  // namespace engine
