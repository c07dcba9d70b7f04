/*
 * Quarnet.cc: the page view widget.
 *
 * The widget owns an interpreter process.  It publishes the page geometry
 * in two properties of its window, starts the interpreter with the window
 * (and, for the main view, its page pixmap) in the environment, writes
 * queued PostScript sections to the interpreter's standard input from a
 * write handler, hands everything the interpreter prints to outputCallback
 * and learns from the client messages "PAGE" and "DONE" where the
 * interpreter is.
 */
#include "pageview/QuarnetP.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

ZQ_XAW_BEGIN
#include <X11/Xmu/CharSet.h>
#include <X11/Xproto.h>
ZQ_XAW_END

#include "base/config.h"
#include "pageview/geometry.h"

/* Class methods */
static void QuarnetClassInitialize(void) noexcept;
static void QuarnetClassPartInitialize(WidgetClass wc) noexcept;
static void QuarnetInitialize(Widget request, Widget new_w, ArgList args, Cardinal *num_args) noexcept;
static void QuarnetRealize(Widget w, XtValueMask *mask, XSetWindowAttributes *attrs) noexcept;
static void QuarnetDestroy(Widget w) noexcept;
static void QuarnetResize(Widget w) noexcept;
static void QuarnetRedisplay(Widget w, XEvent *event, Region region) noexcept;
static Boolean QuarnetSetValues(Widget current, Widget request, Widget new_w, ArgList args,
                                Cardinal *num_args) noexcept;
static XtGeometryResult QuarnetQueryGeometry(Widget w, XtWidgetGeometry *proposed,
                                             XtWidgetGeometry *preferred) noexcept;

/* Private helpers */
static Boolean XmuCvtStringToPalette(Display *dpy, XrmValue *args, Cardinal *num_args,
                                     XrmValue *from, XrmValue *to, XtPointer *data) noexcept;
static Boolean ComputeSize(QuarnetWidget q, Boolean xfree, Boolean yfree, Dimension *width,
                           Dimension *height);
static void Layout(QuarnetWidget q, Boolean xfree, Boolean yfree);
static void StartInterpreter(QuarnetWidget q);
static void StopInterpreter(QuarnetWidget q);
static void InterpreterFailed(QuarnetWidget q);
static Boolean Setup(QuarnetWidget q);
static Boolean SetProperty(QuarnetWidget q, Pixmap bpixmap);
static void SetBackground(QuarnetWidget q, Boolean clear);
static void ChangeCursor(QuarnetWidget q, int type);
static void PagePixmapStep(QuarnetWidget q);
static void Input(XtPointer client_data, int *source, XtInputId *id) noexcept;
static void Output(XtPointer client_data, int *source, XtInputId *id) noexcept;

/* Actions */
static void Message(Widget w, XEvent *event, String *params, Cardinal *num_params) noexcept;
static void Notify(Widget w, XEvent *event, String *params, Cardinal *num_params) noexcept;
static void action_changeCursor(Widget w, XEvent *event, String *params, Cardinal *num_params) noexcept;

#define offset(field) XtOffsetOf(QuarnetRec, quarnet.field)
static XtResource resources[] = {
    {XtNarguments, XtCArguments, XtRString, sizeof(String), offset(arguments), XtRString, nullptr},
    {XtNbottomMargin, XtCMargin, XtRInt, sizeof(int), offset(bottom_margin), XtRImmediate, (XtPointer)0},
    {XtNbusyCursor, XtCCursor, XtRCursor, sizeof(Cursor), offset(busy_cursor), XtRString,
     (XtPointer) "watch"},
    {XtNcallback, XtCCallback, XtRCallback, sizeof(XtPointer), offset(callback), XtRCallback, nullptr},
    {XtNcursor, XtCCursor, XtRCursor, sizeof(Cursor), offset(cursor), XtRString,
     (XtPointer) "crosshair"},
    {XtNfilename, XtCFilename, XtRString, sizeof(String), offset(filename), XtRString, nullptr},
    {XtNforeground, XtCForeground, XtRPixel, sizeof(Pixel), offset(foreground), XtRString,
     (XtPointer)XtDefaultForeground},
    {XtNleftMargin, XtCMargin, XtRInt, sizeof(int), offset(left_margin), XtRImmediate, (XtPointer)0},
    {XtNllx, XtCBoundingBox, XtRInt, sizeof(int), offset(llx), XtRImmediate, (XtPointer)0},
    {XtNlly, XtCBoundingBox, XtRInt, sizeof(int), offset(lly), XtRImmediate, (XtPointer)0},
    {XtNmessageCallback, XtCCallback, XtRCallback, sizeof(XtPointer), offset(message_callback),
     XtRCallback, nullptr},
    {XtNniceness, XtCNiceness, XtRInt, sizeof(int), offset(niceness), XtRImmediate, (XtPointer)0},
    {XtNorientation, XtCOrientation, XtRPageOrientation, sizeof(XtPageOrientation),
     offset(orientation), XtRImmediate, (XtPointer)XtPageOrientationPortrait},
    {XtNoutputCallback, XtCCallback, XtRCallback, sizeof(XtPointer), offset(output_callback),
     XtRCallback, nullptr},
    {XtNpalette, XtCPalette, XtRPalette, sizeof(XtPalette), offset(palette), XtRImmediate,
     (XtPointer)XtPaletteColor},
    {XtNquiet, XtCQuiet, XtRBoolean, sizeof(Boolean), offset(quiet), XtRImmediate, (XtPointer)True},
    {XtNinfoVerbose, XtCinfoVerbose, XtRInfoVerbose, sizeof(int), offset(infoVerbose), XtRImmediate,
     (XtPointer)0},
    {XtNxinerama, XtCXinerama, XtRxinerama, sizeof(int), offset(xinerama), XtRImmediate, (XtPointer)0},
    {XtNrightMargin, XtCMargin, XtRInt, sizeof(int), offset(right_margin), XtRImmediate, (XtPointer)0},
    {XtNscrollCursor, XtCCursor, XtRCursor, sizeof(Cursor), offset(scroll_cursor), XtRString,
     (XtPointer) "plus"},
    {XtNtopMargin, XtCMargin, XtRInt, sizeof(int), offset(top_margin), XtRImmediate, (XtPointer)0},
    {XtNuseBackingPixmap, XtCUseBackingPixmap, XtRBoolean, sizeof(Boolean), offset(use_bpixmap),
     XtRImmediate, (XtPointer)False},
    {XtNurx, XtCBoundingBox, XtRInt, sizeof(int), offset(urx), XtRImmediate, (XtPointer)612},
    {XtNury, XtCBoundingBox, XtRInt, sizeof(int), offset(ury), XtRImmediate, (XtPointer)792},
    {XtNlxdpi, XtCLResolution, XtRLong, sizeof(long), offset(lxdpi), XtRImmediate, (XtPointer)0},
    {XtNlydpi, XtCLResolution, XtRLong, sizeof(long), offset(lydpi), XtRImmediate, (XtPointer)0},
    {XtNpreferredWidth, XtCPreferredWidth, XtRDimension, sizeof(Dimension), offset(pref_width),
     XtRImmediate, (XtPointer)1},
    {XtNpreferredHeight, XtCPreferredHeight, XtRDimension, sizeof(Dimension), offset(pref_height),
     XtRImmediate, (XtPointer)1},
    {XtNsafeDir, XtCSafeDir, XtRBoolean, sizeof(Boolean), offset(safeDir), XtRImmediate, (XtPointer)True},
    {XtNsafer, XtCSafer, XtRBoolean, sizeof(Boolean), offset(safer), XtRImmediate, (XtPointer)True},
    {XtNinterpreter, XtCInterpreter, XtRString, sizeof(String), offset(interpreter), XtRString,
     (XtPointer)ZQ_INTERPRETER},
};
#undef offset

static XtActionsRec actions[] = {
    {"message", Message},
    {"notify", Notify},
    {"cursor", action_changeCursor},
};

static char defaultTranslations[] = "<Message>:message()";

