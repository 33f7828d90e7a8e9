// Intrusive reference counting: the base of every engine object that the scene graph shares.
#pragma once

#include <cstddef>

namespace engine {

// An object with an intrusive reference count, born with a count of 1. Counts are not atomic:
// share Ref objects between threads only through copies of plain data. `create()` functions hand
// it to the current autorelease pool, so a fresh object lives until the end of the frame unless
// someone retains it (a parent node, a RefPtr, an action manager...).
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Adds one owner.
    void retain();
    // Drops one owner; deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the current autorelease pool, which releases it when drained (main
    // thread only: pools belong to the frame loop).
    Ref* autorelease();
    // Current number of owners (pool entries included).
    unsigned getReferenceCount() const { return referenceCount_; }

    // Number of Ref objects alive in the process; lets tests check that nothing is kept too long.
    static std::size_t getLiveObjectCount();

protected:
    Ref();

private:
    unsigned referenceCount_ = 1;
};

}  // namespace engine
