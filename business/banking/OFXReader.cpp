#include "business/banking/OFXReader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// The tags the reader knows.
enum TTag : uint8_t {
    tOutra, tOFX, tBANKID, tACCTID, tACCTTYPE, tLEDGERBAL, tBALAMT, tSTMTTRN, tTRNTYPE, tDTPOSTED, tFITID,
    tCHECKNUM, tMEMO, tTRNAMT, tSTMTRS, tCCSTMTRS
};

char maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr std::pair<std::string_view, TTag> kNomes[] = {
    {"OFX", tOFX},          {"BANKID", tBANKID},     {"ACCTID", tACCTID},     {"ACCTTYPE", tACCTTYPE},
    {"LEDGERBAL", tLEDGERBAL}, {"BALAMT", tBALAMT},  {"STMTTRN", tSTMTTRN},   {"TRNTYPE", tTRNTYPE},
    {"DTPOSTED", tDTPOSTED}, {"FITID", tFITID},      {"CHECKNUM", tCHECKNUM}, {"MEMO", tMEMO},
    {"TRNAMT", tTRNAMT},     {"STMTRS", tSTMTRS},     {"CCSTMTRS", tCCSTMTRS}};

const char* nomeDaTag(TTag tag) {
    for (const auto& [texto, t] : kNomes)
        if (t == tag) return texto.data();
    return "";
}

// The tag of a name, whatever its case.
TTag tagDoNome(std::string_view nome) {
    if (nome.size() < 3 || nome.size() > 9) return tOutra;
    char m[9];
    for (size_t i = 0; i < nome.size(); ++i) m[i] = maiuscula(nome[i]);
    const std::string_view n(m, nome.size());
    for (const auto& [texto, tag] : kNomes)
        if (texto == n) return tag;
    return tOutra;
}

std::string_view aparar(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

int inteiro(std::string_view s) {
    s = aparar(s);
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return (ec == std::errc() && p == s.data() + s.size()) ? v : 0;
}

// A value's text with the format's character entities read (the same in
// SGML and XML); any other "&" stays as written.
std::string_view semEntidades(std::string_view v, std::string& copia) {
    if (v.find('&') == std::string_view::npos) return v;
    static constexpr std::pair<std::string_view, char> kEntidades[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\'' }, {"&nbsp;", ' '}};
    copia.clear();
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '&') {
            bool lida = false;
            for (const auto& [nome, letra] : kEntidades)
                if (v.substr(i, nome.size()) == nome) {
                    copia += letra;
                    i += nome.size() - 1;
                    lida = true;
                    break;
                }
            if (lida) continue;
        }
        copia += v[i];
    }
    return copia;
}

// One tag of the statement, start or end, with the text after it up to the
// next tag (its value, when the tag is a field's).
struct TElemento {
    TTag tag = tOutra;
    bool fim = false;
    std::string_view valor;
    int linha = 0;        // 1-based, of the tag
    int linhaValor = 0;   // of the value's first character
    // A value with CDATA sections: the text and the sections' characters
    // joined, its entities already read (valor points here).
    bool lido = false;
    std::string composto;
};

// The end of a tag opened at `a`: its ">" outside quoted attribute values;
// npos when a "<" or the end of the text comes first.
size_t fimDaTag(std::string_view t, size_t a) {
    char aspas = 0;
    for (size_t i = a + 1; i < t.size(); ++i) {
        const char c = t[i];
        if (aspas) {
            if (c == aspas) aspas = 0;
        } else if (c == '"' || c == '\'') {
            aspas = c;
        } else if (c == '>') {
            return i;
        } else if (c == '<') {
            return std::string_view::npos;
        }
    }
    return std::string_view::npos;
}

// The statement's tags one after the other, wherever they stand on their
// lines: the SGML form (fields and blocks left open, one a line or several)
// and the XML form (each closed, on any line) read alike. Comments,
// processing instructions and declarations are passed over.
class TLeitura {
public:
    explicit TLeitura(std::string_view t) : t_(t) {}

