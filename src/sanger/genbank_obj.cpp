/*
 * Loads a GenBank record and exports its ORIGIN sequence as FASTA, under a name built from the
 * record's fields. LoadFromFile puts the lines into FBody, Parse turns them into Records, and the
 * naming and export methods read only Records, so a load has to come first. TGbkObjExp adds the
 * switches that choose the name's parts, and its exports hand the bases to a temporary TFastaObj
 * that writes to the same log.
 */
#include "sanger/genbank_obj.h"

#include <filesystem>

#include "kestro/app_name.h"
#include "kestro/path_utils.h"
#include "kestro/message_boxes.h"
#include "sanger/fasta_obj.h"
#include "sanger/invariant.h"
#include "sanger/seq_file_io.h"
#include "sanger/text_file_lines.h"

// A new record starts empty; it does not clear the log it borrows (others wrote there).
TGbkObj::TGbkObj(TRamLog* aLog) : TBasicSample(aLog) {}

void TGbkObj::Clear() {
  TBasicSample::Clear();
  FBody.clear();
  Records = TBank{};
}

// Uses FBody up: it is emptied at the end, so a second call without a new load fails the first
// check.
void TGbkObj::Parse() {
  Require(!FBody.empty(), "FBody.Text is empty!");
  RGbkParseOptions opt;
  const bool console = Variant == TSeqFileVariant::Console;
  opt.KingdomTaxonomyOnly = console;
  opt.OnUnclosedQuote = [this, console](const std::string& marker) {
    if (console) ShowError("[ERROR in FEATURES_SubFields]  Can't find field delimiter for " + marker);
    else RamLog().AddError("[ERROR in ParseFeaturesSub]  Can't find field delimiter for " + marker);
  };
  ParseGenBankRecord(FBody, Records, opt);
  FBody.clear();
}

bool TGbkObj::LoadFromFile(const std::string& FullFileName) {
  Clear();
  // Set before reading, so the object keeps this name even when the load fails. The extension is
  // not checked.
  SetFileName(FullFileName);
  std::string data, err;
  if (!ReadSequenceFile(FullFileName, data, err)) {
    RamLog().AddError(err);
    return false;
  }
  if (HoldsNulBytes(data)) {
    RamLog().AddError(NotTextFileMessage(FullFileName));
    return false;
  }
  FBody = TextFileLines(data);
  // Returns without a log entry, and keeps Parse from failing its check on an empty FBody.
  if (FBody.empty()) return false;
  Parse();
  return true;
}

TGbkObjExp::TGbkObjExp(TRamLog* aLog) : TGbkObj(aLog) {}

void TGbkObjExp::ResetSwitches() {
  NameUse_Strain = NameUse_Clone = NameUse_Isolate = NameUse_Gene = NameUse_Product =
      NameUse_Organism = NameUse_Version = NameUse_Definit = IgnoreProduct = true;
}

// Also turns every switch back on, so a caller's choice of name parts must be made after this
// call.
void TGbkObjExp::Clear() {
  TGbkObj::Clear();
  ResetSwitches();
}

void TGbkObjExp::GenerateComment() { FComment = "> " + GenerateNameFromField(); }

void TGbkObjExp::SaveAsFasta(const std::string& FullFileName) {
  TFastaObj fasta(&RamLog());
  fasta.SetBases(Records.ORIGIN);
  fasta.SetComment(Comment());
  fasta.SaveAsFasta(FullFileName, Wrap);
}

void TGbkObjExp::SaveAsFasta_AutoName(const std::string& Folder) {
  const std::string name = GenerateNameFromField();
  std::string path = Folder;
  // An empty Folder gets no slash, which leaves the path relative instead of pointing at the root.
  if (!path.empty() && path.back() != '/') path += '/';
  path += name + ".FASTA";
  SetFileName(path);
  // A path of 259 bytes is still written. From 260 on there is only the warning and no file, yet
  // the object already carries the new name.
  if (path.size() >= 260) {
    RamLog().AddWarn(" File name is too long: " + path);
    return;
  }
  TFastaObj fasta(&RamLog());
  fasta.SetBases(Records.ORIGIN);
  fasta.SetComment(name);
  fasta.SaveAsFasta(path, Wrap);
}

std::string TGbkObjExp::GenerateNameFromField() const {
  const TFeatures& f = Records.FEATURES;
  std::string s;
  auto part = [&s](bool on, const std::string& prefix, const std::string& value) {
    if (on && !value.empty()) s += prefix + value;
  };
  part(NameUse_Organism, "", f.organism);
  part(NameUse_Definit, "  ", Records.DEFINITION);
  part(NameUse_Strain, "  strain ", f.strain);
  part(NameUse_Clone, "  clone ", f.clone);
  part(NameUse_Isolate, "  isolate ", f.isolate);
  part(NameUse_Gene, "  ", f.gene);
  // The product is left out only when the gene is already in the name and IgnoreProduct is on.
  // Organism "Mus", gene "abc" and product "xyz" give "Mus  abc"; without a gene the result is
  // "Mus  xyz".
  part(NameUse_Product && !(!f.gene.empty() && IgnoreProduct && NameUse_Gene), "  ", f.product);
  part(NameUse_Version, "  ", Records.VERSION);
  // Trimming comes last, because replaced characters and the prefix of the first part used can
  // leave blanks at the ends.
  return TrimBlanks(ReplaceBadFileNameChars(s, ' '));
}

// Ignores the NameUse switches: strain, clone and isolate go in whenever they are filled.
std::string TGbkObjExp::GenerateNameFromFile(const std::string& Nume) const {
  const TFeatures& f = Records.FEATURES;
  std::string s = f.organism;
  if (!f.strain.empty()) s += " strain " + f.strain;
  if (!f.clone.empty()) s += " clone " + f.clone;
  if (!f.isolate.empty()) s += " isolate " + f.isolate;
  const std::string base = NameWithoutExt(Nume);
  const size_t blank = base.find(' ');
  // Takes the file name up to and including its first blank: "S12 run3" adds "S12 " before the
  // version. A name without a blank adds nothing.
  s += " [] " + (blank == std::string::npos ? std::string() : base.substr(0, blank + 1));
  s += Records.VERSION;
  return TrimBlanks(ReplaceBadFileNameChars(s, ' '));
}