QuarnetClassRec quarnetClassRec = {
    {
        /* core fields */
        (WidgetClass)&widgetClassRec,  /* superclass */
        "Quarnet",                     /* class_name */
        sizeof(QuarnetRec),            /* widget_size */
        QuarnetClassInitialize,        /* class_initialize */
        QuarnetClassPartInitialize,    /* class_part_initialize */
        False,                         /* class_inited */
        QuarnetInitialize,             /* initialize */
        nullptr,                       /* initialize_hook */
        QuarnetRealize,                /* realize */
        actions,                       /* actions */
        XtNumber(actions),             /* num_actions */
        resources,                     /* resources */
        XtNumber(resources),           /* num_resources */
        NULLQUARK,                     /* xrm_class */
        True,                          /* compress_motion */
        True,                          /* compress_exposure */
        True,                          /* compress_enterleave */
        False,                         /* visible_interest */
        QuarnetDestroy,                /* destroy */
        QuarnetResize,                 /* resize */
        QuarnetRedisplay,              /* expose */
        QuarnetSetValues,              /* set_values */
        nullptr,                       /* set_values_hook */
        XtInheritSetValuesAlmost,      /* set_values_almost */
        nullptr,                       /* get_values_hook */
        nullptr,                       /* accept_focus */
        XtVersion,                     /* version */
        nullptr,                       /* callback_private */
        defaultTranslations,           /* tm_table */
        QuarnetQueryGeometry,          /* query_geometry */
        XtInheritDisplayAccelerator,   /* display_accelerator */
        nullptr                        /* extension */
    },
    {
        /* quarnet fields */
        nullptr,  /* quarnet */
        nullptr,  /* zq_colors */
        nullptr,  /* next */
        nullptr,  /* page */
        nullptr   /* done */
    }};

WidgetClass quarnetWidgetClass = (WidgetClass)&quarnetClassRec;

/* Module state shared by every widget of the class. */
static Pixmap pix = None;  /* the main view's page pixmap */
static unsigned pix_width, pix_height, pix_depth;
static Dimension pix_core_width, pix_core_height;  /* widget size pix was last checked for */
static Cardinal pix_core_depth;
static volatile sig_atomic_t broken_pipe = False;
static Boolean alloc_error;
static XErrorHandler oldhandler;
static Window next_target;     /* window a NEXT was just sent to */
static Boolean next_failed;
static Boolean done_queued;     /* set by SeekDone */
static unsigned long last_generation;  /* tag of the latest start, any widget */
static QuarnetApplication app;  /* zero: every value at its default */

static const char default_device[] = "-sDEVICE=x11";
static const char default_alpha_device[] =
    "-sDEVICE=x11 -dTextAlphaBits=4 -dGraphicsAlphaBits=2 -dMaxBitmap=10000000 -dNOPLATFONTS";
static const char default_exec_failed[] = "Exec of %s failed";
static const char white_space[] = " \t\n\v\f\r";

/****************************************************************
 *
 * Application values
 *
 ****************************************************************/

void QuarnetSetApplication(const QuarnetApplication *a) { app = *a; }

static void FreeString(String s) { XtFree(const_cast<char *>(s)); }

static Boolean IsMainView(QuarnetWidget q) {
  return app.main_view && *app.main_view == (Widget)q;
}

static const char *AppString(String *s, const char *fallback) {
  return s && *s ? *s : fallback;
}

static void FatalExit() {
  if (app.clean_safe_tempdir) app.clean_safe_tempdir();
  exit(1);
}

/* Whether the widget's input comes from the viewer's own standard input. */
static Boolean ReadsOwnStdin(QuarnetWidget q) {
  return q->quarnet.filename && !strcmp(q->quarnet.filename, "-");
}

/* The exception of the busy state: an interpreter reading the viewer's own
   standard input with arguments of its own may never report a page. */
static Boolean BusyExempt(QuarnetWidget q) {
  const char *a = AppString(app.gs_arguments, nullptr);
  return ReadsOwnStdin(q) && a && *a;
}

/* The device words an interpreter started now gets. */
static const char *DeviceWords() {
  Boolean antialias = app.antialias && *app.antialias;
  return antialias ? AppString(app.x11_alpha_device, default_alpha_device)
                   : AppString(app.x11_device, default_device);
}

/****************************************************************
 *
 * Class methods
 *
 ****************************************************************/

static void QuarnetClassInitialize(void) noexcept {
  XtSetTypeConverter(XtRString, XtRPalette, XmuCvtStringToPalette, nullptr, 0, XtCacheAll, nullptr);
}

static void QuarnetClassPartInitialize(WidgetClass wc) noexcept {
  QuarnetWidgetClass c = (QuarnetWidgetClass)wc;
  c->quarnet_class.quarnet = XmuMakeAtom(QUARNET_ATOM);
  c->quarnet_class.zq_colors = XmuMakeAtom(QUARNET_COLORS_ATOM);
  c->quarnet_class.next = XmuMakeAtom(QUARNET_NEXT);
  c->quarnet_class.page = XmuMakeAtom(QUARNET_PAGE);
  c->quarnet_class.done = XmuMakeAtom(QUARNET_DONE);
}

static void MakeGCs(QuarnetWidget q) {
  XGCValues values;
  values.foreground = q->core.background_pixel;
  values.background = q->core.background_pixel;
  values.graphics_exposures = False;
  q->quarnet.gc = XtGetGC((Widget)q, GCForeground | GCBackground | GCGraphicsExposures, &values);
  values.function = GXxor;
  values.line_width = 1;
  q->quarnet.highlight_gc = XtGetGC(
      (Widget)q, GCFunction | GCForeground | GCBackground | GCLineWidth | GCGraphicsExposures, &values);
}

static void ConsumeResolution(QuarnetWidget q) {
  if (q->quarnet.lxdpi) q->quarnet.xdpi = q->quarnet.lxdpi / 1000.0f;
  if (q->quarnet.lydpi) q->quarnet.ydpi = q->quarnet.lydpi / 1000.0f;
  q->quarnet.lxdpi = 0;
  q->quarnet.lydpi = 0;
}

static void QuarnetInitialize(Widget request, Widget new_w, ArgList, Cardinal *) noexcept {
  QuarnetWidget q = (QuarnetWidget)new_w;
  QuarnetPart *p = &q->quarnet;
  if (p->interpreter) p->interpreter = XtNewString(p->interpreter);
  if (p->arguments) p->arguments = XtNewString(p->arguments);
  if (p->filename) p->filename = XtNewString(p->filename);
  MakeGCs(q);
  p->mwin = None;
  p->disable_start = False;
  p->interpreter_pid = -1;
  p->ps_input = nullptr;
  p->input_buffer = nullptr;
  p->bytes_left = 0;
  p->input_buffer_ptr = nullptr;
  p->buffer_bytes_left = 0;
  p->interpreter_input = p->interpreter_output = p->interpreter_error = -1;
  p->interpreter_input_id = p->interpreter_output_id = p->interpreter_error_id = 0;
  p->gs_width = p->gs_height = 0;
  p->busy = False;
  p->changed = False;
  p->cursor_type = CURSOR_NORMAL;
  p->background_cleared = 0;
  p->last_written = '\n';
  p->pad_left = 0;
  p->generation = 0;
  p->started_device = nullptr;
  p->highlights = nullptr;
  p->num_highlights = 0;
  p->highlights_drawn = False;
  // Without a scale from the creator, show one point per pixel.
  p->xdpi = p->ydpi = 72.0f;
  ConsumeResolution(q);
  Layout(q, request->core.width == 0, request->core.height == 0);
}

static void QuarnetRealize(Widget w, XtValueMask *mask, XSetWindowAttributes *attrs) noexcept {
  QuarnetWidget q = (QuarnetWidget)w;
  if (q->quarnet.cursor != None) {
    attrs->cursor = q->quarnet.cursor;
    *mask |= CWCursor;
  }
  XtCreateWindow(w, InputOutput, (Visual *)CopyFromParent, *mask, attrs);
}

static void FreeBackingPixmap(QuarnetWidget q) {
  if (q->core.background_pixmap != XtUnspecifiedPixmap && q->core.background_pixmap != None) {
    XFreePixmap(XtDisplay((Widget)q), q->core.background_pixmap);
  }
  q->core.background_pixmap = XtUnspecifiedPixmap;
}

static void QuarnetDestroy(Widget w) noexcept {
  QuarnetWidget q = (QuarnetWidget)w;
  StopInterpreter(q);
  XtReleaseGC(w, q->quarnet.gc);
  XtReleaseGC(w, q->quarnet.highlight_gc);
  XtFree(q->quarnet.input_buffer);
  q->quarnet.input_buffer = nullptr;
  FreeBackingPixmap(q);
  QuarnetHighlightsFree(q);
  if (IsMainView(q) && pix != None) {
    // The page pixmap serves only the main view; it goes with it.
    XFreePixmap(XtDisplay(w), pix);
    pix = None;
  }
  FreeString(q->quarnet.interpreter);
  FreeString(q->quarnet.arguments);
  FreeString(q->quarnet.filename);
  FreeString(q->quarnet.started_device);
}

