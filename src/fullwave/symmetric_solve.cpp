#include "fullwave/symmetric_solve.h"

#include <algorithm>
#include <cmath>

namespace yagi {

namespace {

// Columns per block: the trailing update of each block is one product.
constexpr int kBlock = 32;
// Largest residual |z x - b| accepted from LDL^T, against |b| = 1 V.
constexpr double kResidualLimit = 1e-9;

bool Finite(const Eigen::VectorXcd& v) { return v.allFinite(); }

}  // namespace

void SymmetricSolver::Reserve(int n) {
  if (n == n_) return;
  n_ = n;
  ldl_.resize(n, n);
  re_.resize(n, n);
  im_.resize(n, n);
  wide_.resize(n, 2 * kBlock);
  rightRe_.resize(n, 2 * kBlock);
  rightIm_.resize(n, 2 * kBlock);
  factorRe_.resize(kBlock);
  factorIm_.resize(kBlock);
  residual_.resize(n);
}

// The factorisation runs on the real and imaginary parts held apart: the
// trailing update of a block column, L22 -= (L21 D) L21^T, is then two
// real products of inner dimension 2b,
//   Re L22 -= [Re W, Im W] [Re L21, -Im L21]^T,
//   Im L22 -= [Re W, Im W] [Im L21,  Re L21]^T,   W = L21 D,
// the same sums as the complex product, and the real matrix kernels keep
// more of the processor busy than the complex one (about twice as fast
// here on the 351 unknowns of the 50-element example).
bool SymmetricSolver::Factor(const std::stop_token& stop) {
  const int n = n_;
  Eigen::MatrixXd& re = re_;
  Eigen::MatrixXd& im = im_;
  for (int k = 0; k < n; k += kBlock) {
    if (stop.stop_requested()) {
      stopped_ = true;
      return false;
    }
    const int b = std::min(kBlock, n - k);
    // The block column, left-looking within the block: column j less the
    // columns p < j of this block, times their pivots.
    for (int j = k; j < k + b; ++j) {
      const int len = n - j;
      // f_p = D_p L(j, p); column j less sum over p of f_p L(:, p), as four
      // real matrix-vector products.
      const int done = j - k;
      for (int p = k; p < j; ++p) {
        const std::complex<double> f =
            std::complex<double>(re(p, p), im(p, p)) * std::complex<double>(re(j, p), im(j, p));
        factorRe_(p - k) = f.real();
        factorIm_(p - k) = f.imag();
      }
      if (done > 0) {
        const auto lr = re.block(j, k, len, done);
        const auto li = im.block(j, k, len, done);
        const auto fr = factorRe_.head(done);
        const auto fi = factorIm_.head(done);
        re.col(j).tail(len).noalias() -= lr * fr;
        re.col(j).tail(len).noalias() += li * fi;
        im.col(j).tail(len).noalias() -= lr * fi;
        im.col(j).tail(len).noalias() -= li * fr;
      }
      const std::complex<double> d(re(j, j), im(j, j));
      if (!(std::abs(d) > 0.0) || !std::isfinite(d.real()) || !std::isfinite(d.imag()))
        return false;
      const std::complex<double> inv = 1.0 / d;
      for (int i = j + 1; i < n; ++i) {
        const std::complex<double> l = std::complex<double>(re(i, j), im(i, j)) * inv;
        re(i, j) = l.real();
        im(i, j) = l.imag();
      }
    }
    // The rest of the lower triangle less L21 D L21^T.
    const int r = n - k - b;
    if (r > 0) {
      for (int p = 0; p < b; ++p) {
        const double dr = re(k + p, k + p);
        const double di = im(k + p, k + p);
        const auto lr = re.block(k + b, k + p, r, 1);
        const auto li = im.block(k + b, k + p, r, 1);
        wide_.block(0, p, r, 1) = dr * lr - di * li;
        wide_.block(0, b + p, r, 1) = di * lr + dr * li;
        rightRe_.block(0, p, r, 1) = lr;
        rightRe_.block(0, b + p, r, 1) = -li;
        rightIm_.block(0, p, r, 1) = li;
        rightIm_.block(0, b + p, r, 1) = lr;
      }
      const auto w = wide_.topLeftCorner(r, 2 * b);
      re.block(k + b, k + b, r, r).triangularView<Eigen::Lower>() -=
          w * rightRe_.topLeftCorner(r, 2 * b).transpose();
      im.block(k + b, k + b, r, r).triangularView<Eigen::Lower>() -=
          w * rightIm_.topLeftCorner(r, 2 * b).transpose();
    }
  }
  // L and D together again, for the two triangular solutions.
  for (int j = 0; j < n; ++j) {
    for (int i = j; i < n; ++i) ldl_(i, j) = std::complex<double>(re(i, j), im(i, j));
  }
  return true;
}

bool SymmetricSolver::Solve(const Eigen::MatrixXcd& z, const Eigen::VectorXcd& b,
                            Eigen::VectorXcd& x, const std::stop_token& stop) {
  Reserve(static_cast<int>(z.rows()));
  usedPivoting_ = false;
  stopped_ = false;
  re_.triangularView<Eigen::Lower>() = z.real();
  im_.triangularView<Eigen::Lower>() = z.imag();
  const bool factored = Factor(stop);
  if (stopped_) return false;
  if (factored) {
    x = b;
    ldl_.triangularView<Eigen::UnitLower>().solveInPlace(x);
    x.array() /= ldl_.diagonal().array();
    ldl_.triangularView<Eigen::UnitLower>().transpose().solveInPlace(x);
    if (Finite(x)) {
      residual_.noalias() = z * x;
      residual_ -= b;
      if (residual_.lpNorm<Eigen::Infinity>() <= kResidualLimit * b.lpNorm<Eigen::Infinity>()) {
        return true;
      }
    }
  }
  usedPivoting_ = true;
  lu_.compute(z);
  x.noalias() = lu_.solve(b);
  return Finite(x);
}

}  // namespace yagi
