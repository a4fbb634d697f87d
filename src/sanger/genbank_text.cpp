/*
 * Cuts the lines of a GenBank flat file into records, fills a TBank from one record and writes a
 * TBank back as text. The parser looks up each section by its keyword independently, so the order
 * of sections does not matter and a repeated keyword yields its first section. The writer keeps to
 * the columns the parser reads: field values from column 13, the FEATURES value from 22, bases
 * from 11. Nothing is remembered between calls.
 */
#include "sanger/genbank_text.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "sanger/text_file_lines.h"

namespace {
using Lines = std::vector<std::string>;

struct Section {
  size_t first = 0, end = 0;  // [first, end)
};

// The first line starting with key and the lines after it that start with a blank.
std::optional<Section> FindSection(const Lines& lines, std::string_view key) {
  // The key has to stand in column 1, so an indented sub-keyword such as ORGANISM stays inside its
  // parent's block. An empty line ends a block just as the next keyword does.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].starts_with(key)) continue;
    size_t end = i + 1;
    while (end < lines.size() && !lines[end].empty() && lines[end][0] == ' ') ++end;
    return Section{i, end};
  }
  return std::nullopt;
}

// Removes one character at most: a text ending in ".." keeps a dot.
void DropLast(std::string& s, char c) {
  if (!s.empty() && s.back() == c) s.pop_back();
}

