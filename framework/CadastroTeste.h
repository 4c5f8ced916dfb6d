#pragma once
// The register of the framework's tests: CAD_TESTE (CODIGO from GEN_CAD_TESTE,
// NOME required, VALOR, DATA) on a database made from the schema, with hooks
// the tests set.
#include <functional>
#include <string>

#include "common/FuncoesSQL.h"
#include "framework/DadosMCadastro.h"
#include "platform/db/DB.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Exception.h"
#include "schema/Esquema.h"

namespace quarv::teste {

// Runs statements on a transaction of their own, committed.
inline void Executar(db::TIBDatabase& bd, const std::vector<std::string>& comandos) {
    db::test::ExecuteStatements(bd, comandos);
}

// The first column of the first row of a select ("" when there is none).
inline std::string Valor(db::TIBDatabase& bd, const std::string& sql) { return db::test::FirstValue(bd, sql); }

// The message of the exception the call raises, "(nenhum)" when none.
inline std::string Erro(const std::function<void()>& f) {
    try {
        f();
    } catch (const rtl::Exception& e) {
        return e.what();
    }
    return "(nenhum)";
}

inline const std::vector<std::string>& TabelasTeste() {
    static const std::vector<std::string> ddl = {
        "create table CAD_TESTE (CODIGO integer not null primary key, NOME varchar(60), VALOR numeric(15,2), "
        "DATA date)",
        "create generator GEN_CAD_TESTE",
    };
    return ddl;
}

// A database of the test program made from the schema (in the test
// folder, removed at exit) and connected.
inline void CriarBaseTeste(db::TIBDatabase& bd, const std::string& arquivo) {
    (void)db::test::TempFolder();
    static db::test::TempFolderCleanup limpeza;
    const std::string caminho = db::test::TempFolder() + "/" + arquivo;
    TOpcoesBaseDados o;
    o.GravacaoForcada = false;
    CriarBaseDados(caminho, o);
    bd.DatabaseName = caminho;
    db::test::SetTestParams(bd);
    bd.Open();
}

// The embedded database of the tests, made once per test program.
inline db::TIBDatabase& BaseCadastro() {
    static db::TIBDatabase bd;
    if (!bd.Connected()) {
        CriarBaseTeste(bd, "cadastro.fdb");
        Executar(bd, TabelasTeste());
    }
    return bd;
}

class TDMTeste : public TDMCadastro {
public:
    explicit TDMTeste(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr, bool ModoInterno = false)
        : TDMCadastro(AOwner, BancoDados, ModoInterno) {
        SetName("DMTeste");
        db::TField* f = TabelaPrincipal.AddField("CODIGO", db::TFieldType::ftInteger);
        f->Tag = 1;
        f->Origin = "C.CODIGO";
        f = TabelaPrincipal.AddField("NOME", db::TFieldType::ftString, 60);
        f->Origin = "C.NOME";
        f->Required = true;
        f->SetDisplayLabel("Nome");
        f = TabelaPrincipal.AddField("VALOR", db::TFieldType::ftBCD, 2);
        f->Origin = "C.VALOR";
        f = TabelaPrincipal.AddField("DATA", db::TFieldType::ftDate);
        f->Origin = "C.DATA";
        TabelaPrincipal.InsertSQL().SetText(
            "insert into CAD_TESTE (CODIGO, NOME, VALOR, DATA) values (:CODIGO, :NOME, :VALOR, :DATA)");
        TabelaPrincipal.ModifySQL().SetText(
            "update CAD_TESTE set NOME = :NOME, VALOR = :VALOR, DATA = :DATA where CODIGO = :OLD_CODIGO");
        TabelaPrincipal.DeleteSQL().SetText("delete from CAD_TESTE where CODIGO = :OLD_CODIGO");
        TabelaPrincipal.RefreshSQL().SetText(
            "select C.CODIGO, C.NOME, C.VALOR, C.DATA from CAD_TESTE C where C.CODIGO = :CODIGO");
        TabelaPrincipal.GeneratorField.Generator = "GEN_CAD_TESTE";
        TabelaPrincipal.GeneratorField.Field = "CODIGO";
        TabelaPrincipal.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnApply;
    }

    std::string GetSQLPrincipal() override {
        return "select C.CODIGO, C.NOME, C.VALOR, C.DATA from CAD_TESTE C order by C.CODIGO";
    }
    std::string GetTabelaLog() override { return TabelaLog; }
    void AntesGravar(bool& Cancelar) override {
        TDMCadastro::AntesGravar(Cancelar);
        if (HookAntesGravar) HookAntesGravar(Cancelar);
    }
    void AntesConfirmar() override {
        if (HookAntesConfirmar) HookAntesConfirmar();
    }
    std::string GetJustificativaExclusao() override { return Justificativa; }

    std::string TabelaLog = "CAD_TESTE";
    std::string Justificativa;
    std::function<void(bool&)> HookAntesGravar;
    std::function<void()> HookAntesConfirmar;
};

}  // namespace quarv::teste
