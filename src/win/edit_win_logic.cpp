/*
 * Builds the editing window's values that need no display: mouse event records from a view's
 * key-state word, rectangles for the four views in each layout mode, the image's scroll range in
 * 10-pixel units, memory figures taken from sysinfo, getrlimit and /proc/self/statm with their
 * text report, and the program's directory from /proc/self/exe. Each function depends only on its
 * arguments or on the system it queries, so they share no state and can be called in any order.
 */
#include "win/edit_win_logic.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "geometry/box.h"
#include "geometry/face3.h"
#include "win/view_win.h"

namespace zavo {

// Example: a left press with Shift held (kKeyLeft|kKeyShift, kind 1, not released) gives
// kMouseLeft|kMouseShift|kMousePressed; the left bit is set twice but stays a single bit.
int MouseRecordFlags(int keys, int kind, bool released) {
  int flags = 0;
  if ((keys & kKeyLeft) != 0) flags |= kMouseLeft;
  if ((keys & kKeyRight) != 0) flags |= kMouseRight;
  if ((keys & kKeyMiddle) != 0) flags |= kMouseMiddle;
  if ((keys & kKeyControl) != 0) flags |= kMouseCtrl;
  if ((keys & kKeyShift) != 0) flags |= kMouseShift;
  // Kinds other than 1 and 2 carry only the key-state bits.
  if (kind == 1 || kind == 2) {
    flags |= released ? kMouseReleased : kMousePressed;
    flags |= kind == 1 ? kMouseLeft : kMouseRight;
  }
  return flags;
}

MouseEventRecord MakeMouseRecord(int view, int x, int y, int keys, int kind, bool released) {
  MouseEventRecord r;
  r.x = x;
  r.y = y;
  r.flags = MouseRecordFlags(keys, kind, released);
  r.kind = kind;
  r.view = view;
  return r;
}

int SingleViewIndex(int answer) {
  if (answer >= 0 && answer <= 2) return answer;
  // Example: 1 gives view 1, -1 gives view 3, and 3 or -2 give -1.
  if (answer == -1) return 3;
  return -1;
}

std::optional<std::vector<ViewPlace>> PlaceViews(int mode, int width, int height, int single) {
  // Every view starts inactive at (-10, -10) with size 0 x 0; image mode keeps them all that way.
  std::vector<ViewPlace> places(4, ViewPlace{-10, -10, 0, 0, false});
  if (mode == kLayoutAll) {
    // Example: an area of 801 x 600 gives views of 400 x 300, and integer division leaves the last
    // column uncovered; view 0 is bottom left, 1 top left, 2 top right, 3 bottom right.
    const int w = width / 2;
    const int h = height / 2;
    places[0] = {0, h, w, h, true};
    places[1] = {0, 0, w, h, true};
    places[2] = {w, 0, w, h, true};
    places[3] = {w, h, w, h, true};
  } else if (mode == kLayoutSingle) {
    const int chosen = SingleViewIndex(single);
    // No placement at all, so the caller can leave the views where they are.
    if (chosen < 0) return std::nullopt;
    places[chosen] = {0, 0, width, height, true};
  }
  return places;
}

ScrollRange ImageScrollRange(int mode, bool hasImage, int imageWidth, int imageHeight,
                             int clientWidth, int clientHeight) {
  if (mode != kLayoutImage || !hasImage) return {};
  // Example: an image 1000 wide in a client 640 wide gives 360 / 10 = 36 units; an image smaller
  // than the client gives a negative value, clamped to 0.
  return {std::max(0, (imageWidth - clientWidth) / 10),
          std::max(0, (imageHeight - clientHeight) / 10)};
}

MemoryFigures CurrentMemoryFigures() {
  MemoryFigures f;
  struct sysinfo info {};
  if (sysinfo(&info) == 0) {
    // A mem_unit of 0 is taken as 1 byte.
    const std::int64_t unit = info.mem_unit != 0 ? info.mem_unit : 1;
    f.totalPhys = static_cast<std::int64_t>(info.totalram) * unit;
    // Free memory plus buffer memory counts as available.
    f.availPhys = static_cast<std::int64_t>(info.freeram + info.bufferram) * unit;
    f.totalPageFile = f.totalPhys + static_cast<std::int64_t>(info.totalswap) * unit;
    f.availPageFile = f.availPhys + static_cast<std::int64_t>(info.freeswap) * unit;
    // Example: 8 GiB total and 2 GiB available give a load of 75; with no total the load stays 0.
    if (f.totalPhys > 0) f.load = (f.totalPhys - f.availPhys) * 100 / f.totalPhys;
  }
  // The process's address space: its limit (the user half of a 64-bit space
  // when unlimited) and what of it is not mapped.
  std::int64_t limit = std::int64_t{1} << 47;
  struct rlimit rl {};
  // Only a finite limit below 2^47 replaces the default.
  if (getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY &&
      rl.rlim_cur < static_cast<rlim_t>(limit)) {
    limit = static_cast<std::int64_t>(rl.rlim_cur);
  }
  f.totalVirtual = limit;
  std::int64_t pages = 0;
  std::ifstream statm("/proc/self/statm");
  // The first field of statm is the process's size in pages; its bytes are taken from the limit
  // and clamped at 0, and an unreadable file leaves the whole limit available.
  if (statm >> pages) {
    f.availVirtual = std::max<std::int64_t>(0, limit - pages * sysconf(_SC_PAGESIZE));
  } else {
    f.availVirtual = limit;
  }
  return f;
}

std::string MemoryReport(const RayCounters& counters, const MemoryFigures& now,
                         const MemoryFigures* previous) {
  std::ostringstream out;
  out << kBoxNIntrLabel << counters.box << "\n";
  out << kTestBoxNIntrLabel << counters.testBox << "\n";
  out << kFaceNIntrLabel << counters.face << "\n";
  out << "\n";
  out << "dwMemoryLoad " << now.load << "\n";
  out << "dwTotalPhys " << now.totalPhys << "\n";
  out << "dwAvailPhys " << now.availPhys << "\n";
  out << "dwTotalPageFile " << now.totalPageFile << "\n";
  out << "dwAvailPageFile " << now.availPageFile << "\n";
  out << "dwTotalVirtual " << now.totalVirtual << "\n";
  out << "dwAvailVirtual " << now.availVirtual;
  // The first report has no previous figures and so no differences.
  if (previous != nullptr) {
    const MemoryFigures& p = *previous;
    out << "\n";
    out << "DMemoryLoad " << now.load - p.load << "\n";
    out << "DTotalPhys " << now.totalPhys - p.totalPhys << "\n";
    out << "DAvailPhys " << now.availPhys - p.availPhys << "\n";
    out << "DTotalPageFile " << now.totalPageFile - p.totalPageFile << "\n";
    out << "DAvailPageFile " << now.availPageFile - p.availPageFile << "\n";
    out << "DTotalVirtual " << now.totalVirtual - p.totalVirtual << "\n";
    out << "DAvailVirtual " << now.availVirtual - p.availVirtual;
  }
  return out.str();
}

std::string DirectoryOfPath(const std::string& path) {
  const auto slash = path.rfind('/');
  // Example: "/usr/bin/zavo" gives "/usr/bin/", "/zavo" gives "/", and "zavo" gives "./".
  if (slash == std::string::npos) return "./";
  return path.substr(0, slash + 1);
}

std::string ProgramDirectory() {
  std::string buffer(4096, '\0');
  // readlink adds no terminating zero; one byte is kept free, and the resize below trims the
  // buffer to the path's length.
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return "./";
  buffer.resize(static_cast<std::size_t>(n));
  return DirectoryOfPath(buffer);
}

}  // namespace zavo
