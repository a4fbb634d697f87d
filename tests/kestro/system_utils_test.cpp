/*
 * Checks the clipboard, waiting, beeping, shell and version helpers without touching the real
 * desktop. Each test installs a fake behind a seam, calls the helper and reads what the fake
 * recorded, then passes nullptr to the setter to take the fake out again. The seam owns the fake,
 * so results are written through pointers to variables of the test, which must outlive the
 * installation.
 */
#include "kestro/system_utils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "kestro/seams.h"
#include "kestro/shell_utils.h"
#include "kestro/version_info.h"
#include "seam_fakes.h"
#include "test_data.h"

namespace {
using Clock = std::chrono::steady_clock;

// The steady clock never runs backwards, and the cast cuts off fractions, so the result may be up
// to one millisecond short.
long long MsSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Fails by throwing until try number succeedAt. The count is raised before the comparison, so 0 is
// never matched when counting starts from 0.
struct LockedClipboard : IClipboard {
  int* tries;
  int succeedAt;  // 0: never
  LockedClipboard(int* t, int s) : tries(t), succeedAt(s) {}
  bool PutText(const std::string&) override {
    if (++*tries == succeedAt) return true;
    throw std::runtime_error("clipboard held by another program");
  }
  bool GetText(std::string&) override { return false; }
};

struct CountingPump : IEventPump {
  int* calls;
  explicit CountingPump(int* c) : calls(c) {}
  void ProcessEvents() override { ++*calls; }
};

struct RecordingBeeper : IBeeper {
  std::vector<std::pair<int, int>>* beeps;
  explicit RecordingBeeper(std::vector<std::pair<int, int>>* b) : beeps(b) {}
  void Beep(int hz, int ms) override { beeps->emplace_back(hz, ms); }
};

// Writes each request as one line, with program arguments joined by "|", so that order and
// arguments can be compared as plain text.
struct RecordingShell : IShell {
  std::vector<std::string>* calls;
  explicit RecordingShell(std::vector<std::string>* c) : calls(c) {}
  bool OpenDocument(const std::string& t) override { calls->push_back("open " + t); return true; }
  bool StartProgram(const std::string& p, const std::vector<std::string>& a) override {
    std::string s = "start " + p;
    for (const auto& x : a) s += "|" + x;
    calls->push_back(s);
    return true;
  }
  bool MoveToTrash(const std::string&) override { return false; }
};
}  // namespace

TEST(SystemUtils, ClipboardRetriesThenGivesUp) {
  int tries = 0;
  seams::SetClipboard(std::make_unique<LockedClipboard>(&tries, 0));
  auto t0 = Clock::now();
  EXPECT_FALSE(ClipboardPutText("x", 4));
  EXPECT_EQ(tries, 4);
  // Each of the four failed tries must account for at least 30 ms, the last one included.
  EXPECT_GE(MsSince(t0), 4 * 30);
  tries = 0;
  seams::SetClipboard(std::make_unique<LockedClipboard>(&tries, 3));
  // Stops at the first success: three tries are used out of ten allowed.
  EXPECT_TRUE(ClipboardPutText("x", 10));
  EXPECT_EQ(tries, 3);
  // After the reset, the text put must be readable again through the same seam.
  seams::SetClipboard(nullptr);
  EXPECT_TRUE(ClipboardPutText("kept", 1));
  std::string back;
  EXPECT_TRUE(seams::Clipboard().GetText(back));
  EXPECT_EQ(back, "kept");
}

TEST(SystemUtils, WaitPumpingLetsEventsRunWhileWaiting) {
  int calls = 0;
  seams::SetEventPump(std::make_unique<CountingPump>(&calls));
  const auto t0 = Clock::now();
  WaitPumping(40);
  // Millisecond ticks and the test's clock may round apart by one; a loaded machine may
  // sleep long, so only the lower bounds are certain.
  EXPECT_GE(MsSince(t0), 39);
  EXPECT_GE(calls, 1);
  // The count starts afresh so that the next check sees only the steps of the zero wait.
  calls = 0;
  WaitPumping(0);  // one step even for no wait
  EXPECT_EQ(calls, 1);
  seams::SetEventPump(nullptr);
}

