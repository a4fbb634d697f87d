// The per-sample forms of the QV measures, the base domes and the trimming window agree
// with the per-base routines they replace, bit for bit, on random traces: peaks in order
// (near, far and touching), peaks out of order or with stray links (the per-base road),
// letters of every kind, smooth domes, flat runs and noise; N recall of a whole sample
// against recall base by base, also on real traces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "import_test_util.h"
#include "qv_measure_refs.h"
#include "sanger/base_domes.h"
#include "sanger/dome.h"
#include "sanger/end_trim.h"
#include "sanger/n_recall.h"
#include "sanger/qv_measures.h"
#include "sanger/trace_view.h"
#include "sanger/uncalled_windows.h"
#include "sanger/vyre_abstract_qv.h"

namespace {

struct RRandomSample {
  std::vector<RCell5> cells;
  AChromaMX trace;
  TTraceView View() const { return {cells, trace}; }
};

enum class TLinks { InOrder, Stray, Swapped };

// n bases over a trace of smooth domes plus noise; gaps between peaks from minGap up.
RRandomSample MakeSample(std::mt19937& rng, int n, int minGap, TLinks links) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char kLetters[] = "ACGTACGTACGTACGTNnacgt-RY";
  RRandomSample s;
  s.cells.resize(static_cast<size_t>(n) + 1);
  std::vector<int> peak(static_cast<size_t>(n) + 1);
  int p = pick(1, 6);
  for (int i = 1; i <= n; ++i) {
    peak[i] = p;
    p += pick(minGap, minGap + pick(0, 1) * 18);
  }
  const int N = p + pick(0, 8);
  s.trace.resize(static_cast<size_t>(N) + 1);
  const int flat = pick(0, 3);  // some traces with plateaus and equal neighbours
  for (int i = 1; i <= n; ++i) {
    const char l = kLetters[pick(0, static_cast<int>(sizeof kLetters) - 2)];
    s.cells[i].Base = LetterCode(l);
    s.cells[i].Ptr2Smpl = peak[i];
    const int ch = ChannelOfLetter(l) >= 0 ? ChannelOfLetter(l) : pick(0, 3);
    const int top = pick(0, 1) ? pick(50, 2000) : pick(0, 60);
    const int half = pick(1, 12);
    for (int d = -half; d <= half; ++d) {
      const int q = peak[i] + d;
      if (q < 1 || q > N) continue;
      std::uint16_t* h[4] = {&s.trace[q].HeightA, &s.trace[q].HeightC, &s.trace[q].HeightG, &s.trace[q].HeightT};
      int v = top * (half - std::abs(d)) / half;
      if (flat == 0) v = std::min(v, top / 2 + 1);
      *h[ch] = static_cast<std::uint16_t>(std::max<int>(*h[ch], v));
    }
  }
  for (int q = 1; q <= N; ++q) {
    std::uint16_t* h[4] = {&s.trace[q].HeightA, &s.trace[q].HeightC, &s.trace[q].HeightG, &s.trace[q].HeightT};
    for (std::uint16_t* x : h)
      if (pick(0, 2) == 0) *x = static_cast<std::uint16_t>(std::min(65535, *x + pick(0, 90)));
  }
  for (int i = 1; i <= n; ++i) s.trace.SetBase(peak[i], i);
  if (links == TLinks::Stray) {
    for (int q = 1; q <= N; ++q)
      if (s.trace.Base(q) == 0 && pick(0, 40) == 0) s.trace.SetBase(q, pick(-1, n + 1));
  } else if (links == TLinks::Swapped && n >= 2) {
    const int i = pick(1, n - 1);
    std::swap(s.cells[i].Ptr2Smpl, s.cells[i + 1].Ptr2Smpl);
    s.trace.SetBase(s.cells[i].Ptr2Smpl, i);
    s.trace.SetBase(s.cells[i + 1].Ptr2Smpl, i + 1);
  }
  return s;
}

// The random sample as a sample object.
TVyreAbstractQV* SampleOf(const RRandomSample& r, TVyreAbstractQV& s) {
  s.setNoBases(r.cells.size() - 1);
  s.SetNoOfSamples(static_cast<int>(r.trace.size()) - 1);
  for (int q = 1; q <= s.NoOfSamples(); ++q) s.setSample(q, r.trace.Record(q));
  for (int i = 1; i <= s.NoOfBases(); ++i) {
    s.CellReset(i);
    s.setBase(i, CellLetter(r.cells[i]));
    s.setPtr2Smpl(i, r.cells[i].Ptr2Smpl);
  }
  return &s;
}

}  // namespace

