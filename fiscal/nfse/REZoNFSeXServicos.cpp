/*
 * Parses the INI-style city table into memory and lays a user's table over the built-in one.
 * TIniCidades keeps a map from folded section name to entries, filled by Carregar; the lookups
 * fold their arguments the same way, which is why case does not matter. MesclarTabelaCidades works
 * on text instead: it indexes the user's sections, then walks the base line by line, dropping
 * replaced entries and adding the user's lines at the end of the section, so the base's remarks
 * survive. GravarChavesTabelaUsuario edits the user's file directly.
 */
#include "fiscal/nfse/REZoNFSeXServicos.h"

#include <algorithm>
#include <mutex>

#include "fiscal/dfe/REZoDFeConfiguracoes.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

namespace {

// Folds a to z alone, so the bytes of multi-byte UTF-8 characters pass unchanged: "São" becomes
// "SãO".
std::string Dobrar(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return r;
}

// Calls `linha` for every line of the text (without its line end).
template <class F>
void CadaLinha(std::string_view texto, F&& linha) {
    // CR LF counts as one line end because a CR is stepped over first and then an LF: "a\r\n\r\nb"
    // gives "a", "" and "b". A line end that closes the text adds no empty line after it.
    size_t p = 0;
    while (p < texto.size()) {
        const size_t ini = p;
        while (p < texto.size() && texto[p] != '\r' && texto[p] != '\n') ++p;
        linha(texto.substr(ini, p - ini));
        if (p < texto.size() && texto[p] == '\r') ++p;
        if (p < texto.size() && texto[p] == '\n') ++p;
    }
}

// The section a trimmed line opens (upper-cased), or nothing.
bool AbreSecao(std::string_view linha, std::string& nome) {
    if (linha.size() < 2 || linha.front() != '[' || linha.back() != ']') return false;
    nome = Dobrar(Aparar(linha.substr(1, linha.size() - 2)));
    return true;
}

// The key of an entry line (upper-cased), empty for any other line.
std::string ChaveDaLinha(std::string_view linha) {
    if (linha.empty() || linha.front() == ';') return {};
    const size_t igual = linha.find('=');
    return igual == std::string_view::npos ? std::string() : Dobrar(Aparar(linha.substr(0, igual)));
}

}  // namespace

