/*
 * zoom.cc: zoom windows.
 */
#include "menus/zoom.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/error.h"
#include "settings/main_resources.h"
#include "settings/session.h"
#include "settings/cmdline.h"
#include "document/doc_misc.h"
#include "viewer/callbacks.h"
#include "viewer/find.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/misc_setup.h"
#include "viewer/popup.h"
#include "viewer/shutdown.h"
#include "widgets/widgets_misc.h"
#include "widgets/Aaa.h"
#include "widgets/Button.h"
#include "widgets/Clip.h"
#include "widgets/Frame.h"

const char *zoom_popup = "zoomPopup";
const char *zoom_control = "zoomControl";
const char *zoom_page = "page";
const char *zoom_dismiss = "dismiss";

namespace {

// The X protocol limits a window to 32767 pixels each way.
constexpr double kMaxPixels = 32767.0;

// -1 when `extent` points at the scale `l` (thousandths) give less than
// one pixel, 1 when they give more than the limit, else 0; computed as
// the page widget computes its size.
int sizeCheck(int extent, long l) {
  const float dpi = static_cast<float>(l) / 1000.0f;
  const double pixels = extent * 72.0 / dpi + 0.5;
  if (pixels < 1.0) return -1;
  if (pixels >= kMaxPixels + 1.0) return 1;
  return 0;
}

// The scale `dpi` in thousandths, truncated, moved into the range that
// keeps a widget of `extent` points between 1 and 32767 pixels.
long clampResolution(float dpi, int extent) {
  const float f = dpi * 1000.0f;
  long l;
  if (!(f >= 1.0f))
    l = 1;  // zero, negative or not a number
  else if (f >= 1e15f)
    l = 1000000000000000L;
  else
    l = static_cast<long>(f);
  long lo = static_cast<long>(std::ceil(extent * 72000.0 / kMaxPixels));
  if (lo < 1) lo = 1;
  while (sizeCheck(extent, lo) > 0) ++lo;
  long hi = static_cast<long>(std::floor(extent * 144000.0));
  while (hi > lo && sizeCheck(extent, hi) < 0) --hi;
  if (l < lo) l = lo;
  if (l > hi) l = hi;
  return l;
}

// The file the zoom window's interpreter reads: the DSC description of a
// PDF document, else the uncompressed copy, else the document itself.
const char *documentFile() {
  if (zq_filename_dsc) return zq_filename_dsc;
  if (zq_filename_unc) return zq_filename_unc;
  return zq_filename;
}

}  // namespace

void zoom_computeGeometry(const QuarnetReturnStruct *p, const int bbox[4], int orientation,
                          ZoomGeometry *g) {
  const int bllx = bbox[0], blly = bbox[1], burx = bbox[2], bury = bbox[3];
  const int width = p->width, height = p->height;
  int llx = p->psx, lly = p->psy;
  int urx = p->psx + width - 1, ury = p->psy + height - 1;
  if (urx < llx) urx = llx;
  if (ury < lly) ury = lly;

  // Into the page box; a shift puts the far edge at corner + extent.
  if (llx < bllx) {
    llx = bllx;
    urx = llx + width;
  }
  if (lly < blly) {
    lly = blly;
    ury = lly + height;
  }
  if (urx > burx) {
    urx = burx;
    llx = urx - width;
  }
  if (ury > bury) {
    ury = bury;
    lly = ury - height;
  }
  if (llx < bllx) llx = bllx;
  if (lly < blly) lly = blly;
  // A page widget shows at least one point each way.
  if (urx < llx) urx = llx;
  if (ury < lly) ury = lly;

  g->llx = llx;
  g->lly = lly;
  g->urx = urx;
  g->ury = ury;
  g->bottom_margin = lly - blly;
  g->left_margin = llx - bllx;
  g->right_margin = burx - urx;
  g->top_margin = bury - ury;

  const bool turned = orientation == 90 || orientation == 270;
  const int across = (turned ? ury - lly : urx - llx) + 1;
  const int down = (turned ? urx - llx : ury - lly) + 1;
  g->lxdpi = clampResolution(p->xdpi, across);
  g->lydpi = clampResolution(p->ydpi, down);
}

