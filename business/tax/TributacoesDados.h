#pragma once
// The tax-rules register (TRIBUTACOES): how ICMS or ISS applies to an
// operation, with the fiscal observation text that goes with the rule.
#include <string>

#include "framework/DadosMCadastro.h"
#include "platform/db/IBCustomDataSet.h"

namespace quarv {

class TDMTextos;

enum TTipoImposto { tiICMS = 0, tiISS = 1 };

class TDMTributacoes : public TDMCadastro {
public:
    explicit TDMTributacoes(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                            bool ModoInterno = false);

    // The link of the rule to its observation text (at most one row).
    db::TIBDataSet dstObsFiscal;
    // The index of the rule in each fiscal printer (IMPFISCAL_TRIBUTACOES).
    db::TIBDataSet TabelaDetalhe;
    // The ICMS adjustment codes offered to the rule (read only).
    db::TIBDataSet tblAjustesICMS;

    // The adjustment codes of the company's state valid today, and the
    // rule's own code even when it no longer is.
    void FiltrarAjustesICMS();
    // The texts' search window; the rule being edited takes the chosen
    // text as its observation.
    void PesquisarObservacaoFiscal();

    std::string GetSQLPrincipal() override;
    void GetDataSets(TADataSets& DataSets) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;

    // INCIDENCIA "1" ICMS, "2" ISS; anything else "Tipo do Imposto inválido".
    TTipoImposto GetTipoImposto();

private:
    void abrirDetalhes(int Codigo);
    TDMTextos* FTextos = nullptr;   // made on first search, owned by the module
    void textoValidate(db::TField& Campo);
    std::string FTitulo;   // the title of the rule's observation text
};

}  // namespace quarv
