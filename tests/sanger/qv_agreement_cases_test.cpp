// The per-sample QV routines (dome walks eight positions at a time, window maxima taken
// per unit for all four channels, dome sums eight positions at a time, the count of
// linked positions) against plain per-base references, bit for bit: on the packaged
// real traces and on a table of edge cases (empty trace, one base, peaks on the first and
// the last position, flat and tall channels, long domes, crowded peaks at the trace's end).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "import_test_util.h"
#include "qv_measure_refs.h"
#include "sanger/base_domes.h"
#include "sanger/cpu_features.h"
#include "sanger/dome.h"
#include "sanger/qv_measures.h"
#include "sanger/trace_view.h"

namespace {

// Peaks in order as first written: every position of the trace looked at.
bool PeaksInOrderByCounting(const TTraceView& v) {
  int prev = 0;
  for (int i = 1; i <= v.NoOfBases(); ++i) {
    const int p = v.Peak(i);
    if (p <= prev || p > v.NoOfSamples() || LinkedBase(v.links, p) != i) return false;
    prev = p;
  }
  int linked = 0;
  for (int s = 1; s <= v.NoOfSamples(); ++s) linked += LinkedBase(v.links, s) != 0;
  return linked == v.NoOfBases();
}

// The share of a base's dome that the highest other channel covers, summed position by
// position over the walked dome.
float NoiseByPositions(const TTraceView& v, const RWorkTraces& w, int i) {
  const int ch = ChannelOfLetter(v.Letter(i));
  const RTrace* all[4] = {&w.A, &w.C, &w.G, &w.T};
  const RTrace& X = *all[ch];
  const int DS = GetDomeStart(v, v.Peak(i), X), DE = GetDomeEnd(v, v.Peak(i), X);
  if (DS <= 0 || DE <= 0 || DE < DS) return 0;
  std::int64_t area = 0, noise = 0;
  for (int s = DS; s <= DE; ++s) {
    std::uint16_t other = 0;
    for (int c = 0; c < 4; ++c)
      if (c != ch) other = std::max(other, all[c]->Height[s]);
    area += X.Height[s];
    noise += std::min(X.Height[s], other);
  }
  if (area == 0) return 0;
  return static_cast<float>(static_cast<double>(noise) / static_cast<double>(area) * 100);
}

// Every per-sample routine against its reference on one sample.
void ExpectAgreement(const TTraceView& v) {
  RWorkTraces w;
  w.Fill(v.trace);
  const bool inOrder = PeaksInOrderByCounting(v);
  ASSERT_EQ(PeaksInOrder(v), inOrder);
  const int n = v.NoOfBases();
  if (v.NoOfSamples() < 1) return;
  for (int i = 1; i <= n; ++i) {
    SCOPED_TRACE("base " + std::to_string(i));
    if (ChannelOfLetter(v.Letter(i)) < 0) continue;
    EXPECT_TRUE(SameBits(Noise2SignalPercent(v, w, i), NoiseByPositions(v, w, i)));
  }
  if (n < 7) return;  // the QVs need 7 bases
  const int average = AveragePeakHeight(v);
  if (average == 0) {
    // No peak height to measure against: refused by both, as the import refuses it.
    EXPECT_ANY_THROW(PeakHeightMeasure(v, 1, average));
    EXPECT_ANY_THROW(ComputeQvData(v, w));
    return;
  }
  const TQvData d = ComputeQvData(v, w);
  const TUncalledHeights u(w);
  for (int i = 1; i <= n; ++i) {
    SCOPED_TRACE("measures of base " + std::to_string(i));
    ExpectMeasuresOfBase(d, v, w, u, average, i);
  }
}

struct RCase {
  std::vector<RCell5> cells;
  AChromaMX trace;
  TTraceView View() const { return {cells, trace}; }
};

// A trace of N positions whose heights are height(channel, position), with bases of the
// given letters at the given peaks (linked both ways).
RCase MakeCase(int N, const std::function<int(int, int)>& height, const std::string& letters,
               const std::vector<int>& peaks) {
  RCase r;
  r.trace.resize(static_cast<size_t>(N) + 1);
  for (int s = 1; s <= N; ++s) {
    std::uint16_t* h[4] = {&r.trace[s].HeightA, &r.trace[s].HeightC, &r.trace[s].HeightG, &r.trace[s].HeightT};
    for (int c = 0; c < 4; ++c) *h[c] = static_cast<std::uint16_t>(height(c, s));
  }
  r.cells.resize(letters.size() + 1);
  for (size_t i = 1; i <= letters.size(); ++i) {
    r.cells[i].Base = LetterCode(letters[i - 1]);
    r.cells[i].Ptr2Smpl = peaks[i - 1];
    r.trace.SetBase(peaks[i - 1], static_cast<std::int32_t>(i));
  }
  return r;
}

// Smooth domes of half-width half and the given top in the channel of each letter.
std::function<int(int, int)> Domes(const std::string& letters, const std::vector<int>& peaks, int half, int top,
                                   int floor = 0) {
  return [=](int c, int s) {
    int h = floor + (c * 37 + s * 53) % 97;  // uneven noise in every channel
    for (size_t i = 0; i < letters.size(); ++i) {
      const int ch = ChannelOfLetter(letters[i]) >= 0 ? ChannelOfLetter(letters[i]) : static_cast<int>(i % 4);
      const int d = std::abs(s - peaks[i]);
      if (ch == c && d < half) h = std::max(h, floor + top * (half - d) / half);
    }
    return std::min(h, 65535);
  };
}

std::vector<int> Spaced(int first, int gap, int count) {
  std::vector<int> p;
  for (int i = 0; i < count; ++i) p.push_back(first + i * gap);
  return p;
}

// The packaged real traces the agreement tests import.
std::vector<std::string> RealTraceFiles() {
  const std::string abi = testdata::kBioDoc + "/Abi/";
  return {abi + "310.ab1.gz", abi + "3100.ab1.gz", abi + "3730.ab1.gz", abi + "A6_1-DB3.ab1.gz", testdata::kEmbossAbi};
}

}  // namespace

