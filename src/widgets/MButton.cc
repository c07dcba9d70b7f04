/*
 * MButton.cc: the menu button.
 */
#include "widgets/MButtonP.h"

/* Class methods */
static void MButtonClassInitialize() noexcept;

// The setFrameStyle entry writes into the Button part of the record, so MButton supplies a default
// for that field and needs no field of its own. XtRImmediate means the value itself sits in the
// address slot, with no conversion.
#define offset(field) XtOffsetOf(MButtonRec, field)
static XtResource resources[] = {
  {XtNmenuName, XtCMenuName, XtRString, sizeof(String),
   offset(mbutton.menu_name), XtRString, (XtPointer) "menu"},
  {XtNsetFrameStyle, XtCSetFrameStyle, XtRFrameType, sizeof(XawFrameType),
   offset(button.set_frame_style), XtRImmediate, (XtPointer)XawRAISED},
};
#undef offset

static XtActionsRec actions[] = {
  {(String) "PopupMenu", PopupMenu},
};

// The order matters: set() marks the button as pressed before PopupMenu hands the pointer over to
// the menu.
static const char defaultTranslations[] = "Any<BtnDown>:set()PopupMenu()";

// The parts must stand in the order of MButtonClassRec. NULL is enough for initialize, destroy and
// set_values, because Xt chains those through the superclasses. Methods that are not chained need
// an XtInherit value to take over the Button version.
MButtonClassRec mbuttonClassRec = {
  /* core */
  {
    (WidgetClass)&buttonClassRec,     /* superclass */
    "MButton",                        /* class_name */
    sizeof(MButtonRec),               /* widget_size */
    MButtonClassInitialize,           /* class_initialize */
    NULL,                             /* class_part_initialize */
    False,                            /* class_inited */
    NULL,                             /* initialize */
    NULL,                             /* initialize_hook */
    XtInheritRealize,                 /* realize */
    actions,                          /* actions */
    XtNumber(actions),                /* num_actions */
    resources,                        /* resources */
    XtNumber(resources),              /* num_resources */
    NULLQUARK,                        /* xrm_class */
    False,                            /* compress_motion */
    True,                             /* compress_exposure */
    True,                             /* compress_enterleave */
    False,                            /* visible_interest */
    NULL,                             /* destroy */
    XtInheritResize,                  /* resize */
    XtInheritExpose,                  /* expose */
    NULL,                             /* set_values */
    NULL,                             /* set_values_hook */
    XtInheritSetValuesAlmost,         /* set_values_almost */
    NULL,                             /* get_values_hook */
    NULL,                             /* accept_focus */
    XtVersion,                        /* version */
    NULL,                             /* callback_private */
    defaultTranslations,              /* tm_table */
    XtInheritQueryGeometry,           /* query_geometry */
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
  /* command */
  {
    0                                 /* makes_compiler_happy */
  },
  /* button */
  {
    0                                 /* empty */
  },
  /* mbutton */
  {
    0                                 /* empty */
  }
};

WidgetClass mbuttonWidgetClass = (WidgetClass)&mbuttonClassRec;

static void MButtonClassInitialize() noexcept
{
  XawInitializeWidgetSet();
  // Widgets whose translations bind PopupMenu get a passive button grab from Xt. With owner_events
  // True, events over the application's own windows still go to those windows, so the menu can see
  // the pointer during the press.
  XtRegisterGrabAction(PopupMenu, True,
                       (unsigned)(ButtonPressMask | ButtonReleaseMask),
                       GrabModeAsync, GrabModeAsync);
}

// The right and bottom edges are handled before the left and top ones, so an oversized menu ends
// at 0 and shows its beginning. With bx 1200, mw 300 and sw 1280 the sum 1500 is too large, and x
// becomes 980.
void MButtonMenuPosition(int bx, int by, int bh, int mw, int mh, int sw,
                         int sh, bool over, int *x, int *y)
{
  int mx = bx, my = over ? by : by + bh;
  if (mx >= 0 && mx + mw > sw) mx = sw - mw;
  if (mx < 0) mx = 0;
  if (my >= 0 && my + mh > sh) my = sh - mh;
  if (my < 0) my = 0;
  *x = mx;
  *y = my;
}

void PopupMenu(Widget w, XEvent *, String *, Cardinal *num_params) noexcept
{
  MButtonWidget mbw = (MButtonWidget)w;
  Widget menu = NULL;
  // The search starts below the button and moves outward one parent at a time, so the nearest
  // match wins when several menus share the name.
  for (Widget ancestor = w; ancestor && !menu; ancestor = XtParent(ancestor))
    menu = XtNameToWidget(ancestor, mbw->mbutton.menu_name);
  if (menu == NULL) return;
  // Realizing comes before the size is read, since a shell that was not realized may not have its
  // final width and height yet.
  if (!XtIsRealized(menu)) XtRealizeWidget(menu);

  bool over = num_params && *num_params > 0;
  // Core sizes leave out the border, which is therefore added on both sides to get the outer size.
  int menu_w = menu->core.width + 2 * menu->core.border_width;
  int menu_h = menu->core.height + 2 * menu->core.border_width;
  int button_w = w->core.width + 2 * w->core.border_width;
  int button_h = w->core.height + 2 * w->core.border_width;
  Position bx, by;
  XtTranslateCoords(w, 0, 0, &bx, &by);
  int x, y;
  MButtonMenuPosition(bx, by, button_h, menu_w, menu_h,
                      WidthOfScreen(XtScreen(menu)),
                      HeightOfScreen(XtScreen(menu)), over, &x, &y);
  Arg args[3];
  Cardinal n = 0;
  XtSetArg(args[n], XtNx, (Position)x); n++;
  XtSetArg(args[n], XtNy, (Position)y); n++;
  // The menu is widened but not narrowed. The width resource excludes the border: a 120 pixel
  // button and a menu border of 1 give 118.
  if (over && menu_w < button_w) {
    XtSetArg(args[n], XtNwidth, (Dimension)(button_w - 2 * menu->core.border_width));
    n++;
  }
  // The geometry is set before the popup so that the menu does not appear at its old place first.
  XtSetValues(menu, args, n);
  XtPopupSpringLoaded(menu);
}
