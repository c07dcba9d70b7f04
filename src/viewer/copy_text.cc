/*
 * copy_text.cc: the magnifier's "Copy Text": the text in a rectangle of
 * the page becomes the PRIMARY selection and the CLIPBOARD.
 *
 * The viewer owns both selections with the text in hand and answers
 * TARGETS, UTF8_STRING, TEXT (as UTF-8) and STRING (Latin-1, other
 * characters as "?").  A page whose text is not extracted yet is copied
 * once it comes in.
 */
#include <cstring>
#include <string>

#include "settings/cmdline.h"
#include "settings/session.h"
#include "document/text.h"
#include "viewer/find.h"
#include "viewer/main_window.h"

ZQ_XAW_BEGIN
#include <X11/Xatom.h>
ZQ_XAW_END

namespace {

std::string selection;  // the copied text, UTF-8

bool copy_pending = false;
int copy_page = -1;
TextBox copy_box;

Atom atom(const char *name) { return XInternAtom(XtDisplay(toplevel), name, False); }

Boolean convert(Widget, Atom *, Atom *target, Atom *type, XtPointer *value,
                unsigned long *length, int *format) noexcept {
  const Atom targets = atom("TARGETS"), utf8 = atom("UTF8_STRING"), text = atom("TEXT");
  if (*target == targets) {
    Atom *list = reinterpret_cast<Atom *>(XtMalloc(4 * sizeof(Atom)));
    list[0] = targets;
    list[1] = utf8;
    list[2] = text;
    list[3] = XA_STRING;
    *type = XA_ATOM;
    *value = list;
    *length = 4;
    *format = 32;
    return True;
  }
  std::string out;
  if (*target == utf8 || *target == text) {
    out = selection;
    *type = utf8;
  } else if (*target == XA_STRING) {
    for (char32_t c : text_decode(selection)) out += c <= 0xFF ? static_cast<char>(c) : '?';
    *type = XA_STRING;
  } else {
    return False;
  }
  char *data = XtMalloc(static_cast<Cardinal>(out.size() + 1));
  memcpy(data, out.data(), out.size());
  data[out.size()] = '\0';
  *value = data;
  *length = out.size();
  *format = 8;
  return True;
}

void lose(Widget, Atom *) noexcept {}

void copyNow() {
  copy_pending = false;
  const TextPage *p = text_pageOf(copy_page);
  if (!p) {
    NotePopupShowMessage("No text to copy");
    return;
  }
  std::string text = text_inBox(*p, copy_box);
  if (text.empty()) {
    NotePopupShowMessage("No text to copy");
    return;
  }
  selection = text;
  const Time t = XtLastTimestampProcessed(XtDisplay(toplevel));
  XtOwnSelection(toplevel, XA_PRIMARY, t, convert, lose, nullptr);
  XtOwnSelection(toplevel, atom("CLIPBOARD"), t, convert, lose, nullptr);
}

}  // namespace

void find_copyText(Widget w, const QuarnetReturnStruct *r) {
  if (!r || !toplevel || !XtIsRealized(toplevel)) return;
  copy_page = text_displayPageOfWidget(w);
  copy_box = TextBox{static_cast<float>(r->psx), static_cast<float>(r->psy),
                     static_cast<float>(r->psx + r->width - 1),
                     static_cast<float>(r->psy + r->height - 1)};
  if (text_pageOf(copy_page) || !text_startExtraction()) {
    copyNow();
    return;
  }
  static bool listening = false;
  if (!listening) {
    text_onProgress(text_copyPending);
    listening = true;
  }
  copy_pending = true;
  text_copyPending();
}

void text_copyPending(void) {
  if (!copy_pending) return;
  if (text_pageOf(copy_page) || text_extractionDone()) copyNow();
}
