#include "ore/ListaMinerio.h"

#include "common/FuncoesSQL.h"
#include "framework/CadastrosBasicos.h"
#include "framework/UnitFiltrar.h"
#include "ore/JanelasMinerio.h"
#include "ore/UnitDados.h"
#include "platform/db/DB.h"

namespace quarv::vovozez {

TDMListaMinerio::TDMListaMinerio(ui::TComponent* AOwner, std::string Tabela, std::vector<TColunaLista> Colunas,
                                 std::string Condicao, std::string Ordem)
    : TDMCadastro(AOwner, DMDados ? &DMDados->bdDados : nullptr, true),
      tabela_(std::move(Tabela)),
      condicao_(std::move(Condicao)),
      ordem_(std::move(Ordem)),
      colunas_(std::move(Colunas)) {
    // Named from the member, because the parameter Tabela has already been moved from.
    SetName("DMLista" + tabela_);
    std::string lista;
    for (const TColunaLista& c : colunas_) lista += std::string(c.Nome) + ":" + c.Tipo + " ";
    // The list reads like "ID:i NUMERO_EMBARQUE:i DATA:d "; the fields must exist before the loop
    // below looks them up by name.
    AdicionarCamposLista(TabelaPrincipal, lista.c_str());
    for (const TColunaLista& c : colunas_) {
        db::TField* f = TabelaPrincipal.FieldByName(c.Nome);
        f->SetDisplayLabel(c.Rotulo);
        if (c.Formato) f->DisplayFormat = c.Formato;
        // T is the alias GetSQLPrincipal gives the table, so a condition built on Origin fits that
        // query.
        f->Origin = std::string("T.") + c.Nome;
    }
    // Colunas must therefore hold an ID column.
    TabelaPrincipal.FieldByName("ID")->Tag = 1;
}

std::string TDMListaMinerio::GetSQLPrincipal() {
    std::string sql = "select ";
    for (size_t i = 0; i < colunas_.size(); ++i) sql += (i ? ", T." : "T.") + std::string(colunas_[i].Nome);
    sql += "\nfrom " + tabela_ + " T";
    // The condition goes in before "order by", since SQL takes no where clause after it.
    if (!condicao_.empty()) AdicionarCondicao(sql, ccAnd, condicao_);
    if (!ordem_.empty()) sql += "\norder by " + ordem_;
    return sql;
}


void TDMListaMinerio::Todos() {
    modo_ = TModo::Todos;
    LocalizarVarios({});
}

void TDMListaMinerio::Reler() {
    switch (modo_) {
        case TModo::Filtro: AplicarFiltro(); break;
        case TModo::Pesquisa:
            // The chosen rows read again (a row gone leaves the list).
            TabelaPrincipal.Close();
            TabelaPrincipal.Open();
            break;
        default: Todos(); break;
    }
}

bool TDMListaMinerio::PesquisarLista() {
    if (!Pesquisar(true)) {
        // modo_ has not changed yet, so a search given up brings back the earlier choice.
        Reler();
        return false;
    }
    modo_ = TModo::Pesquisa;
    return true;
}

bool TDMListaMinerio::FiltrarLista(ui::TComponent* Dono) {
    if (!MostrarModal<TFormFiltrar>(Dono, static_cast<TDMCadastro*>(this))) return false;
    if (FFiltro.Count() == 0) {
        Todos();
        return true;
    }
    modo_ = TModo::Filtro;
    AplicarFiltro();
    return true;
}

TDMListaMinerio* NovaListaEmbarques(ui::TComponent* Dono) {
    return ui::New<TDMListaMinerio>(Dono, "EMBARQUE",
                                    std::vector<TColunaLista>{{"ID", "i", "ID", "000000"},
                                                              {"NUMERO_EMBARQUE", "i", "Embarque Nº", "00000"},
                                                              {"DATA", "d", "Data"},
                                                              {"NOME_CLIENTE", "s120", "Nome do Cliente"},
                                                              {"VALOR_EMBARQUE", "n2", "Valor do Embarque R$", ",0.00"},
                                                              {"CLIENTE", "i", "Cliente", "00000"}},
                                    "", "T.ID desc");
}

}  // namespace quarv::vovozez
