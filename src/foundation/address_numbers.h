#pragma once

// Numbers given to addresses (the nodes of a tree, the elements of a
// sequence) and looked up again: open addressing on a power-of-two table
// that doubles as it fills, no allocation per entry.

#include <cstdint>
#include <vector>

namespace zavo {

class AddressNumbers {
public:
  // Room for `count` addresses before the table grows.
  explicit AddressNumbers(std::size_t count = 0) { Resize(count); }

  // Gives p (not null) the number when it has none yet; whether it was new.
  bool Add(const void* p, std::uint32_t number) {
    if (3 * (count_ + 1) > 2 * keys_.size()) Grow();
    std::size_t k = Slot(p);
    for (; keys_[k] != nullptr; k = (k + 1) & (keys_.size() - 1)) {
      if (keys_[k] == p) return false;
    }
    keys_[k] = p;
    numbers_[k] = number;
    ++count_;
    return true;
  }
  // The number of p, or `none` when it has none.
  std::uint32_t Find(const void* p, std::uint32_t none) const {
    if (p == nullptr) return none;
    for (std::size_t k = Slot(p);; k = (k + 1) & (keys_.size() - 1)) {
      if (keys_[k] == p) return numbers_[k];
      if (keys_[k] == nullptr) return none;
    }
  }

private:
  void Resize(std::size_t count) {
    std::size_t size = 16;
    while (2 * size < 3 * count) size *= 2;
    keys_.assign(size, nullptr);
    numbers_.resize(size);
    shift_ = 64;
    for (std::size_t s = size; s > 1; s /= 2) --shift_;
    count_ = 0;
  }
  void Grow() {
    std::vector<const void*> keys = std::move(keys_);
    std::vector<std::uint32_t> numbers = std::move(numbers_);
    Resize(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (keys[k] != nullptr) Add(keys[k], numbers[k]);
    }
  }
  std::size_t Slot(const void* p) const {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(p) * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  std::vector<const void*> keys_;
  std::vector<std::uint32_t> numbers_;
  std::size_t count_ = 0;
  int shift_ = 64;
};

}  // namespace zavo
