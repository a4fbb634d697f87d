/*
 * Splits lines of sequence text into header and body, and turns RNA letters into DNA.
 * SplitFastaRecords returns all records with bodies joined seamlessly, while FirstFastaRecord
 * returns one, accepts a header only on the first line and keeps line ends in the body. Both
 * expect lines already passed through NonEmptyLines.
 */
#include "sanger/fasta_text.h"


std::vector<std::string> NonEmptyLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const auto& l : lines)
    if (!l.empty()) out.push_back(l);
  return out;
}

size_t CountHeaderMarks(const std::vector<std::string>& lines) {
  size_t n = 0;
  for (const auto& l : lines)
    for (char c : l) n += c == '>';
  return n;
}

namespace {
bool IsHeader(const std::string& line) { return line.find('>') != std::string::npos; }

// Leaves i on the next header or at the end, which is where the caller's loop goes on.
void AppendBody(RFastaChunk& rec, const std::vector<std::string>& lines, size_t& i) {
  for (; i < lines.size() && !IsHeader(lines[i]); ++i) rec.Body += lines[i];
}
}  // namespace

std::vector<RFastaChunk> SplitFastaRecords(const std::vector<std::string>& lines) {
  std::vector<RFastaChunk> out;
  size_t i = 0;
  while (i < lines.size() && !IsHeader(lines[i])) ++i;
  if (i == lines.size()) {
    if (lines.empty()) return out;
    RFastaChunk rec;
    size_t j = 0;
    AppendBody(rec, lines, j);
    out.push_back(std::move(rec));
    return out;
  }
  while (i < lines.size()) {
    // The lines ">a", "ACGT", ">b" give one record; ">a" alone still gives one, with an empty
    // body.
    if (!out.empty() && i + 1 == lines.size()) break;  // lone header on the last line
    RFastaChunk rec;
    rec.HasHeader = true;
    rec.Header = lines[i++];
    AppendBody(rec, lines, i);
    out.push_back(std::move(rec));
  }
  return out;
}

RFastaChunk FirstFastaRecord(const std::vector<std::string>& lines) {
  RFastaChunk rec;
  size_t i = 0;
  if (!lines.empty() && IsHeader(lines[0])) {
    rec.HasHeader = true;
    rec.Header = lines[0];
    i = 1;
  }
  const bool several = CountHeaderMarks(lines) > 1;
  for (; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    // A lone ">" in a later line stays in the body. With several, ">a", "AC>b" gives the body
    // "AC", without CR LF after the cut.
    const size_t gt = several ? l.find('>') : std::string::npos;
    if (gt != std::string::npos) {
      if (gt > 0) rec.Body.append(l, 0, gt);
      break;
    }
    rec.Body += l;
    rec.Body += "\r\n";
  }
  return rec;
}

std::string RnaToDna(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == 'U') c = 'T';
    else if (c == 'u') c = 't';
  }
  return out;
}
