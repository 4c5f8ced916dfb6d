/*
 * Keeps TEF messages as text lines of the form "003-000 = value" and converts between those lines
 * and typed properties. TREZoTEFArquivo holds the lines sorted without regard to case; writes out
 * of order wait in a queue that the next read merges in. A request writes each property through to
 * its line as it is set. A reply goes the other way: its content is filled first, from a file, a
 * copy or single writes, and ConteudoToProperty then derives the properties. Field 899 carries the
 * system's own values inside the same content, so they travel with it. The pending lists add up
 * amounts over several replies.
 */
#include "payments/tef/TEFComum.h"

#include <algorithm>
#include <cstdio>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

namespace {

constexpr std::string_view Separador = " = ";

// Changes ASCII letters only, whatever the locale, so the bytes of a UTF-8 character are never
// altered.
char Minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The order of the lines: their text without regard to (ASCII) case.
int Comparar(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char x = Minuscula(a[i]), y = Minuscula(b[i]);
        // Compared as unsigned bytes, so accented characters sort after ASCII on every platform,
        // whether or not char is signed.
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Sorting and the binary search in AchaLinha must use this same order, otherwise existing lines
// would not be found.
bool Menor(const std::string& a, std::string_view b) { return Comparar(a, b) < 0; }

bool ComecaCom(std::string_view s, std::string_view prefixo) {
    return s.size() >= prefixo.size() && Comparar(s.substr(0, prefixo.size()), prefixo) == 0;
}

// Pads to three digits at least and never cuts: 7 gives "007", 1002 gives "1002" and -5 gives
// "-005".
void Digitos3(std::string& r, int v) {
    if (v < 0) r += '-';
    // Negated as unsigned, because the lowest int has no positive counterpart.
    unsigned n = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    char d[12];
    int i = 0;
    do {
        d[i++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (i < 3) d[i++] = '0';
    while (i > 0) r += d[--i];
}

// Nine digits always fit an int, so the quick path needs no overflow check. Signs, blanks and
// longer texts take the general conversion, and what that refuses counts as 0.
int Inteiro(std::string_view s) {
    // Plain digits, the usual case, without the general conversion.
    if (!s.empty() && s.size() <= 9) {
        int v = 0;
        bool digitos = true;
        for (char c : s) {
            if (c < '0' || c > '9') {
                digitos = false;
                break;
            }
            v = v * 10 + (c - '0');
        }
        if (digitos) return v;
    }
    int v = 0;
    return rtl::TryStrToInt(s, v) ? v : 0;
}

// The key of a line: its text before the separator (the whole line without one).
std::string_view ChaveDaLinha(std::string_view linha) {
    // Accepts a line whose closing blank was cut off, such as "009-000 =", by the same rule as
    // SetLinha, so that merging and parsing see the same key.
    size_t p = linha.find(Separador);
    if (p == std::string_view::npos && linha.size() >= 2 && linha.substr(linha.size() - 2) == " =")
        p = linha.size() - 2;
    return p == std::string_view::npos ? linha : linha.substr(0, p);
}

}  // namespace

// The padding makes the text order of the keys follow the numbers up to 999. A longer code sorts
// by its text: "1002-000" comes after the lines of 100 and before those of 101.
std::string ChaveTEF(int identificacao, int sequencia) {
    std::string r;
    r.reserve(8);
    Digitos3(r, identificacao);
    r += '-';
    Digitos3(r, sequencia);
    return r;
}

// ---- TREZoTEFLinha -------------------------------------------------------

void TREZoTEFLinha::SetLinha(std::string_view linha) {
    // Reading the same field repeatedly costs no new parsing. An empty line is not short-cut, so
    // it always resets the parsed values.
    if (!linha_.empty() && linha == linha_) return;
    linha_.assign(linha);
    identificacao_ = 0;
    sequencia_ = 0;
    // The separator may be the line's last characters without their blank.
    size_t p = linha_.find(Separador);
    if (p == std::string::npos && linha_.size() >= 2 && linha_.compare(linha_.size() - 2, 2, " =") == 0)
        p = linha_.size() - 2;
    separador_ = p;
    if (p == std::string::npos) {
        // A line without separator has no value and keeps code 0 and sequence 0, but its text
        // remains available through Linha.
        informacao_.SetAsString({});
        return;
    }
    // In the short form ending in " =" the value would begin beyond the end of the text, so the
    // test yields an empty value instead of an invalid substr.
    informacao_.AssignString(p + 3 <= linha_.size() ? std::string_view(linha_).substr(p + 3) : std::string_view());
    const std::string_view chave(linha_.data(), p);
    const size_t hifen = chave.find('-');
    // At least the first three characters are taken as the code. "029-001" gives position 4, so
    // code "029" and sequence "001"; "1002-000" gives 5, so "1002" and "000".
    const size_t pos = std::max<size_t>(hifen == std::string_view::npos ? 0 : hifen + 1, 4);   // 1-based
    identificacao_ = Inteiro(chave.substr(0, std::min(chave.size(), pos - 1)));
    sequencia_ = static_cast<int16_t>(pos <= chave.size() ? Inteiro(chave.substr(pos, 3)) : 0);
}

std::string TREZoTEFLinha::Linha() const {
    if (!linha_.empty()) return linha_;
    // Without a stored text the line is composed from its parts. Code 0 without text counts as no
    // line and gives an empty string.
    if (identificacao_ != 0) return ChaveTEF(identificacao_, sequencia_) + std::string(Separador) + informacao_.AsString();
    return {};
}

std::string TREZoTEFLinha::Chave() const {
    // The key is returned as written in the line, not rebuilt from the numbers, so callers can
    // judge its original form and length.
    if (!linha_.empty() && separador_ != std::string::npos) return linha_.substr(0, separador_);
    return ChaveTEF(identificacao_, sequencia_);
}

// ---- TREZoTEFArquivo -----------------------------------------------------

void TREZoTEFArquivo::SetConteudo(std::vector<std::string> linhas) {
    // Queued writes belong to the content being replaced. Left in place, they would be merged into
    // the new lines at the next read.
    fora_.clear();
    const auto menor = [](const std::string& a, const std::string& b) { return Menor(a, b); };
    // The managers write their files in order already.
    if (!std::is_sorted(linhas.begin(), linhas.end(), menor)) std::stable_sort(linhas.begin(), linhas.end(), menor);
    // After sorting, equal lines are neighbours and one of each stays. Lines of the same key with
    // different values are all kept, and a lookup finds the first in order.
    linhas.erase(std::unique(linhas.begin(), linhas.end(),
                             [](const std::string& a, const std::string& b) { return Comparar(a, b) == 0; }),
                 linhas.end());
    linhas_ = std::move(linhas);
}

std::string TREZoTEFArquivo::Texto() const {
    // The queued writes must be in the lines before the size is computed and the text is built.
    Ordenar();
    size_t n = 0;
    for (const std::string& l : linhas_) n += l.size() + 2;
    std::string r;
    r.reserve(n);
    for (const std::string& l : linhas_) {
        r += l;
        r += "\r\n";
    }
    return r;
}

void TREZoTEFArquivo::SetTexto(std::string_view texto) {
    std::vector<std::string> linhas;
    size_t i = 0;
    while (i < texto.size()) {
        // CR LF, CR and LF each end a line, and empty lines are skipped. When a break stands at i
        // nothing is added, but at least one character is consumed, so the loop always advances.
        size_t fim = texto.find_first_of("\r\n", i);
        if (fim == std::string_view::npos) fim = texto.size();
        if (fim > i) linhas.emplace_back(texto.substr(i, fim - i));
        i = fim;
        if (i < texto.size() && texto[i] == '\r') ++i;
        if (i < texto.size() && texto[i] == '\n') ++i;
    }
    SetConteudo(std::move(linhas));
}

int TREZoTEFArquivo::AchaLinha(std::string_view chave) const {
    Ordenar();
    std::string prefixo;
    prefixo.reserve(chave.size() + 3);
    // The separator belongs to the searched text, so a key cannot match a longer key that starts
    // with it. As "key = " sorts before any longer line starting with it, lower_bound lands on the
    // first such line. A line of another key there, or the end, means -1.
    prefixo.append(chave).append(Separador);
    const auto it = std::lower_bound(linhas_.begin(), linhas_.end(), std::string_view(prefixo), Menor);
    if (it == linhas_.end() || !ComecaCom(*it, prefixo)) return -1;
    return static_cast<int>(it - linhas_.begin());
}

int TREZoTEFArquivo::AchaLinha(int identificacao, int sequencia) const {
    return AchaLinha(ChaveTEF(identificacao, sequencia));
}

void TREZoTEFArquivo::GravaInformacao(std::string_view chave, std::string_view informacao) {
    // Lines come mostly in ascending order of their keys: a key beyond the
    // last one is added at once; any other write waits for the next read.
    if (fora_.empty() && (linhas_.empty() || Comparar(ChaveDaLinha(linhas_.back()), chave) < 0)) {
        // An empty value means that the field is to be removed, and a key beyond the last line has
        // nothing to remove.
        if (informacao.empty()) return;
        std::string linha;
        linha.reserve(chave.size() + 3 + informacao.size());
        linha.append(chave).append(Separador).append(informacao);
        linhas_.push_back(std::move(linha));
        return;
    }
    // Queueing lets many scattered writes share one sort and one merge. Once something is queued,
    // later writes follow it even if their key is the highest, which keeps the order of arrival.
    Escrita e;
    // A removal carries only the key as its text, which is why Ordenar reads the key of the two
    // kinds differently.
    e.apagar = informacao.empty();
    e.texto.reserve(chave.size() + 3 + informacao.size());
    e.texto.append(chave);
    if (!e.apagar) e.texto.append(Separador).append(informacao);
    fora_.push_back(std::move(e));
}

// Called by the readers, even the const ones, so reading after a write may rebuild linhas_.
// References or indexes into the lines must not be kept across a write.
void TREZoTEFArquivo::Ordenar() const {
    if (fora_.empty()) return;
    // The last write of each key counts; the keys in the order of the lines.
    auto chave = [](const Escrita& e) { return e.apagar ? std::string_view(e.texto) : ChaveDaLinha(e.texto); };
    // The sort has to be stable: writes of equal keys stay in order of arrival, so the last of a
    // group is the latest.
    std::stable_sort(fora_.begin(), fora_.end(),
                     [&](const Escrita& a, const Escrita& b) { return Comparar(chave(a), chave(b)) < 0; });
    std::vector<const Escrita*> finais;
    finais.reserve(fora_.size());
    for (size_t i = 0; i < fora_.size(); ++i)
        if (i + 1 == fora_.size() || Comparar(chave(fora_[i]), chave(fora_[i + 1])) != 0) finais.push_back(&fora_[i]);

    // Each write takes the place of the first line of its key.
    std::vector<std::string> r;
    r.reserve(linhas_.size() + finais.size());
    size_t j = 0;
    // The text is moved out of the queue entry, so an entry may be emitted once only. The loops
    // advance j with each call, and the queue is cleared at the end.
    auto emitir = [&](const Escrita& e) {
        if (!e.apagar) r.push_back(std::move(const_cast<Escrita&>(e).texto));
    };
    for (std::string& linha : linhas_) {
        const std::string_view k = ChaveDaLinha(linha);
        while (j < finais.size() && Comparar(chave(*finais[j]), k) < 0) emitir(*finais[j++]);
        if (j < finais.size() && Comparar(chave(*finais[j]), k) == 0) {
            emitir(*finais[j++]);
            // The old line is left out here, whether its write brought a new text or a removal.
            continue;
        }
        r.push_back(std::move(linha));
    }
    while (j < finais.size()) emitir(*finais[j++]);
    linhas_ = std::move(r);
    fora_.clear();
}

void TREZoTEFArquivo::GravaInformacao(std::string_view chave, const rtl::TREZoInformacao& informacao) {
    // The explicit string_view selects the text overload; the field value has no other form in the
    // content.
    GravaInformacao(chave, std::string_view(informacao.AsString()));
}

void TREZoTEFArquivo::GravaInformacao(int identificacao, int sequencia, std::string_view informacao) {
    // The key is a temporary that lives until the call ends. The text overload copies it into the
    // line or the queue, so no view of it remains.
    GravaInformacao(std::string_view(ChaveTEF(identificacao, sequencia)), informacao);
}

void TREZoTEFArquivo::GravaInformacao(int identificacao, int sequencia, const rtl::TREZoInformacao& informacao) {
    GravaInformacao(std::string_view(ChaveTEF(identificacao, sequencia)), std::string_view(informacao.AsString()));
}

// The result refers to the single linha_ of this object, and the next read overwrites it. A caller
// that needs two fields at once must copy the first. AchaLinha has merged the queued writes, so
// its index fits linhas_.
const TREZoTEFLinha& TREZoTEFArquivo::LeLinha(std::string_view chave) {
    const int i = AchaLinha(chave);
    if (i >= 0) {
        linha_.SetLinha(linhas_[static_cast<size_t>(i)]);
    } else {
        // A missing field reads as one space.
        std::string l(chave);
        l += " =  ";
        linha_.SetLinha(l);
    }
    return linha_;
}

const TREZoTEFLinha& TREZoTEFArquivo::LeLinha(int identificacao, int sequencia) {
    return LeLinha(std::string_view(ChaveTEF(identificacao, sequencia)));
}

const rtl::TREZoInformacao& TREZoTEFArquivo::LeInformacao(std::string_view chave) { return LeLinha(chave).Informacao(); }

const rtl::TREZoInformacao& TREZoTEFArquivo::LeInformacao(int identificacao, int sequencia) {
    return LeLinha(identificacao, sequencia).Informacao();
}

const TREZoTEFLinha& TREZoTEFArquivo::GetLinha(int index) {
    // at() raises on an index out of range. A negative one becomes a huge unsigned number and
    // raises too.
    linha_.SetLinha(Conteudo().at(static_cast<size_t>(index)));
    return linha_;
}

void TREZoTEFArquivo::GravarArquivo(const std::string& NomeArquivo, bool DoFlushToDisk) const {
    // An empty content never wipes a file that already exists; where there is none, an empty file
    // is created.
    if (Conteudo().empty() && rtl::FileExists(NomeArquivo)) return;
    // In memory the lines are UTF-8 and in the file Windows-1252. LeArquivo converts in the
    // opposite direction.
    rtl::WriteFileBytes(NomeArquivo, rtl::FromUtf8(Texto(), rtl::TEncoding::Windows1252), DoFlushToDisk);
}

void TREZoTEFArquivo::GravarBackup(const std::string& NomeArquivo) const {
    // As in GravarArquivo, an empty content leaves an existing backup as it is.
    if (Conteudo().empty() && rtl::FileExists(NomeArquivo)) return;
    std::string texto;
    for (const std::string& l : rtl::SplitString(Texto(), "\r\n")) {
        if (l.empty()) continue;
        const size_t igual = l.find(" = ");
        const std::string valor = igual == std::string::npos ? l : l.substr(igual + 3);
        // A value made only of digits is written exactly as it stands. Other values pass through
        // MascararNumerosCartao, while the key and separator are kept apart so that the line can
        // still be parsed.
        const bool soDigitos = !valor.empty() && valor.find_first_not_of("0123456789") == std::string::npos;
        texto += (soDigitos || igual == std::string::npos ? l : l.substr(0, igual + 3) + MascararNumerosCartao(valor)) + "\r\n";
    }
    // The flush is fixed here, unlike in GravarArquivo, because a backup has to outlast a sudden
    // stop of the machine.
    rtl::WriteFileBytes(NomeArquivo, rtl::FromUtf8(texto, rtl::TEncoding::Windows1252), true);
}

void TREZoTEFArquivo::LeArquivo(const std::string& NomeArquivo) {
    // The old content goes first, so after a failed search the object is empty and does not still
    // show the previous file.
    Clear();
    const std::string arquivo = AcharArquivoTEF(NomeArquivo);
    if (arquivo.empty()) throw EREZoTEFArquivo("Arquivo: " + NomeArquivo + " não encontrado");
    SetTexto(rtl::ToUtf8(rtl::ReadFileBytes(arquivo), rtl::TEncoding::Windows1252));
}

std::string AcharArquivoTEF(const std::string& mascara) {
    // A name without wildcards is returned unchanged if the file exists. With "*" or "?" the first
    // match is taken, and an empty string means that nothing was found.
    if (mascara.find_first_of("*?") == std::string::npos) return rtl::FileExists(mascara) ? mascara : std::string();
    rtl::TFindOptions opcoes;
    // The caller opens the result directly, so it must include the folder.
    opcoes.FullPaths = true;
    const std::vector<std::string> achados =
        rtl::FindFiles(rtl::ExtractFilePath(mascara), rtl::ExtractFileName(mascara), opcoes);
    return achados.empty() ? std::string() : achados.front();
}

// ---- TREZoTEFParametros --------------------------------------------------

namespace {

// The line whose name is the number, or the end.
std::vector<std::string>::const_iterator LinhaDoNumero(const std::vector<std::string>& linhas, uint16_t numero) {
    // The largest number gives "65535=", six characters and the closing zero. The equals sign in
    // the prefix keeps 1 from matching the line "12=...".
    char nome[8];
    const int n = std::snprintf(nome, sizeof nome, "%u=", static_cast<unsigned>(numero));
    const std::string_view prefixo(nome, static_cast<size_t>(n));
    for (auto it = linhas.begin(); it != linhas.end(); ++it)
        if (std::string_view(*it).starts_with(prefixo)) return it;
    return linhas.end();
}

}  // namespace

std::string TREZoTEFParametros::ValueInfo(uint16_t AInfo) const {
    const auto it = LinhaDoNumero(linhas_, AInfo);
    // Cuts at the first equals sign, so the value may contain others. A missing number and an
    // empty value look the same to the caller.
    return it == linhas_.end() ? std::string() : it->substr(it->find('=') + 1);
}

void TREZoTEFParametros::SetValueInfo(uint16_t AInfo, const std::string& valor) {
    const auto it = LinhaDoNumero(linhas_, AInfo);
    const std::string linha = std::to_string(AInfo) + "=" + valor;
    if (it == linhas_.end()) {
        // An empty value is never stored: it adds no line here and removes an existing one below.
        if (!valor.empty()) linhas_.push_back(linha);
    } else if (valor.empty()) {
        linhas_.erase(it);
    } else {
        linhas_[static_cast<size_t>(it - linhas_.begin())] = linha;
    }
}

std::string TextoOculto(std::string_view valor) {
    // Only the length is shown, which tells in a log that a value was present without giving it
    // away.
    return "(" + std::to_string(valor.size()) + " caracteres ocultos)";
}

std::string TextoParaLog(const TREZoTEFArquivo& arquivo) {
    std::string r;
    for (const std::string& l : arquivo.Conteudo()) {
        const size_t igual = l.find(" = ");
        // The values of fields 740 and 747 are replaced by their length: "740-000 = 12345" is
        // logged as "740-000 = (5 caracteres ocultos)".
        const bool cartao = l.starts_with("740-") || l.starts_with("747-");
        r += (cartao && igual != std::string::npos ? l.substr(0, igual + 3) + TextoOculto(l.substr(igual + 3)) : l) +
             "\r\n";
    }
    return r;
}

std::string TraduzirControles(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    // Taken as unsigned, since with a signed char the bytes of accented characters would be
    // negative and fall under the test for codes below 32. A byte of value 2 becomes "[2]".
    for (unsigned char c : s) {
        if (c == '\r') r += "[CR]";
        else if (c == '\n') r += "[LF]";
        else if (c == '\t') r += "[TAB]";
        else if (c < 32) r += "[" + std::to_string(c) + "]";
        else r += static_cast<char>(c);
    }
    return r;
}

// ---- TREZoTEFDReq --------------------------------------------------------

void TREZoTEFDReq::Clear() {
    // The members are reset directly and not through their setters, because most setters would
    // write lines back into the content just emptied.
    conteudo_.Clear();
    header_.clear();
    documentoVinculado_.clear();
    cmc7_.clear();
    tipoPessoa_ = "F";
    documentoPessoa_.clear();
    rede_.clear();
    nsu_.clear();
    codigoAutorizacao_.clear();
    finalizacao_.clear();
    banco_.clear();
    agencia_.clear();
    agenciaDC_.clear();
    conta_.clear();
    contaDC_.clear();
    cheque_.clear();
    chequeDC_.clear();
    id_ = 0;
    moeda_ = 0;
    valorTotal_ = 0;
    dataCheque_ = 0;
    dataHoraComprovante_ = 0;
}

void TREZoTEFDReq::GravaInformacao(int identificacao, int sequencia, const std::string& informacao) {
    // Writes the line alone. The property kept for the same field, if there is one, does not
    // change.
    conteudo_.GravaInformacao(identificacao, sequencia, std::string_view(informacao));
}

// Keeps a property and its line in step. Setting an empty text removes the line, so the field is
// absent from the request and not sent empty.
void TREZoTEFDReq::Texto(int campo, std::string& guardado, const std::string& v) {
    guardado = v;
    conteudo_.GravaInformacao(campo, 0, std::string_view(v));
}

void TREZoTEFDReq::SetHeader(const std::string& v) { Texto(0, header_, v); }

// informacao_ is a shared converter that turns typed values into the text form of the fields. Its
// content is valid only until the next setter uses it.
void TREZoTEFDReq::SetID(int v) {
    id_ = v;
    informacao_.SetAsInteger(v);
    conteudo_.GravaInformacao(1, 0, informacao_);
}

// Stored and written without separators: "12/34" becomes "1234", which the getter then returns as
// well.
void TREZoTEFDReq::SetDocumentoVinculado(const std::string& v) { Texto(2, documentoVinculado_, rtl::SomenteNumeros(v)); }

void TREZoTEFDReq::SetValorTotal(double v) {
    valorTotal_ = v;
    informacao_.SetAsFloat(v);
    conteudo_.GravaInformacao(3, 0, informacao_);
}

void TREZoTEFDReq::SetMoeda(int v) {
    moeda_ = v;
    // Written even when it is 0, as the text "0" is not empty.
    conteudo_.GravaInformacao(4, 0, std::string_view(std::to_string(v)));
}

void TREZoTEFDReq::SetDataCheque(rtl::TDateTime v) {
    dataCheque_ = v;
    informacao_.SetAsDate(v);
    conteudo_.GravaInformacao(8, 0, informacao_);
}

void TREZoTEFDReq::SetNSU(const std::string& v) { Texto(12, nsu_, rtl::Trim(v)); }

void TREZoTEFDReq::SetCodigoAutorizacaoTransacao(const std::string& v) { Texto(13, codigoAutorizacao_, rtl::Trim(v)); }

void TREZoTEFDReq::SetDataHoraTransacaoComprovante(rtl::TDateTime v) {
    dataHoraComprovante_ = v;
    // The moment is split over two fields, date in 22 and time in 23. The date must be written
    // before the converter is reused for the time.
    informacao_.SetAsDate(rtl::DateOf(v));
    conteudo_.GravaInformacao(22, 0, informacao_);
    informacao_.SetAsTime(rtl::TimeOf(v));
    conteudo_.GravaInformacao(23, 0, informacao_);
}

// ---- Replies -------------------------------------------------------------

std::string TextoImagem(const std::vector<std::string>& linhas) {
    std::string r;
    for (const std::string& l : linhas) {
        r += l;
        r += "\r\n";
    }
    return r;
}

std::vector<std::string> LinhasDoTexto(const std::string& texto) {
    std::vector<std::string> r;
    for (std::string l : rtl::SplitString(texto, "\n")) {
        // Accepts LF and CR LF. Together with the loop below it undoes TextoImagem: its closing
        // break would otherwise come back as an extra empty line. Empty lines inside the text
        // stay.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        r.push_back(std::move(l));
    }
    while (!r.empty() && r.back().empty()) r.pop_back();
    return r;
}

std::string SemAspas(std::string_view linha) {
    // Each side loses one quote at most, independently of the other. The second test for an empty
    // text covers a line consisting of a single quote.
    if (!linha.empty() && linha.front() == '"') linha.remove_prefix(1);
    if (!linha.empty() && linha.back() == '"') linha.remove_suffix(1);
    return std::string(linha);
}

void TREZoTEFResp::Clear() {
    // These two values outlive the reset and are put back after it. The assignment below replaces
    // only the members of this base class, content included, so derived classes reset their own.
    const bool voucher = Voucher;
    const std::string endToEnd = EndToEndID;
    *this = TREZoTEFResp();
    Voucher = voucher;
    EndToEndID = endToEnd;
}

void TREZoTEFResp::Assign(const TREZoTEFResp& Source) {
    // Copying comes first, as the conversion reads the properties from the copied content.
    CopiarDe(Source);
    ConteudoToProperty();
}

void TREZoTEFResp::LeArquivo(const std::string& NomeArquivo) {
    // The conversion sets only what the file contains, so without this a field missing there would
    // keep the value of the previous reply.
    Clear();
    conteudo_.LeArquivo(NomeArquivo);
    ConteudoToProperty();
}

void TREZoTEFResp::SetArqBackup(const std::string& v) { arqBackup_ = rtl::Trim(v); }

void TREZoTEFResp::SetCNFEnviado(bool v) {
    cnfEnviado_ = v;
    // The flag is also a line of the content, so it is saved with the reply and restored by
    // ProcessarTipoInterno. False is written as "N", not removed.
    conteudo_.GravaInformacao(899, 1, std::string_view(v ? "S" : "N"));
}

void TREZoTEFResp::ProcessarTipoInterno(const TREZoTEFLinha& ALinha) {
    // Lines of other codes are ignored, which lets the conversions send here whatever they do not
    // know.
    if (ALinha.Identificacao() != 899) return;
    const rtl::TREZoInformacao& v = ALinha.Informacao();
    switch (ALinha.Sequencia()) {
    case 1: cnfEnviado_ = rtl::UpperCase(v.AsString()) == "S"; break;
    case 100: Header = v.AsString(); break;
    case 101: ID = v.AsInteger(); break;
    case 102: DocumentoVinculado = v.AsString(); break;
    // Added and not assigned, since withdrawal and discount lines of the same reply change the
    // total as well, in whatever order they come.
    case 103: ValorTotal += v.AsFloat(); break;
    case 104: Rede = v.AsString(); break;
    case 105: Confirmar = v.AsString() == "True"; break;
    case 500: IdPagamento = v.AsInteger(); break;
    case 501: IdRespostaFiscal = v.AsInteger(); break;
    case 502: SerialPOS = v.AsString(); break;
    case 503: Estabelecimento = v.AsString(); break;
    default: break;
    }
}

void TREZoTEFDResp::SetIndiceFPG_ECF(const std::string& v) {
    indiceFPG_ECF_ = v;
    conteudo_.GravaInformacao(899, 2, std::string_view(v));
}

void TREZoTEFDResp::SetOrdemPagamento(int v) {
    ordemPagamento_ = v;
    // 0 means no order yet and removes the line. SaldoRestante counts only replies in that state.
    conteudo_.GravaInformacao(899, 3, std::string_view(v == 0 ? std::string() : std::to_string(v)));
}

void TREZoTEFDResp::Clear() {
    // The kind of provider describes the reply object and not a single transaction, so it survives
    // the reset.
    const TREZoTEFDTipo tipo = TipoGP;
    TREZoTEFResp::Clear();
    indiceFPG_ECF_.clear();
    ordemPagamento_ = 0;
    TipoGP = tipo;
}

void TREZoTEFDResp::Assign(const TREZoTEFResp& Source) {
    CopiarDe(Source);
    // A source of another kind supplies only the common part. The conversion runs last, so fields
    // 899-002 and 899-003 in the copied content prevail over the members.
    if (const auto* d = dynamic_cast<const TREZoTEFDResp*>(&Source)) {
        TipoGP = d->TipoGP;
        indiceFPG_ECF_ = d->indiceFPG_ECF_;
        ordemPagamento_ = d->ordemPagamento_;
    }
    ConteudoToProperty();
}

void TREZoTEFDResp::ProcessarTipoInterno(const TREZoTEFLinha& ALinha) {
    // These two sequences exist only at this level. Everything else goes to the base class, which
    // would pass over them.
    if (ALinha.Identificacao() == 899 && ALinha.Sequencia() == 2) indiceFPG_ECF_ = ALinha.Informacao().AsString();
    else if (ALinha.Identificacao() == 899 && ALinha.Sequencia() == 3) ordemPagamento_ = ALinha.Informacao().AsInteger();
    else TREZoTEFResp::ProcessarTipoInterno(ALinha);
}

bool TREZoTEFDRespTXT::TransacaoAprovada() const {
    const std::string status = rtl::Trim(StatusTransacao);
    // Blank or unreadable text becomes -1 and so is not approved. "0" and "00" both are, and "P1"
    // in either case too.
    return rtl::StrToIntDef(status, -1) == 0 || rtl::UpperCase(status) == "P1";
}

void TREZoTEFDRespTXT::ConteudoToProperty() {
    // Date and time are added to this value from two separate fields, so it has to start at zero.
    DataHoraTransacaoComprovante = 0;
    ImagemComprovante1aVia.clear();
    ImagemComprovante2aVia.clear();
    bool temParcelas = false;
    // The receipt lines 029-001 to 029-999, gathered on the way.
    std::vector<std::string> comprovante;
    // Tells a line that is missing from one that is present but empty, which the text alone cannot
    // show.
    std::vector<bool> presente;
    TREZoTEFLinha linha;
    for (const std::string& texto : conteudo_.Conteudo()) {
        linha.SetLinha(texto);
        const rtl::TREZoInformacao& v = linha.Informacao();
        const std::string& s = v.AsString();
        switch (linha.Identificacao()) {
        case 0: Header = s; break;
        case 1: ID = v.AsInteger(); break;
        case 2: DocumentoVinculado = s; break;
        case 3: ValorTotal = v.AsFloat(); break;
        case 4: Moeda = v.AsInteger(); break;
        case 5: CMC7 = s; break;
        case 6: TipoPessoa = s.empty() ? ' ' : s[0]; break;
        case 7: DocumentoPessoa = s; break;
        case 8: DataCheque = v.AsDate(); break;
        case 9: StatusTransacao = s; break;
        case 10:
            switch (linha.Sequencia()) {
            case 0: Rede = s; break;
            case 1: NFCeSAT.CNPJCredenciadora = s; break;
            case 2: NFCeSAT.Bandeira = s; break;
            case 3: CodigoBandeiraPadrao = s; break;
            case 4: BIN = s; break;
            case 5: NFCeSAT.UltimosQuatroDigitos = s; break;
            default: break;
            }
            break;
        case 11: TipoTransacao = v.AsInteger(); break;
        case 12: NSU = s; break;
        case 13: CodigoAutorizacaoTransacao = s; break;
        case 14: NumeroLoteTransacao = v.AsInt64(); break;
        case 15: DataHoraTransacaoHost = v.AsTimeStamp(); break;
        case 16: DataHoraTransacaoLocal = v.AsTimeStamp(); break;
        case 17:
            TipoParcelamento = v.AsInteger();
            ParceladoPor = TipoParcelamento == 0 ? parcLoja : TipoParcelamento == 1 ? parcADM : parcNenhum;
            break;
        case 18: QtdParcelas = LimiteParcelas(v.AsInteger()); break;
        case 19: temParcelas = true; break;
        case 29:
            // "029--68" has a key of seven characters and no line number.
            if (linha.Chave().size() == 7 && linha.Sequencia() >= 0) {
                const auto n = static_cast<size_t>(linha.Sequencia());
                if (n >= comprovante.size()) {
                    comprovante.resize(n + 1);
                    presente.resize(n + 1);
                }
                // Of several lines with the same number the first one counts, as in a lookup by
                // key.
                if (!presente[n]) comprovante[n] = s;
                presente[n] = true;
            }
            break;
        // Both are read by sequence when the instalments are built below.
        case 20:
        case 21: break;
        // A TDateTime holds days as the whole part and the time as the fraction, so adding both
        // fields gives the moment, in either order.
        case 22: DataHoraTransacaoComprovante += v.AsDate(); break;
        case 23: DataHoraTransacaoComprovante += v.AsTime(); break;
        case 24: DataPreDatado = v.AsDate(); break;
        case 25: NSUTransacaoCancelada = s; break;
        case 26: DataHoraTransacaoCancelada = v.AsTimeStamp(); break;
        case 27: Finalizacao = s; break;
        // The announced number is passed through LimiteDoArquivo with the number of lines at hand,
        // because the reservation and the loop below run up to it.
        case 28: QtdLinhasComprovante = LimiteDoArquivo(v.AsInteger(), conteudo_.Count()); break;
        case 30: TextoEspecialOperador = s; break;
        case 31: TextoEspecialCliente = s; break;
        case 32: Autenticacao = s; break;
        case 33: Banco = s; break;
        case 34: Agencia = s; break;
        case 35: AgenciaDC = s; break;
        case 36: Conta = s; break;
        case 37: ContaDC = s; break;
        case 38: Cheque = s; break;
        case 39: ChequeDC = s; break;
        case 40: NomeAdministradora = s; break;
        case 131: Instituicao = s; break;
        case 132: CodigoBandeiraPadrao = s; break;
        case 136: BIN = s; break;
        case 300:
            if (linha.Sequencia() == 1) NFCeSAT.DataExpiracao = s;
            else if (linha.Sequencia() == 2) NFCeSAT.DonoCartao = s;
            else ProcessarTipoInterno(linha);
            break;
        case 565:
            if (linha.Sequencia() == 10) {
                // Characters 3 and 4 give the length of what follows: "0105ABCDE" gives 5 and so
                // "ABCDE". An unreadable length counts as 2.
                const int tamanho = rtl::StrToIntDef(rtl::Copy(s, 3, 2), 2);
                DocumentoPessoa = rtl::Copy(s, 5, tamanho);
            } else {
                ProcessarTipoInterno(linha);
            }
            break;
        case 600: NFCeSAT.CNPJCredenciadora = s; break;
        case 601: NFCeSAT.Bandeira = s; break;
        case 602: NFCeSAT.Autorizacao = s; break;
        case 603: NFCeSAT.CodCredenciadora = s; break;
        case 715:
            if (linha.Sequencia() == 17) {
                NFCeSAT.DonoCartao = s;
            } else if (linha.Sequencia() == 18) {
                const std::string cartao = rtl::Trim(s);
                // Both parts are cut by fixed positions after trimming: "ABCDEF-1234" gives "1234"
                // from position 8 and "ABCDEF" from position 1.
                NFCeSAT.UltimosQuatroDigitos = rtl::Copy(cartao, 8, 4);
                BIN = rtl::Copy(cartao, 1, 6);
            } else {
                ProcessarTipoInterno(linha);
            }
            break;
        case 999: Trailer = s; break;
        default: ProcessarTipoInterno(linha); break;
        }
    }

    if (QtdLinhasComprovante > 0) {
        // A missing line reads as one space, as any missing field.
        auto existe = [&](int i) {
            // The gathered lines have keys of seven characters and so end at 999. From 1000 on the
            // content itself is asked.
            if (i < 1000) return static_cast<size_t>(i) < presente.size() && presente[static_cast<size_t>(i)];
            return conteudo_.Existe(29, i);
        };
        auto valor = [&](int i) -> std::string {
            if (i >= 1000) return conteudo_.LeInformacao(29, i).AsString();
            return existe(i) ? comprovante[static_cast<size_t>(i)] : std::string(" ");
        };
        ImagemComprovante1aVia.reserve(static_cast<size_t>(QtdLinhasComprovante));
        for (int i = 1; i <= QtdLinhasComprovante; ++i) ImagemComprovante1aVia.push_back(SemAspas(valor(i)));
        for (int i = QtdLinhasComprovante + 1; existe(i); ++i)
            ImagemComprovante2aVia.push_back(SemAspas(rtl::Trim(valor(i))));
        // Without further lines both copies are the same text.
        if (ImagemComprovante2aVia.empty()) ImagemComprovante2aVia = ImagemComprovante1aVia;
    }
    Confirmar = QtdLinhasComprovante > 0;
    // Stricter than TransacaoAprovada: only the exact text "0" counts.
    Sucesso = StatusTransacao == "0";

    Parcelas.clear();
    // The list stays empty unless a line of field 19 was seen, even if a number of instalments was
    // given. Instalment n takes 19, 20 and 21 with sequence n.
    if (temParcelas)
        for (int n = 1; n <= QtdParcelas; ++n) {
            TREZoTEFRespParcela p;
            p.Vencimento = conteudo_.LeInformacao(19, n).AsDate();
            p.Valor = conteudo_.LeInformacao(20, n).AsFloat();
            p.NSUParcela = conteudo_.LeInformacao(21, n).AsString();
            Parcelas.push_back(std::move(p));
        }

    Debito = (TipoTransacao >= 20 && TipoTransacao <= 25) || TipoTransacao == 40;
    Credito = TipoTransacao >= 10 && TipoTransacao <= 12;
    switch (TipoTransacao) {
    case 10:
    case 20:
    case 23: TipoOperacao = opAvista; break;
    case 11:
    case 12:
    case 22: TipoOperacao = opParcelado; break;
    case 21:
    case 24:
    case 25:
        TipoOperacao = opPreDatado;
        DataPreDatado = conteudo_.LeInformacao(24, 0).AsDate();
        break;
    case 40:
        TipoOperacao = opParcelado;
        // Type 40 counts as debit and fixes who grants the instalments, replacing what field 17
        // chose during the pass.
        ParceladoPor = parcADM;
        break;
    default: TipoOperacao = opOutras; break;
    }
}

// ---- Pending lists -------------------------------------------------------

double TREZoTEFRespostasPendentes::TotalPago() const {
    double total = 0;
    // The withdrawn cash is no payment of the sale: a total of 120.00 with 20.00 withdrawn counts
    // as 100.00.
    for (const auto& r : itens_) total += r->ValorTotal - r->Saque;
    return rtl::SimpleRoundTo(total, -2);
}

double TREZoTEFRespostasPendentes::TotalDesconto() const {
    double total = 0;
    for (const auto& r : itens_) total += r->Desconto;
    // Returned with its sign turned: discounts of 5.00 and 2.50 give -7.50.
    return -rtl::SimpleRoundTo(total, -2);
}

double TREZoTEFDRespostasPendentes::SaldoRestante() const {
    double soma = 0;
    for (const auto& r : itens_)
        if (r->OrdemPagamento() == 0) soma += r->ValorTotal - r->Saque + r->Desconto;
    return rtl::SimpleRoundTo(SaldoAPagar - rtl::SimpleRoundTo(soma, -2), -2);
}

}  // namespace quarv::tef
