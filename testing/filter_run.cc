// Runs a command-line filter with its standard streams on files.
#include "testing/filter_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "testing/temp_folder.h"

namespace typosim {

namespace {

// In the child: puts `path` on `fd`, opened with `flags`.
bool redirect(int fd, const std::string& path, int flags) {
  // The mode 0644 counts only when `flags` has O_CREAT; opening the input ignores it.
  int opened = ::open(path.c_str(), flags, 0644);
  if (opened < 0) return false;
  // open() may return `fd` itself when that descriptor was closed, and closing it then would undo
  // the redirection. Otherwise the extra descriptor is closed so that the program does not inherit
  // it.
  if (opened != fd && (::dup2(opened, fd) < 0 || ::close(opened) != 0)) return false;
  return true;
}

// In the child: sets the soft limit on `resource` to `kb` KiB, when above 0.
bool limitResource(int resource, long kb) {
  struct rlimit limit = {};
  if (kb <= 0) return true;
  // Read first because setrlimit() sets both limits, and the hard one must keep its value.
  if (::getrlimit(resource, &limit) != 0) return false;
  // Widened before the multiplication; 1024 KiB gives 1,048,576 bytes. A soft limit above the hard
  // one makes setrlimit() fail.
  limit.rlim_cur = static_cast<rlim_t>(kb) * 1024;
  return ::setrlimit(resource, &limit) == 0;
}

// Must not return, or a second copy of the test process would carry on from the fork.
[[noreturn]] void runChild(const std::vector<char*>& argv, const FilterStreams& streams,
                           const std::string& outputPath, const std::string& errorPath) {
  // An ignored signal stays ignored across exec, so both cases are set explicitly and the parent's
  // own setting has no effect.
  signal(SIGPIPE, streams.ignoreSigpipe ? SIG_IGN : SIG_DFL);
  bool ready = redirect(STDIN_FILENO, streams.inputPath, O_RDONLY) &&
               redirect(STDERR_FILENO, errorPath, O_WRONLY | O_CREAT | O_TRUNC);
  if (streams.closeOutput) {
    ::close(STDOUT_FILENO);
  } else {
    ready = ready && redirect(STDOUT_FILENO, outputPath, O_WRONLY | O_CREAT | O_TRUNC);
  }
  // The limits come last, just before exec, so they bear on the program and not on opening its
  // files.
  ready = ready && limitResource(RLIMIT_AS, streams.addressSpaceKb) &&
          limitResource(RLIMIT_STACK, streams.stackKb);
  if (ready) ::execv(argv[0], argv.data());
  // Reached when a redirection, a limit or exec fails; the caller sees status 127. _exit() skips
  // exit handlers and does not flush the output buffers copied from the parent.
  _exit(127);
}

// Waits for `pid` for at most `timeoutMs`, then kills it; fills the end of
// *result.
void reap(pid_t pid, int timeoutMs, FilterResult* result) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  struct rusage usage = {};
  // wait4() returns 0 while the child runs, and on its end gives the resource usage of this child
  // alone.
  while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() >= end) {
      // The second wait blocks until the killed child is gone, which leaves no zombie and fills
      // `status`: exited is false and signal is SIGKILL.
      result->timedOut = true;
      ::kill(pid, SIGKILL);
      ::wait4(pid, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  result->exited = WIFEXITED(status);
  result->status = result->exited ? WEXITSTATUS(status) : -1;
  result->signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  result->maxResidentKb = usage.ru_maxrss;
}

}  // namespace

std::string FilterResult::describe() const {
  return "exited " + std::to_string(exited) + " status " + std::to_string(status) + " signal " +
         std::to_string(signal) + (timedOut ? " (timed out)" : "") + "\nstandard error:\n" +
         errors + "\nstandard output (first 2000 bytes):\n" + output.substr(0, 2000);
}

FilterResult runFilter(const std::string& program, const std::vector<std::string>& args,
                       const FilterStreams& streams, int timeoutMs) {
  TempFolder folder("filter");
  std::string outputPath = streams.outputPath.empty() ? folder.file("out") : streams.outputPath;
  std::string errorPath = folder.file("err");
  // `words` owns the characters that argv points into, so it must not change or go away before the
  // fork. The null pointer at the end is what execv() needs to find the end of the list.
  std::vector<std::string> words(1, program);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  FilterResult result;
  pid_t pid = ::fork();
  // Only the parent gets past this line.
  if (pid == 0) runChild(argv, streams, outputPath, errorPath);
  if (pid < 0) {
    result.errors = "fork failed";
    return result;
  }
  reap(pid, timeoutMs, &result);
  // A file named by the caller is left for the caller to read, and `output` stays empty.
  if (streams.outputPath.empty()) result.output = readFile(outputPath);
  result.errors = readFile(errorPath);
  return result;
}

FilterResult runFilterOn(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, int timeoutMs) {
  // Lives until runFilter has returned, and so until the child has ended.
  TempFolder folder("filter-input");
  FilterStreams streams;
  streams.inputPath = folder.file("in");
  writeFile(streams.inputPath, input);
  return runFilter(program, args, streams, timeoutMs);
}

}  // namespace typosim