static void QuarnetResize(Widget) noexcept {
  // The interpreter keeps drawing at the size last published; QuarnetSetup
  // publishes the new one.
}

static void QuarnetRedisplay(Widget w, XEvent *event, Region) noexcept {
  QuarnetWidget q = (QuarnetWidget)w;
  if (!XtIsRealized(w)) return;
  int x = 0, y = 0;
  unsigned width = q->core.width, height = q->core.height;
  if (event && event->type == Expose) {
    x = event->xexpose.x;
    y = event->xexpose.y;
    width = static_cast<unsigned>(event->xexpose.width);
    height = static_cast<unsigned>(event->xexpose.height);
  }
  if (IsMainView(q) && !q->quarnet.use_bpixmap && pix != None) {
    XCopyArea(XtDisplay(w), pix, XtWindow(w), q->quarnet.gc, x, y, width, height, x, y);
  } else {
    const Pixmap b = q->core.background_pixmap;
    // Without a pixmap the server keeps the window's contents, highlights
    // included.
    if (b == XtUnspecifiedPixmap || b == None) return;
  }
  if (q->quarnet.highlights_drawn) QuarnetHighlightsRefresh(q, x, y, width, height);
}

Boolean QuarnetRestoreWindow(QuarnetWidget q, int x, int y, unsigned width, unsigned height) {
  Widget w = (Widget)q;
  if (!XtIsRealized(w)) return False;
  if (IsMainView(q) && !q->quarnet.use_bpixmap && pix != None) {
    XCopyArea(XtDisplay(w), pix, XtWindow(w), q->quarnet.gc, x, y, width, height, x, y);
    return True;
  }
  const Pixmap b = q->core.background_pixmap;
  if (b == XtUnspecifiedPixmap || b == None) return False;
  XClearArea(XtDisplay(w), XtWindow(w), x, y, width, height, False);
  return True;
}

static Boolean StringsDiffer(const char *a, const char *b) {
  return strcmp(a ? a : "(null)", b ? b : "(null)") != 0;
}

static Boolean HasBackingPixmap(QuarnetWidget q) {
  const Pixmap b = q->core.background_pixmap;
  return b != XtUnspecifiedPixmap && b != None;
}

Boolean QuarnetSameLook(Widget shown, Widget drawn) {
  QuarnetWidget s = (QuarnetWidget)shown, d = (QuarnetWidget)drawn;
  const QuarnetPart *a = &s->quarnet, *b = &d->quarnet;
  if (!XtIsRealized(shown) || !XtIsRealized(drawn)) return False;
  // What drawn's interpreter was told is what its resources say now.
  if (b->interpreter_pid < 0 || b->changed || !b->started_device) return False;
  if (d->core.width != b->gs_width || d->core.height != b->gs_height) return False;
  if (s->core.width != b->gs_width || s->core.height != b->gs_height || s->core.depth != d->core.depth)
    return False;
  if (a->orientation != b->orientation || a->llx != b->llx || a->lly != b->lly || a->urx != b->urx ||
      a->ury != b->ury || a->left_margin != b->left_margin || a->bottom_margin != b->bottom_margin ||
      a->right_margin != b->right_margin || a->top_margin != b->top_margin)
    return False;
  if (a->palette != b->palette || a->foreground != b->foreground ||
      s->core.background_pixel != d->core.background_pixel)
    return False;
  if (StringsDiffer(a->interpreter, b->interpreter) || StringsDiffer(a->arguments, b->arguments) ||
      StringsDiffer(a->filename, b->filename) || a->safer != b->safer || a->safeDir != b->safeDir)
    return False;
  return strcmp(DeviceWords(), b->started_device) == 0;
}

Boolean QuarnetShowDrawnPage(Widget w, Widget source) {
  QuarnetWidget q = (QuarnetWidget)w, src = (QuarnetWidget)source;
  if (!XtIsRealized(w) || !XtIsRealized(source) || !HasBackingPixmap(src)) return False;
  const unsigned width = q->core.width, height = q->core.height;
  if (src->core.width != width || src->core.height != height || src->core.depth != q->core.depth)
    return False;
  Display *dpy = XtDisplay(w);
  const Pixmap from = src->core.background_pixmap;
  if (IsMainView(q) && !q->quarnet.use_bpixmap) {
    // The page pixmap must be the one the window is shown from, at its size.
    if (pix == None || pix_width != width || pix_height != height || pix_core_width != width ||
        pix_core_height != height)
      return False;
    XCopyArea(dpy, from, pix, q->quarnet.gc, 0, 0, width, height, 0, 0);
    XCopyArea(dpy, pix, XtWindow(w), q->quarnet.gc, 0, 0, width, height, 0, 0);
  } else if (HasBackingPixmap(q)) {
    XCopyArea(dpy, from, q->core.background_pixmap, q->quarnet.gc, 0, 0, width, height, 0, 0);
    XClearWindow(dpy, XtWindow(w));
  } else {
    XCopyArea(dpy, from, XtWindow(w), q->quarnet.gc, 0, 0, width, height, 0, 0);
  }
  q->quarnet.background_cleared = 0;
  // The page is new in the window: what was inverted there is gone, and
  // the boxes, those of the page before, are not drawn over this one.
  q->quarnet.highlights_drawn = False;
  XFlush(dpy);
  return True;
}

static Boolean QuarnetSetValues(Widget current, Widget, Widget new_w, ArgList, Cardinal *) noexcept {
  QuarnetWidget cq = (QuarnetWidget)current, nq = (QuarnetWidget)new_w;
  QuarnetPart *c = &cq->quarnet, *n = &nq->quarnet;

  ConsumeResolution(nq);

  if (XtIsRealized(new_w)) {
    if (n->cursor != c->cursor && !n->busy) ChangeCursor(nq, CURSOR_RESET);
    if (n->busy_cursor != c->busy_cursor && n->busy) ChangeCursor(nq, CURSOR_BUSY);
  }
  if (cq->core.background_pixel != nq->core.background_pixel) {
    // Only the fill GC follows the background; the highlight keeps its colours.
    XtReleaseGC(new_w, n->gc);
    XGCValues values;
    values.foreground = nq->core.background_pixel;
    values.background = nq->core.background_pixel;
    values.graphics_exposures = False;
    n->gc = XtGetGC(new_w, GCForeground | GCBackground | GCGraphicsExposures, &values);
  }

  Boolean size_same = cq->core.width == nq->core.width && cq->core.height == nq->core.height &&
                      cq->core.border_width == nq->core.border_width;
  if (size_same &&
      (cq->core.background_pixel != nq->core.background_pixel || c->foreground != n->foreground ||
       c->palette != n->palette || StringsDiffer(c->interpreter, n->interpreter) ||
       StringsDiffer(c->arguments, n->arguments) || c->quiet != n->quiet ||
       c->infoVerbose != n->infoVerbose || c->safer != n->safer || c->safeDir != n->safeDir ||
       StringsDiffer(c->filename, n->filename) || c->orientation != n->orientation ||
       c->use_bpixmap != n->use_bpixmap || c->xdpi != n->xdpi || c->ydpi != n->ydpi ||
       c->bottom_margin != n->bottom_margin || c->left_margin != n->left_margin ||
       c->right_margin != n->right_margin || c->top_margin != n->top_margin || c->llx != n->llx ||
       c->lly != n->lly || c->urx != n->urx || c->ury != n->ury)) {
    n->changed = True;
    Dimension width = nq->core.width, height = nq->core.height;
    ComputeSize(nq, True, True, &width, &height);
  }

  // Our own copies of the strings; the old copies go only after comparing.
  if (n->interpreter != c->interpreter) {
    n->interpreter = n->interpreter ? XtNewString(n->interpreter) : nullptr;
    FreeString(c->interpreter);
  }
  if (n->arguments != c->arguments) {
    n->arguments = n->arguments ? XtNewString(n->arguments) : nullptr;
    FreeString(c->arguments);
  }
  if (n->filename != c->filename) {
    n->filename = n->filename ? XtNewString(n->filename) : nullptr;
    FreeString(c->filename);
  }
  return False;
}

