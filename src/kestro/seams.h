// The few places where shared code reaches the platform. Each seam has a console
// implementation installed by default; the viewer installs its own at start-up.
#pragma once
#include <memory>
#include <string>
#include <vector>

enum class TMsgKind { Error, Warning, Info };
// The answer to "save the changes?": save them, discard them, or go back to them.
enum class TSaveAnswer { Save, Discard, Cancel };

class INotifier {
public:
  virtual ~INotifier() = default;
  // caption is the full window caption ("Prog - Error"); title may be empty.
  virtual void Show(TMsgKind kind, const std::string& caption, const std::string& title,
                    const std::string& text) = 0;
  // Yes/no question; true means Yes.
  virtual bool Ask(const std::string& caption, const std::string& text) = 0;
  // Unsaved work is about to go. A notifier that cannot ask keeps the work.
  virtual TSaveAnswer AskSave(const std::string& caption, const std::string& text) {
    (void)caption;
    (void)text;
    return TSaveAnswer::Cancel;
  }
};

class IClipboard {
public:
  virtual ~IClipboard() = default;
  virtual bool PutText(const std::string& text) = 0;
  virtual bool GetText(std::string& text) = 0;
};

class IEventPump {
public:
  virtual ~IEventPump() = default;
  // Lets queued GUI events run; a no-op in the console.
  virtual void ProcessEvents() = 0;
};

class IShell {
public:
  virtual ~IShell() = default;
  // Opens a document, folder or web address with the desktop's default handler.
  virtual bool OpenDocument(const std::string& target) = 0;
  // Starts a program with an argument list, never through a shell command line.
  virtual bool StartProgram(const std::string& program, const std::vector<std::string>& args) = 0;
  // Moves a file or folder to the trash; never deletes permanently as a fallback.
  virtual bool MoveToTrash(const std::string& path) = 0;
};

class IBeeper {
public:
  virtual ~IBeeper() = default;
  virtual void Beep(int frequencyHz, int durationMs) = 0;
};

namespace seams {
INotifier& Notifier();
IClipboard& Clipboard();
IEventPump& EventPump();
IShell& Shell();
IBeeper& Beeper();

// Installing nullptr restores the console implementation.
void SetNotifier(std::unique_ptr<INotifier> n);
void SetClipboard(std::unique_ptr<IClipboard> c);
void SetEventPump(std::unique_ptr<IEventPump> p);
void SetShell(std::unique_ptr<IShell> s);
void SetBeeper(std::unique_ptr<IBeeper> b);
}  // namespace seams
