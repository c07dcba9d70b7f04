// The built-in key bindings as the toolkit matches them: widgets named
// like the program's get their translations from the built-in resource
// set, key presses with the server's keyboard mapping are dispatched to
// them, and an action hook records which action ran with which
// parameters.  Every bound key is pressed alone, with Shift and, where a
// binding uses it, with Control.  The pointer buttons of the page view
// and the page list, the wheel's among them, are pressed likewise.
#include "support/xserver.h"

#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/keysym.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "settings/class_resources.h"
#include "pageview/Quarnet.h"
#include "viewer/wheel.h"
#include "widgets/Aaa.h"

namespace {

// What ran for one press: "ZQ_Name(p1,p2)" for each action, space-separated.
std::string ran;

// The toolkit calls this hook just before each action procedure runs, so an action that starts
// another one is listed ahead of it. Calls are appended, which keeps several actions bound to one
// event in the order they ran.
void recordAction(Widget, XtPointer, String name, XEvent *, String *params, Cardinal *n) {
  // Actions of the toolkit and of the widget classes pass through the same hook; only the
  // program's own belong in the expected text.
  if (strncmp(name, "ZQ_", 3) != 0) return;
  if (!ran.empty()) ran += ' ';
  ran += name;
  ran += '(';
  // Parameters are joined by a bare comma, so two of them give "ZQ_Page(up,left-bottom)" and none
  // gives "ZQ_Quit()". Expected strings must be written without spaces to match.
  for (Cardinal i = 0; i < *n; i++) ran += std::string(i ? "," : "") + params[i];
  ran += ')';
}

// An action name needs a procedure before the toolkit can run it from a translation. This one is
// enough, since the result is taken from recordAction and not from any effect on the widget.
void noAction(Widget, XEvent *, String *, Cardinal *) {}

// The built-in value of one resource (exact specification).
std::string builtIn(const std::string &spec) {
  // The colon test right after the compared part rejects entries that merely begin with `spec`.
  // Indexing there stays in bounds: equal first characters mean the line reaches at least to its
  // terminator at that place.
  for (const char *const *l = class_resources; *l; l++)
    if (strncmp(*l, spec.c_str(), spec.size()) == 0 && (*l)[spec.size()] == ':') return *l;
  // The failure is recorded but does not stop SetUp, which goes on with an empty line that yields
  // no action names.
  ADD_FAILURE() << "no built-in " << spec;
  return "";
}

// The names of the ZQ_ actions a resource line binds.
void collectActions(const std::string &line, std::set<std::string> *names) {
  // The search resumes one character after each hit, not after the whole call, so names inside a
  // parameter list are looked at too.
  for (size_t at = line.find("ZQ_"); at != std::string::npos; at = line.find("ZQ_", at + 1)) {
    size_t end = at;
    while (end < line.size() && (isalnum((unsigned char)line[end]) || line[end] == '_')) end++;
    // Only a name directly followed by "(" counts as a call. In "ZQ_OnButton(6,ZQ_Page,left)" the
    // first name is taken, while ZQ_Page is followed by a comma and left out.
    if (end < line.size() && line[end] == '(') names->insert(line.substr(at, end - at));
  }
}

// A key: its keysym on the unshifted level, and what a press runs alone,
// with Shift and with Control (nullptr: not checked).
struct Key {
  // A name that XStringToKeysym knows, such as "grave" or "KP_Add", not the character itself.
  const char *keysym;
  // An empty string is a real expectation: the press must run no ZQ_ action. `plain` and `shift`
  // are compared for each key and so must not be null; only `control` may be.
  const char *plain, *shift, *control;
};

// SetUp builds one widget for each set of bindings under test and loads only those bindings. The
// tests then hand made-up events straight to the toolkit's dispatcher and read `ran` when it
// returns, so no real keyboard or pointer input and no event loop is involved.
class Bindings : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    XtToolkitInitialize();
    app = XtCreateApplicationContext();
    std::set<std::string> names;
    XrmDatabase db = nullptr;
    // Each of these entries is required to exist under exactly this specification. Together they
    // form the whole resource database of the test, and the actions they mention are the ones to
    // register.
    for (const char *spec :
         {"ZQ.control.baseTranslations", "ZQ.zoomPopup.Aaa.baseTranslations",
          "ZQ.TransientShell.Aaa.baseTranslations", "ZQ.TopLevelShell.Aaa.baseTranslations",
          "ZQ*Quarnet.baseTranslations", "ZQ*newtoc.baseTranslations"}) {
      std::string line = builtIn(spec);
      collectActions(line, &names);
      // The first call creates the database, as `db` is still null; later calls add to it.
      XrmPutLineResource(&db, line.c_str());
    }
    // collectActions does not pick up a name that is only a parameter, yet the forwarded call
    // needs a registered procedure as well.
    names.insert("ZQ_Page");  // run through ZQ_OnButton only
    for (const std::string &n : names) {
      // ZQ_OnButton keeps its real procedure because deciding whether to pass the call on is part
      // of what PointerButtons checks. All others are replaced by noAction. Registration comes
      // before any widget is realized, which is when the toolkit binds action names to procedures.
      XtActionsRec rec = {const_cast<char *>(n.c_str()),
                          n == "ZQ_OnButton" ? action_onButton : noAction};
      XtAppAddActions(app, &rec, 1);
    }
    // The hook belongs to the application context, so one registration covers all the widgets
    // created below.
    XtAppAddActionHook(app, recordAction, nullptr);
    // XtOpenDisplay parses and may rewrite the argument list, hence a writable count, array and
    // program name.
    int argc = 1;
    char zq[] = "zq";
    char *argv[] = {zq, nullptr};
    xdpy = XtOpenDisplay(app, nullptr, "zq", "ZQ", nullptr, 0, &argc, argv);
    ASSERT_NE(xdpy, nullptr);
    // This replaces the database XtOpenDisplay put together from the user's and the system's
    // resource files, so personal settings cannot change the result. It has to precede the first
    // widget, since resources are looked up at creation.
    XrmSetDatabase(xdpy, db);
    // Instance "zq" and class "ZQ" are what the leading "ZQ" of the entries matches.
    toplevel = XtAppCreateShell("zq", "ZQ", applicationShellWidgetClass, xdpy, nullptr, 0);
    Arg size[2];
    // A plain core widget has no size of its own, and realizing a shell of zero width or height is
    // a fatal toolkit error.
    XtSetArg(size[0], XtNwidth, 100);
    XtSetArg(size[1], XtNheight, 100);
    // The entry for the main window goes by the widget name "control", so the widget class does
    // not matter here.
    control = XtCreateManagedWidget("control", coreWidgetClass, toplevel, size, 2);
    XtRealizeWidget(toplevel);
    // Both the zoomPopup entry and the TopLevelShell entry fit this layout. A match by name
    // outranks one by class, so it gets the zoom window's bindings.
    zoom = popupLayout("zoomPopup", topLevelShellWidgetClass);
    transient = popupLayout("somePopup", transientShellWidgetClass);
    // Same shell class as the zoom window but a different name, so the entry for the class
    // applies.
    toplevel_popup = popupLayout("otherPopup", topLevelShellWidgetClass);
    Widget view = popupLayout("viewPopup", topLevelShellWidgetClass);
    // The shell is already realized, so this child gets its window as soon as it is managed.
    // "ZQ*Quarnet" matches the class at any depth, whatever the widget is called.
    page_view = XtCreateManagedWidget("page", quarnetWidgetClass, view, size, 2);
    // Found by its name "newtoc"; a core widget is enough to carry the page list's translations.
    page_list = XtCreateManagedWidget("newtoc", coreWidgetClass, view, size, 2);
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped at a failed assertion, so the context may be missing.
    if (app) XtDestroyApplicationContext(app);  // closes xdpy
    XServerTest::TearDown();
  }

  // A layout widget in a popup shell of the given name and class, as the
  // zoom window and the dialogs have.
  Widget popupLayout(const char *name, WidgetClass shell_class) {
    Arg size[2];
    XtSetArg(size[0], XtNwidth, 100);
    XtSetArg(size[1], XtNheight, 100);
    Widget shell = XtCreatePopupShell(name, shell_class, toplevel, size, 2);
    Widget layout = XtCreateManagedWidget("layout", aaaWidgetClass, shell, size, 2);
    // Realizing creates the windows that press() and button() need for their events; the shell is
    // never popped up.
    XtRealizeWidget(shell);
    return layout;
  }

  // Presses the key of `keysym` with `state` on `w`; what ran.
  std::string press(Widget w, const char *keysym, unsigned state) {
    KeySym sym = XStringToKeysym(keysym);
    // The checks here do not end the function, because the fatal kind cannot be used where a value
    // is returned.
    EXPECT_NE(sym, (KeySym)NoSymbol) << keysym;
    // The code names the physical key only. Whether "q" arrives as q or Q is decided by `state`
    // when the toolkit translates the event.
    KeyCode code = XKeysymToKeycode(xdpy, sym);
    EXPECT_NE(code, 0) << keysym;
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xkey.type = KeyPress;
    // The dispatcher finds the widget from the display and window together, so both must be filled
    // in.
    ev.xkey.display = xdpy;
    ev.xkey.window = XtWindow(w);
    ev.xkey.root = DefaultRootWindow(xdpy);
    ev.xkey.time = ++time_;
    ev.xkey.state = state;
    ev.xkey.keycode = code;
    ev.xkey.same_screen = True;
    // Cleared once, before the press. Anything the release runs is therefore part of the result
    // too, and a stray binding on key release would fail the comparison.
    ran.clear();
    XtDispatchEvent(&ev);
    ev.xkey.type = KeyRelease;
    XtDispatchEvent(&ev);
    return ran;
  }

  // Presses (or releases) pointer button `button` with `state` on `w`;
  // what ran.
  std::string button(Widget w, unsigned button, unsigned state, bool release = false) {
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    // Unlike press(), this sends a single event, so a press and its release can have separate
    // expectations.
    ev.xbutton.type = release ? ButtonRelease : ButtonPress;
    ev.xbutton.display = xdpy;
    ev.xbutton.window = XtWindow(w);
    ev.xbutton.root = DefaultRootWindow(xdpy);
    ev.xbutton.time = ++time_;
    ev.xbutton.x = ev.xbutton.y = 10;
    // Passed on as given: the button's own mask is not added for a release, and a row that wants
    // it says so, as the one with Button4Mask does.
    ev.xbutton.state = state;
    ev.xbutton.button = button;
    ev.xbutton.same_screen = True;
    ran.clear();
    XtDispatchEvent(&ev);
    return ran;
  }

  // A mismatch does not stop the loop, so one run reports all the keys that differ, each labelled
  // with window and modifier.
  void check(Widget w, const char *where, const std::vector<Key> &keys) {
    for (const Key &k : keys) {
      EXPECT_EQ(press(w, k.keysym, 0), k.plain) << where << ": " << k.keysym;
      EXPECT_EQ(press(w, k.keysym, ShiftMask), k.shift) << where << ": Shift+" << k.keysym;
      if (k.control) {
        EXPECT_EQ(press(w, k.keysym, ControlMask), k.control) << where << ": Control+" << k.keysym;
      }
    }
  }

  XtAppContext app = nullptr;
  Display *xdpy = nullptr;
  Widget toplevel = nullptr, control = nullptr, zoom = nullptr, transient = nullptr,
         toplevel_popup = nullptr, page_view = nullptr, page_list = nullptr;
  // Incremented before use, so the first event carries 2 and none carries 0, which X reserves for
  // CurrentTime.
  Time time_ = 1;
};

