// A mesh and its face hierarchy read and prepared on several threads are the
// mesh and the hierarchy one thread makes: vertices, faces, planes, boxes,
// tree and layout, bit for bit, whatever the threads and however the text is
// cut into pieces; text that does not read fails the same way.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/temp_dir.h"
#include "foundation/file_text.h"
#include "foundation/parallel_for.h"
#include "geometry/brep_model3.h"
#include "geometry/face_layout.h"
#include "geometry/geo_scanner.h"
#include "geometry/hier_builder2.h"
#include "geometry/hier_file.h"
#include "geometry/pbrep_plain.h"
#include "geometry/seqf.h"
#include "mesh_fixtures.h"

namespace {

using Node = HierNode<int, GEO_Box>;
using zavo::PieceSizes;

// The ways of cutting a text: one thread, and several threads with pieces
// from a few bytes (every line a piece) to the default length.
const PieceSizes kSizes[] = {{1, 1}, {2, 1}, {3, 40}, {8, 1}, {8, 200}, {5, std::size_t{1} << 18}};

// Pbrep text of an odd mesh in the plain layout: coordinates written in
// several forms, faces of one to three contours of one to six entries
// (repeated vertices, collinear and degenerate contours, hidden edges written
// "*k" and "* k"), shared edges, and every token ended by some white space.
std::string OddMeshText(unsigned seed, int vertexCount, int faceCount) {
  std::mt19937 random(seed);
  const auto blank = [&random]() -> std::string {
    switch (random() % 8) {
      case 0: return "\n";
      case 1: return "\t";
      case 2: return "  \r\n";
      case 3: return "\n\n ";
      default: return " ";
    }
  };
  const auto coordinate = [&random]() -> std::string {
    switch (random() % 6) {
      case 0: return std::to_string(static_cast<int>(random() % 21) - 10);
      case 1: return "-0.000000";
      case 2: return "1.5e-3";
      case 3: return "12345678901234567890.25";
      default: {
        const double v = static_cast<double>(static_cast<int>(random() % 2000001) - 1000000) / 1000000.0;
        std::ostringstream os;
        os.precision(6);
        os << std::fixed << v;
        return os.str();
      }
    }
  };
  std::string text = "{ pbrep\n\nvertices\n\n" + std::to_string(vertexCount) + "\n\n";
  for (int v = 0; v < vertexCount; ++v) {
    text += coordinate() + blank() + coordinate() + blank() + coordinate() + "\n";
  }
  text += "\nfaces\n\n" + std::to_string(faceCount) + "\n\n";
  int previous[3] = {0, 1, 2};
  for (int f = 0; f < faceCount; ++f) {
    const int contours = random() % 6 == 0 ? 2 + static_cast<int>(random() % 2) : 1;
    text += "\t{" + blank() + std::to_string(contours) + blank();
    for (int c = 0; c < contours; ++c) {
      const int n = 1 + static_cast<int>(random() % 6);
      text += "{" + blank() + std::to_string(n) + blank();
      for (int i = 0; i < n; ++i) {
        // Mostly a triangle strip (shared edges), sometimes any vertex.
        int k = i < 3 && random() % 4 != 0 ? previous[i] : static_cast<int>(random() % vertexCount);
        if (i < 3) previous[i] = (k + 1) % vertexCount;
        switch (random() % 8) {
          case 0: text += "*" + std::to_string(k) + blank(); break;
          case 1: text += "*" + blank() + std::to_string(k) + blank(); break;
          default: text += std::to_string(k) + blank();
        }
      }
      text += "}" + blank();
    }
    text += "}\n\n";
  }
  text += " }\n";
  return text;
}

// The mesh as the scanner reads it, or null.
std::unique_ptr<BRepModel3> ScannerRead(const std::string& text) {
  auto mesh = std::make_unique<BRepModel3>("s");
  std::istringstream in(text);
  GeoScanner scanner(in);
  scanner.Next();
  if (!mesh->Read(scanner)) return nullptr;
  return mesh;
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Vertices, contours with their entries, axes and normals, planes and unit
// normals: everything a mesh read holds, bit for bit.
void ExpectSameMesh(const BRepModel3& a, const BRepModel3& b) {
  ASSERT_EQ(a.vertices.Count(), b.vertices.Count());
  for (std::uint32_t v = 0; v < a.vertices.Count(); ++v) {
    ASSERT_EQ(std::memcmp(&a.vertices[v], &b.vertices[v], sizeof(Point3D)), 0) << "vertex " << v;
  }
  ASSERT_EQ(a.faces.Count(), b.faces.Count());
  for (std::uint32_t f = 0; f < a.faces.Count(); ++f) {
    const Face3& fa = a.faces[f];
    const Face3& fb = b.faces[f];
    ASSERT_EQ(std::memcmp(&fa.plane, &fb.plane, sizeof(Plane)), 0) << "face " << f;
    const Point3D na = fa.UnitNormal(), nb = fb.UnitNormal();
    ASSERT_EQ(std::memcmp(&na, &nb, sizeof(Point3D)), 0) << "face " << f;
    ASSERT_EQ(fa.ContourCount(), fb.ContourCount()) << "face " << f;
    const ContourFace3* ca = fa.contours.First();
    const ContourFace3* cb = fb.contours.First();
    for (; ca != nullptr; ca = List<ContourFace3>::Next(ca), cb = List<ContourFace3>::Next(cb)) {
      ASSERT_EQ(ca->axis, cb->axis) << "face " << f;
      ASSERT_EQ(ca->normals.Count(), cb->normals.Count()) << "face " << f;
      ASSERT_EQ(ca->vertices.Count(), cb->vertices.Count()) << "face " << f;
      for (std::uint32_t i = 0; i < ca->vertices.Count(); ++i) {
        ASSERT_EQ(ca->vertices[i], cb->vertices[i]) << "face " << f;
      }
    }
  }
}

TEST(MeshPieces, OddMeshesReadAsTheScannerReadsThem) {
  for (unsigned seed : {1u, 2u, 3u}) {
    const std::string text = OddMeshText(seed, 300, 1500);
    const auto reference = ScannerRead(text);
    ASSERT_NE(reference, nullptr);
    for (const PieceSizes sizes : kSizes) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << sizes.threads << " threads, pieces of "
                                        << sizes.minBytes << " bytes");
      BRepModel3 mesh("p");
      ASSERT_EQ(zavo::ReadPlainPbrep(text, mesh, sizes), 1);
      ExpectSameMesh(mesh, *reference);
    }
  }
}

