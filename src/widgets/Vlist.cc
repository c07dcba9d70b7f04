/*
 * Vlist.cc: the page list.
 *
 * A Label whose lines are drawn from the first visible entry on, with
 * three kinds of decoration painted under the text: page-mark boxes at
 * the left edge, the highlight bar and the selection bar.  The default
 * bars reach one pixel into the next line, so neighbouring bars are
 * painted in an order that keeps both edges visible.
 */
#include "widgets/VlistP.h"
#include "widgets/Frame.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

/* Class methods */
static void VlistClassInitialize() noexcept;
static void VlistInitialize(Widget request, Widget cnew, ArgList args,
                            Cardinal *num_args) noexcept;
static void VlistDestroy(Widget w) noexcept;
static void VlistResize(Widget w) noexcept;
static void VlistRedisplay(Widget w, XEvent *event, Region region) noexcept;
static Boolean VlistSetValues(Widget current, Widget request, Widget cnew,
                              ArgList args, Cardinal *num_args) noexcept;
static XtGeometryResult VlistQueryGeometry(Widget w, XtWidgetGeometry *intended,
                                           XtWidgetGeometry *preferred) noexcept;

/* Private helpers */
static void AdjustTextPosition(VlistWidget vw);
static bool PaintMark(VlistWidget vw, int entry, int style, bool erase,
                      Region region);
static void PaintMarkOfEntry(VlistWidget vw, int entry, int style, bool erase);
static void PaintMarkMarkOfEntry(VlistWidget vw, int entry, bool erase,
                                 Region region);
static void PaintEntryString(VlistWidget vw, int entry);

/* The tallest window the list asks for.  A longer list is shown from its
   first visible entry on in a window of this height, so that no position
   ever leaves X's 16-bit coordinates, however many entries it has. */
#define MAX_WINDOW_HEIGHT 16383

static bool vlist_debug = false;

#define offset(field) XtOffsetOf(VlistRec, field)
static XtResource resources[] = {
  {XtNvlist, XtCVlist, XtRString, sizeof(String), offset(vlist.vlist),
   XtRString, (XtPointer)NULL},
  {XtNhighlightedGeometry, XtCHighlightedGeometry, XtRString, sizeof(String),
   offset(vlist.highlighted_geometry), XtRString, (XtPointer) "2 0 -2 1"},
  {XtNselectedGeometry, XtCSelectedGeometry, XtRString, sizeof(String),
   offset(vlist.selected_geometry), XtRString, (XtPointer) "12 0 -2 1"},
  {XtNmarkShadowWidth, XtCShadowWidth, XtRDimension, sizeof(Dimension),
   offset(vlist.mark_shadow_width), XtRImmediate, (XtPointer)1},
  {XtNselectedShadowWidth, XtCShadowWidth, XtRDimension, sizeof(Dimension),
   offset(vlist.selected_shadow_width), XtRImmediate, (XtPointer)1},
  {XtNhighlightedShadowWidth, XtCShadowWidth, XtRDimension, sizeof(Dimension),
   offset(vlist.highlighted_shadow_width), XtRImmediate, (XtPointer)1},
  {XtNmarkBackground, XtCMarkBackground, XtRPixel, sizeof(Pixel),
   offset(vlist.mark_background), XtRString, (XtPointer)XtDefaultBackground},
  {XtNselectedBackground, XtCSelectedBackground, XtRPixel, sizeof(Pixel),
   offset(vlist.selected_background), XtRString,
   (XtPointer)XtDefaultBackground},
  {XtNhighlightedBackground, XtCHighlightedBackground, XtRPixel, sizeof(Pixel),
   offset(vlist.highlighted_background), XtRString,
   (XtPointer)XtDefaultBackground},
  {XtNallowMarks, XtCAllowMarks, XtRBoolean, sizeof(Boolean),
   offset(vlist.allow_marks), XtRImmediate, (XtPointer)True},
  {XtNreportCallback, XtCReportCallback, XtRCallback, sizeof(XtCallbackList),
   offset(vlist.report_callbacks), XtRCallback, (XtPointer)NULL},
  {XtNshadowWidth, XtCShadowWidth, XtRDimension, sizeof(Dimension),
   offset(threeD.shadow_width), XtRImmediate, (XtPointer)2},
  {XtNinternalWidth, XtCWidth, XtRDimension, sizeof(Dimension),
   offset(label.internal_width), XtRImmediate, (XtPointer)11},
  {XtNborderWidth, XtCBorderWidth, XtRDimension, sizeof(Dimension),
   offset(core.border_width), XtRImmediate, (XtPointer)0},
};
#undef offset

