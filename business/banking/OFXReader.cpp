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

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {


// The tags the reader knows, each a bit of a line's set.
constexpr unsigned tOFX = 1u << 0, tBANKID = 1u << 1, tACCTID = 1u << 2, tACCTTYPE = 1u << 3, tLEDGERBAL = 1u << 4,
                   tFIMLEDGERBAL = 1u << 5, tBALAMT = 1u << 6, tSTMTTRN = 1u << 7, tFIMSTMTTRN = 1u << 8,
                   tTRNTYPE = 1u << 9, tDTPOSTED = 1u << 10, tFITID = 1u << 11, tCHECKNUM = 1u << 12,
                   tMEMO = 1u << 13, tTRNAMT = 1u << 14;

// A tag's name (up to eight bytes) in one word with every byte's 0x20 bit
// set: the known names' letters then match in either case. The only other
// byte of those names, the leading "/", is checked on its own.
uint64_t nomeDobrado(const char* nome, size_t n, const char* fim) {
    uint64_t w = 0;
    if (fim - nome >= 8) {
        std::memcpy(&w, nome, 8);
        if (n < 8) w &= (uint64_t{1} << (8 * n)) - 1;
    } else {
        for (size_t i = 0; i < n; ++i) w |= static_cast<uint64_t>(static_cast<unsigned char>(nome[i])) << (8 * i);
    }
    return w | (0x2020202020202020ull & ((n >= 8) ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1));
}
constexpr uint64_t palavra(const char* s) {
    uint64_t w = 0;
    for (size_t i = 0; s[i] && i < 8; ++i) w |= static_cast<uint64_t>(static_cast<unsigned char>(s[i] | 0x20)) << (8 * i);
    return w;
}

// The bit of a known tag name (whatever its case), 0 for any other.
unsigned bitDaTag(const char* nome, size_t n, const char* fim) {
    if (n < 3 || n > 10) return 0;
    if (n > 8) {
        // LEDGERBAL and /LEDGERBAL.
        const size_t de = n - 9;
        if (de == 1 && nome[0] != '/') return 0;
        if (nomeDobrado(nome + de, 8, fim) != palavra("LEDGERBA") || (nome[n - 1] | 0x20) != 'l') return 0;
        return de ? tFIMLEDGERBAL : tLEDGERBAL;
    }
    const uint64_t w = nomeDobrado(nome, n, fim);
    unsigned bit = 0;
    switch (n) {
        case 3: bit = w == palavra("OFX") ? tOFX : 0u; break;
        case 4: bit = w == palavra("MEMO") ? tMEMO : 0u; break;
        case 5: bit = w == palavra("FITID") ? tFITID : 0u; break;
        case 6:
            bit = w == palavra("TRNAMT")   ? tTRNAMT
                  : w == palavra("BANKID") ? tBANKID
                  : w == palavra("ACCTID") ? tACCTID
                  : w == palavra("BALAMT") ? tBALAMT
                                           : 0u;
            break;
        case 7: bit = w == palavra("STMTTRN") ? tSTMTTRN : w == palavra("TRNTYPE") ? tTRNTYPE : 0u; break;
        default:
            if (nome[0] == '/') return w == palavra("/STMTTRN") ? tFIMSTMTTRN : 0u;
            bit = w == palavra("DTPOSTED")   ? tDTPOSTED
                  : w == palavra("CHECKNUM") ? tCHECKNUM
                  : w == palavra("ACCTTYPE") ? tACCTTYPE
                                             : 0u;
            break;
    }
    return bit;
}

// The next "<", ">" or line break from p (fim when none), eight bytes at a
// time.
const char* proximoEspecial(const char* p, const char* fim) {
    constexpr uint64_t kUns = 0x0101010101010101ull, kAltos = 0x8080808080808080ull;
    constexpr uint64_t kMenor = kUns * '<', kMaior = kUns * '>', kQuebra = kUns * '\n';
    auto zero = [](uint64_t x) { return (x - kUns) & ~x & kAltos; };
#ifdef __SSE2__
    const __m128i menor = _mm_set1_epi8('<'), maior = _mm_set1_epi8('>'), quebra = _mm_set1_epi8('\n');
    while (fim - p >= 16) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(w, menor), _mm_cmpeq_epi8(w, maior)),
                                       _mm_cmpeq_epi8(w, quebra));
        const int bits = _mm_movemask_epi8(m);
        if (bits) return p + __builtin_ctz(static_cast<unsigned>(bits));
        p += 16;
    }
