/*
 * Aaa.cc: the Aaa layout widget, a Constraint widget that places its
 * children as its layout string says.
 *
 * The computation itself lives in AaaEngine.cc; this file converts the
 * layout resource, keeps each child's natural size in its constraint
 * record, negotiates geometry with the parent and the children and hands
 * the engine a host that finds the children by name.
 */
#include "widgets/AaaP.h"
#include "widgets/AaaEngine.h"

#include <stdio.h>

/* Class methods */
static void AaaClassInitialize(void) noexcept;
static void AaaInitialize(Widget request, Widget cnew, ArgList args, Cardinal *num_args) noexcept;
static void AaaDestroy(Widget w) noexcept;
static void AaaResize(Widget w) noexcept;
static Boolean AaaSetValues(Widget current, Widget request, Widget cnew, ArgList args,
                            Cardinal *num_args) noexcept;
static XtGeometryResult AaaQueryGeometry(Widget w, XtWidgetGeometry *intended,
                                         XtWidgetGeometry *preferred) noexcept;
static XtGeometryResult AaaGeometryManager(Widget child, XtWidgetGeometry *request,
                                           XtWidgetGeometry *reply) noexcept;
static void AaaChangeManaged(Widget w) noexcept;
static void AaaInsertChild(Widget child) noexcept;

/* Private helpers */
static Boolean CvtStringToLayout(Display *dpy, XrmValuePtr args, Cardinal *num_args,
                                 XrmValuePtr from, XrmValuePtr to,
                                 XtPointer *converter_data) noexcept;
static void AaaGetNaturalSize(Widget w, Dimension *width, Dimension *height);
static void GetDesiredSize(Widget child);

#define offset(field) XtOffsetOf(AaaRec, field)
// With no layout given the tree is null: the natural size is then 0 x 0 and AaaLayout returns
// without placing anything. The four limits are starting values, because AaaLayout writes them
// back on each pass. Both resize flags share one class, so a single class entry in a resource file
// sets both.
static XtResource resources[] = {
    {XtNborderWidth, XtCBorderWidth, XtRDimension, sizeof(Dimension), offset(core.border_width),
     XtRImmediate, (XtPointer)0},
    {XtNlayout, XtCLayout, XtRLayout, sizeof(LayoutPtr), offset(aaa.layout), XtRImmediate,
     (XtPointer) nullptr},
    {XtNresizeWidth, XtCResize, XtRBoolean, sizeof(Boolean), offset(aaa.resize_width),
     XtRImmediate, (XtPointer)True},
    {XtNresizeHeight, XtCResize, XtRBoolean, sizeof(Boolean), offset(aaa.resize_height),
     XtRImmediate, (XtPointer)True},
    {XtNmaximumWidth, XtCMaximumWidth, XtRDimension, sizeof(Dimension), offset(aaa.maximum_width),
     XtRImmediate, (XtPointer)0},
    {XtNmaximumHeight, XtCMaximumHeight, XtRDimension, sizeof(Dimension),
     offset(aaa.maximum_height), XtRImmediate, (XtPointer)0},
    {XtNminimumWidth, XtCMinimumWidth, XtRDimension, sizeof(Dimension), offset(aaa.minimum_width),
     XtRImmediate, (XtPointer)0},
    {XtNminimumHeight, XtCMinimumHeight, XtRDimension, sizeof(Dimension),
     offset(aaa.minimum_height), XtRImmediate, (XtPointer)0},
};
#undef offset

#define offset(field) XtOffsetOf(AaaConstraintsRec, aaa.field)
// The toolkit fills these in for each child before AaaInsertChild runs, so GetDesiredSize can
// already read the forced sizes there. The record also holds naturalSize and naturalBw, which are
// not resources: GetDesiredSize and AaaGeometryManager set them.
static XtResource constraintResources[] = {
    {XtNresizable, XtCResizable, XtRBoolean, sizeof(Boolean), offset(allow_resize), XtRImmediate,
     (XtPointer)True},
    {XtNforcedWidth, XtCWidth, XtRDimension, sizeof(Dimension), offset(forced_width),
     XtRImmediate, (XtPointer)0},
    {XtNforcedHeight, XtCHeight, XtRDimension, sizeof(Dimension), offset(forced_height),
     XtRImmediate, (XtPointer)0},
};
#undef offset