VlistClassRec vlistClassRec = {
  /* core */
  {
    (WidgetClass)&labelClassRec,      /* superclass */
    "Vlist",                          /* class_name */
    sizeof(VlistRec),                 /* widget_size */
    VlistClassInitialize,             /* class_initialize */
    NULL,                             /* class_part_initialize */
    False,                            /* class_inited */
    VlistInitialize,                  /* initialize */
    NULL,                             /* initialize_hook */
    XtInheritRealize,                 /* realize */
    NULL,                             /* actions */
    0,                                /* num_actions */
    resources,                        /* resources */
    XtNumber(resources),              /* num_resources */
    NULLQUARK,                        /* xrm_class */
    True,                             /* compress_motion */
    True,                             /* compress_exposure */
    True,                             /* compress_enterleave */
    False,                            /* visible_interest */
    VlistDestroy,                     /* destroy */
    VlistResize,                      /* resize */
    VlistRedisplay,                   /* expose */
    VlistSetValues,                   /* set_values */
    NULL,                             /* set_values_hook */
    XtInheritSetValuesAlmost,         /* set_values_almost */
    NULL,                             /* get_values_hook */
    NULL,                             /* accept_focus */
    XtVersion,                        /* version */
    NULL,                             /* callback_private */
    "",                               /* tm_table */
    VlistQueryGeometry,               /* query_geometry */
    XtInheritDisplayAccelerator,      /* display_accelerator */
    NULL                              /* extension */
  },
  /* simple */
  {
    XtInheritChangeSensitive          /* change_sensitive */
  },
  /* threeD */
  {
    XtInheritXaw3dShadowDraw          /* shadowdraw */
  },
  /* label */
  {
    0                                 /* foo */
  },
  /* vlist */
  {
    0                                 /* empty */
  }
};

WidgetClass vlistWidgetClass = (WidgetClass)&vlistClassRec;

/****************************************************************
 * Arithmetic
 ****************************************************************/

int VlistComputeEntry(int y, int label_y, int ydelta, int first_visible,
                      int entries)
{
  if (ydelta == 0 || y < label_y) return -1;
  int entry = (y - label_y) / ydelta + first_visible;
  if (entry > entries - 1) entry = entries - 1;
  return entry;
}

int VlistComputeMove(int start, int ydiff, int ly)
{
  if (ly <= 0) return start;  // no line height: nothing to count in
  if (ydiff > 0 && ydiff < ly) ydiff = ly;
  if (ydiff < 0 && -ydiff < ly) ydiff = -ly;
  if (ydiff > 0)
    ydiff += ly / 2;
  else if (ydiff < 0)
    ydiff -= ly / 2;
  return start + ydiff / ly;
}

float VlistComputeVisibleLength(unsigned int height, int ydelta, int entries)
{
  if (entries <= 0 || ydelta <= 0) return 1.0f;
  int lines = (int)(height / (unsigned)ydelta);
  if (lines > entries) lines = entries;
  return (float)lines / (float)entries;
}

float VlistComputeScrollPosition(int first_visible, int entries)
{
  if (entries <= 0) return 0.0f;
  return (float)first_visible / (float)entries;
}

bool VlistMarkRange(int entry, int entries, int selected, int *first,
                    int *last, int *step)
{
  *step = 1;
  if (entry >= 0) {
    *first = *last = entry;
  } else if (entry == VLIST_ALL) {
    *first = 0;
    *last = entries - 1;
  } else if (entry == VLIST_EVEN) {
    *first = 1;
    *last = entries - 1;
    *step = 2;
  } else if (entry == VLIST_ODD) {
    *first = 0;
    *last = entries - 1;
    *step = 2;
  } else if (entry == VLIST_SELECTED) {
    *first = *last = selected;
  } else {
    return false;
  }
  return *last >= 0 && *last < entries && *first >= 0;
}

/****************************************************************
 * Class methods
 ****************************************************************/

static void VlistClassInitialize() noexcept { XawInitializeWidgetSet(); }

static GC FillGC(Widget w, Pixel pixel)
{
  XGCValues values;
  values.foreground = pixel;
  values.graphics_exposures = False;
  return XtGetGC(w, GCForeground | GCGraphicsExposures, &values);
}

