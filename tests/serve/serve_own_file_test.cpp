// The served design of its own file, on the session without HTTP: the
// metric sample table served at its own precision says so and names its
// unit, Save writes the table back over itself (unchanged: byte for byte;
// edited: the one cell), a download of the table in millimetres gives the
// table's values, and Save as a data file says the rounding once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "exchange/own_file_load.h"
#include "serve/serve_session.h"

namespace yagi {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ServeOwnFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "serve_own.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    table_ = folder_ / "7el-2m-dk7zb.csv";
    fs::copy_file(fs::path(YAGI_EXAMPLES_DIR) / "7el-2m-dk7zb.csv", table_);
    auto loaded = LoadOwnDesign(table_.string());
    ASSERT_TRUE(std::holds_alternative<OwnDesign>(loaded)) << std::get<std::string>(loaded);
    OwnDesign& own = std::get<OwnDesign>(loaded);
    session_ = std::make_unique<ServeSession>(own.Design, table_.string(), std::move(own.File));
  }
  void TearDown() override {
    session_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  fs::path folder_;
  fs::path table_;
  std::unique_ptr<ServeSession> session_;
};

TEST_F(ServeOwnFile, ServesTheTableAtItsPrecisionAndSavesItBack) {
  const std::string original = ReadFile(table_);
  Json design = Json::parse(session_->GetDesign().Body);
  EXPECT_EQ(design["precision"], "own");
  EXPECT_EQ(design["own"]["format"], "csv");
  EXPECT_EQ(design["own"]["unit"], "mm");
  // The radiator's half, 485 mm: the float of 485 / 25.4 in, whose half
  // last bit is 1e-6 in (2.5e-5 mm); the data file would give 484.988.
  const double half = design["elements"][1]["tubes"][0]["len_in"].get<double>() * 25.4;
  EXPECT_NEAR(half, 485.0, 3e-5);

  ServeReply saved = session_->Save("");
  ASSERT_EQ(saved.Status, 200) << saved.Body;
  EXPECT_EQ(ReadFile(table_), original);

  // Element 3 made 950 mm tip to tip: only its length cell changes.
  design["elements"][2]["tubes"][0]["len_in"] = 475.0 / 25.4;
  ServeReply put = session_->PutDesign({}, design.dump());
  ASSERT_EQ(put.Status, 200) << put.Body;
  saved = session_->Save("");
  ASSERT_EQ(saved.Status, 200) << saved.Body;
  std::string want = original;
  const std::string row = "\n3,560,942,8\n";
  ASSERT_NE(want.find(row), std::string::npos);
  want.replace(want.find(row), row.size(), "\n3,560,950.000,8\n");
  EXPECT_EQ(ReadFile(table_), want);
  EXPECT_FALSE(Json::parse(saved.Body).contains("rounding"));

  // Downloaded as a table in millimetres: the table's values, as tubes.
  const ServeReply csv = session_->Download("design.csv", {{"units", "mm"}});
  ASSERT_EQ(csv.Status, 200) << csv.Body;
  EXPECT_NE(csv.Body.find("\n2,325.000,12.000,485.000\n3,560.000,8.000,475.000\n"),
            std::string::npos)
      << csv.Body;

  // Into a data file: the largest change said, worked by hand: the
  // radiator's half 485 mm is 19.09449 in, held as 19.094 in = 484.9876 mm.
  saved = session_->Save(R"({"as": "metric.yag"})");
  ASSERT_EQ(saved.Status, 200) << saved.Body;
  EXPECT_EQ(Json::parse(saved.Body)["rounding"],
            "rounded to the data file's thousandths of an inch: the largest change 0.0124 mm "
            "(element 2, tube 1 length)");
  EXPECT_NE(ReadFile(folder_ / "metric.yag").find(" 19.094"), std::string::npos);
}

TEST_F(ServeOwnFile, AnImportIsTakenAtItsOwnPrecisionToo) {
  // A 6 mm rod, which the data file's 0.236 in would make 5.9944 mm.
  const std::string table =
      "# band_mhz: 430, 440\n# driven: 1\n# units: mm\nelement,pos,length,dia\n"
      "1,0,340,6\n2,150,320,6\n";
  const ServeReply imported = session_->Import({{"name", "rod.csv"}}, table);
  ASSERT_EQ(imported.Status, 200) << imported.Body;
  const Json j = Json::parse(imported.Body);
  EXPECT_EQ(j["precision"], "own");
  // The float's half last bit at 0.24 in is 7.5e-9 in: far below 1e-6 mm.
  EXPECT_NEAR(j["elements"][0]["tubes"][0]["dia_in"].get<double>() * 25.4, 6.0, 1e-6);
  EXPECT_NEAR(j["elements"][0]["spacing_in"].get<double>() * 25.4, 150.0, 1e-5);
}

TEST_F(ServeOwnFile, ANecDeckIsNotWrittenFromTheDesign) {
  const ServeReply saved = session_->Save(R"({"as": "beam.nec"})");
  EXPECT_EQ(saved.Status, 422) << saved.Body;
  EXPECT_FALSE(fs::exists(folder_ / "beam.nec"));
}

}  // namespace
}  // namespace yagi
