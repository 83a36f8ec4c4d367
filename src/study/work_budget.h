// The memory lent to heavy work in one process: every study that runs the
// full-wave model asks for its workers' work areas here before it makes a
// model, so that however many requests come at once and whatever options
// they give, the models' work areas together never exceed the budget. A
// study admitted with fewer workers than it asked for runs on those; one
// that finds the budget full waits (a stop ends the wait); one whose single
// work area is larger than the whole budget is refused. The budget is an
// object, owned by whoever runs the studies of a process (the program's
// state) and handed to each request, not a global: a test makes its own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stop_token>

namespace yagi {

// The models' work areas of one process together, at most: the full-wave
// model's largest (kMaxFullWaveUnknowns, FullWaveWorkBytes) is 1 GB, so
// one such analysis runs at a time, and any number of smaller ones beside.
inline constexpr std::size_t kDefaultWorkBudgetBytes = std::size_t{2} << 30;

class WorkBudget;

// Workers admitted, each lent `PerWorker` bytes, until the grant goes.
class WorkGrant {
 public:
  WorkGrant() = default;
  WorkGrant(WorkGrant&& other) noexcept;
  WorkGrant& operator=(WorkGrant&& other) noexcept;
  WorkGrant(const WorkGrant&) = delete;
  WorkGrant& operator=(const WorkGrant&) = delete;
  ~WorkGrant();

  // 0 when nothing was admitted: the stop came first, or OverBudget.
  int Workers() const { return workers_; }
  std::size_t PerWorker() const { return perWorker_; }
  // One worker's work area alone is larger than the whole budget.
  bool OverBudget() const { return overBudget_; }

 private:
  friend class WorkBudget;
  void Release();
  WorkBudget* budget_ = nullptr;
  int workers_ = 0;
  std::size_t perWorker_ = 0;
  bool overBudget_ = false;
};

class WorkBudget {
 public:
  explicit WorkBudget(std::size_t bytes = kDefaultWorkBudgetBytes) : capacity_(bytes) {}
  WorkBudget(const WorkBudget&) = delete;
  WorkBudget& operator=(const WorkBudget&) = delete;

  // Up to `wanted` workers (at least 1) of `perWorker` bytes each: as many
  // as fit now, waiting until one does. Work areas of 0 bytes (a model that
  // allocates nothing of size) are admitted at once, `wanted` of them.
  WorkGrant Admit(std::size_t perWorker, int wanted, const std::stop_token& stop);

  std::size_t Capacity() const { return capacity_; }
  // Lent now, and the most ever lent at once.
  std::size_t AdmittedBytes() const;
  std::size_t PeakBytes() const;
  // Grants of a non-zero size held now.
  int Grants() const;

 private:
  friend class WorkGrant;
  void Return(std::size_t bytes);

  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable_any returned_;
  std::size_t admitted_ = 0;
  std::size_t peak_ = 0;
  int grants_ = 0;
};

}  // namespace yagi
