/*
 * Reads, holds, edits and writes uncompressed 24-bit BMP pictures with bottom-up rows. Load reads
 * the 54 header bytes relative to the stream's current position and rejects them through
 * HeaderProblem, whose checks BitmapFileProblem also reports as text. It then reads the rows from
 * the file's pixel offset. Pixels sit in one buffer of height x stride bytes in file order, blue,
 * green, red, with picture row y stored at buffer row height - 1 - y. Save writes fresh headers
 * followed by the pixels; the path overload goes through the atomic file writer.
 */
#include "geometry/bitmap_manager.h"

#include <cstring>
#include <fstream>
#include <istream>
#include <new>
#include <ostream>
#include <string>

#include "foundation/atomic_file.h"

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
// Both headers, 54 bytes, are read and written as one block.
constexpr int kHeadersBytes = kFileHeaderBytes + kInfoHeaderBytes;

std::uint16_t Get16(const unsigned char* p) {
  // Little-endian: bytes 0x36, 0x00 give 54. The cast drops the bits above 16.
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Get32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void Put16(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void Put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

bool ReadAt(std::istream& in, std::streamoff base, std::int64_t offset, unsigned char* to,
            std::int64_t count) {
  // Clears eof or fail left by seeking to the end or by an earlier short read, so seekg can
  // succeed.
  in.clear();
  if (!in.seekg(base + static_cast<std::streamoff>(offset))) return false;
  in.read(reinterpret_cast<char*>(to), static_cast<std::streamsize>(count));
  // A short read, such as a truncated file, reports false.
  return in.gcount() == static_cast<std::streamsize>(count);
}

bool SizeAllowed(std::int64_t width, std::int64_t height) {
  // A height of at least 1 rejects the negative heights that mark top-down rows; the pixel bytes,
  // height x stride, must also stay within kMaxBitmapBytes.
  return width >= 1 && height >= 1 && width <= zavo::kMaxBitmapSide &&
         height <= zavo::kMaxBitmapSide &&
         height * zavo::BitmapStride(width) <= zavo::kMaxBitmapBytes;
}

// What keeps the headers from describing a picture that Load takes, or
// nothing when they do: the signature, the format, the size, the pixel
// offset and the length of the file.
std::string HeaderProblem(const unsigned char* head, std::int64_t length) {
  const std::uint32_t pixelOffset = Get32(head + 10);
  // The signed cast turns a stored 0xFFFFFFF0 into -16, so the size check rejects it rather than
  // taking a huge width.
  const std::int64_t width = static_cast<std::int32_t>(Get32(head + 18));
  const std::int64_t height = static_cast<std::int32_t>(Get32(head + 22));
  if (head[0] != 'B' || head[1] != 'M') return "not a BMP picture";
  // bitCount must be 24 and compression 0. The info header may be longer than 40 bytes, since the
  // rows are found through the pixel offset.
  if (Get16(head + 28) != 24 || Get32(head + 14) < kInfoHeaderBytes || Get32(head + 30) != 0) {
    return "not an uncompressed 24-bit BMP picture";
  }
  if (!SizeAllowed(width, height)) {
    // kMaxBitmapBytes >> 20 expresses the byte limit in MiB.
    return std::to_string(width) + " x " + std::to_string(height) + " pixels, beyond the limit of " +
           std::to_string(zavo::kMaxBitmapSide) + " pixels a side, bottom-up rows and " +
           std::to_string(zavo::kMaxBitmapBytes >> 20) + " MiB of pixel rows";
  }
  // An offset below 54 would overlap the headers; one above 0x7fffffff would not fit the int32
  // pixelOffset_ that Load stores.
  if (pixelOffset < static_cast<std::uint32_t>(kHeadersBytes) || pixelOffset > 0x7fffffffu) {
    return "the pixels start outside the file";
  }
  // The last row must end within length, so a truncated file fails here rather than in the read.
  if (static_cast<std::int64_t>(pixelOffset) + zavo::BitmapStride(width) * height > length) {
    return "the file ends before its last row";
  }
  return {};
}

}  // namespace

std::string zavo::BitmapFileProblem(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot be opened";
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  unsigned char head[kHeadersBytes];
  if (length < kHeadersBytes || !ReadAt(in, 0, 0, head, kHeadersBytes)) return "not a BMP picture";
  const std::string problem = HeaderProblem(head, length);
  // When every header check passes, HeaderProblem names nothing, and the answer is "cannot be
  // read".
  return problem.empty() ? "cannot be read" : problem;
}

BitmapManager::BitmapManager() = default;
BitmapManager::~BitmapManager() = default;

BitmapManager::BitmapManager(const BitmapManager& other)
    : headerLength_(other.headerLength_), stride_(other.stride_), pixelOffset_(other.pixelOffset_) {
  // A deep copy: the header and every pixel byte are duplicated, their count taken from other's
  // height and stride.
  if (other.header_) header_ = std::make_unique<zavo::BmpInfoHeader>(*other.header_);
  if (other.pixels_) {
    const std::size_t bytes = other.ImageBytes();
    pixels_ = std::make_unique<unsigned char[]>(bytes);
    std::memcpy(pixels_.get(), other.pixels_.get(), bytes);
  }
}

BitmapManager& BitmapManager::operator=(const BitmapManager& other) {
  if (this != &other) {
    // Copying first leaves *this unchanged if an allocation throws.
    BitmapManager copy(other);
    header_ = std::move(copy.header_);
    pixels_ = std::move(copy.pixels_);
    headerLength_ = copy.headerLength_;
    stride_ = copy.stride_;
    pixelOffset_ = copy.pixelOffset_;
  }
  return *this;
}

void BitmapManager::Release() {
  pixels_.reset();
  header_.reset();
  // headerLength_ and pixelOffset_ keep their values, but Width, Height and ImageBytes read
  // header_ and so report 0.
  stride_ = 0;
}

std::size_t BitmapManager::ImageBytes() const {
  return header_ ? static_cast<std::size_t>(header_->height) * static_cast<std::size_t>(stride_)
                 : 0;
}

bool BitmapManager::InImage(int x, int y) const {
  return header_ && x >= 0 && y >= 0 && x < header_->width && y < header_->height;
}

bool BitmapManager::SetUpHeader(int width, int height) {
  Release();
  // Release comes first, so a rejected size leaves an empty image.
  if (!SizeAllowed(width, height)) return false;
  header_ = std::make_unique<zavo::BmpInfoHeader>();
  header_->width = width;
  header_->height = height;
  headerLength_ = kInfoHeaderBytes;
  pixelOffset_ = kHeadersBytes;
  stride_ = static_cast<std::int32_t>(zavo::BitmapStride(width));
  // sizeImage is height x stride, as ImageBytes computes it.
  header_->sizeImage = static_cast<std::uint32_t>(ImageBytes());
  return true;
}

int BitmapManager::Create(int width, int height) {
  if (!SetUpHeader(width, height)) return 0;
  // The trailing () zero-fills the buffer, so a new picture is black. With nothrow a failed
  // allocation yields null, and the header is released as well.
  pixels_.reset(new (std::nothrow) unsigned char[ImageBytes()]());
  if (!pixels_) {
    Release();
    return 0;
  }
  return 1;
}

int BitmapManager::Width() const { return header_ ? header_->width : 0; }
int BitmapManager::Height() const { return header_ ? header_->height : 0; }

int BitmapManager::GetPixel(int x, int y, int& red, int& green, int& blue) const {
  if (!pixels_ || !InImage(x, y)) return 0;
  // Rows are stored bottom-up: with height 4, y = 0 addresses buffer row 3.
  const unsigned char* p =
      pixels_.get() + static_cast<std::size_t>(header_->height - 1 - y) * stride_ + 3 * x;
  // Each pixel is stored blue, green, red.
  blue = p[0];
  green = p[1];
  red = p[2];
  return 1;
}

int BitmapManager::SetPixel(int x, int y, int red, int green, int blue) {
  if (!pixels_ || !InImage(x, y)) return 0;
  unsigned char* p =
      pixels_.get() + static_cast<std::size_t>(header_->height - 1 - y) * stride_ + 3 * x;
  // The casts keep the low 8 bits, so 256 is stored as 0.
  p[0] = static_cast<unsigned char>(blue);
  p[1] = static_cast<unsigned char>(green);
  p[2] = static_cast<unsigned char>(red);
  return 1;
}

// --- files -----------------------------------------------------------------

int BitmapManager::Load(const std::filesystem::path& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in.is_open()) return 0;
  return Load(in);
}

