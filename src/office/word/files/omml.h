// Equations as documents keep them (Office Math, the m:oMath and m:oMathPara elements) turned into
// what other outputs show: their linear text ("(a+b)/2", "x^2", "√(x)") and MathML.
#pragma once

#include <string>
#include <string_view>

namespace office::word {

// The linear text of an equation element given as XML (UTF-8); empty when it does not parse.
std::string EquationLinearText(std::string_view omml);

// The equation as MathML: one <math> element for each equation it holds (a display equation in
// block form), empty when it does not parse. Runs, fractions, scripts, radicals, delimiters and
// n-ary operators are written as MathML's own; anything else as its linear text.
std::string EquationMathMl(std::string_view omml);

}  // namespace office::word
