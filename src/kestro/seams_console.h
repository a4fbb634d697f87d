// Console implementations of the platform seams.
#pragma once
#include <iosfwd>
#include "kestro/seams.h"

// One line per message on standard error; questions are answered No without waiting.
class TConsoleNotifier : public INotifier {
public:
  explicit TConsoleNotifier(std::ostream* out = nullptr) : out_(out) {}
  void Show(TMsgKind kind, const std::string& caption, const std::string& title,
            const std::string& text) override;
  bool Ask(const std::string& caption, const std::string& text) override;

private:
  std::ostream* out_;
};

// Shows nothing and answers No: for batch runs and fuzzing.
class TSilentNotifier : public INotifier {
public:
  void Show(TMsgKind, const std::string&, const std::string&, const std::string&) override {}
  bool Ask(const std::string&, const std::string&) override { return false; }
};

// No system clipboard on the console: text is kept in the process.
class TConsoleClipboard : public IClipboard {
public:
  bool PutText(const std::string& text) override { text_ = text; return true; }
  bool GetText(std::string& text) override { text = text_; return true; }

private:
  std::string text_;
};

class TConsoleEventPump : public IEventPump {
public:
  void ProcessEvents() override {}
};

class TConsoleBeeper : public IBeeper {
public:
  void Beep(int frequencyHz, int durationMs) override;
};
