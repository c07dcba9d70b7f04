/*
 * miscmenu.cc: the miscellaneous menu: its built-in entries, the parser
 * of the setting that chooses among them, and the action that opens it
 * on a click on the main page view.
 */
#include "menus/miscmenu.h"
#include "menus/menu_popup.h"

#include <strings.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/secscanf.h"
#include "base/text.h"
#include "viewer/callbacks.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "settings/cmdline.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/SimpleMenu.h>
#include <X11/Xaw3d/SmeBSB.h>
#include <X11/Xaw3d/SmeLine.h>
ZQ_XAW_END

MiscMenuEntry *zq_miscmenu_entries = nullptr;

namespace {

XtPointer CD(intptr_t v) { return reinterpret_cast<XtPointer>(v); }

// The page mark requests of cb_setPageMark.
constexpr intptr_t kMarkCurrent = 0x08, kMarkEven = 0x02, kMarkOdd = 0x04, kMarkAll = 0x01,
                   kMarkToggle = 0x10, kMarkClear = 0x40;

// Every entry the menu can hold; the setting picks from these by name.
const MiscMenuEntryStruct miscmenu_entries[] = {
    {"update", cb_checkFile, CD(1), 2},
    {"redisplay", cb_redisplay, CD(0), 3},
    {"toggle_current", cb_setPageMark, CD(kMarkCurrent | kMarkToggle), 1},
    {"toggle_even", cb_setPageMark, CD(kMarkEven | kMarkToggle), 1},
    {"toggle_odd", cb_setPageMark, CD(kMarkOdd | kMarkToggle), 1},
    {"unmark", cb_setPageMark, CD(kMarkAll | kMarkClear), 1},
    {"stop", cb_stopInterpreter, CD(0), 0},
    {"print_all", cb_print, CD(1), 3},
    {"print_marked", cb_print, CD(6), 1},
    {"save_all", cb_save, CD(1), 3},
    {"save_marked", cb_save, CD(6), 1},
    {"line", nullptr, CD(0), 0},
    {nullptr, nullptr, nullptr, 0},
};

void appendCopy(MiscMenuEntry *entries, size_t *count, const MiscMenuEntryStruct &row) {
  MiscMenuEntry e = miscmenu_mallocMiscMenuEntry();
  *e = row;
  entries[(*count)++] = e;
}

}  // namespace

/*----------------------------------------------------------------------
 * The list
 */

MiscMenuEntry miscmenu_mallocMiscMenuEntry(void) {
  MiscMenuEntry e = reinterpret_cast<MiscMenuEntry>(XtMalloc(sizeof(MiscMenuEntryStruct)));
  memset(e, 0, sizeof(MiscMenuEntryStruct));
  return e;
}

void miscmenu_freeMiscMenuEntries(MiscMenuEntry *entries) {
  if (!entries) return;
  for (MiscMenuEntry *e = entries; *e; ++e) XtFree(reinterpret_cast<char *>(*e));
  XtFree(reinterpret_cast<char *>(entries));
}

MiscMenuEntry *miscmenu_parseMiscMenuEntries(String s) {
  std::string squeezed = text_squeezeLines(s);
  char *text = &squeezed[0];
  size_t lines = 1;
  for (const char *c = text; *c; ++c)
    if (*c == '\n') ++lines;
  const size_t rows = sizeof miscmenu_entries / sizeof miscmenu_entries[0] - 1;
  // Each line may name several rows only if the table had equal names;
  // room for the worst case keeps that safe.
  MiscMenuEntry *entries = reinterpret_cast<MiscMenuEntry *>(
      XtMalloc(static_cast<Cardinal>((lines * rows + 2) * sizeof(MiscMenuEntry))));
  size_t count = 0;

  char *line = text;
  while (*text && line) {
    char *next = strchr(line, '\n');
    if (next) *next++ = '\0';
    char word[100];
    if (*line != '#' && *line != '!' && sec_sscanf(line, " %99s ", word, sizeof word) == 1) {
      for (size_t r = 0; r < rows; ++r)
        if (!strcasecmp(word, miscmenu_entries[r].name))
          appendCopy(entries, &count, miscmenu_entries[r]);
    }
    line = next;
  }
  if (!count) appendCopy(entries, &count, miscmenu_entries[0]);
  entries[count] = nullptr;
  return entries;
}

