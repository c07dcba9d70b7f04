/*
 * FileSel.cc: the FileSelection widget, a file chooser built from a
 * layout widget, two text fields, three lists and a few buttons.
 *
 * The widget reads directories by changing the process's working
 * directory to them (so that a relative path typed in the path field is
 * read relative to the directory shown) and always returns to the
 * application's directory afterwards, through a descriptor kept open for
 * the purpose.
 */
#include "widgets/FileSelP.h"

#include "widgets/Button.h"
#include "widgets/Clip.h"
#include "widgets/FileSel_list.h"
#include "widgets/Frame.h"
#include "widgets/MButton.h"
#include "widgets/Scrollbar.h"
#include "widgets/Vlist.h"
#include "widgets/VlistP.h"
#include "widgets/VlistWheel.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/AsciiText.h>
#include <X11/Xaw3d/SimpleMenu.h>
#include <X11/Xaw3d/SmeBSB.h>
ZQ_XAW_END

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>

#include <string>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

using zq::scrollbarWidgetClass;
using zq::XawScrollbarSetThumb;

/* Class methods */
static void FileSelectionClassInitialize() noexcept;
static void FileSelectionInitialize(Widget request, Widget w, ArgList args,
                                    Cardinal *num_args) noexcept;
// Realize is not chained by Xt, so this method must call the superclass's realize itself; that
// call creates the window. The lists are filled after it.
static void FileSelectionRealize(Widget w, XtValueMask *mask,
                                 XSetWindowAttributes *attrs) noexcept;
// Compares the string resources by pointer: a new pointer counts as a change even when the text is
// equal, and text altered behind the same pointer goes unnoticed.
static Boolean FileSelectionSetValues(Widget current, Widget request, Widget w, ArgList args,
                                      Cardinal *num_args) noexcept;
static void FileSelectionDestroy(Widget w) noexcept;

/* Private helpers */
static void SetDirectoryView(FileSelectionWidget fs, const char *newpath);
// Turns the preferred look of button n on or off and keeps preferred_button in step. Nothing
// happens when there is no button n, so callers may pass 0 or the number of a removed button.
static void SetPreferredButton(FileSelectionWidget fs, int n, Boolean on);
// Creates a popup shell under button with one entry per non-blank line of description, each
// calling proc with fs as closure. A description that normalises to nothing is replaced by
// default_description.
static Widget BuildMenu(FileSelectionWidget fs, Widget button, String description,
                        const char *default_description, XtCallbackProc proc);
// The three selection procs share the callback signature so that FS_listAction can pick one of
// them by the list clicked; closure is the file selection widget and call_data the entry index
// itself, not a pointer to it.
static void TopDirSelectionProc(Widget list, XtPointer closure, XtPointer call_data);
static void SubDirSelectionProc(Widget list, XtPointer closure, XtPointer call_data);
static void CurDirSelectionProc(Widget list, XtPointer closure, XtPointer call_data);
// One callback for three sources, told apart by closure: 1 is a scrollbar step, 2 a jump of the
// thumb, 3 a report from the clip.
static void cb_scroll(Widget w, XtPointer closure, XtPointer call_data) noexcept;
static void cb_listScrolled(Widget list, XtPointer scroll, XtPointer) noexcept;
static void cb_rescan(Widget w, XtPointer closure, XtPointer call_data) noexcept;
static void cb_filters(Widget w, XtPointer closure, XtPointer call_data) noexcept;
static void cb_dirs(Widget w, XtPointer closure, XtPointer call_data) noexcept;

/* Actions */
static void FS_textfieldFocusAction(Widget w, XEvent *event, String *params,
                                    Cardinal *num_params) noexcept;
// BackSpace and Delete remove the selection when there is one and a single character otherwise;
// both go through DeleteOrKill.
static void FS_textfieldBackSpaceAction(Widget w, XEvent *event, String *params,
                                        Cardinal *num_params) noexcept;
static void FS_textfieldDeleteAction(Widget w, XEvent *event, String *params,
                                     Cardinal *num_params) noexcept;
// Bound to Tab in the text fields: with the parameter "next" it moves the preference to the next
// existing button, wrapping from 4 to 1.
static void FS_preferButtonAction(Widget w, XEvent *event, String *params,
                                  Cardinal *num_params) noexcept;
// Every translation of the lists runs through this one action, whose first parameter names the
// step. Steps bound to one event run in the order written and share fs_drag.
static void FS_listAction(Widget w, XEvent *event, String *params, Cardinal *num_params) noexcept;

#define MSG_CANNOT_ENTER "<cannot enter directory>"
#define MSG_CANNOT_READ "<cannot read directory>"
// Besides being shown in the file list, this text may be put in the path field by
// CurDirSelectionProc. XawFileSelectionGetPath compares the field with it, so both places must go
// on using the same macro.
#define MSG_TOO_LONG "<path too long>"
// The time after a first choice in the file list during which a second one activates the preferred
// button.
#define DOUBLE_CLICK_MS 400

/* Resources */
#define offset(field) XtOffsetOf(FileSelectionRec, file_selection.field)
// The offset of a field in the part inherited from the layout widget, which lets the table below
// give inherited resources new defaults.
#define aaa_offset(field) XtOffsetOf(FileSelectionRec, aaa.field)
// The strings fetched through this table belong to the caller or the resource database, so
// Initialize and SetValues replace them with copies before the widget may free them. A
// preferredButton of 0 means none, and a highlightPixel of 0 leaves the backgrounds of the text
// fields alone.
static XtResource resources[] = {
    {XtNpath, XtCPath, XtRString, sizeof(String), offset(path), XtRString, (XtPointer) ""},
    {XtNtmpDir, XtCTmpDir, XtRString, sizeof(String), offset(tmp_dir), XtRString, (XtPointer) ""},
    {XtNfilter, XtCFilter, XtRString, sizeof(String), offset(filter), XtRString, (XtPointer) ""},
    {XtNfilters, XtCFilters, XtRString, sizeof(String), offset(filters), XtRString,
     (XtPointer) "None\nno .*"},
    {XtNdirs, XtCDirs, XtRString, sizeof(String), offset(dirs), XtRString,
     (XtPointer) "Home\nTmp"},
    {XtNbuttons, XtCButtons, XtRInt, sizeof(int), offset(buttons), XtRImmediate, (XtPointer)0},
    {XtNpreferredButton, XtCPreferredButton, XtRInt, sizeof(int), offset(preferred_button),
     XtRImmediate, (XtPointer)0},
    {XtNhighlightPixel, XtCHighlightPixel, XtRPixel, sizeof(Pixel), offset(highlight_pixel),
     XtRImmediate, (XtPointer)0},
    {XtNreverseScrolling, XtCReverseScrolling, XtRBoolean, sizeof(Boolean),
     offset(reverse_scrolling), XtRImmediate, (XtPointer)False},
    /* The layout widget's own, with this widget's defaults. */
    {XtNlayout, XtCLayout, XtRLayout, sizeof(LayoutPtr), aaa_offset(layout), XtRImmediate,
     (XtPointer) nullptr},
    {XtNresizeWidth, XtCBoolean, XtRBoolean, sizeof(Boolean), aaa_offset(resize_width),
     XtRImmediate, (XtPointer)True},
    {XtNresizeHeight, XtCBoolean, XtRBoolean, sizeof(Boolean), aaa_offset(resize_height),
     XtRImmediate, (XtPointer)False},
};
#undef offset
#undef aaa_offset

/* Actions */
static XtActionsRec file_selectionActionsTable[] = {
    {(String) "FS_textfieldFocusAction", FS_textfieldFocusAction},
    {(String) "FS_textfieldBackSpaceAction", FS_textfieldBackSpaceAction},
    {(String) "FS_textfieldDeleteAction", FS_textfieldDeleteAction},
    {(String) "FS_preferButton", FS_preferButtonAction},
    {(String) "List", FS_listAction},
};

/* Translations of the text fields and of the lists; the file list chooses
 * after the drag has started, so that a drag never chooses. */
