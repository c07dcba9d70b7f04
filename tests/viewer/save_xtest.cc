/*
 * save_xtest.cc: saving and printing from the running viewer.
 *
 * zq runs under a private X server on generated documents whose pages
 * carry their number as text and as a colour; the test presses the keys
 * of saving and printing, answers the dialogs with Return and Tab like a
 * user, and checks the files written: their bytes, their pages (scanned
 * again and read back as text by the interpreter), and that nothing else
 * was left behind or run.
 */
#include "support/xserver.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/doc_misc.h"
#include "document/ps.h"
#include "support/viewer_support.h"
#include "viewer/viewer_docs.h"

namespace {

using viewer_support::exists;
using viewer_support::listDir;
using viewer_support::nowMs;
using viewer_support::sleepMs;

// A DSC document whose page j (from 0) shows "Page<j+1>" and is labelled
// "L<j+1>", so that both the labels and the text can be checked.
std::string textDocument(int pages) {
  std::string s = "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 200 200\n";
  s += "%%Pages: " + std::to_string(pages) + "\n%%PageOrder: Ascend\n%%EndComments\n";
  s += "%%BeginProlog\n/F { /Helvetica findfont 24 scalefont setfont } bind def\n";
  s += "%%EndProlog\n%%BeginSetup\n%%EndSetup\n";
  for (int j = 0; j < pages; ++j) {
    int r, g, b;
    viewer_docs::pageColour(j, &r, &g, &b);
    char buf[256];
    snprintf(buf, sizeof buf,
             "%%%%Page: L%d %d\n%.6f %.6f %.6f setrgbcolor 0 0 200 200 rectfill\n"
             "0 setgray F 20 100 moveto (Page%d) show\nshowpage\n",
             j + 1, j + 1, r / 255.0, g / 255.0, b / 255.0, j + 1);
    s += buf;
  }
  s += "%%Trailer\n%%EOF\n";
  return s;
}

// The words "PageN" the interpreter finds in `file`, in order.
std::string pageTexts(const std::string &file) {
  CommandResult r = runCommand({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER",
                                "-sDEVICE=txtwrite", "-sOutputFile=-", file});
  std::string out;
  size_t pos = 0;
  while ((pos = r.out.find("Page", pos)) != std::string::npos) {
    size_t end = pos + 4;
    while (end < r.out.size() && isdigit(static_cast<unsigned char>(r.out[end]))) ++end;
    if (end > pos + 4) out += (out.empty() ? "" : " ") + r.out.substr(pos, end - pos);
    pos = end;
  }
  return out;
}

// The labels of the pages of a PostScript file, scanned afresh.
std::string pageLabels(const std::string &file) {
  FILE *f = fopen(file.c_str(), "r");
  if (!f) return "<no file>";
  Document d = nullptr;
  doc_scanFile(&f, &d, file.c_str(), file.c_str(), nullptr, nullptr, nullptr, nullptr, 0, 0);
  std::string out = d ? "" : "<no document>";
  for (int i = 0; d && i < d->numpages; ++i)
    out += (i ? " " : "") + std::string(d->pages[i].label ? d->pages[i].label : "-");
  psfree(d);
  if (f) fclose(f);
  return out;
}

// A name that a shell would take apart or run if it were not quoted.
const char kHostile[] = "we'ird \"name\" $(touch SENTINEL) `touch SENTINEL`\nx.ps";

class SaveTest : public viewer_support::DirTest {
 protected:
  SaveTest() : DirTest("save") {}

  void SetUp() override {
    DirTest::SetUp();
    out = dir + "/out/";
    scratch = dir + "/scratch/";
    mkdir(out.c_str(), 0700);
    mkdir(scratch.c_str(), 0700);
  }

  void TearDown() override {
    stopZq();
    // Nothing of the shell-looking names was ever run.
    EXPECT_FALSE(exists(dir + "/SENTINEL"));
    EXPECT_FALSE(exists(out + "SENTINEL"));
    EXPECT_FALSE(exists(home + "/SENTINEL"));
    DirTest::TearDown();
  }

