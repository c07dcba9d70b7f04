/*
 * Clip.cc: the Clip container.
 *
 * The child is never smaller than the clip, so the clip window is always
 * covered; scrolling is a move of the child.  Requested positions are
 * kept so that a resize of the clip re-clamps rather than forgets them.
 */
#include "widgets/ClipP.h"

#include <algorithm>

#include "widgets/container.h"

/* Class methods */
static void ClipClassInitialize() noexcept;
static void ClipInitialize(Widget request, Widget cnew, ArgList args,
                           Cardinal *num_args) noexcept;
static void ClipRealize(Widget w, XtValueMask *mask,
                        XSetWindowAttributes *attributes) noexcept;
static void ClipResize(Widget w) noexcept;
static XtGeometryResult ClipQueryGeometry(Widget w, XtWidgetGeometry *proposed,
                                          XtWidgetGeometry *answer) noexcept;
static XtGeometryResult ClipGeometryManager(Widget child,
                                            XtWidgetGeometry *request,
                                            XtWidgetGeometry *reply) noexcept;
static void ClipChangeManaged(Widget w) noexcept;
static void ClipInsertChild(Widget child) noexcept;

/* Private helpers */
static XtGeometryResult LayoutClip(ClipWidget cw);
static void ClipReport(ClipWidget cw, unsigned int changed);

#define offset(field) XtOffsetOf(ClipRec, clip.field)
// The list starts empty. Programs add to it to follow the child's position and size, for instance
// to keep a scrollbar or panner in step.
static XtResource resources[] = {
  {XtNreportCallback, XtCReportCallback, XtRCallback, sizeof(XtCallbackList),
   offset(report_callbacks), XtRCallback, (XtPointer)NULL},
};
#undef offset

// There is no expose method because the clip draws nothing of its own; the child covers its
// window. The composite methods tie the child's life to the layout: inserting it records its
// natural geometry, managing it enlarges it to cover the clip, and its own size requests go
// through the geometry manager.
ClipClassRec clipClassRec = {
  /* core */
  {
    (WidgetClass)&compositeClassRec,  /* superclass */
    "Clip",                           /* class_name */
    sizeof(ClipRec),                  /* widget_size */
    ClipClassInitialize,              /* class_initialize */
    NULL,                             /* class_part_initialize */
    False,                            /* class_inited */
    ClipInitialize,                   /* initialize */
    NULL,                             /* initialize_hook */
    ClipRealize,                      /* realize */
    NULL,                             /* actions */
    0,                                /* num_actions */
    resources,                        /* resources */
    XtNumber(resources),              /* num_resources */
    NULLQUARK,                        /* xrm_class */
    True,                             /* compress_motion */
    True,                             /* compress_exposure */
    True,                             /* compress_enterleave */
    False,                            /* visible_interest */
    NULL,                             /* destroy */
    ClipResize,                       /* resize */
    NULL,                             /* expose */
    NULL,                             /* set_values */
    NULL,                             /* set_values_hook */
    XtInheritSetValuesAlmost,         /* set_values_almost */
    NULL,                             /* get_values_hook */
    NULL,                             /* accept_focus */
    XtVersion,                        /* version */
    NULL,                             /* callback_private */
    NULL,                             /* tm_table */
    ClipQueryGeometry,                /* query_geometry */
    XtInheritDisplayAccelerator,      /* display_accelerator */
    NULL                              /* extension */
  },
  /* composite */
  {
    ClipGeometryManager,              /* geometry_manager */
    ClipChangeManaged,                /* change_managed */
    ClipInsertChild,                  /* insert_child */
    XtInheritDeleteChild,             /* delete_child */
    NULL                              /* extension */
  },
  /* clip */
  {
    0                                 /* empty */
  }
};

WidgetClass clipWidgetClass = (WidgetClass)&clipClassRec;

/****************************************************************
 * Public functions
 ****************************************************************/

int ClipClampPosition(int pos, int clip_size, int child_size)
{
  // The order of the tests matters. For a clip of 100 and a child of 250 the range is -150 to 0:
  // -200 becomes -150 and 20 becomes 0. For a child of 60 the first test raises 10 to 40, and the
  // second brings it back to 0, so a small child sits at the origin.
  if (pos < clip_size - child_size) pos = clip_size - child_size;
  if (pos > 0) pos = 0;
  return pos;
}

