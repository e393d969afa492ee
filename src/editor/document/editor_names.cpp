// Names of new objects, lamps and materials: the name rule, the check
// against the scene, and numbered names made unique.

#include <string>

#include "editor/document/editor_document.h"
#include "scene/material.h"

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 1 when the scene has an object (kind 0), lamp (1) or named material (2) of that name.
bool Taken(const CG_GraphicScene& scene, const char* text, int kind) {
  switch (kind) {
    case 0: return scene.FindObject(text) != nullptr;
    case 1: return scene.FindLight(text) != nullptr;
    case 2: return scene.GetMaterials().Find(text) != nullptr;
    default: return false;
  }
}

}  // namespace

int EditorDocument::CheckName(const char* text) {
  const std::string name = text != nullptr ? text : "";
  std::string why;
  if (name.empty()) {
    why = "null string not valid.";
  } else {
    for (std::size_t i = 0; i < name.size(); ++i) {
      const char c = name[i];
      // Letters and '_' may stand anywhere and digits only after the first character: "a1" passes,
      // "1a" stops at '1', "a-b" stops at '-'. Any byte outside ASCII letters and digits fails
      // too.
      const bool valid = IsLetter(c) || c == '_' || (i > 0 && IsDigit(c));
      if (!valid) {
        why = std::string("character '") + c + "' not valid.";
        break;
      }
    }
  }
  // why stays empty only when every character passed, so it serves as the result.
  if (why.empty()) return 1;
  Message(("'" + name + "' not a valid name\n" + why).c_str());
  return 0;
}

int EditorDocument::CheckNewName(const char* text, int kind) {
  if (CheckName(text) == 0) return 0;
  static const char* const kWhat[] = {"Object '", "Lamp '", "Material '"};
  // A kind outside 0..2 skips the clash test and accepts any valid name; kWhat is read only after
  // this test, so its index is always 0, 1 or 2.
  if (kind < 0 || kind > 2 || !Taken(scene, text, kind)) return 1;
  Message((std::string(kWhat[kind]) + text + "' exist.").c_str());
  return 0;
}

void EditorDocument::MakeUniqueName(const char* base, int kind, charString& result) {
  result = "";
  if (kind < 0 || kind > 2) return;
  // The counter is kept per kind in the document, so each call resumes after the numbers already
  // found taken. Example: base "cube", counter 0, "cube000001" taken gives counter 1 and
  // "cube000002" free is the result; the next call starts at 2.
  int& counter = nameCounters[kind];
  constexpr int kLimit = 1000000;
  // Once the counter reaches the limit, the call returns at once with an empty result.
  if (counter >= kLimit) return;
  const std::string prefix = base != nullptr ? base : "";
  for (int n = (counter < 0 ? 0 : counter) + 1; n < kLimit; ++n) {
    std::string digits = std::to_string(n);
    // Numbers are padded to six digits; n stays below 1000000, so the pad length 6 - digits.size()
    // is never negative.
    const std::string candidate = prefix + std::string(6 - digits.size(), '0') + digits;
    if (!Taken(scene, candidate.c_str(), kind)) {
      result = candidate.c_str();
      return;
    }
    ++counter;
  }
  // Reached only when every number up to 999999 was taken: the counter ends exactly at kLimit, and
  // result stays empty.
  ++counter;
}

std::string EditorDocument::FreeCopyName(const char* objectName) const {
  std::string copyName = objectName != nullptr ? objectName : "";
  // "_" is added before the first lookup, so the copy name always differs from the original: "box"
  // gives "box_", or "box__" when "box_" exists. A null name yields "_" or more underscores.
  do {
    copyName += "_";
  } while (scene.FindObject(copyName.c_str()) != nullptr);
  return copyName;
}
