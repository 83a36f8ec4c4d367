#include "fullwave/pws_reaction.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "fullwave/exp_integral.h"
#include "fullwave/sincos_row.h"

namespace yagi {

namespace {

using Complex = std::complex<double>;

// Below this argument E1(jx) is summed from its series; from it on it is
// exp(-jx) (g - jf), and exp(-jx) is shared between the two values of a
// node pair. The auxiliary functions hold their precision from 1 on
// (exp_integral.h); there they cost a fraction of the series with its
// logarithm, evaluated a row at a time.
constexpr double kAuxiliaryFrom = 1.0;

// E1(jk(R - t)) and E1(jk(R + t)) for a test point at t along the axis from
// a source point, rho off it; eJkt = exp(jkt). R - t and R + t are formed
// without cancellation: one of them is rho^2 over the other.
struct NodeE1 {
  Complex A;  // E1(jk(R - t))
  Complex B;  // E1(jk(R + t))
};

// R - t and R + t for a test point at t along the axis from a source
// point, rho off it, formed without cancellation: one of them is rho^2
// over the other.
struct NodeDistances {
  double R = 0.0;
  double Minus = 0.0;  // R - t
  double Plus = 0.0;   // R + t
};

NodeDistances Distances(double t, double rho) {
  NodeDistances d;
  d.R = std::sqrt(rho * rho + t * t);
  if (t >= 0.0) {
    d.Plus = d.R + t;
    d.Minus = rho * rho / d.Plus;
  } else {
    d.Minus = d.R - t;
    d.Plus = rho * rho / d.Minus;
  }
  return d;
}

// The node values from the arguments xm = k(R - t), xp = k(R + t), with
// eMinusJkr = exp(-jkR) (used only where an argument is kAuxiliaryFrom or
// more) and eJkt = exp(jkt).
NodeE1 NodeValues(double xm, double xp, Complex eMinusJkr, Complex eJkt) {
  NodeE1 e;
  if (xm >= kAuxiliaryFrom && xp >= kAuxiliaryFrom) {
    AuxiliaryFunctions am;
    AuxiliaryFunctions ap;
    SiCiAuxiliaryPair(xm, xp, am, ap);
    e.A = eMinusJkr * eJkt * Complex(am.G, -am.F);
    e.B = eMinusJkr * std::conj(eJkt) * Complex(ap.G, -ap.F);
    return e;
  }
  if (xm >= kAuxiliaryFrom) {
    const AuxiliaryFunctions a = SiCiAuxiliary(xm);
    e.A = eMinusJkr * eJkt * Complex(a.G, -a.F);
  } else {
    e.A = ExpIntegralImaginary(xm);
  }
  if (xp >= kAuxiliaryFrom) {
    const AuxiliaryFunctions a = SiCiAuxiliary(xp);
    e.B = eMinusJkr * std::conj(eJkt) * Complex(a.G, -a.F);
  } else {
    e.B = ExpIntegralImaginary(xp);
  }
  return e;
}

NodeE1 NodePair(double t, double rho, double k, Complex eJkt) {
  const NodeDistances d = Distances(t, rho);
  const double xm = k * d.Minus;
  const double xp = k * d.Plus;
  Complex eMinusJkr;
  if (xm >= kAuxiliaryFrom || xp >= kAuxiliaryFrom) eMinusJkr = std::polar(1.0, -k * d.R);
  return NodeValues(xm, xp, eMinusJkr, eJkt);
}

// Over a test segment from a to b (length d), against one spherical wave
// G = exp(-jkR)/R from a source point, the integrals of the rising sinusoid
// sin k(y - a) / sin kd and of the falling one sin k(b - y) / sin kd, from
// the node values at both ends and pA = exp(jk tA), pB = exp(jk tB), t the
// distance along the axis from the source point. With
// sin u = (exp(ju) - exp(-ju)) / 2j and the antiderivatives
// int exp(jkt) G dt = E1(jk(R - t)), int exp(-jkt) G dt = -E1(jk(R + t)).
Complex RiseIntegral(const NodeE1& ea, const NodeE1& eb, Complex pA, double sinKd) {
  const Complex dA = eb.A - ea.A;
  const Complex dB = eb.B - ea.B;
  return Complex(0.0, -0.5 / sinKd) * (std::conj(pA) * dA + pA * dB);
}

Complex FallIntegral(const NodeE1& ea, const NodeE1& eb, Complex pB, double sinKd) {
  const Complex dA = eb.A - ea.A;
  const Complex dB = eb.B - ea.B;
  return Complex(0.0, 0.5 / sinKd) * (pB * dB + std::conj(pB) * dA);
}

// The spherical-wave sources of symmetric basis j of a wire: signed node
// index (-N .. N) and the weight of its wave in the field. f_j has its peak
// at node j and ends at j - 1 and j + 1; F_j adds the mirror image for
// j >= 1 (for j = 1 both halves end at the centre and its weight is listed
// twice, which sums as it should).
struct SourceTerm {
  int Node = 0;
  double Weight = 0.0;
};

int SourceTerms(const HalfWire& w, int j, std::array<SourceTerm, 6>& out) {
  const auto seg = [&](int s) { return static_cast<std::size_t>(s - 1); };
  // Segments left and right of node j; at the centre both are segment 1.
  const std::size_t left = j == 0 ? seg(1) : seg(j);
  const std::size_t right = seg(j + 1);
  const double peak = w.CotKd[left] + w.CotKd[right];
  const double endLeft = -1.0 / w.SinKd[left];
  const double endRight = -1.0 / w.SinKd[right];
  if (j == 0) {
    out[0] = {-1, endLeft};
    out[1] = {0, peak};
    out[2] = {1, endRight};
    return 3;
  }
  out[0] = {j - 1, endLeft};
  out[1] = {j, peak};
  out[2] = {j + 1, endRight};
  out[3] = {-(j - 1), endLeft};
  out[4] = {-j, peak};
  out[5] = {-(j + 1), endRight};
  return 6;
}

double SignedNode(const HalfWire& w, int node) {
  return node >= 0 ? w.Y[static_cast<std::size_t>(node)] : -w.Y[static_cast<std::size_t>(-node)];
}

Complex NodePhase(const HalfWire& w, int node) {
  const Complex p = w.Phase[static_cast<std::size_t>(node >= 0 ? node : -node)];
  return node >= 0 ? p : std::conj(p);
}

// The reaction of F_i with the field of unit F_j: the field's spherical
// waves tested with f_i over y >= 0, doubled for the mirror half (the field
// of a symmetric source is symmetric), times the field's factor j eta/4pi
// and the reaction's minus sign. (TableBlock's sums carry a factor j/2
// less, and so are multiplied by eta/4pi alone.)
constexpr Complex kReactionFactor(0.0, -2.0 * kEtaOver4Pi);

}  // namespace

void WireTrig(std::span<const double> y, double k, std::span<double> sinKd, std::span<double> cotKd,
              std::span<std::complex<double>> phase) {
  for (std::size_t s = 0; s + 1 < y.size(); ++s) {
    const double kd = k * (y[s + 1] - y[s]);
    sinKd[s] = std::sin(kd);
    cotKd[s] = std::cos(kd) / sinKd[s];
  }
  for (std::size_t n = 0; n < y.size(); ++n) phase[n] = std::polar(1.0, k * y[n]);
}

void ReactionScratch::Reserve(int maxSegments) {
  if (maxSegments <= Capacity) return;
  Capacity = maxSegments;
  const auto nodes = static_cast<std::size_t>(maxSegments + 1);
  const auto sourceNodes = static_cast<std::size_t>(2 * maxSegments + 1);
  KR.resize(sourceNodes);
  Large.resize(2 * sourceNodes);
  Aux.resize(2 * sourceNodes);
  SinKR.resize(sourceNodes);
  CosKR.resize(sourceNodes);
  Args.resize(2 * sourceNodes);
  Inverse.resize(2 * sourceNodes);
  SourceY.resize(sourceNodes);
  SourcePhase.resize(sourceNodes);
  A.resize(nodes * sourceNodes);
  B.resize(nodes * sourceNodes);
  Rise.resize(nodes * sourceNodes);
  Fall.resize(nodes * sourceNodes);
}

namespace {

// A row of node pairs: the test node at y against the source nodes
// sourceY[0 .. width), rho2 = rho^2 apart across the axes: kR, the
// arguments k(R - t) and k(R + t), and their inverses. As Distances,
// without its branch: the larger of R -+ t is R + |t|, the smaller rho^2
// over it; k(R - t) k(R + t) = (k rho)^2, so each argument's inverse is
// the other over (k rho)^2, no division beyond the one for the smaller.
// Separate arrays throughout, so that the loop runs as vectors.
void RowArguments(double y, const double* __restrict sourceY, int width, double rho2, double k,
                  double overKRho2, double* __restrict kr, double* __restrict minus,
                  double* __restrict plus, double* __restrict inverseMinus,
                  double* __restrict inversePlus) {
  for (int q = 0; q < width; ++q) {
    const double t = y - sourceY[q];
    const double r = std::sqrt(rho2 + t * t);
    const double larger = k * (r + std::fabs(t));
    const double smaller = k * rho2 / (r + std::fabs(t));
    const double m = t >= 0.0 ? smaller : larger;
    const double p = t >= 0.0 ? larger : smaller;
    kr[q] = k * r;
    minus[q] = m;
    plus[q] = p;
    inverseMinus[q] = p * overKRho2;
    inversePlus[q] = m * overKRho2;
  }
}

// One coupling of a block: the source's filament at distance RhoM from the
// test wire's axis, its waves weighted by Weight (1 for the wire itself,
// the reflection coefficient for its image in the ground).
struct Coupling {
  double RhoM = 0.0;
  Complex Weight = 1.0;
};

// The block of test half `test` against source `source` from node tables:
// every test node against every source node once, then every test segment's
// integrals against every source wave. Everything after the node values is
// linear in them, so a source and its image (the same wire at another
// distance) share one table, their node values summed with their weights,
// and the integrals and sums are formed once for both.
void TableBlock(const HalfWire& test, const HalfWire& source, std::span<const Coupling> couplings,
                double k, double scale, BlockRef out, ReactionScratch& scratch) {
  const int nt = test.Segments();
  const int ns = source.Segments();
  scratch.Reserve(std::max(nt, ns));
  const int width = 2 * ns + 1;  // source nodes -ns .. ns at columns 0 .. 2 ns
  const auto at = [width](int row, int node) {
    return static_cast<std::size_t>(row * width + node + (width - 1) / 2);
  };
  // Node pairs: every test node of the half y >= 0 against every source
  // node, a row of source nodes at a time so that the phases exp(-jkR) of
  // the row come from one call of the vector sine and cosine.
  double* kr = scratch.KR.data();
  double* sinKr = scratch.SinKR.data();
  double* cosKr = scratch.CosKR.data();
  // The arguments k(R - t) of the row, then its k(R + t).
  double* minus = scratch.Args.data();
  double* plus = minus + width;
  // The source nodes -ns .. ns along the axis and their exp(-jks), once.
  double* sourceY = scratch.SourceY.data();
  Complex* sourcePhase = scratch.SourcePhase.data();
  for (int m = -ns; m <= ns; ++m) {
    const auto um = static_cast<std::size_t>(m + ns);
    sourceY[um] = SignedNode(source, m);
    sourcePhase[um] = std::conj(NodePhase(source, m));
  }
  for (int n = 0; n <= nt; ++n) {
    const double y = test.Y[static_cast<std::size_t>(n)];
    const Complex py = test.Phase[static_cast<std::size_t>(n)];
    for (std::size_t c = 0; c < couplings.size(); ++c) {
      const double rhoM = couplings[c].RhoM;
      const double rho2 = rhoM * rhoM;
      // k(R - t) k(R + t) = (k rho)^2, so each argument's inverse is the
      // other over (k rho)^2: no division beyond the one for the smaller.
      const double overKRho2 = 1.0 / (k * k * rho2);
      double* inverse = scratch.Inverse.data();
      RowArguments(y, sourceY, width, rho2, k, overKRho2, kr, minus, plus, inverse,
                   inverse + width);
      SinCosRow(kr, sinKr, cosKr, width);
      // The auxiliary functions of every argument of the row from
      // kAuxiliaryFrom on, several side by side; below it E1 from its series.
      int large = 0;
      for (int q = 0; q < 2 * width; ++q) {
        if (minus[q] >= kAuxiliaryFrom) scratch.Large[static_cast<std::size_t>(large++)] = q;
      }
      SiCiAuxiliaryGather(minus, inverse, large == 2 * width ? nullptr : scratch.Large.data(),
                          large, scratch.Aux.data());
      for (int m = -ns; m <= ns; ++m) {
        const auto um = static_cast<std::size_t>(m + ns);
        const Complex eMinusJkr(cosKr[um], -sinKr[um]);
        const double xm = minus[um];
        const double xp = plus[um];
        const AuxiliaryFunctions& fm = scratch.Aux[um];
        const AuxiliaryFunctions& fp = scratch.Aux[um + static_cast<std::size_t>(width)];
        // The node values without their phases along the axis, A exp(-jkt)
        // and B exp(jkt): from the auxiliary functions both are exp(-jkR)
        // (g - jf), so their sum and difference take one product each.
        Complex sum;
        Complex difference;
        if (xm >= kAuxiliaryFrom && xp >= kAuxiliaryFrom) {
          sum = eMinusJkr * Complex(fm.G + fp.G, -(fm.F + fp.F));
          if (n == 0) difference = eMinusJkr * Complex(fm.G - fp.G, -(fm.F - fp.F));
        } else {
          const Complex eJkt = py * sourcePhase[um];
          const Complex a = xm >= kAuxiliaryFrom ? eMinusJkr * Complex(fm.G, -fm.F)
                                                 : std::conj(eJkt) * ExpIntegralImaginary(xm);
          const Complex b = xp >= kAuxiliaryFrom ? eMinusJkr * Complex(fp.G, -fp.F)
                                                 : eJkt * ExpIntegralImaginary(xp);
          sum = a + b;
          difference = a - b;
        }
        if (c == 0) {
          scratch.A[at(n, m)] = sum;
          if (n == 0) scratch.B[at(0, m)] = difference;
        } else {
          scratch.A[at(n, m)] += couplings[c].Weight * sum;
          if (n == 0) scratch.B[at(0, m)] += couplings[c].Weight * difference;
        }
      }
    }
  }
  // Against every source wave, the integrals over the two segments of each
  // test basis f_i: falling over segment i + 1, rising over segment i (none
  // for the centre basis i = 0, whose two segments are its two mirror
  // halves, the doubling below). With the phases exp(jkt) of RiseIntegral
  // and FallIntegral taken into the node values, S = A exp(-jkt) + B exp(jkt)
  // and D = A exp(-jkt) - B exp(jkt), the falling sinusoid over a segment
  // from a to b gives (j/2) (S_b / sin kd - cot kd S_a) - D_a / 2 and the
  // rising one D_b / 2 + (j/2) (S_a / sin kd - cot kd S_b): for a basis
  // around node i the D terms cancel and what is left has the weights of a
  // basis's own waves, (j/2) (S_(i+1) / sin kd_f + S_(i-1) / sin kd_r -
  // (cot kd_f + cot kd_r) S_i). Row i of Rise holds that without its j/2,
  // which the reaction's factor takes.
  {
    const double endFall = 1.0 / test.SinKd[0];
    const double cotFall = test.CotKd[0];
    for (int m = -ns; m <= ns; ++m) {
      const Complex d = scratch.B[at(0, m)];
      scratch.Rise[at(0, m)] = endFall * scratch.A[at(1, m)] - cotFall * scratch.A[at(0, m)] +
                               Complex(-d.imag(), d.real());
    }
  }
  for (int i = 1; i < nt; ++i) {
    const auto ui = static_cast<std::size_t>(i);
    const double endFall = 1.0 / test.SinKd[ui];
    const double endRise = 1.0 / test.SinKd[ui - 1];
    const double peak = test.CotKd[ui] + test.CotKd[ui - 1];
    for (int m = -ns; m <= ns; ++m) {
      scratch.Rise[at(i, m)] = endFall * scratch.A[at(i + 1, m)] +
                               endRise * scratch.A[at(i - 1, m)] - peak * scratch.A[at(i, m)];
    }
  }
  // A symmetric source basis j >= 1 has the same weights at its nodes m and
  // -m: the waves of both nodes summed once, the centre's
  // twice (it is listed twice for j = 1), in row i of Fall at column m >= 0.
  for (int i = 0; i < nt; ++i) {
    scratch.Fall[at(i, 0)] = 2.0 * scratch.Rise[at(i, 0)];
    for (int m = 1; m <= ns; ++m) {
      scratch.Fall[at(i, m)] = scratch.Rise[at(i, m)] + scratch.Rise[at(i, -m)];
    }
  }
  for (int j = 0; j < ns; ++j) {
    // Segments left and right of node j; at the centre both are segment 1.
    const auto left = static_cast<std::size_t>(j == 0 ? 0 : j - 1);
    const auto right = static_cast<std::size_t>(j);
    const double peak = source.CotKd[left] + source.CotKd[right];
    const double endLeft = -1.0 / source.SinKd[left];
    const double endRight = -1.0 / source.SinKd[right];
    for (int i = 0; i < nt; ++i) {
      // The centre basis: waves at -1, 0 and 1, the ends of one weight.
      const Complex sum = j == 0 ? peak * scratch.Rise[at(i, 0)] + endLeft * scratch.Fall[at(i, 1)]
                                 : endLeft * scratch.Fall[at(i, j - 1)] +
                                       peak * scratch.Fall[at(i, j)] +
                                       endRight * scratch.Fall[at(i, j + 1)];
      out(i, j) = scale * kEtaOver4Pi * sum;
    }
  }
}

// The reaction of test basis i with the source waves `terms` of one basis
// of the same wire at the filament distance rho, each wave's node values
// found afresh at the three test nodes.
Complex WaveReaction(const HalfWire& wire, int i, const std::array<SourceTerm, 6>& terms, int count,
                     double rho, double k) {
  const int first = std::max(i - 1, 0);  // test nodes i - 1 (when i >= 1), i and i + 1
  Complex sum = 0.0;
  for (int q = 0; q < count; ++q) {
    const SourceTerm& st = terms[static_cast<std::size_t>(q)];
    const double s = SignedNode(wire, st.Node);
    const Complex ps = std::conj(NodePhase(wire, st.Node));
    std::array<NodeE1, 3> e{};
    for (int node = first; node <= i + 1; ++node) {
      const auto un = static_cast<std::size_t>(node);
      e[static_cast<std::size_t>(node - first)] =
          NodePair(wire.Y[un] - s, rho, k, wire.Phase[un] * ps);
    }
    const auto mid = static_cast<std::size_t>(i - first);
    Complex t = FallIntegral(e[mid], e[mid + 1], wire.Phase[static_cast<std::size_t>(i + 1)] * ps,
                             wire.SinKd[static_cast<std::size_t>(i)]);
    if (i >= 1) {
      t += RiseIntegral(e[0], e[1], wire.Phase[static_cast<std::size_t>(i - 1)] * ps,
                        wire.SinKd[static_cast<std::size_t>(i - 1)]);
    }
    sum += st.Weight * t;
  }
  return kReactionFactor * sum;
}

// One piece of a sinusoidal basis: the part of it over one segment, from
// Lo to Hi (signed positions along the wire), rising from 0 at Lo to 1 at
// Hi or falling from 1 at Lo to 0 at Hi, on a tube of radius Radius.
struct Piece {
  double Lo = 0.0, Hi = 0.0, Radius = 0.0;
  bool Rising = false;
};

// The integrals over piece p of its sinusoid f against one spherical wave
// G = exp(-jkR)/R from a point at z on the axis, rho off it: FG = int f G dy
// and FpG = int f' G dy, f' a cosine and so, like f, differences of E1 at
// the piece's ends (see RiseIntegral).
struct PieceWave {
  Complex FG, FpG;
};

PieceWave PieceAgainstPoint(const Piece& p, double z, double rho, double k) {
  const double sinKd = std::sin(k * (p.Hi - p.Lo));
  const Complex pA = std::polar(1.0, k * (p.Lo - z));
  const Complex pB = std::polar(1.0, k * (p.Hi - z));
  const NodeE1 ea = NodePair(p.Lo - z, rho, k, pA);
  const NodeE1 eb = NodePair(p.Hi - z, rho, k, pB);
  const Complex dA = eb.A - ea.A;
  const Complex dB = eb.B - ea.B;
  PieceWave w;
  if (p.Rising) {
    w.FG = RiseIntegral(ea, eb, pA, sinKd);
    w.FpG = (0.5 * k / sinKd) * (std::conj(pA) * dA - pA * dB);
  } else {
    w.FG = FallIntegral(ea, eb, pB, sinKd);
    w.FpG = (0.5 * k / sinKd) * (pB * dB - std::conj(pB) * dA);
  }
  return w;
}

// A piece's sinusoid and its derivative at its two ends.
struct PieceEnds {
  double Lo = 0.0, Hi = 0.0, SlopeLo = 0.0, SlopeHi = 0.0;
};

PieceEnds EndsOf(const Piece& p, double k) {
  const double kd = k * (p.Hi - p.Lo);
  const double overSin = k / std::sin(kd);
  const double cot = k * std::cos(kd) / std::sin(kd);
  if (p.Rising) return {.Lo = 0.0, .Hi = 1.0, .SlopeLo = overSin, .SlopeHi = cot};
  return {.Lo = 1.0, .Hi = 0.0, .SlopeLo = -cot, .SlopeHi = -overSin};
}

// M = int int (k^2 f g - f' g') G dy dz over test piece t (f, y) and source
// piece s (g, z) at one radius rho: the mixed-potential reaction, the
// currents' vector potential less the charges' scalar one, in which a
// piece's current ending at a node leaves no charge of its own there.
// From the closed forms: twice by parts in z, the field of the source is
// [g dG/dz - g' G] at its ends, so P = int f int g (d2/dy2 + k^2) G is
// made of single integrals; and P = M + [f int g dG/dy dz] (over y's ends) +
// int f' [g G] (over z's ends) dy, whose terms are single integrals too.
Complex PieceReaction(const Piece& t, const Piece& s, double rho, double k) {
  const auto g = [&](double d) {
    const double r = std::sqrt(d * d + rho * rho);
    return std::polar(1.0 / r, -k * r);
  };
  const PieceEnds ft = EndsOf(t, k);
  const PieceEnds gs = EndsOf(s, k);
  // The test piece against the source's ends, and the source piece against
  // the test's.
  const PieceWave tHi = PieceAgainstPoint(t, s.Hi, rho, k);
  const PieceWave tLo = PieceAgainstPoint(t, s.Lo, rho, k);
  const PieceWave sHi = PieceAgainstPoint(s, t.Hi, rho, k);
  const PieceWave sLo = PieceAgainstPoint(s, t.Lo, rho, k);
  // int f dG/dz dy = -int f dG/dy dy = -[f G] + int f' G, from a source end z.
  const auto fdG = [&](double z, const PieceWave& w) {
    return -(ft.Hi * g(t.Hi - z) - ft.Lo * g(t.Lo - z)) + w.FpG;
  };
  const Complex p = (gs.Hi * fdG(s.Hi, tHi) - gs.SlopeHi * tHi.FG) -
                    (gs.Lo * fdG(s.Lo, tLo) - gs.SlopeLo * tLo.FG);
  // int g dG/dy dz = -int g dG/dz dz = -[g G] + int g' G, at a test end y.
  const auto h = [&](double y, const PieceWave& w) {
    return -(gs.Hi * g(y - s.Hi) - gs.Lo * g(y - s.Lo)) + w.FpG;
  };
  const Complex byY = ft.Hi * h(t.Hi, sHi) - ft.Lo * h(t.Lo, sLo);
  const Complex byZ = gs.Hi * tHi.FpG - gs.Lo * tLo.FpG;
  return p - byY - byZ;
}

// The pieces of symmetric basis j of a wire, the mirror half's included
// (mirror = false: only the half y >= 0, the test side); returns the count.
int BasisPieces(const HalfWire& w, int j, bool mirror, std::array<Piece, 4>& out) {
  const auto y = [&](int n) { return w.Y[static_cast<std::size_t>(n)]; };
  const auto radius = [&](int s) { return w.Radius[static_cast<std::size_t>(s)]; };
  int count = 0;
  if (j >= 1) out[count++] = {.Lo = y(j - 1), .Hi = y(j), .Radius = radius(j), .Rising = true};
  out[count++] = {.Lo = y(j), .Hi = y(j + 1), .Radius = radius(j + 1), .Rising = false};
  if (mirror) {
    if (j == 0) {
      out[count++] = {.Lo = -y(1), .Hi = 0.0, .Radius = radius(1), .Rising = true};
    } else {
      out[count++] = {.Lo = -y(j + 1), .Hi = -y(j), .Radius = radius(j + 1), .Rising = true};
      out[count++] = {.Lo = -y(j), .Hi = -y(j - 1), .Radius = radius(j), .Rising = false};
    }
  }
  return count;
}

// The reaction of test basis i and source basis j of one wire piece by
// piece, each pair of pieces at the larger of their two tubes' radii (see
// SelfBlock for why).
Complex PairReaction(const HalfWire& wire, int i, int j, double k) {
  std::array<Piece, 4> test{};
  std::array<Piece, 4> source{};
  const int nt = BasisPieces(wire, i, false, test);
  const int ns = BasisPieces(wire, j, true, source);
  Complex sum = 0.0;
  for (int a = 0; a < nt; ++a) {
    for (int b = 0; b < ns; ++b) {
      const Piece& t = test[static_cast<std::size_t>(a)];
      const Piece& s = source[static_cast<std::size_t>(b)];
      sum += PieceReaction(t, s, std::max(t.Radius, s.Radius), k);
    }
  }
  // Z = -<F_i, E_j> = (j eta / 4 pi k) M, the test side doubled for its
  // mirror half.
  return Complex(0.0, 2.0 * kEtaOver4Pi / k) * sum;
}

}  // namespace

void MutualBlock(const HalfWire& test, const HalfWire& source, double rhoM, double k, double scale,
                 BlockRef out, ReactionScratch& scratch) {
  const std::array<Coupling, 1> direct{{{.RhoM = rhoM}}};
  TableBlock(test, source, direct, k, scale, out, scratch);
}

void MutualBlockWithImage(const HalfWire& test, const HalfWire& source, double rhoM,
                          double imageRhoM, std::complex<double> imageScale, double k, BlockRef out,
                          ReactionScratch& scratch) {
  const std::array<Coupling, 2> both{{{.RhoM = rhoM}, {.RhoM = imageRhoM, .Weight = imageScale}}};
  TableBlock(test, source, both, k, 1.0, out, scratch);
}

// One wire with itself. Two segments of one wire react at the larger of
// their two tubes' radii: a pair of bases on the centre tube comes from the
// node tables at its radius, a pair of bases each on one tube from its
// three waves at the larger radius, and a pair with a basis that straddles
// a step piece by piece in the mixed-potential form (PairReaction). Why:
// - The reduced kernel stands for the exact one of a tube through its
//   logarithm, which is what the charges' potential near a segment turns
//   on: the mean of ln R over the circumference of a tube of radius a seen
//   from its own surface is ln a, whence rho = a. Seen from a coaxial tube
//   of another radius it is the logarithm of the larger radius (the
//   geometric mean distance of two concentric circles, as in the
//   inductance of coaxial conductors): so two segments on tubes of radii a
//   and b react at max(a, b), which is a = b on one tube.
// - That is a kernel of the two points alone, the same in every pair of
//   bases that shares those segments. A radius per basis (the mean of two
//   tubes for the basis that straddles a step, the mean of both bases' for
//   a pair) and the centre tube's for distant pairs were not: the scalar
//   potential's large terms, which cancel between neighbouring bases, then
//   cancel to a residue that grew as the segments shrank, and a stepped
//   element drifted by ohms of X between 24 and 192 segments per half wave
//   (a uniform one by hundredths).
// - The kernel changes from one radius to the other at the step. In the
//   Pocklington form that change would put a charge of its own at the step
//   node wherever a current crosses it, a charge no tube carries; in the
//   mixed-potential form (k^2 f g - f' g') G the charges are those of the
//   currents' own slopes, and a step holds only what the currents on both
//   sides put there. On one radius the two forms are the same matrix.
// The literature: Leeson, "Physical Design of Yagi Antennas" (1992), after
// Schelkunoff, on a tapered element as its sections' reactions and the
// equivalent uniform element that follows from them; Grover, "Inductance
// Calculations", for geometric mean distances; Burke and Poggio's NEC-2
// manual and Burke's NEC-4 notes on the thin-wire kernel at a change of
// radius; Orfanidis, "Electromagnetic Waves and Antennas", the chapters on
// integral equations (Pocklington's and Hallen's forms, the reduced and
// the exact kernel); and the papers on junctions of wires of different
// radii, whose subject is the charge at the junction.
void SelfBlock(const HalfWire& wire, double k, BlockRef out, ReactionScratch& scratch) {
  const int n = wire.Segments();
  const double rho0 = wire.Radius[0];
  const std::array<Coupling, 1> direct{{{.RhoM = rho0}}};
  TableBlock(wire, wire, direct, k, 1.0, out, scratch);
  // Basis i lies on segments max(i, 1) and i + 1: on one tube where their
  // radii are the same, and then all its pieces react with another basis's
  // at one radius, its three waves'. Only a basis that straddles a step
  // (one a step) needs its pieces apart.
  const auto inner = [&](int i) { return wire.Radius[static_cast<std::size_t>(std::max(i, 1))]; };
  const auto outer = [&](int i) { return wire.Radius[static_cast<std::size_t>(i + 1)]; };
  std::array<SourceTerm, 6> terms{};
  for (int j = 0; j < n; ++j) {
    const bool sourceOne = inner(j) == outer(j);
    const int count = SourceTerms(wire, j, terms);
    for (int i = 0; i < n; ++i) {
      const bool testOne = inner(i) == outer(i);
      if (testOne && sourceOne) {
        const double rho = std::max(outer(i), outer(j));
        if (rho != rho0) out(i, j) = WaveReaction(wire, i, terms, count, rho, k);
      } else {
        out(i, j) = PairReaction(wire, i, j, k);
      }
    }
  }
  // The reaction is reciprocal, but a pair taken as test against source and
  // as source against test rounds differently (by 1e-12 of the block's
  // largest entry under the sanitizers' flags): the lower triangle is
  // mirrored, so that the block is symmetric by construction.
  for (int j = 0; j < n; ++j) {
    for (int i = j + 1; i < n; ++i) out(j, i) = out(i, j);
  }
}

}  // namespace yagi
