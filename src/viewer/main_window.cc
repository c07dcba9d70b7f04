/*
 * main_window.cc: the widget tree of the main window and the screen
 * resolutions the page widget is given.
 */
#include "viewer/main_window.h"
#include "viewer/find.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Builds the main window's widgets, its menus and the file selection popup, and works out the
// resolutions for the page widget. Constant tables describe the menus and optional buttons;
// creating a widget stores its handle in a global through the address in its table row.
// main_createMainWindow leaves the direct children of main_control unmanaged and gathers them in
// control_children, and main_manageControl then manages them together. main_createFileSelection
// must run after main_createMainWindow, because it ends by fixing the sizes of buttons made there.
// main_setResolutions touches no widgets and only fills the resolution globals.
ZQ_XAW_BEGIN
#include <X11/Xaw3d/Label.h>
#include <X11/Xaw3d/SimpleMenu.h>
#include <X11/Xaw3d/SmeBSB.h>
#include <X11/Xaw3d/SmeLine.h>
#include <X11/extensions/Xinerama.h>
ZQ_XAW_END

#include "document/ps.h"
#include "document/scale.h"
#include "base/error.h"
#include "settings/session.h"
#include "settings/cmdline.h"
#include "settings/main_resources.h"
#include "settings/resource.h"
#include "settings/scale_screen.h"
#include "pageview/Quarnet.h"
#include "viewer/callbacks.h"
#include "viewer/misc.h"
#include "viewer/process_menu.h"
#include "widgets/Aaa.h"
#include "widgets/Button.h"
#include "widgets/Clip.h"
#include "widgets/FileSel.h"
#include "widgets/Frame.h"
#include "widgets/MButton.h"
#include "widgets/Scrollbar.h"
#include "widgets/Vlist.h"

Widget FileSel_popup = nullptr;
Widget *pagemediaEntry = nullptr;

Widget main_control;
// The menu entry handles are filled through the tables below. They are null until main_createMenu
// has run for their table.
Widget fileButton, fileMenu, openEntry, reopenEntry, saveposEntry, updateEntry, printAllEntry,
    printMarkedEntry, saveAllEntry, saveMarkedEntry, copyrightEntry, quitEntry;
Widget stateButton, stateMenu, stopEntry, dscEntry, eofEntry, antialiasEntry, watchFileEntry,
    sizeEntry, optionzqEntry, optiongsEntry, optionfsEntry, optionsetupEntry, presentationEntry;
Widget pageButton, pageMenu, nextEntry, redisplayEntry, prevEntry, centerEntry, currentEntry,
    oddEntry, evenEntry, unmarkEntry;
Widget orientationButton, orientationMenu, autoOrientEntry, portraitEntry, landscapeEntry,
    upsidedownEntry, seascapeEntry, swapEntry;
Widget pagemediaButton, processButton, processMenu, scaleButton, scaleMenu;
// Runs parallel to zq_scales and ends with a null entry. The array comes from XtCalloc and
// main_createScaleMenu frees it before making a new one.
Widget *scaleEntry;

// A button that the layout does not name is not created and its handle stays null, so test the
// matching show_ flag before using one.
Widget w_nextPage, w_prevPage, w_toggleCurrentPage, w_toggleEvenPages, w_toggleOddPages,
    w_unmarkAllPages, w_printMarkedPages, w_printAllPages, w_saveMarkedPages, w_saveAllPages,
    w_openFile, w_autoResize, w_showThisPage, w_updateFile, w_checkFile;
int show_nextPage, show_prevPage, show_toggleCurrentPage, show_toggleEvenPages,
    show_toggleOddPages, show_unmarkAllPages, show_printMarkedPages, show_printAllPages,
    show_saveMarkedPages, show_saveAllPages, show_openFile, show_autoResize, show_showThisPage,
    show_updateFile, show_checkFile;

// These three are optional too and exist only when their show_ flag is 1.
Widget titlebutton, datebutton, locator;
int show_title, show_date, show_locator, show_panner;
Widget pannerFrame, panner, slider;
Widget newtocFrame, newtocClip, newtocControl, newtoc, newtocScroll;
Widget viewFrame, viewClip, viewControl, page;
int num_quarnets;