int BitmapManager::Load(std::istream& in) {
  // Release comes first, so every failure below returns 0 with an empty image.
  Release();
  // The picture may start inside a larger stream; every offset below counts from base. tellg gives
  // -1 on failure.
  const std::streamoff base = in.tellg();
  if (base < 0) return 0;
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  if (end < base) return 0;
  const std::int64_t length = end - base;

  unsigned char head[kHeadersBytes];
  if (!ReadAt(in, base, 0, head, kHeadersBytes)) return 0;
  // The fields are decoded before the checks; on any failure h is discarded.
  const std::uint32_t pixelOffset = Get32(head + 10);
  zavo::BmpInfoHeader h;
  h.size = Get32(head + 14);
  h.width = static_cast<std::int32_t>(Get32(head + 18));
  h.height = static_cast<std::int32_t>(Get32(head + 22));
  h.planes = Get16(head + 26);
  h.bitCount = Get16(head + 28);
  h.compression = Get32(head + 30);
  h.sizeImage = Get32(head + 34);
  h.xPelsPerMeter = static_cast<std::int32_t>(Get32(head + 38));
  h.yPelsPerMeter = static_cast<std::int32_t>(Get32(head + 42));
  h.clrUsed = Get32(head + 46);
  h.clrImportant = Get32(head + 50);

  if (!HeaderProblem(head, length).empty()) return 0;
  const std::int64_t stride = zavo::BitmapStride(h.width);
  const std::int64_t bytes = stride * h.height;

  // The buffer is not zero-filled, because the read must fill every byte or Load fails.
  std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[bytes]);
  if (!pixels || !ReadAt(in, base, pixelOffset, pixels.get(), bytes)) return 0;

  // The image keeps the header as read and the file's pixel offset for the row
  // operations; a save writes the standard 40-byte header (a longer one is not
  // kept) with the pixels right after it.
  h.size = kInfoHeaderBytes;
  h.sizeImage = static_cast<std::uint32_t>(bytes);
  header_ = std::make_unique<zavo::BmpInfoHeader>(h);
  headerLength_ = kInfoHeaderBytes;
  pixelOffset_ = static_cast<std::int32_t>(pixelOffset);
  stride_ = static_cast<std::int32_t>(stride);
  pixels_ = std::move(pixels);
  return 1;
}