// The cast keeps bytes from 0x80 up from comparing as negative, and so as blanks, where char is
// signed. The result is a view into s and lives no longer than that text.
std::string_view Aparar(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

void RegistrarServicosNFSe() {
    // If the registration throws, the flag stays unset and the next call tries again.
    static std::once_flag uma;
    std::call_once(uma, [] { RegistrarRecursoDFe(std::string(RecursoServicosNFSe), std::string(TextoServicosNFSe())); });
}

void TIniCidades::Clear() { FSecoes.clear(); }

void TIniCidades::Carregar(std::string_view texto) {
    FSecoes.clear();
    // Declared outside the test because texto is pointed at it and read until the end of the loop.
    // The entries are copied out, so nothing refers to it afterwards.
    std::string convertido;
    if (!rtl::IsValidUtf8(texto)) {
        convertido = rtl::ToUtf8(texto, rtl::TEncoding::Windows1252);
        texto = convertido;
    }
    // Left in place, the byte order mark would stand before the "[" of a header on the first line,
    // and that section would be missed.
    if (texto.starts_with("\xEF\xBB\xBF")) texto.remove_prefix(3);
    FSecoes.reserve(6000);
    // Points into the map; inserting further sections may rehash it but does not move its
    // elements.
    TSecao* atual = nullptr;
    size_t p = 0;
    while (p < texto.size()) {
        const size_t ini = p;
        while (p < texto.size() && texto[p] != '\r' && texto[p] != '\n') ++p;
        const std::string_view linha = Aparar(texto.substr(ini, p - ini));
        if (p < texto.size() && texto[p] == '\r') ++p;
        if (p < texto.size() && texto[p] == '\n') ++p;
        if (linha.empty() || linha.front() == ';') continue;
        if (linha.front() == '[' && linha.back() == ']') {
            TSecao& s = FSecoes[Dobrar(Aparar(linha.substr(1, linha.size() - 2)))];
            s.Entradas.clear();   // a section written again: its last occurrence counts
            atual = &s;
            continue;
        }
        if (!atual) continue;
        const size_t igual = linha.find('=');
        if (igual == std::string_view::npos) continue;
        std::string chave = Dobrar(Aparar(linha.substr(0, igual)));
        std::string valor(Aparar(linha.substr(igual + 1)));
        // A repeated key keeps its first position and takes the last value: A=1, B=2, A=3 is
        // stored as A=3, B=2.
        bool trocou = false;
        for (auto& [k, v] : atual->Entradas)
            if (k == chave) {
                v = std::move(valor);
                trocou = true;
                break;
            }
        if (!trocou) atual->Entradas.emplace_back(std::move(chave), std::move(valor));
    }
}

const TIniCidades::TSecao* TIniCidades::Secao(std::string_view nome) const {
    const auto it = FSecoes.find(Dobrar(Aparar(nome)));
    return it == FSecoes.end() ? nullptr : &it->second;
}

// The default stands for a missing section or key. A key written with an empty value is found, and
// returns the empty text.
std::string TIniCidades::ReadString(std::string_view secao, std::string_view chave,
                                    std::string_view padrao) const {
    if (const TSecao* s = Secao(secao)) {
        const std::string k = Dobrar(Aparar(chave));
        for (const auto& [nome, valor] : s->Entradas)
            if (nome == k) return valor;
    }
    return std::string(padrao);
}

bool TIniCidades::SectionExists(std::string_view secao) const { return Secao(secao) != nullptr; }

bool TIniCidades::ValueExists(std::string_view secao, std::string_view chave) const {
    if (const TSecao* s = Secao(secao)) {
        const std::string k = Dobrar(Aparar(chave));
        for (const auto& e : s->Entradas)
            if (e.first == k) return true;
    }
    return false;
}

void GravarChavesTabelaUsuario(const std::string& arquivo, std::string_view secao,
                               const std::vector<std::pair<std::string, std::string>>& chaves) {
    const bool utf8 = !rtl::FileExists(arquivo) || rtl::IsValidUtf8(rtl::ReadFileBytes(arquivo));
    rtl::TIniFile ini(arquivo, utf8 ? rtl::TEncoding::UTF8 : rtl::TEncoding::Windows1252);
    for (const auto& [chave, valor] : chaves) {
        const std::string_view v = Aparar(valor);
        if (v.empty()) ini.DeleteKey(secao, chave);
        else ini.WriteString(secao, chave, v);
    }
}

std::string MesclarTabelaCidades(std::string_view base, std::string_view usuario,
                                 std::vector<std::string>* secoesUsuario) {
    std::string convertido;
    if (!rtl::IsValidUtf8(usuario)) {
        convertido = rtl::ToUtf8(usuario, rtl::TEncoding::Windows1252);
        usuario = convertido;
    }
    if (usuario.starts_with("\xEF\xBB\xBF")) usuario.remove_prefix(3);

    // The user's sections in their order, each with its entry lines and keys.
    struct TSecaoUsuario {
        std::string Cabecalho;
        std::vector<std::string> Linhas;
        std::vector<std::string> Chaves;
        bool Usada = false;
    };
    std::vector<TSecaoUsuario> secoes;
    std::unordered_map<std::string, size_t> indice;
    TSecaoUsuario* atual = nullptr;
    std::string nome;
    CadaLinha(usuario, [&](std::string_view bruta) {
        const std::string_view linha = Aparar(bruta);
        if (AbreSecao(linha, nome)) {
            auto [it, nova] = indice.try_emplace(nome, secoes.size());
            if (nova) secoes.push_back({std::string(linha), {}, {}});
            // Taken again at each header, since the push above may move the vector's elements. A
            // header written twice leads back to the first one's record, so both sets of lines are
            // gathered there.
            atual = &secoes[it->second];
            return;
        }
        std::string chave = ChaveDaLinha(linha);
        if (!atual || chave.empty()) return;
        atual->Linhas.emplace_back(linha);
        atual->Chaves.push_back(std::move(chave));
    });
    if (secoesUsuario) {
        secoesUsuario->clear();
        for (const auto& [n, i] : indice) secoesUsuario->push_back(n);
    }

    std::string r;
    r.reserve(base.size() + usuario.size() + 64);
    auto acrescentar = [&r](std::string_view linha) {
        r.append(linha);
        r.append("\r\n");
    };
    TSecaoUsuario* emCurso = nullptr;   // the user's section of the base's current one
    // Adds the user's lines behind the last line of the base's section and forgets the section, so
    // a second call does nothing. With "[1]", "A=1", "B=2" in the base and "[1]", "B=3" from the
    // user, the result is "[1]", "A=1", "B=3".
    auto fechar = [&] {
        if (!emCurso) return;
        for (const std::string& l : emCurso->Linhas) acrescentar(l);
        emCurso->Usada = true;
        emCurso = nullptr;
    };
    CadaLinha(base, [&](std::string_view bruta) {
        const std::string_view linha = Aparar(bruta);
        if (AbreSecao(linha, nome)) {
            fechar();
            const auto it = indice.find(nome);
            if (it != indice.end()) emCurso = &secoes[it->second];
        } else if (emCurso) {
            const std::string chave = ChaveDaLinha(linha);
            if (!chave.empty() && std::find(emCurso->Chaves.begin(), emCurso->Chaves.end(), chave) != emCurso->Chaves.end())
                return;   // the user's entry replaces it
        }
        acrescentar(bruta);
    });
    // The base's last section has no following header to close it.
    fechar();
    for (const TSecaoUsuario& s : secoes) {
        if (s.Usada) continue;
        acrescentar("");
        acrescentar(s.Cabecalho);
        for (const std::string& l : s.Linhas) acrescentar(l);
    }
    return r;
}

}  // namespace quarv::nfse