static void ParseGeometry(const char *s, int *a, int *b, int *c, int *d)
{
  *a = *b = *c = *d = 0;
  if (s) sscanf(s, "%d %d %d %d", a, b, c, d);
}

/* Lines of a label text, counted as the Label counts them: a final
   newline starts no line of its own. */
static int CountLines(const char *s)
{
  int n = 1;
  if (s)
    for (const char *nl = strchr(s, '\n'); nl; nl = strchr(nl + 1, '\n'))
      if (nl[1]) n++;
  return n;
}

/* Space above the first line and below the last. */
static int TopMargin(VlistWidget vw)
{
  return vw->label.internal_height + vw->threeD.shadow_width;
}

/* The height of the whole list, in any length. */
static long ListHeight(VlistWidget vw)
{
  return (long)vw->vlist.lines * vw->vlist.ydelta + 2L * TopMargin(vw);
}

/* The height the list asks for: all of it, up to MAX_WINDOW_HEIGHT. */
static Dimension NaturalHeight(VlistWidget vw)
{
  long h = ListHeight(vw);
  if (h > MAX_WINDOW_HEIGHT) h = MAX_WINDOW_HEIGHT;
  return (Dimension)(h > 0 ? h : 1);
}

static void VlistInitialize(Widget request, Widget cnew, ArgList, Cardinal *) noexcept
{
  VlistWidget vw = (VlistWidget)cnew;
  vw->vlist.vlist = XtNewString(vw->vlist.vlist ? vw->vlist.vlist : "");
  vw->vlist.firstVisible = 0;
  vw->vlist.selected = vw->vlist.highlighted = -1;
  vw->vlist.entries = (int)strlen(vw->vlist.vlist);
  ParseGeometry(vw->vlist.highlighted_geometry, &vw->vlist.hulx,
                &vw->vlist.huly, &vw->vlist.hlrx, &vw->vlist.hlry);
  ParseGeometry(vw->vlist.selected_geometry, &vw->vlist.sulx, &vw->vlist.suly,
                &vw->vlist.slrx, &vw->vlist.slry);
  vw->vlist.background_GC = FillGC(cnew, vw->core.background_pixel);
  vw->vlist.mark_background_GC = FillGC(cnew, vw->vlist.mark_background);
  vw->vlist.selected_background_GC = FillGC(cnew, vw->vlist.selected_background);
  vw->vlist.highlighted_background_GC =
      FillGC(cnew, vw->vlist.highlighted_background);
  if (vw->simple.international && vw->label.fontset) {
    XFontSetExtents *ext = XExtentsOfFontSet(vw->label.fontset);
    vw->vlist.yofs = abs(ext->max_ink_extent.y);
    vw->vlist.ydelta = ext->max_ink_extent.height;
  } else if (vw->label.font) {
    vw->vlist.yofs = vw->label.font->max_bounds.ascent;
    vw->vlist.ydelta =
        vw->label.font->max_bounds.ascent + vw->label.font->max_bounds.descent;
  } else {
    vw->vlist.yofs = vw->vlist.ydelta = 0;
  }
  vw->vlist.lines = CountLines(vw->label.label);
  if (request->core.height == 0) vw->core.height = NaturalHeight(vw);
  AdjustTextPosition(vw);
}

static void VlistDestroy(Widget w) noexcept
{
  VlistWidget vw = (VlistWidget)w;
  XtFree(vw->vlist.vlist);
  XtReleaseGC(w, vw->vlist.background_GC);
  XtReleaseGC(w, vw->vlist.mark_background_GC);
  XtReleaseGC(w, vw->vlist.selected_background_GC);
  XtReleaseGC(w, vw->vlist.highlighted_background_GC);
}

static void VlistResize(Widget w) noexcept
{
  (*labelClassRec.core_class.resize)(w);
  AdjustTextPosition((VlistWidget)w);
}

