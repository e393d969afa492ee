#pragma once

// Reading the polyface meshes of a DXF text. A DXF text is a sequence of
// group-code / value pairs, each on two lines: the code (an integer) on the
// first, its value on the second, blanks around either dropped and CR-LF
// line ends accepted. An entity starts at code 0 with its type as the value
// ("POLYLINE", "VERTEX", "SEQEND", ...). The readers take the codes they use
// and pass over every other pair wherever it stands: handles (5), subclass
// markers (100), the dummy point of a polyline header (10, 20, 30), colours
// (62), line types (6), owner and reactor groups (102, 330), extended data
// (1000 and up). The layer (code 8) is the whole value line ("Wall A").

#include <array>
#include <istream>
#include <string>
#include <vector>

#include "geometry/point3d.h"

namespace zavo {

// The pairs of a DXF text, one after the other, with the line of each code.
class DxfPairs {
public:
  explicit DxfPairs(std::istream& in) : in_(in) {}

  // The next pair; false at the end of the input or at an error (Error()
  // then says what, at ErrorLine()). A pair read and not used can be handed
  // back once (PutBack, with the code and value Next gave) and is read again
  // by the next Next.
  bool Next(int& code, std::string& value);
  void PutBack(int code, const std::string& value) {
    putBack_ = true;
    code_ = code;
    value_ = value;
  }

  // The line of the code of the last pair read (from 1).
  long Line() const { return codeLine_; }
  const std::string& Error() const { return error_; }
  long ErrorLine() const { return errorLine_; }
  // A value that should be a number and is not: the reading stops with an
  // error at that pair's value line.
  void Fail(const std::string& what);
  // The input ended where the text is not whole (inside a polyline or a
  // section): the reading stops with an error at the last line read.
  void FailAtEnd(const std::string& what);

private:
  bool ReadLine(std::string& line);

  std::istream& in_;
  long line_ = 0;
  long codeLine_ = 0;
  bool putBack_ = false;
  int code_ = 0;           // the pair handed back
  std::string value_;
  std::string codeText_;
  std::string error_;
  long errorLine_ = 0;
};

// The header after "POLYLINE": code 66 (vertices follow), 70 (flags), 40, 41,
// 71 to 75 and the layer (code 8). Only the flags and the layer are used.
struct DxfPolylineHeader {
  int verticesFollow = 0;
  int flags = 0;
  int code40 = 0, code41 = 0;
  int code71 = 0, code72 = 0, code73 = 0, code74 = 0, code75 = 0;
  std::string layer;
};

// One "VERTEX": the point (10, 20, 30), codes 40 to 42, the flags (70), the
// face indices (71 to 74), code 75 and the layer.
struct DxfVertexRecord {
  double x = 0, y = 0, z = 0;
  double code40 = 0, code41 = 0, code42 = 0;
  int flags = 0;
  int index71 = 0, index72 = 0, index73 = 0, index74 = 0;
  int code75 = 0;
  std::string layer;
};

// Four DXF vertex numbers (from 1; a negative number marks a hidden edge; a
// fourth number 0 makes a triangle).
using Facce = std::array<int, 4>;

// The vertices and faces of one polyline, in the order of their records,
// and the line of its "POLYLINE" (0 when not known).
struct DxfPolyline {
  std::vector<Point3D> vertices;
  std::vector<Facce> faces;
  long line = 0;
};

// A header flag bit: the polyline is a polyface mesh.
inline constexpr int kDxfPolyface = 64;

// The integer of a value as the DXF reader takes integer fields: optional
// sign and the decimal digits that follow ("70.9" gives 70, a value without
// digits 0); saturates at the range of int.
int DxfInteger(const std::string& value);

// Reads the header's pairs up to the next entity (code 0, handed back).
// Answers 1 (0 after a reading error).
int ReadDxfPolylineHeader(DxfPairs& pairs, DxfPolylineHeader& header);
// Reads the pairs of one vertex up to the next entity (handed back).
// Answers 1 (0 after a reading error).
int ReadDxfVertex(DxfPairs& pairs, DxfVertexRecord& record);
// Reads the entities of one polyline: its "VERTEX" entities up to "SEQEND"
// (or up to any other entity, handed back). A record with bit 64 of its
// flags is a point, any other a face of the indices 71 to 74. The input
// ending before either is an error: the text was cut short. Answers 1 (0
// after a reading error).
int ReadDxfVertices(DxfPairs& pairs, DxfPolyline& polyline);

}  // namespace zavo
