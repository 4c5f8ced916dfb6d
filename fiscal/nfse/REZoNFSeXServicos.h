#pragma once
// The city and provider table: an INI text with one section per provider and
// one per municipality (by its IBGE code), built into the library as the
// resource "REZoNFSeXServicos" (data/REZoNFSeXServicos.ini); a file of that
// name with ".ini" beside the program, or the file of the setting
// IniServicos, lays its entries over it key by key (MesclarTabelaCidades).
//
// Reading rules (TIniCidades): the text is UTF-8, or Windows-1252 when it is
// not valid UTF-8; every line is trimmed; empty lines and lines starting with
// ";" are skipped; "[name]" opens a section (lines before the first one are
// ignored); inside a section a line with "=" is an entry (key before the
// first "=", value after it, both trimmed), other lines never match a key.
// Section and key names compare without regard to ASCII case. A section
// written twice is found as its last occurrence, a key written twice in one
// section as its last value.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quarv::nfse {

inline constexpr std::string_view RecursoServicosNFSe = "REZoNFSeXServicos";

// The built-in table's text.
std::string_view TextoServicosNFSe();
// Registers the built-in table as the fiscal-document resource of its name
// (once; later calls do nothing).
void RegistrarServicosNFSe();

class TIniCidades {
public:
    TIniCidades() = default;
    explicit TIniCidades(std::string_view texto) { Carregar(texto); }

    // Replaces the contents by the parse of the text.
    void Carregar(std::string_view texto);
    void Clear();

    std::string ReadString(std::string_view secao, std::string_view chave, std::string_view padrao = {}) const;
    bool SectionExists(std::string_view secao) const;
    bool ValueExists(std::string_view secao, std::string_view chave) const;
    // The number of distinct sections.
    int QuantidadeSecoes() const { return static_cast<int>(FSecoes.size()); }

private:
    struct TSecao {
        std::vector<std::pair<std::string, std::string>> Entradas;   // folded key, value
    };
    const TSecao* Secao(std::string_view nome) const;

    std::unordered_map<std::string, TSecao> FSecoes;
};

// The built-in table with a user's table laid over it key by key: every
// entry of the user's text replaces the entry of the same section and key of
// the base (or joins that section), a section the base lacks is added whole,
// and everything else of the base stays. The user's text is taken as UTF-8,
// or as Windows-1252 when it is not valid UTF-8; the result is UTF-8 with
// CR LF line ends. `secoesUsuario`, when given, receives the names of the
// sections the user's text holds (upper-cased).
std::string MesclarTabelaCidades(std::string_view base, std::string_view usuario,
                                 std::vector<std::string>* secoesUsuario = nullptr);

// Writes the keys into the section of the user's table file (the file and
// its folder made when missing), a key given with an empty value taken out
// of it, everything else of the file kept; the file keeps its encoding
// (UTF-8, or Windows-1252 when it is not valid UTF-8). Raises, naming the
// file, when it cannot be written.
void GravarChavesTabelaUsuario(const std::string& arquivo, std::string_view secao,
                               const std::vector<std::pair<std::string, std::string>>& chaves);

// The text without the blanks and control characters at its ends.
std::string_view Aparar(std::string_view s);

}  // namespace quarv::nfse