static XtGeometryResult QuarnetQueryGeometry(Widget w, XtWidgetGeometry *proposed,
                                             XtWidgetGeometry *preferred) noexcept {
  QuarnetWidget q = (QuarnetWidget)w;
  if (!(proposed->request_mode & (CWWidth | CWHeight))) return XtGeometryYes;
  Boolean xfree = !(proposed->request_mode & CWWidth);
  Boolean yfree = !(proposed->request_mode & CWHeight);
  Dimension width = xfree ? q->core.width : proposed->width;
  Dimension height = yfree ? q->core.height : proposed->height;
  Boolean changed = ComputeSize(q, xfree, yfree, &width, &height);
  preferred->request_mode = CWWidth | CWHeight;
  preferred->width = width;
  preferred->height = height;
  return changed ? XtGeometryAlmost : XtGeometryYes;
}

/****************************************************************
 *
 * Geometry
 *
 ****************************************************************/

static PageGeometry GeometryOf(QuarnetWidget q) {
  const QuarnetPart *p = &q->quarnet;
  return PageGeometry{p->orientation, p->xdpi, p->ydpi, p->llx, p->lly, p->urx, p->ury};
}

static Boolean ComputeSize(QuarnetWidget q, Boolean xfree, Boolean yfree, Dimension *width,
                           Dimension *height) {
  PageGeometry g = GeometryOf(q);
  int w = *width, h = *height;
  Boolean changed = geometry_computeSize(&g, xfree, yfree, q->core.width, q->core.height, &w, &h);
  q->quarnet.xdpi = g.xdpi;
  q->quarnet.ydpi = g.ydpi;
  *width = static_cast<Dimension>(w);
  *height = static_cast<Dimension>(h);
  q->quarnet.pref_width = *width;
  q->quarnet.pref_height = *height;
  return changed;
}

static void Layout(QuarnetWidget q, Boolean xfree, Boolean yfree) {
  Dimension width = q->core.width, height = q->core.height;
  if (!ComputeSize(q, xfree, yfree, &width, &height)) return;
  XtWidgetGeometry request, reply;
  request.request_mode = CWWidth | CWHeight;
  request.width = width;
  request.height = height;
  if (XtMakeGeometryRequest((Widget)q, &request, &reply) != XtGeometryAlmost) return;
  // The parent's compromise: the dimension it changed stays, the other follows.
  Boolean wfree = reply.height != request.height;
  Boolean hfree = reply.width != request.width;
  width = reply.width;
  height = reply.height;
  ComputeSize(q, wfree, hfree, &width, &height);
  request.width = width;
  request.height = height;
  if (XtMakeGeometryRequest((Widget)q, &request, &reply) != XtGeometryAlmost) return;
  width = reply.width;
  height = reply.height;
  ComputeSize(q, False, False, &width, &height);
  request.width = width;
  request.height = height;
  XtMakeGeometryRequest((Widget)q, &request, &reply);
}

void QuarnetOrientCoords(Widget w, int x, int y, int *xo, int *yo, int *wo, int *ho, int *o) {
  QuarnetWidget q = (QuarnetWidget)w;
  PageGeometry g = GeometryOf(q);
  geometry_orientCoords(&g, q->core.width, q->core.height, x, y, xo, yo, wo, ho, o);
}

void QuarnetCornersPS(Widget w, int o, int *left, int *right, int *top, int *bottom) {
  PageGeometry g = GeometryOf((QuarnetWidget)w);
  geometry_cornersPS(&g, o, left, right, top, bottom);
}

void QuarnetCoordsXtoPS(Widget w, int x, int y, int *psx, int *psy) {
  QuarnetWidget q = (QuarnetWidget)w;
  PageGeometry g = GeometryOf(q);
  geometry_coordsXtoPS(&g, q->core.width, q->core.height, x, y, psx, psy);
}

void QuarnetCoordsPStoX(Widget w, int psx, int psy, int *x, int *y) {
  QuarnetWidget q = (QuarnetWidget)w;
  PageGeometry g = GeometryOf(q);
  geometry_coordsPStoX(&g, q->core.width, q->core.height, psx, psy, x, y);
}

void QuarnetGetBBofArea(Widget w, int x1, int y1, int x2, int y2, QuarnetReturnStruct *p) {
  QuarnetWidget q = (QuarnetWidget)w;
  PageGeometry g = GeometryOf(q);
  geometry_bbOfArea(&g, q->core.width, q->core.height, x1, y1, x2, y2, &p->psx, &p->psy, &p->width,
                    &p->height);
  p->xdpi = q->quarnet.xdpi;
  p->ydpi = q->quarnet.ydpi;
}

void QuarnetGetAreaOfBB(Widget w, int psx1, int psy1, int psx2, int psy2, QuarnetReturnStruct *p) {
  QuarnetWidget q = (QuarnetWidget)w;
  PageGeometry g = GeometryOf(q);
  geometry_areaOfBB(&g, q->core.width, q->core.height, psx1, psy1, psx2, psy2, &p->psx, &p->psy,
                    &p->width, &p->height);
}

void QuarnetDrawRectangle(Widget w, int x, int y, int width, int height) {
  QuarnetWidget q = (QuarnetWidget)w;
  if (!XtIsRealized(w) || width < 0 || height < 0) return;
  Display *dpy = XtDisplay(w);
  XDrawRectangle(dpy, XtWindow(w), q->quarnet.highlight_gc, x, y, static_cast<unsigned>(width),
                 static_cast<unsigned>(height));
  if (q->core.background_pixmap != XtUnspecifiedPixmap && q->core.background_pixmap != None)
    XDrawRectangle(dpy, q->core.background_pixmap, q->quarnet.highlight_gc, x, y,
                   static_cast<unsigned>(width), static_cast<unsigned>(height));
}

/****************************************************************
 *
 * Converter and cursors
 *
 ****************************************************************/

static Boolean XmuCvtStringToPalette(Display *dpy, XrmValue *, Cardinal *, XrmValue *from,
                                     XrmValue *to, XtPointer *) noexcept {
  static XtPalette result;
  char lowered[64];
  const char *s = static_cast<const char *>(static_cast<void *>(from->addr));
  if (!s || strlen(s) >= sizeof lowered) {
    XtDisplayStringConversionWarning(dpy, s ? s : "", XtRPalette);
    return False;
  }
  XmuCopyISOLatin1Lowered(lowered, s);
  if (!strcmp(lowered, "monochrome")) result = XtPaletteMonochrome;
  else if (!strcmp(lowered, "grayscale")) result = XtPaletteGrayscale;
  else if (!strcmp(lowered, "color")) result = XtPaletteColor;
  else {
    XtDisplayStringConversionWarning(dpy, s, XtRPalette);
    return False;
  }
  if (to->addr) {
    if (to->size < sizeof(XtPalette)) {
      to->size = sizeof(XtPalette);
      return False;
    }
    *reinterpret_cast<XtPalette *>(to->addr) = result;
  } else {
    to->addr = reinterpret_cast<XPointer>(&result);
  }
  to->size = sizeof(XtPalette);
  return True;
}

static void ChangeCursor(QuarnetWidget q, int type) {
  QuarnetPart *p = &q->quarnet;
  Cursor c;
  switch (type) {
    case CURSOR_RESET:
      if (p->busy) return;
      c = p->cursor_type == CURSOR_SCROLL ? p->scroll_cursor : p->cursor;
      break;
    case CURSOR_BUSY:
      c = p->busy_cursor;
      break;
    case CURSOR_SCROLL:
    case CURSOR_NORMAL:
      p->cursor_type = type;
      if (p->busy) return;
      c = type == CURSOR_SCROLL ? p->scroll_cursor : p->cursor;
      break;
    default:
      return;
  }
  if (c != None && XtIsRealized((Widget)q)) XDefineCursor(XtDisplay((Widget)q), XtWindow((Widget)q), c);
}

static void action_changeCursor(Widget w, XEvent *, String *params, Cardinal *num_params) noexcept {
  if (*num_params != 1) return;
  switch (params[0][0]) {
    case 'n': case 'N': ChangeCursor((QuarnetWidget)w, CURSOR_NORMAL); break;
    case 's': case 'S': ChangeCursor((QuarnetWidget)w, CURSOR_SCROLL); break;
    default: break;
  }
}

