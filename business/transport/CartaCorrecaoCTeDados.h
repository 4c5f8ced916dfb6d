#pragma once
// The correction letters of a CT-e (CONHECIMENTO_CC) and their corrections
// (CONHECIMENTO_ITEMCC): letters are numbered from 1 per CT-e, the number
// also being the event's sequence; a letter is only ever added here, and
// sent and recorded by the CT-e module. The catalogue of the groups and
// fields a correction may name comes with them.
#include <string>
#include <vector>

#include "framework/DadosMCadastro1xN.h"

namespace quarv {

class TDMCartaCorrecaoCTe : public TDMCadastro1xN {
public:
    explicit TDMCartaCorrecaoCTe(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                                 bool ModoInterno = false);

    // The CT-e new letters belong to; set before a new letter is started.
    void SetIDConhecimento(int ID) { FIDConhecimento = ID; }
    int IDConhecimento() const { return FIDConhecimento; }
    // The next letter number of a CT-e (1 for its first), read on a
    // transaction of its own.
    int ProximoNumeroCarta(int ID);
    int MaiorItem() const { return FMaiorItem; }

    std::string GetSQLPrincipal() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;

private:
    void abrirItens();

    int FIDConhecimento = 0;
    int FMaiorItem = 0;   // highest ITEM in use; a deleted correction does not lower it
};

// The notice shown when a new letter is written.
extern const char* const AvisoCartaCorrecaoCTe;

// The catalogue of correctable groups of the CT-e layout, in layout order:
// "tag - description" for each of the groups; the fields of a group (the
// first with that tag, case ignored) the same way, none for a grouping entry
// or an unknown tag.
std::vector<std::string> ListaGruposCartaCorrecaoCTe();
std::vector<std::string> ListaCamposCartaCorrecaoCTe(const std::string& Grupo);
// The tag of a "tag - description" item (the text before " - ").
std::string TagItemCartaCorrecao(const std::string& Item);

}  // namespace quarv
