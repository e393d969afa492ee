/*
 * Answers each seed's partner and joiners for the grouping index, working them out ahead for a
 * block of upcoming seeds on a work team when it can. Reach must be called for each seed before
 * Partner and Joiners. It plans a new block when the seed is not in the current one. Partner and
 * Joiners then reuse the planned answers that are still valid and otherwise run the index's own
 * search. Take only marks members in the index. Refresh applies those marks to its nodes, either
 * in Plan or every kRefreshEvery seeds without a team.
 */
#include "render/grouping_ahead.h"

#include <algorithm>

namespace zavo {
namespace {

// Seeds planned per thread and block.
constexpr std::size_t kSeedsPerThread = 256;
// Seeds grouped one search at a time between two updates of the index's
// nodes: the members they take are only marked until then.
constexpr int kRefreshEvery = 64;

}  // namespace

GroupingAhead::GroupingAhead(BoundGroupingIndex& index, const BoundRef* refs, double factor, const GridSpan* span,
                             const CellBox* cells, WorkTeam* team)
    : index_(index), refs_(refs), factor_(factor), span_(span), cells_(cells), team_(team) {
  // Planning needs more than one thread and an indexed tree; otherwise team_ is cleared and every
  // search runs when its seed's turn comes.
  if (team_ != nullptr && (team_->Threads() <= 1 || !index_.Indexed())) {
    team_ = nullptr;
  }
}

GroupQuery GroupingAhead::PartnerQuery(std::uint32_t seed) const {
  GroupQuery query;
  if (cells_ != nullptr) {
    query.cells = &cells_[seed];
  } else {
    query.after = seed;
  }
  return query;
}

GroupQuery GroupingAhead::JoinerQuery(std::uint32_t seed, const GEO_Box& pair, CellBox& cells) const {
  GroupQuery query;
  if (cells_ != nullptr) {
    // The query points at the caller's cells, so cells must outlive the search.
    cells = CellBox::Of(*span_, pair);
    query.cells = &cells;
  } else {
    query.after = seed;
  }
  return query;
}

void GroupingAhead::Reach(std::uint32_t seed, const SeedPicker& seeds) {
  reached_ = false;
  if (team_ == nullptr || !seeds.Ordered()) {
    // Without a plan, taken members are applied to the index's nodes only this often.
    if (++sinceRefresh_ >= kRefreshEvery) {
      index_.Refresh();
      sinceRefresh_ = 0;
    }
    return;
  }
  // The seeds of the block before this one were taken.
  while (at_ < block_.size() && block_[at_] != seed) ++at_;
  // The seed was not found in the planned block, so a new block is planned starting with it.
  if (at_ == block_.size()) {
    Plan(seeds);
    at_ = 0;
  }
  reached_ = true;
}

void GroupingAhead::Take(std::uint32_t member) { index_.TakeLater(member); }

long GroupingAhead::Partner(std::uint32_t seed) {
  if (reached_) {
    const RankedPartners& ranked = ranked_[at_];
    for (int r = 0; r < ranked.count; ++r) {
      if (index_.Free(ranked.member[r])) return ranked.member[r];
    }
    // Fewer than kRanked means the ranking listed every candidate, so all of them being taken
    // means no partner. A full ranking is instead searched again.
    if (ranked.count < kRanked) return -1;  // every member the seed could take is taken
  }
  return index_.Partner(refs_[seed], PartnerQuery(seed), seed);
}

void GroupingAhead::Joiners(std::uint32_t seed, std::uint32_t partner, const BoundRef& pair, double limit,
                            std::vector<std::uint32_t>& out) {
  // The planned joiners only hold for the guessed partner. Any other partner means an earlier
  // seed's joiners spoilt the guess.
  if (reached_ && guess_[at_] == static_cast<long>(partner)) {
    out.clear();
    for (const std::uint32_t k : joiners_[at_]) {
      if (index_.Free(k)) out.push_back(k);
    }
    return;
  }
  CellBox cells;
  index_.Joiners(pair, limit, JoinerQuery(seed, pair.box, cells), out, seed);
}

void GroupingAhead::Plan(const SeedPicker& seeds) {
  // Applies every Take first, so Free and the searches see exactly the members free now.
  index_.Refresh();
  const auto taken = [&](std::size_t i) { return !index_.Free(static_cast<std::uint32_t>(i)); };
  seeds.Upcoming(taken, kSeedsPerThread * static_cast<std::size_t>(team_->Threads()), block_);
  const std::size_t count = block_.size();
  if (ranked_.size() < count) {
    ranked_.resize(count);
    guess_.resize(count);
    joiners_.resize(count);
  }
  // Each seed's partners over the members free now, itself left out.
  team_->Run(count, [&](std::size_t b) {
    const std::uint32_t seed = block_[b];
    GroupQuery query = PartnerQuery(seed);
    query.skip[0] = seed;
    index_.Partners(refs_[seed], query, kRanked, ranked_[b], seed);
  });
  // The partner each seed would get if no seed had joiners.
  if (marked_.size() < index_.Count()) marked_.assign(index_.Count(), 0);
  std::vector<std::uint32_t> marks;
  guessed_.clear();
  for (std::size_t b = 0; b < count; ++b) {
    const std::uint32_t seed = block_[b];
    // Stays -2 when the seed was already guessed as an earlier seed's partner.
    guess_[b] = -2;
    if (marked_[seed] != 0) continue;
    marked_[seed] = 1;
    marks.push_back(seed);
    const RankedPartners& ranked = ranked_[b];
    int r = 0;
    while (r < ranked.count && marked_[ranked.member[r]] != 0) ++r;
    if (r < ranked.count) {
      guess_[b] = ranked.member[r];
      marked_[ranked.member[r]] = 1;
      marks.push_back(ranked.member[r]);
      guessed_.push_back(static_cast<std::uint32_t>(b));
    } else if (ranked.count < kRanked) {
      guess_[b] = -1;
    }
  }
  // Unmarks only what this plan marked, keeping marked_ all zero between plans.
  for (const std::uint32_t m : marks) marked_[m] = 0;
  // The joiners of the pairs guessed over the members free now.
  team_->Run(guessed_.size(), [&](std::size_t g) {
    const std::size_t b = guessed_[g];
    const std::uint32_t seed = block_[b];
    const auto partner = static_cast<std::uint32_t>(guess_[b]);
    const BoundUnion pair(refs_[seed], refs_[partner]);
    const BoundRef pairRef = pair.Ref();
    const double limit = factor_ * VolumeOf(pairRef);
    CellBox cells;
    GroupQuery query = JoinerQuery(seed, pairRef.box, cells);
    query.skip[0] = seed;
    query.skip[1] = partner;
    index_.JoinersOf(pairRef, limit, query, joiners_[b], seed);
  });
}

}  // namespace zavo