static void Notify(Widget w, XEvent *event, String *, Cardinal *) noexcept {
  int x, y;
  switch (event->type) {
    case ButtonPress: case ButtonRelease: x = event->xbutton.x; y = event->xbutton.y; break;
    case MotionNotify: x = event->xmotion.x; y = event->xmotion.y; break;
    case KeyPress: case KeyRelease: x = event->xkey.x; y = event->xkey.y; break;
    case EnterNotify: case LeaveNotify: x = event->xcrossing.x; y = event->xcrossing.y; break;
    default: return;
  }
  QuarnetReturnStruct r;
  memset(&r, 0, sizeof r);
  QuarnetCoordsXtoPS(w, x, y, &r.psx, &r.psy);
  XtCallCallbackList(w, ((QuarnetWidget)w)->quarnet.callback, &r);
}

/****************************************************************
 *
 * Properties, clearing and the page pixmap
 *
 ****************************************************************/

static const char *PaletteName(XtPalette p) {
  switch (p) {
    case XtPaletteMonochrome: return "Monochrome";
    case XtPaletteGrayscale: return "Grayscale";
    case XtPaletteColor: return "Color";
  }
  return "?";
}

static Boolean SetProperty(QuarnetWidget q, Pixmap bpixmap) {
  Widget w = (Widget)q;
  Display *dpy = XtDisplay(w);
  QuarnetPart *p = &q->quarnet;
  QuarnetClassPart *c = &((QuarnetWidgetClass)XtClass(w))->quarnet_class;
  p->gs_width = q->core.width;
  p->gs_height = q->core.height;
  PageGeometry g = GeometryOf(q);
  float xres, yres;
  geometry_resolution(&g, q->core.width, q->core.height, &xres, &yres);
  char buf[512];
  snprintf(buf, sizeof buf, "%ld %d %d %d %d %d %g %g %d %d %d %d", static_cast<long>(bpixmap),
           static_cast<int>(p->orientation), p->llx, p->lly, p->urx, p->ury, xres, yres,
           p->left_margin, p->bottom_margin, p->right_margin, p->top_margin);
  XChangeProperty(dpy, XtWindow(w), XmuInternAtom(dpy, c->quarnet), XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<unsigned char *>(buf), static_cast<int>(strlen(buf)));
  // Pixels are unsigned; a 32-bit visual's would not fit a signed int.
  snprintf(buf, sizeof buf, "%s %lu %lu", PaletteName(p->palette), p->foreground,
           q->core.background_pixel);
  XChangeProperty(dpy, XtWindow(w), XmuInternAtom(dpy, c->zq_colors), XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<unsigned char *>(buf), static_cast<int>(strlen(buf)));
  XSync(dpy, False);
  p->background_cleared = 0;
  if (!(IsMainView(q) && pix != None)) SetBackground(q, True);
  return True;
}

static void SetBackground(QuarnetWidget q, Boolean clear) {
  Widget w = (Widget)q;
  if (!clear || !XtIsRealized(w) || q->quarnet.background_cleared) return;
  if (q->core.background_pixmap != XtUnspecifiedPixmap && q->core.background_pixmap != None)
    XFillRectangle(XtDisplay(w), q->core.background_pixmap, q->quarnet.gc, 0, 0, q->core.width,
                   q->core.height);
  XClearWindow(XtDisplay(w), XtWindow(w));
  q->quarnet.background_cleared = 1;
}

void QuarnetClearBackground(Widget w) {
  QuarnetWidget q = (QuarnetWidget)w;
  if (!XtIsRealized(w)) return;
  if (IsMainView(q) && !q->quarnet.use_bpixmap && pix != None) return;
  SetBackground(q, True);
}

/*
 * Forgets the page drawn last: the main view's interpreter ended a page
 * without showing it (it failed, or its input ended), so what the view
 * shows from now on must not be the page before.  The pixmap the
 * interpreter draws into is filled with the background, which the window
 * shows at the next copy or exposure; a window drawn into directly is
 * cleared.
 */
static void ForgetPage(QuarnetWidget q) {
  Widget w = (Widget)q;
  if (!XtIsRealized(w) || !IsMainView(q)) return;
  Display *dpy = XtDisplay(w);
  if (!q->quarnet.use_bpixmap && pix != None) {
    XFillRectangle(dpy, pix, q->quarnet.gc, 0, 0, pix_width, pix_height);
    return;
  }
  const Pixmap b = q->core.background_pixmap;
  if (b != XtUnspecifiedPixmap && b != None) {
    XFillRectangle(dpy, b, q->quarnet.gc, 0, 0, q->core.width, q->core.height);
    return;
  }
  XClearWindow(dpy, XtWindow(w));
}

/*
 * The main view renders into the page pixmap and copies it to the window.
 * The pixmap follows the window's size and depth; when it is missing or no
 * longer fits, the interpreter is stopped and the page rendered again into
 * a new one.
 */
static void PagePixmapStep(QuarnetWidget q) {
  Widget w = (Widget)q;
  if (!IsMainView(q) || q->quarnet.use_bpixmap || !XtIsRealized(w)) return;
  Display *dpy = XtDisplay(w);
  Window root;
  int x, y;
  unsigned width, height, border, depth;
  // The window changes size only with the widget, so while the widget keeps
  // the size the pixmap was checked against, a page turn needs no round
  // trip to the server.
  if (pix != None && pix_core_width == q->core.width && pix_core_height == q->core.height &&
      pix_core_depth == q->core.depth) {
    XCopyArea(dpy, pix, XtWindow(w), q->quarnet.gc, 0, 0, pix_width, pix_height, 0, 0);
    return;
  }
  if (!XGetGeometry(dpy, XtWindow(w), &root, &x, &y, &width, &height, &border, &depth)) return;
  pix_core_width = q->core.width;
  pix_core_height = q->core.height;
  pix_core_depth = q->core.depth;
  if (pix != None && pix_width == width && pix_height == height && pix_depth == depth) {
    XCopyArea(dpy, pix, XtWindow(w), q->quarnet.gc, 0, 0, width, height, 0, 0);
    return;
  }
  StopInterpreter(q);
  if (pix != None) XFreePixmap(dpy, pix);
  pix = XCreatePixmap(dpy, XtWindow(w), width, height, depth);
  pix_width = width;
  pix_height = height;
  pix_depth = depth;
  XFillRectangle(dpy, pix, q->quarnet.gc, 0, 0, width, height);
  if (app.redisplay) app.redisplay();
}

/****************************************************************
 *
 * Client messages
 *
 ****************************************************************/

/*
 * Whether a client message comes from the interpreter started last.  Ours
 * returns its start's tag in word 1.  One that leaves word 1 at 0, or puts
 * the pixmap it draws into there, cannot be told from a late one and is
 * taken at its word.  Tags, counted from 1, stay far below the ids of
 * pixmaps.
 */
static bool FromCurrentInterpreter(QuarnetWidget q, const XClientMessageEvent &ev) {
  const unsigned long tag = static_cast<unsigned long>(ev.data.l[1]) & 0xffffffffUL;
  if (tag == 0 || tag == q->quarnet.generation) return true;
  if (IsMainView(q) && pix != None && tag == pix) return true;
  const Pixmap b = q->core.background_pixmap;
  return b != XtUnspecifiedPixmap && b != None && tag == b;
}

static void Message(Widget w, XEvent *event, String *, Cardinal *) noexcept {
  QuarnetWidget q = (QuarnetWidget)w;
  if (event->type != ClientMessage) return;
  Display *dpy = XtDisplay(w);
  QuarnetClassPart *c = &((QuarnetWidgetClass)XtClass(w))->quarnet_class;
  Atom type = event->xclient.message_type;
  Atom page = XmuInternAtom(dpy, c->page), done = XmuInternAtom(dpy, c->done);
  // Other messages, and late ones from an interpreter already stopped, must
  // not redirect NEXT, end the new interpreter's page or restart the page
  // pixmap.
  if ((type != page && type != done) || q->quarnet.interpreter_pid < 0 ||
      !FromCurrentInterpreter(q, event->xclient))
    return;
  q->quarnet.mwin = static_cast<Window>(event->xclient.data.l[0]);
  if (type == page) {
    q->quarnet.busy = False;
    ChangeCursor(q, CURSOR_RESET);
    XtCallCallbackList(w, q->quarnet.message_callback, (XtPointer) QUARNET_REPORT_PAGE);
  } else {
    const Boolean was_busy = q->quarnet.busy;
    StopInterpreter(q);
    if (was_busy) ForgetPage(q);
    // A backing pixmap shows what the interpreter left in it, a page that
    // ended without being shown included.
    const Pixmap b = q->core.background_pixmap;
    if (b != XtUnspecifiedPixmap && b != None && XtIsRealized(w)) XClearWindow(dpy, XtWindow(w));
    XtCallCallbackList(w, q->quarnet.message_callback, (XtPointer) QUARNET_REPORT_DONE);
  }
  PagePixmapStep(q);
  // The page is new in the window: what was inverted there is gone.
  if (type == page && q->quarnet.num_highlights) {
    q->quarnet.highlights_drawn = False;
    QuarnetHighlightsRefresh(q, 0, 0, 0, 0);
  }
}