TEST(QvAgreement, PerSampleMeasuresEqualThePerBaseRoutines) {
  std::mt19937 rng(24);
  int byRoad[2] = {0, 0};
  for (int round = 0; round < 600; ++round) {
    const TLinks links = round % 5 == 3 ? TLinks::Stray : round % 5 == 4 ? TLinks::Swapped : TLinks::InOrder;
    const int minGap = round % 3 == 0 ? 1 : round % 3 == 1 ? 3 : 6;
    const RRandomSample s = MakeSample(rng, 7 + static_cast<int>(rng() % 60), minGap, links);
    const TTraceView v = s.View();
    RWorkTraces w;
    w.Fill(s.trace);
    ++byRoad[PeaksInOrder(v)];
    TDomeRecords records;
    if (round % 2) {
      // Domes found first for other letters (as N recall does before the QVs): the dome
      // records must serve only where they still apply.
      std::vector<RCell5> before = s.cells;
      for (size_t i = 1; i < before.size(); ++i)
        if (rng() % 4 == 0) before[i].Base = LetterCode("NACGTn"[rng() % 6]);
      const TTraceView earlier{before, s.trace};
      if (DomeRecordsApply(earlier, w, PeaksInOrder(earlier))) BaseDomeRecords(earlier, w, records);
    } else if (round % 4 == 2 && DomeRecordsApply(v, w, PeaksInOrder(v))) {
      // Records of the same bases over other heights, then forgotten: none may serve.
      RWorkTraces other;
      other.Fill(s.trace);
      for (auto& h : other.A.Height) h = static_cast<std::uint16_t>(h / 2 + 7);
      BaseDomeRecords(v, other, records);
      records.Forget();
    }
    TQvData d;
    ComputeQvData(v, w, d, records);
    const TUncalledHeights u(w);
    const int average = AveragePeakHeight(v);
    for (int i = 1; i <= v.NoOfBases(); ++i) {
      SCOPED_TRACE("round " + std::to_string(round) + ", base " + std::to_string(i));
      ExpectMeasuresOfBase(d, v, w, u, average, i);
    }
  }
  EXPECT_GT(byRoad[0], 100);  // both roads were taken
  EXPECT_GT(byRoad[1], 100);
}

// The window maxima of uncalled heights, with the units taken sixteen positions at a time
// (where the processor can) and eight at a time, against a walk over the positions:
// units shorter and longer than sixteen positions, and units near the trace's end; the
// interior bases' maxima taken four at a time and one at a time.
TEST(QvAgreement, UncalledWindowsOfBothWidthsEqualTheRangeMaxima) {
  std::mt19937 rng(40);
  const bool widths[] = {false, true};
  for (int round = 0; round < 300; ++round) {
    const RRandomSample s = MakeSample(rng, 7 + static_cast<int>(rng() % 60), 1 + round % 8, TLinks::InOrder);
    const TTraceView v = s.View();
    RWorkTraces w;
    w.Fill(s.trace);
    const TUncalledHeights ref(w);
    const int n = v.NoOfBases();
    std::vector<int> peak(static_cast<size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) peak[i] = v.Peak(i);
    for (bool wide : widths) {
      if (wide && !TUncalledWindows::WideUnits()) continue;
      TUncalledWindows u;
      u.Assign(v, w, wide);
      // All interior bases at once, each of a random channel (-1 for none), as one by one.
      std::vector<std::int8_t> channel(static_cast<size_t>(n) + 1);
      for (auto& c : channel) c = static_cast<std::int8_t>(static_cast<int>(rng() % 5) - 1);
      std::vector<int> all7(static_cast<size_t>(n) + 1, -1), all3(static_cast<size_t>(n) + 1, -1);
      u.InteriorMaxima(peak.data(), channel.data(), n, all7.data(), all3.data(), wide);
      for (int i = 4; i < n - 3; ++i) {
        int m7 = 0, m3 = 0;
        if (channel[i] >= 0) u.InteriorMax(peak.data(), channel[i], i, m7, m3);
        ASSERT_EQ(all7[i], m7) << "round " << round << ", base " << i << (wide ? ", wide" : "");
        ASSERT_EQ(all3[i], m3) << "round " << round << ", base " << i << (wide ? ", wide" : "");
      }
      for (int i = 1; i <= n; ++i)
        for (int c = 0; c < 4; ++c) {
          SCOPED_TRACE("round " + std::to_string(round) + ", base " + std::to_string(i) + (wide ? ", wide" : ""));
          int L7, R7, L3, R3;
          BaseWindow(i, n, 3, L7, R7);
          BaseWindow(i, n, 1, L3, R3);
          const int e7 = ref.RangeMax(c, std::max(peak[i - L7] + 2, 1), std::min(peak[i + R7] - 2, v.NoOfSamples()));
          const int e3 = ref.RangeMax(c, std::max(peak[i - L3] + 2, 1), std::min(peak[i + R3] - 2, v.NoOfSamples()));
          if (i > 3 && i < n - 3) {
            int m7 = -1, m3 = -1;
            u.InteriorMax(peak.data(), c, i, m7, m3);
            ASSERT_EQ(m7, e7);
            ASSERT_EQ(m3, e3);
          } else {
            ASSERT_EQ(u.WindowMax(peak.data(), c, i, L7, R7), e7);
            ASSERT_EQ(u.WindowMax(peak.data(), c, i, L3, R3), e3);
          }
        }
    }
  }
}

