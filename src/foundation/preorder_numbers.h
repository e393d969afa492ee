#pragma once

// The pre-order numbers of the nodes of a tree (a node, then each child's
// subtree in child order), from 1, made without a table of addresses: a
// child's number follows from the subtree sizes of the children before it,
// and a link to any other node is looked up among the nodes sorted by
// address. Only for trees: a node reached twice (shared, or on a cycle) is
// told, and the caller numbers such a graph otherwise.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace zavo {

template <class Node>
class PreorderNumbers {
public:
  // Numbers the nodes under root (not null). False, with nothing kept, when
  // a node is reached twice, the tree is deeper than kMostDepth or has
  // kMostNodes nodes or more, or the addresses lie too far apart; Walked()
  // then tells how many nodes the walk met.
  bool Make(const Node* root) {
    const bool made = Walk(root) && Sort();
    walked_ = order_.size() - 1;
    if (!made) {
      Clear();
      return false;
    }
    MakeEnds();
    return true;
  }
  std::size_t Walked() const { return walked_; }

  // A cycle makes the walk ever deeper, nodes shared again and again ever
  // longer: it stops at these.
  static constexpr std::uint32_t kMostDepth = 1u << 16;
  static constexpr std::size_t kMostNodes = std::size_t{1} << 26;

  // The nodes by number; number 0 is the empty entry.
  std::size_t Count() const { return order_.size(); }
  const Node* At(std::size_t i) const { return order_[i]; }
  // The first number after the subtree of node i: node i's first child is
  // i + 1 and each later child follows the subtree of the one before.
  std::uint32_t After(std::uint32_t i) const { return ends_[i]; }
  // The number of a node's next link p; 0 for null and for a node outside
  // the tree.
  std::uint32_t Find(const void* p) const {
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    // Without next links (a tree whose builder leaves them null) no node is
    // looked up, and the table to look them up in is not made.
    if (p == nullptr || buckets_.empty() || a < base_) return 0;
    if (((a - base_) & ((std::uintptr_t{1} << shift_) - 1)) != 0) return 0;
    const std::uint64_t key = (a - base_) >> shift_;
    if (key > mostKey_) return 0;
    const std::size_t b = static_cast<std::size_t>(key >> bucketShift_);
    // The nodes may lie in a few far apart places: a run can be long.
    const std::uint64_t* const first = sorted_.data() + buckets_[b];
    const std::uint64_t* const last = sorted_.data() + buckets_[b + 1];
    const std::uint64_t* const at = std::lower_bound(first, last, key << 32);
    return at != last && (*at >> 32) == key ? static_cast<std::uint32_t>(*at) : 0;
  }

private:
  bool Walk(const Node* root) {
    order_.assign(1, nullptr);
    // Each node's count of children, until MakeEnds puts its end there.
    ends_.assign(1, 0);
    struct Pending {
      const Node* node;
      std::uint32_t depth;
    };
    std::vector<Pending> pending{{root, 1}};
    while (!pending.empty()) {
      const Pending at = pending.back();
      pending.pop_back();
      if (at.depth > kMostDepth || order_.size() >= kMostNodes) return false;
      order_.push_back(at.node);
      links_ = links_ || at.node->next != nullptr;
      std::uint32_t children = 0;
      for (std::uint32_t c = at.node->children.Count(); c > 0; --c) {
        if (at.node->children[c - 1] != nullptr) {
          pending.push_back({at.node->children[c - 1], at.depth + 1});
          ++children;
        }
      }
      ends_.push_back(children);
    }
    // No more room kept than the tables need.
    if (order_.capacity() > order_.size() + order_.size() / 8) {
      order_.shrink_to_fit();
      ends_.shrink_to_fit();
    }
    return true;
  }

