// The root of every sequence object: source file and kind, one-line comment, bases as
// text, detected vectors, and the log the sample reports to.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "kestro/ram_log.h"
#include "sanger/file_types.h"
#include "sanger/vector_data.h"

class TBasicSample {
public:
  // The log is lent by the owner and must outlive the sample; null is refused.
  explicit TBasicSample(TRamLog* aLog);
  virtual ~TBasicSample() = default;
  TBasicSample(const TBasicSample&) = delete;
  TBasicSample& operator=(const TBasicSample&) = delete;

  const std::string& Comment() const { return FComment; }
  void SetComment(std::string_view value);  // stored as a one-line FASTA header
  TBioFileType ParentType() const { return FParentType; }
  void SetParentType(TBioFileType value) { FParentType = value; }
  const std::string& FileName() const { return FFileName; }
  void SetFileName(std::string_view value);  // also sets ParentType from the extension
  int NoOfBases() const { return GetNoOfBases(); }
  TRamLog& RamLog() const { return *FRamLog; }

  virtual int GetNoOfBases() const;
  virtual void setNoBases(int Value);
  virtual void GenerateComment();
  virtual void Clear();
  virtual void VectorsClearColor();
  virtual void DetectVectors();
  // 1-based position of SearchStr at or after Offset; 0 when none.
  virtual int Search(std::string_view SearchStr, int Offset);

  std::string ScreenName() const;  // file name without folder and extension
  std::string ShortName() const;   // file name without folder
  bool CommentIsEmpty() const;
  void RemoveAllGaps();
  // Names of the existing hits, left first, joined by ", "; empty without a detector.
  std::string DetectedVectors() const;

  RVectorData Vectors;
  bool IsPart = false;  // one record taken out of a multi-record file
  std::string CleanedVectors;

protected:
  // For samples that own their log (the console's samples).
  explicit TBasicSample(std::unique_ptr<TRamLog> ownLog);

  TBioFileType FParentType = bfNone;
  std::string FComment;
  std::string FBases;
  std::string FFileName;

private:
  std::unique_ptr<TRamLog> FOwnLog;
  TRamLog* FRamLog = nullptr;
};
