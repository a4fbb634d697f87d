// What a TRamLog forwards to when a view is attached (the viewer's coloured log).
#pragma once
#include <string>

#include "kestro/log_levels.h"

class ILogView {
public:
  virtual ~ILogView() = default;
  virtual void AddMsgLvl(const std::string& msg, TLogVerb level) = 0;
  virtual void AddMsg(const std::string& msg) = 0;
  virtual void AddBold(const std::string& msg) = 0;
  virtual void AddEmptyRow() = 0;
  // Whole text, no colour, prefix, filter or scrolling.
  virtual void AddFormated(const std::string& text) = 0;
  virtual void Clear() = 0;
  virtual void Update() = 0;
  // The view's own filter; the console's log sets it together with its own.
  virtual void SetVerbosity(TLogVerb) {}
};
