// A file of several FASTA records: loading, writing all into one file, or one file each.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kestro/ram_log.h"
#include "sanger/fasta_obj.h"
#include "sanger/seq_file_variant.h"

class TMultiFasta {
public:
  explicit TMultiFasta(TRamLog* aLog);

  std::vector<std::unique_ptr<TFastaObj>> List;  // the records, in file order
  TRamLog* RamLog;                               // borrowed
  std::string FileName;
  std::string CleanedVectors;
  int RowLength = 70;
  std::string Name_CustomName;
  bool Name_UseIncrement = false;
  bool Name_UseOrigName = true;
  bool Name_UseComments = false;
  std::string OutputFolder;  // ends with "/"
  bool AllowProtein = false;
  bool ExtraSeparator = false;
  bool NoComments = false;
  TSeqFileVariant Variant = ProgramSeqFileVariant;

  void Clear();
  void FreeAllObjects();
  void SetCapacity(int Total) { List.reserve(Total > 0 ? static_cast<size_t>(Total) : 0); }
  int Count() const { return static_cast<int>(List.size()); }
  TFastaObj& getFasta(int Index) const;

  void Add(std::unique_ptr<TFastaObj> Fasta);
  void Add(const std::string& FullFileName, std::string_view Bases, std::string_view Comments);

  // True when at least one record was loaded; failures are logged.
  bool LoadFromFile(const std::string& FullFileName, bool CleanEnds);
  // The same from a file's bytes already read (FullFileName names it).
  bool LoadFromData(const std::string& FullFileName, std::string_view data, bool CleanEnds);

  std::string GetAllSequences() const;
  // Writers raise std::runtime_error when the file cannot be written.
  void Save() const;
  void SaveToFile(const std::string& FullFileName);
  void UseNameAsComment();
  void Split2Fasta();

private:
  bool Console() const { return Variant == TSeqFileVariant::Console; }
  bool CheckName(const std::string& path);
  bool LoadLines(const std::vector<std::string>& lines, bool CleanEnds);
  void AddRecord(const struct RFastaChunk& chunk, bool isPart, bool CleanEnds);
  void NumberRecordNames();
};
