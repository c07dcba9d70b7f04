// zq-update-userconfig on fixture files: what it removes, keeps and
// reports, the backup it leaves, and that its result passes zq's version
// check with every setting the program knows intact.
#include "support/xserver.h"

#include <X11/Xresource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/class_resources.h"
#include "settings/main_resources.h"
#include "settings/resource.h"
#include "base/version.h"

namespace {

std::string tool() { return std::string(ZQ_BIN_DIR) + "/zq-update-userconfig"; }

std::string fixture(const std::string &name) {
  return readFile(std::string(ZQ_SOURCE_DIR) + "/tests/program/userconfig/" + name);
}

std::string replaceAll(std::string s, const std::string &from, const std::string &to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
  return s;
}

bool exists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

mode_t modeOf(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The value zq would read for `name` (instance "zq", class "ZQ") from a
// resource file, or "" when there is none.
std::string lookup(const std::string &file, const std::string &name) {
  XrmInitialize();
  XrmDatabase db = XrmGetFileDatabase(file.c_str());
  std::string out;
  char *type = nullptr;
  XrmValue v;
  if (db && XrmGetResource(db, ("zq." + name).c_str(), ("ZQ." + name).c_str(), &type, &v) &&
      v.addr)
    out = v.addr;
  if (db) XrmDestroyDatabase(db);
  return out;
}

class UpdateUserconfig : public ::testing::Test {
 protected:
  void SetUp() override { dir = makeTestDir("userconfig"); }
  void TearDown() override { removeTree(dir); }
  std::string dir;
};

TEST_F(UpdateUserconfig, FixturesGiveTheExpectedFileAndReport) {
  for (const char *c : {"old", "current", "noversion", "empty"}) {
    SCOPED_TRACE(c);
    std::string in = fixture(std::string(c) + ".zq");
    std::string file = dir + "/" + c + ".zq";
    writeFile(file, in);
    CommandResult r = runCommand({tool(), file});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(replaceAll(r.out, file, "FILE"), fixture(std::string(c) + ".zq.report"));
    EXPECT_EQ(readFile(file), fixture(std::string(c) + ".zq.expected"));
    bool changed = in != readFile(file);
    // The backup is the file as it was, and only made when something changed.
    ASSERT_EQ(exists(file + ".bak"), changed);
    if (changed) {
      EXPECT_EQ(readFile(file + ".bak"), in);
    }
    // A second run finds nothing to do.
    CommandResult again = runCommand({tool(), file});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.out.find("nothing changed"), std::string::npos) << again.out;
  }
}

TEST_F(UpdateUserconfig, ResultPassesTheVersionCheckAndKeepsValues) {
  std::string file = dir + "/old.zq";
  writeFile(file, fixture("old.zq"));
  std::string before = file + ".before";
  writeFile(before, fixture("old.zq"));
  EXPECT_FALSE(resource_versionIsCompatible(lookup(before, "version").c_str(), versionCompatibility));
  ASSERT_EQ(runCommand({tool(), file}).status, 0);
  EXPECT_EQ(lookup(file, "version"), versionIdentification[0]);
  EXPECT_TRUE(resource_versionIsCompatible(lookup(file, "version").c_str(), versionCompatibility));
  // What stays reads back exactly as before, continued lines included.
  for (const char *name : {"magMenu", "filters", "gsSafer", "antialias",
                           "screenSize_localhost_0_0", "watchFileFrequency"})
    EXPECT_EQ(lookup(file, name), lookup(before, name)) << name;
  // The entry for the instance name, which zq never read, is gone.
  EXPECT_EQ(lookup(file, "printCommand"), "lpr -Pcolour");
}

// Every setting of the program's table and every entry of the built-in
// set, written the way a user would, is known: nothing of it is removed.
TEST_F(UpdateUserconfig, KnowsEverySettingAndEveryBuiltInEntry) {
  std::string text = std::string("ZQ.version: ") + versionIdentification[0] + "\n";
  std::vector<std::string> pixmaps;
  for (Cardinal i = 0; i < main_num_resources; ++i) {
    const XtResource &r = main_resources[i];
    std::string value = !strcmp(r.resource_type, XtRBoolean) ? "False"
                        : !strcmp(r.resource_type, XtRInt)   ? "1"
                                                             : "x";
    if (!strcmp(r.resource_name, "version")) continue;
    if (!strcmp(r.resource_type, XtRPixmap)) pixmaps.push_back(r.resource_name);
    else text += std::string("ZQ.") + r.resource_name + ": " + value + "\n";
  }
  for (const char *name : {"gsInterpreter", "gsCmdScanPDF", "gsCmdConvPDF", "gsX11Device",
                           "gsX11AlphaDevice", "gsArguments", "arguments", "gsSafeDir", "gsSafer",
                           "safer", "gsQuiet", "quiet", "infoVerbose", "xinerama", "printCommand",
                           "saveposFilename", "uncompressCommand", "medias", "magMenu",
                           "miscMenuEntries", "scales", "international", "geometry", "screenSize",
                           "screenSize_host_0_1"})
    text += std::string("ZQ.") + name + ": x\n";
  text += "ZQ*Quarnet.palette: Grayscale\n";  // what --grayscale sets
  for (const char *const *set : {class_resources, fallback_style_1, fallback_style_2})
    for (const char *const *l = set; *l; ++l)
      if (strncmp(*l, "ZQ.version:", 11)) text += std::string(*l) + "\n";
  std::string file = dir + "/all.zq";
  writeFile(file, text);
  CommandResult r = runCommand({tool(), file});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("removed"), std::string::npos) << r.out;
  EXPECT_EQ(readFile(file), text);
  EXPECT_EQ(pixmaps.size(), 7u);

