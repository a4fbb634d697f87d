/*
 * Fills the scores first, then builds the profile from them and OverlapTest.
 */
#include "assembler/console_mid_profile.h"

#include "assembler/alignment_engine.h"
#include "assembler/asm_dna.h"

RMidProfile AsmMidProfile() {
  REngScor scores;
  InitAsmEngScor(scores);
  return ConsoleMidProfile(scores, OverlapTest);
}
