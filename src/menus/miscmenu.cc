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

// The action's words: the press is noted, the release pops the menu up
// (unless the press became a drag), the menu's entries do the rest.
enum { INIT, POPUP, CHECK, RESET };
const MenuWord kWords[] = {
    {"init", MENU_IDLE, MENU_PRESSED, INIT},
    {"popup", MENU_PRESSED, MENU_UP, POPUP},
    {"check", MENU_UP, MENU_UP, CHECK},
    {"reset", MENU_ANY, MENU_UP, RESET},
};

MenuMachine machine = {MENU_IDLE, nullptr};
Widget zqw = nullptr;
int xo = 0, yo = 0;  // root position of the button press

void fullReset() {
  menu_reset(&machine);
  zqw = nullptr;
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
  menu_own(&machine, menu);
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
bool check(Widget) { return menu_pointerInside(machine.menu); }

}  // namespace

void miscmenu_a_miscMenu(Widget w, XEvent *event, String *params, Cardinal *num_params) {
  if (!event) {
    fullReset();
    return;
  }
  if (!params || !num_params || !*num_params) return;
  const int step = menu_takeWord(&machine, kWords, XtNumber(kWords), params[0]);
  if (step < 0) return;
  if (step == INIT) {
    // Only the main page view has the menu; zoom windows do not.
    if (w == page && isButtonEvent(event)) {
      xo = event->xbutton.x_root;
      yo = event->xbutton.y_root;
      zqw = w;
    } else {
      machine.state = MENU_IDLE;
    }
    return;
  }
  if (step == POPUP) {
    popup(w, event);
    return;
  }
  if (step == CHECK && check(w)) return;
  fullReset();
}
