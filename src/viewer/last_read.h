/*
 * last_read.h: where the user left each document, kept in a file of the
 * user's state directory.
 *
 * One entry per document: its absolute name, the size and modification
 * time it had when it was closed, and the view it was closed with (page,
 * scale, orientation).  An entry only counts for a file that still has
 * that size and time.  The file keeps the most recently closed
 * LAST_READ_MAX_ENTRIES documents, newest first.
 *
 * The file is text, one line each:
 *
 *   # zq last-read 1
 *   SEC NSEC SIZE PAGE SCALE ASCALE ORIENT AUTO NAME
 *
 * all numbers decimal integers: the modification time in seconds and
 * nanoseconds, the size in bytes, the page shown (from 0), the scale
 * entry's value and the arbitrary magnification in millionths, the
 * orientation (1 to 4) and 1 when it was taken from the document.  NAME
 * is the file name with every byte outside "!" to "~" and every
 * backslash written as \xHH (two lower-case hex digits), so that blanks,
 * newlines and any other bytes stay on their line.
 *
 * Nothing here knows about X or the viewer's globals; the viewer's side
 * is reopen.h.  The file is never required: a missing one is empty, an
 * unreadable or damaged one is reported in one line and treated as
 * empty.
 */
#ifndef ZQ_VIEWER_LAST_READ_H
#define ZQ_VIEWER_LAST_READ_H

#include <cstdio>
#include <string>
#include <vector>

/* How many documents the file keeps. */
#define LAST_READ_MAX_ENTRIES 1000

/* How a document was shown. */
struct LastReadView {
  int page = 0;              /* page number shown, from 0 */
  long long scale = 1000000; /* value of the scale entry, millionths (<= 0: fitting kinds) */
  long long ascale = 1000000;/* arbitrary magnification (its square root), millionths */
  int orientation = 1;       /* 1 portrait, 2 landscape, 3 seascape, 4 upside-down */
  int orientation_auto = 0;  /* 1 when the orientation came from the document */
};

/* One remembered document. */
struct LastReadEntry {
  std::string path;          /* absolute file name, any bytes but NUL */
  long long size = 0;        /* bytes */
  long long mtime_sec = 0;   /* modification time */
  long mtime_nsec = 0;
  LastReadView view;
};

/* What last_read_load found. */
enum LastReadStatus {
  LAST_READ_OK,         /* read (a missing file counts as empty) */
  LAST_READ_UNREADABLE, /* the file exists but cannot be read */
  LAST_READ_DAMAGED     /* the file is not in the format above */
};

/*
 * last_read_stateFile(xdg_state_home, home):
 * The file's name: "zq/last-read" under `xdg_state_home` when that is an
 * absolute path, else under `home`/.local/state when `home` is absolute;
 * "" when neither is (NULL counts as unset).
 */
std::string last_read_stateFile(const char *xdg_state_home, const char *home);

/*
 * last_read_escape(name), last_read_unescape(text, name):
 * The NAME field of a line for `name`, and back.  last_read_unescape
 * returns false (leaving `name` unspecified) for text that
 * last_read_escape cannot have written.
 */
std::string last_read_escape(const std::string &name);
bool last_read_unescape(const std::string &text, std::string *name);

/*
 * last_read_format(entries), last_read_parse(text, entries):
 * The file's text for `entries` (at most LAST_READ_MAX_ENTRIES are
 * written), and the entries of `text`.  last_read_parse returns false,
 * with `entries` empty, when any line is malformed; of entries that name
 * the same file it keeps the first, and it keeps no more than
 * LAST_READ_MAX_ENTRIES.
 */
std::string last_read_format(const std::vector<LastReadEntry> &entries);
bool last_read_parse(const std::string &text, std::vector<LastReadEntry> *entries);

/*
 * last_read_load(file, entries, prog, err):
 * Reads `file` into `entries` (emptied first).  A file that does not
 * exist gives no entries and LAST_READ_OK.  A file that cannot be read
 * or is damaged gives no entries; one line naming the file and the reason,
 * starting with `prog` and ": ", is then written to `err` unless it is
 * NULL.
 */
LastReadStatus last_read_load(const std::string &file, std::vector<LastReadEntry> *entries,
                              const char *prog, FILE *err);

/*
 * last_read_store(file, entries, prog, err):
 * Writes `entries` to `file` so that readers see either the old or the
 * new file whole: into a new file (mode 0600) of the same directory,
 * flushed to disk, then renamed over `file`.  Missing directories on the
 * way are made with mode 0700.  Returns false, leaving `file` as it was
 * and writing one line to `err` (unless NULL), when that fails.
 */
bool last_read_store(const std::string &file, const std::vector<LastReadEntry> &entries,
                     const char *prog, FILE *err);

/*
 * last_read_put(entries, entry):
 * Makes `entry` the first of `entries`, dropping an earlier entry for the
 * same file and the oldest ones beyond LAST_READ_MAX_ENTRIES.
 */
void last_read_put(std::vector<LastReadEntry> *entries, const LastReadEntry &entry);

/*
 * last_read_find(entries, path, size, mtime_sec, mtime_nsec):
 * The entry for `path` when the file still has that size and time, else
 * NULL.  Borrowed from `entries`.
 */
const LastReadEntry *last_read_find(const std::vector<LastReadEntry> &entries,
                                    const std::string &path, long long size,
                                    long long mtime_sec, long mtime_nsec);

#endif
