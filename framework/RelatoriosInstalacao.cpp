#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/RelatorioDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"

namespace quarv {

namespace {
// The company name of company 1 ("" when the row is missing).
std::string NomeEmpresaPrincipal(db::TIBDatabase& bd) {
    db::TIBSQL q;
    db::TIBTransaction* tr = CriarTransacaoBD(q, &bd);
    q.SQL().SetText("select NOMEEMPRESA from PARAMETROS where EMPRESA = 1");
    tr->StartTransaction();
    std::string nome;
    try {
        q.ExecQuery();
        if (!q.Eof() && !q.Fields(0)->IsNull()) nome = q.Fields(0)->AsString();
        q.Close();
        tr->Commit();
    } catch (...) {
        if (tr->InTransaction()) tr->Rollback();
        throw;
    }
    return nome;
}
}  // namespace

void ConfigurarRelatoriosAposConexao(db::TIBDatabase& bd) {
    TDMRelatorio& r = DMRelatorio();
    r.SetBancoDados(&bd);
    r.SetCodEmpresa(1).SetNomeEmpresa(NomeEmpresaPrincipal(bd));
    // The account chosen for reports ("relatorios.conta_email", default 0).
    const TContaEmail* conta = GetContasEmail(LerConfiguracaoInt("relatorios.conta_email", 0, true, &bd), &bd);
    r.SMTP() = SMTPDaConta(*conta);
}

void InstalarRelatorios() {
    const TVersaoArquivo v = LerVersaoArquivo({});
    SetVersaoAplicacao(v.ProductName, v.FileVersion);
    TServicosDados& s = ServicosDados();
    auto anterior = s.ConfigurarAposConexao;
    s.ConfigurarAposConexao = [anterior](db::TIBDatabase& bd) {
        if (anterior) anterior(bd);
        ConfigurarRelatoriosAposConexao(bd);
    };
    s.ImportarRelatoriosPasta = [] { ImportarRelatoriosPasta(nullptr); };
}

}  // namespace quarv
