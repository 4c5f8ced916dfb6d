#pragma once
// Test helpers of the report selections and the older layouts: one database
// for the test program with a small sales table, the report store bound to
// it, a spooler that keeps the jobs and the text of a PDF. Include only from
// *_test.cpp files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/PastasTeste.h"
#include "framework/CadastroTeste.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/RelatorioDados.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/report/Render.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/UiTest.h"
#include "schema/Esquema.h"

#ifdef QUARV_TESTE_QT
#include <filesystem>

#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

namespace quarv::teste {

// One statement on a transaction of its own; ler sees the open result.
template <class F>
void ComConsulta(db::TIBDatabase& bd, const std::string& sql, F&& ler) {
    db::TIBSQL q(&bd);
    db::TIBTransaction tr(&bd);
    q.SetTransaction(&tr);
    tr.StartTransaction();
    q.SQL().SetText(sql);
    q.ExecQuery();
    ler(q);
    q.Close();
    tr.Commit();
}

// Runs the statements, each in a transaction of its own.
inline void ExecutarSQL(db::TIBDatabase& bd, const std::vector<std::string>& comandos) {
    for (const auto& c : comandos) ComConsulta(bd, c, [](db::TIBSQL&) {});
}

// Sales of March 2026 (and one of April) of three clients.
inline db::TIBDatabase& BaseSelecao() {
    static db::TIBDatabase bd;
    if (!bd.Connected()) {
        CriarBaseTeste(bd, "selecao.fdb");
        ExecutarSQL(bd, {"create table TESTE_VENDAS (ID integer not null primary key, DATA date, "
                         "CLIENTE varchar(60), VALOR numeric(15,2))"});
        ExecutarSQL(bd, {"insert into TESTE_VENDAS values (1, '2026-03-02', 'ALFA COMÉRCIO', 150.00)",
                         "insert into TESTE_VENDAS values (2, '2026-03-10', 'BETA INDÚSTRIA', 80.50)",
                         "insert into TESTE_VENDAS values (3, '2026-03-15', 'ALFA COMÉRCIO', 1200.00)",
                         "insert into TESTE_VENDAS values (4, '2026-03-28', 'GAMA SERVIÇOS', 310.25)",
                         "insert into TESTE_VENDAS values (5, '2026-04-01', 'BETA INDÚSTRIA', 999.99)",
                         "update PARAMETROS set NOMEEMPRESA = 'EMPRESA DO TESTE' where EMPRESA = 1"});
    }
    return bd;
}

class TSpoolerGuardado : public report::TSpooler {
public:
    void PrintFile(const report::TPrintJob& job, const std::string&) override { trabalhos.push_back(job); }
    std::vector<report::TPrintJob> trabalhos;
};

// The text of a PDF without blanks and line breaks (pdftotext spreads some
// words with blanks).
inline std::string TextoDoPdf(const std::string& pdf, const std::string& pasta) {
    const std::string arq = pasta + "/texto.pdf", txt = pasta + "/texto.txt";
    rtl::WriteFileBytes(arq, pdf);
    const std::string cmd = "pdftotext -layout '" + arq + "' '" + txt + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::string texto;
    for (char c : rtl::ReadFileBytes(txt))
        if (c != ' ' && c != '\n' && c != '\f') texto += c;
    return texto;
}

// The text with its blanks taken out, to find it in TextoDoPdf's result.
inline std::string SemBrancos(const std::string& t) {
    std::string r;
    for (char c : t)
        if (c != ' ') r += c;
    return r;
}

// How many times the part is found in the text.
inline int Ocorrencias(const std::string& texto, const std::string& parte) {
    int n = 0;
    for (size_t i = texto.find(parte); i != std::string::npos; i = texto.find(parte, i + 1)) ++n;
    return n;
}

// A report fixture: temporary folders, the scripted dialogs, the store on
// the test's database and a scratch folder.
class TTesteRelatorio : public ui::UiTest, public TPastasTemporarias {
protected:
    virtual db::TIBDatabase& Banco() = 0;
    virtual std::string NomeEmpresa() const = 0;
    void SetUp() override {
        ui::UiTest::SetUp();
        LiberarDMRelatorio();
        DMRelatorio().SetBancoDados(&Banco());
        DMRelatorio().SetNomeEmpresa(NomeEmpresa()).SetCodEmpresa(1);
        DMRelatorio().SetSpooler(&spooler);
        SetVersaoAplicacao("QUARVERP", "1.2.3");
        pasta = rtl::CreateTempDir({}, "relat-test");
    }
    void TearDown() override {
        LiberarDMRelatorio();
        rtl::DeleteTree(pasta);
        ui::UiTest::TearDown();
    }
    // Our templates of a folder of the source tree ("business/finance/Relatorios")
    // put in the installation's report folder, where ImportarRelatoriosPasta
    // takes them.
    static void CopiarModelos(const std::string& pastaFonte, std::initializer_list<const char*> nomes) {
        quarv::vigia::ComoAdministrador([&] {
            rtl::ForceDirectories(DiretorioRelatorios());
            for (const char* n : nomes)
                rtl::WriteFileBytes(DiretorioRelatorios() + n + ".xml",
                                    rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR) + "/" + pastaFonte + "/" + n + ".xml"));
        });
    }
    // The report made now as text, its PDF kept as a sample of the area.
    std::string ImpressoComoAmostra(const std::string& area, const std::string& amostra) {
        const std::string pdf = DMRelatorio().GerarPdf();
        rtl::teste::GuardarAmostra(area, amostra + ".pdf", pdf);
        return TextoDoPdf(pdf, pasta);
    }
    // Stores the template under the name.
    void Importar(const std::string& nome, const std::string& titulo, const std::string& modelo) {
        const std::string arq = pasta + "/" + nome + ".xml";
        rtl::WriteFileBytes(arq, modelo);
        DMRelatorio().ImportarRelatorio(nome, titulo, 0, arq);
    }
    std::string pasta;
    TSpoolerGuardado spooler;
};

// The selections' fixture, on the sales database.
class TTesteSelecao : public TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return BaseSelecao(); }
    std::string NomeEmpresa() const override { return "EMPRESA DO TESTE"; }
};

#ifdef QUARV_TESTE_QT
// Real windows from here on (the scripted dialogs kept); returns the folder
// where screenshots go.
inline std::string JanelasReais(const std::shared_ptr<ui::TScriptedInteraction>& dialogos) {
    static int argc = 1;
    static char nome[] = "quarv_framework_test";
    static char* argv[] = {nome, nullptr};
    ui::qt::InstallQtBackend(argc, argv);
    ui::Application().SetInteraction(dialogos);
    return rtl::teste::PastaAmostras("telas");
}
#endif

}  // namespace quarv::teste
