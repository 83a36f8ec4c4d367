// The file-writing path on a real file system, in a folder of its own: files
// grow by whole lines; names that are no regular file are refused without
// waiting in open (an alarm ends a test that would hang there); links planted
// at the program's names lead no write out of the folder; a whole file is
// replaced through a private temporary file that nothing is left of, and a
// write that fails (here beyond a file size limit) is told with the
// system's reason and leaves the old file whole.
#include "design/file_channel.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace yagi {
namespace {

namespace fs = std::filesystem;

}  // namespace

void PrintTo(const FileFault& f, std::ostream* os) { *os << f.Name << ": " << f.Why; }

namespace {

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class FileChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "file_channel.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    outside_ = dir_ / "outside";
    fs::create_directory(outside_);
    work_ = dir_ / "work";
    fs::create_directory(work_);
    Put(outside_ / "victim", "precious\n");
    alarm(30);
  }
  void TearDown() override {
    alarm(0);
    fs::remove_all(dir_);
  }

  std::string In(const std::string& name) const { return (work_ / name).string(); }
  // The names in the working folder, sorted.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(work_)) names.insert(e.path().filename().string());
    return names;
  }

  fs::path dir_;
  fs::path outside_;  // a folder a planted link points into
  fs::path work_;     // the folder the program writes in
};

TEST_F(FileChannelTest, TheFileGrowsByWholeLines) {
  OutputFile file;
  ASSERT_EQ(file.Open(In("lines.txt"), OutputFile::Mode::CreateNew), std::nullopt);
  file.stream() << "first";
  EXPECT_EQ(Contents(In("lines.txt")), "");
  file.stream() << " line\r\nsecond";
  file.stream().flush();  // a flush of the stream writes whole lines only
  EXPECT_EQ(Contents(In("lines.txt")), "first line\r\n");
  file.stream() << "\fpage";
  EXPECT_EQ(Contents(In("lines.txt")), "first line\r\nsecond\f");
  EXPECT_EQ(file.Append("+record\n"), std::nullopt);
  EXPECT_EQ(Contents(In("lines.txt")), "first line\r\nsecond\fpage+record\n");
  file.stream() << "open";
  EXPECT_EQ(file.Close(), std::nullopt);
  EXPECT_EQ(Contents(In("lines.txt")), "first line\r\nsecond\fpage+record\nopen");
}

TEST_F(FileChannelTest, ModesCreateReplaceAndAppend) {
  Put(In("old.txt"), "old\n");
  OutputFile file;
  const auto exists = file.Open(In("old.txt"), OutputFile::Mode::CreateNew);
  ASSERT_TRUE(exists.has_value());
  EXPECT_EQ(exists->Errno, EEXIST);
  EXPECT_EQ(Contents(In("old.txt")), "old\n");

  ASSERT_EQ(file.Open(In("old.txt"), OutputFile::Mode::Append), std::nullopt);
  file.stream() << "more\n";
  EXPECT_EQ(file.Close(), std::nullopt);
  EXPECT_EQ(Contents(In("old.txt")), "old\nmore\n");

  ASSERT_EQ(file.Open(In("old.txt"), OutputFile::Mode::Replace), std::nullopt);
  file.stream() << "new\n";
  EXPECT_EQ(file.Close(), std::nullopt);
  EXPECT_EQ(Contents(In("old.txt")), "new\n");
}

// Each kind of name that is no regular file, for every way of opening it.
TEST_F(FileChannelTest, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  fs::create_directory(work_ / "folder");
  // A pipe nobody opens: a reader's open or a writer's would wait for the
  // other side.
  ASSERT_EQ(mkfifo(In("pipe").c_str(), 0644), 0);
  // A pipe someone reads: a writer's open would succeed, and then write
  // into the reader instead of a file.
  ASSERT_EQ(mkfifo(In("read-pipe").c_str(), 0644), 0);
  const int reader = ::open(In("read-pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);

  const std::vector<std::string> names = {In("folder"), In("pipe"), In("read-pipe"), "/dev/null",
                                          "/dev/zero"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    for (const auto mode : {OutputFile::Mode::Replace, OutputFile::Mode::Append}) {
      OutputFile out;
      const auto fault = out.Open(name, mode);
      ASSERT_TRUE(fault.has_value());
      EXPECT_EQ(fault->Name, name);
      EXPECT_EQ(fault->Why, "it is not a regular file");
      EXPECT_FALSE(out.isOpen());
    }
    InputFile in;
    const auto fault = in.Open(name);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->Why, "it is not a regular file");
    EXPECT_FALSE(in.isOpen());
  }
  ::close(reader);
  // Nothing was written into the pipe that was read.
  EXPECT_TRUE(fs::is_fifo(In("read-pipe")));
}

TEST_F(FileChannelTest, AnInputFileReadsARegularFile) {
  Put(In("design.yag"), std::string(10000, 'x') + "\r\nend\r\n");
  InputFile in;
  ASSERT_EQ(in.Open(In("design.yag")), std::nullopt);
  std::string first;
  std::string second;
  std::getline(in.stream(), first);
  std::getline(in.stream(), second);
  EXPECT_EQ(first, std::string(10000, 'x') + "\r");
  EXPECT_EQ(second, "end\r");
  EXPECT_FALSE(std::getline(in.stream(), second));
  const auto missing = in.Open(In("missing.yag"));
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->Errno, ENOENT);
  EXPECT_EQ(missing->Why, std::strerror(ENOENT));
}