// A mesh file is read from its mapping, which ends with the file: a text
// whose last byte is the last of a page reads whole, and cut after its last
// face (no closing brace) reads on no number of threads, without a look past
// its end.
TEST(MeshPieces, AFileEndingAtAPageEndIsReadWithinIt) {
  const auto mesh = ScannerRead(OddMeshText(4, 200, 900));
  ASSERT_NE(mesh, nullptr);
  std::ostringstream os;
  mesh->Write(os, 0);
  const std::string written = os.str();
  const std::size_t lastFace = written.rfind("\t}");
  ASSERT_NE(lastFace, std::string::npos);
  zavo::test::TempDir dir;
  for (const bool whole : {true, false}) {
    std::string text = whole ? written.substr(0, written.rfind('}') + 1) : written.substr(0, lastFace + 2);
    // Blanks before the block fill the text up to a page end (of any page size up to 64 KiB).
    constexpr std::size_t kPage = 65536;
    text.insert(0, kPage - text.size() % kPage, '\n');
    ASSERT_EQ(text.size() % kPage, 0u);
    const auto file = dir / (whole ? "whole.brp" : "cut.brp");
    std::ofstream(file, std::ios::binary) << text;
    zavo::FileText mapped;
    ASSERT_TRUE(mapped.Read(file, 1));
    ASSERT_EQ(mapped.View(), text);
    const auto reference = whole ? ScannerRead(text) : nullptr;
    for (const int threads : {1, 8}) {
      BRepModel3 read("m");
      EXPECT_EQ(zavo::ReadPlainPbrep(mapped.View(), read, PieceSizes{threads, 1}), whole ? 1 : 0) << threads;
      if (reference) ExpectSameMesh(read, *reference);
    }
  }
}

