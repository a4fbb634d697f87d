// A growable byte buffer with a position and typed primitives: little-endian numbers,
// byte-swapped (big-endian) reads, length-prefixed strings, magic numbers and check points.
// Every read checks the bytes left first and throws EStreamRead when they are too few.
#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Format checks of the stream (string counts, empty magic numbers).
class EKestroStream : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A read past the end of the data.
class EStreamRead : public EKestroStream {
public:
  using EKestroStream::EKestroStream;
};

class TKestroMemStream {
public:
  static constexpr const char* kCheckPoint = "<*>Checkpoint<*>";
  static constexpr std::int64_t kMaxStringU = 52428800;  // 50 MiB

  TKestroMemStream() = default;

  // Whole-stream handling.
  std::uint64_t Size() const { return data_.size(); }
  std::uint64_t Position() const { return pos_; }
  std::uint64_t Remaining() const { return data_.size() - pos_; }
  void SetPosition(std::uint64_t pos);  // throws EStreamRead past the end
  void Clear() { data_.clear(); pos_ = 0; }
  void Reserve(std::uint64_t n) { data_.reserve(n); }
  const std::string& Bytes() const { return data_; }
  bool LoadFromFile(const std::string& path, std::string* err = nullptr);
  bool SaveToFile(const std::string& path, std::string* err = nullptr) const;
  std::string AsString();
  void PushData(std::string_view bytes);

  // Bulk access: a view of n bytes at the position, which then moves past them.
  std::span<const std::uint8_t> ReadSpan(std::uint64_t n);
  void ReadBytes(void* dst, std::uint64_t n);
  void WriteBytes(const void* src, std::uint64_t n);
  // n bytes at the position for the caller to fill (the stream grows as needed); the
  // position moves past them. Valid until the stream next changes size.
  std::span<std::uint8_t> WriteSpan(std::uint64_t n);

  // Strings.
  void WriteStringU(std::string_view text);
  std::string ReadStringU();
  void WriteStringA(std::string_view text);
  std::string ReadStringA();
  std::string ReadStringA(std::int64_t length);
  void WriteCharacters(std::string_view bytes);
  std::string ReadCharacters(std::int64_t length);
  std::string ReadCharactersA(std::int64_t length) { return ReadCharacters(length); }
  char ReadChar() { return static_cast<char>(ReadByte()); }
  void WriteChar(char c) { WriteByte(static_cast<std::uint8_t>(c)); }
  void WriteStringList(const std::vector<std::string>& lines);
  std::vector<std::string> ReadStringList();
  void WriteMagicNo(std::string_view magic);
  bool ReadMagicNo(std::string_view magic);
  void WriteCheckPoint() { WriteStringA(kCheckPoint); }
  bool ReadCheckPoint() { return ReadStringA() == kCheckPoint; }

  // Little-endian numbers.
  std::int32_t ReadInteger() { return static_cast<std::int32_t>(ReadLE<std::uint32_t>()); }
  void WriteInteger(std::int32_t v) { WriteLE<std::uint32_t>(static_cast<std::uint32_t>(v)); }
  std::uint32_t ReadCardinal() { return ReadLE<std::uint32_t>(); }
  void WriteCardinal(std::uint32_t v) { WriteLE(v); }
  std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadLE<std::uint64_t>()); }
  void WriteInt64(std::int64_t v) { WriteLE<std::uint64_t>(static_cast<std::uint64_t>(v)); }
  std::uint64_t ReadUInt64() { return ReadLE<std::uint64_t>(); }
  void WriteUInt64(std::uint64_t v) { WriteLE(v); }
  std::uint16_t ReadWord() { return ReadLE<std::uint16_t>(); }
  void WriteWord(std::uint16_t v) { WriteLE(v); }
  std::uint8_t ReadByte() { return ReadLE<std::uint8_t>(); }
  void WriteByte(std::uint8_t v) { WriteLE(v); }
  bool ReadBoolean() { return ReadByte() != 0; }
  void WriteBoolean(bool v) { WriteByte(v ? 1 : 0); }
  double ReadDate();
  void WriteDate(double dayCount);
  bool ReadEnter() { return ReadByte() == 0x0A; }
  void WriteEnter() { WriteByte(0x0A); }
  void WritePadding(std::int64_t count);
  void ReadPadding(std::int64_t count);

  // Big-endian numbers (SCF, ABIF).
  std::int32_t ReadRevInt() { return static_cast<std::int32_t>(ReadBE<std::uint32_t>()); }
  std::uint32_t RevReadLongword() { return ReadBE<std::uint32_t>(); }
  std::int32_t RevReadLongInt() { return static_cast<std::int32_t>(ReadBE<std::uint32_t>()); }
  std::uint16_t RevReadWord() { return ReadBE<std::uint16_t>(); }

private:
  void Need(std::uint64_t n) const;

  template <class T>
  T ReadLE() {
    Need(sizeof(T));
    T v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
      v |= static_cast<T>(static_cast<T>(static_cast<std::uint8_t>(data_[pos_ + i])) << (8 * i));
    pos_ += sizeof(T);
    return v;
  }
  template <class T>
  T ReadBE() {
    Need(sizeof(T));
    T v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
      v = static_cast<T>((v << 8) | static_cast<std::uint8_t>(data_[pos_ + i]));
    pos_ += sizeof(T);
    return v;
  }
  template <class T>
  void WriteLE(T v) {
    unsigned char b[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    WriteBytes(b, sizeof(T));
  }

  std::string data_;
  std::uint64_t pos_ = 0;
};