// A line's text from column 13 on; blanks padding the line's end are not part of it.
std::string_view ValueText(std::string_view line) {
  std::string_view v = FromColumn(line, 13);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

// Every line's text from column 13 on followed by a blank, less the last blank.
std::string FieldText(const Lines& lines, std::string_view key) {
  const auto sec = FindSection(lines, key);
  if (!sec) return {};
  std::string out;
  // "DEFINITION  Homo" followed by a line with "sapiens" in column 13 gives "Homo sapiens".
  for (size_t i = sec->first; i < sec->end; ++i) {
    out += ValueText(lines[i]);
    out += ' ';
  }
  DropLast(out, ' ');
  return out;
}

bool IsOrganismLine(std::string_view line) {
  // Blanks are skipped, so the word may sit anywhere within columns 3 to 12.
  std::string key;
  for (char c : ColumnRange(line, 3, 12))
    if (c != ' ') key += c;
  return key == "ORGANISM";
}

bool StartsWithKingdom(std::string_view line) {
  std::string low(FromColumn(line, 13));
  for (char& c : low)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  // The "; " belongs to the test: a line reading just "Bacteria." does not count as taxonomy.
  for (const char* k : {"bacteria; ", "archaea; ", "eukarya; "})
    if (low.starts_with(k)) return true;
  return false;
}

void ParseSource(const Lines& lines, TSource& src, const RGbkParseOptions& opt) {
  const auto sec = FindSection(lines, "SOURCE");
  if (!sec) return;
  src.Default = FromColumn(lines[sec->first], 13);
  for (size_t i = sec->first; i < sec->end; ++i) {
    if (!IsOrganismLine(lines[i])) continue;
    src.Organism.default_ = FromColumn(lines[i], 13);
    DropLast(src.Organism.default_, '.');
    // With ORGANISM as the block's last line there is no taxonomy to read, and Data is left alone.
    if (i + 1 >= sec->end) return;
    if (opt.KingdomTaxonomyOnly && !StartsWithKingdom(lines[i + 1])) return;
    std::string data;
    for (size_t j = i + 1; j < sec->end; ++j) {
      data += FromColumn(lines[j], 13);
      data += ' ';
    }
    // The blank has to go first, since it hides the final dot from the second call. GenBankText
    // adds that dot again.
    DropLast(data, ' ');
    DropLast(data, '.');
    src.Organism.Data = data;
    return;
  }
}

// The value of one qualifier marker in the FEATURES lines [first, end); nextQuote[i] is
// the first line at or after i that holds a double quote (end when none).
std::string Qualifier(const Lines& lines, const Section& sec, const std::vector<size_t>& nextQuote,
                      const std::string& marker, const RGbkParseOptions& opt) {
  for (size_t i = sec.first; i < sec.end; ++i) {
    const std::string& l = lines[i];
    if (l.find(marker) == std::string::npos) continue;
    const size_t a = l.find('"');
    if (a != std::string::npos) {
      const size_t b = l.find('"', a + 1);
      if (b != std::string::npos) return l.substr(a + 1, b - a - 1);
      // The closing quote is on a later line. The table gives that line directly, so a long value
      // or a missing quote costs no rescan of the block.
      const size_t k = i + 1 < sec.end ? nextQuote[i + 1 - sec.first] : sec.end;
      if (k < sec.end) {
        std::string v = l.substr(a + 1);
        for (size_t j = i + 1; j < k; ++j) v += lines[j];
        v.append(lines[k], 0, lines[k].find('"'));
        return v;
      }
    }
    // A marker with no quote at all is reported here too. The scan then goes on, so a later line
    // holding the same marker can still supply the value.
    if (opt.OnUnclosedQuote) opt.OnUnclosedQuote(marker);
  }
  return {};
}

void ParseFeatures(const Lines& lines, TFeatures& f, const RGbkParseOptions& opt) {
  const auto sec = FindSection(lines, "FEATURES");
  if (!sec) return;
  f.Default = FromColumn(lines[sec->first], 22);
  std::vector<size_t> nextQuote(sec->end - sec->first + 1, sec->end);
  // Runs backwards because each entry without a quote copies the entry after it.
  for (size_t i = sec->end; i-- > sec->first;)
    nextQuote[i - sec->first] = lines[i].find('"') != std::string::npos ? i : nextQuote[i + 1 - sec->first];
  const std::pair<const char*, std::string*> wanted[] = {
      {"/organism=", &f.organism}, {"/strain=", &f.strain}, {"/isolate=", &f.isolate},
      {"/clone=", &f.clone},       {"/gene=", &f.gene},     {"/product=", &f.product}};
  for (const auto& [marker, field] : wanted) *field = Qualifier(lines, *sec, nextQuote, marker, opt);
}

// The bases of the lines after the ORIGIN line (text on that line is not sequence).
std::string ParseOrigin(const Lines& lines) {
  const auto sec = FindSection(lines, "ORIGIN");
  if (!sec) return {};
  std::string out;
  // Starting at column 11 skips the position number, and digits further right are dropped as well.
  // The closing "//" does not begin with a blank, so it is already outside the section.
  for (size_t i = sec->first + 1; i < sec->end; ++i)
    for (char c : FromColumn(lines[i], 11))
      if (c != ' ' && c != '\r' && c != '\n' && !(c >= '0' && c <= '9')) out += c;
  return out;
}

// Writes one field, or nothing when the value is empty and force is off. Trailing line breaks are
// cut first, so a value made only of breaks counts as empty.
void KeyLine(std::string& out, std::string_view key, std::string_view value, bool force = false,
             size_t keyWidth = 12) {
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.remove_suffix(1);
  if (value.empty() && !force) return;
  std::string k(key);
  // max keeps a key that is longer than keyWidth from being cut short.
  k.resize(std::max(keyWidth, k.size()), ' ');
  out += k;
  if (value.size() <= 68) {
    out += value;
  } else {
    // After a 12-column key, 68 columns of value fill a line of 80. Only a word too long to break
    // goes beyond that.
    const auto rows = WrapWords(value, 68);
    for (size_t i = 0; i < rows.size(); ++i) {
      // Later rows begin in column 13 whatever keyWidth is, and the leading blanks make
      // FindSection count them as part of the block.
      if (i > 0) out += std::string(12, ' ');
      out += rows[i];
      if (i + 1 < rows.size()) out += "\r\n";
    }
  }
  out += "\r\n";
}

void SequenceLines(std::string& out, const std::string& bases) {
  for (size_t start = 0; start < bases.size(); start += 60) {
    char pos[32];
    // Nine columns for the number and one blank put the first base in column 11, where ParseOrigin
    // starts. With 125 bases the lines are numbered 1, 61 and 121, the last holding 5 bases.
    std::snprintf(pos, sizeof pos, "%9zu ", start + 1);
    out += pos;
    const size_t end = std::min(bases.size(), start + 60);
    for (size_t b = start; b < end; b += 10) {
      if (b > start) out += ' ';
      out.append(bases, b, std::min<size_t>(10, end - b));
    }
    out += "\r\n";
  }
}
}  // namespace

std::vector<RGbkChunk> SplitGenBankRecords(const std::vector<std::string>& lines) {
  std::vector<RGbkChunk> out;
  RGbkChunk cur;
  for (const auto& l : lines) {
    cur.Lines.push_back(l);
    if (l.starts_with("//")) {
      out.push_back(std::move(cur));
      // A moved-from chunk has no dependable content, so collecting starts again with a fresh one.
      cur = RGbkChunk{};
    }
  }
  for (const auto& l : cur.Lines) {
    if (IsBlankLine(l)) continue;
    cur.Terminated = false;
    out.push_back(std::move(cur));
    // The loop must stop here, because the lines it walks over have just been moved into out.
    break;
  }
  return out;
}

