/*
 * Frame.cc: the Frame container.
 *
 * One child, surrounded by spacing and a shadow border.  The frame's
 * natural size is the child's preferred size plus both; when the frame
 * gets less, the spacing shrinks first, then the shadow.
 */
#include "widgets/FrameP.h"

ZQ_XAW_BEGIN
#include <X11/Xmu/CharSet.h>
ZQ_XAW_END

#include "widgets/container.h"

/* Class methods */
static void FrameClassInitialize() noexcept;
static void FrameInitialize(Widget request, Widget cnew, ArgList args,
                            Cardinal *num_args) noexcept;
static void FrameDestroy(Widget w) noexcept;
static void FrameResize(Widget w) noexcept;
static void FrameRedisplay(Widget w, XEvent *event, Region region) noexcept;
static XtGeometryResult FrameQueryGeometry(Widget w,
                                           XtWidgetGeometry *proposed,
                                           XtWidgetGeometry *answer) noexcept;
static XtGeometryResult FrameGeometryManager(Widget child,
                                             XtWidgetGeometry *request,
                                             XtWidgetGeometry *reply) noexcept;
static void FrameChangeManaged(Widget w) noexcept;

/* Private helpers */
static XtGeometryResult LayoutFrame(FrameWidget fw);
static void FrameChildPreferred(FrameWidget fw);

// The resources fill the wanted values (the _nat fields). The fields h_space, v_space and
// shadow_width hold what is really in effect, and FrameResize computes them from the wanted ones.
#define offset(field) XtOffsetOf(FrameRec, frame.field)
static XtResource resources[] = {
  {XtNhSpace, XtCHSpace, XtRDimension, sizeof(Dimension),
   offset(h_space_nat), XtRImmediate, (XtPointer)4},
  {XtNvSpace, XtCVSpace, XtRDimension, sizeof(Dimension),
   offset(v_space_nat), XtRImmediate, (XtPointer)4},
  {XtNshadowWidth, XtCShadowWidth, XtRDimension, sizeof(Dimension),
   offset(shadow_width_nat), XtRImmediate, (XtPointer)2},
  {XtNframeType, XtCFrameType, XtRFrameType, sizeof(XawFrameType),
   offset(frame_type), XtRImmediate, (XtPointer)XawCHISELED},
  {XtNtopShadowPixel, XtCTopShadowPixel, XtRPixel, sizeof(Pixel),
   offset(top_shadow_pixel), XtRString, (XtPointer)XtDefaultForeground},
  {XtNbottomShadowPixel, XtCBottomShadowPixel, XtRPixel, sizeof(Pixel),
   offset(bot_shadow_pixel), XtRString, (XtPointer)XtDefaultForeground},
  {XtNresize, XtCBoolean, XtRBoolean, sizeof(Boolean),
   offset(resize), XtRImmediate, (XtPointer)True},
};
#undef offset

// Three entries lead to the same layout code: change_managed and geometry_manager renew the
// child's wanted size and go through LayoutFrame, while resize calls FrameResize directly. The
// expose method then draws with the shadow width that FrameResize stored.
FrameClassRec frameClassRec = {
  /* core */
  {
    (WidgetClass)&compositeClassRec,  /* superclass */
    "Frame",                          /* class_name */
    sizeof(FrameRec),                 /* widget_size */
    FrameClassInitialize,             /* class_initialize */
    NULL,                             /* class_part_initialize */
    False,                            /* class_inited */
    FrameInitialize,                  /* initialize */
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
    FrameDestroy,                     /* destroy */
    FrameResize,                      /* resize */
    FrameRedisplay,                   /* expose */
    NULL,                             /* set_values */
    NULL,                             /* set_values_hook */
    XtInheritSetValuesAlmost,         /* set_values_almost */
    NULL,                             /* get_values_hook */
    NULL,                             /* accept_focus */
    XtVersion,                        /* version */
    NULL,                             /* callback_private */
    NULL,                             /* tm_table */
    FrameQueryGeometry,               /* query_geometry */
    XtInheritDisplayAccelerator,      /* display_accelerator */
    NULL                              /* extension */
  },
  /* composite */
  {
    FrameGeometryManager,             /* geometry_manager */
    FrameChangeManaged,               /* change_managed */
    XtInheritInsertChild,             /* insert_child */
    XtInheritDeleteChild,             /* delete_child */
    NULL                              /* extension */
  },
  /* frame */
  {
    0                                 /* empty */
  }
};

