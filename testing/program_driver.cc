// Runs a program under pipes or a pseudo-terminal with bounded waits.
#include "testing/program_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace typosim {

namespace program_driver {
namespace {

using Clock = std::chrono::steady_clock;

// The moment after which a bounded wait gives up.
class Deadline {
 public:
  explicit Deadline(int timeoutMs) : end_(Clock::now() + std::chrono::milliseconds(timeoutMs)) {}

  bool passed() const { return Clock::now() >= end_; }
  // Milliseconds left, rounded up and never negative: a poll timeout.
  int remainingMs() const { return untilMs(end_); }
  // The same for any moment.
  static int untilMs(Clock::time_point moment) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(moment - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
  }

 private:
  Clock::time_point end_;
};

// A program path and its arguments in the form execv takes. Built before
// fork so the child does not allocate.
class Command {
 public:
  Command(const std::string& program, const std::vector<std::string>& args) : words_(1, program) {
    words_.insert(words_.end(), args.begin(), args.end());
    for (std::string& word : words_) argv_.push_back(word.data());
    argv_.push_back(nullptr);
  }
  const std::string& program() const { return words_[0]; }
  char* const* argv() const { return argv_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> argv_;
};

// What went wrong in a child before its program started.
struct StartFailure {
  int stage = 0;  // 0 none, 1 preparing streams, 2 entering workDir, 3 exec
  int error = 0;  // errno
};

std::string describe(const StartFailure& failure, const Command& command,
                     const std::string& workDir) {
  std::string what = "cannot run ";
  if (failure.stage == 1) what = "cannot prepare the streams of ";
  if (failure.stage == 2) what = "cannot enter " + workDir + " to run ";
  return what + command.program() + ": " + std::strerror(failure.error);
}

// Gives the child default handling of every signal and an empty signal mask,
// since ignored signals (SIGPIPE here, SIGINT under some shells) survive exec.
void resetSignalsInChild() {
  struct sigaction fallback;
  std::memset(&fallback, 0, sizeof fallback);
  fallback.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) {
    sigaction(signal, &fallback, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Forks a child that runs `prepareStreams` (returns 0 or an errno; it must
// start a new session), enters `workDir` and executes `command`. Returns the
// child's pid once exec succeeded, or -1 with `error` set.
pid_t spawn(const Command& command, const std::string& workDir,
            const std::function<int()>& prepareStreams, std::string* error) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    *error = std::string("pipe: ") + std::strerror(errno);
    return -1;
  }
  pid_t pid = fork();
  if (pid == 0) {
    StartFailure failure;
    resetSignalsInChild();
    if ((failure.error = prepareStreams()) != 0) {
      failure.stage = 1;
    } else if (chdir(workDir.c_str()) != 0) {
      failure = {2, errno};
    } else {
      execv(command.program().c_str(), command.argv());
      failure = {3, errno};
    }
    if (write(report[1], &failure, sizeof failure) < 0) _exit(126);
    _exit(127);
  }
  if (pid < 0) *error = std::string("fork: ") + std::strerror(errno);
  close(report[1]);
  StartFailure failure;
  ssize_t got;
  do {
    got = read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (pid > 0 && got == static_cast<ssize_t>(sizeof failure)) {
    waitpid(pid, nullptr, 0);
    *error = describe(failure, command, workDir);
    return -1;
  }
  return pid;
}

// Kills the child and anything it started in its own process group.
void killGroup(pid_t pid) {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
}

// Reaps `pid` if it ends before `deadline` (tries at least once); `usage`,
// if given, receives its resource usage.
bool reapWithin(pid_t pid, const Deadline& deadline, int* status, rusage* usage = nullptr) {
  for (;;) {
    pid_t got = wait4(pid, status, WNOHANG, usage);
    if (got == pid || (got < 0 && errno != EINTR)) return true;
    if (deadline.passed()) return false;
    poll(nullptr, 0, std::min(deadline.remainingMs(), 10));
  }
}

void recordEnd(int status, RunResult* result) {
  result->exited = WIFEXITED(status);
  result->exitStatus = result->exited ? WEXITSTATUS(status) : -1;
  result->termSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

void closeFd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

// The parent's side of a program started by runWithPipes.
struct PipeRun {
  pid_t pid = -1;
  int inFd = -1;   // non-blocking; -1 once all input is written
  int outFd = -1;  // non-blocking
  const InputSource* input = nullptr;
  std::string piece;                             // the input piece being written
  size_t written = 0;                            // bytes of `piece` written
  int pauseMs = 0;                               // the wait between pieces, and before held output
  Clock::time_point nextPieceAt = Clock::now();  // no piece, nor held output, before
  bool holdOutput = false;  // no output is read until the input's end and a pause
  bool outEof = false;
  std::string output;
  rusage usage = {};
};

// Writes as much input as the pipe takes now; closes it when done or when
// the program has closed its end.
void writeSomeInput(PipeRun* run) {
  while (run->inFd >= 0) {
    if (run->written == run->piece.size()) {
      if (Clock::now() < run->nextPieceAt) return;
      run->nextPieceAt = Clock::now() + std::chrono::milliseconds(run->pauseMs);
      run->piece = (*run->input)();
      run->written = 0;
      if (run->piece.empty()) break;
    }
    ssize_t n =
        write(run->inFd, run->piece.data() + run->written, run->piece.size() - run->written);
    if (n > 0) {
      run->written += static_cast<size_t>(n);
    } else if (errno == EAGAIN) {
      return;
    } else if (errno != EINTR) {
      break;
    }
  }
  if (run->inFd >= 0) run->nextPieceAt = Clock::now() + std::chrono::milliseconds(run->pauseMs);
  closeFd(&run->inFd);
}

// Whether the output is still held back (PipeOptions::nonBlockingOutput).
bool outputHeld(const PipeRun& run) {
  return run.holdOutput && (run.inFd >= 0 || Clock::now() < run.nextPieceAt);
}

// Reads everything available now from a non-blocking descriptor. Returns
// false at end of file (or EIO, a pty's end).
bool readAvailable(int fd, std::string* output) {
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      output->append(buffer, static_cast<size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      return true;
    } else if (n == 0 || errno != EINTR) {
      return false;
    }
  }
}

// Reads what one read gives from `fd` (a pseudo-terminal's master) into
// *output, so that a caller sees the text it waits for as soon as it comes,
// before the program writes on; false once the other side is closed.
bool readOnce(int fd, std::string* output) {
  char buffer[65536];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) output->append(buffer, static_cast<size_t>(n));
  return n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR));
}

// Feeds input and collects output until the output ends and the program has
// been reaped, or the deadline passes. Returns whether it was reaped.
bool pumpPipes(PipeRun* run, const Deadline& deadline, int* status) {
  bool reaped = false;
  for (;;) {
    if (!reaped) reaped = reapWithin(run->pid, Deadline(0), status, &run->usage);
    if ((reaped && run->outEof) || deadline.passed()) return reaped;
    pollfd fds[2];
    nfds_t count = 0;
    bool held = outputHeld(*run);
    if (!run->outEof && !held) fds[count++] = {run->outFd, POLLIN, 0};
    int waitMs = deadline.remainingMs();
    if (Clock::now() < run->nextPieceAt) {
      waitMs = std::min(waitMs, Deadline::untilMs(run->nextPieceAt));
    } else if (run->inFd >= 0) {
      fds[count++] = {run->inFd, POLLOUT, 0};
    }
    if (run->outEof) waitMs = std::min(waitMs, 10);  // only the exit is left
    poll(count > 0 ? fds : nullptr, count, waitMs);
    if (!run->outEof && !held) run->outEof = !readAvailable(run->outFd, &run->output);
    writeSomeInput(run);
  }
}

// Opens a pipe whose both ends close on exec; `parentEnd` (0 or 1) is made
// non-blocking.
bool openPipe(int fds[2], int parentEnd) {
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  fcntl(fds[parentEnd], F_SETFL, O_NONBLOCK);
  return true;
}

// Sets O_NONBLOCK on `fd`'s open file, which the program shares.
void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Writes to the non-blocking pipe end `fd` until the pipe takes not one
// byte more; returns how many bytes it took.
size_t fillPipe(int fd) {
  static const char filling[4096] = {};
  size_t total = 0;
  size_t piece = sizeof filling;  // then single bytes, for a last part page
  for (;;) {
    ssize_t n = write(fd, filling, piece);
    if (n > 0) {
      total += static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN && piece > 1) {
      piece = 1;
    } else if (n < 0 && errno != EINTR) {
      return total;
    }
  }
}

// Turns on canonical input, echo, signal keys and output newline translation.
void setCanonicalEcho(int fd) {
  termios settings;
  if (tcgetattr(fd, &settings) != 0) return;
  settings.c_iflag |= ICRNL;
  settings.c_oflag |= OPOST | ONLCR;
  settings.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
  tcsetattr(fd, TCSANOW, &settings);
}

// Makes `slave` the standard streams of a new session that has no
// controlling terminal: dup2, unlike open, never makes it controlling.
bool useWithoutControlling(int slave) {
  if (setsid() < 0) return false;
  for (int fd = 0; fd <= 2; ++fd) {
    if (dup2(slave, fd) < 0) return false;
  }
  return true;
}

}  // namespace

RunResult runWithPipes(const std::string& program, const std::string& workDir,
                       const std::string& input, int timeoutMs,
                       const std::vector<std::string>& args) {
  bool given = false;
  InputSource once = [&input, &given] {
    if (given) return std::string();
    given = true;
    return input;
  };
  return runWithInputSource(program, workDir, once, timeoutMs, args);
}

RunResult runWithInputSource(const std::string& program, const std::string& workDir,
                             const InputSource& input, int timeoutMs,
                             const std::vector<std::string>& args, const PipeOptions& options) {
  signal(SIGPIPE, SIG_IGN);  // a program that exits early closes our input
  Deadline deadline(timeoutMs);
  RunResult result;
  int in[2], out[2];
  if (!openPipe(in, 1) || !openPipe(out, 0)) {
    result.output = std::string("pipe: ") + std::strerror(errno);
    return result;
  }
  if (options.nonBlockingInput) setNonBlocking(in[0]);
  size_t filling = 0;
  if (options.nonBlockingOutput) {
    setNonBlocking(out[1]);
    filling = fillPipe(out[1]);
  }
  auto streams = [&in, &out] {
    if (setsid() < 0 || dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0 || dup2(out[1], 2) < 0) {
      return errno;
    }
    return 0;
  };
  PipeRun run;
  run.pid = spawn(Command(program, args), workDir, streams, &run.output);
  close(in[0]);
  close(out[1]);
  run.inFd = in[1];
  run.outFd = out[0];
  run.input = &input;
  run.pauseMs = options.pauseMs;
  run.holdOutput = options.nonBlockingOutput;
  if (run.pid > 0) {
    int status = 0;
    if (!pumpPipes(&run, deadline, &status)) {
      killGroup(run.pid);
      waitpid(run.pid, &status, 0);
      result.timedOut = true;
    }
    readAvailable(run.outFd, &run.output);
    run.output.erase(0, std::min(filling, run.output.size()));
    recordEnd(status, &result);
    result.maxResidentKb = run.usage.ru_maxrss;
  }
  closeFd(&run.inFd);
  closeFd(&run.outFd);
  result.output = std::move(run.output);
  return result;
}

PtySession::PtySession(const std::string& program, const std::string& workDir,
                       const std::vector<std::string>& args, const PtyOptions& options) {
  int slave = -1;
  winsize size = {24, 80, 0, 0};
  if (openpty(&masterFd_, &slave, nullptr, nullptr, &size) != 0) {
    output_ = std::string("openpty: ") + std::strerror(errno);
    eof_ = true;
    return;
  }
  fcntl(masterFd_, F_SETFD, FD_CLOEXEC);
  fcntl(masterFd_, F_SETFL, O_NONBLOCK);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  setCanonicalEcho(slave);
  tcgetattr(slave, &initialSettings_);
  auto streams = [slave, &options] {
    if (options.controlling ? login_tty(slave) != 0 : !useWithoutControlling(slave)) return errno;
    if (options.outputFd >= 0 && dup2(options.outputFd, 1) < 0) return errno;
    if (options.nonBlocking && fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK) != 0) return errno;
    return 0;
  };
  pid_ = spawn(Command(program, args), workDir, streams, &output_);
  close(slave);
  eof_ = pid_ < 0;
}