static int CatchNextError(Display *dpy, XErrorEvent *err) {
  if (err->request_code == X_SendEvent && err->resourceid == next_target) {
    next_failed = True;
    return 0;
  }
  return oldhandler ? oldhandler(dpy, err) : 0;
}

Boolean QuarnetNextPage(Widget w) {
  QuarnetWidget q = (QuarnetWidget)w;
  QuarnetPart *p = &q->quarnet;
  if (p->interpreter_pid < 0 || p->mwin == None || p->busy) return False;
  if (!BusyExempt(q)) {
    p->busy = True;
    ChangeCursor(q, CURSOR_BUSY);
  }
  Display *dpy = XtDisplay(w);
  QuarnetClassPart *c = &((QuarnetWidgetClass)XtClass(w))->quarnet_class;
  XEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.xclient.type = ClientMessage;
  ev.xclient.display = dpy;
  ev.xclient.window = p->mwin;
  ev.xclient.message_type = XmuInternAtom(dpy, c->next);
  ev.xclient.format = 32;
  // An interpreter that died after its page leaves a window that is gone;
  // that must fail the interpreter, not end the program with an X error.
  // Errors of earlier requests still go to the previous handler, so only
  // this request needs waiting for: the page copy queued before it reaches
  // the server in the same write.
  next_target = p->mwin;
  next_failed = False;
  oldhandler = XSetErrorHandler(CatchNextError);
  XSendEvent(dpy, p->mwin, False, 0, &ev);
  XSync(dpy, False);
  XSetErrorHandler(oldhandler);
  oldhandler = nullptr;
  if (next_failed) {
    InterpreterFailed(q);
    return False;
  }
  return True;
}

/****************************************************************
 *
 * Starting and stopping
 *
 ****************************************************************/

/* Appends the words of s; ends the program when the vector would grow
   past what the interpreter is allowed to take. */
static void AddWords(std::vector<std::string> &argv, const char *s) {
  if (!s) return;
  std::string copy(s);
  char *save = nullptr;
  for (char *word = strtok_r(&copy[0], white_space, &save); word;
       word = strtok_r(nullptr, white_space, &save)) {
    argv.push_back(word);
    if (argv.size() + 2 >= QUARNET_MAX_ARGS) {
      fputs("Too many arguments to interpreter.\n", stderr);
      FatalExit();
    }
  }
}

/* A bare name is looked for beside the running program first. */
static std::string ResolveInterpreter(const char *name) {
  if (strchr(name, '/')) return name;
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    self[n] = 0;
    char *slash = strrchr(self, '/');
    if (slash) {
      std::string candidate = std::string(self, static_cast<size_t>(slash - self + 1)) + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return std::string();  // search PATH
}

/* "%s" in a message template replaced by the value, literally. */
static std::string Substitute(const char *templ, const char *value) {
  std::string out(templ);
  size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, value);
  return out;
}

static void SetCloseOnExec(int fd) {
  if (fd >= 0) fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

static void StartInterpreter(QuarnetWidget q) {
  Widget w = (Widget)q;
  QuarnetPart *p = &q->quarnet;
  Display *dpy = XtDisplay(w);

  if (IsMainView(q) && !p->use_bpixmap) {
    SetProperty(q, None);
    if (pix == None) SetBackground(q, True);
  } else {
    // Created, realized and started without a set-up: publish the geometry
    // once, or the interpreter has nothing to read.
    if (p->gs_width == 0 && p->gs_height == 0) {
      Pixmap b = q->core.background_pixmap;
      SetProperty(q, b == XtUnspecifiedPixmap ? None : b);
    }
    SetBackground(q, True);
  }
  StopInterpreter(q);
  if (p->disable_start) return;

  const char *interp = p->interpreter ? p->interpreter : ZQ_INTERPRETER;
  std::vector<std::string> argv;
  argv.push_back(interp);
  const char *device = DeviceWords();
  AddWords(argv, device);
  argv.push_back("-dNOPROMPT");
  argv.push_back("-dNOPAUSE");
  // The PDF password never goes on the command line, where every local
  // user can read it: the child gets it in its environment.
  const char *password = AppString(app.pdf_password, nullptr);
  if (p->quiet) argv.push_back("-dQUIET");
  if (p->safer) {
    argv.push_back("-P-");
    argv.push_back("-dSAFER");
    if (AppString(app.filename_dsc, nullptr) && (!p->filename || ReadsOwnStdin(q)))
      argv.push_back("-dDELAYSAFER");
  } else {
    argv.push_back("-dNOSAFER");  // the interpreter is safe unless told otherwise
  }
  AddWords(argv, p->arguments);
  if (p->filename && !ReadsOwnStdin(q)) {
    argv.push_back(p->filename[0] == '-' ? std::string("./") + p->filename : std::string(p->filename));
    argv.push_back("-c");
    argv.push_back("quit");
  } else if (!p->filename) {
    argv.push_back("-");
  }
  std::vector<char *> cargv;
  for (auto &a : argv) cargv.push_back(&a[0]);
  cargv.push_back(nullptr);

  // Nothing of ours but the three pipe ends may reach the child.
  SetCloseOnExec(ConnectionNumber(dpy));
  int in[2] = {-1, -1}, out[2], err[2];
  if ((!ReadsOwnStdin(q) && pipe2(in, O_CLOEXEC) != 0) || pipe2(out, O_CLOEXEC) != 0 ||
      pipe2(err, O_CLOEXEC) != 0) {
    perror("Could not create pipe");
    FatalExit();
  }
  p->changed = False;
  if (!BusyExempt(q)) {
    p->busy = True;
    ChangeCursor(q, CURSOR_BUSY);
  }

  std::string path = ResolveInterpreter(interp);
  std::string exec_failed = Substitute(AppString(app.exec_failed_label, default_exec_failed), interp);
  char quarnet_env[64];
  if (IsMainView(q) && pix != None)
    snprintf(quarnet_env, sizeof quarnet_env, "%ld %ld", static_cast<long>(XtWindow(w)),
             static_cast<long>(pix));
  else
    snprintf(quarnet_env, sizeof quarnet_env, "%ld", static_cast<long>(XtWindow(w)));
  const char *safe_dir = AppString(app.safe_workdir, nullptr);
  std::string display = DisplayString(dpy);
  // Tags travel in 32-bit message words; 0 means "untagged".
  last_generation = (last_generation + 1) & 0xffffffffUL;
  if (last_generation == 0) last_generation = 1;
  char generation_env[24];
  snprintf(generation_env, sizeof generation_env, "%lu", last_generation);

  const pid_t viewer = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    // An interpreter outlives a killed viewer otherwise, waiting for a
    // page request that never comes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != viewer) _exit(1);
    close(out[0]);
    close(err[0]);
    dup2(out[1], 1);
    dup2(err[1], 2);
    setenv(QUARNET_ENV, quarnet_env, 1);
    setenv("DISPLAY", display.c_str(), 1);
    setenv(QUARNET_GENERATION_ENV, generation_env, 1);
    if (password) setenv(QUARNET_PASSWORD_ENV, password, 1);
    else unsetenv(QUARNET_PASSWORD_ENV);
    if (!ReadsOwnStdin(q)) {
      close(in[1]);
      dup2(in[0], 0);
    }
    // A priority that cannot be lowered stays as it is.
    if (p->niceness > 0 && nice(p->niceness > 19 ? 19 : p->niceness) == -1) errno = 0;
    if (p->safeDir && safe_dir && chdir(safe_dir) != 0) {
      perror(Substitute("Chdir to %s failed", safe_dir).c_str());
      _exit(1);
    }
    if (!path.empty()) execv(path.c_str(), cargv.data());
    else execvp(interp, cargv.data());
    perror(exec_failed.c_str());
    _exit(1);
  }
  if (pid < 0) {
    fprintf(stderr, "Quarnet: cannot start %s: %s\n", interp, strerror(errno));
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
      if (fd >= 0) close(fd);
    p->busy = False;
    ChangeCursor(q, CURSOR_RESET);
    XtCallCallbackList(w, p->message_callback, (XtPointer) QUARNET_REPORT_FAILED);
    return;
  }

  p->interpreter_pid = pid;
  p->generation = last_generation;
  FreeString(p->started_device);
  p->started_device = XtNewString(device);
  if (!p->filename) {
    close(in[0]);
    fcntl(in[1], F_SETFL, fcntl(in[1], F_GETFL) | O_NONBLOCK);
    p->interpreter_input = in[1];
  } else if (!ReadsOwnStdin(q)) {
    close(in[0]);
    p->interpreter_input = in[1];  // kept open so the interpreter's input stays quiet
  }
  p->interpreter_input_id = 0;
  p->last_written = '\n';
  p->pad_left = 0;
  close(out[1]);
  close(err[1]);
  p->interpreter_output = out[0];
  p->interpreter_error = err[0];
  XtAppContext ctx = XtWidgetToApplicationContext(w);
  p->interpreter_output_id =
      XtAppAddInput(ctx, out[0], (XtPointer)XtInputReadMask, Output, (XtPointer)q);
  p->interpreter_error_id = XtAppAddInput(ctx, err[0], (XtPointer)XtInputReadMask, Output, (XtPointer)q);
  p->background_cleared = 0;
}