Widget FileSel;
// Copies made with XtNewString in main_createFileSelection, which stores an empty string instead
// of null.
char *zq_filters, *zq_dirs, *zq_filter;

namespace {

// The window adds at most 29 direct children: seven menu buttons, fifteen optional buttons, title,
// date, locator, panner frame, page list, its scrollbar and the page view.
constexpr Cardinal kMaxChildren = 50;
Widget control_children[kMaxChildren];
Cardinal num_control_children;

void addChild(Widget *children, Cardinal *count, Widget w) {
  // A widget beyond the limit is dropped silently and would then not be managed by
  // main_manageControl, so raise kMaxChildren when adding many children.
  if (*count < kMaxChildren) children[(*count)++] = w;
}

// An optional button of the control panel.
struct OptionalButton {
  // Pointers to the globals, so that the table itself can be constant while creation writes
  // through them.
  Widget *widget;
  int *show;
  // Serves both as the widget's name and as the text looked for in the layout resource.
  const char *name;
  XtCallbackProc callback;
  XtPointer client_data;
};

// Carries a small integer in the client data pointer. Going through intptr_t gives it pointer
// width first; the callback gets a number, not an address to follow.
#define CD(v) reinterpret_cast<XtPointer>(static_cast<intptr_t>(v))

// Where a button has the same action as a menu entry, callback and number must agree with that
// entry's row: "toggleEven" and the page menu's "even" both pass 0x12 to cb_setPageMark. nextPage
// and prevPage get no callback from this table.
const OptionalButton kOptionalButtons[] = {
    {&w_nextPage, &show_nextPage, "nextPage", nullptr, nullptr},
    {&w_prevPage, &show_prevPage, "prevPage", nullptr, nullptr},
    {&w_toggleCurrentPage, &show_toggleCurrentPage, "toggleCurrent", cb_setPageMark, CD(0x18)},
    {&w_toggleEvenPages, &show_toggleEvenPages, "toggleEven", cb_setPageMark, CD(0x12)},
    {&w_toggleOddPages, &show_toggleOddPages, "toggleOdd", cb_setPageMark, CD(0x14)},
    {&w_unmarkAllPages, &show_unmarkAllPages, "unmarkAll", cb_setPageMark, CD(0x41)},
    {&w_printMarkedPages, &show_printMarkedPages, "printMarked", cb_print, CD(6)},
    {&w_printAllPages, &show_printAllPages, "printAll", cb_print, CD(1)},
    {&w_saveMarkedPages, &show_saveMarkedPages, "saveMarked", cb_save, CD(6)},
    {&w_saveAllPages, &show_saveAllPages, "saveAll", cb_save, CD(1)},
    {&w_openFile, &show_openFile, "openFile", cb_openFile, CD(0)},
    {&w_autoResize, &show_autoResize, "autoResize", cb_autoResize, CD(1)},
    {&w_showThisPage, &show_showThisPage, "redisplay", cb_redisplay, CD(0)},
    {&w_updateFile, &show_updateFile, "updateFile", cb_checkFile, CD(2)},
    {&w_checkFile, &show_checkFile, "checkFile", cb_checkFile, CD(1)},
};

// Row order is fixed for main_createMenu: row 0 is the menu button, row 1 the popup shell, and the
// rows after them are entries in the order shown. The name "line" makes a separator, and a null
// name ends the table, so a table without that last row would be read past its end.
const menu_entry kFileMenu[] = {
    {&fileButton, "fileButton", nullptr, nullptr},
    {&fileMenu, "menu", nullptr, nullptr},
    {&openEntry, "open", cb_openFile, CD(0)},
    {&reopenEntry, "reopen", cb_reopen, CD(0)},
    {&saveposEntry, "savepos", cb_savepos, CD(0)},
    {&updateEntry, "update", cb_checkFile, CD(2)},
    {nullptr, "line", nullptr, nullptr},
    {&printAllEntry, "printAllPages", cb_print, CD(1)},
    {&printMarkedEntry, "printMarkedPages", cb_print, CD(6)},
    {&saveAllEntry, "saveAllPages", cb_save, CD(1)},
    {&saveMarkedEntry, "saveMarkedPages", cb_save, CD(6)},
    {nullptr, "line", nullptr, nullptr},
    {&copyrightEntry, "copyright", cb_popupVersionPopup, CD(0)},
    {nullptr, "line", nullptr, nullptr},
    {&quitEntry, "quit", cb_quitQuarnet, CD(0)},
    {nullptr, nullptr, nullptr, nullptr},
};

// The settings dialog entries get their callbacks (options_cb_popup with
// the dialog's record) right after the menu is made.
const menu_entry kStateMenu[] = {
    {&stateButton, "stateButton", nullptr, nullptr},
    {&stateMenu, "menu", nullptr, nullptr},
    {&stopEntry, "stop", cb_stopInterpreter, CD(0)},
    {&dscEntry, "dsc", cb_handleDSC, CD(1)},
    {&eofEntry, "eof", cb_handleEOF, CD(1)},
    {&antialiasEntry, "antialias", cb_antialias, CD(1)},
    {&watchFileEntry, "watchFile", cb_watchFile, CD(1)},
    {&sizeEntry, "size", cb_autoResize, CD(1)},
    {nullptr, "line", nullptr, nullptr},
    {&optionzqEntry, "optionszq", nullptr, nullptr},
    {&optiongsEntry, "optionsgs", nullptr, nullptr},
    {&optionfsEntry, "optionsfs", nullptr, nullptr},
    {&optionsetupEntry, "optionssetup", nullptr, nullptr},
    {nullptr, "line", nullptr, nullptr},
    {&presentationEntry, "presentation", cb_presentation, CD(0)},
    {nullptr, nullptr, nullptr, nullptr},
};

// "next" and "prev" pass text to cb_page, not a number packed by CD. The "find" row has no handle
// pointer, so its widget is not kept in a global.
const menu_entry kPageMenu[] = {
    {&pageButton, "pageButton", nullptr, nullptr},
    {&pageMenu, "menu", nullptr, nullptr},
    {&nextEntry, "next", cb_page, const_cast<char *>("+1")},
    {&redisplayEntry, "redisplay", cb_redisplay, CD(0)},
    {&prevEntry, "prev", cb_page, const_cast<char *>("-1")},
    {nullptr, "line", nullptr, nullptr},
    {&centerEntry, "center", cb_positionPage, CD(1)},
    {nullptr, "find", cb_find, nullptr},
    {nullptr, "line", nullptr, nullptr},
    {&currentEntry, "current", cb_setPageMark, CD(0x18)},
    {&oddEntry, "odd", cb_setPageMark, CD(0x14)},
    {&evenEntry, "even", cb_setPageMark, CD(0x12)},
    {&unmarkEntry, "unmark", cb_setPageMark, CD(0x41)},
    {nullptr, nullptr, nullptr, nullptr},
};

// The values 1 to 4 are the orientation numbers also used in LastReadView. The menu lists
// upside-down before seascape, hence 4 comes before 3.
const menu_entry kOrientationMenu[] = {
    {&orientationButton, "orientationButton", nullptr, nullptr},
    {&orientationMenu, "menu", nullptr, nullptr},
    {&autoOrientEntry, "automatic", cb_setOrientation, CD(8)},
    {nullptr, "line", nullptr, nullptr},
    {&portraitEntry, "portrait", cb_setOrientation, CD(1)},
    {&landscapeEntry, "landscape", cb_setOrientation, CD(2)},
    {&upsidedownEntry, "upsidedown", cb_setOrientation, CD(4)},
    {&seascapeEntry, "seascape", cb_setOrientation, CD(3)},
    {nullptr, "line", nullptr, nullptr},
    {&swapEntry, "swap", cb_setOrientation, CD(1000)},
    {nullptr, nullptr, nullptr, nullptr},
};

// A size limit of the control panel: "screen" plus a signed offset, or a
// plain number; below 1 means none.
Dimension sizeLimit(const char *text, int screen_size, int minimum) {
  long value = 0;
  if (text) {
    // The offset starts right after the six letters of "screen": on a screen 1920 wide,
    // "screen-20" gives 1920 - 20 = 1900. "screen" alone adds 0, since strtol finds no digits.
    if (const char *s = strstr(text, "screen"))
      value = screen_size + strtol(s + 6, nullptr, 10);
    else
      value = strtol(text, nullptr, 10);
  }
  if (value < 1) value = 0;
  // Dimension is an unsigned 16-bit type; without this cap a larger value would wrap round in the
  // cast.
  if (value > 65535) value = 65535;
  if (value < minimum) value = minimum;
  return static_cast<Dimension>(value);
}

Widget createButton(const char *name, Widget parent, Boolean resize) {
  Arg args[1];
  // An argument given at creation overrides the resource database, so users cannot set this
  // resource for these buttons.
  XtSetArg(args[0], XtNresize, resize);
  return XtCreateWidget(name, buttonWidgetClass, parent, args, 1);
}

Widget createMenuButton(const char *name, Widget parent, int resize) {
  Arg args[1];
  Cardinal n = 0;
  // A negative `resize` passes no argument at all, which leaves the value to the resource database
  // or the widget's default.
  if (resize >= 0) {
    XtSetArg(args[n], XtNresize, static_cast<Boolean>(resize));
    ++n;
  }
  return XtCreateWidget(name, mbuttonWidgetClass, parent, args, n);
}

}  // namespace

