/*
 * startup.cc: the viewer's start-up steps, from the main window to the
 * first page.
 */
#include "app/startup.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/file.h"
#include "document/ps.h"
#include "settings/session.h"
#include "settings/cmdline.h"
#include "settings/main_resources.h"
#include "settings/resource.h"
#include "dialogs/options_fs.h"
#include "dialogs/options_gs.h"
#include "dialogs/options_setup.h"
#include "dialogs/options_zq.h"
#include "pageview/Quarnet.h"
#include "menus/magmenu.h"
#include "menus/miscmenu.h"
#include "viewer/actions.h"
#include "viewer/callbacks.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/misc_file.h"
#include "viewer/reopen.h"
#include "widgets/Aaa.h"

namespace {

// Carries the viewer from a fresh application context to a mapped window with a page in it. The
// steps pass their results on through shared globals: the document step leaves its outcome in
// zq_filename, and the first-page step reads it to decide whether a start page applies. An open
// failure ends the sequence early, after the message is printed and the safe directory is cleaned.
// Realizing the shell has to come before its protocol registration and its mapping, since both
// need an existing X window.
void redisplayCurrentPage() { show_page(SHOW_REDISPLAY, nullptr); }

// Why misc_changeFile could not open `name`.  Composing its message may
// change errno, so the file it tried (the name, else the first useful of
// the name with ".ps" or ".pdf") is checked again.
int openFailure(const char *name, int fallback) {
  // For "doc", when that name is not useful but "doc.pdf" is, the check below runs on "doc.pdf"
  // and can report, say, a permission error. When no candidate is useful, the plain name is kept
  // and its own error is returned.
  std::string tried = name;
  if (file_fileIsNotUseful(name))
    for (const char *ext : {".ps", ".pdf"})
      if (!file_fileIsNotUseful((std::string(name) + ext).c_str())) {
        tried = std::string(name) + ext;
        break;
      }
  if (file_fileIsNotUseful(tried.c_str())) return errno;  // EISDIR, ENODATA, stat's
  FILE *fp = fopen(tried.c_str(), "r");
  if (!fp) return errno;
  fclose(fp);
  // The file opens now, so only the errno the caller passed in is left as a reason.
  return fallback;
}

}  // namespace

void main_registerActions(XtAppContext app) {
  XtAppAddActions(app, main_actions, main_num_actions);
  // The two popup menus of the page view.
  static XtActionsRec menu_actions[] = {
      {const_cast<char *>("ZQ_MagMenu"), magmenu_a_magMenu},
      {const_cast<char *>("ZQ_MiscMenu"), miscmenu_a_miscMenu},
  };
  XtAppAddActions(app, menu_actions, XtNumber(menu_actions));
}

void main_buildMainWindow(void) {
  main_createBitmaps(zq_screen);
  main_setIcon(toplevel);

  QuarnetApplication qa;
  // Members not assigned below stay zero or null.
  memset(&qa, 0, sizeof qa);
  // Addresses of the globals are stored here, not their present values, so whoever reads through
  // them sees later changes.
  qa.main_view = &page;
  qa.antialias = &app_res.antialias;
  qa.x11_device = static_cast<String *>(static_cast<void *>(&zq_gs_x11_device));
  qa.x11_alpha_device =
      static_cast<String *>(static_cast<void *>(&zq_gs_x11_alpha_device));
  qa.gs_arguments = static_cast<String *>(static_cast<void *>(&zq_gs_arguments));
  qa.pdf_password = static_cast<String *>(static_cast<void *>(&zq_pdf_password));
  qa.filename_dsc = static_cast<String *>(static_cast<void *>(&zq_filename_dsc));
  qa.safe_workdir = &zq_safe_gs_workdir;
  qa.exec_failed_label = &execOfFailedLabel;
  qa.redisplay = redisplayCurrentPage;
  qa.clean_safe_tempdir = clean_safe_tempdir;
  QuarnetSetApplication(&qa);

  main_createMainWindow();
  // The settings dialogs sit above the viewer; their menu entries are
  // wired here.
  XtAddCallback(optionzqEntry, XtNcallback, options_cb_popup, zq_options_zq);
  XtAddCallback(optiongsEntry, XtNcallback, options_cb_popup, zq_options_gs);
  XtAddCallback(optionfsEntry, XtNcallback, options_cb_popup, zq_options_fs);
  XtAddCallback(optionsetupEntry, XtNcallback, options_cb_popup, zq_options_setup);
}

int main_openFirstDocument(int argc, char **argv, int next) {
  // With argc 3, only next 2 goes on. No word left (next 3) or two words (next 1) both count as
  // having no document to open, which is no error.
  if (next != argc - 1) return 0;
  zq_filename = XtNewString(argv[next]);
  if (!strcmp(zq_filename, "-")) return 0;
  // misc_changeFile takes the name as given; the current one moves to
  // zq_filename_old, which is dropped again below.
  char *name = zq_filename;
  zq_filename = nullptr;
  char *error = misc_changeFile(name);
  if (error) {
    // The errno argument is read before openFailure runs its own checks and before XtFree, either
    // of which could change it.
    const int err = openFailure(name, errno);
    XtFree(error);
    open_fail_error(err, "Cannot open file", name, 1);
    XtFree(name);
    clean_safe_tempdir();
    return 1;
  }
  XtFree(name);
  XtFree(zq_filename_old);
  zq_filename_old = nullptr;
  return 0;
}

void main_setupPageView(void) {
  QuarnetDisableInterpreter(page);
  zq_pagemedia = MEDIA_ID_INVALID;
  setup_quarnet();
}

void main_realizeMainWindow(void) {
  main_manageControl();
  // Without this, realizing the shell would also map it; main_mapMainWindow does that explicitly.
  XtSetMappedWhenManaged(toplevel, False);
  XtRealizeWidget(toplevel);
  XSetWMProtocols(XtDisplay(toplevel), XtWindow(toplevel), &wm_delete_window, 1);
}

void main_showFirstPage(int start_page) {
  if (zq_filename) {
    current_page = start_page;
    // Gets the address of current_page after the start page is stored, so it can replace that
    // page.
    reopen_recallAtStart(&current_page);
  }
  show_page(SHOW_SETUP, nullptr);
  cb_watchFile(watchFileEntry, nullptr, nullptr);
  AaaWidgetAllowResize(main_control, True, True);
}

void main_fullscreen(void) {
  if (!fullscreen_p) return;
  Display *dpy = XtDisplay(toplevel);
  // Asked for only if it exists: None means that no client, and so no window manager, has named
  // the property yet.
  Atom state = XInternAtom(dpy, "_NET_WM_STATE", True);
  if (state == None) return;
  Atom full = XInternAtom(dpy, "_NET_WM_STATE_FULLSCREEN", False);
  if (!XtIsRealized(toplevel)) XtRealizeWidget(toplevel);
  // The window manager reads this property when the window gets mapped, so it has to be set before
  // main_mapMainWindow. Format 32 data is passed to Xlib as longs, which is the size of an Atom.
  XChangeProperty(dpy, XtWindow(toplevel), state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char *>(&full), 1);
}

void main_mapMainWindow(void) {
  XMapWindow(XtDisplay(toplevel), XtWindow(toplevel));
  cb_showTitle(toplevel, nullptr, nullptr);
}