// Only the first child is laid out and reported; further ones are ignored. NULL is a normal answer
// before a child is inserted, and callers have to check for it.
static Widget ClipChild(ClipWidget cw)
{
  return cw->composite.num_children > 0 ? cw->composite.children[0] : NULL;
}

void ClipWidgetCheckCoordinates(Widget w, int x, int y, int *xP, int *yP)
{
  ClipWidget cw = (ClipWidget)w;
  Widget child = ClipChild(cw);
  // Without a child both sizes count as 0, and the clamp then gives 0 for each coordinate.
  int chw = child ? child->core.width : 0;
  int chh = child ? child->core.height : 0;
  *xP = ClipClampPosition(x, cw->core.width, chw);
  *yP = ClipClampPosition(y, cw->core.height, chh);
}

void ClipWidgetSetCoordinates(Widget w, int x, int y)
{
  ClipWidget cw = (ClipWidget)w;
  Widget child = ClipChild(cw);
  int nx, ny;
  ClipWidgetCheckCoordinates(w, x, y, &nx, &ny);
  if (child) XtMoveWidget(child, (Position)nx, (Position)ny);
  // The position is stored after clamping, so a later resize starts from a place the child could
  // really take, not from an overshoot in the request.
  cw->clip.child_x_nat = (Position)nx;
  cw->clip.child_y_nat = (Position)ny;
  // Comes after the move, since the report reads the position from the child's own record. It is
  // sent even if clamping left the child where it was.
  ClipReport(cw, XawPRSliderX | XawPRSliderY);
}

/****************************************************************
 * Class methods
 ****************************************************************/

static void ClipClassInitialize() noexcept { XawInitializeWidgetSet(); }

static void ClipInitialize(Widget, Widget cnew, ArgList, Cardinal *) noexcept
{
  ClipWidget cw = (ClipWidget)cnew;
  // X refuses a window of zero width or height, so a clip created without a size starts at one
  // pixel.
  if (cw->core.width == 0) cw->core.width = 1;
  if (cw->core.height == 0) cw->core.height = 1;
  cw->clip.child_width_nat = cw->clip.child_height_nat = 0;
  cw->clip.child_border_nat = 0;
  cw->clip.child_x_nat = cw->clip.child_y_nat = 0;
}

static void ClipRealize(Widget w, XtValueMask *mask,
                        XSetWindowAttributes *attributes) noexcept
{
  // Moving the child must not make the server clear and expose the clip.
  *mask |= CWBitGravity;
  attributes->bit_gravity = NorthWestGravity;
  // Checked again here because the size may have been changed between creation and realization.
  if (w->core.width == 0) w->core.width = 1;
  if (w->core.height == 0) w->core.height = 1;
  (*compositeClassRec.core_class.realize)(w, mask, attributes);
}

static void ClipInsertChild(Widget child) noexcept
{
  ClipWidget cw = (ClipWidget)XtParent(child);
  (*((CompositeWidgetClass)compositeWidgetClass)->composite_class.insert_child)(child);
  // The inherited insert_child has just put the child in the children array. The child's own
  // initialize has run by now, so it can answer a query for its preferred geometry, which becomes
  // the starting natural size and position.
  XtWidgetGeometry pref;
  XtQueryGeometry(child, NULL, &pref);
  cw->clip.child_width_nat = pref.width;
  cw->clip.child_height_nat = pref.height;
  cw->clip.child_border_nat = pref.border_width;
  cw->clip.child_x_nat = pref.x;
  cw->clip.child_y_nat = pref.y;
}

static void ClipResize(Widget w) noexcept
{
  ClipWidget cw = (ClipWidget)w;
  Widget child = ClipChild(cw);
  if (child) {
    // The larger of natural and clip size is used, but the natural fields are not overwritten. A
    // child of natural width 80 is stretched to 100 in a clip of 100 and goes back to 80 if the
    // clip shrinks to 80.
    int chw = std::max<int>(cw->clip.child_width_nat, cw->core.width);
    int chh = std::max<int>(cw->clip.child_height_nat, cw->core.height);
    // The clamped result is not stored either. With a child 500 wide at -300 in a clip of 200,
    // growing the clip to 400 moves the child to -100, and shrinking it back to 200 restores -300.
    int x = ClipClampPosition(cw->clip.child_x_nat, cw->core.width, chw);
    int y = ClipClampPosition(cw->clip.child_y_nat, cw->core.height, chh);
    // The border is forced to 0, because the clamping counts width and height without one.
    XtConfigureWidget(child, (Position)x, (Position)y, (Dimension)chw,
                      (Dimension)chh, 0);
  }
  ClipReport(cw, XawPRCanvasWidth | XawPRCanvasHeight);
}

