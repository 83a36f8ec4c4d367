// Menu choice 4: the report. A heading with the element table, the elements
// normalized to wavelength and the gamma settings, then the results of a
// frequency sweep, on the screen or paged on the printer, optionally with
// every point's field pattern stored in a pattern file.
#include "analyzer/sweep_table.h"

#include <cmath>

#include "analyzer/analysis_pass.h"
#include "analyzer/dialog_services.h"
#include "analyzer/show_results.h"
#include "analyzer/sweep_points.h"
#include "console/printer.h"
#include "console/printer_lock.h"
#include "design/file_channel.h"
#include "hallen/analysis.h"
#include "hallen/equiv_elements.h"
#include "hallen/model_constants.h"
#include "numbers/number_format.h"
#include "results/refusal_text.h"

namespace yagi {

namespace {

bool IsYes(char c) { return c == 'Y' || c == 'y'; }

// Where the heading goes: wholly to the printer, each record counted, or
// wholly to the screen.
class HeadingOut {
 public:
  HeadingOut(ControlWriter& sink, int* lineCount) : sink_(sink), lineCount_(lineCount) {}
  void Counted(const std::string& record) {
    sink_.Record(record);
    if (lineCount_ != nullptr) CountLine(*lineCount_, sink_);
  }
  // The empty line some records end with: not counted on its own.
  void EmptyLine() { sink_.Record(Indented(1, "")); }

 private:
  ControlWriter& sink_;
  int* lineCount_;
};

void WriteHeading(HeadingOut& out, const AnalyzerState& state, float boomFeet, float normWaveLen) {
  const YagiDesign& d = state.Design;
  out.Counted(Indented(5, d.Label));
  out.Counted(Indented(5, "Nr. Elem.= " + FormatInt(d.Numel, 2) +
                              "   Freq.= " + FormatReal(state.PresentFreq, 7, 3) + " MHz   " +
                              FormatReal(boomFeet, 6, 1) + " Ft. Boom"));
  out.Counted(Indented(5, "Ele. length is tapered segment on 1 side of boom."));
  out.EmptyLine();
  for (int k = 1; k <= d.Numel; ++k) {
    std::string dia = Indented(5, "Ele.(" + FormatInt(k, 2) + ") Dia.");
    std::string len = Indented(5, "Length      ");
    for (int j = 1; j <= kMaxSegments; ++j) {
      // All seven slots, also those beyond the element's segment count.
      dia += ' ';
      dia += FormatReal(d.Seg(k, j).SegDia, 7, 3);
      len += j == 1 ? "  " : " ";
      len += FormatReal(d.Seg(k, j).SegLen, 7, 3);
    }
    out.Counted(dia);
    out.Counted(len);
    if (k < d.Numel) {
      out.Counted(Indented(15, "Element Spacing(" + FormatInt(k, 2) + ") to (" +
                                   FormatInt(k + 1, 2) + ") = " + FormatReal(d.ElSpace(k), 8, 3)));
    }
  }
  out.Counted(Indented(2, ""));
  out.Counted(Indented(15, "Yagi Full-Size Parameters Normalized to Wavelength"));
  float stdDia = 0.0F;
  std::array<float, kAnalyzerCapacity> equivLen{};
  EquivElements(d, state.PresentFreq, stdDia, equivLen);
  for (int k = 1; k <= d.Numel; ++k) {
    out.Counted(Indented(
        5, "Element(" + FormatInt(k, 2) + ") = " +
               FormatReal(2.0F * equivLen[static_cast<std::size_t>(k - 1)] / normWaveLen, 6, 5)));
    if (k < d.Numel) {
      out.Counted(Indented(8, "Element Spacing(" + FormatInt(k, 2) + ") to (" +
                                  FormatInt(k + 1, 2) +
                                  ") = " + FormatReal(d.ElSpace(k) / normWaveLen, 6, 5)));
    }
  }
  out.Counted(Indented(5, "Standard Diameter =  " + FormatReal(stdDia / normWaveLen, 8, 6)));
  out.Counted(Indented(2, ""));
  const GammaMatch& g = state.Gamma;
  out.Counted(Indented(5, "Gamma length, inches: " + FormatReal(g.GammaLen, 7, 3) +
                              "  Gamma diameter, inches: " + FormatReal(g.RodDia, 7, 3)));
  out.Counted(
      Indented(5, "Gamma Spacing, inches center-to-center: " + FormatReal(g.RodSpace, 7, 3)));
  out.Counted(Indented(5, "Gamma Capacity, pF: " + FormatReal(g.GammaCap, 7, 2)));
  out.EmptyLine();
}

// Creates the pattern file under the name the user gives.
void OpenPatternFile(Console& console, OutputFile& file) {
  std::string name;
  console.Prompt(Indented(5, "Filename in which to save 2 deg. pattern:  "));
  console.ReadName(name, kAnalyzerFileNameLength);
  CreateFileAskingReuse(console, 6, name, file);
}

// The printer channel and the pattern file of one report. A file that stops
// taking lines is told once on the screen, with the system's reason, and
// let go: the report goes on without it, the printer's lines on the screen.
// Whatever way the report is left, the printer gets its closing page break,
// both files are closed with what was written, and a failure of the last
// lines or of the close is told too.
class ReportChannels {
 public:
  explicit ReportChannels(Console& console) : console_(console) {}
  ReportChannels(const ReportChannels&) = delete;
  ReportChannels& operator=(const ReportChannels&) = delete;
  ~ReportChannels() { Finish(); }