static const char textfield_translations[] =
    "#override\n"
    "<Key>Down: no-op()\n"
    "<Key>Up: no-op()\n"
    "<Key>Linefeed: no-op()\n"
    "Ctrl<Key>J: no-op()\n"
    "Ctrl<Key>M: no-op()\n"
    "Ctrl<Key>N: no-op()\n"
    "Ctrl<Key>O: no-op()\n"
    "Ctrl<Key>P: no-op()\n"
    "Ctrl<Key>R: no-op()\n"
    "Ctrl<Key>S: no-op()\n"
    "Ctrl<Key>V: no-op()\n"
    "Ctrl<Key>Z: no-op()\n"
    "Meta<Key>V: no-op()\n"
    "Meta<Key>Z: no-op()\n"
    "<Key>Return: no-op()\n"
    "<Key>BackSpace: FS_textfieldBackSpaceAction()\n"
    "<Key>Delete: FS_textfieldDeleteAction()\n"
    "<Key>Right: forward-character()\n"
    "<Key>Left: backward-character()\n"
    "<Key>Tab: FS_preferButton(next)\n"
    "<Btn1Down>: FS_textfieldFocusAction() select-start()\n"
    "<Btn3Down>: FS_textfieldFocusAction() extend-start()";

// The order of steps on release matters. "notify" and "page" test fs_drag.scrolling, so they must
// run before "scrolloff" ends the drag; otherwise letting go after a drag would also choose or
// page. "reset" comes before "highlight" because highlighting is refused while an entry is
// selected. The macro's parameter supplies the steps for pressing button 1, the one place where
// the tables differ.
#define LIST_TRANSLATIONS(btn1down)                                   \
  "#replace\n"                                                        \
  "<EnterWindow>: List(highlight)\n"                                  \
  "<LeaveWindow>: List(unhighlight)\n"                                \
  "~Button2 <Btn1Down>: " btn1down "\n"                               \
  "~Button2 <Btn1Motion>: List(scroll)\n"                             \
  "~Button2 <Btn1Up>: List(reset) List(notify) List(scrolloff) List(highlight)\n" \
  "~Button1 <Btn2Down>: List(scrollon)\n"                             \
  "<Btn2Motion>: List(scroll,0,2.0)\n"                                \
  "~Button1 <Btn2Up>: List(page) List(scrolloff) List(highlight)\n"   \
  "~Button1 <Btn3Down>: List(scrollon)\n"                             \
  "<Btn3Motion>: List(scroll,0,2.0)\n"                                \
  "~Button1 <Btn3Up>: List(page) List(scrolloff) List(highlight)\n"   \
  "~Button1 ~Button2 ~Button3 <Btn4Down>: List(up,3) List(highlight)\n" \
  "~Button1 ~Button2 ~Button3 <Btn5Down>: List(down,3) List(highlight)\n" \
  "<MotionNotify>: List(highlight)"

// The directory lists mark the entry first and start the drag second.
static const char dirlist_translations[] = LIST_TRANSLATIONS("List(set) List(scrollon)");
static const char filelist_translations[] = LIST_TRANSLATIONS("List(scrollon) List(set)");

/* Parsed once, at class initialisation. */
static XtTranslations textfield_table, dirlist_table, filelist_table;

/* One drag at a time: there is one pointer. */
static FSDragState fs_drag;

// The XtInherit entries take resizing, geometry management and child handling from the layout
// widget, so this class places no children by itself. Initialize, set_values and destroy are
// chained by Xt and handle just this widget's own part.
FileSelectionClassRec file_selectionClassRec = {
    {
        /* core_class */
        (WidgetClass)&aaaClassRec,             /* superclass */
        "FileSelection",                       /* class_name */
        sizeof(FileSelectionRec),              /* widget_size */
        FileSelectionClassInitialize,          /* class_initialize */
        nullptr,                               /* class_part_initialize */
        False,                                 /* class_inited */
        FileSelectionInitialize,               /* initialize */
        nullptr,                               /* initialize_hook */
        FileSelectionRealize,                  /* realize */
        file_selectionActionsTable,            /* actions */
        XtNumber(file_selectionActionsTable),  /* num_actions */
        resources,                             /* resources */
        XtNumber(resources),                   /* num_resources */
        NULLQUARK,                             /* xrm_class */
        True,                                  /* compress_motion */
        True,                                  /* compress_exposure */
        True,                                  /* compress_enterleave */
        False,                                 /* visible_interest */
        FileSelectionDestroy,                  /* destroy */
        XtInheritResize,                       /* resize */
        nullptr,                               /* expose */
        FileSelectionSetValues,                /* set_values */
        nullptr,                               /* set_values_hook */
        XtInheritSetValuesAlmost,              /* set_values_almost */
        nullptr,                               /* get_values_hook */
        nullptr,                               /* accept_focus */
        XtVersion,                             /* version */
        nullptr,                               /* callback_private */
        nullptr,                               /* tm_table */
        XtInheritQueryGeometry,                /* query_geometry */
        XtInheritDisplayAccelerator,           /* display_accelerator */
        nullptr,                               /* extension */
    },
    {
        /* composite_class */
        XtInheritGeometryManager, /* geometry_manager */
        XtInheritChangeManaged,   /* change_managed */
        XtInheritInsertChild,     /* insert_child */
        XtInheritDeleteChild,     /* delete_child */
        nullptr,                  /* extension */
    },
    {
        /* constraint_class */
        nullptr,                   /* subresources: the layout widget's */
        0,                         /* subresource_count */
        sizeof(AaaConstraintsRec), /* constraint_size: not inherited by Xt */
        nullptr,                   /* initialize */
        nullptr,                   /* destroy */
        nullptr,                   /* set_values */
        nullptr,                   /* extension */
    },
    {
        /* aaa_class */
        nullptr, /* extension */
    },
    {
        /* file_selection_class */
        nullptr, /* extension */
    },
};

WidgetClass file_selectionWidgetClass = (WidgetClass)&file_selectionClassRec;

/* ---------------------------------------------------------------- */
/* Small helpers                                                    */
/* ---------------------------------------------------------------- */

#define FSPART(w) (&((FileSelectionWidget)(w))->file_selection)

// A null string stays null, so an unset resource can still be told from an empty one.
static String CopyString(String s) { return s ? XtNewString(s) : nullptr; }

/* Frees a string the widget owns. */
static void FreeString(String s) { XtFree((char *)s); }

// The result belongs to the text widget: it must not be freed, and callers that go on to change
// the field copy it first. A null value comes back as "", which lets callers test text[0]
// directly.
static String GetText(Widget text)
{
  String s = nullptr;
  XtVaGetValues(text, XtNstring, &s, nullptr);
  return s ? s : (String) "";
}

/* Puts s into a text field with the insertion point at its end. */
static void SetText(Widget text, const char *s)
{
  // Null clears the field; a null filter resource reaches this from SetValues.
  if (!s) s = "";
  XtVaSetValues(text, XtNstring, s, nullptr);
  XawTextSetInsertionPoint(text, (XawTextPosition)strlen(s));
}

/* Back to the application's directory.  The descriptor finds it even
 * when its name has become too long or a component has been renamed. */
static void RestoreAppDir(FileSelectionWidget fs)
{
  // The descriptor is tried first and the name is the fallback. If neither works the process stays
  // in the directory it is in.
  FileSelectionPart *p = FSPART(fs);
  if (p->app_dir_fd >= 0 && fchdir(p->app_dir_fd) == 0) return;
  if (p->app_dir && p->app_dir[0] && chdir(p->app_dir) != 0) {
    /* Nothing else to go back to. */
  }
}

/* The working directory with a separator at its end, when it fits a path
 * buffer; false otherwise (too long, or unreadable). */
static bool ReadWorkingDir(char *dst)
{
  // With a null buffer getcwd allocates as much as the path needs, so an overlong directory is
  // measured here instead of failing in a fixed buffer. The memory comes from malloc and is
  // released with free, not XtFree.
  char *cwd = getcwd(nullptr, 0);
  if (!cwd) return false;
  // At the limit the path has FS_PATH_BUFSIZE - 3 characters; the separator makes it
  // FS_PATH_BUFSIZE - 2, and with the terminator it takes FS_PATH_BUFSIZE - 1 bytes, one less than
  // the buffer holds.
  bool fits = strlen(cwd) <= FS_PATH_BUFSIZE - 3; /* room for the separator */
  if (fits) {
    savestrcpy(dst, cwd);
    appendDirEndSeparator(dst);
  }
  free(cwd);
  return fits;
}

