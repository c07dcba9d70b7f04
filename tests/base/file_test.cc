// File name services, temporary files, the safe working directory and the
// text of open failures.
#include "support/xserver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/file.h"

namespace {

// Exercises file name handling, tilde expansion, usefulness checks, temporary files, removal of
// the safe working directory and the text of open failures. Name tests mostly run tables of cases
// and print the input when one fails. Heap strings handed out by the tested code pass through one
// helper that copies and frees them. A guard object restores HOME, and a fixture redirects the
// scratch directory to a test directory for the temporary file tests.
std::string take(char *s) {
  // Null becomes readable text, as a std::string cannot be built from a null pointer; free accepts
  // null.
  std::string r = s ? s : "(null)";
  free(s);
  return r;
}

// Sets or unsets HOME for one test and puts it back afterwards.
class HomeGuard {
 public:
  explicit HomeGuard(const char *value) {
    const char *old = getenv("HOME");
    // An unset HOME is told apart from an empty one, so the destructor can bring back either.
    had_ = old != nullptr;
    // Copied before the change below, because setenv may invalidate the pointer getenv returned.
    if (had_) old_ = old;
    if (value)
      setenv("HOME", value, 1);
    else
      unsetenv("HOME");
  }
  ~HomeGuard() {
    if (had_)
      setenv("HOME", old_.c_str(), 1);
    else
      unsetenv("HOME");
  }

