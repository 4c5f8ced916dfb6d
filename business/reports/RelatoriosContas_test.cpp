// The paid and received accounts of March 2026: two payments of BRASA, one
// of a creditor known only by name; two receipts of ANTÔNIO, a customer.
#include "business/reports/RelatoriosContas.h"

#include <gtest/gtest.h>

#include "business/reports/RelatoriosCompras.h"
#include "business/reports/RelatoriosComprasTeste.h"
#include "common/MenuPrincipalTeste.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

class RelatoriosContas : public teste::TTesteRelatoriosCompras {
protected:
    void SetUp() override {
        TTesteRelatoriosCompras::SetUp();
        limpar();
        Executar(*bd, {
            "update or insert into FORMA_PAGAMENTO (CODIGO, SIGLA, DESCRICAO) values (9101, 'DIN', 'DINHEIRO') matching (CODIGO)",
            "update or insert into FORMA_PAGAMENTO (CODIGO, SIGLA, DESCRICAO) values (9103, 'CHQ', 'CHEQUE') matching (CODIGO)",
            "update or insert into CONTAS (CODIGO, DESCRICAO) values (9201, 'BANCO DA PRAÇA') matching (CODIGO)",
            "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, FORNECEDOR, DESPESA) values "
            "(-93001, 'NF-1', '2026-03-01', '2026-03-01', '2026-03-10', 100, 5102, 'MERCADORIAS')",
            "insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, JUROPAGO, FORMA_PAGAMENTO, CONTA) values "
            "(-93001, 1, '2026-03-10', 102, 2, 9101, 9201)",
            "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, FORNECEDOR, DESPESA) values "
            "(-93002, 'NF-2', '2026-03-05', '2026-03-05', '2026-03-20', 50, 5102, 'FRETE')",
            "insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, DESCONTO, FORMA_PAGAMENTO, CONTA) values "
            "(-93002, 1, '2026-03-18', 45, 5, 9103, 9201)",
            "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, NOME_CREDOR, DESPESA) values "
            "(-93003, 'LUZ', '2026-03-02', '2026-03-02', '2026-03-25', 80, 'COMPANHIA DE LUZ', 'ENERGIA')",
            "insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, FORMA_PAGAMENTO, CONTA) values "
            "(-93003, 1, '2026-04-02', 80, 9101, 9201)",
            "insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, NUMFATURA, FORMAPAGTO) values "
            "('T-93001', '2026-03-02', '2026-03-02', 5101, '2026-03-12', 300, 91001, 9103)",
            "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, JUROREC, FORMA_PAGAMENTO, CONTA) values "
            "('T-93001', 1, '2026-03-12', 200, 0, 9101, 9201)",
            "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, JUROREC, FORMA_PAGAMENTO, CONTA) values "
            "('T-93001', 2, '2026-03-20', 103, 3, 9101, 9201)"});
    }
    void TearDown() override {
        limpar();
        TTesteRelatoriosCompras::TearDown();
    }

private:
    void limpar() {
        Executar(*bd, {"delete from PAGAR where ID between -93009 and -93001",
                       "delete from RECEBER where NUMDOC starting with 'T-9300'"});
    }
};

