// A fixture that runs the built program in a fresh temporary folder.
#ifndef TYPOSIM_TESTING_PROGRAM_FIXTURE_H_
#define TYPOSIM_TESTING_PROGRAM_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "testing/program_driver.h"
#include "testing/temp_folder.h"

namespace typosim {

class ProgramTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return folder_.file(name); }

  // Runs the program on `script` through pipes; it must end by itself with
  // status 0. Returns its output.
  std::string run(const std::string& script) { return runProgram(TYPOSIM_BINARY, script); }

  // As run, with the program at `binary` (a build of the same program).
  std::string runProgram(const char* binary, const std::string& script) {
    program_driver::RunResult result = program_driver::runWithPipes(binary, workDir_, script);
    EXPECT_FALSE(result.timedOut) << "raw output:\n" << result.output;
    EXPECT_TRUE(result.exited && result.exitStatus == 0)
        << "signal " << result.termSignal << ", raw output:\n"
        << result.output;
    return result.output;
  }

  TempFolder folder_;
  const std::string& workDir_ = folder_.path();
};

}  // namespace typosim

#endif  // TYPOSIM_TESTING_PROGRAM_FIXTURE_H_
