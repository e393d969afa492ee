#pragma once

// Scenes for the tests of the ray queries' own hierarchies: random scenes as
// text, and global hierarchies made by hand as the builders never make them.

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "render/render_fixtures.h"
#include "scene/ray_hierarchy.h"

namespace zavo::test {

inline std::vector<double> Values(const GEO_Box& b) { return {b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax}; }

// What a laid-out node holds but its volume, in a form that compares.
inline std::vector<double> Values(const RayHierNode& n) {
  std::vector<double> v = Values(n.box);
  v.insert(v.end(), {n.scale, n.grownScale, double(n.firstChild), double(n.childEnd), double(n.firstEntry),
                     double(n.entryEnd), double(n.hasBox), double(n.plainBox), double(n.leaf)});
  return v;
}

inline std::string Number(double v) {
  std::ostringstream os;
  os.precision(17);
  os << v;
  return os.str();
}

inline std::string Triple(double x, double y, double z) {
  return "( " + Number(x) + " , " + Number(y) + " , " + Number(z) + " )";
}

inline std::string Sphere(const std::string& name, const char* material, double x, double y, double z, double r) {
  return "{ object name " + name + "; material " + material + "; model { sphere center " + Triple(x, y, z) +
         "; radius " + Number(r) + "; } }\n";
}

inline std::string Box(const std::string& name, const char* material, double x, double y, double z, double sx,
                double sy, double sz) {
  return "{ object name " + name + "; material " + material + "; model { box xmin " + Number(x) + "; xmax " +
         Number(x + sx) + "; ymin " + Number(y) + "; ymax " + Number(y + sy) + "; zmin " + Number(z) + "; zmax " +
         Number(z + sz) + "; } }\n";
}

// A random scene of about n objects inside [-5, 5]^3 above a ground box.
inline std::string RandomScene(int n, std::uint32_t seed, int width = 24, int height = 18) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> pos(-5, 5), size(0.02, 1.5), unit(0, 1);
  std::string text =
      "{ param render raytracing; dimx " + std::to_string(width) + "; dimy " + std::to_string(height) +
      "; mode 4; ambientcolor (1,1,1); }\n"
      "{ material name solid; model { phong Ka 0.1; Kd 0.6; Ks 0.3; Kh 0.4; n 30; Od (0.8,0.5,0.3); Os (1,1,1); } }\n"
      "{ material name glass; model { phong Ka 0.02; Kd 0.05; Ks 0.15; Kt 0.8; ni 1.5; n 80; Od (0.9,1,0.9); "
      "Os (1,1,1); } }\n"
      "{ object name ground; material solid; model { box xmin -1000; xmax 1000; ymin -6; ymax -5; zmin -1000; "
      "zmax 1000; } }\n"
      "{ lamp name L0; model { pointlamp pos ( -3 , 7 , -4 ); color (0.7,0.7,0.7); } }\n"
      "{ lamp name L1; model { pointlamp pos ( 4 , 2 , 3 ); color (0.5,0.5,0.5); } }\n";
  std::string previous;
  for (int i = 0; i < n; ++i) {
    const std::string name = "o" + std::to_string(i);
    const char* material = unit(gen) < 0.3 ? "glass" : "solid";
    const double kind = unit(gen);
    std::string object;
    if (kind < 0.45) {
      object = Sphere(name, material, pos(gen), pos(gen), pos(gen), size(gen) * 0.5);
    } else if (kind < 0.75) {
      object = Box(name, material, pos(gen), pos(gen), pos(gen), size(gen), size(gen), unit(gen) < 0.1 ? 0 : size(gen));
    } else if (kind < 0.82 && !previous.empty()) {
      object = previous;  // the same object again, under the same name
    } else if (kind < 0.9) {
      const double x = pos(gen), y = pos(gen), z = pos(gen);
      object = "{ object name " + name + "; model { group\n" + Sphere(name + "a", material, x, y, z, 0.4) +
               Box(name + "b", "solid", x + 0.2, y - 0.3, z, 0.5, 0.5, 0.5) + "} }\n";
    } else {
      object = "{ object name " + name + "; model { transf s ( 1.6 , 0.6 , 1 ); r ( 0 , 0 , " +
               Number(unit(gen)) + " ); t " + Triple(pos(gen), pos(gen), pos(gen)) + ";\n" +
               Sphere(name + "p", material, 0, 0, 0, 0.7) + "} }\n";
    }
    text += object;
    previous = object;
  }
  // Equal boxes side by side with touching faces.
  for (int i = 0; i < 6; ++i) text += Box("eq" + std::to_string(i), "solid", 1, 1, 1, 0.5, 0.5, 0.5);
  for (int i = 0; i < 4; ++i) text += Box("row" + std::to_string(i), "glass", -4 + i, 4, -4, 1, 1, 1);
  return text + ".\n";
}

