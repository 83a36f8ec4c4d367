// The pieces of the server that decide without a network: who is let in
// (token, Host, Origin), which JSON is a design, which names may be saved,
// the page's settings as the model takes them.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "design/design_load.h"
#include "serve/design_save.h"
#include "serve/serve_design.h"
#include "serve/serve_guard.h"
#include "serve/serve_settings.h"
#include "study/figures.h"

namespace yagi {
namespace {

TEST(ServeGuard, TokensAreLongRandomAndComparedWhole) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string t = NewToken();
    EXPECT_EQ(t.size(), 32U) << "128 bits as hex";
    EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
    seen.insert(t);
  }
  EXPECT_EQ(seen.size(), 50U);
  const std::string t = NewToken();
  EXPECT_TRUE(SameToken(t, t));
  EXPECT_FALSE(SameToken(t.substr(0, 31), t));
  EXPECT_FALSE(SameToken(t + "0", t));
  EXPECT_FALSE(SameToken("", ""));
  std::string other = t;
  other.back() = other.back() == '0' ? '1' : '0';
  EXPECT_FALSE(SameToken(other, t));
}

TEST(ServeGuard, TheTokenIsTakenFromTheHeaderOnly) {
  const ServeGuard guard("127.0.0.1", 8080, "0123456789abcdef0123456789abcdef");
  EXPECT_TRUE(guard.TokenGiven("0123456789abcdef0123456789abcdef"));
  EXPECT_FALSE(guard.TokenGiven(""));
  EXPECT_FALSE(guard.TokenGiven("sorvatik_token=0123456789abcdef0123456789abcdef"));
}

TEST(ServeGuard, HostAndOriginMustNameTheAddressServed) {
  struct Case {
    const char* Bound;
    const char* HostHeader;
    bool Allowed;
  };
  const Case cases[] = {
      {"127.0.0.1", "127.0.0.1:8080", true},
      {"127.0.0.1", "localhost:8080", true},
      {"127.0.0.1", "LOCALHOST:8080", true},
      {"127.0.0.1", "127.0.0.1:8081", false},
      {"127.0.0.1", "127.0.0.1", false},
      {"127.0.0.1", "evil.example:8080", false},
      {"127.0.0.1", "", false},
      {"127.0.0.1", "127.0.0.1:8080:1", false},
      {"::1", "[::1]:8080", true},
      {"::1", "::1:8080", false},
      {"0.0.0.0", "192.168.1.7:8080", true},
      {"0.0.0.0", "rebound.example:8080", false},
      {"192.168.1.7", "192.168.1.7:8080", true},
      {"192.168.1.7", "127.0.0.1:8080", false},
  };
  for (const Case& c : cases) {
    const ServeGuard g(c.Bound, 8080, "t");
    EXPECT_EQ(g.HostAllowed(c.HostHeader), c.Allowed) << c.Bound << " / " << c.HostHeader;
  }
  const ServeGuard g("127.0.0.1", 8080, "t");
  EXPECT_EQ(g.Origin(), "http://127.0.0.1:8080");
  EXPECT_TRUE(g.OriginAllowed("", false)) << "a script sends no Origin";
  EXPECT_TRUE(g.OriginAllowed("http://127.0.0.1:8080", true));
  EXPECT_FALSE(g.OriginAllowed("", true));
  EXPECT_FALSE(g.OriginAllowed("null", true));
  EXPECT_FALSE(g.OriginAllowed("http://evil.example:8080", true));
  EXPECT_FALSE(g.OriginAllowed("https://127.0.0.1:8080", true));
}

std::string ExampleJson() {
  auto loaded = LoadDesign(std::string(YAGI_EXAMPLES_DIR) + "/3el-20m.yag");
  return DesignToJson(std::get<YagiDesign>(loaded), "3el-20m.yag").dump();
}

