/*
 * Turns simulated reads into files. WriteSimulation makes one pass over the reads, writing each
 * one's SCF and FASTA file at once while it collects the FASTQ text and the truth table in memory,
 * to be written after the last read. A failed write throws and ends the run, leaving the files
 * written before it.
 */
#include "readsim/sim_output.h"

#include <filesystem>
#include <stdexcept>

#include "kestro/whole_file.h"
#include "readsim/sim_trace.h"
#include "sanger/scf_writer.h"

namespace {

void WriteOrThrow(const std::filesystem::path& path, const std::string& data) {
  std::string err;
  if (!WriteFileAtomic(path.string(), data, &err)) throw std::runtime_error("cannot write " + path.string() + ": " + err);
}

// Failed is tested first; such a read keeps start, end and errors at 0, as it comes from no place
// in the reference.
std::string TruthLine(const RSimRead& r) {
  return r.Name + "\t" + (r.Failed ? "failed" : r.Reverse ? "reverse" : "forward") + "\t" + std::to_string(r.Start) +
         "\t" + std::to_string(r.End) + "\t" + std::to_string(r.Called.size()) + "\t" + std::to_string(r.Errors) + "\n";
}

}  // namespace

std::string FastaRecord(const std::string& name, const std::string& bases) {
  std::string text = ">" + name + "\n";
  for (std::size_t i = 0; i < bases.size(); i += 70) text += bases.substr(i, 70) + "\n";
  return text;
}

std::string FastqRecord(const RSimRead& read) {
  std::string quals;
  // Phred+33 encoding: QV 40 becomes character 73, 'I'.
  for (const RSimBase& b : read.Called) quals += static_cast<char>(33 + b.QV);
  return "@" + read.Name + "\n" + read.Bases() + "\n+\n" + quals + "\n";
}

void WriteSimulation(const std::string& folder, const std::string& reference, const std::vector<RSimRead>& reads,
                     std::uint64_t seed) {
  namespace fs = std::filesystem;
  const fs::path root(folder);
  fs::create_directories(root / "scf");
  fs::create_directories(root / "fasta");
  std::string fastq, truth = "name\tkind\tstart\tend\tlength\terrors\n";
  for (std::size_t k = 0; k < reads.size(); ++k) {
    const RSimRead& r = reads[k];
    TRamLog log;
    TScfWriter scf(&log);
    // Each read's trace gets its own seed, so its noise doesn't depend on the reads before it:
    // seed 1 gives 1000003, 1000004 and so on.
    FillSimScf(scf, r, seed * 1000003u + k);
    WriteOrThrow(root / "scf" / (r.Name + ".scf"), scf.SaveToBytes());
    WriteOrThrow(root / "fasta" / (r.Name + ".fasta"), FastaRecord(r.Name, r.Bases()));
    fastq += FastqRecord(r);
    truth += TruthLine(r);
  }
  WriteOrThrow(root / "reads.fastq", fastq);
  WriteOrThrow(root / "truth.tsv", truth);
  WriteOrThrow(root / "reference.fasta", FastaRecord("reference", reference));
}