// Buttons are numbered from 1, and bit n - 1 of internal_buttons says whether button n exists:
// button 3 is tested with 1 << 2, which is 4. Any other number gives null, so this doubles as the
// range check for its callers.
static Widget ButtonOf(FileSelectionWidget fs, int n)
{
  FileSelectionPart *p = FSPART(fs);
  if (n < 1 || n > 4 || !(p->internal_buttons & (1 << (n - 1)))) return nullptr;
  Widget b[] = {p->button1FS, p->button2FS, p->button3FS, p->button4FS};
  return b[n - 1];
}

// Does no range check: n must be 1 to 4, or the index leaves the array. Callers establish that
// first, directly or through a successful ButtonOf.
static Widget *ButtonSlot(FileSelectionWidget fs, int n)
{
  FileSelectionPart *p = FSPART(fs);
  Widget *b[] = {&p->button1FS, &p->button2FS, &p->button3FS, &p->button4FS};
  return b[n - 1];
}

// Stores the widget and sets its bit together, since ButtonOf looks at the bit before it reads the
// slot. The caller makes sure that n is in range and not taken, as an earlier widget in the slot
// would be lost from view.
static Widget MakeButton(FileSelectionWidget fs, int n)
{
  char name[16];
  snprintf(name, sizeof name, "button%d", n);
  Widget b = XtCreateManagedWidget(name, buttonWidgetClass, (Widget)fs, nullptr, 0);
  *ButtonSlot(fs, n) = b;
  FSPART(fs)->internal_buttons |= 1 << (n - 1);
  return b;
}

/* The file selection widget an action or callback runs for, when w sits
 * where the widget puts it: up `levels` parents.  Null otherwise, so that
 * translations bound to other widgets do nothing. */
static FileSelectionWidget FileSelectionAbove(Widget w, int levels)
{
  // A text field or a clip sits two levels below the widget, inside a frame, and a scrollbar one
  // level below. The loop stops at a null parent, so too short a chain also ends in null.
  for (int i = 0; i < levels && w; i++) w = XtParent(w);
  if (!w || !XtIsSubclass(w, file_selectionWidgetClass)) return nullptr;
  return (FileSelectionWidget)w;
}

/* ---------------------------------------------------------------- */
/* Lists                                                            */
/* ---------------------------------------------------------------- */

static void changeList(Widget list, const FSDir *d)
{
  // FSListText hands over two allocated strings that describe the same entries, so label and marks
  // are set in one call and then freed here.
  char *label, *marks;
  FSListText(d, &label, &marks);
  XtVaSetValues(list, XtNlabel, label, XtNvlist, marks, nullptr);
  XtFree(label);
  XtFree(marks);
}

static void changeLists(FileSelectionWidget fs)
{
  // Callers bring the three FSDir records up to date first; the lists show whatever these hold at
  // the moment of the call.
  FileSelectionPart *p = FSPART(fs);
  changeList(p->toplistFS, &p->topdir);
  changeList(p->curlistFS, &p->curdir);
  changeList(p->sublistFS, &p->subdir);
}

/* A one-line notice in the file list; its line is no file, so choosing
 * it does nothing (the file list's contents are empty). */
static void SetIncompleteDirectoryView(FileSelectionWidget fs, const char *message)
{
  FileSelectionPart *p = FSPART(fs);
  size_t n = strlen(message);
  // Two bytes more than the message, for the newline and the terminator: "<path too long>" has 15
  // characters, so 17 bytes are allocated, with the newline at index 15 and the terminator at 16.
  char *label = XtMalloc((Cardinal)(n + 2));
  memcpy(label, message, n);
  label[n] = '\n';
  label[n + 1] = '\0';
  XtVaSetValues(p->curlistFS, XtNlabel, label, XtNvlist, " ", nullptr);
  XtFree(label);
  // The failing branches of SetDirectoryView return straight after showing their notice, so this
  // call is what brings them back from a directory they may have entered.
  RestoreAppDir(fs);
}

/* A failed scan: the other lists keep the previous directory, the file
 * list shows why. */
static void ShowFailure(FileSelectionWidget fs, const char *message)
{
  FileSelectionPart *p = FSPART(fs);
  // Emptying the entries makes CurDirSelectionProc reject a click on the notice, as no index is
  // then within range.
  FSDirClear(&p->curdir);
  // Must come before the notice: changeLists rewrites the file list too and would wipe the message
  // out.
  changeLists(fs);
  SetIncompleteDirectoryView(fs, message);
}

static Widget MakeTextField(FileSelectionWidget fs, const char *frame_name,
                            const char *text_name, const char *text, Widget *frame)
{
  *frame = XtCreateManagedWidget(frame_name, frameWidgetClass, (Widget)fs, nullptr, 0);
  // The eight settings below fill this array completely; another one needs a larger array.
  Arg args[8];
  Cardinal n = 0;
  XtSetArg(args[n], XtNdisplayCaret, False); n++;
  // The text widget then works on its own copy of the string, so the widget's path and filter
  // strings can be freed while the field exists.
  XtSetArg(args[n], XtNuseStringInPlace, False); n++;
  XtSetArg(args[n], XtNstring, text ? text : ""); n++;
  XtSetArg(args[n], XtNeditType, XawtextEdit); n++;
  XtSetArg(args[n], XtNscrollHorizontal, XawtextScrollNever); n++;
  XtSetArg(args[n], XtNscrollVertical, XawtextScrollNever); n++;
  XtSetArg(args[n], XtNtype, XawAsciiString); n++;
  XtSetArg(args[n], XtNresize, XawtextResizeWidth); n++;
  Widget t = XtCreateManagedWidget(text_name, asciiTextWidgetClass, *frame, args, n);
  // Overriding replaces the bindings named in the table and keeps the text widget's others, such
  // as those that insert characters.
  XtOverrideTranslations(t, textfield_table);
  return t;
}

/* Frame, clip, layout widget and list "<prefix>frame" ... "list", with a
 * scrollbar "<prefix>scroll" before them when scroll is not null. */
static void MakeList(FileSelectionWidget fs, const char *prefix, XtTranslations table,
                     Boolean frame_resizes, Widget *scroll, Widget *frame, Widget *clip,
                     Widget *aaa, Widget *list)
{
  // The names built here are more than resource names: cb_scroll reads the first and the fourth
  // character to learn which list and which kind of widget called it. A new prefix has to keep
  // three letters and be handled there.
  char name[32];
  Widget self = (Widget)fs;
  if (scroll) {
    snprintf(name, sizeof name, "%sscroll", prefix);
    *scroll = XtCreateManagedWidget(name, scrollbarWidgetClass, self, nullptr, 0);
    // The small integers are the closure codes that cb_scroll switches on.
    XtAddCallback(*scroll, XtNscrollProc, cb_scroll, (XtPointer)1);
    XtAddCallback(*scroll, XtNjumpProc, cb_scroll, (XtPointer)2);
  }
  Arg args[5];
  Cardinal n = 0;
  snprintf(name, sizeof name, "%sframe", prefix);
  if (!frame_resizes) {
    XtSetArg(args[n], XtNresize, False); n++;
  }
  *frame = XtCreateManagedWidget(name, frameWidgetClass, self, args, n);
  snprintf(name, sizeof name, "%sclip", prefix);
  *clip = XtCreateManagedWidget(name, clipWidgetClass, *frame, nullptr, 0);
  // The clip reports when its visible part may have changed, for instance after a resize, and the
  // thumb is then recomputed. The callback is attached before the list exists; cb_scroll returns
  // early for a clip that has no window yet.
  if (scroll) XtAddCallback(*clip, XtNreportCallback, cb_scroll, (XtPointer)3);
  snprintf(name, sizeof name, "%saaa", prefix);
  *aaa = XtCreateManagedWidget(name, aaaWidgetClass, *clip, nullptr, 0);
  // The array is used a second time, and the five settings below fill it exactly.
  n = 0;
  XtSetArg(args[n], XtNlabel, ""); n++;
  XtSetArg(args[n], XtNvlist, ""); n++;
  XtSetArg(args[n], XtNallowMarks, False); n++;
  XtSetArg(args[n], XtNjustify, XtJustifyLeft); n++;
  XtSetArg(args[n], XtNtranslations, table); n++;
  *list = XtCreateManagedWidget("list", vlistWidgetClass, *aaa, args, n);
  // Passing the scrollbar itself as closure spares cb_listScrolled the search for it.
  if (scroll) XtAddCallback(*list, XtNreportCallback, cb_listScrolled, (XtPointer)*scroll);
}