/*----------------------------------------------------------------------
 * The action
 */

namespace {

enum {
  M_IDLE = 1,
  M_PRESSED = 2,
  M_MENU = 4,
  M_INIT = 8,
  M_POPUP = 16,
  M_RESET = 32,
  M_CHECK = 64,
  M_STATES = M_IDLE | M_PRESSED | M_MENU
};

int mode = M_IDLE;
Widget zqw = nullptr;
Widget menuwidget = nullptr;
int xo = 0, yo = 0;  // root position of the button press

void menuDestroyed(Widget w, XtPointer, XtPointer) {
  if (menuwidget == w) menuwidget = nullptr;
}

void fullReset() {
  if (menuwidget) {
    XtRemoveCallback(menuwidget, XtNdestroyCallback, menuDestroyed, nullptr);
    XtDestroyWidget(menuwidget);
  }
  menuwidget = nullptr;
  zqw = nullptr;
  mode = M_IDLE;
}

bool isButtonEvent(XEvent *event) {
  return event->type == ButtonPress || event->type == ButtonRelease;
}

Boolean entrySensitive(int type) {
  switch (type) {
    case 1:
      return toc_text ? True : False;
    case 2:
      return zq_filename ? True : False;
    default:
      return zq_psfile || (zq_gs_arguments && *zq_gs_arguments) ? True : False;
  }
}

void popup(Widget w, XEvent *event) {
  if (!isButtonEvent(event) || !XtIsRealized(w) || !zq_miscmenu_entries) {
    fullReset();
    return;
  }
  const int dx = event->xbutton.x_root - xo, dy = event->xbutton.y_root - yo;
  if (dx > 1 || dx < -1 || dy > 1 || dy < -1) {
    fullReset();  // the press was a drag: the page was panned
    return;
  }

  Widget menu = XtCreatePopupShell("miscMenu", simpleMenuWidgetClass, w, nullptr, 0);
  menuwidget = menu;
  XtAddCallback(menu, XtNdestroyCallback, menuDestroyed, nullptr);
  Widget last = nullptr;
  for (MiscMenuEntry *e = zq_miscmenu_entries; *e; ++e) {
    if (!strcasecmp((*e)->name, "line")) {
      XtCreateManagedWidget("line", smeLineObjectClass, menu, nullptr, 0);
      continue;
    }
    Widget entry = XtCreateManagedWidget((*e)->name, smeBSBObjectClass, menu, nullptr, 0);
    if ((*e)->cb) XtAddCallback(entry, XtNcallback, (*e)->cb, (*e)->client_data);
    if ((*e)->sensitivity_type) XtSetSensitive(entry, entrySensitive((*e)->sensitivity_type));
    last = entry;
  }
  if (!XtIsRealized(menu)) XtRealizeWidget(menu);

  // A menu of separator lines only is placed as if its entries had no
  // height.
  menu_popupAt(w, menu, last, event->xbutton.x, event->xbutton.y);
}

// True when the pointer is in the menu (or there is none to check).
bool check(Widget) { return menu_pointerInside(menuwidget); }

}  // namespace

void miscmenu_a_miscMenu(Widget w, XEvent *event, String *params, Cardinal *num_params) {
  if (!event) {
    fullReset();
    return;
  }
  if (!params || !num_params || !*num_params || !params[0]) return;
  const char *p = params[0];
  if (!strcmp(p, "init") && (mode & M_IDLE))
    mode = M_PRESSED | M_INIT;
  else if (!strcmp(p, "popup") && (mode & M_PRESSED))
    mode = M_MENU | M_POPUP;
  else if (!strcmp(p, "check") && (mode & M_MENU))
    mode = M_MENU | M_CHECK;
  else if (!strcmp(p, "reset") && (mode & M_STATES))
    mode = M_MENU | M_RESET;
  else
    return;

  if (mode & M_INIT) {
    // Only the main page view has the menu; zoom windows do not.
    if (w == page && isButtonEvent(event)) {
      xo = event->xbutton.x_root;
      yo = event->xbutton.y_root;
      zqw = w;
    } else {
      mode = M_IDLE;
    }
    return;
  }
  if (mode & M_POPUP) {
    popup(w, event);
    return;
  }
  if ((mode & M_CHECK) && check(w)) return;
  fullReset();
}
