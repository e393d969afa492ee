#include "win/fault_handler.h"

#include <csetjmp>
#include <csignal>
#include <filesystem>
#include <cstring>
#include <ostream>
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/thread.h>

#include "foundation/atomic_file.h"
#include "scene/scene.h"
#include "win/edit_win.h"
#include "win/message_box.h"

extern char** environ;

namespace zavo {
namespace {

constexpr const char* kCaption = "Exception";
// Seconds the recovery write may take before the program ends without it.
constexpr unsigned kRecoverySeconds = 30;

void WriteAll(const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

RecoveryAction& Recovery() {
  static RecoveryAction action = RecoverOpenScene;
  return action;
}

volatile std::sig_atomic_t handling = 0;
// The program that shows the box (FaultBoxMain); empty: none.
char boxProgram[4096] = {};
sigjmp_buf recoveryCut;

// The recovery has hung (the fault came inside the allocator, say): it is
// given up.
void OnRecoveryTimeout(int) { ::siglongjmp(recoveryCut, 1); }

void OnFault(int signal, siginfo_t* info, void*) {
  // A fault while a fault is handled ends the program at once.
  if (handling != 0) ::_exit(1);
  handling = 1;
  const char* text = FatalSignalText(signal, info != nullptr ? info->si_code : 0);
  WriteAll(kCaption);
  WriteAll(": ");
  WriteAll(text);
  WriteAll("\n");
  // What follows is not safe in a signal handler in general; the program
  // ends either way, and a write that hangs is cut short by the alarm.
  std::string written;  // not read after a jump back: it may be half made
  volatile bool hung = false;
  struct sigaction timeout {};
  timeout.sa_handler = OnRecoveryTimeout;
  sigemptyset(&timeout.sa_mask);
  ::sigaction(SIGALRM, &timeout, nullptr);
  if (sigsetjmp(recoveryCut, 1) == 0) {
    ::alarm(kRecoverySeconds);
    try {
      if (Recovery()) written = Recovery()();
    } catch (...) {
      written.clear();
    }
  } else {
    hung = true;
  }
  ::alarm(0);
  ::signal(SIGALRM, SIG_DFL);
  if (hung) ::_exit(1);
  if (!written.empty()) {
    WriteAll("The open scene was written to ");
    WriteAll(written.c_str());
    WriteAll("\n");
  }
  // (After a recovery that hung, whatever it waited for would hold the box
  // too: the message on stderr is all there is.)
  const std::string box = FaultBoxText(text, written);
  if (boxProgram[0] != '\0') {
    char option[] = "--fault-box";
    char* argv[] = {boxProgram, option, const_cast<char*>(box.c_str()), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, boxProgram, nullptr, nullptr, argv, environ) == 0) {
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
      ::_exit(1);
    }
  }
  if (wxTheApp != nullptr && wxIsMainThread()) {
    ShowMessageBox(nullptr, wxString::FromUTF8(box), kCaption, BoxButtons::Ok);
  }
  ::_exit(1);
}

}  // namespace

const char* IntegerFaultText(int code) {
  switch (code) {
    case FPE_INTDIV: return "FPE_INTDIV0";
    case FPE_INTOVF: return "FPE_INTOVFLOW";
    default: return nullptr;
  }
}

const char* FatalSignalText(int signal, int code) {
  switch (signal) {
    case SIGFPE: {
      const char* integer = IntegerFaultText(code);
      return integer != nullptr ? integer : "SIGFPE: arithmetic fault";
    }
    case SIGSEGV: return "SIGSEGV: invalid memory access";
    case SIGBUS: return "SIGBUS: bus error";
    case SIGILL: return "SIGILL: illegal instruction";
    case SIGABRT: return "SIGABRT: the program was aborted";
    default: return "fatal signal";
  }
}

std::string FaultBoxText(const char* text, const std::string& recovered) {
  std::string box = text != nullptr ? text : "";
  box += recovered.empty() ? "\n\nThe open scene could not be written."
                           : "\n\nThe open scene was written to " + recovered + ".";
  return box;
}

void SetRecoveryAction(RecoveryAction action) { Recovery() = std::move(action); }

std::string RecoverOpenScene() {
  VirtualEditor* holder = EditWin::CurrentEditor();
  if (holder == nullptr || holder->Get() == nullptr) return {};
  CG_GraphicScene* scene = (*holder)->GetScene();
  if (scene == nullptr) return {};
  const char* name = scene->GetName();
  const std::string file = std::string(name != nullptr && *name != '\0' ? name : "zavo") + ".recovered.qz";
  const bool written = WriteFileAtomically(file, [&](std::ostream& out) {
    scene->Write(out);
    return static_cast<bool>(out);
  });
  if (!written) return {};
  // Where the user finds it, whatever the working folder.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(file, error);
  return error ? file : absolute.lexically_normal().string();
}

int FaultBoxMain(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--fault-box") == 0) {
    class BoxApp : public wxApp {
    public:
      bool OnInit() override { return true; }
    };
    wxApp::SetInstance(new BoxApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
      WriteAll("no window system for the box\n");
      return 1;
    }
    ShowMessageBox(nullptr, wxString::FromUTF8(argv[2]), kCaption, BoxButtons::Ok);
    wxEntryCleanup();
    return 0;
  }
  const ssize_t n = ::readlink("/proc/self/exe", boxProgram, sizeof boxProgram - 1);
  boxProgram[n > 0 ? n : 0] = '\0';
  return -1;
}

void InstallFaultHandler() {
  struct sigaction action {};
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGFPE, SIGSEGV, SIGBUS, SIGILL, SIGABRT}) ::sigaction(signal, &action, nullptr);
}

}  // namespace zavo
