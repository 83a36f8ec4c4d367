// The optimizer's whole dialog driven from arbitrary typed input (see
// dialog_target.h for what is checked).
#include "dialog_target.h"
#include "optimizer/optimizer_dialog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return yagi::fuzz::RunDialog(data, size, yagi::RunOptimizer, "fuzz_optimizer");
}
