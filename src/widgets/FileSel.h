/*
 * FileSel.h: public interface of the FileSelection widget.
 *
 * A file chooser in one layout widget: a path field and a filter field,
 * the components of the directory shown, its subdirectories and its files
 * in three lists, a rescan button, a filters menu, a directories menu and
 * up to four action buttons ("button1" .. "button4") whose meaning is the
 * application's.  The widget places nothing itself: its "layout" names
 * the children "pathframe", "filterframe", "topframe", "subframe",
 * "curframe", "subscroll", "curscroll", "rescan", "filters", "dirs" and
 * the buttons.  Nothing is read from disk until the application calls
 * XawFileSelectionScan or the user works the dialog.
 *
 * Resources (in addition to those of Aaa):
 *
 * Name               Class            RepType     Default Value
 * ----               -----            -------     -------------
 * path               Path             String      ""    (NULL: the working directory)
 * tmpDir             TmpDir           String      ""
 * filter             Filter           String      ""
 * filters            Filters          String      "None\nno .*"
 * dirs               Dirs             String      "Home\nTmp"
 * buttons            Buttons          Int         0
 * preferredButton    PreferredButton  Int         0
 * highlightPixel     HighlightPixel   Pixel       0     (no highlighting)
 * reverseScrolling   ReverseScrolling Boolean     False
 * layout             Layout           Layout      NULL
 * resizeWidth        Boolean          Boolean     True
 * resizeHeight       Boolean          Boolean     False
 *
 * path: text of the path field; set it to put a new text there (no scan).
 * tmpDir: directory of the "Tmp" entry of the directories menu (NULL:
 *   HOME; "": the directory shown).
 * filter: text of the filter field: blank-separated wild-card patterns,
 *   "no" before the patterns to exclude ("*.ps *.pdf no .*").
 * filters, dirs: one menu entry per line; "None" in the filters menu
 *   empties the filter, "Home" and "Tmp" in the directories menu stand for
 *   HOME and tmpDir, any other line is a directory.
 * buttons: 1 to 4 make that many action buttons at creation.
 * preferredButton: the action button that is highlighted, that a double
 *   click in the file list and the accelerators activate, and that Tab
 *   in a text field moves on.
 * highlightPixel: background of the text field with the keyboard focus.
 * reverseScrolling: dragging a list moves its contents with the pointer
 *   instead of against it.
 *
 * Every string resource is copied; the widget owns its copies.
 *
 * The widget registers the actions "FS_textfieldFocusAction",
 * "FS_textfieldBackSpaceAction", "FS_textfieldDeleteAction",
 * "FS_preferButton" (parameter "next") and "List" (the pointer handling of
 * its lists; "List(up,N)" and "List(down,N)" scroll a list by N lines,
 * as its wheel bindings do).
 */
#ifndef ZQ_WIDGETS_FILESEL_H
#define ZQ_WIDGETS_FILESEL_H

#include "widgets/Aaa.h"

#ifndef XtNpath
#define XtNpath "path"
#endif
#ifndef XtCPath
#define XtCPath "Path"
#endif
#define XtNtmpDir "tmpDir"
#define XtCTmpDir "TmpDir"
#ifndef XtNfilter
#define XtNfilter "filter"
#endif
#ifndef XtCFilter
#define XtCFilter "Filter"
#endif
#define XtNfilters "filters"
#define XtCFilters "Filters"
#define XtNdirs "dirs"
#define XtCDirs "Dirs"
#define XtNbuttons "buttons"
#define XtCButtons "Buttons"
#define XtNpreferredButton "preferredButton"
#define XtCPreferredButton "PreferredButton"
#define XtNhighlightPixel "highlightPixel"
#define XtCHighlightPixel "HighlightPixel"
#ifndef XtNreverseScrolling
#define XtNreverseScrolling "reverseScrolling"
#endif
#ifndef XtCReverseScrolling
#define XtCReverseScrolling "ReverseScrolling"
#endif

typedef struct _FileSelectionClassRec *FileSelectionWidgetClass;
typedef struct _FileSelectionRec *FileSelectionWidget;

extern WidgetClass file_selectionWidgetClass;

/*
 * XawFileSelectionGetPath: the text of the path field with a leading "~"
 * expanded from HOME.  The string belongs to the widget and is replaced at
 * the next call.  A text longer than the widget can hold (254 characters
 * after expansion), or the widget's own "<path too long>" notice, gives
 * "", which names no file: a shortened path could name another one.  A
 * scan of such a text says "<path too long>" in the file list.
 */
String XawFileSelectionGetPath(Widget w);

/* XawFileSelectionGetDirectory: the directory shown, ending in "/" (""
 * before the first scan).  The string belongs to the widget. */
String XawFileSelectionGetDirectory(Widget w);

/* XawFileSelectionGetChosenPath: the path of XawFileSelectionGetPath with
 * a relative name taken in the directory shown, not in the process's
 * working directory ("" stays "").  The caller frees it with XtFree. */
char *XawFileSelectionGetChosenPath(Widget w);

/* XawFileSelectionSetPath: puts path (NULL: "") into the path field with
 * the insertion point at its end; nothing is scanned. */
void XawFileSelectionSetPath(Widget w, String path);

/* XawFileSelectionScan: shows the directory the path field names (or the
 * directory of the file it names).  The int is not used. */
void XawFileSelectionScan(Widget w, int unused);

/* XawFileSelectionAddButton: makes action button n (1 to 4) when it does
 * not exist yet, with proc and closure on its callback list (when proc is
 * not NULL).  Other numbers and existing buttons are left alone. */
void XawFileSelectionAddButton(Widget w, int n, XtCallbackProc proc, XtPointer closure);

/* XawFileSelectionRemoveButton: destroys action button n when it exists. */
void XawFileSelectionRemoveButton(Widget w, int n);

/* XawFileSelectionPreferButton: makes button n the preferred one and every
 * other button not preferred (n = 0: none). */
void XawFileSelectionPreferButton(Widget w, int n);

#endif
