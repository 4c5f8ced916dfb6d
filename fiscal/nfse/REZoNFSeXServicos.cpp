#include "fiscal/nfse/REZoNFSeXServicos.h"

#include <mutex>

#include "fiscal/dfe/REZoDFeConfiguracoes.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

namespace {

std::string Dobrar(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return r;
}

}  // namespace

std::string_view Aparar(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

void RegistrarServicosNFSe() {
    static std::once_flag uma;
    std::call_once(uma, [] { RegistrarRecursoDFe(std::string(RecursoServicosNFSe), std::string(TextoServicosNFSe())); });
}

void TIniCidades::Clear() { FSecoes.clear(); }

void TIniCidades::Carregar(std::string_view texto) {
    FSecoes.clear();
    std::string convertido;
    if (!rtl::IsValidUtf8(texto)) {
        convertido = rtl::ToUtf8(texto, rtl::TEncoding::Windows1252);
        texto = convertido;
    }
    if (texto.starts_with("\xEF\xBB\xBF")) texto.remove_prefix(3);
    FSecoes.reserve(6000);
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

}  // namespace quarv::nfse