  // The nodes by address (each a key: its distance from the lowest address
  // in steps of the alignment they share) with their numbers, by a radix
  // sort of the keys' bits (or, when no node is looked up and the keys are
  // few enough, only marked in a map); false for a node met twice.
  bool Sort() {
    const std::size_t n = order_.size();
    const auto first = reinterpret_cast<std::uintptr_t>(order_[1]);
    std::uintptr_t low = first;
    std::uintptr_t high = first;
    std::uintptr_t apart = 0;  // the bits in which some address differs from the first
    for (std::size_t i = 2; i < n; ++i) {
      const auto a = reinterpret_cast<std::uintptr_t>(order_[i]);
      low = std::min(low, a);
      high = std::max(high, a);
      apart |= a ^ first;
    }
    base_ = low;
    shift_ = apart == 0 ? 0 : std::countr_zero(apart);
    mostKey_ = (high - low) >> shift_;
    if (mostKey_ >= (std::uint64_t{1} << 32)) return false;
    if (!links_ && (mostKey_ >> 6) < n) {
      // Nothing is looked up: a node met twice is found among the keys
      // marked in a map of bits, a word a node at most.
      std::vector<std::uint64_t> met(static_cast<std::size_t>(mostKey_ >> 6) + 1);
      for (std::size_t i = 1; i < n; ++i) {
        const std::uint64_t key = (reinterpret_cast<std::uintptr_t>(order_[i]) - low) >> shift_;
        std::uint64_t& word = met[static_cast<std::size_t>(key >> 6)];
        const std::uint64_t bit = std::uint64_t{1} << (key & 63);
        if ((word & bit) != 0) return false;
        word |= bit;
      }
      return true;
    }
    const int bits = static_cast<int>(std::bit_width(mostKey_));
    // As few passes as digits of up to 12 bits take, the digits even.
    const int passes = (bits + 11) / 12;
    const int digit = passes == 0 ? 0 : (bits + passes - 1) / passes;
    const std::uint64_t mask = (std::uint64_t{1} << digit) - 1;
    const std::size_t digits = std::size_t{1} << digit;
    // The counts of every pass's digits, taken as the keys are made.
    std::vector<std::uint32_t> count(static_cast<std::size_t>(std::max(passes, 1)) * digits);
    sorted_.resize(n - 1);
    for (std::size_t i = 1; i < n; ++i) {
      const std::uint64_t key = (reinterpret_cast<std::uintptr_t>(order_[i]) - low) >> shift_;
      sorted_[i - 1] = key << 32 | i;
      // Keys of up to 32 bits in digits of up to 12: three passes at most.
      if (passes > 0) ++count[key & mask];
      if (passes > 1) ++count[digits + ((key >> digit) & mask)];
      if (passes > 2) ++count[2 * digits + ((key >> (2 * digit)) & mask)];
    }
    if (passes > 0) {
      std::vector<std::uint64_t> other(n - 1);
      for (int pass = 0; pass < passes; ++pass) {
        const int at = 32 + pass * digit;
        std::uint32_t* const place = count.data() + pass * digits;
        std::uint32_t sum = 0;
        for (std::size_t d = 0; d < digits; ++d) sum += std::exchange(place[d], sum);
        for (const std::uint64_t v : sorted_) other[place[(v >> at) & mask]++] = v;
        sorted_.swap(other);
      }
    }
    std::uint64_t before = std::uint64_t{1} << 32;  // no key
    if (!links_) {
      for (const std::uint64_t v : sorted_) {
        if ((v >> 32) == before) return false;
        before = v >> 32;
      }
      sorted_ = {};
      return true;
    }
    // Where the keys of each run of top bits start: about one node a run.
    const int tableBits = std::max(1, static_cast<int>(std::bit_width(n)) - 1);
    bucketShift_ = std::max(0, bits - tableBits);
    const std::size_t runs = static_cast<std::size_t>(mostKey_ >> bucketShift_) + 1;
    buckets_.assign(runs + 1, 0);
    for (const std::uint64_t v : sorted_) {
      const std::uint64_t key = v >> 32;
      if (key == before) return false;
      before = key;
      ++buckets_[(key >> bucketShift_) + 1];
    }
    for (std::size_t b = 1; b <= runs; ++b) buckets_[b] += buckets_[b - 1];
    return true;
  }

  void MakeEnds() {
    const auto n = static_cast<std::uint32_t>(order_.size());
    for (std::uint32_t i = n - 1; i > 0; --i) {
      std::uint32_t next = i + 1;
      for (std::uint32_t c = ends_[i]; c > 0; --c) next = ends_[next];
      ends_[i] = next;
    }
  }

  void Clear() {
    order_ = {};
    sorted_ = {};
    buckets_ = {};
    ends_ = {};
  }

  std::vector<const Node*> order_;
  std::vector<std::uint64_t> sorted_;  // each node's key << 32 | its number, by key
  std::vector<std::uint32_t> buckets_;
  std::vector<std::uint32_t> ends_;
  std::size_t walked_ = 0;
  bool links_ = false;  // whether some node has a next link
  std::uintptr_t base_ = 0;
  int shift_ = 0;
  int bucketShift_ = 0;
  std::uint64_t mostKey_ = 0;
};

}  // namespace zavo