TEST(QvAgreementCases, EdgeCasesAgreeWithThePerBaseRoutines) {
  const std::string ten = "ACGTNACGTA", twelve = "ACGTACGTACGT";
  struct RNamed {
    const char* name;
    RCase c;
  };
  const RNamed cases[] = {
      {"empty trace, no bases", MakeCase(0, Domes("", {}, 5, 100), "", {})},
      {"one position, one base", MakeCase(1, Domes("A", {1}, 5, 100), "A", {1})},
      {"one base on the first position", MakeCase(30, Domes("C", {1}, 9, 400), "C", {1})},
      {"one base on the last position", MakeCase(30, Domes("G", {30}, 9, 400), "G", {30})},
      {"bases on the first and the last position",
       MakeCase(91, Domes(ten, Spaced(1, 10, 10), 6, 900), ten, Spaced(1, 10, 10))},
      {"flat channels", MakeCase(120, [](int, int) { return 250; }, ten, Spaced(5, 12, 10))},
      {"all heights 0", MakeCase(120, [](int, int) { return 0; }, ten, Spaced(5, 12, 10))},
      {"tall peaks above 32767", MakeCase(200, Domes(twelve, Spaced(8, 16, 12), 9, 60000, 3000), twelve,
                                         Spaced(8, 16, 12))},
      {"peaks of 20000 and 60000 in turn", MakeCase(200, [](int c, int s) {
         const int i = (s - 8 + 8) / 16, d = std::abs(s - (8 + 16 * i));  // the nearest peak and the distance
         const int top = i % 2 ? 60000 : 20000;
         return c == ChannelOfLetter("ACGTACGTACGT"[std::min(i, 11)]) && d < 9 ? top * (9 - d) / 9 : 50 + c;
       }, twelve, Spaced(8, 16, 12))},
      {"long domes and rises", MakeCase(700, Domes(ten, Spaced(20, 70, 10), 40, 5000), ten, Spaced(20, 70, 10))},
      {"one rising channel, no valley",
       MakeCase(80, [](int c, int s) { return c == 0 ? s * 100 : 5; }, "AAAAAAAA", Spaced(3, 10, 8))},
      {"crowded peaks up to the trace's end", MakeCase(12, Domes(twelve, Spaced(1, 1, 12), 2, 300), twelve,
                                                       Spaced(1, 1, 12))},
      {"peaks five apart up to the trace's end",
       MakeCase(64, Domes(twelve, Spaced(6, 5, 12), 4, 800, 10), twelve, Spaced(6, 5, 12))},
      {"peaks two apart near the end",
       MakeCase(40, Domes(twelve, Spaced(17, 2, 12), 3, 700, 10), twelve, Spaced(17, 2, 12))},
  };
  for (const RNamed& k : cases) {
    SCOPED_TRACE(k.name);
    ExpectAgreement(k.c.View());
  }
}

