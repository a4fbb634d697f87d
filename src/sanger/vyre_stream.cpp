/*
 * Moves a sample between its in-memory state and the record RVyreData, and between that record and
 * a stream or file. Loading goes from LoadFromFile through ReadFromStream to TakeVyreData; the
 * record is a local that reaches the sample only after parsing succeeded. Saving runs the other
 * way: ToVyreData fills a record, WriteToStream encodes it and SaveToFile puts the bytes on disk.
 * Bases are numbered from 1 to FNoOfBases, and the good range lives in the cells' Trimmed marks,
 * which are repaired during the takeover.
 */
#include "sanger/vyre_stream.h"

#include "kestro/assertion.h"
#include "kestro/file_error.h"
#include "kestro/whole_file.h"
#include "sanger/cell_trace_ops.h"

namespace {

// The first cell not trimmed (half the bases when all are), without the getter's check.
int FirstGoodCell(std::span<const RCell5> cells, int n) {
  // Element 0 is no base, so the span must hold n + 1 cells.
  for (int i = 1; i <= n; ++i)
    if (!cells[i].Trimmed) return i;
  return n / 2;
}

int LastGoodCell(std::span<const RCell5> cells, int n) {
  for (int i = n; i >= 1; --i)
    if (!cells[i].Trimmed) return i;
  // With every cell trimmed the result is -1, so a loop from first to last does not run.
  return -1;
}

// A comment this program wrote is already a one-line header; only other texts go
// through the header rules, which would turn the empty header "> " into ">".
bool IsOneLineHeader(std::string_view text) {
  if (text.empty() || text[0] != '>') return false;
  // The cast matters: where char is signed, UTF-8 bytes above 127 would be negative and pass for
  // control characters. Tabs are allowed.
  for (char c : text)
    if (static_cast<unsigned char>(c) < ' ' && c != '\t') return false;
  return true;
}

}  // namespace

RVyreData TVyreStream::ToVyreData() const {
  RVyreData d;
  d.FileName = StoredFileName.empty() ? FileName() : StoredFileName;
  d.Comment = Comment();
  d.OrigLength = OrigLength;
  d.Reversed = Reversed();
  d.IsReference = IsReference;
  d.IsPart = IsPart;
  d.ParentType = ParentType();
  d.EngTrim1 = EngTrim1;
  d.EngTrim2 = EngTrim2;
  d.QVExist = QVExist();
  // A sample without cells stores 0 for both ends of the range.
  d.GoodQVStart = CellsMX.empty() ? 0 : FirstGoodCell(CellsMX, FNoOfBases);
  d.LastGoodBase = CellsMX.empty() ? 0 : LastGoodCell(CellsMX, FNoOfBases);
  d.Cells = CellsMX;
  d.Trace = Chroma.Records();
  d.ContigClass = ContigClass;
  d.Assembled = Assembled;
  d.AsmOffset = AsmOffset;
  d.IsContig = IsContig;
  d.VectorShow = VectorShow;
  d.VectorColor = VectorColor;
  d.ShowLowQvBases = ShowLowQvBases;
  d.RainbowBkg = RainbowBkg;
  d.ShowMismatches = ShowMismatches;
  d.RainbowTextClr = RainbowTextClr;
  d.BaseColorC = BaseColorC, d.BaseColorG = BaseColorG, d.BaseColorA = BaseColorA;
  d.BaseColorT = BaseColorT, d.BaseColorN = BaseColorN, d.BaseColorGap = BaseColorGap;
  d.ColorEErrorB = ColorEErrorB;
  d.ColorSolvedBkg = ColorSolvedBkg();
  d.ColorSelectedB = ColorSelectedB;
  d.ColorBookmarkB = ColorBookmarkB;
  d.ColorBookmarkT = ColorBookmarkT;
  d.ColorBkg = ColorBkg();
  d.FontColor = FontColor;
  return d;
}

void TVyreStream::TakeVyreData(RVyreData&& d) {
  StoredFileName = std::move(d.FileName);
  if (IsOneLineHeader(d.Comment))
    FComment = std::move(d.Comment);
  else
    SetComment(d.Comment);
  OrigLength = d.OrigLength;
  SetReversed(d.Reversed);
  IsReference = d.IsReference;
  IsPart = d.IsPart;
  SetParentType(d.ParentType);
  EngTrim1 = d.EngTrim1;
  EngTrim2 = d.EngTrim2;
  SetQVExist(d.QVExist);
  // The count is read from the record before its cells are moved out.
  setNoBases(d.NoOfBases());
  CellsMX = std::move(d.Cells);
  // Needs FNoOfBases and CellsMX in place, since it indexes the cells up to that count. From the
  // record it uses only the version and the stored range, which the move left intact.
  TakeGoodRange(d);
  SetNoOfSamples(d.NoOfSamples());
  if (!d.Trace.empty()) Chroma = AChromaMX::FromRecords(d.Trace);
  // Has to follow both the cells and Chroma, because it compares the links of one with the other.
  if (const int cleared = ClearLinksOutside(CellsMX, Chroma))
    RamLog().AddVerb("Damaged sample file: " + std::to_string(cleared) +
                     " links between bases and trace positions pointed outside the sample and were cleared");
  ContigClass = d.ContigClass;
  Assembled = d.Assembled;
  AsmOffset = d.AsmOffset;
  IsContig = d.IsContig;
  VectorShow = d.VectorShow;
  VectorColor = d.VectorColor;
  ShowLowQvBases = d.ShowLowQvBases;
  RainbowBkg = d.RainbowBkg;
  ShowMismatches = d.ShowMismatches;
  RainbowTextClr = d.RainbowTextClr;
  BaseColorC = d.BaseColorC, BaseColorG = d.BaseColorG, BaseColorA = d.BaseColorA;
  BaseColorT = d.BaseColorT, BaseColorN = d.BaseColorN, BaseColorGap = d.BaseColorGap;
  ColorEErrorB = d.ColorEErrorB;
  SetColorSolvedBkg(d.ColorSolvedBkg);
  ColorSelectedB = d.ColorSelectedB;
  ColorBookmarkB = d.ColorBookmarkB;
  ColorBookmarkT = d.ColorBookmarkT;
  SetColorBkg(d.ColorBkg);
  FontColor = d.FontColor;
  if (d.Version != TVyreVersion::v5_00_00) {
    Vectors.Detector = nullptr;
    RamLog().ImportRawData(d.LogText);
  }
  // The flags are set before Bases() is called; its result is dropped, so the call is made for its
  // effect alone.
  DirtyBases = DirtyGoodBases = true;
  Bases();
}

