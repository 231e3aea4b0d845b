// PixelBuffer: the storage of a decoded image. Its elements are left
// uninitialised on resize, because every decoder writes each pixel anyway
// and clearing 16 MB first would cost a pass over memory per load.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <class U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

  // Value-initialisation (resize(n)) becomes default-initialisation;
  // construction with arguments (assign(n, fill)) still initialises.
  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

using PixelBuffer = std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>>;
using ByteBuffer = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;
