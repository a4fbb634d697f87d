// The sample class that reads and writes the own sample file: any of the four versions
// in, the current version out. A file is read whole into a record first and taken over
// only when it read without a failure, so a refused file leaves the sample as it was.
#pragma once
#include <string>

#include "kestro/mem_stream.h"
#include "sanger/vyre_format.h"
#include "sanger/vyre_obj.h"

class TVyreStream : public TVyreObj {
public:
  using TVyreObj::TVyreObj;

  // Writes version 5.00.00 at the stream's position. A null stream is a caller error
  // ("Stream is NIL"); a sample without cells is a range error.
  void WriteToStream(TKestroMemStream* aStream) const;
  // Written whole through a temporary file; a failure throws EFileError.
  void SaveToFile(const std::string& FileName) const;
  void Save() const { SaveToFile(FileName()); }
  void SaveToFolder(const std::string& DestFolder) const;

  // Reads any version from offset 0; every failure is logged as an error and gives false.
  bool ReadFromStream(TKestroMemStream* aStream);
  // Sets the file name, then reads the file.
  bool LoadFromFile(const std::string& sFileName);

  // The stored fields of this sample, and their takeover.
  RVyreData ToVyreData() const;
  void TakeVyreData(RVyreData&& d);

private:
  void TakeGoodRange(const RVyreData& d);
  void CloseGoodRangeGaps();
};
