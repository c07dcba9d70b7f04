/*
 * Switch.h: a Button that toggles between set and unset on each click.
 *
 * Resources: those of Button, with other defaults:
 *
 * Name                   Class                  RepType     Default Value
 * ----                   -----                  -------     -------------
 * setFrameStyle          SetFrameStyle          FrameType   sunken
 * unsetFrameStyle        UnsetFrameStyle        FrameType   chiseled
 * highlightedFrameStyle  HighlightedFrameStyle  FrameType   sunken
 *
 * A switch calls no callbacks; read its state with SwitchIsSet.
 *
 * Action: toggle.  Default translations:
 *   Any<BtnDown>: highlight()   Any<BtnUp>: toggle()
 */
#ifndef ZQ_WIDGETS_SWITCH_H
#define ZQ_WIDGETS_SWITCH_H

#include "widgets/Button.h"

typedef struct _SwitchClassRec *SwitchWidgetClass;
typedef struct _SwitchRec *SwitchWidget;

extern WidgetClass switchWidgetClass;

/* SwitchIsSet: True when the switch (or any Button) is set. */
Boolean SwitchIsSet(Widget w);

/* The toggle action: a set switch becomes unset and unhighlighted, an
   unset one set. */
void SwitchToggle(Widget w, XEvent *event, String *params,
                  Cardinal *num_params) noexcept;

#endif
