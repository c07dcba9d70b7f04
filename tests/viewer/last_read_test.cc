/*
 * last_read_test.cc: the list of where documents were left, without a
 * display: names of any bytes survive the file, the list keeps the newest
 * 1,000, a changed file is not recognised, and a damaged or unreadable
 * list is reported once and read as empty.
 */
#include "support/xserver.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/viewer_support.h"
#include "viewer/last_read.h"

namespace {

// What a call writes to its error stream.
class ErrText {
 public:
  ErrText() : f_(open_memstream(&buf_, &len_)) {}
  ~ErrText() {
    if (f_) fclose(f_);
    free(buf_);
  }
  FILE *stream() { return f_; }
  std::string text() {
    fflush(f_);
    return std::string(buf_, len_);
  }

 private:
  char *buf_ = nullptr;
  size_t len_ = 0;
  FILE *f_;
};

int lines(const std::string &s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

LastReadEntry entry(const std::string &path, int page, long long size = 100) {
  LastReadEntry e;
  e.path = path;
  e.size = size;
  e.mtime_sec = 1700000000 + page;
  e.mtime_nsec = 123456789;
  e.view.page = page;
  e.view.scale = page % 2 ? 1414000 : -2000000;
  e.view.ascale = 1224745;
  e.view.orientation = 1 + page % 4;
  e.view.orientation_auto = page % 3 == 0;
  return e;
}

void expectSame(const LastReadEntry &a, const LastReadEntry &b) {
  EXPECT_EQ(a.path, b.path);
  EXPECT_EQ(a.size, b.size);
  EXPECT_EQ(a.mtime_sec, b.mtime_sec);
  EXPECT_EQ(a.mtime_nsec, b.mtime_nsec);
  EXPECT_EQ(a.view.page, b.view.page);
  EXPECT_EQ(a.view.scale, b.view.scale);
  EXPECT_EQ(a.view.ascale, b.view.ascale);
  EXPECT_EQ(a.view.orientation, b.view.orientation);
  EXPECT_EQ(a.view.orientation_auto, b.view.orientation_auto);
}

class LastRead : public ::testing::Test {
 protected:
  void SetUp() override { dir = makeTestDir("lastread"); }
  void TearDown() override { removeTree(dir); }
  std::string dir;
};

TEST(LastReadName, StateDirectoryFromTheEnvironment) {
  struct Case {
    const char *xdg, *home, *want;
  } cases[] = {
      {"/x/state", "/home/u", "/x/state/zq/last-read"},
      {"relative", "/home/u", "/home/u/.local/state/zq/last-read"},
      {"", "/home/u", "/home/u/.local/state/zq/last-read"},
      {nullptr, "/home/u", "/home/u/.local/state/zq/last-read"},
      {nullptr, "relative", ""},
      {nullptr, nullptr, ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(last_read_stateFile(c.xdg, c.home), c.want)
        << (c.xdg ? c.xdg : "(null)") << " " << (c.home ? c.home : "(null)");
}

// Names with blanks, newlines, backslashes, escapes written literally and
// every byte value come back exactly, each entry on one line; the file
// and the directories made for it are private, and no temporary file is
// left beside it.
TEST_F(LastRead, OddNamesSurviveTheFile) {
  std::string every = "/";
  for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
  const std::vector<std::string> names = {
      "/plain.ps", "/with blank.pdf", "/new\nline.ps", "/two\n\nlines\n",
      "/back\\slash", "/literal\\x41", "/# zq last-read 1", "/t\tab\r",
      "/\xc3\xa9t\xc3\xa9.ps.gz", "/-", every};
  std::vector<LastReadEntry> entries;
  for (size_t i = 0; i < names.size(); ++i) entries.push_back(entry(names[i], static_cast<int>(i)));
  entries[1].mtime_sec = -5;  // before 1970
  entries[2].size = 9000000000LL;

  const std::string file = dir + "/state/deeper/zq/last-read";
  ErrText err;
  ASSERT_TRUE(last_read_store(file, entries, "zq", err.stream()));
  EXPECT_EQ(err.text(), "");
  const std::string text = readFile(file);
  EXPECT_EQ(lines(text), static_cast<int>(names.size()) + 1) << text;
  for (char c : text) EXPECT_TRUE(c == '\n' || (c >= ' ' && c < 0x7f)) << static_cast<int>(c);

  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  for (const char *d : {"/state", "/state/deeper", "/state/deeper/zq"}) {
    ASSERT_EQ(stat((dir + d).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << d;
  }
  EXPECT_EQ(viewer_support::listDir(dir + "/state/deeper/zq"), std::vector<std::string>{"last-read"});

  std::vector<LastReadEntry> back;
  ASSERT_EQ(last_read_load(file, &back, "zq", err.stream()), LAST_READ_OK);
  EXPECT_EQ(err.text(), "");
  ASSERT_EQ(back.size(), entries.size());
  for (size_t i = 0; i < back.size(); ++i) expectSame(back[i], entries[i]);

  // A second store replaces the file whole.
  entries.resize(1);
  ASSERT_TRUE(last_read_store(file, entries, "zq", err.stream()));
  ASSERT_EQ(last_read_load(file, &back, "zq", err.stream()), LAST_READ_OK);
  ASSERT_EQ(back.size(), 1u);
  expectSame(back[0], entries[0]);
  EXPECT_EQ(viewer_support::listDir(dir + "/state/deeper/zq").size(), 1u);
}

// The newest entry comes first and replaces an older one of the same
// file; beyond 1,000 the oldest go, also for a file that holds more.
TEST_F(LastRead, KeepsTheNewestThousand) {
  std::vector<LastReadEntry> entries;
  for (int i = 0; i < 1005; ++i) last_read_put(&entries, entry("/doc" + std::to_string(i), i));
  ASSERT_EQ(entries.size(), 1000u);
  EXPECT_EQ(entries.front().path, "/doc1004");
  EXPECT_EQ(entries.back().path, "/doc5");

  last_read_put(&entries, entry("/doc500", 7));
  ASSERT_EQ(entries.size(), 1000u);
  EXPECT_EQ(entries[0].path, "/doc500");
  EXPECT_EQ(entries[0].view.page, 7);
  EXPECT_EQ(entries[1].path, "/doc1004");
  int seen = 0;
  for (const LastReadEntry &e : entries) seen += e.path == "/doc500";
  EXPECT_EQ(seen, 1);

  const std::string file = dir + "/last-read";
  ASSERT_TRUE(last_read_store(file, entries, "zq", nullptr));
  std::vector<LastReadEntry> back;
  ASSERT_EQ(last_read_load(file, &back, "zq", nullptr), LAST_READ_OK);
  ASSERT_EQ(back.size(), 1000u);
  EXPECT_EQ(back[0].path, "/doc500");
  EXPECT_EQ(back[999].path, "/doc5");

  // A list written by someone else with more lines and a repeated name:
  // the first of each name counts, and 1,000 at most.
  std::vector<LastReadEntry> more(entries);
  for (int i = 0; i < 20; ++i) more.push_back(entry("/extra" + std::to_string(i), i));
  std::string text = last_read_format(more);  // writes 1,000 only
  auto lineOf = [](const LastReadEntry &e) {
    std::string t = last_read_format({e});
    return t.substr(t.find('\n') + 1);
  };
  text += lineOf(entry("/doc500", 9));
  for (int i = 0; i < 20; ++i) text += lineOf(entry("/extra" + std::to_string(i), i));
  ASSERT_TRUE(last_read_parse(text, &back));
  ASSERT_EQ(back.size(), 1000u);
  EXPECT_EQ(back[0].path, "/doc500");
  EXPECT_EQ(back[0].view.page, 7);
}

// Only the same file counts: the same name with another size or time
// gives nothing.
TEST(LastReadFind, SizeAndTimeMustMatch) {
  std::vector<LastReadEntry> entries = {entry("/a.ps", 4, 1000), entry("/b.ps", 2, 50)};
  const LastReadEntry &a = entries[0];
  ASSERT_NE(last_read_find(entries, "/a.ps", 1000, a.mtime_sec, a.mtime_nsec), nullptr);
  EXPECT_EQ(last_read_find(entries, "/a.ps", 1000, a.mtime_sec, a.mtime_nsec)->view.page, 4);
  EXPECT_EQ(last_read_find(entries, "/a.ps", 1001, a.mtime_sec, a.mtime_nsec), nullptr);
  EXPECT_EQ(last_read_find(entries, "/a.ps", 1000, a.mtime_sec + 1, a.mtime_nsec), nullptr);
  EXPECT_EQ(last_read_find(entries, "/a.ps", 1000, a.mtime_sec, a.mtime_nsec + 1), nullptr);
  EXPECT_EQ(last_read_find(entries, "/c.ps", 1000, a.mtime_sec, a.mtime_nsec), nullptr);
  EXPECT_EQ(last_read_find(entries, "/a.ps/", 1000, a.mtime_sec, a.mtime_nsec), nullptr);
}

// A damaged list is reported in one line naming it and read as empty; a
// missing one is empty without a word; one that cannot be read is
// reported, and a list that cannot be written leaves no trace.
TEST_F(LastRead, DamagedOrUnreadableListIsIgnored) {
  const std::string good = "1700000000 0 10 3 1000000 1000000 1 0 /x.ps\n";
  const std::vector<std::string> damaged = {
      "",
      "garbage\n",
      "# zq last-read 1",                                   // no end of line
      "# zq last-read 2\n" + good,                          // another format
      "# zq last-read 1\n" + good.substr(0, good.size() - 1),  // cut short
      "# zq last-read 1\n1700000000 0 10 3 1000000 1000000 5 0 /x.ps\n",  // orientation
      "# zq last-read 1\n1700000000 0 10 -1 1000000 1000000 1 0 /x.ps\n", // page
      "# zq last-read 1\n1700000000 0 10 3 1000000 1000000 1 2 /x.ps\n",  // auto flag
      "# zq last-read 1\n1700000000 0 10 3 1000000 1000000 1 0 x.ps\n",   // relative
      "# zq last-read 1\n1700000000 0 10 3 1000000 1000000 1 0 \n",       // no name
      "# zq last-read 1\n1700000000 0 10 3 1000000 1000000 1 0 /a b\n",   // raw blank
      "# zq last-read 1\n1700000000 0 10 3 1000000 1000000 1 0 /a\\x4\n", // short escape
      "# zq last-read 1\n1700000000 0 10 3 1000000 1000000 1 0 /a\\x41\n",// needless escape
      "# zq last-read 1\n1700000000 0 10 3 1000000 1000000 1 0 /a\\x00\n",// NUL
      "# zq last-read 1\n1700000000 0 10 3 1000000 1 0 /x.ps\n",          // a field short
      "# zq last-read 1\n1700000000 0 10 3x 1000000 1000000 1 0 /x.ps\n",
      "# zq last-read 1\n" + good + "\n",                                  // empty line
      "# zq last-read 1\n99999999999999999999 0 10 3 1000000 1000000 1 0 /x.ps\n",
  };
  const std::string file = dir + "/last-read";
  std::vector<LastReadEntry> back;
  for (const std::string &text : damaged) {
    writeFile(file, text);
    back = {entry("/stale", 1)};
    ErrText err;
    EXPECT_EQ(last_read_load(file, &back, "zq", err.stream()), LAST_READ_DAMAGED) << text;
    EXPECT_TRUE(back.empty()) << text;
    EXPECT_EQ(lines(err.text()), 1) << text;
    EXPECT_NE(err.text().find(file), std::string::npos) << err.text();
    EXPECT_EQ(err.text().rfind("zq: ", 0), 0u) << err.text();
  }
  {
    writeFile(file, "# zq last-read 1\n" + good);
    ErrText err;
    ASSERT_EQ(last_read_load(file, &back, "zq", err.stream()), LAST_READ_OK);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].view.page, 3);
    EXPECT_EQ(err.text(), "");
  }
  {
    ErrText err;
    EXPECT_EQ(last_read_load(dir + "/missing", &back, "zq", err.stream()), LAST_READ_OK);
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(err.text(), "");
  }
  {
    // A directory where the list should be cannot be read or replaced.
    const std::string d = dir + "/adir";
    mkdir(d.c_str(), 0700);
    ErrText err;
    EXPECT_EQ(last_read_load(d, &back, "zq", err.stream()), LAST_READ_UNREADABLE);
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(lines(err.text()), 1) << err.text();
    ErrText err2;
    EXPECT_FALSE(last_read_store(d, {entry("/a", 1)}, "zq", err2.stream()));
    EXPECT_EQ(lines(err2.text()), 1) << err2.text();
    EXPECT_EQ(viewer_support::listDir(d), std::vector<std::string>{});
    std::vector<std::string> left = viewer_support::listDir(dir);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"adir", "last-read"}));
  }
  {
    // A file where a directory should be.
    ErrText err;
    EXPECT_FALSE(last_read_store(file + "/zq/last-read", {entry("/a", 1)}, "zq", err.stream()));
    EXPECT_EQ(lines(err.text()), 1) << err.text();
  }
}

}  // namespace