// The dome sums (and N recall's area and top of a dome), sixteen positions at a time
// (where the processor can) and eight at a time, against a position-by-position sum:
// short and long spans, spans that end at the channels' end, tall heights, and one span
// past the 65,536 positions of a partial sum.
TEST(QvAgreement, DomeSumsOfBothWidthsEqualASumByPosition) {
  std::mt19937 rng(3);
  std::vector<std::uint16_t> ch[4];
  auto check = [&](int from, int count) {
    const int room = static_cast<int>(ch[0].size()) - from;
    std::int64_t ea = 0, en = 0;
    for (int k = from; k < from + count; ++k) {
      ea += ch[0][k];
      en += std::min(ch[0][k], std::max({ch[1][k], ch[2][k], ch[3][k]}));
    }
    for (bool wide : {false, true}) {
      if (wide && !WideDomeSums()) continue;
      std::int64_t a = -1, b = -1;
      DomeSums(ch[0].data() + from, ch[1].data() + from, ch[2].data() + from, ch[3].data() + from, count, room, a, b,
               wide);
      ASSERT_EQ(a, ea) << from << " " << count << (wide ? " wide" : "");
      ASSERT_EQ(b, en) << from << " " << count << (wide ? " wide" : "");
      int top = -1;
      DomeAreaAndTop(ch[0].data(), static_cast<int>(ch[0].size()), from, from + count - 1, a, top, wide);
      const int etop = *std::max_element(ch[0].begin() + from, ch[0].begin() + from + count);
      ASSERT_EQ(a, from > 0 ? ea : 0) << from << " " << count << (wide ? " wide" : "");  // position 0 is no dome's
      ASSERT_EQ(top, from > 0 ? etop : 0) << from << " " << count << (wide ? " wide" : "");
    }
  };
  for (int round = 0; round < 400; ++round) {
    const int size = 1 + static_cast<int>(rng() % 120);
    const int top = round % 2 ? 65535 : 300;
    for (auto& c : ch) {
      c.resize(static_cast<size_t>(size));
      for (auto& h : c) h = static_cast<std::uint16_t>(rng() % (top + 1));
    }
    const int from = static_cast<int>(rng() % size);
    check(from, 1 + static_cast<int>(rng() % (size - from)));
    check(from, size - from);  // up to the last position
  }
  for (auto& c : ch) c.assign(70001, 65535);
  ch[2][5] = 7;
  check(0, 70001);
}

TEST(QvAgreement, DomeRecordsEqualTheWalkedDomes) {
  std::mt19937 rng(17);
  for (int round = 0; round < 600; ++round) {
    const RRandomSample s = MakeSample(rng, 2 + static_cast<int>(rng() % 50), 1 + round % 4, TLinks::InOrder);
    const TTraceView v = s.View();
    RWorkTraces w;
    w.Fill(s.trace);
    ASSERT_TRUE(PeaksInOrder(v));
    std::vector<RDomeSpan> spans;
    BaseDomeSpans(v, w, spans);
    // The dome records of both widths, made first for other letters and then brought up to
    // date (as N recall, then the QVs, make them): the same spans, sums by position.
    const std::uint16_t* H[4] = {w.A.Height.data(), w.C.Height.data(), w.G.Height.data(), w.T.Height.data()};
    std::vector<RCell5> before = s.cells;
    for (size_t i = 1; i < before.size(); ++i)
      if (rng() % 4 == 0) before[i].Base = LetterCode("NACGTn"[rng() % 6]);
    for (bool wide : {false, true}) {
      if (wide && !WideDomeSums()) continue;
      TDomeRecords records;
      BaseDomeRecords(TTraceView{before, s.trace}, w, records, wide);
      BaseDomeRecords(v, w, records, wide);
      for (int i = 1; i <= v.NoOfBases(); ++i) {
        const int ch = ChannelOfLetter(v.Letter(i));
        if (ch < 0) continue;
        const RDomeRecord& r = records[static_cast<size_t>(i)];
        std::int64_t area = 0, noise = 0;
        for (int k = spans[i].DS; k <= spans[i].DE; ++k) {
          int others = 0;
          for (int c = 0; c < 4; ++c)
            if (c != ch) others = std::max<int>(others, H[c][k]);
          area += H[ch][k];
          noise += std::min<int>(H[ch][k], others);
        }
        SCOPED_TRACE("round " + std::to_string(round) + ", base " + std::to_string(i) + (wide ? ", wide" : ""));
        EXPECT_EQ(r.span.DS, spans[i].DS);
        EXPECT_EQ(r.span.DE, spans[i].DE);
        EXPECT_EQ(r.area, area);
        EXPECT_EQ(r.noise, noise);
      }
    }
  }
}

