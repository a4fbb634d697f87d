/*
 * Converts between two bases and their ambiguity code by scanning one table of six pairs. With
 * assertions on, wrong letters and lower case raise EInvariant before the scan. With them off,
 * input that matches no pair makes MakeIUPAC throw and ExtractBase return '&'.
 */
#include "sanger/iupac.h"

#include <string>
#include <string_view>

#include "kestro/assertion.h"
#include "sanger/invariant.h"
#include "sanger/letters.h"

namespace {
struct RPair {
  char code, first, second;
};
constexpr RPair kPairs[] = {{'M', 'A', 'C'}, {'S', 'C', 'G'}, {'R', 'A', 'G'},
                            {'K', 'G', 'T'}, {'W', 'A', 'T'}, {'Y', 'C', 'T'}};

// Ignores case, so that a lower-case base gets past this test and fails in CheckUpper, whose
// message names the letter.
bool OneOf(char c, std::string_view set) { return set.find(UpCaseAscii(c)) != std::string_view::npos; }

void CheckUpper(char c, const char* message) {
  if (IsLowerAscii(c)) FailInvariant(std::string(message) + c);
}
}  // namespace

char MakeIUPAC(char Base1, char Base2) {
  if (AssertionsEnabled()) {
    Require(OneOf(Base1, "ACGT"));
    Require(OneOf(Base2, "ACGT"));
    CheckUpper(Base1, "Low case base in MakeIUPAC! Base1: ");
    CheckUpper(Base2, "Low case base in MakeIUPAC! Base2: ");
  } else if (IsLowerAscii(Base1) && IsLowerAscii(Base2)) {
    // Raised only as a pair: one lower-case and one upper-case base match nothing and end in the
    // exception.
    Base1 = UpCaseAscii(Base1);
    Base2 = UpCaseAscii(Base2);
  }
  for (const RPair& p : kPairs)
    if ((Base1 == p.first && Base2 == p.second) || (Base1 == p.second && Base2 == p.first)) return p.code;
  throw std::invalid_argument("Invalid IUPAC input (1).");
}

char ExtractBase(char Code, char Base) {
  if (AssertionsEnabled()) {
    Require(OneOf(Code, "KMRSWY"));
    Require(OneOf(Base, "ACGT"));
    CheckUpper(Code, "Low case base in ExtractBase! Base1: ");
    CheckUpper(Base, "Low case base in ExtractBase! Base2: ");
  }
  for (const RPair& p : kPairs) {
    if (p.code != Code) continue;
    // For 'R', the pair A and G, base 'A' gives 'G'.
    if (Base == p.first) return p.second;
    if (Base == p.second) return p.first;
  }
  if (AssertionsEnabled()) FailInvariant(kAssertionFailure);
  return '&';
}
