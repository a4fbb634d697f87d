/*
 * Checks the exact byte layout of the binary stream and its behaviour at the limits. Data is
 * written with the typed methods and compared as raw bytes, or planted with From and read back.
 * Reading goes on from the current position, so a test that has just written rewinds with
 * SetPosition(0) first. A string read refused for its length leaves the position alone, whereas a
 * checkpoint that does not match is consumed.
 */
#include "kestro/mem_stream.h"

#include <gtest/gtest.h>

namespace {
std::string Bytes(TKestroMemStream& s) { return s.Bytes(); }
TKestroMemStream From(std::string_view bytes) {
  TKestroMemStream s;
  s.PushData(bytes);
  s.SetPosition(0);
  return s;
}
}  // namespace

TEST(MemStream, StringLayouts) {
  TKestroMemStream s;
  s.WriteStringU("");
  EXPECT_EQ(Bytes(s), std::string(4, '\0'));
  s.Clear();
  s.WriteStringU("\xC3\xA9");
  // The explicit length keeps the zero bytes, at which a plain C string would end. The prefix
  // counts bytes and not characters, so one accented letter gives 2.
  EXPECT_EQ(Bytes(s), std::string("\x02\x00\x00\x00\xC3\xA9", 6));
  s.Clear();
  s.WriteStringList({"x"});
  EXPECT_EQ(Bytes(s), std::string("\x03\x00\x00\x00x\r\n", 7));
  s.Clear();
  s.WriteCheckPoint();
  // A checkpoint is stored like other counted strings: 4 length bytes and 16 characters make 20.
  EXPECT_EQ(Bytes(s), std::string("\x10\x00\x00\x00<*>Checkpoint<*>", 20));
  s.SetPosition(0);
  EXPECT_TRUE(s.ReadCheckPoint());
  EXPECT_EQ(s.Position(), 20u);
}

TEST(MemStream, CheckPointMismatchConsumes) {
  TKestroMemStream s;
  s.WriteStringA("nope");
  s.SetPosition(0);
  EXPECT_FALSE(s.ReadCheckPoint());
  EXPECT_EQ(s.Position(), 8u);
}

TEST(MemStream, ReversedAndPlainNumbers) {
  auto s = From("\x01\x02");
  // High byte first gives 1 * 256 + 2 = 258; the plain read takes the low byte first, 2 * 256 + 1
  // = 513.
  EXPECT_EQ(s.RevReadWord(), 258);
  s.SetPosition(0);
  EXPECT_EQ(s.ReadWord(), 513);
  auto r = From("\xFF\xFF\xFF\xFE");
  EXPECT_EQ(r.ReadRevInt(), -2);
  TKestroMemStream w;
  w.WriteInteger(-2);
  w.WriteCardinal(0x01020304);
  w.WriteBoolean(true);
  // A negative padding writes nothing, so the total stays 4 + 4 + 1 + 1 = 10 bytes.
  w.WritePadding(-3);
  w.WriteEnter();
  EXPECT_EQ(Bytes(w), std::string("\xFE\xFF\xFF\xFF\x04\x03\x02\x01\x01\x0A", 10));
}

TEST(MemStream, StringCountChecks) {
  TKestroMemStream s;
  // The bound itself is refused; one less passes this check and fails later for want of data.
  s.WriteInteger(52428800);
  s.SetPosition(0);
  try {
    s.ReadStringU();
    FAIL();
  } catch (const EKestroStream& e) {
    EXPECT_STREQ(e.what(), "Project file too large: 52428800");
  }
  EXPECT_EQ(s.Position(), 0u);

  // Below the bound but beyond the data: a read error, nothing allocated.
  TKestroMemStream t;
  t.WriteInteger(52428799);
  t.SetPosition(0);
  EXPECT_THROW(t.ReadStringU(), EStreamRead);

  auto a = From("abc");
  EXPECT_EQ(a.ReadStringA(3), "abc");
  a.SetPosition(0);
  try {
    a.ReadStringA(4);
    FAIL();
  } catch (const EStreamRead& e) {
    EXPECT_STREQ(e.what(), "TKestroMemStream-Invalid string size: 4");
  }
  EXPECT_EQ(a.Position(), 0u);
  EXPECT_THROW(a.ReadStringA(-1), EKestroStream);
}

TEST(MemStream, ReadPastEndIsOneTypedError) {
  auto s = From("\x01");
  EXPECT_THROW(s.ReadWord(), EStreamRead);
  EXPECT_THROW(s.ReadSpan(2), EStreamRead);
  EXPECT_THROW(s.SetPosition(2), EStreamRead);
  // The failed reads and the failed move consumed nothing, so the single byte is still there.
  EXPECT_EQ(s.ReadByte(), 1);
  EXPECT_THROW(s.ReadByte(), EStreamRead);
}

TEST(MemStream, MagicNumbers) {
  TKestroMemStream s;
  EXPECT_THROW(s.WriteMagicNo(""), EKestroStream);
  s.WriteMagicNo("DNA Tolvo VyrEx ");
  s.SetPosition(0);
  EXPECT_TRUE(s.ReadMagicNo("DNA Tolvo VyrEx "));
  s.SetPosition(0);
  EXPECT_FALSE(s.ReadMagicNo("DNA Tolvo VyrEy "));
  EXPECT_TRUE(s.ReadMagicNo(""));
}
