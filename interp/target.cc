/*
 * target.cc: drawing into the widget's window or pixmap, and the
 * PAGE/NEXT/DONE handshake.
 */
#include "target.h"

#include "protocol/protocol.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <signal.h>
#include <unistd.h>
#include <list>
#include <vector>

extern "C" {
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <X11/extensions/XShm.h>
#include <ghostscript/gdevdsp.h>
}

namespace {

enum Palette { MONOCHROME, GRAYSCALE, COLOR };

/* How the library's raster becomes the server's pixels. */
enum Mode {
  DIRECT,      // the raster is already the server's 32-bit BGRx format
  FROM_RGB,    // BGRx raster, mapped pixel by pixel into our own image
  FROM_GRAY,   // 8-bit gray raster, mapped into our own image
};

/* One block of shared memory known to the server. */
struct ShmBlock {
  XShmSegmentInfo info;
  size_t size;
};

struct Target {
  Display *dpy = nullptr;
  Window window = 0;   // the widget's window: receives PAGE and DONE
  Pixmap dest = 0;     // pixmap named in QUARNET, 0 when none
  Pixmap bpixmap = 0;  // backing pixmap from the property, 0 when none
  Window comm = 0;     // our own window, where NEXT arrives
  Atom a_page = 0, a_next = 0, a_done = 0;
  unsigned long generation = 0;  // the widget's tag of this start, 0 when none
  pid_t parent = 0;              // the process that started us
  int watched_input = -1;        // input whose end ends a wait for NEXT
  int width = 1, height = 1;
  Visual *visual = nullptr;
  int depth = 0;
  Colormap cmap = 0;
  GC gc = nullptr;

  int orientation = 0, llx = 0, lly = 0, urx = 0, ury = 0;
  float xres = 72, yres = 72;
  int margin[4] = {0, 0, 0, 0};
  Palette palette = COLOR;
  unsigned long fg = 0, bg = 0;

  Mode mode = DIRECT;
  bool use_shm = false;
  int shm_completion = -1;  // event type of a finished shared-memory put
  int puts_pending = 0;     // shared-memory puts the server may still read
  std::list<ShmBlock> shm;  // blocks handed to the library or held by us

  // The library's raster, `factor` times finer than the image we put.
  int factor = 1;
  int r_width = 0, r_height = 0, r_raster = 0;
  unsigned char *r_image = nullptr;
  int out_width = 0, out_height = 0;   // the page's pixels in the image
  std::vector<uint16_t> sums;          // a row of blocks, its rows added up
  std::vector<unsigned char> mean;     // a block's sum to its mean

  // The image we put, over the raster (DIRECT) or our own buffer.
  XImage *image = nullptr;
  ShmBlock *image_shm = nullptr;
  unsigned char *own_data = nullptr;  // malloc'ed data of our own image

  // Pixel tables: for TrueColor the three parts are or'ed together; for
  // other visuals they are summed into an index of `cube`.
  bool true_color = false;
  unsigned long rtab[256], gtab[256], btab[256];
  unsigned long graytab[256];
  std::vector<unsigned long> cube;
};

Target t;
bool x_error_seen = false;

int swallow_errors(Display *, XErrorEvent *) {
  x_error_seen = true;
  return 0;
}

bool read_string_property(Window w, Atom prop, std::string &out) {
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(t.dpy, w, prop, 0, 1024, False, XA_STRING, &type, &format, &n,
                         &after, &data) != Success)
    return false;
  bool ok = type == XA_STRING && format == 8 && data;
  if (ok) out.assign(reinterpret_cast<char *>(data), n);
  if (data) XFree(data);
  return ok;
}

int mask_shift(unsigned long mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    s++;
  }
  return s;
}

unsigned long scale_to_mask(int v, unsigned long mask) {
  if (!mask) return 0;
  int shift = mask_shift(mask);
  unsigned long max = mask >> shift;
  return ((static_cast<unsigned long>(v) * max + 127) / 255) << shift;
}