// The current version keeps the range in the cells' marks; the older ones set it from
// the stored first and last good base.
void TVyreStream::TakeGoodRange(const RVyreData& d) {
  if (d.Version != TVyreVersion::v5_00_00) {
    const int first = d.GoodQVStart, last = d.LastGoodBase;
    // With 10 bases, a stored range 3..8 trims cells 1, 2, 9 and 10. A range such as 0..8 or 3..12
    // is refused and the marks stay.
    if (first >= 1 && first <= last && last <= FNoOfBases) {
      for (int i = 1; i <= FNoOfBases; ++i) CellsMX[i].Trimmed = i < first || i > last;
    } else {
      RamLog().AddWarn("Damaged sample file: the good-quality range " + std::to_string(first) + ".." +
                       std::to_string(last) + " does not fit the " + std::to_string(FNoOfBases) +
                       " bases; the cells' marks are kept");
    }
  }
  // Runs for every version, as marks kept from the file can have gaps too.
  CloseGoodRangeGaps();
}

// The sample model needs the trimmed cells to form a prefix and a suffix, and at least
// one good cell before the last when there are several.
void TVyreStream::CloseGoodRangeGaps() {
  const int n = FNoOfBases;
  const int first = FirstGoodCell(CellsMX, n), last = LastGoodCell(CellsMX, n);
  // Catches the case where only the last of several cells is good. When all are trimmed, last is
  // -1 and nothing is changed.
  bool gaps = last >= 1 && first == n && n > 1;
  for (int i = first; !gaps && i <= last; ++i) gaps = CellsMX[i].Trimmed;
  if (!gaps) return;
  RamLog().AddWarn("Damaged sample file: trimmed bases inside the good-quality range were marked good");
  // If cells 2 and 5 of 6 are good, 3 and 4 become good as well. If only cell 6 is good, the range
  // is widened to start at 1.
  const int from = first == n ? 1 : first;
  for (int i = from; i <= last; ++i) CellsMX[i].Trimmed = false;
}

void TVyreStream::WriteToStream(TKestroMemStream* aStream) {
  KAssert(aStream != nullptr, "Stream is NIL");
  if (!aStream) return;
  WriteVyreFile5(*aStream, ToVyreData());
}

void TVyreStream::SaveToFile(const std::string& FileName) {
  // The whole file is built in memory first, so an exception while encoding leaves the target file
  // untouched.
  TKestroMemStream s;
  WriteToStream(&s);
  std::string err;
  if (!WriteFileAtomic(FileName, s.Bytes(), &err)) throw EFileError(err);
}

void TVyreStream::Save() {
  if (FileName().empty()) throw EFileError("The sample has no file to be saved to.");
  SaveToFile(FileName());
}

void TVyreStream::SaveToFolder(const std::string& DestFolder) {
  const std::string name = ShortName();
  if (name.empty() || name == "." || name == "..") throw EFileError("Invalid file name: \"" + name + "\"");
  std::string path = DestFolder;
  // An empty folder gets no slash, which would turn the name into a path at the root; the path
  // then stays relative.
  if (!path.empty() && path.back() != '/') path += '/';
  SaveToFile(path + name);
}

bool TVyreStream::ReadFromStream(TKestroMemStream* aStream) {
  KAssert(aStream != nullptr, "Stream is NIL");
  if (!aStream) return false;
  aStream->SetPosition(0);
  RVyreData d;
  if (!ReadVyreFile(*aStream, d, RamLog())) return false;
  TakeVyreData(std::move(d));
  return true;
}

bool TVyreStream::LoadFromFile(const std::string& sFileName) {
  // The name is set before the file is opened, so it stays changed even when loading fails.
  SetFileName(sFileName);
  TKestroMemStream s;
  std::string err;
  if (!s.LoadFromFile(sFileName, &err)) {
    RamLog().AddError(err);
    return false;
  }
  return ReadFromStream(&s);
}
