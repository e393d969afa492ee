#pragma once

// What a model module offers when it can read its model body without a scene,
// so that a large scene text's plain object sections can be read ahead on the
// loading threads (scene/scene_read_ahead.h).

#include <memory>

class CG_GraphicObject;
class CG_GraphicObjectCommData;
class GeoInterface;
class GUniformObjectData;
class ScannerMemo;

namespace zavo {

class ScannerCursor;

class PlainModelReader {
public:
  PlainModelReader() = default;
  virtual ~PlainModelReader() = default;
  PlainModelReader(const PlainModelReader&) = delete;
  PlainModelReader& operator=(const PlainModelReader&) = delete;

  // Reads the body standing after the model keyword, up to and including the
  // "}" that closes "model {", and makes the object from it and the common
  // data, exactly as the module's Read would when it records nothing; the
  // progress interface is the one Read would take from the scene. Null,
  // having touched nothing but the scanner, wherever Read would record an
  // error or a warning, or fail: the section is then left to Read. Runs on
  // the loading threads, never on a scene.
  virtual std::unique_ptr<CG_GraphicObject> ReadPlain(ScannerMemo& scanner, CG_GraphicObjectCommData& data,
                                                      GeoInterface* progress) const = 0;
  // The same body read from held characters, standing after the model
  // keyword: the object when every token of the body up to and including
  // its "}" reads there and ReadPlain would give it; null otherwise, the
  // cursor moved. The object may take the record's name and IDname from it.
  // Without a reader of its own a module gives null.
  virtual std::unique_ptr<CG_GraphicObject> ReadHeld(ScannerCursor& /*text*/, CG_GraphicObjectCommData& /*data*/,
                                                     GeoInterface* /*progress*/) const {
    return nullptr;
  }
  // The material holder of an object that ReadPlain or ReadHeld made: what a
  // dynamic_cast to GUniformObjectData gives (null when it has none), told
  // without one by a reader that knows the class of the objects it makes.
  virtual GUniformObjectData* UniformOf(CG_GraphicObject& object) const;
};

}  // namespace zavo
