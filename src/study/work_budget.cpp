/*
 * Lends bytes of a fixed capacity under one mutex: Admit blocks until at least one work area fits,
 * counts what it lends and ties it to a WorkGrant, whose destructor gives it back through Return.
 * A grant points at its budget, so the budget must outlive it.
 */
#include "study/work_budget.h"

#include <algorithm>
#include <utility>

namespace yagi {

// The source is left without a budget, so the bytes go back once.
WorkGrant::WorkGrant(WorkGrant&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)),
      workers_(std::exchange(other.workers_, 0)),
      perWorker_(other.perWorker_),
      overBudget_(other.overBudget_) {}

WorkGrant& WorkGrant::operator=(WorkGrant&& other) noexcept {
  if (this != &other) {
    Release();
    budget_ = std::exchange(other.budget_, nullptr);
    workers_ = std::exchange(other.workers_, 0);
    perWorker_ = other.perWorker_;
    overBudget_ = other.overBudget_;
  }
  return *this;
}

WorkGrant::~WorkGrant() { Release(); }

void WorkGrant::Release() {
  if (budget_ != nullptr) budget_->Return(perWorker_ * static_cast<std::size_t>(workers_));
  budget_ = nullptr;
}

WorkGrant WorkBudget::Admit(std::size_t perWorker, int wanted, const std::stop_token& stop) {
  WorkGrant g;
  g.perWorker_ = perWorker;
  wanted = std::max(wanted, 1);
  if (perWorker == 0) {
    g.workers_ = wanted;
    return g;
  }
  if (perWorker > capacity_) {
    g.overBudget_ = true;
    return g;
  }
  std::unique_lock lock(mutex_);
  if (!returned_.wait(lock, stop, [&] { return capacity_ - admitted_ >= perWorker; })) return g;
  // The wait ensures fit is at least 1. Capacity 100, 30 lent, areas of 20, 5 wanted: 70 / 20
  // gives 3 workers and 90 lent.
  const std::size_t fit = (capacity_ - admitted_) / perWorker;
  g.workers_ = static_cast<int>(std::min<std::size_t>(fit, static_cast<std::size_t>(wanted)));
  admitted_ += perWorker * static_cast<std::size_t>(g.workers_);
  peak_ = std::max(peak_, admitted_);
  ++grants_;
  g.budget_ = this;
  return g;
}

void WorkBudget::Return(std::size_t bytes) {
  {
    const std::lock_guard lock(mutex_);
    admitted_ -= bytes;
    --grants_;
  }
  // Wakes every waiter, since each may need a different size.
  returned_.notify_all();
}

std::size_t WorkBudget::AdmittedBytes() const {
  const std::lock_guard lock(mutex_);
  return admitted_;
}

std::size_t WorkBudget::PeakBytes() const {
  const std::lock_guard lock(mutex_);
  return peak_;
}

int WorkBudget::Grants() const {
  const std::lock_guard lock(mutex_);
  return grants_;
}

}  // namespace yagi