void main_createMenu(const menu_entry *table, Widget *children, Cardinal *count) {
  // The button is created unmanaged and goes into `children`; it appears only after
  // main_manageControl. main_control must therefore exist before any menu is made.
  Widget button = XtCreateWidget(table[0].name, mbuttonWidgetClass, main_control, nullptr, 0);
  if (table[0].widgetP) *table[0].widgetP = button;
  addChild(children, count, button);
  // The shell is a child of the button, so destroying the button destroys its menu as well.
  Widget menu = XtCreatePopupShell(table[1].name, simpleMenuWidgetClass, button, nullptr, 0);
  if (table[1].widgetP) *table[1].widgetP = menu;
  for (const menu_entry *e = table + 2; e->name; ++e) {
    // Separators are handled first; they get neither a callback nor a stored handle.
    if (!strcmp(e->name, "line")) {
      XtCreateManagedWidget("line", smeLineObjectClass, menu, nullptr, 0);
      continue;
    }
    // Entries can be managed at once because the shell around them is not popped up yet.
    Widget entry = XtCreateManagedWidget(e->name, smeBSBObjectClass, menu, nullptr, 0);
    if (e->widgetP) *e->widgetP = entry;
    if (e->callback) XtAddCallback(entry, XtNcallback, e->callback, e->client_data);
  }
}

