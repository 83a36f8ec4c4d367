// Loading and saving the optimizer's design on disk: the saved form byte for
// byte, round trips through both programs' capacities, failed saves that
// leave the old file whole, and load refusals.
#include "optimizer/design_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "design/yagi_file.h"

namespace yagi {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class DesignFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "zandril-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Files in the folder other than `keep`: a failed save must leave none.
  int OtherFiles(const std::string& keep) const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_)) n += e.path().filename() != keep;
    return n;
  }
  fs::path dir_;
};

// The two-element example of the data file, as the analyzer wrote it: fed at
// element 1, band edges of another band.
OptimizerDesign TwoElementExample() {
  OptimizerDesign d;
  d.Label = FitLabel("TWO ELEMENT TEST");
  d.Numel = 2;
  d.Driven = 1;
  d.FreqLow = 7.0F;
  d.FreqHigh = 7.3F;
  d.MaxSeg(1) = 2;
  d.Seg(1, 1) = {1.0F, 60.0F};
  d.Seg(1, 2) = {0.875F, 200.0F};
  d.MaxSeg(2) = 1;
  d.Seg(2, 1) = {1.0F, 198.0F};
  d.ElSpace(1) = 96.0F;
  return d;
}

std::string Crlf(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// Saved as loaded, fed at element 1, with the band typed in the optimizer.
const std::string kSavedExample = Crlf({
    "TWO ELEMENT TEST                                  ",
    " Numel =  2",
    " Driven =  1",
    " FreqLow =  14.000",
    " FreqHigh =  14.350",
    " Element( 1) MaxSeg( 1) = 2",
    "  1.000",
    "  60.000",
    "  0.875",
    " 200.000",
    " ElSpace( 1) =  96.000",
    " Element( 2) MaxSeg( 2) = 1",
    "  1.000",
    " 198.000",
});

TEST(SavedForm, TheFedElementAsLoadedAndTheTypedBand) {
  const OptimizerDesign saved = SavedForm(TwoElementExample(), 14.0F, 14.35F);
  EXPECT_EQ(saved.Driven, 1);
  EXPECT_EQ(saved.FreqLow, 14.0F);
  EXPECT_EQ(saved.FreqHigh, 14.35F);
  EXPECT_EQ(saved.Seg(1, 2).SegDia, 0.875F);
}

TEST_F(DesignFilesTest, SaveWritesTheOptimizersFormByteForByte) {
  ASSERT_FALSE(SaveDesignFile(Path("two.yag"), TwoElementExample(), 14.0F, 14.35F));
  EXPECT_EQ(Read("two.yag"), kSavedExample);
  EXPECT_EQ(OtherFiles("two.yag"), 0);
}

// The analyzer reads the saved file with its own capacity and its check of
// the fed element; the optimizer reads it back to the design it saved.
TEST_F(DesignFilesTest, SavedFileLoadsInBothPrograms) {
  const OptimizerDesign d = TwoElementExample();
  ASSERT_FALSE(SaveDesignFile(Path("two.yag"), d, 14.0F, 14.35F));

  std::ifstream in(Path("two.yag"), std::ios::binary);
  YagiDesign analyzer;
  ASSERT_FALSE(ReadDesign(in, analyzer, /*checkDriven=*/true));
  EXPECT_EQ(analyzer.Driven, 1);
  EXPECT_EQ(analyzer.FreqLow, 14.0F);
  EXPECT_EQ(analyzer.FreqHigh, 14.35F);
  EXPECT_EQ(analyzer.Seg(1, 2).SegLen, 200.0F);

  OptimizerDesign back;
  ASSERT_FALSE(LoadDesignFile(Path("two.yag"), back));
  EXPECT_EQ(back.Label, d.Label);
  EXPECT_EQ(back.Numel, 2);
  EXPECT_EQ(back.Driven, 1);
  EXPECT_EQ(back.MaxSeg(1), 2);
  EXPECT_EQ(back.Seg(1, 2).SegDia, 0.875F);
  EXPECT_EQ(back.ElSpace(1), 96.0F);
}

TEST_F(DesignFilesTest, SaveReplacesAnExistingFileKeepingItsMode) {
  Write("two.yag", "an older design\r\n");
  ASSERT_EQ(::chmod(Path("two.yag").c_str(), 0640), 0);
  ASSERT_FALSE(SaveDesignFile(Path("two.yag"), TwoElementExample(), 14.0F, 14.35F));
  EXPECT_EQ(Read("two.yag"), kSavedExample);
  struct stat st {};
  ASSERT_EQ(::stat(Path("two.yag").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640U);
  EXPECT_EQ(OtherFiles("two.yag"), 0);
}

// Saving over a link writes the file it points to; the link stays.
TEST_F(DesignFilesTest, SaveThroughALinkKeepsTheLink) {
  Write("real.yag", "old\r\n");
  fs::create_symlink("real.yag", Path("link.yag"));
  ASSERT_FALSE(SaveDesignFile(Path("link.yag"), TwoElementExample(), 14.0F, 14.35F));
  EXPECT_TRUE(fs::is_symlink(Path("link.yag")));
  EXPECT_EQ(Read("real.yag"), kSavedExample);
}

// Trailing blanks of a typed name are not part of the file name.
TEST_F(DesignFilesTest, TypedNamesLoseTrailingBlanks) {
  ASSERT_FALSE(SaveDesignFile(Path("two.yag") + "   ", TwoElementExample(), 14.0F, 14.35F));
  EXPECT_EQ(Read("two.yag"), kSavedExample);
  OptimizerDesign back;
  EXPECT_FALSE(LoadDesignFile(Path("two.yag") + "  ", back));
  EXPECT_EQ(FileNameToOpen("a b.yag  "), "a b.yag");
  EXPECT_EQ(FileNameToOpen("   "), "");
}

TEST_F(DesignFilesTest, FailedSavesLeaveTheOldFileWhole) {
  const std::string old = "a good older design\r\n";
  fs::create_directory(Path("folder.yag"));
  OptimizerDesign tooWide = TwoElementExample();
  tooWide.ElSpace(1) = 1234.5F;
  struct Case {
    std::string name;
    OptimizerDesign design;
    float freqLow;
    std::string message;
  };
  const Case table[] = {
      {"old.yag", tooWide, 14.0F,
       " Could not save " + Path("old.yag") +
           ": the spacing after element 1 does not fit its field in the data file; any file of "
           "that name is unchanged."},
      {"old.yag", TwoElementExample(), 1296.0F,
       " Could not save " + Path("old.yag") +
           ": the low band edge does not fit its field in the data file; any file of that name "
           "is unchanged."},
      {"folder.yag", TwoElementExample(), 14.0F,
       " Could not save " + Path("folder.yag") +
           ": that name is not a plain file; any file of that name is unchanged."},
      {"no/such/folder.yag", TwoElementExample(), 14.0F,
       " Could not save " + Path("no/such/folder.yag") +
           ": cannot write in its folder (No such file or directory); any file of that name is "
           "unchanged."},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    Write("old.yag", old);
    const auto failure = SaveDesignFile(Path(c.name), c.design, c.freqLow, 14.35F);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, c.message);
    EXPECT_EQ(Read("old.yag"), old);
    int others = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
      others += e.path().filename() != "old.yag" && e.path().filename() != "folder.yag";
    }
    EXPECT_EQ(others, 0);
  }
  const auto unnamed = SaveDesignFile("  ", TwoElementExample(), 14.0F, 14.35F);
  ASSERT_TRUE(unnamed.has_value());
  EXPECT_EQ(*unnamed, " Nothing was saved: no file name was given.");
}

