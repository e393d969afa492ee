#pragma once

// Step 4 of the mesh booleans: where each face of a split solid lies with
// respect to the other solid. The faces (the whole triangles and the pieces
// of the cut ones) fall into patches: faces joined across sides that lie on
// no segment of the other solid. A patch lies wholly outside the other
// solid, inside it, or on its surface (on a triangle of it in the same
// plane, turned the same way or the opposite way). One face decides for its
// patch: a piece in the plane of the other solid's triangle that holds it;
// else a piece beside a segment, by the side of its third corner against
// the planes of the other solid's triangles along that segment (exact);
// else a ray from a vertex of the patch, whose crossings of the other
// solid's triangles are counted exactly (another ray where it would graze
// an edge).

#include <cstdint>
#include <vector>

#include "geometry/cut_triangulation.h"
#include "geometry/solid_mesh.h"

namespace zavo {

// One solid after the split. Face t (t below the number of triangles) is
// triangle t when it is not cut; face n + k is piece k.
struct SplitSolid {
  std::vector<char> cut;
  // The pieces of triangle t: firstPiece[t] .. firstPiece[t + 1].
  std::vector<std::uint32_t> firstPiece;
  std::vector<CutPiece> pieces;
  std::vector<std::uint32_t> pieceTriangle;
  // Sorted, each once.
  std::vector<CutLabel> labels;
  // The other solid's triangles in the plane of triangle t that share a
  // point with it: partners[firstPartner[t] .. firstPartner[t + 1]].
  std::vector<std::uint32_t> firstPartner;
  std::vector<std::uint32_t> partners;
};

enum class FaceSide : std::uint8_t { kOutside, kInside, kSame, kOpposite };

// The side of every face of solid m (faces of cut triangles: kOutside, not
// to be used). The labels of the split name the other solid's triangles by
// their number across both solids (the first's, then the second's).
std::vector<FaceSide> ClassifyFaces(const SolidPair& solids, const SplitSolid (&split)[2], const CutPointTable& points,
                                    int m, int threads);

}  // namespace zavo
