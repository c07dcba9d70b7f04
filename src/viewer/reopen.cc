/*
 * reopen.cc: opening documents where the user left them.
 */
#include "viewer/reopen.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/error.h"
#include "settings/cmdline.h"
#include "settings/main_resources.h"
#include "document/doc_misc.h"
#include "document/scale.h"
#include "viewer/last_read.h"
#include "viewer/misc.h"

namespace {

// A list that cannot be used is reported once, not at every document.
bool reported = false;

const char *programName() { return zq_name ? zq_name : "zq"; }

// The file of the shown document when it is one that can be
// remembered: a real file named by an absolute path.
bool shownFile(struct stat *st) {
  if (!app_res.remember_page || !zq_filename || zq_filename[0] != '/') return false;
  return stat(zq_filename, st) == 0 && S_ISREG(st->st_mode);
}

std::string stateFile() { return last_read_stateFile(getenv("XDG_STATE_HOME"), getenv("HOME")); }

LastReadStatus load(const std::string &file, std::vector<LastReadEntry> *entries) {
  LastReadStatus s = last_read_load(file, entries, programName(), reported ? nullptr : stderr);
  if (s != LAST_READ_OK) reported = true;
  return s;
}

long long millionths(float v) { return llround(static_cast<double>(v) * 1e6); }

// The remembered view of the shown document, or false.
bool recall(LastReadView *view) {
  struct stat st;
  if (!shownFile(&st)) return false;
  const std::string file = stateFile();
  if (file.empty()) return false;
  std::vector<LastReadEntry> entries;
  if (load(file, &entries) != LAST_READ_OK) return false;
  const LastReadEntry *e = last_read_find(entries, zq_filename, st.st_size, st.st_mtim.tv_sec,
                                          st.st_mtim.tv_nsec);
  if (!e) return false;
  *view = e->view;
  return true;
}

// Chooses the ordinary scale entry of the remembered value, when the
// list still has one.
void chooseScale(const LastReadView &view) {
  if (!zq_scales) return;
  for (int i = 0; zq_scales[i]; ++i) {
    if (zq_scales[i]->is_base) continue;
    if (std::llabs(millionths(zq_scales[i]->scale) - view.scale) > 500) continue;
    zq_scale = i;
    if (std::fabs(zq_scales[i]->scale + 2.0f) <= 0.001f && view.ascale > 0)
      zq_ascale = static_cast<float>(view.ascale / 1e6);
    return;
  }
}

}  // namespace

void reopen_rememberShown(void) {
  struct stat st;
  if (!shownFile(&st)) return;
  // A file rewritten since it was loaded is not the one that was read.
  if (st.st_mtime != mtime) return;
  const std::string file = stateFile();
  if (file.empty()) return;
  std::vector<LastReadEntry> entries;
  // An unreadable list is left alone; a damaged one is replaced.
  if (load(file, &entries) == LAST_READ_UNREADABLE) return;

  LastReadEntry e;
  e.path = zq_filename;
  e.size = st.st_size;
  e.mtime_sec = st.st_mtim.tv_sec;
  e.mtime_nsec = st.st_mtim.tv_nsec;
  e.view.page = current_page > 0 ? current_page : 0;
  if (zq_scales && zq_scale >= 0 && zq_scales[zq_scale])
    e.view.scale = millionths(zq_scales[zq_scale]->scale);
  e.view.ascale = millionths(zq_ascale);
  e.view.orientation = zq_orientation >= 1 && zq_orientation <= 4 ? zq_orientation : 1;
  e.view.orientation_auto = zq_orientation_auto ? 1 : 0;
  last_read_put(&entries, e);
  if (!last_read_store(file, entries, programName(), reported ? nullptr : stderr))
    reported = true;
}

void reopen_recallAtStart(int *pageP) {
  LastReadView view;
  if (!recall(&view)) return;
  if (!page_p) *pageP = doc_putPageInRange(doc, view.page);
  if (!scale_p && !magstep_p) chooseScale(view);
  if (!orientation_p)
    main_putOrientation(view.orientation_auto ? ORIENT_AUTOMATIC : view.orientation);
}

void reopen_recallOnOpen(int *pageP) {
  LastReadView view;
  if (!recall(&view)) return;
  *pageP = view.page;
  chooseScale(view);
  // A chosen orientation differs from the one shown; with automatic on,
  // the document's own is taken again.
  if (view.orientation_auto) {
    zq_orientation_auto = 1;
    zq_orientation = zq_orientation_old;
  } else {
    zq_orientation_auto = 0;
    zq_orientation = view.orientation;
  }
}
