// A working folder of its own for one run at a terminal: a fresh folder under
// TMPDIR holding the sample designs, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace yagi::pty {

class ScratchFolder {
 public:
  ScratchFolder() {
    namespace fs = std::filesystem;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (fs::path(tmp != nullptr ? tmp : "/tmp") / "pty.XXXXXX").string();
    // Without a folder of its own the run stays without one (the program
    // cannot start in it), rather than writing where the test was started.
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    for (const auto& entry : fs::directory_iterator(YAGI_EXAMPLES_DIR)) {
      if (entry.path().extension() == ".yag") {
        fs::copy_file(entry.path(), path_ / entry.path().filename());
      }
    }
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // The bytes of a file in the folder; empty when there is none.
  std::string Read(std::string_view name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

inline std::size_t CountOf(std::string_view text, std::string_view piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos;
       at = text.find(piece, at + piece.size())) {
    ++n;
  }
  return n;
}

}  // namespace yagi::pty
