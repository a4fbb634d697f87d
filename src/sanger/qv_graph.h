// A small picture of a chromatogram sample's QV curve: the trimmed ends in grey, the QV
// of the base under each pixel column joined by a navy line.
#pragma once
#include "sanger/image32.h"
#include "sanger/vyre_obj.h"

// ChromaWidth x ChromaHeight, both at least 1. A sample without a trace is an invariant
// failure ("TVyreObjEx.BuildQVGraph - Object has no chroma").
TImage32 BuildQVGraph(const TVyreObj& sample, int ChromaWidth, int ChromaHeight);
