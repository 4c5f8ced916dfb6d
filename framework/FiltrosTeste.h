#pragma once
// For the tests of the lookup and filter frames: the schema database of the
// settings tests, and a statement helper. Include only from tests.
#include <string>

#include "common/BaseTesteParametros.h"
#include "framework/CadastroTeste.h"
#include "framework/UnitMCadastro.h"
#include "platform/db/IBSQL.h"

namespace quarv::teste {

inline db::TIBDatabase& BaseFiltros() { return BaseParametros(); }

// Runs one statement on a transaction of its own and commits.
inline void ExecutarSQL(const std::string& sql, db::TIBDatabase& bd = BaseFiltros()) {
    db::TIBTransaction tr(&bd);
    db::TIBSQL q(&bd, &tr);
    tr.StartTransaction();
    q.SQL().SetText(sql);
    q.ExecQuery();
    q.Close();
    tr.Commit();
}

// A register form over the framework's test register, for F6.
class TFormCadastroTeste : public TFormMCadastro {
public:
    using TFormMCadastro::TFormMCadastro;
    TDMCadastro* CriarDM() override {
        auto* dm = ui::New<TDMTeste>(this);
        dm->SetBancoDados(&BaseCadastro());
        return dm;
    }
    void AoEntrarEdicao() override {}
};

}  // namespace quarv::teste
