/*
 * The texts are string_view constants with static storage; no string is built from them until
 * FormatMessage is called.
 */
#pragma once
// The report engine's table of message texts, and the one helper that fills
// their "%s" and "%d" places.

#include <initializer_list>
#include <string>
#include <string_view>

namespace report {

namespace msg {
// Evaluator
inline constexpr std::string_view EvaluatorNotPrepared = "Evaluator not prepared";
// FormatMessage with "x +" gives "Error in expression : x +".
inline constexpr std::string_view ErrorInExpression = "Error in expression : %s";
inline constexpr std::string_view Missing = "Missing %s";
inline constexpr std::string_view IllegalNumeric = "Illegal character in numeric contant \"%s\"";
inline constexpr std::string_view UnknownFunction = "Unknown function : %s";
inline constexpr std::string_view FieldUnknownType = "Field %s is of unknown type";
inline constexpr std::string_view InvalidNot = "Invalid use of NOT";
// Two text places, e.g. an operator's text and a kind such as KindString.
inline constexpr std::string_view OperatorNotCompatible = "Operator %s is not compatible with %s expressions";
// The verbs and kinds below fit its places: FormatMessage with VerbAdd and KindBoolean gives
// "Cannot add boolean expressions".
inline constexpr std::string_view CannotOperate = "Cannot %s %s expressions";
inline constexpr std::string_view DivideByZero = "Cannot divide by 0";
inline constexpr std::string_view VerbAdd = "add";
inline constexpr std::string_view VerbSubtract = "subtract";
inline constexpr std::string_view VerbMultiply = "multiply";
inline constexpr std::string_view VerbDivide = "divide";
inline constexpr std::string_view KindBoolean = "boolean";
inline constexpr std::string_view KindString = "string";
inline constexpr std::string_view KindNumeric = "numeric";

// Function library
inline constexpr std::string_view WrongArguments = "Wrong arguments for %s";
inline constexpr std::string_view ConversionError = "Conversion error";
inline constexpr std::string_view MissingArgument = "Missing argument for %s";
inline constexpr std::string_view TooManyArguments = "Too many arguments";
inline constexpr std::string_view CountPrefix = "COUNT - ";
inline constexpr std::string_view InvalidSqrt = "Invalid argument to SQRT function";
inline constexpr std::string_view DivisionByZero = "Division by Zero";
inline constexpr std::string_view UnknownType = "Unknown type";
inline constexpr std::string_view InvalidFormat = "Invalid format or value specified";

// Variables
inline constexpr std::string_view RecursiveCall = "Recursive calls not allowed";

// Report printer
inline constexpr std::string_view PrinterNotReady = "RpPrinter not ready";
inline constexpr std::string_view IllegalNewPage = "Illegal call to NewPage";
// Takes three numbers, in the order of its three %d places; with fewer arguments, the remaining
// places stay empty.
inline constexpr std::string_view NoPagesInRange =
    "Není co tisknout: počet stránek sestavy je %d, rozsah tisku je %d až %d.";
// One text place, then one number.
inline constexpr std::string_view PagesPastTheEnd = "Stránky „%s“ nelze vytisknout: poslední stránka sestavy je %d.";

// Printables
inline constexpr std::string_view None = "none";
} // namespace msg

// Replaces each "%s" or "%d" of pattern, in order, with the next argument;
// "%%" gives one "%". Missing arguments leave their places empty.
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args);

} // namespace report
