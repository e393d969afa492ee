#pragma once

namespace zavo::test {

// Starts a thread that watches the test program for a hang: once the program
// has run for longer than ZAVO_TEST_HANG_SECONDS (300 when unset; 0 turns
// the watch off), it prints the test that is running and the stacks of every
// thread of the program and of the programs it started (through gdb, when
// the machine has it), once: to the file ZAVO_TEST_HANG_LOG names (appended
// to), else to the standard error. The program goes on after that: whoever
// runs it decides when to end it.
void WatchForAHang();

}  // namespace zavo::test
