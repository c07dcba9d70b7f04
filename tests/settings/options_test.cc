// The rewrite of the user's resource file: lines copied, saved resources
// replaced or appended, the result read back through the resource
// manager; and the failures that must leave the file as it was.
#include "support/xserver.h"

#include <X11/Xresource.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "base/text.h"
#include "dialogs/options.h"

namespace {

struct Resource {
  std::string spec, value;
};

// Saves `resources` into `file`; returns the error text ("" on success).
std::string save(const std::string &file, const std::vector<Resource> &resources) {
  // These pointers lead into the strings of the resources argument, so they hold only while that
  // vector is unchanged. Both arrays use the same index for one resource.
  std::vector<char *> specs, values;
  for (const Resource &r : resources) {
    specs.push_back(const_cast<char *>(r.spec.c_str()));
    values.push_back(const_cast<char *>(r.value.c_str()));
  }
  char *err = options_saveFile(file.c_str(), static_cast<int>(resources.size()), specs.data(),
                               values.data());
  std::string r = err ? err : "";
  XtFree(err);
  return r;
}

// The value the resource manager reads for `name` from `file`, with the
// padding of continuation lines (which the list settings trim) removed.
std::string readBack(const std::string &file, const std::string &name) {
  XrmInitialize();
  XrmDatabase db = XrmGetFileDatabase(file.c_str());
  if (!db) return "<no database>";
  char *type = nullptr;
  XrmValue v;
  std::string r = "<missing>";
  // The name doubles as the class, so "ZQ.filters" also finds an entry written as "ZQ*filters".
  // The markers "<missing>" and "<no database>" keep an absent entry apart from an empty value.
  if (XrmGetResource(db, name.c_str(), name.c_str(), &type, &v)) {
    // The size of a string resource counts its terminating null, hence the 1 taken off; a size of
    // 0 must not wrap round.
    r.assign(static_cast<const char *>(v.addr), v.size ? v.size - 1 : 0);
    // Blanks go only after a newline: "a\n\t\t\tb" becomes "a\nb", while blanks at the very start
    // of the value stay and can be tested.
    for (size_t at = r.find('\n'); at != std::string::npos; at = r.find('\n', at + 1)) {
      size_t e = at + 1;
      while (e < r.size() && (r[e] == '\t' || r[e] == ' ')) ++e;
      r.erase(at + 1, e - at - 1);
    }
  }
  XrmDestroyDatabase(db);
  return r;
}

std::vector<std::string> listDir(const std::string &dir) {
  std::vector<std::string> names;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

// Runs `body` in a child process and returns its exit status.
int inChild(const std::function<int()> &body) {
  pid_t pid = fork();
  // _exit leaves out the exit handlers and the flushing of stdio buffers inherited from the
  // parent, whose contents would otherwise appear twice.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal is reported as 100 plus its number, so signal 11 gives 111 and cannot be
  // mistaken for the small codes that the bodies here return.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

class OptionsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = makeTestDir("options"); }
  void TearDown() override { removeTree(dir); }
  std::string dir;
};

struct RewriteCase {
  std::string what, before;
  std::vector<Resource> saved;
  std::string after;
};

TEST_F(OptionsFileTest, RewritesOnlyTheSavedResources) {
  const std::string long_comment = "! " + std::string(3000, 'c') + "\n";
  const std::string long_value(2000, 'v');
  // A replaced value keeps the blanks in front of the old one, while an appended value starts at
  // column 24: "ZQ.b:" needs three tabs, "ZQ.scale:" two, and the 21 characters of
  // "ZQ.fallbackPageMedia:" three spaces.
  const std::vector<RewriteCase> cases = {
      {"value replaced in its column, comments and blank lines kept",
       "! my settings\n\nZQ.scale:\t\t3\n# other\nZQ.antialias: True\n",
       {{"ZQ.scale:", "1"}},
       "! my settings\n\nZQ.scale:\t\t1\n# other\nZQ.antialias: True\n"},
      {"continued value replaced as a whole",
       "ZQ.medias: A4, 595 842\\n\\\n\tLetter, 612 792\nZQ.x: y\n",
       {{"ZQ.medias:", "B5, 499 709"}},
       "ZQ.medias: B5, 499 709\nZQ.x: y\n"},
      {"later duplicates dropped with their continuation lines",
       "ZQ.scale: 3\nZQ.a: 1\nZQ.scale: 4\\\n 5\nZQ.b: 2\n",
       {{"ZQ.scale:", "1"}},
       "ZQ.scale: 1\nZQ.a: 1\nZQ.b: 2\n"},
      {"missing final newline before appended resources",
       "ZQ.a: 1",
       {{"ZQ.b:", "2"}},
       "ZQ.a: 1\n\nZQ.b:\t\t\t2\n"},
      {"the colon belongs to the name compared",
       "ZQ.scaleBase: 2\n",
       {{"ZQ.scale:", "1"}},
       "ZQ.scaleBase: 2\n\nZQ.scale:\t\t1\n"},
      {"new resources appended after an empty line, the last first",
       "ZQ.x: y\n",
       {{"ZQ.version:", "zq 3.6.7.90"}, {"ZQ.fallbackPageMedia:", "A4"}},
       "ZQ.x: y\n\nZQ.fallbackPageMedia:   A4\nZQ.version:\t\tzq 3.6.7.90\n"},
      {"two lines become a continued value in the value column",
       "",
       {{"ZQ.x:", "a\nb\n  \n"}},
       "\nZQ.x:\t\t\ta\\n\\\n\t\t\tb\n"},
      {"long lines copied and replaced whole",
       long_comment + "ZQ.print: " + long_value + "\nZQ.z: 1\n",
       {{"ZQ.print:", "lpr"}},
       long_comment + "ZQ.print: lpr\nZQ.z: 1\n"},
      {"even backslashes before the newline end the line",
       "ZQ.a: x\\\\\nZQ.b: 1\n",
       {{"ZQ.b:", "2"}},
       "ZQ.a: x\\\\\nZQ.b: 2\n"},
  };
  for (const RewriteCase &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = dir + "/zq";
    unlink(file.c_str());
    writeFile(file, c.before);
    EXPECT_EQ(save(file, c.saved), "");
    EXPECT_EQ(readFile(file), c.after);
    for (const Resource &r : c.saved) {
      std::string name = r.spec.substr(0, r.spec.size() - 1);
      // White space at the end of a value is not saved, so "a\nb\n  \n" must read back as "a\nb".
      std::string expect = r.value;
      while (!expect.empty() && isspace(static_cast<unsigned char>(expect.back()))) expect.pop_back();
      EXPECT_EQ(readBack(file, name), expect) << name;
    }
    EXPECT_EQ(listDir(dir).size(), 1u) << "a temporary file was left";
  }
}

TEST_F(OptionsFileTest, ValuesReadBackUnchanged) {
  const std::string file = dir + "/zq";
  // All but the empty value hold something the resource syntax would swallow if it were written
  // raw: a backslash before "n" would turn into a newline, one at the end would join the next
  // line, and leading blanks would be skipped.
  const std::vector<Resource> saved = {
      {"ZQ.scratchDir:", "C:\\temp\\new\\"},
      {"ZQ.printCommand:", "  lpr -P \\n x"},
      {"ZQ.gsArguments:", "\t-dFIXEDMEDIA"},
      {"ZQ*filters:", "None\n*.ps\\ no .*\n  *.pdf"},
      {"ZQ.empty:", ""},
  };
  writeFile(file, "ZQ.printCommand: old\n");
  ASSERT_EQ(save(file, saved), "");
  EXPECT_EQ(readBack(file, "ZQ.scratchDir"), "C:\\temp\\new\\");
  EXPECT_EQ(readBack(file, "ZQ.printCommand"), "  lpr -P \\n x");
  EXPECT_EQ(readBack(file, "ZQ.gsArguments"), "\t-dFIXEDMEDIA");
  EXPECT_EQ(readBack(file, "ZQ.filters"), "None\n*.ps\\ no .*\n*.pdf");
  EXPECT_EQ(readBack(file, "ZQ.empty"), "");
}

TEST_F(OptionsFileTest, NewFileIsPrivateAndALinkKeepsItsTarget) {
  const std::string file = dir + "/new";
  ASSERT_EQ(save(file, {{"ZQ.a:", "1"}}), "");
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const std::string target = dir + "/real", link = dir + "/link";
  writeFile(target, "ZQ.a: 0\n");
  // Mode 0640 differs from the 0600 of a new file, so finding it afterwards shows that the mode
  // was taken over from the existing file.
  chmod(target.c_str(), 0640);
  ASSERT_EQ(symlink("real", link.c_str()), 0);
  ASSERT_EQ(save(link, {{"ZQ.a:", "2"}}), "");
  // lstat looks at the link itself, which a rename over the link's own name would have turned into
  // a plain file.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(readFile(target), "ZQ.a: 2\n");
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(OptionsFileTest, FailuresLeaveTheFileUntouched) {
  // This makes 4009 bytes, well over the limit of 1024 below, so a copy cannot be written in full
  // under it.
  const std::string original = "ZQ.a: 1\n" + std::string(4000, '!') + "\n";
  struct Case {
    const char *what;
    mode_t dir_mode, file_mode;
    bool as_nobody;
    rlim_t size_limit;  // 0: none
    const char *message;
  };
  const Case cases[] = {
      {"unwritable directory", 0755, 0644, true, 0, "Cannot create temporary file"},
      {"unreadable file", 0777, 0000, true, 0, "Cannot read"},
      {"write failure (file size limit)", 0755, 0644, false, 1024, "Cannot write temporary"},
  };
  // What user nobody tries must be within its reach, wherever the
  // checkout is.
  const std::string reachable = makeTestDirReachableBy("options-nobody", 65534, 65534);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.as_nobody && reachable.empty()) {
      std::cout << "Case skipped, no directory that user nobody can reach: " << c.what << "\n";
      continue;
    }
    const std::string sub = (c.as_nobody ? reachable : dir) + "/" + std::to_string(&c - cases);
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    const std::string file = sub + "/zq";
    writeFile(file, original);
    chmod(file.c_str(), c.file_mode);
    chmod(sub.c_str(), c.dir_mode);
    // The lowered limit and the dropped user cannot be taken back, so they are confined to a
    // child; the parent still needs its rights to restore the modes. Code 1 means a wrong message,
    // 2 and 3 a failed set-up.
    const int status = inChild([&] {
      if (c.size_limit) {
        // The default action of SIGXFSZ ends the process; with the signal ignored, the write fails
        // with an error that can be reported.
        signal(SIGXFSZ, SIG_IGN);
        rlimit rl = {c.size_limit, c.size_limit};
        if (setrlimit(RLIMIT_FSIZE, &rl)) return 2;
      }
      // The group goes first, since after the change of user the process may no longer change its
      // group.
      if (c.as_nobody && (setresgid(65534, 65534, 65534) || setresuid(65534, 65534, 65534)))
        return 3;
      const std::string err = save(file, {{"ZQ.a:", "2"}, {"ZQ.b:", std::string(3000, 'x')}});
      return err.find("Save aborted: \n") == 0 && err.find(c.message) != std::string::npos ? 0
                                                                                          : 1;
    });
    EXPECT_EQ(status, 0);
    chmod(sub.c_str(), 0755);
    chmod(file.c_str(), 0644);
    EXPECT_EQ(readFile(file), original);
    EXPECT_EQ(listDir(sub), std::vector<std::string>{"zq"});
  }
  if (!reachable.empty()) removeTree(reachable);
}