int BitmapManager::Save(const std::filesystem::path& fileName) const {
  if (!header_ || !pixels_) return 0;
  // The lambda reports the stream overload's result as a bool; 1 comes back only when the atomic
  // writer reports success.
  return zavo::WriteRemadeFileAtomically(fileName, [this](std::ostream& out) { return Save(out) == 1; })
             ? 1
             : 0;
}

int BitmapManager::Save(std::ostream& out) const {
  if (!header_) return 0;
  // The byte count comes from height and stride, not from the stored sizeImage.
  const std::uint32_t imageBytes = static_cast<std::uint32_t>(ImageBytes());
  unsigned char head[kHeadersBytes] = {};
  head[0] = 'B';
  head[1] = 'M';
  // File size and pixel offset are computed from headerLength_ and imageBytes, so the pixels
  // follow the headers directly.
  Put32(head + 2, kFileHeaderBytes + headerLength_ + imageBytes);
  Put32(head + 10, kFileHeaderBytes + headerLength_);
  Put32(head + 14, header_->size);
  Put32(head + 18, static_cast<std::uint32_t>(header_->width));
  Put32(head + 22, static_cast<std::uint32_t>(header_->height));
  Put16(head + 26, header_->planes);
  Put16(head + 28, header_->bitCount);
  Put32(head + 30, header_->compression);
  Put32(head + 34, imageBytes);
  Put32(head + 38, static_cast<std::uint32_t>(header_->xPelsPerMeter));
  Put32(head + 42, static_cast<std::uint32_t>(header_->yPelsPerMeter));
  Put32(head + 46, header_->clrUsed);
  Put32(head + 50, header_->clrImportant);
  out.write(reinterpret_cast<const char*>(head), kHeadersBytes);
  // The headers are written even without pixels, and then 0 is returned.
  if (!out || !pixels_) return 0;
  out.write(reinterpret_cast<const char*>(pixels_.get()), static_cast<std::streamsize>(imageBytes));
  return out ? 1 : 0;
}
