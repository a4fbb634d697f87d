/*
 * Signals built from beeper calls; the two-tone ones sleep on the calling thread between tones, so
 * their caller waits out the pause.
 */
#include "assembler/console_sounds.h"

#include <chrono>
#include <thread>

#include "kestro/seams.h"

namespace {
void TwoTones(int hz1, int ms1, int pauseMs, int hz2, int ms2) {
  seams::Beeper().Beep(hz1, ms1);
  std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  seams::Beeper().Beep(hz2, ms2);
}
}  // namespace

void BeepAbort() { TwoTones(700, 70, 50, 300, 300); }
void BeepError() { TwoTones(700, 50, 5, 400, 110); }
void BeepShort() { seams::Beeper().Beep(800, 50); }
