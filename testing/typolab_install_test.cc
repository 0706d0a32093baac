// make install's share/typosim: the sample article and the layouts, which
// the installed typolab finds when a parameters file names a layout that is
// not beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "testing/filter_run.h"
#include "testing/temp_folder.h"
#include "testing/typolab_fixture.h"

namespace typosim {
namespace {

class TypolabInstallTest : public TypolabTest {
 protected:
  // Installs the build into a prefix inside the test's folder, as
  // `make install PREFIX=...` does.
  void SetUp() override {
    FilterResult result = runFilterOn(
        CMAKE_PROGRAM, {"--install", TYPOSIM_BUILD_FOLDER, "--prefix", path("prefix")}, "");
    ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
  }

  std::string installed(const std::string& name) const { return path("prefix/" + name); }
};

TEST_F(TypolabInstallTest, ShipsTheArticleAndTheLayouts) {
  const std::string source = TYPOSIM_SOURCE_FOLDER;
  EXPECT_EQ(readFile(source + "/sample/TalvoVision.txt"),
            readFile(installed("share/typosim/TalvoVision.txt")));
  for (const char* name : {"de.layout", "fr.layout", "us-qwerty.layout"}) {
    EXPECT_EQ(readFile(source + "/layouts/" + name),
              readFile(installed("share/typosim/layouts/") + name))
        << name;
  }
  EXPECT_EQ(readFile(source + "/docs/formats.md"),
            readFile(installed("share/doc/typosim/formats.md")));
}

// A parameters file in another folder names a layout by its file name alone:
// the one beside it wins, then the installed one; neither is an error naming
// the path beside the parameters file. The build's own typolab, not
// installed, has no share/ to fall back on.
TEST_F(TypolabInstallTest, FindsAShippedLayoutNamedInAParametersFile) {
  const std::string layouts = std::string(TYPOSIM_SOURCE_FOLDER) + "/layouts/";
  const std::string text = "The quick brown fox jumps over the lazy dog.\n";
  auto typedOn = [&](const std::string& layout) {
    writeFile(path("direct.parameters"), "P_hit = 0.5\nlayout = " + layout + "\n");
    return type({"type", "--seed", "3", "--parameters", path("direct.parameters")}, text);
  };
  const std::string german = typedOn(layouts + "de.layout");
  ASSERT_NE(german, typedOn(layouts + "fr.layout"));
  ASSERT_EQ(0, mkdir(path("elsewhere").c_str(), 0700));
  writeFile(path("elsewhere/fr.layout"), readFile(layouts + "de.layout"));

  struct Case {
    std::string program;
    std::string layout;
    int status;
    std::string output;
    std::string errors;
  };
  const std::string installedTypolab = installed("bin/typolab");
  const std::vector<Case> cases = {
      {installedTypolab, "de.layout", 0, german, ""},
      {installedTypolab, "./de.layout", 0, german, ""},
      {installedTypolab, "fr.layout", 0, german, ""},  // the one beside it, a copy of de
      {installedTypolab, "nl.layout", 2, "",
       "typolab: " + path("elsewhere/p.parameters") + ":2: " + path("elsewhere/nl.layout") +
           ": cannot open: No such file or directory\n"},
      {TYPOLAB_BINARY, "de.layout", 2, "",
       "typolab: " + path("elsewhere/p.parameters") + ":2: " + path("elsewhere/de.layout") +
           ": cannot open: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.layout);
    writeFile(path("elsewhere/p.parameters"), "P_hit = 0.5\nlayout = " + c.layout + "\n");
    FilterResult result = runFilterOn(
        c.program, {"type", "--seed", "3", "--parameters", path("elsewhere/p.parameters")}, text);
    ASSERT_TRUE(result.exited) << result.describe();
    EXPECT_EQ(c.status, result.status) << result.describe();
    EXPECT_EQ(c.output, result.output);
    EXPECT_EQ(c.errors, result.errors);
  }
}

}  // namespace
}  // namespace typosim
