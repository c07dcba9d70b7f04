/*
 * Button.cc: the Button class.
 *
 * The Command class still draws the label; the button paints its own
 * fill underneath and its own frame on top, so Command is always asked
 * to draw the label as if unset (its set look would invert the colours).
 */
#include "widgets/ButtonP.h"

/* Class methods */
static void ButtonClassInitialize() noexcept;
static void ButtonInitialize(Widget request, Widget cnew, ArgList args,
                             Cardinal *num_args) noexcept;
static void ButtonRedisplay(Widget w, XEvent *event, Region region) noexcept;
static void ButtonDestroy(Widget w) noexcept;

/* Private helpers */
static void PaintButton(ButtonWidget bw);

#define offset(field) XtOffsetOf(ButtonRec, field)
// Offsets count from the whole ButtonRec, so the last two entries can reach fields of Command and
// Core. They name resources those classes already have, and serve to give a button different
// defaults: no highlight border and no window border.
static XtResource resources[] = {
  {XtNsetFrameStyle, XtCSetFrameStyle, XtRFrameType, sizeof(XawFrameType),
   offset(button.set_frame_style), XtRImmediate, (XtPointer)XawSUNKEN},
  {XtNunsetFrameStyle, XtCUnsetFrameStyle, XtRFrameType, sizeof(XawFrameType),
   offset(button.unset_frame_style), XtRImmediate, (XtPointer)XawRAISED},
  {XtNhighlightedFrameStyle, XtCHighlightedFrameStyle, XtRFrameType,
   sizeof(XawFrameType), offset(button.highlighted_frame_style), XtRImmediate,
   (XtPointer)XawRAISED},
  {XtNsetBackground, XtCSetBackground, XtRPixel, sizeof(Pixel),
   offset(button.set_background), XtRString, (XtPointer)XtDefaultBackground},
  {XtNhighlightedBackground, XtCHighlightedBackground, XtRPixel, sizeof(Pixel),
   offset(button.highlighted_background), XtRString,
   (XtPointer)XtDefaultBackground},
  {XtNhighlightThickness, XtCThickness, XtRDimension, sizeof(Dimension),
   offset(command.highlight_thickness), XtRImmediate, (XtPointer)0},
  {XtNborderWidth, XtCBorderWidth, XtRDimension, sizeof(Dimension),
   offset(core.border_width), XtRImmediate, (XtPointer)0},
};
#undef offset

// Xt searches a class's own action table before those of its superclasses. These four names
// therefore replace Command's actions of the same name, while notify is still found in Command.
static XtActionsRec actions[] = {
  {(String) "highlight", ButtonHighlight},
  {(String) "set", ButtonSet},
  {(String) "reset", ButtonReset},
  {(String) "unset", ButtonUnset},
};

// On release notify() has to come before unset(): Command calls its callbacks only while the
// button is set, and unset() clears that flag.
static const char defaultTranslations[] =
    "<EnterWindow>:highlight()\n"
    "<LeaveWindow>:reset()\n"
    "<Btn1Down>:set()\n"
    "<Btn1Up>:notify()unset()";

// Xt chains initialize and destroy through the superclasses, so the functions here deal with
// Button's own fields alone. The expose method is not chained, which is why the painting code
// calls Command's expose itself.
ButtonClassRec buttonClassRec = {
  /* core */
  {
    (WidgetClass)&commandClassRec,    /* superclass */
    "Button",                         /* class_name */
    sizeof(ButtonRec),                /* widget_size */
    ButtonClassInitialize,            /* class_initialize */
    NULL,                             /* class_part_initialize */
    False,                            /* class_inited */
    ButtonInitialize,                 /* initialize */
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
    ButtonDestroy,                    /* destroy */
    XtInheritResize,                  /* resize */
    ButtonRedisplay,                  /* expose */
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
  }
};

WidgetClass buttonWidgetClass = (WidgetClass)&buttonClassRec;

/****************************************************************
 * Class methods
 ****************************************************************/

static void ButtonClassInitialize() noexcept
{
  // Xt runs this once, before the first button's resources are fetched, so converters registered
  // here are ready when strings from a resource file must become frame styles or pixels.
  XawInitializeWidgetSet();
  FrameRegisterFrameTypeConverter();
}

// XtGetGC hands out a shared, read-only GC: it must not be changed, and each call needs a matching
// XtReleaseGC. Filling a rectangle uses the foreground, so the fill colour goes there.
static GC FillGC(Widget w, Pixel fill, Pixel label_foreground)
{
  XGCValues values;
  values.foreground = fill;
  values.background = label_foreground;
  return XtGetGC(w, GCForeground | GCBackground, &values);
}

static void ButtonInitialize(Widget, Widget cnew, ArgList, Cardinal *) noexcept
{
  ButtonWidget bw = (ButtonWidget)cnew;
  bw->button.set_background_GC =
      FillGC(cnew, bw->button.set_background, bw->label.foreground);
  bw->button.highlighted_background_GC =
      FillGC(cnew, bw->button.highlighted_background, bw->label.foreground);
  // These two fields are not resources, so Xt gives them no default and they are set by hand.
  bw->button.highlighted = 0;
  bw->button.was_set = False;
}