#endif
    while (fim - p >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        const uint64_t achou = zero(w ^ kMenor) | zero(w ^ kMaior) | zero(w ^ kQuebra);
        if (achou) return p + (__builtin_ctzll(achou) >> 3);
        p += 8;
    }
    while (p < fim && *p != '<' && *p != '>' && *p != '\n') ++p;
    return p;
}

// The end of a tag's name from p: the first "<", ">" or line break in its
// eleven bytes, or the eleventh byte (fim when nearer).
const char* fimDoNome(const char* p, const char* fim) {
#ifdef __SSE2__
    if (fim - p >= 16) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(w, _mm_set1_epi8('<')), _mm_cmpeq_epi8(w, _mm_set1_epi8('>'))),
                                       _mm_cmpeq_epi8(w, _mm_set1_epi8('\n')));
        const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(m)) & 0x7FFu;
        return bits ? p + __builtin_ctz(bits) : p + 11;
    }
#endif
    return proximoEspecial(p, std::min(fim, p + 11));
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

// The statement's lines, read one after the other.
struct TLeitura {
    std::string_view resto;
    size_t atual = 0;   // 0-based number of the current line

    // The line's text, its known tags and its value (after the first ">"
    // up to the next "<"), in one pass over its bytes.
    struct TLinha {
        std::string_view texto, valor;
        unsigned tags = 0;
    };
    bool ler(TLinha& linha) {
        if (resto.empty()) return false;
        const char* inicio = resto.data();
        const char* fim = inicio + resto.size();
        const char* p = inicio;
        const char* valor = nullptr;       // after the first ">"
        const char* fimValor = nullptr;    // the first "<" after it
        unsigned tags = 0;
        while (p < fim && *p != '\n') {
            const char c = *p;
            if (c == '>') {
                if (!valor) valor = p + 1;
                ++p;
            } else if (c == '<') {
                if (valor && !fimValor) fimValor = p;
                const char* nome = p + 1;
                const char* q = fimDoNome(nome, fim);
                if (q < fim && *q == '>') {
                    tags |= bitDaTag(nome, static_cast<size_t>(q - nome), fim);
                    if (!valor) valor = q + 1;
                    p = q + 1;
                } else {
                    p = q;
                }
            } else {
                p = proximoEspecial(p + 1, fim);
            }
        }
        const char* corte = p;
        resto = p < fim ? std::string_view(p + 1, static_cast<size_t>(fim - p - 1)) : std::string_view();
        std::string_view texto(inicio, static_cast<size_t>(corte - inicio));
        if (!texto.empty() && texto.back() == '\r') texto.remove_suffix(1);
        const char* fimTexto = texto.data() + texto.size();
        linha.texto = texto;
        linha.tags = tags;
        if (!valor || valor > fimTexto) {
            linha.valor = {};
        } else {
            const char* ate = fimValor && fimValor < fimTexto ? fimValor : fimTexto;
            linha.valor = aparar(std::string_view(valor, static_cast<size_t>(ate - valor)));
        }
        return true;
    }

    [[noreturn]] void falhar(const char* texto, std::string_view valor) const {
        throw EOFXInvalido(rtl::Format("%s na linha %d do extrato: \"%s\"",
                                       {texto, static_cast<int>(atual + 1), std::string(aparar(valor))}));
    }
    rtl::Currency valor(const TLinha& linha) const {
        rtl::Currency v;
        const std::string_view t = linha.valor;
        if (!LerValorOFX(t, v)) falhar("Valor inválido", t);
        return v;
    }
    rtl::TDateTime data(const TLinha& linha) const {
        const std::string_view t = linha.valor;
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
            falhar("Data inválida", t);
        return d;
    }
    // The next line of a block; the end of the file inside it is an error.
    TLinha proxima(const char* bloco) {
        TLinha l;
        if (!ler(l)) throw EOFXInvalido(rtl::Format("Bloco <%s> sem fim no extrato", {std::string(bloco)}));
        ++atual;
        return l;
    }
};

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

// An OFX 2 statement is XML: its tags may stand on one line, values closed
// by their end tags and escaped. It becomes the one-tag-a-line form the
// reader scans: a line break before every tag, the entities of the texts
// read. A statement in the SGML form is left as it is.
bool FormaXML(std::string_view t) {
    const size_t ofx = t.find("<OFX>") != std::string_view::npos ? t.find("<OFX>") : t.find("<ofx>");
    const std::string_view cabecalho = t.substr(0, std::min(ofx, t.size()));
    if (cabecalho.find("<?OFX") != std::string_view::npos || cabecalho.find("<?xml") != std::string_view::npos)
        return true;
    if (ofx == std::string_view::npos) return false;
    // Another tag on the line of "<OFX>".
    const size_t fimLinha = t.find('\n', ofx);
    return t.substr(ofx + 5, fimLinha == std::string_view::npos ? std::string_view::npos : fimLinha - ofx - 5)
               .find('<') != std::string_view::npos;
}

