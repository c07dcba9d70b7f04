/*
 * Button.h: a push button with a fill colour and a frame style for each
 * of its states.
 *
 * Resources (besides those of Command):
 *
 * Name                   Class                  RepType     Default Value
 * ----                   -----                  -------     -------------
 * setFrameStyle          SetFrameStyle          FrameType   sunken
 * unsetFrameStyle        UnsetFrameStyle        FrameType   raised
 * highlightedFrameStyle  HighlightedFrameStyle  FrameType   raised
 * setBackground          SetBackground          Pixel       XtDefaultBackground
 * highlightedBackground  HighlightedBackground  Pixel       XtDefaultBackground
 * highlightThickness     Thickness              Dimension   0
 * borderWidth            BorderWidth            Dimension   0
 *
 * While set the button is filled with setBackground and framed with
 * setFrameStyle; while highlighted (pointer inside, or marked preferred
 * by the application) and not set, highlightedBackground and
 * highlightedFrameStyle; otherwise the widget background and
 * unsetFrameStyle.  The frame is the shadowWidth thick and is left out
 * when it does not fit twice into the button's width and height.
 *
 * Actions: highlight, set, reset (unhighlight and unset), unset, and the
 * inherited Command actions (notify, unhighlight).  Default translations:
 *   <EnterWindow>: highlight()   <LeaveWindow>: reset()
 *   <Btn1Down>: set()            <Btn1Up>: notify() unset()
 */
#ifndef ZQ_WIDGETS_BUTTON_H
#define ZQ_WIDGETS_BUTTON_H

#include "widgets/Frame.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/Command.h>
ZQ_XAW_END

#define XtNsetFrameStyle "setFrameStyle"
#define XtCSetFrameStyle "SetFrameStyle"
#define XtNunsetFrameStyle "unsetFrameStyle"
#define XtCUnsetFrameStyle "UnsetFrameStyle"
#define XtNhighlightedFrameStyle "highlightedFrameStyle"
#define XtCHighlightedFrameStyle "HighlightedFrameStyle"
#define XtNsetBackground "setBackground"
#define XtCSetBackground "SetBackground"
#ifndef XtNhighlightedBackground
#define XtNhighlightedBackground "highlightedBackground"
#endif
#ifndef XtCHighlightedBackground
#define XtCHighlightedBackground "HighlightedBackground"
#endif

typedef struct _ButtonClassRec *ButtonWidgetClass;
typedef struct _ButtonRec *ButtonWidget;

extern WidgetClass buttonWidgetClass;

/*
 * The actions, also called directly by the application (event may be
 * NULL, params unused) to show a button as preferred, pressed or
 * released.  ButtonHighlight marks the button highlighted; ButtonSet
 * sets it (no repaint when already set); ButtonUnset clears set;
 * ButtonReset clears highlighted and set.  Each repaints a realized
 * button at once.
 */
void ButtonHighlight(Widget w, XEvent *event, String *params,
                     Cardinal *num_params) noexcept;
void ButtonSet(Widget w, XEvent *event, String *params,
               Cardinal *num_params) noexcept;
void ButtonUnset(Widget w, XEvent *event, String *params,
                 Cardinal *num_params) noexcept;
void ButtonReset(Widget w, XEvent *event, String *params,
                 Cardinal *num_params) noexcept;

/*
 * ButtonWasSet: whether the button was set when it was last unset.  Right
 * after a release that runs unset(), True when the press was released over
 * the button; False when the pointer had left it while pressed (leaving
 * resets it) or it was never pressed.  Actions bound next to notify() use
 * it to fire, like the callbacks, only for a release over the button.
 */
Boolean ButtonWasSet(Widget w);

#endif
