#pragma once
// The values of the economic indices by date (VARIACAO_INDICES). The index
// is chosen by its number, its abbreviation or the start of its name, and
// each choice proposes the index's value on the row's date.
#include <string>

#include "framework/DadosMCadastro.h"

namespace quarv {

class TDMIndices;

class TDMVariacaoIndices : public TDMCadastro {
public:
    explicit TDMVariacaoIndices(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                                bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void AoAlterarBancoDados() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;

    // The search window over the indices; the chosen one goes into the row.
    void PesquisarIndice();

    TDMIndices* DMIndices() const { return FDMIndices; }
    const std::string& SiglaAtual() const { return FSiglaAtual; }
    const std::string& IndiceAtual() const { return FIndiceAtual; }

private:
    void indiceValidado(db::TField& Campo);
    void siglaValidada(db::TField& Campo);
    void nomeValidado(db::TField& Campo);
    void textoAlterado(db::TField& Campo, const std::string& Mantido);
    TDMIndices* FDMIndices = nullptr;
    std::string FSiglaAtual;
    std::string FIndiceAtual;
};

}  // namespace quarv