void main_createScaleMenu(void) {
  scaleMenu = XtCreatePopupShell("menu", simpleMenuWidgetClass, scaleButton, nullptr, 0);
  int n = 0;
  while (zq_scales && zq_scales[n]) ++n;
  // On the first call the pointer is null, which XtFree accepts. On later calls this frees the
  // array only, not the widgets it lists.
  XtFree(reinterpret_cast<char *>(scaleEntry));
  // The extra zeroed element ends the list, and it keeps the array valid when zq_scales is null or
  // empty.
  scaleEntry = reinterpret_cast<Widget *>(XtCalloc(static_cast<Cardinal>(n + 1), sizeof(Widget)));
  bool line_done = false;
  for (int i = 0; i < n; ++i) {
    const bool base = zq_scales[i]->is_base != 0;
    // One separator goes before the first entry that is not a base scale, so zq_scales must list
    // its base scales first for the line to divide the two groups.
    if (!base && !line_done) {
      XtCreateManagedWidget("line", smeLineObjectClass, scaleMenu, nullptr, 0);
      line_done = true;
    }
    scaleEntry[i] =
        XtCreateManagedWidget(zq_scales[i]->name, smeBSBObjectClass, scaleMenu, nullptr, 0);
    // The number tells cb_setScale both index and kind: index 3 gives 0x403 for a base scale and
    // 0x203 for another. Indexes must stay below 0x200, or a plain scale would run into the base
    // range (0x200 + 0x200 = 0x400).
    XtAddCallback(scaleEntry[i], XtNcallback, cb_setScale, CD(i + (base ? 0x400 : 0x200)));
  }
}

