/*
 * Keeps the header counts and the arrays of a trace in step: each setter checks the range of a
 * count, stores it and resizes the arrays to match. The base array is one longer than its count
 * because bases start at element 1.
 */
#include "sanger/scf_obj.h"

#include <algorithm>
#include <stdexcept>

#include "kestro/message_boxes.h"

void TScfObj::SetNoOfBases(std::int64_t value) {
  if (value < 0 || value > INT32_MAX)
    throw std::out_of_range("SCF: number of bases out of range: " + std::to_string(value));
  // The size is compared too, since reading a header sets NoOfBases before the array has grown.
  if (static_cast<std::uint32_t>(value) == H.NoOfBases && BaseArray.size() == H.NoOfBases + 1ULL)
    return;
  H.NoOfBases = static_cast<std::uint32_t>(value);
  BaseArray.resize(H.NoOfBases + 1ULL, TBase_v30{});
}

void TScfObj::SetNrOfSamples(std::int64_t value) {
  if (value < 0 || value > UINT32_MAX)
    throw std::out_of_range("SCF: number of samples out of range: " + std::to_string(value));
  H.NoOfSamples = static_cast<std::uint32_t>(value);
  for (TWordTrace* t : Traces())
    if (t->size() != H.NoOfSamples) t->resize(H.NoOfSamples);
}

void TScfObj::Clear() {
  H = RHeaderSCF{};
  FFileName.clear();
  Comments.clear();
  PrivateData.clear();
  BaseArray.assign(1, TBase_v30{});
  for (TWordTrace* t : Traces()) t->clear();
}

void TScfObj::Write(std::string_view text) {
  if (text.empty()) {
    ShowCriticalError("[TScfObj.Write]", "String can not be empty!");
    return;
  }
  FStream.WriteBytes(text.data(), text.size());
}

std::string TScfObj::Bases() const {
  // The smaller of count and array wins, so indexing stays inside BaseArray.
  const std::size_t n = std::min<std::size_t>(H.NoOfBases, BaseArray.empty() ? 0 : BaseArray.size() - 1);
  std::string s(n, ' ');
  for (std::size_t i = 1; i <= n; ++i) s[i - 1] = BaseArray[i].Base;
  return s;
}
