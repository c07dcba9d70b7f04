/*
 * target.h: where and how the interpreter draws, and its handshake with
 * the page view widget.
 *
 * The widget names its window (and optionally a pixmap) in the environment
 * variable QUARNET and describes the page in two properties of that window.
 * The target reads them, turns the library's raster into the server's
 * pixel format, puts it with one image request per page (shared memory
 * where the server offers it) and then tells the widget "PAGE" and waits
 * for "NEXT" on a window of its own.  "PAGE" and "DONE" carry our window
 * in their first data word and, in the second, the tag of this start that
 * the widget gave in QUARNET_GENERATION (0 without one).
 */
#ifndef ZQ_INTERP_TARGET_H
#define ZQ_INTERP_TARGET_H

#include <cstddef>
#include <string>

/*
 * Opens the display named by DISPLAY and reads QUARNET and both window
 * properties.  Returns false with a message in err when one of them is
 * missing or malformed.
 */
bool target_open(std::string &err);

/*
 * While waiting for "NEXT", the end of input fd (all its writers gone)
 * means the viewer has gone or stopped us: "DONE" is sent and the program
 * ends.  Only for a pipe of the widget's: the viewer's own standard input
 * may end long before its last page is shown.  The program also ends,
 * without a word, when the widget's window is destroyed or the process
 * that started it has gone.
 */
void target_watch_input(int fd);

/* Window size in pixels, the size the library renders at. */
int target_width();
int target_height();

/* Resolution in dots per inch as given in the property. */
float target_xres();
float target_yres();

/*
 * Most bytes the library's raster may take when it is drawn finer than
 * the window.
 */
constexpr size_t SUPERSAMPLE_BUDGET = size_t{64} << 20;

/*
 * Has the library draw `factor` times finer than the window in each
 * direction (1 to 4); each factor x factor block of its raster becomes one
 * pixel, the mean of the block.  The factor is lowered (4 to 2, 2 to 1)
 * until the raster fits SUPERSAMPLE_BUDGET.  Call after target_open and
 * before the library starts; returns the factor in force, and
 * target_width and target_height stay the window's size.
 */
int target_set_supersample(int factor);

/*
 * The PostScript that sets up the page device for the widget's bounding box
 * and orientation: an /Install procedure that survives showpage and
 * initgraphics.
 */
std::string target_install_code();

/* The display device format (DISPLAY_* bits) the target wants. */
unsigned target_display_format();

/*
 * Whether the raster buffer should come from target_memalloc: true when the
 * library's raster is put directly through shared memory.
 */
bool target_wants_memalloc();
void *target_memalloc(size_t size);
int target_memfree(void *mem);

/*
 * The library's raster changed: size (the window's size times the
 * supersampling factor), bytes per row, format, first row.
 */
int target_size(int width, int height, int raster, unsigned format, unsigned char *image);

/*
 * A page is complete: draw it, send "PAGE" and wait for "NEXT".  Returns 0,
 * or -1 when the connection to the display is gone.  A wait that nobody
 * can end any more ends the program (see target_watch_input).
 */
int target_page();

/* The input has ended: send "DONE" and close the display. */
void target_done();

#endif