  // Starts zq on `file` with the extra resource lines `ad`; waits for the
  // first page.
  void startZq(const std::string &file, const std::string &ad_lines,
               const std::vector<std::string> &extra_args = {},
               const std::vector<std::string> &env = {}) {
    errfile = dir + "/zq.err";
    std::string ad = dir + "/test.ad";
    writeFile(ad, "ZQ*Quarnet.background: white\n"
                  "ZQ.defaultSaveDir: " + out + "\n"
                  "ZQ.scratchDir: " + scratch + "\n"
                  "ZQ.confirmPrint: False\n" + ad_lines);
    std::vector<std::string> argv = {"--ad=" + ad};
    argv.insert(argv.end(), extra_args.begin(), extra_args.end());
    argv.push_back(file);
    pid = viewer_support::spawnZq(argv, errfile, home, dir, "", env);
    ASSERT_GT(pid, 0);
    viewer_support::waitFor([&] { return (win = findWindow(nullptr)) != 0; }, 15000, 50);
    ASSERT_NE(win, 0u) << "no zq window; stderr: " << readFile(errfile);
    ASSERT_EQ(waitPage(0), 0) << readFile(errfile);
    pointerOnWindow(win);
    scratch_before = listDir(scratch);
  }

  // Files of the scratch directory that were not there when zq was up
  // (the description of a PDF document lives there while it is shown).
  std::vector<std::string> newScratchFiles(int wait_ms = 5000) {
    long end = nowMs() + wait_ms;
    std::vector<std::string> added;
    do {
      added.clear();
      for (const std::string &n : listDir(scratch)) {
        bool old = false;
        for (const std::string &o : scratch_before) old = old || o == n;
        if (!old) added.push_back(n);
      }
      if (added.empty()) break;
      sleepMs(100);
    } while (nowMs() < end);
    return added;
  }

  void stopZq() {
    viewer_support::endProcess(pid, 3000);
    pid = -1;
    win = 0;
  }

  // A mapped top-level window of class "ZQ" (the main window when `name`
  // is NULL, else the popup shell of that name).
  Window findWindow(const char *name) {
    if (name) return viewer_support::zqWindowNamed(dpy, name);
    return viewer_support::zqWindow(dpy, [](const char *n, const XWindowAttributes &) {
      return n && strstr(n, "Popup") == nullptr;
    });
  }

  Window waitWindow(const char *name, int timeout_ms = 8000) {
    Window w = 0;
    viewer_support::waitFor([&] { return (w = findWindow(name)) != 0; }, timeout_ms);
    return w;
  }

  bool waitGone(const char *name, int timeout_ms = 8000) {
    return viewer_support::waitFor([&] { return !findWindow(name); }, timeout_ms);
  }

  bool waitFile(const std::string &path, int timeout_ms = 15000) {
    return viewer_support::waitFor([&] { return exists(path); }, timeout_ms, 50);
  }

  int waitPage(int want, int timeout_ms = 10000) {
    return viewer_support::waitPage(dpy, win, want, timeout_ms);
  }

  void xdotool(const std::vector<std::string> &args) { viewer_support::xdotool(args); }

  // The pointer into the middle of `w`: without a window manager the
  // keyboard follows it.
  void pointerOnWindow(Window w) {
    XWindowAttributes a;
    XGetWindowAttributes(dpy, w, &a);
    viewer_support::pointerAt(dpy, w, a.width / 2, a.height / 3);
    sleepMs(100);
  }

  void key(const std::string &k) {
    xdotool({"key", k});
    sleepMs(150);
  }

  // Keys in the main window, then the popup `name` answered with `keys`.
  Window openPopup(const std::string &k, const char *name) {
    pointerOnWindow(win);
    key(k);
    Window w = waitWindow(name);
    if (w) {
      // Out of the main window's way, so that both can take keys.
      xdotool({"windowmove", std::to_string(w), "660", "0"});
      sleepMs(300);
      pointerOnWindow(w);
    }
    return w;
  }

  // Marks the pages (from 0) of `pages`, going there with Next.
  void markPages(const std::vector<int> &pages) {
    int at = 0;
    for (int p : pages) {
      while (at < p) {
        key("Next");
        ++at;
        ASSERT_EQ(waitPage(at), at);
      }
      key("M");
    }
    key("Home");
    ASSERT_EQ(waitPage(0), 0);
  }