WidgetClass frameWidgetClass = (WidgetClass)&frameClassRec;

/****************************************************************
 * Pure geometry
 ****************************************************************/

/* A six-point border of thickness t: the top-left or bottom-right half. */
static void BorderHalf(XPoint *p, int x, int y, int w, int h, int t,
                       bool top_left)
{
  // Each half is an L of six corners with slanted ends. For a 10 by 10 box at the origin and t = 2
  // the top-left half is (0,0), (10,0), (8,2), (2,2), (2,8), (0,10).
  int pts[6][2];
  if (top_left) {
    int q[6][2] = {{x, y}, {x + w, y}, {x + w - t, y + t},
                   {x + t, y + t}, {x + t, y + h - t}, {x, y + h}};
    for (int i = 0; i < 6; i++) pts[i][0] = q[i][0], pts[i][1] = q[i][1];
  } else {
    // This half starts at the opposite corner and shares the slanted edges at top right and bottom
    // left with the other one, so the two meet without a gap.
    int q[6][2] = {{x + w, y + h}, {x, y + h}, {x + t, y + h - t},
                   {x + w - t, y + h - t}, {x + w - t, y + t}, {x + w, y}};
    for (int i = 0; i < 6; i++) pts[i][0] = q[i][0], pts[i][1] = q[i][1];
  }
  for (int i = 0; i < 6; i++) {
    // XPoint holds 16-bit coordinates, so the sums are done in int and narrowed only here.
    p[i].x = (short)pts[i][0];
    p[i].y = (short)pts[i][1];
  }
}

/* Appends a plain raised or sunken border; returns the new count. */
static int PlainBorder(FrameBorderPolygon *out, int n, int x, int y, int w,
                       int h, int t, bool raised)
{
  // An empty ring adds nothing and leaves the count alone. FramePolygons relies on this when the
  // outer part of a two-ring border has thickness 0 or the inner box has no area.
  if (t <= 0 || w <= 0 || h <= 0) return n;
  BorderHalf(out[n].points, x, y, w, h, t, true);
  // The light is taken to come from the top left: a raised border has its top-left half light and
  // its bottom-right half dark, a sunken one the reverse.
  out[n].light = raised;
  n++;
  BorderHalf(out[n].points, x, y, w, h, t, false);
  out[n].light = !raised;
  return n + 1;
}

int FramePolygons(int x, int y, int w, int h, XawFrameType type, int t,
                  FrameBorderPolygon out[4])
{
  int n = 0;
  // The odd pixel goes to the inner ring so that both add up to t: t = 5 gives 2 and 3, t = 1
  // gives 0 and 1, which leaves just the inner ring.
  int outer = t / 2, inner = t / 2 + (t & 1);
  switch (type) {
    case XawRAISED:
      n = PlainBorder(out, n, x, y, w, h, t, true);
      break;
    case XawSUNKEN:
      n = PlainBorder(out, n, x, y, w, h, t, false);
      break;
    // A sunken ring around a raised one looks like a groove with a raised interior; XawLEDGED
    // swaps the two. The inner box starts where the outer ring ends, so it loses twice the outer
    // thickness in each direction.
    case XawCHISELED:
      n = PlainBorder(out, n, x, y, w, h, outer, false);
      n = PlainBorder(out, n, x + outer, y + outer, w - 2 * outer,
                      h - 2 * outer, inner, true);
      break;
    case XawLEDGED:
      n = PlainBorder(out, n, x, y, w, h, outer, true);
      n = PlainBorder(out, n, x + outer, y + outer, w - 2 * outer,
                      h - 2 * outer, inner, false);
      break;
    case XawFrameMassiveRaised:
      // Two one-pixel rings mark the outer and inner edge of the border, and the pixels between
      // them are not painted. With t = 4 and w = 20 the inner ring starts at offset 3 and is 14
      // wide. From t = 3 on there is at least one pixel between the rings.
      if (t >= 3) {
        n = PlainBorder(out, n, x, y, w, h, 1, true);
        n = PlainBorder(out, n, x + t - 1, y + t - 1, w - 2 * (t - 1),
                        h - 2 * (t - 1), 1, false);
      }
      break;
  }
  // No case adds more than two rings of two halves, which is why out needs four elements.
  return n;
}

