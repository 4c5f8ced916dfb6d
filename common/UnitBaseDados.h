#pragma once
// BASE.DAT: the user's list of known databases (in the user's settings
// folder; until the user saves one, the list an administrator left beside the
// program is read), a sequence of
// 524-byte records (no header), little-endian:
//   0   int32     ordinal (0, 1, 2 ... rewritten from the list order)
//   4   1 + 255   path: length byte, then Windows-1252 characters
//   260 1 + 255   description (the entry's key), same form
//   516 int32     icon index (0 to 32)
//   520 int32     link field (written 0, ignored on reading)
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarv {

struct TRegistroBaseDados {
    int32_t Ordinal = 0;
    std::string Caminho;     // UTF-8 inside
    std::string Descricao;
    int32_t Icone = 0;
};

inline constexpr size_t TamanhoRegistroBaseDados = 524;

// BASE.DAT in the user's settings folder of the program.
std::string ArquivoBaseDados();

class TBaseDados {
public:
    // Loads the file (created empty when it cannot be opened).
    explicit TBaseDados(std::string arquivo = ArquivoBaseDados());
    ~TBaseDados() { Limpar(); }
    TBaseDados(const TBaseDados&) = delete;
    TBaseDados& operator=(const TBaseDados&) = delete;

    const std::string& Arquivo() const { return arquivo_; }
    const std::vector<TRegistroBaseDados>& Registros() const { return registros_; }
    int Quantidade() const { return static_cast<int>(registros_.size()); }

    void Carregar();
    // Rewrites the file with every entry in order (ordinals from 0).
    void Salvar();
    // Appends a copy with the next ordinal.
    void Adicionar(const TRegistroBaseDados& registro);
    // Removes the first entry whose description equals the text exactly.
    void Remover(std::string_view descricao);
    // Path of the first entry with that description; empty when none.
    std::string CaminhoPorDescricao(std::string_view descricao) const;
    void Limpar() { registros_.clear(); }

    // One record as stored, and back (texts cut to 255 characters).
    static std::string CodificarRegistro(const TRegistroBaseDados& registro);
    static TRegistroBaseDados DecodificarRegistro(std::string_view bytes);

private:
    std::string arquivo_;
    std::vector<TRegistroBaseDados> registros_;
};

// Shows the list dialog "Selecione a base de dados" (its source holds it);
// true with the chosen entry's path and description on OK, false with both
// empty otherwise.
bool SelecionarBaseDados(std::string& descricao, std::string& caminho);

}  // namespace quarv
