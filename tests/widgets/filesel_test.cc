// The display-free parts of the file selection widget: path buffers,
// filter patterns, directory reading, menu descriptions and the drag
// arithmetic of its lists.
#include <gtest/gtest.h>

#include "support/xserver.h"  // makeTestDir, removeTree, writeFile
#include "widgets/FileSel_list.h"
#include "widgets/FileSel_path.h"
#include "widgets/xaw.h"

#include <dirent.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Checks the file selection helpers as plain functions, with no widget or display: most tests run
// a table of inputs against expected results. Strings that the helpers allocate go through own,
// which copies and then frees them, so a caller must not use the pointer again. Directory lists
// are filled by the helpers, copied out with entries and released with FSDirFree. The drag tests
// feed one FSDragState a sequence of motions, so there each result depends on the calls before it.
std::string own(char *s)
{
  std::string r = s;
  XtFree(s);
  return r;
}

// The list must hold a null pointer after its last entry, so its array needs room for
// num_of_entries + 1 pointers.
std::vector<std::string> entries(const FSDir &d)
{
  std::vector<std::string> v;
  for (int i = 0; i < d.num_of_entries; i++) v.push_back(d.entry[i]);
  EXPECT_EQ(d.entry[d.num_of_entries], nullptr);
  return v;
}

