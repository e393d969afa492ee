#pragma once

// The searches of the greedy grouping made ahead on helper threads while the
// grouping goes on.
//
// The helpers walk the seed order ahead of the grouping and look at each
// member not taken yet as it would be as a seed, over the index as it stood
// when the level began (zavo::GroupingIndex::Freeze): its best partners
// (least union volume, then key), and the members around it whose union
// with it stays below the joiners' limit of the last of those partners.
// When the member's turn as a seed comes, its partner among the members
// still free is the first of those best partners still free, when there is
// one: every member before it is taken, and every member not listed gives no
// less than the last listed (or there is none, when fewer were found than
// asked for). The joiners of the pair it makes are then among the members
// around it, since the pair's union with a member holds the seed's: they
// are those of them that the index would give now. Where the plan cannot
// answer (not made yet, every partner listed taken, too many members
// around), the grouping searches the index as it stands: the groups are the
// same either way.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/task_group.h"
#include "geometry/seed_order.h"
#include "render/bound_grouping.h"

namespace zavo {

class GroupPlans {
public:
  // The partners listed for each member.
  static constexpr std::uint32_t kPartners = 4;
  // The members kept around each seed, among which its joiners are.
  static constexpr std::uint32_t kNear = 16;

  GroupPlans() = default;
  GroupPlans(const GroupPlans&) = delete;
  GroupPlans& operator=(const GroupPlans&) = delete;
  ~GroupPlans() { Stop(); }

  // Starts `helpers` threads planning the members of a level in the seed
  // order. The index is frozen over the level's members (refs), the seeds
  // picker fixed in its order; both, and what query refers to, stay until
  // Stop. query(s, q) fills the query of seed s's partner (its joiners'
  // query admits no member before the seed's, if that one does not);
  // skipSeed: that query admits the seed itself, which is to be left out.
  // A joiner's union with the pair stays below factor times the pair's
  // volume.
  template <class Query>
  void Start(const BoundGroupingIndex& index, const BoundRef* refs, const SeedPicker& seeds, bool skipSeed,
             int helpers, const Query& query, double factor) {
    Stop();
    const std::size_t n = seeds.Count();
    plans_.reset(new Entry[n]);
    planned_.reset(new std::atomic<std::uint8_t>[n]);
    taken_.reset(new std::atomic<std::uint8_t>[n]);
    for (std::size_t i = 0; i < n; ++i) {
      planned_[i].store(0, std::memory_order_relaxed);
      taken_[i].store(0, std::memory_order_relaxed);
    }
    next_.store(0, std::memory_order_relaxed);
    reached_.store(0, std::memory_order_relaxed);
    told_ = 0;
    stop_.store(false, std::memory_order_relaxed);
    plan_ = [this, &index, refs, &seeds, skipSeed, n, query, factor] {
      try {
        Plan(index, refs, seeds, skipSeed, n, query, factor);
      } catch (...) {
        // Without memory for its lists a helper plans no more: the grouping
        // searches for itself.
      }
    };
    group_.emplace(static_cast<std::size_t>(std::max(helpers, 1)), [this](std::size_t) { plan_(); });
  }

  // Ends the planning; waits for the helpers.
  void Stop() {
    if (!group_) return;
    stop_.store(true, std::memory_order_relaxed);
    group_.reset();
    plan_ = nullptr;
  }

  // The grouping has reached this place of the seed order. The helpers are
  // told every so many places only: they read it from time to time, and
  // each store would take the line from them.
  void Reached(std::size_t place) {
    if (place < told_ + kTellEvery) return;
    told_ = place;
    reached_.store(place, std::memory_order_relaxed);
  }

  // Member m is taken: it is planned no more (a plan begun may still be
  // finished, and is not read). A plain store: the helpers only read it.
  void Take(std::uint32_t m) { taken_[m].store(1, std::memory_order_relaxed); }
  // Whether the plan of member m is made: then it stays as it is, and
  // Partner and Joiners may read it.
  bool Ready(std::uint32_t m) const { return planned_[m].load(std::memory_order_acquire) != 0; }

