/*
 * Builds the importer profiles: the viewer's makes TVyreStream samples that are handed the
 * importer's log, the console's uses the factory it is given.
 */
#include "sanger/importer_profile.h"

#include "sanger/vyre_stream.h"

std::unique_ptr<TVyreObj> NewViewerSample(TRamLog& importerLog) {
  return std::make_unique<TVyreStream>(&importerLog, ViewerImportProfile());
}

RImporterProfile ViewerImporterProfile() { return {TImportProgram::Viewer, NewViewerSample}; }

RImporterProfile ConsoleImporterProfile(TSampleFactory newSample) {
  return {TImportProgram::Console, std::move(newSample)};
}

RImporterProfile ProgramImporterProfile = ViewerImporterProfile();