TEST(QvAgreementCases, RealTracesAgreeWithThePerBaseRoutines) {
  for (const std::string& file : RealTraceFiles()) {
    SCOPED_TRACE(file);
    importtest::Imported im = importtest::Import(testdata::RealFile(file), ViewerImportProfile());
    ASSERT_TRUE(im.ok) << im.log->Text();
    const TTraceView v{im.sample->Cells(), im.sample->Trace()};
    ASSERT_TRUE(PeaksInOrder(v));  // the per-sample road
    ExpectAgreement(v);
  }
}

// The peaks-in-order test takes eight bases at a time where the processor allows: each
// kind of fault, at the first base, inside, at either side of a block of eight and in the
// bases after the last whole block, must be seen as the plain count sees it.
TEST(QvAgreementCases, PeaksOutOfOrderAreFoundWhereverTheyLie) {
  const int n = 45, gap = 9;
  const std::string letters(static_cast<size_t>(n), 'A');
  const std::vector<int> peaks = Spaced(5, gap, n);
  const int N = peaks.back() + 10;
  enum EFault { kNone, kNudged, kEqualToLeft, kBelowLeft, kBeyondTrace, kLinkToOther, kLinkMoved, kExtraLink };
  const EFault faults[] = {kNone,        kNudged,      kEqualToLeft, kBelowLeft,
                           kBeyondTrace, kLinkToOther, kLinkMoved,   kExtraLink};
  for (const int k : {1, 2, 7, 8, 9, 16, 17, 33, 40, 41, 44, 45}) {
    for (const EFault f : faults) {
      SCOPED_TRACE("base " + std::to_string(k) + ", fault " + std::to_string(f));
      RCase c = MakeCase(N, [](int, int s) { return s % 7; }, letters, peaks);
      RCell5& cell = c.cells[static_cast<size_t>(k)];
      const int left = k > 1 ? peaks[static_cast<size_t>(k) - 2] : 0;
      switch (f) {
        case kNone: break;
        case kNudged: ++cell.Ptr2Smpl; break;  // still rising, but away from its link
        case kEqualToLeft: cell.Ptr2Smpl = left; break;
        case kBelowLeft: cell.Ptr2Smpl = left - 1; break;
        case kBeyondTrace: cell.Ptr2Smpl = N + 3; break;
        case kLinkToOther: c.trace.SetBase(cell.Ptr2Smpl, k == n ? 1 : k + 1); break;
        case kLinkMoved:  // the cell and its link moved together, before the base on the left
          c.trace.SetBase(cell.Ptr2Smpl, 0);
          cell.Ptr2Smpl = std::max(1, left - 2);
          c.trace.SetBase(cell.Ptr2Smpl, k);
          break;
        case kExtraLink: c.trace.SetBase(cell.Ptr2Smpl + 1, k); break;
      }
      const TTraceView v = c.View();
      EXPECT_EQ(PeaksInOrder(v), PeaksInOrderByCounting(v));
      if (f == kNone) {
        EXPECT_TRUE(PeaksInOrder(v));
      }
    }
  }
}

namespace {
// Every measure of bases 1..n by the wide path against the plain one, bit for bit (the
// plain path alone where the processor has no AVX2): the columns' values copied to their
// fields, background and amplitude from the records.
void ExpectDomeMeasuresAgree(const std::uint16_t* const H[4], const std::vector<RDomeRecord>& records) {
  const int n = static_cast<int>(records.size()) - 1;
  std::vector<float> columns[5];
  for (int f = 0; f < 5; ++f)
    for (int i = 0; i <= n; ++i) columns[f].push_back(static_cast<float>(i) * 1.25f + static_cast<float>(f) / 8);
  const qv_columns::RMeasureColumns c{columns[0].data(), columns[1].data(), columns[2].data(), columns[3].data(),
                                      columns[4].data()};
  std::vector<RTempQvData> plain(records.size()), wide(records.size());
  qv_columns::MeasuresOfBases(c, H, records.data(), n, plain.data(), false);
  for (int i = 1; i <= n; ++i) {
    ASSERT_EQ(plain[i].PeakSp, columns[0][i]);
    ASSERT_EQ(plain[i].UnCaR, columns[1][i]);
    ASSERT_EQ(plain[i].UnCaR7, columns[2][i]);
    ASSERT_EQ(plain[i].UnCaR3, columns[3][i]);
    ASSERT_EQ(plain[i].PeakHeight, columns[4][i]);
  }
  if (!CpuHasAvx2()) return;
  qv_columns::MeasuresOfBases(c, H, records.data(), n, wide.data(), true);
  for (int i = 1; i <= n; ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    EXPECT_EQ(std::memcmp(&plain[i], &wide[i], sizeof(RTempQvData)), 0)
        << plain[i].Background << " " << wide[i].Background << ", " << plain[i].Amplitude << " "
        << wide[i].Amplitude;
  }
}
}  // namespace

