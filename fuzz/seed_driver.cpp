// A main for a fuzz target outside libFuzzer, so that the test build (GCC,
// with the sanitizers) runs every target on its seeds as a test without a
// second build of the libraries: each file named, and each file in a folder
// named (in name order), is handed once to LLVMFuzzerTestOneInput in this one
// process, as libFuzzer hands over its seeds. A target stops the process
// (abort, a sanitizer's report) on what must not happen; the line before says
// which seed it was given. Exit status 0 when every seed ran, 1 when a file or
// a folder could not be read or there was no seed at all.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> seeds;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (fs::is_directory(argv[i], ec)) {
      std::vector<fs::path> inFolder;
      for (const fs::directory_entry& e : fs::recursive_directory_iterator(argv[i], ec)) {
        if (e.is_regular_file()) inFolder.push_back(e.path());
      }
      if (ec) {
        std::fprintf(stderr, "seed driver: cannot read the folder %s\n", argv[i]);
        return 1;
      }
      std::sort(inFolder.begin(), inFolder.end());
      seeds.insert(seeds.end(), inFolder.begin(), inFolder.end());
    } else {
      seeds.emplace_back(argv[i]);
    }
  }
  if (seeds.empty()) {
    std::fprintf(stderr, "seed driver: no seeds\n");
    return 1;
  }
  for (const fs::path& seed : seeds) {
    std::ifstream in(seed, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "seed driver: cannot read %s\n", seed.c_str());
      return 1;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::fprintf(stderr, "seed %s (%zu bytes)\n", seed.c_str(), bytes.size());
    // As libFuzzer does: a buffer of exactly the input's size, so that a read
    // past its end is seen, never a null pointer.
    const std::unique_ptr<std::uint8_t[]> exact(
        new std::uint8_t[std::max<std::size_t>(bytes.size(), 1)]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    LLVMFuzzerTestOneInput(exact.get(), bytes.size());
  }
  std::fprintf(stderr, "%zu seeds, none stopped the target\n", seeds.size());
  return 0;
}
