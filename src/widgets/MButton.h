/*
 * MButton.h: a Button that pops up a menu next to itself.
 *
 * Resources (besides those of Button):
 *
 * Name             Class            RepType     Default Value
 * ----             -----            -------     -------------
 * menuName         MenuName         String      "menu"
 * setFrameStyle    SetFrameStyle    FrameType   raised
 *
 * The menu is the first widget named menuName found relative to the
 * button or, failing that, to each of its ancestors in turn.  Without
 * parameters PopupMenu opens it below the button; with any parameter it
 * opens over the button and is widened to the button's width.  The menu
 * is kept on the screen.  The button stays set until the application
 * unsets it (usually from the menu's popdown action).
 *
 * Action: PopupMenu (a grab action, so the press keeps the pointer for
 * the menu).  Default translations:  Any<BtnDown>: set() PopupMenu()
 */
#ifndef ZQ_WIDGETS_MBUTTON_H
#define ZQ_WIDGETS_MBUTTON_H

#include "widgets/Button.h"

#ifndef XtNmenuName
#define XtNmenuName "menuName"
#endif
#ifndef XtCMenuName
#define XtCMenuName "MenuName"
#endif

typedef struct _MButtonClassRec *MButtonWidgetClass;
typedef struct _MButtonRec *MButtonWidget;

extern WidgetClass mbuttonWidgetClass;

/* The menu button action; see above. */
void PopupMenu(Widget w, XEvent *event, String *params,
               Cardinal *num_params) noexcept;

/*
 * MButtonMenuPosition: where the menu goes, in root coordinates, without
 * a display.  bx, by: the button's top-left corner on the root window;
 * bh: the button's outer height; mw, mh: the menu's outer size; sw, sh:
 * the screen size; over: open over the button instead of below it.
 */
void MButtonMenuPosition(int bx, int by, int bh, int mw, int mh, int sw,
                         int sh, bool over, int *x, int *y);

#endif
