#include "foundation/file_text.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "foundation/parallel_for.h"

namespace zavo {

namespace {

// Closes the descriptor when it goes.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

private:
  int fd_;
};

}  // namespace

void FileText::Release() {
  if (mapped_ != nullptr) ::munmap(mapped_, size_);
  mapped_ = nullptr;
  data_.reset();
  text_ = nullptr;
  size_ = 0;
}

bool FileText::Read(const std::filesystem::path& file, int threads) {
  Release();
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status {};
  if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) return false;
  const auto size = static_cast<std::size_t>(status.st_size);
  if (size == 0) return true;
  // Mapped with every page at once; a file whose length changed meanwhile
  // is read again as a stream.
  void* const mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd.Get(), 0);
  if (mapped != MAP_FAILED) {
    struct stat again {};
    if (::fstat(fd.Get(), &again) != 0 || again.st_size != status.st_size) {
      ::munmap(mapped, size);
      return false;
    }
    mapped_ = mapped;
    text_ = static_cast<const char*>(mapped);
    size_ = size;
    return true;
  }
  // One byte more, to see whether the file grew.
  std::unique_ptr<char[]> data(new char[size + 1]);
  constexpr std::size_t kPart = std::size_t{1} << 22;
  const std::size_t parts = std::max<std::size_t>(1, (size + kPart - 1) / kPart);
  std::atomic<bool> whole{true};
  ParallelFor(parts, threads, [&](std::size_t part) {
    const std::size_t begin = part * kPart;
    // The last part reads one byte beyond the length it was told.
    const std::size_t end = part + 1 == parts ? size + 1 : begin + kPart;
    std::size_t at = begin;
    while (at < end) {
      const ssize_t got = ::pread(fd.Get(), data.get() + at, end - at, static_cast<off_t>(at));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      at += static_cast<std::size_t>(got);
    }
    const std::size_t expected = part + 1 == parts ? size : end;
    if (at != expected) whole.store(false);
  });
  if (!whole.load()) return false;
  data_ = std::move(data);
  text_ = data_.get();
  size_ = size;
  return true;
}

}  // namespace zavo
