// Reads of an ABIF file that fetch only the parts the reader parses: the header, the tag
// directory and the data of the tags it takes. The raw data, the analysis records and
// the rest, often more than half of a file, are never copied out of the kernel.
#pragma once
#include <cstdint>
#include <string>

#include "sanger/abif_directory.h"

class TFileBuffer;

// The tags the reader takes: FWO_, DATA 9-12, PBAS, PLOC and PCON of any number.
bool AbifTagUsed(const RDirEntry& e);
bool AbifTagUsed(std::uint32_t tag, std::int32_t number);

// Fills buf with the file at path laid out as in the file (Bytes() spans its whole
// size), the header, the directory and the data of the used tags at their offsets; the
// bytes between them keep whatever the buffer held and are never looked at by the
// reader. A file whose magic is not ABIF's or whose directory does not lie inside it gets
// its header alone: the reader refuses it from there. A file that is small, changed while
// read or whose used parts cover most of it is read whole instead. The failures and
// messages of TFileBuffer::Read.
bool ReadAbifParts(const std::string& path, TFileBuffer& buf, std::string* err);
