// Stateless routines over base letters and sequence texts. Texts are byte strings;
// a letter is one byte and only 7-bit bytes belong to any letter set.
#pragma once
#include <array>
#include <string>
#include <string_view>

// One plain-sequence record as the universal importer hands it out.
struct TFastaRec {
  std::string Comment;
  std::string Bases;
  std::string DetectedVectors;
  std::string ParentName;
};

bool IsUpperCaseLetter(char c);
bool IsDnaLetter(char c);      // gap and A B C D G H K M N R S T V W Y, both cases
bool IsProteinLetter(char c);  // A C D E F G H I K L M N P Q R S T V W X Y Z, both cases

namespace dna_detail {
constexpr std::array<bool, 256> CalledBaseTable() {
  std::array<bool, 256> t{};
  for (const char* p = "ABCDGHKMNRSTVWY"; *p; ++p) {
    t[static_cast<unsigned char>(*p)] = true;
    t[static_cast<unsigned char>(*p + 32)] = true;
  }
  return t;
}
inline constexpr std::array<bool, 256> kCalledBase = CalledBaseTable();
}  // namespace dna_detail

// A letter a trace file may call a base: the IUPAC codes without U and the gap, either
// case (the readers take any other byte for N).
inline bool IsCalledBaseLetter(unsigned char c) { return dna_detail::kCalledBase[c]; }
bool SameBase(char a, char b);
char ComplementBase(char c);
std::string ReverseComplement(std::string_view text);

// Removes blanks (space only), then CR and LF, then the digits 0-9.
std::string CleanSequence(std::string_view text);
// CleanSequence, then every character outside the alphabet replaced by "N" (DNA) or
// "?" (protein). A multi-byte UTF-8 character counts as one character.
std::string SanitizeSequence(std::string_view text, bool allowProtein);
std::string TrimNEnds(std::string_view text);
std::string RemoveGapChars(std::string_view text);
// Percent of C/G letters in the cleaned text; -1.0 when nothing is left.
double GCPercent(std::string_view text);

std::string MakeFastaHeader(std::string_view text);
// A one-line header: trimmed, line breaks to blanks, control characters dropped.
std::string CommentToFastaHeader(std::string_view text);
std::string FastaRecordText(const TFastaRec& rec);

// Folder of the sibling analysis program, with a trailing "/".
std::string AnalyzerFolder();