    bool proximo(TElemento& e) {
        for (;;) {
            const size_t a = t_.find('<', p_);
            if (a == std::string_view::npos) {
                p_ = t_.size();
                return false;
            }
            contar(a);
            if (t_.compare(a, 4, "<!--") == 0) {
                pular(t_.find("-->", a + 4), 3);
                continue;
            }
            if (t_.compare(a, 9, "<![CDATA[") == 0) {   // a section between tags: no value of a field
                pular(t_.find("]]>", a + 9), 3);
                continue;
            }
            if (a + 1 < t_.size() && (t_[a + 1] == '?' || t_[a + 1] == '!')) {
                pular(t_.find('>', a), 1);
                continue;
            }
            const size_t b = fimDaTag(t_, a);
            if (b == std::string_view::npos) {
                // A "<" that opens no tag: text.
                p_ = a + 1;
                continue;
            }
            std::string_view nome = t_.substr(a + 1, b - a - 1);
            e.fim = !nome.empty() && nome.front() == '/';
            if (e.fim) nome.remove_prefix(1);
            if (!nome.empty() && nome.back() == '/') nome.remove_suffix(1);   // <X/>: an empty element
            // The name ends where its attributes begin (<OFX xmlns="...">).
            nome = nome.substr(0, std::min(nome.size(), nome.find_first_of(" \t\r\n")));
            e.tag = tagDoNome(nome);
            e.linha = linha_;
            contar(b + 1);
            lerValor(e, b + 1);
            return true;
        }
    }
    int linha() const { return linha_; }

private:
    // The text after a tag up to the next one, trimmed: its value when the
    // tag is a field's. CDATA sections in it are text, read as written.
    void lerValor(TElemento& e, size_t de) {
        size_t c = t_.find('<', de);
        const auto primeiraLinha = [&](size_t ate) {
            size_t i = de;
            while (i < ate && static_cast<unsigned char>(t_[i]) <= ' ') ++i;
            return linha_ + static_cast<int>(std::count(t_.begin() + static_cast<std::ptrdiff_t>(de),
                                                        t_.begin() + static_cast<std::ptrdiff_t>(i), '\n'));
        };
        e.lido = false;
        if (c == std::string_view::npos || t_.compare(c, 9, "<![CDATA[") != 0) {
            e.valor = aparar(t_.substr(de, (c == std::string_view::npos ? t_.size() : c) - de));
            e.linhaValor = primeiraLinha(c == std::string_view::npos ? t_.size() : c);
            return;
        }
        e.composto.clear();
        std::string copia;
        for (size_t q = de;;) {
            c = t_.find('<', q);
            e.composto += semEntidades(t_.substr(q, (c == std::string_view::npos ? t_.size() : c) - q), copia);
            if (c == std::string_view::npos || t_.compare(c, 9, "<![CDATA[") != 0) break;
            const size_t f = t_.find("]]>", c + 9);
            if (f == std::string_view::npos) {
                contar(c);
                throw EOFXInvalido(rtl::Format("Seção CDATA sem fim na linha %d do extrato", {linha_}));
            }
            e.composto.append(t_.substr(c + 9, f - c - 9));
            q = f + 3;
        }
        const size_t fim = c == std::string_view::npos ? t_.size() : c;
        e.linhaValor = primeiraLinha(fim);
        const std::string_view aparado = aparar(e.composto);
        e.composto = std::string(aparado);
        e.valor = e.composto;
        e.lido = true;
        contar(fim);   // past the sections: their "<" and ">" are no tags
    }

    // The line count up to `ate`.
    void contar(size_t ate) {
        linha_ += static_cast<int>(std::count(t_.begin() + static_cast<std::ptrdiff_t>(p_),
                                              t_.begin() + static_cast<std::ptrdiff_t>(ate), '\n'));
        p_ = ate;
    }
    void pular(size_t f, size_t n) { contar(f == std::string_view::npos ? t_.size() : f + n); }

    std::string_view t_;
    size_t p_ = 0;
    int linha_ = 1;
};

[[noreturn]] void falhar(const char* texto, const char* campo, const TElemento& e) {
    throw EOFXInvalido(rtl::Format("%s em %s na linha %d do extrato: \"%s\"",
                                   {texto, campo, e.linha, std::string(e.valor)}));
}

rtl::Currency valor(const TElemento& e, const char* campo) {
    rtl::Currency v;
    if (!LerValorOFX(e.valor, v)) falhar("Valor inválido", campo, e);
    return v;
}

