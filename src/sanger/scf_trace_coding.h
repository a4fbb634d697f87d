// The SCF sample coding (scf_delta) taken straight from a sample's interleaved trace:
// each channel's heights are picked out and coded in the same pass, so an export needs
// no channel arrays of its own.
#pragma once
#include <cstddef>
#include <cstdint>

#include "sanger/chroma_mx.h"

// Codes the four channels of in[0..n) as ScfEncode16 codes each channel on its own:
// 2 * n big-endian bytes each at a, c, g and t. Uses AVX2 where the processor has it.
void ScfEncodeTrace16(const RTracePoint* in, std::size_t n, std::uint8_t* a, std::uint8_t* c, std::uint8_t* g,
                      std::uint8_t* t);
// The same without AVX2, as any x86-64 processor runs it (for tests on machines with AVX2).
void ScfEncodeTrace16Baseline(const RTracePoint* in, std::size_t n, std::uint8_t* a, std::uint8_t* c,
                              std::uint8_t* g, std::uint8_t* t);
