/*
 * callback.h: the signatures of Xt callback and action procedures, for
 * declaring many at once.
 */
#ifndef ZQ_WIDGETS_CALLBACK_H
#define ZQ_WIDGETS_CALLBACK_H

#include "widgets/xaw.h"

#define ZQ_CALLBACK(name) void name(Widget w, XtPointer client_data, XtPointer call_data)
#define ZQ_ACTION(name) void name(Widget w, XEvent *event, String *params, Cardinal *num_params)

#endif
