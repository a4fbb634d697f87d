// The alignment engine on hand-worked cases, its memory failure path and long alignments.
#include <gtest/gtest.h>

#include <sstream>

#include "alignment_reference.h"
#include "assembler/align_memory.h"
#include "assembler/alignment_engine.h"
#include "kestro/app_name.h"
#include "kestro/seams.h"
#include "kestro/seams_console.h"

namespace {
const REngScor kScor{10, -9, -20};

int ScoreOf(const std::string& a, const std::string& b, const REngScor& s) {
  int score = 0;
  for (size_t i = 0; i < a.size(); ++i)
    score += a[i] == '-' || b[i] == '-' ? s.GapOpen : a[i] == b[i] ? s.Match : s.NonMatch;
  return score;
}

// Lowers the memory limit and captures the console's error lines for one test.
struct TightMemory {
  std::ostringstream err;
  std::uint64_t saved = AlignMemory().LimitBytes;
  explicit TightMemory(std::uint64_t limit) {
    AlignMemory().LimitBytes = limit;
    seams::SetNotifier(std::make_unique<TConsoleNotifier>(&err));
  }
  ~TightMemory() {
    AlignMemory().LimitBytes = saved;
    seams::SetNotifier(nullptr);
  }
};

struct ShellSpy : IShell {
  std::vector<std::string>* opened;
  explicit ShellSpy(std::vector<std::string>* o) : opened(o) {}
  bool OpenDocument(const std::string& t) override { return opened->push_back(t), true; }
  bool StartProgram(const std::string&, const std::vector<std::string>&) override { return false; }
  bool MoveToTrash(const std::string&) override { return false; }
};

struct YesNotifier : INotifier {
  std::vector<std::string>* asked;
  explicit YesNotifier(std::vector<std::string>* a) : asked(a) {}
  void Show(TMsgKind, const std::string&, const std::string&, const std::string&) override {}
  bool Ask(const std::string&, const std::string& text) override { return asked->push_back(text), true; }
};
}  // namespace

TEST(LocalAlign, WorkedCases) {
  struct Case {
    std::string a, b, outA, outB;
    int startA, startB, endA, endB;
  } cases[] = {
      // identical texts align whole
      {"ACGTTGCAAG", "ACGTTGCAAG", "ACGTTGCAAG", "ACGTTGCAAG", 1, 1, 10, 10},
      // the only positive cells hold 10; the last one in scan order ends the alignment
      {"ACGT", "TTTT", "T", "T", 4, 4, 4, 4},
      // nothing matches: empty segments just past both ends
      {"AAAA", "CCC", "", "", 5, 4, 4, 3},
      // an inserted base costs 20 but joins 7 + 7 matches (120 > 70)
      {"GATTACAGATTACA", "GATTACATGATTACA", "GATTACA-GATTACA", "GATTACATGATTACA", 1, 1, 14, 15},
      // the same from the other side: an A character against a gap
      {"GATTACATGATTACA", "GATTACAGATTACA", "GATTACATGATTACA", "GATTACA-GATTACA", 1, 1, 15, 14},
      // case matters
      {"acgt", "ACGT", "", "", 5, 5, 4, 4},
      // an empty input gives the no-alignment result, never unset positions
      {"", "ACG", "", "", 1, 4, 0, 3},
      {"ACG", "", "", "", 4, 1, 3, 0},
  };
  for (const Case& c : cases) {
    std::string a = c.a, b = c.b;
    int sa = -7, sb = -7, ea = -7, eb = -7;
    EXPECT_TRUE(LocalAlign(a, b, sa, sb, ea, eb, kScor));
    EXPECT_EQ(a, c.outA) << c.a << " / " << c.b;
    EXPECT_EQ(b, c.outB) << c.a << " / " << c.b;
    EXPECT_EQ((std::vector<int>{sa, sb, ea, eb}),
              (std::vector<int>{c.startA, c.startB, c.endA, c.endB}))
        << c.a << " / " << c.b;
  }
}

// 16-bit cells would wrap after 3,276 matches and end the alignment early.
TEST(LocalAlign, LongIdenticalTextsScoreBeyondSixteenBits) {
  std::string s;
  for (int i = 0; i < 5000; ++i) s += "ACGGTCATGA"[(i * 7 + i / 13) % 10];
  std::string a = s, b = s;
  int sa, sb, ea, eb;
  ASSERT_TRUE(LocalAlign(a, b, sa, sb, ea, eb, kScor));
  EXPECT_EQ(a, s);
  EXPECT_EQ(b, s);
  EXPECT_EQ(ScoreOf(a, b, kScor), 50000);
  EXPECT_EQ((std::vector<int>{sa, sb, ea, eb}), (std::vector<int>{1, 1, 5000, 5000}));
}

