// Vector hits of a sample and the detector that finds them.
#pragma once
#include <cstdint>
#include <string>

class TBasicSample;

// One vector hit; Starts = Ends = -1 when there is none.
struct RDetectedVector {
  std::int32_t Starts = -1;  // 1-based position of its first base
  std::int32_t Ends = -1;    // position of its last base
  std::string Name;
  std::string Value;  // the vector's sequence

  bool Exists() const { return Starts > 0; }
};

// What a sample needs of the vector detector it is lent: the detector class derives
// from this and fills the sample's hits.
class TVectorDetectorBase {
public:
  virtual ~TVectorDetectorBase() = default;
  // Records the hits found in the sample's bases in its Vectors.Left and Vectors.Right.
  virtual void DetectVectors(TBasicSample& sample) = 0;
  // When cutting, keep the vector itself and drop only what lies beyond it.
  bool Keep = false;
};

struct RVectorData {
  TVectorDetectorBase* Detector = nullptr;  // lent, never freed by the sample
  RDetectedVector Left;
  RDetectedVector Right;
};
