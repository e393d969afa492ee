#pragma once

// The lines of a section's header, between its kind ("object", "lamp") and
// its "model": one table for each kind of section, which every reader of
// such a header goes by. The scene's reader (CG_GraphicScene::ReadObjectHeader,
// ReadLampHeader) takes every line of the table, each any number of times;
// the readers of plain object sections, read ahead on the loading threads
// (scene/scene_read_ahead.h) from the scene's scanner or from held
// characters, take only the plain lines, each at most once, and leave any
// other header to the scene's reader.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zavo {

// What a header line holds after its key.
enum class HeaderLine : std::uint8_t {
  kName,      // the object's name: a token, or none ("name ;")
  kIDname,    // its unique name, the same way
  kMaterial,  // the name of a material of the scene, then ";"
  kMapping,   // "{ mapping model { KEYWORD ... } }"
  kTexture,   // the name of a texture of the scene, then ";"
  kBump,      // the same, for the bump map
  kToll,      // a number, then ";"
};

struct HeaderKey {
  std::string_view key;
  HeaderLine line;
  // A plain section may have the line, at most once, its value an
  // identifier (or none, for a name).
  bool plain;
};

// The word that ends every header.
inline constexpr std::string_view kHeaderEnd = "model";

inline constexpr HeaderKey kObjectHeader[] = {
    {"name", HeaderLine::kName, true},         {"IDname", HeaderLine::kIDname, false},
    {"material", HeaderLine::kMaterial, true}, {"mapping", HeaderLine::kMapping, false},
    {"texture", HeaderLine::kTexture, false},  {"bump", HeaderLine::kBump, false},
    {"toll", HeaderLine::kToll, false},
};

inline constexpr HeaderKey kLampHeader[] = {
    {"name", HeaderLine::kName, false},
};

// The row of the table whose key is the word; null for another word (the
// header's end "model", or a fault).
template <std::size_t N>
constexpr const HeaderKey* FindHeaderKey(const HeaderKey (&table)[N], std::string_view word) {
  for (const HeaderKey& row : table) {
    if (row.key == word) return &row;
  }
  return nullptr;
}

// The lines of a header read so far, one bit a line.
class HeaderLinesSeen {
public:
  // Notes the line; false when it was seen already.
  bool Note(HeaderLine line) {
    const unsigned bit = 1u << static_cast<unsigned>(line);
    if ((seen_ & bit) != 0) return false;
    seen_ |= bit;
    return true;
  }

private:
  unsigned seen_ = 0;
};

}  // namespace zavo
