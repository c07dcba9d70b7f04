/*
 * save_test.cc: the parts of saving and printing that need no display:
 * default names, the command lines built from the settings (run for real
 * with names a shell would misread), the copy with its refusals and
 * failures, and print jobs that leave no temporary file.
 */
#include "support/xserver.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/file.h"
#include "support/viewer_support.h"
#include "viewer/save.h"
#include "viewer/save_job.h"

namespace {

// Copies the returned C string and frees it with XtFree, so a comparison can't leak it. A null
// pointer becomes "<null>". The save and print calls return null for success, which lets the tests
// tell success from an error text, even an empty one.
std::string take(char *s) {
  std::string r = s ? s : "<null>";
  XtFree(s);
  return r;
}

using viewer_support::exists;
using viewer_support::listDir;

// Page j gets the label "pj" and the ordinal j. A selection renumbers the ordinals but keeps the
// labels, so "%%Page: p5 2" in a copy proves that source page 5 became its second page. The 200
// filler characters bring a page to roughly 230 bytes, which the test with a file size limit
// counts on.
std::string document(int pages) {
  std::string s = "%!PS-Adobe-3.0\n%%Pages: " + std::to_string(pages) + "\n%%EndComments\n";
  s += "%%BeginProlog\n%%EndProlog\n";
  for (int j = 1; j <= pages; ++j)
    s += "%%Page: p" + std::to_string(j) + " " + std::to_string(j) + "\n(" +
         std::string(200, 'x') + ") pop showpage\n";
  s += "%%Trailer\n%%EOF\n";
  return s;
}

// Names a shell would split, expand or run if they reached it unquoted.
const char *const kHostileNames[] = {
    "plain.ps",
    "with blank.ps",
    "it's.ps",
    "\"dq\".ps",
    "$(touch SENTINEL).ps",
    "`touch SENTINEL`.ps",
    "semi;touch SENTINEL.ps",
    "new\nline.ps",
    "-dash.ps",
    "100%s.ps",
};

// Gives each test its own directory, made the current one, with a scratch directory inside it. The
// directory itself shows up as one entry in the file counts below, because scratch/ lies in it.
class SaveJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = makeTestDir("savejob");
    scratch = dir + "/scratch/";
    mkdir(scratch.c_str(), 0700);
    old_scratch = zq_scratch_dir;
    // The global keeps a pointer into the string `scratch`, so that member must not be changed or
    // destroyed until TearDown has put the old pointer back.
    zq_scratch_dir = scratch.c_str();
    // The hostile names run "touch SENTINEL" with a relative name. Only with the test directory as
    // current directory would that file land where TearDown looks for it.
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  void TearDown() override {
    EXPECT_FALSE(exists(dir + "/SENTINEL")) << "a file name was run as a command";
    zq_scratch_dir = old_scratch;
    // Leave the directory before it is removed, so the next test does not start in one that no
    // longer exists.
    ASSERT_EQ(chdir("/"), 0);
    removeTree(dir);
  }
  std::string dir, scratch;
  const char *old_scratch = nullptr;
};

