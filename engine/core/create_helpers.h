// Two-phase construction helper: `create()` = new + init() + autorelease, or null when init fails.
#pragma once

#include <utility>

namespace engine {

// Allocates T, runs `init(args...)` and autoreleases it; deletes it and returns null on failure.
// Used as `static Foo* create(int a) { return engine::createAutoreleased<Foo>(&Foo::initWithA, a); }`.
template <typename T, typename Init, typename... Args>
T* createAutoreleased(Init init, Args&&... args) {
    T* object = new T();
    if (!(object->*init)(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine

// Declares `static T* create()` that calls `init()`.
#define ENGINE_CREATE_FUNC(T)                                          \
    static T* create() {                                               \
        T* object = new T();                                           \
        if (!object->init()) {                                         \
            delete object;                                             \
            return nullptr;                                            \
        }                                                              \
        object->autorelease();                                         \
        return object;                                                 \
    }
