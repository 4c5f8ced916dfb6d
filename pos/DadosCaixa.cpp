// The operator's cash at the counter: the data module's side of the
// supply, withdrawal, movement and day commands.
#include "business/finance/CaixaOperador.h"
#include "business/finance/ManutencaoContaDados.h"
#include "platform/devices/PosPrinter.h"
#include "pos/Dados.h"
#include "pos/RelatorioDM.h"

namespace quarv::pdv {

namespace {

void imprimir(dev::TREZoPosPrinter* impressora, const std::vector<std::string>& linhas) {
    if (!impressora) {
        DMRelatorio().Imprimir(linhas, false);
        return;
    }
    if (!impressora->Ativo()) impressora->Ativar();
    impressora->ImprimirRelatorio(linhas, 1, true);
}

}  // namespace

void TDMDados::LancarSangria(const std::string& NumDoc, const std::string& Despesa, const std::string& Grupo,
                             const std::string& CCusto, const std::string& Discriminacao, rtl::Currency Valor,
                             int Responsavel) {
    try {
        quarv::LancarSangria({NumDoc, Despesa, Grupo, CCusto, Discriminacao, Valor, Responsavel}, &ConexaoQUARV);
    } catch (const std::exception& e) {
        GravarLog(std::string("LancarSangria: ") + e.what());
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
    if (FecharCaixaOperador(m, &ConexaoQUARV)) ImprimirMovimento(Impressora, 0);
}

void TDMDados::ReabrirMovimento(dev::TREZoPosPrinter* Impressora) {
    TDMManutencaoConta m(&ConexaoQUARV);
    if (ReabrirCaixaOperador(m, &ConexaoQUARV)) ImprimirMovimento(Impressora, 0);
}

}  // namespace quarv::pdv