/* Allocates colours in the window's colormap; true when all were given. */
bool alloc_colors(const std::vector<XColor> &want, std::vector<unsigned long> &got) {
  got.clear();
  for (XColor c : want) {
    if (!XAllocColor(t.dpy, t.cmap, &c)) {
      if (!got.empty()) XFreeColors(t.dpy, t.cmap, got.data(), static_cast<int>(got.size()), 0);
      got.clear();
      return false;
    }
    got.push_back(c.pixel);
  }
  return true;
}

XColor make_color(int r, int g, int b) {
  XColor c;
  c.red = static_cast<unsigned short>(r * 257);
  c.green = static_cast<unsigned short>(g * 257);
  c.blue = static_cast<unsigned short>(b * 257);
  c.flags = DoRed | DoGreen | DoBlue;
  return c;
}

/* Fills the pixel tables for the visual and palette. */
void build_tables() {
  int vclass = t.visual->c_class;
  t.true_color = vclass == TrueColor || vclass == DirectColor;
  if (t.palette == MONOCHROME || t.depth == 1) {
    for (int v = 0; v < 256; v++) t.graytab[v] = v < 128 ? t.fg : t.bg;
    t.palette = MONOCHROME;
    return;
  }
  if (t.true_color) {
    for (int v = 0; v < 256; v++) {
      t.rtab[v] = scale_to_mask(v, t.visual->red_mask);
      t.gtab[v] = scale_to_mask(v, t.visual->green_mask);
      t.btab[v] = scale_to_mask(v, t.visual->blue_mask);
      t.graytab[v] = t.rtab[v] | t.gtab[v] | t.btab[v];
    }
    return;
  }
  if (vclass == StaticGray || vclass == GrayScale) t.palette = GRAYSCALE;
  std::vector<unsigned long> got;
  if (t.palette == COLOR) {
    for (int n = 6; n >= 2; n--) {
      std::vector<XColor> want;
      for (int r = 0; r < n; r++)
        for (int g = 0; g < n; g++)
          for (int b = 0; b < n; b++)
            want.push_back(make_color(r * 255 / (n - 1), g * 255 / (n - 1), b * 255 / (n - 1)));
      if (!alloc_colors(want, got)) continue;
      t.cube = got;
      for (int v = 0; v < 256; v++) {
        unsigned long i = static_cast<unsigned long>((v * (n - 1) + 127) / 255);
        t.rtab[v] = i * n * n;
        t.gtab[v] = i * n;
        t.btab[v] = i;
      }
      for (int v = 0; v < 256; v++) t.graytab[v] = t.cube[t.rtab[v] + t.gtab[v] + t.btab[v]];
      return;
    }
    t.palette = GRAYSCALE;  // no room for a colour cube: show it in gray
  }
  for (int n = 64; n >= 2; n /= 2) {
    std::vector<XColor> want;
    for (int i = 0; i < n; i++) want.push_back(make_color(i * 255 / (n - 1), i * 255 / (n - 1), i * 255 / (n - 1)));
    if (!alloc_colors(want, got)) continue;
    for (int v = 0; v < 256; v++) t.graytab[v] = got[static_cast<size_t>((v * (n - 1) + 127) / 255)];
    return;
  }
  for (int v = 0; v < 256; v++) t.graytab[v] = v < 128 ? t.fg : t.bg;
  t.palette = MONOCHROME;
}

bool host_is_lsb() {
  uint16_t one = 1;
  return *reinterpret_cast<unsigned char *>(&one) == 1;
}

/* Whether the server takes our BGRx raster as it is. */
bool direct_possible() {
  if (t.palette != COLOR || t.visual->c_class != TrueColor) return false;
  if (t.visual->red_mask != 0xff0000 || t.visual->green_mask != 0xff00 || t.visual->blue_mask != 0xff)
    return false;
  if (t.depth != 24 && t.depth != 32) return false;
  int count;
  XPixmapFormatValues *f = XListPixmapFormats(t.dpy, &count);
  bool bpp32 = false;
  for (int i = 0; f && i < count; i++)
    if (f[i].depth == t.depth) bpp32 = f[i].bits_per_pixel == 32;
  if (f) XFree(f);
  int order = ImageByteOrder(t.dpy);
  return bpp32 && (order == LSBFirst) == host_is_lsb();
}