TEST(SystemUtils, BeepTwoToneThroughTheBeeper) {
  std::vector<std::pair<int, int>> beeps;
  seams::SetBeeper(std::make_unique<RecordingBeeper>(&beeps));
  BeepTwoTone();
  seams::SetBeeper(nullptr);
  EXPECT_EQ(beeps, (std::vector<std::pair<int, int>>{{1100, 220}, {1900, 270}}));
}

TEST(SystemUtils, ShellRoutinesUseTheSeam) {
  std::vector<std::string> calls;
  seams::SetShell(std::make_unique<RecordingShell>(&calls));
  const auto dir = testdata::ScratchDir("shell_seam");
  std::ofstream(dir / "a b.txt") << "x";
  fakes::Boxes boxes;
  // A target without arguments is opened as a document, while one with arguments is started as a
  // program.
  EXPECT_TRUE(ShellOpenFile("https://example.org/help"));
  EXPECT_TRUE(ShellOpenFile("/opt/asm", {"/data/run 1"}));
  EXPECT_TRUE(OpenIfExists((dir / "a b.txt").string()));
  EXPECT_FALSE(OpenIfExists((dir / "none.txt").string()));
  ShowFolderInExplorer(dir.string());
  ShowFolderInExplorer("relative");
  EXPECT_TRUE(ShowInExplorerSelected((dir / "a b.txt").string()));
  EXPECT_FALSE(ShowInExplorerSelected((dir / "none.txt").string()));
  seams::SetShell(nullptr);
  // Of the eight calls above, the two for none.txt and the one for the relative folder must not
  // reach the shell. This stops the test before the indexing below if entries are missing.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0], "open https://example.org/help");
  EXPECT_EQ(calls[1], "start /opt/asm|/data/run 1");
  EXPECT_EQ(calls[2], "open " + (dir / "a b.txt").string());
  EXPECT_EQ(calls[3], "open " + dir.string());
  // The file is selected through a file manager message that takes a file URI, so the space in the
  // name must arrive as %20.
  EXPECT_NE(calls[4].find("org.freedesktop.FileManager1.ShowItems|array:string:file://"), std::string::npos);
  EXPECT_NE(calls[4].find("/a%20b.txt|string:"), std::string::npos);
  EXPECT_EQ(boxes.shown.size(), 2u);  // the missing file and the relative folder
}

TEST(SystemUtils, FirstParamAndDays) {
  EXPECT_EQ(FirstParamOf({}), "");
  EXPECT_EQ(FirstParamOf({"  "}), "");
  EXPECT_EQ(FirstParamOf({" \t/data/run\r\n", "second"}), "/data/run");
  // The runner's own arguments vary, so the result is compared with the same list instead of a
  // fixed text.
  EXPECT_EQ(FirstParam(), FirstParamOf(CommandLineParams()));
  // Within one day the plain difference counts, 0.25 for six hours. Across days one is added:
  // 45001.5 - 45000.5 = 1, plus 1 gives 2.
  const struct { double a, b, days; } cases[] = {
      {45000.25, 45000.5, 0.25},  // same day, six hours apart
      {45000.5, 45001.5, 2},      // noon to noon next day
      {45001.5, 45000.5, 2},      // order does not matter
      {45000.0, 45000.0, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(DaysInclusive(c.a, c.b), c.days) << c.a << " " << c.b;
}

TEST(VersionInfo, PartsFromTheProjectVersion) {
  // Missing parts are filled with zeros and surplus ones cut, but an empty version gives a single
  // "0" whatever the count.
  const struct { const char* version; int parts; const char* text; } cases[] = {
      {"5.0.2.3", 3, "5.0.2"}, {"5.0.2.3", 4, "5.0.2.3"}, {"1.0.0", 4, "1.0.0.0"},
      {"2", 3, "2.0.0"},       {"", 3, "0"},              {"", 4, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(VersionParts(c.version, c.parts), c.text) << c.version;
  EXPECT_EQ(ExeVersionTag(), " v" + ExeVersion());
  // A reverse search limited to position 0 tests for a prefix: the full version must continue the
  // short one with a dot.
  EXPECT_EQ(ExeVersionFull().rfind(ExeVersion() + ".", 0), 0u);
  EXPECT_NE(ExeVersion(), "0");  // the build compiles the project version in
}
