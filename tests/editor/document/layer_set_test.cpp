// The document's layers: the operations through which the other folders
// change the layer list, the active layer and a layer's entries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/document/layer_set.h"

namespace zavo::test {
namespace {

std::vector<std::string> LayerSetNames(const LayerSet& set) {
  std::vector<std::string> out;
  for (const Layer& layer : set.layers) out.emplace_back(layer.name.Text() != nullptr ? layer.name.Text() : "");
  return out;
}

// The items of the entries, in order.
std::vector<const CG_SceneEditorItem*> EntryItems(const Layer& layer) {
  std::vector<const CG_SceneEditorItem*> out;
  for (const LayerItem& entry : layer.items) out.push_back(entry.item);
  return out;
}

TEST(LayerSet, AppendRemoveAndActivateKeepTheActiveLayerOneOfTheList) {
  LayerSet set;
  Layer* ground = set.Append("ground");
  Layer* walls = set.Append("walls");
  Layer* twin = set.Append("walls");  // a second layer of a name is the caller's choice
  Layer* unnamed = set.Append(nullptr);
  EXPECT_EQ(LayerSetNames(set), (std::vector<std::string>{"ground", "walls", "walls", ""}));
  EXPECT_NE(walls, twin);
  EXPECT_EQ(set.activeLayer, nullptr);

  EXPECT_EQ(set.Activate(walls), nullptr);
  EXPECT_EQ(set.Activate(ground), walls);
  EXPECT_EQ(set.activeLayer, ground);

  set.Remove(twin);  // another layer: the active one stays
  EXPECT_EQ(set.activeLayer, ground);
  set.Remove(ground);  // the active one: all objects are shown
  EXPECT_EQ(set.activeLayer, nullptr);
  EXPECT_EQ(LayerSetNames(set), (std::vector<std::string>{"walls", ""}));

  set.Activate(unnamed);
  set.Clear();
  EXPECT_EQ(set.activeLayer, nullptr);
  EXPECT_TRUE(set.layers.IsEmpty());
}

TEST(LayerSet, ALayersEntriesGoInWhereAskedAndLeaveAlone) {
  CG_SceneEditorItem items[4];
  CG_SceneEditorItem *const a = &items[0], *const b = &items[1], *const c = &items[2], *const d = &items[3];
  Layer layer("parts");
  layer.Add(b);
  layer.InsertAfter(nullptr, a);         // at the head
  layer.InsertAfter(layer.Find(b), d);   // at the tail
  layer.InsertAfter(layer.Find(b), c);   // in between
  EXPECT_EQ(EntryItems(layer), (std::vector<const CG_SceneEditorItem*>{a, b, c, d}));

  layer.Remove(layer.Find(c));
  layer.Remove(layer.Find(a));
  EXPECT_EQ(EntryItems(layer), (std::vector<const CG_SceneEditorItem*>{b, d}));
  EXPECT_FALSE(layer.Holds(a));
  EXPECT_TRUE(layer.Holds(d));
}

}  // namespace
}  // namespace zavo::test
