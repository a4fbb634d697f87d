// The console's sample class: every sample the console imports, and every line of its
// assembly job, is one. It owns its log, keeps a few project fields and writes itself as
// the 4.00.01 own sample stream that project files embed.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "kestro/ram_log.h"
#include "sanger/image32.h"
#include "sanger/importer_profile.h"
#include "sanger/vyre_stream.h"

// Holds the sample's own log; a base listed before the sample so the log outlives it.
struct TOwnSampleLog {
  TRamLog OwnLog{TLogVariant::Console};
};

class TVyreObjEx : private TOwnSampleLog, public TVyreStream {
public:
  TVyreObjEx();

  // The sample fields, then the fields below.
  void Clear() override;

  // Version 4.00.01. An empty comment and an empty CommentEx become ">" in the sample.
  void WriteToStream(TKestroMemStream* aStream) override;
  // 0 when the file was read, -1 when not (the reason is in the log).
  std::int32_t LoadFromFile(const std::string& FileName);

  double DateAdd = 0;     // days since 1899-12-30, time as the fraction
  double DateModify = 0;
  std::string CommentEx;
  bool Disabled = false;
  bool Checked = false;
  TImage32 QVGraph;  // scratch image for the QV picture

private:
  void ResetExFields();
};

// The current date and time as a day count from 1899-12-30.
double NowAsDayCount();

// The importer's sample factory of the console.
std::unique_ptr<TVyreObj> NewConsoleSample(TRamLog& importerLog);
RImporterProfile ConsoleSampleImporterProfile();
