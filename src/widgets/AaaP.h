/*
 * AaaP.h: private records of the Aaa layout widget, for subclasses (the
 * file selection widget) and the widget's own source.
 */
#ifndef ZQ_WIDGETS_AAAP_H
#define ZQ_WIDGETS_AAAP_H

#include "widgets/Aaa.h"
#include "widgets/Aaa_intern.h"

/* The class part holds nothing of its own. */
typedef struct {
  XtPointer extension;
} AaaClassPart;

typedef struct _AaaClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  ConstraintClassPart constraint_class;
  AaaClassPart aaa_class;
} AaaClassRec;

extern AaaClassRec aaaClassRec;

typedef struct {
  /* resources */
  LayoutPtr layout;
  Boolean resize_width;
  Boolean resize_height;
  Dimension maximum_width;
  Dimension maximum_height;
  Dimension minimum_width;
  Dimension minimum_height;
} AaaPart;

typedef struct _AaaRec {
  CorePart core;
  CompositePart composite;
  ConstraintPart constraint;
  AaaPart aaa;
} AaaRec;

/* Constraint record of each child. */
typedef struct {
  /* resources */
  Boolean allow_resize;
  Dimension forced_width;
  Dimension forced_height;
  /* layout state */
  int naturalSize[2]; /* natural outer width and height, borders included */
  int naturalBw;      /* the border width naturalSize was computed with */
} AaaConstraintsPart;

typedef struct _AaaConstraintsRec {
  AaaConstraintsPart aaa;
} AaaConstraintsRec, *AaaConstraints;

/* The constraint part of a child, under its traditional name. */
typedef AaaConstraintsPart SubInfoRec, *SubInfo;
#define AaaSubInfo(child) (&((AaaConstraints)(child)->core.constraints)->aaa)

/*
 * AaaLayout: a layout pass: natural sizes, a size request to the parent
 * when attemptResize is True and the limits allow, distribution and
 * placement of the children.  For subclasses that change what the layout
 * depends on.
 */
void AaaLayout(Widget w, Boolean attemptResize);

#endif
