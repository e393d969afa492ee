#include "geometry/bounding_box_text.h"

#include <cstring>

namespace zavo {

char* PutBoxBlock(char* out, const GEO_Box& box) {
  const struct {
    const char* key;
    double value;
  } lines[] = {{"\t\txmin ", box.xmin}, {"\t\txmax ", box.xmax}, {"\t\tymin ", box.ymin},
               {"\t\tymax ", box.ymax}, {"\t\tzmin ", box.zmin}, {"\t\tzmax ", box.zmax}};
  constexpr char kOpen[] = "\t{ box\n";
  constexpr char kClose[] = "\t}\n";
  std::memcpy(out, kOpen, sizeof kOpen - 1);
  out += sizeof kOpen - 1;
  for (const auto& line : lines) {
    std::memcpy(out, line.key, 7);  // a tab, a tab, the key and a blank
    out = PutReal(out + 7, line.value);
    *out++ = ';';
    *out++ = '\n';
  }
  std::memcpy(out, kClose, sizeof kClose - 1);
  return out + sizeof kClose - 1;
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