// Mode 1 adds no suffix, mode 2 adds "_pages" and mode 4 adds "_page_" with the page number.
// `page` counts from 0, so 2 gives "_page_3". The number is dropped below 0 and from 9999 on: 9998
// still gives 9999. For a PDF the suffixed names end in ".ps" instead of ".pdf" in either case,
// since selected pages are written as PostScript.
TEST(SaveNames, DefaultPathByMode) {
  struct Case {
    const char *dir, *name;
    int mode, page, pdf;
    const char *want;
  } cases[] = {
      {"/d/", "report.ps", 2, 0, 0, "/d/report.ps_pages"},
      {"/d/", "report.ps", 1, 0, 0, "/d/report.ps"},
      {"/d/", "/elsewhere/talk.pdf", 4, 2, 1, "/d/talk.ps_page_3"},
      {"/d/", "talk.PDF", 2, 0, 1, "/d/talk.ps_pages"},
      {"/d/", "talk.pdf", 1, 0, 1, "/d/talk.pdf"},  // whole document: no suffix, name kept
      {"/d/", "a.ps", 4, 9998, 0, "/d/a.ps_page_9999"},
      {"/d/", "a.ps", 4, 9999, 0, "/d/a.ps_page"},
      {"/d/", "a.ps", 4, -1, 0, "/d/a.ps_page"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(take(save_defaultPath(c.dir, c.name, c.mode, c.page, c.pdf)), c.want)
        << c.name << " mode " << c.mode;

  // Too long together: the directory alone.
  std::string longdir = "/" + std::string(240, 'd') + "/";
  // The directory has 242 characters, the name 13 and "_pages" 6, together 261. The result must be
  // the unchanged directory, not a name cut short.
  EXPECT_EQ(take(save_defaultPath(longdir.c_str(), "0123456789.ps", 2, 0, 0)), longdir);
}

TEST(SaveCommands, PrintAndConversionTemplates) {
  // Each "%s" is replaced by the quoted file name; without one the name is appended after a blank.
  // A single quote inside a name closes the quoting, adds an escaped quote and opens it again.
  struct Print {
    const char *cmd, *file, *want;
  } prints[] = {
      {"lpr", "a b.ps", "lpr 'a b.ps'"},
      {"cp %s /x/%s.bak", "f", "cp 'f' /x/'f'.bak"},
      {"lpr -o %d %s", "it's", "lpr -o %d 'it'\\''s'"},  // other "%" stay text
  };
  for (const Print &p : prints)
    EXPECT_EQ(take(save_printCommandLine(p.cmd, p.file)), p.want) << p.cmd;

  // With two "%s" the output comes first and the input second; "%ps" and "%pdf" name them in any
  // order. `safer` puts "-P- -dSAFER" after the program name, unless the setting has a -P option
  // of its own; "-P" inside a file name does not count. A setting without a blank gets no options.
  // `argfile` goes ahead of them as "@file". A "%" in the output name is doubled, while one in the
  // input name stays and is not expanded again.
  struct Conv {
    const char *setting, *pdf, *ps;
    int safer;
    const char *argfile, *want;
  } convs[] = {
      {"gs -q x -sOutputFile=%s -f %s", "in.pdf", "out.ps", 1, nullptr,
       "gs -P- -dSAFER -q x -sOutputFile='out.ps' -f 'in.pdf'"},
      {"gs -q x -sOutputFile=%s -f %s", "in.pdf", "out.ps", 0, nullptr,
       "gs -q x -sOutputFile='out.ps' -f 'in.pdf'"},
      {"gs -P -o %s %s", "in.pdf", "out.ps", 1, nullptr, "gs -P -o 'out.ps' 'in.pdf'"},
      {"gs -o %s %s", "/a/-Pin.pdf", "/b/x -Pout.ps", 1, nullptr,
       "gs -P- -dSAFER -o '/b/x -Pout.ps' '/a/-Pin.pdf'"},
      {"conv %ps from %pdf", "in.pdf", "o.ps", 0, nullptr, "conv 'o.ps' from 'in.pdf'"},
      {"conv %pdf to %ps", "%ps.pdf", "o.ps", 0, nullptr, "conv '%ps.pdf' to 'o.ps'"},
      {"gs -o %s %s", "in.pdf", "/t/50%.ps", 0, nullptr, "gs -o '/t/50%%.ps' 'in.pdf'"},
      {"gs -o %s %s", "in.pdf", "o.ps", 1, "/t/a b",
       "gs @'/t/a b' -P- -dSAFER -o 'o.ps' 'in.pdf'"},
      {"noblank%s%s", "in.pdf", "o.ps", 1, nullptr, "noblank'o.ps''in.pdf'"},
  };
  for (const Conv &c : convs)
    EXPECT_EQ(take(save_convCommandLine(c.setting, c.pdf, c.ps, c.safer, c.argfile)), c.want)
        << c.setting;
}

TEST_F(SaveJobTest, HostileNamesArePrintedAndConvertedIntact) {
  for (const char *name : kHostileNames) {
    std::string src = dir + "/" + name;
    writeFile(src, std::string("content of ") + name);
    std::string dest = dir + "/printed";
    // The destination is quoted by hand because only the "%s" is quoted by print_file. The source
    // content includes its own name, so a copy of the wrong file would be noticed.
    std::string print = "cp %s '" + dest + "'";
    EXPECT_EQ(take(print_file(print.c_str(), src.c_str())), "<null>") << name;
    EXPECT_EQ(readFile(dest), std::string("content of ") + name) << name;

    // The conversion command, with a copy standing in for the interpreter;
    // the output name comes first in the two-"%s" form.
    std::string conv_out = dir + "/" + name + ".out";
    // After sh -c the word "x" becomes $0, so $1 is the output name and $2 the input name,
    // matching the order of the two "%s".
    char *cmd = save_convCommandLine("sh -c 'cp \"$2\" \"$1\"' x %s %s", src.c_str(),
                                     conv_out.c_str(), 0, nullptr);
    int status = system(cmd);
    XtFree(cmd);
    // For "100%s.ps" the plain cp does not turn "%%" back into "%", so the copy lands under the
    // name with the doubled sign and conv_out does not exist. TearDown removes it with the
    // directory.
    if (!strchr(name, '%')) {  // "%" is doubled for the interpreter only
      EXPECT_EQ(status, 0) << name;
      EXPECT_EQ(readFile(conv_out), std::string("content of ") + name) << name;
    }
    unlink(conv_out.c_str());
    unlink(src.c_str());
    unlink(dest.c_str());
  }
}

TEST_F(SaveJobTest, CopiesWholeFilesAndSelectionsKeepingModes) {
  std::string text = document(6);
  std::string src = dir + "/doc.ps";
  writeFile(src, text);

  std::string whole = dir + "/whole.ps";
  // A fixed mask makes the expected mode independent of the caller's: 0666 without 022 is 0644.
  // The old mask is restored before the checks.
  mode_t mask = umask(022);
  EXPECT_EQ(take(save_copyFile(whole.c_str(), src.c_str(), nullptr, 0, 0, nullptr, 0)),
            "<null>");
  umask(mask);
  EXPECT_EQ(readFile(whole), text);
  struct stat st;
  ASSERT_EQ(stat(whole.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u) << "a new file follows the creation mask";

  // Replacing keeps the destination's permissions.
  std::string sel = dir + "/sel.ps";
  writeFile(sel, "old");
  chmod(sel.c_str(), 0640);
  // One character stands for each page and "*" selects it, so ".*..*." takes pages 2 and 5 of 6.
  // They come out as "p2 1" and "p5 2".
  EXPECT_EQ(take(save_copyFile(sel.c_str(), src.c_str(), ".*..*.", 0, 0, nullptr, 0)), "<null>");
  std::string got = readFile(sel);
  EXPECT_NE(got.find("%%Page: p2 1\n"), std::string::npos) << got;
  EXPECT_NE(got.find("%%Page: p5 2\n"), std::string::npos) << got;
  EXPECT_EQ(got.find("p1 "), std::string::npos);
  ASSERT_EQ(stat(sel.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // The four entries are doc.ps, whole.ps, sel.ps and scratch/.
  EXPECT_EQ(listDir(dir).size(), 4u) << "a temporary copy was left";
}

TEST_F(SaveJobTest, RefusalsAndFailuresLeaveTheDestinationAlone) {
  std::string text = document(3);
  std::string src = dir + "/doc.ps";
  writeFile(src, text);
  std::string other = dir + "/other.ps";
  writeFile(other, "other");
  std::string slink = dir + "/link.ps";
  ASSERT_EQ(symlink(src.c_str(), slink.c_str()), 0);
  std::string hard = dir + "/hard.ps";
  ASSERT_EQ(link(other.c_str(), hard.c_str()), 0);
  // The list may hold null entries, so its length is passed separately as 2. hard.ps shares the
  // file of other.ps under another name, so comparing path strings would not be enough to refuse
  // it.
  const char *protect[] = {nullptr, other.c_str()};
  struct stat st;
  ASSERT_EQ(stat(src.c_str(), &st), 0);

  // An mtime of 0 skips the check for a changed source. "**" has two marks for a document of three
  // pages; "***" fits, but its expected time is five seconds off.
  struct Case {
    std::string dest;
    const char *pagelist;
    time_t mtime;
    const char *want_prefix;
  } cases[] = {
      {src, nullptr, 0, "Cannot save over the file being read:\n"},
      {src, "*.*", 0, "Cannot save over the file being read:\n"},
      {slink, nullptr, 0, "Cannot save over the file being read:\n"},
      {hard, nullptr, 0, "Cannot save over the file being read:\n"},
      {dir + "/new.ps", "**", 0, "Failed to scan file "},           // page count differs
      {dir + "/new.ps", "***", st.st_mtime + 5, "Failed to scan file "},  // file changed
      {dir + "/nodir/new.ps", nullptr, 0, "Cannot open file "},
      {dir, nullptr, 0, "Cannot open file "},
  };
  for (const Case &c : cases) {
    std::string e = take(save_copyFile(c.dest.c_str(), src.c_str(), c.pagelist, 0, c.mtime,
                                       protect, 2));
    // Only the start is compared, since the rest of the message depends on the paths of the run.
    EXPECT_EQ(e.compare(0, strlen(c.want_prefix), c.want_prefix), 0) << c.dest << ": " << e;
  }
  EXPECT_EQ(readFile(src), text);
  EXPECT_EQ(readFile(other), "other");
  EXPECT_FALSE(exists(dir + "/new.ps"));
  EXPECT_EQ(take(save_copyFile((dir + "/x.ps").c_str(), (dir + "/missing.ps").c_str(), nullptr,
                               0, 0, nullptr, 0))
                .compare(0, 16, "Cannot open file"),
            0);
  EXPECT_EQ(listDir(dir).size(), 5u) << "a temporary copy was left";
}

TEST_F(SaveJobTest, LinkedDestinationsUpdateTheFileTheUserNamed) {
  std::string text = document(2);
  std::string src = dir + "/doc.ps";
  writeFile(src, text);
  std::string sub = dir + "/sub";
  ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
  writeFile(sub + "/target.ps", "old");
  writeFile(sub + "/shared.ps", "old");
  ASSERT_EQ(symlink("sub/target.ps", (dir + "/rel.ps").c_str()), 0);
  // chain.ps leads through rel.ps to sub/target.ps, so two links have to be followed, the first
  // absolute and the second relative.
  ASSERT_EQ(symlink((dir + "/rel.ps").c_str(), (dir + "/chain.ps").c_str()), 0);
  ASSERT_EQ(symlink("sub/fresh.ps", (dir + "/dangling.ps").c_str()), 0);
  ASSERT_EQ(link((sub + "/shared.ps").c_str(), (dir + "/hard.ps").c_str()), 0);

  struct Case {
    const char *dest;    // the name saved to, in dir
    const char *target;  // the file that must hold the copy
    bool is_link;        // dest stays a symbolic link
  } cases[] = {
      {"rel.ps", "sub/target.ps", true},
      {"chain.ps", "sub/target.ps", true},
      {"dangling.ps", "sub/fresh.ps", true},
      {"hard.ps", "sub/shared.ps", false},
  };
  for (const Case &c : cases) {
    std::string dest = dir + "/" + c.dest, target = dir + "/" + c.target;
    // rel.ps and chain.ps share a target. Without the reset, the second case would find the text
    // the first one left and pass even if nothing was written.
    writeFile(target, "old");
    EXPECT_EQ(take(save_copyFile(dest.c_str(), src.c_str(), nullptr, 0, 0, nullptr, 0)),
              "<null>")
        << c.dest;
    struct stat lst, dst, tst;
    // lstat looks at the name itself, to see that a link was not replaced by a plain file. The
    // stat calls further down follow links and compare inodes, which would differ if a hard link
    // had been replaced by a new file.
    ASSERT_EQ(lstat(dest.c_str(), &lst), 0) << c.dest;
    EXPECT_EQ(S_ISLNK(lst.st_mode), c.is_link) << c.dest;
    EXPECT_EQ(readFile(target), text) << c.dest;
    EXPECT_EQ(readFile(dest), text) << c.dest;
    ASSERT_EQ(stat(dest.c_str(), &dst), 0);
    ASSERT_EQ(stat(target.c_str(), &tst), 0);
    EXPECT_EQ(dst.st_ino, tst.st_ino) << c.dest << ": the names were split";
  }
  // No temporary copy beside the links or the targets.
  EXPECT_EQ(listDir(dir).size(), 7u);  // with scratch/ and sub/
  EXPECT_EQ(listDir(sub).size(), 3u);
}

TEST_F(SaveJobTest, AFullDiskIsNoSuccess) {
  // Big enough that the limit stops it in the middle.
  std::string text = document(400);
  std::string src = dir + "/doc.ps";
  writeFile(src, text);
  std::string dest = dir + "/dest.ps";
  writeFile(dest, "old");
  for (const char *pagelist : {static_cast<const char *>(nullptr), "*"}) {
    std::string sel = pagelist ? std::string(400, '*') : "";
    // The limit is set in a child because an ordinary process can't raise its hard limit again,
    // and the remaining tests must be able to write freely.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // By default SIGXFSZ would kill the child at the limit. Ignored, it lets the write fail with
      // an error that save_copyFile can report. The source has about 93000 bytes against a limit
      // of 16384.
      signal(SIGXFSZ, SIG_IGN);
      rlimit lim = {16384, 16384};
      setrlimit(RLIMIT_FSIZE, &lim);
      char *e = save_copyFile(dest.c_str(), src.c_str(), pagelist ? sel.c_str() : nullptr, 0, 0,
                              nullptr, 0);
      // _exit skips the exit handlers and the flushing of buffers inherited from the parent. The
      // verdict travels in the exit status: 0 only if the write error was returned.
      _exit(e && strncmp(e, "Cannot write file", 17) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (pagelist ? "selection" : "whole file") << ": the failure was not reported";
    EXPECT_EQ(readFile(dest), "old");
    EXPECT_EQ(listDir(dir).size(), 3u) << "a partial copy was left";
  }
}

TEST_F(SaveJobTest, PrintJobsRemoveTheirCopies) {
  std::string text = document(4);
  std::string src = dir + "/it's a doc.ps";
  writeFile(src, text);
  std::string printed = dir + "/printed.ps";
  struct Case {
    const char *pagelist, *cmd;
    bool ok;
  } cases[] = {
      {"*..*", "cp %s 'PRINTED'", true},
      {"*..*", "false %s", false},
      {nullptr, "cp %s 'PRINTED'", true},
  };
  for (const Case &c : cases) {
    std::string cmd = c.cmd;
    size_t at = cmd.find("PRINTED");
    // The real path is only known at run time and replaces the seven characters of "PRINTED"
    // inside the quotes of the template.
    if (at != std::string::npos) cmd.replace(at, 7, printed);
    SaveData sd = save_allocSaveData();
    sd->src_fn = XtNewString(src.c_str());
    sd->pagelist = c.pagelist ? XtNewString(c.pagelist) : nullptr;
    sd->print_cmd = XtNewString(cmd.c_str());
    // With a page list both flags are set, and no destination name is given here: the selected
    // pages pass through a copy on their way to the printer. "*..*" prints pages 1 and 4, so p4
    // becomes the second page.
    sd->save_to_file = c.pagelist != nullptr;
    sd->save_to_printer = 1;
    std::string e = take(save_saveFile(sd));
    if (c.ok) {
      EXPECT_EQ(e, "<null>") << cmd;
      std::string got = readFile(printed);
      if (c.pagelist) {
        EXPECT_EQ(got.find("p2 "), std::string::npos) << cmd;
        EXPECT_NE(got.find("%%Page: p4 2\n"), std::string::npos) << cmd;
      } else {
        EXPECT_EQ(got, text);
      }
    } else {
      EXPECT_EQ(e.compare(0, 15, "Printing via\n '"), 0) << e;
      EXPECT_NE(e.find("'\nfailed."), std::string::npos) << e;
    }
    // Must hold after the failing command too, not only after a successful print.
    EXPECT_TRUE(listDir(scratch).empty()) << cmd;
    // Otherwise the next case could read what an earlier command printed.
    unlink(printed.c_str());
  }
  EXPECT_EQ(readFile(src), text);
}

}  // namespace