  std::string out, scratch, errfile;
  std::vector<std::string> scratch_before;
  pid_t pid = -1;
  Window win = 0;
};

TEST_F(SaveTest, SaveDocumentIsByteIdenticalAndAnExistingFileIsReplacedOnlyWhenConfirmed) {
  std::string text = textDocument(4);
  std::string file = writeDoc("doc.ps", text);
  startZq(file, "");

  ASSERT_NE(openPopup("S", "fileSelPopup"), 0u) << readFile(errfile);
  key("Return");
  ASSERT_TRUE(waitFile(out + "doc.ps")) << readFile(errfile);
  EXPECT_TRUE(waitGone("fileSelPopup"));
  EXPECT_EQ(readFile(out + "doc.ps"), text);

  // Again onto the now existing file: asked first; Return means Cancel.
  writeFile(out + "doc.ps", "old");
  ASSERT_NE(openPopup("S", "fileSelPopup"), 0u);
  key("Return");
  Window confirm = waitWindow("confirmPopup");
  ASSERT_NE(confirm, 0u) << readFile(errfile);
  pointerOnWindow(confirm);
  key("Return");
  EXPECT_TRUE(waitGone("confirmPopup"));
  EXPECT_EQ(readFile(out + "doc.ps"), "old");

  // Tab makes "Replace" the button Return presses.
  Window fs = findWindow("fileSelPopup");
  ASSERT_NE(fs, 0u);
  pointerOnWindow(fs);
  key("Return");
  confirm = waitWindow("confirmPopup");
  ASSERT_NE(confirm, 0u);
  pointerOnWindow(confirm);
  key("Tab");
  key("Return");
  viewer_support::waitFor([&] { return readFile(out + "doc.ps") == text; }, 10000, 50);
  EXPECT_EQ(readFile(out + "doc.ps"), text);
  EXPECT_EQ(listDir(out).size(), 1u) << "a temporary copy was left";
}

TEST_F(SaveTest, SavingOntoTheOpenFileIsRefused) {
  std::string text = textDocument(3);
  std::string file = writeDoc("doc.ps", text);
  startZq(file, "ZQ.defaultSaveDir: " + dir + "/\n");
  ASSERT_NE(openPopup("S", "fileSelPopup"), 0u);
  key("Return");
  EXPECT_NE(waitWindow("notePopup"), 0u) << "the refusal is shown";
  EXPECT_EQ(findWindow("confirmPopup"), 0u) << "no offer to replace it";
  EXPECT_EQ(readFile(file), text);
  EXPECT_NE(findWindow("fileSelPopup"), 0u) << "the dialog stays for another name";
}

TEST_F(SaveTest, SaveMarkedPagesOfAHostileNameGivesThosePages) {
  std::string file = writeDoc(kHostile, textDocument(6));
  startZq(file, "");
  markPages({0, 2, 4});
  ASSERT_NE(openPopup("s", "fileSelPopup"), 0u);
  key("Return");
  std::string saved = out + kHostile + "_pages";
  ASSERT_TRUE(waitFile(saved)) << readFile(errfile);
  EXPECT_EQ(pageLabels(saved), "L1 L3 L5");
  EXPECT_EQ(pageTexts(saved), "Page1 Page3 Page5");

  // The saved document is shown with exactly those pages.
  stopZq();
  startZq(saved, "");
  key("Next");
  EXPECT_EQ(waitPage(2), 2);
}

TEST_F(SaveTest, SaveMarkedWithoutMarksLeftSavesNothingAndSaysSo) {
  std::string file = writeDoc("doc.ps", textDocument(4));
  startZq(file, "");
  markPages({1});
  ASSERT_NE(openPopup("s", "fileSelPopup"), 0u);
  // Unmark page 2 while the dialog is up.
  pointerOnWindow(win);
  key("Next");
  ASSERT_EQ(waitPage(1), 1);
  key("N");
  Window fs = findWindow("fileSelPopup");
  ASSERT_NE(fs, 0u);
  pointerOnWindow(fs);
  key("Return");
  EXPECT_TRUE(waitGone("fileSelPopup"));
  EXPECT_NE(waitWindow("notePopup"), 0u);
  EXPECT_TRUE(listDir(out).empty());
}

TEST_F(SaveTest, PrintingHandsTheRightPagesToTheCommand) {
  std::string text = textDocument(5);
  std::string file = writeDoc(kHostile, text);
  std::string printed = dir + "/printed.ps";
  startZq(file, "ZQ.printCommand: cp %s '" + printed + "'\n");

  key("ctrl+p");
  ASSERT_TRUE(waitFile(printed)) << readFile(errfile);
  EXPECT_EQ(readFile(printed), text);
  unlink(printed.c_str());

  markPages({1, 3});
  key("p");
  ASSERT_TRUE(waitFile(printed)) << readFile(errfile);
  EXPECT_EQ(pageTexts(printed), "Page2 Page4");
  EXPECT_TRUE(newScratchFiles().empty()) << "the copy for printing was left";
}

TEST_F(SaveTest, AFailingPrintCommandIsReported) {
  std::string file = writeDoc("doc.ps", textDocument(2));
  startZq(file, "ZQ.printCommand: false\n");
  key("ctrl+p");
  EXPECT_NE(waitWindow("notePopup"), 0u) << readFile(errfile);
  EXPECT_TRUE(newScratchFiles().empty());
}

TEST_F(SaveTest, ThePrintDialogAndThePositionFile) {
  std::string text = textDocument(3);
  std::string file = writeDoc("doc.ps", text);
  std::string printed = dir + "/printed.ps";
  std::string pos = dir + "/positions.tex";
  startZq(file, "ZQ.confirmPrint: True\nZQ.printCommand: cp %s '" + printed +
                    "'\nZQ.saveposFilename: " + pos + "\n");

  // The dialog offers the print command; Return prints with it.
  Window d = openPopup("ctrl+p", "dialogPopup");
  ASSERT_NE(d, 0u) << readFile(errfile);
  EXPECT_FALSE(exists(printed)) << "printed before it was confirmed";
  key("Return");
  ASSERT_TRUE(waitFile(printed)) << readFile(errfile);
  EXPECT_EQ(readFile(printed), text);
  EXPECT_TRUE(waitGone("dialogPopup"));

  // The positioning command: typed after the offered text, appended.
  d = openPopup("U", "dialogPopup");
  ASSERT_NE(d, 0u);
  key("Return");
  ASSERT_TRUE(waitFile(pos));
  std::string line = readFile(pos);
  EXPECT_EQ(line.compare(0, 10, "\\PutAtPos("), 0) << line;
  EXPECT_EQ(line.substr(line.size() - 3), "{}\n") << line;
}

class SavePdfTest : public SaveTest {
 protected:
  std::string makePdf(const std::string &name, int pages, const std::string &password = "") {
    std::string ps = writeDoc("src.ps", textDocument(pages));
    std::string pdf = dir + "/" + name;
    std::vector<std::string> argv = {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pdfwrite"};
    if (!password.empty()) {
      argv.push_back("-sOwnerPassword=owner" + password);
      argv.push_back("-sUserPassword=" + password);
    }
    argv.push_back("-sOutputFile=" + pdf);
    argv.push_back(ps);
    CommandResult r = runCommand(argv);
    EXPECT_EQ(r.status, 0) << r.err;
    unlink(ps.c_str());
    return pdf;
  }
};

TEST_F(SavePdfTest, SaveAsPdfIsByteIdenticalAndSaveDocumentConverts) {
  std::string pdf = makePdf("talk.pdf", 3);
  std::string bytes = readFile(pdf);
  startZq(pdf, "");

  // Tab moves the preferred button on to "Save as PDF".
  ASSERT_NE(openPopup("S", "fileSelPopup"), 0u);
  key("Tab");
  key("Return");
  ASSERT_TRUE(waitFile(out + "talk.pdf")) << readFile(errfile);
  EXPECT_EQ(readFile(out + "talk.pdf"), bytes);

  // "Save Document" writes PostScript converted from it, under the same name.
  unlink((out + "talk.pdf").c_str());
  ASSERT_NE(openPopup("S", "fileSelPopup"), 0u);
  key("Return");
  ASSERT_TRUE(waitFile(out + "talk.pdf", 30000)) << readFile(errfile);
  viewer_support::waitFor([&] { return pageTexts(out + "talk.pdf") == "Page1 Page2 Page3"; },
                          20000, 200);
  EXPECT_EQ(pageTexts(out + "talk.pdf"), "Page1 Page2 Page3");
  EXPECT_EQ(readFile(out + "talk.pdf").compare(0, 4, "%!PS"), 0);
  EXPECT_TRUE(newScratchFiles().empty());
}

TEST_F(SavePdfTest, SaveMarkedPagesOfAPdfGivesPostScriptAndNoTemporaryFile) {
  std::string pdf = makePdf("talk.pdf", 4);
  startZq(pdf, "");
  markPages({1, 3});
  ASSERT_NE(openPopup("s", "fileSelPopup"), 0u);
  key("Return");
  std::string saved = out + "talk.ps_pages";
  ASSERT_TRUE(waitFile(saved, 30000)) << readFile(errfile);
  viewer_support::waitFor([&] { return pageTexts(saved) == "Page2 Page4"; }, 20000, 200);
  EXPECT_EQ(pageTexts(saved), "Page2 Page4");
  std::string labels = pageLabels(saved);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), ' '), 1) << labels;  // two pages
  EXPECT_TRUE(newScratchFiles().empty());
}