PtySession::~PtySession() {
  if (pid_ > 0 && !reaped_) {
    killGroup(pid_);
    waitpid(pid_, nullptr, 0);
  }
  closeFd(&masterFd_);
}

bool PtySession::started() const { return pid_ > 0; }

void PtySession::readOutput(int waitMs) {
  if (eof_) {
    poll(nullptr, 0, waitMs);
    return;
  }
  pollfd ready = {masterFd_, POLLIN, 0};
  if (poll(&ready, 1, waitMs) > 0) eof_ = !readOnce(masterFd_, &output_);
}

bool PtySession::waitFor(const std::string& text, int timeoutMs) {
  Deadline deadline(timeoutMs);
  for (;;) {
    size_t at = output_.find(text, matchEnd_);
    if (at != std::string::npos) {
      matchEnd_ = at + text.size();
      return true;
    }
    if (eof_ || deadline.passed()) return false;
    readOutput(deadline.remainingMs());
  }
}

bool PtySession::send(const std::string& bytes, int timeoutMs) {
  Deadline deadline(timeoutMs);
  size_t sent = 0;
  while (sent < bytes.size() && !eof_) {
    ssize_t n = write(masterFd_, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (deadline.passed()) return false;
    // The program may be stuck writing output we have not read yet.
    pollfd ready = {masterFd_, POLLIN | POLLOUT, 0};
    poll(&ready, 1, deadline.remainingMs());
    readOutput(0);
  }
  return sent == bytes.size();
}

void PtySession::sendSignal(int signal) {
  if (pid_ > 0 && !reaped_) kill(pid_, signal);
}

bool PtySession::waitStopped(int timeoutMs) {
  Deadline deadline(timeoutMs);
  while (pid_ > 0 && !reaped_) {
    int status = 0;
    pid_t got = waitpid(pid_, &status, WUNTRACED | WNOHANG);
    if (got == pid_ && WIFSTOPPED(status)) return true;
    if (got == pid_ || (got < 0 && errno != EINTR)) {
      reaped_ = true;
      recordEnd(status, &result_);
      return false;
    }
    if (deadline.passed()) return false;
    readOutput(std::min(deadline.remainingMs(), 10));
  }
  return false;
}

bool PtySession::waitForSettings(const std::function<bool(const termios&)>& wanted, int timeoutMs) {
  Deadline deadline(timeoutMs);
  for (;;) {
    if (wanted(currentSettings())) return true;
    if (deadline.passed()) return false;
    readOutput(std::min(deadline.remainingMs(), 10));
  }
}

RunResult PtySession::waitExit(int timeoutMs) {
  if (pid_ > 0 && !reaped_) {
    Deadline deadline(timeoutMs);
    while (!eof_ && !deadline.passed()) readOutput(deadline.remainingMs());
    int status = 0;
    if (!reapWithin(pid_, deadline, &status)) {
      killGroup(pid_);
      waitpid(pid_, &status, 0);
      result_.timedOut = true;
    }
    reaped_ = true;
    Deadline drain(1000);  // what it wrote before it was killed
    while (!eof_ && !drain.passed()) readOutput(drain.remainingMs());
    recordEnd(status, &result_);
  }
  result_.output = output_;
  return result_;
}

size_t PtySession::waitUnreadOutputSettles(int quietMs, int timeoutMs) {
  Deadline deadline(timeoutMs);
  int unread = -1;
  Deadline quiet(quietMs);
  while (!deadline.passed()) {
    int now = 0;
    if (ioctl(masterFd_, FIONREAD, &now) != 0) return 0;
    if (now != unread) {
      unread = now;
      quiet = Deadline(quietMs);
    } else if (quiet.passed()) {
      return static_cast<size_t>(unread);
    }
    poll(nullptr, 0, std::min(deadline.remainingMs(), 10));
  }
  return 0;
}

pid_t PtySession::foregroundGroup() const { return masterFd_ >= 0 ? tcgetpgrp(masterFd_) : -1; }

bool PtySession::waitForegroundLeaves(pid_t group, int timeoutMs) {
  Deadline deadline(timeoutMs);
  while (foregroundGroup() == group) {
    if (deadline.passed()) return false;
    poll(nullptr, 0, std::min(deadline.remainingMs(), 10));
  }
  return true;
}

const std::string& PtySession::output() const { return output_; }

termios PtySession::currentSettings() const {
  termios settings;
  std::memset(&settings, 0, sizeof settings);
  if (masterFd_ >= 0) tcgetattr(masterFd_, &settings);
  return settings;
}

bool sameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

}  // namespace program_driver

}  // namespace typosim
