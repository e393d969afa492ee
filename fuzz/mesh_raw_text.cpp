// Reads arbitrary text as the raw triangle text of the mesh booleans: the
// pbrep text made of it reads back whole with the pbrep reader (a block
// without faces is refused by it), and the stream form gives the same text.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "geometry/brep_model3.h"
#include "geometry/geo_scanner.h"
#include "geometry/raw_to_brep.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string pbrep = zavo::RawTextToBRep(text);
  std::istringstream in(text);
  std::ostringstream out;
  Check(RawToBRep(in, out) == 1);
  Check(out.str() == pbrep);
  std::istringstream back(pbrep);
  GeoScanner scanner(back);
  scanner.Next();
  BRepModel3 mesh("fuzz");
  Check(mesh.Read(scanner) == 1 || pbrep.find("faces\n0\n") != std::string::npos);
  return 0;
}