  // False when the printer has failed: it is closed, and what would have
  // gone to it goes to the screen. Its open line is written too, so that the
  // fault of a point's last line is known with that point.
  bool PrinterWorks() {
    if (!PrinterFile.isOpen()) return false;
    if (!PrinterFile.file().Flush()) return true;
    const FileFault fault = *PrinterFile.fault();
    PrinterFile.Close();
    Tell(fault, "; the report goes on on the screen.");
    return false;
  }
  // False when the pattern file has failed: it is closed and stores no more.
  bool PatternFileWorks() {
    if (!PatternFile.isOpen()) return false;
    if (PatternFile.good()) return true;
    const FileFault fault = *PatternFile.fault();
    PatternFile.Close();
    Tell(fault, "; no more patterns are stored.");
    return false;
  }
  // The printer's closing page break, and both files closed; a fault of
  // their last lines or of the close is told. Once: later calls do nothing.
  void Finish() {
    if (PrinterFile.isOpen()) {
      PrinterFile.writer().Record("1");
      if (auto fault = PrinterFile.Close()) Tell(*fault, ".");
    }
    if (PatternFile.isOpen()) {
      if (auto fault = PatternFile.Close()) Tell(*fault, ".");
    }
  }

  Printer PrinterFile;
  OutputFile PatternFile;

 private:
  void Tell(const FileFault& fault, const std::string& outcome) {
    console_.Line(Indented(5, "Could not write " + fault.Name + ": " + fault.Why + outcome));
  }

