#pragma once

// The dialogs layer of the editor: the options and render-parameter dialogs
// and the libraries of materials, render parameters and fields.

#include "editor/views/editor_views.h"

class EditorDialogs : public EditorViews {
public:
  // ---- The operations of the requests (the request number after each) ----
  int RenderParamDialog();                                             // 22
  int OptionsDialog();                                                 // 47
  int MaterialLibraryDialog();                                         // 82
  int ParamLibraryDialog();                                            // 83
  int FieldLibraryDialog();                                            // 85

  // ---- Editor dialogs: the libraries of materials, render parameters and fields ----
  //
  // A library is a folder of scene files under the library directory
  // ("material", "param", "field"; the preview scenes in "mpreview"); its
  // entries are shown by name without folder and ".qz".

  // The "Param" or "Field" list of a library folder under the title; OK
  // merges the chosen entry's file into the scene (MergeScene) and answers 1.
  int LibraryFragmentDialog(const char* library, const char* title, const char* label);
  // Renders the preview of the library material into the image: a scene of
  // its own (BuildRegistry, the editor's paths) reads the material file, its
  // materials of that name become "preview", then the preview scene
  // mpreview/<PreviewType>.qz is read and rendered PreviewPixels() square by
  // its own parameters, with mpreview as working directory (restored on every
  // path). The image goes through a file of a per-process temporary
  // directory, removed afterwards. 1; 0 after "Error in preview" (unless
  // report is false), the image left as it was.
  int MakeMaterialPreview(BitmapManager& image, const char* materialName, bool report = true);
  // The material library's buttons, given the dialog's controls: "preview"
  // shows the chosen material's cached <m>.bmp, or renders and caches it;
  // "Insert" reads the material's file into the scene (SetModified).
  void PreviewMaterialAction(gcg_list& controls);
  void InsertMaterialAction(gcg_list& controls);
  // The chosen material's picture in the dialog's "bitmap": the cached one,
  // or one rendered and cached now. The dialog shows it when it opens and
  // whenever the choice changes, quietly (report false: a picture that
  // cannot be made stays blank); "preview" reports what went wrong.
  void ShowMaterialPicture(gcg_list& controls, bool report);
  // The side of a material preview: PreviewSize within 1 .. 1024.
  int PreviewPixels() const;

protected:
  using EditorViews::EditorViews;
};
