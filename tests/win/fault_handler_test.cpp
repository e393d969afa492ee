/*
 * Checks the fault handler: the text each integer arithmetic fault gets, and that once installed,
 * floating-point division still quietly gives infinity and NaN. It also checks that an integer
 * division by zero or a raised SIGSEGV ends a child process with exit code 1 and a fixed stderr
 * text, naming where the recovery action wrote the scene when one is set, and the wording of the
 * message box.
 */
#include "win/fault_handler.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cmath>
#include <cstdio>
#include <string>
#include <csignal>

namespace {

TEST(FaultHandler, IntegerFaultsHaveTheirTexts) {
  EXPECT_EQ(std::string(zavo::IntegerFaultText(FPE_INTDIV)), "FPE_INTDIV0");
  EXPECT_EQ(std::string(zavo::IntegerFaultText(FPE_INTOVF)), "FPE_INTOVFLOW");
  // Floating-point codes get no text, only nullptr.
  for (int code : {FPE_FLTDIV, FPE_FLTOVF, FPE_FLTINV, FPE_FLTUND, FPE_FLTRES}) {
    EXPECT_EQ(zavo::IntegerFaultText(code), nullptr) << code;
  }
}

TEST(FaultHandler, FloatingPointFaultsStayQuietAfterInstalling) {
  zavo::InstallFaultHandler();
  // volatile keeps the compiler from folding the divisions, so they really run with the handler
  // installed.
  volatile double zero = 0.0;
  EXPECT_TRUE(std::isinf(1.0 / zero));
  EXPECT_TRUE(std::isnan(zero / zero));
}

#if defined(__SANITIZE_ADDRESS__)
// With a sanitizer built in, the sanitizer reports the division before the handler sees any
// signal, so the death tests skip.
#define ZAVO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define ZAVO_SANITIZED 1
#endif
#endif

// The division sits in its own function with run-time arguments, so the divide by zero happens at
// run time.
[[maybe_unused]] int Divide(int a, int b) { return a / b; }

TEST(FaultHandlerDeathTest, AnIntegerDivisionByZeroEndsTheProgramWithItsText) {
#ifdef ZAVO_SANITIZED
  GTEST_SKIP() << "the undefined-behaviour sanitizer reports the division first";
#else
  volatile int zero = 0;
  // EXPECT_EXIT runs the block in a child process, and the anchored pattern requires stderr to
  // hold nothing but the fault text.
  EXPECT_EXIT(
      {
        zavo::InstallFaultHandler();
        std::printf("%d\n", Divide(7, zero));
      },
      ::testing::ExitedWithCode(1), "^Exception: FPE_INTDIV0\n$");
#endif
}

// Before the program ends, the open scene goes to its recovery file, and
// the box and stderr say where. (Headless: no window system, no box.)
TEST(FaultHandlerDeathTest, AFaultWritesTheOpenSceneBeforeTheEnd) {
#ifdef ZAVO_SANITIZED
  GTEST_SKIP() << "the undefined-behaviour sanitizer reports the division first";
#else
  volatile int zero = 0;
  // The first child sets a recovery action returning a fixed path and the second clears it, so
  // only the first prints where the scene went.
  EXPECT_EXIT(
      {
        zavo::InstallFaultHandler();
        zavo::SetRecoveryAction([] { return std::string("/scenes/room.recovered.qz"); });
        std::printf("%d\n", Divide(7, zero));
      },
      ::testing::ExitedWithCode(1),
      "^Exception: FPE_INTDIV0\nThe open scene was written to /scenes/room.recovered.qz\n$");
  // A fatal signal of any kind is handled the same way.
  EXPECT_EXIT(
      {
        zavo::InstallFaultHandler();
        zavo::SetRecoveryAction({});
        std::raise(SIGSEGV);
      },
      ::testing::ExitedWithCode(1), "^Exception: SIGSEGV: invalid memory access\n$");
#endif
}

TEST(FaultHandler, TheBoxSaysWhereTheSceneWent) {
  EXPECT_EQ(zavo::FaultBoxText("FPE_INTDIV0", "/s/room.recovered.qz"),
            "FPE_INTDIV0\n\nThe open scene was written to /s/room.recovered.qz.");
  // An empty path selects the "could not be written" sentence in place of the path.
  EXPECT_EQ(zavo::FaultBoxText("SIGSEGV: invalid memory access", ""),
            "SIGSEGV: invalid memory access\n\nThe open scene could not be written.");
  // Without an editing window nothing is written.
  EXPECT_EQ(zavo::RecoverOpenScene(), "");
}

}  // namespace