static void ClipChangeManaged(Widget w) noexcept
{
  ClipWidget cw = (ClipWidget)w;
  Widget child = ClipChild(cw);
  if (child) {
    // Starts from the child's current size, not its natural one, and can only enlarge it: a 300 by
    // 50 child in a 200 by 100 clip becomes 300 by 100. Its position is left alone.
    XtResizeWidget(child, std::max(child->core.width, cw->core.width),
                   std::max(child->core.height, cw->core.height), 0);
  }
  ClipReport(cw, XawPRAll);
}

static XtGeometryResult ClipQueryGeometry(Widget w, XtWidgetGeometry *proposed,
                                          XtWidgetGeometry *answer) noexcept
{
  ClipWidget cw = (ClipWidget)w;
  Widget child = ClipChild(cw);
  if (child) {
    XtWidgetGeometry pref;
    XtQueryGeometry(child, NULL, &pref);
    // Asking the clip for its size also refreshes the stored natural size, which the next resize
    // will use. The stored position and border stay as they are.
    cw->clip.child_width_nat = pref.width;
    cw->clip.child_height_nat = pref.height;
  }
  answer->request_mode = CWWidth | CWHeight;
  // The clip would like to be just as large as the child's natural size, so that nothing needs
  // scrolling. If no child was ever inserted this is 0 by 0.
  answer->width = cw->clip.child_width_nat;
  answer->height = cw->clip.child_height_nat;
  return container_queryAnswer(w, proposed, answer);
}

static XtGeometryResult ClipGeometryManager(Widget child,
                                            XtWidgetGeometry *request,
                                            XtWidgetGeometry *) noexcept
{
  ClipWidget cw = (ClipWidget)XtParent(child);
  XtGeometryMask mode = request->request_mode;
  // A request that changes neither size nor border needs no new layout, so it is granted at once
  // and Xt applies it.
  if (!(mode & (CWWidth | CWHeight | CWBorderWidth))) return XtGeometryYes;
  // Must stay ahead of the call below, which gets pointers to the stored natural values: a query
  // must not alter them.
  if (mode & XtCWQueryOnly) return XtGeometryNo;
  if (container_takeRequest(child, request, &cw->clip.child_border_nat,
                            &cw->clip.child_width_nat, &cw->clip.child_height_nat,
                            &cw->clip.child_x_nat, &cw->clip.child_y_nat))
    return LayoutClip(cw);
  return XtGeometryYes;
}

/****************************************************************
 * Private helpers
 ****************************************************************/

/*
 * LayoutClip: asks the parent for the child's natural size, then places
 * the child.  Returns XtGeometryDone when the child has been configured,
 * XtGeometryNo when the parent refused (the natural values stay and take
 * effect at the next resize).
 */
static XtGeometryResult LayoutClip(ClipWidget cw)
{
  Dimension nw = cw->clip.child_width_nat, nh = cw->clip.child_height_nat;
  // When the clip already has the wanted size there is nothing to ask the parent for, yet the
  // child may still need its new size. The resize method is therefore called directly.
  if (nw == cw->core.width && nh == cw->core.height) {
    ClipResize((Widget)cw);
    return XtGeometryDone;
  }
  return container_resizeTo((Widget)cw, nw, nh, ClipResize, "ClipWidget");
}

static void ClipReport(ClipWidget cw, unsigned int changed)
{
  Widget child = ClipChild(cw);
  // Without a child there is no canvas to describe, and with an empty callback list the report
  // would go nowhere.
  if (!child || XtHasCallbacks((Widget)cw, XtNreportCallback) != XtCallbackHasSome)
    return;
  XawPannerReport rep;
  rep.changed = changed;
  // The slider is the visible part seen from the child's origin, so the sign flips: a child at x
  // -150 gives slider_x 150. The canvas is the whole child.
  rep.slider_x = (Position)-child->core.x;
  rep.slider_y = (Position)-child->core.y;
  rep.slider_width = cw->core.width;
  rep.slider_height = cw->core.height;
  rep.canvas_width = child->core.width;
  rep.canvas_height = child->core.height;
  // The report lives on this function's stack, so a callback must copy what it wants to keep.
  XtCallCallbackList((Widget)cw, cw->clip.report_callbacks, (XtPointer)&rep);
}
