#include "editor/import/dxf_reader.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>

#include "foundation/number_text.h"

namespace zavo {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Values longer than any DXF value are cut here, so that a text without
// line ends cannot fill the memory.
constexpr std::size_t kLongestLine = 4096;

}  // namespace

bool DxfPairs::ReadLine(std::string& line) {
  line.clear();
  if (in_.rdbuf() == nullptr || !in_.good()) return false;
  // The stream's own line reading takes the line from its buffer at once.
  char text[kLongestLine + 1];
  in_.getline(text, sizeof text);
  const std::streamsize taken = in_.gcount();
  if (taken == 0) return false;
  std::streamsize length = taken;
  if (in_.fail() && !in_.eof()) {
    // A line longer than the slot: the rest of it is passed over.
    in_.clear();
    in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  } else if (!in_.eof()) {
    --length;  // the line end was taken too
  }
  const char* begin = text;
  const char* end = text + length;
  // A text saved with a byte-order mark starts with it.
  if (line_ == 0 && length >= 3 && std::string_view(text, 3) == "\xEF\xBB\xBF") begin += 3;
  ++line_;
  while (end > begin && IsBlank(end[-1])) --end;
  while (begin < end && IsBlank(*begin)) ++begin;
  line.assign(begin, end);
  return true;
}

bool DxfPairs::Next(int& code, std::string& value) {
  if (!error_.empty()) return false;
  if (putBack_) {
    putBack_ = false;
    code = code_;
    value = value_;
    return true;
  }
  // Blank lines between pairs (some writers end the file with one) are no pairs.
  do {
    if (!ReadLine(codeText_)) return false;
  } while (codeText_.empty());
  codeLine_ = line_;
  const char* end = codeText_.data() + codeText_.size();
  const auto [stop, fault] = std::from_chars(codeText_.data(), end, code);
  if (fault != std::errc() || stop != end) {
    error_ = "group code expected, found \"" + codeText_.substr(0, 40) + "\"";
    errorLine_ = codeLine_;
    return false;
  }
  if (!ReadLine(value)) {
    // A text that stops after its last entity's code 0 (its "EOF" lost)
    // ends there; any other code without its value is a text cut short.
    if (code == 0) return false;
    error_ = "value of group code " + std::to_string(code) + " missing";
    errorLine_ = codeLine_;
    return false;
  }
  return true;
}

void DxfPairs::Fail(const std::string& what) {
  if (!error_.empty()) return;
  error_ = what;
  errorLine_ = codeLine_ + 1;
}

void DxfPairs::FailAtEnd(const std::string& what) {
  if (!error_.empty()) return;
  error_ = what;
  errorLine_ = line_;
}

int DxfInteger(const std::string& value) {
  std::size_t i = 0;
  while (i < value.size() && IsBlank(value[i])) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  long long n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    if (n <= INT_MAX) n = n * 10 + (value[i] - '0');
  }
  if (negative) n = -n;
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

namespace {

// The value as a real; a value that is no number stops the reading.
double Real(DxfPairs& pairs, int code, const std::string& value) {
  double v = 0;
  if (NumberTextToDouble(value, v) && std::isfinite(v)) return v;
  pairs.Fail("number expected after group code " + std::to_string(code) + ", found \"" + value.substr(0, 40) + "\"");
  return 0;
}

int* HeaderField(DxfPolylineHeader& h, int code) {
  switch (code) {
    case 66: return &h.verticesFollow;
    case 70: return &h.flags;
    case 40: return &h.code40;
    case 41: return &h.code41;
    case 71: return &h.code71;
    case 72: return &h.code72;
    case 73: return &h.code73;
    case 74: return &h.code74;
    case 75: return &h.code75;
    default: return nullptr;
  }
}

double* VertexReal(DxfVertexRecord& r, int code) {
  switch (code) {
    case 10: return &r.x;
    case 20: return &r.y;
    case 30: return &r.z;
    case 40: return &r.code40;
    case 41: return &r.code41;
    case 42: return &r.code42;
    default: return nullptr;
  }
}

int* VertexInteger(DxfVertexRecord& r, int code) {
  switch (code) {
    case 70: return &r.flags;
    case 71: return &r.index71;
    case 72: return &r.index72;
    case 73: return &r.index73;
    case 74: return &r.index74;
    case 75: return &r.code75;
    default: return nullptr;
  }
}

// Whether the reading ended without an error.
int Done(const DxfPairs& pairs) { return pairs.Error().empty() ? 1 : 0; }

// The pairs of one entity up to the next entity (its code 0 handed back),
// each given to take. 1, or 0 after a reading error.
int ReadEntityPairs(DxfPairs& pairs, const std::function<void(int, const std::string&)>& take) {
  int code = 0;
  std::string value;
  while (pairs.Next(code, value)) {
    if (code == 0) {
      pairs.PutBack(code, value);
      break;
    }
    take(code, value);
  }
  return Done(pairs);
}

}  // namespace

int ReadDxfPolylineHeader(DxfPairs& pairs, DxfPolylineHeader& header) {
  return ReadEntityPairs(pairs, [&](int code, const std::string& value) {
    if (code == 8) {
      header.layer = value;
    } else if (code == 40 || code == 41) {
      *HeaderField(header, code) = SaturateToInt(Real(pairs, code, value));
    } else if (int* field = HeaderField(header, code); field != nullptr) {
      *field = DxfInteger(value);
    }
  });
}

int ReadDxfVertex(DxfPairs& pairs, DxfVertexRecord& record) {
  return ReadEntityPairs(pairs, [&](int code, const std::string& value) {
    if (code == 8) {
      record.layer = value;
    } else if (double* real = VertexReal(record, code); real != nullptr) {
      *real = Real(pairs, code, value);
    } else if (int* integer = VertexInteger(record, code); integer != nullptr) {
      *integer = DxfInteger(value);
    }
  });
}

int ReadDxfVertices(DxfPairs& pairs, DxfPolyline& polyline) {
  int code = 0;
  std::string value;
  while (pairs.Next(code, value)) {
    if (code != 0) continue;  // a pair that belongs to no vertex
    if (value == "SEQEND") return 1;
    if (value != "VERTEX") {
      // A polyline without its SEQEND: the entity after it is read as usual.
      pairs.PutBack(code, value);
      return 1;
    }
    DxfVertexRecord record;
    if (ReadDxfVertex(pairs, record) == 0) break;
    if ((record.flags & kDxfPolyface) != 0) {
      polyline.vertices.push_back({record.x, record.y, record.z});
    } else {
      polyline.faces.push_back({record.index71, record.index72, record.index73, record.index74});
    }
  }
  // The vertex list of a text cut short: what was read is part of a mesh.
  std::string where = "the POLYLINE";
  if (polyline.line > 0) where += " at line " + std::to_string(polyline.line);
  pairs.FailAtEnd("the text ends before the SEQEND of " + where + ": the file is cut short");
  return Done(pairs);
}

}  // namespace zavo