// DTPOSTED: "YYYYMMDD", then the time and its zone if any.
rtl::TDateTime data(const TElemento& e) {
    const std::string_view t = e.valor;
    rtl::TDateTime d = 0;
    auto digitos = [&](size_t de, size_t n) {
        int v = 0;
        for (size_t i = de; i < de + n; ++i) {
            if (t[i] < '0' || t[i] > '9') return 0;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    if (t.size() < 8 || !rtl::TryEncodeDate(digitos(0, 4), digitos(4, 2), digitos(6, 2), d))
        falhar("Data inválida", "DTPOSTED", e);
    return d;
}

// The sign a transaction type's amount has: +1 money in, -1 money out, 0
// either (the format's types whose sign the amount tells, and a type the
// format does not define).
int sinalDoTipo(std::string_view tipo) {
    std::string t(tipo);
    for (char& c : t) c = maiuscula(c);
    for (const char* entra : {"CREDIT", "DIV", "DEP", "DIRECTDEP"})
        if (t == entra) return 1;
    for (const char* sai : {"DEBIT", "FEE", "SRVCHG", "CHECK", "PAYMENT", "CASH", "DIRECTDEBIT", "REPEATPMT"})
        if (t == sai) return -1;
    return 0;   // INT, ATM, POS, XFER, HOLD, OTHER and the unknown ones
}

// Whether every byte is ASCII (eight at a time).
bool soAscii(std::string_view s) {
    size_t i = 0;
#ifdef __SSE2__
    for (; i + 64 <= s.size(); i += 64) {
        const auto* b = reinterpret_cast<const __m128i*>(s.data() + i);
        const __m128i o = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(b), _mm_loadu_si128(b + 1)),
                                       _mm_or_si128(_mm_loadu_si128(b + 2), _mm_loadu_si128(b + 3)));
        if (_mm_movemask_epi8(o)) return false;
    }
#endif
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (w & 0x8080808080808080ull) return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

// The code page the statement declares, before its <OFX>: the SGML header's
// ENCODING and CHARSET, the XML declaration's encoding. One the reader does
// not know is refused, naming it: its text would be read as another's.
void conferirCodificacao(std::string_view t) {
    size_t fim = std::string_view::npos;
    for (const char* ofx : {"<OFX", "<ofx", "<Ofx"}) fim = std::min(fim, t.find(ofx));
    const std::string_view cabecalho = t.substr(0, std::min(fim, t.size()));
    auto conhecida = [](std::string nome, std::initializer_list<const char*> nomes) {
        for (char& c : nome) c = maiuscula(c);
        for (const char* n : nomes)
            if (nome == n) return true;
        return false;
    };
    auto recusar = [](std::string_view nome) {
        throw EOFXInvalido(rtl::Format("Codificação '%s' do extrato não reconhecida", {std::string(nome)}));
    };
    auto campo = [&](std::string_view chave) -> std::string_view {
        for (size_t p = cabecalho.find(chave); p != std::string_view::npos; p = cabecalho.find(chave, p + 1)) {
            if (p > 0 && cabecalho[p - 1] != '\n' && cabecalho[p - 1] != '\r') continue;
            const size_t f = cabecalho.find_first_of("\r\n", p);
            return aparar(cabecalho.substr(p + chave.size(), (f == std::string_view::npos ? cabecalho.size() : f) -
                                                                 p - chave.size()));
        }
        return {};
    };
    if (const std::string_view e = campo("ENCODING:"); !e.empty() && !conhecida(std::string(e), {"USASCII", "UTF-8", "UTF8"}))
        recusar(e);
    if (const std::string_view c = campo("CHARSET:");
        !c.empty() && !conhecida(std::string(c), {"1252", "WINDOWS-1252", "CP1252", "ISO-8859-1", "8859-1", "LATIN1",
                                                  "NONE", "UTF-8", "UTF8", "USASCII", "US-ASCII"}))
        recusar(c);
    if (const size_t d = cabecalho.find("<?xml"); d != std::string_view::npos) {
        const std::string_view declaracao = cabecalho.substr(d, cabecalho.find("?>", d) - d);
        if (const size_t e = declaracao.find("encoding"); e != std::string_view::npos) {
            const size_t a = declaracao.find_first_of("\"'", e);
            const size_t b = a == std::string_view::npos ? a : declaracao.find(declaracao[a], a + 1);
            if (b != std::string_view::npos) {
                const std::string_view nome = declaracao.substr(a + 1, b - a - 1);
                if (!conhecida(std::string(nome), {"UTF-8", "UTF8", "US-ASCII", "USASCII", "ASCII", "ISO-8859-1",
                                                   "LATIN1", "WINDOWS-1252", "CP1252"}))
                    recusar(nome);
            }
        }
    }
}

}  // namespace

