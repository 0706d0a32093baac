// Where the models' warnings go: the models never print; a caller that wants
// their warnings passes a sink, as it passes a parameter record.
#ifndef TYPOSIM_MODELS_WARNING_SINK_H_
#define TYPOSIM_MODELS_WARNING_SINK_H_

#include <string_view>

namespace typosim {

class WarningSink {
 public:
  // Takes one whole line of warning text, without its end of line. The sink
  // decides where it goes and when it is flushed.
  virtual void warn(std::string_view line) = 0;

 protected:
  ~WarningSink() = default;
};

// A sink that drops every line.
class DroppedWarnings final : public WarningSink {
 public:
  void warn(std::string_view) override {}
};

}  // namespace typosim

#endif  // TYPOSIM_MODELS_WARNING_SINK_H_
