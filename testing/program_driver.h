// Drives a built console program as a person would: through pipes or a
// pseudo-terminal, with a bounded wait at every step.
#ifndef TYPOSIM_TESTING_PROGRAM_DRIVER_H_
#define TYPOSIM_TESTING_PROGRAM_DRIVER_H_

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <vector>

namespace typosim {

namespace program_driver {

// How a finished run ended.
struct RunResult {
  std::string output;     // everything the program wrote to stdout and stderr
  bool timedOut = false;  // the program was killed after the time limit
  bool exited = false;    // ended through exit(); exitStatus is valid
  int exitStatus = -1;
  int termSignal = 0;      // signal that ended it, 0 if none
  long maxResidentKb = 0;  // the program's peak resident memory, once reaped
};

// Runs `program` with `args` in `workDir` with `input` written to its
// standard input (a pipe, closed after the input), stdout and stderr captured
// through one pipe. The program runs in a session of its own, without a
// controlling terminal. Kills it (and its process group) after `timeoutMs`
// milliseconds. When it cannot be started, the result has exited == false,
// termSignal == 0 and the reason in `output`.
RunResult runWithPipes(const std::string& program, const std::string& workDir,
                       const std::string& input, int timeoutMs = 20000,
                       const std::vector<std::string>& args = {});

// Supplies the input of a run one piece at a time; an empty piece ends it.
using InputSource = std::function<std::string()>;

// How a run through pipes treats the program's streams, where it differs
// from the usual.
struct PipeOptions {
  bool nonBlockingInput = false;  // standard input's pipe is set O_NONBLOCK
  // Standard output's (and error's) pipe is set O_NONBLOCK and filled before
  // the program starts, and nothing is read from it until `pauseMs` after
  // the input has ended: the program's first write finds the pipe full.
  // The filling is left out of the output. REQUIRES: the input fits in a
  // pipe (64 KiB), since a program may stop reading until it can write.
  bool nonBlockingOutput = false;
  // After each input piece, the next waits this long (the output is read
  // meanwhile), so a program that reads quickly finds its input empty.
  int pauseMs = 0;
};

// Like runWithPipes, with the input taken from `input` piece by piece as the
// program reads it, so that no more than one piece is held at a time.
RunResult runWithInputSource(const std::string& program, const std::string& workDir,
                             const InputSource& input, int timeoutMs = 20000,
                             const std::vector<std::string>& args = {},
                             const PipeOptions& options = {});

// How a PtySession starts its program, where it differs from the usual.
struct PtyOptions {
  int outputFd = -1;         // when >= 0, the program's stdout instead of the terminal
  bool nonBlocking = false;  // the terminal's open file is set O_NONBLOCK first
  // When false, the terminal is the program's stdin, stdout and stderr but
  // not its controlling terminal (the program's session has none), as for a
  // program that a service or another program's pty starts.
  bool controlling = true;
};

// A program running on the slave side of a pseudo-terminal.
class PtySession {
 public:
  // Starts `program` with `args` in `workDir` in a new session, with the pty
  // (80 columns, 24 rows) as its controlling terminal and as stdin, stdout
  // and stderr. The terminal starts in the usual canonical mode with echo.
  PtySession(const std::string& program, const std::string& workDir,
             const std::vector<std::string>& args = {}, const PtyOptions& options = {});
  ~PtySession();  // kills the program's process group if it still runs
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Whether the program was started; if not, output() holds the reason.
  bool started() const;
  // Reads output until `text` appears after the previous waitFor's match (or
  // after the start), or the time runs out. Returns whether it appeared.
  bool waitFor(const std::string& text, int timeoutMs = 10000);
  // Writes bytes as keystrokes. Returns whether all were accepted within
  // the time limit (output is read meanwhile so the program never stalls).
  bool send(const std::string& bytes, int timeoutMs = 10000);
  // Sends a signal to the program's process, if it has not been reaped.
  void sendSignal(int signal);
  // Waits until the program's process is stopped by a signal, reading its
  // output meanwhile. Returns false if the time runs out or it ends instead.
  bool waitStopped(int timeoutMs = 10000);
  // Waits until the terminal's settings satisfy `wanted`, reading output
  // meanwhile. Returns whether they did within the time limit.
  bool waitForSettings(const std::function<bool(const termios&)>& wanted, int timeoutMs = 10000);
  // Waits for the program to end, reading its output meanwhile, and reaps
  // it. After `timeoutMs` kills its process group and sets timedOut. Later
  // calls return the same result.
  RunResult waitExit(int timeoutMs = 10000);
  // Waits, reading nothing, until the output that the program has written
  // and nobody has read stops growing for `quietMs` (the terminal's queue is
  // full, or the program waits). Returns the bytes waiting then, or 0 when
  // the time runs out first.
  size_t waitUnreadOutputSettles(int quietMs, int timeoutMs = 10000);
  // The terminal's foreground process group now, or -1 if it cannot be
  // read.
  pid_t foregroundGroup() const;
  // Waits, reading nothing, until the foreground group is no longer
  // `group` (a job stopped and its shell took the terminal back). Returns
  // whether it changed within the time limit.
  bool waitForegroundLeaves(pid_t group, int timeoutMs = 10000);
  // All output read so far, with the newline translation of the terminal.
  const std::string& output() const;
  // The terminal's settings as the master side sees them now; also valid
  // after the program has ended. All zero if they cannot be read.
  termios currentSettings() const;
  // The terminal's settings as they were when the program started.
  const termios& initialSettings() const { return initialSettings_; }

 private:
  // Reads what the program has written, waiting at most `waitMs` for the
  // first bytes (the whole `waitMs` once there is nothing more to read).
  // Sets eof_ once the terminal's slave side is closed.
  void readOutput(int waitMs);

  int masterFd_ = -1;
  pid_t pid_ = -1;
  std::string output_;
  size_t matchEnd_ = 0;
  bool eof_ = false;
  bool reaped_ = false;
  RunResult result_;
  termios initialSettings_ = {};
};

// Whether two terminal settings agree in every flag and control character.
bool sameSettings(const termios& a, const termios& b);

// Whether the terminal reads single keys unechoed (the program waits for a
// key), or lines it echoes (the program waits for a reply). A key typed
// before the program has switched is echoed, or not, by the terminal itself.
inline bool inKeyMode(const termios& settings) { return (settings.c_lflag & (ICANON | ECHO)) == 0; }
inline bool inLineMode(const termios& settings) {
  return (settings.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
}

}  // namespace program_driver

}  // namespace typosim

#endif  // TYPOSIM_TESTING_PROGRAM_DRIVER_H_
