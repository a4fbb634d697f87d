// The own sample file ("VyrEx" stream): a 1070-byte header, then the body of the current
// version 5.00.00 or of one of the older versions 4.00.01, 4.00.00 and 3.00.21. Read here
// into, and written from, a plain record of the stored fields; the sample class moves
// that record into itself.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "kestro/mem_stream.h"
#include "kestro/ram_log.h"
#include "sanger/cell.h"
#include "sanger/eng_settings.h"
#include "sanger/file_types.h"

inline constexpr std::string_view kVyreMagic = "DNA Tolvo VyrEx ";
inline constexpr std::uint64_t kVyreHeaderBytes = 1070;
inline constexpr std::uint64_t kVyrePaddingBytes = 1024;

enum class TVyreVersion { v3_00_21, v4_00_00, v4_00_01, v5_00_00 };
std::string_view VyreVersionText(TVyreVersion v);  // "5.00.00" etc., unpadded

// A damaged body: counts that disagree, a file that ends early, impossible values.
class EVyreFormat : public EKestroStream {
public:
  using EKestroStream::EKestroStream;
};

struct RVyreHeader {
  TVyreVersion Version = TVyreVersion::v5_00_00;
  std::int32_t RecordSize = 0;
  std::int32_t TraceBytes = 0;
  std::int32_t CellBytes = 0;
};

// Every field the file keeps of a sample.
struct RVyreData {
  TVyreVersion Version = TVyreVersion::v5_00_00;  // as read
  std::string FileName;
  std::string Comment;
  std::int32_t OrigLength = 0;
  bool Reversed = false, IsReference = false, IsPart = false;
  TBioFileType ParentType = bfNone;
  REngTrim EngTrim1, EngTrim2;
  bool QVExist = false;
  std::int32_t GoodQVStart = 0, LastGoodBase = 0;
  ACells Cells;     // cells 0..NoOfBases
  std::vector<RSample> Trace;  // trace elements 0..NoOfSamples as stored; empty without a trace
  char ContigClass = '?';
  bool Assembled = false;
  std::int32_t AsmOffset = 0;
  bool IsContig = false;
  bool VectorShow = true;
  std::uint32_t VectorColor = 16709632;
  bool ShowLowQvBases = true, RainbowBkg = false, ShowMismatches = true;
  std::uint32_t RainbowTextClr = 30975;
  std::uint32_t BaseColorC = 0, BaseColorG = 0, BaseColorA = 0, BaseColorT = 0, BaseColorN = 0,
                BaseColorGap = 0;
  std::uint32_t ColorEErrorB = 11184882, ColorSolvedBkg = 4122085, ColorSelectedB = 32768,
                ColorBookmarkB = 0, ColorBookmarkT = 16777215, ColorBkg = 16250871, FontColor = 0;
  std::string LogText;  // older versions: the sample's log as tagged raw lines

  int NoOfBases() const { return Cells.empty() ? 0 : static_cast<int>(Cells.size()) - 1; }
  int NoOfSamples() const { return Trace.empty() ? 0 : static_cast<int>(Trace.size()) - 1; }
};

// Reads the header at the stream's position. A header failure is logged as an error
// ("Invalid file size!", "Invalid magic number: ...", "Unsuported version ...") and
// answers false.
bool ReadVyreHeader(TKestroMemStream& s, RVyreHeader& h, TRamLog& log);
// Reads the body that follows the header. A damaged body throws EVyreFormat or the
// stream's EKestroStream; a check point that does not match is logged as a warning.
void ReadVyreBody(TKestroMemStream& s, const RVyreHeader& h, RVyreData& d, TRamLog& log);
// Header and body; every failure is logged as an error and answers false.
bool ReadVyreFile(TKestroMemStream& s, RVyreData& d, TRamLog& log);

// Writes version 5.00.00 at the stream's position. Cells must hold at least cell 0.
void WriteVyreFile5(TKestroMemStream& s, const RVyreData& d);
void WriteVyreHeader(TKestroMemStream& s, TVyreVersion v, std::int32_t recordSize, std::int32_t traceBytes,
                     std::int32_t cellBytes);
