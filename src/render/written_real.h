#pragma once

// The numbers of the hierarchy cache as SaveGlobalHierarchy writes them, read
// straight from the text with the values of the readers' conversion
// (NumberTextToDouble): a limit is "-" or no sign, digits, then "." and
// digits or nothing, then an exponent ("e" or "E", a sign or none, digits) or
// nothing, of at most 49 characters (the slot of the cache's scanner). Texts
// that the writer never makes ("5.", ".5") are not limits here: the readers
// leave them to the general conversion.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zavo {

// The slot length of the cache's scanner: a longer token ends its input.
inline constexpr std::ptrdiff_t kCacheTokenLimit = 49;

// The run of digits from p (before end) appended to value (which may wrap
// for runs of 20 digits and more); the end of the run. Eight characters are
// looked at together where the text has them.
const char* ReadWrittenDigits(const char* p, const char* end, std::uint64_t& value);

// The limit at p (before end) into value; the end of it, or null when the
// text there is not one, or its value overflows.
const char* ScanWrittenReal(const char* p, const char* end, double& value);

// The whole text as one limit; false for any other text and for a value
// that overflows.
bool WrittenRealToDouble(std::string_view text, double& value);

}  // namespace zavo