 private:
  bool had_;
  std::string old_;
};

TEST(FileNames, DirectoryPartAndLastComponent) {
  // A path without a slash comes back whole as its directory part: "c.ps" gives "c.ps", not an
  // empty string.
  struct Case {
    const char *path, *dir, *last;
  } cases[] = {
      {"/a/b/c.ps", "/a/b/", "c.ps"},
      {"c.ps", "c.ps", "c.ps"},
      {"/", "/", ""},
      {"dir/", "dir/", ""},
      {"", "", ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(take(file_getDirOfPath(c.path)), c.dir) << c.path;
    EXPECT_STREQ(file_locateFilename(c.path), c.last) << c.path;
  }
  EXPECT_EQ(file_getDirOfPath(nullptr), nullptr);
  EXPECT_EQ(file_locateFilename((const char *)nullptr), nullptr);
}

TEST(FileNames, TildeExpandsOnlyForTheOwnHome) {
  HomeGuard home("/home/u");
  struct Case {
    const char *in, *out;
    // The limit passed to the function, not the true buffer size, so small limits can be tried in
    // a 256 byte buffer.
    int size;
  } cases[] = {
      {"~", "/home/u", 256},
      {"~/x.ps", "/home/u/x.ps", 256},
      {"~user/x", "~user/x", 256},
      {"a/~/x", "a/~/x", 256},
      // "/home/u/x" is 9 characters: it must be shorter than size - 1.
      {"~/x", "~/x", 10},
      {"~/x", "/home/u/x", 11},
  };
  for (const auto &c : cases) {
    char buf[256];
    // The function edits its argument in place, so it needs a writable copy of the literal.
    strcpy(buf, c.in);
    EXPECT_EQ(file_translateTildeInPath(buf, c.size), buf);
    EXPECT_STREQ(buf, c.out) << c.in << " size " << c.size;
  }
}

TEST(FileNames, TildeStaysWithoutHome) {
  HomeGuard home(nullptr);
  char buf[256] = "~/x";
  file_translateTildeInPath(buf, sizeof buf);
  EXPECT_STREQ(buf, "~/x");
}

TEST(FileNames, DirectoryAndUsefulnessTests) {
  std::string dir = makeTestDir("file");
  writeFile(dir + "/empty", "");
  writeFile(dir + "/doc.ps", "%!PS\n");

  EXPECT_EQ(file_fileIsDir((dir + "/").c_str()), 1);
  EXPECT_EQ(file_fileIsDir(dir.c_str()), 1);
  // Unlike the missing name below, this path with a blank after its last slash counts as a
  // directory although it does not exist.
  EXPECT_EQ(file_fileIsDir("/nonexistent/ name"), 1);
  EXPECT_EQ(file_fileIsDir((dir + "/doc.ps").c_str()), 0);
  EXPECT_EQ(file_fileIsDir((dir + "/missing").c_str()), 0);
  EXPECT_EQ(file_fileIsDir(nullptr), 0);

  // Cleared before each call so that the value checked cannot be left over from an earlier one.
  errno = 0;
  EXPECT_EQ(file_fileIsNotUseful((dir + "/empty").c_str()), 1);
  EXPECT_EQ(errno, ENODATA);
  errno = 0;
  EXPECT_EQ(file_fileIsNotUseful(dir.c_str()), 1);
  EXPECT_EQ(errno, EISDIR);
  errno = 0;
  EXPECT_EQ(file_fileIsNotUseful((dir + "/missing").c_str()), 1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(file_fileIsNotUseful(nullptr), 1);
  EXPECT_EQ(file_fileIsNotUseful((dir + "/doc.ps").c_str()), 0);
  removeTree(dir);
}

TEST(FileNames, PresentedNames) {
  // Packing suffixes go whatever their case, "ps2" and "pdfa" shrink to the plain suffix, and a
  // name that is nothing but a suffix stays whole.
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"paper.ps.gz", "paper.ps"},   {"Paper.PDF", "Paper.PDF"},
      {"paper.ps2", "paper.ps"},     {"paper.zip", "paper"},
      {"paper.Z", "paper"},          {"paper.bz2", "paper"},
      {"PAPER.PS.GZ", "PAPER.PS"},   {"paper.pdfa", "paper.pdf"},
      {"paper.txt", "paper.txt"},    {"paper", "paper"},
      {".gz", ".gz"},                {"/d/.gz", "/d/.gz"},
      // A period in a directory is not the document's suffix.
      {"/home/u/.zq-docs/paper", "/home/u/.zq-docs/paper"},
      {"/a.gz/paper.ps.gz", "/a.gz/paper.ps"},
  };
  for (const auto &c : cases) {
    char buf[256];
    strcpy(buf, c.in);
    EXPECT_EQ(file_getUsefulName(buf), buf);
    EXPECT_STREQ(buf, c.out) << c.in;
  }
  // Only a final ".pdf" in either case is replaced, and here a bare ".pdf" is converted too.
  struct Case pdf[] = {{"A.PDF", "A.ps"}, {"a.pdf", "a.ps"}, {"a.pdf.gz", "a.pdf.gz"},
                       {"pdf", "pdf"},    {".pdf", ".ps"}};
  for (const auto &c : pdf) {
    char buf[256];
    strcpy(buf, c.in);
    EXPECT_STREQ(file_pdfname2psname(buf), c.out) << c.in;
  }
}

class TmpFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = makeTestDir("tmpfile");
    scratch = dir + "/";
    saved = zq_scratch_dir;
    // The global holds a bare pointer into `scratch`, so that string must not change until
    // TearDown puts the saved pointer back.
    zq_scratch_dir = scratch.c_str();
  }
  void TearDown() override {
    zq_scratch_dir = saved;
    removeTree(dir);
  }
  // The name made for the arguments, with its random tail checked and cut.
  std::string made(const char *base_dir, const char *base_name) {
    int fd = -1;
    char *name = file_getTmpFilename(base_dir, base_name, &fd);
    if (!name) return "(null)";
    std::string n = take(name);
    struct stat st;
    EXPECT_EQ(fstat(fd, &st), 0);
    // Only the owner may read and write the new file.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << n;
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(stat(n.c_str(), &st), 0) << n;
    close(fd);
    unlink(n.c_str());
    // The tail is 7 characters, a period and six more, and the name must be longer than that.
    EXPECT_GT(n.size(), 7u);
    EXPECT_EQ(n[n.size() - 7], '.') << n;
    return n.substr(0, n.size() - 7);
  }
  std::string dir, scratch;
  const char *saved;
};

