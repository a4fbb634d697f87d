// A GenBank file of one or more records, split at the "//" lines.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kestro/ram_log.h"
#include "sanger/genbank_obj.h"
#include "sanger/seq_file_variant.h"

class TMultiGbk {
public:
  explicit TMultiGbk(TRamLog* aLog);

  TRamLog* RamLog;  // borrowed
  std::vector<std::unique_ptr<TGbkObjExp>> GbkList;
  TSeqFileVariant Variant = ProgramSeqFileVariant;

  void Clear();
  // True when at least one record was loaded; failures are logged and the records read
  // before a failure stay.
  bool LoadFromFile(const std::string& FullFileName);
  // The same from a file's bytes already read (FullFileName names it).
  bool LoadFromData(const std::string& FullFileName, std::string_view data);
  int Count() const { return static_cast<int>(GbkList.size()); }
  TGbkObjExp& getBank(int Index) const;
  // Stores the record at the index (0-based) in place of the one there, which is freed;
  // an index outside the list raises EListError.
  void setBank(int Index, std::unique_ptr<TGbkObjExp> Record);
  // Marks every record as one part of a multi-record file.
  void MarkAsParts();
  const std::string& FileName() const { return FFileName; }

private:
  bool Console() const { return Variant == TSeqFileVariant::Console; }
  bool SplitAndParse(std::string_view data);
  bool Finish();

  std::string FFileName;
};
