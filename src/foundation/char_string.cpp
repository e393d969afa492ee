/*
 * Owned NUL-terminated text in which null is a state of its own. Every copy goes through
 * operator=(const char*), which allocates the new text before releasing the old one. Comparisons
 * handle null first, then reduce strcmp to -1, 0 or 1.
 */
#include "foundation/char_string.h"

#include <cstring>
#include <new>
#include <ostream>

namespace {

char* CopyOf(const char* s, std::size_t n) {
  char* t = new char[n + 1];
  std::memcpy(t, s, n);
  t[n] = '\0';
  return t;
}

// Byte-wise order with bytes as unsigned values (strcmp's contract).
int Order(const char* a, const char* b) {
  int r = std::strcmp(a, b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace

// With take == 0, text_ is still null from its member initializer, so the assignment has nothing
// old to release.
charString::charString(const char* s, int take) {
  if (take) {
    text_ = const_cast<char*>(s);
  } else {
    *this = s;
  }
}

charString::charString(const charString& other) { *this = other.text_; }

charString::~charString() { delete[] text_; }

charString& charString::operator=(const char* s) {
  char* copy = nullptr;
  // The copy comes first so that assigning the string its own text still reads live bytes.
  if (s) {
    try {
      copy = CopyOf(s, std::strlen(s));
    } catch (...) {
      delete[] text_;
      text_ = nullptr;
      throw;
    }
  }
  delete[] text_;
  text_ = copy;
  return *this;
}

charString& charString::operator=(const charString& other) { return *this = other.text_; }

void charString::Release(char* text) { delete[] text; }

bool charString::operator==(const char* other) const {
  if (!text_ || !other) return !text_ && !other;
  return std::strcmp(text_, other) == 0;
}

int charString::NotEqual(const char* a, const char* b) {
  // Exactly one null gives 1 whichever side it is on.
  if (!a || !b) return (!a && !b) ? 0 : 1;
  return Order(a, b);
}

int charString::Compare(const char* other) const {
  // Null orders first: null against "a" gives 0 - 1 = -1, "a" against null gives 1, and two nulls
  // give 0.
  if (!text_ || !other) return (text_ ? 1 : 0) - (other ? 1 : 0);
  return Order(text_, other);
}

std::ostream& operator<<(std::ostream& os, const charString& s) {
  if (s.text_) os << s.text_;
  return os;
}
