/*
 * magmenu.cc: the magnifier: its list of magnifications and the action
 * that lets the user choose a rectangle and a magnification.
 */
#include "menus/magmenu.h"
#include "menus/menu_popup.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/secscanf.h"
#include "base/text.h"
#include "menus/zoom.h"
#include "pageview/Quarnet.h"
#include "viewer/find.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/SimpleMenu.h>
#include <X11/Xaw3d/SmeBSB.h>
#include <X11/Xaw3d/SmeLine.h>
ZQ_XAW_END

MagMenuEntry *zq_magmenu_entries = nullptr;

/*----------------------------------------------------------------------
 * The list
 */

MagMenuEntry magmenu_mallocMagMenuEntry(void) {
  MagMenuEntry e = reinterpret_cast<MagMenuEntry>(XtMalloc(sizeof(MagMenuEntryStruct)));
  memset(e, 0, sizeof(MagMenuEntryStruct));
  return e;
}

void magmenu_freeMagMenuEntries(MagMenuEntry *entries) {
  if (!entries) return;
  for (MagMenuEntry *e = entries; *e; ++e) {
    XtFree(const_cast<char *>((*e)->name));
    XtFree(reinterpret_cast<char *>(*e));
  }
  XtFree(reinterpret_cast<char *>(entries));
}

MagMenuEntry *magmenu_parseMagMenuEntries(String s) {
  std::string squeezed = text_squeezeLines(s);
  char *text = &squeezed[0];
  size_t lines = 1;
  for (const char *c = text; *c; ++c)
    if (*c == '\n') ++lines;
  MagMenuEntry *entries =
      reinterpret_cast<MagMenuEntry *>(XtMalloc(static_cast<Cardinal>((lines + 2) * sizeof(MagMenuEntry))));
  size_t count = 0;

  char *line = text;
  while (*text && line) {
    char *next = strchr(line, '\n');
    if (next) *next++ = '\0';
    if (*line != '#' && *line != '!') {
      char name[100];
      float value = 0.0f;
      // The name may not hold more than 99 characters; a longer one is cut.
      if (sec_sscanf(line, " %[^,] , %f ", name, sizeof name, &value) == 2 &&
          value > 0.0f && std::isfinite(value)) {
        MagMenuEntry e = magmenu_mallocMagMenuEntry();
        e->name = XtNewString(name);
        e->scale = static_cast<float>(std::sqrt(static_cast<double>(value)));
        entries[count++] = e;
      }
    }
    line = next;
  }
  if (!count) {
    MagMenuEntry e = magmenu_mallocMagMenuEntry();
    e->name = XtNewString("  2  ");
    e->scale = static_cast<float>(std::sqrt(2.0));
    entries[count++] = e;
  }
  entries[count] = nullptr;
  return entries;
}

/*----------------------------------------------------------------------
 * The action
 */

