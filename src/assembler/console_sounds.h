// The console's short sound signals, through the beeper seam.
#pragma once

// 700 Hz 70 ms, pause 50 ms, 300 Hz 300 ms: the user aborted an assembly.
void BeepAbort();
// 700 Hz 50 ms, pause 5 ms, 400 Hz 110 ms: a contig piece could not be saved.
void BeepError();
// 800 Hz 50 ms.
void BeepShort();
