// A warning sink for tests: every line the models warn, each ended by '\n'.
#ifndef TYPOSIM_TESTING_COLLECTED_WARNINGS_H_
#define TYPOSIM_TESTING_COLLECTED_WARNINGS_H_

#include <string>
#include <string_view>

#include "models/warning_sink.h"

namespace typosim {

class CollectedWarnings final : public WarningSink {
 public:
  void warn(std::string_view line) override {
    text_.append(line);
    text_ += '\n';
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace typosim

#endif  // TYPOSIM_TESTING_COLLECTED_WARNINGS_H_
