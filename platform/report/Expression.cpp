/*
 * Compiles report expressions into trees and evaluates them against a context that supplies
 * fields, variables and user functions. A recursive-descent parser builds the nodes and, while
 * parsing, also records in the expression its aggregates and whether it names the total page
 * count. Evaluation walks the tree but reads an aggregate's running result, so the owner has to
 * reset and accumulate the aggregates before the value is wanted. Text templates sit on top: they
 * split a text into literal pieces and bracketed expressions, and join the results back as text.
 */
#include "platform/report/Expression.h"

#include <charconv>
#include <cctype>
#include <cmath>

#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Strings.h"

namespace report {

using rtl::TVarType;
using rtl::Variant;

// Iif and Aggregate are kinds of their own because, unlike Call, they do not evaluate all their
// arguments on the way to a result.
enum class NodeKind { Literal, Field, Name, Neg, Not, Binary, Call, Iif, Aggregate };
enum class Op { Add, Sub, Mul, Div, Eq, Ne, Lt, Gt, Le, Ge, And, Or };

// The kind decides which members carry meaning. The operands of an operator and the arguments of a
// call are in args, in written order; an aggregate's argument is held by agg instead.
struct TExprNode {
    NodeKind kind = NodeKind::Literal;
    Variant value;                 // Literal
    std::string a, b;              // Field: data set, field; Name/Call: name (upper for calls)
    Op op = Op::Add;
    std::vector<std::shared_ptr<TExprNode>> args;
    std::shared_ptr<TAggregate> agg;
};

namespace {

// Booleans count as numbers here, dates do not; compare() handles dates in a separate step.
bool isNumber(const Variant& v) {
    switch (v.Type()) {
    case TVarType::Integer:
    case TVarType::Int64:
    case TVarType::Double:
    case TVarType::Currency:
    case TVarType::Boolean:
        return true;
    default:
        return false;
    }
}

bool isIntegral(const Variant& v) {
    return v.Type() == TVarType::Integer || v.Type() == TVarType::Int64 || v.Type() == TVarType::Boolean;
}

// The order of the tests is the type rule: text first, then Null, dates, whole numbers, money, and
// floating point for the rest. So 'Total: ' + Null gives 'Total: ', while 2 + Null gives Null.
Variant arith(Op op, const Variant& l, const Variant& r) {
    // Joining texts: an empty field (Null) is an empty text, so a sentence
    // built around a field that is not filled still prints.
    if (op == Op::Add && (l.Type() == TVarType::String || r.Type() == TVarType::String))
        return Variant((l.IsNull() ? std::string() : l.AsString()) + (r.IsNull() ? std::string() : r.AsString()));
    if (l.IsNull() || r.IsNull()) return Variant();
    // Date plus or minus a number stays a date, and date minus date is a plain number of days.
    // Multiplication and division fall through to the numeric rules below.
    if (l.Type() == TVarType::DateTime || r.Type() == TVarType::DateTime) {
        double x = l.AsDouble(), y = r.AsDouble();
        if (op == Op::Add) return Variant::FromDate(x + y);
        if (op == Op::Sub)
            return (l.Type() == TVarType::DateTime && r.Type() == TVarType::DateTime) ? Variant(x - y)
                                                                                      : Variant::FromDate(x - y);
    }
    // Division is kept out of the integer path so that it does not truncate: 7 / 2 reaches the
    // floating-point branch and gives 3.5.
    if (op != Op::Div && isIntegral(l) && isIntegral(r)) {
        int64_t x = l.AsInt64(), y = r.AsInt64();
        if (op == Op::Add) return Variant(static_cast<long long>(x + y));
        if (op == Op::Sub) return Variant(static_cast<long long>(x - y));
        return Variant(static_cast<long long>(x * y));
    }
    // Money stays Currency when combined with money or a whole number; a Double on either side
    // moves the whole operation to floating point.
    bool money = (l.Type() == TVarType::Currency || r.Type() == TVarType::Currency) &&
                 l.Type() != TVarType::Double && r.Type() != TVarType::Double;
    if (money) {
        rtl::Currency x = l.AsCurrency(), y = r.AsCurrency();
        switch (op) {
        case Op::Add: return Variant(x + y);
        case Op::Sub: return Variant(x - y);
        case Op::Mul: return Variant(x * y);
        // Only the four arithmetic operators are passed in, so the default is division.
        default:
            if (y == rtl::Currency()) throw EReportError("Divisão por zero");
            return Variant(x / y);
        }
    }
    double x = l.AsDouble(), y = r.AsDouble();
    switch (op) {
    case Op::Add: return Variant(x + y);
    case Op::Sub: return Variant(x - y);
    case Op::Mul: return Variant(x * y);
    default:
        if (y == 0) throw EReportError("Divisão por zero");
        return Variant(x / y);
    }
}

// Negative, zero or positive, as l sorts before, with or after r. Both callers deal with Null
// beforehand, so it is not treated here.
int compare(const Variant& l, const Variant& r) {
    if (isNumber(l) && isNumber(r)) {
        if (l.Type() == TVarType::Currency || r.Type() == TVarType::Currency) {
            // Two Currency values, or Currency with a whole number, are compared as Currency and
            // so avoid floating-point rounding.
            if (l.Type() != TVarType::Double && r.Type() != TVarType::Double) {
                auto x = l.AsCurrency(), y = r.AsCurrency();
                return x < y ? -1 : (y < x ? 1 : 0);
            }
        }
        double x = l.AsDouble(), y = r.AsDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (l.Type() == TVarType::DateTime || r.Type() == TVarType::DateTime) {
        double x = l.AsDouble(), y = r.AsDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Whatever is left has a text on at least one side, so a number against a text is compared
    // through its text form, not its value.
    return rtl::CompareStr(l.AsString(), r.AsString());
}

// Declared ahead because callBuiltin() and evaluate() call each other.
Variant evaluate(const TExprNode& n, TEvalContext& ctx);

// Evaluates every argument before looking at the name, then tries the built-in names and last the
// context's user functions, so a built-in wins over a user function of the same name. The name
// arrives in upper case from the parser. found turns false when nobody knows the name, and the
// caller raises the error.
Variant callBuiltin(const TExprNode& n, TEvalContext& ctx, bool& found) {
    found = true;
    std::vector<Variant> a;
    a.reserve(n.args.size());
    for (auto& x : n.args) a.push_back(evaluate(*x, ctx));
    auto need = [&](size_t k) {
        if (a.size() != k)
            throw EReportError("Número de argumentos inválido em " + n.a + "()");
    };
    const std::string& f = n.a;
    if (f == "FORMATFLOAT") {
        need(2);
        // An empty field formats as an empty text, not as a formatted zero.
        if (a[1].IsNull()) return Variant("");
        if (a[1].Type() == TVarType::Currency) return Variant(rtl::FormatCurr(a[0].AsString(), a[1].AsCurrency()));
        return Variant(rtl::FormatFloat(a[0].AsString(), a[1].AsDouble()));
    }
    if (f == "FORMATDATETIME") {
        need(2);
        if (a[1].IsNull()) return Variant("");
        return Variant(rtl::FormatDateTime(a[0].AsString(), a[1].AsDateTime()));
    }
    if (f == "COPY") {
        need(3);
        return Variant(rtl::Copy(a[0].AsString(), a[1].AsInteger(), a[2].AsInteger()));
    }
    if (f == "TRIM") { need(1); return Variant(rtl::Trim(a[0].AsString())); }
    if (f == "UPPERCASE") { need(1); return Variant(rtl::AnsiUpperCase(a[0].AsString())); }
    if (f == "LOWERCASE") { need(1); return Variant(rtl::AnsiLowerCase(a[0].AsString())); }
    if (f == "LENGTH") { need(1); return Variant(rtl::Length(a[0].AsString())); }
    if (f == "INTTOSTR") { need(1); return Variant(rtl::IntToStr(a[0].AsInt64())); }
    if (f == "FLOATTOSTR") { need(1); return Variant(rtl::FloatToStr(a[0].AsDouble())); }
    if (f == "DATETOSTR") { need(1); return Variant(rtl::DateToStr(a[0].AsDateTime())); }
    if (f == "ABS") {
        need(1);
        // The type of the argument is kept: whole numbers stay whole and money stays Currency.
        if (isIntegral(a[0])) return Variant(static_cast<long long>(std::llabs(a[0].AsInt64())));
        if (a[0].Type() == TVarType::Currency) {
            auto c = a[0].AsCurrency();
            return Variant(c < rtl::Currency() ? -c : c);
        }
        return Variant(std::fabs(a[0].AsDouble()));
    }
    if (f == "ROUND") {
        need(1);
        // llround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        return Variant(static_cast<long long>(std::llround(a[0].AsDouble())));
    }
    Variant out;
    if (ctx.CallUser(f, a, out)) return out;
    found = false;
    return Variant();
}

Variant evaluate(const TExprNode& n, TEvalContext& ctx) {
    switch (n.kind) {
    case NodeKind::Literal:
        return n.value;
    case NodeKind::Field:
        return ctx.FieldValue(n.a, n.b);
    case NodeKind::Name: {
        Variant v;
        // Names are not checked when the text is compiled, so an unknown variable raises only
        // here, when its node is reached.
        if (!ctx.NameValue(n.a, v)) throw EReportError("Variável desconhecida: " + n.a);
        return v;
    }
    case NodeKind::Neg: {
        Variant v = evaluate(*n.args[0], ctx);
        if (v.IsNull()) return v;
        if (isIntegral(v)) return Variant(static_cast<long long>(-v.AsInt64()));
        if (v.Type() == TVarType::Currency) return Variant(-v.AsCurrency());
        return Variant(-v.AsDouble());
    }
    case NodeKind::Not:
        return Variant(!ValueIsTrue(evaluate(*n.args[0], ctx)));
    case NodeKind::Binary: {
        // "and" and "or" stop at the left side when it settles the result; the right side is then
        // not evaluated and cannot raise. The result is Boolean whatever the operand types.
        if (n.op == Op::And)
            return Variant(ValueIsTrue(evaluate(*n.args[0], ctx)) && ValueIsTrue(evaluate(*n.args[1], ctx)));
        if (n.op == Op::Or)
            return Variant(ValueIsTrue(evaluate(*n.args[0], ctx)) || ValueIsTrue(evaluate(*n.args[1], ctx)));
        Variant l = evaluate(*n.args[0], ctx), r = evaluate(*n.args[1], ctx);
        switch (n.op) {
        case Op::Add: case Op::Sub: case Op::Mul: case Op::Div:
            return arith(n.op, l, r);
        default: break;
        }
        // Against a text an empty field compares as the empty text.
        if (l.IsNull() && r.Type() == TVarType::String) l = Variant("");
        if (r.IsNull() && l.Type() == TVarType::String) r = Variant("");
        // A remaining Null equals only another Null. The ordering operators are false as soon as
        // one side is Null, so Null <= Null is false although Null = Null is true.
        if (l.IsNull() || r.IsNull()) {
            bool both = l.IsNull() && r.IsNull();
            if (n.op == Op::Eq) return Variant(both);
            if (n.op == Op::Ne) return Variant(!both);
            return Variant(false);
        }
        int c = compare(l, r);
        switch (n.op) {
        case Op::Eq: return Variant(c == 0);
        case Op::Ne: return Variant(c != 0);
        case Op::Lt: return Variant(c < 0);
        case Op::Gt: return Variant(c > 0);
        case Op::Le: return Variant(c <= 0);
        default: return Variant(c >= 0);
        }
    }
    case NodeKind::Iif:
        // Only the chosen branch is evaluated, so IIF(x = 0, 0, 10 / x) gives 0 for x = 0 without
        // raising the division error.
        return ValueIsTrue(evaluate(*n.args[0], ctx)) ? evaluate(*n.args[1], ctx) : evaluate(*n.args[2], ctx);
    case NodeKind::Call: {
        bool found = false;
        Variant v = callBuiltin(n, ctx, found);
        if (!found) throw EReportError("Função desconhecida: " + n.a);
        return v;
    }
    case NodeKind::Aggregate:
        // Reads what has been accumulated so far; the argument is not evaluated here.
        return n.agg->Value();
    }
    return Variant();
}

}  // namespace

// Null is false. A text is true only as "true" in whatever case or as "1", so 'yes' and '2' are
// false; other types are true when their number is not zero.
bool ValueIsTrue(const Variant& v) {
    switch (v.Type()) {
    case TVarType::Null: return false;
    case TVarType::String: return rtl::SameText(v.AsString(), "true") || v.AsString() == "1";
    default: return v.AsDouble() != 0;
    }
}

// The mask applies to dates and numbers. Null, texts and Booleans ignore it, so one mask can serve
// a template that mixes texts and amounts.
std::string ValueToText(const Variant& v, const std::string& mask) {
    switch (v.Type()) {
    case TVarType::Null:
        return "";
    case TVarType::String:
        return v.AsString();
    case TVarType::Boolean:
        return v.AsBoolean() ? "True" : "False";
    case TVarType::DateTime: {
        double d = v.AsDateTime();
        if (!mask.empty()) return rtl::FormatDateTime(mask, d);
        // A date whose number has no fraction carries no time and prints as the date alone:
        // 45000.0 gives a date, 45000.5 a date and time.
        if (d == std::floor(d)) return rtl::DateToStr(d);
        return rtl::DateTimeToStr(d);
    }
    case TVarType::Currency:
        if (!mask.empty()) return rtl::FormatCurr(mask, v.AsCurrency());
        return rtl::CurrToStr(v.AsCurrency());
    case TVarType::Double:
        if (!mask.empty()) return rtl::FormatFloat(mask, v.AsDouble());
        return rtl::FloatToStr(v.AsDouble());
    default:
        if (!mask.empty()) return rtl::FormatFloat(mask, static_cast<double>(v.AsInt64()));
        return rtl::IntToStr(v.AsInt64());
    }
}

// Back to Null as well as zero: the Null is what makes the next accumulated value the starting
// one.
void TAggregate::Reset() {
    acc_ = Variant();
    count_ = 0;
}

// Evaluates the argument against the context's current state, so it has to be called once for each
// record to be counted. COUNT counts calls; the others skip Null, so AVG over 10, Null, 20 has sum
// 30 and count 2 and gives 15.
void TAggregate::Accumulate(TEvalContext& ctx) {
    if (kind_ == Kind::Count) {
        ++count_;
        return;
    }
    Variant v = evaluate(*arg_, ctx);
    if (v.IsNull()) return;
    ++count_;
    // The first value is stored as it is instead of being added to a zero, so the total takes its
    // type, and MIN and MAX have something to compare with.
    if (acc_.IsNull()) {
        acc_ = v;
        return;
    }
    switch (kind_) {
    case Kind::Sum:
    case Kind::Avg:
        acc_ = arith(Op::Add, acc_, v);
        break;
    case Kind::Min:
        if (compare(v, acc_) < 0) acc_ = v;
        break;
    case Kind::Max:
        if (compare(v, acc_) > 0) acc_ = v;
        break;
    default:
        break;
    }
}

// With nothing accumulated, SUM, AVG and COUNT give 0 while MIN and MAX give Null, which prints as
// an empty text.
Variant TAggregate::Value() const {
    switch (kind_) {
    case Kind::Count:
        return Variant(static_cast<long long>(count_));
    case Kind::Sum:
        return acc_.IsNull() ? Variant(0) : acc_;
    case Kind::Avg:
        if (count_ == 0) return Variant(0);
        // An average of money stays Currency; other averages divide as floating point, so 1 and 2
        // give 1.5.
        if (acc_.Type() == TVarType::Currency) return Variant(acc_.AsCurrency() / static_cast<int64_t>(count_));
        return Variant(acc_.AsDouble() / static_cast<double>(count_));
    default:
        return acc_;
    }
}

// Recursive descent over the text; positions in messages are 1-based.
class TExprParser {
public:
    // Keeps a view of the text and a reference to the expression, so both must outlive the parser.
    TExprParser(std::string_view s, TExpression& e) : s_(s), e_(e) {}

    // The whole text has to be used up: "1 2" stops after the 1 and fails at position 3.
    std::shared_ptr<TExprNode> parseAll() {
        auto n = parseOr();
        skip();
        if (p_ < s_.size()) fail("fim esperado");
        return n;
    }

private:
    [[noreturn]] void fail(const std::string& what) {
        throw EReportError("Expressão inválida: " + what + " na posição " + std::to_string(p_ + 1) + " de \"" +
                           std::string(s_) + "\"");
    }
    void skip() {
        while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
    }
    // Skips blanks, then takes the token if it comes next. On a miss only the blanks are consumed,
    // so the caller can go on to try another token.
    bool eat(std::string_view tok) {
        skip();
        if (s_.substr(p_, tok.size()) == tok) {
            p_ += tok.size();
            return true;
        }
        return false;
    }
    // Bytes with the high bit set count as letters, which keeps accented names in UTF-8 in one
    // piece.
    static bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }
    static bool identChar(char c) { return identStart(c) || std::isdigit(static_cast<unsigned char>(c)); }
    // Compares the whole word ahead, ignoring case, so a name such as "order" is not taken for the
    // operator "or".
    bool peekWord(std::string_view w) {
        skip();
        size_t q = p_;
        while (q < s_.size() && identChar(s_[q])) ++q;
        return q - p_ == w.size() && rtl::SameText(s_.substr(p_, w.size()), w);
    }
    bool eatWord(std::string_view w) {
        if (!peekWord(w)) return false;
        p_ += w.size();
        return true;
    }
    std::string ident() {
        skip();
        size_t q = p_;
        if (q >= s_.size() || !identStart(s_[q])) fail("nome esperado");
        while (q < s_.size() && identChar(s_[q])) ++q;
        std::string r(s_.substr(p_, q - p_));
        p_ = q;
        return r;
    }
    // Starts on the opening quote and ends past the closing one. A doubled quote stands for one
    // quote character: 'D''água' reads as D'água.
    std::string quoted(char q) {
        ++p_;
        std::string r;
        for (;;) {
            if (p_ >= s_.size()) fail("texto sem fim");
            char c = s_[p_++];
            if (c == q) {
                if (p_ < s_.size() && s_[p_] == q) {
                    r += q;
                    ++p_;
                    continue;
                }
                return r;
            }
            r += c;
        }
    }
    static std::shared_ptr<TExprNode> make(NodeKind k) {
        auto n = std::make_shared<TExprNode>();
        n->kind = k;
        return n;
    }
    std::shared_ptr<TExprNode> bin(Op op, std::shared_ptr<TExprNode> l, std::shared_ptr<TExprNode> r) {
        auto n = make(NodeKind::Binary);
        n->op = op;
        n->args = {std::move(l), std::move(r)};
        return n;
    }

    // Guards the recursion against absurdly nested text.
    struct TDepth {
        // Each recursive path passes through parseOr, parseNot or parseUnary, which hold a guard
        // while they run. A parenthesis goes through all three, so 32 nested pairs around a number
        // use 99 levels and a 33rd pair exceeds the limit.
        TExprParser& p;
        explicit TDepth(TExprParser& q) : p(q) {
            if (++p.depth_ > 100) p.fail("expressão aninhada demais");
        }
        ~TDepth() { --p.depth_; }
    };

    // The loosest level. Binding tightens from "or" through "and", "not", comparisons, + and -, *
    // and / to the signs, each level calling the next.
    std::shared_ptr<TExprNode> parseOr() {
        TDepth guard(*this);
        auto l = parseAnd();
        while (eatWord("or")) l = bin(Op::Or, l, parseAnd());
        return l;
    }
    std::shared_ptr<TExprNode> parseAnd() {
        auto l = parseNot();
        while (eatWord("and")) l = bin(Op::And, l, parseNot());
        return l;
    }
    std::shared_ptr<TExprNode> parseNot() {
        TDepth guard(*this);
        // "not" binds looser than a comparison: not a = b means not (a = b).
        if (eatWord("not")) {
            auto n = make(NodeKind::Not);
            n->args = {parseNot()};
            return n;
        }
        return parseCompare();
    }
    struct TOpToken {
        const char* token;
        Op op;
    };
    // One level of left-associative binary operators over the next level.
    std::shared_ptr<TExprNode> binaryLevel(std::initializer_list<TOpToken> ops,
                                           std::shared_ptr<TExprNode> (TExprParser::*next)()) {
        // The loop folds each new operand into the tree on the left, so 10 - 4 - 3 is (10 - 4) - 3
        // = 3.
        auto l = (this->*next)();
        for (;;) {
            const TOpToken* hit = nullptr;
            // The first token that matches wins, so the order of the list matters: with "<" ahead
            // of "<=", the text a <= b would leave "=" where an operand is expected.
            for (auto& o : ops)
                if (eat(o.token)) {
                    hit = &o;
                    break;
                }
            if (!hit) return l;
            l = bin(hit->op, l, (this->*next)());
        }
    }
    std::shared_ptr<TExprNode> parseCompare() {
        // Two-character operators first.
        return binaryLevel({{"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge}, {"=", Op::Eq}, {"<", Op::Lt}, {">", Op::Gt}},
                           &TExprParser::parseAdd);
    }
    std::shared_ptr<TExprNode> parseAdd() {
        return binaryLevel({{"+", Op::Add}, {"-", Op::Sub}}, &TExprParser::parseMul);
    }
    std::shared_ptr<TExprNode> parseMul() {
        return binaryLevel({{"*", Op::Mul}, {"/", Op::Div}}, &TExprParser::parseUnary);
    }
    // Signs bind tighter than * and / and may be repeated; a plus leaves no node behind.
    std::shared_ptr<TExprNode> parseUnary() {
        TDepth guard(*this);
        if (eat("-")) {
            auto n = make(NodeKind::Neg);
            n->args = {parseUnary()};
            return n;
        }
        if (eat("+")) return parseUnary();
        return parsePrimary();
    }
    std::shared_ptr<TExprNode> parsePrimary() {
        skip();
        if (p_ >= s_.size()) fail("valor esperado");
        char c = s_[p_];
        if (c == '(') {
            ++p_;
            auto n = parseOr();
            if (!eat(")")) fail("\")\" esperado");
            return n;
        }
        if (c == '\'') {
            auto n = make(NodeKind::Literal);
            n->value = Variant(quoted('\''));
            return n;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) return number();
        std::string name = ident();
        skip();
        // Blanks are allowed around the dot. A field name in double quotes may hold characters
        // that a plain name cannot, such as blanks.
        if (p_ < s_.size() && s_[p_] == '.') {   // a field
            ++p_;
            skip();
            auto n = make(NodeKind::Field);
            n->a = name;
            n->b = (p_ < s_.size() && s_[p_] == '"') ? quoted('"') : ident();
            return n;
        }
        // Function names and the constants are matched in upper case, while a variable's node
        // keeps the spelling of the text for the context to resolve.
        std::string up = rtl::UpperCase(name);
        if (p_ < s_.size() && s_[p_] == '(') {
            ++p_;
            std::vector<std::shared_ptr<TExprNode>> args;
            if (!eat(")")) {
                do args.push_back(parseOr());
                while (eat(","));
                if (!eat(")")) fail("\")\" esperado");
            }
            return call(up, std::move(args));
        }
        if (up == "TRUE" || up == "FALSE") {
            auto n = make(NodeKind::Literal);
            n->value = Variant(up == "TRUE");
            return n;
        }
        // The literal's value is left at its default, which is Null.
        if (up == "NULL") return make(NodeKind::Literal);
        // Set while parsing, so it holds even when the name stands in an IIF branch that is never
        // taken.
        if (up == "TOTALPAGES") e_.usesTotal_ = true;
        auto n = make(NodeKind::Name);
        n->a = name;
        return n;
    }
    // Chooses the node for a call. Aggregates and IIF have their argument counts checked at
    // compile time; other names become Call nodes, and their name and arguments are checked when
    // evaluated.
    std::shared_ptr<TExprNode> call(const std::string& up, std::vector<std::shared_ptr<TExprNode>> args) {
        static const std::pair<const char*, TAggregate::Kind> aggs[] = {
            {"SUM", TAggregate::Kind::Sum}, {"COUNT", TAggregate::Kind::Count}, {"AVG", TAggregate::Kind::Avg},
            {"MIN", TAggregate::Kind::Min}, {"MAX", TAggregate::Kind::Max}};
        for (auto& [name, kind] : aggs) {
            if (up != name) continue;
            // COUNT is written with empty parentheses; the other aggregates take exactly one
            // argument.
            if (args.size() != (kind == TAggregate::Kind::Count ? 0u : 1u))
                fail("argumentos de " + up + "()");
            auto n = make(NodeKind::Aggregate);
            n->agg = std::make_shared<TAggregate>(kind, args.empty() ? nullptr : args[0]);
            // The node and the expression's list share the same object, so values accumulated
            // through the list show up when the tree is evaluated.
            e_.aggs_.push_back(n->agg);
            return n;
        }
        if (up == "IIF") {
            if (args.size() != 3) fail("IIF pede três argumentos");
            auto n = make(NodeKind::Iif);
            n->args = std::move(args);
            return n;
        }
        auto n = make(NodeKind::Call);
        n->a = up;
        n->args = std::move(args);
        return n;
    }
    // Reads digits and an optional fraction; a sign belongs to parseUnary. The dot is taken only
    // when a digit follows it, so "2." reads as 2 and the dot is left over.
    std::shared_ptr<TExprNode> number() {
        size_t q = p_;
        while (q < s_.size() && std::isdigit(static_cast<unsigned char>(s_[q]))) ++q;
        bool frac = q < s_.size() && s_[q] == '.' && q + 1 < s_.size() &&
                    std::isdigit(static_cast<unsigned char>(s_[q + 1]));
        if (frac) {
            ++q;
            while (q < s_.size() && std::isdigit(static_cast<unsigned char>(s_[q]))) ++q;
        }
        std::string t(s_.substr(p_, q - p_));
        p_ = q;
        auto n = make(NodeKind::Literal);
        long long inteiro = 0;
        // A whole number too large for an integer is the number it writes.
        const auto r = std::from_chars(t.data(), t.data() + t.size(), inteiro);
        // from_chars reports an error when the digits exceed a long long: 9223372036854775807
        // stays an integer, and 9223372036854775808 goes through TextToNumber.
        if (frac || r.ec != std::errc()) n->value = Variant(rtl::TextToNumber(t));
        else n->value = Variant(inteiro);
        return n;
    }

    std::string_view s_;
    // Zero-based byte offset of the next character to read; it never passes the end of the text.
    size_t p_ = 0;
    int depth_ = 0;
    TExpression& e_;
};

// Raises EReportError on a syntax error, in which case no expression is returned.
TExpression TExpression::Compile(std::string_view text) {
    TExpression e;
    e.text_ = std::string(text);
    TExprParser p(text, e);
    e.root_ = p.parseAll();
    return e;
}

Variant TExpression::Evaluate(TEvalContext& ctx) const {
    if (!root_) return Variant();
    return evaluate(*root_, ctx);
}

// Keeps one more literal than expressions, so that literal i comes before expression i: "Total:
// [x] un" gives the literals "Total: " and " un" around one expression. Evaluate() depends on this
// count.
TTextTemplate TTextTemplate::Compile(std::string_view text) {
    TTextTemplate t;
    t.source_ = std::string(text);
    std::string lit;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // Doubled brackets are tested before single ones, so "[[x]]" prints as [x] and compiles no
        // expression.
        if (c == '[' && i + 1 < text.size() && text[i + 1] == '[') {
            lit += '[';
            i += 2;
        } else if (c == ']' && i + 1 < text.size() && text[i + 1] == ']') {
            lit += ']';
            i += 2;
        } else if (c == '[') {
            // The expression ends at the matching "]" outside quotes.
            size_t j = i + 1;
            int depth = 0;
            char quote = 0;
            for (; j < text.size(); ++j) {
                char d = text[j];
                // Brackets inside quotes do not count, so [']'] is an expression whose text is a
                // closing bracket.
                if (quote) {
                    if (d == quote) quote = 0;
                } else if (d == '\'' || d == '"') {
                    quote = d;
                } else if (d == '[') {
                    ++depth;
                } else if (d == ']') {
                    if (depth == 0) break;
                    --depth;
                }
            }
            if (j >= text.size()) throw EReportError("Expressão sem \"]\" em \"" + std::string(text) + "\"");
            // The literal is stored even when empty, as between two adjoining expressions, to keep
            // the pairing.
            t.literals_.push_back(std::move(lit));
            lit.clear();
            t.exprs_.push_back(TExpression::Compile(text.substr(i + 1, j - i - 1)));
            i = j + 1;
        } else {
            // A single "]" outside an expression is ordinary text.
            lit += c;
            ++i;
        }
    }
    t.literals_.push_back(std::move(lit));
    return t;
}

// Joins literals and values in turn; the same mask is given to each expression.
std::string TTextTemplate::Evaluate(TEvalContext& ctx, const std::string& mask) const {
    std::string out = literals_[0];
    for (size_t i = 0; i < exprs_.size(); ++i) {
        out += ValueToText(exprs_[i].Evaluate(ctx), mask);
        out += literals_[i + 1];
    }
    return out;
}

// Returns the shared aggregates themselves, from the first expression to the last; resetting or
// accumulating them changes what Evaluate() prints.
std::vector<std::shared_ptr<TAggregate>> TTextTemplate::Aggregates() const {
    std::vector<std::shared_ptr<TAggregate>> r;
    for (auto& e : exprs_) r.insert(r.end(), e.Aggregates().begin(), e.Aggregates().end());
    return r;
}

bool TTextTemplate::UsesTotalPages() const {
    for (auto& e : exprs_)
        if (e.UsesTotalPages()) return true;
    return false;
}

}  // namespace report
