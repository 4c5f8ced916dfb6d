#pragma once
// What every delimited tax file of this folder shares when it reaches the
// disk and when block 9 closes it.
//
// TArquivoTemporario: a file written under a temporary name in the folder of
// its final name and put in place by renaming once it is complete, so that a
// failed write leaves no partial file and an older file of that name stays
// as it was. A new file gets the mode a plain create would give; a replaced
// one keeps its own.
#include <string>
#include <string_view>

namespace quarv {

class TArquivoTemporario {
public:
    // Creates the temporary file beside Destino; EInOutError when the folder
    // cannot take it.
    explicit TArquivoTemporario(std::string Destino);
    ~TArquivoTemporario();   // removes the temporary file unless concluded
    TArquivoTemporario(const TArquivoTemporario&) = delete;
    TArquivoTemporario& operator=(const TArquivoTemporario&) = delete;

    const std::string& Destino() const { return FDestino; }
    // The temporary file's native path (writers may open it by name to append).
    const std::string& Temporario() const { return FTemporario; }
    // Appends bytes through the file's own descriptor.
    void Escrever(std::string_view Dados);
    // Closes the file and renames it to Destino; EInOutError on failure
    // (the temporary file is then removed).
    void Concluir();
    // Closes and removes the temporary file (the destination is untouched).
    void Descartar();

private:
    std::string FDestino;
    std::string FTemporario;
    int FFd = -1;
    int FErro = 0;
};

// The EInOutError of a file that could not be written.
[[noreturn]] void ErroGravacaoArquivo(const std::string& Arquivo, int Erro);

// Block 9 counts. The 9900 register lists one line per register type of the
// file; the types before it are those of the other blocks and 9001, and three
// more follow: 9900 itself, 9990 and 9999.
inline int Quantidade9900(int TiposAntesDe9900) { return TiposAntesDe9900 + 3; }
// Lines of block 9: 9001, the 9900 lines, 9990 and 9999.
inline int LinhasBloco9(int Linhas9900) { return 1 + Linhas9900 + 2; }

}  // namespace quarv