bool shm_possible() {
  if (getenv("ZQ_INTERP_NO_SHM")) return false;
  int major, minor;
  Bool pixmaps;
  return XShmQueryExtension(t.dpy) && XShmQueryVersion(t.dpy, &major, &minor, &pixmaps);
}

/* A shared block attached by us and the server, or null. */
ShmBlock *shm_alloc(size_t size) {
  ShmBlock b;
  memset(&b, 0, sizeof b);
  b.size = size;
  b.info.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
  if (b.info.shmid < 0) return nullptr;
  b.info.shmaddr = static_cast<char *>(shmat(b.info.shmid, nullptr, 0));
  if (b.info.shmaddr == reinterpret_cast<char *>(-1)) {
    shmctl(b.info.shmid, IPC_RMID, nullptr);
    return nullptr;
  }
  b.info.readOnly = True;
  XSync(t.dpy, False);
  x_error_seen = false;
  XShmAttach(t.dpy, &b.info);
  XSync(t.dpy, False);
  // Removed at once, so that the block goes with us however we end.
  shmctl(b.info.shmid, IPC_RMID, nullptr);
  if (x_error_seen) {
    shmdt(b.info.shmaddr);
    t.use_shm = false;  // a remote server: not worth trying again
    return nullptr;
  }
  t.shm.push_back(b);
  return &t.shm.back();
}

void shm_free(void *mem) {
  for (auto i = t.shm.begin(); i != t.shm.end(); ++i) {
    if (i->info.shmaddr != mem) continue;
    XShmDetach(t.dpy, &i->info);
    XSync(t.dpy, False);
    shmdt(i->info.shmaddr);
    t.shm.erase(i);
    return;
  }
}

ShmBlock *shm_find(void *mem) {
  for (auto &b : t.shm)
    if (b.info.shmaddr == mem) return &b;
  return nullptr;
}

void free_image() {
  if (!t.image) return;
  t.image->data = nullptr;  // never the X library's to free
  t.image->obdata = nullptr;
  XDestroyImage(t.image);
  t.image = nullptr;
  if (t.mode != DIRECT && t.image_shm) shm_free(t.image_shm->info.shmaddr);
  t.image_shm = nullptr;
  free(t.own_data);
  t.own_data = nullptr;
}

/*
 * The row padding the server uses for images of the window's depth: a
 * shared-memory put gives the server only the width, and it works out the
 * length of a row with its own padding.
 */
int scanline_pad() {
  int count, pad = 32;
  XPixmapFormatValues *f = XListPixmapFormats(t.dpy, &count);
  for (int i = 0; f && i < count; i++)
    if (f[i].depth == t.depth) pad = f[i].scanline_pad;
  if (f) XFree(f);
  return pad;
}

/* Our own image of the page's size for the mapped modes. */
bool make_own_image() {
  XImage *img = XCreateImage(t.dpy, t.visual, static_cast<unsigned>(t.depth), ZPixmap, 0, nullptr,
                             static_cast<unsigned>(t.out_width), static_cast<unsigned>(t.out_height),
                             scanline_pad(), 0);
  if (!img) return false;
  size_t size = static_cast<size_t>(img->bytes_per_line) * static_cast<size_t>(t.out_height);
  ShmBlock *b = t.use_shm ? shm_alloc(size) : nullptr;
  if (b) {
    img->data = b->info.shmaddr;
    img->obdata = reinterpret_cast<char *>(&b->info);
    t.image_shm = b;
  } else {
    t.own_data = static_cast<unsigned char *>(malloc(size ? size : 1));
    if (!t.own_data) {
      XDestroyImage(img);
      return false;
    }
    img->data = reinterpret_cast<char *>(t.own_data);
  }
  t.image = img;
  return true;
}

unsigned long rgb_pixel(int r, int g, int b) {
  return t.true_color ? (t.rtab[r] | t.gtab[g] | t.btab[b]) : t.cube[t.rtab[r] + t.gtab[g] + t.btab[b]];
}

