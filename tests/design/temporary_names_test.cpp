// A signal that ends a command removes what the command had made on the way
// (temporary files, a private folder) and ends a registered child process;
// the signal still ends the program with its own status, and a signal that
// was ignored before stays ignored.
#include "design/temporary_names.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "design/file_channel.h"

namespace yagi {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class TemporaryNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "temporary_names.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    alarm(30);
  }
  void TearDown() override {
    alarm(0);
    fs::remove_all(dir_);
  }

  // Runs `body` in a child process and returns its wait status.
  static int InChild(const std::function<void()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
      body();
      _exit(7);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  fs::path dir_;
};

TEST_F(TemporaryNamesTest, ASignalRemovesTheRegisteredNamesAndEndsTheChild) {
  const fs::path folder = dir_ / "private";
  const fs::path pidFile = dir_ / "engine.pid";
  const int status = InChild([&] {
    InstallTemporaryNameCleanup();
    fs::create_directory(folder);
    const TemporaryName folderName(folder.string());
    Put(folder / "deck", "GE 0\n");
    const TemporaryName deckName((folder / "deck").string());
    Put(dir_ / ".picture.png-AbC123", "half a picture");
    const TemporaryName pictureName((dir_ / ".picture.png-AbC123").string());
    Put(dir_ / "kept.yag", "not registered\n");
    const pid_t engine = fork();
    if (engine == 0) {
      for (;;) pause();
    }
    const TemporaryChild engineChild(engine);
    Put(pidFile, std::to_string(engine));
    raise(SIGTERM);
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << "the signal still ends the program";
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_FALSE(fs::exists(dir_ / ".picture.png-AbC123"));
  EXPECT_EQ(Read(dir_ / "kept.yag"), "not registered\n");
  const pid_t engine = static_cast<pid_t>(std::stol(Read(pidFile)));
  EXPECT_NE(kill(engine, 0), 0) << "the child was ended and reaped";
}

TEST_F(TemporaryNamesTest, ANameIsForgottenWhenItsRegistrationEnds) {
  const fs::path file = dir_ / "done.tmp";
  const int status = InChild([&] {
    InstallTemporaryNameCleanup();
    Put(file, "renamed into place meanwhile\n");
    { const TemporaryName name(file.string()); }
    raise(SIGINT);
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_TRUE(fs::exists(file));
}

TEST_F(TemporaryNamesTest, ASignalIgnoredBeforeStaysIgnored) {
  const fs::path file = dir_ / "work.tmp";
  const int status = InChild([&] {
    signal(SIGHUP, SIG_IGN);  // as under nohup
    InstallTemporaryNameCleanup();
    Put(file, "x");
    const TemporaryName name(file.string());
    raise(SIGHUP);
    _exit(0);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(file));
}

// A file being replaced when the signal comes: the old file stays whole and
// the temporary file beside it is gone.
TEST_F(TemporaryNamesTest, ASignalDuringAReplacementLeavesTheOldFileAndNoTemporaryFile) {
  const fs::path target = dir_ / "beam.png";
  Put(target, "the old picture");
  const int status = InChild([&] {
    InstallTemporaryNameCleanup();
    ReplaceFileAtomically(target.string(), [](OutputFile& file) -> std::optional<std::string> {
      file.Append("half of the new picture\n");
      file.Flush();
      raise(SIGTERM);
      return std::nullopt;
    });
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(Read(target), "the old picture");
  std::size_t names = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    ++names;
    EXPECT_EQ(entry.path().filename(), "beam.png");
  }
  EXPECT_EQ(names, 1U);
}

}  // namespace
}  // namespace yagi
