#include "optimizer/design_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "console/records.h"
#include "design/yagi_file.h"
#include "induced_emf/trial_model.h"

namespace yagi {

namespace {

std::string NotSaved(const std::string& name, const std::string& why) {
  return Indented(1,
                  "Could not save " + name + ": " + why + "; any file of that name is unchanged.");
}

}  // namespace

std::optional<std::string> LoadDesignFile(std::string_view fileName, OptimizerDesign& design) {
  const std::string name = FileNameToOpen(fileName);
  if (name.empty()) return Indented(1, "No file name was given.");
  // A named pipe or a device is refused without waiting on it.
  InputFile in;
  if (auto fault = in.Open(name)) {
    if (fault->Errno == ENOENT) return Indented(1, "There is no file named " + name + ".");
    if (fault->Errno == 0 || !IsRegularFile(name)) {
      return Indented(1, name + " is not a yagi data file.");
    }
    return Indented(1, "Cannot open " + name + ": " + fault->Why + ".");
  }

  // Read into a fresh design: a file that fails halfway leaves the old one,
  // and slots the new design does not use are zero.
  OptimizerDesign fresh;
  if (auto error = ReadDesign(in.stream(), fresh, /*checkDriven=*/true)) {
    return Indented(1, DescribeReadError(name, *error) + ".");
  }
  design = fresh;
  return std::nullopt;
}

OptimizerDesign SavedForm(const OptimizerDesign& design, float freqLow, float freqHigh) {
  OptimizerDesign saved = design;
  saved.FreqLow = freqLow;
  saved.FreqHigh = freqHigh;
  return saved;
}

std::optional<std::string> ValueThatDoesNotFit(const OptimizerDesign& d) {
  using enum RecordKind;
  if (!FitsRecord(FreqLow, d.FreqLow)) return RecordName(FreqLow);
  if (!FitsRecord(FreqHigh, d.FreqHigh)) return RecordName(FreqHigh);
  for (int k = 1; k <= d.Numel; ++k) {
    for (int j = 1; j <= d.MaxSeg(k); ++j) {
      if (!FitsRecord(SegDia, d.Seg(k, j).SegDia)) return RecordName(SegDia, k, j);
      if (!FitsRecord(SegLen, d.Seg(k, j).SegLen)) return RecordName(SegLen, k, j);
    }
    if (k < d.Numel && !FitsRecord(ElSpace, d.ElSpace(k))) return RecordName(ElSpace, k);
  }
  return std::nullopt;
}

namespace {

std::filesystem::path SaveTarget(const std::string& name) {
  namespace fs = std::filesystem;
  fs::path target(name);
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    const fs::path real = fs::canonical(target, ec);
    if (!ec) target = real;
  }
  return target;
}

}  // namespace

std::optional<std::string> SaveTargetRefusal(std::string_view fileName) {
  const std::string name = FileNameToOpen(fileName);
  const std::filesystem::path target = SaveTarget(name);
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return std::nullopt;
  if (!S_ISREG(st.st_mode)) return NotSaved(name, "that name is not a plain file");
  // The rename needs only the folder's permission, so the file's own is
  // asked here. A file without any write bit is kept even from root, whom
  // access() lets write anything: it was protected on purpose.
  if (::access(target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0) {
    return NotSaved(name, "that file is write-protected");
  }
  return std::nullopt;
}

std::optional<std::string> SaveDesignFile(std::string_view fileName, const OptimizerDesign& design,
                                          float freqLow, float freqHigh) {
  namespace fs = std::filesystem;
  const std::string name = FileNameToOpen(fileName);
  if (name.empty()) return Indented(1, "Nothing was saved: no file name was given.");

  const OptimizerDesign saved = SavedForm(design, freqLow, freqHigh);
  if (auto what = ValueThatDoesNotFit(saved)) {
    return NotSaved(name, *what + " does not fit its field in the data file");
  }
  std::ostringstream text;
  WriteDesign(text, saved);

  // Saving over a link replaces the file it points to, and keeps the link.
  if (auto refusal = SaveTargetRefusal(fileName)) return refusal;
  if (auto fault = ReplaceFileAtomically(name, text.str(), ReplaceOptions{Links::Follow})) {
    return NotSaved(name, fault->Why);
  }
  return std::nullopt;
}

}  // namespace yagi
