/*
 * title.cc: the main window's title, icon title and title field.
 */
#include "viewer/title.h"

#include <iconv.h>
#include <langinfo.h>

#include <cstring>

#include "document/ps.h"
#include "settings/session.h"
#include "settings/main_resources.h"
#include "base/version.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/misc_setup.h"

Widget titlemenu = nullptr;

namespace {

constexpr size_t kTitleBuffer = 4096;

// The text property handed out by char_to_xtp, and whether Xlib
// allocated its value.
XTextProperty title_property;
bool title_property_allocated = false;

}  // namespace

char *title_choose(int style, const char *doc_title, const char *filename, int *kind) {
  if (style == 1 && doc_title) {
    *kind = TITLE_DOCUMENT;
    return XtNewString(doc_title);
  }
  if ((style == 1 || style == 2) && filename) {
    *kind = TITLE_FILE;
    return XtNewString(filename);
  }
  *kind = TITLE_VERSION;
  return XtNewString(versionIdentification[0]);
}

char *title_windowTitle(const char *text, int kind) {
  if (kind == TITLE_VERSION) return XtNewString(text);
  static const char prefix[] = "zq: ";
  const size_t n = strlen(text);
  char *s = XtMalloc(static_cast<Cardinal>(sizeof prefix + n));
  memcpy(s, prefix, sizeof prefix - 1);
  memcpy(s + sizeof prefix - 1, text, n + 1);
  return s;
}

size_t title_toUTF8(const char *title, char *buffer, size_t size) {
  if (!size) return 0;
  memset(buffer, 0, size);
  if (!title) return 0;
  // Opened per title: titles are rare, and this way the conversion is
  // always from the character set in force.
  iconv_t cd = iconv_open("UTF-8", nl_langinfo(CODESET));
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  char *in = const_cast<char *>(title);
  size_t inleft = strlen(title);
  char *out = buffer;
  size_t outleft = size - 1;  // room for the terminating zero
  // On an unconvertible or incomplete character, or a full buffer, iconv
  // stops behind the last complete character it wrote: that is the title.
  iconv(cd, &in, &inleft, &out, &outleft);
  iconv_close(cd);
  *out = '\0';
  return static_cast<size_t>(out - buffer);
}

XTextProperty *char_to_xtp(Display *dpy, const char *s) {
  if (title_property_allocated && title_property.value) XFree(title_property.value);
  title_property_allocated = false;
  memset(&title_property, 0, sizeof title_property);
  char *list[1] = {const_cast<char *>(s)};
  if (XmbTextListToTextProperty(dpy, list, 1, XStdICCTextStyle, &title_property) >= Success) {
    title_property_allocated = true;
    return &title_property;
  }
  title_property.value = reinterpret_cast<unsigned char *>(const_cast<char *>(s));
  title_property.encoding = XA_STRING;
  title_property.format = 8;
  title_property.nitems = strlen(s);
  return &title_property;
}

void setTitle(Display *dpy, Window w, const char *title, int icon) {
  const Atom net_wm_name = XInternAtom(dpy, "_NET_WM_NAME", False);
  const Atom net_wm_icon_name = XInternAtom(dpy, "_NET_WM_ICON_NAME", False);
  const Atom utf8_string = XInternAtom(dpy, "UTF8_STRING", False);

  char buffer[kTitleBuffer];
  const size_t n = title_toUTF8(title, buffer, sizeof buffer);

  // WM_NAME and WM_ICON_NAME carry the locale's encoding: the property
  // is made from the title as the locale has it, not from its UTF-8 form,
  // which would be converted a second time outside UTF-8 locales.
  if (icon)
    XSetWMIconName(dpy, w, char_to_xtp(dpy, title));
  else
    XSetWMName(dpy, w, char_to_xtp(dpy, title));
  XChangeProperty(dpy, w, icon ? net_wm_icon_name : net_wm_name, utf8_string, 8,
                  PropModeReplace, reinterpret_cast<unsigned char *>(buffer),
                  static_cast<int>(n));
}

void cb_showTitle(Widget w, XtPointer, XtPointer) {
  int kind = TITLE_VERSION;
  char *t = title_choose(app_res.title_style, doc ? doc->title : nullptr, zq_filename, &kind);
  char *s = title_windowTitle(t, kind);

  if (w && XtIsRealized(w) && XtWindow(w)) {
    setTitle(XtDisplay(w), XtWindow(w), s, 0);
    setTitle(XtDisplay(w), XtWindow(w), t, 1);
  }
  if (toplevel) XtVaSetValues(toplevel, XtNtitle, s, XtNiconName, t, nullptr);

  if (show_title && titlebutton) {
    XtVaSetValues(titlebutton, XtNlabel, t, nullptr);
    if (titlemenu) XtDestroyWidget(titlemenu);
    titlemenu = build_label_menu(titlebutton, "title", t, kind == TITLE_DOCUMENT ? app_res.document_bitmap : None);
  }
  XtFree(s);
  XtFree(t);
}
