// A full disk on demand, for the real programs: preloaded (LD_PRELOAD), this
// library lets YAGI_FAULT_AFTER bytes through to the regular files whose name
// contains YAGI_FAULT_NAME, and then fails every further write to them with
// ENOSPC, the way a file system that has run out of room does (the write that
// crosses the limit is cut short first). Writes to anything else (the
// screen, a pipe, other files) pass untouched. Without YAGI_FAULT_NAME it
// does nothing.
#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using WriteFn = ssize_t (*)(int, const void*, size_t);

WriteFn RealWrite() {
  static const auto real = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
  return real;
}

// Bytes that may still reach the files named; counted across all of them.
std::atomic<long long>& Budget() {
  static std::atomic<long long> budget = [] {
    const char* after = std::getenv("YAGI_FAULT_AFTER");
    return after != nullptr ? std::atoll(after) : 0LL;
  }();
  return budget;
}

bool IsFaultyFile(int fd) {
  const char* part = std::getenv("YAGI_FAULT_NAME");
  if (part == nullptr || *part == '\0') return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  char path[PATH_MAX + 1] = {};
  const ssize_t n = readlink(link.c_str(), path, PATH_MAX);
  if (n <= 0) return false;
  const char* slash = std::strrchr(path, '/');
  const char* base = slash != nullptr ? slash + 1 : path;
  return std::strstr(base, part) != nullptr;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  if (size > 0 && IsFaultyFile(fd)) {
    const long long left = Budget().load();
    if (left <= 0) {
      errno = ENOSPC;
      return -1;
    }
    if (static_cast<long long>(size) > left) size = static_cast<size_t>(left);
    const ssize_t written = RealWrite()(fd, data, size);
    if (written > 0) Budget() -= written;
    return written;
  }
  return RealWrite()(fd, data, size);
}
