// The one way the programs open and write files: a name is only ever opened
// as a file, never as a pipe or a device (it is opened without blocking and
// refused unless it is a regular file), every write is checked, and a file
// written in one go goes to a private temporary file in the same folder that
// is renamed over the name only when all of it is on disk. A failure is kept
// as the file's name and the system's words for it, for the dialog to show.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <variant>

namespace yagi {

// Why a file could not be opened, written or closed.
struct FileFault {
  std::string Name;  // as it was opened
  int Errno = 0;     // the system's error number, 0 when the reason is ours
  std::string Why;   // the system's error text, or ours ("not a regular file")
};

// A fault from the system's error number `err`.
FileFault FaultOf(const std::string& name, int err);

// What a link at the name itself does.
enum class Links {
  Follow,  // a name the user typed: it may lead to the file meant
  Refuse,  // a name the program chose: a planted link is not followed
};

// An output file written through a file descriptor. Text put into stream()
// is held until a whole line (ended by LF or a form feed) is there, and then
// written in one piece, so that the file only ever grows by whole lines;
// Append writes a record of its own at once. The first failure is kept in
// fault(); after it nothing more is written.
class OutputFile {
 public:
  enum class Mode {
    CreateNew,  // fails when the name exists
    Replace,    // truncates what the file held
    Append,     // every write goes to the end
  };

  OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Closes without a word: a caller that cares calls Close itself.
  ~OutputFile();

  // Nothing when the file is open; a name that exists but is not a regular
  // file (a folder, a named pipe, a device) is refused without blocking.
  std::optional<FileFault> Open(const std::string& name, Mode mode, Links links = Links::Follow);
  // The process's standard output, through a descriptor of its own: the
  // same whole lines and checked writes, and a checked close, under the
  // name "standard output".
  std::optional<FileFault> OpenStandardOutput();
  // Creates a private file beside `target` (same folder), exclusively, under
  // an unpredictable name that name() then gives. Nothing when it is open.
  std::optional<FileFault> OpenTemporaryBeside(const std::string& target);
  // Writes the held text and `record` now; the file's first fault if it has one.
  std::optional<FileFault> Append(std::string_view record);
  // Writes what the stream holds, an open line too; the file's first fault.
  std::optional<FileFault> Flush();
  // Writes what is held and closes; the file's first fault, that of the
  // close included. Nothing for a file that was not open.
  std::optional<FileFault> Close();

  bool isOpen() const { return fd_ >= 0; }
  // False once a write has failed.
  bool good() const { return !fault_.has_value(); }
  const std::optional<FileFault>& fault() const { return fault_; }
  const std::string& name() const { return name_; }
  // The descriptor, for an advisory lock; -1 when closed.
  int fd() const { return fd_; }
  std::ostream& stream() { return stream_; }

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(OutputFile& file) : file_(file) {}

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

   private:
    OutputFile& file_;
  };
  friend class Buffer;

  // Writes the held text up to and with its last line end (all of it with
  // `all`).
  void WriteHeld(bool all);
  void WriteBytes(std::string_view bytes);

  int fd_ = -1;
  std::string name_;
  std::string held_;
  std::optional<FileFault> fault_;
  Buffer buffer_;
  std::ostream stream_;
};

// The most bytes a file read as a design, or as another program's design to
// import, may have. A real design is a few kilobytes and the largest import
// (a deck of many wires with comments) some hundreds; the bound keeps a huge
// or endless file from being read whole into memory.
inline constexpr std::uint64_t kMaxDesignFileBytes = 4U << 20U;
// No bound on an input file's size.
inline constexpr std::uint64_t kNoSizeBound = UINT64_MAX;

// The fault of a file larger than `limit`: its size (when known, else 0)
// and the bound, in bytes.
FileFault TooLargeFault(const std::string& name, std::uint64_t bytes, std::uint64_t limit);

