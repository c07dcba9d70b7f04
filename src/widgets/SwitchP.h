/*
 * SwitchP.h: private definitions of the switch.
 */
#ifndef ZQ_WIDGETS_SWITCHP_H
#define ZQ_WIDGETS_SWITCHP_H

#include "widgets/Switch.h"
#include "widgets/ButtonP.h"

/* Switch adds nothing to the class record. */
typedef struct {
  int empty;
} SwitchClassPart;

typedef struct _SwitchClassRec {
  CoreClassPart core_class;
  SimpleClassPart simple_class;
  ThreeDClassPart threeD_class;
  LabelClassPart label_class;
  CommandClassPart command_class;
  ButtonClassPart button_class;
  SwitchClassPart switch_class;
} SwitchClassRec;

extern SwitchClassRec switchClassRec;

/* Switch has no instance fields of its own. */
typedef struct {
  int empty;
} SwitchPart;

typedef struct _SwitchRec {
  CorePart core;
  SimplePart simple;
  ThreeDPart threeD;
  LabelPart label;
  CommandPart command;
  ButtonPart button;
  SwitchPart switch_part;  // "switch" is a C++ keyword
} SwitchRec;

#endif
