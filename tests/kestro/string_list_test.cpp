/*
 * Checks TTSL, a list of strings with optional sorting, case sensitivity and a policy for
 * duplicates. Each test builds a list, changes it and compares the remaining lines. Sorted lists
 * choose the position themselves, which is why the index returned by Add matters and Insert is
 * refused.
 */
#include "kestro/string_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kestro/assertion.h"

using Lines = std::vector<std::string>;

TEST(StringList, FindAndRemoveLines) {
  TTSL list(Lines{"a", "xbx", "c", "d", "bb"});
  // The search is for a part of a line: "xbx" at index 1 is hit before "bb".
  EXPECT_EQ(list.FindLine("b"), 1);
  EXPECT_EQ(list.FindLine("B"), -1);  // case-sensitive
  EXPECT_EQ(list.FindLine(""), -1);
  // Only the first hit is removed, so "bb" survives.
  EXPECT_EQ(list.RemoveLine("b"), 1);
  EXPECT_EQ(list.Lines(), (Lines{"a", "c", "d", "bb"}));
  EXPECT_EQ(list.RemoveLine("zz"), -1);
  EXPECT_EQ(list.Count(), 4);

  TTSL three(Lines{"abc", "xbx", "c"});
  // Returns how many lines were removed, here just "c"; an empty search text removes none.
  EXPECT_EQ(three.RemoveNotFound("b"), 1);
  EXPECT_EQ(three.Lines(), (Lines{"abc", "xbx"}));
  EXPECT_EQ(three.RemoveNotFound(""), 0);
}

TEST(StringList, RemoveTopAndEmptyLines) {
  TTSL list(Lines{"", "a", " ", "", "b"});
  list.RemoveEmptyLines();
  EXPECT_EQ(list.Lines(), (Lines{"a", " ", "b"}));
  list.RemoveTopLines(0);
  EXPECT_EQ(list.Count(), 3);
  list.RemoveTopLines(2);
  EXPECT_EQ(list.Lines(), (Lines{"b"}));
  EXPECT_THROW(list.RemoveTopLines(2), EAssertionFailed);
  // With the assertion off, the list's own range check has to raise, and before any line is
  // deleted: one line is left and two are asked for.
  SetAssertionsEnabled(false);
  EXPECT_THROW(list.RemoveTopLines(2), EListError);
  SetAssertionsEnabled(true);
  EXPECT_EQ(list.Lines(), (Lines{"b"}));  // nothing deleted
  list.RemoveTopLines(1);
  EXPECT_TRUE(list.Empty());
}

// Letter case is ignored, and a line goes even if it occurs only once: after "abc" is deleted,
// "Abc" still matches and removes "ABC".
TEST(StringList, RemoveDuplicateStringDeletesTheLastMatchOnly) {
  TTSL list(Lines{"ABC", "x", "abc"});
  list.RemoveDuplicateString("abc");
  EXPECT_EQ(list.Lines(), (Lines{"ABC", "x"}));
  list.RemoveDuplicateFile("Abc");
  EXPECT_EQ(list.Lines(), (Lines{"x"}));
  list.RemoveDuplicateString("y");
  EXPECT_EQ(list.Lines(), (Lines{"x"}));
}

TEST(StringList, RemoveDuplicatesLeavesASortedCaseInsensitiveList) {
  TTSL list(Lines{"b", "A", "a", "b"});
  list.RemoveDuplicates();
  ASSERT_EQ(list.Count(), 2);
  // Which spelling survives depends on how equal keys were ordered, so either is accepted.
  EXPECT_TRUE(list[0] == "A" || list[0] == "a");
  EXPECT_EQ(list[1], "b");
  EXPECT_TRUE(list.Sorted());
  EXPECT_FALSE(list.CaseSensitive());
  EXPECT_EQ(list.Duplicates(), TDuplicates::Ignore);
  EXPECT_EQ(list.Add("C"), 2);
  EXPECT_EQ(list.Add("0"), 0);
  // The list is now 0, a, b, C, and the index of the existing "b" comes back.
  EXPECT_EQ(list.Add("B"), 2);  // already there as "b": not added
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list[3], "C");
  EXPECT_THROW(list.Insert(0, "z"), EListError);
}

TEST(StringList, ShuffleIsAPermutation) {
  // The fixed seed gives the same generator sequence on each run, so the check that the order
  // changed does not depend on luck.
  std::mt19937 rng(7);
  TTSL empty, one(Lines{"x"});
  empty.Shuffle(rng);
  one.Shuffle(rng);
  EXPECT_TRUE(empty.Empty());
  EXPECT_EQ(one.Lines(), (Lines{"x"}));

  Lines original;
  for (int i = 0; i < 50; ++i) original.push_back(std::to_string(i));
  TTSL list(original);
  list.Shuffle(rng);
  Lines shuffled = list.Lines();
  EXPECT_NE(shuffled, original);
  std::sort(shuffled.begin(), shuffled.end());
  Lines sorted = original;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(shuffled, sorted);
  list.Shuffle();  // the shared generator
  EXPECT_EQ(list.Count(), 50);
}

TEST(StringList, TextAndIndexErrors) {
  TTSL list;
  list.SetText("x\r\ny\nz");
  // Any break kind is accepted on input, but Text writes CR LF after each line, the last included.
  EXPECT_EQ(list.Text(), "x\r\ny\r\nz\r\n");
  EXPECT_EQ(list.IndexOf("Y"), 1);  // letter case ignored by default
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("Y"), -1);
  EXPECT_THROW(list[3], EListError);
  EXPECT_THROW(list.Delete(-1), EListError);
  TTSL strict;
  strict.SetSorted(true);
  strict.SetDuplicates(TDuplicates::Error);
  strict.Add("a");
  // "A" counts as a duplicate of "a" because case is ignored by default.
  EXPECT_THROW(strict.Add("A"), EListError);
}
