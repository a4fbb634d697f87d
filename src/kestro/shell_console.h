// Console shell seam: documents open through xdg-open, programs start with an argument
// vector (no shell), and deletion goes to the freedesktop trash.
#pragma once
#include "kestro/seams.h"

class TConsoleShell : public IShell {
public:
  bool OpenDocument(const std::string& target) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override;
  bool MoveToTrash(const std::string& path) override;
};