TEST(QvAgreement, AverageDomeAreaEqualsTheMeanOfTheBaseDomes) {
  std::mt19937 rng(5);
  for (int round = 0; round < 200; ++round) {
    const TLinks links = round % 2 ? TLinks::InOrder : TLinks::Stray;
    const RRandomSample r = MakeSample(rng, 7 + static_cast<int>(rng() % 40), 1 + round % 5, links);
    TRamLog log;
    TVyreAbstractQV s(&log);
    SampleOf(r, s);
    TWorkTracesScope scope(s);
    std::int64_t sum = 0;
    for (int i = 1; i <= s.NoOfBases(); ++i) sum += s.BaseDomeArea(i);
    EXPECT_EQ(s.AverageDomeArea(), static_cast<int>(sum / s.NoOfBases())) << "round " << round;
  }
}

TEST(QvAgreement, NRecallScoresEqualTheThreeDomeRoutines) {
  std::mt19937 rng(11);
  int recalled = 0;
  for (int round = 0; round < 300; ++round) {
    RRandomSample s = MakeSample(rng, 7 + static_cast<int>(rng() % 40), 1 + round % 6, TLinks::InOrder);
    for (size_t i = 1; i < s.cells.size(); ++i)
      if (rng() % 3 == 0) s.cells[i].Base = LetterCode(rng() % 2 ? 'N' : 'n');
    const TTraceView v = s.View();
    RWorkTraces w;
    w.Fill(s.trace);
    const double small = static_cast<double>(rng() % 3000);
    for (int i = 1; i <= v.NoOfBases(); ++i) {
      if (ChannelOfLetter(v.Letter(i)) >= 0 || v.Letter(i) == '-' || v.Letter(i) == 'R' || v.Letter(i) == 'Y') continue;
      // The choice as first written: area, mean and top from their own routines.
      char expected = v.Letter(i);
      int eDS = -1, eDE = -1;
      std::int64_t best = 0;
      for (int no = 1; no <= 4; ++no) {
        const RTrace& X = w.ByNo(no);
        int DS, DE;
        const std::int64_t a = DomeArea(v, v.Peak(i), X, DE, DS);
        if (static_cast<double>(a) <= small) continue;
        const std::int64_t score = (DomeAverageHeight(DS, DE, X) + DomeMaxHeight(DS, DE, X) + a) / 3;
        if (score > best) {
          best = score;
          expected = X.Color;
          eDS = DS;
          eDE = DE;
        }
      }
      int DS = -1, DE = -1;
      EXPECT_EQ(BestTraceForBase(v, w, i, small, DS, DE), expected) << "round " << round << ", base " << i;
      EXPECT_EQ(DS, eDS);
      EXPECT_EQ(DE, eDE);
      recalled += expected != v.Letter(i);
    }
  }
  EXPECT_GT(recalled, 100);
}

namespace {
// N recall as first written: base by base, each dome walked in the trace.
void RecallBaseByBase(TVyreAbstractQV& s) {
  TWorkTracesScope scope(s);
  for (int i = 1; i <= s.NoOfBases(); ++i)
    if (UpCaseAscii(s.getBase(i)) == 'N') s.setBase(i, s.RecallBase(i));
}

void ExpectSameRecall(const TVyreAbstractQV& a, const TVyreAbstractQV& b) {
  for (int i = 1; i <= a.NoOfBases(); ++i) {
    const RCell5& x = a.Cells()[static_cast<size_t>(i)];
    const RCell5& y = b.Cells()[static_cast<size_t>(i)];
    EXPECT_EQ(x.Base, y.Base) << "base " << i;
    EXPECT_EQ(std::memcmp(&x.CellProb, &y.CellProb, sizeof x.CellProb), 0) << "base " << i;
  }
}
}  // namespace