AaaClassRec aaaClassRec = {
    {
        /* core_class */
        (WidgetClass)&constraintClassRec, /* superclass */
        "Aaa",                            /* class_name */
        sizeof(AaaRec),                   /* widget_size */
        AaaClassInitialize,               /* class_initialize */
        nullptr,                          /* class_part_initialize */
        False,                            /* class_inited */
        AaaInitialize,                    /* initialize */
        nullptr,                          /* initialize_hook */
        XtInheritRealize,                 /* realize */
        nullptr,                          /* actions */
        0,                                /* num_actions */
        resources,                        /* resources */
        XtNumber(resources),              /* num_resources */
        NULLQUARK,                        /* xrm_class */
        True,                             /* compress_motion */
        True,                             /* compress_exposure */
        True,                             /* compress_enterleave */
        False,                            /* visible_interest */
        AaaDestroy,                       /* destroy */
        AaaResize,                        /* resize */
        nullptr,                          /* expose */
        AaaSetValues,                     /* set_values */
        nullptr,                          /* set_values_hook */
        XtInheritSetValuesAlmost,         /* set_values_almost */
        nullptr,                          /* get_values_hook */
        nullptr,                          /* accept_focus */
        XtVersion,                        /* version */
        nullptr,                          /* callback_private */
        nullptr,                          /* tm_table */
        AaaQueryGeometry,                 /* query_geometry */
        XtInheritDisplayAccelerator,      /* display_accelerator */
        nullptr,                          /* extension */
    },
    {
        /* composite_class */
        AaaGeometryManager,   /* geometry_manager */
        AaaChangeManaged,     /* change_managed */
        AaaInsertChild,       /* insert_child */
        XtInheritDeleteChild, /* delete_child */
        nullptr,              /* extension */
    },
    {
        /* constraint_class */
        constraintResources,            /* subresources */
        XtNumber(constraintResources),  /* subresource_count */
        sizeof(AaaConstraintsRec),      /* constraint_size */
        nullptr,                        /* initialize */
        nullptr,                        /* destroy */
        nullptr,                        /* set_values */
        nullptr,                        /* extension */
    },
    {
        /* aaa_class */
        nullptr, /* extension */
    },
};

WidgetClass aaaWidgetClass = (WidgetClass)&aaaClassRec;

/* ---------------------------------------------------------------- */
/* The engine's view of an Aaa widget                               */

namespace {

// Lets the engine work with child widgets without knowing the toolkit. It holds no state but the
// widget, so each computation makes one on the stack.
class WidgetHost : public AaaHost {
 public:
  explicit WidgetHost(Widget aaa) : aaa_(aaa) {}

  Widget child(XrmQuark name) override {
    // A name with a dot in it can lead XtNameToWidget to a grandchild; the parent test below turns
    // that away as well.
    Widget c = XtNameToWidget(aaa_, XrmQuarkToString(name));
    /* Only our own children have a constraint record; a popup of ours
     * with the same name has none. */
    if (!c || XtParent(c) != aaa_ || XtIsShell(c) || !c->core.constraints) return nullptr;
    return c;
  }

  // Reads the stored size instead of asking the child, so GetDesiredSize must have run for it
  // first. This also keeps a change accepted by AaaGeometryManager from being overridden by the
  // child's older preference in the same pass.
  void natural(Widget child, int size[2]) override {
    SubInfo info = AaaSubInfo(child);
    size[0] = info->naturalSize[0];
    size[1] = info->naturalSize[1];
  }

  int borderWidth(Widget child) override { return AaaSubInfo(child)->naturalBw; }

  void configure(Widget child, int x, int y, int width, int height, int border) override {
    // XtConfigureWidget sets the geometry directly and does not go through AaaGeometryManager, so
    // placing a child does not start another layout pass.
    XtConfigureWidget(child, (Position)x, (Position)y, (Dimension)width, (Dimension)height,
                      (Dimension)border);
  }

  void fatal(const char *message) override { XtError(message); }

 private:
  Widget aaa_;
};

}  // namespace

/* ---------------------------------------------------------------- */
/* Class methods                                                    */

static void AaaClassInitialize(void) noexcept {
  /* No caching: every widget owns, and frees, a tree of its own. */
  XtSetTypeConverter(XtRString, XtRLayout, CvtStringToLayout, nullptr, 0, XtCacheNone, nullptr);
}