FrameChildGeometry FrameChildLayout(int width, int height, int hs, int vs,
                                    int sw, int bw)
{
  FrameChildGeometry g;
  // Space and shadow are taken off on both sides. The child's border is not, here or in
  // NaturalSize: it lies within the spacing.
  int cw = width - 2 * hs - 2 * sw;
  int ch = height - 2 * vs - 2 * sw;
  // The child should keep at least 4 pixels each way. Every pixel of space given up returns two,
  // one per side, and the shadow is touched only when the spacing was not enough. For width 12, hs
  // = 4 and sw = 2, cw starts at 0; hs drops to 2, cw reaches 4 and the shadow stays at 2. The
  // shadow has one width for all sides, so shrinking it enlarges both directions.
  if ((cw < 4 || ch < 4) && (hs > 0 || vs > 0 || sw > 0)) {
    while (ch < 4 && vs > 0) ch += 2, vs--;
    while (cw < 4 && hs > 0) cw += 2, hs--;
    while ((cw < 4 || ch < 4) && sw > 0) cw += 2, ch += 2, sw--;
  }
  // A window cannot have size 0, so a child without room becomes 1 by 1 and is moved out of view.
  // With bw = 1 it starts at -3 and covers 1 + 2 pixels, ending just before 0.
  if (cw <= 0 || ch <= 0) {
    g.h_space = g.v_space = g.shadow_width = 0;
    g.x = g.y = -2 * bw - 1;
    g.width = g.height = 1;
  } else {
    g.h_space = hs;
    g.v_space = vs;
    g.shadow_width = sw;
    // A widget's position is that of its border's outer corner, so subtracting bw puts the inside
    // of the child exactly at space plus shadow.
    g.x = hs + sw - bw;
    g.y = vs + sw - bw;
    g.width = cw;
    g.height = ch;
  }
  return g;
}

/****************************************************************
 * Drawing and conversion
 ****************************************************************/

void FrameDrawFrame(Widget w, int x, int y, int width, int height,
                    XawFrameType type, int thickness, GC light, GC dark)
{
  XtAppContext app = XtWidgetToApplicationContext(w);
  // Both GCs and a window are needed for the fill requests below; if one is missing the function
  // warns and draws nothing.
  if (light == NULL) {
    XtAppWarning(app, "FrameDrawFrame: lightgc is NULL.");
    return;
  }
  if (dark == NULL) {
    XtAppWarning(app, "FrameDrawFrame: darkgc is NULL.");
    return;
  }
  if (!XtIsRealized(w)) {
    XtAppWarning(app, "FrameDrawFrame: widget is not realized.");
    return;
  }
  FrameBorderPolygon polys[4];
  // The polygons are in the widget's own coordinates, and each one's light flag picks the GC it is
  // filled with.
  int n = FramePolygons(x, y, width, height, type, thickness, polys);
  for (int i = 0; i < n; i++)
    XFillPolygon(XtDisplay(w), XtWindow(w), polys[i].light ? light : dark,
                 polys[i].points, 6, Nonconvex, CoordModeOrigin);
}

Boolean FrameConvertStringToFrameType(Display *dpy, XrmValuePtr, Cardinal *,
                                      XrmValuePtr from, XrmValuePtr to,
                                      XtPointer *) noexcept
{
  // This holds the result for callers that pass no storage. It is static because the pointer
  // outlives the call, and the next such conversion overwrites it.
  static XawFrameType static_value;
  static const struct {
    const char *name;
    XawFrameType type;
  } names[] = {
    {"raised", XawRAISED},
    {"sunken", XawSUNKEN},
    {"chiseled", XawCHISELED},
    {"ledged", XawLEDGED},
    {"massiveRaised", XawFrameMassiveRaised},
  };
  const char *word = (const char *)from->addr;
  // An unknown or null word draws a warning but still converts, to XawRAISED, and the function
  // returns True.
  XawFrameType value = XawRAISED;
  bool known = false;
  for (const auto &n : names) {
    // The comparison ignores case, so "Chiseled" and "chiseled" are the same word.
    if (word && XmuCompareISOLatin1(word, n.name) == 0) {
      value = n.type;
      known = true;
      break;
    }
  }
  if (!known) XtDisplayStringConversionWarning(dpy, word ? word : "", XtRFrameType);
  if (to->addr != NULL) {
    // A buffer that is too small is left untouched; the needed size is reported in to->size and
    // False tells the caller that nothing was stored.
    if (to->size < sizeof(XawFrameType)) {
      to->size = sizeof(XawFrameType);
      return False;
    }
    *(XawFrameType *)to->addr = value;
  } else {
    static_value = value;
    to->addr = (XPointer)&static_value;
  }
  to->size = sizeof(XawFrameType);
  return True;
}