TEST(ServeDesign, JsonOfADesignReadsBackAsTheSameDesign) {
  for (const char* name : {"3el-20m.yag", "8el-2m.yag", "two-element-test.yag", "50el-70cm.yag"}) {
    auto loaded = LoadDesign(std::string(YAGI_EXAMPLES_DIR) + "/" + name);
    const YagiDesign& d = std::get<YagiDesign>(loaded);
    auto back = DesignFromJson(DesignToJson(d, name).dump());
    ASSERT_TRUE(std::holds_alternative<YagiDesign>(back)) << name;
    const YagiDesign& e = std::get<YagiDesign>(back);
    EXPECT_EQ(e.Label, d.Label);
    ASSERT_EQ(e.Numel, d.Numel);
    EXPECT_EQ(e.Driven, d.Driven);
    EXPECT_EQ(e.FreqLow, d.FreqLow);
    EXPECT_EQ(e.FreqHigh, d.FreqHigh);
    for (int k = 1; k <= d.Numel; ++k) {
      ASSERT_EQ(e.MaxSeg(k), d.MaxSeg(k)) << name << " element " << k;
      for (int j = 1; j <= d.MaxSeg(k); ++j) {
        EXPECT_EQ(e.Seg(k, j).SegDia, d.Seg(k, j).SegDia);
        EXPECT_EQ(e.Seg(k, j).SegLen, d.Seg(k, j).SegLen);
      }
      if (k < d.Numel) {
        EXPECT_EQ(e.ElSpace(k), d.ElSpace(k));
      }
    }
  }
}

TEST(ServeDesign, ValuesAreKeptAsTheFileHoldsThem) {
  nlohmann::json j = nlohmann::json::parse(ExampleJson());
  j["elements"][0]["tubes"][0]["len_in"] = 48.12345;
  auto back = DesignFromJson(j.dump());
  ASSERT_TRUE(std::holds_alternative<YagiDesign>(back));
  EXPECT_EQ(std::get<YagiDesign>(back).Seg(1, 1).SegLen, 48.123F);
}

TEST(ServeDesign, RefusesBadBodiesWithStatusAndField) {
  struct Case {
    const char* Name;
    std::string Body;
    int Status;
    const char* Field;
  };
  const auto with = [](const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json j = nlohmann::json::parse(ExampleJson());
    change(j);
    return j.dump();
  };
  using nlohmann::json;
  const Case cases[] = {
      {"not JSON", "{\"label\": ", 400, ""},
      {"not an object", "[1, 2]", 400, ""},
      {"no elements", with([](json& j) { j.erase("elements"); }), 400, "elements"},
      {"elements not a list", with([](json& j) { j["elements"] = 3; }), 400, "elements"},
      {"length as text", with([](json& j) { j["elements"][1]["tubes"][2]["len_in"] = "48"; }), 400,
       "elements[1].tubes[2].len_in"},
      {"no spacing", with([](json& j) { j["elements"][0].erase("spacing_in"); }), 400,
       "elements[0].spacing_in"},
      {"spacing on the last", with([](json& j) { j["elements"][2]["spacing_in"] = 5.0; }), 400,
       "elements[2].spacing_in"},
      {"driven not whole", with([](json& j) { j["driven"] = 1.5; }), 400, "driven"},
      {"band not an object", with([](json& j) { j["band"] = 14; }), 400, "band"},
      {"length too long", with([](json& j) { j["elements"][1]["tubes"][3]["len_in"] = 1000.0; }),
       422, "elements[1].tubes[3].len_in"},
      {"diameter too wide", with([](json& j) { j["elements"][0]["tubes"][0]["dia_in"] = 100.0; }),
       422, "elements[0].tubes[0].dia_in"},
      {"spacing too negative", with([](json& j) { j["elements"][0]["spacing_in"] = -100.0; }), 422,
       "elements[0].spacing_in"},
      {"band edge of 1000 MHz", with([](json& j) { j["band"]["high_mhz"] = 1000.0; }), 422,
       "band.high_mhz"},
      {"negative band edge", with([](json& j) { j["band"]["low_mhz"] = -1.0; }), 422,
       "band.low_mhz"},
      {"driven outside", with([](json& j) { j["driven"] = 4; }), 422, "driven"},
      {"eight tubes", with([](json& j) {
         for (int i = 0; i < 4; ++i)
           j["elements"][0]["tubes"].push_back(j["elements"][0]["tubes"][0]);
       }),
       422, "elements[0].tubes"},
      {"no element", with([](json& j) { j["elements"] = json::array(); }), 422, "elements"},
      {"label too long", with([](json& j) { j["label"] = std::string(51, 'x'); }), 422, "label"},
      {"label with a line end", with([](json& j) { j["label"] = "A\nB"; }), 422, "label"},
  };
  for (const Case& c : cases) {
    auto r = DesignFromJson(c.Body);
    ASSERT_TRUE(std::holds_alternative<DesignJsonError>(r)) << c.Name;
    const DesignJsonError& e = std::get<DesignJsonError>(r);
    EXPECT_EQ(e.Status, c.Status) << c.Name << ": " << e.Error;
    EXPECT_EQ(e.Field, c.Field) << c.Name;
    EXPECT_FALSE(e.Error.empty()) << c.Name;
  }
}

