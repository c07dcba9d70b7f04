/*
 * protocol.h: the names the page widget and zq-interp agree on.
 *
 * The widget starts zq-interp with the window (or pixmap) to draw in and
 * its colours in QUARNET_ENV; zq-interp reads the page set-up from the
 * window property QUARNET_ATOM (QUARNET_COLORS_ATOM for the colours),
 * waits for the client message QUARNET_NEXT before each page and reports
 * QUARNET_PAGE when one is drawn and QUARNET_DONE when it has finished.
 * No code, so that both sides can include it.
 */
#ifndef ZQ_PROTOCOL_PROTOCOL_H
#define ZQ_PROTOCOL_PROTOCOL_H

/* Environment of zq-interp. */
#define QUARNET_ENV "QUARNET"

/*
 * The environment variable with the decimal tag (1 to 2^32 - 1) of one
 * start of an interpreter.  zq-interp returns it in the second data word of
 * "PAGE" and "DONE", so that a message still queued from an interpreter
 * already stopped is not taken for the new one's; a message with 0 there
 * is taken at its word.
 */
#define QUARNET_GENERATION_ENV "QUARNET_GENERATION"

/* The environment variable that carries the PDF password to zq-interp. */
#define QUARNET_PASSWORD_ENV "ZQ_PDF_PASSWORD"

/* Atoms: the set-up properties and the client messages. */
#define QUARNET_ATOM "QUARNET"
#define QUARNET_COLORS_ATOM "QUARNET_COLORS"
#define QUARNET_NEXT "NEXT"
#define QUARNET_PAGE "PAGE"
#define QUARNET_DONE "DONE"

/* What the page widget tells the program through its message callback. */
#define QUARNET_REPORT_PAGE "Page"
#define QUARNET_REPORT_DONE "Done"
#define QUARNET_REPORT_FAILED "Failed"
#define QUARNET_REPORT_BADALLOC "BadAlloc"

#endif
