// What the two programs do differently when they import chromatograms into samples and
// report on them. Each program sets ProgramImportProfile once at start-up; every sample
// copies it when it is made, so tests can build samples of either program side by side.
#pragma once
#include <cstdint>

enum class TImportProgram : std::uint8_t { Viewer, Console };

struct RImportProfile {
  TImportProgram Program = TImportProgram::Viewer;
  // Replace the file's QVs by computed ones (files without QVs always get computed ones).
  bool RecomputeQVs = true;
  bool RecallNPeaks = true;

  bool Console() const { return Program == TImportProgram::Console; }
};

// The viewer keeps the defaults; the console keeps the file's QVs for its assembly job.
inline RImportProfile ViewerImportProfile() { return {}; }
inline RImportProfile ConsoleImportProfile() { return {TImportProgram::Console, false, true}; }

extern RImportProfile ProgramImportProfile;