// The measures four bases at a time: every edge of the arithmetic in every lane of a
// group of four and in the bases after the last whole group, and the real traces' domes.
TEST(QvAgreementCases, DomeMeasuresOfBothWidthsAgree) {
  // Heights by position, the same in every channel but for an offset.
  std::vector<std::uint16_t> heights[4];
  for (int c = 0; c < 4; ++c)
    for (const int h : {0, 1, 2, 100, 99, 65535, 65534, 7, 0, 300})
      heights[c].push_back(static_cast<std::uint16_t>(std::min(h + c, 65535)));
  heights[0][0] = heights[0][8] = 0;
  const std::uint16_t* H[4] = {heights[0].data(), heights[1].data(), heights[2].data(), heights[3].data()};
  auto rec = [](int ch, int S, int DS, int DE, std::int64_t area, std::int64_t noise) {
    RDomeRecord r;
    r.ch = ch;
    r.S = S;
    r.span = {DS, DE};
    r.area = area;
    r.noise = noise;
    return r;
  };
  const std::int64_t big = std::int64_t{1} << 52;
  const RDomeRecord kinds[] = {
      rec(-1, 3, 1, 4, 500, 20),           // no channel
      rec(0, 0, 8, 8, 0, 0),               // empty area, peak 0
      rec(1, 5, 1, 3, 1000, 0),            // no noise
      rec(2, 3, 4, 2, 777, 777),           // all noise, peak equal to a margin
      rec(3, 4, 5, 6, 3, 1),               // peak below a margin
      rec(0, 5, 6, 0, 65535, 65534),       // tallest peak
      rec(1, 9, 0, 7, 123456789, 98765),   // wide dome
      rec(2, 3, 1, 2, big - 1, big - 2),   // the largest sums converted exactly
      rec(3, 3, 1, 2, big, 17),            // too large for the wide conversion
      rec(0, 2, 1, 1, 10, big + 5),        // the same for the noise
      rec(1, 9, 2, 8, 3, 2),               // noise at two thirds: a percent that rounds
      rec(2, 6, 0, 0, 1, 1),               // margins at the first position
      rec(-7, 0, 0, 0, 0, 0),              // another letter without a channel
  };
  const int count = static_cast<int>(std::size(kinds));
  // Each kind at every place in a group of four and in the tail; runs of 1..count+4.
  for (int shift = 0; shift < 4; ++shift)
    for (int n = 1; n <= count + 4; ++n) {
      SCOPED_TRACE("shift " + std::to_string(shift) + ", n " + std::to_string(n));
      std::vector<RDomeRecord> records(static_cast<size_t>(n) + 1);
      for (int i = 1; i <= n; ++i) records[static_cast<size_t>(i)] = kinds[(i - 1 + shift) % count];
      ExpectDomeMeasuresAgree(H, records);
    }
  for (const std::string& file : RealTraceFiles()) {
    SCOPED_TRACE(file);
    importtest::Imported im = importtest::Import(testdata::RealFile(file), ViewerImportProfile());
    ASSERT_TRUE(im.ok) << im.log->Text();
    const TTraceView v{im.sample->Cells(), im.sample->Trace()};
    RWorkTraces w;
    w.Fill(v.trace);
    ASSERT_TRUE(DomeRecordsApply(v, w, PeaksInOrder(v)));
    TDomeRecords records;
    BaseDomeRecords(v, w, records);
    const std::uint16_t* W[4] = {w.A.Height.data(), w.C.Height.data(), w.G.Height.data(), w.T.Height.data()};
    std::vector<RDomeRecord> all(static_cast<size_t>(v.NoOfBases()) + 1);
    for (int i = 1; i <= v.NoOfBases(); ++i) all[static_cast<size_t>(i)] = records[static_cast<size_t>(i)];
    ExpectDomeMeasuresAgree(W, all);
  }
}
