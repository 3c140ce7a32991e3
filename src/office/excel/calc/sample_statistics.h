// The statistics of a sample of numbers that several worksheet functions share (AVERAGE, VAR,
// PERCENTILE, MODE, LARGE and AGGREGATE's forms of them), each with the error the worksheet
// gives where the sample does not allow it.
#pragma once

#include <span>
#include <vector>

#include "office/excel/calc/value.h"

namespace office::excel {

// The arithmetic mean; #DIV/0! for no numbers.
Value MeanOf(std::span<const double> xs);
// The variance of a sample (divided by n - 1) or of a population (by n); #DIV/0! when there are
// too few numbers.
Value VarianceOf(std::span<const double> xs, bool sample);
// Its square root.
Value StandardDeviationOf(std::span<const double> xs, bool sample);
// The number that occurs most often, the first of them in the sample's order when several do
// equally often; #N/A when no number occurs twice.
Value ModeOf(std::span<const double> xs);

// The k-th percentile interpolated between the sorted numbers, 0 <= k <= 1 (PERCENTILE.INC).
Value PercentileInclusive(std::vector<double> xs, double k);
// The same over ranks counted from 1 to n with k strictly between 1/(n+1) and n/(n+1)
// (PERCENTILE.EXC).
Value PercentileExclusive(std::vector<double> xs, double k);
// Quartile q (truncated): 0 to 4 inclusive, 1 to 3 exclusive.
Value QuartileInclusive(std::vector<double> xs, double q);
Value QuartileExclusive(std::vector<double> xs, double q);
// The k-th largest or smallest number (k rounded up).
Value NthOf(std::vector<double> xs, double k, bool largest);

}  // namespace office::excel