// A mesh large enough for its face sequence to be made beside the reading
// reads the same on every number of threads; cut short or with a face count
// off by one it reads on none.
TEST(MeshPieces, LargeMeshesReadTheSameOnEveryNumberOfThreads) {
  const std::string text = OddMeshText(6, 3000, 70000);
  BRepModel3 one("1");
  ASSERT_EQ(zavo::ReadPlainPbrep(text, one, PieceSizes{1}), 1);
  ASSERT_EQ(one.faces.Count(), 70000u);
  const std::size_t faces = text.find("\n70000\n");
  ASSERT_NE(faces, std::string::npos);
  for (const int threads : {2, 8}) {
    BRepModel3 mesh("p");
    ASSERT_EQ(zavo::ReadPlainPbrep(text, mesh, PieceSizes{threads}), 1) << threads;
    ExpectSameMesh(mesh, one);
    for (const std::string& broken : {text.substr(0, text.size() / 2), std::string(text).replace(faces, 7, "\n70001\n"),
                                      std::string(text).replace(faces, 7, "\n69999\n")}) {
      BRepModel3 none("n");
      EXPECT_EQ(zavo::ReadPlainPbrep(broken, none, PieceSizes{threads}), 0) << threads;
    }
  }
}

// Broken texts (cut short, a token changed, the counts off by one, text after
// the block) read the same way whatever the pieces: not at all, or to the
// mesh the scanner reads.
TEST(MeshPieces, BrokenTextsFailOrReadTheSameWay) {
  const std::string good = OddMeshText(4, 60, 200);
  std::vector<std::string> texts;
  std::mt19937 random(5);
  for (int i = 0; i < 10; ++i) texts.push_back(good.substr(0, random() % good.size()));
  for (const char* token : {"x", "{", "}", "*", "7", "-1", "60", "1e999", "+1", "**2"}) {
    for (int i = 0; i < 3; ++i) {
      std::string text = good;
      std::size_t at = random() % text.size();
      while (at < text.size() && !zavo::PlainTokens::IsBlank(text[at])) ++at;
      texts.push_back(text.insert(at, std::string(" ") + token));
    }
  }
  const std::size_t faces = good.find("\n200\n");
  texts.push_back(std::string(good).replace(faces, 5, "\n199\n"));
  texts.push_back(std::string(good).replace(faces, 5, "\n201\n"));
  texts.push_back(std::string(good).replace(good.find("\n60\n"), 4, "\n59\n"));
  texts.push_back(std::string(good).replace(good.find("\n60\n"), 4, "\n61\n"));
  texts.push_back(good + "{ 1 { 3 0 1 2 } }\n" + good);
  texts.push_back(std::string(good).insert(faces, " faces"));
  for (const std::string& text : texts) {
    BRepModel3 one("1");
    const int read = zavo::ReadPlainPbrep(text, one, PieceSizes{1, 1});
    const auto reference = read ? ScannerRead(text) : nullptr;
    if (read) {
      ASSERT_NE(reference, nullptr);
      ExpectSameMesh(one, *reference);
    }
    for (const PieceSizes sizes : {PieceSizes{2, 1}, PieceSizes{8, 1}, PieceSizes{3, 40}}) {
      BRepModel3 mesh("p");
      ASSERT_EQ(zavo::ReadPlainPbrep(text, mesh, sizes), read) << sizes.threads << " " << sizes.minBytes;
      if (read) ExpectSameMesh(mesh, *reference);
    }
  }
}

