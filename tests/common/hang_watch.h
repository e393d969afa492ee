#pragma once

namespace zavo::test {

// Watches the tests for a hang: a test still running after
// ZAVO_TEST_HANG_SECONDS (300 when unset; 0 turns the watch off) is reported
// once, with its name and the stacks of every thread of the program and of
// the programs it started (through gdb, when the machine has it): to the file
// ZAVO_TEST_HANG_LOG names (appended to), else to the standard error. The
// test goes on after that: whoever runs it decides when to end it. Called
// after GoogleTest's initialisation.
void WatchForAHang();

}  // namespace zavo::test
