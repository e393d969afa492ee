#pragma once

// The text of a box volume written straight into a buffer: its "{ box"
// block (BoundingBox::Save) and the "{ bound" block that holds it
// (AppendBound), for the writers of many of them (the hierarchy caches and
// logs), which gather a node's text before they add it to their own.

#include <cstddef>

#include "geometry/box.h"
#include "geometry/real_text.h"

namespace zavo {

// The longest text of PutBoxBlock: the opening and closing lines, and six
// lines of a tab, a tab, the key, a blank, a real, ';' and a line end.
inline constexpr std::size_t kBoxBlockMax = 7 + 6 * (7 + kRealTextMax + 2) + 3;
// The longest text of PutBoxBound.
inline constexpr std::size_t kBoxBoundMax = 15 + kBoxBlockMax + 2;

// "\t{ box\n", one line "\t\t<key> <value>;\n" per limit in the order xmin,
// xmax, ymin, ymax, zmin, zmax, then "\t}\n", at out (room for kBoxBlockMax
// characters); the end of the text. The reals are written through a memo
// of the thread's (RealTextMemo).
char* PutBoxBlock(char* out, const GEO_Box& box);
// "{ bound\n\tmodel ", the box's block, then "}\n", at out (room for
// kBoxBoundMax characters); the end of the text.
char* PutBoxBound(char* out, const GEO_Box& box);

}  // namespace zavo
