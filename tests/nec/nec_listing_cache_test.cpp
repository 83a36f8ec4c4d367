// The cache of nec2c's listings (nec_listing_cache.h): every stored entry is
// keyed by its own deck and the installed nec2c, the smallest one is what
// nec2c gives for its deck now (run live), and a deck without an entry goes
// to nec2c, one with an entry does not (a stub nec2c on the search path
// tells which happened).
#include "nec/nec_listing_cache.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "nec_engine/nec_run.h"

namespace yagi {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string kFolder = YAGI_NEC_LISTING_CACHE;
const std::string kRemake = "; make the cache again: scripts/nec_listing_cache.sh BUILD_DIR";

std::vector<fs::path> StoredDecks() {
  std::vector<fs::path> decks;
  for (const fs::directory_entry& e : fs::directory_iterator(kFolder)) {
    if (e.path().extension() == ".nec") decks.push_back(e.path());
  }
  return decks;
}

TEST(NecListingCache, EveryEntryIsKeyedByItsDeckAndTheInstalledNec2c) {
  const std::string version = NecEngineVersion();
  ASSERT_NE(version, "") << "nec2c is not installed";
  const std::vector<fs::path> decks = StoredDecks();
  ASSERT_FALSE(decks.empty()) << "no entry in " << kFolder << kRemake;
  for (const fs::path& deck : decks) {
    EXPECT_EQ(deck.stem().string(), NecListingKey(version, Slurp(deck)))
        << deck << ": another deck or another nec2c than " << version << kRemake;
    fs::path listing = deck;
    EXPECT_TRUE(fs::is_regular_file(listing.replace_extension(".out"))) << listing;
  }
}

// The cheapest stored deck run live: the listing stored is nec2c's, to the
// byte but for its timings.
TEST(NecListingCache, TheSmallestEntryIsWhatNec2cGivesForItsDeck) {
  const std::vector<fs::path> decks = StoredDecks();
  ASSERT_FALSE(decks.empty()) << kRemake;
  fs::path smallest = decks.front();
  for (const fs::path& d : decks) {
    if (fs::file_size(d) < fs::file_size(smallest)) smallest = d;
  }
  const NecRunOutcome live = RunNecEngine(Slurp(smallest));
  ASSERT_EQ(live.What, NecRunOutcome::Status::Done) << live.Reason;
  fs::path stored = smallest;
  EXPECT_EQ(WithoutTimings(Slurp(stored.replace_extension(".out"))), WithoutTimings(live.Listing))
      << smallest << kRemake;
}

TEST(NecListingCache, TimingsAreTheOnlyFiguresBlanked) {
  EXPECT_EQ(WithoutTimings("  FILL: 12 msec  FACTOR: 3 msec\n  TOTAL RUN TIME: 140 msec\n"),
            "  FILL: - msec  FACTOR: - msec\n  TOTAL RUN TIME: - msec\n");
  EXPECT_EQ(WithoutTimings("  FREQUENCY= 1.4400E+02 MHZ\n  12 msec\n"),
            "  FREQUENCY= 1.4400E+02 MHZ\n  12 msec\n");
}

// A stub nec2c first on the search path: it says the installed nec2c's
// version and writes "stub listing" for any deck.
class StubbedNec : public ::testing::Test {
 protected:
  void SetUp() override {
    version_ = NecEngineVersion();
    ASSERT_NE(version_, "") << "nec2c is not installed";
    std::string pattern = (fs::temp_directory_path() / "nec_cache.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directory(dir_ / "bin");
    fs::create_directory(dir_ / "cache");
    const fs::path stub = dir_ / "bin" / "nec2c";
    std::ofstream(stub) << "#!/bin/sh\n"
                        << "case \"$1\" in -v) echo '" << version_ << "'; exit 0;; esac\n"
                        << "for a; do case \"$a\" in -o*) out=\"${a#-o}\";; esac; done\n"
                        << "echo 'stub listing' > \"$out\"\n";
    fs::permissions(stub, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    path_ = path != nullptr ? path : "/usr/bin:/bin";
    ::setenv("PATH", ((dir_ / "bin").string() + ":" + path_).c_str(), 1);
    ::unsetenv("YAGI_NEC_CACHE_RECORD");
  }
  void TearDown() override {
    ::setenv("PATH", path_.c_str(), 1);
    fs::remove_all(dir_);
  }

  std::string version_;
  std::string path_;
  fs::path dir_;
};

constexpr const char* kDeck = "CM cache\nCE\nGW  1    1  0.0 -1.0  0.0  0.0  1.0  0.0  0.001\nEN\n";

TEST_F(StubbedNec, ADeckWithoutAnEntryIsRunByNec2c) {
  const NecRunOutcome run = RunNecEngineCached(kDeck, (dir_ / "cache").string());
  ASSERT_EQ(run.What, NecRunOutcome::Status::Done) << run.Reason;
  EXPECT_EQ(run.Listing, "stub listing\n");
  EXPECT_TRUE(fs::is_empty(dir_ / "cache"));  // nothing stored unless asked
}

TEST_F(StubbedNec, ADeckWithAnEntryIsNotRun) {
  const std::string key = NecListingKey(version_, kDeck);
  std::ofstream(dir_ / "cache" / (key + ".nec"), std::ios::binary) << kDeck;
  std::ofstream(dir_ / "cache" / (key + ".out"), std::ios::binary) << "stored listing\n";
  const NecRunOutcome run = RunNecEngineCached(kDeck, (dir_ / "cache").string());
  ASSERT_EQ(run.What, NecRunOutcome::Status::Done);
  EXPECT_EQ(run.Listing, "stored listing\n");
  // Under a key whose deck is another (edited by hand, say), nec2c runs.
  std::ofstream(dir_ / "cache" / (key + ".nec"), std::ios::binary) << kDeck << "CM edited\n";
  EXPECT_EQ(RunNecEngineCached(kDeck, (dir_ / "cache").string()).Listing, "stub listing\n");
}

TEST_F(StubbedNec, RecordingStoresTheRunAsAnEntry) {
  ::setenv("YAGI_NEC_CACHE_RECORD", "1", 1);
  const NecRunOutcome first = RunNecEngineCached(kDeck, (dir_ / "cache").string());
  ::unsetenv("YAGI_NEC_CACHE_RECORD");
  ASSERT_EQ(first.Listing, "stub listing\n");
  const fs::path stored = dir_ / "cache" / NecListingKey(version_, kDeck);
  EXPECT_EQ(Slurp(stored.string() + ".nec"), kDeck);
  EXPECT_EQ(Slurp(stored.string() + ".out"), "stub listing\n");
  EXPECT_EQ(CachedNecListing((dir_ / "cache").string(), kDeck), "stub listing\n");
}

}  // namespace
}  // namespace yagi