// These four hold the exact recorded text shared by several rows: the cursor keys, their letter
// equivalents, the space bar and the wheel must all agree on it.
#define UP_PREV "ZQ_Page(up,left-bottom,!page-1,bottom-rightedge)"
#define DOWN_NEXT "ZQ_Page(down,right-top,!page+1,top-leftedge)"
#define LEFT_PREV "ZQ_Page(left,up-rightedge,!page-1,bottom-rightedge)"
#define RIGHT_NEXT "ZQ_Page(right,down-leftedge,!page+1,top-leftedge)"

TEST_F(Bindings, MainWindow) {
  // The server's keyboard must be the one the table is written for.
  KeyCode six = XKeysymToKeycode(xdpy, XK_6);
  // The server reports how many keysyms each key code has; index 1 is the shifted level, so at
  // least two are needed before it is read. The "6" row depends on this: Shift there expects
  // ZQ_SetScale(0), where the other scale digits expect nothing.
  int per = 0;
  KeySym *syms = XGetKeyboardMapping(xdpy, six, 1, &per);
  ASSERT_GE(per, 2);
  EXPECT_EQ(syms[1], (KeySym)XK_asciicircum);
  XFree(syms);
  // Columns are the key alone, with Shift and with Control. For "c" that means scrolling right,
  // then RIGHT_NEXT, then five pages on. Unbound letters such as "e" are listed as well, so that a
  // binding added by accident shows up.
  check(control, "main window",
        {
            {"a", "", "ZQ_Antialias()", nullptr},
            {"b", "", "ZQ_Page(page-1)", nullptr},
            {"c", "ZQ_Page(right)", RIGHT_NEXT, "ZQ_Page(!page+5,top-leftedge)"},
            {"d", "ZQ_Page(up)", UP_PREV, "ZQ_Page(!page-1,top-leftedge)"},
            {"e", "", "", nullptr},
            {"f", "", "ZQ_Page(page+1)", "ZQ_Find(dialog)"},
            {"g", "", "", nullptr},
            {"h", "", "", nullptr},
            {"i", "", "ZQ_HandleDSC()", nullptr},
            {"j", "", "", nullptr},
            {"k", "", "", nullptr},
            {"l", "", "", "ZQ_Page(redisplay)"},
            {"m", "", "ZQ_SetPageMark(current,mark)", nullptr},
            {"n", "ZQ_Find(next)", "ZQ_SetPageMark(current,unmark)", nullptr},
            {"o", "", "ZQ_Open()", nullptr},
            {"p", "ZQ_Print(marked)", "ZQ_Presentation()", "ZQ_Print(all)"},
            {"q", "", "ZQ_Quit()", ""},
            {"r", "", "ZQ_Resizing()", nullptr},
            {"s", "ZQ_Save(marked)", "ZQ_Save(all)", "ZQ_Save(all)"},
            {"t", "", "", nullptr},
            {"u", "", "ZQ_PrintPos(marked)", nullptr},
            {"v", "", "ZQ_Page(center)", nullptr},
            {"w", "", "ZQ_WatchFile()", nullptr},
            {"x", "ZQ_Page(down)", DOWN_NEXT, "ZQ_Page(!page+1,top-leftedge)"},
            {"y", "ZQ_Page(left)", LEFT_PREV, "ZQ_Page(!page-5,top-leftedge)"},
            {"z", "ZQ_Page(left)", "ZQ_SavePos()", "ZQ_Page(!page-5,top-leftedge)"},
            {"1", "ZQ_SetScale(1)", "", "ZQ_SetScale(-1)"},
            {"2", "ZQ_SetScale(2)", "", "ZQ_SetScale(-2)"},
            {"3", "ZQ_SetScale(3)", "", "ZQ_SetScale(-3)"},
            {"4", "ZQ_SetScale(4)", "", "ZQ_SetScale(-4)"},
            {"5", "ZQ_SetScale(5)", "", "ZQ_SetScale(-5)"},
            {"6", "ZQ_SetScale(6)", "ZQ_SetScale(0)", "ZQ_SetScale(-6)"},
            {"7", "ZQ_SetOrientation(portrait)", "", nullptr},
            {"8", "ZQ_SetOrientation(landscape)", "", nullptr},
            {"9", "ZQ_SetOrientation(upside-down)", "", nullptr},
            {"0", "ZQ_SetOrientation(seascape)", "", nullptr},
            {"grave", "ZQ_SetScale(0)", "", nullptr},
            {"minus", "ZQ_SetScale(-)", "", nullptr},
            {"equal", "ZQ_SetScale(+)", "ZQ_SetScale(+)", nullptr},
            {"period", "ZQ_Page(redisplay)", "", "ZQ_Reopen()"},
            {"space", DOWN_NEXT, UP_PREV, nullptr},
            {"BackSpace", UP_PREV, UP_PREV, nullptr},
            {"Return", "ZQ_Page(down,!page+1,top)", "ZQ_Page(top,!page-1,down)", nullptr},
            {"Up", "ZQ_Page(up)", UP_PREV, "ZQ_Page(!page-1,top-leftedge)"},
            {"Down", "ZQ_Page(down)", DOWN_NEXT, "ZQ_Page(!page+1,top-leftedge)"},
            {"Left", "ZQ_Page(left)", LEFT_PREV, "ZQ_Page(!page-5,top-leftedge)"},
            {"Right", "ZQ_Page(right)", RIGHT_NEXT, "ZQ_Page(!page+5,top-leftedge)"},
            {"Insert", "ZQ_Page(page-5)", "ZQ_Page(page-5)", nullptr},
            {"Delete", "ZQ_Page(page+5)", "ZQ_Page(page+5)", nullptr},
            {"Home", "ZQ_Page(page=0)", "ZQ_Page(page=0)", nullptr},
            {"End", "ZQ_Page(page=last)", "ZQ_Page(page=last)", nullptr},
            {"Prior", "ZQ_Page(page-1)", "ZQ_Page(page-1)", nullptr},
            {"Next", "ZQ_Page(page+1)", "ZQ_Page(page+1)", nullptr},
            {"KP_0", "ZQ_Page(highlight=0)", "ZQ_Page(highlight=0)", nullptr},
            {"KP_5", "ZQ_Page(highlight=5)", "ZQ_Page(highlight=5)", nullptr},
            {"KP_9", "ZQ_Page(highlight=9)", "ZQ_Page(highlight=9)", nullptr},
            {"KP_Add", "ZQ_Page(highlight+1)", "ZQ_Page(highlight+1)", nullptr},
            {"KP_Subtract", "ZQ_Page(highlight-1)", "ZQ_Page(highlight-1)", nullptr},
            {"KP_Enter", "ZQ_Page(page=highlighted)", "ZQ_Page(page=highlighted)", nullptr},
            {"Escape", "ZQ_Find(clear)", "ZQ_Find(clear)", nullptr},
            {"slash", "ZQ_Find(dialog)", "", nullptr},
            {"F3", "ZQ_Find(next)", "ZQ_Find(previous)", nullptr},
            {"Tab", "", "", nullptr},
        });
  // Control+Shift+L redisplays as well; with Control, Shift+Q still quits.
  EXPECT_EQ(press(control, "l", ControlMask | ShiftMask), "ZQ_Page(redisplay)");
  // The table expects nothing from Control+q, so it is Shift that makes the difference.
  EXPECT_EQ(press(control, "q", ControlMask | ShiftMask), "ZQ_Quit()");
}

