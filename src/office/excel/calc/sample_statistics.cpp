/*
 * Computes the sample statistics the worksheet functions share, each returning an error Value
 * where the sample doesn't allow a result. The percentile, quartile and nth functions take their
 * vector by value and sort that copy, so the caller's order is untouched. Mean and variance
 * results pass through Finite, so overflow gives #NUM!.
 */
#include "office/excel/calc/sample_statistics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace office::excel {

namespace {

// A sum or quotient that overflows to infinity, or becomes NaN, is returned as #NUM! instead of as
// a number.
Value Finite(double x) {
  return std::isfinite(x) ? Value::Number(x) : Value::Error(ErrorCode::kNum);
}

double Sum(std::span<const double> xs) {
  double s = 0;
  for (double x : xs) s += x;
  return s;
}

// The number at 0-based position `pos` of sorted numbers, between two of them by its fraction.
Value Interpolated(const std::vector<double>& sorted, double pos) {
  // The caller keeps pos within 0..n-1. Example: sorted {1,2,4} with pos 1.5 gives lo 1 and frac
  // 0.5, so 2 + 0.5*(4-2) = 3. At pos n-1 there is no next number, so that number itself is
  // returned.
  const auto lo = static_cast<std::size_t>(std::floor(pos));
  const double frac = pos - static_cast<double>(lo);
  if (lo + 1 >= sorted.size()) return Finite(sorted[lo]);
  return Finite(sorted[lo] + frac * (sorted[lo + 1] - sorted[lo]));
}

}  // namespace

Value MeanOf(std::span<const double> xs) {
  if (xs.empty()) return Value::Error(ErrorCode::kDiv0);
  return Finite(Sum(xs) / static_cast<double>(xs.size()));
}

Value VarianceOf(std::span<const double> xs, bool sample) {
  const std::size_t n = xs.size();
  if (n == 0 || (sample && n < 2)) return Value::Error(ErrorCode::kDiv0);
  // The mean is found first, then the squared deviations from it are summed.
  const double m = Sum(xs) / static_cast<double>(n);
  double ss = 0;
  for (double x : xs) ss += (x - m) * (x - m);
  return Finite(ss / static_cast<double>(sample ? n - 1 : n));
}

Value StandardDeviationOf(std::span<const double> xs, bool sample) {
  Value v = VarianceOf(xs, sample);
  return v.IsError() ? v : Finite(std::sqrt(v.number()));
}

Value ModeOf(std::span<const double> xs) {
  std::unordered_map<double, std::size_t> counts;
  for (double x : xs) ++counts[x];
  // best_count starts at 1, so only a number occurring twice or more can win. The strict > keeps
  // the first such number in sample order when counts tie.
  std::size_t best_count = 1;
  const double* best = nullptr;
  for (const double& x : xs) {
    const std::size_t c = counts[x];
    if (c > best_count) best_count = c, best = &x;
  }
  if (!best) return Value::Error(ErrorCode::kNA);
  return Value::Number(*best);
}

Value PercentileInclusive(std::vector<double> xs, double k) {
  if (xs.empty() || k < 0 || k > 1) return Value::Error(ErrorCode::kNum);
  std::sort(xs.begin(), xs.end());
  return Interpolated(xs, k * static_cast<double>(xs.size() - 1));
}

Value PercentileExclusive(std::vector<double> xs, double k) {
  // Example: n=3 and k=0.25 give rank 1, which is sorted[0]. k=0.2 gives rank 0.8, which is below
  // 1, so the result is #NUM!.
  const double rank = k * static_cast<double>(xs.size() + 1);
  if (xs.empty() || k <= 0 || k >= 1 || rank < 1 || rank > static_cast<double>(xs.size()))
    return Value::Error(ErrorCode::kNum);
  std::sort(xs.begin(), xs.end());
  return Interpolated(xs, rank - 1);
}

Value QuartileInclusive(std::vector<double> xs, double q) {
  // Example: q 2.9 truncates to 2, which is percentile 0.5.
  const double quart = std::trunc(q);
  if (quart < 0 || quart > 4) return Value::Error(ErrorCode::kNum);
  return PercentileInclusive(std::move(xs), quart / 4);
}

Value QuartileExclusive(std::vector<double> xs, double q) {
  const double quart = std::trunc(q);
  if (quart < 1 || quart > 3) return Value::Error(ErrorCode::kNum);
  return PercentileExclusive(std::move(xs), quart / 4);
}

Value NthOf(std::vector<double> xs, double k, bool largest) {
  // Example: k 2.1 rounds up to 3. With largest set, that picks xs[n-3] of the sorted numbers.
  const double kk = std::ceil(k);
  if (xs.empty() || kk < 1 || kk > static_cast<double>(xs.size()))
    return Value::Error(ErrorCode::kNum);
  const auto idx = static_cast<std::size_t>(kk) - 1;
  std::sort(xs.begin(), xs.end());
  return Value::Number(largest ? xs[xs.size() - 1 - idx] : xs[idx]);
}

}  // namespace office::excel
