#pragma once
// For the ore-intake program's tests: its folders in a temporary folder, the
// business-management database made by the schema (as the business program
// makes it on first use), the program's own database beside it (as the start
// script makes it), the settings file naming both for the embedded engine,
// and one data module over them per test program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/Credenciais.h"
#include "common/Senhas.h"
#include "common/Usuario.h"
#include "ore/ConfiguracaoBD.h"
#include "ore/Parametro.h"
#include "ore/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Component.h"
#include "schema/Esquema.h"

namespace quarv::vovozez::teste {

struct TAmbiente {
    std::string raiz, programa, quarv, vovozez;
};

struct TLimpeza {
    std::string raiz;
    ~TLimpeza() {
        LiberarParametros();
        if (!raiz.empty()) rtl::DeleteTree(raiz);
    }
};

inline TAmbiente& Ambiente() {
    static TLimpeza limpeza;
    static TAmbiente a = [] {
        TAmbiente r;
        r.raiz = rtl::CreateTempDir({}, "quarv-vovozez");
        limpeza.raiz = r.raiz;
        r.programa = r.raiz + "/programa/";
        rtl::ForceDirectories(r.programa);
        rtl::ForceDirectories(r.raiz + "/dados-vovozez");
        ::setenv("XDG_CONFIG_HOME", (r.raiz + "/usuario").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (r.raiz + "/dados").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (r.raiz + "/maquina").c_str(), 1);
        ::setenv("QUARV_PROGRAM_DIR", r.programa.c_str(), 1);
        ::setenv("QUARV_LOCK_DIR", (r.raiz + "/travas").c_str(), 1);
        // The station's credential key, as the first start on the machine made it.
        vigia::ComoAdministrador([] { GarantirChaveCredenciais(); });
        DefinirIteracoesSenha(IteracoesSenhaMinimo);
        r.quarv = r.raiz + "/QUARV.FDB";
        r.vovozez = r.raiz + "/dados-vovozez/VOVOZEZ.FDB";
        TOpcoesBaseDados o;
        o.GravacaoForcada = false;
        CriarBaseDados(r.quarv, o);
        CriarBaseVovozez(r.vovozez, o);
        rtl::ForceDirectories(rtl::ExtractFilePath(ArquivoIniVovozez()));
        quarv::vigia::TIniAdministrador ini(ArquivoIniVovozez());
        ini.WriteInteger(SecaoVovozez, "TipoServidor", 0);
        ini.WriteInteger(SecaoVovozez, "db_ProtocoloFirebird", 0);
        ini.WriteString(SecaoVovozez, "CaminhoBD", r.vovozez);
        ini.WriteInteger(SecaoConfiguracoesQuarv, "TipoServidor", 0);
        ini.WriteInteger(SecaoConfiguracoesQuarv, "db_Protocolo", 0);
        ini.WriteString(SecaoConfiguracoesQuarv, "CaminhoBD", r.quarv);
        ini.UpdateFile();
        return r;
    }();
    return a;
}

// The program's data module over the two databases (made once, freed when
// the tests end, before the process's statics go: its event listener runs
// a thread of its own).
inline TDMDados*& ModuloDados() {
    static TDMDados* dm = nullptr;
    return dm;
}
class TLiberarModuloDados : public ::testing::Environment {
public:
    void TearDown() override {
        delete ModuloDados();
        ModuloDados() = nullptr;
    }
};
inline TDMDados& Dados() {
    (void)Ambiente();
    if (!ModuloDados()) {
        ModuloDados() = new TDMDados(nullptr);
        static const bool registrado = (::testing::AddGlobalTestEnvironment(new TLiberarModuloDados), true);
        (void)registrado;
    }
    return *ModuloDados();
}

// Frees a data module made with ui::New when the test's pointer goes.
struct LiberarModulo {
    void operator()(ui::TComponent* c) const { ui::Free(c); }
};

// One statement committed on the connection.
inline void Executar(db::TIBDatabase& bd, const std::string& sql) {
    db::TIBTransaction tr(&bd);
    tr.StartTransaction();
    db::TIBSQL q(&bd, &tr);
    q.SQL().SetText(sql);
    q.ExecQuery();
    q.Close();
    tr.Commit();
}

// The first column of the first row as text ("" without a row).
inline std::string Valor(db::TIBDatabase& bd, const std::string& sql) {
    db::TIBTransaction tr(&bd);
    tr.StartTransaction();
    db::TIBSQL q(&bd, &tr);
    q.SQL().SetText(sql);
    q.ExecQuery();
    std::string v = q.Eof() || q.Fields(0)->IsNull() ? "" : q.Fields(0)->AsString();
    q.Close();
    tr.Commit();
    return v;
}

// The shop's day as the program counts it (the clock of the company's
// state, which the program tells its connections), as an SQL date: the
// fixtures' "today", whatever the station's zone.
inline std::string HojeLoja() {
    return "date '" + Valor(Dados().bdQuarv, "select cast(DIA_LOJA() as varchar(10)) from RDB$DATABASE") + "'";
}
inline rtl::TDateTime DiaDaLoja() {
    const std::string d = Valor(Dados().bdQuarv, "select cast(DIA_LOJA() as varchar(10)) from RDB$DATABASE");
    return rtl::EncodeDate(std::stoi(d.substr(0, 4)), std::stoi(d.substr(5, 2)), std::stoi(d.substr(8, 2)));
}

// What billing needs of the databases, as a user sets it up: the member
// (José da Mina, 501), the ore product (2 % CFEM), the LME and dollar
// quotations, the LME table and the penalty parameters; payables on.
inline void PrepararFaturamento() {
    static bool feito = false;
    if (feito) return;
    feito = true;

    TDMDados& d = Dados();
    ASSERT_TRUE(d.bdDados.Connected());
    ASSERT_TRUE(d.bdQuarv.Connected());
    // The member, the ore product (2 % CFEM), the LME and dollar
    // quotations, the LME table and the penalty parameters.
    const std::string hoje = HojeLoja();
    for (const std::string& sql : std::vector<std::string>{
             "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) values "
             "(501, 'F', 'JOSE DA MINA', 0) matching (CODIGO)",
             "update or insert into FORNECEDORES (CODIGO) values (501) matching (CODIGO)",
             "update or insert into COOPERADOS (CODIGO, MATRICULA) values (501, '57') matching (CODIGO)",
             "update or insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('KG', 'QUILOGRAMA', 1) "
             "matching (UNIDADE)",
             "update or insert into SECOES (CODIGO, DESCRICAO) values (1, 'MINERIO') matching (CODIGO)",
             "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, CEFEM, NCM) "
             "values ('CAS', 'CASSITERITA', 1, 'KG', 1, 501, 2, '26090000') matching (CODIGO)",
             "update or insert into INDICES (ID, SIGLA, INDICE) values (901, 'LME', 'LME SN') matching (ID)",
             "update or insert into INDICES (ID, SIGLA, INDICE) values (902, 'USD', 'DOLAR') matching (ID)",
             "update or insert into VARIACAO_INDICES (ID, DATA, INDICE_ID, VALOR) values "
             "(9001, " + hoje + " - 1, 901, 19000) matching (ID)",
             "update or insert into VARIACAO_INDICES (ID, DATA, INDICE_ID, VALOR) values "
             "(9002, " + hoje + ", 901, 19500) matching (ID)",
             "update or insert into VARIACAO_INDICES (ID, DATA, INDICE_ID, VALOR) values "
             "(9003, " + hoje + ", 901, 20000) matching (ID)",
             "update or insert into VARIACAO_INDICES (ID, DATA, INDICE_ID, VALOR) values "
             "(9004, " + hoje + " - 3, 902, 5) matching (ID)",
             "update or insert into VARIACAO_INDICES (ID, DATA, INDICE_ID, VALOR) values "
             "(9005, " + hoje + " + 1, 902, 6) matching (ID)",
             "update PARAMETROS set LANCAR_COMPRAS_CPAGAR = 'S' where EMPRESA = 1"})
        Executar(d.bdQuarv, sql);
    for (const char* sql : {
             "update or insert into PARAMETROS (EMPRESA, LME_ID, DOLAR_ID, PRODUTO) values (1, 1, 1, 'CAS') "
             "matching (EMPRESA)",
             "update or insert into TABELA_LME (EMPRESA, SN_CONTIDO, LME_PRAZO, LME_VISTA) values (1, 50, 80, 85) "
             "matching (EMPRESA, SN_CONTIDO)",
             "update or insert into TABELA_LME (EMPRESA, SN_CONTIDO, LME_PRAZO, LME_VISTA) values (1, 65, 90, 95) "
             "matching (EMPRESA, SN_CONTIDO)"})
        Executar(d.bdDados, sql);
    vovozez::Parametros().SetTaxaLME(2);
    vovozez::Parametros().SetTeorFerroPenalidade(2);
    vovozez::Parametros().SetDescTeor(0, 0.2);
    vovozez::Parametros().SetValorPenalPorcTeor(0, rtl::Currency(12));
    NumeroAcesso = 77;
    }

