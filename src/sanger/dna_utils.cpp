/*
 * Classifies, complements and cleans base letters, and builds FASTA text from them. Letters are
 * compared in upper case while results keep the case of the input. SanitizeSequence and GCPercent
 * both run CleanSequence first, so blanks, line breaks and digits neither get replaced nor count
 * towards a length. CommentToFastaHeader ends in MakeFastaHeader, which adds the leading mark.
 */
#include "sanger/dna_utils.h"

#include "kestro/app_name.h"
#include "kestro/string_strip.h"
#include "kestro/text_lines.h"
#include "sanger/letters.h"

namespace {
bool InSet(char c, std::string_view upperSet) {
  const char u = UpCaseAscii(c);
  return IsUpperAscii(u) && upperSet.find(u) != std::string_view::npos;
}
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }
bool IsContinuationByte(char c) { return (Byte(c) & 0xC0) == 0x80; }
}  // namespace

bool IsUpperCaseLetter(char c) { return IsUpperAscii(c); }
bool IsDnaLetter(char c) { return c == '-' || IsCalledBaseLetter(static_cast<unsigned char>(c)); }
bool IsProteinLetter(char c) { return InSet(c, "ACDEFGHIKLMNPQRSTVWXYZ"); }
bool SameBase(char a, char b) { return UpCaseAscii(a) == UpCaseAscii(b); }

char ComplementBase(char c) {
  static constexpr std::string_view from = "ABCDGHKMRTUVY";
  static constexpr std::string_view to = "TVGHCDMKYAABR";
  // Equal indexes in both strings form a pair, so r gives y. N, S, W and the gap are not listed
  // and come back unchanged; T and U both give A, so complementing twice turns U into T.
  const size_t i = from.find(UpCaseAscii(c));
  if (!IsUpperAscii(UpCaseAscii(c)) || i == std::string_view::npos) return c;
  return IsLowerAscii(c) ? LowCaseAscii(to[i]) : to[i];
}

std::string ReverseComplement(std::string_view text) {
  std::string out(text.rbegin(), text.rend());
  for (char& c : out) c = ComplementBase(c);
  return out;
}

std::string CleanSequence(std::string_view text) {
  return StripDigits(StripLineBreaks(StripSpaces(text)));
}

std::string SanitizeSequence(std::string_view text, bool allowProtein) {
  const std::string clean = CleanSequence(text);
  const char bad = allowProtein ? '?' : 'N';
  std::string out;
  out.reserve(clean.size());
  for (size_t i = 0; i < clean.size(); ++i) {
    const char c = clean[i];
    // Only the first byte of a multi-byte character is replaced: C3 A9 yields one N, not two.
    if (IsContinuationByte(c) && i > 0 && Byte(clean[i - 1]) >= 0x80) continue;
    const bool ok = allowProtein ? IsProteinLetter(c) : IsDnaLetter(c);
    out += ok ? c : bad;
  }
  return out;
}

std::string TrimNEnds(std::string_view text) {
  const size_t first = text.find_first_not_of("Nn");
  // A text of nothing but N, or an empty one, is returned whole; NNACGN gives ACG.
  if (first == std::string_view::npos) return std::string(text);
  const size_t last = text.find_last_not_of("Nn");
  return std::string(text.substr(first, last - first + 1));
}

std::string RemoveGapChars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '-') out += c;
  return out;
}

double GCPercent(std::string_view text) {
  const std::string clean = CleanSequence(text);
  if (clean.empty()) return -1.0;
  size_t gc = 0;
  for (char c : clean)
    if (InSet(c, "CG")) ++gc;
  // N and gaps count in the divisor, so GCNN- gives 40.
  return 100.0 * static_cast<double>(gc) / static_cast<double>(clean.size());
}

std::string MakeFastaHeader(std::string_view text) {
  if (text.empty()) return "> ";
  if (text.front() == '>') return std::string(text);
  return "> " + std::string(text);
}

std::string CommentToFastaHeader(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && Byte(text[b]) <= ' ') ++b;
  while (e > b && Byte(text[e - 1]) <= ' ') --e;
  std::string out;
  out.reserve(e - b);
  for (char c : text.substr(b, e - b)) {
    // Must precede the control character test, which would drop the break and join the words
    // around it.
    if (IsLineBreak(c)) c = ' ';
    if (Byte(c) >= ' ' || c == '\t') out += c;
  }
  return MakeFastaHeader(out);
}

// Bases follow on one line without wrapping, and no line break closes the record.
std::string FastaRecordText(const TFastaRec& rec) { return ">" + rec.Comment + "\r\n" + rec.Bases; }

std::string AnalyzerFolder() { return ProgramFolder() + "Fennorak/"; }
