/*
 * Loads one sequence from FASTA, SEQ or TXT text and writes it back in those formats. Both loaders
 * clear the object, check the extension and go through LoadGuarded to LoadLines, which takes the
 * first record, settles the comment and lets SetBases clean the body. Exceptions during parsing
 * become a log entry and false; the SaveAs methods pass write errors on to the caller, and
 * Save_AutoDetect turns them into false. Console() switches messages and some acceptance rules.
 */
#include "sanger/fasta_obj.h"

#include <exception>
#include <filesystem>

#include "kestro/message_boxes.h"
#include "kestro/text_lines.h"
#include "sanger/dna_utils.h"
#include "sanger/fasta_text.h"
#include "sanger/seq_file_io.h"
#include "sanger/text_file_lines.h"

TFastaObj::TFastaObj(TRamLog* aLog) : TBasicSample(aLog) {}

// U becomes T first, because the DNA clean-up would otherwise see U as a foreign letter. The
// replacement also applies to protein text.
void TFastaObj::SetBases(std::string_view text) {
  const bool protein = Console() && AllowProtein;
  FBases = RemoveGapChars(SanitizeSequence(RnaToDna(text), protein));
}

bool TFastaObj::LoadFromFile(const std::string& FullFileName, bool CleanEnds) {
  Clear();
  if (!std::filesystem::is_regular_file(FullFileName)) {
    RamLog().AddError(Console() ? std::string("The file does not exist or it is not valid!")
                                : "The file does not exist\r\n" + FullFileName);
    return false;
  }
  if (!CheckName(FullFileName)) return false;
  std::string data, err;
  if (!ReadSequenceFile(FullFileName, data, err)) {
    ShowError(err);  // then it loads as a blank file
    // Drops whatever was read before the error, so that part of a sequence cannot pass for the
    // whole.
    data.clear();
  }
  return LoadGuarded(FullFileName, data, CleanEnds);
}

bool TFastaObj::LoadFromData(const std::string& FullFileName, std::string_view data,
                             bool CleanEnds) {
  Clear();
  return CheckName(FullFileName) && LoadGuarded(FullFileName, data, CleanEnds);
}

// Judges by the extension alone and runs before SetFileName, so a refused file does not give the
// object its name.
bool TFastaObj::CheckName(const std::string& path) {
  if (IsPlainSequenceFile(path)) return true;
  RamLog().AddError(Console() ? std::string("Unsupported file type!")
                              : "Only the following Fasta formats are supported: fasta, fa, "
                                "fas, fst, fsa, fsta, seq, txt.\r\n" + path);
  return false;
}

bool TFastaObj::LoadGuarded(const std::string& path, std::string_view data, bool CleanEnds) {
  if (HoldsNulBytes(data)) {
    RamLog().AddError(NotTextFileMessage(path));
    return false;
  }
  try {
    return LoadLines(path, data, CleanEnds);
  } catch (const std::exception& e) {
    RamLog().AddError(Console() ? "Cannot load sample. " + std::string(e.what())
                                : "Cannot load sample: " + path + " " + e.what());
    return false;
  }
}

bool TFastaObj::LoadLines(const std::string& path, std::string_view data, bool CleanEnds) {
  // Name and type are set before the content is checked, so a blank file leaves them behind too.
  // SEQ and TXT input also gets bfFAS here.
  SetFileName(path);
  FParentType = bfFAS;
  // Empty lines must go first: FirstFastaRecord looks for the header only in the first line it is
  // given.
  const auto lines = NonEmptyLines(TextFileLines(data));
  if (lines.empty()) {
    RamLog().AddError("This FASTA file is blank");
    return false;
  }
  // Counts marks, not header lines, so a single header such as ">a >b" also sets IsPart and logs
  // the warning.
  if (CountHeaderMarks(lines) > 1) {
    IsPart = true;
    RamLog().AddWarn(Console() ? "This FASTA file has no comments"
                               : "This is a multiFASTA file. Only the first sequence was loaded!");
  }
  RFastaChunk rec = FirstFastaRecord(lines);
  if (rec.HasHeader) SetComment(rec.Header);
  else GenerateComment();
  // Trailing N runs sit before line breaks, so these go before the trimming.
  if (CleanEnds) rec.Body = TrimNEnds(StripLineBreaks(rec.Body));
  // The console accepts any length, provided at least one base is left after cleaning.
  if (Console()) {
    SetBases(rec.Body);
    if (FBases.empty()) {
      RamLog().AddError("The file contains no bases! ");
      return false;
    }
    return true;
  }
  // Measured before SetBases cleans the text, so blanks, digits and line ends count: without
  // CleanEnds, one line of 8 letters plus CR LF makes 10 and passes.
  if (rec.Body.size() <= 9) {
    RamLog().AddError("The sequence is too short!");
    return false;
  }
  SetBases(rec.Body);
  return true;
}

// Not const: a missing comment is generated and stays in the object.
std::string TFastaObj::FastaText(bool Wrap) {
  if (FComment.empty()) GenerateComment();
  return FComment + "\r\n" + (Wrap ? BreakIntoLines(FBases, RowLength) : FBases);
}

void TFastaObj::SaveAsFasta(const std::string& sFileName, bool Wrap) {
  // The object takes the new name even when the write then fails. SaveAsSEQ and SaveAsTxt leave
  // the name alone and change FParentType instead.
  SetFileName(sFileName);
  WriteTextOrThrow(sFileName, FastaText(Wrap));
}

void TFastaObj::SaveAsSEQ(const std::string& sFileName) {
  FParentType = bfSEQ;
  WriteTextOrThrow(sFileName, FBases);
}

void TFastaObj::SaveAsTxt(const std::string& sFileName) {
  FParentType = bfTXT;
  WriteTextOrThrow(sFileName, FBases);
}

bool TFastaObj::Save_AutoDetect(std::string* Reason) {
  const std::string name = FileName();
  const TBioFileType kind = DetectFileType(name);
  if (kind != bfFAS && kind != bfSEQ && kind != bfTXT) {
    if (Console()) ShowCriticalError("TFastaObj.Save_AutoDetect", "File type not supported.\r\n" + name);
    else RamLog().AddError("Cannot autodetect file type: " + name);
    if (Reason) *Reason = "File type not supported: " + name;
    return false;
  }
  try {
    if (kind == bfFAS) SaveAsFasta(name, true);
    else if (kind == bfSEQ) SaveAsSEQ(name);
    else SaveAsTxt(name);
  } catch (const std::exception& e) {
    // The console gets no log entry here, so its caller learns the cause only through Reason.
    if (!Console()) RamLog().AddError("Cannot write access to " + name);
    if (Reason) *Reason = e.what();
    return false;
  }
  return true;
}
