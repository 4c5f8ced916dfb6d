// The operator's cash at the counter: the data module's side of the
// supply, withdrawal, movement and day commands.
#include "business/finance/CaixaOperador.h"
#include "business/finance/ManutencaoContaDados.h"

#include <algorithm>
#include <utility>

#include "common/TransacaoPropria.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "platform/devices/PosPrinter.h"
#include "pos/Dados.h"
#include "pos/RelatorioDM.h"

namespace quarv::pdv {

namespace {

// A null printer is a valid argument and sends the lines to the report printer instead. Callers
// test the same pointer when they build the lines, so the text already suits the device chosen
// here.
void imprimir(dev::TREZoPosPrinter* impressora, const std::vector<std::string>& linhas) {
    if (!impressora) {
        DMRelatorio().Imprimir(linhas, false);
        return;
    }
    // A printer left active by an earlier receipt is used as it is, and nothing here deactivates
    // it afterwards.
    if (!impressora->Ativo()) impressora->Ativar();
    impressora->ImprimirRelatorio(linhas, 1, true);
}

}  // namespace

void TDMDados::LancarSangria(const std::string& NumDoc, const std::string& Despesa, const std::string& Grupo,
                             const std::string& CCusto, const std::string& Discriminacao, rtl::Currency Valor,
                             int Responsavel) {
    try {
        // The quarv:: prefix is required: unqualified, the name would find this member function
        // first. The braces fill the entry by position, and the first five values are all strings,
        // so two of them swapped would still compile.
        quarv::LancarSangria({NumDoc, Despesa, Grupo, CCusto, Discriminacao, Valor, Responsavel}, &ConexaoQUARV);
    } catch (const std::exception& e) {
        GravarLog(std::string("LancarSangria: ") + e.what());
        // A bare throw passes on the same exception object, so the caller still sees its real type
        // after the log line.
        throw;
    }
}

void TDMDados::LancarSuprimento(const std::string& NumDoc, const std::string& Despesa, const std::string& Grupo,
                                const std::string& CCusto, const std::string& Discriminacao, rtl::Currency Valor,
                                int Responsavel) {
    try {
        quarv::LancarSuprimento({NumDoc, Despesa, Grupo, CCusto, Discriminacao, Valor, Responsavel}, &ConexaoQUARV);
    } catch (const std::exception& e) {
        GravarLog(std::string("LancarSuprimento: ") + e.what());
        throw;
    }
}

void TDMDados::ImprimirSangria(dev::TREZoPosPrinter* Impressora, rtl::Currency Valor, const std::string&,
                               const std::string& Historico, bool IgnorarFormatacao) {
    // The first argument picks the kind: false for a withdrawal, true for a supply. A null printer
    // forces the plain layout even when IgnorarFormatacao is false.
    imprimir(Impressora, LinhasSuprimentoSangria(false, Valor, Historico, IgnorarFormatacao || !Impressora, &ConexaoQUARV));
}

void TDMDados::ImprimirSuprimento(dev::TREZoPosPrinter* Impressora, rtl::Currency Valor, const std::string&,
                                  const std::string& Historico, bool IgnorarFormatacao) {
    imprimir(Impressora, LinhasSuprimentoSangria(true, Valor, Historico, IgnorarFormatacao || !Impressora, &ConexaoQUARV));
}

void TDMDados::ImprimirMovimento(dev::TREZoPosPrinter* Impressora, rtl::TDateTime Data) {
    imprimir(Impressora, MontarMovimentoCaixa(!Impressora, true, Data, &ConexaoQUARV));
}

void TDMDados::FecharMovimento(dev::TREZoPosPrinter* Impressora) {
    TDMManutencaoConta m(&ConexaoQUARV);
    // The report depends on the result: a false return or an exception from the closing prints
    // nothing.
    if (FecharCaixaOperador(m, &ConexaoQUARV)) ImprimirMovimento(Impressora, 0);
}

void TDMDados::ReabrirMovimento(dev::TREZoPosPrinter* Impressora, std::function<bool()> Permissao) {
    TDMManutencaoConta m(&ConexaoQUARV);
    // Must be set before the reopening call below, which receives m and with it the permission
    // rule.
    m.TemPermissao = std::move(Permissao);
    if (ReabrirCaixaOperador(m, &ConexaoQUARV)) ImprimirMovimento(Impressora, 0);
}

void TDMDados::PopularComboBox(ui::TComboBox& Lista, const std::string& Campo, const std::string& Tabela) {
    // Names are never taken from outside: only these pairs reach the statement.
    static const std::pair<const char*, const char*> permitidos[] = {{"DESPESA", "DESPESA"}, {"GRUPO", "GRUPO"}};
    // Both names must match the same pair, ignoring case: "despesa" of "Despesa" passes, "DESPESA"
    // of "GRUPO" does not. The statement is then built from the table's own text, not from the
    // arguments.
    const auto* par = std::find_if(std::begin(permitidos), std::end(permitidos), [&](const auto& p) {
        return rtl::SameText(Campo, p.first) && rtl::SameText(Tabela, p.second);
    });
    if (par == std::end(permitidos))
        throw rtl::Exception("Lista de \"" + Campo + "\" de \"" + Tabela + "\" não permitida");
    // The values are gathered before the list is touched, so a failing query leaves its old items
    // in place.
    std::vector<std::string> valores = NaTransacaoPropria(&ConexaoQUARV, [&](db::TIBSQL& q) {
        q.SQL().SetText(std::string("select distinct ") + par->first + " from " + par->second);
        std::vector<std::string> r;
        for (q.ExecQuery(); !q.Eof(); q.Next()) r.push_back(q.Fields(0)->AsString());
        return r;
    });
    // Clearing first keeps repeated calls from piling up items; a register without rows leaves the
    // list empty.
    Lista.Items().Clear();
    for (const std::string& v : valores) Lista.Items().Add(v);
}

}  // namespace quarv::pdv
