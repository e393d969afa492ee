#include "foundation/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "foundation/descriptor_write.h"
#include "foundation/user_break.h"

namespace zavo {

namespace {

// An output buffer straight on a descriptor. It never throws and never looks
// at the stream's locale: a failed write (a full disk, a file size limit) is
// remembered and makes every later write fail.
class DescriptorBuffer : public std::streambuf {
public:
  explicit DescriptorBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
  bool Failed() const { return failed_; }
  bool Drain() {
    WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buffer_, buffer_ + sizeof buffer_);
    return !failed_;
  }
  // Writes the texts one after the other after what the buffer holds: short
  // ones through the buffer, a run of longer ones in one call with it,
  // without a copy.
  bool PutTexts(std::span<const std::string_view> texts) {
    std::vector<iovec> parts;
    parts.reserve(texts.size() + 1);
    const auto write = [&] {
      if (parts.empty()) return;
      if (pptr() > pbase()) parts.insert(parts.begin(), iovec{pbase(), static_cast<std::size_t>(pptr() - pbase())});
      WriteParts(parts.data(), parts.size());
      parts.clear();
      setp(buffer_, buffer_ + sizeof buffer_);
    };
    for (const std::string_view text : texts) {
      if (failed_) break;
      if (text.empty()) continue;
      if (static_cast<std::streamsize>(text.size()) >= kStraight) {
        parts.push_back(iovec{const_cast<char*>(text.data()), text.size()});
        if (parts.size() >= kMostParts) write();
        continue;
      }
      write();
      xsputn(text.data(), static_cast<std::streamsize>(text.size()));
    }
    write();
    return !failed_;
  }

protected:
  // A short text goes to the buffer; a longer one is written straight to the
  // descriptor in one call with what the buffer holds, without a copy.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (n <= 0) return 0;  // an empty text may come as a null pointer
    if (n < kStraight && n <= epptr() - pptr()) {
      std::memcpy(pptr(), s, static_cast<std::size_t>(n));
      pbump(static_cast<int>(n));
      return n;
    }
    if (n < kStraight) return Drain() ? xsputn(s, n) : 0;
    iovec parts[2] = {{pbase(), static_cast<std::size_t>(pptr() - pbase())},
                      {const_cast<char*>(s), static_cast<std::size_t>(n)}};
    const std::size_t first = parts[0].iov_len == 0 ? 1 : 0;
    WriteParts(parts + first, 2 - first);
    setp(buffer_, buffer_ + sizeof buffer_);
    return failed_ ? 0 : n;
  }
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }

private:
  // Texts of this length and longer are not copied to the buffer.
  static constexpr std::streamsize kStraight = 4096;
  // At most this many parts go to one call (the system takes 1024).
  static constexpr std::size_t kMostParts = 256;

  // Writes the parts one after the other, however many calls that takes.
  void WriteParts(iovec* parts, std::size_t count) {
    if (!failed_ && !WriteAllParts(fd_, parts, count)) failed_ = true;
  }

  bool WriteAll(const char* from, std::size_t left) {
    iovec part{const_cast<char*>(from), left};
    WriteParts(&part, 1);
    return !failed_;
  }

  int fd_;
  bool failed_ = false;
  char buffer_[1 << 16];
};

// "<dir>/.<name>.tmp<pid>_": the start of every temporary name of target.
std::string TemporaryStem(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".tmp";
}

// The process number of a temporary file's name ("<stem><pid>_<counter>")
// whose start is stem, or 0 when it is no such name.
long TemporaryProcess(std::string_view name, std::string_view stem) {
  if (name.substr(0, stem.size()) != stem) return 0;
  const std::string_view rest = name.substr(stem.size());
  long pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
  if (error != std::errc() || end == rest.data() || end == rest.data() + rest.size() || *end != '_') return 0;
  const std::string_view counter(end + 1, static_cast<std::size_t>(rest.data() + rest.size() - end - 1));
  if (counter.empty() || counter.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  return pid > 0 ? pid : 0;
}

// The start of a temporary file's name before its process number
// (".<file>.tmp"), or empty when the name is no temporary file's.
std::string_view TemporaryStemOf(std::string_view name) {
  const std::size_t at = name.rfind(".tmp");
  if (name.empty() || name[0] != '.' || at == std::string_view::npos || at == 0) return {};
  const std::string_view stem = name.substr(0, at + 4);
  return TemporaryProcess(name, stem) != 0 ? stem : std::string_view();
}

// Whether the process of a temporary file is gone.
bool ProcessGone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

thread_local AtomicWriteBatch* currentBatch = nullptr;

// Temporary files of target left by runs that were killed while writing it:
// their process is gone. Files of running processes stay.
void RemoveLeftovers(const std::filesystem::path& target) {
  const std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
  const std::string stem = TemporaryStem(target);
  const long self = static_cast<long>(::getpid());
  if (currentBatch != nullptr) {
    auto& leftovers = currentBatch->Leftovers(dir);
    const auto found = leftovers.find(stem);
    if (found == leftovers.end()) return;
    for (const std::string& name : found->second) {
      if (ProcessGone(TemporaryProcess(name, stem))) ::unlink((dir / name).c_str());
    }
    leftovers.erase(found);
    return;
  }
  DIR* listing = ::opendir(dir.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    const long pid = TemporaryProcess(entry->d_name, stem);
    if (pid == 0 || pid == self) continue;
    if (ProcessGone(pid)) ::unlinkat(::dirfd(listing), entry->d_name, 0);
  }
  ::closedir(listing);
}

// Creates a new, empty file beside target under a name nobody else uses: its
// descriptor, or -1 with the reason in failure.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temp, int* failure = nullptr) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path dir = target.parent_path();
  const std::string stem = TemporaryStem(target) + std::to_string(static_cast<long>(::getpid())) + "_";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        dir / (stem + std::to_string(counter.fetch_add(1, std::memory_order_relaxed)));
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temp = candidate;
      return fd;
    }
    if (errno != EEXIST) {
      if (failure != nullptr) *failure = errno;
      return -1;
    }
  }
  if (failure != nullptr) *failure = EEXIST;
  return -1;
}

