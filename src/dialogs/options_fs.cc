/*
 * options_fs.cc: the file selection settings dialog.
 */
#include "dialogs/options_fs.h"

#include "base/text.h"
#include "base/file.h"
#include "settings/session.h"
#include "settings/main_resources.h"
#include "base/version.h"
#include "viewer/main_window.h"
#include "widgets/widgets_misc.h"
#include "widgets/Aaa.h"
#include "widgets/Button.h"
#include "widgets/FileSel.h"

// Builds a popup of five text fields once, fills it from the settings, and moves edited text back
// on request. The record below supplies the create and update functions, and the file-local
// widgets are shared by those functions and the two button callbacks. Apply changes the values the
// running program uses, while Save only collects the field texts into an OptionSaveList, so
// neither button depends on the other having been pressed.
OptionPopupStruct zq_options_fs_struct = {
    nullptr,                      /* popup */
    options_fs_create,            /* create */
    options_fs_setOptionsAtEntry, /* update */
    False,                        /* visible */
};
OptionPopup zq_options_fs = &zq_options_fs_struct;

namespace {

Widget optionControl;
Widget scratch_dir, default_save_dir, filter, filters, dirs;

// True once Apply replaced the app_res string with a copy of its own.
Boolean s_scratch_dir, s_default_save_dir;

}  // namespace

void options_fs_create(void) {
  if (zq_options_fs->popup) return;
  Widget popup = options_createShell("optionfsPopup", &optionControl);

  scratch_dir = widgets_createLabeledLineTextField("scratchDir", optionControl);
  default_save_dir = widgets_createLabeledLineTextField("saveDir", optionControl);
  filter = widgets_createLabeledLineTextField("filter", optionControl);
  filters = widgets_createLabeledTextField("filters", optionControl);
  dirs = widgets_createLabeledTextField("dirs", optionControl);

  options_createButton(optionControl, "apply", options_fs_cb_apply, nullptr);
  options_createButton(optionControl, "save", options_fs_cb_save, nullptr);
  options_createButton(optionControl, "dismiss", options_cb_popdown, zq_options_fs);

  // The popup is recorded once all the fields exist, and the test at the top then turns later
  // calls into no-ops. The fields are filled before the shell is realized.
  zq_options_fs->popup = popup;
  options_fs_setOptionsAtEntry();
  options_realize(popup, optionControl);
}

void options_fs_setOptionsAtEntry(void) {
  // The control widget stays null until the dialog is created, so an earlier update has no fields
  // to fill.
  if (!optionControl) return;
  widgets_setText(scratch_dir, app_res.scratch_dir ? app_res.scratch_dir : "");
  widgets_setText(default_save_dir, app_res.default_save_dir ? app_res.default_save_dir : "");
  options_setSqueezed(filters, zq_filters);
  options_setSqueezed(dirs, zq_dirs);
  widgets_setText(filter, zq_filter ? zq_filter : "");
}

void options_fs_cb_apply(Widget, XtPointer, XtPointer) {
  // options_textApply works through a plain char pointer, so the setting travels in the local s
  // and has to be stored back afterwards; otherwise app_res would keep the earlier pointer.
  char *s = const_cast<char *>(app_res.scratch_dir);
  options_textApply(scratch_dir, &s_scratch_dir, &s);
  settings_setString(&AppResources::scratch_dir, s);
  // Temporary files follow the new directory at once.
  zq_scratch_dir = app_res.scratch_dir[0] ? app_res.scratch_dir : "/tmp/";
  s = const_cast<char *>(app_res.default_save_dir);
  options_textApply(default_save_dir, &s_default_save_dir, &s);
  settings_setString(&AppResources::default_save_dir, s);
  options_textApply(filters, nullptr, &zq_filters);
  options_textApply(dirs, nullptr, &zq_dirs);
  options_textApply(filter, nullptr, &zq_filter);
  if (FileSel)
    XtVaSetValues(FileSel, XtNtmpDir, app_res.scratch_dir, XtNfilters, zq_filters, XtNdirs,
                  zq_dirs, XtNfilter, zq_filter, nullptr);
}

void options_fs_cb_save(Widget, XtPointer, XtPointer) {
  OptionSaveList list;
  // The texts are read from the fields, so edits that were never applied are saved too.
  list.add("*filter", widgets_getText(filter));
  list.add("*filters", widgets_getText(filters));
  list.add("*dirs", widgets_getText(dirs));
  list.add("scratchDir", widgets_getText(scratch_dir));
  list.add("defaultSaveDir", widgets_getText(default_save_dir));
  list.save();
}