void ParseGenBankRecord(const std::vector<std::string>& lines, TBank& bank,
                        const RGbkParseOptions& opt) {
  bank.LOCUS = FieldText(lines, "LOCUS");
  bank.DEFINITION = FieldText(lines, "DEFINITION");
  bank.ACCESSION = FieldText(lines, "ACCESSION");
  bank.VERSION = FieldText(lines, "VERSION");
  bank.KEYWORDS = FieldText(lines, "KEYWORDS");
  // The dot ends the keyword list and is not part of it; GenBankText writes it back.
  DropLast(bank.KEYWORDS, '.');
  ParseSource(lines, bank.SOURCE, opt);
  bank.REFERENCE.Default = FieldText(lines, "REFERENCE");
  ParseFeatures(lines, bank.FEATURES, opt);
  bank.ORIGIN = ParseOrigin(lines);
}

std::string GenBankText(const TBank& b) {
  std::string out;
  KeyLine(out, "LOCUS", b.LOCUS);
  KeyLine(out, "DEFINITION", b.DEFINITION);
  KeyLine(out, "ACCESSION", b.ACCESSION);
  KeyLine(out, "VERSION", b.VERSION);
  // The added dot means the value is never empty, so this line is written even for a record
  // without keywords.
  KeyLine(out, "KEYWORDS", b.KEYWORDS + ".");
  const auto& org = b.SOURCE.Organism;
  // Forced when there is an organism, because ParseSource finds the ORGANISM line only inside a
  // SOURCE block.
  KeyLine(out, "SOURCE", b.SOURCE.Default, !org.default_.empty());
  KeyLine(out, "  ORGANISM", org.default_);
  // The taxonomy line continues the SOURCE block; without one it would join KEYWORDS.
  if (!b.SOURCE.Default.empty() || !org.default_.empty()) KeyLine(out, "", org.Data + ".");
  KeyLine(out, "REFERENCE", b.REFERENCE.Default);
  for (const auto& r : b.REFERENCE.RefList) {
    KeyLine(out, "  AUTHORS", r.authors);
    KeyLine(out, "  TITLE", r.title);
    KeyLine(out, "  JOURNAL", r.journal);
    KeyLine(out, "  PUBMED", r.pubmed);
  }
  KeyLine(out, "COMMENT", b.COMMENT);
  // The FEATURES value starts in column 22, where the reader takes it from.
  KeyLine(out, "FEATURES", b.FEATURES.Default, false, 21);
  const auto& f = b.FEATURES;
  const std::pair<const char*, const std::string*> quals[] = {
      {"organism", &f.organism},       {"isolate", &f.isolate},   {"clone", &f.clone},
      {"mol_type", &f.mol_type},       {"strain", &f.strain},     {"note", &f.note},
      {"gene", &f.gene},               {"codon_start", &f.codon_start},
      {"transl_table", &f.transl_table}, {"product", &f.product}, {"protein_id", &f.protein_id},
      {"db_xref", &f.db_xref},         {"translation", &f.translation}};
  // Values are not wrapped, so both quotes normally share a line and Qualifier can take the text
  // between them in one step.
  for (const auto& [name, value] : quals)
    if (!value->empty()) out += std::string(22, ' ') + "/" + name + "=\"" + *value + "\"\r\n";
  // Forced, since the keyword has no value of its own; it appears even when there are no bases.
  KeyLine(out, "ORIGIN", "", true);
  SequenceLines(out, b.ORIGIN);
  out += "//";
  return out;
}

std::vector<std::string> WrapWords(std::string_view text, size_t maxCol) {
  std::vector<std::string> rows;
  // A width of 0 counts as 1.
  if (maxCol == 0) maxCol = 1;
  while (text.size() > maxCol) {
    // Prefer a blank, so that a reader joining lines with a blank gets the text back.
    size_t cut = text.rfind(' ', maxCol);
    // The search includes position maxCol itself, as a blank there is dropped and the row still
    // fits: at width 5, "abcde fgh" gives "abcde" and "fgh".
    size_t next = cut == std::string_view::npos ? cut : cut + 1;
    // A blank at position 0 is no use as a break, because it would produce an empty row.
    if (cut == std::string_view::npos || cut == 0) {
      const size_t brk = text.substr(0, maxCol).find_last_of("-\t");
      if (brk != std::string_view::npos) {
        // A hyphen or TAB stays at the end of its row and nothing is dropped: at width 5,
        // "ab-cdef" gives "ab-" and "cdef".
        cut = brk + 1;
        next = brk + 1;
      } else {
        cut = text.find_first_of(" -\t", maxCol);  // a word longer than a line stays whole
        if (cut == std::string_view::npos) break;
        next = cut + 1;
        if (text[cut] != ' ') ++cut;
      }
    }
    rows.emplace_back(text.substr(0, cut));
    text.remove_prefix(next);
  }
  // Added even when nothing is left, so an empty text gives one empty row.
  rows.emplace_back(text);
  return rows;
}