// The items' texts, one after the other in blocks that never move (a new
// block when the current one is full), so the views stay where they point.
struct TTextosOFX {
    static constexpr size_t kBloco = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> Blocos;
    char* Livre = nullptr;
    size_t Resta = 0;

    std::string_view Guardar(std::string_view v) {
        if (v.size() > Resta) {
            const size_t n = std::max(kBloco, v.size());
            Blocos.emplace_back(new char[n]);
            Livre = Blocos.back().get();
            Resta = n;
        }
        if (!v.empty()) std::memcpy(Livre, v.data(), v.size());
        const std::string_view guardado(Livre, v.size());
        Livre += v.size();
        Resta -= v.size();
        return guardado;
    }
};

bool LerValorOFX(std::string_view Texto, rtl::Currency& Valor) {
    std::string_view t = aparar(Texto);
    bool negativo = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negativo = t[0] == '-';
        t.remove_prefix(1);
    }
    // Digits, then at most one decimal mark ("." or ",") with digits after
    // it. The ten-thousandths hold four decimals: more are read only when
    // they are zeros. Thousands marks are read where the decimal mark is
    // the other one, after it and in groups of three ("-1.234,56",
    // "1,234.56", "1.234.567,89").
    auto digito = [](char c) { return c >= '0' && c <= '9'; };
    std::string semMilhares;
    const size_t ultima = t.find_last_of(".,");
    if (ultima != std::string_view::npos && t.find_first_of(".,") < ultima) {
        const char decimal = t[ultima], milhar = decimal == ',' ? '.' : ',';
        size_t grupo = 0;
        bool primeiro = true;
        for (size_t k = 0; k < ultima; ++k) {
            if (digito(t[k])) {
                ++grupo;
                continue;
            }
            if (t[k] != milhar || grupo == 0 || grupo > 3 || (!primeiro && grupo != 3)) return false;
            primeiro = false;
            grupo = 0;
        }
        if (grupo != 3) return false;
        for (size_t k = 0; k < t.size(); ++k)
            if (k >= ultima || t[k] != milhar) semMilhares += t[k];
        t = semMilhares;
    }
    size_t i = 0;
    int64_t inteiro = 0;
    while (i < t.size() && digito(t[i])) {
        if (i >= 14) return false;   // no account moves 10^14
        inteiro = inteiro * 10 + (t[i] - '0');
        ++i;
    }
    if (i == 0) return false;
    int64_t fracao = 0;
    if (i < t.size()) {
        if (t[i] != '.' && t[i] != ',') return false;
        const size_t de = ++i;
        while (i < t.size() && digito(t[i])) {
            const size_t casa = i - de;
            if (casa < 4) fracao = fracao * 10 + (t[i] - '0');
            else if (t[i] != '0') return false;
            ++i;
        }
        if (i == de || i != t.size()) return false;
        for (size_t casa = std::min<size_t>(i - de, 4); casa < 4; ++casa) fracao *= 10;
    }
    const int64_t bruto = inteiro * rtl::Currency::Scale + fracao * (rtl::Currency::Scale / 10000);
    Valor = rtl::Currency::FromRaw(negativo ? -bruto : bruto);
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

