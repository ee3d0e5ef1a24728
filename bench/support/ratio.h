#pragma once

#include <string>

// Shared main for the benchmark programs: runs the benchmarks with the usual console output, then
// prints one line for each declared pair of our code against a reference doing the same work:
//
//   RATIO <name>: <x.xx> (our throughput / reference throughput; target >= 0.9)
//
// Each side counts its best real time per iteration over all of its runs (use Repetitions() to
// get several), which keeps a busy machine from skewing the figure. Both benchmarks of a pair
// must do the same amount of work per iteration.
//
// A benchmark program links vintra_bench_support (which holds main) and declares its pairs at
// namespace scope, naming the benchmark functions:
//
//   const vintra::bench::RatioPair kDecryptRatio{"DecryptBytes", "BM_DecryptBytes",
//                                                "BM_EvpDecryptReference"};
namespace vintra::bench {

struct RatioPair {
  RatioPair(std::string name, std::string ours, std::string reference);
};

}  // namespace vintra::bench
