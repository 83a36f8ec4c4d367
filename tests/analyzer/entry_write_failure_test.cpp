// The keyboard entry when its file stops taking lines (a full disk, here a
// file size limit): every answer can be asked again, but lines that did not
// reach the file cannot, so the entry stops at the first record the file
// does not take and starts over, asking first whether to reuse the file or
// take another. Run in process in a folder of its own,
// with the size limit set only around the dialog.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "analyzer/analyzer.h"

namespace yagi {
namespace {

namespace fs = std::filesystem;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

TEST(KeyboardEntryTest, AFileThatStopsTakingLinesStartsTheEntryOver) {
  std::string pattern = (fs::temp_directory_path() / "entry_write.XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path previous = fs::current_path();
  fs::current_path(pattern);

  // The label record (52 bytes) fits, the element count's does not.
  constexpr rlim_t kLimit = 60;
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  ASSERT_TRUE(old.rlim_cur == RLIM_INFINITY || old.rlim_cur > kLimit);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);  // a write beyond fails
  rlimit limited = old;
  limited.rlim_cur = kLimit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

  std::istringstream in("1\nk\nfull.yag\nLABEL\n2\ny\n");
  std::ostringstream out;
  const int status = RunAnalyzer(in, out, {});

  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  const auto size = fs::file_size("full.yag");
  fs::current_path(previous);
  fs::remove_all(pattern);

  EXPECT_EQ(status, 0);
  const std::string shown = out.str();
  const std::string message =
      "        Could not write full.yag: File too large.\n"
      "        The data file could not be written: sorry, start all over again!\a\n";
  const std::string reuse = "          That filename has been used: reuse it (Y/N)?y\n";
  const std::string label = "    Enter Identification Label for Yagi:  ";
  // Told as soon as the element count's record fails, with the system's
  // reason, then the reuse question; Y starts again at the label (where the
  // input ends).
  EXPECT_NE(shown.find(message + reuse + label), std::string::npos) << shown;
  EXPECT_EQ(Count(shown, label), 2U);
  EXPECT_EQ(Count(shown, "Enter correct number"), 0U);
  EXPECT_LE(size, kLimit);
}

}  // namespace
}  // namespace yagi