// Text in the writer's own layout (BRepModel3::Write): coordinates as it
// writes them ("-0", "1e-07", "1.23457e+06"), triangles, quads and faces with holes, hidden edges; then copies with
// one face or number laid out another way or broken (a blank more or less, an
// entry of eight digits or leading zeros, a vertex number out of range, a
// mark touching a number, text cut inside a face). Each reads as the scanner
// reads it, however the text is cut, or fails on every cut.
TEST(MeshPieces, WrittenLayoutReadsAsTheScannerReadsIt) {
  std::mt19937 random(9);
  const double coordinates[] = {0.0, -0.0, 1e-7, -2.5, 0.273345, 1234567.25, 0.1234567, 12345678.5, 3.0, -1e20};
  std::vector<Point3D> points;
  for (int v = 0; v < 400; ++v) {
    points.push_back({coordinates[random() % 10], static_cast<double>(static_cast<int>(random() % 2000001) - 1000000) / 999983.0,
                      coordinates[random() % 10] * (v % 3)});
  }
  std::vector<zavo::test::FaceSpec> shapes;
  for (int f = 0; f < 900; ++f) {
    const int corners = f % 7 == 0 ? 4 : 3;
    zavo::test::FaceSpec face(f % 11 == 0 ? 2 : 1);
    for (auto& contour : face) {
      for (int i = 0; i < corners; ++i) {
        const int k = 1 + static_cast<int>(random() % points.size());
        contour.push_back(random() % 5 == 0 ? -k : k);
      }
    }
    shapes.push_back(face);
  }
  const std::string written = zavo::test::WritePbrep(*zavo::test::MakeMesh(points, shapes), 0);
  const std::size_t faces = written.find("\t{\t");
  ASSERT_NE(faces, std::string::npos);
  std::vector<std::string> texts{written};
  const auto changed = [&](std::size_t near, const std::string& from, const std::string& to) {
    const std::size_t at = written.find(from, near);
    if (at != std::string::npos) texts.push_back(std::string(written).replace(at, from.size(), to));
  };
  // The entries of the first triangle from `near` on in place of its own.
  const auto entries = [&](std::size_t near, const std::string& to) {
    const std::size_t at = written.find("\t\t{ 3    ", near);
    if (at == std::string::npos) return;
    const std::size_t from = at + 9;
    texts.push_back(std::string(written).replace(from, written.find('}', from) - from, to));
  };
  const std::size_t middle = faces + (written.size() - faces) / 2;
  for (const std::size_t near : {faces, middle, written.size() - 200}) {
    for (const char* to : {"0000399 0000000 0000002 ", "0000399 0000000 *0000002 ", "*0 *1 *2 ", "1  2 3 ",
                           "1 2 3  ", "1 2 3\t", "12345678 1 2 ", "1 2 00000003 ", "1 2 399 ", "1 2 400 ",
                           "399 400 1 ", "1\t2 3 ", "1 2 3 4 ", "1 2 ", "1 2 3x ", "1 2 3 x", "0 0 0 "}) {
      entries(near, to);
    }
    changed(near, "\t{\t1\n", "\t{ 1\n");
    changed(near, "\t{\t1\n", "\t{\t01\n");
    changed(near, "\t{\t1\n", "\t{\t12345678\n");
    changed(near, "\t\t{ 3    ", "\t\t{ 3   ");
    changed(near, "\t\t{ 3    ", "\t\t{ 3\t   ");
    changed(near, "\t\t{ 3    ", "\t\t{ 03    ");
    changed(near, "\t\t{ 3    ", "\t\t{ 2    ");
    changed(near, "\t\t{ 3    ", "\t\t{3    ");
    changed(near, "\t\t{ 3    ", "\t\t{ 4    ");
    changed(near, "\t\t{ 3    ", "\t\t{ 3     ");
    changed(near, "\t{\t1\n", "\t{\t2\n");
    changed(near, " }\n\t}\n\n\t{", " }\n\t}\n\n\t{\t1\n\t\t{ 3    0 1 2 }\n\t}\n\n\t{");
    changed(near, " }\n\t}", "}\n\t}");
    changed(near, " }\n\t}", " } }");
    changed(near, " }\n\t}", " }\n\t}x");
    changed(near, "}\n\t}\n", "}\n\t}}\n");
    changed(near, " *", " * ");
    changed(near, " *", " **");
    changed(near, " 1", " 0000001");
    changed(near, " 1", " 00000001");
    changed(near, " 1", " 000000001");
    changed(near, " 1", " 0000000001");
    changed(near, " 1", " 10000000");
    changed(near, " 1", " 400");
    changed(near, " 1", " 399");
    changed(near, " 1", " -1");
  }
  for (const std::size_t near : {std::size_t{0}, faces / 2}) {
    changed(near, "\n-0 ", "\n-0. ");
    changed(near, "\n-0 ", "\n-00000000 ");
    changed(near, "1e-07", "1e-7");
    changed(near, "0.273345", "0.2733450000000000000");
    changed(near, "0.273345", "000000.2733450");
    changed(near, "0.273345", "0.273345.");
    changed(near, "0.273345", "-.273345");
    changed(near, "0.273345", "0273345");
    changed(near, "0.273345", "1234567.1234567");
    changed(near, "0.273345", "-9999999.9999999");
    changed(near, "0.273345", "12345678.1");
    changed(near, "0.273345", "1.12345678");
  }
  for (const std::size_t cut : {written.size() - 3, written.size() - 9, written.size() - 14, written.size() - 40}) {
    texts.push_back(written.substr(0, cut));
  }
  for (const std::string& text : texts) {
    const auto reference = ScannerRead(text);
    for (const PieceSizes sizes : kSizes) {
      SCOPED_TRACE(::testing::Message() << "text " << (&text - texts.data()) << ", " << sizes.threads
                                        << " threads, cuts of " << sizes.minBytes << " bytes");
      BRepModel3 mesh("p");
      const int read = zavo::ReadPlainPbrep(text, mesh, sizes);
      if (reference == nullptr) {
        EXPECT_EQ(read, 0);
      } else if (read) {
        ExpectSameMesh(mesh, *reference);
      }
    }
  }
  BRepModel3 mesh("p");
  ASSERT_EQ(zavo::ReadPlainPbrep(written, mesh, PieceSizes{1}), 1);
  EXPECT_EQ(mesh.faces.Count(), 900u);
}

