#pragma once

// A file's text mapped into memory loses its pages when the file is cut
// shorter in place while the text is read: touching them then raises a bus
// error. While a mapped range is guarded, such a page is replaced by a page
// of zeros instead, and the reading goes on over it (a text changed while it
// was read reads as whatever it then holds). A bus error anywhere else is
// handled as it would have been without the guard.

#include <cstddef>

namespace zavo {

// Guards [begin, begin + size); false when no more ranges can be guarded
// (the caller then reads the file rather than map it).
bool GuardMappedText(const void* begin, std::size_t size);
// Ends the guard of the range that begins there, before it is unmapped.
void UnguardMappedText(const void* begin);

}  // namespace zavo
