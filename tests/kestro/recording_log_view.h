// A log view that records each call as one line: "N:text" for a message of level N (1..6),
// "msg:", "bold:" and "fmt:" for the plain forms, "empty" for an empty row.
#pragma once
#include <string>
#include <vector>

#include "kestro/ram_log.h"

namespace fakes {

struct RecordingLogView : ILogView {
  std::vector<std::string> lines;
  int verbosity = -1;  // the level number last set, -1 before any
  void AddMsgLvl(const std::string& m, TLogVerb l) override { lines.push_back(std::to_string(LevelNumber(l)) + ":" + m); }
  void AddMsg(const std::string& m) override { lines.push_back("msg:" + m); }
  void AddBold(const std::string& m) override { lines.push_back("bold:" + m); }
  void AddEmptyRow() override { lines.push_back("empty"); }
  void AddFormated(const std::string& t) override { lines.push_back("fmt:" + t); }
  void Clear() override { lines.clear(); }
  void Update() override {}
  void SetVerbosity(TLogVerb v) override { verbosity = LevelNumber(v); }
};

}  // namespace fakes