void main_setResolutions(int query) {
  Display *dpy = zq_display;
  // Falls back to the display's default screen, so this can run before zq_screen is set;
  // zq_display must be open.
  Screen *scr = zq_screen ? zq_screen : DefaultScreenOfDisplay(dpy);
  if (query)
    scale_getScreenSize(dpy, scr, zq_database, zq_class, zq_name, &zq_screen_width,
                        &zq_screen_height);
  if (debug_p)
    printf("Your detected screen size is: %i mm x %i mm\n", zq_screen_width, zq_screen_height);
  // The division is done in floating point so that unknown sizes do not trap: 0 by 0 gives NaN,
  // which counts as a single monitor below.
  float ratio = static_cast<float>(zq_screen_width) / static_cast<float>(zq_screen_height);
  // A monitor of 520 mm x 290 mm has ratio 1.79 and counts as single; two of them side by side,
  // 1040 mm x 290 mm, give 3.59 and do not.
  bool single = std::isnan(ratio) || (ratio >= 1.0f && ratio < 2.0f);
  if (debug_p)
    printf(single ? "That looks like a single monitor, as the ratio is %.2f.\n"
                  : "That does not look like a single monitor, as the ratio is %.2f.\n",
           static_cast<double>(ratio));
  int pw = WidthOfScreen(scr), ph = HeightOfScreen(scr);
  if (debug_p) printf("Your detected screen resolution is: %i x %i\n", pw, ph);
  // 1 asks Xinerama regardless of the ratio, -1 asks only when the size looks like one monitor,
  // and other values do not ask. Millimetres and pixels must cover the same area: if the size is
  // that of one monitor, the pixel count must be too, while a size spanning several fits the whole
  // screen's pixels.
  bool ask = zq_xinerama == 1 || (zq_xinerama == -1 && single);
  if (ask && XineramaIsActive(dpy)) {
    int num = 0;
    XineramaScreenInfo *info = XineramaQueryScreens(dpy, &num);
    // If the query returns nothing, the whole screen's pixels from above stay in use.
    if (info && num > 0) {
      pw = info[0].width;
      ph = info[0].height;
      if (debug_p) printf("Xinerama's resolution of screen 0 is: %i x %i\n", pw, ph);
    }
    // The array belongs to the caller of XineramaQueryScreens, even when it has no elements.
    if (info) XFree(info);
  }
  // This is 72 * 72 divided by the pixels per inch, so it falls as the screen gets denser. 508 mm
  // are 20 inches: 1440 pixels across give 5184 * 20 / 1440 = 72, and 1920 pixels give 54.
  zq_real_xdpi = static_cast<float>((72.0 * 72.0 * zq_screen_width) / (pw * 25.4));
  zq_real_ydpi = static_cast<float>((72.0 * 72.0 * zq_screen_height) / (ph * 25.4));
  zq_pixel_xdpi = zq_pixel_ydpi = 72.0f;
}

