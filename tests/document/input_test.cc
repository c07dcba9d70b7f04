// Compressed and PDF input through the real gzip, bzip2, compress and gs.
#include "doc_testutil.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "base/file.h"
#include "base/text.h"
#include "document/doc_input.h"
#include "document/doc_misc.h"

namespace {

// Drives doc_scanFile() over PostScript, compressed and PDF files made on the spot by the real
// tools, and checks the document, the stream and files it leaves and the messages it sends.
// SetUp() of the fixture points the global scratch and safe directories into a test directory;
// scan() then opens a file, runs the scan and keeps the outcome in a Result, while Messages
// gathers what the callbacks report. Files named by a successful Result belong to the test, which
// unlinks them before it asks leftovers() what the scan forgot. The InputCommands tests need no
// fixture: they check the command and password helpers directly.
const char kScanSetting[] =
    "gs -dNODISPLAY -dQUIET -sPDFname=%s -sDSCname=%s %s pdf2dsc.ps -c quit";

// Carries no DSC comments, so a page count of 2 can come only from what the interpreter makes of
// the two showpage calls.
const char kTwoPages[] =
    "%!PS\n/Helvetica findfont 20 scalefont setfont\n"
    "72 700 moveto (first) show showpage\n72 700 moveto (second) show showpage\n";

// Reached through the client pointer of `env`, which holds the address of the fixture's `msgs`.
// Tests reset it by assignment, which keeps that address valid.
struct Messages {
  std::vector<std::string> shown;
  int password_asked = 0;
};

// Copies the text into a std::string, so a test can look at it long after the callback has
// returned.
void onMessage(const char *text, void *client) {
  static_cast<Messages *>(client)->shown.push_back(text);
}
void onPassword(void *client) { static_cast<Messages *>(client)->password_asked++; }

// `s` as one shell word.
std::string shellWord(const std::string &s) {
  return quoted_filename(s.c_str());
}

// A fatal assertion leaves only this function: the calling test goes on with the failure recorded,
// so its later checks may fail as well.
void run(const std::vector<std::string> &argv) {
  CommandResult r = runCommand(argv);
  ASSERT_EQ(r.status, 0) << argv[0] << ": " << r.err;
}

// gtest builds a fresh fixture for each test, so directories, messages and environment are not
// carried from one to the next.
class Input : public ::testing::Test {
 protected:
  TestDir dir{"input"};
  std::string scratch, safe;
  const char *old_scratch = nullptr, *old_safe = nullptr;
  Messages msgs;
  // `&msgs` is what both callbacks get back as their client. The password slot starts null and is
  // set by scan() on each call.
  DocScanEnv env{nullptr, onMessage, onPassword, &msgs};

  void SetUp() override {
    // The trailing slash matters to the tests that compare this string as a prefix of r.unc and
    // r.dsc: it makes them match inside the directory, not a sibling with a longer name.
    scratch = dir.path + "/scratch/";
    safe = dir.path + "/safe";
    mkdir(scratch.c_str(), 0700);
    mkdir(safe.c_str(), 0700);
    old_scratch = zq_scratch_dir;
    old_safe = zq_safe_gs_workdir;
    // The globals borrow the buffers of these strings, so neither string may be changed or
    // destroyed before TearDown() puts the old pointers back.
    zq_scratch_dir = scratch.c_str();
    zq_safe_gs_workdir = safe.c_str();
  }
  // Runs before the members are destroyed, so the globals never point into freed strings.
  void TearDown() override {
    zq_scratch_dir = old_scratch;
    zq_safe_gs_workdir = old_safe;
  }

  // Makes dir/NAME.ps (2 pages, by ps2write) and dir/NAME.pdf.
  std::string producePdf(const std::string &name, const std::string &password = "") {
    // The PostScript goes to NAME.src and pdfwrite turns it into NAME.pdf, whose path is returned.
    std::string src = dir.file(name + ".src", kTwoPages);
    std::vector<std::string> argv = {"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER",
                                     "-sDEVICE=pdfwrite", "-sOutputFile=" + dir.path + "/" + name + ".pdf"};
    // An empty password leaves out both options and gives an unencrypted file. The owner password
    // is a fixed word that differs from the user passwords tried in the tests.
    if (!password.empty()) {
      argv.push_back("-sUserPassword=" + password);
      argv.push_back("-sOwnerPassword=owner");
    }
    // The input file comes last because the interpreter applies options only to the files named
    // after them.
    argv.push_back(src);
    run(argv);
    return dir.path + "/" + name + ".pdf";
  }

