#pragma once

// RawVector<T>: a std::vector whose new elements are left unwritten by
// resize() and emplace_back() without arguments. For large arrays of plain
// records that are written in full afterwards, perhaps on several threads:
// the memory is first touched where it is filled, never zeroed before.
// Only for trivially copyable and destructible types.

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace zavo {

template <class T>
struct RawAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = RawAllocator<U>;
  };
  RawAllocator() = default;
  template <class U>
  RawAllocator(const RawAllocator<U>&) noexcept {}

  template <class U>
  void construct(U*) noexcept {
    static_assert(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>);
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

template <class T>
using RawVector = std::vector<T, RawAllocator<T>>;

}  // namespace zavo