static void FreeQueue(QuarnetPart *p) {
  while (p->ps_input) {
    record_list *r = p->ps_input;
    p->ps_input = r->next;
    if (r->close && r->fp) fclose(r->fp);
    XtFree(reinterpret_cast<char *>(r));
  }
  p->bytes_left = 0;
  p->buffer_bytes_left = 0;
  p->pad_left = 0;
}

/* Waits for the child at most timeout_ms; false if it is still there. */
static bool WaitFor(pid_t pid, int timeout_ms) {
  for (int waited = 0;; waited += 5) {
    pid_t r = waitpid(pid, nullptr, WNOHANG);
    if (r == pid || (r < 0 && errno == ECHILD)) return true;  // reaped, by us or another
    if (r < 0 && errno != EINTR) return true;
    if (waited >= timeout_ms) return false;
    struct timespec ts = {0, 5 * 1000 * 1000};
    nanosleep(&ts, nullptr);
  }
}

static void StopInterpreter(QuarnetWidget q) {
  QuarnetPart *p = &q->quarnet;
  if (p->interpreter_pid >= 0) {
    pid_t pid = p->interpreter_pid;
    kill(pid, SIGTERM);
    p->interpreter_pid = -1;
    // One that ignores SIGTERM must not freeze the viewer.
    if (!WaitFor(pid, 1000)) {
      kill(pid, SIGKILL);
      WaitFor(pid, 1000);
    }
  }
  if (p->interpreter_input >= 0) {
    close(p->interpreter_input);
    p->interpreter_input = -1;
    if (p->interpreter_input_id) {
      XtRemoveInput(p->interpreter_input_id);
      p->interpreter_input_id = 0;
    }
  }
  FreeQueue(p);
  if (p->interpreter_output >= 0) {
    close(p->interpreter_output);
    p->interpreter_output = -1;
    XtRemoveInput(p->interpreter_output_id);
    p->interpreter_output_id = 0;
  }
  if (p->interpreter_error >= 0) {
    close(p->interpreter_error);
    p->interpreter_error = -1;
    XtRemoveInput(p->interpreter_error_id);
    p->interpreter_error_id = 0;
  }
  p->busy = False;
  ChangeCursor(q, CURSOR_RESET);
}

/*
 * While "Failed" is reported, QuarnetState still tells whether the dead
 * interpreter was drawing (or being told to go on): the listener needs it
 * to know that a page it asked for never came.  A listener that starts a
 * new interpreter sets the busy state afresh.
 */
static void InterpreterFailed(QuarnetWidget q) {
  QuarnetPart *p = &q->quarnet;
  const Boolean was_busy = p->busy;
  StopInterpreter(q);
  if (was_busy) ForgetPage(q);
  p->busy = was_busy;
  XtCallCallbackList((Widget)q, p->message_callback, (XtPointer) QUARNET_REPORT_FAILED);
  if (p->interpreter_pid < 0) p->busy = False;
}

void QuarnetEnableInterpreter(Widget w) {
  QuarnetWidget q = (QuarnetWidget)w;
  q->quarnet.disable_start = False;
  if (XtIsRealized(w)) StartInterpreter(q);
}

void QuarnetDisableInterpreter(Widget w) {
  QuarnetWidget q = (QuarnetWidget)w;
  q->quarnet.disable_start = True;
  if (XtIsRealized(w)) StopInterpreter(q);
}

/****************************************************************
 *
 * Set-up and the backing pixmap
 *
 ****************************************************************/

static int CatchAlloc(Display *dpy, XErrorEvent *err) {
  if (err->error_code == BadAlloc) alloc_error = True;
  if (alloc_error) return 0;
  return oldhandler ? oldhandler(dpy, err) : 0;
}

static Boolean Setup(QuarnetWidget q) {
  Widget w = (Widget)q;
  QuarnetPart *p = &q->quarnet;
  Display *dpy = XtDisplay(w);
  Boolean size_changed = q->core.width != p->gs_width || q->core.height != p->gs_height;
  if (!p->changed && !size_changed) return False;
  StopInterpreter(q);
  Boolean have_bpixmap = q->core.background_pixmap != XtUnspecifiedPixmap &&
                         q->core.background_pixmap != None;
  if ((size_changed || !p->use_bpixmap) && have_bpixmap) {
    XFreePixmap(dpy, q->core.background_pixmap);
    q->core.background_pixmap = XtUnspecifiedPixmap;
    XSetWindowBackgroundPixmap(dpy, XtWindow(w), None);
    have_bpixmap = False;
  }
  if (p->use_bpixmap && !have_bpixmap) {
    XSync(dpy, False);
    alloc_error = False;
    oldhandler = XSetErrorHandler(CatchAlloc);
    Pixmap b = XCreatePixmap(dpy, XtWindow(w), q->core.width, q->core.height, q->core.depth);
    XSync(dpy, False);
    if (alloc_error) {
      XtCallCallbackList(w, p->message_callback, (XtPointer) QUARNET_REPORT_BADALLOC);
      if (b != None) XFreePixmap(dpy, b);
      XSync(dpy, False);
      b = None;
    }
    XSetErrorHandler(oldhandler);
    oldhandler = nullptr;
    if (b != None) {
      q->core.background_pixmap = b;
      XSetWindowBackgroundPixmap(dpy, XtWindow(w), b);
      have_bpixmap = True;
    }
  }
  XSetWindowAttributes attrs;
  attrs.backing_store = have_bpixmap ? NotUseful : Always;
  XChangeWindowAttributes(dpy, XtWindow(w), CWBackingStore, &attrs);
  return SetProperty(q, have_bpixmap ? q->core.background_pixmap : None);
}

void QuarnetSetup(Widget w) {
  QuarnetWidget q = (QuarnetWidget)w;
  q->quarnet.disable_start = True;
  if (XtIsRealized(w)) Setup(q);
}

/****************************************************************
 *
 * Text for the interpreter
 *
 ****************************************************************/

Boolean QuarnetSendPS(Widget w, FILE *fp, zq_off_t begin, zq_off_t len, Boolean close) {
  QuarnetWidget q = (QuarnetWidget)w;
  QuarnetPart *p = &q->quarnet;
  // An interpreter that reads a file itself takes nothing through the pipe.
  if (p->interpreter_input < 0 || p->filename) return False;
  record_list *r = reinterpret_cast<record_list *>(XtMalloc(sizeof(record_list)));
  r->fp = fp;
  r->begin = begin;
  r->len = len;
  r->seek_needed = True;
  r->close = close;
  r->next = nullptr;
  if (fp) SetCloseOnExec(fileno(fp));
  if (!p->input_buffer) p->input_buffer = XtMalloc(QUARNET_CHUNK);
  if (!p->ps_input) {
    p->ps_input = r;
    if (!p->buffer_bytes_left) p->input_buffer_ptr = p->input_buffer;
  } else {
    record_list *tail = p->ps_input;
    while (tail->next) tail = tail->next;
    tail->next = r;
  }
  if (!p->interpreter_input_id)
    p->interpreter_input_id = XtAppAddInput(XtWidgetToApplicationContext(w), p->interpreter_input,
                                            (XtPointer)XtInputWriteMask, Input, (XtPointer)q);
  return True;
}