void main_createMainWindow(void) {
  Arg args[20];
  Cardinal n;
  // Both point at the file's own list, which starts empty here; main_manageControl later manages
  // exactly what is gathered in it.
  Widget *children = control_children;
  Cardinal *count = &num_control_children;
  *count = 0;

  // The raised minimum is written back to the settings, so that other readers see the value the
  // window really uses.
  if (app_res.minimum_width < 300) settings_setInt(&AppResources::minimum_width, 300);
  if (app_res.minimum_height < 300) settings_setInt(&AppResources::minimum_height, 300);
  Dimension minw = static_cast<Dimension>(app_res.minimum_width);
  Dimension minh = static_cast<Dimension>(app_res.minimum_height);
  Dimension maxw = sizeLimit(app_res.maximum_width, WidthOfScreen(zq_screen), minw);
  Dimension maxh = sizeLimit(app_res.maximum_height, HeightOfScreen(zq_screen), minh);
  // The args array is reused for one widget after another. Each use has to start again with n = 0,
  // or arguments of an earlier widget would be passed along.
  n = 0;
  XtSetArg(args[n], XtNresizeWidth, True); ++n;
  XtSetArg(args[n], XtNresizeHeight, True); ++n;
  XtSetArg(args[n], XtNmaximumWidth, maxw); ++n;
  XtSetArg(args[n], XtNmaximumHeight, maxh); ++n;
  XtSetArg(args[n], XtNminimumWidth, minw); ++n;
  XtSetArg(args[n], XtNminimumHeight, minh); ++n;
  // Left unmanaged until main_manageControl, so that no layout is done while the children are
  // still being added.
  main_control = XtCreateWidget("control", aaaWidgetClass, toplevel, args, n);

  /* 1. The four menus. */
  main_createMenu(kFileMenu, children, count);
  main_createMenu(kStateMenu, children, count);
  // The menu entries pass 1 to these callbacks; here they get 0 and no widget. The calls come
  // after the state menu is made, when dscEntry, eofEntry and antialiasEntry already hold their
  // widgets.
  cb_handleDSC(nullptr, CD(0), nullptr);
  cb_handleEOF(nullptr, CD(0), nullptr);
  cb_antialias(nullptr, CD(0), nullptr);
  main_createMenu(kPageMenu, children, count);
  main_createMenu(kOrientationMenu, children, count);

  /* 2.-4. Paper size, process and scale menus. */
  pagemediaButton = createMenuButton("pagemediaButton", main_control, True);
  addChild(children, count, pagemediaButton);
  processButton = createMenuButton("processButton", main_control, False);
  process_followJobs();
  addChild(children, count, processButton);
  processMenu = nullptr;
  // With -1 the button's resize behaviour comes from the resources, unlike the two buttons above,
  // where it is fixed here.
  scaleButton = createMenuButton("scaleButton", main_control, -1);
  addChild(children, count, scaleButton);
  // Needs scaleButton, which becomes the parent of the menu.
  main_createScaleMenu();

  /* 5. The optional buttons, as named in the layout. */
  const char *layout =
      resource_getResource(zq_database, zq_class, zq_name, "control.layout", "Aaa.Layout");
  // The layout text is searched for each name as a plain substring, so a new button's name must
  // not occur inside another name used there. Without a layout resource all the optional buttons
  // are left out.
  for (const OptionalButton &b : kOptionalButtons) {
    *b.show = layout && strstr(layout, b.name) ? 1 : 0;
    if (!*b.show) continue;
    *b.widget = createButton(b.name, main_control, True);
    // nextPage and prevPage have a null callback in the table, and Xt must not be given one to
    // call.
    if (b.callback) XtAddCallback(*b.widget, XtNcallback, b.callback, b.client_data);
    addChild(children, count, *b.widget);
  }

  /* 6. Icons of the mark buttons. */
  struct {
    // The rows copy the flags and handles as they are now, so this step has to come after the
    // optional buttons are created.
    int show;
    Widget w;
    Pixmap bitmap;
  } marks[] = {{show_toggleCurrentPage, w_toggleCurrentPage, app_res.mark_current_bitmap},
               {show_toggleEvenPages, w_toggleEvenPages, app_res.mark_even_bitmap},
               {show_toggleOddPages, w_toggleOddPages, app_res.mark_odd_bitmap},
               {show_unmarkAllPages, w_unmarkAllPages, app_res.mark_unmark_bitmap}};
  // The flag guards the handle: a button that was left out has a null widget, which must not reach
  // XtVaSetValues.
  for (auto &m : marks)
    if (m.show) XtVaSetValues(m.w, XtNbitmap, m.bitmap, nullptr);

  /* 7. The auto-resize entry and button show the setting. */
  cb_autoResize(sizeEntry, CD(0), nullptr);

  /* 8. Title and date. */
  show_title = layout && strstr(layout, "titleButton") ? 1 : 0;
  if (show_title) {
    titlebutton = createMenuButton("titleButton", main_control, True);
    addChild(children, count, titlebutton);
  }
  show_date = layout && strstr(layout, "dateButton") ? 1 : 0;
  if (show_date) {
    datebutton = createMenuButton("dateButton", main_control, True);
    addChild(children, count, datebutton);
  }

  /* 9. The locator, wide enough for the largest coordinates. */
  show_locator = layout && strstr(layout, "locator") ? 1 : 0;
  if (show_locator) {
    char text[48];
    snprintf(text, sizeof text, app_res.locator_format ? app_res.locator_format : "%d x %d",
             9999, 9999);
    n = 0;
    // With the default format the label is "9999 x 9999". The Label widget keeps its own copy, so
    // the local buffer may go out of scope.
    XtSetArg(args[n], XtNlabel, text); ++n;
    // Resizing is on only so that the widget takes the width of this text;
    // main_createFileSelection turns it off before clearing the label.
    XtSetArg(args[n], XtNresize, True); ++n;
    locator = XtCreateWidget("locator", labelWidgetClass, main_control, args, n);
    addChild(children, count, locator);
  }

  /* 10. The panner. */
  show_panner = layout && strstr(layout, "pannerFrame") ? 1 : 0;
  if (show_panner) {
    // Only the frame joins the list of direct children. The panner and slider inside it are
    // managed right away and show up together with it.
    pannerFrame = XtCreateWidget("pannerFrame", frameWidgetClass, main_control, nullptr, 0);
    addChild(children, count, pannerFrame);
    panner = XtCreateManagedWidget("panner", compositeWidgetClass, pannerFrame, nullptr, 0);
    n = 0;
    // The empty label must not decide the slider's size.
    XtSetArg(args[n], XtNresize, False); ++n;
    XtSetArg(args[n], XtNlabel, ""); ++n;
    slider = XtCreateManagedWidget("slider", labelWidgetClass, panner, args, n);
  }

  /* 11. The page list. */
  newtocFrame = XtCreateWidget("newtocFrame", frameWidgetClass, main_control, nullptr, 0);
  addChild(children, count, newtocFrame);
  // From the outside in: frame, clip, control and list. The inner widgets are managed at once,
  // while the frame waits for main_manageControl.
  newtocClip = XtCreateManagedWidget("newtocClip", clipWidgetClass, newtocFrame, nullptr, 0);
  newtocControl = XtCreateManagedWidget("newtocControl", aaaWidgetClass, newtocClip, nullptr, 0);
  newtoc = XtCreateManagedWidget("newtoc", vlistWidgetClass, newtocControl, nullptr, 0);
  XtAddCallback(newtoc, XtNreportCallback, cb_newtocVisibleAdjust, nullptr);
  // The view's size decides the thumb too; it is known only once laid out.
  XtAddCallback(newtocClip, XtNreportCallback, cb_newtocVisibleAdjust, nullptr);

  /* 12. Its scrollbar. */
  newtocScroll = XtCreateWidget("newtocScroll", zq::scrollbarWidgetClass, main_control, nullptr, 0);
  // Both scrollbar callbacks share one function, which tells them apart by the client data, 1 or
  // 2.
  XtAddCallback(newtocScroll, XtNscrollProc, cb_newtocScrollbar, CD(1));
  XtAddCallback(newtocScroll, XtNjumpProc, cb_newtocScrollbar, CD(2));
  addChild(children, count, newtocScroll);

  /* 13. The page view. */
  viewFrame = XtCreateWidget("viewFrame", frameWidgetClass, main_control, nullptr, 0);
  addChild(children, count, viewFrame);
  viewClip = XtCreateManagedWidget("viewClip", clipWidgetClass, viewFrame, nullptr, 0);
  // Without a panner there is no slider to adjust. With one, this runs before cb_pageAdjustNotify,
  // since Xt calls callbacks in the order they were added.
  if (show_panner) XtAddCallback(viewClip, XtNreportCallback, cb_adjustSlider, nullptr);
  XtAddCallback(viewClip, XtNreportCallback, cb_pageAdjustNotify, nullptr);
  viewControl = XtCreateManagedWidget("viewControl", aaaWidgetClass, viewClip, nullptr, 0);
  n = 0;
  XtSetArg(args[n], XtNinterpreter, zq_gs_interpreter); ++n;
  XtSetArg(args[n], XtNsafeDir, static_cast<Boolean>(zq_gs_safeDir)); ++n;
  XtSetArg(args[n], XtNsafer, static_cast<Boolean>(zq_gs_safer)); ++n;
  XtSetArg(args[n], XtNquiet, static_cast<Boolean>(zq_gs_quiet)); ++n;
  XtSetArg(args[n], XtNinfoVerbose, zq_infoVerbose); ++n;
  XtSetArg(args[n], XtNuseBackingPixmap, app_res.use_bpixmap); ++n;
  XtSetArg(args[n], XtNarguments, zq_gs_arguments); ++n;
  // Passed as whole thousandths because the cast to an Xt argument would drop a fraction: 72.5
  // becomes 72500.
  XtSetArg(args[n], XtNlxdpi, static_cast<long>(1000 * default_xdpi)); ++n;
  XtSetArg(args[n], XtNlydpi, static_cast<long>(1000 * default_ydpi)); ++n;
  // The interpreter settings are read from the globals at this moment, so they must be filled in
  // before the window is made.
  page = XtCreateManagedWidget("page", quarnetWidgetClass, viewControl, args, n);
  num_quarnets++;
  XtAddCallback(page, XtNcallback, cb_track, nullptr);
  // `page` is passed as client data here and below, which works only because the widget has
  // already been created and assigned.
  XtAddCallback(page, XtNdestroyCallback, cb_destroyQuarnet, page);
  XtAddCallback(page, XtNmessageCallback, cb_message, page);
  // This connects the interpreter's output to the info window; the text arrives as the call data.
  XtAddCallback(page, XtNoutputCallback, cb_appendInfoPopup, nullptr);
}

