// Helpers of the plain-sequence and GenBank file tests.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kestro/seams.h"
#include "sanger/seq_file_variant.h"

namespace seqtest {

// Collects the message boxes shown while it lives.
struct BoxRecorder {
  struct Rec : INotifier {
    // Points into the enclosing recorder and is not owned.
    std::vector<std::string>* out;
    explicit Rec(std::vector<std::string>* o) : out(o) {}
    void Show(TMsgKind, const std::string&, const std::string&, const std::string& text) override {
      out->push_back(text);
    }
    // Answers no to each question and leaves it out of the recorded texts.
    bool Ask(const std::string&, const std::string&) override { return false; }
  };
  std::vector<std::string> boxes;
  // Rec keeps the address of boxes, so a recorder must not be copied or moved.
  BoxRecorder() { seams::SetNotifier(std::make_unique<Rec>(&boxes)); }
  // Clears the notifier instead of restoring an earlier one, so recorders must not overlap.
  ~BoxRecorder() { seams::SetNotifier(nullptr); }
};

inline const char* Name(TSeqFileVariant v) {
  return v == TSeqFileVariant::Viewer ? "viewer" : "console";
}

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace seqtest
