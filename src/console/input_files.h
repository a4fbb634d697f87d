// The input list of a run: the files of the input folder that the job can load.
#pragma once
#include <string>
#include <vector>

#include "assembler/console_files.h"
#include "kestro/string_list.h"

// Appends the full path of every regular file of the folder (top level only) whose name
// matches the mask, in the listing's order; matching entries that are no file to read
// (FIFOs, devices, broken links, link loops, and folders named like a file the job
// reads) go to skipped. False with the reason in error when the folder cannot be read.
bool ListInputFiles(const std::string& folder, const std::string& mask, TTSL& list,
                    std::vector<RSkippedEntry>& skipped, std::string& error);
// Drops missing files, files of no supported type (a project file is named as such) and
// the run's own "AssemblyLog.txt"; the messages go to standard output.
void RemoveInvalidInputFiles(TTSL& list);
// More than one file, or one file that holds several FASTA or GenBank records.
bool EnoughSamplesToAssemble(const TTSL& list);
