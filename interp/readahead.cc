/*
 * readahead.cc: standard input read ahead of the interpreter.
 */
#include "readahead.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

/* Everything the reader thread shares with the library's thread. */
struct Shared {
  std::mutex lock;
  std::condition_variable ready;
  std::deque<std::vector<char>> chunks;
  size_t head_used = 0;  // bytes of chunks.front() already handed out
  bool ended = false;
  bool failed = false;
};

Shared *shared = nullptr;  // made by readahead_start
int input_fd = 0;

void reader(int fd) {
  for (;;) {
    std::vector<char> chunk(65536);
    ssize_t n = read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    std::lock_guard<std::mutex> g(shared->lock);
    if (n <= 0) {
      shared->ended = true;
      shared->failed = n < 0;
      shared->ready.notify_all();
      return;
    }
    chunk.resize(static_cast<size_t>(n));
    shared->chunks.push_back(std::move(chunk));
    shared->ready.notify_all();
  }
}

}  // namespace

bool readahead_start(int fd) {
  input_fd = fd;
  try {
    shared = new Shared;
    std::thread(reader, fd).detach();
  } catch (...) {
    delete shared;
    shared = nullptr;
    return false;
  }
  return true;
}

int readahead_read(char *buf, size_t len) {
  if (!shared) {
    for (;;) {
      ssize_t n = read(input_fd, buf, len);
      if (n < 0 && errno == EINTR) continue;
      return static_cast<int>(n);
    }
  }
  std::unique_lock<std::mutex> g(shared->lock);
  shared->ready.wait(g, [] { return !shared->chunks.empty() || shared->ended; });
  if (shared->chunks.empty()) return shared->failed ? -1 : 0;
  size_t done = 0;
  while (done < len && !shared->chunks.empty()) {
    std::vector<char> &front = shared->chunks.front();
    size_t n = front.size() - shared->head_used;
    if (n > len - done) n = len - done;
    memcpy(buf + done, front.data() + shared->head_used, n);
    done += n;
    shared->head_used += n;
    if (shared->head_used == front.size()) {
      shared->chunks.pop_front();
      shared->head_used = 0;
    }
  }
  return static_cast<int>(done);
}
