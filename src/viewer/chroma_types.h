// Types a trace display shares with its stack and the main window.
#pragma once
#include <functional>

class TChromaDisplay;

// What the info line above the traces shows: the letters, the QVs or the base numbers.
enum class TInfoLnType { ltBase, ltQVs, ltBasePos };

// A base chosen with the mouse; the receiver may change the number.
using TOnSelectBase = std::function<void(TChromaDisplay* Sender, int& BaseNo)>;
// A plain notification from a display.
using TDisplayEvent = std::function<void(TChromaDisplay* Sender)>;
