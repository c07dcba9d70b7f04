/*
 * scale.h: the program's list of scales (magnifications).
 *
 * Free of X.  The list comes from the multi-line "scales" resource, one
 * entry per line: "NAME, VALUE[, KIND]".  A VALUE v > 0 is an area
 * factor: the entry magnifies lengths by sqrt(v).  Values <= 0 are special
 * (SCALE_FIT_*).  KIND "screen" makes a base scale that shows the page at
 * its natural size on the screen, "pixel" one that maps a point to a
 * pixel.  Lines starting with "#" or "!" are ignored.
 *
 * The X-dependent part (reading the screen's size in millimetres) lives
 * with the viewer; it uses scale_parseScreenSize() and
 * scale_screenResourceName() below.
 */
#ifndef ZQ_DOCUMENT_SCALE_H
#define ZQ_DOCUMENT_SCALE_H

/* Special values of ScaleStruct_::scale. */
#define SCALE_FIT_PAGE 0.0f     /* fit the page to the window */
#define SCALE_FIT_WIDTH (-1.0f) /* fit the width */
#define SCALE_ARBITRARY (-2.0f) /* the user's own magnification */
#define SCALE_FIT_HEIGHT (-3.0f)

/* Kinds of base entries (ScaleStruct_::is_base). */
#define SCALE_IS_MAGNIFICATION 0
#define SCALE_IS_SCREEN 1
#define SCALE_IS_PIXEL 2

/* Flags of a scale number (scale_checkScaleNum); the index is in bits 0-7. */
#define SCALE_RELATIVE 0x100      /* a step from the center entry */
#define SCALE_MAGNIFICATION 0x200 /* a magnification entry is meant */
#define SCALE_BASE 0x400          /* a base entry is meant */
#define SCALE_NEGATIVE 0x800      /* the number is negative */

typedef struct ScaleStruct_ {
  char *name;    /* menu label, malloc'ed */
  float scale;   /* length factor, or a special value <= 0 */
  int is_base;   /* SCALE_IS_* */
  int is_center; /* 1 for the magnification 1.0 that relative steps start from */
} ScaleStruct, *Scale;

/*
 * scale_parseScales(s):
 * Parses the "scales" resource text (NULL counts as empty).  Entries need
 * a name (cut to 49 characters) and a finite value of at least -3.1.  A
 * list without a center entry gains "1.000" (1.0, center); one without a
 * base entry gains "Natural size" (1.0, screen).  The result holds the
 * base entries first, in the order of the text, then the others by
 * ascending value (special values first).
 * Returns a NULL-terminated array of malloc'ed records, freed with
 * scale_freeScales.
 */
Scale *scale_parseScales(const char *s);

/*
 * scale_freeScales(scales):
 * Frees every name, every record and the array.  NULL is accepted.
 */
void scale_freeScales(Scale *scales);

/*
 * scale_checkScaleNum(scales, s):
 * Picks an entry by the scale number `s`: an index (bits 0-7 and above
 * bit 11), negated with SCALE_NEGATIVE, relative to the first center entry
 * with SCALE_RELATIVE (a relative step stops at the ends of the list and
 * never enters the base entries).  With SCALE_BASE the entry must be a
 * base entry, otherwise it must not be one.
 * Returns the entry's index with SCALE_BASE or SCALE_MAGNIFICATION added,
 * or -1 when there is no such entry.
 */
int scale_checkScaleNum(Scale *scales, int s);

/*
 * scale_parseScreenSize(value, widthP, heightP):
 * Reads a "screenSize" resource value, " %d x %d " (millimetres).
 * Returns 1 and stores both when both are at least 1; else 0 and the
 * outputs stay untouched.  NULL gives 0.
 */
int scale_parseScreenSize(const char *value, int *widthP, int *heightP);

/*
 * scale_screenResourceName(display_name, ssh_client, hostname, name, size):
 * The resource name under which the size of this screen is kept,
 * "screenSize_HOST_D_S", written into `name` (`size` bytes, cut to fit).
 * `display_name` is XDisplayName's result ("host:d.s", ":d", "host::d"
 * and so on), `ssh_client` the SSH_CLIENT variable (or NULL) and
 * `hostname` the local host name (or NULL).  A local display reached over
 * ssh is named after the client's address with "." replaced by "-"; a
 * plain local one after `hostname`.  Everything from the host's last "."
 * on is cut off.  `name` is empty when no host is known.
 */
void scale_screenResourceName(const char *display_name, const char *ssh_client,
                              const char *hostname, char *name, int size);

#endif
