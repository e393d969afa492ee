#pragma once

// The model files of a scene carried along when the scene is saved into
// another folder. The import and mesh tools write their meshes into the
// working folder; a scene saved elsewhere would not find them there.

#include <filesystem>
#include <vector>

class EditorDocument;
class CG_GraphicScene;

namespace zavo {

// The model files (meshes, patch models, spline surfaces, blobs) that the
// objects of the scene, and their children, read from files, as found.
std::vector<std::filesystem::path> SceneModelFiles(const CG_GraphicScene& scene);

// Copies beside sceneFile every model file of the editor's scene that lies
// in the working folder (not along the scene's model path), when the scene
// file lies in another folder. A file of the same name there with other
// content is replaced only when the user says Yes. A file that cannot be
// copied is named in a message that says the scene was saved without it.
// The number of files that could not be copied.
int CarrySideFiles(EditorDocument& editor, const std::filesystem::path& sceneFile);

}  // namespace zavo
