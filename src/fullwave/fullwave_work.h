// The full-wave model's work area and the stages of one analysis over it:
// the nodes of a layout's wires, the matrix's fill, its solution into node
// currents and charges, and the radiation tables in free space and over
// ground. Private to src/fullwave; FullWaveModel::Analyse runs the stages
// in turn. Metres, radians, volts and amperes.
#pragma once

#include <Eigen/Dense>
#include <complex>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "fullwave/fullwave_model.h"
#include "fullwave/ground_coupling.h"
#include "fullwave/pws_reaction.h"
#include "fullwave/symmetric_solve.h"
#include "fullwave/wire_layout.h"
#include "fullwave/wire_segments.h"

namespace yagi {

struct FullWaveModel::Work {
  using Complex = std::complex<double>;

  int MaxElements = 0;
  // Wires solved (0 until the currents of an analysis are known: the
  // accessors and the far field then have nothing to show).
  int Numel = 0;
  int Unknowns = 0;
  double K = 0.0;
  double FreqHz = 0.0;
  // The layout of the last design analysed (Analyse of a design lays it
  // out here, keeping the storage), its segmentation, and the layout the
  // analysis runs on.
  WireLayout DesignLayout;
  Segmentation Segments;
  const WireLayout* Layout = nullptr;
  // Per wire (0-based): boom position x, height z over the ground (its
  // layout z in free space), segments on a half, first node in the node
  // tables, first unknown.
  std::vector<double> X, Z;
  std::vector<int> HalfSegments, FirstNode, FirstUnknown;
  // Per node of all wires (wire after wire, centre first): the distance
  // from the centre, exp(jky); per segment (wire after wire, a half each,
  // numbered as the node it ends at) sin kd and cot kd; per basis its radius.
  std::vector<double> Y, SinKd, CotKd, Radius;
  std::vector<Complex> Phase;
  // Per node: the current (0 at the tips) and the jump of dI/dy.
  std::vector<Complex> Current, Charge;
  // Per node, the pattern's scratch: k u y and cos k u y of one direction.
  std::vector<double> Angle, Cosine;
  // Per wire, the pattern's scratch: the broadside factors, and the
  // phases of one direction with their sines and cosines.
  std::vector<Complex> Broadside;
  std::vector<double> WireAngle, WireSine, WireCosine;
  // Per wire, the index of its height among the distinct heights, and
  // those heights (one for a design: every element at the boom's).
  std::vector<int> HeightGroup;
  std::vector<double> Heights;
  std::vector<Complex> GroupSum, GroupSumBack;
  ReactionScratch Scratch;
  // The ground of the analysis: free space, the plane ground of the
  // options, or the caller's model.
  FreeSpaceCoupling FreeSpace;
  std::optional<PlaneGroundCoupling> Plane;
  const GroundCoupling* Ground = &FreeSpace;
  Eigen::MatrixXcd ImageBlock;
  Eigen::MatrixXcd ZMat;
  Eigen::VectorXcd Rhs, Solution;
  SymmetricSolver Solver;

  // Wire e's half as the fill sees it (0-based e).
  HalfWire Half(int e) const {
    const auto n = static_cast<std::size_t>(HalfSegments[static_cast<std::size_t>(e)]);
    const auto node = static_cast<std::size_t>(FirstNode[static_cast<std::size_t>(e)]);
    // Segment and basis tables use the node index of the wire's centre as
    // their start too (one slot unused per wire), which keeps a single
    // offset per wire.
    return HalfWire{.Y = std::span<const double>(Y).subspan(node, n + 1),
                    .Radius = std::span<const double>(Radius).subspan(node, n + 1),
                    .SinKd = std::span<const double>(SinKd).subspan(node, n),
                    .CotKd = std::span<const double>(CotKd).subspan(node, n),
                    .Phase = std::span<const Complex>(Phase).subspan(node, n + 1)};
  }
  int Wires() const { return static_cast<int>(X.size()); }

  // The stages, in the order Analyse runs them (fullwave_fill.cpp).
  // Sizes the work area for the segmentation (allocating only when it
  // changes) and lays out the nodes of every wire at wavenumber K.
  void Place(const WireLayout& layout, bool overGround);
  // The impedance matrix; false once stop is requested.
  bool Fill(const std::stop_token& stop);
  // The feeds' voltages into the right-hand side, the solution, and the
  // node currents and charges; the refusal when there are none.
  std::optional<Refusal> Solve(const std::stop_token& stop);

  // The tubes' conductor loss (conductor_loss.cpp): added into ZMat's
  // diagonal blocks after Fill (add), or the power it takes from the
  // solved currents, watts for the feeds' voltages.
  double ConductorLoss(double conductivitySm, bool add);
  double LossWatts = 0.0;  // of the last analysis; 0 without loss

  // 0.5 Re sum V I* over the feeds, twice: the gain's denominator.
  double TwiceInputPower() const;
  Complex FeedCurrentOf(int feed) const;

  // The radiation tables (fullwave_pattern.cpp, fullwave_ground_pattern.cpp).
  std::optional<Refusal> FreeSpaceTables(RadiationTables& r);
  std::optional<Refusal> GroundTables(RadiationTables& r);
  // Each wire's charge factor seen broadside (every node in phase), the
  // whole wire counted from its centre node out to both tips, into Broadside.
  void BroadsideFactors();
  // The sum over the wires of each one's charge factor along y and its
  // phase towards (rx, ry, rz): the direct wave's, and (image) that of the
  // wires' images below the ground plane.
  Complex ArrayFactor(double rx, double ry, double rz, bool image) const;
  // Wire e's charge factor towards a direction of cosine u from the wire
  // axis, from the node cosines of that direction in Cosine.
  Complex ChargeFactor(int e) const {
    const auto ue = static_cast<std::size_t>(e);
    const auto node = static_cast<std::size_t>(FirstNode[ue]);
    Complex factor = Charge[node];
    for (int i = 1; i <= HalfSegments[ue]; ++i) {
      const auto ui = node + static_cast<std::size_t>(i);
      factor += 2.0 * Charge[ui] * Cosine[ui];
    }
    return factor;
  }
  // cos(k u y) at every node into Cosine.
  void NodeCosines(double u);
};

// The tables' field of no field (radiation.h's kTinyField for a zero) and
// the check that every figure is finite.
float TableField(double v);
bool TablesFinite(const RadiationTables& t);

}  // namespace yagi
