// A stand-in for the C library's time(), linked into typosim_fixed_clock (the
// program with a fixed clock, for the tests and the benchmark) so that a run
// "starts" at the second named by TYPOSIM_FIXED_TIME.
#include <cstdlib>
#include <ctime>

extern "C" time_t time(time_t* out) {
  const char* text = std::getenv("TYPOSIM_FIXED_TIME");
  time_t now = text ? static_cast<time_t>(std::strtoll(text, nullptr, 10)) : 0;
  if (out) *out = now;
  return now;
}
