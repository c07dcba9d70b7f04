/*
 * main.cc: the program's entry and the order of start-up.
 *
 * main() reads as the sequence of start-up steps; each step that another
 * module owns is a call into it.  The program does not return from the
 * toolkit's main loop: it ends through the orderly shutdown, a
 * terminating signal, or one of the start-up failures below (status 1).
 */
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "widgets/xaw.h"
ZQ_XAW_BEGIN
#include <X11/Xmu/Editres.h>
ZQ_XAW_END

#include "base/file.h"
#include "base/error.h"
#include "settings/session.h"
#include "settings/cmdline.h"
#include "settings/main_resources.h"
#include "app/main_xerror.h"
#include "viewer/process_menu.h"
#include "settings/resource.h"
#include "app/zq_signal.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/shutdown.h"
#include "app/startup.h"
#include "base/version.h"
#include "menus/magmenu.h"
#include "menus/miscmenu.h"

int main(int argc, char **argv) {
  /* 1. Initial state: the globals start at their defined values. */
  zq_bin = argv[0];
  presentation_setExecutable(argv[0]);

  /* 2. Locale environment. */
  main_normaliseLocale();

  /* 3. Toolkit and application context. */
  XtSetLanguageProc(nullptr, nullptr, nullptr);
  XtToolkitInitialize();
  app_con = XtCreateApplicationContext();
  main_registerActions(app_con);

  /* 4. Open the display with the toolkit's own user resource file masked,
        so that only our database assembly reads the user's settings. */
  {
    const char *saved = getenv("XUSERFILESEARCHPATH");
    char *copy = saved ? strdup(saved) : nullptr;
    setenv("XUSERFILESEARCHPATH", "___", 1);
    zq_display = XtOpenDisplay(app_con, nullptr, nullptr, zq_class, nullptr, 0, &argc, argv);
    if (copy) {
      setenv("XUSERFILESEARCHPATH", copy, 1);
      free(copy);
    } else {
      unsetenv("XUSERFILESEARCHPATH");
    }
    if (zq_display) {
      const char *name, *cls;
      XtGetApplicationNameAndClass(zq_display, &name, &cls);
      zq_name = name;
      zq_class = cls;
    }
  }

  /* 5. The program's own options.  Without a display the toolkit left
        its own options in place; they are not ours to complain about. */
  if (!zq_display) main_removeToolkitOptions(&argc, argv);
  int first_word = argc;
  if (int rc = main_parseOptions(argc, argv, &first_word)) return rc - 1;

  /* 6. Nothing more can be done without a display. */
  if (!zq_display) {
    fprintf(stderr, "%s: Unable to open the display.\n", "zq");
    return 1;
  }

  /* 7. The resource database; the recorded options are applied here. */
  zq_database = resource_buildDatabase(zq_display, zq_class, zq_name, &argc, argv);

  /* 8. Widget set, pixmap converter, X error handler, WM_DELETE_WINDOW. */
  main_initWidgetSetAndErrors(app_con);

  /* 9. The geometry resource. */
  int geometry_fixes_size = resource_checkGeometryResource(&zq_database, zq_class, zq_name);

  /* 10. The top-level shell. */
  {
    Arg args[2];
    Cardinal n = 0;
    XtSetArg(args[n], XtNallowShellResize, geometry_fixes_size ? False : True); n++;
    XtSetArg(args[n], XtNtitle, versionIdentification[0]); n++;
    toplevel = XtAppCreateShell(nullptr, zq_class, applicationShellWidgetClass, zq_display,
                                args, n);
    XtAddEventHandler(toplevel, (EventMask)0, True, _XEditResCheckMessages, nullptr);
  }

  /* 11. Application settings. */
  main_readAppResources(toplevel);

  /* 12. Resource version check. */
  if (!resource_checkResources(zq_name, app_res.version, versionCompatibility)) {
    XtDestroyApplicationContext(app_con);
    exit(1);
  }

  /* 13. The interpreter's safe working directory. */
  if (main_makeSafeWorkdir() != 0) {
    perror("Cannot create safe workdir");
    exit(1);
  }

  /* 14. Interpreter and command settings. */
  main_setGhostscriptResources(zq_database);
  main_setCommandResources(zq_database);

  /* 15. Derived settings. */
  zq_screen = XtScreen(toplevel);
  main_setDerivedSettings(zq_database, geometry_fixes_size);
  magmenu_freeMagMenuEntries(zq_magmenu_entries);
  zq_magmenu_entries = magmenu_parseMagMenuEntries(zq_magmenu_entries_res);
  miscmenu_freeMiscMenuEntries(zq_miscmenu_entries);
  zq_miscmenu_entries = miscmenu_parseMiscMenuEntries(zq_miscmenu_entries_res);
  main_setResolutions(1);
  default_xdpi = zq_real_xdpi;
  default_ydpi = zq_real_ydpi;
  main_createBitmaps(zq_screen);

  /* 16. Icon, bitmaps and the main window's widget tree (ends with the
         page view). */
  main_buildMainWindow();

  /* 17. First document. */
  if (main_openFirstDocument(argc, argv, first_word)) exit(1);

  /* 18. Signal handlers. */
  signal_setSignalHandlers(1);

  /* 19. Page view set-up. */
  main_setupPageView();

  /* 20. Orientation, paper size fallbacks and the starting page. */
  main_setStartOrientationAndMedia();
  const int start_page = main_startPage(doc); /* shown in step 24 */

  /* 21. Manage the control panel, realize the shell, WM protocols. */
  main_realizeMainWindow();

  /* 22. File selection popup and final widget adjustments. */
  main_createFileSelection();

  /* 23. Process menu and page view layout. */
  process_menu(nullptr, PROCESS_MENU_HIDE);
  setup_layout_quarnet();

  /* 24. First page, file watch, control panel resizing. */
  main_showFirstPage(start_page);

  /* 25. Full screen. */
  main_fullscreen();

  /* 26. Map the shell window and set the title. */
  main_mapMainWindow();

  /* 27. The main loop. */
  XtAppMainLoop(app_con);
  XtDestroyApplicationContext(app_con);
  clean_safe_tempdir();
  return 1;
}