void zoom_createZoom(Widget, QuarnetReturnStruct *p) {
  if (!p || !page) return;
  if (!zq_psfile && (!zq_gs_arguments || !*zq_gs_arguments)) return;
  // Without a document the main view shows nothing either (the built-in
  // interpreter arguments are not empty, so the test above does not
  // catch it).
  if (!zq_filename) return;

  // A document changed on disk must be reloaded first; one whose status
  // cannot be read cannot be shown again either.  The user is told why
  // no zoom window comes.
  if (strcmp(zq_filename, "-") != 0) {
    struct stat sbuf;
    if (stat(zq_filename, &sbuf) != 0) {
      if (char *e = open_fail_error(errno, "Cannot zoom into", zq_filename, 0)) {
        NotePopupShowMessage(e);
        free(e);
      }
      return;
    }
    if (sbuf.st_mtime != mtime) {
      std::string e = std::string("Cannot zoom into ") + zq_filename +
                      ":\nthe file changed on disk; show it again first.";
      NotePopupShowMessage(e.c_str());
      return;
    }
  }
  const Boolean structured = toc_text && doc ? True : False;
  const char *file = documentFile();

  const int orientation = doc_convDocOrientToXtOrient(zq_orientation, zq_swap_landscape);
  const int bbox[4] = {current_llx, current_lly, current_urx, current_ury};
  ZoomGeometry g;
  zoom_computeGeometry(p, bbox, orientation, &g);

  Arg args[20];
  Cardinal n = 0;
  XtSetArg(args[n], XtNminWidth, 70); ++n;
  XtSetArg(args[n], XtNminHeight, 70); ++n;
  XtSetArg(args[n], XtNallowShellResize, True); ++n;
  Widget shell = XtCreatePopupShell(zoom_popup, topLevelShellWidgetClass, toplevel, args, n);

  n = 0;
  XtSetArg(args[n], XtNminimumWidth, 70); ++n;
  XtSetArg(args[n], XtNminimumHeight, 70); ++n;
  Widget control = XtCreateManagedWidget(zoom_control, aaaWidgetClass, shell, args, n);
  Widget frame = XtCreateManagedWidget("zviewFrame", frameWidgetClass, control, nullptr, 0);
  Widget clip = XtCreateManagedWidget("zviewClip", clipWidgetClass, frame, nullptr, 0);
  XtAddCallback(clip, XtNreportCallback, cb_pageAdjustNotify, nullptr);
  Widget layout = XtCreateManagedWidget("zviewControl", aaaWidgetClass, clip, nullptr, 0);

  n = 0;
  XtSetArg(args[n], XtNorientation, orientation); ++n;
  XtSetArg(args[n], XtNllx, g.llx); ++n;
  XtSetArg(args[n], XtNlly, g.lly); ++n;
  XtSetArg(args[n], XtNurx, g.urx); ++n;
  XtSetArg(args[n], XtNury, g.ury); ++n;
  XtSetArg(args[n], XtNbottomMargin, g.bottom_margin); ++n;
  XtSetArg(args[n], XtNleftMargin, g.left_margin); ++n;
  XtSetArg(args[n], XtNrightMargin, g.right_margin); ++n;
  XtSetArg(args[n], XtNtopMargin, g.top_margin); ++n;
  XtSetArg(args[n], XtNlxdpi, g.lxdpi); ++n;
  XtSetArg(args[n], XtNlydpi, g.lydpi); ++n;
  XtSetArg(args[n], XtNinterpreter, zq_gs_interpreter); ++n;
  XtSetArg(args[n], XtNsafeDir, zq_gs_safeDir ? True : False); ++n;
  XtSetArg(args[n], XtNsafer, zq_gs_safer ? True : False); ++n;
  XtSetArg(args[n], XtNquiet, zq_gs_quiet ? True : False); ++n;
  XtSetArg(args[n], XtNuseBackingPixmap, app_res.use_bpixmap); ++n;
  XtSetArg(args[n], XtNarguments, zq_gs_arguments); ++n;
  if (!structured) {
    XtSetArg(args[n], XtNfilename, file); ++n;
  }
  Widget zpage = XtCreateManagedWidget(zoom_page, quarnetWidgetClass, layout, args, n);
  num_quarnets++;
  XtAddCallback(zpage, XtNcallback, cb_track, nullptr);
  XtAddCallback(zpage, XtNmessageCallback, cb_message, zpage);
  XtAddCallback(zpage, XtNdestroyCallback, cb_destroyQuarnet, zpage);

  Widget dismiss = XtCreateManagedWidget(zoom_dismiss, buttonWidgetClass, control, nullptr, 0);
  // The shell goes, and with it the page widget, whose destroy callback
  // stops its interpreter and counts it.
  XtAddCallback(dismiss, XtNcallback, cb_destroy, shell);
  XtInstallAccelerators(control, dismiss);

  XtRealizeWidget(shell);
  Dimension pw = 0, ph = 0;
  n = 0;
  XtSetArg(args[n], XtNpreferredWidth, &pw); ++n;
  XtSetArg(args[n], XtNpreferredHeight, &ph); ++n;
  XtGetValues(zpage, args, n);
  n = 0;
  XtSetArg(args[n], XtNwidth, pw); ++n;
  XtSetArg(args[n], XtNheight, ph); ++n;
  XtSetValues(zpage, args, n);
  XtInstallAccelerators(control, dismiss);
  widgets_preferButton(dismiss, 1);

  // Centred over the part of the main page that it magnifies.
  QuarnetReturnStruct area;
  memset(&area, 0, sizeof area);
  QuarnetGetAreaOfBB(page, g.llx, g.lly, g.urx, g.ury, &area);
  popup_positionPopup(shell, page, POPUP_AT_POINT, area.psx + area.width / 2,
                      area.psy + area.height / 2);

  QuarnetSetup(zpage);
  cb_positionPage(zpage, reinterpret_cast<XtPointer>(1), nullptr);
  find_zoomCreated(zpage, structured ? current_page : -1);

  XSetWMProtocols(XtDisplay(shell), XtWindow(shell), &wm_delete_window, 1);
  XtPopup(shell, XtGrabNone);

  if (!structured) {
    QuarnetEnableInterpreter(zpage);
    return;
  }
  // The window stays, empty, when the file cannot be read.
  const bool own_stdin = !strcmp(file, "-");
  FILE *fp = own_stdin ? stdin : fopen(file, "r");
  if (!fp) return;
  QuarnetEnableInterpreter(zpage);
  int i = current_page;
  if (doc->pageorder == ORDER_DESCEND) i = doc->numpages - 1 - current_page;
  Boolean queued = False;
  if (i >= 0 && i < static_cast<int>(doc->numpages)) {
    QuarnetSendPS(zpage, fp, doc->beginprolog, doc->lenprolog, False);
    QuarnetSendPS(zpage, fp, doc->beginsetup, doc->lensetup, False);
    // The widget closes the file after the page; the viewer's own
    // standard input stays open for the next window.
    queued = QuarnetSendPS(zpage, fp, doc->pages[i].begin, doc->pages[i].len,
                           own_stdin ? False : True);
  }
  if (!queued && !own_stdin) fclose(fp);
}
