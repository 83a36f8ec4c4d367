// Opening the exchange files the way the dialogs need them: create as new
// (failing when the name exists), replace the contents of a file, or open an
// existing regular file for reading. A name is only ever opened as a file.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace yagi {

// An output file written through a file descriptor, so that exclusive
// creation is one atomic step. Each write goes straight to the file: a
// design typed at the keyboard grows on disk line by line.
class OutputFile {
 public:
  enum class Mode { CreateNew, Replace };

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Close(); }

  // False when the file cannot be opened (for CreateNew: also when it exists).
  bool Open(const std::string& name, Mode mode);
  void Close();
  bool isOpen() const { return fd_ >= 0; }
  // False once any write has failed.
  bool good() const { return stream_ && stream_->good(); }
  std::ostream& stream() { return *stream_; }

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(int fd) : fd_(fd) {}

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

   private:
    int fd_;
  };

  int fd_ = -1;
  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<std::ostream> stream_;
};

// The name to open for a typed file name: trailing blanks are not part of it
// (a name read into a fixed field is padded with them).
std::string FileNameToOpen(std::string_view typed);

// True when something has that name: a file, a folder, a link (even one
// that leads nowhere).
bool NameExists(const std::string& name);

// True when `name` is an existing regular file (not a folder, device or pipe).
bool IsRegularFile(const std::string& name);

}  // namespace yagi