class HomeGuard {
 public:
  explicit HomeGuard(const char *value)
  {
    const char *old = getenv("HOME");
    had_ = old != nullptr;
    // Copied because setenv may invalidate the pointer getenv returned. had_ keeps an unset HOME
    // apart from an empty one, so the destructor can restore either.
    if (had_) old_ = old;
    if (value)
      setenv("HOME", value, 1);
    else
      unsetenv("HOME");
  }
  ~HomeGuard()
  {
    if (had_)
      setenv("HOME", old_.c_str(), 1);
    else
      unsetenv("HOME");
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(FileSelPath, BuffersRefuseWhatDoesNotFit)
{
  char buf[FS_PATH_BUFSIZE];
  std::string fits(FS_PATH_MAXLEN, 'a');
  EXPECT_EQ(savestrcpy(buf, fits.c_str()), 1);
  EXPECT_EQ(strlen(buf), (size_t)FS_PATH_MAXLEN);
  EXPECT_EQ(savestrcpy(buf, (fits + "b").c_str()), 0);
  EXPECT_EQ(strlen(buf), (size_t)FS_PATH_MAXLEN);
  EXPECT_EQ(savestrcpy(buf, nullptr), 1);
  EXPECT_STREQ(buf, "");

  // 250 + 4 characters reach the limit of 254 exactly; one more is refused and the length stays
  // 254.
  savestrcpy(buf, std::string(250, 'x').c_str());
  EXPECT_EQ(savestrcat(buf, "1234"), 1);
  EXPECT_EQ(savestrcat(buf, "5"), 0);
  EXPECT_EQ(strlen(buf), (size_t)FS_PATH_MAXLEN);

  char dst[FS_PATH_BUFSIZE];
  EXPECT_EQ(CombineToPath(dst, "/etc/", "passwd"), 1);
  EXPECT_STREQ(dst, "/etc/passwd");
  EXPECT_EQ(CombineToPath(dst, std::string(200, 'd').c_str(), std::string(60, 'f').c_str()), 0);
}

TEST(FileSelPath, SeparatorAndSplit)
{
  struct {
    const char *in, *out;
  } sep[] = {{"", ""}, {"/usr", "/usr/"}, {"/usr/", "/usr/"}, {"a", "a/"}};
  for (auto &c : sep) {
    char buf[FS_PATH_BUFSIZE];
    strcpy(buf, c.in);
    appendDirEndSeparator(buf);
    EXPECT_STREQ(buf, c.out) << c.in;
  }
  char buf[FS_PATH_BUFSIZE];
  // 253 characters plus the slash make 254 and fit. A path already 254 long has no room, so it is
  // left without a slash.
  strcpy(buf, std::string(253, 'a').c_str());
  appendDirEndSeparator(buf);
  EXPECT_EQ(strlen(buf), 254u);
  strcpy(buf, std::string(254, 'a').c_str());
  appendDirEndSeparator(buf);
  EXPECT_EQ(strlen(buf), 254u);

  // The split falls after the last slash, which stays with the directory. A path without a slash
  // goes wholly into the directory part.
  struct {
    const char *path, *dir, *file;
  } split[] = {{"/etc/passwd", "/etc/", "passwd"},
               {"/etc/", "/etc/", ""},
               {"x.ps", "x.ps", ""},
               {"/", "/", ""},
               {"a/b/c", "a/b/", "c"}};
  for (auto &c : split) {
    char dir[FS_PATH_BUFSIZE], file[FS_PATH_BUFSIZE];
    SplitPath(c.path, dir, file);
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(file, c.file) << c.path;
  }
}

TEST(FileSelPath, OnlyALeadingTildeIsExpanded)
{
  HomeGuard home("/home/u");
  struct {
    const char *in, *out;
  } cases[] = {{"~/x.ps", "/home/u/x.ps"}, {"~", "/home/u"}, {"x.ps~", "x.ps~"},
               {"/a/~/b", "/a/~/b"},        {"", ""},         {"~~", "/home/u~"}};
  for (auto &c : cases) {
    char buf[FS_PATH_BUFSIZE];
    strcpy(buf, c.in);
    EXPECT_EQ(translateTildeInPath(buf), 1);
    EXPECT_STREQ(buf, c.out) << c.in;
  }
  char buf[FS_PATH_BUFSIZE];
  // The 252 characters fit as they stand, but replacing "~" by the 7 of "/home/u" makes 258. The
  // expansion is refused and the buffer keeps the original text.
  std::string longer = "~/" + std::string(250, 'n');
  strcpy(buf, longer.c_str());
  EXPECT_EQ(translateTildeInPath(buf), 0);
  EXPECT_EQ(longer, buf);

  // Destroyed before home, so HOME is first put back to /home/u and then to its value from before
  // the test.
  HomeGuard nohome(nullptr);
  strcpy(buf, "~/x");
  EXPECT_EQ(translateTildeInPath(buf), 1);
  EXPECT_STREQ(buf, "~/x");
}

TEST(FileSelFilter, PatternList)
{
  // The word "no" turns into "!" on the next word, so in "a no no b" the second "no" is itself the
  // pattern. A list that opens with a negation gets an empty first pattern, which accepts all
  // names for the exclusions to cut down.
  struct {
    const char *text, *list;
  } cases[] = {{"no .*", ",!.*"},
               {"*.ps *.pdf", "*.ps,*.pdf"},
               {"*.ps no .*", "*.ps,!.*"},
               {"no a* b*", ",!a*,b*"},
               {"*.ps \t\n  no   .*", "*.ps,!.*"},
               {"", ""},
               {"none", ",none"},
               {"a no no b", "a,!no,b"}};
  for (auto &c : cases) EXPECT_EQ(own(FSPatternList(c.text)), c.list) << c.text;
  EXPECT_EQ(own(FSPatternList(nullptr)), "");
}

TEST(FileSelFilter, Strwild)
{
  // Once "!" appears, later patterns exclude too: ",!a*,b*" rejects b1 but accepts c. Without the
  // leading empty pattern nothing is accepted, so "!a*,b*" rejects c. A * stops at the first fit
  // of what follows: in "acbc", "a*c" ends at the first c, "bc" is left over and the match fails.
  struct {
    const char *name, *patterns;
    int match;
  } cases[] = {
      {"profile", ",!.*", 1},   {".profile", ",!.*", 0}, {".cache", ",!.*", 0},
      {"a.ps", "*.ps", 1},      {"a.ps.ps", "*.ps", 0},  {"a.PS", "*.ps", 0},
      {"ab", "ab*b", 1},        {"abcb", "ab*b", 0},     {"a1", ",!a*,b*", 0},
      {"b1", ",!a*,b*", 0},     {"c", ",!a*,b*", 1},     {"c", "!a*,b*", 0},
      {"b", "!a*,b*", 0},       {"x", "", 1},            {"x", "x", 1},
      {"xy", "x", 0},           {"y", "x", 0},           {"abc", "a*b*c", 1},
      {"acbc", "a*c", 0},       {"a", "a*", 1},          {"xaxb", "*x*", 1},
      {"q", "*.ps,*.pdf", 0},   {"q.pdf", "*.ps,*.pdf", 1}, {"a.ps", "*.ps,!.*", 1},
      {".a.ps", "*.ps,!.*", 0}, {"anything", "*", 1},    {"", "*", 1},
      {"", "a", 0},
  };
  for (auto &c : cases)
    EXPECT_EQ(strwild(c.name, c.patterns), c.match) << c.name << " ~ " << c.patterns;
  EXPECT_EQ(strwild(nullptr, "*"), 0);
  EXPECT_EQ(strwild("a", nullptr), 1);
}

TEST(FileSelDir, ClassifiesOddNames)
{
  std::string dir = makeTestDir("filesel");
  const std::vector<std::string> files = {"a.ps",  "b c.ps",   "it's.ps", "new\nline.ps",
                                          "-dash", "\xff\xfe.ps", ".profile", "a.PS"};
  for (auto &f : files) writeFile(dir + "/" + f, "x");
  mkdir((dir + "/sub dir").c_str(), 0755);
  mkdir((dir + "/.cache").c_str(), 0755);
  mkdir((dir + "/-d").c_str(), 0755);
  // One link leads to a directory and is listed with the directories; the other has no target and
  // is listed with the files.
  symlink("sub dir", (dir + "/link").c_str());
  symlink("missing", (dir + "/dangling").c_str());

  struct {
    const char *filter;
    std::vector<std::string> cur;
  } cases[] = {
      {nullptr,
       {"-dash", ".cache", ".profile", "a.PS", "a.ps", "b c.ps", "dangling", "it's.ps",
        "new\nline.ps", "\xff\xfe.ps"}},
      {"no .*",
       {"-dash", "a.PS", "a.ps", "b c.ps", "dangling", "it's.ps", "new\nline.ps", "\xff\xfe.ps"}},
      {"*.ps no .*", {"a.ps", "b c.ps", "it's.ps", "new\nline.ps", "\xff\xfe.ps"}},
  };
  for (auto &c : cases) {
    DIR *d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr);
    FSDir sub, cur;
    int sub_alloc = 2, cur_alloc = 2;  // small, so the arrays must grow
    FSDirInit(&sub, sub_alloc);
    FSDirInit(&cur, cur_alloc);
    char *patterns = c.filter ? FSPatternList(c.filter) : nullptr;
    FSReadDirectory(d, patterns, &sub, &sub_alloc, &cur, &cur_alloc);
    closedir(d);
    XtFree(patterns);
    // The filter does not touch directories, so this list is the same in each case. It keeps ".."
    // but not ".", and the hidden directory .cache goes to the other list, where "no .*" removes
    // it.
    EXPECT_EQ(entries(sub), (std::vector<std::string>{"-d", "..", "link", "sub dir"}));
    EXPECT_EQ(entries(cur), c.cur) << (c.filter ? c.filter : "(none)");
    FSDirFree(&sub);
    FSDirFree(&cur);
  }
  removeTree(dir);
}

TEST(FileSelDir, PathComponents)
{
  struct {
    const char *dir;
    std::vector<std::string> top;
  } cases[] = {{"/", {"/"}}, {"/usr/local/", {"/", "usr", "local"}}, {"/a b/c\nd/", {"/", "a b", "c\nd"}}};
  for (auto &c : cases) {
    FSDir top;
    int alloc = 1;
    FSDirInit(&top, alloc);
    // Must be gone afterwards: FSPathComponents replaces the old contents instead of adding to
    // them.
    FSDirAdd(&top, &alloc, "stale");
    FSPathComponents(c.dir, &top, &alloc);
    EXPECT_EQ(entries(top), c.top) << c.dir;
    FSDirFree(&top);
  }
}

TEST(FileSelText, MenuDescriptionAndDisplay)
{
  // Each line is trimmed and blank lines vanish. A run of blanks inside a line shrinks to its
  // first character, which is why "a\t \tb" keeps a tab.
  struct {
    const char *in, *out;
  } menus[] = {{"  Home \n\n  /tmp  ", "Home\n/tmp"},
               {"None\nno .*", "None\nno .*"},
               {"a \t b\n", "a b"},
               {"a\t \tb", "a\tb"},
               {"   \n\t ", ""},
               {"", ""}};
  for (auto &c : menus) EXPECT_EQ(own(FSNormalizeMenu(c.in)), c.out) << c.in;
  EXPECT_EQ(own(FSNormalizeMenu(nullptr)), "");

  EXPECT_EQ(own(FSDisplayName("new\nline")), "new\\nline");
  EXPECT_EQ(own(FSDisplayName("t\tr\r\x01\x7f")), "t\\tr\\r\\001\\177");
  EXPECT_EQ(own(FSDisplayName("plain \xff.ps")), "plain \xff.ps");

  FSDir d;
  int alloc = 4;
  FSDirInit(&d, alloc);
  char *label, *marks;
  FSListText(&d, &label, &marks);
  EXPECT_EQ(own(label), "");
  EXPECT_EQ(own(marks), "");
  FSDirAdd(&d, &alloc, "a");
  FSDirAdd(&d, &alloc, "b\nc");
  // The newline inside "b\nc" is escaped, so the label has one line per entry; marks has one space
  // per entry.
  FSListText(&d, &label, &marks);
  EXPECT_EQ(own(label), "a\nb\\nc\n");
  EXPECT_EQ(own(marks), "  ");
  FSDirFree(&d);
}

TEST(FileSelDrag, Factors)
{
  // The first factor is held to 0 to 100 and the second to 0 to 200. Missing text gives 1 and 0,
  // and "nan" gives 0 for both.
  struct {
    const char *p, *a;
    double prop, absf;
  } cases[] = {{nullptr, nullptr, 1.0, 0.0}, {"0", "2.0", 0.0, 2.0},   {"250", "-3", 100.0, 0.0},
               {"-1", "500", 0.0, 200.0},     {"0.5", nullptr, 0.5, 0.0}, {"nan", "nan", 0.0, 0.0}};
  for (auto &c : cases) {
    double prop, absf;
    FSDragFactors(c.p, c.a, &prop, &absf);
    EXPECT_DOUBLE_EQ(prop, c.prop);
    EXPECT_DOUBLE_EQ(absf, c.absf);
  }
}

// A 100 x 100 clip over a 300 x 1000 child at x 0.
FSDragGeometry geometry() { return FSDragGeometry{0, 0, 300, 1000, 100, 100}; }

TEST(FileSelDrag, ClickThresholdAndSpeed)
{
  FSDragState s;
  FSDragMove m;
  FSDragGeometry g = geometry();

  FSDragStart(&s, 500, 500, 1000, 3);
  FSDragMotion(&s, 501, 501, 1010, 1.0, 0.0, 0, &g, 3, &m);
  EXPECT_EQ(s.scrolling, 0);  // one pixel each way is still a click
  EXPECT_TRUE(m.move_clip);   // but it moves the list already
  EXPECT_EQ(m.clip_x, -3);    // 1 px x 300/100 against the pointer
  EXPECT_TRUE(m.move_list);
  EXPECT_EQ(m.list_start, 3);
  EXPECT_EQ(m.list_ydiff, 10);  // 1 px down x 1000/100: later entries

  // Now 2 pixels from the start in x, which is enough to turn the click into a drag.
  FSDragMotion(&s, 502, 500, 1020, 1.0, 0.0, 0, &g, 4, &m);
  EXPECT_EQ(s.scrolling, 1);

  // Buttons 2 and 3: twice the pointer's speed, no proportion.
  FSDragStart(&s, 0, 0, 0, 0);
  FSDragMotion(&s, 4, 6, 10, 0.0, 2.0, 0, &g, 0, &m);
  EXPECT_EQ(m.clip_x, -8);
  EXPECT_EQ(m.list_ydiff, 12);
  // Reverse scrolling follows the pointer.
  FSDragStart(&s, 0, 0, 0, 0);
  FSDragMotion(&s, 4, 6, 10, 0.0, 2.0, 1, &g, 0, &m);
  EXPECT_EQ(m.clip_x, 8);
  EXPECT_EQ(m.list_ydiff, -12);
}

TEST(FileSelDrag, HistoryRestartsAndSameStepDoesNotRepeat)
{
  FSDragState s;
  FSDragMove m;
  FSDragGeometry g = geometry();
  FSDragStart(&s, 0, 0, 0, 0);
  // Steady movement of 2 px per event: the speed stays 2, so the
  // vertical step stays the same and the list scrolls only once.
  FSDragMotion(&s, 0, 2, 10, 0.0, 1.0, 0, &g, 0, &m);
  EXPECT_TRUE(m.move_list);
  EXPECT_EQ(m.list_ydiff, 2);
  // The speed is averaged over the history: (4 - 0) / 2 events is 2, the same as the step before.
  FSDragMotion(&s, 3, 4, 20, 0.0, 1.0, 0, &g, 1, &m);
  EXPECT_FALSE(m.move_list);
  EXPECT_TRUE(m.move_clip);  // horizontal movement is applied each time
  EXPECT_EQ(m.clip_x, -1);   // (3 - 0) / 2

  // A reversal restarts the history at the last position (4).
  FSDragMotion(&s, 3, 1, 30, 0.0, 1.0, 0, &g, 1, &m);
  EXPECT_EQ(s.posy[0], 4);
  EXPECT_EQ(s.posiy, 1);
  EXPECT_EQ(m.list_ydiff, -3);

  // A pause of more than 200 ms does too.
  FSDragMotion(&s, 3, 0, 231, 0.0, 1.0, 0, &g, 1, &m);
  // 231 - 30 is 201 ms, so the last position, 1, becomes the new anchor.
  EXPECT_EQ(s.posy[0], 1);
  EXPECT_EQ(s.posiy, 1);

  // At most ten positions after the anchor.
  FSDragStart(&s, 0, 0, 0, 0);
  // The start and 12 motions give 13 positions, 0 to 120. Eleven are kept, so 0 and 10 drop out
  // and 20 becomes the anchor.
  for (int i = 1; i <= 12; i++) FSDragMotion(&s, 0, i * 10, (unsigned long)i, 0.0, 1.0, 0, &g, 0, &m);
  EXPECT_EQ(s.posiy, 10);
  EXPECT_EQ(s.posy[0], 20);
  EXPECT_EQ(s.posy[10], 120);

  // Nothing happens without a drag or with a clip of no size.
  FSDragStop(&s);
  FSDragMotion(&s, 0, 500, 100, 1.0, 0.0, 0, &g, 0, &m);
  EXPECT_FALSE(m.move_clip);
  FSDragStart(&s, 0, 0, 0, 0);
  g.cliph = 0;
  FSDragMotion(&s, 0, 50, 10, 1.0, 0.0, 0, &g, 0, &m);
  EXPECT_FALSE(m.move_clip);
  // The 50 pixels still count as a drag, even though a clip of height 0 allows no movement.
  EXPECT_EQ(s.scrolling, 1);
}

TEST(FileSelDrag, PageScrollbarAndThumb)
{
  // A page is the height less 20, so 300 gives 280; a height of 10 is too small for that and is
  // used whole. Equal third and fourth arguments step backwards.
  EXPECT_EQ(FSPageStep(0, 300, 100, 150), 280);
  EXPECT_EQ(FSPageStep(0, 300, 200, 150), -280);
  EXPECT_EQ(FSPageStep(0, 300, 150, 150), -280);
  EXPECT_EQ(FSPageStep(0, 10, 0, 5), 10);

  // A step longer than 14 is shortened by 14 in either direction; one of 14 or less is kept.
  EXPECT_EQ(FSScrollbarStep(200, 14), 186);
  EXPECT_EQ(FSScrollbarStep(-200, 14), -186);
  EXPECT_EQ(FSScrollbarStep(10, 14), 10);
  EXPECT_EQ(FSScrollbarStep(-14, 14), -14);

  // Rounded to the nearest entry: 31 x 0.5 is 15.5 and gives 16, 10 x 0.44 is 4.4 and gives 4.
  EXPECT_EQ(FSThumbEntry(31, 0.5f), 16);
  EXPECT_EQ(FSThumbEntry(10, 0.0f), 0);
  EXPECT_EQ(FSThumbEntry(10, 0.44f), 4);
}

}  // namespace
