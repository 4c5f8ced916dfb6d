#pragma once
// The report expressions: a small language compiled once into a tree and
// evaluated over the current rows, the variables and the parameters. Nothing
// a value holds is ever parsed again: a parameter or a field whose text looks
// like an expression stays text.
//
// Syntax
//   literals      123  1.5  'text' ('' inside is one quote)  True False Null
//   fields        Clientes."NOME"  or  Clientes.NOME
//   names         NomeEmpresa  (a variable, else a parameter, else a built-in:
//                 Page, TotalPages, Line, Date, Time, Now)
//   operators     + - * / (unary -)  = <> < > <= >=  and or not
//                 + joins texts when either side is text
//   functions     IIF(c, a, b)  FormatFloat(mask, v)  FormatDateTime(mask, v)
//                 Copy(s, i, n)  Trim(s)  UpperCase(s)  LowerCase(s)  Length(s)
//                 IntToStr(v)  FloatToStr(v)  DateToStr(v)  Round(v)  Abs(v)
//                 aggregates SUM(e) COUNT() AVG(e) MIN(e) MAX(e), over the rows
//                 of the band they stand in (a group footer: its group; the
//                 summary: the whole report)
//                 any other name goes to the user functions (callbacks)
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Variant.h"

namespace report {

class EReportError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// A user function: answers a value for the name (upper case) and the
// arguments, or nothing when it does not know the name.
using TUserFunction =
    std::function<std::optional<rtl::Variant>(const std::string& name, const std::vector<rtl::Variant>& args)>;

// What an expression reads while it is evaluated.
class TEvalContext {
public:
    virtual ~TEvalContext() = default;
    // The value of a field; raises EReportError for an unknown data set or field.
    virtual rtl::Variant FieldValue(const std::string& dataSet, const std::string& field) = 0;
    // A variable, a parameter or a built-in; false when the name is unknown.
    virtual bool NameValue(const std::string& name, rtl::Variant& out) = 0;
    // A user function; false when none answers.
    virtual bool CallUser(const std::string& name, const std::vector<rtl::Variant>& args,
                          rtl::Variant& out) = 0;
};

struct TExprNode;

// One aggregate of a compiled expression: fed row by row, reset per group.
class TAggregate {
public:
    enum class Kind { Sum, Count, Avg, Min, Max };
    explicit TAggregate(Kind k, std::shared_ptr<TExprNode> arg) : kind_(k), arg_(std::move(arg)) {}
    void Reset();
    void Accumulate(TEvalContext& ctx);
    rtl::Variant Value() const;

private:
    Kind kind_;
    std::shared_ptr<TExprNode> arg_;
    rtl::Variant acc_;
    long long count_ = 0;
};

class TExpression {
public:
    TExpression() = default;
    // Raises EReportError "Expressão inválida: ..." with the position.
    static TExpression Compile(std::string_view text);
    rtl::Variant Evaluate(TEvalContext& ctx) const;
    bool Empty() const { return !root_; }
    const std::string& Text() const { return text_; }
    // The aggregates inside, for the band that owns the expression.
    const std::vector<std::shared_ptr<TAggregate>>& Aggregates() const { return aggs_; }
    // Whether it reads TotalPages (the layout then runs twice).
    bool UsesTotalPages() const { return usesTotal_; }

private:
    std::shared_ptr<TExprNode> root_;
    std::vector<std::shared_ptr<TAggregate>> aggs_;
    std::string text_;
    bool usesTotal_ = false;
    friend class TExprParser;
};

// A text with embedded expressions: "Total: [SUM(Q.VALOR)]". "[[" is a literal
// "[" and "]]" a literal "]". Compiled once; Evaluate joins the literal parts
// with the values shown as text (numbers and dates through mask when given).
class TTextTemplate {
public:
    TTextTemplate() = default;
    static TTextTemplate Compile(std::string_view text);
    std::string Evaluate(TEvalContext& ctx, const std::string& mask = {}) const;
    std::vector<std::shared_ptr<TAggregate>> Aggregates() const;
    bool UsesTotalPages() const;
    bool Constant() const { return exprs_.empty(); }
    const std::string& Source() const { return source_; }

private:
    std::string source_;
    std::vector<std::string> literals_;   // literals_.size() == exprs_.size() + 1
    std::vector<TExpression> exprs_;
};

// A value as report text: masks by FormatFloat for numbers and FormatDateTime
// for dates; without a mask the usual conversions (dates as dd/mm/yyyy).
std::string ValueToText(const rtl::Variant& v, const std::string& mask);
bool ValueIsTrue(const rtl::Variant& v);

}  // namespace report