// Gives the widget a starting size where the creator gave none. It runs before any child exists,
// so the natural size here is that of the layout tree without children; AaaChangeManaged corrects
// it later.
static void AaaInitialize(Widget, Widget cnew, ArgList, Cardinal *) noexcept {
  AaaWidget w = (AaaWidget)cnew;
  // A size counts as given when it is above the minimum. If just one dimension is, the code goes
  // on and the two tests at the end fill in the other: width 200 and height 0 with minimum 0 keeps
  // 200 and gets a computed height.
  if (w->core.width > w->aaa.minimum_width && w->core.height > w->aaa.minimum_height) return;
  Dimension nw, nh;
  AaaGetNaturalSize(cnew, &nw, &nh);
  Dimension pw = nw > w->aaa.minimum_width ? nw : w->aaa.minimum_width;
  Dimension ph = nh > w->aaa.minimum_height ? nh : w->aaa.minimum_height;
  // X does not allow a window of zero width or height, and a widget without a layout has a natural
  // size of 0 x 0.
  if (pw < 1) pw = 1;
  if (ph < 1) ph = 1;
  if (w->core.width <= w->aaa.minimum_width) w->core.width = pw;
  if (w->core.height <= w->aaa.minimum_height) w->core.height = ph;
}

// The widget owns its tree, here and in AaaSetValues. A tree set through XtNlayout must therefore
// not be shared between widgets or freed by whoever set it.
static void AaaDestroy(Widget w) noexcept {
  AaaFreeLayout(((AaaWidget)w)->aaa.layout);
  ((AaaWidget)w)->aaa.layout = nullptr;
}

// The size has just been decided from outside, so the children are fitted into it without asking
// the parent for another one.
static void AaaResize(Widget w) noexcept { AaaLayout(w, False); }

static Boolean AaaSetValues(Widget current, Widget, Widget cnew, ArgList, Cardinal *) noexcept {
  AaaWidget old = (AaaWidget)current;
  AaaWidget w = (AaaWidget)cnew;
  // Compares pointers, not contents: converting the same string again yields a new tree and so a
  // new pass. Changed limits or resize flags alone start no pass; the next one picks them up.
  if (old->aaa.layout != w->aaa.layout) {
    /* The old tree was ours; nothing refers to it any more. */
    AaaFreeLayout(old->aaa.layout);
    old->aaa.layout = nullptr;
    AaaLayout(cnew, True);
  }
  // No redisplay is needed, since the widget has no expose method and draws nothing itself.
  return False;
}

static XtGeometryResult AaaQueryGeometry(Widget w, XtWidgetGeometry *intended,
                                         XtWidgetGeometry *preferred) noexcept {
  /* The toolkit passes an empty proposal when the caller made none. */
  bool proposal = intended && intended->request_mode != 0;
  // A proposal about position, border or stacking alone does not touch the layout, so it is
  // accepted without computing a size.
  if (proposal && !(intended->request_mode & (CWWidth | CWHeight))) return XtGeometryYes;

  Dimension nw, nh;
  AaaGetNaturalSize(w, &nw, &nh);
  AaaGeometry in = {};
  if (proposal) {
    // The two flags keep a dimension the parent left open apart from one it proposed; the width or
    // height copied below is meaningful just where its flag is set.
    in.has_width = intended->request_mode & CWWidth;
    in.has_height = intended->request_mode & CWHeight;
    in.width = intended->width;
    in.height = intended->height;
  }
  AaaGeometry reply;
  // The null pointer tells the engine that there was no proposal, which differs from a proposal
  // with both flags clear.
  AaaAnswer answer =
      AaaQueryAnswer(proposal ? &in : nullptr, nw, nh, w->core.width, w->core.height, &reply);
  // Starts empty, so that the mode ends up naming exactly the dimensions the engine put in its
  // reply.
  preferred->request_mode = 0;
  if (!proposal) {
    preferred->width = (Dimension)reply.width;
    preferred->height = (Dimension)reply.height;
  }
  if (reply.has_width) {
    preferred->request_mode |= CWWidth;
    preferred->width = (Dimension)reply.width;
  }
  if (reply.has_height) {
    preferred->request_mode |= CWHeight;
    preferred->height = (Dimension)reply.height;
  }
  switch (answer) {
    case AaaNo:
      return XtGeometryNo;
    case AaaAlmost:
      return XtGeometryAlmost;
    default:
      return XtGeometryYes;
  }
}