static Boolean VlistSetValues(Widget current, Widget request, Widget cnew, ArgList,
                              Cardinal *) noexcept
{
  VlistWidget cur = (VlistWidget)current, nw = (VlistWidget)cnew;
  Boolean redisplay = False;
  // The Label sizes itself for all of its text; the list asks for its own
  // height instead.
  // (The Label's new copy of the text may sit where the old one was, so
  // the text is compared as the caller gave it.)
  VlistWidget req = (VlistWidget)request;
  const bool text_changed = req->label.label != cur->label.label ||
                            nw->label.font != cur->label.font ||
                            nw->label.internal_height != cur->label.internal_height ||
                            nw->threeD.shadow_width != cur->threeD.shadow_width;
  if (req->label.label != cur->label.label) nw->vlist.lines = CountLines(nw->label.label);
  if (nw->label.resize && cur->core.height == request->core.height &&
      (text_changed || nw->core.height != cur->core.height))
    nw->core.height = NaturalHeight(nw);
  AdjustTextPosition(nw);
  if (nw->vlist.vlist == NULL || nw->vlist.vlist != cur->vlist.vlist) {
    XtFree(cur->vlist.vlist);
    nw->vlist.vlist = XtNewString(nw->vlist.vlist ? nw->vlist.vlist : "");
    int len = (int)strlen(nw->vlist.vlist);
    nw->vlist.entries = len > 0 ? len : -1;
    redisplay = True;
  }
  return redisplay;
}

static XtGeometryResult VlistQueryGeometry(Widget w, XtWidgetGeometry *intended,
                                           XtWidgetGeometry *preferred) noexcept
{
  VlistWidget vw = (VlistWidget)w;
  (*labelClassRec.core_class.query_geometry)(w, intended, preferred);
  preferred->request_mode |= CWWidth | CWHeight;
  preferred->height = NaturalHeight(vw);
  if ((intended->request_mode & (CWWidth | CWHeight)) == (CWWidth | CWHeight) &&
      intended->width == preferred->width && intended->height == preferred->height)
    return XtGeometryYes;
  if (preferred->width == w->core.width && preferred->height == w->core.height)
    return XtGeometryNo;
  return XtGeometryAlmost;
}

/*
 * VisibleBox: the part of the window that its ancestors let be seen, in
 * window coordinates (empty when none).  A long list's window reaches far
 * below its clip; only this part is ever drawn.
 */
static XRectangle VisibleBox(Widget w)
{
  long x0 = 0, y0 = 0, x1 = w->core.width, y1 = w->core.height;
  long ox = 0, oy = 0;  // the window's origin in the ancestor's window
  for (Widget c = w; XtParent(c) && !XtIsShell(c); c = XtParent(c)) {
    ox += c->core.x + c->core.border_width;
    oy += c->core.y + c->core.border_width;
    Widget p = XtParent(c);
    if (x0 < -ox) x0 = -ox;
    if (y0 < -oy) y0 = -oy;
    if (x1 > (long)p->core.width - ox) x1 = (long)p->core.width - ox;
    if (y1 > (long)p->core.height - oy) y1 = (long)p->core.height - oy;
  }
  XRectangle box = {0, 0, 0, 0};
  if (x1 > x0 && y1 > y0) {
    box.x = (short)x0;
    box.y = (short)y0;
    box.width = (unsigned short)(x1 - x0);
    box.height = (unsigned short)(y1 - y0);
  }
  return box;
}

/* Draws one line of the label text with its baseline at y. */
static void DrawLine(VlistWidget vw, const char *s, int len, int y)
{
  Display *dpy = XtDisplay((Widget)vw);
  Window win = XtWindow((Widget)vw);
  if (vw->simple.international && vw->label.fontset)
    XmbDrawString(dpy, win, vw->label.fontset, vw->label.normal_GC,
                  vw->label.label_x, y, s, len);
  else
    XDrawString(dpy, win, vw->label.normal_GC, vw->label.label_x, y, s, len);
}

/* The start of line n of the label text, or NULL past its end. */
static const char *LineOf(VlistWidget vw, int n)
{
  const char *s = vw->label.label;
  if (!s) return NULL;
  while (n-- > 0) {
    s = strchr(s, '\n');
    if (!s) return NULL;
    s++;
  }
  return s;
}

static int LineLength(const char *s)
{
  const char *nl = strchr(s, '\n');
  return nl ? (int)(nl - s) : (int)strlen(s);
}

static int LineTop(VlistWidget vw, int entry)
{
  return vw->label.label_y + (entry - vw->vlist.firstVisible) * vw->vlist.ydelta;
}