    // An analysed lot of the worked example (no seals).
inline void NovoLote(int id, int numero, const std::string& data = HojeLoja() + " - 2") {
    Executar(Dados().bdDados, "delete from ENTRADA where ID = " + std::to_string(id));
    Executar(Dados().bdDados,
             "insert into ENTRADA (ID, NUMERO_LOTE, SITUACAO, DATA, COOPERADO, NOME_COOPERADO, PRODUTO, "
             "PESO_UMIDO, PERC_UMIDADE, TEOR_ESTANHO, TEOR_FERRO, TEOR_ARSENIO, TEOR_ZINCO) values (" +
                 std::to_string(id) + ", " + std::to_string(numero) + ", 1, " + data +
                 ", 501, 'JOSE DA MINA', 'CAS', 1000, 5, 60, 3, 0.5, 0.1)");
}

// What isql-fb prints for the query on the database file (the rows as a
// user of the database reads them).
inline std::string Isql(const std::string& banco, const std::string& sql) {
    const std::string arquivo = Ambiente().raiz + "/consulta.sql";
    {
        FILE* f = std::fopen(arquivo.c_str(), "w");
        std::fputs(("set list on;\n" + sql + "\n").c_str(), f);
        std::fclose(f);
    }
    const std::string cmd = "isql-fb -user SYSDBA -ch UTF8 -i '" + arquivo + "' '" + banco + "' 2>&1";
    std::string saida;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) saida += buf;
        ::pclose(p);
    }
    return saida;
}

}  // namespace quarv::vovozez::teste
