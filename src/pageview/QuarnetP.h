/*
 * QuarnetP.h: private definitions of the page view widget.
 */
#ifndef ZQ_PAGEVIEW_QUARNETP_H
#define ZQ_PAGEVIEW_QUARNETP_H

#include "pageview/Quarnet.h"

ZQ_XAW_BEGIN
#include <X11/CoreP.h>
#include <X11/Xmu/Atoms.h>
ZQ_XAW_END

/* Atoms shared by every widget of the class, resolved per display. */
typedef struct {
  AtomPtr quarnet;    /* "QUARNET": page geometry property */
  AtomPtr zq_colors;  /* "QUARNET_COLORS": palette and colours property */
  AtomPtr next;       /* "NEXT": sent, go on to the next page */
  AtomPtr page;       /* "PAGE": received, a page is complete */
  AtomPtr done;       /* "DONE": received, the interpreter has finished */
} QuarnetClassPart;

typedef struct _QuarnetClassRec {
  CoreClassPart core_class;
  QuarnetClassPart quarnet_class;
} QuarnetClassRec;

extern QuarnetClassRec quarnetClassRec;

/* The largest argument count a device string or the arguments may bring. */
#define QUARNET_MAX_ARGS 100
/* Newlines sent after the last queued section. */
#define PEEK_SIZE 1023
/* Bytes moved per write to the interpreter, and per read from it. */
#define QUARNET_CHUNK 512

#define CURSOR_RESET 1
#define CURSOR_BUSY 2
#define CURSOR_SCROLL 3
#define CURSOR_NORMAL 4

/* One queued section of PostScript text. */
typedef struct record_list {
  FILE *fp;
  zq_off_t begin;
  zq_off_t len;
  Boolean seek_needed;  /* until the file has been positioned for it */
  Boolean close;        /* close fp when the section is done */
  struct record_list *next;
} record_list;

typedef struct {
  /* resources */
  Pixel foreground;
  Cursor cursor, busy_cursor, scroll_cursor;
  int cursor_type;
  XtCallbackList callback, message_callback, output_callback;
  String interpreter;
  Boolean quiet;
  int infoVerbose;
  Boolean safeDir;
  int xinerama;
  Boolean safer;
  Boolean use_bpixmap;
  String arguments, filename;
  XtPageOrientation orientation;
  XtPalette palette;
  float xdpi, ydpi;
  long lxdpi, lydpi;
  int llx, lly, urx, ury;
  int left_margin, bottom_margin, right_margin, top_margin;
  int niceness;
  /* private state */
  GC highlight_gc;
  GC gc;
  Window mwin;
  Boolean disable_start;
  int interpreter_pid;
  record_list *ps_input;
  char *input_buffer;
  zq_off_t bytes_left;
  char *input_buffer_ptr;
  unsigned buffer_bytes_left;
  int interpreter_input, interpreter_output, interpreter_error;
  XtInputId interpreter_input_id, interpreter_output_id, interpreter_error_id;
  Dimension gs_width, gs_height;
  Boolean busy;
  Boolean changed;
  Dimension pref_width, pref_height;
  int background_cleared;
  /* input queue bookkeeping: line end and padding are queued data too */
  char last_written;    /* last byte written to the interpreter */
  int pad_left;         /* trailing newlines still to write */
  unsigned long generation;  /* tag of the interpreter started last; 0 before */
  String started_device;     /* device words the running interpreter got; owned */
  /* highlighted boxes (highlight.cc) */
  QuarnetBox *highlights;    /* owned; NULL when none */
  int num_highlights;
  Boolean highlights_drawn;  /* they are inverted in the window now */
} QuarnetPart;

typedef struct _QuarnetRec {
  CorePart core;
  QuarnetPart quarnet;
} QuarnetRec;

/*
 * Between the widget and its highlights (highlight.cc):
 * QuarnetRestoreWindow repaints a window area from the page's pixmap (the
 * main view's page pixmap or the backing pixmap) and returns False when
 * there is none; QuarnetHighlightsRefresh draws the highlights afresh
 * over newly shown page content, clipped to the area when width > 0;
 * QuarnetHighlightsFree drops them at destruction.
 */
Boolean QuarnetRestoreWindow(QuarnetWidget q, int x, int y, unsigned width, unsigned height);
void QuarnetHighlightsRefresh(QuarnetWidget q, int x, int y, unsigned width, unsigned height);
void QuarnetHighlightsFree(QuarnetWidget q);

#endif