// A tree as the builders never make one, but the cache reader may read: a
// root without a box, nodes without boxes, entries in inner nodes as well.
struct HandMadeTreeMaker {
  GlobalHierNode* Make(std::vector<CG_GraphicObjectQZData*> entries, int depth) {
    auto* node = new GlobalHierNode();
    std::uniform_real_distribution<double> unit(0, 1);
    const bool boxed = depth > 0 && unit(gen) < 0.9;
    if (boxed) {
      GEO_Box all{1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
      for (CG_GraphicObjectQZData* entry : entries) {
        GEO_Box b;
        EXPECT_EQ(CG_GraphicObject::GetBox(entry->object, b), 1);
        all = {std::min(all.xmin, b.xmin), std::max(all.xmax, b.xmax), std::min(all.ymin, b.ymin),
               std::max(all.ymax, b.ymax), std::min(all.zmin, b.zmin), std::max(all.zmax, b.zmax)};
      }
      node->box = new BoundingBox(all);
    }
    std::vector<CG_GraphicObjectQZData*> here;
    if (entries.size() <= 3) {
      here = entries;
      entries.clear();
    } else {
      const std::size_t kept = depth == 0 ? 2 : static_cast<std::size_t>(unit(gen) * 3);
      here.assign(entries.begin(), entries.begin() + kept);
      entries.erase(entries.begin(), entries.begin() + kept);
    }
    node->elements.SetSize(static_cast<std::uint32_t>(here.size()));
    for (std::size_t i = 0; i < here.size(); ++i) node->elements[static_cast<std::uint32_t>(i)] = here[i];
    if (!entries.empty()) {
      const std::size_t cut = 1 + static_cast<std::size_t>(unit(gen) * static_cast<double>(entries.size() - 1));
      node->children.SetSize(2);
      node->children[0] = Make({entries.begin(), entries.begin() + cut}, depth + 1);
      node->children[1] = Make({entries.begin() + cut, entries.end()}, depth + 1);
    }
    return node;
  }

  std::mt19937 gen{31};
};

// Glass spheres and boxes of sizes in [smallest, largest) heaped in a small
// room, about a third of them twice at one place, after RandomScene's `others`
// objects: shadow rays cross several each, to be told in the tree walk's
// order, and nearest hits tie.
inline std::string GlassHeap(int n, int others, std::uint32_t seed, double smallest, double largest) {
  std::string text = RandomScene(others, seed);
  text.resize(text.size() - 2);  // the closing ".\n"
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> pos(-2, 2), size(smallest, largest), unit(0, 1);
  for (int i = 0; i < n; ++i) {
    const std::string name = "g" + std::to_string(i);
    const double x = pos(gen), y = pos(gen), z = pos(gen), s = size(gen);
    const bool sphere = unit(gen) < 0.5;
    const bool twice = unit(gen) < 0.35;
    for (int copy = 0; copy < (twice ? 2 : 1); ++copy) {
      const std::string named = name + (copy != 0 ? "c" : "");
      text += sphere ? Sphere(named, "glass", x, y, z, 0.5 * s) : Box(named, "glass", x, y, z, s, s, 0.7 * s);
    }
  }
  return text + ".\n";
}

}  // namespace zavo::test