static void DropHead(QuarnetPart *p) {
  record_list *r = p->ps_input;
  p->ps_input = r->next;
  if (r->close && r->fp) fclose(r->fp);
  XtFree(reinterpret_cast<char *>(r));
}

/*
 * Fills the empty buffer with what comes next: text of the head section,
 * the line end after a section that lacks one, or the trailing newlines.
 * Returns false when a section's file ended early.
 */
static bool Refill(QuarnetPart *p) {
  p->input_buffer_ptr = p->input_buffer;
  while (p->ps_input) {
    record_list *r = p->ps_input;
    if (r->seek_needed) {
      if (r->len > 0) fseeko(r->fp, r->begin, SEEK_SET);
      r->seek_needed = False;
      p->bytes_left = r->len;
    }
    if (p->bytes_left > 0) {
      size_t want = p->bytes_left < QUARNET_CHUNK ? static_cast<size_t>(p->bytes_left) : QUARNET_CHUNK;
      size_t got = fread(p->input_buffer, 1, want, r->fp);
      if (got == 0) return false;
      p->buffer_bytes_left = static_cast<unsigned>(got);
      p->bytes_left -= static_cast<zq_off_t>(got);
      return true;
    }
    // Section done: every section ends with a line end, and the line end
    // is queued like any other byte so a full pipe cannot lose it.
    bool needs_newline = r->len > 0 && p->last_written != '\n';
    DropHead(p);
    if (!p->ps_input) p->pad_left = PEEK_SIZE;
    if (needs_newline) {
      p->input_buffer[0] = '\n';
      p->buffer_bytes_left = 1;
      return true;
    }
  }
  if (p->pad_left > 0) {
    unsigned n = p->pad_left < QUARNET_CHUNK ? static_cast<unsigned>(p->pad_left) : QUARNET_CHUNK;
    memset(p->input_buffer, '\n', n);
    p->buffer_bytes_left = n;
    p->pad_left -= static_cast<int>(n);
  }
  return true;
}

static void CatchPipe(int) { broken_pipe = True; }

static void Input(XtPointer client_data, int *, XtInputId *) noexcept {
  QuarnetWidget q = (QuarnetWidget)client_data;
  QuarnetPart *p = &q->quarnet;
  struct sigaction sa, old;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = CatchPipe;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGPIPE, &sa, &old);
  broken_pipe = False;
  bool failed = false;
  for (;;) {
    if (p->buffer_bytes_left == 0 && !Refill(p)) {
      failed = true;
      break;
    }
    if (p->buffer_bytes_left == 0) break;  // everything written
    ssize_t n = write(p->interpreter_input, p->input_buffer_ptr, p->buffer_bytes_left);
    if (broken_pipe) {
      broken_pipe = False;
      failed = true;
      break;
    }
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) break;  // next time
      failed = true;
      break;
    }
    p->last_written = p->input_buffer_ptr[n - 1];
    p->input_buffer_ptr += n;
    p->buffer_bytes_left -= static_cast<unsigned>(n);
    if (p->buffer_bytes_left > 0) break;  // pipe full: wait until writable
  }
  sigaction(SIGPIPE, &old, nullptr);
  if (failed) {
    InterpreterFailed(q);
    return;
  }
  if (!p->ps_input && p->buffer_bytes_left == 0 && p->pad_left == 0 && p->interpreter_input_id) {
    XtRemoveInput(p->interpreter_input_id);
    p->interpreter_input_id = 0;
  }
}

/* Predicate that only looks: whether a DONE for this widget is queued. */
static Bool SeekDone(Display *, XEvent *ev, XPointer arg) {
  QuarnetWidget q = reinterpret_cast<QuarnetWidget>(arg);
  if (ev->type == ClientMessage && ev->xclient.window == XtWindow((Widget)q)) {
    QuarnetClassPart *c = &((QuarnetWidgetClass)XtClass((Widget)q))->quarnet_class;
    if (ev->xclient.message_type == XmuInternAtom(ev->xclient.display, c->done) &&
        FromCurrentInterpreter(q, ev->xclient))
      done_queued = True;
  }
  return False;
}

/*
 * Both output pipes have ended.  An interpreter that said "DONE" is handled
 * by its message; one that ended without it died, and the viewer must not
 * wait for its page forever.
 */
static void OutputEnded(QuarnetWidget q) {
  QuarnetPart *p = &q->quarnet;
  if (p->interpreter_pid < 0) return;
  Display *dpy = XtDisplay((Widget)q);
  XSync(dpy, False);  // DONE is sent before the interpreter exits
  done_queued = False;
  XEvent ev;
  XCheckIfEvent(dpy, &ev, SeekDone, reinterpret_cast<XPointer>(q));
  if (!done_queued) InterpreterFailed(q);
}

static void Output(XtPointer client_data, int *source, XtInputId *) noexcept {
  QuarnetWidget q = (QuarnetWidget)client_data;
  QuarnetPart *p = &q->quarnet;
  char buf[QUARNET_CHUNK + 1];
  ssize_t n = read(*source, buf, QUARNET_CHUNK);
  if (n == 0) {
    if (*source == p->interpreter_output) {
      close(p->interpreter_output);
      p->interpreter_output = -1;
      XtRemoveInput(p->interpreter_output_id);
      p->interpreter_output_id = 0;
    } else if (*source == p->interpreter_error) {
      close(p->interpreter_error);
      p->interpreter_error = -1;
      XtRemoveInput(p->interpreter_error_id);
      p->interpreter_error_id = 0;
    }
    if (p->interpreter_output < 0 && p->interpreter_error < 0) OutputEnded(q);
    return;
  }
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN) return;
    InterpreterFailed(q);
    return;
  }
  buf[n] = 0;
  XtCallCallbackList((Widget)q, p->output_callback, buf);
}

void QuarnetTakeOutput(Widget w) {
  QuarnetWidget q = (QuarnetWidget)w;
  QuarnetPart *p = &q->quarnet;
  // A bounded number of reads: an interpreter that prints without end
  // must not hold the caller.
  for (int round = 0; round < 64; round++) {
    struct pollfd fds[2];
    nfds_t n = 0;
    if (p->interpreter_output >= 0) fds[n++] = {p->interpreter_output, POLLIN, 0};
    if (p->interpreter_error >= 0) fds[n++] = {p->interpreter_error, POLLIN, 0};
    if (n == 0 || poll(fds, n, 0) <= 0) return;
    bool any = false;
    for (nfds_t i = 0; i < n; i++) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      // The descriptor may have been closed by the read before.
      if (fds[i].fd != p->interpreter_output && fds[i].fd != p->interpreter_error) continue;
      int source = fds[i].fd;
      Output((XtPointer)q, &source, nullptr);
      any = true;
    }
    if (!any) return;
  }
}

/****************************************************************
 *
 * State
 *
 ****************************************************************/

void QuarnetState(Widget w, Boolean *running, Boolean *idle, Boolean *input_empty) {
  QuarnetPart *p = &((QuarnetWidget)w)->quarnet;
  if (running) *running = p->interpreter_pid != -1;
  if (idle) *idle = !p->busy;
  if (input_empty) *input_empty = p->ps_input == nullptr;
}

Boolean QuarnetIsInterpreterReady(Widget w) {
  QuarnetPart *p = &((QuarnetWidget)w)->quarnet;
  return p->interpreter_pid != -1 && !p->busy && !p->ps_input;
}

Boolean QuarnetIsBusy(Widget w) {
  QuarnetPart *p = &((QuarnetWidget)w)->quarnet;
  return p->interpreter_pid != -1 && p->busy;
}

Boolean QuarnetIsInterpreterRunning(Widget w) {
  QuarnetPart *p = &((QuarnetWidget)w)->quarnet;
  return !p->disable_start && p->interpreter_pid != -1;
}
