// Intrusive reference counting.
#include "engine/base/ref.h"

#include <atomic>
#include <cassert>

#include "engine/base/autorelease_pool.h"
#include "engine/base/log.h"

namespace engine {

namespace {
// Tallies live objects across the process in the constructor and destructor, while each object
// counts its own owners and deletes itself when the last one releases it.
std::atomic<std::size_t> liveObjects{0};
}

Ref::Ref() { ++liveObjects; }

Ref::~Ref() { --liveObjects; }

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain of a dead object");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release of a dead object");
    // Where NDEBUG removes the assert, this keeps the unsigned count from wrapping below zero.
    if (referenceCount_ == 0) {
        ENGINE_LOG_ERROR("Ref::release on an object with no owners");
        return;
    }
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().addObject(this);
    return this;
}

std::size_t Ref::getLiveObjectCount() { return liveObjects.load(); }

}  // namespace engine
