#pragma once

// Step 2 of the mesh booleans: every triangle of the first mesh intersected
// with every triangle of the second that it may meet (IntersectTriangles).
// A box tree over the second mesh's triangles, each box grown by what the
// intersection's tolerances and rounding may reach beyond it, leaves out the
// pairs that cannot leave a segment; the pairs are intersected on several
// threads. Each triangle gets its segments in the order of the plain scan
// (a triangle of the first mesh by its partners' numbers, one of the second
// by the first mesh's numbers), so the segments are those of the scan over
// all pairs, on any number of threads.

#include <cstdint>
#include <functional>

#include "foundation/seq.h"
#include "geometry/tri3d.h"

namespace zavo {

// Appends the segments of every crossing pair to the triangles of both
// sequences. done(i) is called on the calling thread, for i = 0 .. n - 1 in
// order, once triangle i of the first sequence has every segment. False when
// a user break stopped the work (the segments are then incomplete).
bool CutTriangles(Seq<Tri3D>& first, Seq<Tri3D>& second, int threads,
                  const std::function<void(std::uint32_t)>& done);

}  // namespace zavo
