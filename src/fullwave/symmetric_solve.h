// Solution of the complex symmetric Galerkin system Z I = V by a blocked
// LDL^T factorisation without pivoting: half the work of an LU, and the
// trailing updates are Eigen's triangular matrix products. Moment-method
// matrices of wires are dominated by their diagonals, so the pivots stay
// large; each solution is checked by its residual, and a system that LDL^T
// does not solve to 1e-9 is solved again by Eigen's partial-pivoting LU.
// The work area is sized once per matrix size.
#pragma once

#include <Eigen/Dense>
#include <stop_token>

namespace yagi {

class SymmetricSolver {
 public:
  // Sizes the work area for n unknowns (allocates only when n changes).
  void Reserve(int n);
  // Solves z x = b (z complex symmetric, both triangles held). False when
  // neither factorisation gives finite currents, and, `stop` looked at
  // before each block column of the factorisation, false and Stopped() once
  // a stop is requested.
  bool Solve(const Eigen::MatrixXcd& z, const Eigen::VectorXcd& b, Eigen::VectorXcd& x,
             const std::stop_token& stop = {});
  // Whether the last Solve ended on its stop.
  bool Stopped() const { return stopped_; }
  // Whether the last Solve needed the pivoting LU.
  bool UsedPivoting() const { return usedPivoting_; }

 private:
  bool Factor(const std::stop_token& stop);
  int n_ = -1;
  Eigen::MatrixXcd ldl_;  // L below the diagonal, D on it
  // The factorisation's own copy, real and imaginary parts apart; one
  // block column's L21 D and the two right-hand factors of its update.
  Eigen::MatrixXd re_, im_;
  Eigen::MatrixXd wide_, rightRe_, rightIm_;
  Eigen::VectorXd factorRe_, factorIm_;  // D_p L(j, p) of one column j
  Eigen::VectorXcd residual_;
  Eigen::PartialPivLU<Eigen::MatrixXcd> lu_;
  bool usedPivoting_ = false;
  bool stopped_ = false;
};

}  // namespace yagi