TEST_F(TmpFileTest, NamesFromDirectoryAndBase) {
  // The parts are "zq_", base, underscore and extension. README has no extension and so ends in
  // the underscore; a null name leaves both parts empty.
  EXPECT_EQ(made(nullptr, "paper.ps"), dir + "/zq_paper_ps");
  EXPECT_EQ(made(nullptr, nullptr), dir + "/zq__");
  EXPECT_EQ(made(nullptr, "/some/where/README"), dir + "/zq_README_");
  std::string opts = dir + "/.zq";
  // The directory comes from the first argument. In ".zq" the base is empty and "zq" is the
  // extension, hence the two underscores.
  EXPECT_EQ(made(opts.c_str(), opts.c_str()), dir + "/zq__zq");
  // Base and extension are cut to 23 characters together, the extension
  // first to 11.
  EXPECT_EQ(made(nullptr, "abcdefghijklmnopqrstuvwxyz.0123456789abcdef"),
            dir + "/zq_abcdefghijkl_0123456789a");
  // A short base does not lend its unused room to the extension, which is still cut to 11.
  EXPECT_EQ(made(nullptr, "ab.0123456789abcdefghijkl"), dir + "/zq_ab_0123456789a");
  // A document's name never brings quotes, blanks or control characters.
  EXPECT_EQ(made(nullptr, "it's a \"doc\"\n;$(x).p s"), dir + "/zq_it_s_a__doc_____x__p_s");
}

TEST_F(TmpFileTest, FailuresGiveNull) {
  std::string missing = dir + "/missing/x";
  EXPECT_EQ(file_getTmpFilename(missing.c_str(), "a.ps", nullptr), nullptr);
  std::string longdir = dir + "/" + std::string(250, 'd') + "/x";
  EXPECT_EQ(file_getTmpFilename(longdir.c_str(), "a.ps", nullptr), nullptr);
  // The long directory is never created, yet the error wanted is the one for length, not ENOENT.
  EXPECT_EQ(errno, ENAMETOOLONG);
}

TEST_F(TmpFileTest, UmaskIsRestoredAndNoDescriptorLeaks) {
  mode_t before = umask(022);
  char *name = file_getTmpFilename(nullptr, "a.ps", nullptr);
  ASSERT_NE(name, nullptr);
  // umask can be read only by setting it: this call puts the old mask back and returns the one in
  // force, which must still be 022.
  EXPECT_EQ(umask(before), 022u);
  // The file was closed: the lowest free descriptor is still the same.
  int probe = dup(0);
  // dup takes the lowest free descriptor; closing it makes that number the next to be handed out,
  // which the second call should receive.
  close(probe);
  int fd = -1;
  char *name2 = file_getTmpFilename(nullptr, "a.ps", &fd);
  ASSERT_NE(name2, nullptr);
  EXPECT_EQ(fd, probe);
  close(fd);
  unlink(name);
  unlink(name2);
  free(name);
  free(name2);
}

TEST(SafeWorkdir, RemovedOnlyWhenCreatedHere) {
  std::string parent = makeTestDir("safe");
  std::string wd = parent + "/zq-safe-workdir";
  ASSERT_EQ(mkdir(wd.c_str(), 0700), 0);
  const char *saved = zq_safe_gs_workdir;
  zq_safe_gs_workdir = wd.c_str();

  // With the flag at 0 the directory counts as someone else's and must survive.
  zq_safe_gs_tempdir = 0;
  clean_safe_tempdir();
  struct stat st;
  EXPECT_EQ(stat(wd.c_str(), &st), 0);

  char cwd[4096];
  // Noted so that the test can return here at its end, whatever the clean-up does to the current
  // directory.
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  zq_safe_gs_tempdir = 1;
  clean_safe_tempdir();
  EXPECT_NE(stat(wd.c_str(), &st), 0);
  // With the flag back at 0, the next call falls under the first case and removes nothing.
  EXPECT_EQ(zq_safe_gs_tempdir, 0);
  clean_safe_tempdir();  // a second exit path does no harm
  ASSERT_EQ(chdir(cwd), 0);

  zq_safe_gs_workdir = saved;
  removeTree(parent);
}

TEST(OpenFailError, MessageWindowTextAndStandardError) {
  // With 0 as the last argument the text is returned as a heap string; with 1 it goes to standard
  // error in a different form and null is returned.
  EXPECT_EQ(take(open_fail_error(ENOENT, "Cannot open file", "/x.ps", 0)),
            "Cannot open file /x.ps: No such file or directory");
  testing::internal::CaptureStderr();
  EXPECT_EQ(open_fail_error(EACCES, "Cannot open file", "/x.ps", 1), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "zq: Cannot open file /x.ps (Permission denied)\n");
}

}  // namespace