  // The bitmaps are the one kind of setting a file cannot give.
  std::string bitmaps;
  for (const auto &p : pixmaps) bitmaps += "ZQ." + p + ": /usr/include/X11/bitmaps/star\n";
  writeFile(file, bitmaps);
  r = runCommand({tool(), file});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(readFile(file), std::string("ZQ.version:\t\t") + versionIdentification[0] + "\n");
}

TEST_F(UpdateUserconfig, DefaultFileLinksAndPermissions) {
  std::string home = dir + "/home";
  mkdir(home.c_str(), 0755);
  std::string dotfiles = dir + "/dotfiles";
  mkdir(dotfiles.c_str(), 0755);
  // ~/.zq is a link into a directory of dot files, readable by the owner only.
  writeFile(dotfiles + "/zq", fixture("old.zq"));
  chmod((dotfiles + "/zq").c_str(), 0600);
  ASSERT_EQ(symlink((dotfiles + "/zq").c_str(), (home + "/.zq").c_str()), 0);
  CommandResult r = runCommand({"env", "HOME=" + home, tool()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Updated " + home + "/.zq for"), std::string::npos) << r.out;
  struct stat st;
  ASSERT_EQ(lstat((home + "/.zq").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
  EXPECT_EQ(readFile(dotfiles + "/zq"), fixture("old.zq.expected"));
  EXPECT_EQ(readFile(dotfiles + "/zq.bak"), fixture("old.zq"));
  EXPECT_EQ(modeOf(dotfiles + "/zq"), 0600u);
  EXPECT_EQ(modeOf(dotfiles + "/zq.bak"), 0600u);
  EXPECT_NE(r.out.find(dotfiles + "/zq.bak"), std::string::npos) << r.out;
}

TEST_F(UpdateUserconfig, FailuresLeaveTheFileAlone) {
  // No such file: nothing is created.
  CommandResult r = runCommand({tool(), dir + "/missing"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zq-update-userconfig: cannot read '" + dir +
                       "/missing' (No such file or directory)\n");
  EXPECT_FALSE(exists(dir + "/missing"));
  EXPECT_FALSE(exists(dir + "/missing.bak"));

  // Usage errors.
  for (auto args : std::vector<std::vector<std::string>>{{"a", "b"}, {"--bogus"}}) {
    args.insert(args.begin(), tool());
    r = runCommand(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Usage: zq-update-userconfig [FILE]"), std::string::npos) << r.err;
  }
  r = runCommand({tool(), "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("Usage: zq-update-userconfig [FILE]\n", 0), 0u) << r.out;

  // A directory the user may not write to: the file stays as it was and
  // no temporary file is left behind.  The user (nobody) runs a copy of
  // the tool from a place it can reach, wherever the checkout is.
  const std::string ro = makeTestDirReachableBy("userconfig-nobody", 65534, 65534);
  if (ro.empty()) GTEST_SKIP() << "no directory that user nobody can reach";
  const std::string copy = ro + "/zq-update-userconfig";
  writeFile(copy, readFile(tool()));
  chmod(copy.c_str(), 0755);
  writeFile(ro + "/zq", fixture("old.zq"));
  chmod((ro + "/zq").c_str(), 0644);
  r = runCommand({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", copy,
                  ro + "/zq"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("is unchanged"), std::string::npos) << r.err;
  EXPECT_EQ(readFile(ro + "/zq"), fixture("old.zq"));
  EXPECT_FALSE(exists(ro + "/zq.bak"));
  removeTree(ro);
}

}  // namespace
