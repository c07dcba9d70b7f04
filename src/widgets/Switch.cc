/*
 * Switch.cc: the switch.
 */
#include "widgets/SwitchP.h"

/* Class methods */
static void SwitchClassInitialize() noexcept;

// Offsets are measured from the start of the whole instance record, because Xt adds them to the
// widget pointer when it stores a resource value.
#define offset(field) XtOffsetOf(SwitchRec, field)
// All three entries write into the button part, so the switch needs no storage of its own for
// them. With XtRImmediate the last member is the default value itself, cast to a pointer, and not
// the address of one.
static XtResource resources[] = {
  {XtNsetFrameStyle, XtCSetFrameStyle, XtRFrameType, sizeof(XawFrameType),
   offset(button.set_frame_style), XtRImmediate, (XtPointer)XawSUNKEN},
  {XtNunsetFrameStyle, XtCUnsetFrameStyle, XtRFrameType, sizeof(XawFrameType),
   offset(button.unset_frame_style), XtRImmediate, (XtPointer)XawCHISELED},
  {XtNhighlightedFrameStyle, XtCHighlightedFrameStyle, XtRFrameType,
   sizeof(XawFrameType), offset(button.highlighted_frame_style), XtRImmediate,
   (XtPointer)XawSUNKEN},
};
#undef offset

// Only toggle is defined here; Xt finds highlight, which the translations also use, by searching
// the superclasses' action tables.
static XtActionsRec actions[] = {
  {(String) "toggle", SwitchToggle},
};

// This table takes the place of the superclass's default translations instead of being merged with
// them, so a binding wanted from there must be repeated here. Any lets the buttons work whatever
// modifiers are held.
static const char defaultTranslations[] =
    "Any<BtnDown>:highlight()\n"
    "Any<BtnUp>:toggle()";

// The parts must follow the superclass chain in order, since each superclass reads its own part at
// a fixed position. NULL is enough for initialize, destroy and set_values because Xt chains these
// and still runs the superclass versions. Realize, resize and expose are not chained, so they need
// the XtInherit values to get the superclass method.
SwitchClassRec switchClassRec = {
  /* core */
  {
    (WidgetClass)&buttonClassRec,     /* superclass */
    "Switch",                         /* class_name */
    sizeof(SwitchRec),                /* widget_size */
    SwitchClassInitialize,            /* class_initialize */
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
  /* switch */
  {
    0                                 /* empty */
  }
};

WidgetClass switchWidgetClass = (WidgetClass)&switchClassRec;

// Xt calls this once, before the first widget of the class is created.
static void SwitchClassInitialize() noexcept { XawInitializeWidgetSet(); }

// The cast is unchecked, so w must be a button or a subclass of it. The flag read here is the one
// SwitchToggle branches on.
Boolean SwitchIsSet(Widget w) { return ((ButtonWidget)w)->command.set; }

// Leaves the change of state to ButtonSet or ButtonReset and passes the action's arguments on
// unchanged. With the default translations, a press runs highlight and the release comes here: a
// switch whose set flag is False goes to ButtonSet, one whose flag is True to ButtonReset.
void SwitchToggle(Widget w, XEvent *event, String *params,
                  Cardinal *num_params) noexcept
{
  ButtonWidget bw = (ButtonWidget)w;
  if (bw->command.set) {
    // Clears the highlight recorded in the widget before ButtonReset runs, so that call already
    // sees HighlightNone; the other branch leaves the field as it is.
    bw->command.highlighted = HighlightNone;
    ButtonReset(w, event, params, num_params);
  } else {
    ButtonSet(w, event, params, num_params);
  }
}