void main_manageControl(void) {
  // One call for all children lets the parent work out its layout once rather than once per child.
  // main_control follows last, when its contents are complete.
  XtManageChildren(control_children, num_control_children);
  XtManageChild(main_control);
}

void main_createFileSelection(void) {
  Arg args[6];
  Cardinal n = 0;
  XtSetArg(args[n], XtNallowShellResize, True); ++n;
  // A transient shell under `toplevel`, created but not popped up here.
  FileSel_popup =
      XtCreatePopupShell("fileSelPopup", transientShellWidgetClass, toplevel, args, n);
  n = 0;
  XtSetArg(args[n], XtNbuttons, 2); ++n;
  XtSetArg(args[n], XtNpreferredButton, 2); ++n;
  XtSetArg(args[n], XtNreverseScrolling, app_res.reverse_scrolling); ++n;
  // When no scratch directory is set the argument is left out, so the widget keeps its own default
  // instead of getting null.
  if (app_res.scratch_dir) {
    XtSetArg(args[n], XtNtmpDir, app_res.scratch_dir); ++n;
  }
  FileSel = XtCreateManagedWidget("fileSel", file_selectionWidgetClass, FileSel_popup, args, n);
  // The button is made by the file selection widget, so it has to be looked up by name; if it is
  // absent, both callbacks are skipped.
  if (Widget b1 = XtNameToWidget(FileSel, "button1")) {
    XtAddCallback(b1, XtNcallback, cb_popdownPopup, FileSel_popup);
    XtAddCallback(b1, XtNcallback, cb_popdownNotePopup, nullptr);
  }
  // Realizing creates the X window without showing it. XtWindow below would have no window to
  // return before this.
  XtRealizeWidget(FileSel_popup);
  // With this protocol set, the window manager sends a message when the user closes the popup
  // instead of cutting the program's connection. The wm_delete_window atom must have been interned
  // earlier.
  XSetWMProtocols(XtDisplay(FileSel_popup), XtWindow(FileSel_popup), &wm_delete_window, 1);
  String filters = nullptr, dirs = nullptr, filter = nullptr;
  // The strings returned here still belong to the widget, so the globals get copies of their own.
  XtVaGetValues(FileSel, XtNfilters, &filters, XtNdirs, &dirs, XtNfilter, &filter, nullptr);
  zq_filters = XtNewString(filters ? filters : "");
  zq_dirs = XtNewString(dirs ? dirs : "");
  zq_filter = XtNewString(filter ? filter : "");

  // Later label changes must not resize the panel.
  for (const OptionalButton &b : kOptionalButtons)
    if (*b.show) XtVaSetValues(*b.widget, XtNresize, False, nullptr);
  // The locator keeps the width of the largest coordinates it was made
  // with: clearing its label must not shrink it (it draws its text without
  // asking for room).
  if (show_locator) XtVaSetValues(locator, XtNresize, False, XtNlabel, "", nullptr);
}
