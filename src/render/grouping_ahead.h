#pragma once

// The grouping searches of one level of the grid-first builder, worked out
// ahead for a block of seeds at a time on several threads.
//
// The builder takes its seeds one after the other; each seed's partner and
// joiners come from the members still free when its turn comes. Members
// only ever become taken, and a search answers the best (or every fitting)
// member of the free ones, so answers found earlier over more free members
// still serve:
// - the partners of a seed ranked over a larger free set: the first of them
//   still free is the partner, unless all of them are taken and the ranking
//   was cut off (then the seed is searched again);
// - the joiners of a seed and a partner over a larger free set: those of
//   them still free are the joiners.
// A block lists the next seeds in seed order, ranks each one's partners
// over the members free at the start of the block (in parallel), guesses
// the partner each will get by going through the block in order (the seeds
// and partners taken before it, the joiners not), and looks for the joiners
// of those pairs (in parallel). When its turn comes each seed gets exactly
// what the plain search would give it then; only a guess that the joiners
// of an earlier seed spoilt is searched again.
//
// With one thread, an index that scans, or seeds that are not in one order,
// every search runs when its seed's turn comes.

#include <cstdint>
#include <vector>

#include "foundation/work_team.h"
#include "geometry/grid.h"
#include "geometry/grouping_index.h"
#include "geometry/seed_order.h"
#include "render/bound_grouping.h"
#include "render/bound_union.h"

namespace zavo {

class GroupingAhead {
public:
  // The searches of a level over refs (one per member of the index): with
  // cells (one per member), the partners among the members whose cells meet
  // the seed's and the joiners among those whose cells meet the pair's box's
  // cells on span; without, both among the members after the seed. Ahead on
  // the team's threads when a team is given.
  GroupingAhead(BoundGroupingIndex& index, const BoundRef* refs, double factor, const GridSpan* span,
                const CellBox* cells, WorkTeam* team);

  // Called with each seed before it is taken: plans the block that starts
  // with it when it is not in the one planned.
  void Reach(std::uint32_t seed, const SeedPicker& seeds);
  // Takes a member out of every later search.
  void Take(std::uint32_t member);
  // The partner of the seed reached (taken already): -1 for none.
  long Partner(std::uint32_t seed);
  // The joiners of the seed reached and its partner (taken already), the
  // pair's bound and the limit of their union volume, in key order.
  void Joiners(std::uint32_t seed, std::uint32_t partner, const BoundRef& pair, double limit,
               std::vector<std::uint32_t>& out);

private:
  static constexpr int kRanked = 4;

  GroupQuery PartnerQuery(std::uint32_t seed) const;
  GroupQuery JoinerQuery(std::uint32_t seed, const GEO_Box& pair, CellBox& cells) const;
  void Plan(const SeedPicker& seeds);

  BoundGroupingIndex& index_;
  const BoundRef* refs_;
  double factor_;
  const GridSpan* span_;
  const CellBox* cells_;
  WorkTeam* team_;  // null: every search when its turn comes

  // The block planned: its seeds in order, the one reached, and per seed
  // its ranked partners, the partner guessed (-1: none, -2: no guess) and
  // the joiners found with that partner.
  std::vector<std::uint32_t> block_;
  std::size_t at_ = 0;
  bool reached_ = false;
  int sinceRefresh_ = 0;
  std::vector<RankedPartners> ranked_;
  std::vector<long> guess_;
  std::vector<std::vector<std::uint32_t>> joiners_;
  std::vector<std::uint8_t> marked_;  // the guessing's taken members
  std::vector<std::uint32_t> guessed_;  // the seeds with a partner guessed
};

}  // namespace zavo
