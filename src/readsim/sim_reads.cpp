/*
 * Cuts reads out of a reference and calls them with errors. SimulateReads checks the lengths, then
 * for each read draws a length and whether it fails: FailedRead gives random letters, while
 * TemplateRead picks a place and a strand and lets CallTemplate walk that stretch. The draws come
 * from one seeded generator passed by reference, so adding, dropping or reordering a draw changes
 * the reads that follow.
 */
#include "readsim/sim_reads.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "readsim/sim_random.h"

namespace {

constexpr char kLetters[] = "ACGT";
constexpr int kSlack = 50;  // template bases beyond the read length, for deletions

std::uint8_t ClipQv(double qv) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(qv), 2L, 60L));
}

// Turns p into a Phred value, so 0.001 gives 30, then adds normal noise of deviation 2.
std::uint8_t ReportedQv(double p, bool wrong, TSimRandom& rng) {
  double qv = -10.0 * std::log10(p) + 2.0 * rng.Normal();
  // A caller tends to see its own mistakes: a wrong base mostly gets a lower value.
  if (wrong) qv -= rng.Uniform(6.0, 16.0);
  return ClipQv(qv);
}

char OtherLetter(char b, TSimRandom& rng) {
  char c;
  do c = kLetters[rng.Below(4)]; while (c == b);
  return c;
}

std::string ReadName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "sim_%04d", index + 1);
  return name;
}

// Walks the template, calling bases with substitutions, insertions and deletions.
// Returns how many template bases the read used.
std::size_t CallTemplate(const std::string& tmpl, int len, double scale, RSimRead& read, TSimRandom& rng) {
  std::size_t t = 0;
  while (static_cast<int>(read.Called.size()) < len && t < tmpl.size()) {
    const int i = static_cast<int>(read.Called.size());
    const double p = std::min(0.75, SimErrorProbability(i, len));
    // scale changes only how often errors happen, while the QV is still taken from the unscaled p.
    // With scale 0 the test holds for each draw, as Uniform() is never below 0.
    if (rng.Uniform() >= p * scale) {
      read.Called.push_back({tmpl[t++], ReportedQv(p, false, rng)});
      continue;
    }
    ++read.Errors;
    const double kind = rng.Uniform();
    if (kind < 0.5) {
      read.Called.push_back({OtherLetter(tmpl[t++], rng), ReportedQv(p, true, rng)});
    } else if (kind < 0.75) {
      // An insertion leaves t alone, so the walk comes back to the same template base; the
      // inserted letter is random and may equal it.
      read.Called.push_back({kLetters[rng.Below(4)], ReportedQv(p, true, rng)});
    } else {
      ++t;  // deletion: the template base is skipped
    }
  }
  return t;
}

RSimRead FailedRead(int len, TSimRandom& rng) {
  RSimRead read;
  read.Failed = true;
  for (int i = 0; i < len; ++i)
    read.Called.push_back({kLetters[rng.Below(4)], static_cast<std::uint8_t>(rng.Between(2, 12))});
  return read;
}

RSimRead TemplateRead(const std::string& reference, int len, double scale, TSimRandom& rng) {
  RSimRead read;
  const std::int64_t span = len + kSlack;
  // SimulateReads has checked that the reference holds at least MaxLen + kSlack bases, so the
  // count passed here is at least 1 and the span ends inside the reference.
  read.Start = rng.Below(static_cast<int>(reference.size() - span + 1));
  read.Reverse = rng.Below(2) == 1;
  std::string tmpl = reference.substr(static_cast<std::size_t>(read.Start), static_cast<std::size_t>(span));
  if (read.Reverse) tmpl = ReverseComplement(tmpl);
  const auto used = static_cast<std::int64_t>(CallTemplate(tmpl, len, scale, read, rng));
  // The unused slack lies at the template's far end: the right end of a forward read,
  // the left end of a reverse one.
  read.End = read.Start + span;
  // With len 500, Start 1000 and 510 template bases used, the span ends at 1550: a forward read
  // covers 1000 to 1510, a reverse one 1040 to 1550.
  if (read.Reverse) read.Start = read.End - used;
  else read.End = read.Start + used;
  return read;
}

}  // namespace

std::string RSimRead::Bases() const {
  std::string s;
  s.reserve(Called.size());
  for (const RSimBase& b : Called) s += b.Base;
  return s;
}

double SimErrorProbability(int i, int len) {
  // The start term falls from 0.30 at base 0 to about 0.015 at base 30; the end term reaches 0.10
  // at the last base.
  const double start = 0.30 * std::exp(-i / 10.0);
  const double end = 0.10 * std::exp(-(len - 1 - i) / 50.0);
  return 0.0005 + start + end;
}

std::string ReverseComplement(const std::string& dna) {
  std::string rc(dna.rbegin(), dna.rend());
  // Lower-case letters, like everything else but A, C, G and T, become N.
  for (char& c : rc) {
    switch (c) {
      case 'A': c = 'T'; break;
      case 'C': c = 'G'; break;
      case 'G': c = 'C'; break;
      case 'T': c = 'A'; break;
      default: c = 'N';
    }
  }
  return rc;
}

std::vector<RSimRead> SimulateReads(const std::string& reference, const RSimParams& params) {
  if (params.MinLen < 1 || params.MaxLen < params.MinLen)
    throw std::invalid_argument("read lengths must satisfy 1 <= min <= max");
  if (reference.size() < static_cast<std::size_t>(params.MaxLen) + kSlack)
    throw std::invalid_argument("the reference is shorter than the longest read");
  TSimRandom rng(params.Seed);
  std::vector<RSimRead> reads;
  for (int k = 0; k < params.Reads; ++k) {
    const int len = rng.Between(params.MinLen, params.MaxLen);
    RSimRead read = rng.Uniform() < params.FailedFraction ? FailedRead(len, rng)
                                                          : TemplateRead(reference, len, params.ErrorScale, rng);
    read.Name = ReadName(k);
    reads.push_back(std::move(read));
  }
  return reads;
}
