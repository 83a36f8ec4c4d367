// What a ground does to the full-wave model, behind one interface: the
// image terms it adds to the impedance matrix (the coupling of every wire
// to the images of the others and of itself), and the wave it reflects
// into the far field. Free space, the perfect ground and the real ground
// (reflection-coefficient approximation, see ground.h) are its
// implementations; a further ground model is a further implementation, and
// the fill and the pattern, which see only this interface, stay as they are.
//
// Heights: the wires' z counts from the ground plane at z = 0; the layout's
// z is lifted by HeightM() (the boom's height over the ground, 0 in free
// space).
#pragma once

#include <complex>
#include <memory>
#include <optional>

#include "fullwave/ground.h"
#include "fullwave/pws_reaction.h"

namespace yagi {

// The reflected plane wave at grazing angle psi (sinPsi = sin psi >= 0):
// of the electric field for horizontal polarisation, of the magnetic field
// for vertical (Fresnel's convention, ground.h).
struct GroundReflection {
  std::complex<double> Horizontal;
  std::complex<double> Vertical;
};

class GroundCoupling {
 public:
  virtual ~GroundCoupling() = default;

  // Whether there is a ground: a reflected wave, image terms, and the
  // figures over ground (RadiationTables::OverGround) in the tables.
  virtual bool Reflects() const = 0;
  // The height of the layout's z = 0 over the ground plane, metres.
  virtual double HeightM() const = 0;
  // The plane wave's reflection at sinPsi; never asked in free space.
  virtual GroundReflection Reflection(double sinPsi) const = 0;

  // The block of wire `wire` with itself at height zM, k the wavenumber:
  // the self reaction and the reaction with its own image. `image` is the
  // caller's scratch, at least the wire's segments square.
  virtual void FillSelf(const HalfWire& wire, double zM, double k, BlockRef out, BlockRef image,
                        ReactionScratch& scratch) const = 0;
  // The block of two different wires dxM apart along the boom at heights
  // testZM and sourceZM: their direct reaction and that of the source's
  // image.
  virtual void FillPair(const HalfWire& test, const HalfWire& source, double dxM, double testZM,
                        double sourceZM, double k, BlockRef out,
                        ReactionScratch& scratch) const = 0;
};

// Free space: no image, no reflection.
class FreeSpaceCoupling final : public GroundCoupling {
 public:
  bool Reflects() const override { return false; }
  double HeightM() const override { return 0.0; }
  GroundReflection Reflection(double) const override { return {0.0, 0.0}; }
  void FillSelf(const HalfWire& wire, double zM, double k, BlockRef out, BlockRef image,
                ReactionScratch& scratch) const override;
  void FillPair(const HalfWire& test, const HalfWire& source, double dxM, double testZM,
                double sourceZM, double k, BlockRef out, ReactionScratch& scratch) const override;
};

// A plane ground whose images are the wires' mirror images scaled by the
// reflection coefficient of horizontal polarisation (the wires' fields are
// parallel to the ground) at the angle of the ray between the elements'
// centres (fullwave_model.cpp): exact image theory over perfect ground
// (-1), the reflection-coefficient approximation over real ground.
class PlaneGroundCoupling final : public GroundCoupling {
 public:
  PlaneGroundCoupling(const GroundPlane& g, double freqHz) : ground_(g), freqHz_(freqHz) {}
  bool Reflects() const override { return true; }
  double HeightM() const override { return ground_.HeightM; }
  GroundReflection Reflection(double sinPsi) const override;
  void FillSelf(const HalfWire& wire, double zM, double k, BlockRef out, BlockRef image,
                ReactionScratch& scratch) const override;
  void FillPair(const HalfWire& test, const HalfWire& source, double dxM, double testZM,
                double sourceZM, double k, BlockRef out, ReactionScratch& scratch) const override;

 private:
  GroundPlane ground_;
  double freqHz_;
};

}  // namespace yagi
