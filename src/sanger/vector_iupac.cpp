/*
 * Rewrites a search list so that entries with ambiguity codes become plain sequences. Entries that
 * would grow too far are dropped first, which bounds the expansion that follows. Expansion
 * resolves one code at a time by appending copies to the end of the list, and a last pass removes
 * the emptied originals. Names move in step with their sequences throughout.
 */
#include "sanger/vector_iupac.h"

#include <cstdint>
#include <string_view>

#include "kestro/ram_log.h"
#include "sanger/letters.h"

const char* IupacBases(char code) {
  switch (code) {
    case 'M': return "AC";
    case 'R': return "AG";
    case 'W': return "AT";
    case 'S': return "CG";
    case 'Y': return "CT";
    case 'K': return "GT";
    case 'V': return "ACG";
    case 'H': return "ACT";
    case 'D': return "AGT";
    case 'B': return "CGT";
    case 'X':
    case 'N': return "GATC";
    default: return "";
  }
}

namespace {
// The empty string marks a letter that is no code, so plain A, C, G and T are left alone.
bool IsCode(char c) { return *IupacBases(c) != '\0'; }

// Variants a sequence expands to, counted up to just past the cap.
std::uint64_t VariantCount(std::string_view seq) {
  std::uint64_t n = 1;
  for (char c : seq) {
    if (c == 'U') c = 'T';
    if (IsCode(c)) n *= std::string_view(IupacBases(c)).size();
    // Testing after each letter keeps the product small enough never to overflow, however long the
    // sequence. "RN" gives 2 * 4 = 8.
    if (n > kMaxIupacVariants) return kMaxIupacVariants + 1;
  }
  return n;
}

void Warn(TRamLog* log, const std::string& msg) {
  if (log) log->AddWarn(msg);
}

// Keeps the entries that stay within both caps, in order.
void DropOversized(std::vector<std::string>& seqs, std::vector<std::string>& names, TRamLog* log) {
  std::vector<std::string> keptSeqs, keptNames;
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < seqs.size(); ++i) {
    const std::uint64_t n = VariantCount(seqs[i]);
    if (n > kMaxIupacVariants) {
      Warn(log, "Vector " + names[i] + ": its ambiguity codes give more than " +
                    std::to_string(kMaxIupacVariants) + " sequences. It is not searched.");
      continue;
    }
    // The total counts variants of kept entries only, so after a large entry is refused a smaller
    // one may still fit. An entry without codes counts as one.
    if (total + n > kMaxSearchEntries) {
      Warn(log, "Vector " + names[i] + ": the vector search list is full (" +
                    std::to_string(kMaxSearchEntries) + " sequences). It is not searched.");
      continue;
    }
    total += n;
    keptSeqs.push_back(std::move(seqs[i]));
    keptNames.push_back(std::move(names[i]));
  }
  seqs = std::move(keptSeqs);
  names = std::move(keptNames);
}
}  // namespace

void ExpandIupacEntries(std::vector<std::string>& seqs, std::vector<std::string>& names,
                        TRamLog* log) {
  DropOversized(seqs, names, log);
  // Entries appended during the pass are visited too, so each copy expands its next code.
  for (std::size_t r = 0; r < seqs.size(); ++r) {
    for (char& c : seqs[r]) {
      if (c == 'u') c = 't';
      if (c == 'U') c = 'T';
    }
    std::size_t at = 0;
    while (at < seqs[r].size() && !IsCode(seqs[r][at])) ++at;
    if (at == seqs[r].size()) continue;
    // The sequence is taken out and its slot cleared; an empty slot marks an entry replaced by its
    // copies.
    const std::string seq = std::move(seqs[r]);
    const std::string name = names[r];
    seqs[r].clear();
    // "ARY" first gives AAY and AGY; when the loop reaches those, they give AAC, AAT, AGC and AGT.
    for (const char* b = IupacBases(seq[at]); *b; ++b) {
      std::string copy = seq;
      copy[at] = *b;
      seqs.push_back(std::move(copy));
      names.push_back(name);
    }
  }
  std::size_t out = 0;
  for (std::size_t i = 0; i < seqs.size(); ++i) {
    if (seqs[i].empty()) continue;
    // Upper-casing must wait until now, or lower-case codes would have been expanded too.
    for (char& c : seqs[i]) c = UpCaseAscii(c);
    // Moving a string onto itself could lose its text, so entries already in place are skipped.
    if (i != out) {
      seqs[out] = std::move(seqs[i]);
      names[out] = std::move(names[i]);
    }
    ++out;
  }
  seqs.resize(out);
  names.resize(out);
}
