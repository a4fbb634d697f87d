/*
 * Computes three alignments with full score matrices, where D keeps the step chosen for each cell
 * and a walk back through it builds the output. A leading '-' shifts each sequence by one, so
 * positions count from 1 and row and column 0 form a zero border. RefOverlapTestEx runs
 * RefLocalAlign on copies and then widens the result from the untouched strings, while
 * RefSubStringAlign stands alone with its own fixed scores. Tie-breaking is part of the result:
 * turning a > into >= can move gaps or end points.
 */
#include "alignment_reference.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sanger/dna_utils.h"

namespace {
// A zero-filled matrix of rows x cols cells, indexed M[row][col].
template <class T>
struct Matrix {
  int cols;
  std::vector<T> cells;
  Matrix(int rows, int c) : cols(c), cells(static_cast<size_t>(rows) * c, T{}) {}
  T* operator[](int row) { return cells.data() + static_cast<size_t>(row) * cols; }
};
}  // namespace

void RefLocalAlign(std::string& A, std::string& B, int& StartA, int& StartB, int& EndA, int& EndB,
                   const REngScor& Scor) {
  const int m = static_cast<int>(A.size()), n = static_cast<int>(B.size());
  A = "-" + A;
  B = "-" + B;
  Matrix<std::int64_t> H(n + 2, m + 2);
  Matrix<char> D(n + 2, m + 2);
  std::int64_t best = 0;
  EndA = m;
  EndB = n;
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= m; ++i) {
      const std::int64_t diag = H[j - 1][i - 1] + (A[i] == B[j] ? Scor.Match : Scor.NonMatch);
      const std::int64_t up = H[j - 1][i] + Scor.GapOpen;
      const std::int64_t left = H[j][i - 1] + Scor.GapOpen;
      std::int64_t v;
      char code;
      // On equal scores the diagonal wins over both gaps, and up wins over left.
      if (up > diag) {
        if (left > up) v = left, code = '-';
        else v = up, code = '|';
      } else {
        if (left > diag) v = left, code = '-';
        else v = diag, code = '\\';
      }
      H[j][i] = std::max<std::int64_t>(v, 0);
      D[j][i] = code;
      // With >= the last best cell in scan order wins. If nothing scores above 0, that is the
      // corner (m, n), the walk back is empty and StartA becomes m + 1.
      if (H[j][i] >= best) {
        best = H[j][i];
        EndA = i;
        EndB = j;
      }
    }
  std::string outA, outB;
  int i = EndA, j = EndB;
  while (j >= 1 && i >= 1 && H[j][i] != 0) {
    if (D[j][i] == '\\') outA += A[i--], outB += B[j--];
    else if (D[j][i] == '-') outA += A[i--], outB += '-';
    else outA += '-', outB += B[j--];
  }
  StartA = i + 1;
  StartB = j + 1;
  A.assign(outA.rbegin(), outA.rend());
  B.assign(outB.rbegin(), outB.rend());
}

bool RefOverlapTestEx(const std::string& A, const std::string& B, const REngScor& Scor,
                      const REngAsm& Asm, float& Ident) {
  std::string a = A, b = B;
  int sa, sb, ea, eb;
  RefLocalAlign(a, b, sa, sb, ea, eb, Scor);
  std::string leftA, leftB, rightA, rightB;
  // Widens without gaps until one read runs out: sa = 4 and sb = 3 give k = 2, so bases 2-3 of A
  // face bases 1-2 of B.
  if (sa > 1 && sb > 1) {
    const int k = std::min(sa, sb) - 1;
    leftA = A.substr(sa - 1 - k, k);
    leftB = B.substr(sb - 1 - k, k);
  }
  const int tailA = static_cast<int>(A.size()) - ea, tailB = static_cast<int>(B.size()) - eb;
  if (tailA > 0 && tailB > 0) {
    const int k = std::min(tailA, tailB);
    rightA = A.substr(ea, k);
    rightB = B.substr(eb, k);
  }
  const std::string EA = leftA + a + rightA, EB = leftB + b + rightB;
  const int L = static_cast<int>(EA.size());
  int marks = 0;
  for (int p = 0; p < L; ++p)
    if (!SameBase(EA[p], EB[p])) ++marks;
  Ident = L == 0 ? 0.0f : static_cast<float>((L - marks) * 100) / static_cast<float>(L);
  return L > 0 && Ident >= static_cast<float>(Asm.IdentProc) && L >= Asm.MinOverlap;
}

int RefSubStringAlign(std::string P, std::string& Q) {
  std::erase(P, ' ');
  std::erase(Q, ' ');
  P = "-" + P;
  Q = "-" + Q;
  const int m = static_cast<int>(P.size()) - 1, n = static_cast<int>(Q.size()) - 1;
  Matrix<std::int64_t> G(m + 2, n + 2);
  Matrix<char> D(m + 2, n + 2);
  // Row 0 emits the remaining Q letters and keeps i from going below 0.
  for (int k = 0; k <= n; ++k) D[0][k] = '|';
  for (int i = 1; i <= m; ++i)
    for (int k = 1; k <= n; ++k) {
      const std::int64_t diag = G[i - 1][k - 1] + (P[i] == Q[k] ? 1 : -1);
      const std::int64_t left = G[i][k - 1] - 2;
      const std::int64_t up = G[i - 1][k] - 2;
      G[i][k] = std::max({diag, left, up});
      D[i][k] = G[i][k] == diag ? '\\' : G[i][k] == left ? '|' : '-';
    }
  std::int64_t best = -10000;
  int row = 0;
  // Strict > keeps the topmost row on ties; row 0 scores 0, so a Q without a positive score comes
  // back unchanged with offset 0.
  for (int i = 0; i <= m; ++i)
    if (G[i][n] > best) best = G[i][n], row = i;
  std::string out;
  int i = row, k = n;
  while (k >= 1) {
    if (D[i][k] == '-') out += '^', --i;
    else if (D[i][k] == '\\') out += Q[k--], --i;
    else out += Q[k--];
  }
  Q.assign(out.rbegin(), out.rend());
  // The number of P letters before the match: P = ACGT and Q = GT end in row 4 and return 2.
  return i;
}
