// Autorelease pools and the stack of current pools.
#include "engine/base/autorelease_pool.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/ref.h"

namespace engine {

namespace {
// Pools nested inside the base pool, innermost last. Pools belong to the main thread.
std::vector<AutoreleasePool*>& poolStack() {
    static std::vector<AutoreleasePool*> stack;
    return stack;
}
}  // namespace

AutoreleasePool::AutoreleasePool() { poolStack().push_back(this); }

AutoreleasePool::AutoreleasePool(BaseTag) : isBase_(true) {}

AutoreleasePool::~AutoreleasePool() {
    clear();
    if (isBase_) return;
    auto& stack = poolStack();
    auto it = std::find(stack.begin(), stack.end(), this);
    if (it != stack.end()) {
        if (it + 1 != stack.end()) ENGINE_LOG_WARN("AutoreleasePool destroyed out of order");
        stack.erase(it);
    }
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::clear() {
    // A release may destroy an object whose destructor autoreleases others into this pool.
    while (!objects_.empty()) {
        std::vector<Ref*> draining;
        draining.swap(objects_);
        for (Ref* object : draining) object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

AutoreleasePool& AutoreleasePool::base() {
    // Never destroyed: objects still pending at exit are left to the OS rather than released after
    // the singletons they might touch are gone.
    static AutoreleasePool* pool = new AutoreleasePool(BaseTag{});
    return *pool;
}

AutoreleasePool& AutoreleasePool::current() {
    auto& stack = poolStack();
    return stack.empty() ? base() : *stack.back();
}

}  // namespace engine