std::string LinhasDoXML(std::string_view t) {
    std::string r;
    r.reserve(t.size() + t.size() / 8);
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '<' && !r.empty() && r.back() != '\n') r += '\n';
        if (c == '&') {
            // "&lt;" and "&gt;" stay as written: read, they would be tags.
            static const std::pair<std::string_view, char> entidades[] = {{"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool lida = false;
            for (const auto& [nome, letra] : entidades)
                if (t.substr(i, nome.size()) == nome) {
                    r += letra;
                    i += nome.size() - 1;
                    lida = true;
                    break;
                }
            if (lida) continue;
        }
        r += c;
    }
    return r;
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
    // The last separator must be followed by exactly two digits.
    const size_t n = t.size();
    auto digito = [](char c) { return c >= '0' && c <= '9'; };
    if (n < 4 || (t[n - 3] != '.' && t[n - 3] != ',') || !digito(t[n - 2]) || !digito(t[n - 1])) return false;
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
    if (!soAscii(Conteudo) && !rtl::IsValidUtf8(Conteudo)) {
        convertido = rtl::ToUtf8(Conteudo, rtl::TEncoding::Windows1252);
        texto = &convertido;
    }
    std::string linhas;
    if (FormaXML(*texto)) {
        linhas = LinhasDoXML(*texto);
        texto = &linhas;
    }
    auto textos = std::make_shared<TTextosOFX>();
    auto guardar = [&textos](std::string_view v) { return textos->Guardar(v); };

    TLeitura r{std::string_view(*texto)};
    bool inicio = false;
    int banco = 0;
    std::string conta, tipoConta;
    bool contaLida = false;
    rtl::Currency saldoFinal, soma;
    std::vector<TOFXItem> itens;
    itens.reserve(texto->size() / 128 + 1);
    TLeitura::TLinha l;
    for (bool primeira = true; r.ler(l); primeira = false) {
        if (!primeira) ++r.atual;
        unsigned tags = l.tags;
        if (!inicio) {
            inicio = tags & tOFX;
            if (!inicio) continue;
        }
        if (tags & tBANKID) {
            banco = inteiro(l.valor);
        } else if (tags & tACCTID) {
            // One account a file: the statements of two would mix their
            // lines and balances.
            if (contaLida && conta != l.valor)
                throw EOFXInvalido(rtl::Format("O arquivo traz extratos de mais de uma conta (%s e %s). Importe o "
                                               "extrato de uma conta por vez.",
                                               {conta, std::string(l.valor)}));
            contaLida = true;
            conta = std::string(l.valor);
        } else if (tags & tACCTTYPE) {
            tipoConta = std::string(l.valor);
        } else if (tags & tLEDGERBAL) {
            saldoFinal = rtl::Currency();
            while (!(tags & tFIMLEDGERBAL)) {
                l = r.proxima("LEDGERBAL");
                tags = l.tags;
                if (tags & tBALAMT) saldoFinal = r.valor(l);
            }
        } else if (tags & tSTMTTRN) {
            TOFXItem& item = itens.emplace_back();
            while (!(tags & tFIMSTMTTRN)) {
                l = r.proxima("STMTTRN");
                tags = l.tags;
                if (tags & tTRNTYPE) item.Tipo = guardar(l.valor);
                else if (tags & tDTPOSTED) item.Data = r.data(l);
                else if (tags & tFITID) item.Identificador = guardar(l.valor);
                else if (tags & tCHECKNUM) item.Documento = guardar(l.valor);
                else if (tags & tMEMO) item.Historico = guardar(l.valor);
                else if (tags & tTRNAMT) {
                    item.Valor = r.valor(l);
                    soma -= item.Valor;
                }
            }
        }
    }
    // A statement cut short (no closing of its OFX element) is no statement
    // with fewer lines: it is refused.
    if (inicio && texto->rfind("</OFX>") == std::string::npos && texto->rfind("</ofx>") == std::string::npos)
        throw EOFXInvalido("Extrato OFX incompleto: o arquivo termina antes do fim do extrato (</OFX>)");
    // Only a statement read to its end replaces what the reader held.
    FItens = std::move(itens);
    FTextos = std::move(textos);
    Banco = banco;
    Conta = std::move(conta);
    TipoConta = std::move(tipoConta);
    SaldoFinal = saldoFinal;
    SaldoInicial = saldoFinal + soma;
    return inicio;
}

}  // namespace quarv
