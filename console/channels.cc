// The key channel: single keys, and the terminal mode that a key wait
// needs, kept right through signals, stops and resumptions.
#include "console/channels.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "console/console_input.h"
#include "console/console_output.h"
#include "console/descriptor_io.h"

#ifdef _WIN32
#include <conio.h>
#include <io.h>
#else
#include <errno.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace typosim {

namespace {

// Whether standard input is a console or terminal (keys come unbuffered).
bool interactive = false;

void endProgram() {
  std::cout.flush();
  std::exit(0);
}
void (*endOfInputHandler)() = endProgram;

#ifdef _WIN32

int readInteractiveKey() {
  std::cout.flush();
  return _getch();
}

void installTerminalGuards() {}

void restoreTerminal() {}

#else

// The terminal's mode outside key waits and during them, whether a key wait
// is on, and whether the terminal is in key mode now; shared with the
// signal handlers.
termios savedMode;
termios keyMode;
volatile sig_atomic_t keyWaitOn = 0;
volatile sig_atomic_t terminalInKeyMode = 0;
// Counts SIGCONT deliveries, to learn whether a stop has happened.
volatile sig_atomic_t continuedCount = 0;

// Whether the terminal's mode is this process's to change: its group is the
// terminal's foreground group, or no foreground group can be known (the
// terminal is not the controlling one of the process's session, so no job
// control shares it). From the background a change raises SIGTTOU.
bool ownsTerminal() {
  pid_t foreground = tcgetpgrp(0);
  return foreground < 0 || foreground == getpgrp();
}

// The flag is raised first, so that a signal arriving at any moment puts
// the terminal back.
void enterKeyMode() {
  if (!ownsTerminal()) return;
  terminalInKeyMode = 1;
  if (tcsetattr(0, TCSANOW, &keyMode) != 0) terminalInKeyMode = 0;
}

// Puts the terminal back as it was before the current key wait, if that
// wait has changed it and the terminal is still this process's.
void restoreTerminal() {
  if (terminalInKeyMode && ownsTerminal()) tcsetattr(0, TCSANOW, &savedMode);
  terminalInKeyMode = 0;
}

// Restores the terminal, then dies of the signal by its default action, so
// that the parent learns which signal ended the run.
void restoreAndDie(int signalNumber) {
  restoreTerminal();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

// Stops the process as SIGTSTP's default action does, or with SIGSTOP where
// that action is void (in a process group that no shell watches); returns
// once the process is continued.
void stopProcess() {
  struct sigaction stop = {};
  struct sigaction handler;
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &handler);
  sigset_t wake, mask;
  sigemptyset(&wake);
  sigaddset(&wake, SIGTSTP);
  sigaddset(&wake, SIGCONT);
  sigprocmask(SIG_UNBLOCK, &wake, &mask);
  sig_atomic_t continuedBefore = continuedCount;
  raise(SIGTSTP);
  if (continuedCount == continuedBefore) raise(SIGSTOP);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  sigaction(SIGTSTP, &handler, nullptr);
}

// SIGTSTP (Ctrl-Z): the terminal is put back, then the process stops.
void suspend(int) {
  int savedErrno = errno;
  restoreTerminal();
  stopProcess();
  errno = savedErrno;
}

// SIGCONT: a key wait still on gets its key mode back, once the process is
// in the foreground; in the background its read stops it (SIGTTIN) until
// it is brought back.
void resume(int) {
  int savedErrno = errno;
  continuedCount = continuedCount + 1;
  if (keyWaitOn) enterKeyMode();
  errno = savedErrno;
}

void handleSignal(int signalNumber, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

// Whether `signalNumber` was ignored when the program started (a parent's
// choice, kept).
bool ignoredAtStart(int signalNumber) {
  struct sigaction current;
  return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// The signals whose default action ends the run without a core image, and
// those that leave one but are sent, not caused by a fault. SIGSEGV, SIGBUS,
// SIGFPE and SIGABRT keep their own handling: the sanitizers report there.
const int fatalSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,   SIGALRM,
                            SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};

void installTerminalGuards() {
  for (int signalNumber : fatalSignals) {
    if (!ignoredAtStart(signalNumber)) handleSignal(signalNumber, restoreAndDie);
  }
  handleSignal(SIGTSTP, suspend);
  handleSignal(SIGCONT, resume);
}

// Stops the process group, as a read from the background does, until it is
// the terminal's foreground group: only then are the terminal's settings its
// own to take. Returns at once where no foreground group can be known
// (standard input is not the controlling terminal), and where the group
// cannot be stopped (it is orphaned, or SIGTTIN is ignored or blocked); the
// read that follows then fails.
void waitForForeground() {
  for (;;) {
    pid_t foreground = tcgetpgrp(0);
    if (foreground < 0 || foreground == getpgrp()) return;
    sig_atomic_t continuedBefore = continuedCount;
    kill(0, SIGTTIN);
    if (continuedCount == continuedBefore) return;
  }
}

// One byte from the terminal in non-canonical mode without echo (signals
// stay on); the terminal's mode is restored exactly before returning. A
// wait that begins in the background first waits to be brought to the
// foreground.
int readInteractiveKey() {
  waitForForeground();
  if (tcgetattr(0, &savedMode) != 0) {
    std::cout.flush();
    return takeInputByte();
  }
  keyMode = savedMode;
  keyMode.c_lflag &= ~(ICANON | ECHO);
  keyMode.c_cc[VMIN] = 1;
  keyMode.c_cc[VTIME] = 0;
  keyWaitOn = 1;
  enterKeyMode();
  // The prompt shows only once keys are read unechoed, so a key pressed as
  // soon as it shows is never echoed by the terminal.
  std::cout.flush();
  int code = takeInputByte();
  keyWaitOn = 0;
  restoreTerminal();
  return code;
}

#endif

}  // namespace

void initConsole() {
  occupyClosedDescriptors(ClosedDescriptor::emptyInput);
  installConsoleOutput(restoreTerminal);
#ifdef _WIN32
  interactive = _isatty(0) != 0;
#else
  interactive = isatty(0) != 0;
#endif
  if (interactive) installTerminalGuards();
}

int readKey() {
  setAsideReplyLine();
  int code;
  if (interactive && !inputIsScripted() && !inputByteReady()) {
    code = readInteractiveKey();
  } else {
    std::cout.flush();
    code = takeInputByte();
  }
  if (code < 0) endOfInputHandler();
  return code;
}

void setEndOfInputHandler(void (*handler)()) { endOfInputHandler = handler ? handler : endProgram; }

}  // namespace typosim