static void ButtonRedisplay(Widget w, XEvent *, Region) noexcept
{
  // The exposed region is ignored and the whole button is redrawn, since fill, label and frame
  // overlap.
  PaintButton((ButtonWidget)w);
}

static void ButtonDestroy(Widget w) noexcept
{
  ButtonWidget bw = (ButtonWidget)w;
  // Gives back the two GCs taken at initialization; the normal and inverse GCs belong to Command.
  XtReleaseGC(w, bw->button.set_background_GC);
  XtReleaseGC(w, bw->button.highlighted_background_GC);
}

/****************************************************************
 * Private helpers
 ****************************************************************/

static void PaintButton(ButtonWidget bw)
{
  Widget w = (Widget)bw;
  // Before realization there is no window to draw in. The actions may still be called then: they
  // have already stored the new state, and the first expose shows it.
  if (!XtIsRealized(w)) return;
  GC fill;
  // Set wins over highlighted, so a pressed button under the pointer shows its set colour. The
  // frame style below is chosen in the same order and must stay in step with this.
  if (bw->command.set)
    fill = bw->button.set_background_GC;
  else if (bw->button.highlighted)
    fill = bw->button.highlighted_background_GC;
  else
    fill = bw->command.inverse_GC;
  // The fill covers the whole window, so it has to come first; label and frame are painted over
  // it.
  XFillRectangle(XtDisplay(w), XtWindow(w), fill, 0, 0, bw->core.width,
                 bw->core.height);

  // Command's set flag and normal GC are changed only for the length of the expose call below, so
  // both are saved here.
  Boolean set = bw->command.set;
  GC normal = bw->command.normal_GC;
  bw->command.set = False;
  // A pixmap label is copied with the normal GC's background; make it
  // match the fill so the pixmap sits on the state's colour.
  if (bw->label.pixmap != None) bw->command.normal_GC = fill;
  (*commandClassRec.core_class.expose)(w, NULL, NULL);
  // The real flag must be back before the frame style is picked, or a set button would get the
  // frame of an unset one.
  bw->command.set = set;
  bw->command.normal_GC = normal;

  XawFrameType style;
  if (bw->command.set)
    style = bw->button.set_frame_style;
  else if (bw->button.highlighted)
    style = bw->button.highlighted_frame_style;
  else
    style = bw->button.unset_frame_style;
  // An int keeps the doubled width from wrapping. A shadow of 2 needs 4 pixels each way: a button
  // 4 high gets its frame, one 3 high does not.
  int sw = bw->threeD.shadow_width;
  if (sw > 0 && 2 * sw <= bw->core.width && 2 * sw <= bw->core.height)
    FrameDrawFrame(w, 0, 0, bw->core.width, bw->core.height, style, sw,
                   bw->threeD.top_shadow_GC, bw->threeD.bot_shadow_GC);
}

/****************************************************************
 * Actions
 ****************************************************************/

void ButtonHighlight(Widget w, XEvent *, String *, Cardinal *) noexcept
{
  ButtonWidget bw = (ButtonWidget)w;
  bw->button.highlighted = 1;
  // A set button shows its highlighted look until the next repaint.
  Boolean set = bw->command.set;
  // The flag is cleared only around the repaint, because the painting code lets set win over
  // highlighted. Putting it back keeps a press in progress alive, so a later notify() still sees
  // the button as set.
  bw->command.set = False;
  PaintButton(bw);
  bw->command.set = set;
}

void ButtonSet(Widget w, XEvent *, String *, Cardinal *) noexcept
{
  ButtonWidget bw = (ButtonWidget)w;
  if (bw->command.set) return;
  bw->command.set = True;
  PaintButton(bw);
}

void ButtonUnset(Widget w, XEvent *, String *, Cardinal *) noexcept
{
  ButtonWidget bw = (ButtonWidget)w;
  // Must be read before the flag is cleared. A press released over the button finds it set and
  // stores True. If the pointer leaves first, the leave stores True and clears the flag, so the
  // unset at the release stores False.
  bw->button.was_set = bw->command.set;
  bw->command.set = False;
  PaintButton(bw);
}

void ButtonReset(Widget w, XEvent *event, String *params,
                 Cardinal *num_params) noexcept
{
  ButtonWidget bw = (ButtonWidget)w;
  // Cleared before the call below, so that its single repaint already shows the plain look.
  bw->button.highlighted = 0;
  ButtonUnset(w, event, params, num_params);
}

Boolean ButtonWasSet(Widget w)
{
  // The class test comes first, so a widget of another class yields False and its record is never
  // read as a ButtonRec.
  return XtIsSubclass(w, buttonWidgetClass) && ((ButtonWidget)w)->button.was_set;
}
