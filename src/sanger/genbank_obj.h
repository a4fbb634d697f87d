// One GenBank record as a sample (reader), and its writer with FASTA export and names
// built from its fields.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "sanger/basic_sample.h"
#include "sanger/genbank_text.h"
#include "sanger/seq_file_variant.h"

class TGbkObj : public TBasicSample {
public:
  explicit TGbkObj(TRamLog* aLog);

  TBank Records;
  TSeqFileVariant Variant = ProgramSeqFileVariant;

  int GetNoOfBases() const override { return static_cast<int>(Records.ORIGIN.size()); }
  void Clear() override;

  void AddRawData(std::string_view sLine) { FBody.emplace_back(sLine); }
  // Fills Records from the lines added and empties them; no lines is a caller error.
  void Parse();
  bool LoadFromFile(const std::string& FullFileName);
  const std::string& Bases() const { return Records.ORIGIN; }

protected:
  std::vector<std::string> FBody;
};

class TGbkObjExp : public TGbkObj {
public:
  explicit TGbkObjExp(TRamLog* aLog);

  bool Wrap = true;
  bool NameUse_Strain = true, NameUse_Clone = true, NameUse_Isolate = true, NameUse_Gene = true,
       NameUse_Product = true, NameUse_Organism = true, NameUse_Version = true,
       NameUse_Definit = true, IgnoreProduct = true;

  void Clear() override;
  void GenerateComment() override;

  std::string AsText() const { return GenBankText(Records); }
  // FASTA export; file errors raise std::runtime_error.
  void SaveAsFasta(const std::string& FullFileName);
  void SaveAsFasta_AutoName(const std::string& Folder);
  std::string GenerateNameFromField() const;
  std::string GenerateNameFromFile(const std::string& Nume) const;

private:
  void ResetSwitches();
};
