/*
 * error.h: the text of file-open failures.
 *
 * Free of X.
 */
#ifndef ZQ_CONFIG_ERROR_H
#define ZQ_CONFIG_ERROR_H

/*
 * The instance name that starts every line the program writes to standard
 * error; "zq" until start-up sets it.  Not owned.
 */
extern const char *zq_name;

/*
 * open_fail_error(errornumber, error_str, file_name, show):
 * Describes a failure to open `file_name`, with the system's message for
 * `errornumber` (or "Unknown error").
 * With `show` set, prints "<instance>: <error_str> <file_name> (<message>)"
 * and a newline to standard error and returns NULL.  Otherwise returns a
 * new string "<error_str> <file_name>: <message>" for a message window,
 * allocated with malloc and freed by the caller (NULL when memory is
 * exhausted).  NULL strings are printed as empty.
 */
char *open_fail_error(int errornumber, const char *error_str, const char *file_name,
                      int show);

#endif
