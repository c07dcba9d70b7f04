/*
 * Vlist.h: a vertical list of text lines with page marks, a selection
 * bar and a highlight bar, shown from any entry on.
 *
 * Resources (besides those of Label):
 *
 * Name                    Class                  RepType     Default Value
 * ----                    -----                  -------     -------------
 * vlist                   Vlist                  String      NULL
 * highlightedGeometry     HighlightedGeometry    String      "2 0 -2 1"
 * selectedGeometry        SelectedGeometry       String      "12 0 -2 1"
 * markShadowWidth         ShadowWidth            Dimension   1
 * selectedShadowWidth     ShadowWidth            Dimension   1
 * highlightedShadowWidth  ShadowWidth            Dimension   1
 * markBackground          MarkBackground         Pixel       XtDefaultBackground
 * selectedBackground      SelectedBackground     Pixel       XtDefaultBackground
 * highlightedBackground   HighlightedBackground  Pixel       XtDefaultBackground
 * allowMarks              AllowMarks             Boolean     True
 * reportCallback          reportCallback         Callback    NULL
 * shadowWidth             ShadowWidth            Dimension   2
 * internalWidth           Width                  Dimension   11
 * borderWidth             BorderWidth            Dimension   0
 *
 * The entries are the lines of the label.  vlist holds one character
 * per entry, "*" for a marked entry (a small box in front of the line)
 * and anything else (a blank, by convention) for an unmarked one; the
 * widget keeps its own copy.  The geometry strings give a bar's left
 * inset, top offset, right offset (added to the width) and bottom
 * offset.  With allowMarks False no boxes are drawn and the text is not
 * shifted right for them.  reportCallback is called, without call data,
 * after the first visible entry changed.
 *
 * The class has no translations; the application binds its own actions
 * and calls the functions below.  Out-of-range entries and change codes
 * are ignored everywhere.
 */
#ifndef ZQ_WIDGETS_VLIST_H
#define ZQ_WIDGETS_VLIST_H

#include "widgets/xaw.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/Label.h>
ZQ_XAW_END

#define XtNvlist "vlist"
#define XtCVlist "Vlist"
#define XtNhighlightedGeometry "highlightedGeometry"
#define XtCHighlightedGeometry "HighlightedGeometry"
#define XtNselectedGeometry "selectedGeometry"
#define XtCSelectedGeometry "SelectedGeometry"
#define XtNmarkShadowWidth "markShadowWidth"
#define XtNselectedShadowWidth "selectedShadowWidth"
#define XtNhighlightedShadowWidth "highlightedShadowWidth"
#define XtNmarkBackground "markBackground"
#define XtCMarkBackground "MarkBackground"
#define XtNselectedBackground "selectedBackground"
#define XtCSelectedBackground "SelectedBackground"
#ifndef XtNhighlightedBackground
#define XtNhighlightedBackground "highlightedBackground"
#endif
#ifndef XtCHighlightedBackground
#define XtCHighlightedBackground "HighlightedBackground"
#endif
#define XtNallowMarks "allowMarks"
#define XtCAllowMarks "AllowMarks"
#ifndef XtNreportCallback
#define XtNreportCallback "reportCallback"
#endif
#ifndef XtCReportCallback
#define XtCReportCallback "reportCallback"
#endif

/* VlistChangeMark entry codes (besides entry indexes 0 and up). */
#define VLIST_ALL (-13)
#define VLIST_EVEN (-12)  // indexes 1, 3, 5, ...: the even page numbers
#define VLIST_ODD (-11)   // indexes 0, 2, 4, ...: the odd page numbers
#define VLIST_SELECTED (-10)

/* Change codes: marks take all three, the bars 1 and 2. */
#define VLIST_MARK 1    // bars: move to the entry
#define VLIST_UNMARK 2  // bars: remove
#define VLIST_TOGGLE 3

typedef struct _VlistClassRec *VlistWidgetClass;
typedef struct _VlistRec *VlistWidget;

extern WidgetClass vlistWidgetClass;

/* Plain accessors: the selected and highlighted entries (-1: none), the
   number of entries (-1 after an empty mark string was set) and the first
   visible entry. */
int VlistSelected(Widget w);
int VlistHighlighted(Widget w);
int VlistEntries(Widget w);
int VlistGetFirstVisible(Widget w);

/* The widget's own mark string (borrowed; changed in place by
   VlistChangeMark, replaced when a new vlist is set). */
char *VlistVlist(Widget w);

/*
 * VlistSetFirstVisible: shows the list from entry newf on (limited to
 * the entries), redraws and calls the report callbacks.  Nothing happens
 * without entries or when newf is already the first visible entry.
 */
void VlistSetFirstVisible(Widget w, int newf);

/*
 * VlistMoveFirstVisible: scrolls to start + ydiff pixels, rounded to
 * whole lines; any nonzero ydiff moves by at least one entry.
 */
void VlistMoveFirstVisible(Widget w, int start, int ydiff);

/* VlistScrollPosition: first visible entry / entries (0 without entries). */
float VlistScrollPosition(Widget w);

/* VlistVisibleLength: the fraction of the entries whose lines fit into
   height pixels (1 without entries or with a zero line height). */
float VlistVisibleLength(Widget w, unsigned int height);

/* VlistListHeight: the height in pixels that all entries with their
   margins take.  The window itself is never taller than 16383 pixels: a
   longer list is shown from its first visible entry on. */
int VlistListHeight(Widget w);

/* VlistEntryOfPosition: the entry under window position y; -1 above the
   first line; below the last line the last entry. */
int VlistEntryOfPosition(Widget w, int y);

/* VlistPositionOfEntry: top (*yu) and bottom (*yl) of entry e's line in
   window pixels; both are the list's top for an entry before the first
   visible one. */
void VlistPositionOfEntry(Widget w, int e, int *yu, int *yl);

/* VlistChangeMark: marks, unmarks or toggles (change 1, 2, 3) one entry
   or a group (VLIST_ALL, VLIST_EVEN, VLIST_ODD, VLIST_SELECTED). */
void VlistChangeMark(Widget w, int entry, int change);

/* VlistChangeSelected, VlistChangeHighlighted: move the bar to entry
   (change 1) or remove it (change 2). */
void VlistChangeSelected(Widget w, int entry, int change);
void VlistChangeHighlighted(Widget w, int entry, int change);

/* VlistSetDebug: when on, scrolling by distance is traced on stderr.
   The program turns it on with its --debug option. */
void VlistSetDebug(bool on);

/*
 * The list's arithmetic, without a display.
 *
 * VlistComputeEntry: entry under y for a list whose first line starts at
 * label_y; VlistComputeMove: the new first entry of a scroll by ydiff
 * pixels from start; VlistComputeVisibleLength and
 * VlistComputeScrollPosition as the functions above; VlistMarkRange:
 * the first and last entry and the step an entry code covers, false
 * when it covers nothing.
 */
int VlistComputeEntry(int y, int label_y, int ydelta, int first_visible,
                      int entries);
int VlistComputeMove(int start, int ydiff, int ydelta);
float VlistComputeVisibleLength(unsigned int height, int ydelta, int entries);
float VlistComputeScrollPosition(int first_visible, int entries);
bool VlistMarkRange(int entry, int entries, int selected, int *first,
                    int *last, int *step);

#endif
