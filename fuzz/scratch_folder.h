// A private working folder for the fuzz targets that drive a whole dialog.
// The programs write their files (yagi data files, pattern files, PRN.TXT,
// plot pictures) into the working directory, so each target moves into a
// folder of its own once, and before every input empties it and lays down
// the same fixtures: the sample designs under their own names, a few
// malformed data files, and a folder, so that a typed name can hit an
// existing file, a missing one or a directory. Every input thus starts from
// the same disk, and PRN.TXT does not pile up from one input to the next.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace yagi::fuzz {

class ScratchFolder {
 public:
  ScratchFolder() {
    LoadFixtures(YAGI_EXAMPLES_DIR);
    LoadFixtures(YAGI_FIXTURES_DIR);
    const char* base = std::getenv("YAGI_FUZZ_SCRATCH");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/yagi-fuzz.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) Die("cannot create a scratch folder", pattern);
    // Nest the working folder a few levels down, so that a typed "../name"
    // still lands inside the scratch tree.
    root_ = pattern;
    dir_ = root_ / "a" / "b" / "c" / "d" / "work";
    std::filesystem::create_directories(dir_);
    if (::chdir(dir_.c_str()) != 0) Die("cannot enter", dir_.string());
  }

  // Empties the working folder (and the levels above it) and writes the fixtures.
  void Reset() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_, ec)) {
      std::filesystem::remove_all(entry.path(), ec);
    }
    std::filesystem::create_directories(dir_ / "folder.yag", ec);
    // The old working folder went with the rest: enter the new one.
    if (::chdir(dir_.c_str()) != 0) Die("cannot enter", dir_.string());
    for (const auto& [name, bytes] : fixtures_) {
      std::ofstream out(dir_ / name, std::ios::binary);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The dialogs open names relative to the working folder: make sure that
    // is where the fixtures are, or every input would only meet missing files.
    if (!std::filesystem::is_regular_file(fixtures_.front().first)) {
      Die("fixtures not in the working folder", fixtures_.front().first);
    }
  }

 private:
  [[noreturn]] static void Die(const char* what, const std::string& name) {
    std::fprintf(stderr, "fuzz scratch folder: %s %s\n", what, name.c_str());
    std::abort();
  }

  void LoadFixtures(const std::filesystem::path& from) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(from, ec)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      fixtures_.emplace_back(entry.path().filename().string(),
                             std::string(std::istreambuf_iterator<char>(in), {}));
    }
    if (ec || fixtures_.empty()) Die("no fixtures in", from.string());
  }

  std::filesystem::path root_;
  std::filesystem::path dir_;
  std::vector<std::pair<std::string, std::string>> fixtures_;
};

}  // namespace yagi::fuzz
