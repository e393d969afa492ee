#pragma once
// Scene texts shared by the benchmarks.

#include <charconv>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>

#include "models/core/point_lamp.h"
#include "scene/scene.h"

namespace zavo::bench {

// Reads a string in place, so that the measurement holds no copy.
class StringReader : public std::streambuf {
public:
  explicit StringReader(const std::string& s) {
    char* p = const_cast<char*>(s.data());
    setg(p, p, p + s.size());
  }
};

// The scene text of n boxes spread over the default window (-10..10), with
// the closing ".".
inline std::string Boxes(int n) {
  std::ostringstream text;
  for (int i = 0; i < n; ++i) {
    const double x = -9.3 + 18.1 * ((i * 37) % n) / n;
    const double y = -6.1 + 11.9 * ((i * 61) % n) / n;
    text << "{ object name b" << i << "; model { box xmin " << x << "; xmax " << x + 0.73 << "; ymin " << y
         << "; ymax " << y + 0.41 << "; zmin 0.1; zmax 1.3; } }\n";
  }
  return text.str() + ".\n";
}

// A number with six decimals, as the B1 generator writes it ("%.6f").
inline std::string Fixed6(double x) {
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, 6);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

// The text of benchmark scene B1 as the shared generator writes it for a
// 640 x 480 image: a camera, render parameters, two materials, the ground
// slab, two lamps, then k x k spheres "s<i>_<j>" on the slab, and ".".
// k = 100 gives 10 000 spheres, k = 316 about 100 000.
inline std::string B1Spheres(int k) {
  std::string text =
      "{ vrc\n\tvrp ( 0 , 0 , 0 );\n\tprp ( 0 , 0 , 2.505993 );\n\tvpn ( 0.000000 , 0.478852 , -0.877896 );\n"
      "\tvup ( 0 , 1 , 0 );\n\tumin -1.446836;\n\tumax 1.446836;\n\tvmin -1.085127;\n\tvmax 1.085127;\n"
      "\ttype 1;\n}\n"
      "{ param\n\trender raytracing;\n\tdimx 640;\n\tdimy 480;\n\tmode 5;\n\tambientcolor (1,1,1);\n}\n"
      "{ material\n\tname ground;\n\tmodel { phong Ka 0.1; Kd 0.7; Ks 0; Od (0.6,0.6,0.6); }\n}\n"
      "{ material\n\tname shiny;\n\tmodel { phong Ka 0.1; Kd 0.6; Ks 0.3; Kh 0.5; n 40; Od (0.8,0.5,0.3); "
      "Os (1,1,1); }\n}\n"
      "{ object\n\tname ground;\n\tmaterial ground;\n\tmodel { box xmin -1000; xmax 1000; ymin -1; ymax 0; "
      "zmin -1000; zmax 1000; }\n}\n"
      "{ lamp\n\tname L0;\n\tmodel { pointlamp pos ( -3 , 5 , -4 ); color (0.7,0.7,0.7); }\n}\n"
      "{ lamp\n\tname L1;\n\tmodel { pointlamp pos ( 4 , 6 , -2 ); color (0.5,0.5,0.5); }\n}\n";
  const double step = 2.0 / k;
  const std::string radius = Fixed6(0.4 * step);
  for (int i = 0; i < k; ++i) {
    const std::string x = Fixed6(-1 + (i + 0.5) * step);
    for (int j = 0; j < k; ++j) {
      text += "{ object name s" + std::to_string(i) + "_" + std::to_string(j) + "; material shiny; model { sphere center ( " +
              x + " , " + radius + " , " + Fixed6(-1 + (j + 0.5) * step) + " ); radius " + radius + "; } }\n";
    }
  }
  return text + ".\n";
}

// The two point lamps "l1" and "l2" of the editor's benchmark scenes.
inline void AddTwoLamps(CG_GraphicScene& scene) {
  CG_PointLampDescription at;
  at.pos = Point3D(3.3, -2.1, 4.7);
  scene.AddLight(std::make_unique<GPointLamp>("l1", nullptr, at));
  at.pos = Point3D(-6.2, 4.4, 8.1);
  scene.AddLight(std::make_unique<GPointLamp>("l2", nullptr, at));
}

}  // namespace zavo::bench
