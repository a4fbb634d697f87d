// Writes a simulated run into a folder: scf/NAME.scf and fasta/NAME.fasta per read,
// reads.fastq (all reads, for other assemblers), truth.tsv (where each read came from)
// and reference.fasta.
#pragma once
#include <string>
#include <vector>

#include "readsim/sim_reads.h"

// Throws std::runtime_error when a file cannot be written.
void WriteSimulation(const std::string& folder, const std::string& reference, const std::vector<RSimRead>& reads,
                     std::uint64_t seed);

std::string FastaRecord(const std::string& name, const std::string& bases);
std::string FastqRecord(const RSimRead& read);
