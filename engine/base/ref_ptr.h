// Owning smart pointer for Ref objects: retains on copy-in, releases on destruction.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "engine/base/ref.h"

namespace engine {

// Holds one reference to a Ref-derived object. Constructing from a raw pointer retains it, so
// `RefPtr<Node> keep = Node::create();` keeps the node past the end of the frame.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Retains `object` (when not null).
    RefPtr(T* object) : object_(object) { if (object_) object_->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { if (object_) object_->release(); }

    RefPtr& operator=(const RefPtr& other) { reset(other.object_); return *this; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(object_, std::exchange(other.object_, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object) { reset(object); return *this; }
    RefPtr& operator=(std::nullptr_t) { reset(); return *this; }

    // Replaces the held object (retaining the new one before releasing the old).
    void reset(T* object = nullptr) {
        if (object) object->retain();
        T* old = std::exchange(object_, object);
        if (old) old->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    operator T*() const { return object_; }

private:
    T* object_ = nullptr;
};

template <typename T, typename U>
bool operator==(const RefPtr<T>& a, const RefPtr<U>& b) { return a.get() == b.get(); }
template <typename T>
bool operator==(const RefPtr<T>& a, std::nullptr_t) { return a.get() == nullptr; }

}  // namespace engine

template <typename T>
struct std::hash<engine::RefPtr<T>> {
    std::size_t operator()(const engine::RefPtr<T>& p) const { return std::hash<T*>()(p.get()); }
};
