// The console layer: where keys and reply lines come from, and the terminal
// mode that a key wait needs.
#include "app/console.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/console_input.h"
#include "app/console_output.h"

#ifdef _WIN32
#include <conio.h>
#include <io.h>
#else
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>
#endif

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

void occupyClosedDescriptors() {}

#else

// The terminal's mode while no key wait runs, and whether a key wait has
// changed it; read by the signal handler.
termios savedMode;
volatile sig_atomic_t keyModeActive = 0;

// Restores the terminal, then dies of the signal as the default action would.
void restoreAndDie(int signalNumber) {
  if (keyModeActive) tcsetattr(0, TCSANOW, &savedMode);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

// Puts the terminal back as it was before the current key wait, if that
// wait has changed it.
void restoreTerminal() {
  if (keyModeActive) tcsetattr(0, TCSANOW, &savedMode);
  keyModeActive = 0;
}

// Opens /dev/null for reading on each of descriptors 0, 1 and 2 that is
// closed: input then ends at once, console writes fail, and no file opened
// later can take the console's place.
void occupyClosedDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int opened = open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

void installTerminalGuards() {
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  for (int signalNumber : signals) {
    struct sigaction action = {};
    action.sa_handler = restoreAndDie;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
  }
}

// One byte from the terminal in non-canonical mode without echo (signals
// stay on); the terminal's mode is restored exactly before returning.
int readInteractiveKey() {
  if (tcgetattr(0, &savedMode) != 0) {
    std::cout.flush();
    return takeInputByte();
  }
  termios keyMode = savedMode;
  keyMode.c_lflag &= ~(ICANON | ECHO);
  keyMode.c_cc[VMIN] = 1;
  keyMode.c_cc[VTIME] = 0;
  keyModeActive = 1;
  tcsetattr(0, TCSANOW, &keyMode);
  // The prompt shows only once keys are read unechoed, so a key pressed as
  // soon as it shows is never echoed by the terminal.
  std::cout.flush();
  int code = takeInputByte();
  tcsetattr(0, TCSANOW, &savedMode);
  keyModeActive = 0;
  return code;
}

#endif

}  // namespace

void initConsole() {
  occupyClosedDescriptors();
  installConsoleOutput(restoreTerminal);
#ifdef _WIN32
  interactive = _isatty(0) != 0;
#else
  interactive = isatty(0) != 0;
#endif
  installConsoleInput();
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
