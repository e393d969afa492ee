#pragma once

// The entry numbers of a face contour. Up to three entries, a triangle's,
// the commonest contour of a mesh, are held in place; a longer contour keeps
// them in a block of its own. Otherwise used as Seq<int> is: a count, the
// entries one after the other from Data(), SetSize and copies.

#include <cstdint>
#include <cstring>
#include <memory>

class alignas(8) ContourEntries {
public:
  ContourEntries() = default;
  ContourEntries(const ContourEntries& other) { CopyFrom(other); }
  ContourEntries& operator=(const ContourEntries& other) {
    if (this != &other) {
      if (count_ != other.count_) SetSize(other.count_);
      std::memcpy(Data(), other.Data(), sizeof(int) * count_);
    }
    return *this;
  }
  ~ContourEntries() { Release(); }

  std::uint32_t Count() const { return count_; }
  int* Data() { return count_ > kHeld ? Block() : held_; }
  const int* Data() const { return count_ > kHeld ? Block() : held_; }
  int& operator[](std::uint32_t i) { return Data()[i]; }
  const int& operator[](std::uint32_t i) const { return Data()[i]; }

  // Discards the entries and makes n zero entries; 0 leaves none. On an
  // allocation failure the entries are unchanged.
  void SetSize(std::uint32_t n) {
    if (n > kHeld) {
      std::unique_ptr<int[]> fresh(new int[n]());
      Release();
      SetBlock(fresh.release());
    } else {
      Release();
      held_[0] = held_[1] = held_[2] = 0;
    }
    count_ = n;
  }

private:
  static constexpr std::uint32_t kHeld = 3;

  // A block's address lies in the last two held words, kept 8-aligned.
  int* Block() const {
    int* block;
    std::memcpy(&block, &held_[1], sizeof block);
    return block;
  }
  void SetBlock(int* block) { std::memcpy(&held_[1], &block, sizeof block); }
  void Release() {
    if (count_ > kHeld) delete[] Block();
    count_ = 0;
  }
  void CopyFrom(const ContourEntries& other) {
    SetSize(other.count_);
    std::memcpy(Data(), other.Data(), sizeof(int) * count_);
  }

  std::uint32_t count_ = 0;
  int held_[kHeld] = {0, 0, 0};
};

static_assert(sizeof(ContourEntries) == 16);
