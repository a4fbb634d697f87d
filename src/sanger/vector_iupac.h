// Expansion of IUPAC ambiguity codes in the detector's search list: each upper-case code
// letter is replaced by each of its bases, so a plain substring search finds every variant.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

class TRamLog;

// Most variants one entry may give; an entry that would give more is left out.
inline constexpr std::size_t kMaxIupacVariants = 4096;
// Most entries of the whole search list; entries beyond are left out.
inline constexpr std::size_t kMaxSearchEntries = 262144;

// Bases of an upper-case IUPAC code letter in expansion order; empty for other letters.
const char* IupacBases(char code);

// Expands seqs (names parallel) in place: "U"/"u" become "T"/"t", every upper-case code
// letter is expanded (lower-case codes are not), and every entry is upper-cased after.
// Variants of one entry come in the order of the code table. Entries left out are
// reported as warnings to log (when given).
void ExpandIupacEntries(std::vector<std::string>& seqs, std::vector<std::string>& names,
                        TRamLog* log = nullptr);