// The edge table of the mesh as the lists of the edges met at each vertex
// give it: every undirected edge once, by lower endpoint, then in the order
// first met, the first occurrence deciding whether it is hidden.
std::vector<std::pair<int, int>> EdgesOneListAVertex(const BRepModel3& mesh) {
  std::vector<std::vector<int>> higher(mesh.vertices.Count());
  for (std::uint32_t f = 0; f < mesh.faces.Count(); ++f) {
    for (const ContourFace3& c : mesh.faces[f].contours) {
      const std::uint32_t n = c.vertices.Count();
      for (std::uint32_t i = 0; i < n; ++i) {
        const int s = c.vertices[i];
        std::uint32_t lo = ContourFace3::VertexIndex(s);
        std::uint32_t hi = ContourFace3::VertexIndex(c.vertices[(i + 1) % n]);
        if (hi < lo) std::swap(lo, hi);
        const int key = static_cast<int>(hi) + 1;
        bool found = false;
        for (int e : higher[lo]) found = found || e == key || e == -key;
        if (!found) higher[lo].push_back(s < 0 ? -key : key);
      }
    }
  }
  std::vector<std::pair<int, int>> edges;
  for (std::uint32_t lo = 0; lo < higher.size(); ++lo) {
    for (int e : higher[lo]) edges.emplace_back(e, static_cast<int>(lo) + 1);
  }
  return edges;
}

TEST(MeshPieces, EdgesOfOddMeshes) {
  for (unsigned seed : {6u, 7u}) {
    const auto mesh = ScannerRead(OddMeshText(seed, 40, 300));
    ASSERT_NE(mesh, nullptr);
    mesh->BuildEdges();
    std::vector<std::pair<int, int>> edges;
    for (std::uint32_t e = 0; e < mesh->edges.Count(); ++e) {
      edges.emplace_back(mesh->edges[e].first, mesh->edges[e].second);
    }
    EXPECT_EQ(edges, EdgesOneListAVertex(*mesh));
  }
}

// Every node in pre-order: its box, its ids, its number of children, and its
// next link as the pre-order number of the node it names (-1 for none).
struct NodeText {
  std::uint64_t box[6];
  std::vector<int> elements;
  std::uint32_t children;
  int next;
  bool operator==(const NodeText&) const = default;
};

std::vector<NodeText> Describe(const Node* root) {
  std::vector<const Node*> order;
  std::vector<const Node*> stack{root};
  while (!stack.empty()) {
    const Node* node = stack.back();
    stack.pop_back();
    if (node == nullptr) continue;
    order.push_back(node);
    for (std::uint32_t c = node->children.Count(); c > 0; --c) stack.push_back(node->children[c - 1]);
  }
  std::vector<NodeText> text;
  for (const Node* node : order) {
    NodeText t{{Bits(node->box.xmin), Bits(node->box.xmax), Bits(node->box.ymin), Bits(node->box.ymax),
                Bits(node->box.zmin), Bits(node->box.zmax)},
               {},
               node->children.Count(),
               -1};
    for (std::uint32_t e = 0; e < node->elements.Count(); ++e) t.elements.push_back(node->elements[e]);
    for (std::size_t k = 0; k < order.size(); ++k) {
      if (node->next != nullptr && order[k] == node->next) t.next = static_cast<int>(k);
    }
    text.push_back(t);
  }
  return text;
}

Node* Load(const std::string& text, std::uint32_t faces, PieceSizes sizes) {
  std::istringstream in(text);
  return zavo::LoadHierarchy(in, faces, sizes);
}