namespace {

// The entry after the magnifications that copies the rectangle's text.
const char kCopyTextEntry[] = "copyText";

// Where the user is in choosing a rectangle.
struct magMenu_data {
  Position locx1, locy1;       // the button press
  Position locx2, locy2;       // the latest motion or the release
  Position oldx, oldy;         // the outline drawn
  Position oldwidth, oldheight;// 0 in either: no outline drawn
};

// The action's words: a drag chooses the rectangle, the release pops the
// menu up, the menu's entry picks the scale.
enum { BEGIN, EXTEND, CHOOSE, CHECK, SHOW, RESET };
const MenuWord kWords[] = {
    {"begin", MENU_IDLE, MENU_PRESSED, BEGIN},  {"extend", MENU_PRESSED, MENU_PRESSED, EXTEND},
    {"choose", MENU_PRESSED, MENU_UP, CHOOSE},  {"check", MENU_UP, MENU_UP, CHECK},
    {"show", MENU_UP, MENU_UP, SHOW},           {"reset", MENU_ANY, MENU_UP, RESET},
};

MenuMachine machine = {MENU_IDLE, nullptr};
magMenu_data *d = nullptr;
Widget zqw = nullptr;  // the page widget the rectangle is chosen on

void zqwDestroyed(Widget, XtPointer, XtPointer);

void setZqw(Widget w) {
  if (zqw == w) return;
  if (zqw) XtRemoveCallback(zqw, XtNdestroyCallback, zqwDestroyed, nullptr);
  zqw = w;
  if (zqw) XtAddCallback(zqw, XtNdestroyCallback, zqwDestroyed, nullptr);
}

void removeOutline() {
  if (!d || !d->oldwidth || !d->oldheight) return;
  if (zqw && !zqw->core.being_destroyed)
    QuarnetDrawRectangle(zqw, d->oldx, d->oldy, d->oldwidth, d->oldheight);
  d->oldwidth = d->oldheight = 0;
}

// Back to idle: no menu, no rectangle state.
void fullReset() {
  menu_reset(&machine);
  if (d) {
    XtFree(reinterpret_cast<char *>(d));
    d = nullptr;
  }
}

// The page widget goes (its zoom window was closed): the choice made on
// it ends, its outline goes with its window.
void zqwDestroyed(Widget, XtPointer, XtPointer) {
  zqw = nullptr;
  if (d) d->oldwidth = d->oldheight = 0;
  fullReset();
}

void eventPosition(XEvent *event, int *x, int *y) {
  *x = *y = 0;
  switch (event->type) {
    case ButtonPress:
    case ButtonRelease:
      *x = event->xbutton.x;
      *y = event->xbutton.y;
      break;
    case MotionNotify:
      *x = event->xmotion.x;
      *y = event->xmotion.y;
      break;
    case EnterNotify:
    case LeaveNotify:
      *x = event->xcrossing.x;
      *y = event->xcrossing.y;
      break;
    case KeyPress:
    case KeyRelease:
      *x = event->xkey.x;
      *y = event->xkey.y;
      break;
    default:
      break;
  }
}

void begin(Widget w, XEvent *event) {
  setZqw(w);
  if (!d) d = reinterpret_cast<magMenu_data *>(XtCalloc(1, sizeof(magMenu_data)));
  int x, y;
  eventPosition(event, &x, &y);
  d->locx1 = d->locx2 = menu_position(x);
  d->locy1 = d->locy2 = menu_position(y);
  d->oldwidth = d->oldheight = 0;
}

void extend(XEvent *event) {
  if (!d) return;
  int x2, y2;
  eventPosition(event, &x2, &y2);
  d->locx2 = menu_position(x2);
  d->locy2 = menu_position(y2);
  const int x = d->locx1 < d->locx2 ? d->locx1 : d->locx2;
  const int y = d->locy1 < d->locy2 ? d->locy1 : d->locy2;
  const int width = abs(d->locx1 - d->locx2);
  const int height = abs(d->locy1 - d->locy2);
  removeOutline();
  if (width && height && zqw) QuarnetDrawRectangle(zqw, x, y, width, height);
  d->oldx = menu_position(x);
  d->oldy = menu_position(y);
  d->oldwidth = menu_position(width);
  d->oldheight = menu_position(height);
  if (!width || !height) d->oldwidth = d->oldheight = 0;
}

void choose(Widget w, XEvent *event) {
  if (!d || !zq_magmenu_entries || !XtIsRealized(w)) {
    removeOutline();
    fullReset();
    setZqw(nullptr);
    return;
  }
  Widget menu = XtCreatePopupShell("magMenu", simpleMenuWidgetClass, w, nullptr, 0);
  menu_own(&machine, menu);
  Widget last = nullptr;
  for (MagMenuEntry *e = zq_magmenu_entries; *e; ++e)
    last = XtCreateManagedWidget((*e)->name, smeBSBObjectClass, menu, nullptr, 0);
  XtCreateManagedWidget("line", smeLineObjectClass, menu, nullptr, 0);
  XtCreateManagedWidget(kCopyTextEntry, smeBSBObjectClass, menu, nullptr, 0);
  if (!XtIsRealized(menu)) XtRealizeWidget(menu);

  int ex, ey;
  eventPosition(event, &ex, &ey);
  menu_popupAt(w, menu, last, ex, ey);
  d->locx2 = menu_position(ex);
  d->locy2 = menu_position(ey);
}

// The menu's entry under the pointer picks the scale; the rectangle (or,
// for a click, a square around the point) becomes the zoom request.
bool show(QuarnetReturnStruct *r, bool *copy) {
  if (!d || !machine.menu || !zqw) return false;
  Widget entry = XawSimpleMenuGetActiveEntry(machine.menu);
  if (!entry || !zq_magmenu_entries) return false;
  if (!strcmp(XtName(entry), kCopyTextEntry)) {
    // The dragged rectangle as it is, however small.
    memset(r, 0, sizeof *r);
    QuarnetGetBBofArea(zqw, d->locx1, d->locy1, d->locx2, d->locy2, r);
    *copy = true;
    return true;
  }
  float s = 0.0f;
  for (MagMenuEntry *e = zq_magmenu_entries; *e; ++e)
    if (!strcmp((*e)->name, XtName(entry))) {
      s = (*e)->scale;
      break;
    }
  if (!(s > 0.0f)) return false;

  int x1 = d->locx1, y1 = d->locy1, x2 = d->locx2, y2 = d->locy2;
  const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  if (abs(x1 - x2) < 4 || abs(y1 - y2) < 4) {
    // A click: about 500 pixels of page around the point.  A huge
    // magnification's square is kept within the coordinate range.
    float half = 250.0f / s;
    if (!(half < 32767.0f)) half = 32767.0f;
    const int dd = static_cast<int>(half);
    x1 = cx - dd;
    x2 = cx + dd;
    y1 = cy - dd;
    y2 = cy + dd;
  }
  memset(r, 0, sizeof *r);
  QuarnetGetBBofArea(zqw, x1, y1, x2, y2, r);
  r->xdpi /= s;
  r->ydpi /= s;
  return r->width && r->height;
}

// The menu opened away from the pointer (kept on the screen): withdrawn.
// Returns true when it stays.
bool check() { return !d || menu_pointerInside(machine.menu); }

}  // namespace

void magmenu_a_magMenu(Widget w, XEvent *event, String *params, Cardinal *num_params) {
  if (!event) {
    fullReset();
    setZqw(nullptr);
    return;
  }
  if (!params || !num_params || !*num_params) return;
  const int step = menu_takeWord(&machine, kWords, XtNumber(kWords), params[0]);
  switch (step) {
    case BEGIN:
      begin(w, event);
      return;
    case EXTEND:
      extend(event);
      return;
    case CHOOSE:
      choose(w, event);
      return;
    case CHECK:
      if (check()) return;
      break;
    case SHOW:
    case RESET:
      break;
    default:
      return;
  }

  QuarnetReturnStruct r;
  bool copy = false;
  const bool zoom = step == SHOW && show(&r, &copy);
  removeOutline();
  fullReset();
  // The page widget stays known until the zoom window is made: the
  // choice is over, but the request belongs to it.
  Widget on = zqw;
  setZqw(nullptr);
  if (zoom && on && copy)
    find_copyText(on, &r);
  else if (zoom && on)
    zoom_createZoom(on, &r);
}