TEST_F(SavePdfTest, AnEncryptedPdfIsConvertedWithItsPassword) {
  std::string pdf = makePdf("secret.pdf", 2, "pw s3cret");
  startZq(pdf, "", {"--password=pw s3cret"});
  ASSERT_NE(openPopup("S", "fileSelPopup"), 0u);
  key("Return");
  std::string saved = out + "secret.pdf";
  ASSERT_TRUE(waitFile(saved, 30000)) << readFile(errfile);
  viewer_support::waitFor([&] { return pageTexts(saved) == "Page1 Page2"; }, 20000, 200);
  EXPECT_EQ(pageTexts(saved), "Page1 Page2");
  EXPECT_TRUE(newScratchFiles().empty()) << "the password file was left";
}

// The processes whose command line holds `text`.
std::vector<pid_t> processesWith(const std::string &text) {
  std::vector<pid_t> found;
  for (const std::string &p : listDir("/proc")) {
    if (p.empty() || p[0] < '0' || p[0] > '9') continue;
    std::string cmd = readFile("/proc/" + p + "/cmdline");
    for (char &c : cmd)
      if (!c) c = ' ';
    if (cmd.find(text) != std::string::npos) found.push_back(atoi(p.c_str()));
  }
  return found;
}

// Clock ticks of processor time process `pid` has used.
long cpuTicks(pid_t pid) {
  std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  char state;
  long skip, utime = 0, stime = 0;
  sscanf(stat.c_str() + close + 1, " %c %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", &state,
         &skip, &skip, &skip, &skip, &skip, &skip, &skip, &skip, &skip, &skip, &utime, &stime);
  return utime + stime;
}

