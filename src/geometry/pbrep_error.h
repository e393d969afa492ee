#pragma once

// What a pbrep text that does not read gets wrong, and where: the reader of
// BRepModel3::Read with its failure described, for the messages of the
// models that read mesh files.

#include <string>

class BRepModel3;
class ScannerMemo;

namespace zavo {

struct PbrepError {
  std::string what;  // "1000000000 vertices announced, 3 found"
  int line = 0;      // the line of the text it concerns (from 1)
};

// BRepModel3::Read, with error set when it answers 0.
int ReadPbrep(ScannerMemo& scanner, BRepModel3& mesh, PbrepError& error);

}  // namespace zavo
