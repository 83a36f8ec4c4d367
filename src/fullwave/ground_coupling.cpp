#include "fullwave/ground_coupling.h"

#include <Eigen/Dense>
#include <cmath>

namespace yagi {

namespace {

using Complex = std::complex<double>;
using BlockMap = Eigen::Map<Eigen::MatrixXcd, Eigen::Unaligned, Eigen::OuterStride<>>;

BlockMap MapOf(BlockRef b, int n) { return BlockMap(b.Data, n, n, Eigen::OuterStride<>(b.Stride)); }

}  // namespace

void FreeSpaceCoupling::FillSelf(const HalfWire& wire, double, double k, BlockRef out, BlockRef,
                                 ReactionScratch& scratch) const {
  SelfBlock(wire, k, out, scratch);
}

void FreeSpaceCoupling::FillPair(const HalfWire& test, const HalfWire& source, double dxM,
                                 double testZM, double sourceZM, double k, BlockRef out,
                                 ReactionScratch& scratch) const {
  MutualBlock(test, source, std::hypot(dxM, sourceZM - testZM), k, 1.0, out, scratch);
}

GroundReflection PlaneGroundCoupling::Reflection(double sinPsi) const {
  return {ReflectionHorizontal(ground_, freqHz_, sinPsi),
          ReflectionVertical(ground_, freqHz_, sinPsi)};
}

// The image of a wire in its own reflection: the same wire 2z below,
// normal incidence.
void PlaneGroundCoupling::FillSelf(const HalfWire& wire, double zM, double k, BlockRef out,
                                   BlockRef image, ReactionScratch& scratch) const {
  SelfBlock(wire, k, out, scratch);
  const Complex gamma = ReflectionHorizontal(ground_, freqHz_, 1.0);
  MutualBlock(wire, wire, 2.0 * zM, k, 1.0, image, scratch);
  const int n = wire.Segments();
  MapOf(out, n) += gamma * MapOf(image, n);
}

// Both couplings from one set of tables; the image's at the grazing angle
// of the ray from the image of one centre to the other.
void PlaneGroundCoupling::FillPair(const HalfWire& test, const HalfWire& source, double dxM,
                                   double testZM, double sourceZM, double k, BlockRef out,
                                   ReactionScratch& scratch) const {
  const double rho = std::hypot(dxM, sourceZM - testZM);
  const double below = testZM + sourceZM;
  const double imageRho = std::hypot(dxM, below);
  const Complex gamma = ReflectionHorizontal(ground_, freqHz_, below / imageRho);
  MutualBlockWithImage(test, source, rho, imageRho, gamma, k, out, scratch);
}

}  // namespace yagi