// A file read whole is bounded: at the bound it is read, one byte beyond it
// is refused by its size before anything is read, and a file that reads
// longer than the system says (as the files of /proc, all of size 0) stops
// at the bound instead of being read to its end.
TEST_F(FileChannelTest, AWholeFileIsReadOnlyUpToItsBound) {
  constexpr std::uint64_t kBound = 4096 + 10;  // across the reader's 4 KiB chunks
  Put(In("at.yag"), std::string(kBound, 'a'));
  Put(In("beyond.yag"), std::string(kBound + 1, 'b'));
  const auto at = ReadWholeFile(In("at.yag"), kBound);
  ASSERT_TRUE(std::holds_alternative<std::string>(at));
  EXPECT_EQ(std::get<std::string>(at), std::string(kBound, 'a'));

  const auto beyond = ReadWholeFile(In("beyond.yag"), kBound);
  ASSERT_TRUE(std::holds_alternative<FileFault>(beyond));
  EXPECT_EQ(std::get<FileFault>(beyond).Errno, EFBIG);
  EXPECT_EQ(std::get<FileFault>(beyond).Why,
            "4107 bytes, more than the 4106 bytes a design file may have");
  InputFile in;
  const auto opened = in.Open(In("beyond.yag"), kBound);
  ASSERT_TRUE(opened.has_value());
  EXPECT_FALSE(in.isOpen());

  // /proc/self/maps of a test program is far longer than 64 bytes.
  const auto proc = ReadWholeFile("/proc/self/maps", 64);
  ASSERT_TRUE(std::holds_alternative<FileFault>(proc));
  EXPECT_EQ(std::get<FileFault>(proc).Why, "more than the 64 bytes a design file may have");
  ASSERT_EQ(in.Open("/proc/self/maps", 64), std::nullopt);
  const std::string read(std::istreambuf_iterator<char>(in.stream()), {});
  EXPECT_EQ(read.size(), 64U);
  EXPECT_TRUE(in.overran());
}

TEST_F(FileChannelTest, ALinkIsFollowedOnlyWhereTheUserNamedIt) {
  fs::create_symlink(outside_ / "victim", work_ / "PRN.TXT");
  OutputFile file;
  const auto refused = file.Open(In("PRN.TXT"), OutputFile::Mode::Append, Links::Refuse);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->Why, "it is a symbolic link");
  EXPECT_EQ(Contents(outside_ / "victim"), "precious\n");

  ASSERT_EQ(file.Open(In("PRN.TXT"), OutputFile::Mode::Append, Links::Follow), std::nullopt);
  file.stream() << "typed\n";
  EXPECT_EQ(file.Close(), std::nullopt);
  EXPECT_EQ(Contents(outside_ / "victim"), "precious\ntyped\n");
}

TEST_F(FileChannelTest, AWriteThatFailsIsKeptWithTheSystemsReason) {
  // The first line fits under the size limit, the second does not.
  constexpr rlim_t kLimit = 10;
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  ASSERT_TRUE(old.rlim_cur == RLIM_INFINITY || old.rlim_cur > kLimit);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  OutputFile file;
  ASSERT_EQ(file.Open(In("full.txt"), OutputFile::Mode::CreateNew), std::nullopt);
  rlimit limited = old;
  limited.rlim_cur = kLimit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  file.stream() << "12345\n";
  const bool firstGood = file.good();
  file.stream() << "6789012345\n";
  const std::optional<FileFault> fault = file.fault();
  const bool streamBad = !file.stream();
  file.stream() << "more\n";
  const std::optional<FileFault> closed = file.Close();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_TRUE(firstGood);
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->Name, In("full.txt"));
  EXPECT_EQ(fault->Errno, EFBIG);
  EXPECT_EQ(fault->Why, std::strerror(EFBIG));
  EXPECT_TRUE(streamBad);
  // The close tells the first fault again; nothing after it was written.
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->Errno, EFBIG);
  EXPECT_EQ(Contents(In("full.txt")).substr(0, 6), "12345\n");
  EXPECT_LE(fs::file_size(In("full.txt")), kLimit);
}