static void VlistRedisplay(Widget w, XEvent *, Region region) noexcept
{
  VlistWidget vw = (VlistWidget)w;
  if (!XtIsRealized(w)) return;
  AdjustTextPosition(vw);

  XRectangle box = VisibleBox(w);
  if (region) {
    XRectangle exposed;
    XClipBox(region, &exposed);
    int y0 = exposed.y > box.y ? exposed.y : box.y;
    int y1 = exposed.y + exposed.height < box.y + box.height ? exposed.y + exposed.height
                                                               : box.y + box.height;
    box.y = (short)y0;
    box.height = (unsigned short)(y1 > y0 ? y1 - y0 : 0);
  }
  const int box_bottom = box.y + box.height;
  if (box.height == 0) return;

  PaintMark(vw, vw->vlist.highlighted, -1, false, region);
  if (vw->vlist.allow_marks) {
    for (int e = vw->vlist.firstVisible; e < vw->vlist.entries; e++) {
      if (LineTop(vw, e) >= box_bottom) break;
      if (e != vw->vlist.highlighted) PaintMarkMarkOfEntry(vw, e, false, region);
    }
  }
  if (vw->vlist.selected != vw->vlist.highlighted && vw->vlist.entries >= 0)
    PaintMark(vw, vw->vlist.selected, 1, false, region);

  const char *s = LineOf(vw, vw->vlist.firstVisible);
  int baseline = vw->label.label_y + vw->vlist.yofs;
  while (s) {
    int top = baseline - vw->vlist.yofs;
    if (top > box_bottom) break;
    int len = LineLength(s);
    if (top + vw->vlist.ydelta >= box.y) DrawLine(vw, s, len, baseline);
    baseline += vw->vlist.ydelta;
    s = s[len] ? s + len + 1 : NULL;
  }
}

/****************************************************************
 * Private helpers
 ****************************************************************/

/* With marks the text starts right of the mark boxes.  A list taller
   than its window starts at the top rather than centred as a Label's
   text would be; one that fits is centred as before. */
static void AdjustTextPosition(VlistWidget vw)
{
  if (vw->vlist.allow_marks)
    vw->label.label_x =
        (Position)(vw->label.internal_width + vw->threeD.shadow_width + 4);
  const long text = (long)vw->vlist.lines * vw->vlist.ydelta;
  const long spare = (long)vw->core.height - text;
  vw->label.label_y = (Position)(spare >= 2L * TopMargin(vw) ? spare / 2 : TopMargin(vw));
}

/*
 * PaintMark: draws (or erases) the bar of style (negative: highlight,
 * positive: selection) at entry.  Only the part inside region is
 * needed when region is given.  Returns whether anything was painted.
 */
static bool PaintMark(VlistWidget vw, int entry, int style, bool erase,
                      Region region)
{
  Widget w = (Widget)vw;
  if (entry < 0 || entry >= vw->vlist.entries || entry < vw->vlist.firstVisible)
    return false;
  if (!XtIsRealized(w)) return false;
  int ulx, uly, lrx, lry, sw;
  GC gc;
  if (style < 0) {
    ulx = vw->vlist.hulx, uly = vw->vlist.huly;
    lrx = vw->vlist.hlrx, lry = vw->vlist.hlry;
    sw = vw->vlist.highlighted_shadow_width;
    gc = vw->vlist.highlighted_background_GC;
  } else {
    ulx = vw->vlist.sulx, uly = vw->vlist.suly;
    lrx = vw->vlist.slrx, lry = vw->vlist.slry;
    sw = vw->vlist.selected_shadow_width;
    gc = vw->vlist.selected_background_GC;
  }
  int x = ulx;
  int y = LineTop(vw, entry) + uly;
  int width = (int)vw->core.width - ulx + lrx;
  int height = vw->vlist.ydelta - uly + lry;
  // An empty bar would wrap to a huge unsigned size; one below the window
  // would wrap X's 16-bit coordinates back into view.
  if (width <= 0 || height <= 0 || y >= (int)vw->core.height) return false;
  if (region && XRectInRegion(region, x, y, (unsigned)width, (unsigned)height) ==
                    RectangleOut)
    return false;
  Display *dpy = XtDisplay(w);
  if (erase) {
    XFillRectangle(dpy, XtWindow(w), vw->vlist.background_GC, x, y,
                   (unsigned)width, (unsigned)height);
  } else {
    XFillRectangle(dpy, XtWindow(w), gc, x, y, (unsigned)width, (unsigned)height);
    FrameDrawFrame(w, x, y, width, height, XawSUNKEN, sw,
                   vw->threeD.top_shadow_GC, vw->threeD.bot_shadow_GC);
  }
  return true;
}