void FrameRegisterFrameTypeConverter()
{
  // The converter takes no extra arguments and allocates nothing, so there is no argument list and
  // no destructor. XtCacheNone makes every conversion run anew.
  XtSetTypeConverter(XtRString, XtRFrameType, FrameConvertStringToFrameType,
                     NULL, 0, XtCacheNone, NULL);
}

/****************************************************************
 * Class methods
 ****************************************************************/

static void FrameClassInitialize() noexcept
{
  XawInitializeWidgetSet();
  // Class initialization runs before the first frame's resources are fetched, so the converter is
  // in place when a frameType string has to be converted.
  FrameRegisterFrameTypeConverter();
}

static GC ShadowGC(Widget w, Pixel pixel)
{
  XGCValues values;
  values.foreground = pixel;
  // XtGetGC returns a shared, read-only GC: it must not be changed, and it is given back with
  // XtReleaseGC as FrameDestroy does.
  return XtGetGC(w, GCForeground, &values);
}

static void FrameInitialize(Widget, Widget cnew, ArgList, Cardinal *) noexcept
{
  FrameWidget fw = (FrameWidget)cnew;
  fw->frame.top_shadow_GC = NULL;
  fw->frame.bot_shadow_GC = NULL;
  // On a one-bit screen no GCs are made and both pointers stay null.
  if (fw->core.depth > 1) {
    fw->frame.top_shadow_GC = ShadowGC(cnew, fw->frame.top_shadow_pixel);
    fw->frame.bot_shadow_GC = ShadowGC(cnew, fw->frame.bot_shadow_pixel);
  }
  // With a wanted shadow of 0, FrameChildLayout yields 0 too, and FrameRedisplay then skips the
  // drawing that would need the GCs. It also keeps NaturalSize from reserving room for a shadow.
  if (!fw->frame.top_shadow_GC || !fw->frame.bot_shadow_GC)
    fw->frame.shadow_width_nat = 0;
  // Xt refuses to realize a widget of size 0, so an unset size starts at 1 until the layout asks
  // for the natural one.
  if (fw->core.width == 0) fw->core.width = 1;
  if (fw->core.height == 0) fw->core.height = 1;
  // The effective values stay 0 until the first FrameResize, so nothing is drawn before a layout
  // has been made.
  fw->frame.h_space = fw->frame.v_space = fw->frame.shadow_width = 0;
  fw->frame.child_width_nat = fw->frame.child_height_nat = 0;
  fw->frame.child_border_nat = 0;
}

static void FrameDestroy(Widget w) noexcept
{
  FrameWidget fw = (FrameWidget)w;
  // Each GC is tested on its own because FrameInitialize leaves them null at depth 1.
  if (fw->frame.top_shadow_GC) XtReleaseGC(w, fw->frame.top_shadow_GC);
  if (fw->frame.bot_shadow_GC) XtReleaseGC(w, fw->frame.bot_shadow_GC);
}

static Widget FrameChild(FrameWidget fw)
{
  // Only the first child is laid out and measured; null means the frame has none, and callers test
  // for that.
  return fw->composite.num_children > 0 ? fw->composite.children[0] : NULL;
}

// With the default space 4 and shadow 2, a child that wants 100 by 50 gives 112 by 62. The wanted
// values are used rather than the effective ones, so a squeezed frame still asks for its full
// size.
static void NaturalSize(FrameWidget fw, Dimension *w, Dimension *h)
{
  *w = (Dimension)(fw->frame.child_width_nat + 2 * fw->frame.shadow_width_nat +
                   2 * fw->frame.h_space_nat);
  *h = (Dimension)(fw->frame.child_height_nat + 2 * fw->frame.shadow_width_nat +
                   2 * fw->frame.v_space_nat);
}

static void FrameChildPreferred(FrameWidget fw)
{
  Widget child = FrameChild(fw);
  if (child && XtIsManaged(child)) {
    XtWidgetGeometry pref;
    // A null proposal asks for the plain preference. Xt fills the fields the child leaves open
    // from its current geometry, so all three can be read without checking request_mode.
    XtQueryGeometry(child, NULL, &pref);
    fw->frame.child_width_nat = pref.width;
    fw->frame.child_height_nat = pref.height;
    fw->frame.child_border_nat = pref.border_width;
  } else {
    // An unmanaged child counts as no child, and the natural size shrinks to spacing and shadow
    // alone.
    fw->frame.child_width_nat = fw->frame.child_height_nat = 0;
    fw->frame.child_border_nat = 0;
  }
}

