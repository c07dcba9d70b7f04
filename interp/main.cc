/*
 * main.cc: zq-interp, the PostScript interpreter program of the page view
 * widget, built on Ghostscript's library.
 *
 * It takes the widget's argument vector as it stands: words that choose an
 * X device ("-sDEVICE=...") are replaced by the library's display device,
 * everything else goes to the library.  The page geometry comes from the
 * widget's window (see target.h).
 *
 * Antialiasing by the library's alpha bits costs many times the drawing
 * of the page, nearly all of it for text.  When both text and graphics
 * alpha bits above 1 are asked for, the page is drawn instead without
 * alpha bits at N = 4 times the resolution, and every N x N block becomes
 * one pixel, its mean: the look of four text alpha bits at a fraction of
 * the cost.  "-dDownScaleFactor=N" (1 to 4) sets N whatever the alpha
 * bits; 1 leaves them to the library.  A page too large for its finer
 * raster (see SUPERSAMPLE_BUDGET) is drawn at N = 2, and beyond that at 1
 * with the alpha bits as given.  The PDF password, if any, comes in the
 * environment variable ZQ_PDF_PASSWORD, so that it never shows on a
 * command line.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" {
#include <ghostscript/iapi.h>
#include <ghostscript/gdevdsp.h>
#include <ghostscript/gserrors.h>
}

#include "readahead.h"
#include "target.h"

#include "protocol/protocol.h"

namespace {

const char *progname = "zq-interp";

int cb_open(void *, void *) { return 0; }
int cb_preclose(void *, void *) { return 0; }
int cb_close(void *, void *) { return 0; }
int cb_presize(void *, void *, int, int, int, unsigned int) { return 0; }
int cb_size(void *, void *, int width, int height, int raster, unsigned int format,
            unsigned char *image) {
  return target_size(width, height, raster, format, image);
}
int cb_sync(void *, void *) { return 0; }
int cb_page(void *, void *, int, int) { return target_page(); }
void *cb_memalloc(void *, void *, size_t size) { return target_memalloc(size); }
int cb_memfree(void *, void *, void *mem) { return target_memfree(mem); }

display_callback callbacks;

int callout(void *, void *, const char *device, int id, int size, void *data) {
  if (!device || strcmp(device, "display") != 0) return -1;
  if (id != DISPLAY_CALLOUT_GET_CALLBACK || size < static_cast<int>(sizeof(gs_display_get_callback_t)))
    return -1;
  auto *cb = static_cast<gs_display_get_callback_t *>(data);
  cb->callback = &callbacks;
  cb->caller_handle = nullptr;
  return 0;
}

int gs_stdin(void *, char *buf, int len) {
  return readahead_read(buf, len > 0 ? static_cast<size_t>(len) : 0);
}

int write_all(int fd, const char *str, int len) {
  int done = 0;
  while (done < len) {
    ssize_t n = write(fd, str + done, static_cast<size_t>(len - done));
    if (n <= 0) return done;  // nobody is listening any more
    done += static_cast<int>(n);
  }
  return done;
}
int gs_stdout(void *, const char *str, int len) { return write_all(1, str, len); }
int gs_stderr(void *, const char *str, int len) { return write_all(2, str, len); }

/* Words after which the library starts running input. */
bool starts_input(const char *a) {
  return a[0] != '-' || !strcmp(a, "-") || !strcmp(a, "-_") || !strcmp(a, "-c") ||
         !strncmp(a, "-f", 2);
}

/*
 * The value of the word "-dNAME=VALUE" (or "-dNAME#VALUE") for the given
 * name; -1 when the word is another or its value no number.
 */
int define_value(const char *a, const char *name) {
  size_t n = strlen(name);
  if (strncmp(a, "-d", 2) || strncmp(a + 2, name, n) || (a[2 + n] != '=' && a[2 + n] != '#'))
    return -1;
  const char *v = a + 3 + n;
  char *end = nullptr;
  long value = strtol(v, &end, 10);
  if (end == v || *end || value < 0 || value > 1000) return -1;
  return static_cast<int>(value);
}

/* Runs standard input to its end; returns the library's code. */
int feed(void *gs) {
  int exit_code = 0;
  int code = gsapi_run_string_begin(gs, 0, &exit_code);
  static char buf[65536];
  while (code == 0 || code == gs_error_NeedInput) {
    int n = readahead_read(buf, sizeof buf);
    if (n <= 0) break;
    code = gsapi_run_string_continue(gs, buf, static_cast<unsigned>(n), 0, &exit_code);
  }
  if (code == 0 || code == gs_error_NeedInput) code = gsapi_run_string_end(gs, 0, &exit_code);
  return code;
}

}  // namespace

