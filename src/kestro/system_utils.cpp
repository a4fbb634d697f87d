/*
 * Wraps a few system services: clipboard, timed waits, command line and beeper. Clipboard, event
 * pump and beeper are reached through the seams accessors, while the pauses share SleepMs.
 */
#include "kestro/system_utils.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "kestro/path_utils.h"
#include "kestro/seams.h"
#include "kestro/whole_file.h"

namespace {
void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::uint32_t TickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
}  // namespace

bool ClipboardPutText(const std::string& text, int attempts) {
  for (int i = 0; i < attempts; ++i) {
    try {
      // A false result and an exception are treated alike: both lead to the sleep and the next
      // try.
      if (seams::Clipboard().PutText(text)) return true;
    } catch (...) {
      // held by another program: try again
    }
    SleepMs(30);
  }
  return false;
}

void WaitPumping(std::uint32_t ms) {
  // The unsigned difference from this start stays right when the 32-bit count wraps: start
  // 4294967290 and a later count of 10 give 16 ms.
  const std::uint32_t start = TickCount();
  do {
    SleepMs(5);
    seams::EventPump().ProcessEvents();
  } while (static_cast<std::uint32_t>(TickCount() - start) < ms);
}

void EmptyProc() {}

std::vector<std::string> CommandLineParams() {
  std::string raw;
  std::vector<std::string> args;
  if (!ReadWholeFile("/proc/self/cmdline", raw, nullptr, 1 << 24)) return args;
  size_t start = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    // Each argument ends with a NUL, so two in a row yield an empty argument, which is kept.
    if (raw[i] != '\0') continue;
    args.push_back(raw.substr(start, i - start));
    start = i + 1;
  }
  if (!args.empty()) args.erase(args.begin());
  return args;
}

std::string FirstParamOf(const std::vector<std::string>& args) {
  return args.empty() ? std::string() : TrimBlanks(args.front());
}

std::string FirstParam() { return FirstParamOf(CommandLineParams()); }

double DaysInclusive(double first, double second) {
  const double span = std::fabs(second - first);
  // From 10.25 to 12.75 gives 2.5 + 1 = 3.5; from 10.25 to 10.75 stays 0.5.
  return std::floor(first) == std::floor(second) ? span : span + 1;
}

void BeepTwoTone() {
  seams::Beeper().Beep(1100, 220);
  SleepMs(10);
  seams::Beeper().Beep(1900, 270);
}
