/*
 * panning.h: moving the page in its view, the panner, the eye guide and
 * the reaction to a resized main window.
 *
 * The page widget sits in a layout widget inside a clip widget; moving
 * the page means placing the layout widget in the clip (positions are 0
 * or negative).  The clip reports every change of that position or of
 * the layout widget's size to cb_pageAdjustNotify and, when the panner
 * is shown, to cb_adjustSlider.  zq_scroll_mode (viewer/panning.h)
 * says which drag is in progress: 0 none, 1 the panner's slider, 2 the
 * page.
 */
#ifndef ZQ_VIEWER_PANNING_H
#define ZQ_VIEWER_PANNING_H

#include "widgets/xaw.h"

/*
 * ZQ_MovePage(mode [, relative [, absolute]]): dragging the page with a
 * mouse button.  Modes "start" (button press on a page widget), "move"
 * (pointer motion; the page moves by relative * canvas / visible plus
 * absolute times the pointer's smoothed movement) and "stop".  Factors
 * default to 1.0 and 0.0 and are clamped to 0..100 and 0..200.
 */
void action_movePage(Widget w, XEvent *event, String *params, Cardinal *num_params);

/* The clip's report (call data: XawPannerReport *) during a page drag. */
void cb_pageAdjustNotify(Widget w, XtPointer client_data, XtPointer call_data);

/* ZQ_Panner("on" | "move" | "off"): dragging the panner's slider. */
void action_panner(Widget w, XEvent *event, String *params, Cardinal *num_params);

/* Keeps the panner's slider in step with the clip's report (call data:
   XawPannerReport *), except while the slider itself is dragged. */
void cb_adjustSlider(Widget w, XtPointer client_data, XtPointer call_data);

/*
 * misc_drawEyeGuide(w, d, x, y):
 * The rectangle that marks, for one second after a keyboard scroll, the
 * area of page widget `w` that was visible before.  `d` is a set of
 * bits: 1 draw (x, y: the layout widget's position before the scroll;
 * while a guide is shown only its timer restarts), 2 erase, 4 forget
 * without erasing (the page was drawn anew).  Nothing is drawn while the
 * scrollingEyeGuide setting is off.  The guide is forgotten when its
 * page widget is destroyed.
 */
void misc_drawEyeGuide(Widget w, int d, int x, int y);

/* The eye guide's timer: erases the guide. */
void misc_catchEyeGuideTimer(XtPointer client_data, XtIntervalId *id);

/*
 * ZQ_ConfigureNotify(): a configure event of the top-level shell.  With
 * a window-dependent scale and automatic resizing off, the page is fitted
 * to the new view, keeping the spot in the middle of the view; the page
 * list keeps its selected entry visible and its scrollbar in step.
 */
void action_shellConfigureNotify(Widget w, XEvent *event, String *params, Cardinal *num_params);

extern int zq_scroll_mode; /* panning state */

#endif
