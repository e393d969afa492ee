// Request 70: the options dialog, the files written in the working directory
// and what the user sees.

#include <filesystem>
#include <string>
#include <vector>

#include "import_fixture.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

// Fixture on an import document. CopyFixture puts the two-polyline drawing into the working
// directory under a chosen name, and ObjectCount counts the scene's objects so a test can see when
// objects are added.
class DxfImport : public ImportDocument {
protected:
  void CopyFixture(const std::string& as) const { fs::copy_file(DataPath("import/two_on_layer0.dxf"), dir / as); }
  long ObjectCount() const { return Count(editor->scene.GetObjects()); }
};

// The pbrep texts that the fixture's two polylines give; the second is a triangle.
const char kFirstMesh[] =
    "{ pbrep\nvertices\n\n4\n0.5  0  1.25\n2.75  0  1.25\n2.75  3.1  1.25\n0.5  3.1  1.25\n\nfaces\n1\n\n"
    "{ 1\n  {  4  0 1 2 3  }\n}\n}\n";
const char kSecondMesh[] =
    "{ pbrep\nvertices\n\n3\n-1.5  -1.5  0\n-0.3  -1.5  0\n-0.9  -0.4  0.7\n\nfaces\n1\n\n"
    "{ 1\n  {  3  0 1 2  }\n}\n}\n";

std::string Block(const std::string& name) {
  return "{ object \n\tname " + name + ";\n\tmaterial standard;\n\tmodel { brep\n\tname " + name +
         ";\n\t\tinterp 1;\n\t\tinterp_ang 0.523599;\n\t\tcostr 1.3;\n\t}\n}\n";
}

// An empty answer keeps the defaults listed in the tree. Both polylines lie on layer 0, so they
// are named _0 and _0_2, and the scene text ends with a line that holds only a dot.
TEST_F(DxfImport, TwoPolylinesOfLayerZeroGiveTwoMeshesAndTwoBlocks) {
  CopyFixture("site.dxf");
  const long objects = ObjectCount();
  fakes.dialog.Answer({});
  EXPECT_EQ(driver.Request(70, (dir / "site").c_str()).result, 1);
  ASSERT_EQ(fakes.dialog.calls.size(), 1U);
  EXPECT_EQ(fakes.dialog.calls[0].title, "DXF options");
  EXPECT_EQ(fakes.dialog.calls[0].tree,
            (std::vector<std::string>{"Check_obj Use original names = 1", "Check_obj Interpolation = 1",
                                      "Edit_obj Interpolation angle = 30.0"}));
  EXPECT_EQ(Read("_0.brp"), kFirstMesh);
  EXPECT_EQ(Read("_0_2.brp"), kSecondMesh);
  EXPECT_EQ(Read("__ZAVO__.qz"), Block("_0") + Block("_0_2") + "\n.\n");
  EXPECT_EQ(fakes.system.statuses, (std::vector<std::string>{"_0.brp", "_0_2.brp"}));
  EXPECT_EQ(fakes.system.messages,
            (std::vector<std::string>{
                "2 meshes written: _0.brp, _0_2.brp.\nInsert the scene __ZAVO__.qz to add them to the scene."}));
  // Nothing reaches the scene until the user inserts the scene text.
  EXPECT_EQ(ObjectCount(), objects);
  // Request 69 inserts the scene text, and only this adds the objects.
  driver.Request(69, "__ZAVO__.qz");
  EXPECT_NE(editor->scene.FindObject("_0"), nullptr);
  EXPECT_NE(editor->scene.FindObject("_0_2"), nullptr);
}

TEST_F(DxfImport, NumberedNamesWithoutOriginalNamesAndAnUpperCaseExtension) {
  CopyFixture("HOUSE.DXF");
  fakes.dialog.Answer({{{"Use original names", "0"}, {"Interpolation", "0"}}, {}, true});
  EXPECT_EQ(driver.Request(70, "HOUSE").result, 1);
  EXPECT_EQ(Read("HOUSE1.brp"), kFirstMesh);
  EXPECT_EQ(Read("HOUSE2.brp"), kSecondMesh);
  EXPECT_EQ(Read("__ZAVO__.qz"),
            "{ object \n\tname HOUSE1;\n\tmaterial standard;\n\tmodel { brep\n\tname HOUSE1;\n\t\tcostr 1.3;\n\t}\n}\n"
            "{ object \n\tname HOUSE2;\n\tmaterial standard;\n\tmodel { brep\n\tname HOUSE2;\n\t\tcostr 1.3;\n\t}\n}\n"
            "\n.\n");
}

