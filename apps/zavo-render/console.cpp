/*
 * Status texts and messages reach one stream under one mutex, which the console shares with a
 * flusher thread. Status lines that are not row progress are written at once but flushed in
 * batches: the flusher waits until kBatchTime after the last flush, and any Flush (from a message,
 * an error line or the progress line) settles the batch early by clearing linesHeld_. Every
 * printed line first calls EndProgress, so an in-place progress line is erased before text follows
 * it. The SIGINT handler only sets a flag, which BreakRequested and UserBreak read.
 */
#include "console.h"

#include <csignal>
#include <cstring>
#include <string_view>

namespace zavo::cli {

namespace {

// The only object the handler writes: a volatile sig_atomic_t, the type the C standard lets a
// signal handler assign.
volatile std::sig_atomic_t breakRequested = 0;

void OnInterrupt(int) { breakRequested = 1; }

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The integer at the start of text (an optional '-', then digits); false when
// there is none.
bool LeadingInt(std::string_view text, long long& value) {
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Digits stop counting once the value reaches 1e9, so a long number cannot overflow:
    // "12345678901" reads as 1234567890.
    if (value < 1000000000LL) value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  return true;
}

int RowPercent(long long row, int rows) {
  if (rows <= 0) return 0;
  // Rows count from 0, so row 49 of 200 rows is 50 rows done: 50 * 100 / 200 = 25%.
  long long p = (row + 1) * 100 / rows;
  if (p < 0) p = 0;
  if (p > 100) p = 100;
  return static_cast<int>(p);
}

}  // namespace

void InstallBreakHandler() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // The first Ctrl-C asks the render to stop; a second one ends the program.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
}

bool BreakRequested() { return breakRequested != 0; }

void SetBreakRequested(bool requested) { breakRequested = requested ? 1 : 0; }

int RowProgress(std::string_view text, int rows) {
  long long value = 0;
  // "Line = " is tried before "Line ", its prefix; otherwise "Line = 5" would parse "= 5" and give
  // -1.
  if (StartsWith(text, "Line = ")) {
    return LeadingInt(text.substr(7), value) ? RowPercent(value, rows) : -1;
  }
  if (StartsWith(text, "Line ")) {
    return LeadingInt(text.substr(5), value) ? RowPercent(value, rows) : -1;
  }
  if (StartsWith(text, "Creating bitmap ") && !text.empty() && text.back() == '%') {
    if (!LeadingInt(text.substr(16), value)) return -1;
    return value < 0 ? 0 : value > 100 ? 100 : static_cast<int>(value);
  }
  return -1;
}

Console::Console(std::ostream& err, bool terminal, bool quiet) : err_(err), terminal_(terminal), quiet_(quiet) {
  // Quiet, no status line is ever held for it.
  if (!quiet_) flusher_ = std::thread([this] { FlushLate(); });
}

Console::~Console() { Close(); }

void Console::Close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A second Close (the destructor after an explicit one) returns here.
    if (closing_) return;
    closing_ = true;
    if (linesHeld_) Flush();
  }
  // Wakes the flusher from either wait, so it sees closing_ and ends before the join.
  linesWaiting_.notify_one();
  if (flusher_.joinable()) flusher_.join();
}

void Console::FlushLate() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!closing_) {
    if (!linesHeld_) {
      linesWaiting_.wait(lock);
    } else if (linesWaiting_.wait_until(lock, lastFlush_ + kBatchTime) == std::cv_status::timeout) {
      FlushWhenDue();
    }
  }
}

void Console::Status(const char* text) {
  if (quiet_ || text == nullptr) return;
  const std::string_view status = text;
  std::lock_guard<std::mutex> lock(mutex_);
  if (status.empty()) {
    EndProgress();
    return;
  }
  // The program says it in its own words once the render has stopped.
  if (status == "User break" && BreakRequested()) return;
  const int percent = RowProgress(status, rows_);
  if (percent < 0) {
    EndProgress();
    err_.write(status.data(), static_cast<std::streamsize>(status.size()));
    err_.put('\n');
    const bool first = !linesHeld_;
    linesHeld_ = true;
    FlushWhenDue();
    // The flusher is woken only when lines go from none held to held and were not flushed here; it
    // then waits on the timer, so later lines need no wake.
    if (first && linesHeld_) linesWaiting_.notify_one();
    return;
  }
  if (!terminal_) {
    // Off a terminal the progress text is dropped, but a batch of status lines already due still
    // goes out.
    FlushWhenDue();
    return;
  }
  // "\r" back to the start of the line, ESC [K clears the rest of it.
  err_ << "\r\033[K" << status;
  // The row texts get the computed percentage; "Creating bitmap N%" already ends with its own.
  if (status.back() != '%') err_ << "   " << percent << '%';
  Flush();
  progressShown_ = true;
}

void Console::Message(const char* text) {
  if (text == nullptr) return;
  // Each line of a message (the time report has several) is one line here.
  std::string lines;
  const std::string message = text;
  std::size_t start = 0;
  // The <= bound handles text after the last newline; empty lines are skipped, so "a\n\nb" gives
  // two lines.
  while (start <= message.size()) {
    std::size_t end = message.find('\n', start);
    if (end == std::string::npos) end = message.size();
    const std::string line = message.substr(start, end - start);
    if (!line.empty()) lines += std::string(kProgram) + ": " + line + '\n';
    start = end + 1;
  }
  if (lines.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (quiet_) {
    held_.push_back(lines);
    return;
  }
  EndProgress();
  err_ << lines;
  Flush();
}

void Console::Error(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  WriteLine(line);
}

void Console::Info(const std::string& line) {
  if (quiet_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  WriteLine(line);
}

void Console::FlushHeld() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::string& lines : held_) err_ << lines;
  held_.clear();
  Flush();
}

void Console::EndProgress() {
  if (!progressShown_) return;
  err_ << "\r\033[K";
  progressShown_ = false;
}

void Console::WriteLine(const std::string& line) {
  EndProgress();
  err_ << line << '\n';
  Flush();
}

void Console::Flush() {
  err_.flush();
  linesHeld_ = false;
  lastFlush_ = std::chrono::steady_clock::now();
}

void Console::FlushWhenDue() {
  if (linesHeld_ && std::chrono::steady_clock::now() - lastFlush_ >= kBatchTime) Flush();
}

}  // namespace zavo::cli