/* Paints one bar and restores its line's text and mark box. */
static void PaintBar(VlistWidget vw, int entry, int style, bool erase)
{
  if (PaintMark(vw, entry, style, erase, NULL)) {
    PaintEntryString(vw, entry);
    PaintMarkMarkOfEntry(vw, entry, false, NULL);
  }
}

/*
 * PaintMarkOfEntry: paints (or erases) bar `style` at entry d together
 * with the other bar where the two overlap, so that the later painted
 * one keeps its full outline.
 */
static void PaintMarkOfEntry(VlistWidget vw, int d, int style, bool erase)
{
  int p, pstyle;
  if (style < 0) {
    p = vw->vlist.selected;
    pstyle = 1;
  } else {
    p = vw->vlist.highlighted;
    pstyle = -1;
  }
  if (p >= 0 && p == d + 1) {
    PaintBar(vw, d, style, erase);
    PaintBar(vw, p, pstyle, false);
  } else if (p >= 0 && p == d - 1) {
    if (erase) {
      PaintBar(vw, d, style, true);
      PaintBar(vw, p, pstyle, false);
    } else {
      PaintBar(vw, p, pstyle, false);
      PaintBar(vw, d, style, false);
    }
  } else if (p >= 0 && p == d) {
    if (erase) {
      // Erasing one of two bars on the same line must leave the other.
      PaintBar(vw, d, style, true);
      PaintBar(vw, p, pstyle, false);
    } else if (style < 0) {
      PaintBar(vw, d, style, false);
      PaintBar(vw, p, pstyle, false);
    } else {
      PaintBar(vw, p, pstyle, false);
      PaintBar(vw, d, style, false);
    }
  } else {
    PaintBar(vw, d, style, erase);
  }
}

/*
 * PaintMarkMarkOfEntry: draws the mark box of a marked entry; with erase
 * also clears the box of an unmarked one (to the highlight colour when
 * the entry is highlighted).
 */
static void PaintMarkMarkOfEntry(VlistWidget vw, int entry, bool erase,
                                 Region region)
{
  Widget w = (Widget)vw;
  if (!vw->vlist.allow_marks || entry < vw->vlist.firstVisible ||
      entry < 0 || entry >= vw->vlist.entries || !XtIsRealized(w))
    return;
  bool marked = vw->vlist.vlist[entry] == '*';
  if (!marked && !erase) return;
  int x = 4, y = LineTop(vw, entry) + 3, width = 5, height = vw->vlist.ydelta - 6;
  if (height <= 0 || y >= (int)vw->core.height) return;
  if (region && XRectInRegion(region, x, y, (unsigned)width, (unsigned)height) ==
                    RectangleOut)
    return;
  Display *dpy = XtDisplay(w);
  if (marked) {
    XFillRectangle(dpy, XtWindow(w), vw->vlist.mark_background_GC, x, y,
                   (unsigned)width, (unsigned)height);
    FrameDrawFrame(w, x, y, width, height, XawSUNKEN, vw->vlist.mark_shadow_width,
                   vw->threeD.top_shadow_GC, vw->threeD.bot_shadow_GC);
  } else {
    GC gc = entry == vw->vlist.highlighted ? vw->vlist.highlighted_background_GC
                                           : vw->vlist.background_GC;
    XFillRectangle(dpy, XtWindow(w), gc, x, y, (unsigned)width, (unsigned)height);
  }
}

static void PaintEntryString(VlistWidget vw, int entry)
{
  if (!XtIsRealized((Widget)vw) || entry < vw->vlist.firstVisible) return;
  const char *s = LineOf(vw, entry);
  if (!s) return;
  DrawLine(vw, s, LineLength(s), LineTop(vw, entry) + vw->vlist.yofs);
}

/****************************************************************
 * Public functions
 ****************************************************************/

int VlistSelected(Widget w) { return ((VlistWidget)w)->vlist.selected; }
int VlistHighlighted(Widget w) { return ((VlistWidget)w)->vlist.highlighted; }
int VlistEntries(Widget w) { return ((VlistWidget)w)->vlist.entries; }
char *VlistVlist(Widget w) { return ((VlistWidget)w)->vlist.vlist; }
int VlistGetFirstVisible(Widget w) { return ((VlistWidget)w)->vlist.firstVisible; }
void VlistSetDebug(bool on) { vlist_debug = on; }