  Console& console_;
};

}  // namespace

void SweepTable(Console& console, AnalyzerState& state) {
  console.Line(Indented(1, ""));
  console.Line(Indented(5, "NOTE: if you want VSWR in the table, you will have to first design"));
  console.Line(Indented(11, "the Gamma section [function (5)] from Main Menu"));
  console.Line(Indented(1, ""));
  state.LineCount = 1;
  if (!state.designPresent()) {
    NoDesignPath(console);
    return;
  }
  console.Prompt(Indented(5, "Return to Main Menu ([N]/Y)? "));
  char back = ' ';
  console.ReadChar(back);
  if (IsYes(back)) return;

  const YagiDesign& d = state.Design;
  float spacingSum = 0.0F;
  for (int k = 1; k < d.Numel; ++k) spacingSum += d.ElSpace(k);
  const float boomFeet = spacingSum / 12.0F;
  state.PresentFreq = std::sqrt(d.FreqLow * d.FreqHigh);
  // The normalized block is taken at the band centre throughout, the
  // frequency its heading shows.
  const float normWaveLen = kWaveLenInchMhz / state.PresentFreq;
  // A design the model refuses whatever the frequency gets no heading.
  std::optional<Refusal> refusal = CheckModelInput(d, state.PresentFreq);
  if (!refusal) refusal = CheckLayout(d);
  if (refusal) {
    console.Line(RefusalRecord(*refusal));
    console.ShortPause();
    return;
  }

  ReportChannels channels(console);
  console.Prompt(Indented(5, "Store pattern to disk in 2 deg. steps ([N]/Y)?"));
  console.ReadChar(state.StorePattern);
  if (IsYes(state.StorePattern)) OpenPatternFile(console, channels.PatternFile);
  console.Prompt(Indented(5, "Do you want output on screen or printer ([S]/P)?  "));
  console.ReadChar(state.OutputChoice);
  const bool toPrinter = state.OutputChoice == 'P' || state.OutputChoice == 'p';
  if (toPrinter) {
    if (auto fault = channels.PrinterFile.Open()) {
      console.Line(Indented(5, "Cannot open the printer file " + fault->Name + ": " + fault->Why +
                                   "; the report goes to the screen."));
      state.OutputChoice = 'S';
    } else {
      // The whole report, heading to closing page break, is printed in one
      // piece: another analyzer's report waits or is waited for.
      TakePrinter(console, channels.PrinterFile);
    }
  }
  ControlWriter* printer = channels.PrinterFile.isOpen() ? &channels.PrinterFile.writer() : nullptr;

  if (printer != nullptr) {
    HeadingOut heading(*printer, &state.LineCount);
    WriteHeading(heading, state, boomFeet, normWaveLen);
    if (!channels.PrinterWorks()) printer = nullptr;
  }
  if (printer == nullptr) {
    HeadingOut heading(console.screen(), nullptr);
    WriteHeading(heading, state, boomFeet, normWaveLen);
  }

  float sweep[3] = {0.0F, 0.0F, 0.0F};
  std::optional<int> points;
  for (;;) {
    console.Line(Indented(1, ""));
    console.Prompt(Indented(5, "Enter Start Freq., Stop Freq., and Freq. Step (MHz):  "));
    if (console.ReadReals(sweep) == ReadStatus::Bad) {
      BadNumberPath(console);
      return;
    }
    points = SweepPointCount(sweep[0], sweep[1], sweep[2]);
    if (points) break;
    console.Line(Indented(11, "Try another set of numbers!"));
  }
  console.Line(Indented(1, ""));
  console.Line(Indented(10, "Please be patient... "));
  console.Line(Indented(1, ""));
  console.ShortPause();
  console.ClearScreen();
  console.Line(Indented(5, "Antenna: " + ShownName(state.FileName)));
  console.Line(Indented(1, ""));

  ResultsRouting routing{printer, &state.LineCount,
                         channels.PatternFile.isOpen() ? &channels.PatternFile.stream() : nullptr};
  for (int p = 1; p <= *points; ++p) {
    // Between two points every file holds whole points: an interruption
    // leaves here.
    console.CheckInterrupted();
    state.PresentFreq = SweepPoint(sweep[0], sweep[2], p);
    if (!AnalysisPass(console, state)) return;
    // Kept for the screen, should the printer fail on this point's lines.
    const RadiationTables analysed = state.Radiation;
    state.Vswr = ShowResults(console.screen(), routing, d.Label, state.PresentFreq, state.Gamma,
                             state.Radiation);
    if (routing.PatternFile != nullptr && !channels.PatternFileWorks()) {
      routing.PatternFile = nullptr;
    }
    if (routing.Printer != nullptr && !channels.PrinterWorks()) {
      routing.Printer = nullptr;
      state.Radiation = analysed;
      state.Vswr = ShowResults(console.screen(), ResultsRouting{}, d.Label, state.PresentFreq,
                               state.Gamma, state.Radiation);
    }
  }
  channels.Finish();
  console.Line(Indented(2, ""));
  console.Line(Indented(1, ""));
  console.Line(Indented(1, ""));
  console.Raw("     Hit [Enter] to Continue");
  console.ReadLine();
}

}  // namespace yagi
