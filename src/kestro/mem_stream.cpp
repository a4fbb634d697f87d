/*
 * Keeps a byte buffer with one cursor, pos_, that reads and writes share. A read that finds too
 * few bytes throws; a write overwrites from the cursor on and lengthens the buffer when it runs
 * past the end. Strings, lists, magic numbers and dates are built from these steps and must be
 * read back in the order they were written, as no field names or types are stored with them.
 */
#include "kestro/mem_stream.h"

#include <cstring>

#include "kestro/text_lines.h"
#include "kestro/whole_file.h"

void TKestroMemStream::Need(std::uint64_t n) const {
  if (n > Remaining())
    throw EStreamRead("Stream read error: " + std::to_string(n) + " bytes needed at position " +
                      std::to_string(pos_) + ", " + std::to_string(Remaining()) + " left");
}

void TKestroMemStream::SetPosition(std::uint64_t pos) {
  if (pos > data_.size())
    throw EStreamRead("Stream read error: position " + std::to_string(pos) + " past the end (" +
                      std::to_string(data_.size()) + " bytes)");
  pos_ = pos;
}

bool TKestroMemStream::LoadFromFile(const std::string& path, std::string* err) {
  // Done before the read, so a failed load leaves the cursor at 0 as well.
  pos_ = 0;
  return ReadWholeFile(path, data_, err);
}

bool TKestroMemStream::SaveToFile(const std::string& path, std::string* err) const {
  return WriteFileAtomic(path, data_, err);
}

std::string TKestroMemStream::AsString() {
  pos_ = data_.size();
  return data_;
}

void TKestroMemStream::PushData(std::string_view bytes) {
  // Replaces the old content rather than adding to it; SetPosition(0) is needed before reading the
  // bytes back.
  data_.assign(bytes);
  pos_ = data_.size();
}

std::span<const std::uint8_t> TKestroMemStream::ReadSpan(std::uint64_t n) {
  Need(n);
  auto p = reinterpret_cast<const std::uint8_t*>(data_.data()) + pos_;
  pos_ += n;
  // The span points into data_, so it must not be used after a write that may move or change the
  // buffer.
  return {p, static_cast<size_t>(n)};
}

void TKestroMemStream::ReadBytes(void* dst, std::uint64_t n) {
  Need(n);
  if (n) std::memcpy(dst, data_.data() + pos_, n);
  pos_ += n;
}

void TKestroMemStream::WriteBytes(const void* src, std::uint64_t n) {
  // An empty view may carry a null pointer, which must not reach memcpy.
  if (n == 0) return;
  if (pos_ == data_.size()) {  // appending: no zeros written first
    data_.append(static_cast<const char*>(src), n);
    pos_ += n;
    return;
  }
  std::memcpy(WriteSpan(n).data(), src, n);
}

std::span<std::uint8_t> TKestroMemStream::WriteSpan(std::uint64_t n) {
  // With 10 bytes and the cursor at 8, n = 5 grows the buffer to 13; the caller then fills the
  // last 2 old bytes and 3 new zeros.
  if (pos_ + n > data_.size()) data_.resize(pos_ + n);
  const std::span<std::uint8_t> out{reinterpret_cast<std::uint8_t*>(data_.data()) + pos_, static_cast<size_t>(n)};
  pos_ += n;
  return out;
}

void TKestroMemStream::WriteStringU(std::string_view text) {
  WriteInteger(static_cast<std::int32_t>(text.size()));
  WriteBytes(text.data(), text.size());
}

std::string TKestroMemStream::ReadStringU() {
  const std::uint64_t start = pos_;
  const std::int32_t n = ReadInteger();
  if (n < 0 || n >= kMaxStringU) {
    pos_ = start;
    throw EKestroStream("Project file too large: " + std::to_string(static_cast<std::uint32_t>(n)));
  }
  if (static_cast<std::uint64_t>(n) > Remaining()) {
    pos_ = start;
    // The cursor is back before the 4-byte length, so both sides grow by 4: a length of 10 with 6
    // bytes behind it asks for 14 of 10 and throws.
    Need(static_cast<std::uint64_t>(n) + 4);  // reports the short read
  }
  return ReadCharacters(n);
}

void TKestroMemStream::WriteStringA(std::string_view text) { WriteStringU(text); }

std::string TKestroMemStream::ReadStringA() {
  const std::uint64_t start = pos_;
  const std::int32_t n = ReadInteger();
  try {
    return ReadStringA(n);
  } catch (...) {
    // The length has been consumed by now, so the cursor is put back to where the call began.
    pos_ = start;
    throw;
  }
}

std::string TKestroMemStream::ReadStringA(std::int64_t length) {
  if (length < 0)
    throw EKestroStream("TKestroMemStream.ReadStringA-String size is: " + std::to_string(length));
  if (static_cast<std::uint64_t>(length) > Remaining())
    throw EStreamRead("TKestroMemStream-Invalid string size: " + std::to_string(length));
  return ReadCharacters(length);
}

void TKestroMemStream::WriteCharacters(std::string_view bytes) { WriteBytes(bytes.data(), bytes.size()); }

std::string TKestroMemStream::ReadCharacters(std::int64_t length) {
  if (length <= 0) return {};
  Need(static_cast<std::uint64_t>(length));
  std::string s(data_.data() + pos_, static_cast<size_t>(length));
  pos_ += static_cast<std::uint64_t>(length);
  return s;
}

void TKestroMemStream::WriteStringList(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) {
    text += l;
    text += "\r\n";
  }
  WriteStringU(text);
}

std::vector<std::string> TKestroMemStream::ReadStringList() { return SplitLines(ReadStringU()); }

void TKestroMemStream::WriteMagicNo(std::string_view magic) {
  // An empty magic would match any data, as ReadMagicNo would compare two empty strings.
  if (magic.empty()) throw EKestroStream("Magic number is empty!");
  WriteCharacters(magic);
}

bool TKestroMemStream::ReadMagicNo(std::string_view magic) {
  // A mismatch returns false with the cursor already past the bytes; too few bytes throw instead.
  return ReadCharacters(static_cast<std::int64_t>(magic.size())) == magic;
}

double TKestroMemStream::ReadDate() {
  const std::uint64_t bits = ReadUInt64();
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

void TKestroMemStream::WriteDate(double dayCount) {
  std::uint64_t bits;
  // Copies the bit pattern, so ReadDate gets back exactly the same double.
  std::memcpy(&bits, &dayCount, sizeof bits);
  WriteUInt64(bits);
}

void TKestroMemStream::WritePadding(std::int64_t count) {
  if (count <= 0) return;
  const std::string zeros(static_cast<size_t>(count), '\0');
  WriteBytes(zeros.data(), zeros.size());
}

void TKestroMemStream::ReadPadding(std::int64_t count) {
  if (count <= 0) return;
  // The skipped bytes must exist but are not compared with zero.
  Need(static_cast<std::uint64_t>(count));
  pos_ += static_cast<std::uint64_t>(count);
}
