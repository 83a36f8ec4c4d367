/*
 * Reduces any network to one SWR figure through its virtual Through, and names that figure for
 * reports from Key or Words.
 */
#include "matching/matching_network.h"

#include "results/vswr.h"

namespace yagi {

float SwrThrough(const MatchingNetwork& network, Impedance& feed, float freqMhz, float z0Ohm) {
  const MatchedFeed m = network.Through(feed, freqMhz, z0Ohm);
  feed = m.Feed;
  // feed is already overwritten here, so the caller gets the network's working impedance even on
  // total reflection.
  if (!m.Seen) return kVswrTotalReflection;
  return LineVswr(m.Seen->R, m.Seen->X, z0Ohm);
}

std::string MatchedSwrKey(const MatchingNetwork& network) {
  // The explicit std::string is needed because operator+ does not join a literal and a
  // string_view.
  return "swr_" + std::string(network.Key());
}

std::string MatchedSwrHeading(const MatchingNetwork& network) {
  return "SWR " + std::string(network.Key());
}

std::string MatchedSwrLegend(const MatchingNetwork& network) {
  return "SWR through the " + std::string(network.Words());
}

}  // namespace yagi
