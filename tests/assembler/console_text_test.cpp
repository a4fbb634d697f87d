/*
 * Pins the console's helpers to literal results: ranges and edits of 8-bit text, the tones behind
 * three signals, and the switch that puts the process into its console forms. The text checks need
 * no setup. The sound and switch checks go through process-wide state, so they take out their
 * beeper or select the viewer forms again before they assert.
 */
#include "assembler/console_text.h"

#include <gtest/gtest.h>

#include "assembler/console_program.h"
#include "assembler/vyre_obj_ex.h"
#include "sanger/importer_profile.h"
#include "sanger/mid_search.h"
#include "assembler/console_sounds.h"
#include "kestro/assertion.h"
#include "kestro/ram_log.h"
#include "sanger/import_profile.h"
#include "sanger/seq_file_variant.h"
#include "kestro/seams.h"

TEST(ConsoleText, TextRangeAnsi) {
  // Both ends are 1-based and inclusive and are cut to the text: 3..99 gives GT, 0..2 gives AC. A
  // reversed range is empty.
  const struct {
    long long a, b;
    const char* out;
  } cases[] = {{2, 3, "CG"}, {3, 2, ""}, {1, 4, "ACGT"}, {3, 99, "GT"}, {5, 9, ""}, {0, 2, "AC"}};
  for (const auto& c : cases) EXPECT_EQ(TextRangeAnsi("ACGT", c.a, c.b), c.out) << c.a << ".." << c.b;
}

TEST(ConsoleText, EightBitEdits) {
  EXPECT_EQ(ReplaceNoCaseAnsi("aXbxc", "x", "--"), "a--b--c");
  EXPECT_EQ(ReplaceNoCaseAnsi("abc", "", "-"), "abc");
  // Replaced text is not searched again: the first two letters become one, the third stays, so two
  // remain.
  EXPECT_EQ(ReplaceNoCaseAnsi("aaa", "aa", "a"), "aa");
  EXPECT_EQ(StripSpacesAnsi(" a b  c "), "abc");
  std::string t = "a-b-c";
  ReplaceCharInPlaceAnsi(t, '-', '.');
  EXPECT_EQ(t, "a.b.c");
  EXPECT_EQ(IntToText(-2147483647 - 1), "-2147483648");
}

namespace {
struct Tones : IBeeper {
  std::vector<std::pair<int, int>>* out;
  explicit Tones(std::vector<std::pair<int, int>>* o) : out(o) {}
  void Beep(int hz, int ms) override { out->emplace_back(hz, ms); }
};
}  // namespace

TEST(ConsoleSounds, TonesOfEachSignal) {
  std::vector<std::pair<int, int>> tones;
  seams::SetBeeper(std::make_unique<Tones>(&tones));
  BeepAbort();
  BeepError();
  BeepShort();
  // The beeper points at the local vector, so it must not stay installed once the test returns.
  seams::SetBeeper(nullptr);
  EXPECT_EQ(tones, (std::vector<std::pair<int, int>>{{700, 70}, {300, 300}, {700, 50}, {400, 110}, {800, 50}}));
}

TEST(ConsoleProgram, SelectsTheConsoleFormsOfSharedCode) {
  SelectConsoleProgram();
  TRamLog log;
  TRamLog importerLog;
  // Held in a bool so that the viewer forms are back in place before the verdict is reported.
  const bool console = log.Console() && ProgramSeqFileVariant == TSeqFileVariant::Console &&
                       ProgramImportProfile.Console() && !AssertionsEnabled() &&
                       ProgramImporterProfile.Console() &&
                       dynamic_cast<TVyreObjEx*>(ProgramImporterProfile.NewSample(importerLog).get()) &&
                       ProgramMidProfile.Scores.GapOpen == -20;
  ProgramLogVariant = TLogVariant::Viewer;
  ProgramSeqFileVariant = TSeqFileVariant::Viewer;
  ProgramImportProfile = ViewerImportProfile();
  ProgramImporterProfile = ViewerImporterProfile();
  ProgramMidProfile = ViewerMidProfile();
  SetAssertionsEnabled(true);
  EXPECT_TRUE(console);
}
