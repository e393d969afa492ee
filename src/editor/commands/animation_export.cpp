// Request 61: every frame of the active layer rendered to B0000.bmp,
// B0001.bmp ... (B the document's name with its folder, or "zavo"). With the
// render parameter mpeg on, each frame becomes its three planes, its BMP is
// deleted, and after the last frame "zavo.par" is written in the working
// directory and mpegenc, beside the program, encodes B.mpg.
//
// The whole export counts as one render: requests that could change the
// scene wait until it has ended, so no animated object it holds goes away
// between two frames.

#include <filesystem>
#include <locale>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "editor/commands/frame_planes.h"
#include "editor/commands/editor_commands.h"
#include "editor/commands/mpeg_param_file.h"
#include "foundation/atomic_file.h"
#include "foundation/child_process.h"

namespace {

// Puts the animated objects back at the frame and ends the export's hold on
// the request queue, however the export ends.
class FrameRestorer {
public:
  FrameRestorer(EditorCommands& editor, std::vector<CG_GraphicObject*> objects, int frame)
      : editor_(editor), objects_(std::move(objects)), frame_(frame) {}
  ~FrameRestorer() {
    for (CG_GraphicObject* object : objects_) object->SetFrame(frame_);
    editor_.renderRun.rendering = 0;
  }
  FrameRestorer(const FrameRestorer&) = delete;
  FrameRestorer& operator=(const FrameRestorer&) = delete;
  const std::vector<CG_GraphicObject*>& Objects() const { return objects_; }

private:
  EditorCommands& editor_;
  std::vector<CG_GraphicObject*> objects_;
  int frame_;
};

// The scene's output during the export: everything goes on to the window
// layer, except that what a frame's render says waits for the frame's end.
// A frame that rendered said only its times, which fifty frames would repeat
// fifty times; one that failed says why, and that is passed on.
class FrameMessages : public CG_GraphicSystemInterface {
public:
  explicit FrameMessages(CG_GraphicSystemInterface& outer) : outer_(outer) {}
  void Status(const char* text) override { outer_.Status(text); }
  void Message(const char* text) override { held_.emplace_back(text != nullptr ? text : ""); }
  std::int32_t UserBreak() override { return outer_.UserBreak(); }
  void PlotPixel(int x, int y, double r, double g, double b) override { outer_.PlotPixel(x, y, r, g, b); }
  // The frame has ended: what it said is passed on, or dropped.
  void EndFrame(bool passOn) {
    if (passOn) {
      for (const std::string& text : held_) outer_.Message(text.c_str());
    }
    held_.clear();
  }

private:
  CG_GraphicSystemInterface& outer_;
  std::vector<std::string> held_;
};

// The scene's output interface for a while, the old one back on every path.
class InterfaceSwap {
public:
  InterfaceSwap(CG_GraphicScene& scene, CG_GraphicSystemInterface& during)
      : scene_(scene), before_(scene.GetInterface()) {
    scene_.SetInterface(&during);
  }
  ~InterfaceSwap() { scene_.SetInterface(&before_); }
  InterfaceSwap(const InterfaceSwap&) = delete;
  InterfaceSwap& operator=(const InterfaceSwap&) = delete;

private:
  CG_GraphicScene& scene_;
  CG_GraphicSystemInterface& before_;
};

}  // namespace

std::string zavo::StoppedExportText(int frame, const std::string& base, bool mpeg) {
  std::string text = "Animation stopped at frame " + std::to_string(frame) + ".";
  if (frame == 0) {
    text += " No frame was written.";
  } else if (frame == 1) {
    text += " Frame 0 is written.";
  } else {
    text += " Frames 0 to " + std::to_string(frame - 1) + " are written.";
  }
  if (mpeg) text += " " + base + ".mpg was not made.";
  return text;
}

int EditorCommands::RunMpegEncoder(const std::string& base) {
  const std::string program = std::string(text.Text() != nullptr ? text.Text() : "") + "mpegenc";
  std::string reason;
  std::string errors;
  const int status = zavo::RunProgram(program, {zavo::kMpegParamFile, base + ".mpg"}, reason, errors);
  if (status == -2) {
    Message(("Cannot run " + program).c_str());
    return 0;
  }
  // The encoder says why it failed on its error output: its last line.
  if (status != 0) {
    std::string line = zavo::LastLine(errors);
    if (line.empty()) line = status < 0 ? "it was stopped" : "exit status " + std::to_string(status);
    Message(("Cannot make " + base + ".mpg:\n" + line).c_str());
    return 0;
  }
  return 1;
}

int EditorCommands::ExportAnimation() {
  const std::string base =
      files.named == 1 && files.name.Text() != nullptr && files.name.Text()[0] != '\0' ? files.name.Text() : "zavo";
  const bool mpeg = scene.GetParam().mpeg != 0;
  // A plane file that cannot be written ends the export: the encoder would
  // only find the frames incomplete.
  std::string failed;
  int stoppedAt = -1;
  {
    std::vector<CG_GraphicObject*> objects;
    for (CG_SceneEditorItem* item : AnimItems()) objects.push_back(item->object);
    renderRun.rendering = 1;
    const FrameRestorer restorer(*this, std::move(objects), animation.currentFrame);
    FrameMessages frameMessages(scene.GetInterface());
    const InterfaceSwap swap(scene, frameMessages);
    for (int k = 0; k < animation.frameCount && failed.empty(); ++k) {
      for (CG_GraphicObject* object : restorer.Objects()) {
        object->SetFrameCount(animation.frameCount);
        object->SetFrame(k);
      }
      const std::string frame = zavo::FrameName(base, k);
      scene.SetOutputImage(frame.c_str());
      RenderActiveLayer();
      scene.ClearOutputImage();
      // A frame broken off by the user (or that failed) wrote no image: the
      // export stops there. Escape pressed while a frame ends stops the
      // export after that frame.
      const bool rendered = scene.RenderSucceeded() != 0;
      frameMessages.EndFrame(!rendered);
      if (rendered && mpeg && zavo::ConvertFrameToYUV(frame, failed)) {
        std::error_code ignored;
        std::filesystem::remove(frame + ".bmp", ignored);
      }
      UpdateTitle();
      if (!rendered) {
        stoppedAt = k;
      } else if (k + 1 < animation.frameCount && scene.GetInterface().UserBreak() != 0) {
        stoppedAt = k + 1;
      }
      if (stoppedAt >= 0) break;
    }
  }
  if (stoppedAt >= 0) {
    Message(zavo::StoppedExportText(stoppedAt, base, mpeg).c_str());
  } else if (!failed.empty()) {
    Message(("Cannot write " + failed).c_str());
  } else if (mpeg) {
    const int frames = animation.frameCount > 0 ? animation.frameCount : 0;
    const bool written = zavo::WriteFileAtomically(zavo::kMpegParamFile, [&](std::ostream& os) {
      os.imbue(std::locale::classic());
      zavo::WriteMpegParams(os, base, frames, scene.GetDimX(), scene.GetDimY());
      return true;
    });
    if (written) {
      RunMpegEncoder(base);
    } else {
      Message("Cannot write zavo.par");
    }
  }
  ServeQueuedRequests();
  return 0;
}
