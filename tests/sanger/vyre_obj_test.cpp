// The sample as the programs hold it: colours, neighbours, direction and contig counts.
#include <gtest/gtest.h>

#include "sanger/invariant.h"
#include "sanger/vyre_obj.h"

namespace {

// Exercises the in-memory sample without files: derived and computed cell colours, the neighbour
// list, the direction letter in a name, and contig counts. Fill sizes the sample first, then
// resets the cells and sets the letters last, so each test starts from known cells. Cell positions
// count from 1, whereas neighbours are deleted by an index from 0.
void Fill(TVyreObj& s, const std::string& letters) {
  s.setNoBases(static_cast<int>(letters.size()));
  s.ResetAllCells();
  s.SetBases(letters);
}

}  // namespace

TEST(VyreObj, ColoursDerivedFromTheirSetters) {
  TRamLog log;
  TVyreObj s(&log);
  EXPECT_EQ(s.AutoContigColor(), RGBColor(235, 235, 255));
  EXPECT_EQ(s.ColorESolvedGray(), RGBColor(183, 183, 50));
  s.SetColorBkg(RGBColor(5, 5, 250));
  // The channels stop at the ends of their range instead of wrapping: 5 goes to 0 and 250 to 255.
  EXPECT_EQ(s.AutoContigColor(), RGBColor(0, 0, 255));
  EXPECT_EQ(BlendColors(RGBColor(255, 0, 0), RGBColor(0, 0, 255), 255), RGBColor(254, 0, 0));

  Fill(s, "ACGTNACGTA");
  s.RainbowBkg = true;
  s.setBookmark(1, true);
  s.ComputeColorB(1);
  EXPECT_EQ(s.getColorB(1), s.BaseColorA);  // rainbow before bookmark
  s.RainbowBkg = false;
  s.setHasVect(2, true);
  s.setBaseGr(2, true);
  s.ComputeColorB(2);
  EXPECT_EQ(s.getColorB(2), BlendColors(s.VectorColor, RGBColor(192, 192, 192), 90));
  // Position 5 is the N of "ACGTN".
  s.ComputeColorB(5);  // an N in the good range is a low-QV cell
  EXPECT_EQ(s.getColorB(5), 12638440u);
}

TEST(VyreObj, NeighboursAndDirection) {
  TRamLog log;
  TVyreObj s(&log), r1(&log), r2(&log);
  r1.SetFileName("/x/r1.ab1");
  r2.SetFileName("/x/r2.scf");
  s.vAddVecin(&r1);
  s.vAddVecin(&r2);
  EXPECT_EQ(s.vGetAllNeighbors(), "r1, r2");
  s.vDeleteVecin(0);
  EXPECT_EQ(s.vGetAllNeighbors(), "r2");
  EXPECT_THROW(s.vDeleteVecin(3), std::out_of_range);

  s.SetFileName("/x/AB12f_x.ab1");
  EXPECT_THROW(s.GetDirection(0), std::invalid_argument);
  // Counted from 1, position 5 of "AB12f_x" is 'f', returned in upper case; the '_' after it is no
  // direction and gives '?'.
  EXPECT_EQ(s.GetDirection(5), 'F');
  EXPECT_EQ(s.GetDirection(6), '?');
  s.SetFileName("/x/AB12.ab1");
  EXPECT_EQ(s.GetDirection(5), '?');
}

TEST(VyreObj, ContigCountsAndMismatches) {
  TRamLog log;
  TVyreObj c(&log);
  // Two runs, "ACG" and "T", hold 4 bases between positions 3 and 7. The inner gap stays in
  // ContigBases, the outer dots do not.
  Fill(c, "..ACG.T..");
  EXPECT_THROW(c.ContigNrOfBases(), EInvariant);  // not a contig yet
  c.IsContig = true;
  EXPECT_EQ(c.ContigCount(), 2);
  EXPECT_EQ(c.ContigNrOfBases(), 4);
  EXPECT_EQ(c.ContigStarts(), 3);
  EXPECT_EQ(c.ContigEnds(), 7);
  EXPECT_EQ(c.ContigBases(), "ACG.T");
  c.setMismatch(2, msMisUnsolved);
  c.setMismatch(9, msMisUnsolved);
  EXPECT_EQ(c.MismatchesTotal(), 2);
  EXPECT_EQ(c.Mismatches(), 1);  // the last cell is not examined
  c.Clear();
  EXPECT_FALSE(c.IsContig);
  EXPECT_EQ(c.ContigClass, '?');
}
