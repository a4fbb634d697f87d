/*
 * Holds a sequence's bases, comment, source name and vector hits, which the methods share as plain
 * state. Setting the file name also fixes the file type, and GenerateComment builds on that name,
 * so the name has to come first. Vector search is handed to the detector in Vectors, if one is
 * set. Both constructors check the log because Clear uses it without a test.
 */
#include "sanger/basic_sample.h"

#include <stdexcept>

#include "kestro/app_name.h"
#include "kestro/message_boxes.h"
#include "sanger/dna_utils.h"
#include "sanger/invariant.h"

TBasicSample::TBasicSample(TRamLog* aLog) : FRamLog(aLog) {
  Require(aLog != nullptr, "TBasicSample.Log is NIL!");
  TBasicSample::VectorsClearColor();
}

// FOwnLog is declared before FRamLog, so it already holds the log when FRamLog takes its pointer;
// reversing the members would break this.
TBasicSample::TBasicSample(std::unique_ptr<TRamLog> ownLog)
    : FOwnLog(std::move(ownLog)), FRamLog(FOwnLog.get()) {
  Require(FRamLog != nullptr, "TBasicSample.Log is NIL!");
  TBasicSample::VectorsClearColor();
}

void TBasicSample::SetComment(std::string_view value) { FComment = CommentToFastaHeader(value); }

void TBasicSample::SetFileName(std::string_view value) {
  FFileName = value;
  FParentType = DetectFileType(value);
}

int TBasicSample::GetNoOfBases() const { return static_cast<int>(FBases.size()); }

void TBasicSample::setNoBases(int /*Value*/) {
  ShowError("Placeholder!");
  throw std::logic_error("setNoBases not implemented!");
}

void TBasicSample::GenerateComment() { FComment = "> " + ScreenName(); }

// The file name and the detector survive, so the object can still be named and searched again, but
// the file type is lost until set anew.
void TBasicSample::Clear() {
  CleanedVectors.clear();
  FBases.clear();
  FComment.clear();
  FParentType = bfNone;
  IsPart = false;
  FRamLog->Clear();
  VectorsClearColor();
}

void TBasicSample::VectorsClearColor() {
  Vectors.Left = RDetectedVector{};
  Vectors.Right = RDetectedVector{};
}

void TBasicSample::DetectVectors() {
  if (Vectors.Detector) Vectors.Detector->DetectVectors(*this);
}

int TBasicSample::Search(std::string_view SearchStr, int Offset) {
  if (SearchStr.empty() || FBases.empty() || Offset < 1) return 0;
  // Searching "ACGT" for "GT" from Offset 2 starts at index 1, finds index 2 and returns 3; an
  // Offset past the end finds nothing.
  const size_t at = std::string_view(FBases).find(SearchStr, static_cast<size_t>(Offset) - 1);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string TBasicSample::ScreenName() const { return NameWithoutExt(FFileName); }

std::string TBasicSample::ShortName() const {
  const size_t slash = FFileName.find_last_of("/\\");
  return slash == std::string::npos ? FFileName : FFileName.substr(slash + 1);
}

// A bare header such as "> " counts as empty.
bool TBasicSample::CommentIsEmpty() const {
  for (char c : FComment)
    if (c != ' ' && c != '>' && c != '\r' && c != '\n') return false;
  return true;
}

void TBasicSample::RemoveAllGaps() { FBases = RemoveGapChars(FBases); }

std::string TBasicSample::DetectedVectors() const {
  if (!Vectors.Detector) return {};
  std::string out;
  for (const RDetectedVector* hit : {&Vectors.Left, &Vectors.Right}) {
    if (!hit->Exists()) continue;
    if (!out.empty()) out += ", ";
    out += hit->Name;
  }
  return out;
}
