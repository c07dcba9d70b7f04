/*
 * toggles.cc: the viewer's on/off settings as the State menu and the
 * keyboard switch them, and the small commands beside them.
 */
#include "viewer/toggles.h"

#include <cstdint>
#include <cstdio>

#include "settings/main_resources.h"
#include "document/ps.h"
#include "pageview/Quarnet.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "widgets/widgets_misc.h"

namespace {

// Only a client data of exactly 1 asks for a change; with any other value, NULL included, the
// callbacks just bring their menu marks into line with the setting.
bool flipRequested(XtPointer client_data) {
  return reinterpret_cast<intptr_t>(client_data) == 1;
}

// A changed scanning or rendering setting reaches the page only through
// a new interpreter and a new scan.
void restartWithDocument() {
  if (!zq_filename) return;
  // The interpreter started under the former setting is stopped before the file is opened again.
  cb_stopInterpreter(page, nullptr, nullptr);
  cb_reopen(page, nullptr, nullptr);
}

}  // namespace

void cb_antialias(Widget, XtPointer client_data, XtPointer) {
  if (flipRequested(client_data)) {
    settings_setBoolean(&AppResources::antialias, !app_res.antialias);
    restartWithDocument();
  }
  widgets_setSelectedBitmap(antialiasEntry, app_res.antialias);
}

void cb_handleDSC(Widget, XtPointer client_data, XtPointer) {
  if (flipRequested(client_data)) {
    // The exclusive or flips this one bit, so the EOF choice held in the same word survives.
    zq_scanstyle ^= SCANSTYLE_IGNORE_DSC;
    restartWithDocument();
  }
  // The bit means "ignore", so the mark is its inverse: a set bit leaves the entry unmarked.
  widgets_setSelectedBitmap(dscEntry, !(zq_scanstyle & SCANSTYLE_IGNORE_DSC));
}

void cb_handleEOF(Widget, XtPointer client_data, XtPointer) {
  if (flipRequested(client_data)) {
    zq_scanstyle ^= SCANSTYLE_IGNORE_EOF;
    restartWithDocument();
  }
  widgets_setSelectedBitmap(eofEntry, zq_scanstyle & SCANSTYLE_IGNORE_EOF);
}

void cb_autoResize(Widget, XtPointer client_data, XtPointer) {
  if (flipRequested(client_data)) {
    settings_setBoolean(&AppResources::auto_resize, !app_res.auto_resize);
    // Only the layout depends on this setting, so the page is laid out again without restarting
    // the interpreter.
    show_page(SHOW_RELAYOUT, nullptr);
  }
  if (show_autoResize && w_autoResize)
    XtVaSetValues(w_autoResize, XtNlabel, app_res.auto_resize ? "Variable Size" : "Fixed Size",
                  nullptr);
  widgets_setSelectedBitmap(sizeEntry, app_res.auto_resize);
}

// Client data is a set of flags here, handled in a fixed order: with all three given, the value is
// flipped first, the page widget then receives the new value, and the file is reopened last.
void cb_useBackingPixmap(Widget, XtPointer client_data, XtPointer) {
  const intptr_t request = reinterpret_cast<intptr_t>(client_data);
  if (request & BPIXMAP_TOGGLE) settings_setBoolean(&AppResources::use_bpixmap, !app_res.use_bpixmap);
  if ((request & BPIXMAP_APPLY) && page)
    XtVaSetValues(page, XtNuseBackingPixmap, static_cast<XtArgVal>(app_res.use_bpixmap), nullptr);
  if ((request & BPIXMAP_RELOAD) && zq_filename) cb_reopen(page, nullptr, nullptr);
}

void cb_savepos(Widget, XtPointer, XtPointer) {
  // Append mode keeps earlier positions: 72 and 700 add the line "72 700". If the file cannot be
  // opened, nothing is recorded or reported.
  FILE *f = fopen(zq_savepos_filename, "a");
  if (!f) return;
  fprintf(f, "%i %i\n", last_psx, last_psy);
  fclose(f);
}

void action_antialias(Widget w, XEvent *, String *, Cardinal *) {
  cb_antialias(w, reinterpret_cast<XtPointer>(1), nullptr);
}

void action_handleDSC(Widget w, XEvent *, String *, Cardinal *) {
  cb_handleDSC(w, reinterpret_cast<XtPointer>(1), nullptr);
}

void action_autoResize(Widget w, XEvent *, String *, Cardinal *) {
  cb_autoResize(w, reinterpret_cast<XtPointer>(1), nullptr);
}

void action_savepos(Widget w, XEvent *, String *, Cardinal *) {
  // A key binding does not pass through the menu, so the entry's sensitivity is checked here.
  if (saveposEntry && XtIsSensitive(saveposEntry)) cb_savepos(w, nullptr, nullptr);
}