TEST(QvAgreement, NRecallOfTheSampleEqualsRecallBaseByBase) {
  std::mt19937 rng(31);
  int recalled = 0;
  for (int round = 0; round < 300; ++round) {
    const TLinks links = round % 4 == 3 ? TLinks::Stray : TLinks::InOrder;
    RRandomSample r = MakeSample(rng, 1 + static_cast<int>(rng() % 50), 1 + round % 6, links);
    for (size_t i = 1; i < r.cells.size(); ++i)
      if (rng() % 3 == 0) r.cells[i].Base = LetterCode(rng() % 2 ? 'N' : 'n');
    TRamLog log;
    TVyreAbstractQV a(&log), b(&log);
    SampleOf(r, a)->RecallNBases();
    RecallBaseByBase(*SampleOf(r, b));
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectSameRecall(a, b);
    for (int i = 1; i <= a.NoOfBases(); ++i) recalled += a.getBase(i) != CellLetter(r.cells[i]);
  }
  EXPECT_GT(recalled, 300);
}

TEST(QvAgreement, NRecallOfRealTracesEqualsRecallBaseByBase) {
  RImportProfile noRecall = ViewerImportProfile();
  noRecall.RecallNPeaks = false;
  for (const char* name : {"310.ab1.gz", "A6_1-DB3.ab1.gz", "nonascii_encoding.ab1.gz"}) {
    SCOPED_TRACE(name);
    const std::string path = testdata::RealFile(testdata::kBioDoc + "/Abi/" + name);
    importtest::Imported a = importtest::Import(path, noRecall), b = importtest::Import(path, noRecall);
    ASSERT_TRUE(a.ok && b.ok);
    ASSERT_TRUE(PeaksInOrder(a.sample->View()));
    a.sample->RecallNBases();
    RecallBaseByBase(*b.sample);
    ExpectSameRecall(*a.sample, *b.sample);
  }
}

namespace {
// The window rule as first written: every window counted afresh.
RGoodRange TrimRangeByCounting(std::span<const RCell5> cells, const REngTrim& e, bool qvExist) {
  const int n = cells.empty() ? 0 : static_cast<int>(cells.size()) - 1;
  if (!qvExist || e.GoodQVTresh <= 1) return {1, n};
  const int W = e.WindLength;
  const double t = static_cast<double>(W) * e.GoodBasesNr / 100;
  auto good = [&](int i) { return cells[i].QV >= e.GoodQVTresh; };
  auto goodIn = [&](int from, int to) {
    int count = 0;
    for (int i = from; i <= to; ++i) count += good(i);
    return count;
  };
  const RGoodRange lastTwo{n - 1, n};
  int f = 1;
  while (f <= n && !good(f)) ++f;
  if (f > n) return lastTwo;
  int s = f;
  while (s <= n - W && goodIn(s, s + W) < t) ++s;
  if (s > n - W) return lastTwo;
  int start = s;
  while (start <= n && !good(start)) ++start;
  if (start > n) start = s;
  int last = n;
  while (last >= 1 && !good(last)) --last;
  int end = last;
  if (last >= W + 1) {
    int w = last;
    while (w >= W + 1 && goodIn(w - W, w) < t) --w;
    end = w >= W + 1 ? w : last;
  }
  while (end > 1 && !good(end)) --end;
  return {start, end};
}
}  // namespace

TEST(QvAgreement, TrimRangeEqualsCountingEveryWindow) {
  std::mt19937 rng(3);
  for (int round = 0; round < 3000; ++round) {
    const int n = 1 + static_cast<int>(rng() % 120);
    std::vector<RCell5> cells(static_cast<size_t>(n) + 1);
    const int mid = static_cast<int>(rng() % 50);
    for (int i = 1; i <= n; ++i) {
      const bool middle = i > n / 4 && i < n - n / 4;
      cells[i].QV = static_cast<std::uint8_t>(rng() % 100 < (middle ? 50u + mid : 30u) ? 20 + rng() % 40 : rng() % 20);
    }
    REngTrim e;
    e.WindLength = 1 + static_cast<int>(rng() % 30);
    e.GoodBasesNr = static_cast<int>(rng() % 101);
    e.GoodQVTresh = static_cast<int>(rng() % 40);
    const bool qv = rng() % 8 != 0;
    EXPECT_EQ(TrimRange(cells, e, qv), TrimRangeByCounting(cells, e, qv)) << "round " << round;
  }
}