TEST(ServeDesign, ALabelWithControlCharactersFromAFileGoesBackAsItCame) {
  // Escapes, a bell, NUL, DEL, a tab and a carriage return inside the line.
  auto loaded = LoadDesign(std::string(YAGI_FIXTURES_DIR) + "/crafted-label.yag");
  ASSERT_TRUE(std::holds_alternative<YagiDesign>(loaded));
  const YagiDesign& d = std::get<YagiDesign>(loaded);
  auto back = DesignFromJson(DesignToJson(d, "crafted-label.yag").dump());
  ASSERT_TRUE(std::holds_alternative<YagiDesign>(back));
  EXPECT_EQ(std::get<YagiDesign>(back).Label, d.Label);
}

// A label the file holds in a one-byte code page (Latin-1, CP437) is not
// UTF-8: its JSON carries the bytes too, so that it goes back as it came, and
// the 50 of the file are counted in bytes.
TEST(ServeDesign, ALabelsBytesGoBackAsTheyCame) {
  struct Case {
    const char* Name;
    std::string Label;
    bool Utf8;
  };
  const Case cases[] = {
      {"ASCII", "3 EL 20 M BEAM", true},
      {"UTF-8", "Beam f\xC3\xBCr 20 m", true},
      {"Latin-1", "Beam f\xFCr 20 m, D\xFCsseldorf \xA9 1989", false},
      {"CP437, 50 bytes", std::string(25, '\xC9') + std::string(25, '\xCD'), false},
      {"a lone C1 byte and a cut sequence",
       "A\x85"
       "B\xC3",
       false},
  };
  auto loaded = LoadDesign(std::string(YAGI_EXAMPLES_DIR) + "/3el-20m.yag");
  for (const Case& c : cases) {
    YagiDesign d = std::get<YagiDesign>(loaded);
    d.Label = FitLabel(c.Label);
    const nlohmann::ordered_json j = DesignToJson(d, "3el-20m.yag");
    std::string text;
    ASSERT_NO_THROW(text = j.dump()) << c.Name << ": the JSON is UTF-8";
    EXPECT_EQ(j.contains("label_bytes"), !c.Utf8) << c.Name;
    if (c.Utf8) {
      EXPECT_EQ(j["label"], c.Label) << c.Name;
    }
    auto back = DesignFromJson(text);
    ASSERT_TRUE(std::holds_alternative<YagiDesign>(back))
        << c.Name << ": " << std::get<DesignJsonError>(back).Error;
    EXPECT_EQ(std::get<YagiDesign>(back).Label, d.Label) << c.Name;
  }
}

// The shown label is only shown: bytes that do not say the label sent are
// refused rather than one of the two taken silently.
TEST(ServeDesign, LabelBytesAreCheckedAndCountedAsTheFileCountsThem) {
  auto loaded = LoadDesign(std::string(YAGI_EXAMPLES_DIR) + "/3el-20m.yag");
  YagiDesign d = std::get<YagiDesign>(loaded);
  d.Label = FitLabel("Beam f\xFCr 20 m");
  const nlohmann::json base = nlohmann::json::parse(DesignToJson(d, "x.yag").dump());
  const auto with = [&](auto change) {
    nlohmann::json j = base;
    change(j);
    return j.dump();
  };
  struct Case {
    const char* Name;
    std::string Body;
    int Status;
  };
  const Case cases[] = {
      {"not hex", with([](nlohmann::json& j) { j["label_bytes"] = "4g"; }), 400},
      {"an odd count of digits", with([](nlohmann::json& j) { j["label_bytes"] = "414"; }), 400},
      {"not a string", with([](nlohmann::json& j) { j["label_bytes"] = 65; }), 400},
      {"the label edited, the bytes not", with([](nlohmann::json& j) { j["label"] = "Other"; }),
       400},
      {"51 bytes", with([](nlohmann::json& j) {
         j["label"] = std::string(51, 'A');
         std::string hex;
         for (int i = 0; i < 51; ++i) hex += "41";
         j["label_bytes"] = hex;
       }),
       422},
      {"a line feed", with([](nlohmann::json& j) {
         j["label"] = "A\nB";
         j["label_bytes"] = "410a42";
       }),
       422},
      {"51 bytes of UTF-8", with([](nlohmann::json& j) {
         j.erase("label_bytes");
         j["label"] = std::string(49, 'x') + "\xC3\xBC";
       }),
       422},
  };
  for (const Case& c : cases) {
    auto r = DesignFromJson(c.Body);
    ASSERT_TRUE(std::holds_alternative<DesignJsonError>(r)) << c.Name;
    EXPECT_EQ(std::get<DesignJsonError>(r).Status, c.Status)
        << c.Name << ": " << std::get<DesignJsonError>(r).Error;
  }
  nlohmann::json edited = base;
  edited.erase("label_bytes");
  edited["label"] = std::string(48, 'x') + "\xC3\xBC";
  auto fits = DesignFromJson(edited.dump());
  ASSERT_TRUE(std::holds_alternative<YagiDesign>(fits)) << "50 bytes";
  EXPECT_EQ(std::get<YagiDesign>(fits).Label, std::string(48, 'x') + "\xC3\xBC");
}