/* ---------------------------------------------------------------- */
/* Class methods                                                    */
/* ---------------------------------------------------------------- */

static void FileSelectionClassInitialize() noexcept
{
  // Registers what the Athena widgets need, before this class creates any of them or parses its
  // translations.
  XawInitializeWidgetSet();
  textfield_table = XtParseTranslationTable(textfield_translations);
  dirlist_table = XtParseTranslationTable(dirlist_translations);
  filelist_table = XtParseTranslationTable(filelist_translations);
}

// The order matters: the application's directory is recorded before any scan can change it, the
// strings are copied before the menus and fields use them, and the buttons and both text fields
// exist before accelerators are installed. No directory is read here; the lists stay empty until a
// scan.
static void FileSelectionInitialize(Widget, Widget w, ArgList, Cardinal *) noexcept
{
  FileSelectionWidget fs = (FileSelectionWidget)w;
  FileSelectionPart *p = FSPART(w);

  char *cwd = getcwd(nullptr, 0);
  // If the directory cannot be read the name becomes "", which RestoreAppDir and SetDirectoryView
  // both treat as unknown.
  p->app_dir = XtNewString(cwd ? cwd : "");
  free(cwd);
  // O_PATH needs no read permission on the directory and is enough for fchdir. O_CLOEXEC keeps
  // programs started by the application from inheriting the descriptor. On failure the value is -1
  // and RestoreAppDir falls back on the name.
  p->app_dir_fd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);

  /* Keep copies: the caller's strings need not outlive the call. */
  p->path = CopyString(p->path);
  p->tmp_dir = CopyString(p->tmp_dir);
  p->filter = CopyString(p->filter);
  p->filters = CopyString(p->filters);
  p->dirs = CopyString(p->dirs);

  p->rescanbuttonFS = XtCreateManagedWidget("rescan", buttonWidgetClass, w, nullptr, 0);
  XtAddCallback(p->rescanbuttonFS, XtNcallback, cb_rescan, (XtPointer)fs);
  p->filtersbuttonFS = XtCreateManagedWidget("filters", mbuttonWidgetClass, w, nullptr, 0);
  p->filtersmenuFS = BuildMenu(fs, p->filtersbuttonFS, p->filters, "None", cb_filters);
  p->dirsbuttonFS = XtCreateManagedWidget("dirs", mbuttonWidgetClass, w, nullptr, 0);
  p->dirsmenuFS = BuildMenu(fs, p->dirsbuttonFS, p->dirs, "Home\nTmp", cb_dirs);

  // Must be cleared before the first MakeButton, which only adds bits.
  p->internal_buttons = 0;
  p->button1FS = p->button2FS = p->button3FS = p->button4FS = nullptr;
  // A count outside 1 to 4 means no buttons at all, not the nearest allowed number: 5 gives 0.
  int nbuttons = (p->buttons >= 1 && p->buttons <= 4) ? p->buttons : 0;
  for (int i = 1; i <= nbuttons; i++) MakeButton(fs, i);

  // Just a null path selects the application's directory for the field; an empty one leaves the
  // field empty, and the first scan then finds a directory by itself.
  p->pathFS = MakeTextField(fs, "pathframe", "pathtext", p->path ? p->path : p->app_dir,
                            &p->pathframeFS);
  p->filterFS = MakeTextField(fs, "filterframe", "filtertext", p->filter, &p->filterframeFS);
  // Lets keys typed in either text field trigger the buttons that have accelerators, although the
  // keyboard focus is in the field.
  for (int i = 1; i <= nbuttons; i++) {
    XtInstallAccelerators(p->pathFS, ButtonOf(fs, i));
    XtInstallAccelerators(p->filterFS, ButtonOf(fs, i));
  }
  // Needs both text fields, as it installs accelerators on them. A number without a button is left
  // in preferred_button but has no effect while the button is missing.
  SetPreferredButton(fs, p->preferred_button, True);

  // The list of path components has no scrollbar, so its clip and list get no scroll callbacks
  // either.
  MakeList(fs, "top", dirlist_table, True, nullptr, &p->topframeFS, &p->topclipFS,
           &p->topaaaFS, &p->toplistFS);
  MakeList(fs, "sub", dirlist_table, True, &p->subscrollFS, &p->subframeFS, &p->subclipFS,
           &p->subaaaFS, &p->sublistFS);
  /* A long file list must not make its frame ask for more room. */
  MakeList(fs, "cur", filelist_table, False, &p->curscrollFS, &p->curframeFS, &p->curclipFS,
           &p->curaaaFS, &p->curlistFS);

  // Starting capacities. The scan receives the addresses of these fields together with the lists,
  // so that it can record a larger capacity.
  p->topdir_alloc = 20;
  p->curdir_alloc = 100;
  p->subdir_alloc = 20;
  FSDirInit(&p->topdir, p->topdir_alloc);
  FSDirInit(&p->curdir, p->curdir_alloc);
  FSDirInit(&p->subdir, p->subdir_alloc);
  p->current_dir[0] = p->current_file[0] = p->current_path[0] = '\0';
  // Holds the last result of XawFileSelectionGetPath, which frees it on the next call; it
  // therefore has to be allocated memory even when empty.
  p->path_field_value = XtNewString("");
  // Null means that no field has the focus yet, so the first focus call has no earlier field to
  // restore.
  p->old_textfieldFS = nullptr;
  // Zero means that no click timer is running; any other value is the id of a pending one.
  p->multiclick = 0;
  p->old_highlight_pixel = 0;

  Cardinal zero = 0;
  // The second call takes the caret and highlight away from the path field again, which leaves the
  // filter field active until Realize gives the focus back to the path.
  FS_textfieldFocusAction(p->pathFS, nullptr, nullptr, &zero);
  FS_textfieldFocusAction(p->filterFS, nullptr, nullptr, &zero);
}

static void FileSelectionRealize(Widget w, XtValueMask *mask, XSetWindowAttributes *attrs) noexcept
{
  (*file_selectionClassRec.core_class.superclass->core_class.realize)(w, mask, attrs);
  // Shows the contents of the three records, which are empty unless a scan has already been made.
  changeLists((FileSelectionWidget)w);
  // The action ignores its event and parameters, so it can be called directly with nulls.
  Cardinal zero = 0;
  FS_textfieldFocusAction(FSPART(w)->pathFS, nullptr, nullptr, &zero);
}

static Boolean FileSelectionSetValues(Widget current, Widget, Widget w, ArgList,
                                      Cardinal *) noexcept
{
  FileSelectionWidget fs = (FileSelectionWidget)w;
  FileSelectionPart *o = FSPART(current);
  FileSelectionPart *p = FSPART(w);

  if (p->path != o->path) {
    // The new string is copied before the old one is released, and the copy replaces the caller's
    // pointer in the new record.
    p->path = CopyString(p->path);
    FreeString(o->path);
    // Changes the text of the field without scanning: the lists keep the directory shown until the
    // next scan. The same holds for the filter below.
    SetText(p->pathFS, p->path ? p->path : p->app_dir);
  }
  if (p->tmp_dir != o->tmp_dir) {
    p->tmp_dir = CopyString(p->tmp_dir);
    FreeString(o->tmp_dir);
  }
  if (p->filter != o->filter) {
    p->filter = CopyString(p->filter);
    FreeString(o->filter);
    SetText(p->filterFS, p->filter);
  }
  if (p->preferred_button != o->preferred_button) {
    // At this point the record already holds the new number. Going from 1 to 3, the first call
    // resets button 1 and leaves preferred_button at 3, because it clears the number just when it
    // equals the button turned off; the second call then highlights button 3.
    SetPreferredButton(fs, o->preferred_button, False);
    SetPreferredButton(fs, p->preferred_button, True);
  }
  if (p->filters != o->filters) {
    p->filters = CopyString(p->filters);
    FreeString(o->filters);
    // The popup shell is rebuilt as a whole, because its entries are created from the description
    // once and not updated afterwards.
    XtDestroyWidget(p->filtersmenuFS);
    p->filtersmenuFS = BuildMenu(fs, p->filtersbuttonFS, p->filters, "None", cb_filters);
  }
  if (p->dirs != o->dirs) {
    p->dirs = CopyString(p->dirs);
    FreeString(o->dirs);
    XtDestroyWidget(p->dirsmenuFS);
    p->dirsmenuFS = BuildMenu(fs, p->dirsbuttonFS, p->dirs, "Home\nTmp", cb_dirs);
  }
  // The widget draws nothing of its own that depends on these resources; the children redraw
  // themselves when their values are set.
  return False;
}

