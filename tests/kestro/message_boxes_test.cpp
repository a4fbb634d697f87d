/*
 * Checks what the message functions hand to the notifier and how the console notifier prints it. A
 * recorder installed through seams::SetNotifier takes the place of the screen and copies each call
 * into a vector. The notifier is shared by the whole process, so a test that installs one removes
 * it before the vector or string stream it points to goes away. CRLF markers are expanded on the
 * way, so the recorder already sees real line breaks.
 */
#include "kestro/message_boxes.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kestro/app_name.h"
#include "kestro/seams.h"
#include "kestro/seams_console.h"

namespace {
struct Shown {
  TMsgKind kind;
  std::string caption, title, text;
};

struct RecordingNotifier : INotifier {
  // Not owned: the vector belongs to the fixture and has to outlive the notifier.
  std::vector<Shown>* out;
  explicit RecordingNotifier(std::vector<Shown>* o) : out(o) {}
  void Show(TMsgKind k, const std::string& c, const std::string& t, const std::string& x) override {
    out->push_back({k, c, t, x});
  }
  bool Ask(const std::string&, const std::string&) override { return false; }
};

class MessageBoxes : public ::testing::Test {
protected:
  void SetUp() override { seams::SetNotifier(std::make_unique<RecordingNotifier>(&shown)); }
  void TearDown() override {
    seams::SetNotifier(nullptr);
    AppName.clear();
  }
  std::vector<Shown> shown;
};
}  // namespace

// The marker is the four letters CRLF typed into the text, not the control characters. It works
// without blanks around it, and two in a row give two breaks.
TEST(CrlfMarkers, ExpandInThreePasses) {
  const struct { const char* in; const char* out; } cases[] = {
      {"one CRLF two", "one \r\ntwo"},       // blank after the marker goes, blank before stays
      {"one CRLF  two", "one\r\ntwo"},       // two blanks after: the blank before goes too
      {"oneCRLFtwo", "one\r\ntwo"},
      {"CRLFCRLF x", "\r\n\r\nx"},
      {"no marker", "no marker"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandCrlfMarkers(c.in), c.out) << c.in;
}

TEST_F(MessageBoxes, CaptionsKindsAndExpandedText) {
  ShowError("bad CRLF file");
  ShowWarning("careful");
  ShowInfo("done");
  // Set only after the first three boxes, so the plain info box has no name to show and falls back
  // to the program's file name.
  AppName = "Quorvix";
  ShowInfoTitled("saved", "Export");
  ASSERT_EQ(shown.size(), 4u);
  const std::string exe = ExeNameNoExt();
  EXPECT_EQ(shown[0].kind, TMsgKind::Error);
  EXPECT_EQ(shown[0].caption, exe + " - Error");
  EXPECT_EQ(shown[0].text, "bad \r\nfile");
  EXPECT_EQ(shown[1].kind, TMsgKind::Warning);
  EXPECT_EQ(shown[1].caption, exe + " - Warning");
  EXPECT_EQ(shown[2].kind, TMsgKind::Info);
  EXPECT_EQ(shown[2].caption, exe);  // AppName empty
  EXPECT_EQ(shown[2].title, "");
  EXPECT_EQ(shown[3].caption, "Quorvix");
  EXPECT_EQ(shown[3].title, "Export");
}

TEST_F(MessageBoxes, EmptyMessageShowsNothing) {
  ShowError("");
  ShowWarning("");
  ShowInfo("");
  ShowInfoTitled("", "title");
  EXPECT_TRUE(shown.empty());
}

TEST(ConsoleNotifier, OneLinePerMessage) {
  std::ostringstream err;
  seams::SetNotifier(std::make_unique<TConsoleNotifier>(&err));
  ShowError("first CRLF second");
  ShowInfoTitled("x", "T");
  seams::SetNotifier(nullptr);
  const std::string exe = ExeNameNoExt();
  // The message expands to first, a blank, CR, LF and second. The two break characters become a
  // blank each, which gives three blanks and keeps the message on one line.
  EXPECT_EQ(err.str(), exe + " - Error: first   second\n" + exe + " - T: x\n");
}

TEST_F(MessageBoxes, CriticalErrorNamesThePlaceAndAsksForAReport) {
  ShowCriticalError("[TScfObj.Write]", "String can not be empty!CRLFx");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, TMsgKind::Error);
  // The place stands in the caption instead of the program name, and the request for a report
  // follows the message after an empty line.
  EXPECT_EQ(shown[0].caption, "Error in [TScfObj.Write]");
  EXPECT_EQ(shown[0].text,
            "String can not be empty!\r\nx\r\n\r\nPlease report this error to us and the exact steps to "
            "reproduce it and we will fix it.\r\nHint: press Control+C to copy this message to clipboard.");
}

TEST(ConsoleNotifier, ControlCharactersOfFileNamesAreShownEscaped) {
  std::ostringstream err;
  seams::SetNotifier(std::make_unique<TConsoleNotifier>(&err));
  ShowError("Cannot open /d/a\x1b]0;owned\x07\x1b[2J\xc2\x9b.ab1 \xc3\xa9");
  seams::SetNotifier(nullptr);
  EXPECT_EQ(err.str(), ExeNameNoExt() + " - Error: Cannot open /d/a\\x1B]0;owned\\x07\\x1B[2J\\u009B.ab1 \xc3\xa9\n");
}
