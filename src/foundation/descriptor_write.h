#pragma once

// Writing whole texts to a file descriptor: a call of the system may take
// fewer bytes than it is given, or be interrupted by a signal, and the rest
// must follow.

#include <sys/uio.h>

#include <cstddef>
#include <span>
#include <string_view>

namespace zavo {

// Writes the parts one after the other, in as few calls as the system
// takes (the parts are changed as they go out); false when a call fails or
// writes nothing (a full disk, a size limit), with what went before written.
bool WriteAllParts(int fd, iovec* parts, std::size_t count);

// The same for texts, in calls of at most a thousand of them.
bool WriteAllTexts(int fd, std::span<const std::string_view> texts);

}  // namespace zavo
