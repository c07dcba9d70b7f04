/*
 * readahead.cc: standard input read ahead of the interpreter.
 */
#include "readahead.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kPiece = 65536;
// What a piece costs beyond its bytes: allocation and queue entry.
constexpr size_t kPieceOverhead = 64;

/* Everything the reader thread shares with the library's thread. */
struct Shared {
  std::mutex lock;
  std::condition_variable ready;  // a piece or the end has come
  std::condition_variable room;   // the library took a piece
  std::deque<std::vector<char>> chunks;
  size_t held = 0;  // memory the queued pieces take
  bool ended = false;
  bool failed = false;
};

Shared *shared = nullptr;  // made by readahead_start
int input_fd = 0;

// The chunk being handed out, owned by the library's thread alone: the
// library asks for one byte at a time, which must not cost a lock each.
std::vector<char> current;
size_t current_used = 0;

size_t cost(const std::vector<char> &chunk) { return chunk.capacity() + kPieceOverhead; }

void reader(int fd) {
  pthread_setname_np(pthread_self(), "zq-readahead");
  std::vector<char> chunk;
  for (;;) {
    {
      // A page may be followed by far more text than memory holds; what
      // does not fit waits in the pipe, and the writer with it.
      std::unique_lock<std::mutex> g(shared->lock);
      shared->room.wait(g, [] { return shared->held < READAHEAD_LIMIT; });
    }
    chunk.resize(kPiece);
    ssize_t n = read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    std::lock_guard<std::mutex> g(shared->lock);
    if (n <= 0) {
      shared->ended = true;
      shared->failed = n < 0;
      shared->ready.notify_all();
      return;
    }
    // A short read is kept in a piece of its own size, so that many of
    // them cannot hold far more memory than bytes.
    std::vector<char> piece;
    if (static_cast<size_t>(n) < kPiece / 2) {
      piece.assign(chunk.data(), chunk.data() + n);
    } else {
      chunk.resize(static_cast<size_t>(n));
      piece.swap(chunk);
    }
    shared->held += cost(piece);
    shared->chunks.push_back(std::move(piece));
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
  if (current_used == current.size()) {
    std::unique_lock<std::mutex> g(shared->lock);
    shared->ready.wait(g, [] { return !shared->chunks.empty() || shared->ended; });
    if (shared->chunks.empty()) return shared->failed ? -1 : 0;
    current = std::move(shared->chunks.front());
    shared->chunks.pop_front();
    shared->held -= cost(current);
    current_used = 0;
    shared->room.notify_one();
  }
  size_t n = current.size() - current_used;
  if (n > len) n = len;
  memcpy(buf, current.data() + current_used, n);
  current_used += n;
  return static_cast<int>(n);
}