int main(int argc, char **argv) {
  std::string err;
  if (!target_open(err)) {
    fprintf(stderr, "%s: %s\n", progname, err.c_str());
    return 1;
  }

  std::string password;
  bool have_password = false;
  if (const char *pw = getenv(QUARNET_PASSWORD_ENV)) {
    password = pw;
    have_password = true;
    unsetenv(QUARNET_PASSWORD_ENV);  // not for whatever the library may run
  }

  // The options before the first input word that choose antialiasing.
  int options_end = 1;
  while (options_end < argc && !starts_input(argv[options_end])) options_end++;
  int text_bits = 1, graphics_bits = 1, asked_factor = -1;
  for (int i = 1; i < options_end; i++) {
    int v;
    if ((v = define_value(argv[i], "TextAlphaBits")) >= 0) text_bits = v;
    if ((v = define_value(argv[i], "GraphicsAlphaBits")) >= 0) graphics_bits = v;
    if ((v = define_value(argv[i], "DownScaleFactor")) >= 0) asked_factor = v;
  }
  int wanted = asked_factor;
  if (wanted < 0) wanted = text_bits > 1 && graphics_bits > 1 ? 4 : 1;
  const int factor = target_set_supersample(wanted);
  // Words of ours, and alpha bits a finer raster stands in for.
  auto dropped = [factor, options_end, argv](int i) {
    const char *a = argv[i];
    if (!strncmp(a, "-sDEVICE=", 9)) return true;
    if (i >= options_end) return false;
    return define_value(a, "DownScaleFactor") >= 0 ||
           (factor > 1 && (define_value(a, "TextAlphaBits") >= 0 || define_value(a, "GraphicsAlphaBits") >= 0));
  };

  char buf[64];
  std::vector<std::string> args;
  args.push_back(argv[0]);
  args.push_back("-sDEVICE=display");
  snprintf(buf, sizeof buf, "-dDisplayFormat=%u", target_display_format());
  args.push_back(buf);
  snprintf(buf, sizeof buf, "-g%dx%d", target_width() * factor, target_height() * factor);
  args.push_back(buf);
  snprintf(buf, sizeof buf, "-r%gx%g", static_cast<double>(target_xres()) * factor,
           static_cast<double>(target_yres()) * factor);
  args.push_back(buf);
  args.push_back("-dFIXEDMEDIA");
  if (have_password) args.push_back("-sPDFPassword=" + password);

  // The page set-up must run before the first input but after every option,
  // since the library starts up at the first input word.
  const std::string install = target_install_code();
  bool installed = false;
  // Standard input as the last word is fed to the library in large pieces
  // by us: the library's own reading of standard input goes byte by byte
  // and costs more than drawing a page of text.
  bool any_input = false;
  for (int i = 1; i < argc; i++) any_input |= strncmp(argv[i], "-sDEVICE=", 9) && starts_input(argv[i]);
  bool last_is_stdin = argc >= 2 && !strcmp(argv[argc - 1], "-");
  bool feed_stdin = last_is_stdin || !any_input;
  int last = last_is_stdin ? argc - 1 : argc;
  for (int i = 1; i < last; i++) {
    if (dropped(i)) continue;
    if (!installed && starts_input(argv[i])) {
      args.insert(args.end(), {"-c", install, "-f"});
      installed = true;
    }
    args.push_back(argv[i]);
  }
  if (!installed) args.insert(args.end(), {"-c", install});

  memset(&callbacks, 0, sizeof callbacks);
  callbacks.size = sizeof callbacks;
  callbacks.version_major = DISPLAY_VERSION_MAJOR;
  callbacks.version_minor = DISPLAY_VERSION_MINOR;
  callbacks.display_open = cb_open;
  callbacks.display_preclose = cb_preclose;
  callbacks.display_close = cb_close;
  callbacks.display_presize = cb_presize;
  callbacks.display_size = cb_size;
  callbacks.display_sync = cb_sync;
  callbacks.display_page = cb_page;
  if (target_wants_memalloc()) {
    callbacks.display_memalloc = cb_memalloc;
    callbacks.display_memfree = cb_memfree;
  }

  readahead_start(0);
  // "-" is the widget's pipe; standard input taken without a word is the
  // viewer's own.
  if (last_is_stdin) target_watch_input(0);

  void *gs = nullptr;
  if (gsapi_new_instance(&gs, nullptr) < 0) {
    fprintf(stderr, "%s: cannot create a Ghostscript instance\n", progname);
    target_done();
    return 1;
  }
  gsapi_set_stdio(gs, gs_stdin, gs_stdout, gs_stderr);
  gsapi_register_callout(gs, callout, nullptr);
  gsapi_set_arg_encoding(gs, GS_ARG_ENCODING_UTF8);

  std::vector<char *> av;
  for (auto &a : args) av.push_back(&a[0]);
  av.push_back(nullptr);
  int code = gsapi_init_with_args(gs, static_cast<int>(args.size()), av.data());
  if (code == 0 && feed_stdin) code = feed(gs);
  int code1 = gsapi_exit(gs);
  if (code == 0 || code == gs_error_Quit) code = code1;
  gsapi_delete_instance(gs);
  target_done();
  return code == 0 || code == gs_error_Quit ? 0 : 1;
}
