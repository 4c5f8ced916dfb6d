#include "business/banking/OFXReader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

char maiuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether the line holds the tag (given in capitals), whatever its case.
bool temTag(std::string_view linha, std::string_view tag) {
    if (tag.size() > linha.size()) return false;
    const size_t fim = linha.size() - tag.size();
    for (size_t i = 0; i <= fim; ++i) {
        if (maiuscula(linha[i]) != tag[0]) continue;
        size_t j = 1;
        while (j < tag.size() && maiuscula(linha[i + j]) == tag[j]) ++j;
        if (j == tag.size()) return true;
    }
    return false;
}

std::string_view aparar(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

// The text after the first ">" up to the next "<" (a memo closed by its end
// tag or not reads the same); empty without ">".
std::string_view valorTag(std::string_view linha) {
    linha = aparar(linha);
    const size_t abre = linha.find('>');
    if (abre == std::string_view::npos) return {};
    std::string_view v = linha.substr(abre + 1);
    const size_t fecha = v.find('<');
    return fecha == std::string_view::npos ? v : v.substr(0, fecha);
}

int inteiro(std::string_view s) {
    s = aparar(s);
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return (ec == std::errc() && p == s.data() + s.size()) ? v : 0;
}

struct TLeitura {
    const std::vector<std::string_view>& linhas;
    size_t atual = 0;

    [[noreturn]] void falhar(const char* texto, std::string_view valor) const {
        throw EOFXInvalido(rtl::Format("%s na linha %d do extrato: \"%s\"",
                                       {texto, static_cast<int>(atual + 1), std::string(aparar(valor))}));
    }
    rtl::Currency valor(std::string_view linha) const {
        rtl::Currency v;
        const std::string_view t = valorTag(linha);
        if (!LerValorOFX(t, v)) falhar("Valor inválido", t);
        return v;
    }
    rtl::TDateTime data(std::string_view linha) const {
        const std::string_view t = aparar(valorTag(linha));
        rtl::TDateTime d = 0;
        if (t.size() < 8 || !rtl::TryEncodeDate(inteiro(t.substr(0, 4)), inteiro(t.substr(4, 2)),
                                                 inteiro(t.substr(6, 2)), d))
            falhar("Data inválida", t);
        return d;
    }
    // The next line of a block; the end of the file inside it is an error.
    std::string_view proxima(const char* bloco) {
        if (atual + 1 >= linhas.size()) {
            atual = linhas.size() - 1;
            throw EOFXInvalido(rtl::Format("Bloco <%s> sem fim no extrato", {std::string(bloco)}));
        }
        return linhas[++atual];
    }
};

}  // namespace

bool LerValorOFX(std::string_view Texto, rtl::Currency& Valor) {
    std::string_view t = aparar(Texto);
    bool negativo = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negativo = t[0] == '-';
        t.remove_prefix(1);
    }
    // The last separator must be followed by exactly two digits.
    const size_t sep = t.find_last_of(".,");
    if (sep == std::string_view::npos || t.size() - sep != 3 || sep == 0) return false;
    int64_t centavos = 0;
    int digitos = 0;
    for (char c : t) {
        if (c == '.' || c == ',') continue;
        if (c < '0' || c > '9') return false;
        if (++digitos > 16) return false;
        centavos = centavos * 10 + (c - '0');
    }
    Valor = rtl::Currency::FromRaw((negativo ? -centavos : centavos) * (rtl::Currency::Scale / 100));
    return true;
}

const TOFXItem& TOFXReader::Item(int Indice) const {
    if (Indice < 0 || Indice >= Quantidade())
        throw rtl::Exception(rtl::Format("Índice da lista fora dos limites (%d)", {Indice}));
    return FItens[static_cast<size_t>(Indice)];
}

void TOFXReader::Limpar() { FItens.clear(); }

void TOFXReader::Excluir(int Indice) {
    Item(Indice);
    FItens.erase(FItens.begin() + Indice);
}

bool TOFXReader::Ler() {
    std::error_code erro;
    if (!std::filesystem::is_regular_file(OFXFile, erro)) {
        Limpar();
        return false;
    }
    return LerTexto(rtl::ReadFileBytes(OFXFile));
}

bool TOFXReader::LerTexto(const std::string& Conteudo) {
    // The statement's code page: UTF-8 when it reads as such, else the
    // single-byte page the banks write.
    std::string convertido;
    const std::string* texto = &Conteudo;
    if (!rtl::IsValidUtf8(Conteudo)) {
        convertido = rtl::ToUtf8(Conteudo, rtl::TEncoding::Windows1252);
        texto = &convertido;
    }
    std::vector<std::string_view> linhas;
    {
        std::string_view resto(*texto);
        linhas.reserve(std::count(resto.begin(), resto.end(), '\n') + 1);
        while (!resto.empty()) {
            const size_t nl = resto.find('\n');
            std::string_view l = resto.substr(0, nl);
            if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
            linhas.push_back(l);
            if (nl == std::string_view::npos) break;
            resto.remove_prefix(nl + 1);
        }
    }

    TLeitura r{linhas};
    bool inicio = false;
    int banco = 0;
    std::string conta, tipoConta;
    rtl::Currency saldoFinal, soma;
    std::vector<TOFXItem> itens;
    for (; r.atual < linhas.size(); ++r.atual) {
        std::string_view l = linhas[r.atual];
        if (!inicio) {
            inicio = temTag(l, "<OFX>");
            if (!inicio) continue;
        }
        if (temTag(l, "<BANKID>")) {
            banco = inteiro(valorTag(l));
        } else if (temTag(l, "<ACCTID>")) {
            conta = std::string(aparar(valorTag(l)));
        } else if (temTag(l, "<ACCTTYPE>")) {
            tipoConta = std::string(aparar(valorTag(l)));
        } else if (temTag(l, "<LEDGERBAL>")) {
            saldoFinal = rtl::Currency();
            while (!temTag(l, "</LEDGERBAL>")) {
                l = r.proxima("LEDGERBAL");
                if (temTag(l, "<BALAMT>")) saldoFinal = r.valor(l);
            }
        } else if (temTag(l, "<STMTTRN>")) {
            TOFXItem& item = itens.emplace_back();
            while (!temTag(l, "</STMTTRN>")) {
                l = r.proxima("STMTTRN");
                if (temTag(l, "<TRNTYPE>")) item.Tipo = std::string(aparar(valorTag(l)));
                else if (temTag(l, "<DTPOSTED>")) item.Data = r.data(l);
                else if (temTag(l, "<FITID>")) item.Identificador = std::string(aparar(valorTag(l)));
                else if (temTag(l, "<CHECKNUM>")) item.Documento = std::string(aparar(valorTag(l)));
                else if (temTag(l, "<MEMO>")) item.Historico = std::string(aparar(valorTag(l)));
                else if (temTag(l, "<TRNAMT>")) {
                    item.Valor = r.valor(l);
                    soma -= item.Valor;
                }
            }
        }
    }
    // Only a statement read to its end replaces what the reader held.
    FItens = std::move(itens);
    Banco = banco;
    Conta = std::move(conta);
    TipoConta = std::move(tipoConta);
    SaldoFinal = saldoFinal;
    SaldoInicial = saldoFinal + soma;
    return inicio;
}

}  // namespace quarv
