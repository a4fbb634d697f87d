// One plain sequence read from and written to FASTA, SEQ and TXT files.
#pragma once
#include <string>
#include <string_view>

#include "sanger/basic_sample.h"
#include "sanger/seq_file_variant.h"

class TFastaObj : public TBasicSample {
public:
  explicit TFastaObj(TRamLog* aLog);

  int RowLength = 70;  // line length of wrapped FASTA output
  bool AllowProtein = false;
  TSeqFileVariant Variant = ProgramSeqFileVariant;

  const std::string& Bases() const { return FBases; }
  // Stores the text cleaned: U to T, blanks, line breaks and digits removed, letters
  // outside the DNA alphabet to N, gaps removed. The console's records honour
  // AllowProtein (protein alphabet); the viewer's never do.
  void SetBases(std::string_view text);

  // The first record of a FASTA, SEQ or TXT file. Failures are logged; false.
  bool LoadFromFile(const std::string& FullFileName, bool CleanEnds);
  // The same from a file's bytes already read (FullFileName names it).
  bool LoadFromData(const std::string& FullFileName, std::string_view data, bool CleanEnds);

  // The FASTA text: comment, CR LF, the bases (wrapped at RowLength when Wrap).
  std::string FastaText(bool Wrap);
  // Writers raise std::runtime_error when the file cannot be written.
  void SaveAsFasta(const std::string& sFileName, bool Wrap);
  void SaveAsSEQ(const std::string& sFileName);
  void SaveAsTxt(const std::string& sFileName);
  void Save(bool Wrap) { SaveAsFasta(FileName(), Wrap); }
  // Writes by the extension of the own file name; false when the type is unknown or the
  // file cannot be written, with the system's reason in Reason when given.
  bool Save_AutoDetect(std::string* Reason = nullptr);
  // The console's FASTA object starts with no file format.
  void ClearFileFormat() { FParentType = bfNone; }

private:
  bool Console() const { return Variant == TSeqFileVariant::Console; }
  bool CheckName(const std::string& path);
  bool LoadGuarded(const std::string& path, std::string_view data, bool CleanEnds);
  bool LoadLines(const std::string& path, std::string_view data, bool CleanEnds);
};
