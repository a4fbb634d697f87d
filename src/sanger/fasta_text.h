// Plain-sequence text (FASTA, SEQ, TXT) split into records, and its writing helpers.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// One record as found in the text.
struct RFastaChunk {
  bool HasHeader = false;
  std::string Header;  // the header line as read ("" without a header)
  std::string Body;    // the lines after the header, concatenated without separators
};

// The lines that are not empty.
std::vector<std::string> NonEmptyLines(const std::vector<std::string>& lines);

// Number of ">" characters in all lines.
size_t CountHeaderMarks(const std::vector<std::string>& lines);

// Records of a multi-record text whose empty lines were removed. Every line holding ">"
// anywhere is a header line; a record is its header and the lines up to the next header.
// Lines before the first header are ignored, and a header on the last line after the
// first record is skipped. A text without any ">" is one record without a header.
std::vector<RFastaChunk> SplitFastaRecords(const std::vector<std::string>& lines);

// The first record of a text whose empty lines were removed, as the single-record loader
// takes it: the first line is the header when it holds ">"; when the text holds more than
// one ">", the rest is cut before its next ">". Body lines are joined with CR LF after each.
RFastaChunk FirstFastaRecord(const std::vector<std::string>& lines);

// Every U becomes T and every u becomes t.
std::string RnaToDna(std::string_view text);
