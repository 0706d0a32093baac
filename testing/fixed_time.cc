// A stand-in for the C library's time(), preloaded into the program by tests
// so that a run "starts" at the second named by TYPOSIM_FIXED_TIME.
#include <cstdlib>
#include <ctime>

extern "C" time_t time(time_t* out) {
  const char* text = std::getenv("TYPOSIM_FIXED_TIME");
  time_t now = text ? static_cast<time_t>(std::strtoll(text, nullptr, 10)) : 0;
  if (out) *out = now;
  return now;
}
