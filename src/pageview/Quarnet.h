/*
 * Quarnet.h: public interface of the page view widget.
 *
 * A Quarnet widget shows one page drawn by an interpreter process that it
 * owns.  It tells the interpreter where to draw through the environment
 * variable QUARNET and the window properties QUARNET and QUARNET_COLORS,
 * feeds it PostScript text through a pipe, reports what it prints, and is
 * told by the client messages "PAGE" and "DONE" when a page is drawn and
 * when it has finished.
 *
 * Resources:
 *
 * Name               Class              RepType          Default
 * ----               -----              -------          -------
 * arguments          Arguments          String           NULL
 * bottomMargin       Margin             Int              0
 * busyCursor         Cursor             Cursor           "watch"
 * callback           Callback           Callback         NULL
 * cursor             Cursor             Cursor           "crosshair"
 * filename           Filename           String           NULL
 * foreground         Foreground         Pixel            XtDefaultForeground
 * infoVerbose        infoVerbose        InfoVerbose      0
 * interpreter        Interpreter        String           ZQ_INTERPRETER
 * leftMargin         Margin             Int              0
 * llx                BoundingBox        Int              0
 * lly                BoundingBox        Int              0
 * lxdpi              LResolution        long             0
 * lydpi              LResolution        long             0
 * messageCallback    Callback           Callback         NULL
 * niceness           Niceness           Int              0
 * orientation        Orientation        PageOrientation  0 (portrait)
 * outputCallback     Callback           Callback         NULL
 * palette            Palette            Palette          Color
 * preferredHeight    PreferredHeight    Dimension        1
 * preferredWidth     PreferredWidth     Dimension        1
 * quiet              Quiet              Boolean          True
 * rightMargin        Margin             Int              0
 * safeDir            SafeDir            Boolean          True
 * safer              Safer              Boolean          True
 * scrollCursor       Cursor             Cursor           "plus"
 * topMargin          Margin             Int              0
 * urx                BoundingBox        Int              612
 * ury                BoundingBox        Int              792
 * useBackingPixmap   UseBackingPixmap   Boolean          False
 * xinerama           Xinerama           xinerama         0
 *
 * arguments: extra interpreter words, split at white space.
 * callback: called by the action notify() with a QuarnetReturnStruct whose
 *   psx, psy hold the pointer's PostScript position.
 * filename: a file the interpreter reads itself; NULL: text comes through
 *   QuarnetSendPS; "-": the interpreter reads the viewer's standard input.
 * interpreter: the program to run; a bare name is looked for beside the
 *   running program first, then on PATH.
 * lxdpi, lydpi: the scale in thousandths: a horizontal extent of P points
 *   is shown as P * 72 / (lxdpi / 1000) pixels.  Consumed when set (read
 *   back as 0).
 * messageCallback: called with "Page", "Done", "Failed" or "BadAlloc".
 * niceness: the interpreter runs with its scheduling priority lowered by
 *   this much (0 to 19), so that another widget's interpreter comes first.
 * outputCallback: called with a NUL-terminated chunk of at most 512 bytes
 *   of what the interpreter writes to standard output or standard error.
 * preferredWidth, preferredHeight: read only, the size for the page at the
 *   current scale, recomputed when a resource that affects it changes.
 * useBackingPixmap: the interpreter draws into a pixmap held as the window
 *   background.
 * infoVerbose, xinerama: stored only.
 *
 * Actions: message() handles the interpreter's client messages; notify()
 * calls callback; cursor(normal) and cursor(scroll) choose the cursor.
 */
#ifndef ZQ_PAGEVIEW_QUARNET_H
#define ZQ_PAGEVIEW_QUARNET_H

#include <cstdio>

#include "base/types.h"
#include "protocol/protocol.h"
#include "widgets/xaw.h"

#define XtNarguments "arguments"
#define XtNbottomMargin "bottomMargin"
#define XtNbusyCursor "busyCursor"
#ifndef XtNcursor
#define XtNcursor "cursor"
#endif
#ifndef XtNfilename
#define XtNfilename "filename"
#endif
#define XtNinfoVerbose "infoVerbose"
#define XtNinterpreter "interpreter"
#define XtNleftMargin "leftMargin"
#define XtNllx "llx"
#define XtNlly "lly"
#define XtNlxdpi "lxdpi"
#define XtNlydpi "lydpi"
#define XtNmessageCallback "messageCallback"
#define XtNniceness "niceness"
#define XtNoutputCallback "outputCallback"
#define XtNpalette "palette"
#define XtNpreferredHeight "preferredHeight"
#define XtNpreferredWidth "preferredWidth"
#define XtNquiet "quiet"
#define XtNrightMargin "rightMargin"
#define XtNsafeDir "safeDir"
#define XtNsafer "safer"
#define XtNscrollCursor "scrollCursor"
#define XtNtopMargin "topMargin"
#define XtNurx "urx"
#define XtNury "ury"
#define XtNuseBackingPixmap "useBackingPixmap"
#define XtNxinerama "xinerama"

