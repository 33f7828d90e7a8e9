// Autorelease pools: objects handed here lose one reference when the pool is drained.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// A pool of deferred releases. The process has one base pool, drained by the Director after every
// frame; constructing a pool makes it the current one until it is destroyed (tests and tools use
// this to scope objects made outside a frame).
class AutoreleasePool {
public:
    // Pushes this pool as the current one.
    AutoreleasePool();
    // Drains the pool and pops it.
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // Adds one pending release of `object` (an object may be added more than once).
    void addObject(Ref* object);
    // Releases every pending object; releases added while draining are drained too.
    void clear();
    // True when `object` has a pending release here.
    bool contains(const Ref* object) const;
    // Number of pending releases.
    std::size_t size() const { return objects_.size(); }

    // The innermost live pool (the base pool when no other exists).
    static AutoreleasePool& current();
    // The process-wide base pool, drained after every frame.
    static AutoreleasePool& base();

private:
    struct BaseTag {};
    explicit AutoreleasePool(BaseTag);

    std::vector<Ref*> objects_;
    bool isBase_ = false;
};

}  // namespace engine
