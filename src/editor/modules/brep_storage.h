#pragma once

// The storage commands' view of a boundary-mesh object: its mesh held in
// the scene or read from "<file>.brp", beside which it keeps its face
// hierarchy cache "<file>.br_".

#include <iosfwd>
#include <string>

#include "editor/modules/model_storage.h"

class GBRep;

namespace zavo {

class BRepStorage : public ModelStorage {
public:
  BRepStorage(GBRep& brep, const char* caption) : brep_(brep), caption_(caption) {}

  const char* Caption() const override { return caption_; }
  const char* Extension() const override { return "brp"; }
  int IsInternal() const override;
  std::string File() const override;
  int Save() override;
  void Include() override;
  void Reapply() override;
  bool WriteHeld(std::ostream& os) const override;
  void DropCaches(const std::string& name) const override;
  int MoveToFile(const std::string& name) override;

private:
  GBRep& brep_;
  const char* caption_;
};

}  // namespace zavo
