#pragma once

// The document's layers and the one whose objects the views show. The
// document holds it (EditorDocument::layerSet); only editor/document
// writes it, every folder may read it and changes it through these
// operations and the document's (scripts/check_editor_layers.sh).

#include "editor/document/layers.h"
#include "foundation/dbl_list.h"

namespace zavo {

struct LayerSet {
  DblList<Layer> layers;         // the layers, in creation order (owned)
  Layer* activeLayer = nullptr;  // one of them; null: all objects

  // A new layer of that name (empty for null) at the end, whether or not
  // one of the name is there already.
  Layer* Append(const char* layerName) {
    auto* layer = new Layer(layerName != nullptr ? layerName : "");
    layers.Append(layer);
    return layer;
  }
  // The layer (one of them) goes with its entries; none is active when it
  // was the active one.
  void Remove(Layer* layer) {
    if (layer == activeLayer) activeLayer = nullptr;
    layers.Delete(layer);
  }
  // The layer (one of them, or null for all objects) becomes the active
  // one; the one active before.
  Layer* Activate(Layer* layer) {
    Layer* old = activeLayer;
    activeLayer = layer;
    return old;
  }
  // No layer is left (the items they list go).
  void Clear() {
    activeLayer = nullptr;
    layers.Clear();
  }
};

}  // namespace zavo