namespace {

// A transaction refused for a field it lacks or that contradicts another,
// named by its FITID.
[[noreturn]] void lancamentoInvalido(const TOFXItem& item, int linha, const std::string& motivo) {
    const std::string id = item.Identificador.empty() ? std::string("sem FITID")
                                                      : "FITID \"" + std::string(item.Identificador) + "\"";
    throw EOFXInvalido(rtl::Format("Lançamento %s na linha %d do extrato: %s", {id, linha, motivo}));
}

// A second statement in the file, or anything after the end of the first,
// is refused: two statements would be read as one.
[[noreturn]] void segundoOFX(int linha) {
    throw EOFXInvalido(
        rtl::Format("Um segundo extrato (<OFX>) na linha %d do extrato. Importe um extrato por arquivo.", {linha}));
}
[[noreturn]] void aposOFim(int linha) {
    throw EOFXInvalido(rtl::Format("Conteúdo após o fim do extrato (</OFX>) na linha %d do extrato", {linha}));
}

}  // namespace

bool TOFXReader::LerTexto(const std::string& Conteudo) {
    conferirCodificacao(Conteudo);
    // The statement's code page: UTF-8 when it reads as such, else the
    // single-byte page the banks write.
    std::string convertido;
    const std::string* texto = &Conteudo;
    if (!soAscii(Conteudo) && !rtl::IsValidUtf8(Conteudo)) {
        convertido = rtl::ToUtf8(Conteudo, rtl::TEncoding::Windows1252);
        texto = &convertido;
    }
    auto textos = std::make_shared<TTextosOFX>();
    std::string copia;
    auto guardar = [&](const TElemento& el) {
        return textos->Guardar(el.lido ? el.valor : semEntidades(el.valor, copia));
    };

    TLeitura r{std::string_view(*texto)};
    bool inicio = false, fechado = false;
    int textoApos = 0;   // the line of text after the end of the statement
    int banco = 0;
    std::string conta, tipoConta;
    bool contaLida = false, extrato = false, temSaldo = false;
    rtl::Currency saldoFinal, soma;
    std::vector<TOFXItem> itens;
    std::vector<std::string> avisos;
    itens.reserve(texto->size() / 128 + 1);
    // Each FITID's line: one the bank gives twice would be one transaction
    // taken for two, or two taken for one.
    std::unordered_map<std::string_view, int> identificadores;
    identificadores.reserve(texto->size() / 128 + 1);
    TElemento e;
    // The next tag of a block; the end of the file inside it is an error.
    auto proximaDe = [&](const char* bloco) {
        if (!r.proximo(e)) throw EOFXInvalido(rtl::Format("Bloco <%s> sem fim no extrato", {std::string(bloco)}));
        if (e.tag == tOFX || (e.tag == tSTMTTRN && !e.fim) || (e.tag == tLEDGERBAL && !e.fim))
            throw EOFXInvalido(rtl::Format("Bloco <%s> sem fim na linha %d do extrato", {std::string(bloco), e.linha}));
    };
    while (r.proximo(e)) {
        if (!inicio) {
            inicio = e.tag == tOFX && !e.fim;
            continue;
        }
        if (fechado) {
            // A second statement is named as such, though text (its
            // header) came first.
            if (e.tag == tOFX && !e.fim) segundoOFX(e.linha);
            aposOFim(textoApos ? textoApos : e.linha);
        }
        if (e.fim) {
            if (e.tag == tOFX) {
                fechado = true;
                if (!e.valor.empty()) textoApos = e.linhaValor;
            }
            continue;
        }
        switch (e.tag) {
            case tOFX: segundoOFX(e.linha);
            case tBANKID: banco = inteiro(e.valor); break;
            case tACCTID:
                // One account a file: the statements of two would mix their
                // lines and balances.
                if (contaLida && conta != e.valor)
                    throw EOFXInvalido(rtl::Format("O arquivo traz extratos de mais de uma conta (%s e %s). Importe o "
                                                   "extrato de uma conta por vez.",
                                                   {conta, std::string(e.valor)}));
                contaLida = true;
                conta = std::string(e.valor);
                break;
            case tACCTTYPE: tipoConta = std::string(e.valor); break;
            case tSTMTRS:
            case tCCSTMTRS: extrato = true; break;
            case tLEDGERBAL: {
                const int linha = e.linha;
                saldoFinal = rtl::Currency();
                temSaldo = false;
                for (proximaDe("LEDGERBAL"); !(e.fim && e.tag == tLEDGERBAL); proximaDe("LEDGERBAL"))
                    if (e.tag == tBALAMT && !e.fim) {
                        if (temSaldo) falhar("Campo repetido", "BALAMT", e);
                        saldoFinal = valor(e, "BALAMT");
                        temSaldo = true;
                    }
                // A balance block without its amount is none: never 0,00.
                if (!temSaldo)
                    throw EOFXInvalido(rtl::Format("Saldo (LEDGERBAL) sem o valor (BALAMT) na linha %d do extrato",
                                                   {linha}));
                break;
            }
            case tSTMTTRN: {
                const int linha = e.linha;
                TOFXItem& item = itens.emplace_back();
                bool temValor = false, temData = false;
                // A field given twice in one transaction: which one the bank
                // meant is not ours to guess.
                uint32_t lidos = 0;
                for (proximaDe("STMTTRN"); !(e.fim && e.tag == tSTMTTRN); proximaDe("STMTTRN")) {
                    if (e.fim) continue;
                    const uint32_t bit = 1u << e.tag;
                    if (e.tag != tOutra && (lidos & bit)) falhar("Campo repetido", nomeDaTag(e.tag), e);
                    lidos |= bit;
                    switch (e.tag) {
                        case tTRNTYPE: item.Tipo = guardar(e); break;
                        case tDTPOSTED:
                            item.Data = data(e);
                            temData = true;
                            break;
                        case tFITID: item.Identificador = guardar(e); break;
                        case tCHECKNUM: item.Documento = guardar(e); break;
                        case tMEMO: item.Historico = guardar(e); break;
                        case tTRNAMT:
                            item.Valor = valor(e, "TRNAMT");
                            temValor = true;
                            break;
                        default: break;
                    }
                }
                // Neither an amount nor a day is ever guessed.
                if (!temValor) lancamentoInvalido(item, linha, "sem o valor (TRNAMT)");
                if (!temData) lancamentoInvalido(item, linha, "sem a data (DTPOSTED)");
                if (!item.Identificador.empty()) {
                    const auto [antes, novo] = identificadores.emplace(item.Identificador, linha);
                    if (!novo)
                        lancamentoInvalido(item, linha,
                                           rtl::Format("o mesmo FITID do lançamento da linha %d: o banco identifica "
                                                       "cada lançamento por um FITID próprio",
                                                       {antes->second}));
                }
                // The type is the bank's, not read: a line whose amount's
                // sign is not its type's (a reversal "DEBIT 50.00", a
                // "CREDIT -50.00") is read as written, the amount's sign
                // saying where the money went, and reported.
                const int sinal = sinalDoTipo(item.Tipo);
                if ((sinal > 0 && item.Valor < rtl::Currency()) || (sinal < 0 && item.Valor > rtl::Currency()))
                    avisos.push_back(rtl::Format(
                        "Linha %d: o valor (TRNAMT) %s não condiz com o tipo (TRNTYPE) %s, de %s; lido como o banco o "
                        "escreveu, %s",
                        {linha, rtl::FormatCurr("0.00", item.Valor), std::string(item.Tipo),
                         std::string(sinal > 0 ? "crédito" : "débito"),
                         std::string(item.Valor < rtl::Currency() ? "um débito" : "um crédito")}));
                soma -= item.Valor;
                break;
            }
            default: break;
        }
    }
    // A statement cut short (no closing of its OFX element) is no statement
    // with fewer lines: it is refused.
    if (inicio && !fechado)
        throw EOFXInvalido("Extrato OFX incompleto: o arquivo termina antes do fim do extrato (</OFX>)");
    if (textoApos) aposOFim(textoApos);
    // A file of no statement, or of no account, is no statement of no lines.
    if (inicio && !extrato)
        throw EOFXInvalido("O arquivo OFX não traz um extrato (<STMTRS> ou <CCSTMTRS>)");
    if (inicio && !contaLida) throw EOFXInvalido("O extrato OFX não traz a conta (ACCTID)");
    // Only a statement read to its end replaces what the reader held.
    FItens = std::move(itens);
    FTextos = std::move(textos);
    Avisos = std::move(avisos);
    Banco = banco;
    Conta = std::move(conta);
    TipoConta = std::move(tipoConta);
    TemSaldo = temSaldo;
    SaldoFinal = saldoFinal;
    SaldoInicial = temSaldo ? saldoFinal + soma : rtl::Currency();
    return inicio;
}

}  // namespace quarv