#define XtCArguments "Arguments"
#define XtCBoundingBox "BoundingBox"
#ifndef XtCFilename
#define XtCFilename "Filename"
#endif
#define XtCinfoVerbose "infoVerbose"
#define XtCInterpreter "Interpreter"
#define XtCLResolution "LResolution"
#ifndef XtCMargin
#define XtCMargin "Margin"
#endif
#define XtCNiceness "Niceness"
#define XtCPalette "Palette"
#define XtCPreferredHeight "PreferredHeight"
#define XtCPreferredWidth "PreferredWidth"
#define XtCQuiet "Quiet"
#define XtCSafeDir "SafeDir"
#define XtCSafer "Safer"
#define XtCUseBackingPixmap "UseBackingPixmap"
#define XtCXinerama "Xinerama"

#define XtRInfoVerbose "InfoVerbose"
#ifndef XtRLong
#define XtRLong "long"
#endif
#define XtRPageOrientation "PageOrientation"
#define XtRPalette "Palette"
#define XtRxinerama "xinerama"

/* The page's rotation in degrees, sent to the interpreter as it is. */
typedef enum {
  XtPageOrientationUnspecified = -1,
  XtPageOrientationPortrait = 0,
  XtPageOrientationLandscape = 90,
  XtPageOrientationUpsideDown = 180,
  XtPageOrientationSeascape = 270
} XtPageOrientation;

typedef enum { XtPaletteMonochrome = 0, XtPaletteGrayscale = 1, XtPaletteColor = 2 } XtPalette;

/*
 * Passed to callback, and filled by the area conversions.  For
 * QuarnetGetBBofArea: a PostScript box (psx, psy its lower left corner,
 * width and height in points) and the widget's scale; for
 * QuarnetGetAreaOfBB: a window rectangle in pixels (xdpi, ydpi untouched).
 */
typedef struct {
  int width, height;
  int psx, psy;
  float xdpi, ydpi;
} QuarnetReturnStruct;

typedef struct _QuarnetClassRec *QuarnetWidgetClass;
typedef struct _QuarnetRec *QuarnetWidget;

extern WidgetClass quarnetWidgetClass;

/*
 * What the widget reads from the application when it starts an
 * interpreter.  Each member points at the application's own variable, so
 * the value in force at the time is used; a null member takes the default
 * named beside it.  Strings are borrowed.
 */
typedef struct {
  Widget *main_view;          /* the main page view, which renders through a
                                 page pixmap; NULL: none */
  const Boolean *antialias;   /* False */
  String *x11_device;         /* "-sDEVICE=x11" */
  String *x11_alpha_device;   /* "-sDEVICE=x11 -dTextAlphaBits=4 ..." */
  String *gs_arguments;       /* NULL */
  String *pdf_password;       /* NULL: no password */
  String *filename_dsc;       /* NULL: no PDF shown */
  String *safe_workdir;       /* NULL: no change of directory */
  String *exec_failed_label;  /* "Exec of %s failed" */
  void (*redisplay)(void);    /* render the current page again; NULL: none */
  void (*clean_safe_tempdir)(void);  /* before a fatal exit; NULL: none */
} QuarnetApplication;

/* Copies *app; call before the first interpreter starts. */
void QuarnetSetApplication(const QuarnetApplication *app);

/* QUARNET_PASSWORD_ENV, QUARNET_GENERATION_ENV: see protocol/protocol.h. */

/*
 * Allows the interpreter and, on a realized widget, starts a fresh one
 * (stopping a running one first; queued text is dropped).
 */
void QuarnetEnableInterpreter(Widget w);

/* Stops the interpreter and keeps it from being started. */
void QuarnetDisableInterpreter(Widget w);

/*
 * Keeps the interpreter from starting and, on a realized widget, publishes
 * the window size and page geometry and prepares the backing pixmap.  When
 * the geometry changed since the interpreter started, it is stopped.
 */