  // Owns the document and both name strings, but not the files they name: those outlive it unless
  // a test unlinks them. It must not be copied, as both copies would free the same pointers;
  // scan() therefore fills one by reference.
  struct Result {
    Document doc = nullptr;
    int structured = 0;
    char *dsc = nullptr, *unc = nullptr;
    std::string first_line; /* of the stream the scan left */
    ~Result() {
      psfree(doc);
      free(dsc);
      free(unc);
    }
  };

  void scan(Result &r, const std::string &path, const char *cmd = kScanSetting, int safedir = 1,
            const char *password = nullptr) {
    // Set on every call, so that the default null also clears a password left by an earlier scan.
    // The pointer is only borrowed for the scan.
    env.pdf_password = password;
    FILE *f = fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr) << path;
    // The command is allocated for the caller and freed below, once the scan is done with it. The
    // 1 asks for the safety words that InputCommands.Templates spells out.
    char *command = doc_pdfScanCommand(cmd, 1);
    // For a name without a slash rfind() gives npos, and npos + 1 wraps to 0, so "doc.pdf" is
    // taken whole; "/a/b.ps" gives "b.ps".
    std::string raw = path.substr(path.rfind('/') + 1);
    // The stream goes in by address because the scan may replace it, by the uncompressed copy or
    // the description. From here on `f` is whatever the scan left, and that is what gets read and
    // closed.
    r.structured = doc_scanFile(&f, &r.doc, path.c_str(), raw.c_str(), &r.dsc, command, &r.unc,
                                "gzip -d -c %s > %s", 0, safedir, &env);
    free(command);
    // The scan may leave the stream at any position, while the first line is wanted.
    rewind(f);
    char line[200] = "";
    // An empty stream gives an empty first_line instead of whatever fgets() left in the buffer.
    if (!fgets(line, sizeof line, f)) line[0] = '\0';
    r.first_line = line;
    fclose(f);
  }

  // Names of the files left in the scratch directory.
  std::vector<std::string> leftovers() {
    std::vector<std::string> names;
    DIR *d = opendir(scratch.c_str());
    // Skipping names that begin with a dot drops "." and "..", so an empty vector means that no
    // visible file is left.
    while (struct dirent *e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
    return names;
  }
};

TEST(InputCommands, Templates) {
  // With `safer` set, the safety words go in right after the first word, unless the command
  // already has a -P option of its own; without it, -dNOSAFER goes there instead. A command of a
  // single word stays as it is.
  struct {
    const char *setting;
    int safer;
    const char *want;
  } cmds[] = {
      {"gs -q x", 1, "gs -P- -dSAFER -dDELAYSAFER -q x"},
      {"gs -q x", 0, "gs -dNOSAFER -q x"},
      {"gs -P -q x", 1, "gs -P -q x"},
      {"gs\t-P- x", 1, "gs\t-P- x"},
      // A name holding "-P" is no path option: the safety words still go in.
      {"gs -q /opt/in-Pdf/pdf2dsc.ps; echo >/b/x-P", 1,
       "gs -P- -dSAFER -dDELAYSAFER -q /opt/in-Pdf/pdf2dsc.ps; echo >/b/x-P"},
      {"gs", 1, "gs"},
  };
  for (const auto &c : cmds) {
    char *s = doc_pdfScanCommand(c.setting, c.safer);
    EXPECT_STREQ(s, c.want);
    free(s);
  }
  // Each value is used up by one "%s" in turn: the first becomes 'a', the second 'b', and the
  // third stays because nothing is left for it. "%d", "%n" and the lone "%" at the end pass
  // through untouched.
  const TemplateField values[] = {{"%s", "'a'", 1}, {"%s", "'b'", 1}};
  std::string t = text_expandTemplate("x %s %d %n %s %s 100%", values, 2);
  EXPECT_STREQ(t.c_str(), "x 'a' %d %n 'b' %s 100%");
  // Inside single quotes the shell leaves $ and backquotes alone, so only the quote itself needs
  // work: it closes the word, adds an escaped quote and opens the word again.
  char *q = quote_filename("it's $HOME `x`");
  EXPECT_STREQ(q, "'it'\\''s $HOME `x`'");
  free(q);
}

// The password argument reads back through the interpreter as the very
// password, quotes, backslashes and blanks included.
TEST(InputCommands, PasswordArgumentReadsBackExactly) {
  for (const char *pw : {"plain", "a\\b", "a\"b", "two words", "a b\\c", "q \"x\" y"}) {
    char *name = doc_passwordArgFile(pw);
    ASSERT_NE(name, nullptr) << pw;
    // "@" makes the interpreter read arguments from the named file. PDFPassword is printed without
    // a line end, so the output can be compared as it is, and 2>&1 brings an interpreter error
    // into the failure text.
    std::string cmd = std::string("gs -q -dNODISPLAY -dNOSAFER @") + name +
                      " -c 'PDFPassword print flush quit' 2>&1";
    std::string got;
    if (FILE *f = popen(cmd.c_str(), "r")) {
      char buf[256];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, f)) > 0) got.append(buf, n);
      pclose(f);
    }
    EXPECT_EQ(got, pw);
    // The pipe is closed by its name, so this has to come before the name is freed.
    doc_closeArgumentPipe(name);
    free(name);
  }
}

