// The reader of nec2c's listing, on a listing nec2c 1.3 printed for the
// deck of the uniform three-element test design at 14.000 and 14.350 MHz
// (listings/three-element-two-frequencies.out). The expected figures are
// copied from that listing's own tables; a change of nec2c's layout shows up
// here first. Listings cut short or garbled are errors, not figures.
#include "nec/nec_output.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace yagi {
namespace {

const std::string kListing =
    std::string(YAGI_NEC_TEST_DIR) + "/listings/three-element-two-frequencies.out";

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

NecListing Read(const std::string& text) {
  std::istringstream in(text);
  return ReadNecListing(in);
}

TEST(NecListing, StoredListingOfTwoFrequencies) {
  const std::string text = Slurp(kListing);
  ASSERT_FALSE(text.empty()) << kListing;
  const NecListing listing = Read(text);
  ASSERT_FALSE(listing.Error.has_value()) << *listing.Error;
  ASSERT_EQ(listing.Frequencies.size(), 2U);

  // "FREQUENCY : 1.4000E+01 MHz" and the input parameter rows
  //   2    17  1.0000E+00  0.0000E+00  4.1872E-02  1.1481E-02  2.2212E+01 -6.0905E+00 ...
  //   2    17  1.0000E+00  0.0000E+00  1.1825E-02 -3.2920E-02  9.6646E+00  2.6905E+01 ...
  struct Want {
    double FreqMhz, R, X, Forward, Back;
  };
  const Want want[] = {{14.0, 22.212, -6.0905, 7.50, -15.12}, {14.35, 9.6646, 26.905, 8.11, -2.12}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const NecFrequencyResult& r = listing.Frequencies[i];
    EXPECT_DOUBLE_EQ(r.FreqMhz, want[i].FreqMhz);
    ASSERT_TRUE(r.InputR && r.InputX);
    EXPECT_DOUBLE_EQ(*r.InputR, want[i].R);
    EXPECT_DOUBLE_EQ(*r.InputX, want[i].X);
    // Two cuts of 180 directions each.
    ASSERT_EQ(r.Pattern.size(), 360U);
    EXPECT_EQ(r.Pattern.front().ThetaDeg, 90.0);
    EXPECT_EQ(r.Pattern.front().PhiDeg, 0.0);
    EXPECT_EQ(r.Pattern[179].PhiDeg, 358.0);
    EXPECT_EQ(r.Pattern[180].ThetaDeg, 0.0);
    EXPECT_EQ(r.Pattern.back().ThetaDeg, 358.0);
    // The H-plane cut sees forward (theta 90) and back (theta 270) as the
    // E-plane cut does.
    EXPECT_EQ(r.Pattern[180 + 45].TotalDb, want[i].Forward);
    EXPECT_EQ(r.Pattern[180 + 135].TotalDb, want[i].Back);

    const std::optional<NecFigures> f = FiguresOf(r);
    ASSERT_TRUE(f.has_value());
    EXPECT_DOUBLE_EQ(f->ForwardGain, want[i].Forward);
    EXPECT_NEAR(f->FrontBack, want[i].Forward - want[i].Back, 1e-12);
    EXPECT_DOUBLE_EQ(f->FeedR, want[i].R);
    EXPECT_DOUBLE_EQ(f->FeedX, want[i].X);
  }
}

TEST(NecListing, ListingCutShortLacksFigures) {
  const std::string text = Slurp(kListing);
  // Cut inside the second frequency's first pattern: its back direction
  // (phi 180) is missing, the first frequency is whole.
  const std::size_t second = text.find("FREQUENCY : 1.4350E+01");
  ASSERT_NE(second, std::string::npos);
  const std::size_t cut = text.find(" 90.00    100.00", second);
  ASSERT_NE(cut, std::string::npos);
  const NecListing listing = Read(text.substr(0, cut));
  ASSERT_FALSE(listing.Error.has_value());
  ASSERT_EQ(listing.Frequencies.size(), 2U);
  EXPECT_TRUE(FiguresOf(listing.Frequencies[0]).has_value());
  EXPECT_FALSE(FiguresOf(listing.Frequencies[1]).has_value());

  // Cut before the impedance of the second frequency.
  const NecListing noInput = Read(text.substr(0, text.find("ANTENNA INPUT PARAMETERS", second)));
  ASSERT_EQ(noInput.Frequencies.size(), 2U);
  EXPECT_FALSE(noInput.Frequencies[1].InputR.has_value());
  EXPECT_FALSE(FiguresOf(noInput.Frequencies[1]).has_value());
}

TEST(NecListing, GarbledListingsAreErrors) {
  struct Case {
    const char* What;
    std::string Text;
    const char* Error;
  };
  const Case cases[] = {
      {"nothing", "", "no frequency in the listing"},
      {"no frequency", "  GEOMETRY DATA ERROR\n", "no frequency in the listing"},
      {"frequency without a number", "      FREQUENCY : none MHz\n",
       "a frequency heading without its frequency:       FREQUENCY : none MHz"},
      {"impedance row too short",
       "   FREQUENCY : 1.4E+01 MHz\n   --- ANTENNA INPUT PARAMETERS ---\n  TAG SEG\n"
       "    2    17  1.0000E+00  0.0000E+00\n",
       "an input parameter row of 4 numbers, not 11:     2    17  1.0000E+00  0.0000E+00"},
      {"pattern row too short",
       "   FREQUENCY : 1.4E+01 MHz\n   --- RADIATION PATTERNS ---\n  THETA PHI\n   90.00  0.00\n",
       "a pattern row of 2 numbers, not at least 5:    90.00  0.00"},
      {"table before a frequency", "   --- RADIATION PATTERNS ---\n 90 0 1 2 3\n",
       "a table before any frequency heading:  90 0 1 2 3"},
  };
  for (const Case& c : cases) {
    const NecListing listing = Read(c.Text);
    EXPECT_EQ(listing.Error.value_or("(read)"), c.Error) << c.What;
  }
}

}  // namespace
}  // namespace yagi