void VlistSetFirstVisible(Widget w, int newf)
{
  VlistWidget vw = (VlistWidget)w;
  if (newf >= vw->vlist.entries) newf = vw->vlist.entries - 1;
  if (newf < 0) newf = 0;
  if (vw->vlist.entries <= 0 || newf == vw->vlist.firstVisible) return;
  vw->vlist.firstVisible = newf;
  if (XtIsRealized(w)) {
    XRectangle box = VisibleBox(w);
    if (box.width && box.height)
      XFillRectangle(XtDisplay(w), XtWindow(w), vw->vlist.background_GC, box.x, box.y,
                     box.width, box.height);
    VlistRedisplay(w, NULL, NULL);
  }
  XtCallCallbackList(w, vw->vlist.report_callbacks, NULL);
}

void VlistMoveFirstVisible(Widget w, int start, int ydiff)
{
  VlistWidget vw = (VlistWidget)w;
  if (vlist_debug)
    fprintf(stderr, "move: start=%d ydiff=%d ly=%d\n", start, ydiff,
            vw->vlist.ydelta);
  if (vw->vlist.ydelta <= 0) return;
  VlistSetFirstVisible(w, VlistComputeMove(start, ydiff, vw->vlist.ydelta));
}

float VlistScrollPosition(Widget w)
{
  VlistWidget vw = (VlistWidget)w;
  return VlistComputeScrollPosition(vw->vlist.firstVisible, vw->vlist.entries);
}

float VlistVisibleLength(Widget w, unsigned int height)
{
  VlistWidget vw = (VlistWidget)w;
  return VlistComputeVisibleLength(height, vw->vlist.ydelta, vw->vlist.entries);
}

int VlistListHeight(Widget w)
{
  long h = ListHeight((VlistWidget)w);
  return h > INT_MAX ? INT_MAX : (int)h;
}

int VlistEntryOfPosition(Widget w, int y)
{
  VlistWidget vw = (VlistWidget)w;
  return VlistComputeEntry(y, vw->label.label_y, vw->vlist.ydelta,
                           vw->vlist.firstVisible, vw->vlist.entries);
}

void VlistPositionOfEntry(Widget w, int e, int *yu, int *yl)
{
  VlistWidget vw = (VlistWidget)w;
  *yu = *yl = vw->label.label_y;
  if (e >= vw->vlist.firstVisible && vw->vlist.entries > 0) {
    float rows = (float)(e - vw->vlist.firstVisible);
    *yu = vw->label.label_y + (int)(rows * (float)vw->vlist.ydelta);
    *yl = vw->label.label_y + (int)((rows + 1.0f) * (float)vw->vlist.ydelta);
  }
}

void VlistChangeMark(Widget w, int entry, int change)
{
  VlistWidget vw = (VlistWidget)w;
  int first, last, step;
  if (change < VLIST_MARK || change > VLIST_TOGGLE) return;
  if (!VlistMarkRange(entry, vw->vlist.entries, vw->vlist.selected, &first,
                      &last, &step))
    return;
  for (int e = first; e <= last; e += step) {
    char &c = vw->vlist.vlist[e];
    if (change == VLIST_MARK)
      c = '*';
    else if (change == VLIST_UNMARK)
      c = ' ';
    else
      c = c == '*' ? ' ' : '*';
    PaintMarkMarkOfEntry(vw, e, true, NULL);
  }
}

/* Moves (change 1) or removes (change 2) the bar whose entry is *bar. */
static void ChangeBar(VlistWidget vw, int *bar, int style, int entry, int change)
{
  if (change != 1 && change != 2) return;
  if (*bar >= 0 && *bar < vw->vlist.entries) PaintMarkOfEntry(vw, *bar, style, true);
  *bar = -1;
  if (change == 1 && entry >= 0 && entry < vw->vlist.entries) {
    PaintMarkOfEntry(vw, entry, style, false);
    *bar = entry;
  }
}

void VlistChangeSelected(Widget w, int entry, int change)
{
  VlistWidget vw = (VlistWidget)w;
  ChangeBar(vw, &vw->vlist.selected, 1, entry, change);
}

void VlistChangeHighlighted(Widget w, int entry, int change)
{
  VlistWidget vw = (VlistWidget)w;
  ChangeBar(vw, &vw->vlist.highlighted, -1, entry, change);
}
