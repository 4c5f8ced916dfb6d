#pragma once
// For the tests of the lookup and filter frames: the schema database of the
// settings tests, and a statement helper. Include only from tests.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "common/BaseTesteParametros.h"
#include "common/PastasTeste.h"
#include "framework/CadastroTeste.h"
#include "framework/UnitMCadastro.h"
#include "framework/UnitPesquisar.h"
#include "platform/db/IBQuery.h"
#include "platform/ui/StdCtrls.h"
#include "platform/db/IBSQL.h"

namespace quarv::teste {

inline db::TIBDatabase& BaseFiltros() { return BaseParametros(); }

// Runs one statement on a transaction of its own and commits.
inline void ExecutarSQL(const std::string& sql, db::TIBDatabase& bd = BaseFiltros()) {
    db::test::ExecuteStatements(bd, {sql});
}

// The test register with a main select without "order by", as registers
// write theirs (the search window adds its own order).
class TDMTesteSemOrdem : public TDMTeste {
public:
    using TDMTeste::TDMTeste;
    std::string GetSQLPrincipal() override { return "select C.CODIGO, C.NOME, C.VALOR, C.DATA from CAD_TESTE C"; }
};

// Answers the search window: with a text, searches it on the field of that
// label (the preselected one when empty), without one searches everything
// (whatever text the window kept) when nothing is listed yet; then confirms the first row whose campo holds
// valor.
inline std::function<void(ui::TCustomForm&)> EscolherNaPesquisa(std::string campo, std::string valor,
                                                                std::string texto = {}, std::string rotulo = {}) {
    return [=](ui::TCustomForm& f) {
        auto& p = dynamic_cast<TFormPesquisar&>(f);
        if (!rotulo.empty()) p.CBCampoPesq->SetItemIndex(p.CBCampoPesq->Items().IndexOf(rotulo));
        if (!texto.empty()) {
            p.edPesquisa->SetText(texto);
            p.Pesquisar();
        } else if (!p.QyPesquisa().Active()) {
            p.edPesquisa->SetText("");
            p.Pesquisar();
        }
        auto& q = p.QyPesquisa();
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName(campo)->AsString() == valor) break;
        ASSERT_FALSE(q.Eof()) << valor << " not listed";
        p.BtnOKClick();
    };
}

// A register form over the framework's test register, for F6.
class TFormCadastroTeste : public TFormMCadastro {
public:
    using TFormMCadastro::TFormMCadastro;
    TDMCadastro* CriarDM() override {
        auto* dm = ui::New<TDMTeste>(this, &BaseCadastro());
        return dm;
    }
    void AoEntrarEdicao() override {}
};

}  // namespace quarv::teste