// A file without any write bit is kept, by root too (who may write it
// anyway), and so is one reached through a link; the design stays unsaved
// and the folder as it was.
TEST_F(DesignFilesTest, WriteProtectedFilesAreKept) {
  const std::string old = "a protected design\r\n";
  for (const mode_t mode : {0444, 0400, 0040}) {
    SCOPED_TRACE(::testing::Message() << std::oct << mode);
    for (const char* name : {"ro.yag", "link.yag"}) {
      SCOPED_TRACE(name);
      fs::remove(Path("ro.yag"));
      fs::remove(Path("link.yag"));
      Write("ro.yag", old);
      fs::create_symlink("ro.yag", Path("link.yag"));
      ASSERT_EQ(::chmod(Path("ro.yag").c_str(), mode), 0);
      const auto failure = SaveDesignFile(Path(name), TwoElementExample(), 14.0F, 14.35F);
      ASSERT_TRUE(failure.has_value());
      EXPECT_EQ(*failure,
                " Could not save " + Path(name) +
                    ": that file is write-protected; any file of that name is unchanged.");
      ::chmod(Path("ro.yag").c_str(), 0600);
      EXPECT_EQ(Read("ro.yag"), old);
      struct stat st {};
      ASSERT_EQ(::lstat(Path("ro.yag").c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      int others = 0;
      for (const auto& e : fs::directory_iterator(dir_)) {
        others += e.path().filename() != "ro.yag" && e.path().filename() != "link.yag";
      }
      EXPECT_EQ(others, 0);
    }
  }
}

// A file that others may write but its owner may not: only the permission
// check of the user tells (root may write it, and does).
TEST_F(DesignFilesTest, FileTheUserMayNotWriteIsKept) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  Write("theirs.yag", "old\r\n");
  ASSERT_EQ(::chmod(Path("theirs.yag").c_str(), 0466), 0);
  const auto failure = SaveDesignFile(Path("theirs.yag"), TwoElementExample(), 14.0F, 14.35F);
  ::chmod(Path("theirs.yag").c_str(), 0600);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(Read("theirs.yag"), "old\r\n");
  EXPECT_EQ(OtherFiles("theirs.yag"), 0);
}

// A folder the program may not write in (not testable as root, who may).
TEST_F(DesignFilesTest, FailedSaveInAReadOnlyFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes in read-only folders";
  Write("old.yag", "old\r\n");
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  const auto failure = SaveDesignFile(Path("old.yag"), TwoElementExample(), 14.0F, 14.35F);
  fs::permissions(dir_, fs::perms::owner_all);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(Read("old.yag"), "old\r\n");
  EXPECT_EQ(OtherFiles("old.yag"), 0);
}

TEST_F(DesignFilesTest, LoadRefusalsLeaveTheDesignAlone) {
  Write("bad.yag", Crlf({"LABEL", " Numel =  2", " Driven =  2", " FreqLow =  14.000",
                         " FreqHigh =  14.350", " Element( 1) MaxSeg( 1) = 1", "  one"}));
  Write("big.yag", Crlf({"LABEL", " Numel = 36", " Driven =  2"}));
  Write("empty.yag", "");
  fs::create_directory(Path("dir.yag"));
  // Each message is its text before and after the file's path.
  struct Case {
    std::string name;
    const char* lead;
    const char* tail;
  };
  const Case table[] = {
      {"none.yag", " There is no file named ", "."},
      {"dir.yag", " ", " is not a yagi data file."},
      {"bad.yag", " File ",
       ", line 7: expected a diameter in columns 2-7 (segment 1 of element 1)."},
      {"big.yag", " File ", ", line 2: expected an element count from 1 to 35 in columns 10-11."},
      {"empty.yag", " File ", ", line 1: expected the label line, but the file ends."},
      {"", " No file name was given.", ""},
  };
  const OptimizerDesign before = TwoElementExample();
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    OptimizerDesign d = before;
    const auto failure = LoadDesignFile(c.name.empty() ? "" : Path(c.name), d);
    ASSERT_TRUE(failure.has_value());
    std::string message(c.lead);
    if (!c.name.empty()) message.append(Path(c.name));
    message.append(c.tail);
    EXPECT_EQ(*failure, message);
    EXPECT_EQ(d.Label, before.Label);
    EXPECT_EQ(d.Numel, before.Numel);
    EXPECT_EQ(d.Seg(1, 2).SegLen, before.Seg(1, 2).SegLen);
  }
}

// A new design replaces the old one whole: slots it does not use are zero.
TEST_F(DesignFilesTest, LoadClearsSlotsTheNewDesignDoesNotUse) {
  ASSERT_FALSE(SaveDesignFile(Path("two.yag"), TwoElementExample(), 14.0F, 14.35F));
  OptimizerDesign d;
  d.Numel = 5;
  d.MaxSeg(4) = 3;
  d.Seg(2, 3) = {0.5F, 40.0F};
  d.ElSpace(3) = 80.0F;
  ASSERT_FALSE(LoadDesignFile(Path("two.yag"), d));
  EXPECT_EQ(d.Numel, 2);
  EXPECT_EQ(d.MaxSeg(4), 0);
  EXPECT_EQ(d.Seg(2, 3).SegLen, 0.0F);
  EXPECT_EQ(d.ElSpace(3), 0.0F);
}

}  // namespace
}  // namespace yagi