TEST_F(Input, CompressedPostScript) {
  // Producers Debian ships: groff and the interpreter's own ps2write.
  std::string groff_src = dir.file("g.roff", "Hello\n.bp\nWorld\n");
  // The ".bp" request in the source forces a page break, which gives groff's output the same two
  // pages as the ps2write file.
  CommandResult g = runCommand({"groff", "-Tps", groff_src});
  ASSERT_EQ(g.status, 0) << g.err;
  std::string ps = dir.file("g.ps", g.out);
  run({"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=ps2write",
       "-sOutputFile=" + dir.path + "/w.ps", dir.file("w.src", kTwoPages)});
  for (const std::string base : {"g.ps", "w.ps"}) {
    std::string plain = dir.path + "/" + base;
    // Kept to check below that the uncompressed copy equals the file byte for byte, not just that
    // it scans.
    std::string contents = readFile(plain);
    // The redirection needs a shell, hence "sh -c" around each packer.
    run({"sh", "-c", "gzip -c '" + plain + "' > '" + plain + ".gz'"});
    run({"sh", "-c", "bzip2 -c '" + plain + "' > '" + plain + ".bz2'"});
    run({"sh", "-c", "compress -c '" + plain + "' > '" + plain + ".Z'"});
    for (const char *suffix : {"", ".gz", ".bz2", ".Z"}) {
      Result r;
      scan(r, plain + suffix);
      ASSERT_NE(r.doc, nullptr) << base << suffix;
      EXPECT_EQ(r.structured, 1);
      EXPECT_EQ(r.doc->numpages, 2) << base << suffix;
      EXPECT_EQ(r.dsc, nullptr);
      // Holds for packed files too, since the scan leaves a stream on the uncompressed text.
      EXPECT_EQ(r.first_line.compare(0, 4, "%!PS"), 0) << r.first_line;
      if (*suffix) {
        ASSERT_NE(r.unc, nullptr);
        EXPECT_EQ(readFile(r.unc), contents);
        EXPECT_EQ(std::string(r.unc).compare(0, scratch.size(), scratch), 0);
        // The copy is the caller's to remove; were it left, leftovers() at the end would report
        // it.
        unlink(r.unc);
      } else {
        EXPECT_EQ(r.unc, nullptr);
      }
    }
  }
  EXPECT_TRUE(msgs.shown.empty());
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(Input, CompressedFailures) {
  // Too short to be compressed: simply not a document.
  Result tiny;
  scan(tiny, dir.file("tiny", "\x1f\x8b"));
  EXPECT_EQ(tiny.doc, nullptr);
  EXPECT_TRUE(msgs.shown.empty());

  // The explicit length of 11 (4 header bytes and 7 letters) is needed because the fourth byte is
  // zero, where a plain C string would end. The blank and the quote in the file name test the
  // quoting.
  std::string bad = dir.file("bad name's.gz", std::string("\x1f\x8b\x08\x00garbage", 11));
  Result r;
  scan(r, bad);
  EXPECT_EQ(r.doc, nullptr);
  EXPECT_EQ(r.unc, nullptr);
  ASSERT_EQ(msgs.shown.size(), 1u);
  // The message shows "gzip -dc", not the "gzip -d -c" of the template that scan() hands over. The
  // 22 characters compared end with the blank before the file name.
  EXPECT_EQ(msgs.shown[0].compare(0, 22, "Execution of\ngzip -dc "), 0) << msgs.shown[0];
  // The name appears as one shell word, its quote written as '\'' and the closing quote right
  // after ".gz".
  EXPECT_NE(msgs.shown[0].find("bad name'\\''s.gz'"), std::string::npos) << msgs.shown[0];
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(Input, PdfThroughItsDescription) {
  std::string pdf = producePdf("doc");
  // With `safedir` set, the command runs in the safe directory. The caller's working directory has
  // to be the same afterwards, which is compared after both rounds.
  char cwd_before[4096];
  ASSERT_NE(getcwd(cwd_before, sizeof cwd_before), nullptr);
  for (int safedir : {1, 0}) {
    Result r;
    scan(r, pdf, kScanSetting, safedir);
    ASSERT_NE(r.doc, nullptr) << (msgs.shown.empty() ? "" : msgs.shown[0]);
    EXPECT_EQ(r.doc->numpages, 2);
    ASSERT_NE(r.dsc, nullptr);
    EXPECT_EQ(r.unc, nullptr);
    // The stream now reads the description, no longer the PDF.
    EXPECT_EQ(r.first_line, "%!PS-Adobe-3.0\n");
    EXPECT_NE(readFile(r.dsc).find(pdf), std::string::npos);
    unlink(r.dsc);
  }
  char cwd_after[4096];
  ASSERT_NE(getcwd(cwd_after, sizeof cwd_after), nullptr);
  EXPECT_STREQ(cwd_before, cwd_after);

  // A relative name still works when the command runs in the safe directory.
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  {
    // Each part has its own block, so its Result is freed before the next part starts.
    Result r;
    scan(r, "doc.pdf");
    EXPECT_NE(r.doc, nullptr);
    // EXPECT_NE does not end the test, so the name can still be null here.
    if (r.dsc) unlink(r.dsc);
  }
  // The working directory belongs to the whole process: later tests would otherwise start inside a
  // directory that is removed with this fixture.
  ASSERT_EQ(chdir(cwd_before), 0);

  // A compressed PDF is converted from its uncompressed copy.
  run({"sh", "-c", "gzip -c '" + pdf + "' > '" + pdf + ".gz'"});
  {
    Result r;
    scan(r, pdf + ".gz");
    ASSERT_NE(r.doc, nullptr);
    EXPECT_EQ(r.doc->numpages, 2);
    ASSERT_NE(r.dsc, nullptr);
    ASSERT_NE(r.unc, nullptr);
    // The description refers to the uncompressed copy by name, so that copy has to stay for as
    // long as the description is in use.
    EXPECT_NE(readFile(r.dsc).find(r.unc), std::string::npos);
    unlink(r.dsc);
    unlink(r.unc);
  }

  // "%dsc" before "%pdf": the names in that order.
  std::string order = dir.path + "/order";
  // The shell's printf repeats its format for each argument and so writes one name per line. Its
  // own "%s" must reach the shell unreplaced, which the contents of `order` confirm.
  std::string cmd = "gs -dNODISPLAY -dQUIET -sPDFname=%pdf -sDSCname=%dsc pdf2dsc.ps -c quit; "
                    "printf '%s\\n' %dsc %pdf > '" + order + "'";
  {
    Result r;
    scan(r, pdf, cmd.c_str());
    ASSERT_NE(r.doc, nullptr);
    ASSERT_NE(r.dsc, nullptr);
    EXPECT_EQ(readFile(order), std::string(r.dsc) + "\n" + pdf + "\n");
    unlink(r.dsc);
  }
  EXPECT_TRUE(msgs.shown.empty()) << msgs.shown[0];
  EXPECT_EQ(msgs.password_asked, 0);
  EXPECT_TRUE(leftovers().empty());
}

// Pages the PDF turns itself come out upright, on paper of the turned
// size: the interpreter draws them so.
TEST_F(Input, PdfPagesTurnedByTheFileAreUpright) {
  // Three pages on 300 x 400 paper: one plain, one with its text turned by 90 degrees and one by
  // -90.
  std::string ps = "%!PS\n";
  for (const char *turn : {"", "300 0 translate 90 rotate", "0 400 translate -90 rotate"})
    ps += std::string("<< /PageSize [300 400] >> setpagedevice gsave ") + turn +
          " /Helvetica findfont 30 scalefont setfont 20 100 moveto (Turned text) show"
          " 20 150 moveto (more text) show grestore showpage\n";
  std::string src = dir.file("turn.src", ps), pdf = dir.path + "/turn.pdf";
  run({"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=pdfwrite",
       "-dCompressPages=false", "-sOutputFile=" + pdf, src});
  std::string bytes = readFile(pdf);
  // Guards the test itself: without both rotations in the file, the checks for upright pages would
  // prove nothing.
  ASSERT_NE(bytes.find("/Rotate 90"), std::string::npos);
  ASSERT_NE(bytes.find("/Rotate 270"), std::string::npos);
  Result r;
  scan(r, pdf);
  ASSERT_NE(r.doc, nullptr) << (msgs.shown.empty() ? "" : msgs.shown[0]);
  ASSERT_EQ(r.doc->numpages, 3);
  // The plain page keeps 300 x 400; a quarter turn either way swaps the sides to 400 x 300.
  const int sizes[3][2] = {{300, 400}, {400, 300}, {400, 300}};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(r.doc->pages[i].orientation, ORIENT_PORTRAIT) << i;
    ASSERT_NE(r.doc->pages[i].media, nullptr) << i;
    EXPECT_EQ(r.doc->pages[i].media->width, sizes[i][0]) << i;
    EXPECT_EQ(r.doc->pages[i].media->height, sizes[i][1]) << i;
  }
  // Compares pointers: both turned pages share a single media entry.
  EXPECT_EQ(r.doc->pages[1].media, r.doc->pages[2].media) << "one turned paper";
  unlink(r.dsc);

  // A crop box (the page's bounding box) turns with the page.
  std::string cropped = dir.file(
      "crop.src",
      "%!PS\n<< /PageSize [300 400] >> setpagedevice [ /CropBox [10 20 290 380] /PAGE pdfmark\n"
      "gsave 300 0 translate 90 rotate /Helvetica findfont 30 scalefont setfont\n"
      "20 100 moveto (Turned text) show 20 150 moveto (more text) show grestore showpage\n");
  run({"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=pdfwrite",
       "-sOutputFile=" + dir.path + "/crop.pdf", cropped});
  Result c;
  scan(c, dir.path + "/crop.pdf");
  ASSERT_NE(c.doc, nullptr);
  const int *bb = c.doc->pages[0].boundingbox;
  // The crop box runs from 10 to 290 across a width of 300 and from 20 to 380 up a height of 400.
  // It is centred, so a quarter turn either way gives 20 to 380 across and 10 to 290 up.
  EXPECT_EQ(std::vector<int>(bb, bb + 4), (std::vector<int>{20, 10, 380, 290}));
  unlink(c.dsc);
}

// The built-in command is done without the interpreter: the file's own
// page labels and title show it (the interpreter's procedure writes
// neither).  A file that reading alone cannot vouch for, and any other
// command, still go to the interpreter.
TEST_F(Input, PdfReadWithoutTheInterpreter) {
  // Only the length of `junk_offsets` counts: it is added to the table's offset of object 3, so
  // "junk" makes that entry point 4 bytes too far while the objects stay the same.
  auto labelled = [](const std::string &junk_offsets) {
    std::string text = "%PDF-1.4\n";
    std::vector<size_t> at;
    // Object k + 1 is objs[k]. The labels give "i" for the first page and "App-A" for the second,
    // which is also turned by 90 degrees. Another object means changing the 6 in both loops, the
    // "0 7" and /Size, and the /Length of 44 has to follow the stream's text.
    const std::string objs[] = {
        "<< /Type /Catalog /Pages 2 0 R /PageLabels << /Nums [0 << /S /r >> 1 << /P (App-) /S /A"
        " >>] >> >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 300 400] /Resources <<"
        " /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>",
        "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>",
        "<< /Type /Page /Parent 2 0 R /Contents 5 0 R /Rotate 90 >>",
        "<< /Length 44 >>\nstream\nBT /F1 12 Tf 72 300 Td (Hello) Tj ET 0 0 m S\nendstream",
        "<< /Title (A \\(small\\) file) >>"};
    for (size_t k = 0; k < 6; k++) {
      at.push_back(text.size());
      text += std::to_string(k + 1) + " 0 obj\n" + objs[k] + "\nendobj\n";
    }
    size_t xref = text.size();
    text += "xref\n0 7\n0000000000 65535 f \n";
    char line[32];
    for (size_t k = 0; k < 6; k++) {
      // Each entry has to be exactly 20 bytes long, blank and line end included, because readers
      // find entries by their position.
      snprintf(line, sizeof line, "%010zu 00000 n \n", at[k] + (k == 2 ? junk_offsets.size() : 0));
      text += line;
    }
    text += "trailer\n<< /Size 7 /Root 1 0 R /Info 6 0 R >>\nstartxref\n" + std::to_string(xref) +
            "\n%%EOF\n";
    return text;
  };
  auto labels = [](Document d) {
    std::vector<std::string> out;
    for (int i = 0; d && i < d->numpages; i++) out.push_back(d->pages[i].label);
    return out;
  };
  std::string pdf = dir.file("labels.pdf", labelled(""));
  {
    Result r;
    scan(r, pdf);
    ASSERT_NE(r.doc, nullptr) << (msgs.shown.empty() ? "" : msgs.shown[0]);
    EXPECT_EQ(labels(r.doc), (std::vector<std::string>{"i", "App-A"}));
    ASSERT_NE(r.doc->title, nullptr);
    EXPECT_STREQ(r.doc->title, "A (small) file");
    // The caller's turned-page handling applies as before.
    EXPECT_EQ(r.doc->pages[1].orientation, ORIENT_PORTRAIT);
    EXPECT_EQ(r.doc->pages[1].media->width, 400);
    ASSERT_NE(r.dsc, nullptr);
    EXPECT_EQ(std::string(r.dsc).compare(0, scratch.size(), scratch), 0);
    EXPECT_EQ(r.first_line, "%!PS-Adobe-3.0\n");
    EXPECT_NE(readFile(r.dsc).find("\n(" + pdf + ") (r) file"), std::string::npos);
    // The description draws the pages.
    CommandResult g = runCommand({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dNOSAFER",
                                  "-sDEVICE=bbox", r.dsc});
    EXPECT_EQ(g.status, 0) << g.err;
    size_t boxes = 0;
    // The bbox device reports on the error output, one such line per page; "%%HiResBoundingBox: "
    // does not match. Stepping `at` on by one keeps the same line from being counted again.
    for (size_t at = 0; (at = g.err.find("%%BoundingBox: ", at)) != std::string::npos; at++)
      boxes++;
    EXPECT_EQ(boxes, 2u) << g.err;
    // Without its first letter the word matches both "Error" and "error".
    EXPECT_EQ(g.err.find("rror"), std::string::npos) << g.err;
    unlink(r.dsc);
  }
  // Another command: the interpreter's procedure runs, with its numbers.
  {
    Result r;
    // The added blank changes nothing for the shell, but the text is no longer the built-in
    // command, which is enough to send the file to the interpreter.
    std::string cmd = std::string(kScanSetting) + " ";
    scan(r, pdf, cmd.c_str());
    ASSERT_NE(r.doc, nullptr);
    EXPECT_EQ(labels(r.doc), (std::vector<std::string>{"1", "2"}));
    unlink(r.dsc);
  }
  // A damaged cross-reference: the interpreter repairs the file.
  std::string damaged = dir.file("damaged.pdf", labelled("junk"));
  {
    Result r;
    scan(r, damaged);
    ASSERT_NE(r.doc, nullptr) << (msgs.shown.empty() ? "" : msgs.shown[0]);
    // Plain numbers in place of "i" and "App-A" show that the interpreter did the work.
    EXPECT_EQ(labels(r.doc), (std::vector<std::string>{"1", "2"}));
    unlink(r.dsc);
  }
  EXPECT_TRUE(msgs.shown.empty()) << msgs.shown[0];
  EXPECT_EQ(msgs.password_asked, 0);
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(Input, PdfPasswords) {
  for (const std::string password : {"secret", "two words \"q\""}) {
    std::string pdf = producePdf("enc", password);
    msgs = Messages();
    // A missing and a wrong password each ask once, hence the count of 2 below, and neither counts
    // as a failure to report in a message.
    for (const char *tried : {(const char *)nullptr, "wrong"}) {
      Result r;
      scan(r, pdf, kScanSetting, 1, tried);
      EXPECT_EQ(r.doc, nullptr);
      EXPECT_EQ(r.dsc, nullptr);
    }
    EXPECT_EQ(msgs.password_asked, 2) << password;
    EXPECT_TRUE(msgs.shown.empty()) << msgs.shown[0];
    Result r;
    scan(r, pdf, kScanSetting, 1, password.c_str());
    ASSERT_NE(r.doc, nullptr) << password;
    EXPECT_EQ(r.doc->numpages, 2);
    unlink(r.dsc);
    EXPECT_TRUE(leftovers().empty()) << "argument file left behind";

    // While the interpreter runs, no file of the scratch or the safe
    // directory holds the password.
    std::string found = dir.path + "/found";
    // grep runs first in the same command line, at a time when the password has already been
    // handed over. -F takes the password literally, and `found` lies outside both searched
    // directories, so it cannot match itself.
    std::string look = "grep -rlF -e " + shellWord(password) + " " + shellWord(scratch) + " " +
                       shellWord(safe) + " > " + shellWord(found) + "; " + kScanSetting;
    // The first word is now grep, where the safety words would land. Putting them after "gs " by
    // hand, -P- included, makes doc_pdfScanCommand() leave the command alone.
    look.insert(look.find("gs ") + 3, "-P- -dSAFER -dDELAYSAFER ");
    Result g;
    scan(g, pdf, look.c_str(), 1, password.c_str());
    ASSERT_NE(g.doc, nullptr) << password;
    unlink(g.dsc);
    // Shows that grep really ran, so that the empty contents checked next mean "no match".
    EXPECT_EQ(access(found.c_str(), F_OK), 0);
    EXPECT_EQ(readFile(found), "") << "the password in a file";
    unlink(found.c_str());
  }
}

TEST_F(Input, PdfFailures) {
  // Damaged input: the interpreter exits 0 with "%%Pages: 0".
  std::string pdf = dir.file("broken.pdf", "%PDF-1.4\nnothing useful here\n");
  Result r;
  scan(r, pdf, kScanSetting, 1, "s3cret-pw");
  EXPECT_EQ(r.doc, nullptr);
  EXPECT_EQ(r.dsc, nullptr);
  ASSERT_EQ(msgs.shown.size(), 1u);
  EXPECT_EQ(msgs.shown[0].compare(0, 16, "Execution of\ngs "), 0) << msgs.shown[0];
  // The command is quoted in the message, but the password given to the scan must not show up in
  // it.
  EXPECT_EQ(msgs.shown[0].find("s3cret-pw"), std::string::npos) << msgs.shown[0];
  EXPECT_EQ(r.first_line, "%PDF-1.4\n");  // the caller keeps its stream

  // A command that fails.
  msgs = Messages();
  Result f;
  scan(f, pdf, "false %s %s %s");
  EXPECT_EQ(f.doc, nullptr);
  ASSERT_EQ(msgs.shown.size(), 1u);
  EXPECT_EQ(msgs.shown[0].compare(0, 19, "Execution of\nfalse "), 0) << msgs.shown[0];

  // A description that is no DSC document.
  msgs = Messages();
  Result n;
  // The second name is that of the description, so the command succeeds and leaves a file holding
  // only "junk".
  scan(n, pdf, "true %s; echo junk > %s; true %s");
  ASSERT_EQ(msgs.shown.size(), 1u);
  EXPECT_EQ(msgs.shown[0].compare(0, 9, "Scanning\n"), 0) << msgs.shown[0];

  // The safe directory cannot be entered.
  zq_safe_gs_workdir = "/nonexistent/dir";
  msgs = Messages();
  Result c;
  scan(c, pdf);
  ASSERT_EQ(msgs.shown.size(), 1u);
  EXPECT_EQ(msgs.shown[0], "Chdir to /nonexistent/dir failed");
  // Nothing was unlinked in this test, so every failing path above had to remove its own files.
  EXPECT_TRUE(leftovers().empty());
}

}  // namespace