TEST_F(Bindings, ZoomWindowAndDialogs) {
  // Here ZQ_Page gets no page step: Shift+Up expects "up,left-bottom" without the "!page-1" part
  // of the main window, and Next expects nothing.
  check(zoom, "zoom window",
        {
            {"q", "", "ZQ_DismissPopup()", nullptr},
            {"v", "", "ZQ_Page(center)", nullptr},
            {"a", "", "", nullptr},
            {"d", "ZQ_Page(up)", "ZQ_Page(up,left-bottom)", ""},
            {"x", "ZQ_Page(down)", "ZQ_Page(down,right-top)", ""},
            {"z", "ZQ_Page(left)", "ZQ_Page(left,up-rightedge)", ""},
            {"y", "ZQ_Page(left)", "ZQ_Page(left,up-rightedge)", ""},
            {"c", "ZQ_Page(right)", "ZQ_Page(right,down-leftedge)", ""},
            {"Up", "ZQ_Page(up)", "ZQ_Page(up,left-bottom)", ""},
            {"Down", "ZQ_Page(down)", "ZQ_Page(down,right-top)", ""},
            {"Left", "ZQ_Page(left)", "ZQ_Page(left,up-rightedge)", ""},
            {"Right", "ZQ_Page(right)", "ZQ_Page(right,down-leftedge)", ""},
            {"space", "ZQ_Page(down,right-top)", "ZQ_Page(up,left-bottom)", nullptr},
            {"BackSpace", "ZQ_Page(up,left-bottom)", "ZQ_Page(up,left-bottom)", nullptr},
            {"Next", "", "", nullptr},
        });
  // Both shell classes must give the same bindings. The label is the shell's name because each
  // layout is itself called "layout".
  for (Widget w : {transient, toplevel_popup})
    check(w, XtName(XtParent(w)),
          {
              {"q", "", "ZQ_DismissPopup()", ""},
              {"Escape", "", "", nullptr},
          });
}