void store(XImage *img, char *row, bool native, int x, int y, unsigned long p) {
  int bpp = img->bits_per_pixel;
  if (native && bpp == 32)
    reinterpret_cast<uint32_t *>(row)[x] = static_cast<uint32_t>(p);
  else if (native && bpp == 16)
    reinterpret_cast<uint16_t *>(row)[x] = static_cast<uint16_t>(p);
  else if (bpp == 8)
    reinterpret_cast<unsigned char *>(row)[x] = static_cast<unsigned char>(p);
  else
    XPutPixel(img, x, y, p);
}

/* Maps the library's raster into our image, pixel by pixel. */
void convert() {
  XImage *img = t.image;
  bool native = (img->byte_order == LSBFirst) == host_is_lsb();
  for (int y = 0; y < t.out_height; y++) {
    const unsigned char *src = t.r_image + static_cast<size_t>(y) * static_cast<size_t>(t.r_raster);
    char *row = img->data + static_cast<size_t>(y) * static_cast<size_t>(img->bytes_per_line);
    if (t.mode == FROM_GRAY) {
      for (int x = 0; x < t.out_width; x++) store(img, row, native, x, y, t.graytab[src[x]]);
    } else {
      for (int x = 0; x < t.out_width; x++) {
        const unsigned char *s = src + 4 * x;  // B, G, R, unused
        store(img, row, native, x, y, rgb_pixel(s[2], s[1], s[0]));
      }
    }
  }
}

/*
 * Maps the library's finer raster into our image, a block a pixel: the F
 * rows of a block are first added up byte by byte (the part that sees the
 * whole raster, kept to a plain loop over contiguous bytes), then each
 * block's F columns.
 */
template <int F>
void convert_blocks() {
  XImage *img = t.image;
  bool native = (img->byte_order == LSBFirst) == host_is_lsb();
  const bool gray = t.mode == FROM_GRAY;
  const size_t stride = gray ? 1 : 4;  // bytes of a pixel of the raster
  const size_t n = static_cast<size_t>(t.out_width) * F * stride;
  t.sums.resize(n);
  uint16_t *sums = t.sums.data();
  const unsigned char *mean = t.mean.data();
  for (int y = 0; y < t.out_height; y++) {
    const unsigned char *src = t.r_image + static_cast<size_t>(y) * F * static_cast<size_t>(t.r_raster);
    for (size_t k = 0; k < n; k++) sums[k] = src[k];
    for (int j = 1; j < F; j++) {
      src += t.r_raster;
      for (size_t k = 0; k < n; k++) sums[k] = static_cast<uint16_t>(sums[k] + src[k]);
    }
    char *row = img->data + static_cast<size_t>(y) * static_cast<size_t>(img->bytes_per_line);
    if (gray) {
      for (int x = 0; x < t.out_width; x++) {
        const uint16_t *b = sums + static_cast<size_t>(x) * F;
        unsigned sum = 0;
        for (int i = 0; i < F; i++) sum += b[i];
        store(img, row, native, x, y, t.graytab[mean[sum]]);
      }
    } else {
      for (int x = 0; x < t.out_width; x++) {
        const uint16_t *b = sums + static_cast<size_t>(x) * F * 4;  // B, G, R, unused
        unsigned sb = 0, sg = 0, sr = 0;
        for (int i = 0; i < F; i++) {
          sb += b[4 * i];
          sg += b[4 * i + 1];
          sr += b[4 * i + 2];
        }
        store(img, row, native, x, y, rgb_pixel(mean[sr], mean[sg], mean[sb]));
      }
    }
  }
}

void convert_any() {
  switch (t.factor) {
    case 2: convert_blocks<2>(); break;
    case 3: convert_blocks<3>(); break;
    case 4: convert_blocks<4>(); break;
    default: convert(); break;
  }
}

/*
 * Puts the page.  A shared-memory put only names the raster: the server
 * reads it later, so the raster must not change until the server reports
 * that it is done (see wait_for_next).  An ordinary put has sent the data
 * when it returns.
 */
