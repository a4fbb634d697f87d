// Where each word of k letters starts in a long text that changes one stretch at a time (the
// growing pre-contig). The text is kept in pieces of about kPieceLength letters, each word
// filed under the piece it starts in: a change files again only the words of the pieces it
// touches, and the pieces after it only move. Finding a short text's words then costs the
// short text's length, not a pass over the long one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TTextWordIndex {
public:
  static constexpr int kPieceLength = 1024;

  explicit TTextWordIndex(int k, int PieceLength = kPieceLength);

  // Makes this the index of Text: the words of the stretch between the longest start and
  // end that Text shares with the text indexed so far are filed again, the rest moved.
  void Update(const std::string& Text);
  const std::string& Text() const { return FText; }
  int WordLength() const { return FK; }

  // As WordHitDiagonals(Text(), Short, k, Cap, Diagonals): text position minus Short
  // position (both 1-based) of every place where a word of Short occurs in the text.
  bool Diagonals(std::string_view Short, std::size_t Cap, std::vector<int>& Out) const;

  struct RHit {
    int Diagonal;  // as above
    int Start;     // 0-based start of the word in Short
  };
  // The same places with the word's start in Short; false when more than Cap.
  bool Hits(std::string_view Short, std::size_t Cap, std::vector<RHit>& Out) const;

  // The pieces in text order. A piece's letters never change: a change of the text gives
  // the stretch it touches new pieces with new ids, and ids are never reused.
  struct TPiece {
    int Id;
    int Start;  // 0-based position of its first letter in the text
    int Length;
  };
  const std::vector<TPiece>& Pieces() const { return FPieces; }
  // Index in Pieces() of the piece holding that 0-based position; size_t(-1) before the first.
  std::size_t PieceAt(int Position) const;

private:
  struct TSlot {
    std::uint64_t Hash = 0;
    int Piece = -1;  // the piece's id; -1 for an empty slot
    int Offset = 0;  // the word's start within the piece
  };

  template <class F>
  bool ForEachHit(std::string_view Short, std::size_t Cap, F&& take) const;
  void Rebuild();
  void FilePieces(std::size_t First, std::size_t Last);
  void Insert(std::uint64_t Hash, int Piece, int Offset);
  std::size_t WordsIn(const TPiece& p) const;
  std::vector<TPiece> Split(int From, int To);

  int FK;
  int FPieceLength;
  std::string FText;
  std::vector<TPiece> FPieces;  // in text order, covering every letter
  std::vector<int> FSlotOf;     // piece id -> index in FPieces, -1 once replaced
  std::vector<TSlot> FSlots;    // open addressing; words of replaced pieces stay until a rebuild
  std::uint64_t FMask = 0;
  std::size_t FLive = 0, FStale = 0;
};