static void FileSelectionDestroy(Widget w) noexcept
{
  // Releases just what this widget allocated or opened. The child widgets are destroyed by Xt.
  FileSelectionPart *p = FSPART(w);
  FSDirFree(&p->topdir);
  FSDirFree(&p->subdir);
  FSDirFree(&p->curdir);
  FreeString(p->path_field_value);
  FreeString(p->app_dir);
  if (p->app_dir_fd >= 0) close(p->app_dir_fd);
  FreeString(p->path);
  FreeString(p->tmp_dir);
  FreeString(p->filter);
  FreeString(p->filters);
  FreeString(p->dirs);
  // A timer left running would call MultiClickExpired with a pointer to the freed widget.
  if (p->multiclick) XtRemoveTimeOut(p->multiclick);
  p->multiclick = 0;
}

/* ---------------------------------------------------------------- */
/* Menus                                                            */
/* ---------------------------------------------------------------- */

static Widget BuildMenu(FileSelectionWidget fs, Widget button, String description,
                        const char *default_description, XtCallbackProc proc)
{
  // The shell is made a child of the menu button and not of the file selection, so the layout does
  // not treat it as something to place.
  Widget menu = XtCreatePopupShell("menu", simpleMenuWidgetClass, button, nullptr, 0);
  char *text = FSNormalizeMenu(description);
  if (!text[0]) {
    XtFree(text);
    text = XtNewString(default_description);
  }
  // Cuts the text in place at each newline. With "A\n\nB" the first pass makes entry A, the second
  // finds an empty line and makes nothing, the third makes B and ends the loop because no newline
  // is left.
  for (char *line = text; line && *line;) {
    char *nl = strchr(line, '\n');
    if (nl) *nl = '\0';
    if (*line) {
      // The line serves as the widget name, which a menu entry also shows as its label when none
      // is set; EntryLabel reads it back from there.
      Widget entry = XtCreateManagedWidget(line, smeBSBObjectClass, menu, nullptr, 0);
      XtAddCallback(entry, XtNcallback, proc, (XtPointer)fs);
    }
    line = nl ? nl + 1 : nullptr;
  }
  XtFree(text);
  return menu;
}

// The string still belongs to the entry, so it is valid only as long as the entry's menu is.
static String EntryLabel(Widget entry)
{
  String label = nullptr;
  XtVaGetValues(entry, XtNlabel, &label, nullptr);
  return label ? label : (String) "";
}

static void cb_filters(Widget w, XtPointer closure, XtPointer) noexcept
{
  FileSelectionWidget fs = (FileSelectionWidget)closure;
  String label = EntryLabel(w);
  // The entry "None" stands for an empty filter and is not used as a pattern. The field must be
  // set before the scan, which reads its patterns from there.
  SetText(FSPART(fs)->filterFS, strcmp(label, "None") == 0 ? "" : label);
  SetDirectoryView(fs, nullptr);
}

static void cb_dirs(Widget w, XtPointer closure, XtPointer) noexcept
{
  FileSelectionWidget fs = (FileSelectionWidget)closure;
  FileSelectionPart *p = FSPART(fs);
  String label = EntryLabel(w);
  const char *dir = label;
  if (strcmp(label, "Home") == 0)
    dir = getenv("HOME");
  else if (strcmp(label, "Tmp") == 0)
    dir = p->tmp_dir ? p->tmp_dir : getenv("HOME");
  /* The label may go with a menu rebuilt meanwhile; scan from a copy. */
  char *copy = dir ? XtNewString(dir) : nullptr;
  // With HOME unset, copy is null and this becomes a plain rescan of the path field. XtFree
  // accepts the null too.
  SetDirectoryView(fs, copy);
  XtFree(copy);
  ClipWidgetSetCoordinates(p->curclipFS, 0, 0);
}

// Passing no path means that the text in the path field is used, so Rescan also opens a path the
// user has just typed.
static void cb_rescan(Widget, XtPointer closure, XtPointer) noexcept
{
  SetDirectoryView((FileSelectionWidget)closure, nullptr);
}

/* ---------------------------------------------------------------- */
/* The directory scan                                               */
/* ---------------------------------------------------------------- */

static void SetDirectoryView(FileSelectionWidget fs, const char *newpath)
{
  // Works in stages: enter the directory, ask the system for its full name, store that, read the
  // entries, update the lists and go back. Once it has begun to move about, each way out has to
  // pass through RestoreAppDir, directly or by way of ShowFailure, or the application would be
  // left in another directory.
  FileSelectionPart *p = FSPART(fs);

  /* A relative path is read relative to the directory shown. */
  if (p->current_dir[0] && chdir(p->current_dir) != 0) {
    /* Then it is read relative to the application's directory. */
  }
  // The given path goes through the text field, so that chosen and typed paths take the same route
  // from here on.
  if (newpath) SetText(p->pathFS, newpath);

  const char *text = GetText(p->pathFS);
  // An empty field means the directory shown, or the application's directory before the first
  // successful scan.
  if (!text[0]) text = p->current_dir[0] ? p->current_dir : p->app_dir;
  if (!text[0]) {
    RestoreAppDir(fs);
    return;
  }
  char buf[FS_PATH_BUFSIZE];
  // The text is copied because it belongs to the field, and because the tilde is expanded in
  // place, which may make it outgrow the buffer.
  if (!savestrcpy(buf, text) || !translateTildeInPath(buf)) {
    ShowFailure(fs, MSG_TOO_LONG);
    return;
  }

  // The whole path is tried as a directory first. If /tmp/a.txt cannot be entered it is split,
  // /tmp/ is entered and a.txt is kept as the file name. For a path that is itself a directory,
  // file stays empty.
  bool entered = false;
  char file[FS_PATH_BUFSIZE] = "";
  if (chdir(buf) == 0) {
    entered = true;
  } else {
    char dir[FS_PATH_BUFSIZE];
    SplitPath(buf, dir, file);
    appendDirEndSeparator(dir);
    entered = chdir(dir) == 0;
  }

  char newdir[FS_PATH_BUFSIZE], newpathbuf[FS_PATH_BUFSIZE];
  // Asking for the working directory turns a relative path, or one with "..", into an absolute
  // one. If nothing could be entered, this is the directory the process was in before the attempt.
  if (!ReadWorkingDir(newdir)) {
    ShowFailure(fs, entered ? MSG_TOO_LONG : MSG_CANNOT_ENTER);
    return;
  }
  // When nothing was entered the previous file name is kept and combined with the directory the
  // process is still in.
  const char *newfile = entered ? file : p->current_file;
  if (!CombineToPath(newpathbuf, newdir, newfile)) {
    ShowFailure(fs, MSG_TOO_LONG);
    return;
  }
  // The three strings change together and not before the combined path is known to fit, so the
  // earlier failures leave them as they were.
  strcpy(p->current_dir, newdir);
  if (entered) strcpy(p->current_file, file);
  strcpy(p->current_path, newpathbuf);

  FSDirClear(&p->curdir);
  // "." is the directory just entered, so this must happen before RestoreAppDir.
  DIR *dir = entered ? opendir(".") : nullptr;
  if (!dir) {
    // Entering a directory and listing it need different permissions, so a directory may be
    // entered and still not be readable; the message tells the two cases apart.
    ShowFailure(fs, entered ? MSG_CANNOT_READ : MSG_CANNOT_ENTER);
    return;
  }

  // Cleared this late so that the failures above leave both lists with their previous entries.
  FSDirClear(&p->topdir);
  FSDirClear(&p->subdir);
  // Replaces what was typed by the full path, so the field agrees with the lists even after a
  // relative path or a tilde.
  SetText(p->pathFS, p->current_path);

  char *patterns = FSPatternList(GetText(p->filterFS));
  // An empty pattern list is handed on as null instead of an empty array.
  if (!patterns[0]) {
    XtFree(patterns);
    patterns = nullptr;
  }
  // Runs while the process is still in the directory being read, with subdirectories collected in
  // subdir and the file list's entries in curdir.
  FSReadDirectory(dir, patterns, &p->subdir, &p->subdir_alloc, &p->curdir, &p->curdir_alloc);
  XtFree(patterns);
  closedir(dir);

  // Entry 0 stands for the root and the names of the path follow in order; TopDirSelectionProc
  // relies on that when it joins them again.
  FSPathComponents(p->current_dir, &p->topdir, &p->topdir_alloc);
  changeLists(fs);
  RestoreAppDir(fs);
}