void QuarnetSetup(Widget w);

/*
 * Queues len bytes of fp from offset begin for the interpreter's standard
 * input; sections are written in the order queued, each ending with a
 * newline.  With close the widget closes fp when the section is written or
 * dropped.  Returns False, queuing nothing, when the interpreter takes no
 * text through the pipe (none started, or it reads a file itself).
 */
Boolean QuarnetSendPS(Widget w, FILE *fp, zq_off_t begin, zq_off_t len, Boolean close);

/*
 * Tells an interpreter that waits at a page to go on.  Returns False and
 * sends nothing when there is none, it has not reported a page yet, or it
 * is busy.
 */
Boolean QuarnetNextPage(Widget w);

/* Any pointer may be NULL: running: a process exists; idle: not drawing;
   input_empty: no text queued.  While "Failed" is being reported, idle
   tells whether the interpreter that died was drawing. */
void QuarnetState(Widget w, Boolean *running, Boolean *idle, Boolean *input_empty);
Boolean QuarnetIsInterpreterReady(Widget w);    /* running, idle, nothing queued */
Boolean QuarnetIsBusy(Widget w);                /* running and drawing */
Boolean QuarnetIsInterpreterRunning(Widget w);  /* enabled and a process exists */

/* Clears the window unless the main view's page pixmap shows in it. */
void QuarnetClearBackground(Widget w);

/*
 * Whether the pages `drawn`'s interpreter draws look exactly as `shown`
 * would draw them now: both realized, `drawn`'s interpreter running with
 * its geometry published and unchanged since, the same window
 * size and depth, page box, orientation, margins, palette and colours,
 * interpreter, arguments, file and safety settings, and the device words
 * (antialiasing) that `shown` would be started with now.  The document
 * and the page are the caller's to compare.
 */
Boolean QuarnetSameLook(Widget shown, Widget drawn);

/*
 * Hands on at once, through outputCallback, what the interpreter has
 * printed and the widget has not read yet (without waiting for more), so
 * that a caller knows all it printed before the page it reported last.
 */
void QuarnetTakeOutput(Widget w);

/*
 * Shows in `w` the page that `source` (a widget with a backing pixmap)
 * has drawn: one copy of that pixmap into the pixmap `w` shows, then the
 * window.  The interpreter of `w` is not touched.  `w`'s highlights,
 * those of the page before, are not drawn over it: the caller gives the
 * new page's with QuarnetSetHighlights.  Returns False, changing nothing,
 * when `source` has no backing pixmap or the sizes differ.
 */
Boolean QuarnetShowDrawnPage(Widget w, Widget source);

/*
 * Draws a rectangle outline by exclusive-or into the window and the
 * backing pixmap; drawing it again removes it.
 */
void QuarnetDrawRectangle(Widget w, int x, int y, int width, int height);

/*
 * Highlighted boxes, in PostScript points (llx <= urx, lly <= ury), shown
 * inverted over the page wherever they fall, at any scale and
 * orientation.  The widget copies them; they stay until replaced (n = 0
 * removes them) and are drawn whenever a complete page is shown: at once
 * when the page is there, else when the interpreter reports it.
 */
typedef struct {
  float llx, lly, urx, ury;
} QuarnetBox;
void QuarnetSetHighlights(Widget w, const QuarnetBox *boxes, int n);

/* Window pixel to PostScript point and back, in every orientation. */
void QuarnetCoordsXtoPS(Widget w, int x, int y, int *psx, int *psy);
void QuarnetCoordsPStoX(Widget w, int psx, int psy, int *x, int *y);

/* The orientation code (1, 2, 4, 8), the window point with axes exchanged
   for 4 and 8, and the last pixel index along each exchanged axis. */
void QuarnetOrientCoords(Widget w, int x, int y, int *xo, int *yo, int *wo, int *ho, int *o);
/* PostScript values at the window edges for orientation code o. */
void QuarnetCornersPS(Widget w, int o, int *left, int *right, int *top, int *bottom);

/* The PostScript box of a window rectangle given by two corners, with the
   widget's scale. */
void QuarnetGetBBofArea(Widget w, int x1, int y1, int x2, int y2, QuarnetReturnStruct *p);
/* The window rectangle of a PostScript box given by two corners. */
void QuarnetGetAreaOfBB(Widget w, int psx1, int psy1, int psx2, int psy2, QuarnetReturnStruct *p);

#endif
