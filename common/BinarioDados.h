#pragma once
// Files kept in the database (table BINARIO), one row per description: the
// installer published for the other stations, screen captures of the
// authorisation requests, the digital certificate and other named files.
#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/Streams.h"
#include "platform/ui/Component.h"

namespace db {
class TIBDatabase;
class TIBTransaction;
}

namespace quarv {

class TDMBinario : public ui::TComponent {
public:
    explicit TDMBinario(ui::TComponent* AOwner = nullptr);

    // The connection to use; the main connection when none is set.
    db::TIBDatabase* Database() const { return FDatabase; }
    void SetDatabase(db::TIBDatabase* value) { FDatabase = value; }

    // Whether the file is stored (under any description): a row of its CRC
    // holding the same bytes; false when not connected. Raises "Arquivo '%s'
    // não encontrado.".
    bool ArquivoCarregado(const std::string& NomeArquivo);
    // Stores the file under the description: a new row each time, or with
    // UsarDescricaoComoChave the row of that description replaced. A file
    // already stored (ArquivoCarregado, under any description, key or not)
    // raises "Arquivo já carregado"; another file that only shares its CRC
    // is stored. Store errors are shown and give false.
    bool CarregarArquivo(const std::string& NomeArquivo, const std::string& Descricao,
                         bool UsarDescricaoComoChave);
    // Whether these bytes are stored (under any description); false when
    // not connected.
    bool ConteudoCarregado(const std::string& Bytes);
    // Stores the bytes as the row of the description (replaced when there is
    // one) on the caller's transaction, which commits or rolls it back with
    // its own work; errors raise.
    void GuardarConteudo(const std::string& Bytes, const std::string& Descricao, db::TIBTransaction& Transacao);
    // True also when there was no such row; an error gives false.
    bool DeletarArquivo(const std::string& Descricao);
    // Saves the stored bytes to Destino and returns it.
    std::string ExportarArquivo(const std::string& Descricao, const std::string& Destino);
    std::unique_ptr<rtl::TMemoryStream> GetArquivo(const std::string& Descricao);

private:
    db::TIBDatabase* Conexao() const;
    // The bytes of the row (the first one of the description).
    std::string LerArquivo(const std::string& Descricao);
    db::TIBDatabase* FDatabase = nullptr;
};

// The process's module (made on first use, without a connection of its own).
TDMBinario& DMBinario();

}  // namespace quarv