// Handles a child's wish for another size or border: it is recorded as the child's natural size,
// and a full pass then decides what the child gets, which may differ from what it asked for.
static XtGeometryResult AaaGeometryManager(Widget child, XtWidgetGeometry *request,
                                           XtWidgetGeometry *) noexcept {
  XtGeometryMask mode = request->request_mode;
  AaaGeometry req = {};
  // A dimension that asks for the present value is no change. A child of 50 x 20 asking for 80 x
  // 20 sets has_width alone.
  req.has_width = (mode & CWWidth) && request->width != child->core.width;
  req.has_height = (mode & CWHeight) && request->height != child->core.height;
  req.has_border = (mode & CWBorderWidth) && request->border_width != child->core.border_width;
  req.width = request->width;
  req.height = request->height;
  req.border = request->border_width;
  /* Only a move: the toolkit does it, the next pass places the child. */
  if (!req.has_width && !req.has_height && !req.has_border) return XtGeometryYes;
  // Answered before anything is stored, because a query must not change the recorded size and the
  // outcome is not known without a pass.
  if (mode & XtCWQueryOnly) return XtGeometryNo;
  SubInfo info = AaaSubInfo(child);
  if (!info->allow_resize) return XtGeometryNo;

  AaaChildSize size;
  size.natural[0] = info->naturalSize[0];
  size.natural[1] = info->naturalSize[1];
  size.border = info->naturalBw;
  size.forced[0] = info->forced_width;
  size.forced[1] = info->forced_height;
  bool changed = AaaChildRequest(&size, &req, child->core.width, child->core.height,
                                 child->core.border_width);
  // Stored before AaaLayout is called, because the pass reads the child's size from this record
  // through WidgetHost.
  info->naturalSize[0] = size.natural[0];
  info->naturalSize[1] = size.natural[1];
  info->naturalBw = size.border;
  if (!changed) return XtGeometryYes;
  /* The pass configures the child to whatever the layout gives it. */
  AaaLayout(XtParent(child), True);
  // Done tells the toolkit that the geometry is already set. Yes would make it apply the child's
  // own request on top of what the layout chose.
  return XtGeometryDone;
}

static void AaaChangeManaged(Widget w) noexcept {
  CompositeWidget cw = (CompositeWidget)w;
  // Asks again although AaaInsertChild already did: a child's preferred size may have changed
  // since its creation, for instance because it has got children of its own. Every managed child
  // must be up to date before the single pass that follows.
  for (Cardinal i = 0; i < cw->composite.num_children; i++)
    if (XtIsManaged(cw->composite.children[i])) GetDesiredSize(cw->composite.children[i]);
  AaaLayout(w, True);
}

static void AaaInsertChild(Widget child) noexcept {
  (*((CompositeWidgetClass)&constraintClassRec)->composite_class.insert_child)(child);
  // Gives the record a size from the start, so that a pass running before the child is managed
  // does not read unset values.
  GetDesiredSize(child);
}

/* ---------------------------------------------------------------- */
/* Private helpers                                                  */

static Boolean CvtStringToLayout(Display *, XrmValuePtr, Cardinal *, XrmValuePtr from,
                                 XrmValuePtr to, XtPointer *) noexcept {
  // Shared by all such calls, so the caller has to take the pointer out before the next conversion
  // overwrites it.
  static LayoutPtr converted; /* for a caller that gives no destination */
  // The toolkit's rule for converters: report the size needed and fail, and the caller can try
  // again with enough room. Tested before parsing, so no tree is built that nobody would own.
  if (to->addr && to->size < sizeof(LayoutPtr)) {
    to->size = sizeof(LayoutPtr);
    return False;
  }
  LayoutPtr tree = nullptr;
  LayoutConverterStruct state;
  // A missing source string is parsed as an empty one. All three pointers start at the beginning
  // of the text.
  state.base = state.oldfrom = state.from = from->addr ? (const char *)from->addr : "";
  state.to = &tree;
  // On a syntax error the destination is left untouched, so the caller keeps what it had.
  if (layout_parse(&state) != 0) return False;
  if (to->addr) {
    *(LayoutPtr *)to->addr = tree;
  } else {
    converted = tree;
    to->addr = (XPointer)&converted;
  }
  to->size = sizeof(LayoutPtr);
  return True;
}

/* The child's natural size from its preferred geometry. */
static void GetDesiredSize(Widget child) {
  // Plain objects have no geometry to ask for, and without a constraint record there is no place
  // to store the answer.
  if (!XtIsRectObj(child) || !child->core.constraints) return;
  XtWidgetGeometry pref;
  // XtQueryGeometry fills in whatever the child leaves open from its present geometry, so width,
  // height and border can be used without looking at the mode bits.
  XtQueryGeometry(child, nullptr, &pref);
  SubInfo info = AaaSubInfo(child);
  AaaChildSize size;
  size.forced[0] = info->forced_width;
  size.forced[1] = info->forced_height;
  AaaDesiredSize(&size, pref.width, pref.height, pref.border_width);
  info->naturalSize[0] = size.natural[0];
  info->naturalSize[1] = size.natural[1];
  info->naturalBw = size.border;
}

// Dimension is an unsigned 16-bit type, so a bare cast would turn -5 into 65531. The upper limit
// is the largest value that a signed Position can hold as well: 40000 becomes 32767.
static Dimension NaturalDimension(int v) {
  if (v < 0) return 0;
  if (v > 32767) return 32767;
  return (Dimension)v;
}

