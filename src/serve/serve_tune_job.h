// A tuning run of the served session, in the background: its progress, its
// stop and what it ended with.
#pragma once

#include <atomic>
#include <nlohmann/json.hpp>
#include <stop_token>
#include <string>
#include <thread>

#include "autotune/tuner.h"
#include "serve/serve_session.h"

namespace yagi {

struct ServeSession::TuneJob {
  TuneProgress Progress;
  // Cancel and the session's stop: the run ends within a block of the
  // model's matrix.
  std::stop_source Stop;
  std::atomic<bool> Finished{false};
  // Set before the run starts.
  nlohmann::ordered_json StartedFrom;
  long MostEvaluations = 0;  // until the tuner knows its own count
  // Set by the run before Finished, read only after it.
  bool Cancelled = false;
  int Status = 0;
  std::string Error;
  nlohmann::ordered_json Report;
  nlohmann::ordered_json Match;  // the network's parts, null without one
  nlohmann::ordered_json Tuned;
  std::thread Run;
};

}  // namespace yagi
