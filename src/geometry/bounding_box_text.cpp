#include "geometry/bounding_box_text.h"

#include <cstring>

namespace zavo {

char* PutBoxBlock(char* out, const GEO_Box& box) {
  // The boxes written one after the other (a hierarchy's, a log's) share
  // many sides: their reals are taken from a memo of the thread's.
  thread_local std::unique_ptr<RealTextMemo> memo;
  RealTextMemo& reals = ThreadMemo(memo);
  // Each line: a tab, a tab, the key and a blank (written with one more
  // character, which the real takes), the real, then ";" and a line end.
  const auto line = [&out, &reals](const char (&key)[9], double value) {
    std::memcpy(out, key, 8);
    out = reals.Put(out + 7, value);
    std::memcpy(out, ";\n", 2);
    out += 2;
  };
  std::memcpy(out, "\t{ box\n", 8);
  out += 7;
  line("\t\txmin  ", box.xmin);
  line("\t\txmax  ", box.xmax);
  line("\t\tymin  ", box.ymin);
  line("\t\tymax  ", box.ymax);
  line("\t\tzmin  ", box.zmin);
  line("\t\tzmax  ", box.zmax);
  std::memcpy(out, "\t}\n", 3);
  return out + 3;
}

char* PutBoxBound(char* out, const GEO_Box& box) {
  constexpr char kOpen[] = "{ bound\n\tmodel ";
  std::memcpy(out, kOpen, sizeof kOpen - 1);
  out = PutBoxBlock(out + sizeof kOpen - 1, box);
  out[0] = '}';
  out[1] = '\n';
  return out + 2;
}

}  // namespace zavo