// The hierarchy file of an odd mesh, and broken copies of it, load to the
// same tree (or to none) whatever the pieces and threads, and as the scanner
// loads them.
TEST(MeshPieces, HierarchyFilesLoadTheSameWay) {
  const auto mesh = ScannerRead(OddMeshText(8, 200, 2500));
  ASSERT_NE(mesh, nullptr);
  Seqf seqf(mesh->faces, mesh->vertices);
  BoxHierBuilder2<int, Seqf> builder(&seqf);
  Node* built = builder.BuildAll();
  std::ostringstream os;
  zavo::SaveHierarchy(os, built);
  const std::string good = os.str();
  const std::uint32_t faces = mesh->faces.Count();
  std::vector<std::string> texts{good, good + "17\n[ 0 , 1 , 0 , 1 , 0 , 1 ]\n0\n0\n0\n\n"};
  std::mt19937 random(9);
  for (int i = 0; i < 12; ++i) texts.push_back(good.substr(0, random() % good.size()));
  for (const char* token : {"x", "[", "2", "-3", "0"}) {
    for (int i = 0; i < 3; ++i) {
      std::string text = good;
      std::size_t at = random() % text.size();
      while (at < text.size() && text[at] != '\n') ++at;
      texts.push_back(text.insert(at, std::string(" ") + token));
    }
  }
  for (const std::string& text : texts) {
    Node* scanned = Load("/**/ " + text, faces, PieceSizes{1, 1});
    const bool reads = scanned != nullptr;
    const std::vector<NodeText> expected = reads ? Describe(scanned) : std::vector<NodeText>{};
    delete scanned;
    for (const PieceSizes sizes : kSizes) {
      Node* loaded = Load(text, faces, sizes);
      ASSERT_EQ(loaded != nullptr, reads) << sizes.threads << " " << sizes.minBytes;
      if (loaded != nullptr) {
        EXPECT_TRUE(Describe(loaded) == expected) << sizes.threads << " " << sizes.minBytes;
      }
      delete loaded;
    }
  }
  delete built;
}

// A mesh with its hierarchy loaded from its file on one and on several
// loading threads: the same boxes (fitted to the faces), the same tree and
// the same layout.
TEST(MeshPieces, LoadedHierarchyAndLayoutWhateverTheThreads) {
  zavo::test::TempDir dir;
  const std::string file = (dir.path() / "odd.br_").string();
  // Enough vertices for the median build to write its file.
  const std::string text = OddMeshText(10, 7000, 30000);
  const int before = zavo::LoadingThreads();
  std::vector<std::vector<NodeText>> trees;
  for (int threads : {1, 1, 8, 3}) {
    zavo::SetLoadingThreads(threads);
    BRepModel3 mesh("m");
    ASSERT_EQ(zavo::ReadPlainPbrep(text, mesh), 1);
    // The first writes the file, the others load it.
    ASSERT_EQ(mesh.BuildHierarchy2Default(file.c_str(), nullptr), 1);
    ASSERT_TRUE(std::filesystem::exists(file));
    trees.push_back(Describe(mesh.hierarchy));
    if (trees.size() > 1) {
      EXPECT_TRUE(trees.back() == trees[1]) << threads;
    }
    const zavo::FaceLayout one(mesh.hierarchy, 1);
    const zavo::FaceLayout many(mesh.hierarchy, threads);
    ASSERT_EQ(one.Count(), many.Count());
    ASSERT_EQ(one.Count(), trees.back().size());
    for (std::uint32_t i = 0; i < one.Count(); ++i) {
      const zavo::FaceLayoutNode& a = one.Node(i);
      const zavo::FaceLayoutNode& b = many.Node(i);
      ASSERT_EQ(std::memcmp(&a.box, &b.box, sizeof(GEO_Box)), 0);
      ASSERT_EQ(std::memcmp(&a.grown, &b.grown, sizeof(GEO_Box)), 0);
      ASSERT_EQ(Bits(a.scale), Bits(b.scale));
      ASSERT_EQ(Bits(a.grownScale), Bits(b.grownScale));
      ASSERT_EQ(a.firstChild, b.firstChild);
      ASSERT_EQ(a.childEnd, b.childEnd);
      ASSERT_EQ(a.leaf, b.leaf);
      ASSERT_EQ(a.node, b.node);
    }
  }
  zavo::SetLoadingThreads(before);
}

}  // namespace
