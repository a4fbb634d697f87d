/*
 * Drives both the declaration and the range check of the options from one table, so the two use
 * the same names. The options must be declared and the command line parsed before the ranges are
 * checked, since the check reads the values back from the reader.
 */
#include "assembler/console_options.h"

#include <climits>

#include "kestro/ascii_case.h"

namespace {
// Marks a range without an upper limit. As the largest 32-bit value it passes the ordinary
// comparison, and it also selects the "at least" wording.
constexpr std::int32_t kAny = INT32_MAX;
}  // namespace

// Each row fills all fields, but only the default that belongs to its kind is used. Row order is
// the order of declaration and of range checking.
const std::array<RConsoleOption, 14> kConsoleOptions = {{
    {"InputFolder", kpStr, "Assemble samples in this folder.", "", 0, false, 0, 0},
    {"OutputFolder", kpStr, "The folder where the output file will be written. (Default=InputFolder)", "", 0, false, 0,
     0},
    {"Reference", kpFile,
     "The reference sample. Recommendation: it should be located in a folder different than the input folder.", "", 0,
     false, 0, 0},
    {"FileType", kpStr,
     "Assemble only the specified types of samples. Example: '*.scf'. Supported types: SCF, ABI, FASTA, SEQ, TXT, GBK. "
     "(Default= '*.*')",
     "*.*", 0, false, 0, 0},
    {"WriteLog", kpFlag, "Assembly log. The log will be written in the output folder. (Default= TRUE)", "", 0, true, 0,
     0},
    {"VectorDB", kpFile,
     "Location of the primer/vector database (.pDB) file. This file can be generated with DNA Tolvo Assembler GUI.", "",
     0, false, 0, 0},
    {"KeepVector", kpFlag, "Keep/remove the vector from contig. (Default=FALSE)", "", 0, false, 0, 0},
    {"TrimEnds", kpFlag, "Automatically trim low quality ends (has effect only for SCF/ABI samples)", "", 0, true, 0, 0},
    {"GoodBasesNo", kpInt, "  Optional parameter for trimming low quality ends.", "", 60, false, 0, 100},
    {"WindLength", kpInt, "  Optional parameter for trimming low quality ends.", "", 16, false, 1, kAny},
    {"GoodQVTresh", kpInt, "  Optional parameter for trimming low quality ends.", "", 20, false, 0, 100},
    {"WordSize", kpInt, "  Optional parameter for contig assembler.", "", 18, false, 1, kAny},
    {"IdentProc", kpInt, "  Optional parameter for contig assembler.", "", 65, false, 0, 100},
    {"MinOverlap", kpInt, "  Optional parameter for contig assembler. More details on our web site.", "", 20, false, 0,
     kAny},
}};

void DeclareConsoleOptions(TCommandLineReader& reader) {
  reader.allowDOSStyle = true;
  for (const RConsoleOption& o : kConsoleOptions) {
    switch (o.Kind) {
      case kpStr: reader.declareString(o.Name, o.Description, o.TextDefault); break;
      case kpFile: reader.declareFile(o.Name, o.Description, o.TextDefault); break;
      case kpInt: reader.declareInt(o.Name, o.Description, o.IntDefault); break;
      case kpFlag: reader.declareFlag(o.Name, o.Description, o.FlagDefault); break;
      // No row has this kind; the case keeps the switch complete.
      case kpFloat: break;
    }
  }
}

std::string CheckConsoleOptionRanges(TCommandLineReader& reader) {
  for (const RConsoleOption& o : kConsoleOptions) {
    // The other kinds carry 0 for both limits, which are placeholders and not a range.
    if (o.Kind != kpInt) continue;
    const std::int32_t v = reader.readInt(o.Name);
    // Both limits are allowed values. GoodBasesNo accepts 0 and 100, while 101 gives "Error:
    // --goodbasesno must be between 0 and 100! Given: 101". A WordSize of 0 is reported as "at
    // least 1".
    if (v >= o.Min && v <= o.Max) continue;
    const std::string name = "--" + LowerCaseAscii(o.Name);
    const std::string range = o.Max == kAny ? "at least " + std::to_string(o.Min)
                                            : "between " + std::to_string(o.Min) + " and " + std::to_string(o.Max);
    return "Error: " + name + " must be " + range + "! Given: " + std::to_string(v);
  }
  return {};
}