  // Whether the plan of seed s (Ready) knows its partner among the free
  // members: then partner is it (-1: none).
  template <class Index>
  bool Partner(std::uint32_t s, const Index& index, long& partner) const {
    const Entry& plan = plans_[s];
    for (std::uint32_t i = 0; i < plan.count; ++i) {
      if (index.Free(plan.partners[i])) {
        partner = plan.partners[i];
        return true;
      }
    }
    partner = -1;
    return plan.count < kPartners;
  }

  // Whether the plan of seed s, whose partner it knew, knows the joiners of
  // the pair (as index.Joiners with these arguments): then they are in out.
  template <class Index>
  bool Joiners(std::uint32_t s, const Index& index, const BoundRef& pair, double limit, const GroupQuery& query,
               std::vector<std::uint32_t>& out) const {
    const Entry& plan = plans_[s];
    if (plan.near == kUnknown) return false;
    index.JoinersAmong(pair, limit, query, plan.nearby, plan.near, out);
    return true;
  }

private:
  // A helper's walk along the seed order.
  template <class Query>
  void Plan(const BoundGroupingIndex& index, const BoundRef* refs, const SeedPicker& seeds, bool skipSeed,
            std::size_t n, const Query& query, double factor) {
    std::vector<std::uint32_t> found;
    constexpr std::size_t kGrab = 8;
    while (!stop_.load(std::memory_order_relaxed)) {
      std::size_t place = next_.fetch_add(kGrab, std::memory_order_relaxed);
      if (place >= n) return;
      // The places grabbed, less those the grouping has passed.
      const std::size_t last = std::min(n, place + kGrab);
      place = std::max(place, reached_.load(std::memory_order_relaxed));
      for (; place < last; ++place) {
        const auto s = static_cast<std::uint32_t>(seeds.At(place));
        if (taken_[s].load(std::memory_order_relaxed) != 0) continue;
        Entry& plan = plans_[s];
        GroupQuery q;
        query(s, q);
        double best[kPartners];
        plan.count = index.FrozenBest(refs[s], q, kPartners, skipSeed ? std::int64_t{s} : std::int64_t{-1}, s,
                                      plan.partners, best);
        // Every joiner of the seed with any partner listed lies within
        // the limit of the last listed around the seed alone, since the
        // union with a pair holds the union with the seed (the margin
        // covers the roundings of the pair's own volume).
        plan.near = kUnknown;
        if (plan.count > 0) {
          GroupQuery around;
          around.after = q.after;
          const double most = factor * best[plan.count - 1] * (1.0 + kMargin);
          index.FrozenJoiners(refs[s], most, around, found, s);
          if (found.size() <= kNear) {
            std::copy(found.begin(), found.end(), plan.nearby);
            plan.near = static_cast<std::uint8_t>(found.size());
          }
        }
        // Each member is planned once: its plan stays as it is from here.
        planned_[s].store(1, std::memory_order_release);
      }
    }
  }

  static constexpr std::uint8_t kUnknown = 0xff;
  static constexpr double kMargin = 1e-6;

  struct Entry {
    std::uint32_t count;
    std::uint32_t partners[kPartners];
    std::uint8_t near;  // kUnknown: more than kNear
    std::uint32_t nearby[kNear];
  };

  std::unique_ptr<Entry[]> plans_;
  // Per member: whether its plan is made (written by the helper that made
  // it), whether it is taken (written by the grouping). Apart, and neither
  // changed by an exchange: the grouping's thread waits on no other.
  std::unique_ptr<std::atomic<std::uint8_t>[]> planned_;
  std::unique_ptr<std::atomic<std::uint8_t>[]> taken_;
  static constexpr std::size_t kTellEvery = 32;
  // On lines of their own: the helpers take places from next_ in turns.
  alignas(64) std::atomic<std::size_t> next_{0};
  alignas(64) std::atomic<std::size_t> reached_{0};
  alignas(64) std::size_t told_ = 0;  // the place last stored in reached_
  std::atomic<bool> stop_{false};
  std::function<void()> plan_;
  std::optional<TaskGroup> group_;
};

}  // namespace zavo
