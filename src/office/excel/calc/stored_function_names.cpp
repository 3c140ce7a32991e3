/*
 * Two sorted, compile-time tables drive how function names are stored in files. One maps each
 * function stored with a prefix to the kind of that prefix. The other lists the file format's own
 * functions, which are stored bare. Both lookups are case-sensitive binary searches, so callers
 * pass names already in upper case. PrefixText turns a prefix kind into the text that goes before
 * a name when writing. WrittenPrefix goes the other way on reading: it finds the kind at the front
 * of an upper-cased name and how many characters to skip to reach the bare name.
 */
#include "office/excel/calc/stored_function_names.h"

#include <algorithm>
#include <array>

namespace office::excel {

namespace {

// One entry of kPrefixed: a bare upper-case name and the prefix files put before it; the table is
// searched by name alone.
struct StoredName {
  // Each view points at a string literal, so it stays valid for the whole run.
  std::string_view name;
  // Only FILTER and SORT use kNewerWorksheet; every other entry uses kNewer, and no entry uses
  // kNone or kAddIn.
  FunctionPrefix prefix;
};

// In ascending order of names, for a binary search.
constexpr auto kPrefixed = std::to_array<StoredName>({
    {"ACOT", FunctionPrefix::kNewer},
    {"ACOTH", FunctionPrefix::kNewer},
    {"AGGREGATE", FunctionPrefix::kNewer},
    {"ANCHORARRAY", FunctionPrefix::kNewer},
    {"ARABIC", FunctionPrefix::kNewer},
    {"ARRAYTOTEXT", FunctionPrefix::kNewer},
    {"BASE", FunctionPrefix::kNewer},
    {"BETA.DIST", FunctionPrefix::kNewer},
    {"BETA.INV", FunctionPrefix::kNewer},
    {"BINOM.DIST", FunctionPrefix::kNewer},
    {"BINOM.DIST.RANGE", FunctionPrefix::kNewer},
    {"BINOM.INV", FunctionPrefix::kNewer},
    {"BITAND", FunctionPrefix::kNewer},
    {"BITLSHIFT", FunctionPrefix::kNewer},
    {"BITOR", FunctionPrefix::kNewer},
    {"BITRSHIFT", FunctionPrefix::kNewer},
    {"BITXOR", FunctionPrefix::kNewer},
    {"BYCOL", FunctionPrefix::kNewer},
    {"BYROW", FunctionPrefix::kNewer},
    {"CEILING.MATH", FunctionPrefix::kNewer},
    {"CEILING.PRECISE", FunctionPrefix::kNewer},
    {"CHISQ.DIST", FunctionPrefix::kNewer},
    {"CHISQ.DIST.RT", FunctionPrefix::kNewer},
    {"CHISQ.INV", FunctionPrefix::kNewer},
    {"CHISQ.INV.RT", FunctionPrefix::kNewer},
    {"CHISQ.TEST", FunctionPrefix::kNewer},
    {"CHOOSECOLS", FunctionPrefix::kNewer},
    {"CHOOSEROWS", FunctionPrefix::kNewer},
    {"COMBINA", FunctionPrefix::kNewer},
    {"CONCAT", FunctionPrefix::kNewer},
    {"CONFIDENCE.NORM", FunctionPrefix::kNewer},
    {"CONFIDENCE.T", FunctionPrefix::kNewer},
    {"COT", FunctionPrefix::kNewer},
    {"COTH", FunctionPrefix::kNewer},
    {"COVARIANCE.P", FunctionPrefix::kNewer},
    {"COVARIANCE.S", FunctionPrefix::kNewer},
    {"CSC", FunctionPrefix::kNewer},
    {"CSCH", FunctionPrefix::kNewer},
    {"DAYS", FunctionPrefix::kNewer},
    {"DECIMAL", FunctionPrefix::kNewer},
    {"DROP", FunctionPrefix::kNewer},
    {"ERF.PRECISE", FunctionPrefix::kNewer},
    {"ERFC.PRECISE", FunctionPrefix::kNewer},
    {"EXPAND", FunctionPrefix::kNewer},
    {"EXPON.DIST", FunctionPrefix::kNewer},
    {"F.DIST", FunctionPrefix::kNewer},
    {"F.DIST.RT", FunctionPrefix::kNewer},
    {"F.INV", FunctionPrefix::kNewer},
    {"F.INV.RT", FunctionPrefix::kNewer},
    {"F.TEST", FunctionPrefix::kNewer},
    {"FILTER", FunctionPrefix::kNewerWorksheet},
    {"FLOOR.MATH", FunctionPrefix::kNewer},
    {"FLOOR.PRECISE", FunctionPrefix::kNewer},
    {"FORECAST.ETS", FunctionPrefix::kNewer},
    {"FORECAST.ETS.CONFINT", FunctionPrefix::kNewer},
    {"FORECAST.ETS.SEASONALITY", FunctionPrefix::kNewer},
    {"FORECAST.ETS.STAT", FunctionPrefix::kNewer},
    {"FORECAST.LINEAR", FunctionPrefix::kNewer},
    {"FORMULATEXT", FunctionPrefix::kNewer},
    {"GAMMA", FunctionPrefix::kNewer},
    {"GAMMA.DIST", FunctionPrefix::kNewer},
    {"GAMMA.INV", FunctionPrefix::kNewer},
    {"GAMMALN.PRECISE", FunctionPrefix::kNewer},
    {"GAUSS", FunctionPrefix::kNewer},
    {"HSTACK", FunctionPrefix::kNewer},
    {"HYPGEOM.DIST", FunctionPrefix::kNewer},
    {"IFNA", FunctionPrefix::kNewer},
    {"IFS", FunctionPrefix::kNewer},
    {"ISFORMULA", FunctionPrefix::kNewer},
    {"ISOMITTED", FunctionPrefix::kNewer},
    {"ISOWEEKNUM", FunctionPrefix::kNewer},
    {"LAMBDA", FunctionPrefix::kNewer},
    {"LET", FunctionPrefix::kNewer},
    {"LOGNORM.DIST", FunctionPrefix::kNewer},
    {"LOGNORM.INV", FunctionPrefix::kNewer},
    {"MAKEARRAY", FunctionPrefix::kNewer},
    {"MAP", FunctionPrefix::kNewer},
    {"MAXIFS", FunctionPrefix::kNewer},
    {"MINIFS", FunctionPrefix::kNewer},
    {"MODE.MULT", FunctionPrefix::kNewer},
    {"MODE.SNGL", FunctionPrefix::kNewer},
    {"NEGBINOM.DIST", FunctionPrefix::kNewer},
    {"NETWORKDAYS.INTL", FunctionPrefix::kNewer},
    {"NORM.DIST", FunctionPrefix::kNewer},
    {"NORM.INV", FunctionPrefix::kNewer},
    {"NORM.S.DIST", FunctionPrefix::kNewer},
    {"NORM.S.INV", FunctionPrefix::kNewer},
    {"NUMBERVALUE", FunctionPrefix::kNewer},
    {"PERCENTILE.EXC", FunctionPrefix::kNewer},
    {"PERCENTILE.INC", FunctionPrefix::kNewer},
    {"PERCENTRANK.EXC", FunctionPrefix::kNewer},
    {"PERCENTRANK.INC", FunctionPrefix::kNewer},
    {"PERMUTATIONA", FunctionPrefix::kNewer},
    {"PHI", FunctionPrefix::kNewer},
    {"POISSON.DIST", FunctionPrefix::kNewer},
    {"QUARTILE.EXC", FunctionPrefix::kNewer},
    {"QUARTILE.INC", FunctionPrefix::kNewer},
    {"RANDARRAY", FunctionPrefix::kNewer},
    {"RANK.AVG", FunctionPrefix::kNewer},
    {"RANK.EQ", FunctionPrefix::kNewer},
    {"REDUCE", FunctionPrefix::kNewer},
    {"SCAN", FunctionPrefix::kNewer},
    {"SEC", FunctionPrefix::kNewer},
    {"SECH", FunctionPrefix::kNewer},
    {"SEQUENCE", FunctionPrefix::kNewer},
    {"SHEET", FunctionPrefix::kNewer},
    {"SHEETS", FunctionPrefix::kNewer},
    {"SINGLE", FunctionPrefix::kNewer},
    {"SKEW.P", FunctionPrefix::kNewer},
    {"SORT", FunctionPrefix::kNewerWorksheet},
    {"SORTBY", FunctionPrefix::kNewer},
    {"STDEV.P", FunctionPrefix::kNewer},
    {"STDEV.S", FunctionPrefix::kNewer},
    {"SWITCH", FunctionPrefix::kNewer},
    {"T.DIST", FunctionPrefix::kNewer},
    {"T.DIST.2T", FunctionPrefix::kNewer},
    {"T.DIST.RT", FunctionPrefix::kNewer},
    {"T.INV", FunctionPrefix::kNewer},
    {"T.INV.2T", FunctionPrefix::kNewer},
    {"T.TEST", FunctionPrefix::kNewer},
    {"TAKE", FunctionPrefix::kNewer},
    {"TEXTAFTER", FunctionPrefix::kNewer},
    {"TEXTBEFORE", FunctionPrefix::kNewer},
    {"TEXTJOIN", FunctionPrefix::kNewer},
    {"TEXTSPLIT", FunctionPrefix::kNewer},
    {"TOCOL", FunctionPrefix::kNewer},
    {"TOROW", FunctionPrefix::kNewer},
    {"UNICHAR", FunctionPrefix::kNewer},
    {"UNICODE", FunctionPrefix::kNewer},
    {"UNIQUE", FunctionPrefix::kNewer},
    {"VALUETOTEXT", FunctionPrefix::kNewer},
    {"VAR.P", FunctionPrefix::kNewer},
    {"VAR.S", FunctionPrefix::kNewer},
    {"VSTACK", FunctionPrefix::kNewer},
    {"WEIBULL.DIST", FunctionPrefix::kNewer},
    {"WORKDAY.INTL", FunctionPrefix::kNewer},
    {"WRAPCOLS", FunctionPrefix::kNewer},
    {"WRAPROWS", FunctionPrefix::kNewer},
    {"XLOOKUP", FunctionPrefix::kNewer},
    {"XMATCH", FunctionPrefix::kNewer},
    {"XOR", FunctionPrefix::kNewer},
    {"Z.TEST", FunctionPrefix::kNewer},
});

// The build fails if an entry is added out of order, so the lower_bound in StoredPrefixOf can
// never silently miss it. Order is byte order: "ERF.PRECISE" precedes "ERFC.PRECISE" because '.'
// sorts below 'C', and "CHISQ.DIST" precedes "CHISQ.DIST.RT" because a name sorts before any
// longer name it begins.
static_assert(std::is_sorted(kPrefixed.begin(), kPrefixed.end(),
                             [](const StoredName& a, const StoredName& b) {
                               // This must be the same ordering StoredPrefixOf searches with
                               // (operator< on the name); a different one would make the assert
                               // prove nothing about the search.
                               return a.name < b.name;
                             }));

// The worksheet functions of the file format itself, which files store without a prefix.
// clang-format off
constexpr auto kFileFormatFunctions = std::to_array<std::string_view>({
    "ABS", "ACCRINT", "ACCRINTM", "ACOS", "ACOSH", "ADDRESS", "AMORDEGRC", "AMORLINC", "AND",
    "AREAS", "ASC", "ASIN", "ASINH", "ATAN", "ATAN2", "ATANH", "AVEDEV", "AVERAGE", "AVERAGEA",
    "AVERAGEIF", "AVERAGEIFS", "BAHTTEXT", "BESSELI", "BESSELJ", "BESSELK", "BESSELY", "BETADIST",
    "BETAINV", "BIN2DEC", "BIN2HEX", "BIN2OCT", "BINOMDIST", "CALL", "CEILING", "CELL", "CHAR",
    "CHIDIST", "CHIINV", "CHITEST", "CHOOSE", "CLEAN", "CODE", "COLUMN", "COLUMNS", "COMBIN",
    "COMPLEX", "CONCATENATE", "CONFIDENCE", "CONVERT", "CORREL", "COS", "COSH", "COUNT", "COUNTA",
    "COUNTBLANK", "COUNTIF", "COUNTIFS", "COUPDAYBS", "COUPDAYS", "COUPDAYSNC", "COUPNCD",
    "COUPNUM", "COUPPCD", "COVAR", "CRITBINOM", "CUBEKPIMEMBER", "CUBEMEMBER", "CUBEMEMBERPROPERTY",
    "CUBERANKEDMEMBER", "CUBESET", "CUBESETCOUNT", "CUBEVALUE", "CUMIPMT", "CUMPRINC", "DATE",
    "DATEDIF", "DATEVALUE", "DAVERAGE", "DAY", "DAYS360", "DB", "DBCS", "DCOUNT", "DCOUNTA", "DDB",
    "DEC2BIN", "DEC2HEX", "DEC2OCT", "DEGREES", "DELTA", "DEVSQ", "DGET", "DISC", "DMAX", "DMIN",
    "DOLLAR", "DOLLARDE", "DOLLARFR", "DPRODUCT", "DSTDEV", "DSTDEVP", "DSUM", "DURATION", "DVAR",
    "DVARP", "EDATE", "EFFECT", "EOMONTH", "ERF", "ERFC", "ERROR.TYPE", "EUROCONVERT", "EVEN",
    "EXACT", "EXP", "EXPONDIST", "FACT", "FACTDOUBLE", "FALSE", "FDIST", "FIND", "FINDB", "FINV",
    "FISHER", "FISHERINV", "FIXED", "FLOOR", "FORECAST", "FREQUENCY", "FTEST", "FV", "FVSCHEDULE",
    "GAMMADIST", "GAMMAINV", "GAMMALN", "GCD", "GEOMEAN", "GESTEP", "GETPIVOTDATA", "GROWTH",
    "HARMEAN", "HEX2BIN", "HEX2DEC", "HEX2OCT", "HLOOKUP", "HOUR", "HYPERLINK", "HYPGEOMDIST", "IF",
    "IFERROR", "IMABS", "IMAGINARY", "IMARGUMENT", "IMCONJUGATE", "IMCOS", "IMDIV", "IMEXP", "IMLN",
    "IMLOG10", "IMLOG2", "IMPOWER", "IMPRODUCT", "IMREAL", "IMSIN", "IMSQRT", "IMSUB", "IMSUM",
    "INDEX", "INDIRECT", "INFO", "INT", "INTERCEPT", "INTRATE", "IPMT", "IRR", "ISBLANK", "ISERR",
    "ISERROR", "ISEVEN", "ISLOGICAL", "ISNA", "ISNONTEXT", "ISNUMBER", "ISODD", "ISPMT", "ISREF",
    "ISTEXT", "JIS", "KURT", "LARGE", "LCM", "LEFT", "LEFTB", "LEN", "LENB", "LINEST", "LN", "LOG",
    "LOG10", "LOGEST", "LOGINV", "LOGNORMDIST", "LOOKUP", "LOWER", "MATCH", "MAX", "MAXA",
    "MDETERM", "MDURATION", "MEDIAN", "MID", "MIDB", "MIN", "MINA", "MINUTE", "MINVERSE", "MIRR",
    "MMULT", "MOD", "MODE", "MONTH", "MROUND", "MULTINOMIAL", "N", "NA", "NEGBINOMDIST",
    "NETWORKDAYS", "NOMINAL", "NORMDIST", "NORMINV", "NORMSDIST", "NORMSINV", "NOT", "NOW", "NPER",
    "NPV", "OCT2BIN", "OCT2DEC", "OCT2HEX", "ODD", "ODDFPRICE", "ODDFYIELD", "ODDLPRICE",
    "ODDLYIELD", "OFFSET", "OR", "PEARSON", "PERCENTILE", "PERCENTRANK", "PERMUT", "PHONETIC", "PI",
    "PMT", "POISSON", "POWER", "PPMT", "PRICE", "PRICEDISC", "PRICEMAT", "PROB", "PRODUCT",
    "PROPER", "PV", "QUARTILE", "QUOTIENT", "RADIANS", "RAND", "RANDBETWEEN", "RANK", "RATE",
    "RECEIVED", "REGISTER.ID", "REPLACE", "REPLACEB", "REPT", "RIGHT", "RIGHTB", "ROMAN", "ROUND",
    "ROUNDDOWN", "ROUNDUP", "ROW", "ROWS", "RSQ", "RTD", "SEARCH", "SEARCHB", "SECOND", "SERIESSUM",
    "SIGN", "SIN", "SINH", "SKEW", "SLN", "SLOPE", "SMALL", "SQL.REQUEST", "SQRT", "SQRTPI",
    "STANDARDIZE", "STDEV", "STDEVA", "STDEVP", "STDEVPA", "STEYX", "SUBSTITUTE", "SUBTOTAL", "SUM",
    "SUMIF", "SUMIFS", "SUMPRODUCT", "SUMSQ", "SUMX2MY2", "SUMX2PY2", "SUMXMY2", "SYD", "T", "TAN",
    "TANH", "TBILLEQ", "TBILLPRICE", "TBILLYIELD", "TDIST", "TEXT", "TIME", "TIMEVALUE", "TINV",
    "TODAY", "TRANSPOSE", "TREND", "TRIM", "TRIMMEAN", "TRUE", "TRUNC", "TTEST", "TYPE", "UPPER",
    "USDOLLAR", "VALUE", "VAR", "VARA", "VARP", "VARPA", "VDB", "VLOOKUP", "WEEKDAY", "WEEKNUM",
    "WEIBULL", "WORKDAY", "XIRR", "XNPV", "YEAR", "YEARFRAC", "YIELD", "YIELDDISC", "YIELDMAT",
    "ZTEST",
});
// clang-format on

static_assert(std::is_sorted(kFileFormatFunctions.begin(), kFileFormatFunctions.end()));

}  // namespace

// Exact, case-sensitive match: "CELL" is found, but "cell" and "_XLFN.CELL" are not, so callers
// strip any prefix and upper-case first. Names in kPrefixed, such as "CONCAT", return false here.
bool IsFileFormatFunction(std::string_view name) {
  // Valid only because the static_assert above proves kFileFormatFunctions is sorted with the same
  // operator< this search uses.
  return std::binary_search(kFileFormatFunctions.begin(), kFileFormatFunctions.end(), name);
}

// Returns kNone for any name absent from kPrefixed, including file-format names and names still
// carrying a prefix.
FunctionPrefix StoredPrefixOf(std::string_view name) {
  // The comparator takes (entry, key) in that order, as lower_bound requires, so the string_view
  // key is compared without building a StoredName.
  const auto* found = std::lower_bound(
      kPrefixed.begin(), kPrefixed.end(), name,
      [](const StoredName& entry, std::string_view key) { return entry.name < key; });
  // lower_bound gives the first entry not less than the name, which may be a different name: for
  // "SORTX" it passes "SORT" and "SORTBY" and stops at "STDEV.P", so the equality test yields
  // kNone. The end test guards a name above "Z.TEST". For "SORT" itself the result is
  // kNewerWorksheet.
  return found != kPrefixed.end() && found->name == name ? found->prefix : FunctionPrefix::kNone;
}

// Spelled in lower case, as files write prefixes; WrittenPrefix matches the upper-case forms.
// Every result is a literal, so the view outlives the call.
std::string_view PrefixText(FunctionPrefix prefix) {
  switch (prefix) {
    case FunctionPrefix::kNone:
      // No prefix: writing the name alone.
      return "";
    case FunctionPrefix::kNewer:
      return "_xlfn.";
    case FunctionPrefix::kNewerWorksheet:
      // Two prefixes in sequence, which is why WrittenPrefix tests for the second one only after
      // the first.
      return "_xlfn._xlws.";
    case FunctionPrefix::kAddIn:
      return "_xll.";
  }
  // Reached only when prefix holds a value outside the four enumerators, for example one cast from
  // a stored byte; such a value is written with no prefix.
  return "";
}

// Assumes the name is already in upper case: "_xlfn.SORT" yields {kNone, 0}. The count is how many
// characters to drop to reach the bare name: "_XLFN._XLWS.SORT" gives {kNewerWorksheet, 12},
// "_XLFN.STDEV.S" gives {kNewer, 6}, and "_XLL.RATE360" gives {kAddIn, 5}.
std::pair<FunctionPrefix, std::size_t> WrittenPrefix(std::string_view upper_name) {
  constexpr std::string_view kNewer = "_XLFN.", kWorksheet = "_XLWS.", kAddIn = "_XLL.";
  // The add-in prefix stands alone and never precedes the others, so it is tested first and
  // returns at once.
  if (upper_name.starts_with(kAddIn)) return {FunctionPrefix::kAddIn, kAddIn.size()};
  // "_XLWS." without "_XLFN." before it is not recognised and returns {kNone, 0}; the worksheet
  // prefix counts only after the newer one.
  if (!upper_name.starts_with(kNewer)) return {FunctionPrefix::kNone, 0};
  // Looks just past the first six characters for the second prefix, so both lengths are added to
  // the count.
  if (upper_name.substr(kNewer.size()).starts_with(kWorksheet))
    return {FunctionPrefix::kNewerWorksheet, kNewer.size() + kWorksheet.size()};
  // Only "_XLFN." was found, so the name starts right after its six characters.
  return {FunctionPrefix::kNewer, kNewer.size()};
}

}  // namespace office::excel
