/*
 * process_menu.cc: the process button and its menu, which follow the
 * background jobs.
 */
#include "viewer/process_menu.h"

#include <cstring>
#include <string>

// Adds a "Stop" entry for each job reported, removes it when the job goes, and shows, hides or
// animates the button to match. Requests enter through process_menu, which process_followJobs
// registers, and it calls itself for the follow-up steps: adding shows and then animates, and
// removing may hide. The shown state and the animation offset persist between requests, while
// choosing an entry passes its job to process_kill_process.
ZQ_XAW_BEGIN
#include <X11/ShellP.h>
#include <X11/Xaw3d/SimpleMenu.h>
#include <X11/Xaw3d/SmeBSB.h>
ZQ_XAW_END

#include "base/text.h"
#include "settings/main_resources.h"
#include "settings/session.h"
#include "viewer/main_window.h"
#include "widgets/label.h"

namespace {

// The process button: shown or not, and the animation's offset.  The
// button starts with its natural size, so it counts as shown.
int visible = 1;
int progress = 0;

}  // namespace

void cb_processKillProcess(Widget, XtPointer client_data, XtPointer) {
  process_kill_process(static_cast<ProcessData>(client_data));
}

Boolean process_set_shell_resize(Boolean flag) {
  // The cast below is valid only for a shell widget. With none, False is returned and the caller's
  // restoring call changes nothing either.
  if (!toplevel || !XtIsShell(toplevel)) return False;
  ShellWidget shell = reinterpret_cast<ShellWidget>(toplevel);
  Boolean old = shell->shell.allow_shell_resize;
  shell->shell.allow_shell_resize = flag;
  return old;
}

void process_menu(ProcessData pd, int request) {
  switch (request) {
    case PROCESS_MENU_HIDE:
      if (!visible) break;
      if (processButton) {
        // Resizing is switched off around the change so that the top-level window keeps its size,
        // then put back as it was.
        Boolean old = process_set_shell_resize(False);
        XtVaSetValues(processButton, XtNwidth, 0, XtNheight, 0, nullptr);
        process_set_shell_resize(old);
      }
      visible = 0;
      progress = 0;
      break;

    case PROCESS_MENU_SHOW:
      if (visible) break;
      if (processButton) {
        Boolean old = process_set_shell_resize(False);
        String label = nullptr;
        XtVaGetValues(processButton, XtNlabel, &label, nullptr);
        // XtVaGetValues yields the widget's own pointer, so the text is copied before the label is
        // set to "".
        char *copy = XtNewString(label ? label : "");
        // Once with the natural size of the label, then kept.
        XtVaSetValues(processButton, XtNresize, True, XtNlabel, "", nullptr);
        XtVaSetValues(processButton, XtNlabel, copy, nullptr);
        XtVaSetValues(processButton, XtNresize, False, nullptr);
        XtFree(copy);
        process_set_shell_resize(old);
      }
      visible = 1;
      progress = 0;
      break;

    case PROCESS_MENU_ADD:
      if (!pd) break;
      if (processButton) {
        if (!processMenu)
          processMenu = XtCreatePopupShell("menu", simpleMenuWidgetClass, processButton, nullptr, 0);
        std::string label = text_fillTemplate("Stop %s", pd->name);
        pd->menuentry = XtVaCreateManagedWidget("aaa", smeBSBObjectClass, processMenu, XtNlabel,
                                                label.c_str(), nullptr);
        // The entry holds pd as its client data, so it must not outlive the job record.
        XtAddCallback(pd->menuentry, XtNcallback, cb_processKillProcess, pd);
      }
      process_menu(pd, PROCESS_MENU_SHOW);
      process_menu(pd, PROCESS_MENU_ANIMATE);
      break;

    case PROCESS_MENU_REMOVE:
      if (zq_exiting) break;
      // While gpd is set only this job's entry goes. Otherwise the whole menu is destroyed with
      // its entries, and the null pointer makes the next addition create a new one.
      if (gpd) {
        if (pd && pd->menuentry) XtDestroyWidget(pd->menuentry);
      } else {
        if (processMenu) XtDestroyWidget(processMenu);
        processMenu = nullptr;
        process_menu(nullptr, PROCESS_MENU_HIDE);
      }
      if (pd) pd->menuentry = nullptr;
      break;

    case PROCESS_MENU_ANIMATE: {
      if (!visible || !processButton) break;
      String label = nullptr;
      XtVaGetValues(processButton, XtNlabel, &label, nullptr);
      if (!label) break;
      const int n = static_cast<int>(strlen(label));
      // The label may have become shorter since the last step; the limit keeps label + progress
      // inside the string.
      if (progress > n) progress = n;
      // A label read as "abcd" with progress 1 gives "bcda".
      std::string rotated = std::string(label + progress) + std::string(label, progress);
      update_label(processButton, rotated.c_str());
      // Wraps at the length: for n = 4, 3 is followed by 0. An empty label also leaves 0.
      if (++progress >= n) progress = 0;
      break;
    }

    default:
      break;
  }
}

void process_followJobs(void) {
  process_setMenuProc(process_menu);
}
