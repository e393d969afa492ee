#pragma once

// The fatal-fault handler of the program. The floating-point environment
// stays as the C++ runtime sets it (every floating-point exception masked:
// infinities and NaN, no signal). An integer division by zero or an integer
// overflow trap cannot be resumed on Linux (returning from the signal runs the
// faulting instruction again), and neither can an invalid memory access, an
// illegal instruction or an abort. The handler therefore saves what it can
// and ends the program: it writes "Exception: <text>" to stderr, writes the
// open scene to "<scene name>.recovered.qz" (the recovery action), shows the
// box captioned "Exception" that says so (through FaultBoxMain's program, or
// on the window thread of a running window system), and exits with code 1.

#include <functional>
#include <string>

namespace zavo {

// The text reported for a SIGFPE of that si_code: "FPE_INTDIV0",
// "FPE_INTOVFLOW", or null for the floating-point kinds.
const char* IntegerFaultText(int code);
// The text reported for a fatal signal: the integer-fault text of a SIGFPE
// that has one, else a name of the signal ("SIGSEGV: invalid memory access"
// and the like).
const char* FatalSignalText(int signal, int code);
// The box text: the fault's text, then where the open scene was written (or
// that no scene could be written).
std::string FaultBoxText(const char* text, const std::string& recovered);

// What the handler runs before the program ends: writes the open scene and
// answers the file written (empty when none). The default writes the scene of
// the editing window that lives (RecoverOpenScene); null writes nothing.
using RecoveryAction = std::function<std::string()>;
void SetRecoveryAction(RecoveryAction action);
// The scene of the living editing window written whole to
// "<scene name>.recovered.qz" (the scene's name with its folder; "zavo" in
// the working folder when it has none); the whole path written, or empty.
std::string RecoverOpenScene();

// Installs the handler for SIGFPE, SIGSEGV, SIGBUS, SIGILL and SIGABRT.
void InstallFaultHandler();

// The box is shown by a process of its own: whatever the fault interrupted
// (a lock of the window system, of the allocator) cannot hold it. The
// program's main function calls this first: with the arguments
// "--fault-box TEXT" it shows the box and answers 0 once the user closed it;
// otherwise it remembers the program as the one that shows the boxes and
// answers -1. Without a program that shows them, the handler shows the box
// itself.
int FaultBoxMain(int argc, char** argv);

}  // namespace zavo
