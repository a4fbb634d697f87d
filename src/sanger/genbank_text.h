// GenBank flat-file text: one record's fields, the record split of a file, parsing of a
// record's lines and the record's text.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ROrganism {
  std::string default_;  // the ORGANISM line
  std::string Data;      // the taxonomy lines
};

struct TSource {
  std::string Default;
  ROrganism Organism;
};

struct TFeatures {
  std::string Default;
  std::string organism, isolate, clone, mol_type, strain, note, gene, codon_start,
      transl_table, product, protein_id, db_xref, translation;
};

struct TReference {
  std::string authors, title, journal, pubmed;
};

struct RReferences {
  std::string Default;
  std::vector<TReference> RefList;
};

// One record's fields, all text.
struct TBank {
  std::string LOCUS, DEFINITION, ACCESSION, VERSION, KEYWORDS, ORIGIN, COMMENT;
  TSource SOURCE;
  TFeatures FEATURES;
  RReferences REFERENCE;
};

// One record's lines as cut out of a file.
struct RGbkChunk {
  std::vector<std::string> Lines;
  bool Terminated = true;  // ended by a "//" line
};

// Records of a file: every line starting with "//" ends one (and belongs to it). Lines
// after the last "//" form a last, unterminated record when one of them is not blank.
std::vector<RGbkChunk> SplitGenBankRecords(const std::vector<std::string>& lines);

struct RGbkParseOptions {
  // Taxonomy lines are taken only when the first starts with a kingdom ("bacteria; "...).
  bool KingdomTaxonomyOnly = false;
  // Called with the marker of a qualifier whose closing double quote is missing.
  std::function<void(const std::string& marker)> OnUnclosedQuote;
};

// Fills bank from a record's lines (missing sections leave their fields empty).
void ParseGenBankRecord(const std::vector<std::string>& lines, TBank& bank,
                        const RGbkParseOptions& opt = {});

// The record as GenBank text, lines ending with CR LF, closed by "//" without a break.
std::string GenBankText(const TBank& bank);

// Word wrap at maxCol columns: breaks after the last blank, hyphen or TAB that keeps the
// line within maxCol (a blank at a break is dropped); a word longer than maxCol stays whole.
std::vector<std::string> WrapWords(std::string_view text, size_t maxCol);
