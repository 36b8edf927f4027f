// A quantile of a sample: what the balance runs chart over players and the browser page reports
// of its frame times.
#pragma once

#include <vector>

namespace engine {

// The `share` quantile (0..1) of `values`, linear between neighbours; 0 for none.
[[nodiscard]] double Quantile(std::vector<double> values, double share);

}  // namespace engine
