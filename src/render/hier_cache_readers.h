#pragma once

// The two readers behind LoadGlobalHierarchy (global_hier_file.h says which
// texts it accepts).
//
// The scanned reader takes any text, token by token through the cache's
// scanner. The written-layout reader takes the text in the layout that
// SaveGlobalHierarchy writes, straight from blocks of the text: blanks of any
// kind and length between the tokens but no comments; N, the root, the
// indices, links, kinds, counts and children as 1 to 9 plain digits; every
// bound a "{ bound model { box" block with the six limits in the written
// order, each value of at most 49 characters ("-" or no sign, digits, a
// fraction and an exponent, "e" or "E" with a sign or none, each optional);
// every name an identifier of at most 49 characters; blanks or the end after
// every count and name. Entries may come in any order. It decides (kTree or
// kRefused) as the scanned reader does, with the same tree, on every text of
// that layout, and refuses a text that leaves the layout only after the place
// where the scanned reader refuses it on the same tokens (a name that
// matches nothing, for one); on any other it answers kOtherLayout (having
// read some or all of the stream) and leaves the decision to the scanned
// reader.

#include <cstddef>
#include <iosfwd>

#include "foundation/list.h"
#include "geometry/bounding_module.h"
#include "render/seq_graphic_object.h"
#include "scene/trace_data.h"

namespace zavo {

GlobalHierarchyPtr LoadScannedCache(std::istream& in, const SeqGraphicObject& objects,
                                    const List<BoundingObjectModule>& modules);

enum class LayoutVerdict { kTree, kRefused, kOtherLayout };

struct LayoutLoad {
  LayoutVerdict verdict = LayoutVerdict::kOtherLayout;
  GlobalHierarchyPtr tree;  // the tree for kTree, else null
};

// Reads the stream from where it stands, in blocks of blockBytes at first
// (more for a longer entry).
inline constexpr std::size_t kWrittenCacheBlockBytes = 256 * 1024;
LayoutLoad LoadWrittenCache(std::istream& in, const SeqGraphicObject& objects,
                            const List<BoundingObjectModule>& modules,
                            std::size_t blockBytes = kWrittenCacheBlockBytes);

}  // namespace zavo
