#include "foundation/plain_tokens.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <random>
#include <string>
#include <vector>

namespace {

// A stream buffer that hands out its text in small pieces and cannot seek.
class Trickle : public std::streambuf {
public:
  explicit Trickle(std::string text) : text_(std::move(text)) {}

protected:
  int_type underflow() override {
    if (at_ >= text_.size()) return traits_type::eof();
    const std::size_t n = std::min<std::size_t>(3, text_.size() - at_);
    setg(text_.data() + at_, text_.data() + at_, text_.data() + at_ + n);
    at_ += n;
    return traits_type::to_int_type(*gptr());
  }

private:
  std::string text_;
  std::size_t at_ = 0;
};

// The rest of the stream, from wherever it stands, and the stream at its end
// afterwards, whatever kind of stream it is.
TEST(ReadWholeStream, TakesTheRestOfAnyStream) {
  const std::string text = "{ pbrep\n" + std::string(200000, 'x') + "\n.\n";
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("zavo_read_whole_" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  for (std::size_t skip : {std::size_t{0}, std::size_t{5}, text.size()}) {
    SCOPED_TRACE(skip);
    std::ifstream file(path, std::ios::binary);
    std::istringstream memory(text);
    Trickle trickle(text);
    std::istream piecewise(&trickle);
    for (std::istream* in : {static_cast<std::istream*>(&file), static_cast<std::istream*>(&memory), &piecewise}) {
      for (std::size_t i = 0; i < skip; ++i) in->get();
      EXPECT_EQ(zavo::ReadWholeStream(*in), text.substr(skip));
      EXPECT_TRUE(in->eof());
      EXPECT_TRUE(in->fail());
    }
  }
  std::filesystem::remove(path);
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// The number of a plain token, bit for bit as the readers convert it, for the
// short decimals taken without from_chars and for the tokens beside them.
TEST(PlainTokens, NumbersAsTheReadersConvertThem) {
  std::vector<std::string> tokens = {
      "0", "-0", "0.", "-0.000000", "5.", "1.5", "-0.518678", "0.1", "0.3", "123456789012345678",
      "9007199254740992", "9007199254740993", "18014398509481985", "1234567890123456789", "12345678901234567890",
      "0.0000000000000000000001", "0.00000000000000000000001", "1e5", "-2.5E-3", "1.7976931348623157e308",
      "4.9e-324", "1e-999", "00000000000000000001.5", "0.12345678901234567890123"};
  std::mt19937_64 random(11);
  for (int i = 0; i < 200000; ++i) {
    std::string t = random() % 2 ? "-" : "";
    const int whole = 1 + static_cast<int>(random() % 12);
    for (int d = 0; d < whole; ++d) t += static_cast<char>('0' + random() % 10);
    if (random() % 4 != 0) {
      t += '.';
      const int fraction = static_cast<int>(random() % 16);
      for (int d = 0; d < fraction; ++d) t += static_cast<char>('0' + random() % 10);
    }
    tokens.push_back(t);
  }
  for (const std::string& token : tokens) {
    double expected = 0;
    ASSERT_TRUE(zavo::NumberTextToDouble(token, expected)) << token;
    double value = 1;
    const std::string text = " " + token + "\n";
    zavo::PlainTokens in(text);
    ASSERT_TRUE(in.Number(value)) << token;
    EXPECT_EQ(Bits(value), Bits(expected)) << token;
  }
  for (const char* broken : {"-", ".5", "-.5", "1.2.3", "1e", "+1", "1x", "--1"}) {
    double value = 0;
    EXPECT_FALSE(zavo::PlainTokens(broken).Number(value)) << broken;
  }
}

// Integers: the value of up to nine digits, any other number truncated
// toward zero, and no int for what does not fit one.
TEST(PlainTokens, IntegersAsTheReadersTruncateThem) {
  const struct {
    const char* text;
    bool read;
    int value;
  } cases[] = {
      {"0", true, 0},          {"-0", true, 0},           {"123456789", true, 123456789},
      {"-999999999", true, -999999999}, {"1234567890", true, 1234567890}, {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1}, {"2147483648", false, 0}, {"99999999999", false, 0},
      {"7.9", true, 7},        {"-2.5", true, -2},        {"1e3", true, 1000},
      {"12a", false, 0},       {"-", false, 0},           {"+5", false, 0},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("\t") + c.text + " 8";
    zavo::PlainTokens in(text);
    int value = 0;
    EXPECT_EQ(in.Integer(value), c.read) << c.text;
    if (c.read) {
      EXPECT_EQ(value, c.value) << c.text;
      int next = 0;
      EXPECT_TRUE(in.Integer(next) && next == 8) << c.text;
    }
  }
}

}  // namespace
