// What the two programs do differently when the universal importer loads files: the
// class of the samples it makes, whose log they write to, and how failures are shown.
// Each program sets ProgramImporterProfile once at start-up; every importer copies it.
#pragma once
#include <functional>
#include <memory>

#include "sanger/import_profile.h"

class TRamLog;
class TVyreObj;

// Makes one empty sample for the importer. It may lend the sample the importer's log
// (the viewer) or give the sample a log of its own (the console, whose importer owns
// its log and so cannot lend it to samples that outlive it).
using TSampleFactory = std::function<std::unique_ptr<TVyreObj>(TRamLog& importerLog)>;

struct RImporterProfile {
  TImportProgram Program = TImportProgram::Viewer;
  TSampleFactory NewSample;

  bool Console() const { return Program == TImportProgram::Console; }
};

// The viewer's samples are own-format samples (TVyreStream) lent the importer's log.
std::unique_ptr<TVyreObj> NewViewerSample(TRamLog& importerLog);
RImporterProfile ViewerImporterProfile();
// The console brings its own sample class.
RImporterProfile ConsoleImporterProfile(TSampleFactory newSample);

extern RImporterProfile ProgramImporterProfile;
