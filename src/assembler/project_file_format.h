// The project file as plain values: its fixed settings block, its sections and the bytes
// of each stored sample. Version "4.00.01" is written; "4.00.01" and "3.00.21" are read.
// The reader checks every count and length against the bytes left before it allocates.
#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sanger/eng_records.h"
#include "sanger/eng_settings.h"

inline constexpr char kProjectMagic[] = "TolvoProjectFile";
inline constexpr char kProjectVersion4[] = "4.00.01         ";
inline constexpr char kProjectVersion3[] = "3.00.21         ";
inline constexpr std::size_t kProjectColors = 14;

// A file whose counts or lengths do not fit its bytes, or whose values are out of range.
class EProjectDamaged : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct RProjectEdit {
  char EdtBase = 0;
  char OrigBase = 0;
  std::uint8_t Mismatch = 0;
};

struct RProjectFile {
  int Version = 4;                    // 3 or 4
  std::int32_t SavedSamples = 0;      // the count stored in the settings
  std::int32_t InitialFiles = 0, TotalMismatches = 0, QVTreshold = 0;
  bool LowQualityInput = false, AutoSaveContig = false, ShowVectors = false;
  std::uint8_t InvalidFileOp = 0;     // opNothing, opCopy, opMove
  std::array<std::int32_t, kProjectColors> Colors{};  // in the file's order
  std::int32_t RulerOffset = 0, EditCounter = 0;
  REngTrim EngTrim;
  REngScor EngScor;
  REngAsm EngAsm;
  REngSNP EngSNP;
  std::uint8_t BatchType = 0, AlignmentMode = 0;
  bool FixHomopolymers = true;
  std::int32_t MaximImport = 200;
  bool TrusFastaFiles = false, RecomputeQVs = false;
  // Version 4: EditCounter + 1 entries when EditCounter > 0. Version 3: the E entries of
  // its header (none when E is 0).
  std::vector<RProjectEdit> Edits;
  std::vector<std::string> SmplUnAssem, SmplInvalid;
  std::string ContigPrefix, ContigExt, ReferenceName, LogText;
  std::vector<std::string> Samples;   // each sample's stream bytes, in line order
};

// What reading made of the bytes. Error is the log line for a refused file (empty when
// the file is refused silently, as a version 3 header of another version is).
struct RProjectRead {
  bool Ok = false;
  std::string Error;
};

std::string WriteProjectFile(const RProjectFile& project);

// name: the file name without folder, for the messages. A short read or a damaged count
// throws (EStreamRead, EProjectDamaged); the caller logs it.
RProjectRead ReadProjectFile(std::string_view bytes, const std::string& name, RProjectFile& out);