/* ---------------------------------------------------------------- */
/* Choosing entries                                                 */
/* ---------------------------------------------------------------- */

static int EntryIndex(XtPointer call_data) { return (int)(long)call_data; }

/* Scans path as a directory chosen from a list: from the top of the lists
 * and the left edge of the file list. */
static void OpenChosenDirectory(FileSelectionWidget fs, const char *path)
{
  FileSelectionPart *p = FSPART(fs);
  // Both lists go back to their first entry before new contents arrive, since a position in the
  // old directory means nothing in the new one.
  VlistSetFirstVisible(p->curlistFS, 0);
  VlistSetFirstVisible(p->sublistFS, 0);
  SetDirectoryView(fs, path);
  ClipWidgetSetCoordinates(p->curclipFS, 0, 0);
}

static void TopDirSelectionProc(Widget, XtPointer closure, XtPointer call_data)
{
  FileSelectionWidget fs = (FileSelectionWidget)closure;
  FileSelectionPart *p = FSPART(fs);
  int i = EntryIndex(call_data);
  if (i < 0 || i >= p->topdir.num_of_entries) return;
  char path[FS_PATH_BUFSIZE] = "/";
  bool fits = true;
  // Entry 0 is the root, already present as the initial "/", so joining starts at 1. For a path of
  // usr and lib, choosing entry 2 gives "/usr/lib/". After one failed append the remaining ones
  // are skipped and fits stays false.
  for (int k = 1; k <= i; k++)
    fits = fits && savestrcat(path, p->topdir.entry[k]) && savestrcat(path, "/");
  if (!fits) {
    ShowFailure(fs, MSG_TOO_LONG);
    return;
  }
  OpenChosenDirectory(fs, path);
}

static void SubDirSelectionProc(Widget, XtPointer closure, XtPointer call_data)
{
  FileSelectionWidget fs = (FileSelectionWidget)closure;
  FileSelectionPart *p = FSPART(fs);
  int i = EntryIndex(call_data);
  if (i < 0 || i >= p->subdir.num_of_entries) return;
  // The name lies in subdir, which the scan clears, so the full path is built in a local buffer
  // before the scan starts.
  const char *name = p->subdir.entry[i];
  char path[FS_PATH_BUFSIZE];
  if (strcmp(name, "..") == 0) {
    // The parent is found by going there and asking for its name, not by cutting the string. If
    // the directory shown has vanished or the parent cannot be entered, the click is ignored and
    // the lists stay.
    bool up = chdir(p->current_dir) == 0 && chdir("..") == 0;
    bool fits = up && ReadWorkingDir(path);
    // Comes before the checks below so that each of their returns leaves the process in the
    // application's directory.
    RestoreAppDir(fs);
    if (!up) return;
    if (!fits) {
      ShowFailure(fs, MSG_TOO_LONG);
      return;
    }
  } else if (!CombineToPath(path, p->current_dir, name) || !savestrcat(path, "/")) {
    ShowFailure(fs, MSG_TOO_LONG);
    return;
  }
  OpenChosenDirectory(fs, path);
}

static void MultiClickExpired(XtPointer closure, XtIntervalId *) noexcept
{
  // Xt has already removed the timer that fired, so forgetting its id is enough; the next click
  // then counts as a first one.
  FSPART(closure)->multiclick = 0;
}

static void CurDirSelectionProc(Widget, XtPointer closure, XtPointer call_data)
{
  FileSelectionWidget fs = (FileSelectionWidget)closure;
  FileSelectionPart *p = FSPART(fs);
  int i = EntryIndex(call_data);
  // Covers the line of a notice, which is visible in the list but has no entry behind it.
  if (p->curdir.num_of_entries == 0 || i < 0 || i >= p->curdir.num_of_entries) return;
  const char *name = p->curdir.entry[i];
  // current_dir already ends in a separator, so the lengths simply add up. A sum of
  // FS_PATH_BUFSIZE - 2 takes FS_PATH_BUFSIZE - 1 bytes with the terminator, which is why the
  // result of CombineToPath below needs no test.
  if (strlen(p->current_dir) + strlen(name) > FS_PATH_BUFSIZE - 2) {
    /* Neither shortened nor activated: the button would act on a
     * path that names no chosen file. */
    SetText(p->pathFS, MSG_TOO_LONG);
    // Without this, the next click would count as the second half of a double click begun before
    // the overlong name.
    if (p->multiclick) XtRemoveTimeOut(p->multiclick);
    p->multiclick = 0;
    return;
  }
  char path[FS_PATH_BUFSIZE];
  CombineToPath(path, p->current_dir, name);
  // Shows the choice without scanning. It comes before the button callbacks, so a callback that
  // asks for the path gets the entry just clicked.
  SetText(p->pathFS, path);

  if (p->multiclick) {
    // The timer is removed and its id cleared before the callbacks run, as these may do anything,
    // including destroying the widget; nothing of the widget is used after them.
    XtRemoveTimeOut(p->multiclick);
    p->multiclick = 0;
    // Null when no button is preferred or the preferred one is gone; the double click then does no
    // more than show the path.
    Widget b = ButtonOf(fs, p->preferred_button);
    if (b) XtCallCallbacks(b, XtNcallback, (XtPointer)(long)i);
  } else {
    // A first click starts the timer, and a second one counts as a double click if it arrives
    // before the timer has cleared the id.
    p->multiclick = XtAppAddTimeOut(XtWidgetToApplicationContext((Widget)fs), DOUBLE_CLICK_MS,
                                    MultiClickExpired, (XtPointer)fs);
  }
}

/* ---------------------------------------------------------------- */
/* Buttons and focus                                                */
/* ---------------------------------------------------------------- */

static void SetPreferredButton(FileSelectionWidget fs, int n, Boolean on)
{
  FileSelectionPart *p = FSPART(fs);
  Widget b = ButtonOf(fs, n);
  if (!b) return;
  Cardinal zero = 0;
  // Turning a button on gives both fields its accelerators. Turning it off changes its look and
  // the recorded number, but leaves accelerators installed.
  if (on) {
    XtInstallAccelerators(p->pathFS, b);
    XtInstallAccelerators(p->filterFS, b);
    ButtonHighlight(b, nullptr, nullptr, &zero);
    p->preferred_button = n;
  } else {
    ButtonReset(b, nullptr, nullptr, &zero);
    // Cleared only when n is the recorded button, so turning off another one does not lose the
    // current preference.
    if (p->preferred_button == n) p->preferred_button = 0;
  }
}

static void FS_preferButtonAction(Widget w, XEvent *, String *params, Cardinal *num_params) noexcept
{
  if (!num_params || *num_params < 1 || strcmp(params[0], "next") != 0) return;
  while (w && XtClass(w) != file_selectionWidgetClass) w = XtParent(w);
  if (!w) return;
  FileSelectionWidget fs = (FileSelectionWidget)w;
  int cur = FSPART(fs)->preferred_button;
  // With 2 preferred, the loop tries 3, 4, 1 and at last 2 itself; with none preferred it starts
  // at 1. The first button that exists ends the search, and if that is the current one nothing
  // changes.
  int start = (cur >= 1 && cur <= 4) ? cur : 0;
  for (int k = 1; k <= 4; k++) {
    int n = (start + k - 1) % 4 + 1;
    if (!ButtonOf(fs, n)) continue;
    if (n != cur) {
      SetPreferredButton(fs, cur, False);
      SetPreferredButton(fs, n, True);
    }
    return;
  }
}

