#pragma once
// For the point of sale's tests: the program's folders in a temporary
// folder, one shared database made from the schema (once per test program),
// the station's database setting pointing at it, and the two local files in
// the program folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "common/Credenciais.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/Senhas.h"
#include "common/UnitCaminhoBD.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScriptedInteraction.h"
#include "schema/Esquema.h"

namespace quarv::pdv::teste {

struct TAmbiente {
    std::string raiz, programa, banco;
    std::string dados;   // the program's folder in the user's data folder (its local files)
};

// The folders of the program moved into the environment's folder.
inline void DefinirPastas(const TAmbiente& r) {
    ::setenv("XDG_CONFIG_HOME", (r.raiz + "/usuario").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (r.raiz + "/dados").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (r.raiz + "/maquina").c_str(), 1);
    ::setenv("QUARV_PROGRAM_DIR", r.programa.c_str(), 1);
    ::setenv("QUARV_LOCK_DIR", (r.raiz + "/travas").c_str(), 1);
}

// Removes the environment's folder when the test program ends.
struct TLimpezaAmbiente {
    std::string raiz;
    ~TLimpezaAmbiente() {
        if (!raiz.empty()) rtl::DeleteTree(raiz);
    }
};

// One statement on a connection of its own to that database, committed.
inline void ExecutarSQLEm(const std::string& banco, const std::string& sql) {
    db::TIBDatabase bd;
    bd.DatabaseName = banco;
    db::test::SetTestParams(bd);
    bd.Open();
    db::TIBTransaction tr(&bd);
    tr.StartTransaction();
    db::TIBSQL q(&bd, &tr);
    q.SQL().SetText(sql);
    q.ExecQuery();
    q.Close();
    tr.Commit();
    bd.Close();
}

// The environment a test program makes; a child process a test starts
// (QUARV_PDV_AMBIENTE naming the parent's folder) works in the parent's.
inline TAmbiente& Ambiente() {
    static TLimpezaAmbiente limpeza;
    static TAmbiente a = [] {
        TAmbiente r;
        if (const char* pai = std::getenv("QUARV_PDV_AMBIENTE")) {
            r.raiz = pai;
            r.programa = r.raiz + "/programa/";
            r.banco = r.raiz + "/QUARV.FDB";
            DefinirPastas(r);
            r.dados = PastaDados();
            DefinirIteracoesSenha(IteracoesSenhaMinimo);
            return r;
        }
        r.raiz = rtl::CreateTempDir({}, "quarv-pdv");
        limpeza.raiz = r.raiz;
        r.programa = r.raiz + "/programa/";
        rtl::ForceDirectories(r.programa);
        DefinirPastas(r);
        // The station's credential key, as the first start on the machine made it.
        vigia::ComoAdministrador([] { GarantirChaveCredenciais(); });
        DefinirIteracoesSenha(IteracoesSenhaMinimo);
        r.banco = r.raiz + "/QUARV.FDB";
        TOpcoesBaseDados o;
        o.GravacaoForcada = false;
        CriarBaseDados(r.banco, o);
        // The approximate taxes come from the IBPT table (without a source
        // the sale screen warns at every start).
        ExecutarSQLEm(r.banco, "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                               "('impostos.origem_tributos', 0, '2', '0')");
        TConfiguracaoCaminhoBDIni().GravarBaseUsuario(r.banco);
        r.dados = PastaDados();
        CriarBasesLocais(r.dados, o);
        return r;
    }();
    DefinirPastas(a);   // a test may have moved them
    return a;
}

// One statement on a connection of its own to the shared database, committed.
inline void ExecutarSQL(const std::string& sql) { ExecutarSQLEm(Ambiente().banco, sql); }

// The first column of the first row, as text ("" without a row).
inline std::string ValorSQL(db::TIBDatabase& bd, const std::string& sql) { return db::test::FirstValue(bd, sql); }
inline std::string ValorSQL(const std::string& sql) {
    db::TIBDatabase bd;
    bd.DatabaseName = Ambiente().banco;
    db::test::SetTestParams(bd);
    bd.Open();
    std::string v = ValorSQL(bd, sql);
    bd.Close();
    return v;
}

// An employee who may log in at the point of sale (active, a seller).
inline void CriarOperador(int codigo, const std::string& matricula, const std::string& nome,
                          const std::string& senhaArmazenada, int master = 0, const std::string& vendedor = "S") {
    ExecutarSQL("insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (" + std::to_string(codigo) +
                ", '" + nome + "', 0)");
    ExecutarSQL("insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, VENDEDOR, USUARIO, MASTER) values (" +
                std::to_string(codigo) + ", '" + matricula + "', '" + senhaArmazenada + "', '" + vendedor +
                "', 'S', " + std::to_string(master) + ")");
}

// The dialogs a test expects, installed while the object lives.
class TDialogos {
public:
    TDialogos() : ptr_(std::make_shared<ui::TScriptedInteraction>()), script(*ptr_) {
        ui::Application().SetInteraction(ptr_);
    }
    ~TDialogos() {
        EXPECT_TRUE(script.Failures().empty()) << (script.Failures().empty() ? "" : script.Failures().front());
        EXPECT_EQ(script.Pending(), 0u) << script.PendingDescription();
        ui::Application().SetInteraction(std::make_shared<ui::TScriptedInteraction>());
    }

private:
    std::shared_ptr<ui::TScriptedInteraction> ptr_;

public:
    ui::TScriptedInteraction& script;
};

}  // namespace quarv::pdv::teste
