// The stages of one full-wave analysis that lead to the currents: the
// nodes of the layout's wires, the Galerkin matrix, the feeds and the
// solution (the formulation is in fullwave_model.cpp's opening comment).
#include <algorithm>
#include <cmath>

#include "fullwave/fullwave_work.h"

namespace yagi {

void FullWaveModel::Work::Place(const WireLayout& layout, bool overGround) {
  const Segmentation& seg = Segments;
  const std::size_t wires = layout.Wires.size();
  if (X.size() != wires) {
    X.resize(wires);
    Z.resize(wires);
    HalfSegments.resize(wires);
    FirstNode.resize(wires);
    FirstUnknown.resize(wires + 1);
    Broadside.resize(wires);
    WireAngle.resize(wires);
    WireSine.resize(wires);
    WireCosine.resize(wires);
    HeightGroup.resize(wires);
  }
  Heights.reserve(wires);
  GroupSum.reserve(wires);
  GroupSumBack.reserve(wires);
  for (std::size_t e = 0, first = 0, node = 0; e < wires; ++e) {
    const int n = seg.Segments[e];
    HalfSegments[e] = n;
    FirstNode[e] = static_cast<int>(node);
    FirstUnknown[e] = static_cast<int>(first);
    node += static_cast<std::size_t>(n) + 1;
    first += static_cast<std::size_t>(n);
  }
  FirstUnknown[wires] = seg.Unknowns;

  // The work area, sized for this segmentation (nothing changes size while
  // the segmentation stays the same).
  const auto un = static_cast<std::size_t>(seg.Nodes);
  if (Y.size() != un) {
    Y.resize(un);
    SinKd.resize(un);
    CotKd.resize(un);
    Radius.resize(un);
    Phase.resize(un);
    Current.resize(un);
    Charge.resize(un);
    Angle.resize(un);
    Cosine.resize(un);
  }
  if (ZMat.rows() != seg.Unknowns) {
    ZMat.resize(seg.Unknowns, seg.Unknowns);
    Rhs.resize(seg.Unknowns);
    Solution.resize(seg.Unknowns);
    Solver.Reserve(seg.Unknowns);
  }
  if (overGround && ImageBlock.rows() < seg.Longest) ImageBlock.resize(seg.Longest, seg.Longest);

  // The heights over the ground, and which wires share one.
  Heights.clear();
  for (std::size_t e = 0; e < wires; ++e) {
    const Wire& w = layout.Wires[e];
    X[e] = w.XM;
    Z[e] = Ground->HeightM() + w.ZM;
    const auto known = std::find(Heights.begin(), Heights.end(), Z[e]);
    HeightGroup[e] = static_cast<int>(known - Heights.begin());
    if (known == Heights.end()) Heights.push_back(Z[e]);
    const auto node = static_cast<std::size_t>(FirstNode[e]);
    LayOutWire(w, IsFed(layout, static_cast<int>(e)), seg.WaveM, seg.PerHalfWave, &Y[node],
               &Radius[node]);
  }
  GroupSum.resize(Heights.size());
  GroupSumBack.resize(Heights.size());
  Unknowns = seg.Unknowns;

  for (std::size_t e = 0; e < wires; ++e) {
    const auto node = static_cast<std::size_t>(FirstNode[e]);
    const auto n = static_cast<std::size_t>(HalfSegments[e]);
    WireTrig(std::span<const double>(Y).subspan(node, n + 1), K,
             std::span<double>(SinKd).subspan(node, n), std::span<double>(CotKd).subspan(node, n),
             std::span<Complex>(Phase).subspan(node, n + 1));
  }
}

// One block per pair of wires, the upper ones computed and mirrored
// (reciprocity), the diagonal ones whole; the ground adds the image terms
// to each (ground_coupling.h), the image's reaction symmetric like the
// direct one.
bool FullWaveModel::Work::Fill(const std::stop_token& stop) {
  const long stride = ZMat.outerStride();
  const BlockRef image{ImageBlock.data(), ImageBlock.outerStride()};
  const int wires = Wires();
  for (int p = 0; p < wires; ++p) {
    if (stop.stop_requested()) return false;
    const auto up = static_cast<std::size_t>(p);
    const HalfWire hp = Half(p);
    const int rp = FirstUnknown[up];
    const int np = HalfSegments[up];
    Ground->FillSelf(hp, Z[up], K, BlockRef{&ZMat(rp, rp), stride}, image, Scratch);
    for (int q = p + 1; q < wires; ++q) {
      if (stop.stop_requested()) return false;
      const auto uq = static_cast<std::size_t>(q);
      const int rq = FirstUnknown[uq];
      const int nq = HalfSegments[uq];
      Ground->FillPair(hp, Half(q), X[uq] - X[up], Z[up], Z[uq], K, BlockRef{&ZMat(rp, rq), stride},
                       Scratch);
      ZMat.block(rq, rp, nq, np) = ZMat.block(rp, rq, np, nq).transpose();
    }
  }
  return true;
}

std::optional<Refusal> FullWaveModel::Work::Solve(const std::stop_token& stop) {
  // Each gap meets only its wire's centre basis, whose value there is 1.
  Rhs.setZero();
  for (const WireFeed& f : Layout->Feeds) {
    Rhs(FirstUnknown[static_cast<std::size_t>(f.Wire)]) += f.Volts;
  }
  if (!Solver.Solve(ZMat, Rhs, Solution, stop)) {
    return Refusal{.Kind =
                       Solver.Stopped() ? RefusalKind::Stopped : RefusalKind::CurrentsNotSolvable};
  }

  // Node currents and the jumps of their derivative.
  for (int e = 0; e < Wires(); ++e) {
    const auto ue = static_cast<std::size_t>(e);
    const auto node = static_cast<std::size_t>(FirstNode[ue]);
    const int n = HalfSegments[ue];
    for (int i = 0; i < n; ++i) {
      Current[node + static_cast<std::size_t>(i)] = Solution(FirstUnknown[ue] + i);
    }
    Current[node + static_cast<std::size_t>(n)] = 0.0;
    // dI/dy at both ends of segment s (nodes s - 1 and s).
    Complex before = 0.0;  // dI/dy just below the node, from the segment before
    for (int s = 1; s <= n; ++s) {
      const auto us = static_cast<std::size_t>(s);
      const double sinKd = SinKd[node + us - 1];
      const double cosKd = CotKd[node + us - 1] * sinKd;
      const Complex ia = Current[node + us - 1];
      const Complex ib = Current[node + us];
      const Complex atStart = K * (ib - ia * cosKd) / sinKd;
      const Complex atEnd = K * (ib * cosKd - ia) / sinKd;
      // At the centre the derivative changes sign across it (a symmetric
      // current).
      Charge[node + us - 1] = s == 1 ? 2.0 * atStart : atStart - before;
      before = atEnd;
    }
    Charge[node + static_cast<std::size_t>(n)] = -before;
  }
  return std::nullopt;
}

FullWaveModel::Work::Complex FullWaveModel::Work::FeedCurrentOf(int feed) const {
  const WireFeed& f = Layout->Feeds[static_cast<std::size_t>(feed)];
  return Solution(FirstUnknown[static_cast<std::size_t>(f.Wire)]);
}

double FullWaveModel::Work::TwiceInputPower() const {
  double sum = 0.0;
  for (std::size_t i = 0; i < Layout->Feeds.size(); ++i) {
    sum += (Layout->Feeds[i].Volts * std::conj(FeedCurrentOf(static_cast<int>(i)))).real();
  }
  return sum;
}

}  // namespace yagi