// The dialog comes before the file is opened, so each of the three requests shows it. The missing
// file and the directory both get the not-found message, with .dxf added.
TEST_F(DxfImport, CancelOrAMissingFileWritesNothing) {
  CopyFixture("site.dxf");
  fakes.dialog.AnswerCancel();
  EXPECT_EQ(driver.Request(70, "site").result, 0);
  EXPECT_TRUE(fakes.system.messages.empty());
  // A file that does not open says so, as the RAW import does; a directory
  // of the file's name is no file.
  fs::create_directory(dir / "folder.dxf");
  for (const char* name : {"elsewhere", "folder"}) {
    fakes.dialog.Answer({});
    EXPECT_EQ(driver.Request(70, name).result, 0);
  }
  EXPECT_EQ(fakes.dialog.calls.size(), 3U);
  EXPECT_FALSE(Exists("__ZAVO__.qz"));
  EXPECT_FALSE(Exists("_0.brp"));
  EXPECT_EQ(fakes.system.messages,
            (std::vector<std::string>{"file elsewhere.dxf not found", "file folder.dxf not found"}));
}

// A drawing without polyface meshes still succeeds and writes a scene text holding only the end
// line.
TEST_F(DxfImport, AFileWithoutPolylinesGivesAnEmptySceneText) {
  Write("empty.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
  fakes.dialog.Answer({});
  EXPECT_EQ(driver.Request(70, "empty").result, 1);
  EXPECT_EQ(Read("__ZAVO__.qz"), "\n.\n");
  EXPECT_EQ(fakes.system.messages,
            (std::vector<std::string>{
                "empty.dxf: no polyface mesh found (a POLYLINE entity with flag 64); nothing was imported."}));
}

TEST_F(DxfImport, ATextThatIsNoDxfTextIsReportedWithItsLineAndWritesNothing) {
  Write("broken.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  8\nroof\n 70\n64\n  0\nVERTEX\n 10\n1.5 2.5\n");
  fakes.dialog.Answer({});
  EXPECT_EQ(driver.Request(70, "broken").result, 0);
  EXPECT_EQ(fakes.system.messages,
            (std::vector<std::string>{"broken.dxf:14: number expected after group code 10, found \"1.5 2.5\""}));
  EXPECT_FALSE(Exists("__ZAVO__.qz"));
  EXPECT_FALSE(Exists("roof.brp"));
}

// Once the first import is inserted, _0 and _0_2 are scene objects. So the second import's meshes
// take _0_3 and _0_4, and the inserted _0.brp is left as it was.
TEST_F(DxfImport, MeshesNeverTakeTheNameOfAnObjectOfTheScene) {
  CopyFixture("site.dxf");
  fakes.dialog.Answer({});
  ASSERT_EQ(driver.Request(70, "site").result, 1);
  driver.Request(69, "__ZAVO__.qz");
  const std::string first = Read("_0.brp");
  // The same drawing again: its meshes get names of their own, and the
  // meshes of the objects already inserted stay as they are.
  fakes.dialog.Answer({});
  ASSERT_EQ(driver.Request(70, "site").result, 1);
  EXPECT_EQ(Read("_0.brp"), first);
  EXPECT_EQ(Read("_0_3.brp"), kFirstMesh);
  EXPECT_EQ(Read("_0_4.brp"), kSecondMesh);
  EXPECT_EQ(Read("__ZAVO__.qz"), Block("_0_3") + Block("_0_4") + "\n.\n");
}

// Two plain polylines with flag 1 give a single NO POLYLINE, joined with the no-mesh message in
// one message; the request still succeeds.
TEST_F(DxfImport, PolylinesThatAreNoPolyfaceMeshesAreAnnouncedOnce) {
  const std::string plain = "  0\nPOLYLINE\n  8\nwall\n 70\n1\n  0\nVERTEX\n 10\n1.5\n 20\n2.5\n 70\n0\n  0\nSEQEND\n";
  Write("plain.dxf", plain + plain);
  fakes.dialog.Answer({});
  EXPECT_EQ(driver.Request(70, "plain").result, 1);
  EXPECT_EQ(fakes.system.messages,
            (std::vector<std::string>{"NO POLYLINE\nplain.dxf: no polyface mesh found (a POLYLINE entity with flag 64); "
                                      "nothing was imported."}));
  EXPECT_EQ(Read("__ZAVO__.qz"), "\n.\n");
  EXPECT_FALSE(Exists("wall.brp"));
}

// A directory named _0.brp blocks the first mesh, so its failure is reported and the request
// returns 0. The other mesh is still written, the _0_2.br_ file beside it is removed, and the
// scene text lists only _0_2.
TEST_F(DxfImport, AMeshThatCannotBeWrittenIsReportedAndLeftOut) {
  CopyFixture("site.dxf");
  fs::create_directory(dir / "_0.brp");  // in the way of the first mesh
  Write("_0_2.br_", "stale hierarchy");
  fakes.dialog.Answer({});
  EXPECT_EQ(driver.Request(70, "site").result, 0);
  EXPECT_EQ(fakes.system.messages,
            (std::vector<std::string>{"Cannot write _0.brp",
                                      "Mesh written: _0_2.brp.\nInsert the scene __ZAVO__.qz to add them to the scene."}));
  EXPECT_EQ(Read("_0_2.brp"), kSecondMesh);
  EXPECT_FALSE(Exists("_0_2.br_"));
  EXPECT_EQ(Read("__ZAVO__.qz"), Block("_0_2") + "\n.\n");
}

}  // namespace
}  // namespace zavo::test
