/*
 * Writes texts to a descriptor to their end, resuming after partial writes and signal
 * interruptions.
 */
#include "foundation/descriptor_write.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zavo {

bool WriteAllParts(int fd, iovec* parts, std::size_t count) {
  // The system takes at most IOV_MAX (1024) parts a call.
  constexpr std::size_t kMostParts = 1024;
  std::size_t first = 0;
  while (first < count && parts[first].iov_len == 0) ++first;
  // Empty parts are skipped before and after each call.
  while (first < count) {
    const std::size_t now = std::min(count - first, kMostParts);
    const ssize_t written = ::writev(fd, parts + first, static_cast<int>(now));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    auto done = static_cast<std::size_t>(written);
    // For parts of 5, 3 and 4 bytes with 6 written, the first part is passed and the second
    // becomes its last 2 bytes.
    for (; first < count && done >= parts[first].iov_len; ++first) done -= parts[first].iov_len;
    if (first < count) {
      parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + done;
      parts[first].iov_len -= done;
    }
  }
  return true;
}

bool WriteAllTexts(int fd, std::span<const std::string_view> texts) {
  constexpr std::size_t kBatch = 1024;
  iovec parts[kBatch];
  for (std::size_t at = 0; at < texts.size(); at += kBatch) {
    const std::size_t count = std::min(kBatch, texts.size() - at);
    for (std::size_t i = 0; i < count; ++i) {
      // writev only reads the bytes, so dropping const is harmless here.
      parts[i] = {const_cast<char*>(texts[at + i].data()), texts[at + i].size()};
    }
    if (!WriteAllParts(fd, parts, count)) return false;
  }
  return true;
}

}  // namespace zavo
