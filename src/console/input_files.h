// The input list of a run: the files of the input folder that the job can load.
#pragma once
#include <string>

#include "kestro/string_list.h"

// Appends the full path of every file of the folder (top level only) whose name matches
// the mask, in the listing's order.
void ListInputFiles(const std::string& folder, const std::string& mask, TTSL& list);
// Drops missing files, files of no supported type (a project file is named as such) and
// the run's own "AssemblyLog.txt"; the messages go to standard output.
void RemoveInvalidInputFiles(TTSL& list);
// More than one file, or one file that holds several FASTA or GenBank records.
bool EnoughSamplesToAssemble(const TTSL& list);