static void FrameResize(Widget w) noexcept
{
  FrameWidget fw = (FrameWidget)w;
  Widget child = FrameChild(fw);
  // The calculation starts from the wanted values each time, so spacing lost in a small frame
  // comes back as soon as the frame grows again.
  FrameChildGeometry g =
      FrameChildLayout(fw->core.width, fw->core.height, fw->frame.h_space_nat,
                       fw->frame.v_space_nat, fw->frame.shadow_width_nat,
                       fw->frame.child_border_nat);
  // These are stored even without a child, because FrameRedisplay takes its shadow width from
  // here.
  fw->frame.h_space = (Dimension)g.h_space;
  fw->frame.v_space = (Dimension)g.v_space;
  fw->frame.shadow_width = (Dimension)g.shadow_width;
  if (child)
    XtConfigureWidget(child, (Position)g.x, (Position)g.y, (Dimension)g.width,
                      (Dimension)g.height, fw->frame.child_border_nat);
}

static void FrameRedisplay(Widget w, XEvent *, Region) noexcept
{
  FrameWidget fw = (FrameWidget)w;
  int sw = fw->frame.shadow_width;
  // The border is drawn only when both sides fit into the window; otherwise the two halves would
  // overlap.
  if (sw > 0 && 2 * sw <= fw->core.width && 2 * sw <= fw->core.height)
    FrameDrawFrame(w, 0, 0, fw->core.width, fw->core.height,
                   fw->frame.frame_type, sw, fw->frame.top_shadow_GC,
                   fw->frame.bot_shadow_GC);
}

static void FrameChangeManaged(Widget w) noexcept
{
  FrameWidget fw = (FrameWidget)w;
  // This has to come first: LayoutFrame works out the natural size from the child values stored
  // here.
  FrameChildPreferred(fw);
  LayoutFrame(fw);
}

static XtGeometryResult FrameQueryGeometry(Widget w, XtWidgetGeometry *proposed,
                                           XtWidgetGeometry *answer) noexcept
{
  FrameWidget fw = (FrameWidget)w;
  // The child is asked again so that the answer reflects its present wish and not the one from the
  // last layout.
  if (FrameChild(fw)) FrameChildPreferred(fw);
  NaturalSize(fw, &answer->width, &answer->height);
  answer->request_mode = CWWidth | CWHeight;
  return container_queryAnswer(w, proposed, answer);
}

static XtGeometryResult FrameGeometryManager(Widget child,
                                             XtWidgetGeometry *request,
                                             XtWidgetGeometry *) noexcept
{
  FrameWidget fw = (FrameWidget)XtParent(child);
  XtGeometryMask mode = request->request_mode;
  // A request for position or stacking alone is granted without a new layout, since neither
  // affects the frame's natural size.
  if (!(mode & (CWWidth | CWHeight | CWBorderWidth))) return XtGeometryYes;
  // A query must change nothing, so it is answered before the stored child size is handed out for
  // updating below.
  if (mode & XtCWQueryOnly) return XtGeometryNo;
  // The addresses of the stored child values are passed so that a request can replace them; a
  // nonzero result leads to a new layout, whose outcome is the answer to the child.
  if (container_takeRequest(child, request, &fw->frame.child_border_nat,
                            &fw->frame.child_width_nat, &fw->frame.child_height_nat))
    return LayoutFrame(fw);
  return XtGeometryYes;
}

/*
 * LayoutFrame: brings the frame to its natural size when it may ask its
 * parent, then places the child.  Returns XtGeometryDone when the child
 * has been configured, XtGeometryNo when the parent refused.
 */
static XtGeometryResult LayoutFrame(FrameWidget fw)
{
  Dimension nw, nh;
  NaturalSize(fw, &nw, &nh);
  // The parent is asked only when resize is set and the size would really change. FrameResize is
  // passed along as the function that places the child.
  if (fw->frame.resize && (nw != fw->core.width || nh != fw->core.height))
    return container_resizeTo((Widget)fw, nw, nh, FrameResize, "FrameWidget");
  // Without a size request the child is fitted into the frame as it is. FrameResize configures it
  // directly, hence XtGeometryDone and not XtGeometryYes.
  FrameResize((Widget)fw);
  return XtGeometryDone;
}