static void FS_textfieldFocusAction(Widget w, XEvent *, String *, Cardinal *) noexcept
{
  if (!XtIsSubclass(w, asciiTextWidgetClass)) return;
  FileSelectionWidget fs = FileSelectionAbove(w, 2);
  if (!fs) return;
  FileSelectionPart *p = FSPART(fs);
  // The action can be bound to other text widgets at the same depth; just the two fields of this
  // widget may take the focus here.
  if (w != p->pathFS && w != p->filterFS) return;

  Widget old = p->old_textfieldFS;
  if (old && old != w) {
    XtVaSetValues(old, XtNdisplayCaret, False, nullptr);
    if (p->highlight_pixel) XtVaSetValues(old, XtNbackground, p->old_highlight_pixel, nullptr);
  }
  // A second click in the active field must stop here. Going on would save the highlight colour as
  // the field's own background, and the true one could not be restored later.
  if (old == w) return;
  // Key events that arrive anywhere inside the file selection are redirected to this field.
  XtSetKeyboardFocus((Widget)fs, w);
  if (p->highlight_pixel) {
    // The field's own background is saved before it is overwritten; the next change of focus puts
    // it back.
    XtVaGetValues(w, XtNbackground, &p->old_highlight_pixel, nullptr);
    XtVaSetValues(w, XtNbackground, p->highlight_pixel, nullptr);
  }
  XtVaSetValues(w, XtNdisplayCaret, True, nullptr);
  p->old_textfieldFS = w;
}

static void DeleteOrKill(Widget w, XEvent *event, const char *action)
{
  if (!XtIsSubclass(w, asciiTextWidgetClass)) return;
  XawTextPosition begin = 0, end = 0;
  // Equal positions mean an empty selection, and then the single-character action named by the
  // caller is run.
  XawTextGetSelectionPos(w, &begin, &end);
  XtCallActionProc(w, begin == end ? action : "kill-selection", event, nullptr, 0);
}

static void FS_textfieldBackSpaceAction(Widget w, XEvent *event, String *, Cardinal *) noexcept
{
  DeleteOrKill(w, event, "delete-previous-character");
}

static void FS_textfieldDeleteAction(Widget w, XEvent *event, String *, Cardinal *) noexcept
{
  DeleteOrKill(w, event, "delete-next-character");
}

/* ---------------------------------------------------------------- */
/* Public functions                                                 */
/* ---------------------------------------------------------------- */

String XawFileSelectionGetPath(Widget w)
{
  FileSelectionPart *p = FSPART(w);
  const char *text = GetText(p->pathFS);
  char buf[FS_PATH_BUFSIZE];
  // The notice for an overlong path must not pass for a file name, so it gives "", as does a path
  // that does not fit. A tilde is expanded, but a relative path stays relative;
  // XawFileSelectionGetChosenPath completes it.
  bool ok = strcmp(text, MSG_TOO_LONG) != 0 && savestrcpy(buf, text) && translateTildeInPath(buf);
  // The previous result dies here, so a caller that needs it beyond the next call must copy it.
  FreeString(p->path_field_value);
  p->path_field_value = XtNewString(ok ? buf : "");
  return p->path_field_value;
}

// Points into the widget: not to be freed, and changed by the next scan. It is empty before the
// first scan and otherwise ends in a separator.
String XawFileSelectionGetDirectory(Widget w) { return FSPART(w)->current_dir; }

// The caller owns the result and frees it with XtFree. A relative path is completed with the
// directory shown: "a.txt" with "/tmp/" displayed gives "/tmp/a.txt". An empty path stays empty
// and is not turned into the directory.
char *XawFileSelectionGetChosenPath(Widget w) {
  std::string path = XawFileSelectionGetPath(w);
  const char *shown = FSPART(w)->current_dir;
  if (!path.empty() && path[0] != '/' && shown && *shown) {
    std::string dir = shown;
    if (dir.back() != '/') dir += '/';
    path = dir + path;
  }
  return XtNewString(path.c_str());
}

// Changes the text alone; the lists follow at the next XawFileSelectionScan.
void XawFileSelectionSetPath(Widget w, String path) { SetText(FSPART(w)->pathFS, path); }

void XawFileSelectionScan(Widget w, int) { SetDirectoryView((FileSelectionWidget)w, nullptr); }

void XawFileSelectionAddButton(Widget w, int n, XtCallbackProc proc, XtPointer closure)
{
  FileSelectionWidget fs = (FileSelectionWidget)w;
  // When button n already exists the call does nothing, and proc is not added to it either.
  if (n < 1 || n > 4 || ButtonOf(fs, n)) return;
  Widget b = MakeButton(fs, n);
  if (proc) XtAddCallback(b, XtNcallback, proc, closure);
}

void XawFileSelectionRemoveButton(Widget w, int n)
{
  FileSelectionWidget fs = (FileSelectionWidget)w;
  Widget b = ButtonOf(fs, n);
  if (!b) return;
  /* No room for it in the layout even before it is gone. */
  XtVaSetValues(b, XtNwidth, 0, XtNheight, 0, nullptr);
  // Xt may put off the actual destruction until the current event has been handled. Clearing the
  // slot and the bit right away makes ButtonOf return null from now on.
  XtDestroyWidget(b);
  *ButtonSlot(fs, n) = nullptr;
  FSPART(fs)->internal_buttons &= ~(1 << (n - 1));
}

void XawFileSelectionPreferButton(Widget w, int n)
{
  FileSelectionWidget fs = (FileSelectionWidget)w;
  // Each button other than n is reset. With n = 2 the pass over 2 records it, and the passes over
  // 3 and 4 leave it in place because they are not the recorded button. An n outside 1 to 4 leaves
  // none preferred.
  for (int i = 1; i <= 4; i++) SetPreferredButton(fs, i, i == n);
}

/* ---------------------------------------------------------------- */
/* The "List" action                                                */
/* ---------------------------------------------------------------- */

struct PointerAt {
  // False when there is no event or its type carries no pointer position; the other fields are
  // then 0 and mean nothing.
  bool ok;
  // x and y are relative to the event's window and serve to find the entry. Dragging and paging
  // use the root coordinates, which do not shift when the list is moved under its clip.
  int x, y, root_x, root_y;
  Time time;
};

static PointerAt PointerOf(XEvent *event)
{
  PointerAt at = {false, 0, 0, 0, 0, 0};
  if (!event) return at;
  switch (event->type) {
    case ButtonPress:
    case ButtonRelease:
      at = {true, event->xbutton.x, event->xbutton.y, event->xbutton.x_root,
            event->xbutton.y_root, event->xbutton.time};
      break;
    case MotionNotify:
      at = {true, event->xmotion.x, event->xmotion.y, event->xmotion.x_root,
            event->xmotion.y_root, event->xmotion.time};
      break;
    case EnterNotify:
    case LeaveNotify:
      at = {true, event->xcrossing.x, event->xcrossing.y, event->xcrossing.x_root,
            event->xcrossing.y_root, event->xcrossing.time};
      break;
    case KeyPress:
    case KeyRelease:
      at = {true, event->xkey.x, event->xkey.y, event->xkey.x_root, event->xkey.y_root,
            event->xkey.time};
      break;
    default:
      break;
  }
  return at;
}

static void ListPage(Widget list, Widget aaa, Widget clip, const PointerAt &at)
{
  Position mx, my;
  // The middle of the clip in root coordinates, to be compared with the pointer's root position:
  // the distance between them decides the step.
  XtTranslateCoords(clip, 0, (Position)(clip->core.height / 2), &mx, &my);
  // Has to be computed before the next line, which puts the layout widget back to y = 0 and so
  // changes the value used here.
  int step = FSPageStep(aaa->core.y, clip->core.height, at.root_y, my);
  // Vertical movement is left to the list, which changes its first visible entry, while the clip
  // handles the horizontal part; that is why y is 0 and x is kept.
  ClipWidgetSetCoordinates(clip, aaa->core.x, 0);
  VlistMoveFirstVisible(list, VlistGetFirstVisible(list), step);
}