TEST(OverlapTestEx, WorkedCases) {
  const std::string base = "ACGTACGTACGTACGTACGT";
  auto mutate = [&](std::initializer_list<int> at) {
    std::string s = base;
    for (int p : at) s[p] = s[p] == 'A' ? 'C' : 'A';
    return s;
  };
  const std::string seven = mutate({1, 4, 7, 10, 13, 16, 19});
  const std::string eight = mutate({1, 4, 7, 10, 13, 16, 18, 19});
  struct Case {
    std::string a, b;
    REngAsm asm_;
    bool result;
    float ident;
  } cases[] = {
      // 13 of 20 agree without a gap: 65 % passes at 65, 60 % does not
      {base, seven, {20, 65, 20}, true, 65.0f},
      {base, eight, {20, 65, 20}, false, 60.0f},
      // enough identity, too short
      {base, seven, {20, 65, 21}, false, 65.0f},
      // B inside A: no flanks, the overlap is B
      {"CCCCCACGTTGCAAGTGGGGG", "ACGTTGCAAGT", {20, 100, 11}, true, 100.0f},
      // nothing in common: the last six of A against all of B, every column a mark
      {"AAAAAAAAAA", "CCCCCC", {20, 1, 0}, false, 0.0f},
      {"AAAAAAAAAA", "CCCCCC", {20, 0, 6}, true, 0.0f},
      // flanks compare letters without regard to case
      {"ttACGTACGTACGTACGTAC", "TTACGTACGTACGTACGTAC", {20, 100, 20}, true, 100.0f},
      // an empty input overlaps nothing
      {"", "ACGT", {20, 0, 0}, false, 0.0f},
  };
  for (const Case& c : cases) {
    float ident = -1;
    EXPECT_EQ(OverlapTestEx(c.a, c.b, kScor, c.asm_, ident), c.result) << c.a << " / " << c.b;
    EXPECT_EQ(ident, c.ident) << c.a << " / " << c.b;
    EXPECT_EQ(OverlapTest(c.a, c.b, kScor, c.asm_), c.result);
  }
}

TEST(SubStringAlign, WorkedCases) {
  struct Case {
    std::string p, q, placed;
    int offset;
  } cases[] = {
      {"ACGTACGT", "GTAC", "GTAC", 2},
      // P has a T that Q lacks
      {"TTTTACGTACGTTTTT", "ACGACGT", "ACG^ACGT", 4},
      // Q's extra A gets no mark
      {"GGGGACGTACGTCCCC", "ACGTAACGT", "ACGTAACGT", 4},
      // score 2 at rows 2 and 6: the first row wins
      {"ACGTACGT", "GTTAC", "GTTAC", 0},
      // blanks are ignored on both sides
      {"AC GT ACGT", " GT AC", "GTAC", 2},
      // Q hanging before P costs nothing
      {"ACGT", "TTTTACGT", "TTTTACGT", 0},
      // empty texts
      {"", "ACG", "ACG", 0},
      {"ACGT", "", "", 0},
  };
  for (const Case& c : cases) {
    std::string q = c.q;
    EXPECT_EQ(SubStringAlign(c.p, q), c.offset) << c.p << " / " << c.q;
    EXPECT_EQ(q, c.placed) << c.p << " / " << c.q;
  }
}

// Memory running out is reported once on standard error with the size in 64 bits; the
// local alignment then gives no overlap and the placement -1, never unset positions.
TEST(AlignMemory, FailureIsOneLineAndANoResult) {
  TightMemory tight(1000);
  std::string a(100, 'A'), b(200, 'A');
  int sa = -7, sb = -7, ea = -7, eb = -7;
  EXPECT_FALSE(LocalAlign(a, b, sa, sb, ea, eb, kScor));
  EXPECT_EQ((std::vector<int>{sa, sb, ea, eb}), (std::vector<int>{101, 201, 100, 200}));
  EXPECT_EQ(a + b, "");
  // (200 + 1) x (100 + 1) direction bytes and 4 rows of 101 32-bit scores: 21917 bytes
  const std::string line1 =
      "[1] There is not sufficient memory to complete this task. Memory required: 21 KBytes";
  EXPECT_EQ(tight.err.str(), ExeNameNoExt() + " - Error: " + line1 + "\n");

  float ident = -1;
  EXPECT_FALSE(OverlapTestEx(std::string(100, 'A'), std::string(100, 'A'), kScor, {20, 0, 0}, ident));
  EXPECT_EQ(ident, 0.0f);

  std::string q = "AC GT";
  EXPECT_EQ(SubStringAlign(std::string(2000, 'A'), q), -1);
  EXPECT_EQ(q, "AC GT");
  EXPECT_NE(tight.err.str().find("[2] There is not sufficient memory to complete this task. "
                                 "Memory required: 9 KBytes\n"),
            std::string::npos);
}

TEST(AlignMemory, SizesBeyondFourGigabytesAreExact) {
  EXPECT_EQ(AlignBytesNeeded(100000, 100000), 10001800017ull);
  EXPECT_EQ(AlignMemoryMessage(1, AlignBytesNeeded(100000, 100000)),
            "[1] There is not sufficient memory to complete this task. Memory required: "
            "9767382 KBytes");
}

// The help page is offered only where a program asks for it and knows the maker's site.
TEST(AlignMemory, HelpPageOnlyWhenOfferedAndConfigured) {
  std::vector<std::string> asked, opened;
  const RAlignMemory saved = AlignMemory();
  seams::SetNotifier(std::make_unique<YesNotifier>(&asked));
  seams::SetShell(std::make_unique<ShellSpy>(&opened));
  ReportAlignMemoryFailure(1, 4096);  // the console's defaults: no question
  AlignMemory().OfferHelp = true;
  ReportAlignMemoryFailure(1, 4096);  // no site configured: still no question
  AlignMemory().HelpSite = "https://example.org";
  ReportAlignMemoryFailure(2, 4096);
  AlignMemory() = saved;
  seams::SetNotifier(nullptr);
  seams::SetShell(nullptr);
  EXPECT_EQ(asked, std::vector<std::string>{"Do you want to find out more about this error?"});
  EXPECT_EQ(opened, std::vector<std::string>{
                        "https://example.org/help/knowledge%20base/RAM/how%20much%20RAM.html"});
}
