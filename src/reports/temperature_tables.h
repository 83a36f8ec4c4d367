// temperature: the antenna temperature and G/T at each frequency as text,
// CSV and JSON: the gain (dBi, dBd), the sky at the beam's elevation, the
// pattern's temperature, the loss temperature, the efficiency, Ta and G/T.
#pragma once

#include <ostream>
#include <string>

#include "reports/point_tables.h"
#include "study/antenna_temperature.h"

namespace yagi {

struct TemperatureHead {
  TableHead Table;
  double ElevationDeg = 0.0;
  double GroundK = kDefaultGroundK;
  std::string SkyWords;  // "the cold sky (2.7 + 32 lambda^2.55 K)", "20 K", "sky.txt"
};

void WriteTemperature(std::ostream& out, ReportFormat format, const TemperatureHead& head,
                      const TemperatureOutcome& t);

}  // namespace yagi
