#include "design/file_channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "design/temporary_names.h"

namespace yagi {

namespace {

// Text waiting for its line end is written anyway beyond this, so that a
// writer without line ends (an image) does not hold a whole file in memory.
constexpr std::size_t kHeldLimit = 64 * 1024;

constexpr const char* kNotRegular = "it is not a regular file";
constexpr const char* kIsLink = "it is a symbolic link";
constexpr const char* kWriteProtected = "it is write-protected; it is unchanged";

// Opens `name` without blocking (a named pipe or a device would otherwise
// wait in open), makes sure it is a regular file, then puts the descriptor
// back into ordinary blocking mode. The descriptor, or -1 with `fault` set.
int OpenRegular(const std::string& name, int flags, std::optional<FileFault>& fault) {
  const int fd = ::open(name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int err = errno;
    struct stat st {};
    fault = FaultOf(name, err);
    if (err == ELOOP && (flags & O_NOFOLLOW) != 0 && ::lstat(name.c_str(), &st) == 0 &&
        S_ISLNK(st.st_mode)) {
      fault->Why = kIsLink;
    } else if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      fault->Why = kNotRegular;
    }
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    fault = FaultOf(name, errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    fault = FileFault{name, 0, kNotRegular};
    ::close(fd);
    return -1;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
    fault = FaultOf(name, errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

// The rename needs only the folder's permission, so the file's own is asked
// here, for every writer alike. A file without any write bit is kept even
// from root, whom access() lets write anything: it was protected on purpose.
bool IsWriteProtected(const char* name, const struct stat& st) {
  return ::access(name, W_OK) != 0 || (st.st_mode & 0222) == 0;
}

// The process's umask, read without changing it (changing it even for a
// moment would race with another thread creating a file).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

}  // namespace

FileFault FaultOf(const std::string& name, int err) {
  return FileFault{name, err, err != 0 ? std::strerror(err) : "an unknown fault"};
}

// ---------------------------------------------------------------- output

OutputFile::OutputFile() : buffer_(*this), stream_(&buffer_) {}

OutputFile::~OutputFile() { Close(); }

std::optional<FileFault> OutputFile::Open(const std::string& name, Mode mode, Links links) {
  Close();
  name_ = name;
  fault_.reset();
  held_.clear();
  stream_.clear();
  if (name.empty()) {
    fault_ = FaultOf(name, ENOENT);
    return fault_;
  }
  int flags = O_WRONLY | O_CREAT;
  if (mode == Mode::CreateNew) flags |= O_EXCL;
  if (mode == Mode::Replace) flags |= O_TRUNC;
  if (mode == Mode::Append) flags |= O_APPEND;
  if (links == Links::Refuse) flags |= O_NOFOLLOW;
  fd_ = OpenRegular(name, flags, fault_);
  return fault_;
}

std::optional<FileFault> OutputFile::OpenStandardOutput() {
  Close();
  fault_.reset();
  held_.clear();
  stream_.clear();
  name_ = "standard output";
  fd_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (fd_ < 0) fault_ = FaultOf(name_, errno);
  return fault_;
}

std::optional<FileFault> OutputFile::OpenTemporaryBeside(const std::string& target) {
  namespace fs = std::filesystem;
  Close();
  fault_.reset();
  held_.clear();
  stream_.clear();
  const fs::path path(target);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // mkstemp creates the file exclusively (O_EXCL: a link planted at the
  // name it picks makes it pick again), readable by the owner only.
  name_ = (folder / ("." + path.filename().string() + "-XXXXXX")).string();
  fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
  if (fd_ < 0) fault_ = FaultOf(target, errno);
  return fault_;
}

std::optional<FileFault> OutputFile::Append(std::string_view record) {
  WriteHeld(true);
  WriteBytes(record);
  return fault_;
}

std::optional<FileFault> OutputFile::Flush() {
  WriteHeld(true);
  return fault_;
}

std::optional<FileFault> OutputFile::Close() {
  if (fd_ < 0) return fault_;
  WriteHeld(true);
  if (::close(fd_) != 0 && !fault_) fault_ = FaultOf(name_, errno);
  fd_ = -1;
  return fault_;
}

void OutputFile::WriteHeld(bool all) {
  std::size_t end = held_.size();
  if (!all && end < kHeldLimit) {
    const std::size_t last = held_.find_last_of("\n\f");
    end = last == std::string::npos ? 0 : last + 1;
  }
  if (end == 0) return;
  WriteBytes(std::string_view(held_).substr(0, end));
  held_.erase(0, end);
}

void OutputFile::WriteBytes(std::string_view bytes) {
  if (fault_ || fd_ < 0) return;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing and says nothing is a device full.
      fault_ = FaultOf(name_, n < 0 ? errno : EIO);
      held_.clear();
      stream_.setstate(std::ios::badbit);
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

OutputFile::Buffer::int_type OutputFile::Buffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize OutputFile::Buffer::xsputn(const char* s, std::streamsize n) {
  if (file_.fault_ || file_.fd_ < 0) return 0;
  const std::string_view text(s, static_cast<std::size_t>(n));
  file_.held_ += text;
  if (text.find_first_of("\n\f") != std::string_view::npos || file_.held_.size() >= kHeldLimit) {
    file_.WriteHeld(false);
  }
  return file_.fault_ ? 0 : n;
}

// A flush of the stream writes the whole lines it holds; an open line waits
// for its end (or for Flush or Close).
int OutputFile::Buffer::sync() {
  file_.WriteHeld(false);
  return file_.fault_ ? -1 : 0;
}

// ---------------------------------------------------------------- input

InputFile::InputFile() : buffer_(*this), stream_(&buffer_) {}

InputFile::~InputFile() { Close(); }

FileFault TooLargeFault(const std::string& name, std::uint64_t bytes, std::uint64_t limit) {
  const std::string bound = "the " + std::to_string(limit) + " bytes a design file may have";
  if (bytes <= limit) return FileFault{name, EFBIG, "more than " + bound};
  return FileFault{name, EFBIG, std::to_string(bytes) + " bytes, more than " + bound};
}

std::optional<FileFault> InputFile::Open(const std::string& name, std::uint64_t maxBytes) {
  Close();
  stream_.clear();
  maxBytes_ = maxBytes;
  bytesRead_ = 0;
  overran_ = false;
  std::optional<FileFault> fault;
  if (name.empty()) return FaultOf(name, ENOENT);
  fd_ = OpenRegular(name, O_RDONLY, fault);
  if (fd_ < 0 || maxBytes == kNoSizeBound) return fault;
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    Close();
    return TooLargeFault(name, static_cast<std::uint64_t>(st.st_size), maxBytes);
  }
  return fault;
}

void InputFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffer_.Reset();
}

InputFile::Buffer::int_type InputFile::Buffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (file_.fd_ < 0 || file_.overran_) return traits_type::eof();
  for (;;) {
    const ssize_t n = ::read(file_.fd_, chunk_, sizeof chunk_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return traits_type::eof();
    // One byte past the bound is read to know that there is more.
    const std::uint64_t allowed = file_.maxBytes_ - file_.bytesRead_;
    if (static_cast<std::uint64_t>(n) > allowed) {
      file_.overran_ = true;
      if (allowed == 0) return traits_type::eof();
      setg(chunk_, chunk_, chunk_ + allowed);
      file_.bytesRead_ = file_.maxBytes_;
      return traits_type::to_int_type(*gptr());
    }
    file_.bytesRead_ += static_cast<std::uint64_t>(n);
    setg(chunk_, chunk_, chunk_ + n);
    return traits_type::to_int_type(*gptr());
  }
}

// ---------------------------------------------------------------- whole files

std::variant<std::string, FileFault> ReadWholeFile(const std::string& name,
                                                   std::uint64_t maxBytes) {
  InputFile in;
  if (auto fault = in.Open(name, maxBytes)) return *fault;
  std::string text;
  char chunk[65536];
  while (in.stream().read(chunk, sizeof chunk) || in.stream().gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.stream().gcount()));
  }
  if (in.overran()) {
    // The size it has now, which the bound was read against.
    struct stat st {};
    const bool known =
        ::stat(name.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) > maxBytes;
    return TooLargeFault(name, known ? static_cast<std::uint64_t>(st.st_size) : 0, maxBytes);
  }
  if (in.stream().bad()) return FaultOf(name, EIO);
  return text;
}

std::optional<FileFault> ReplaceFileAtomically(
    const std::string& path, const std::function<std::optional<std::string>(OutputFile&)>& produce,
    const ReplaceOptions& options) {
  namespace fs = std::filesystem;
  fs::path target(path);
  std::error_code ec;
  if (options.AtTarget == Links::Follow && fs::is_symlink(fs::symlink_status(target, ec))) {
    const fs::path real = fs::canonical(target, ec);
    if (!ec) target = real;
  }
  struct stat st {};
  mode_t mode = static_cast<mode_t>(options.NewMode & ~CurrentUmask() & 07777);
  const bool followed = options.AtTarget == Links::Follow;
  const int found = followed ? ::stat(target.c_str(), &st) : ::lstat(target.c_str(), &st);
  if (found == 0 && S_ISREG(st.st_mode)) {
    mode = static_cast<mode_t>(st.st_mode & 07777);
    if (IsWriteProtected(target.c_str(), st)) return FileFault{path, EACCES, kWriteProtected};
  }

  OutputFile temp;
  if (auto fault = temp.OpenTemporaryBeside(target.string())) {
    fault->Name = path;
    fault->Why = "cannot write in its folder (" + fault->Why + ")";
    return fault;
  }
  // Removed by a signal that ends the program meanwhile; unregistered once
  // the name is renamed or unlinked below.
  const TemporaryName registered(temp.name());
  std::optional<FileFault> fault;
  if (auto why = produce(temp)) fault = FileFault{path, 0, *why};
  if (!fault) fault = temp.Flush();
  if (!fault && ::fchmod(temp.fd(), mode) != 0) fault = FaultOf(path, errno);
  if (!fault && ::fsync(temp.fd()) != 0) fault = FaultOf(path, errno);
  const std::string tempName = temp.name();
  if (auto closed = temp.Close(); closed && !fault) fault = closed;
  if (!fault && ::rename(tempName.c_str(), target.c_str()) != 0) fault = FaultOf(path, errno);
  if (fault) {
    ::unlink(tempName.c_str());
    fault->Name = path;
  }
  return fault;
}

std::optional<FileFault> ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                                               const ReplaceOptions& options) {
  return ReplaceFileAtomically(
      path,
      [bytes](OutputFile& file) -> std::optional<std::string> {
        file.Append(bytes);
        return std::nullopt;
      },
      options);
}