TEST(ServeDesign, AnOutOfRangeValueIsToldWithTheFilesRange) {
  nlohmann::json j = nlohmann::json::parse(ExampleJson());
  j["elements"][1]["tubes"][3]["len_in"] = 1000.0;
  auto r = DesignFromJson(j.dump());
  EXPECT_EQ(std::get<DesignJsonError>(r).Error,
            "the data file holds lengths from -99.999 to 999.999 inches");
}

// The limits the page shows at its cells are those the checks apply: each
// field's largest value is taken, the next thousandth above it refused in
// the limits' words (and the smallest likewise below it).
TEST(ServeDesign, TheLimitsShownAreTheLimitsApplied) {
  const nlohmann::ordered_json limits = FieldLimitsJson();
  struct Case {
    const char* Kind;
    std::vector<std::string> Path;  // into the design's JSON
  };
  const Case cases[] = {
      {"dia_in", {"elements", "1", "tubes", "0", "dia_in"}},
      {"len_in", {"elements", "1", "tubes", "3", "len_in"}},
      {"spacing_in", {"elements", "0", "spacing_in"}},
      {"low_mhz", {"band", "low_mhz"}},
      {"high_mhz", {"band", "high_mhz"}},
  };
  for (const Case& c : cases) {
    const auto& limit = limits.at(c.Kind);
    for (const bool high : {false, true}) {
      const double edge = limit.at(high ? "max" : "min").get<double>();
      for (const double step : {0.0, high ? 0.001 : -0.001}) {
        nlohmann::json j = nlohmann::json::parse(ExampleJson());
        nlohmann::json* v = &j;
        for (const std::string& key : c.Path) {
          v = std::isdigit(static_cast<unsigned char>(key[0])) != 0 ? &(*v)[std::stoul(key)]
                                                                    : &(*v)[key];
        }
        *v = edge + step;
        // The band's own order is not a field's range: keep low below high.
        if (std::string(c.Kind) == "low_mhz") j["band"]["high_mhz"] = 999.0;
        auto r = DesignFromJson(j.dump());
        if (step == 0.0) {
          EXPECT_TRUE(std::holds_alternative<YagiDesign>(r)) << c.Kind << " at " << edge;
        } else {
          ASSERT_TRUE(std::holds_alternative<DesignJsonError>(r))
              << c.Kind << " at " << edge + step;
          EXPECT_EQ(std::get<DesignJsonError>(r).Error, limit.at("text").get<std::string>());
        }
      }
    }
  }
  EXPECT_EQ(limits.at("elements").at("max"), kAnalyzerCapacity);
  EXPECT_EQ(limits.at("tubes").at("max"), kMaxSegments);
}

TEST(ServeSave, NamesOnlyInTheDesignsFolder) {
  struct Case {
    const char* Name;
    bool Taken;
  };
  const Case cases[] = {
      {"new.yag", true}, {"a b.yag", true},     {"", false},          {"sub/new.yag", false},
      {"/etc/x", false}, {"..", false},         {"../x.yag", false},  {".", false},
      {"a..b", false},   {"bell\a.yag", false}, {"tab\t.yag", false}, {"del\x7f.yag", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!SaveNameRefusal(c.Name).has_value(), c.Taken) << '"' << c.Name << '"';
  }
}

