/*
 * Holds one replaceable service object per interface, with a console version as the default. The
 * accessors create that default on first use, and the Set functions put another object in its
 * place and take ownership of it. There is no locking, so a service must not be replaced while
 * other threads use it.
 */
#include "kestro/seams.h"

#include "kestro/seams_console.h"
#include "kestro/shell_console.h"

namespace {
template <class I, class Console>
struct Slot {
  std::unique_ptr<I> current;
  I& get() {
    if (!current) current = std::make_unique<Console>();
    return *current;
  }
  // Destroys the previous object, so references from an earlier get become invalid. Passing null
  // brings the console default back at the next get.
  void set(std::unique_ptr<I> p) { current = std::move(p); }
};

// A static inside a function is built on the first call, so the slot is ready even while other
// globals are being initialised.
Slot<INotifier, TConsoleNotifier>& notifier() { static Slot<INotifier, TConsoleNotifier> s; return s; }
Slot<IClipboard, TConsoleClipboard>& clipboard() { static Slot<IClipboard, TConsoleClipboard> s; return s; }
Slot<IEventPump, TConsoleEventPump>& pump() { static Slot<IEventPump, TConsoleEventPump> s; return s; }
Slot<IShell, TConsoleShell>& shell() { static Slot<IShell, TConsoleShell> s; return s; }
Slot<IBeeper, TConsoleBeeper>& beeper() { static Slot<IBeeper, TConsoleBeeper> s; return s; }
}  // namespace

namespace seams {
INotifier& Notifier() { return notifier().get(); }
IClipboard& Clipboard() { return clipboard().get(); }
IEventPump& EventPump() { return pump().get(); }
IShell& Shell() { return shell().get(); }
IBeeper& Beeper() { return beeper().get(); }

void SetNotifier(std::unique_ptr<INotifier> n) { notifier().set(std::move(n)); }
void SetClipboard(std::unique_ptr<IClipboard> c) { clipboard().set(std::move(c)); }
void SetEventPump(std::unique_ptr<IEventPump> p) { pump().set(std::move(p)); }
void SetShell(std::unique_ptr<IShell> s) { shell().set(std::move(s)); }
void SetBeeper(std::unique_ptr<IBeeper> b) { beeper().set(std::move(b)); }
}  // namespace seams