// ---------------------------------------------------------------- names

std::optional<FileFault> WriteResultFile(const std::string& path, std::string_view bytes,
                                         Existing existing, const ReplaceOptions& options) {
  bool claimed = false;
  if (existing == Existing::Keep) {
    OutputFile claim;
    if (auto fault = claim.Open(path, OutputFile::Mode::CreateNew, Links::Refuse)) {
      if (NameExists(path)) return FaultOf(path, EEXIST);
      return fault;
    }
    // Registered, so that a signal in the middle leaves no empty file.
    claimed = true;
    // The claimed name is the new file: it has the new file's permissions,
    // which the replacement then keeps.
    const mode_t mode = static_cast<mode_t>(options.NewMode & ~CurrentUmask() & 07777);
    if (::fchmod(claim.fd(), mode) != 0) {
      const int err = errno;
      claim.Close();
      ::unlink(path.c_str());
      return FaultOf(path, err);
    }
    if (auto fault = claim.Close()) {
      ::unlink(path.c_str());
      return fault;
    }
  } else if (NameExists(path) && !IsRegularFile(path)) {
    return FileFault{path, 0, kNotRegular};
  }
  std::optional<TemporaryName> registered;
  if (claimed) registered.emplace(path);
  std::optional<FileFault> fault = ReplaceFileAtomically(path, bytes, options);
  if (fault && claimed) ::unlink(path.c_str());
  return fault;
}

std::string FileNameToOpen(std::string_view typed) {
  const std::size_t end = typed.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : typed.substr(0, end + 1));
}

bool NameExists(const std::string& name) {
  struct stat st {};
  return !name.empty() && ::lstat(name.c_str(), &st) == 0;
}

std::optional<FileFault> ReplaceRefusal(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  if (!S_ISREG(st.st_mode)) return FileFault{path, 0, kNotRegular};
  if (IsWriteProtected(path.c_str(), st)) return FileFault{path, EACCES, kWriteProtected};
  return std::nullopt;
}

bool IsSymbolicLink(const std::string& name) {
  struct stat st {};
  return !name.empty() && ::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsRegularFile(const std::string& name) {
  struct stat st {};
  return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace yagi
