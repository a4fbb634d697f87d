// The viewer's forms of the platform seams: message boxes, the system clipboard, the Qt
// event loop, the desktop's handlers and the freedesktop trash, and the application beep.
#pragma once
#include "kestro/seams.h"

// Message boxes that show every text as plain text (file names and file contents may
// hold markup). An information box with a title shows the title as its first paragraph.
class TQtNotifier : public INotifier {
public:
  void Show(TMsgKind kind, const std::string& caption, const std::string& title,
            const std::string& text) override;
  bool Ask(const std::string& caption, const std::string& text) override;
  TSaveAnswer AskSave(const std::string& caption, const std::string& text) override;
};

class TQtClipboard : public IClipboard {
public:
  bool PutText(const std::string& text) override;
  bool GetText(std::string& text) override;
};

class TQtEventPump : public IEventPump {
public:
  void ProcessEvents() override;
};

class TQtShell : public IShell {
public:
  // A local path (absolute, or one that exists) opens as a file; otherwise only http,
  // https, mailto and file addresses are handed to the desktop.
  bool OpenDocument(const std::string& target) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override;
  bool MoveToTrash(const std::string& path) override;
};

// The application's beep; the desktop decides the sound, so the tone is ignored.
class TQtBeeper : public IBeeper {
public:
  void Beep(int frequencyHz, int durationMs) override;
};

// Installs all five Qt forms; needs a QApplication.
void InstallQtSeams();
