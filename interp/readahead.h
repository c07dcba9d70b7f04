/*
 * readahead.h: standard input read ahead of the interpreter.
 *
 * The viewer feeds the interpreter through a non-blocking pipe and may queue
 * the next page's text while the interpreter still waits at the previous
 * page.  A reader thread keeps draining the pipe into memory, up to
 * READAHEAD_LIMIT bytes, and hands the bytes to the library when it asks.
 * When that much is waiting the thread stops reading until the library
 * has taken some: the rest stays in the pipe.
 */
#ifndef ZQ_INTERP_READAHEAD_H
#define ZQ_INTERP_READAHEAD_H

#include <cstddef>

/* Most memory the text read ahead may take. */
constexpr size_t READAHEAD_LIMIT = size_t{4} << 20;

/*
 * Starts the reader thread on file descriptor fd.  Call once, before the
 * library first asks for input.  Returns false if the thread cannot start;
 * readahead_read then reads fd directly.
 */
bool readahead_start(int fd);

/*
 * Copies up to len bytes of input into buf, waiting until at least one byte
 * is there or the input has ended.  Returns the count, 0 at the end of the
 * input, -1 on a read error.
 */
int readahead_read(char *buf, size_t len);

#endif
