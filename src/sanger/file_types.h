// Kinds of sequence files, told by the extension, and record counts of multi-record files.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Stored by ordinal wherever a record keeps it.
enum TBioFileType : std::uint8_t { bfTXT = 0, bfSEQ, bfFAS, bfSCF, bfABI, bfGBK, bfNone };

// The file name's part from its last "." on, dot included; empty without a dot.
std::string FileExtension(std::string_view fileName);

bool IsAbiFile(std::string_view fileName);
bool IsScfFile(std::string_view fileName);
bool IsTxtFile(std::string_view fileName);
bool IsSeqFile(std::string_view fileName);
bool IsGenBankFile(std::string_view fileName);
bool IsFastaFile(std::string_view fileName);
bool IsChromatogramFile(std::string_view fileName);
bool IsPlainSequenceFile(std::string_view fileName);
TBioFileType DetectFileType(std::string_view fileName);

// Record ends of a GenBank text: lines that begin with "//".
int CountGenBankRecordsInText(std::string_view text);
// -1 when the file cannot be read.
int CountGenBankRecords(const std::string& fileName);
bool IsMultiGenBank(const std::string& fileName);
// Every ">" counts; -1 when the file cannot be read.
int CountFastaRecords(const std::string& fileName);
// False for a missing or unreadable file.
bool IsMultiFasta(const std::string& fileName);
