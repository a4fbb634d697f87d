// The index of a changing text's words finds every word occurrence a pass over the text
// finds, after any run of changes; the pre-contig's strand answer from it is FindStrand's.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "assembler/asm_dna.h"
#include "assembler/best_cell.h"
#include "assembler/precontig.h"
#include "assembler/seed_window.h"
#include "assembler/text_word_index.h"
#include "sanger/dna_utils.h"

namespace {
std::string RandomText(std::mt19937& rng, int n, const std::string& letters) {
  std::string s(static_cast<std::size_t>(n), 'A');
  std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
  for (char& c : s) c = letters[pick(rng)];
  return s;
}

std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}
}  // namespace

TEST(TextWordIndex, FindsWhatAPassFindsAfterEveryChange) {
  std::mt19937 rng(7);
  for (int round = 0; round < 24; ++round) {
    const bool two = round % 3 == 0;  // two letters: many repeated words
    const std::string letters = two ? "AC" : "ACGT$_";
    const int k = round % 4 == 0 ? 3 : 14;
    TTextWordIndex index(k, round % 2 ? 40 : TTextWordIndex::kPieceLength);
    std::string text = RandomText(rng, std::uniform_int_distribution<int>(0, 5000)(rng), letters);
    for (int step = 0; step < 30; ++step) {
      index.Update(text);
      ASSERT_EQ(index.Text(), text);
      for (int probe = 0; probe < 3; ++probe) {
        // a stretch of the text with a few changes, or random letters
        std::string shortText;
        if (!text.empty() && probe < 2) {
          const std::size_t from = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(rng);
          shortText = text.substr(from, std::uniform_int_distribution<std::size_t>(0, 300)(rng));
          for (char& c : shortText)
            if (rng() % 40 == 0) c = 'G';
        } else {
          shortText = RandomText(rng, std::uniform_int_distribution<int>(0, 200)(rng), letters);
        }
        std::vector<int> want, got;
        const bool wantAll = WordHitDiagonals(text, shortText, k, 1u << 22, want);
        const bool gotAll = index.Diagonals(shortText, 1u << 22, got);
        ASSERT_TRUE(wantAll && gotAll);
        ASSERT_EQ(Sorted(got), Sorted(want)) << "round " << round << " step " << step;
        if (want.size() > 1) {
          EXPECT_FALSE(index.Diagonals(shortText, want.size() - 1, got));
          EXPECT_TRUE(index.Diagonals(shortText, want.size(), got));
        }
      }
      // the next text: a stretch replaced (as a merge does), cut off, or put in front or behind
      const std::size_t n = text.size();
      const std::size_t a = std::uniform_int_distribution<std::size_t>(0, n)(rng);
      const std::size_t b = std::uniform_int_distribution<std::size_t>(a, std::min(n, a + 3000))(rng);
      const int added = std::uniform_int_distribution<int>(0, step % 5 == 0 ? 4000 : 900)(rng);
      text = text.substr(0, a) + RandomText(rng, added, letters) + text.substr(b);
    }
  }
}

TEST(TextWordIndex, PrecontigStrandIsFindStrandsAnswer) {
  std::mt19937 rng(3);
  TPrecObj prec;
  for (int c = 0; c < 200; ++c) {
    if (c % 20 == 0) prec.Bases = RandomText(rng, 3000, c % 40 == 0 ? "ACGT" : "AC");
    else prec.Bases.replace(rng() % 2000, 50, RandomText(rng, 60, "ACGT$"));  // the text changes in place
    std::string source;
    const std::size_t from = std::uniform_int_distribution<std::size_t>(0, prec.Bases.size() - 100)(rng);
    source = prec.Bases.substr(from, 60 + rng() % 40);
    for (char& ch : source)
      if (rng() % 12 == 0) ch = "acgtn"[rng() % 5];  // lower case and errors
    if (c % 3 == 0) source = ReverseComplement(source);
    if (c % 7 == 0) source = RandomText(rng, 80, "ACGT");
    for (int wordSize : {5, 14, 15, 18, 20, 25, 99}) {
      ASSERT_EQ(prec.Strand(source, wordSize), FindStrand(prec.Bases, source, wordSize))
          << "case " << c << " word " << wordSize;
    }
  }
}

// A read's whole-width best cell, taken from the memo of its last pass after the text
// changed (a stretch replaced, cut out, put in front or behind, a better or a tying copy of
// the read put in, the best place cut out), is the plain pass's, on 16- and 32-bit scores.
TEST(TextWordIndex, WholeWidthMemoGivesThePlainPassAfterEveryChange) {
  std::mt19937 rng(11);
  auto mutate = [&](std::string s) {
    for (char& c : s)
      if (rng() % 10 == 0) c = "ACGT"[rng() % 4];
    return s;
  };
  long fromMemo = 0;
  for (int round = 0; round < 12; ++round) {
    const REngScor scor = round % 4 == 3 ? REngScor{1000, -900, -2000} : REngScor{10, -9, -20};
    std::string text = RandomText(rng, 6000, "ACGT");
    const std::string read = mutate(text.substr(rng() % 5000, 120));
    // the read's end alone, and the read split by letters the second step cuts out
    const std::size_t tailAt = 1000 + rng() % 400, splitAt = 3000 + rng() % 400;
    text.insert(splitAt, read.substr(0, 50) + RandomText(rng, 90, "ACGT") + read.substr(50));
    text.insert(tailAt, read.substr(60));
    TTextWordIndex index(kSeedWord, round % 2 ? 48 : TTextWordIndex::kPieceLength);  // short pieces: changes reach over several
    TWholeWidthMemo memo;
    for (int step = 0; step < 25; ++step) {
      index.Update(text);
      const TBestCell want = FindBestCell<std::int32_t>(text, read, scor, RAlignSplit{});
      const bool had = memo.Piece >= 0;
      const TBestCell got = FindBestCellRemembered<std::int32_t>(text, read, scor, RAlignSplit{}, &index, &memo);
      ASSERT_EQ(got.Score, want.Score) << "round " << round << " step " << step;
      ASSERT_EQ(got.Row, want.Row) << "round " << round << " step " << step;
      ASSERT_EQ(got.Col, want.Col) << "round " << round << " step " << step;
      fromMemo += had;
      const std::size_t n = text.size();
      const std::size_t a = rng() % (n + 1), b = std::min(n, a + rng() % 400);
      if (step == 0) {  // the read's start put in before its end: the best cell lies after the change
        text.insert(tailAt, read.substr(0, 60));
        continue;
      }
      if (step == 1) {  // the letters splitting the other copy cut out
        text.erase(splitAt + 120 + 50, 90);
        continue;
      }
      switch (step % 5) {
        case 0: text = text.substr(0, a) + RandomText(rng, static_cast<int>(rng() % 300), "ACGT") + text.substr(b); break;
        case 1: text.erase(a, b - a); break;  // pieces that were apart meet
        case 2: text = (step % 2 ? read : mutate(read)) + text; break;
        case 3: text.insert(a, step % 3 ? read : mutate(read)); break;
        default: {  // the best place cut out
          const std::size_t at = static_cast<std::size_t>(std::max(0, want.Col - 100));
          text.erase(std::min(at, text.size()), 150);
        }
      }
    }
  }
  EXPECT_GT(fromMemo, 200) << "the memo should serve most passes";
}
