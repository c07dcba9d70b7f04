// The command line as a user meets it without a display: help, usage,
// version and option errors need no X server.
#include "support/xserver.h"

#include <string>
#include <vector>

namespace {

const std::string &usageText() {
  static const std::string text = readFile(std::string(ZQ_SOURCE_DIR) + "/tests/program/usage.txt");
  return text;
}

CommandResult runZq(std::vector<std::string> args) {
  args.insert(args.begin(), zqBinary());
  // env -u removes DISPLAY for the child only.
  args.insert(args.begin(), {"env", "-u", "DISPLAY"});
  return runCommand(args);
}

TEST(CommandLine, HelpUsageAndVersionExitZeroWithoutDisplay) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--help"}, usageText()},
      {{"-help"}, usageText()},
      {{"-h"}, usageText()},
      {{"-usage"}, usageText()},
      {{"--us"}, usageText()},
      {{"--version"}, "zq 3.7.3.90\n"},
      {{"-v"}, "zq 3.7.3.90\n"},
      // Ends at once, even with later options and a file.
      {{"--version", "--bogus", "file.ps"}, "zq 3.7.3.90\n"},
  };
  for (const auto &c : cases) {
    CommandResult r = runZq(c.args);
    EXPECT_EQ(r.status, 0) << c.args[0];
    EXPECT_EQ(r.out, c.out) << c.args[0];
    EXPECT_EQ(r.err, "") << c.args[0];
  }
}

TEST(CommandLine, OptionErrorsPrintDiagnosticAndUsageAndExitOne) {
  struct Case {
    std::vector<std::string> args;
    bool diagnostic;  // the parser says something on stderr
  } cases[] = {
      {{"--bogus"}, true},
      {{"--scale"}, true},          // missing argument
      {{"--no"}, true},             // ambiguous prefix
      {{"--color=yes"}, true},      // argument to an option without one
      {{"-vh"}, false},             // letter group: no diagnostic
      {{"--scale=0.0"}, true},      // arbitrary scale must be positive
      {{"--scale=-1.5"}, true},
      {{"--scale=1.5x"}, true},
  };
  for (const auto &c : cases) {
    CommandResult r = runZq(c.args);
    EXPECT_EQ(r.status, 1) << c.args[0];
    EXPECT_EQ(r.out, usageText()) << c.args[0];
    EXPECT_EQ(!r.err.empty(), c.diagnostic) << c.args[0] << ": " << r.err;
  }
}

TEST(CommandLine, NoDisplayIsReportedAfterOptionsParse) {
  for (auto args : std::vector<std::vector<std::string>>{
           {"file.ps"}, {}, {"--scale=1.5", "--magstep=5", "a.ps"}, {"-"}}) {
    CommandResult r = runZq(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zq: Unable to open the display.\n");
  }
}

// Without a display the toolkit leaves its own options on the command
// line; they are still its options, not unknown ones.  No server listens
// on these display numbers.
TEST(CommandLine, ToolkitOptionsWithoutDisplay) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;  // err "?": some diagnostic
  } cases[] = {
      {{"-display", ":7919", "f.ps"}, 1, "", "zq: Unable to open the display.\n"},
      {{"-name", "x", "--version"}, 0, "zq 3.7.3.90\n", ""},
      {{"-xrm", "ZQ*antialias: False", "-iconic", "--help"}, 0, usageText(), ""},
      {{"-geometry", "400x400", "-title", "T", "-bg", "red", "--scale=1.5", "a.ps"}, 1, "",
       "zq: Unable to open the display.\n"},
      {{"-geom", "400x400", "-fn", "fixed", "-rv", "f.ps"}, 1, "",
       "zq: Unable to open the display.\n"},
      // Toolkit options take their argument, whatever it looks like.
      {{"-title", "--bogus", "--version"}, 0, "zq 3.7.3.90\n", ""},
      // The program's own errors stay errors.
      {{"-name", "x", "--bogus"}, 1, usageText(), "?"},
  };
  for (const auto &c : cases) {
    std::vector<std::string> args = {"env", "DISPLAY=:7918", zqBinary()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    CommandResult r = runCommand(args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(r.out, c.out) << c.args[0] << " " << c.args[1];
    if (c.err == "?") {
      EXPECT_NE(r.err.find("bogus"), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.err, c.err) << c.args[0] << " " << c.args[1];
    }
  }
}

}  // namespace
