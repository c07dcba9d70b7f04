/*
 * quote_test.cc: quote_filename() against the real shell.
 *
 * Every name is a file in a fresh directory holding its own index; the
 * shell must reach exactly that file through the quoted word, and no
 * part of a name may run as a command (a sentinel file must never
 * appear in the directory the commands run in).
 */
#include "support/xserver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "viewer/misc_file.h"

namespace {

TEST(QuoteFilename, ShellReadsExactlyTheNamedFile) {
  std::string dir = makeTestDir("quote");
  std::string sentinel = dir + "/SENTINEL";
  const std::vector<std::string> names = {
      "plain.ps",        "a b",
      "it's",            "''",
      "$(touch SENTINEL)",
      "`touch SENTINEL`",
      "new\nline",       "tab\tname",
      "back\\slash",     "trailing\\",
      "-n",              "--",
      "~",               "~root",
      "#hash",           "semi;colon&amp|pipe",
      "*",               "?[x]{a,b}",
      "dollar$HOME",     "excl!mark",
      "quote\"d",        "<in>out",
      "\xc3\xa9t\xc3\xa9",
  };
  for (size_t i = 0; i < names.size(); ++i) writeFile(dir + "/" + names[i], std::to_string(i));

  for (size_t i = 0; i < names.size(); ++i) {
    char *q = quote_filename(names[i].c_str());
    ASSERT_NE(q, nullptr);
    std::string cmd = "cat " + std::string(q);
    XtFree(q);
    CommandResult r = runCommand({"sh", "-c", "cd \"$1\" && " + cmd, "sh", dir});
    EXPECT_EQ(r.status, 0) << "name #" << i << ": " << cmd << "\n" << r.err;
    EXPECT_EQ(r.out, std::to_string(i)) << "name #" << i << ": " << cmd;
  }
  struct stat st;
  EXPECT_NE(stat(sentinel.c_str(), &st), 0) << "a name ran as a command";

  // NULL and the empty name are one (empty) word.
  char *q = quote_filename(nullptr);
  EXPECT_STREQ(q, "''");
  XtFree(q);
  q = quote_filename("a b#c");
  EXPECT_STREQ(q, "'a b#c'");
  XtFree(q);
  removeTree(dir);
}

}  // namespace
