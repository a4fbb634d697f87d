// Two-base ambiguity codes: the code of two different bases and the other base of a
// two-base code.
#pragma once
#include <stdexcept>

// Two different upper-case bases A, C, G, T -> M, S, R, K, W or Y (order free). Equal
// bases raise std::invalid_argument("Invalid IUPAC input (1)."). With checks off (the
// console) two lower-case bases give the code of their upper-case forms.
char MakeIUPAC(char Base1, char Base2);
// The other base of Code's pair (K M R S W Y with one of its two bases, upper case).
// With checks off a base outside the pair gives '&'.
char ExtractBase(char Code, char Base);
