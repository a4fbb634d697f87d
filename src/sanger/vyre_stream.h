// The sample class that reads and writes the own sample file: any of the four versions
// in, the current version out. A file is read whole into a record first and taken over
// only when it read without a failure, so a refused file leaves the sample as it was.
// The file name stored inside a file is only text (StoredFileName): a write goes to the
// file the sample was loaded from or saved to, never to a name the file itself holds.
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
  virtual void WriteToStream(TKestroMemStream* aStream);
  // Written whole through a temporary file; a failure throws EFileError.
  void SaveToFile(const std::string& FileName);
  // Writes to the sample's file; a sample without one (read from a stream) throws EFileError.
  void Save();
  // The folder + the sample's name without folder; a name that is no plain file name
  // ("", ".", "..") throws EFileError.
  void SaveToFolder(const std::string& DestFolder);

  // Reads any version from offset 0; every failure is logged as an error and gives false.
  // The sample's file name stays as it was; the stored one goes to StoredFileName.
  bool ReadFromStream(TKestroMemStream* aStream);
  // Sets the file name, then reads the file.
  bool LoadFromFile(const std::string& sFileName);

  // The file name the last read file held, as text; written back unchanged.
  std::string StoredFileName;

  // The stored fields of this sample, and their takeover.
  RVyreData ToVyreData() const;
  void TakeVyreData(RVyreData&& d);

private:
  void TakeGoodRange(const RVyreData& d);
  void CloseGoodRangeGaps();
};
