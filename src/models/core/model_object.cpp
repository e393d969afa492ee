/*
 * Gives single-material model objects their shared common-data copying and object-block head, and
 * gives model readers their attribute-value helpers. Each Read*Attribute converts the current
 * token and passes the result to ReadValue. ReadValue records a failure on the scene, checks the
 * closing ';' through ExpectAttributeEnd and steps past it.
 */
#include "models/core/model_object.h"

#include <ostream>

#include "foundation/number_text.h"
#include "foundation/scanner.h"
#include "scene/scene.h"

namespace zavo {

int UniformModelObject::GetCommData(CG_GraphicObjectCommData& data) {
  data.name = name;
  return GUniformObjectData::GetCommData(data);
}

std::unique_ptr<CG_GraphicObjectCommData> UniformModelObject::NewCommData() const {
  auto data = std::make_unique<CG_GraphicObjectCommData>();
  data->name = name;
  if (!FillCommData(*data)) return nullptr;
  return data;
}

int UniformModelObject::SetCommData(CG_GraphicObjectCommData& data) {
  name = data.name;
  return GUniformObjectData::SetCommData(data);
}

int UniformModelObject::GetChildren(Seq<CG_GraphicObject*>& children) {
  children.SetSize(0);
  return 1;
}

void UniformModelObject::WriteHead(std::ostream& os) const {
  os << "{ object\n\tname " << name << ";\n";
  WriteIDnameAndToll(os);
  GUniformObjectData::Write(os);
}

// imbue returns the locale it replaces. old_ keeps it so the destructor can restore it on every
// exit from the writer's scope.
ClassicNumbers::ClassicNumbers(std::ostream& os) : os_(os), old_(os.imbue(std::locale::classic())) {}

ClassicNumbers::~ClassicNumbers() { os_.imbue(old_); }

namespace {

// This is the shared tail of the attribute readers. A failed conversion records code 5 only when
// both scene and wanted are non-null. On success, the first Next moves from the value onto the ';'
// and the second moves past it.
int ReadValue(CG_GraphicScene* scene, ScannerMemo& s, bool converted, const char* wanted) {
  if (!converted) {
    if (scene != nullptr && wanted != nullptr) scene->SetError(5, wanted);
    return 0;
  }
  s.Next();
  if (!ExpectAttributeEnd(scene, s)) return 0;
  s.Next();
  return 1;
}

}  // namespace

bool ExpectAttributeEnd(CG_GraphicScene* scene, ScannerMemo& s) {
  return scene != nullptr ? scene->Expect(s, ';') != 0 : TokenIs(s, ";");
}

int ReadNumberAttribute(CG_GraphicScene* scene, ScannerMemo& s, double& value, const char* wanted) {
  double read = 0;
  // The value goes through a local, so the caller's value is left untouched whenever reading
  // fails.
  if (!ReadValue(scene, s, TokenToDouble(s, read), wanted)) return 0;
  value = read;
  return 1;
}

int ReadIntAttribute(CG_GraphicScene* scene, ScannerMemo& s, int& value, const char* wanted) {
  int read = 0;
  if (!ReadValue(scene, s, TokenToInt(s, read), wanted)) return 0;
  value = read;
  return 1;
}

int ReadNumberAttribute(CG_GraphicScene& scene, ScannerMemo& s, double& value, const char* wanted) {
  return ReadNumberAttribute(&scene, s, value, wanted);
}

int ReadIntAttribute(CG_GraphicScene& scene, ScannerMemo& s, int& value, const char* wanted) {
  return ReadIntAttribute(&scene, s, value, wanted);
}

}  // namespace zavo
