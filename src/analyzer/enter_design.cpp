#include "analyzer/enter_design.h"

#include <fstream>

#include "analyzer/dialog_services.h"
#include "console/number_format.h"
#include "design/file_channel.h"
#include "design/yagi_file.h"

namespace yagi {

namespace {

enum class Entry { Done, BadEntry };

// Reads one number of the keyboard path. A bad answer abandons the entry; an
// end of input keeps the value it had. `refusal` gives, for a value that does
// not fit the design or its record in the file, what is allowed; that answer
// is shown and the question asked again. An empty refusal accepts the value.
template <typename Refusal>
Entry AskNumber(Console& console, const std::string& prompt, float& value, Refusal refusal) {
  for (;;) {
    console.Prompt(prompt);
    float typed = value;
    if (console.ReadReal(typed) == ReadStatus::Bad) return Entry::BadEntry;
    const std::string allowed = refusal(typed);
    if (allowed.empty()) {
      value = typed;
      return Entry::Done;
    }
    console.Line(Indented(10, allowed));
  }
}

Entry AskCount(Console& console, const std::string& prompt, std::int32_t& count, int low, int high,
               const std::string& allowed) {
  float value = static_cast<float>(count);
  const auto fits = [low, high, &allowed](float v) {
    const auto n = IntegerPart(v);
    return n && *n >= low && *n <= high ? std::string() : allowed;
  };
  if (AskNumber(console, prompt, value, fits) == Entry::BadEntry) return Entry::BadEntry;
  count = *IntegerPart(value);
  return Entry::Done;
}

// A value written as asterisks could not be read back: the typed design
// would be lost, so the entry takes only what its record can hold.
std::string BandEdgeRefusal(float v) {
  if (v < 0.0F) return "A band edge cannot be negative.";
  // One text for both band edges, whose fields are alike.
  static_assert(Record(RecordKind::FreqLow).Width == Record(RecordKind::FreqHigh).Width &&
                Record(RecordKind::FreqLow).Decimals == Record(RecordKind::FreqHigh).Decimals);
  if (FitsRecord(RecordKind::FreqLow, v)) return "";
  return "The data file holds band edges below " + FirstTooLargeText(RecordKind::FreqLow) + " " +
         std::string(Record(RecordKind::FreqLow).Unit) + ".";
}
// "The data file holds diameters from -9.999 to 99.999 inches."
std::string RecordRangeRefusal(RecordKind kind, float v) {
  if (FitsRecord(kind, v)) return "";
  const RecordField& f = Record(kind);
  return "The data file holds " + std::string(f.What) + "s from " + SmallestValueText(kind) +
         " to " + LargestValueText(kind) + " " + std::string(f.Unit) + ".";
}
std::string SegDiaRefusal(float v) { return RecordRangeRefusal(RecordKind::SegDia, v); }
std::string SegLenRefusal(float v) { return RecordRangeRefusal(RecordKind::SegLen, v); }
std::string ElSpaceRefusal(float v) { return RecordRangeRefusal(RecordKind::ElSpace, v); }

// The design typed value by value in the order of the data file: label,
// element count, driven element, band edges, then for each element its
// segment count, each segment's diameter and length, and the spacing to the
// next element. Each value is written to the file as soon as it is accepted.
Entry TypeDesign(Console& console, YagiDesign& d, std::ostream& file) {
  console.Prompt(Indented(5, "Enter Identification Label for Yagi:  "));
  std::string label = d.Label;
  console.ReadName(label, kLabelLength);
  d.Label = FitLabel(label);
  WriteLabelRecord(file, d.Label);

  if (AskCount(console, Indented(5, "Number of Elements, XX =  "), d.Numel, 1, kAnalyzerCapacity,
               "The analyzer takes 1 to 50 elements.") == Entry::BadEntry) {
    return Entry::BadEntry;
  }
  WriteNumelRecord(file, d.Numel);

  if (AskCount(console, Indented(5, "Number for Driven Element, XX = "), d.Driven, 1, d.Numel,
               "The driven element is one of elements 1 to " + std::to_string(d.Numel) + ".") ==
      Entry::BadEntry) {
    return Entry::BadEntry;
  }
  WriteDrivenRecord(file, d.Driven);

  if (AskNumber(console, Indented(5, "Lowest Frequency in band, in XXX.XXX MHz =  "), d.FreqLow,
                BandEdgeRefusal) == Entry::BadEntry) {
    return Entry::BadEntry;
  }
  WriteFreqLowRecord(file, d.FreqLow);
  if (AskNumber(console, Indented(5, "Highest Frequency in band, in XXX.XXX MHz = "), d.FreqHigh,
                BandEdgeRefusal) == Entry::BadEntry) {
    return Entry::BadEntry;
  }
  WriteFreqHighRecord(file, d.FreqHigh);

  console.Line(Indented(5, ""));
  console.Line(Indented(15, "Use inches for measurements. "));
  console.Line(Indented(5, "NOTE: this program utilizes segments of tapered elements."));
  console.Line(Indented(5, "The first segment is measured from boom outwards."));
  console.Line(Indented(5, "If one segment is used, length would be 1/2 total length."));
  console.Line(Indented(1, ""));

  for (int k = 1; k <= d.Numel; ++k) {
    const std::string caption =
        Indented(5, "Element(" + FormatInt(k, 2) + ")") + std::string(8, ' ');
    if (AskCount(console, caption + "How many tapered segments, XX -- max.7 = ", d.MaxSeg(k), 0,
                 kMaxSegments, "An element has 0 to 7 tapered segments.") == Entry::BadEntry) {
      return Entry::BadEntry;
    }
    WriteElementHeaderRecord(file, k, d.MaxSeg(k));
    for (int j = 1; j <= d.MaxSeg(k); ++j) {
      const std::string jj = FormatInt(j, 1);
      if (AskNumber(console, Indented(8, "Diameter of segment(" + jj + "), X.XXX = "),
                    d.Seg(k, j).SegDia, SegDiaRefusal) == Entry::BadEntry) {
        return Entry::BadEntry;
      }
      WriteSegDiaRecord(file, d.Seg(k, j).SegDia);
      if (AskNumber(console, Indented(8, "Length of segment(" + jj + "), XXX.XXX = "),
                    d.Seg(k, j).SegLen, SegLenRefusal) == Entry::BadEntry) {
        return Entry::BadEntry;
      }
      WriteSegLenRecord(file, d.Seg(k, j).SegLen);
    }
    if (k < d.Numel) {
      const std::string prompt = Indented(8, "Spacing, Ele.(" + FormatInt(k, 2) + ") to Ele.(" +
                                                 FormatInt(k + 1, 2) + "), XXX.XXX = ");
      if (AskNumber(console, prompt, d.ElSpace(k), ElSpaceRefusal) == Entry::BadEntry) {
        return Entry::BadEntry;
      }
      WriteElSpaceRecord(file, k, d.ElSpace(k));
    }
  }
  return Entry::Done;
}

// The file a typed design goes to: created under the name the user gives;
// a name already in use is reused when the user agrees, another asked for
// otherwise. After a bad entry the name is not asked again.
void OpenNewDesignFile(Console& console, AnalyzerState& state, OutputFile& file, bool askName) {
  if (askName) {
    console.Prompt(Indented(10, "Enter new disk filename to save data:  "));
    console.ReadName(state.FileName, kAnalyzerFileNameLength);
  }
  CreateFileAskingReuse(console, 11, state.FileName, file);
}

void KeyboardPath(Console& console, AnalyzerState& state) {
  bool askName = true;
  for (;;) {
    OutputFile file;
    OpenNewDesignFile(console, state, file, askName);
    askName = false;
    if (TypeDesign(console, state.Design, file.stream()) == Entry::Done) return;
    console.Line(Indented(1, ""));
    console.Line(Indented(9, "Bad entry: sorry, start all over again!"));
    console.Beep();
    console.ClearScreen();
    // The file keeps the lines written so far until it is rewritten.
  }
}

// The design read from a file, checked beyond what the reader checks:
// negative band edges would give no band centre.
bool DiskPath(Console& console, AnalyzerState& state) {
  std::string name = state.FileName;
  std::ifstream in;
  for (;;) {
    console.Prompt(Indented(10, "Enter existing disk filename for yagi data:  "));
    console.ReadName(name, kAnalyzerFileNameLength);
    const std::string path = FileNameToOpen(name);
    if (IsRegularFile(path)) {
      in.open(path, std::ios::in | std::ios::binary);
      if (in) break;
    }
    console.Beep();
    console.Line(Indented(1, ""));
    console.Line(Indented(11, "File does not exist: Try another file name"));
    console.Line(Indented(1, ""));
  }
  YagiDesign loaded = state.Design;
  std::optional<DesignReadError> error = ReadDesign(in, loaded);
  if (!error && loaded.FreqLow < 0.0F) {
    error = DesignReadError{4, "a low band edge of 0 MHz or more"};
  }
  if (!error && loaded.FreqHigh < 0.0F) {
    error = DesignReadError{5, "a high band edge of 0 MHz or more"};
  }
  if (error) {
    console.Line(Indented(1, ""));
    const ReadErrorText text = DescribeReadErrorInParts(name, *error);
    console.Line(Indented(5, text.Place));
    console.Line(Indented(5, text.Expectation));
    console.Line(Indented(5, "The design in memory is unchanged."));
    console.Beep();
    console.ShortPause();
    return false;
  }
  state.Design = loaded;
  state.FileName = name;
  return true;
}

}  // namespace

bool EnterDesign(Console& console, AnalyzerState& state) {
  console.Prompt(Indented(10, "Enter data from Disk or Keyboard ([D]/K)? "));
  char answer = ' ';
  console.ReadChar(answer);
  if (answer == 'K' || answer == 'k') {
    KeyboardPath(console, state);
    return true;
  }
  return DiskPath(console, state);
}

}  // namespace yagi
