#pragma once
// The expense-group register (GRUPO): each group is named by itself and may
// belong to a cost centre, looked up by code or by description.
#include <functional>
#include <memory>
#include <string>

#include "framework/DadosMCadastro.h"

namespace quarv {

class TDMCentroCusto;
class TDMDespesa;

class TDMGrupo : public TDMCadastro {
public:
    explicit TDMGrupo(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                      bool ModoInterno = false);

    TDMCentroCusto* FDMCentroCusto = nullptr;   // owned
    TDMDespesa* FDMDespesa = nullptr;           // owned
    std::string FDescricaoCentroCusto;          // the last confirmed description

    std::string GetSQLPrincipal() override;
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;

    // While the group is edited: the cost-centre search; the chosen code
    // goes into CENTRO_CUSTO.
    void PesquisarCentroCusto();

    // The class routines read the main connection unless given another.
    // CENTRO_CUSTO of the group (empty when none).
    static std::string CentroCustoDoGrupo(const std::string& Grupo, db::TIBDatabase* BancoDados = nullptr);
    // The groups of the cost centre and those without one (all with an
    // empty cost centre).
    static std::unique_ptr<rtl::TStringList> ListaGrupos(const std::string& CentroCusto,
                                                         db::TIBDatabase* BancoDados = nullptr);

    void CENTRO_CUSTOValidate(db::TField& Campo);
    void CENTRO_CUSTOChange(db::TField& Campo);
    void DESCRICAO_CCUSTOChange(db::TField& Campo);
};

// The classification of a row: the revenue or expense in CampoDespesa
// gives its group (GRUPO) and the group its cost centre (CENTRO_CUSTO),
// when they have one (an empty answer, or the value the row already holds,
// changes nothing). Handlers already set on the two fields run first, then
// Antes; false leaves the change alone. BancoDados: the owner's connection, read at each change.
void LigarClassificacao(db::TDataSet& DataSet, const std::string& CampoDespesa, db::TIBDatabase* const& BancoDados,
                        std::function<bool()> Antes = {});

}  // namespace quarv
