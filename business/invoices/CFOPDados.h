#pragma once
// The CFOP register: for each CFOP the company uses, the nature of the
// operation printed on its notes, alternative natures offered when a note is
// generated, one fiscal-observation text, the tax rule of the operation and
// the accounting account reported for it in the contributions' file.
#include <memory>
#include <string>

#include "framework/DadosMCadastro1xN.h"
#include "platform/db/IBQuery.h"

namespace rtl {
class TStringList;
}

namespace quarv {

class TDMTextos;
class TDMTributacoes;

class TDMCFOP : public TDMCadastro1xN {
public:
    explicit TDMCFOP(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr, bool ModoInterno = false);
    ~TDMCFOP() override;

    // TabelaDetalhe: CFOP_NATUREZA, the alternative natures of the current CFOP.
    db::TIBDataSet dstObsFiscal;       // CFOP_OBSFISCAL (at most one row)
    db::TIBDataSet dstContabilidade;   // CFOP_CONTABIL with the account's description
    db::TIBQuery qryContasContabeis;   // the accounts that have a classification

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return {}; }
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    void AntesGravar(bool& Cancelar) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterDelete(db::TDataSet& DataSet) override;

    // The search of the observation text by title (interactive), of a tax
    // rule and of an accounting account, for the window's look-up panels.
    void PesquisarObsFiscal();
    void PesquisarTributacao();
    void PesquisarContaContabil();

    // The alternative natures of a CFOP (the caller owns the list).
    static std::unique_ptr<rtl::TStringList> Naturezas(int CFOP, db::TIBDatabase* BancoDados = nullptr);
    // The observation text of CFOP 5929: the text flagged for it, else the
    // one linked to the CFOP; 0 without either.
    static int TextoObservacao5929(db::TIBDatabase* BancoDados = nullptr);

    int UltimoItemNatureza() const { return FUltimoItem; }

private:
    void cfopValidate(db::TField& f);
    void cfopChange(db::TField& f);
    void textoValidate(db::TField& f);
    void tituloValidate(db::TField& f);
    void tituloChange(db::TField& f);
    void tributacaoValidate(db::TField& f);
    void contaValidate(db::TField& f);
    void classificacaoChange(db::TField& f);
    void classificacaoValidate(db::TField& f);
    void entrarEdicao();
    void abrirDetalhes(bool Sempre);
    void lerUltimoItem();
    TDMTextos& dmTextos();
    TDMTributacoes& dmTributacoes();

    std::string FTitulo, FClassificacao, FDescricaoTributacao;
    int FUltimoItem = 0;
    bool FAjustando = false;
    TDMTextos* FDMTextos = nullptr;
    TDMTributacoes* FDMTributacoes = nullptr;
};

}  // namespace quarv