void put(Drawable d) {
  unsigned w = static_cast<unsigned>(t.out_width < t.width ? t.out_width : t.width);
  unsigned h = static_cast<unsigned>(t.out_height < t.height ? t.out_height : t.height);
  if (t.image_shm) {
    XShmPutImage(t.dpy, d, t.gc, t.image, 0, 0, 0, 0, w, h, True);
    t.puts_pending++;
  } else {
    XPutImage(t.dpy, d, t.gc, t.image, 0, 0, 0, 0, w, h);
  }
}

/* Ends the program while it waits for "NEXT" with nobody left to send it. */
[[noreturn]] void abandon(bool input_ended) {
  if (input_ended) target_done();  // the input has ended: say so, as at its end
  _exit(input_ended ? 0 : 1);
}

/*
 * Waits for "NEXT" on our window and for the server to have finished
 * reading the raster.  The server reports the end of a put before it
 * handles our "PAGE", so the report is queued ahead of any "NEXT".  Should
 * one be missing (a put that failed sends none), a round trip makes sure.
 *
 * The viewer may die while we wait: the program ends when the watched
 * input is closed, the widget's window is destroyed or the process that
 * started us has gone.
 */
void wait_for_next() {
  XEvent ev;
  for (;;) {
    XFlush(t.dpy);
    while (!XPending(t.dpy)) {
      pollfd fds[2] = {{ConnectionNumber(t.dpy), POLLIN, 0}, {t.watched_input, 0, 0}};
      // No timeout: a dead parent sends SIGTERM (asked for at the start),
      // so waiting costs nothing while the page is read.
      int n = poll(fds, t.watched_input >= 0 ? 2 : 1, -1);
      if (n > 0 && (fds[1].revents & (POLLHUP | POLLERR))) abandon(true);
      if (getppid() != t.parent) abandon(false);
    }
    XNextEvent(t.dpy, &ev);
    if (ev.type == t.shm_completion) {
      if (t.puts_pending > 0) t.puts_pending--;
    } else if (ev.type == DestroyNotify && ev.xdestroywindow.window == t.window) {
      abandon(false);
    } else if (ev.type == ClientMessage && ev.xclient.window == t.comm &&
               ev.xclient.message_type == t.a_next) {
      break;
    }
  }
  if (t.puts_pending > 0) {
    XSync(t.dpy, False);
    t.puts_pending = 0;
  }
}

bool parse_palette(const char *name, Palette *p) {
  if (!strcmp(name, "Monochrome")) *p = MONOCHROME;
  else if (!strcmp(name, "Grayscale")) *p = GRAYSCALE;
  else if (!strcmp(name, "Color")) *p = COLOR;
  else return false;
  return true;
}

}  // namespace

