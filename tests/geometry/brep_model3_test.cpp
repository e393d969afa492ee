/*
 * Unit tests of BRepModel3, built through the MakeCube and MakeMesh fixtures, where a contour
 * entry is a one-based vertex number that may carry a minus sign and ContourFace3::VertexIndex
 * turns it into a zero-based index. The tests check three groups of behaviour. The first is what
 * the constructors copy and what they leave empty, and how UpdateFaces and Clear reset the model.
 * The second is the bounding box, face lookup by vertex and the edge table. The third is averaged
 * vertex normals under an angle limit, and the death of each method that meets an entry naming no
 * vertex.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/brep_model3.h"
#include "mesh_fixtures.h"

namespace {

using zavo::test::MakeCube;
using zavo::test::MakeMesh;

// Copies each contour's entries into a plain vector, so that whole faces can be compared with one
// EXPECT_EQ and gtest can print the difference.
std::vector<std::vector<int>> Contours(const Face3& face) {
  std::vector<std::vector<int>> out;
  for (const ContourFace3& c : face.contours) {
    out.emplace_back(c.vertices.Data(), c.vertices.Data() + c.vertices.Count());
  }
  return out;
}

// Flattens the edge table into (first, second) pairs, in table order, so that the order BuildEdges
// writes is part of what the tests compare.
std::vector<std::pair<int, int>> EdgeList(const BRepModel3& mesh) {
  std::vector<std::pair<int, int>> out;
  for (std::uint32_t i = 0; i < mesh.edges.Count(); ++i) out.emplace_back(mesh.edges[i].first, mesh.edges[i].second);
  return out;
}

TEST(BRepModel3, ConstructorsCopyNameVerticesAndFacesOnly) {
  auto mesh = MakeCube(0, 2, "box");
  mesh->BuildEdges();
  // The model is given vertex normals, edges and a hierarchy first, so the test can show that
  // neither constructor carries them over.
  mesh->ComputeVertexNormals(0.5);
  mesh->BuildHierarchy2Default(nullptr, nullptr);
  ASSERT_NE(mesh->hierarchy, nullptr);
  // A plane set by hand is not the one the copy computes from the contour.
  mesh->faces[0].SetPlane({0, 0, 5, 1});

  const BRepModel3 copy(*mesh);
  const BRepModel3 fromSeqs("other", mesh->vertices, mesh->faces);
  for (const BRepModel3* m : {&copy, &fromSeqs}) {
    EXPECT_EQ(m->vertices.Count(), 8u);
    EXPECT_EQ(m->vertices[6], (Point3D{2, 2, 2}));
    ASSERT_EQ(m->faces.Count(), 6u);
    for (std::uint32_t f = 0; f < 6; ++f) {
      EXPECT_EQ(Contours(m->faces[f]), Contours(mesh->faces[f]));
      // The source contours do have normals from ComputeVertexNormals above, but the copies have
      // none.
      EXPECT_EQ(m->faces[f].contours.First()->normals.Count(), 0u);
    }
    // The copy gives (0, 0, -1), worked out from the contour, and not the plane set by hand on the
    // source.
    EXPECT_EQ(m->faces[0].UnitNormal(), (Point3D{0, 0, -1}));
    EXPECT_EQ(m->faces[0].contours.First()->axis, 2);
    EXPECT_EQ(m->edges.Count(), 0u);
    EXPECT_EQ(m->hierarchy, nullptr);
  }
  EXPECT_STREQ(copy.name.Text(), "box");
  EXPECT_STREQ(fromSeqs.name.Text(), "other");
  // A model made from a null name reports a null name text.
  EXPECT_EQ(BRepModel3(nullptr).name.Text(), nullptr);
}

TEST(BRepModel3, ClearKeepsTheEdgeTableAndUpdateFacesRecomputes) {
  auto mesh = MakeCube();
  mesh->BuildEdges();
  mesh->BuildHierarchy(1.2, nullptr, nullptr);
  ASSERT_NE(mesh->hierarchy, nullptr);

  // The plane and axis of face 1 are spoiled on purpose, so that UpdateFaces has something to put
  // back.
  mesh->faces[1].SetPlane({1, 0, 0, 0});
  mesh->faces[1].contours.First()->axis = 0;
  mesh->UpdateFaces();
  // UpdateFaces drops the hierarchy as well as recomputing each face.
  EXPECT_EQ(mesh->hierarchy, nullptr);
  EXPECT_EQ(mesh->faces[1].UnitNormal(), (Point3D{0, 0, 1}));
  EXPECT_EQ(mesh->faces[1].contours.First()->axis, 2);

  mesh->BuildHierarchy(1.2, nullptr, nullptr);
  mesh->Clear();
  EXPECT_EQ(mesh->hierarchy, nullptr);
  EXPECT_EQ(mesh->vertices.Count(), 0u);
  EXPECT_EQ(mesh->faces.Count(), 0u);
  // Clear empties the vertices and faces but leaves the 12 cube edges from BuildEdges in place.
  EXPECT_EQ(mesh->edges.Count(), 12u);
}

TEST(BRepModel3, GetBox) {
  EXPECT_EQ(MakeCube(-1, 3)->GetBox(), (GEO_Box{-1, 3, -1, 3, -1, 3}));
  // A single vertex gives a box of zero size on that point, and an empty model gives a default
  // GEO_Box.
  EXPECT_EQ(MakeMesh({{1, 2, 3}}, {})->GetBox(), (GEO_Box{1, 1, 2, 2, 3, 3}));
  EXPECT_EQ(BRepModel3("empty").GetBox(), GEO_Box{});
}

TEST(BRepModel3, FacesOfVertexListsAFaceOncePerOccurrence) {
  auto mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}},
                       {{{1, 2, 3}}, {{2, 5, 3}}, {{1, 2, -1, 4}}, {{4, 3, 5}, {2, -2, 4}}});
  // out starts with 7 entries, yet the call leaves exactly the found faces, so FacesOfVertex
  // replaces what the sequence held.
  Seq<Face3*> out(7);
  // Index 1 is entry 2, which occurs in faces 0, 1 and 2 and twice in the hole of face 3, as 2 and
  // -2, which makes 5.
  mesh->FacesOfVertex(1, out);
  ASSERT_EQ(out.Count(), 5u);
  const Face3* expected[] = {&mesh->faces[0], &mesh->faces[1], &mesh->faces[2], &mesh->faces[3], &mesh->faces[3]};
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(out[i], expected[i]) << i;
  // face 2 holds vertex 0 twice, once marked: listed twice
  mesh->FacesOfVertex(0, out);
  ASSERT_EQ(out.Count(), 3u);
  EXPECT_EQ(out[0], &mesh->faces[0]);
  EXPECT_EQ(out[1], &mesh->faces[2]);
  EXPECT_EQ(out[2], &mesh->faces[2]);
  Seq<Face3*> none;
  // An index with no occurrences gives an empty result, not an error.
  mesh->FacesOfVertex(9, none);
  EXPECT_EQ(none.Count(), 0u);
}

TEST(BRepModel3, BuildEdges) {
  const std::vector<Point3D> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const struct {
    const char* what;
    std::vector<zavo::test::FaceSpec> faces;
    std::vector<std::pair<int, int>> edges;
  } cases[] = {
      {"two triangles sharing an edge",
       {{{1, 2, 3}}, {{3, 2, 4}}},
       {{2, 1}, {3, 1}, {3, 2}, {4, 2}, {4, 3}}},
      {"the first occurrence hides the shared edge",
       {{{1, -2, 3}}, {{3, 2, 4}}},
       {{2, 1}, {3, 1}, {-3, 2}, {4, 2}, {4, 3}}},
      {"a later occurrence does not",
       {{{1, 2, 3}}, {{-3, 2, 4}}},
       {{2, 1}, {3, 1}, {3, 2}, {4, 2}, {4, 3}}},
      {"a quad split with the diagonal hidden in both",
       {{{1, 2, -3}}, {{-1, 3, 4}}},
       {{2, 1}, {-3, 1}, {4, 1}, {3, 2}, {4, 3}}},
      {"a vertex repeated in a row", {{{1, 1, 2}}}, {{1, 1}, {2, 1}}},
      {"a hole contour adds its edges", {{{1, 2, 3}, {4, 3, 2}}}, {{2, 1}, {3, 1}, {3, 2}, {4, 2}, {4, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto mesh = MakeMesh(square, c.faces);
    // Forty junk entries must be gone after the call, so the expected lists hold only the edges of
    // the faces.
    mesh->edges.SetSize(40);  // a former table is replaced
    mesh->BuildEdges();
    // Each pair holds the higher vertex first, carrying the hidden mark of the first occurrence of
    // that edge, and the pairs are sorted by lower vertex and then by higher vertex. For example,
    // in {1, -2, 3} the edge from 2 to 3 gives {-3, 2}.
    EXPECT_EQ(EdgeList(*mesh), c.edges);
  }
}

TEST(BRepModel3, VertexNormalsOfACube) {
  auto mesh = MakeCube();
  // The faces at a cube corner are 90 degrees apart, above a π/6 limit, so each corner keeps only
  // its own face's normal.
  mesh->ComputeVertexNormals(std::numbers::pi / 6);
  for (std::uint32_t f = 0; f < 6; ++f) {
    const ContourFace3* c = mesh->faces[f].contours.First();
    ASSERT_EQ(c->normals.Count(), 4u);
    for (std::uint32_t j = 0; j < 4; ++j) EXPECT_EQ(c->normals[j].ToPoint(), mesh->faces[f].UnitNormal()) << f << j;
  }

  // A limit of 2 radians is above π/2, so all three faces at a corner are averaged.
  mesh->ComputeVertexNormals(2.0);
  const double third = 1.0 / 3.0;
  for (std::uint32_t f = 0; f < 6; ++f) {
    const ContourFace3* c = mesh->faces[f].contours.First();
    ASSERT_EQ(c->normals.Count(), 4u);
    for (std::uint32_t j = 0; j < 4; ++j) {
      const Point3D n = c->normals[j].ToPoint();
      const Point3D& corner = mesh->vertices[ContourFace3::VertexIndex(c->vertices[j])];
      // Each corner of the unit cube: the mean of the three faces' normals.
      const Point3D expected{corner.x > 0.5 ? third : -third, corner.y > 0.5 ? third : -third,
                             corner.z > 0.5 ? third : -third};
      EXPECT_NEAR(n.x, expected.x, 1e-15);
      EXPECT_NEAR(n.y, expected.y, 1e-15);
      EXPECT_NEAR(n.z, expected.z, 1e-15);
      // The mean of three perpendicular unit normals is not normalised, so its length is √3 / 3.
      EXPECT_NEAR(Length(n), 1.0 / std::sqrt(3.0), 1e-15);
    }
  }
}

TEST(BRepModel3, VertexNormalsOfDegenerateFaces) {
  // A collinear face (unit normal (1, 0, 0)), a face with a repeated vertex
  // and a face turned 90 degrees: the own face always counts, so every
  // contour gets its normals.
  auto mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                       {{{1, 2, 3}}, {{1, 1, 2, 4}}, {{1, 4, 5}}});
  // A limit of 0.1 radians admits only faces that are parallel to within 0.1 radians.
  mesh->ComputeVertexNormals(0.1);
  EXPECT_EQ(mesh->faces[0].contours.First()->normals[0].ToPoint(), (Point3D{1, 0, 0}));
  EXPECT_EQ(mesh->faces[1].contours.First()->normals.Count(), 4u);
  EXPECT_EQ(mesh->faces[1].contours.First()->normals[0].ToPoint(), mesh->faces[1].UnitNormal());
  // face 2 mixes in face 0 (same normal) but not face 1 (90 degrees away)
  EXPECT_EQ(mesh->faces[2].contours.First()->normals[0].ToPoint(), mesh->faces[2].UnitNormal());
  // with a limit of 2 face 1 comes in too, twice as it lists vertex 0 twice
  mesh->ComputeVertexNormals(2.0);
  const Point3D n = mesh->faces[2].contours.First()->normals[0].ToPoint();
  // Face 1 counts twice because its contour lists vertex 0 twice, so the divisor is 4 and not 3.
  const Point3D sum = mesh->faces[0].UnitNormal() + 2.0 * mesh->faces[1].UnitNormal() + mesh->faces[2].UnitNormal();
  EXPECT_NEAR(n.x, sum.x / 4, 1e-15);
  EXPECT_NEAR(n.y, sum.y / 4, 1e-15);
  EXPECT_NEAR(n.z, sum.z / 4, 1e-15);
}

TEST(BRepModel3DeathTest, VertexNumbersOutsideTheMeshAreInternalErrors) {
  // MakeMesh runs UpdateFaces, which meets entry 4 in a mesh of three vertices and exits with code
  // 1.
  EXPECT_EXIT(MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{1, 2, 4}}}), ::testing::ExitedWithCode(1),
              "Runtime Error: BRepModel3::UpdateFaces");
  auto mesh = MakeCube();
  // Entry 0 names no vertex, because entries are one-based.
  mesh->faces[2].contours.First()->vertices[1] = 0;
  EXPECT_EXIT(mesh->BuildEdges(), ::testing::ExitedWithCode(1), "Runtime Error: BRepModel3::BuildEdges");
  EXPECT_EXIT(mesh->ComputeVertexNormals(1.0), ::testing::ExitedWithCode(1),
              "Runtime Error: BRepModel3::ComputeVertexNormals");
  // Hit face 6 lies past the last of the cube's six faces.
  EXPECT_EXIT(mesh->FaceNormal({1.0, 6}), ::testing::ExitedWithCode(1), "Runtime Error: BRepModel3::FaceNormal");
  // Any entry of any contour that names no vertex (0, beyond the last vertex
  // of either sign), the first, a middle or the last of its contour.
  const struct {
    std::uint32_t face, at;
    int entry;
  } broken[] = {{0, 0, 9}, {3, 3, -9}, {5, 1, 1000000}, {5, 3, 0}, {4, 0, -2147483647 - 1}};
  for (const auto& b : broken) {
    auto cube = MakeCube();
    cube->faces[b.face].contours.First()->vertices[b.at] = b.entry;
    EXPECT_EXIT(cube->BuildEdges(), ::testing::ExitedWithCode(1), "Runtime Error: BRepModel3::BuildEdges")
        << b.face << " " << b.at << " " << b.entry;
  }
}

TEST(BRepModel3, FaceNormalOfAHit) {
  auto mesh = MakeCube();
  // FaceNormal gives the unit normal of the face whose index the hit carries, here faces 3 and 5
  // of MakeCube.
  EXPECT_EQ(mesh->FaceNormal({0.5, 3}), (Point3D{0, 1, 0}));
  EXPECT_EQ(mesh->FaceNormal({0.5, 5}), (Point3D{-1, 0, 0}));
}

}  // namespace
