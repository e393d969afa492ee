#include "foundation/file_text.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "foundation/mapped_text_guard.h"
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
  if (mapped_ != nullptr) {
    UnguardMappedText(mapped_);
    ::munmap(mapped_, size_);
  }
  mapped_ = nullptr;
  data_.reset();
  text_ = nullptr;
  size_ = 0;
}

namespace {

// How a regular file's text was taken.
enum class Mapping { kMapped, kEmpty, kNotMapped, kChanged };

// Maps the file open on the descriptor, of the length it had when it was
// looked at, with every page at once; a file whose length changed meanwhile
// is not mapped.
Mapping MapOpen(int fd, std::size_t size, void*& mapped) {
  if (size == 0) return Mapping::kEmpty;
  void* const at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (at == MAP_FAILED) return Mapping::kNotMapped;
  struct stat again {};
  if (::fstat(fd, &again) != 0 || static_cast<std::size_t>(again.st_size) != size) {
    ::munmap(at, size);
    return Mapping::kChanged;
  }
  if (!GuardMappedText(at, size)) {
    ::munmap(at, size);
    return Mapping::kNotMapped;
  }
  mapped = at;
  return Mapping::kMapped;
}

// The length of the regular file open on the descriptor; false for any other.
bool RegularLength(int fd, std::size_t& size) {
  struct stat status {};
  if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) return false;
  size = static_cast<std::size_t>(status.st_size);
  return true;
}

}  // namespace

bool FileText::Map(const std::filesystem::path& file) {
  Release();
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  std::size_t size = 0;
  if (!RegularLength(fd.Get(), size)) return false;
  void* mapped = nullptr;
  switch (MapOpen(fd.Get(), size, mapped)) {
    case Mapping::kEmpty:
      return true;
    case Mapping::kMapped:
      mapped_ = mapped;
      text_ = static_cast<const char*>(mapped);
      size_ = size;
      return true;
    default:
      return false;
  }
}

bool FileText::Read(const std::filesystem::path& file, int threads) {
  Release();
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  std::size_t size = 0;
  if (!RegularLength(fd.Get(), size)) return false;
  void* mapped = nullptr;
  const Mapping mapping = MapOpen(fd.Get(), size, mapped);
  if (mapping == Mapping::kEmpty) return true;
  // A file whose length changed meanwhile is read again as a stream.
  if (mapping == Mapping::kChanged) return false;
  if (mapping == Mapping::kMapped) {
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
