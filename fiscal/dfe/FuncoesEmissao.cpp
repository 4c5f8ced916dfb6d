/*
 * Checks and text rules used when a fiscal document is issued. The functions keep no state between
 * calls and can be called in any order. The three check-digit functions share one weighted sum,
 * read from the right starting at weight 2, and differ in the highest weight, the modulus and how
 * a remainder becomes a digit.
 */
#include "fiscal/dfe/FuncoesEmissao.h"

#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

void CriarPastaGravavel(const std::string& pasta) {
    const std::string p = rtl::StringReplace(pasta, "\\", "/", rtl::rfReplaceAll);
    bool ok = true;
    try {
        ok = rtl::ForceDirectories(p) && rtl::DirectoryExists(p);
    } catch (const std::exception&) {
        // A failure that raises and one that returns false both end in the same message.
        ok = false;
    }
    if (!ok) throw rtl::Exception(rtl::Format("Sem permissão de escrita no diretório %s", {pasta}));
}

std::string PreencherEsquerda(std::string_view texto, int tamanho, char preenchimento) {
    std::string t = rtl::Trim(texto);
    const int n = rtl::Length(t);
    // This return also keeps the count below positive; a negative one would turn into a huge
    // unsigned length.
    if (n >= tamanho) return t;
    return std::string(tamanho - n, preenchimento) + t;
}

std::string CalcularModulo10(std::string_view digitos) {
    const int64_t soma = rtl::SomaPonderada(digitos, 2, 1, 2, true);
    // For "79": 9 x 2 = 18 counts as 9, plus 7 gives 16, remainder 6, digit 4.
    const int r = static_cast<int>(soma % 10);
    return std::to_string(r == 0 ? 0 : 10 - r);
}

std::string CalcularModulo11(std::string_view digitos, int pesoMaximo, int* resto) {
    const int r = static_cast<int>(rtl::SomaPonderada(digitos, 2, pesoMaximo, 2) % 11);
    if (resto) *resto = r;
    // A remainder of 1 gives two characters, so a caller that needs a single digit must decide by
    // `resto`. For "321": 2 + 6 + 12 = 20, remainder 9, text "2".
    return r == 0 ? "0" : std::to_string(11 - r);
}

char CalcularDVCodigoBarras(std::string_view codigoBarras) {
    std::string semDigito(codigoBarras);
    if (semDigito.size() >= 5) semDigito.erase(4, 1);
    const int r = static_cast<int>(rtl::SomaPonderada(semDigito, 2, 9, 2) % 11);
    // Without this case, remainders 0 and 1 would give 11 and 10, which are no single character
    // from '0' to '9'.
    return (r == 0 || r == 1 || r == 10) ? '1' : static_cast<char>('0' + 11 - r);
}

std::string ExtrairDigitos(std::string_view texto) { return rtl::SomenteNumeros(texto); }

std::string NomeModeloDocumento(std::string_view modelo) {
    struct Par { const char* codigo; const char* nome; };
    static const Par tabela[] = {{"55", "NF-e"}, {"57", "CT-e"},  {"63", "BP-e"}, {"67", "CT-e OS"},
                                 {"2D", "CF"},   {"59", "CF-e"},  {"02", "NFC"},  {"65", "NFC-e"},
                                 {"3A", "NFS"},  {"03", "NFS"},   {"3E", "NFS-e"}, {"3R", "RPS"}};
    for (const auto& p : tabela)
        if (modelo == p.codigo) return p.nome;
    return "NF";
}

std::string LinhaLogLote(std::string_view operacao, const std::string& modelo, const std::string& serie,
                         const std::string& numero, const std::string& erro) {
    // Line feeds go first, so "a\r\nb" becomes "a /  b" on one line.
    std::string e = rtl::StringReplace(erro, "\n", " ", rtl::rfReplaceAll);
    e = rtl::StringReplace(e, "\r", " / ", rtl::rfReplaceAll);
    return rtl::Format("%s : [%s-%s-%s] : %s", {std::string(operacao), modelo, serie, numero, e});
}

}  // namespace quarv
