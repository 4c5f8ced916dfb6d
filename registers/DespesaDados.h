#pragma once
// The expenses and revenues register (DESPESA): each is named by itself,
// belongs to an expense group and to the income statement's group and
// sub-group.
#include <functional>
#include <memory>
#include <string>

#include "framework/DadosMCadastro.h"

namespace quarv {

class TDMDespesa : public TDMCadastro {
public:
    explicit TDMDespesa(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                        bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
    // DESPESA_OPERACIONAL := 1.
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;

    // The class routines read the main connection unless given another.
    // GRUPO of the expense (empty when there is none).
    static std::string GrupoDaDespesa(const std::string& Despesa, db::TIBDatabase* BancoDados = nullptr);
    // The income-statement groups ("dre.grupos") and sub-groups
    // ("dre.sub_grupos"), split at ";" (items may be quoted), with an empty
    // first item.
    static std::unique_ptr<rtl::TStringList> ListaGruposDRE(db::TIBDatabase* BancoDados = nullptr);
    static std::unique_ptr<rtl::TStringList> ListaSubgruposDRE(db::TIBDatabase* BancoDados = nullptr);
    // The expenses of the group and those without a group (all with an
    // empty group).
    static std::unique_ptr<rtl::TStringList> ListaDespesas(const std::string& Grupo,
                                                           db::TIBDatabase* BancoDados = nullptr);
};


}  // namespace quarv