// Renames temp to target. A file the program makes again at will (remade)
// swaps places with a plain file at target, which is then removed under
// temp's name: renamed over it, ext4 would first write the new file's data
// out to the disk (as it does for any file renamed over another), which the
// run then waits for. A directory swapped in at target meanwhile is put
// back, and the write fails as a rename over it would. What the user keeps
// is renamed over the old file, so that a crash of the machine leaves the
// old text or the new, never an empty file.
bool PutInPlace(const std::filesystem::path& temp, const std::filesystem::path& target, bool remade) {
#ifdef RENAME_EXCHANGE
  struct stat st {};
  if (remade && ::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    if (::lstat(temp.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
      return false;
    }
    ::unlink(temp.c_str());
    return true;
  }
#else
  (void)remade;
#endif
  return ::rename(temp.c_str(), target.c_str()) == 0;
}

bool WriteAtomically(const std::filesystem::path& target, const std::function<bool(std::ostream&)>& write,
                     bool heedBreak, bool remade) {
  if (target.empty() || !target.has_filename()) return false;
  // A broken run changes no file.
  if (heedBreak && BreakRequested()) return false;
  RemoveLeftovers(target);
  std::filesystem::path temp;
  const int fd = CreateTemporary(target, temp);
  if (fd < 0) return false;
  bool ok = false;
  {
    DescriptorBuffer buffer(fd);
    std::ostream out(&buffer);
    try {
      ok = write(out);
    } catch (...) {
      ::close(fd);
      ::unlink(temp.c_str());
      throw;
    }
    ok = ok && out.flush().good() && !buffer.Failed();
  }
  if (::close(fd) != 0) ok = false;
  if (ok && heedBreak && BreakRequested()) ok = false;
  if (ok) ok = PutInPlace(temp, target, remade);
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace

AtomicWriteBatch::AtomicWriteBatch() : outer_(currentBatch) { currentBatch = this; }

AtomicWriteBatch::~AtomicWriteBatch() { currentBatch = outer_; }

std::map<std::string, std::vector<std::string>>& AtomicWriteBatch::Leftovers(const std::filesystem::path& dir) {
  const auto [at, added] = listings_.try_emplace(dir.string());
  if (!added) return at->second;
  DIR* listing = ::opendir(dir.c_str());
  if (listing == nullptr) return at->second;
  const long self = static_cast<long>(::getpid());
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name(entry->d_name);
    const std::string_view stem = TemporaryStemOf(name);
    if (stem.empty() || TemporaryProcess(name, stem) == self) continue;
    at->second[std::string(stem)].emplace_back(name);
  }
  ::closedir(listing);
  return at->second;
}

bool WriteFileAtomically(const std::filesystem::path& target,
                         const std::function<bool(std::ostream&)>& write) {
  return WriteAtomically(target, write, true, false);
}

bool WriteRemadeFileAtomically(const std::filesystem::path& target,
                               const std::function<bool(std::ostream&)>& write) {
  return WriteAtomically(target, write, true, true);
}

bool WriteRemadeFileAtomicallyOnWorker(const std::filesystem::path& target,
                                       const std::function<bool(std::ostream&)>& write) {
  return WriteAtomically(target, write, false, true);
}

bool WriteTexts(std::ostream& out, std::span<const std::string_view> texts) {
  if (!out.good()) return false;
  if (auto* const buffer = dynamic_cast<DescriptorBuffer*>(out.rdbuf())) {
    if (!buffer->PutTexts(texts)) out.setstate(std::ios::badbit);
    return out.good();
  }
  for (const std::string_view text : texts) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return out.good();
}

bool CanWriteFileAtomically(const std::filesystem::path& target, std::error_code& error) {
  error.clear();
  if (target.empty() || !target.has_filename()) {
    error = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  if (std::filesystem::is_directory(target, error)) {
    error = std::make_error_code(std::errc::is_a_directory);
    return false;
  }
  error.clear();
  std::filesystem::path temp;
  int failure = 0;
  const int fd = CreateTemporary(target, temp, &failure);
  if (fd < 0) {
    error = std::error_code(failure, std::generic_category());
    return false;
  }
  ::close(fd);
  ::unlink(temp.c_str());
  return true;
}

}  // namespace zavo