TEST_F(SavePdfTest, AViewerKilledDuringAConversionLeavesNoPasswordBehind) {
  // A password of this run only: the checks see every process of the machine.
  const std::string password = "k1ll3dPw" + dir.substr(dir.size() - 6);
  std::string pdf = makePdf("locked.pdf", 2, password);
  // A conversion that spins once it has read and converted everything.
  // The interpreter's own temporary files (left when it is killed) go to
  // a folder of the test.
  const std::string tmp = dir + "/tmp";
  mkdir(tmp.c_str(), 0700);
  startZq(pdf,
          "ZQ.gsCmdConvPDF: gs -dNOPAUSE -dQUIET -dBATCH -sDEVICE=ps2write -sOutputFile=%s -f %s"
          " -c {} loop\n",
          {"--password=" + password}, {"TMPDIR=" + tmp});
  ASSERT_NE(openPopup("S", "fileSelPopup"), 0u);
  key("Return");
  pid_t gs = -1;
  ASSERT_TRUE(viewer_support::waitFor(
      [&] {
        for (pid_t p : processesWith("-sDEVICE=ps2write"))
          if (cpuTicks(p) > sysconf(_SC_CLK_TCK)) gs = p;  // a second of spinning
        return gs > 0;
      },
      30000, 50))
      << readFile(errfile);
  pid_t group = getpgid(gs);
  EXPECT_TRUE(processesWith(password).empty()) << "the password on a command line";

  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid = -1;
  if (group > 1) kill(-group, SIGKILL);
  EXPECT_TRUE(viewer_support::waitFor(
      [&] {
        std::string stat = readFile("/proc/" + std::to_string(gs) + "/stat");
        return stat.empty() || stat.find(") Z ") != std::string::npos;
      },
      10000));

  for (const std::string &d : {scratch, out, dir, tmp})
    for (const std::string &name : listDir(d))
      EXPECT_EQ(readFile(d + "/" + name).find(password), std::string::npos)
          << d << "/" << name << " holds the password";
  EXPECT_TRUE(processesWith(password).empty()) << "the password on a command line";
}

TEST_F(SavePdfTest, AFailedConversionWritesNothing) {
  std::string pdf = makePdf("talk.pdf", 2);
  startZq(pdf, "ZQ.gsCmdConvPDF: false %s %s\n");
  ASSERT_NE(openPopup("S", "fileSelPopup"), 0u);
  key("Return");
  EXPECT_NE(waitWindow("notePopup", 15000), 0u) << readFile(errfile);
  EXPECT_TRUE(listDir(out).empty());
  EXPECT_TRUE(newScratchFiles().empty());
}

}  // namespace
