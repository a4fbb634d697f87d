// read_simulator: seeded capillary reads of a reference sequence, for tests and benchmarks.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "kestro/ram_log.h"
#include "readsim/sim_output.h"
#include "readsim/sim_reads.h"
#include "sanger/fasta_obj.h"

namespace {

const char* const kUsage =
    "usage: read_simulator --reference FASTA --out FOLDER [--reads N] [--min-len N] [--max-len N]\n"
    "                      [--failed FRACTION] [--seed N] [--error-scale X] [--region START LENGTH]\n"
    "Writes FOLDER/scf/*.scf, FOLDER/fasta/*.fasta, FOLDER/reads.fastq, FOLDER/truth.tsv and\n"
    "FOLDER/reference.fasta (the part of the reference the reads come from).\n";

struct ROptions {
  std::string Reference, Out;
  RSimParams Sim;
  long long RegionStart = 0, RegionLength = -1;
};

[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr, "read_simulator: %s\n%s", why.c_str(), kUsage);
  std::exit(2);
}

// Accepts only text that strtoll consumes whole as a decimal number of zero or more. Empty text,
// trailing characters as in "12x" and negative values end the program through Usage with status 2,
// so callers need no error path.
long long Number(const char* text, const std::string& option) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (!*text || *end || v < 0) Usage("invalid number for " + option + ": " + text);
  return v;
}

ROptions ParseOptions(int argc, char** argv) {
  ROptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves i on to the value, so the loop doesn't take that value for an option. An option at the
    // end of the line has no value and ends in Usage.
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) Usage("no value for " + a);
      return argv[++i];
    };
    if (a == "--reference") o.Reference = next();
    else if (a == "--out") o.Out = next();
    else if (a == "--reads") o.Sim.Reads = static_cast<int>(Number(next(), a));
    else if (a == "--min-len") o.Sim.MinLen = static_cast<int>(Number(next(), a));
    else if (a == "--max-len") o.Sim.MaxLen = static_cast<int>(Number(next(), a));
    else if (a == "--seed") o.Sim.Seed = static_cast<std::uint64_t>(Number(next(), a));
    else if (a == "--failed") o.Sim.FailedFraction = std::atof(next());
    else if (a == "--error-scale") o.Sim.ErrorScale = std::atof(next());
    else if (a == "--region") {
      // The two values are fetched in separate statements because each call advances i: START must
      // be taken before LENGTH.
      o.RegionStart = Number(next(), a);
      o.RegionLength = Number(next(), a);
    } else Usage("unknown option " + a);
  }
  if (o.Reference.empty() || o.Out.empty()) Usage("--reference and --out are required");
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const ROptions o = ParseOptions(argc, argv);
  // Bad read lengths, a reference that is too short and a failed write arrive here as exceptions
  // and exit with 1; Usage exits with 2.
  try {
    TRamLog log;
    TFastaObj ref(&log);
    if (!ref.LoadFromFile(o.Reference, false)) {
      std::fprintf(stderr, "read_simulator: cannot read the reference %s\n%s\n", o.Reference.c_str(),
                   log.Text().c_str());
      return 1;
    }
    std::string seq = ref.Bases();
    // RegionLength stays -1 unless --region was given, as Number refuses negatives, so a region
    // starting at 0 still cuts. substr shortens a length that runs past the end: start 100, length
    // 50 on 120 bases leaves 20.
    if (o.RegionStart > 0 || o.RegionLength >= 0) {
      if (o.RegionStart >= static_cast<long long>(seq.size())) Usage("the region starts past the reference's end");
      seq = seq.substr(static_cast<std::size_t>(o.RegionStart),
                       o.RegionLength < 0 ? std::string::npos : static_cast<std::size_t>(o.RegionLength));
    }
    // Reads are drawn from the cut sequence, and the same one is written as reference.fasta, so
    // the positions in truth.tsv count from the region's start.
    const auto reads = SimulateReads(seq, o.Sim);
    WriteSimulation(o.Out, seq, reads, o.Sim.Seed);
    std::printf("read_simulator: %zu reads of a %zu-base reference in %s\n", reads.size(), seq.size(), o.Out.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "read_simulator: %s\n", e.what());
    return 1;
  }
}
