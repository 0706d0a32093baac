// A fixture that runs the built typolab in a fresh temporary folder.
#ifndef TYPOSIM_TESTING_TYPOLAB_FIXTURE_H_
#define TYPOSIM_TESTING_TYPOLAB_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/filter_run.h"
#include "testing/temp_folder.h"

namespace typosim {

class TypolabTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return folder_.file(name); }

  // Runs typolab with `args` on `input`; it must end with status 0 and say
  // nothing on standard error. Returns its output.
  std::string type(const std::vector<std::string>& args, const std::string& input) {
    FilterResult result = runFilterOn(TYPOLAB_BINARY, args, input);
    EXPECT_TRUE(result.exited && result.status == 0 && result.errors.empty()) << result.describe();
    return result.output;
  }

  TempFolder folder_{"typolab"};
};

}  // namespace typosim

#endif  // TYPOSIM_TESTING_TYPOLAB_FIXTURE_H_
