// Random base texts for agreement tests: lengths 1..1200 biased small, pairs that often
// share a mutated stretch, some N and other IUPAC letters, and sometimes a two-letter
// alphabet so that ties between steps and between best cells are common.
#pragma once
#include <random>
#include <string>
#include <utility>

class TRandomPairs {
public:
  explicit TRandomPairs(std::uint64_t seed) : rng_(seed) {}

  int Length() {
    const int r = Int(0, 999);
    if (r < 10) return Int(1, 1200);
    if (r < 150) return Int(1, 250);
    return Int(1, 50);
  }

  std::string Text(int n, bool twoLetters) {
    std::string s(n, 'A');
    for (char& c : s) c = Letter(twoLetters);
    return s;
  }

  // Half the pairs: B is a stretch of A with substitutions, insertions and deletions, and
  // random flanks; the others are independent.
  std::pair<std::string, std::string> Pair() {
    const bool two = Int(0, 9) == 0;
    std::string a = Text(Length(), two);
    if (Int(0, 1) == 0) return {a, Text(Length(), two)};
    const int from = Int(0, static_cast<int>(a.size()) - 1);
    const int len = Int(1, static_cast<int>(a.size()) - from);
    std::string b;
    for (char c : a.substr(from, len)) {
      const int r = Int(0, 99);
      if (r < 4) b += Letter(two);          // substitution
      else if (r < 6) b += c, b += Letter(two);  // insertion
      else if (r < 8) continue;              // deletion
      else b += c;
    }
    b = Text(Int(0, 3) == 0 ? Int(0, 60) : 0, two) + b + Text(Int(0, 3) == 0 ? Int(0, 60) : 0, two);
    if (b.empty()) b = "A";
    return Int(0, 1) ? std::make_pair(a, b) : std::make_pair(b, a);
  }

private:
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  char Letter(bool two) {
    if (two) return "AC"[Int(0, 1)];
    const int r = Int(0, 99);
    if (r < 3) return 'N';
    if (r < 5) return "BDHKMRSVWY"[Int(0, 9)];
    return "ACGT"[Int(0, 3)];
  }
  std::mt19937_64 rng_;
};