// The page's height and ground, read once from the query, as the model
// stands over them: a height in wavelengths at the band's centre (the
// geometric mean of its edges, as on the command line), a length as it is,
// average ground unless one is named; no height (or an empty one) is free
// space, a ground named without one unused.
TEST(ServeSettings, TheHeightInWavelengthsIsTakenAtTheBandCentre) {
  auto loaded = LoadDesign(std::string(YAGI_EXAMPLES_DIR) + "/3el-20m.yag");
  ASSERT_TRUE(std::holds_alternative<YagiDesign>(loaded));
  const YagiDesign& d = std::get<YagiDesign>(loaded);
  // The band of 3el-20m.yag; c in m MHz (CODATA, exact).
  const double centreMhz = std::sqrt(14.0 * 14.35);
  const double c = 299.792458;
  struct Case {
    ServeQuery Query;
    std::optional<double> HeightM;  // none: free space
    double Permittivity = 0.0;
  };
  const Case cases[] = {
      {{{"height", "0.5wl"}}, 0.5 * c / centreMhz, 13.0},  // 10.575 m (10.707 at the low edge)
      {{{"height", "1wl"}, {"ground", "poor"}}, c / centreMhz, 5.0},
      {{{"height", "12m"}, {"ground", "average"}}, 12.0, 13.0},
      {{{"height", "40ft"}, {"ground", "10,0.01"}}, 40 * 0.3048, 10.0},
      {{{"height", "480"}}, 480 * 0.0254, 13.0},  // a bare number is inches
      {{{"ground", "poor"}}, std::nullopt},
      {{{"height", ""}, {"ground", "poor"}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& k : cases) {
    const auto settings = serving::SettingsOf(k.Query, serving::kReadModel);
    const ModelChoice model = serving::ModelFor(settings, d);
    const std::string asked = k.Query.empty() ? "(none)" : k.Query.begin()->second;
    ASSERT_EQ(model.Ground.has_value(), k.HeightM.has_value()) << asked;
    if (!k.HeightM) continue;
    // The band's edges are floats: 1e-6 relative covers their rounding.
    EXPECT_NEAR(model.Ground->HeightM, *k.HeightM, 1e-6 * *k.HeightM) << asked;
    EXPECT_EQ(model.Ground->Permittivity, k.Permittivity) << asked;
  }
}

// A setting that cannot be taken is refused naming its parameter, as the
// command line refuses its option; a setting the route does not read is
// never looked at.
TEST(ServeSettings, ABadSettingIsRefusedNamingItsParameter) {
  using serving::kReadModel;
  using serving::kReadSegments;
  using serving::kReadSweep;
  using serving::kReadUnits;
  using serving::kReadZ0;
  struct Case {
    ServeQuery Query;
    unsigned Read;
    const char* Field;  // "": taken
  };
  const Case cases[] = {
      {{{"model", "fast"}}, kReadModel, "model"},
      {{{"model", "classic"}, {"height", "10m"}}, kReadModel, "height"},
      {{{"model", "classic"}, {"ground", "poor"}}, kReadModel, ""},
      {{{"height", "tall"}}, kReadModel, "height"},
      {{{"ground", "mud"}}, kReadModel, "ground"},
      {{{"z0", "0"}}, kReadZ0, "z0"},
      {{{"z0", "fifty"}}, kReadZ0, "z0"},
      {{{"units", "yards"}}, kReadUnits, "units"},
      {{{"segments_per_wavelength", "0"}}, kReadSegments, "segments_per_wavelength"},
      {{{"points", "1"}}, kReadSweep, "points"},
      {{{"step", "0.1"}, {"points", "5"}}, kReadSweep, "step"},
      {{{"step", "0"}}, kReadSweep, "step"},
      // Not read, not refused: a tuning run's points are the tuner's.
      {{{"points", "1"}}, kReadModel | kReadZ0, ""},
      {{{"z0", "0"}}, kReadModel, ""},
  };
  for (const Case& k : cases) {
    const std::string asked = k.Query.begin()->first + "=" + k.Query.begin()->second;
    try {
      serving::SettingsOf(k.Query, k.Read);
      EXPECT_STREQ(k.Field, "") << asked << " was taken";
    } catch (const serving::BadQuery& b) {
      EXPECT_EQ(b.Field, k.Field) << asked << ": " << b.Error;
      EXPECT_EQ(b.Status, 400) << asked;
      EXPECT_TRUE(b.Error.starts_with(b.Field)) << b.Error;
    }
  }
}

}  // namespace
}  // namespace yagi