static void ListScroll(FileSelectionWidget fs, Widget list, Widget aaa, Widget clip,
                       const PointerAt &at, String *params, Cardinal num_params)
{
  double prop, absf;
  // For "List(scroll,0,2.0)" these are "0" and "2.0"; a parameter that was not given is passed as
  // null.
  FSDragFactors(num_params > 1 ? params[1] : nullptr, num_params > 2 ? params[2] : nullptr,
                &prop, &absf);
  FSDragGeometry g = {aaa->core.x, aaa->core.y, aaa->core.width, aaa->core.height,
                      clip->core.width, clip->core.height};
  FSDragMove m;
  // Works on root coordinates and the state kept in fs_drag since the press, and answers with up
  // to two independent moves: sideways for the clip, by entries for the list.
  FSDragMotion(&fs_drag, at.root_x, at.root_y, at.time, prop, absf,
               FSPART(fs)->reverse_scrolling, &g, VlistGetFirstVisible(list), &m);
  if (m.move_clip) ClipWidgetSetCoordinates(clip, m.clip_x, 0);
  if (m.move_list) VlistMoveFirstVisible(list, m.list_start, m.list_ydiff);
}

static void FS_listAction(Widget w, XEvent *event, String *params, Cardinal *num_params) noexcept
{
  // Tests for the exact class, so that the Vlist functions below apply to w.
  if (!num_params || *num_params < 1 || XtClass(w) != vlistWidgetClass) return;
  Widget aaa = XtParent(w);
  Widget clip = aaa ? XtParent(aaa) : nullptr;
  if (!aaa || !XtIsSubclass(aaa, aaaWidgetClass) || !clip || !XtIsSubclass(clip, clipWidgetClass))
    return;
  // From the clip, two levels up lead past the frame to the file selection.
  FileSelectionWidget fs = FileSelectionAbove(clip, 2);
  if (!fs) return;
  FileSelectionPart *p = FSPART(fs);
  XtCallbackProc choose;
  if (w == p->curlistFS)
    choose = CurDirSelectionProc;
  else if (w == p->sublistFS)
    choose = SubDirSelectionProc;
  else if (w == p->toplistFS)
    choose = TopDirSelectionProc;
  else
    return;

  PointerAt at = PointerOf(event);
  int entry = at.ok ? VlistEntryOfPosition(w, at.y) : -1;
  // entry is -1 without a pointer position and may lie beyond the last line when the pointer is in
  // the empty space below, so the steps that mark or choose an entry test this first.
  bool valid = entry >= 0 && entry < VlistEntries(w);
  const char *step = params[0];

  if (strcmp(step, "set") == 0) {
    if (!fs_drag.scrolling && valid) VlistChangeSelected(w, entry, VLIST_MARK);
  } else if (strcmp(step, "unset") == 0) {
    VlistChangeSelected(w, VlistSelected(w), VLIST_UNMARK);
  } else if (strcmp(step, "highlight") == 0) {
    // A selected entry keeps its look until it is reset, so highlighting waits for that. Comparing
    // with the present highlight avoids redrawing on every motion inside one line.
    if (VlistSelected(w) < 0 && entry != VlistHighlighted(w))
      VlistChangeHighlighted(w, entry, VLIST_MARK);
  } else if (strcmp(step, "unhighlight") == 0) {
    VlistChangeHighlighted(w, VlistHighlighted(w), VLIST_UNMARK);
  } else if (strcmp(step, "reset") == 0) {
    VlistChangeHighlighted(w, VlistHighlighted(w), VLIST_UNMARK);
    VlistChangeSelected(w, VlistSelected(w), VLIST_UNMARK);
  } else if (strcmp(step, "notify") == 0) {
    // The entry chosen is the one under the pointer at release, which need not be the one marked
    // at the press. A drag that has scrolled the list chooses nothing.
    if (!fs_drag.scrolling && valid) choose(w, (XtPointer)fs, (XtPointer)(long)entry);
  } else if (strcmp(step, "scrollon") == 0) {
    // Just a button press can start a drag; bound to any other event, the step ends one instead of
    // starting from a doubtful position.
    if (event && event->type == ButtonPress)
      FSDragStart(&fs_drag, at.root_x, at.root_y, at.time, VlistGetFirstVisible(w));
    else
      FSDragStop(&fs_drag);
  } else if (strcmp(step, "scrolloff") == 0) {
    FSDragStop(&fs_drag);
  } else if (strcmp(step, "scroll") == 0) {
    if (event && event->type == MotionNotify)
      ListScroll(fs, w, aaa, clip, at, params, *num_params);
    else
      FSDragStop(&fs_drag);
  } else if (strcmp(step, "page") == 0) {
    // A click of button 2 or 3 pages, but the release that ends a drag does not.
    if (!fs_drag.scrolling && at.ok) ListPage(w, aaa, clip, at);
  } else if (strcmp(step, "up") == 0 || strcmp(step, "down") == 0) {
    const int lines = VlistLineCount(*num_params > 1 ? params[1] : nullptr);
    // The sign gives the direction: "up,3" scrolls by -3 lines and "down,3" by 3. The clip's
    // height is passed because it, and not the list's own height, is what can be seen.
    VlistScrollLines(w, step[0] == 'u' ? -lines : lines, clip->core.height);
  }
}

/* ---------------------------------------------------------------- */
/* Scrollbar coupling                                               */
/* ---------------------------------------------------------------- */

/* Whatever scrolled a list (its scrollbar, a drag, a page step), the
 * thumb follows what the list now shows. */
static void cb_listScrolled(Widget list, XtPointer scroll, XtPointer) noexcept
{
  // The list's parent is the layout widget, and that one's parent is the clip.
  Widget clip = XtParent(XtParent(list));
  XawScrollbarSetThumb((Widget)scroll, VlistScrollPosition(list),
                       VlistVisibleLength(list, clip->core.height));
}

static void cb_scroll(Widget w, XtPointer closure, XtPointer call_data) noexcept
{
  // While the widget is being built the clip may report before its list and layout widget exist.
  // It has no window then, so this test keeps the code below from using fields not yet set.
  if (!XtWindow(w)) return;
  const char *name = XtName(w);
  // The fourth letter tells the kind of widget: "curclip" has c there and "curscroll" has s. The
  // clip lies inside a frame, one level deeper than the scrollbar.
  bool is_clip = strlen(name) >= 4 && name[3] == 'c';
  FileSelectionWidget fs = FileSelectionAbove(w, is_clip ? 2 : 1);
  if (!fs) return;
  FileSelectionPart *p = FSPART(fs);
  Widget clip, aaa, scroll, list;
  // The first letter picks the list: c for the file list, s for the subdirectories. Other names
  // have no scrollbar to serve.
  if (name[0] == 'c') {
    clip = p->curclipFS, aaa = p->curaaaFS, scroll = p->curscrollFS, list = p->curlistFS;
  } else if (name[0] == 's') {
    clip = p->subclipFS, aaa = p->subaaaFS, scroll = p->subscrollFS, list = p->sublistFS;
  } else {
    return;
  }

  switch ((long)closure) {
    case 1: {
      ClipWidgetSetCoordinates(clip, aaa->core.x, 0);
      // For this callback the scrollbar passes the distance in call_data itself, as an integer.
      // The list's ydelta turns it into a step for the list.
      int d = FSScrollbarStep((int)(long)call_data, ((VlistWidget)list)->vlist.ydelta);
      VlistMoveFirstVisible(list, VlistGetFirstVisible(list), d);
      break;
    }
    case 2:
      ClipWidgetSetCoordinates(clip, aaa->core.x, 0);
      // Here call_data points to a float, the thumb's position as a fraction of the whole, which
      // is turned into the entry to show first.
      VlistSetFirstVisible(list, FSThumbEntry(VlistEntries(list), *(float *)call_data));
      return;
    case 3:
      // Nothing has to be scrolled for a report from the clip, but its height may have changed,
      // and with it the length of the thumb set below.
      break;
    default:
      return;
  }
  XawScrollbarSetThumb(scroll, VlistScrollPosition(list),
                       VlistVisibleLength(list, clip->core.height));
}