bool target_open(std::string &err) {
  // Nothing else of ours would end us when the viewer is killed; a parent
  // gone before the request was made is seen at once.
  t.parent = getppid();
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != t.parent) {
    err = "the viewer has gone";
    return false;
  }
  const char *env = getenv(QUARNET_ENV);
  if (!env || !*env) {
    err = "QUARNET is not set";
    return false;
  }
  unsigned long win = 0, pix = 0;
  int n = sscanf(env, "%lu %lu", &win, &pix);
  if (n < 1 || !win) {
    err = std::string("bad QUARNET value \"") + env + "\"";
    return false;
  }
  t.window = win;
  t.dest = n == 2 ? pix : 0;
  // The widget tells its starts apart by this tag, returned with every
  // message; one it cannot read is left out.
  if (const char *g = getenv(QUARNET_GENERATION_ENV)) {
    char *end = nullptr;
    errno = 0;
    unsigned long v = strtoul(g, &end, 10);
    if (errno == 0 && end != g && !*end && v <= 0xffffffffUL) t.generation = v;
  }
  t.dpy = XOpenDisplay(nullptr);
  if (!t.dpy) {
    const char *d = getenv("DISPLAY");
    err = std::string("cannot open display \"") + (d ? d : "") + "\"";
    return false;
  }
  XSetErrorHandler(swallow_errors);
  std::string prop, colors;
  Atom a_prop = XInternAtom(t.dpy, QUARNET_ATOM, False);
  Atom a_colors = XInternAtom(t.dpy, QUARNET_COLORS_ATOM, False);
  t.a_page = XInternAtom(t.dpy, QUARNET_PAGE, False);
  t.a_next = XInternAtom(t.dpy, QUARNET_NEXT, False);
  t.a_done = XInternAtom(t.dpy, QUARNET_DONE, False);
  if (!read_string_property(t.window, a_prop, prop)) {
    err = "window has no QUARNET property";
    return false;
  }
  long bpix;
  if (sscanf(prop.c_str(), "%ld %d %d %d %d %d %g %g %d %d %d %d", &bpix, &t.orientation, &t.llx,
             &t.lly, &t.urx, &t.ury, &t.xres, &t.yres, &t.margin[0], &t.margin[1], &t.margin[2],
             &t.margin[3]) != 12 ||
      !(t.xres > 0) || !(t.yres > 0)) {
    err = "bad QUARNET property \"" + prop + "\"";
    return false;
  }
  t.bpixmap = static_cast<Pixmap>(bpix);
  char pal[32];
  if (!read_string_property(t.window, a_colors, colors) ||
      sscanf(colors.c_str(), "%31s %lu %lu", pal, &t.fg, &t.bg) != 3 || !parse_palette(pal, &t.palette)) {
    err = "bad or missing QUARNET_COLORS property";
    return false;
  }

  XWindowAttributes wa;
  x_error_seen = false;
  // Its destruction, seen while waiting for NEXT, ends us.
  XSelectInput(t.dpy, t.window, StructureNotifyMask);
  if (!XGetWindowAttributes(t.dpy, t.window, &wa) || x_error_seen) {
    err = "no such window";
    return false;
  }
  t.width = wa.width > 0 ? wa.width : 1;
  t.height = wa.height > 0 ? wa.height : 1;
  t.visual = wa.visual;
  t.depth = wa.depth;
  t.cmap = wa.colormap ? wa.colormap : DefaultColormapOfScreen(wa.screen);
  t.gc = XCreateGC(t.dpy, t.window, 0, nullptr);
  t.comm = XCreateSimpleWindow(t.dpy, RootWindowOfScreen(wa.screen), 0, 0, 1, 1, 0, 0, 0);
  build_tables();
  if (direct_possible()) t.mode = DIRECT;
  else t.mode = t.palette == COLOR ? FROM_RGB : FROM_GRAY;
  t.use_shm = shm_possible();
  if (t.use_shm) t.shm_completion = XShmGetEventBase(t.dpy) + ShmCompletion;
  return true;
}

void target_watch_input(int fd) { t.watched_input = fd; }

int target_width() { return t.width; }
int target_height() { return t.height; }
float target_xres() { return t.xres; }
float target_yres() { return t.yres; }

int target_set_supersample(int factor) {
  if (factor < 1) factor = 1;
  if (factor > 4) factor = 4;
  const size_t bytes = t.mode == FROM_GRAY ? 1 : 4;
  auto fits = [&](int f) {
    return static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * bytes *
               static_cast<size_t>(f * f) <= SUPERSAMPLE_BUDGET;
  };
  while (factor > 1 && !fits(factor)) factor = factor > 2 ? 2 : 1;
  t.factor = factor;
  if (factor == 1) return 1;
  if (t.mode == DIRECT) t.mode = FROM_RGB;  // the blocks are averaged into our own image
  const int n = factor * factor;
  t.mean.resize(static_cast<size_t>(n) * 255 + 1);
  for (size_t sum = 0; sum < t.mean.size(); sum++)
    t.mean[sum] = static_cast<unsigned char>((sum + static_cast<size_t>(n) / 2) / static_cast<size_t>(n));
  return factor;
}

