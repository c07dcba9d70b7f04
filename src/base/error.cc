/*
 * error.cc: the text of file-open failures.
 */
#include "base/error.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Builds the message for a failed file open from strerror's text, printing it or returning it as
// an allocated string.
const char *zq_name = "zq";

char *open_fail_error(int errornumber, const char *error_str, const char *file_name,
                      int show) {
  const char *msg = strerror(errornumber);
  if (!msg) msg = "Unknown error";
  if (!error_str) error_str = "";
  if (!file_name) file_name = "";
  if (show) {
    fprintf(stderr, "%s: %s %s (%s)\n", zq_name ? zq_name : "zq", error_str, file_name,
            msg);
    return nullptr;
  }
  // The 4 covers a space, a colon, a space and the NUL: "a b: c" takes 7 bytes.
  size_t n = strlen(error_str) + strlen(file_name) + strlen(msg) + 4;
  char *text = (char *)malloc(n);
  if (text) snprintf(text, n, "%s %s: %s", error_str, file_name, msg);
  return text;
}
