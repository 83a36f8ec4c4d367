/*
 * Answers a deck from a folder of stored listings and falls back to running the engine.
 * RunNecEngineCached tries CachedNecListing first, which hashes the engine's version line with the
 * deck and uses the hex digest as the name of a pair of files. Recording a fresh run builds its
 * key the same way, so the two must stay in step. Even a hit starts one short process, to ask for
 * the version.
 */
#include "nec/nec_listing_cache.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "nec_engine/nec_run.h"

namespace yagi {

namespace {

std::optional<std::string> Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string NecEngineVersion() {
  const std::string command = std::string(kNecEngine) + " -v 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string line;
  std::array<char, 256> piece{};
  while (std::fgets(piece.data(), piece.size(), pipe) != nullptr) {
    line += piece.data();
    // A line over 255 characters arrives in several pieces, so they are joined until the newline;
    // later lines are not read.
    if (!line.empty() && line.back() == '\n') break;
  }
  ::pclose(pipe);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string NecListingKey(const std::string& version, const std::string& deck) {
  const std::string text = version + "\n" + deck;
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
    return {};
  }
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    char two[3];
    // Two digits per byte keep leading zeros: 10 gives "0a", so 32 bytes give 64 characters.
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

std::optional<std::string> CachedNecListing(const std::string& folder, const std::string& deck) {
  const std::string version = NecEngineVersion();
  if (version.empty()) return std::nullopt;
  const std::string key = NecListingKey(version, deck);
  // The deck stored beside the listing must be this one: a key is only
  // trusted with what it was made from.
  if (key.empty() || Slurp(folder + "/" + key + ".nec") != deck) return std::nullopt;
  // A deck file without its listing gives nullopt here, which the caller treats as a miss.
  return Slurp(folder + "/" + key + ".out");
}

NecRunOutcome RunNecEngineCached(const std::string& deck, const std::string& folder) {
  if (std::optional<std::string> listing = CachedNecListing(folder, deck)) {
    NecRunOutcome outcome;
    outcome.What = NecRunOutcome::Status::Done;
    outcome.Listing = std::move(*listing);
    return outcome;
  }
  NecRunOutcome outcome = RunNecEngine(deck);
  const char* record = std::getenv("YAGI_NEC_CACHE_RECORD");
  // Only finished runs are stored, so a failed or stopped one is never replayed as an answer.
  if (record != nullptr && std::string(record) == "1" &&
      outcome.What == NecRunOutcome::Status::Done) {
    const std::string key = NecListingKey(NecEngineVersion(), deck);
    std::ofstream(folder + "/" + key + ".nec", std::ios::binary) << deck;
    std::ofstream(folder + "/" + key + ".out", std::ios::binary) << outcome.Listing;
  }
  return outcome;
}

std::string WithoutTimings(const std::string& listing) {
  std::string text = listing;
  for (const std::string label : {"FILL:", "FACTOR:", "TOTAL RUN TIME:"}) {
    for (std::size_t at = text.find(label); at != std::string::npos;
         at = text.find(label, at + 1)) {
      std::size_t first = at + label.size();
      while (first < text.size() && text[first] == ' ') ++first;
      std::size_t last = first;
      while (last < text.size() && text[last] >= '0' && text[last] <= '9') ++last;
      if (last == first || text.compare(last, 5, " msec") != 0) continue;
      // The padding goes with the digits: "FILL:   12 msec" and "FILL: 140 msec" both become
      // "FILL: - msec". The label stays in place, so the search can resume from at + 1.
      text.replace(at + label.size(), last - at - label.size(), " -");
    }
  }
  return text;
}

}  // namespace yagi
