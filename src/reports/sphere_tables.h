// The whole sphere of one frequency (pattern --sphere) as text, CSV and
// JSON: the text gives the figures and the average gain (the model's check
// of its power balance) without the grid; CSV a row a direction (theta,
// phi, the total gain and its vertical and horizontal parts, dBi); JSON the
// figures, the check and the grid as arrays by theta, each over phi.
#pragma once

#include <ostream>
#include <string>

#include "reports/point_tables.h"
#include "study/sphere.h"

namespace yagi {

// The words of the average's check: "1.0002, within 0.5 % of 1 as it must
// be without losses", or why it need not be 1.
std::string SphereAverageWords(const SphereResult& s);

void WriteSphere(std::ostream& out, ReportFormat format, const TableHead& head,
                 const SphereResult& s);

}  // namespace yagi