std::string target_install_code() {
  int eh, ev;
  if (t.orientation == 90 || t.orientation == 270) {
    eh = t.ury - t.lly + 1;
    ev = t.urx - t.llx + 1;
  } else {
    eh = t.urx - t.llx + 1;
    ev = t.ury - t.lly + 1;
  }
  if (eh < 1) eh = 1;
  if (ev < 1) ev = 1;
  char rot[96];
  switch (t.orientation) {
    case 90: snprintf(rot, sizeof rot, "0 %d translate -90 rotate ", ev); break;
    case 180: snprintf(rot, sizeof rot, "%d %d translate 180 rotate ", eh, ev); break;
    case 270: snprintf(rot, sizeof rot, "%d 0 translate 90 rotate ", eh); break;
    default: rot[0] = 0; break;
  }
  char code[256];
  snprintf(code, sizeof code, "<< /Install { %s%d %d translate } bind >> setpagedevice", rot, -t.llx,
           -t.lly);
  return code;
}

unsigned target_display_format() {
  if (t.mode == FROM_GRAY)
    return DISPLAY_COLORS_GRAY | DISPLAY_ALPHA_NONE | DISPLAY_DEPTH_8 | DISPLAY_BIGENDIAN |
           DISPLAY_TOPFIRST;
  return DISPLAY_COLORS_RGB | DISPLAY_UNUSED_LAST | DISPLAY_DEPTH_8 | DISPLAY_LITTLEENDIAN |
         DISPLAY_TOPFIRST;
}

bool target_wants_memalloc() { return t.mode == DIRECT && t.use_shm; }

void *target_memalloc(size_t size) {
  ShmBlock *b = t.use_shm ? shm_alloc(size) : nullptr;
  if (b) return b->info.shmaddr;
  return malloc(size ? size : 1);
}

int target_memfree(void *mem) {
  if (t.image && t.image->data == mem) free_image();
  if (shm_find(mem)) shm_free(mem);
  else free(mem);
  return 0;
}

int target_size(int width, int height, int raster, unsigned, unsigned char *image) {
  free_image();
  t.r_width = width;
  t.r_height = height;
  t.r_raster = raster;
  t.r_image = image;
  t.out_width = width / t.factor;
  t.out_height = height / t.factor;
  if (t.mode != DIRECT) return make_own_image() ? 0 : -1;
  // The library pads its rows to eight bytes, so an odd width leaves a
  // pixel unused at the end of each row.  A shared-memory put tells the
  // server only the image's width, from which the server works out the row
  // length itself; the image is therefore as wide as a whole row, and only
  // the page's columns are put.
  if (raster % 4 != 0 || raster / 4 < width) return -1;
  XImage *img = XCreateImage(t.dpy, t.visual, static_cast<unsigned>(t.depth), ZPixmap, 0,
                             reinterpret_cast<char *>(image), static_cast<unsigned>(raster / 4),
                             static_cast<unsigned>(height), 32, raster);
  if (!img) return -1;
  t.image = img;
  t.image_shm = shm_find(image);
  if (t.image_shm) img->obdata = reinterpret_cast<char *>(&t.image_shm->info);
  return 0;
}

namespace {

// Tells the page widget `message` ("PAGE" or "DONE"): our window in the
// first data word, the interpreter's generation in the second.
void report(Atom message) {
  XEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.xclient.type = ClientMessage;
  ev.xclient.display = t.dpy;
  ev.xclient.window = t.window;
  ev.xclient.message_type = message;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(t.comm);
  ev.xclient.data.l[1] = static_cast<long>(t.generation);
  XSendEvent(t.dpy, t.window, False, 0, &ev);
}

}  // namespace

int target_page() {
  if (!t.image) return 0;
  if (t.mode != DIRECT) convert_any();
  if (t.dest) put(t.dest);
  if (t.bpixmap) {
    put(t.bpixmap);
    XClearWindow(t.dpy, t.window);  // the pixmap is the window's background
  }
  if (!t.dest && !t.bpixmap) put(t.window);

  // In the same request stream as the puts, so the widget hears of the page
  // only when it is drawn.
  report(t.a_page);
  XFlush(t.dpy);
  wait_for_next();
  return 0;
}

void target_done() {
  if (!t.dpy) return;
  report(t.a_done);
  XSync(t.dpy, False);
}
