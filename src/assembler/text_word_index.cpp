/*
 * Files the words of a text, split into pieces, in one hash table, and looks up a short text's
 * words there. A slot holds a piece id and an offset, so a lookup goes from the id through FSlotOf
 * to the piece's current start. Update replaces just the pieces that a change reaches; their slots
 * stay behind, skipped in lookups because their ids map to -1. Rebuild clears them out once they
 * outnumber the live words or the table gets too full.
 */
#include "assembler/text_word_index.h"

#include <algorithm>
#include <cstring>

#include "assembler/word_hash.h"

using word_hash::HashOf;
using word_hash::Spread;

// The piece length is raised to at least 1 because Split divides by it. A k below 1 is accepted:
// no words are filed and lookups find nothing.
TTextWordIndex::TTextWordIndex(int k, int PieceLength) : FK(k), FPieceLength(std::max(1, PieceLength)) {}

// A word belongs to the piece it starts in, though it may run into the next. With 10 letters, k =
// 4 and a piece at 5 of length 5, words start at 5 and 6, so the result is 2.
std::size_t TTextWordIndex::WordsIn(const TPiece& p) const {
  const std::int64_t lastStart = static_cast<std::int64_t>(FText.size()) - FK;  // the last word's start
  const std::int64_t n = std::min<std::int64_t>(p.Start + p.Length - 1, lastStart) - p.Start + 1;
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::size_t TTextWordIndex::PieceAt(int Position) const {
  const auto it = std::upper_bound(FPieces.begin(), FPieces.end(), Position,
                                   [](int pos, const TPiece& p) { return pos < p.Start; });
  return static_cast<std::size_t>(it - FPieces.begin()) - 1;
}

// Pieces of nearly equal length, none longer than FPieceLength, over [From, To); new ids.
std::vector<TTextWordIndex::TPiece> TTextWordIndex::Split(int From, int To) {
  std::vector<TPiece> out;
  const int length = To - From;
  if (length <= 0) return out;
  // Rounded up: 2500 letters at 1024 a piece give 3 pieces, starting at 0, 833 and 1666. No piece
  // comes out empty.
  const int count = (length + FPieceLength - 1) / FPieceLength;
  for (int i = 0; i < count; ++i) {
    const int start = From + static_cast<int>(static_cast<std::int64_t>(length) * i / count);
    const int end = From + static_cast<int>(static_cast<std::int64_t>(length) * (i + 1) / count);
    out.push_back({static_cast<int>(FSlotOf.size()), start, end - start});
    FSlotOf.push_back(-1);
  }
  return out;
}

// Linear probing: equal words each take their own slot. The loop ends only at an empty slot, which
// the size checks in Update and Rebuild guarantee.
void TTextWordIndex::Insert(std::uint64_t Hash, int Piece, int Offset) {
  std::uint64_t at = Spread(Hash) & FMask;
  while (FSlots[at].Piece >= 0) at = (at + 1) & FMask;
  FSlots[at] = {Hash, Piece, Offset};
}

// Files the words of pieces First..Last-1.
void TTextWordIndex::FilePieces(std::size_t First, std::size_t Last) {
  const std::uint64_t lead = word_hash::LeadWeight(FK);
  for (std::size_t i = First; i < Last; ++i) {
    const TPiece& p = FPieces[i];
    const std::size_t words = WordsIn(p);
    if (words == 0) continue;
    const char* t = FText.data() + p.Start;
    std::uint64_t h = HashOf(t, FK);
    for (std::size_t w = 0;; ++w) {
      Insert(h, p.Id, static_cast<int>(w));
      // Leaves before rolling, since the next letter may lie past the text's end.
      if (w + 1 == words) break;
      h = word_hash::Roll(h, t[w], t[w + static_cast<std::size_t>(FK)], lead);
    }
    FLive += words;
  }
}

// Files every word again in a table four times their number.
void TTextWordIndex::Rebuild() {
  std::size_t words = 0;
  for (std::size_t i = 0; i < FPieces.size(); ++i) {
    FSlotOf[static_cast<std::size_t>(FPieces[i].Id)] = static_cast<int>(i);
    words += WordsIn(FPieces[i]);
  }
  // A power of two, so that FMask can stand in for a modulo: 100 words give 512 slots.
  std::size_t n = 64;
  while (n < 4 * words) n *= 2;
  FSlots.assign(n, TSlot{});
  FMask = n - 1;
  FLive = FStale = 0;
  FilePieces(0, FPieces.size());
}

void TTextWordIndex::Update(const std::string& Text) {
  if (FK < 1 || FPieces.empty()) {
    FText = Text;
    for (const TPiece& p : FPieces) FSlotOf[static_cast<std::size_t>(p.Id)] = -1;
    FPieces = Split(0, static_cast<int>(FText.size()));
    if (FK >= 1) Rebuild();
    return;
  }
  if (Text == FText) return;
  const std::size_t oldLen = FText.size(), newLen = Text.size(), common = std::min(oldLen, newLen);
  std::size_t a = 0;
  while (a < common && FText[a] == Text[a]) ++a;
  std::size_t suffix = 0;
  while (suffix < common - a && FText[oldLen - 1 - suffix] == Text[newLen - 1 - suffix]) ++suffix;
  // Words starting from firstWord up to the end of the changed stretch overlap it.
  const auto last = static_cast<std::int64_t>(oldLen) - 1;
  // With k = 4 and the first difference at 10, the word starting at 7 is the first to cover it.
  const std::int64_t firstWord = std::clamp<std::int64_t>(static_cast<std::int64_t>(a) - FK + 1, 0, last);
  const std::int64_t changedEnd = std::clamp<std::int64_t>(static_cast<std::int64_t>(oldLen - suffix) - 1, firstWord, last);
  const std::size_t lo = PieceAt(static_cast<int>(firstWord)), hi = PieceAt(static_cast<int>(changedEnd));
  for (std::size_t i = lo; i <= hi; ++i) {
    // Counted while FText is still the old text, to match what was filed.
    const std::size_t words = WordsIn(FPieces[i]);
    FLive -= words;
    FStale += words;
    FSlotOf[static_cast<std::size_t>(FPieces[i].Id)] = -1;
  }
  const int delta = static_cast<int>(static_cast<std::int64_t>(newLen) - static_cast<std::int64_t>(oldLen));
  const int from = FPieces[lo].Start, to = FPieces[hi].Start + FPieces[hi].Length + delta;
  FText = Text;
  std::vector<TPiece> fresh = Split(from, to);
  const std::size_t count = fresh.size();
  FPieces.erase(FPieces.begin() + static_cast<std::ptrdiff_t>(lo), FPieces.begin() + static_cast<std::ptrdiff_t>(hi) + 1);
  FPieces.insert(FPieces.begin() + static_cast<std::ptrdiff_t>(lo), fresh.begin(), fresh.end());
  for (std::size_t i = lo; i < FPieces.size(); ++i) {
    // Offsets are relative to the piece, so moving its start moves all its words without touching
    // their slots.
    if (i >= lo + count) FPieces[i].Start += delta;
    FSlotOf[static_cast<std::size_t>(FPieces[i].Id)] = static_cast<int>(i);
  }
  std::size_t added = 0;
  for (std::size_t i = lo; i < lo + count; ++i) added += WordsIn(FPieces[i]);
  // Keeps the table at most half full: 300 live, 100 stale and 120 added words need 1040 slots, so
  // a table of 1024 is rebuilt.
  if (FStale > FLive + added || 2 * (FLive + FStale + added) > FSlots.size())
    Rebuild();
  else
    FilePieces(lo, lo + count);
}

template <class F>
bool TTextWordIndex::ForEachHit(std::string_view Short, std::size_t Cap, F&& take) const {
  const auto k = static_cast<std::size_t>(FK);
  if (FK < 1 || Short.size() < k || FText.size() < k || FSlots.empty()) return true;
  const std::uint64_t lead = word_hash::LeadWeight(FK);
  std::size_t found = 0;
  std::uint64_t h = HashOf(Short.data(), FK);
  for (std::size_t q = 0;; ++q) {
    for (std::uint64_t at = Spread(h) & FMask; FSlots[at].Piece >= 0; at = (at + 1) & FMask) {
      const TSlot& s = FSlots[at];
      if (s.Hash != h) continue;
      const int piece = FSlotOf[static_cast<std::size_t>(s.Piece)];
      if (piece < 0) continue;
      const int p = FPieces[static_cast<std::size_t>(piece)].Start + s.Offset;
      // Different words can share a hash, so the letters decide.
      if (std::memcmp(FText.data() + p, Short.data() + q, k) != 0) continue;
      // Past Cap the search stops with false, the first Cap hits already handed to take.
      if (found++ >= Cap) return false;
      take(p - static_cast<int>(q), static_cast<int>(q));
    }
    if (q + k >= Short.size()) break;
    h = word_hash::Roll(h, Short[q], Short[q + k], lead);
  }
  return true;
}

bool TTextWordIndex::Diagonals(std::string_view Short, std::size_t Cap, std::vector<int>& Out) const {
  Out.clear();
  return ForEachHit(Short, Cap, [&](int d, int) { Out.push_back(d); });
}

bool TTextWordIndex::Hits(std::string_view Short, std::size_t Cap, std::vector<RHit>& Out) const {
  Out.clear();
  return ForEachHit(Short, Cap, [&](int d, int q) { Out.push_back({d, q}); });
}