static void AaaGetNaturalSize(Widget w, Dimension *width, Dimension *height) {
  LayoutPtr root = ((AaaWidget)w)->aaa.layout;
  if (!root) {
    *width = *height = 0;
    return;
  }
  WidgetHost host(w);
  // Recomputed on every call, as children may have changed since the last one. The results are
  // left in the tree, with natural[0] the width and natural[1] the height.
  ComputeNaturalSizes(&host, root, LayoutHorizontal);
  *width = NaturalDimension(root->natural[0]);
  *height = NaturalDimension(root->natural[1]);
}

// One layout pass: limits, natural sizes, an optional request to the parent, then the final sizes
// and places. The order matters, because the request needs the natural sizes and the final sizes
// depend on the parent's answer.
void AaaLayout(Widget widget, Boolean attemptResize) {
  AaaWidget w = (AaaWidget)widget;
  LayoutPtr root = w->aaa.layout;
  if (!root) return;

  AaaSizePolicy policy;
  policy.resize_width = w->aaa.resize_width;
  policy.resize_height = w->aaa.resize_height;
  policy.maximum_width = w->aaa.maximum_width;
  policy.maximum_height = w->aaa.maximum_height;
  policy.minimum_width = w->aaa.minimum_width;
  policy.minimum_height = w->aaa.minimum_height;
  // Works on the copy in policy with the present size; the results go back into the widget, so
  // adjusted limits stay in force for later passes, and XtGetValues reports them instead of the
  // values first set.
  AaaWidenLimits(&policy, w->core.width, w->core.height);
  w->aaa.maximum_width = (Dimension)policy.maximum_width;
  w->aaa.maximum_height = (Dimension)policy.maximum_height;
  w->aaa.minimum_width = (Dimension)policy.minimum_width;
  w->aaa.minimum_height = (Dimension)policy.minimum_height;

  WidgetHost host(widget);
  ComputeNaturalSizes(&host, root, LayoutHorizontal);
  // The present size is the one to fill unless the parent grants another below.
  root->size[0] = w->core.width;
  root->size[1] = w->core.height;

  int pw, ph;
  if (attemptResize && AaaPreferredSize(&policy, w->core.width, w->core.height, root->natural[0],
                                        root->natural[1], &pw, &ph)) {
    Dimension rw, rh;
    // Almost means that the parent offers rw x rh instead; asking for exactly that should be
    // granted, hence the warning if it is not. After a plain No the widget keeps its size and the
    // children are fitted into it.
    if (XtMakeResizeRequest(widget, (Dimension)pw, (Dimension)ph, &rw, &rh) == XtGeometryAlmost &&
        XtMakeResizeRequest(widget, rw, rh, nullptr, nullptr) != XtGeometryYes)
      fputs("Aaa widget: Warning, parent denied to set the size he proposed.", stderr);
    // Read back whatever the answer was, since the parent may have granted something other than pw
    // x ph. The toolkit does not call AaaResize for a request the widget made itself, so this pass
    // has to go on and place the children.
    root->size[0] = w->core.width;
    root->size[1] = w->core.height;
  }

  // Spreads root->size over the tree without touching a widget. SetSizes then walks the same tree
  // from the origin 0, 0 and configures the children through the host, so the two cannot change
  // places.
  ComputeSizes(root);
  SetSizes(&host, root, 0, 0);
}

/* ---------------------------------------------------------------- */
/* Public functions                                                 */

void AaaWidgetGetNaturalSize(Widget w, Dimension *width, Dimension *height) {
  AaaGetNaturalSize(w, width, height);
}

// Returns 0 when there is no layout or no child. The natural sizes are brought up to date first;
// the height used is the one the widget has now, so a later change of height calls for asking
// again.
Dimension AaaWidgetGetFittingWidth(Widget w, Widget child) {
  LayoutPtr root = ((AaaWidget)w)->aaa.layout;
  if (!root || !child) return 0;
  WidgetHost host(w);
  ComputeNaturalSizes(&host, root, LayoutHorizontal);
  return NaturalDimension(AaaFittingWidth(root, child, w->core.height));
}

// Sets the flags without starting a pass. They take effect the next time AaaLayout may ask the
// parent, such as when children are managed or one asks for a new size; passes started by
// AaaResize do not ask.
void AaaWidgetAllowResize(Widget w, Boolean resizeWidth, Boolean resizeHeight) {
  ((AaaWidget)w)->aaa.resize_width = resizeWidth;
  ((AaaWidget)w)->aaa.resize_height = resizeHeight;
}