TEST_F(RelatoriosContas, ContasPagas) {
    Modelos({"CtasPagas1", "CtasPagas2"});
    auto* f = Abrir<TFormSECtasPagas>("ContasPagas1", "Contas pagas - Seleção");
    ASSERT_NE(f, nullptr);
    // The exclusive family: the creditor after the account.
    f->agConta.Agrupar->SetChecked(true);
    AplicarAgrupamento(f->agConta.Agrupar, {f->agFP, f->agDespesaGrupo, f->agCredor, f->agConta});
    f->agConta.Simplificado->SetChecked(true);
    f->agCredor.Agrupar->SetChecked(true);
    AplicarAgrupamento(f->agCredor.Agrupar, {f->agFP, f->agDespesaGrupo, f->agCredor, f->agConta});
    EXPECT_FALSE(f->agConta.Agrupar->Checked());
    EXPECT_FALSE(f->agConta.Simplificado->Enabled());
    EXPECT_FALSE(f->agConta.Simplificado->Checked());

    Periodo(*f->FramePagto, 3, 1, 3, 31);
    std::string texto = Imprimir(*f, "CtasPagas1");
    Conter(texto, {"Credor:05102-BRASAFORNECEDORA", "10/03/2026NF-110/03/2026BRASAFORNECEDORADIN2,000,00102,00",
                   "TotalCredor:05102-BRASAFORNECEDORA-2pagamentos2,005,00147,00", "TotalGeral-2pagamentos2,005,00147,00"},
           "por credor");
    EXPECT_EQ(texto.find("LUZ"), std::string::npos) << "paid in April: " << texto;
    // The account grouping stays after a run; in short, on a landscape page.
    f->agConta.Agrupar->SetChecked(true);
    AplicarAgrupamento(f->agConta.Agrupar, {f->agFP, f->agDespesaGrupo, f->agCredor, f->agConta});
    f->agConta.Simplificado->SetChecked(true);
    f->cbOrientacao->SetItemIndex(1);
    texto = Imprimir(*f, "CtasPagas2");
    EXPECT_TRUE(f->agConta.Agrupar->Checked());
    Conter(texto, {"Conta:09201-BANCODAPRAÇA-3pagamentos2,005,00227,00", "TotalGeral-3pagamentos"}, "por conta");
    EXPECT_EQ(texto.find("NF-1"), std::string::npos) << "simplified: " << texto;
    // Members only: none of these creditors is one.
    f->chkNaoCooperado->SetChecked(false);
    texto = Imprimir(*f, "CtasPagas1-cooperados");
    Conter(texto, {"TotalGeral-0pagamentos"}, "cooperados");
    f->cbOrientacao->SetItemIndex(0);
    ui::Free(f);
}

TEST_F(RelatoriosContas, ContasRecebidas) {
    Modelos({"CtasRecebidas1", "CtasRecebidas2"});
    auto* f = Abrir<TFormSECtasRecebidas>("ContasRecebidas1", "Contas recebidas - Seleção");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->agFPV.Agrupar->Caption(), "Agrupar por forma de pagamento");
    // No relationship: nothing runs.
    for (ui::TCheckBox* c : f->chkRelacionamento) c->SetChecked(false);
    const size_t antes = spooler.trabalhos.size();
    EXPECT_THROW(f->VisualizaImprime(f->BtImprimir), rtl::Exception);
    EXPECT_EQ(spooler.trabalhos.size(), antes);
    f->gbRelacionamento->PopupMenu()->Items().Items(0)->Click();   // "&Marcar todos"
    for (ui::TCheckBox* c : f->chkRelacionamento) EXPECT_TRUE(c->Checked());

    Periodo(*f->FrameRecebimento, 3, 1, 3, 31);
    f->agVendedor.Agrupar->SetChecked(true);
    AplicarAgrupamento(f->agVendedor.Agrupar, {f->agReceitaGrupo, f->agDevedor, f->agCobrador, f->agConta, f->agFPV,
                                               f->agVendedor, f->agIndicador});
    std::string texto = Imprimir(*f, "CtasRecebidas1");
    Conter(texto, {"Vendedor:05201-ANAVENDEDORA", "12/03/2026T-9300112/03/2026ANTÔNIODEVEDORDIN0,000,00200,00",
                   "TotalVendedor:05201-ANAVENDEDORA-2recebimentos3,000,00303,00", "TotalGeral-2recebimentos3,000,00303,00"},
           "por vendedor");
    // The title's document type, the customers only.
    GravarConfiguracao("relatorios.contas_recebidas.tipo_fp", TipoConfigInteiro, rtl::Variant(0));
    ui::Free(f);
    f = Abrir<TFormSECtasRecebidas>("ContasRecebidas1", "Contas recebidas - Seleção");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->agFPV.Agrupar->Caption(), "Agrupar por tipo de documento");
    f->agFPV.Agrupar->SetChecked(true);
    AplicarAgrupamento(f->agFPV.Agrupar, {f->agReceitaGrupo, f->agDevedor, f->agCobrador, f->agConta, f->agFPV,
                                          f->agVendedor, f->agIndicador});
    for (size_t i = 1; i < f->chkRelacionamento.size(); ++i) f->chkRelacionamento[i]->SetChecked(false);
    texto = Imprimir(*f, "CtasRecebidas1-tipo-documento");
    Conter(texto, {"Tipodedocumento:CHQ-CHEQUE", "TotalGeral-2recebimentos3,000,00303,00"}, "tipo de documento");
    GravarConfiguracao("relatorios.contas_recebidas.tipo_fp", TipoConfigInteiro, rtl::Variant(1));
    ui::Free(f);
}

}  // namespace