// An input file: opened without blocking, refused unless it is a regular
// file, then read in the ordinary blocking way. Loading never reads a device.
class InputFile {
 public:
  InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Nothing when the file is open for reading. A file of more than
  // `maxBytes` is refused at once (TooLargeFault), and one that grows past
  // it while it is read ends there, with overran() set: a file the system
  // reports smaller than it reads (a file of /proc) is bounded all the same.
  std::optional<FileFault> Open(const std::string& name, std::uint64_t maxBytes = kNoSizeBound);
  void Close();
  bool isOpen() const { return fd_ >= 0; }
  std::istream& stream() { return stream_; }
  // Whether reading stopped at the bound with more of the file left.
  bool overran() const { return overran_; }

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(InputFile& file) : file_(file) {}
    void Reset() { setg(nullptr, nullptr, nullptr); }

   protected:
    int_type underflow() override;

   private:
    InputFile& file_;
    char chunk_[4096] = {};
  };

  int fd_ = -1;
  std::uint64_t maxBytes_ = kNoSizeBound;
  std::uint64_t bytesRead_ = 0;
  bool overran_ = false;
  Buffer buffer_;
  std::istream stream_;
};

// The whole of a file of at most `maxBytes`, or why it could not be read
// (TooLargeFault beyond the bound, before more than the bound is read).
std::variant<std::string, FileFault> ReadWholeFile(const std::string& name,
                                                   std::uint64_t maxBytes = kMaxDesignFileBytes);

// How a whole-file replacement treats the name it replaces.
struct ReplaceOptions {
  // Follow: a link at the name keeps leading where it did and the file it
  // leads to is replaced (a design the user saves over a link). Refuse: the
  // link itself is replaced by the new file (a picture the program names).
  Links AtTarget = Links::Refuse;
  // Permission bits of a new file before the umask; an existing file keeps
  // its own.
  unsigned NewMode = 0666;
};

// Writes a whole file: `produce` writes the contents into a temporary file
// created exclusively under an unpredictable name in the target's folder,
// which is then synced and renamed over the target. A target its user may
// not write (and, for root, one without any write bit) is write-protected
// and never replaced, whoever asks: the fault says so, the file is unchanged. `produce` may give a
// fault of its own (an image that could not be encoded) as a text; the
// temporary file is removed on any failure, and the target is untouched.
std::optional<FileFault> ReplaceFileAtomically(
    const std::string& path, const std::function<std::optional<std::string>(OutputFile&)>& produce,
    const ReplaceOptions& options = {});
std::optional<FileFault> ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                                               const ReplaceOptions& options = {});

// Whether a file named for a command's result may replace one that exists.
enum class Existing { Keep, Replace };

// A whole file under a name the user gave for a result (a deck, a tuned
// design, a design saved under a new name). With Keep an existing name is
// left alone (the fault's Errno is EEXIST), decided by creating the name
// exclusively first, so that a file that appears meanwhile is never
// replaced; the contents then go in through ReplaceFileAtomically (which
// never replaces a write-protected file). With Replace an existing name
// must be a regular file. A name claimed here is
// removed again when the write fails: a failure leaves nothing behind.
std::optional<FileFault> WriteResultFile(const std::string& path, std::string_view bytes,
                                         Existing existing, const ReplaceOptions& options = {});

// The name to open for a typed file name: trailing blanks are not part of it
// (a name read into a fixed field is padded with them).
std::string FileNameToOpen(std::string_view typed);

// True when something has that name: a file, a folder, a link (even one
// that leads nowhere).
bool NameExists(const std::string& name);

// Why an existing `path` (or the file a link there leads to) can never be
// replaced by a whole-file write: not a regular file (a named pipe, a
// device, a folder), or write-protected. Nothing when it does not exist or
// may be replaced. For a check before any work; the write asks again.
std::optional<FileFault> ReplaceRefusal(const std::string& path);

// True when `name` is itself a symbolic link (whether or not it leads anywhere).
bool IsSymbolicLink(const std::string& name);

// True when `name` is an existing regular file (not a folder, device or pipe).
bool IsRegularFile(const std::string& name);

}  // namespace yagi