TEST_F(FileChannelTest, AWholeFileGoesThroughAPrivateTemporaryFile) {
  Put(In("pic.png"), "old picture");
  std::vector<std::string> tempNames;
  for (int run = 0; run < 2; ++run) {
    const auto fault = ReplaceFileAtomically(In("pic.png"), [&](OutputFile& file) {
      tempNames.push_back(file.name());
      struct stat st {};
      EXPECT_EQ(::fstat(file.fd(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600U);  // nobody else may open it meanwhile
      EXPECT_EQ(Contents(In("pic.png")), run == 0 ? "old picture" : "new picture");
      file.stream() << "new picture";
      return std::optional<std::string>();
    });
    EXPECT_EQ(fault, std::nullopt);
  }
  EXPECT_EQ(Contents(In("pic.png")), "new picture");
  ASSERT_EQ(tempNames.size(), 2U);
  for (const std::string& temp : tempNames) {
    EXPECT_EQ(fs::path(temp).parent_path(), work_);
    EXPECT_NE(temp, In("pic.png.tmp"));
  }
  EXPECT_NE(tempNames[0], tempNames[1]);  // not a name one could plant a link at
  EXPECT_EQ(Names(), std::set<std::string>{"pic.png"});
}

TEST_F(FileChannelTest, AFailedReplacementLeavesTheOldFileAndNoTemporaryFile) {
  Put(In("design.yag"), "old design\n");
  const auto refused = ReplaceFileAtomically(In("design.yag"), [](OutputFile& file) {
    file.stream() << "half a des";
    return std::optional<std::string>("the image could not be encoded");
  });
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->Name, In("design.yag"));
  EXPECT_EQ(refused->Why, "the image could not be encoded");

  constexpr rlim_t kLimit = 4;
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  limited.rlim_cur = kLimit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const auto full = ReplaceFileAtomically(In("design.yag"), "new design that does not fit\n");
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(full->Errno, EFBIG);
  EXPECT_EQ(full->Why, std::strerror(EFBIG));

  const auto noFolder = ReplaceFileAtomically(In("missing/design.yag"), "x");
  ASSERT_TRUE(noFolder.has_value());
  EXPECT_EQ(noFolder->Errno, ENOENT);

  EXPECT_EQ(Contents(In("design.yag")), "old design\n");
  EXPECT_EQ(Names(), std::set<std::string>{"design.yag"});
}

// Links planted at the picture's name and at every name a temporary file
// might be guessed to have: the write stays in the folder, the files the
// links point to are untouched, and the picture replaces the link at its
// own name.
TEST_F(FileChannelTest, PlantedLinksLeadNoWriteOutOfTheFolder) {
  const std::vector<std::string> planted = {"pic.png",  "pic.png.tmp",     ".pic.png.tmp",
                                            ".pic.png", ".pic.png-XXXXXX", "pic.tmp"};
  for (const std::string& name : planted) {
    fs::create_symlink(outside_ / "victim", work_ / name);
  }
  EXPECT_EQ(ReplaceFileAtomically(In("pic.png"), "picture"), std::nullopt);
  EXPECT_EQ(Contents(outside_ / "victim"), "precious\n");
  EXPECT_FALSE(fs::is_symlink(work_ / "pic.png"));
  EXPECT_EQ(Contents(In("pic.png")), "picture");
  std::set<std::string> expected(planted.begin(), planted.end());
  EXPECT_EQ(Names(), expected);
}

TEST_F(FileChannelTest, AReplacedFileKeepsItsPermissionsAndAFollowedLink) {
  Put(In("mine.yag"), "old\n");
  fs::permissions(In("mine.yag"), fs::perms(0640));
  EXPECT_EQ(ReplaceFileAtomically(In("mine.yag"), "new\n"), std::nullopt);
  EXPECT_EQ(fs::status(In("mine.yag")).permissions(), fs::perms(0640));

  // A design saved over the link the user named: the link stays and the
  // file it leads to is the new design.
  fs::create_symlink(outside_ / "victim", work_ / "linked.yag");
  EXPECT_EQ(ReplaceFileAtomically(In("linked.yag"), "saved\n", ReplaceOptions{Links::Follow}),
            std::nullopt);
  EXPECT_TRUE(fs::is_symlink(work_ / "linked.yag"));
  EXPECT_EQ(Contents(outside_ / "victim"), "saved\n");

  // A new file gets the usual permissions under the umask.
  const mode_t mask = ::umask(022);
  EXPECT_EQ(ReplaceFileAtomically(In("fresh.yag"), "x"), std::nullopt);
  ::umask(mask);
  EXPECT_EQ(fs::status(In("fresh.yag")).permissions(), fs::perms(0644));
}

}  // namespace
}  // namespace yagi
