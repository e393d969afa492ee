/*
 * Maps the storage commands onto a GBRep, each call forwarding to the mesh object. File moves go
 * through its description, which holds the inline flag, name, path and mesh.
 */
#include "editor/modules/brep_storage.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>

#include "foundation/path_resolver.h"
#include "models/core/brep.h"

namespace zavo {

int BRepStorage::IsInternal() const { return brep_.IsInline(); }

std::string BRepStorage::File() const { return brep_.ModelPath() != nullptr ? brep_.ModelPath() : ""; }

int BRepStorage::Save() { return brep_.UpdateModel(); }

void BRepStorage::Include() { brep_.SetNew(); }

void BRepStorage::Reapply() {
  CG_BRepDescription d;
  brep_.GetDescription(d);
  // Setting the unchanged description back makes the object apply it again.
  brep_.SetDescription(d);
}

bool BRepStorage::WriteHeld(std::ostream& os) const {
  brep_.Mesh().Write(os, 1);
  // A line holding only a dot follows the written mesh.
  os << "\n.\n";
  return true;
}

void BRepStorage::DropCaches(const std::string& name) const {
  std::error_code error;
  std::filesystem::remove(PathFromName(name + ".br_"), error);
}

int BRepStorage::MoveToFile(const std::string& name) {
  CG_BRepDescription d;
  brep_.GetDescription(d);
  // The mesh is taken out first so it can be restored if the object does not take the file.
  std::unique_ptr<BRepModel3> held = std::move(d.mesh);
  const charString oldName = d.name, oldPath = d.path;
  d.isInline = 0;
  d.name = name.c_str();
  d.path = name.c_str();
  // A non-zero SetDescription means the object now names the file, and 1 is returned. Otherwise
  // the inline mesh, name and path go back and 0 is returned.
  if (brep_.SetDescription(d) != 0) return 1;
  d.isInline = 1;
  d.mesh = std::move(held);
  d.name = oldName;
  d.path = oldPath;
  brep_.SetDescription(d);
  return 0;
}

}  // namespace zavo
