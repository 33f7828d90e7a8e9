// The C functions that the Java VM calls for our native methods. JNI calls a native with its exact
// C parameter types, so each signature shape has its own function; each of a shape's slots is one
// function, which hands the call on to the host-call service's native method named in that slot.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// How many native methods can be bound at once.
inline constexpr size_t kJniNativeSlots = 8;

// The function for a native of this signature in this slot; nullptr when the signature has more
// than one parameter or a kind other than boolean, int, long, float, double and string (results
// likewise, or void).
void* jniNativeTrampoline(const std::string& signature, size_t slot);

// Names the native method that slot's functions call.
void setJniNativeSlot(size_t slot, const std::string& classPath, const std::string& methodName);

}  // namespace engine
