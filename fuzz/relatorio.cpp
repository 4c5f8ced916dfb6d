// The report templates and their expressions: a template as a user or the
// designer left it in the program's folder, parsed, compiled and laid out
// with no data, and each line of the input compiled and evaluated as an
// expression and as a text with expressions inside.
#include "fuzz/Fuzz.h"
#include "platform/report/Expression.h"
#include "platform/report/Report.h"

namespace {

class TContexto : public report::TEvalContext {
public:
    rtl::Variant FieldValue(const std::string&, const std::string&) override { return rtl::Variant(std::string("x")); }
    bool NameValue(const std::string& nome, rtl::Variant& v) override {
        v = rtl::Variant(static_cast<int>(nome.size()));
        return nome.size() % 2 == 0;
    }
    bool CallUser(const std::string&, const std::vector<rtl::Variant>&, rtl::Variant&) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using quarv::fuzz::Recusa;
    const std::string texto = quarv::fuzz::Texto(dados, tamanho);
    Recusa([&] {
        report::TReport r;
        r.LoadFromString(texto);
        (void)r.Prepare();
    });
    // Short inputs are expressions, line by line.
    if (tamanho > 4096) return 0;
    TContexto c;
    size_t i = 0;
    while (i <= texto.size()) {
        size_t fim = texto.find('\n', i);
        if (fim == std::string::npos) fim = texto.size();
        const std::string linha = texto.substr(i, fim - i);
        i = fim + 1;
        Recusa([&] { (void)report::TExpression::Compile(linha).Evaluate(c); });
        Recusa([&] { (void)report::TTextTemplate::Compile(linha).Evaluate(c); });
    }
    return 0;
}
