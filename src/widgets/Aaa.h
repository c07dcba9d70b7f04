/*
 * Aaa.h: public interface of the Aaa layout widget.
 *
 * An Aaa widget arranges its children as its "layout" resource says: a
 * string in a box-and-glue language ("|v{ 4<+[1]> page 4<+[1]> }") naming
 * the children, fixed spacers, nested horizontal and vertical boxes and
 * variables.  It asks its parent for the layout's natural size (within
 * the limits below) and spreads the size it gets over the children by
 * stretching and shrinking them.
 *
 * Resources (in addition to those of Constraint):
 *
 * Name               Class            RepType     Default Value
 * ----               -----            -------     -------------
 * borderWidth        BorderWidth      Dimension   0
 * layout             Layout           Layout      NULL
 * resizeWidth        Resize           Boolean     True
 * resizeHeight       Resize           Boolean     True
 * maximumWidth       MaximumWidth     Dimension   0 (no limit)
 * maximumHeight      MaximumHeight    Dimension   0 (no limit)
 * minimumWidth       MinimumWidth     Dimension   0 (no limit)
 * minimumHeight      MinimumHeight    Dimension   0 (no limit)
 *
 * Constraint resources of each child:
 *
 * Name               Class            RepType     Default Value
 * ----               -----            -------     -------------
 * resizable          Resizable        Boolean     True
 * forcedWidth        Width            Dimension   0 (the child's own)
 * forcedHeight       Height           Dimension   0 (the child's own)
 *
 * "resizable" False makes the widget refuse the child's own geometry
 * requests; a non-zero forced size replaces the child's natural outer
 * size (borders included) in the layout.
 */
#ifndef ZQ_WIDGETS_AAA_H
#define ZQ_WIDGETS_AAA_H

#include "widgets/xaw.h"

#ifndef XtNlayout
#define XtNlayout "layout"
#endif
#ifndef XtCLayout
#define XtCLayout "Layout"
#endif
#ifndef XtRLayout
#define XtRLayout "Layout"
#endif
#define XtNresizeWidth "resizeWidth"
#define XtNresizeHeight "resizeHeight"
#ifndef XtCResize
#define XtCResize "Resize"
#endif
#define XtNmaximumWidth "maximumWidth"
#define XtCMaximumWidth "MaximumWidth"
#define XtNmaximumHeight "maximumHeight"
#define XtCMaximumHeight "MaximumHeight"
#define XtNminimumWidth "minimumWidth"
#define XtCMinimumWidth "MinimumWidth"
#define XtNminimumHeight "minimumHeight"
#define XtCMinimumHeight "MinimumHeight"
#ifndef XtNresizable
#define XtNresizable "resizable"
#endif
#ifndef XtCResizable
#define XtCResizable "Resizable"
#endif
#define XtNforcedWidth "forcedWidth"
#define XtNforcedHeight "forcedHeight"

typedef struct _AaaClassRec *AaaWidgetClass;
typedef struct _AaaRec *AaaWidget;

extern WidgetClass aaaWidgetClass;

/*
 * AaaWidgetGetNaturalSize: computes the natural size of the widget's
 * layout from its children's current natural sizes; 0 by 0 without a
 * layout.  Dialogs size their shells with it.
 */
void AaaWidgetGetNaturalSize(Widget w, Dimension *width, Dimension *height);

/*
 * AaaWidgetGetFittingWidth: the smallest width of the widget, at its
 * current height, at which the layout gives `child` at least its natural
 * width; 0 when `child` is not in the layout or never gets it.
 */
Dimension AaaWidgetGetFittingWidth(Widget w, Widget child);

/*
 * AaaWidgetAllowResize: whether the widget may ask its parent for another
 * width and height.  Takes effect at the next layout pass.
 */
void AaaWidgetAllowResize(Widget w, Boolean resizeWidth, Boolean resizeHeight);

#endif
