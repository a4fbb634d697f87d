// Reader of ABIF trace files into plain arrays: header, tag directory, four channels in
// the order the file names them, and two sets of base calls with repaired peak positions.
// It knows nothing of samples; the import step copies side 1 and the channels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sanger/file_bytes.h"
#include "sanger/abif_directory.h"
#include "sanger/abif_side.h"

class TRamLog;

class TAbiObj {
public:
  static constexpr std::uint32_t kMinBases = 10;

  explicit TAbiObj(TRamLog& aLog);

  std::string FFileName;
  TAbiHeader H;
  std::uint32_t NoOfSamples = 0;  // the longest channel; every channel is padded to it
  std::vector<RDirEntry> Directories;
  TAbiTrace Trace1, Trace2, Trace3, Trace4;
  TSide Side1, Side2;
  TRamLog& Log;  // borrowed

  // Set before a load to leave the channels' points in the file's bytes: Trace(i).Points
  // then stay empty and PointsInFile(i) gives the NumberOf big-endian points instead,
  // for a caller that decodes them where it needs them. The bytes stay valid for as long
  // as the caller's (LoadFromBytes) or until the next load on this thread (LoadFromFile).
  bool LeavePointsInFile = false;
  // Null when the points were decoded into Trace(i).Points (or nothing was loaded).
  const std::uint8_t* PointsInFile(int i) const;

  void Clear();
  // Reads what the parser uses (ReadAbifParts), then parses it. True when side 1 holds
  // at least kMinBases bases and everything it needs was present. WriteLog changes nothing. A missing file
  // is a caller error (EAssertionFailed); with checks off it is logged and gives false.
  bool LoadFromFile(const std::string& FName, bool WriteLog = true);
  // The same for a path that may name no regular file: then false with `missing` set
  // and nothing logged.
  bool LoadFromFileIfPresent(const std::string& FName, bool& missing);
  // The same from bytes already in memory; FName only names the file in messages.
  bool LoadFromBytes(TFileBytes file, const std::string& FName);
  // Eight lines about the versions and counts, each ending in CR LF.
  std::string AbiProperties() const;
  // Where the loaded file keeps its directory, base calls, peak positions and channels;
  // one line each, ending in CR LF. For diagnostics.
  std::string ReturnAddresses() const;

  TAbiTrace& Trace(int i);  // 1..4
  const TAbiTrace& Trace(int i) const;

private:
  // Reads and parses. A read failure is left to the caller (its message in err, Missing
  // when the path names no regular file); what the parser finds is logged.
  enum class TFileLoad { Loaded, Refused, Unread, Missing };
  TFileLoad ReadAndParse(const std::string& FName, std::string& err);
  bool Parse(TFileBytes file);
  bool CheckMagic();
  void ApplyTag(TFileBytes file, const RDirEntry& e);
  bool CheckTraces(TFileBytes file);
  bool CheckBaseOrder();
  bool CheckSides(TFileBytes file);
  void DropSide2(const std::string& why);
  void ReadLetters(TFileBytes file, TSide& side, bool& replaced);
  bool ReadPeaks(TFileBytes file, TSide& side, bool isSide1);
  void ReadQvs(TFileBytes file, TSide& side);
  void ReadPoints(TFileBytes file, TAbiTrace& trace);
  void DecodePointsInFile();

  TFileBytes FPointsFile;  // the loaded bytes while the points are left in them

  std::string FBaseOrder;  // the first four bytes of the base-order tag
};
