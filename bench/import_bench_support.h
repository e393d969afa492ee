#pragma once

// What the import benchmarks share: a fresh folder to work in and a message
// sink that keeps only the last message (a large file gives a status text
// per triangle or mesh).

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "scene/system_interface.h"

namespace zavo::bench {

// A fresh folder below the system's temporary folder, made the working
// folder while it lives and then removed with what it holds.
class WorkFolder {
public:
  explicit WorkFolder(const char* prefix) : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~WorkFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  // Empty when the folder could not be made.
  const std::filesystem::path& Path() const { return path_; }

private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

class LastMessage : public CG_GraphicSystemInterface {
public:
  void Status(const char*) override {}
  void Message(const char* text) override { last = text != nullptr ? text : ""; }
  std::int32_t UserBreak() override { return 0; }
  void PlotPixel(int, int, double, double, double) override {}
  std::string last;
};

}  // namespace zavo::bench
