#include "serve/design_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "console/safe_text.h"
#include "design/yagi_file.h"

namespace yagi {

namespace {

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A new file gets what the umask leaves of rw-rw-rw-, as an ordinary
// program's new file does.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::optional<std::string> SaveNameRefusal(std::string_view name) {
  if (name.empty()) return "no name was given";
  if (name.find('/') != std::string_view::npos) {
    return "a name without a folder part: the design is saved in its own folder";
  }
  if (name == "." || name == ".." || name.find("..") != std::string_view::npos) {
    return "a name without \"..\"";
  }
  for (const char c : name) {
    if (IsControlCharacter(c)) return "a name without control characters";
  }
  return std::nullopt;
}

SaveResult SaveDesignAs(const std::string& path, const YagiDesign& d, bool replace) {
  namespace fs = std::filesystem;
  std::ostringstream text;
  WriteDesign(text, d);

  std::error_code ec;
  // Replacing through a link replaces the file it leads to.
  fs::path target = path;
  if (replace && fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved;
  }
  mode_t mode = NewFileMode();
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (!replace) return {SaveOutcome::Exists, ""};
    if (!S_ISREG(st.st_mode)) return {SaveOutcome::Failed, "not a regular file"};
    mode = static_cast<mode_t>(st.st_mode & 07777);
  }

  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temp = (folder / ".sorvatik-save-XXXXXX").string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return {SaveOutcome::Failed, std::strerror(errno)};
  bool ok = WriteAll(fd, text.str()) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  SaveOutcome failed = SaveOutcome::Failed;
  if (ok && replace && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  // A new name is taken by a hard link, which fails rather than replace a
  // file that came to be there meanwhile.
  if (ok && !replace) {
    if (::link(temp.c_str(), target.c_str()) != 0) {
      ok = false;
      err = errno;
      if (err == EEXIST) failed = SaveOutcome::Exists;
    }
    ::unlink(temp.c_str());
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return {failed, failed == SaveOutcome::Exists ? "" : std::strerror(err)};
  }
  return {SaveOutcome::Saved, ""};
}

}  // namespace yagi