// A press or release of a pointer button with a state, and what runs.
struct Press {
  // `state` holds the modifiers and also the buttons already down before this event.
  unsigned button, state;
  bool release;
  const char *ran;
};

// One press of a button above 5 runs both calls, and each forwards only if its first parameter is
// the pressed button. Button 8 therefore gives just this text and button 7 adds ZQ_Page(right) at
// the end. For button 6 the forwarded call falls between the two, so its row is written out.
#define ON_6_7 "ZQ_OnButton(6,ZQ_Page,left) ZQ_OnButton(7,ZQ_Page,right)"
#define DRAG_START "ZQ_MovePage(start) ZQ_EraseLocator()"

TEST_F(Bindings, PointerButtons) {
  // Num Lock is conventionally on Mod2. The rows with it and with LockMask check that a lock key
  // left on does not disable the wheel.
  const unsigned shift = ShiftMask, ctrl = ControlMask, numlock = Mod2Mask;
  // The page view: the wheel scrolls as the space bar and the arrow keys
  // do, scales with Control, and leaves every drag and double click alone.
  const std::vector<Press> page_presses = {
      {4, 0, false, UP_PREV},
      {5, 0, false, DOWN_NEXT},
      {4, shift, false, "ZQ_Page(left)"},
      {5, shift, false, "ZQ_Page(right)"},
      {4, ctrl, false, "ZQ_SetScale(+)"},
      {5, ctrl, false, "ZQ_SetScale(-)"},
      {4, ctrl | shift, false, "ZQ_SetScale(+)"},
      {5, numlock, false, DOWN_NEXT},
      {5, LockMask, false, DOWN_NEXT},
      {4, shift | numlock, false, "ZQ_Page(left)"},
      {6, 0, false, "ZQ_OnButton(6,ZQ_Page,left) ZQ_Page(left) ZQ_OnButton(7,ZQ_Page,right)"},
      {7, 0, false, ON_6_7 " ZQ_Page(right)"},
      {7, shift, false, ON_6_7 " ZQ_Page(right)"},
      {8, 0, false, ON_6_7},
      // Not while a button is held: a drag or a menu stays where it is.
      {4, Button1Mask, false, ""},
      {5, Button2Mask, false, ""},
      {5, Button3Mask | ctrl, false, ""},
      {6, Button1Mask, false, ""},
      // A wheel step ends with its release, which runs nothing.
      {4, Button4Mask, true, ""},
      {7, 0, true, ""},
      // Buttons 1 to 3 as before.
      {1, 0, false, DRAG_START},
      {1, shift | ctrl, false, DRAG_START},
      {1, 0, true, "ZQ_MovePage(stop) ZQ_OtherPage()"},
      {1, Button2Mask, false, "ZQ_MagMenu(reset)"},
      {1, Button3Mask, false, "ZQ_MiscMenu(reset)"},
      {2, 0, false, "ZQ_MagMenu(begin)"},
      {2, shift, false, DRAG_START " ZQ_MiscMenu(init)"},
      {2, Button1Mask, false, "ZQ_Page(redisplay)"},
      {2, Button3Mask, false, "ZQ_MiscMenu(reset)"},
      {2, 0, true, "ZQ_MagMenu(choose)"},
      {3, 0, false, DRAG_START " ZQ_MiscMenu(init)"},
      {3, shift, false, "ZQ_MagMenu(begin)"},
      {3, Button1Mask, false, "ZQ_Page(redisplay)"},
      {3, Button2Mask, false, "ZQ_MagMenu(reset)"},
      {3, 0, true, "ZQ_MiscMenu(popup)"},
  };
  // button() clears the record for each row, so a failing row does not spill its text into the
  // next.
  for (const Press &p : page_presses)
    EXPECT_EQ(button(page_view, p.button, p.state, p.release), p.ran)
        << "page view: button " << p.button << (p.release ? " up" : " down") << ", state "
        << p.state;

  // The page list scrolls three lines a step, with any modifier, and
  // highlights what comes under the pointer.
  const std::vector<Press> list_presses = {
      {4, 0, false, "ZQ_Toc(up,3) ZQ_Toc(highlight)"},
      {5, 0, false, "ZQ_Toc(down,3) ZQ_Toc(highlight)"},
      {5, shift, false, "ZQ_Toc(down,3) ZQ_Toc(highlight)"},
      {4, ctrl, false, "ZQ_Toc(up,3) ZQ_Toc(highlight)"},
      {4, Button1Mask, false, ""},
      {5, Button2Mask, false, ""},
      {6, 0, false, ""},
      {1, 0, false, "ZQ_Toc(scrollon)"},
      {1, 0, true, "ZQ_Toc(highlight) ZQ_Toc(scrolloff) ZQ_Toc(select)"},
      {2, 0, false, "ZQ_Toc(toggleon)"},
      {3, 0, true, "ZQ_Toc(toggleoff)"},
  };
  // ZQ_Toc has no effect here, so nothing really scrolls. What is checked is the order of the
  // calls, such as "down,3" before "highlight".
  for (const Press &p : list_presses)
    EXPECT_EQ(button(page_list, p.button, p.state, p.release), p.ran)
        << "page list: button " << p.button << (p.release ? " up" : " down") << ", state "
        << p.state;
}

}  // namespace