TEST(OptionsTextTest, SqueezeAndSpecifications) {
  auto take = [](char *s) {
    std::string r = s;
    XtFree(s);
    return r;
  };
  EXPECT_EQ(text_squeeze(("  gs \t -q\n  x ")), "gs -q x");
  EXPECT_EQ(text_squeeze((nullptr)), "");
  // Unlike text_squeeze, this keeps line breaks and the inner blanks of "a  b"; it trims the ends
  // of the lines and drops those left empty.
  EXPECT_EQ(text_squeezeLines(("  a  b \n\n \t\n c\n  ")), "a  b\nc");
  EXPECT_EQ(text_squeezeLines((nullptr)), "");
  char *n, *v;
  // A name that starts with "*" is joined to the class as it is, the plain name with a dot. Both
  // results are allocated and released by take, even the empty string made from a null value.
  options_setArg(&n, &v, "scale", "ZQ", "1");
  EXPECT_EQ(take(n), "ZQ.scale:");
  EXPECT_EQ(take(v), "1");
  options_setArg(&n, &v, "*filters", "ZQ", nullptr);
  EXPECT_EQ(take(n), "ZQ*filters:");
  EXPECT_EQ(take(v), "");
}

TEST_F(OptionsFileTest, ReadlineJoinsContinuedLines) {
  const std::string file = dir + "/lines";
  const std::string long_line(5000, 'l');
  // An odd number of backslashes before the newline continues the line, an even number ends it:
  // one after "a" joins, two after "b" end the line, three after "c" join " d".
  writeFile(file, "a\\\nb\\\\\nc\\\\\\\n d\n" + long_line + "\nlast");
  FILE *f = fopen(file.c_str(), "r");
  ASSERT_TRUE(f);
  char *buf = nullptr;
  std::vector<std::string> lines;
  while (options_readline(f, &buf)) lines.push_back(buf);
  free(buf);
  fclose(f);
  EXPECT_EQ(lines, (std::vector<std::string>{"a\\\nb\\\\\n", "c\\\\\\\n d\n",
                                             long_line + "\n", "last"}));
}

}  // namespace
