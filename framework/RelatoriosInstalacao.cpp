#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/RelatorioDados.h"
#include "framework/Relatorios.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {
// The company name of company 1 ("" when the row is missing).
std::string NomeEmpresaPrincipal(db::TIBDatabase& bd) {
    return NaTransacaoPropria(&bd, [](db::TIBSQL& q) {
        q.SQL().SetText("select NOMEEMPRESA from PARAMETROS where EMPRESA = 1");
        q.ExecQuery();
        return !q.Eof() && !q.Fields(0)->IsNull() ? q.Fields(0)->AsString() : std::string();
    });
}
}  // namespace

void ConfigurarRelatoriosAposConexao(db::TIBDatabase& bd) {
    TDMRelatorio& r = DMRelatorio();
    r.SetBancoDados(&bd);
    r.SetCodEmpresa(1).SetNomeEmpresa(NomeEmpresaPrincipal(bd));
    // The account chosen for reports: "relatorios.conta_email" as text,
    // default "2" (written back when missing), 0 when not a number. The
    // sender's name is that account's "email.<n>.nome" even when every
    // account shares the settings of the first.
    std::string texto;
    LerConfiguracao("relatorios.conta_email", "2", true, texto, &bd);
    const int n = rtl::StrToIntDef(rtl::Trim(texto), 0);
    const TContaEmail* conta = GetContasEmail(n, &bd);
    r.SMTP() = SMTPDaConta(*conta);
    std::string nome;
    LerConfiguracao(rtl::Format("email.%d.nome", {n}), "", false, nome, &bd);
    r.SMTP().SetFromName(nome);
}

void InstalarRelatorios() {
    RegistrarRelatoriosPadrao();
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
