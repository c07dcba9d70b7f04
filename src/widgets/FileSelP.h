/*
 * FileSelP.h: private records of the FileSelection widget.
 */
#ifndef ZQ_WIDGETS_FILESELP_H
#define ZQ_WIDGETS_FILESELP_H

#include "widgets/AaaP.h"
#include "widgets/FileSel.h"
#include "widgets/FileSel_path.h"

/* The class part holds nothing of its own. */
typedef struct {
  XtPointer extension;
} FileSelectionClassPart;

typedef struct _FileSelectionClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  ConstraintClassPart constraint_class;
  AaaClassPart aaa_class;
  FileSelectionClassPart file_selection_class;
} FileSelectionClassRec;

extern FileSelectionClassRec file_selectionClassRec;

typedef struct {
  /* resources (the strings are the widget's own copies) */
  String path;
  String tmp_dir;
  String filter;
  String filters;
  String dirs;
  int buttons;
  int preferred_button;
  Pixel highlight_pixel;
  Boolean reverse_scrolling;

  /* children */
  Widget pathframeFS, pathFS;
  Widget filterframeFS, filterFS;
  Widget old_textfieldFS; /* the text field with the focus */
  Widget rescanbuttonFS;
  Widget filtersbuttonFS, filtersmenuFS;
  Widget dirsbuttonFS, dirsmenuFS;
  Widget topframeFS, topclipFS, topaaaFS, toplistFS;
  Widget subscrollFS, subframeFS, subclipFS, subaaaFS, sublistFS;
  Widget curscrollFS, curframeFS, curclipFS, curaaaFS, curlistFS;
  Widget button1FS, button2FS, button3FS, button4FS;

  /* the lists: components, subdirectories, files */
  FSDir topdir, subdir, curdir;
  int topdir_alloc, subdir_alloc, curdir_alloc;

  /* directories */
  String app_dir;     /* working directory at creation; every scan returns there */
  int app_dir_fd;     /* the same, opened, so that it is found again whatever happens */
  char current_dir[FS_PATH_BUFSIZE];  /* the directory shown, ending in "/" */
  char current_file[FS_PATH_BUFSIZE]; /* file part of the last path, "" for a directory */
  char current_path[FS_PATH_BUFSIZE]; /* current_dir + current_file */
  String path_field_value; /* last result of XawFileSelectionGetPath */

  /* state */
  int internal_buttons;    /* bit n-1 set: "button<n>" exists */
  XtIntervalId multiclick; /* pending double-click timer of the file list */
  Pixel old_highlight_pixel;
} FileSelectionPart;

typedef struct _FileSelectionRec {
  CorePart core;
  CompositePart composite;
  ConstraintPart constraint;
  AaaPart aaa;
  FileSelectionPart file_selection;
} FileSelectionRec;

#endif
