/*
 * title.h: the main window's title, icon title and title field.
 *
 * The title follows the open document as the title style setting says
 * (app_res.title_style): 0 the program's version only, 1 the document's
 * own title (its "%%Title:" comment) or else its file name, 2 the file
 * name.  Window managers read the title twice: WM_NAME and WM_ICON_NAME
 * in the locale's character set, and _NET_WM_NAME and _NET_WM_ICON_NAME
 * in UTF-8.
 */
#ifndef ZQ_VIEWER_TITLE_H
#define ZQ_VIEWER_TITLE_H

#include "viewer/callbacks.h"
#include "widgets/xaw.h"

/* The one-entry menu of the title field (titlebutton), rebuilt with
   every title; NULL while there is none. */
extern Widget titlemenu;

/*
 * cb_showTitle(w, client_data, call_data):
 * Chooses the title text t for the current document and style and the
 * window title s ("zq: " followed by t, or the version alone when there
 * is nothing to show).  When `w` (usually toplevel) has a window, its
 * four title properties are written at once; then the shell's "title"
 * and "iconName" become s and t, and the title field, when it exists,
 * shows t with a fresh menu.  Client and call data are not used.
 */
ZQ_CALLBACK(cb_showTitle);

/* What a title text is. */
#define TITLE_VERSION 0  /* the program's version: nothing else to show */
#define TITLE_FILE 1     /* the open file's name */
#define TITLE_DOCUMENT 2 /* the document's own title (shown with the document mark) */

/*
 * title_choose(style, doc_title, filename, &kind):
 * The title text for a style (0, 1, 2), the document's title (NULL when
 * it has none) and the open file's name (NULL when none): returns a new
 * XtMalloc'ed copy and stores in *kind what it is (TITLE_*).
 */
char *title_choose(int style, const char *doc_title, const char *filename, int *kind);

/*
 * title_windowTitle(text, kind):
 * The window title for a title text of that kind: the version alone, or
 * "zq: " followed by the text.  XtMalloc'ed.
 */
char *title_windowTitle(const char *text, int kind);

/*
 * title_toUTF8(title, buffer, size):
 * Converts `title` from the locale's character set to UTF-8 into
 * `buffer` (of `size` bytes, at least 1), which always ends with a zero
 * byte.  The conversion stops at the first character that cannot be
 * converted or when the buffer is full; what was converted up to there
 * is kept (complete characters only).  Without a conversion to UTF-8 the
 * result is empty.  Returns the number of bytes written before the zero.
 */
size_t title_toUTF8(const char *title, char *buffer, size_t size);

/*
 * setTitle(dpy, w, title, icon):
 * Sets the window name (icon == 0) or icon name (icon != 0) of window `w`:
 * WM_NAME / WM_ICON_NAME from the locale-encoded `title`, and
 * _NET_WM_NAME / _NET_WM_ICON_NAME (type UTF8_STRING) from its UTF-8
 * form (at most 4095 bytes).
 */
void setTitle(Display *dpy, Window w, const char *title, int icon);

/*
 * char_to_xtp(dpy, s):
 * A text property of the locale-encoded `s` in the standard ICC style;
 * when Xlib cannot make one, `s` itself as a STRING of its bytes.  The
 * property is static and valid until the next call (which frees what
 * Xlib allocated for it).
 */
XTextProperty *char_to_xtp(Display *dpy, const char *s);

#endif
