// The PIX step of a payment row: the charge created at the account's PSP
// (or the one still active reused), its QR window, and the cancellation and
// refund of the payment window's menu.
#include <cstdio>
#include <memory>

#include "common/ContasIntegracao.h"
#include "common/Parametro.h"
#include "common/Funcoes.h"
#include "common/Usuario.h"
#include "pos/RelatorioDM.h"
#include "platform/devices/PosPrinter.h"
#include "payments/pix/IntegracaoPIXDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "pos/DMVenda.h"
#include "pos/DMVendaInterno.h"
#include "pos/Configuracoes.h"
#include "pos/Dados.h"
#include "pos/QrCodePIXForm.h"

namespace quarv::pdv {

using rtl::Currency;
using namespace venda;

bool venda::EhPIXIntegrado(db::TDataSet& forma) {
    return rtl::Trim(forma.FieldByName("TIPO_NFCE")->AsString()) == "17" && forma.FieldByName("TEF")->AsInteger() == 0;
}

std::unique_ptr<TConfiguracaoPIX> TDMVenda::ConfiguracaoPIXPagamento() {
    if (P("FORMA_PAGAMENTO").IsNull() ||
        !LocalizarFormaPagamento(P("FORMA_PAGAMENTO").AsInteger(), "", "", false) || !EhPIXIntegrado(*FqryFormaPagto))
        return nullptr;
    auto c = GetConfiguracaoPIX(P("CONTA").AsInteger(), &BD());
    if (!c || c->PSP == pspNenhum) return nullptr;
    return c;
}

void TDMVenda::EditarPagamento() {
    if (!db::InEditModes(cdsPagamento.State())) cdsPagamento.Edit();
}

void TDMVenda::AdicionarItensShipay(TREZoPIXCobSolicitada& s) {
    s.infoAdicionais.Clear();
    // The date and time alone would repeat across stations in one second:
    // the cash number and the sale number make the reference one's own.
    TREZoPIXInfoAdicional* ref = s.infoAdicionais.New();
    ref->Setnome("order_ref");
    ref->Setvalor(rtl::FormatDateTime("yymmddhhnnss", rtl::Now()) + "-" +
                  std::to_string(Configuracoes().DocFiscal_NumCaixa) + "-" + V("NUMERO").AsString());
    const db::TBookmark marca = cdsItemVenda.GetBookmark();
    for (cdsItemVenda.First(); !cdsItemVenda.Eof(); cdsItemVenda.Next()) {
        TREZoPIXInfoAdicional* i = s.infoAdicionais.New();
        i->Setnome("item_" + I("ITEM").AsString());
        i->Setvalor(ItemShipayJSON("", I("DESCRICAO").AsString(), I("QUANT").AsFloat(), I("UNIDADE").AsString(),
                                   I("VALORUNIT").AsFloat()));
    }
    if (cdsItemVenda.BookmarkValid(marca)) cdsItemVenda.GotoBookmark(marca);
}

void TDMVenda::GerarCobrancaPIXPagamento() {
    if (P("PIX_SITUACAO").AsInteger() == 2) return;
    std::unique_ptr<TConfiguracaoPIX> cfg = ConfiguracaoPIXPagamento();
    if (!cfg) return;
    TDMIntegracaoPIX& pix = DMIntegracaoPIX(&BD());
    std::string qr = rtl::Trim(P("PIX_QRCODE").AsString());
    const std::string txidAnterior = rtl::Trim(P("PIX_TXID").AsString());
    const bool reusar = !qr.empty() && !txidAnterior.empty() && pix.CobrancaAtiva(*cfg, txidAnterior);
    if (!reusar) {
        pix.AtualizarConfiguracaoPIX_PSP(*cfg);
        TREZoPSP& psp = *pix.GetPIX().PSP();
        TREZoPixEndPointCob& cob = psp.epCob();
        cob.CobSolicitada.Clear();
        for (;;) {
            TREZoPIXCobSolicitada& s = cob.CobSolicitada;
            // Providers that take no PIX key (MercadoPago, Cielo) charge without one.
            if (!psp.ChavePIX().empty()) s.Setchave(psp.ChavePIX());
            s.calendario.expiracao = cfg->Expiracao;
            PreencherDevedorPIX(s, V("CPFCNPJ_CLIENTE").AsString(), V("NOME_CLIENTE").AsString());
            if (cfg->PSP == pspShipay) AdicionarItensShipay(s);
            s.valor.original = P("VALOR").AsCurrency();
            if (cob.CriarCobrancaImediata()) break;
            SetCampoSilencioso(P("PIX_SITUACAO"), rtl::Variant(5));
            const ui::TModalResult r = ui::MessageDlg(
                "Erro ao criar cobrança: \r\n" + cob.Problema().AsJSON() + "\r\nTentar novamente?", ui::mtError,
                ui::mbYesNoCancel);
            if (r == ui::mrYes) continue;
            if (r == ui::mrCancel) throw rtl::Exception("Processo interrompido pelo usuário");
            SetCampoSilencioso(P("PIX_SITUACAO"), rtl::Variant(0));
            return;
        }
        SetCampoSilencioso(P("PIX_SITUACAO"), rtl::Variant(1));
        SetCampoSilencioso(P("PIX_TXID"), rtl::Variant(cob.CobGerada.txId()));
        qr = pix.QRCodeCobrancaGerada();
        SetCampoSilencioso(P("PIX_QRCODE"), rtl::Variant(qr));
    }

    TREZoPSP& psp = *pix.GetPIX().PSP();
    auto* f = ui::New<TFormQrCodePIX>(&ui::Application());
    f->SetTipo(tqpDinamico);
    f->SetChave(psp.ChavePIX());
    f->SetDocumento(P("PIX_TXID").AsString());
    f->SetFavorecido(Parametros().GetParametro("RAZAOSOCIAL"));
    f->SetValor(P("VALOR").AsCurrency());
    f->epCob = &psp.epCob();
    f->txId = P("PIX_TXID").AsString();
    f->SetQRCode(qr);
    f->QuantidadeMaximaTentativasCancelamento =
        LerConfiguracaoInt("integracao_pix.qtd_maxima_tentativas_cancelamento", 5, false, &BD());
    f->QuantidadeMaximaErrosConsulta = LerConfiguracaoInt("integracao_pix.qtd_maxima_erros_consulta", 5, false, &BD());
    f->PosPrinter = ImpressoraRecibo ? ImpressoraRecibo() : nullptr;
    f->SolicitarAutorizacao = [this](const std::string& motivo) { return Autorizacao(motivo); };
    f->ModeloImpressoraRecibo = [] {
        const TConfiguracoes& c = Configuracoes();
        return c.GetINF_IsModeloGrafico() ? 14 : c.INF_Modelo;
    };
    f->ImpressoraTemporaria = [this] { return ImpressoraDoTerminal(); };
    f->ImprimirRelatorio = [this](const std::string& nome,
                                  const std::vector<std::pair<std::string, rtl::Variant>>& parametros) {
        ImprimirRelatorioPIX(nome, parametros);
    };
    f->CarregarPermissoesAutorizador = [this](TUsuario& u, int codigo) { FDados.CarregarPermissoes(u, codigo); };
    bool manual = false;
    try {
        if (MostrarQrCodePIX) MostrarQrCodePIX(*f);
        else f->ShowModal();
        manual = f->ConfirmadoManual;
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);

    TREZoPIXCobCompleta& completa = psp.epCob().CobCompleta;
    if (completa.pix.Count() > 0) SetCampoSilencioso(P("PIX_E2E"), rtl::Variant(completa.pix[0].endToEndId()));
    int situacao = SituacaoPIXAposJanela(completa.status, P("PIX_TXID").AsString());
    // A charge confirmed by hand by an authorised user counts as paid.
    if (manual && situacao != 3) situacao = 2;
    SetCampoSilencioso(P("PIX_SITUACAO"), rtl::Variant(situacao));
    if (situacao == 3) {
        SetCampoSilencioso(P("PIX_TXID"), rtl::Variant(std::string()));
        SetCampoSilencioso(P("PIX_QRCODE"), rtl::Variant(std::string()));
    }
    // A removed charge is never a payment; an open one only where the
    // setting allows it.
    if (situacao == 3 || (!FDados.FPermitirPIXNaoConfirmado && situacao != 2))
        throw rtl::Exception("Pagamento PIX não confirmado. Tente novamente ou selecione outra forma de pagamento.");
}

void TDMVenda::ValidarAlteracaoPagamentoPIX() {
    if (!cdsPagamento.Active() || P("PIX_SITUACAO").IsNull()) return;
    const int situacao = P("PIX_SITUACAO").AsInteger();
    std::unique_ptr<TConfiguracaoPIX> cfg = situacao == 1 ? ConfiguracaoPIXPagamento() : nullptr;
    VerificarCobrancaPIX(situacao, P("PIX_TXID").AsString(), cfg.get(), &BD());
}

void TDMVenda::CancelarPagamentoPIX() {
    if (P("PIX_SITUACAO").AsInteger() != 1)
        throw rtl::Exception("Pagamento não gerado ou já processado. Não é possível cancelar");
    std::unique_ptr<TConfiguracaoPIX> cfg = ConfiguracaoPIXPagamento();
    if (!cfg) return;
    TDMIntegracaoPIX& pix = DMIntegracaoPIX(&BD());
    const std::string txid = P("PIX_TXID").AsString();
    pix.ConsultarCobrancaPIX(*cfg, txid);
    TREZoPixEndPointCob& cob = pix.GetPIX().PSP()->epCob();
    if (cob.CobCompleta.status == TREZoPIXStatusCobranca::stcCONCLUIDA)
        throw rtl::Exception("Pagamento confirmado. Não é possível cancelar a cobrança.");
    if (!Confirmar("Deseja realmente cancelar a cobrança?", true)) return;
    cob.CobRevisada.status = TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    if (!cob.RevisarCobrancaImediata(txid)) throw rtl::Exception("Falha ao cancelar o pagamento");
    if (Pausar) Pausar(1000);
    pix.ConsultarCobrancaPIX(*cfg, txid);
    EditarPagamento();
    SetCampoSilencioso(P("PIX_SITUACAO"), rtl::Variant(3));
}

void TDMVenda::EstornarPagamentoPIX() {
    const std::string e2e = rtl::Trim(P("PIX_E2E").AsString());
    if (e2e.empty()) throw rtl::Exception("Nenhum End2End para ser estornado");
    if (P("PIX_SITUACAO").AsInteger() != 2) throw rtl::Exception("Pagamento não confirmado, não é possível estornar");
    if (!Confirmar("Deseja realmente ESTORNAR a cobrança?", true)) return;
    if (!Usuario.Master && !Usuario.EstornarCobrancaPIX) {
        const std::string texto = rtl::Format("Estorno de cobrança PIX pedido nº %7.7d - R$ %.2f",
                                              {V("NUMERO").AsInteger(), P("VALOR").AsCurrency()});
        const int quem = Autorizacao(texto);
        TUsuario autorizador;
        if (quem > 0) FDados.CarregarPermissoes(autorizador, quem);
        if (quem <= 0 || (!autorizador.Master && !autorizador.EstornarCobrancaPIX))
            throw rtl::Exception("Usuário sem permissões suficientes para esta operação");
    }
    std::unique_ptr<TConfiguracaoPIX> cfg = ConfiguracaoPIXPagamento();
    if (!cfg) return;
    TDMIntegracaoPIX& pix = DMIntegracaoPIX(&BD());
    if (!pix.SolicitarEstornoPIX(*cfg, e2e, P("VALOR").AsCurrency()))
        throw rtl::Exception("Falha ao estornar o pagamento");
    // The PSP settles the refund on its own time; the queries are bounded.
    constexpr int kMaximoConsultas = 30;
    for (int i = 0; i < kMaximoConsultas; ++i) {
        if (Pausar) Pausar(1000);
        const TREZoPIXStatusDevolucao s = pix.StatusEstornoPIX(*cfg, e2e);
        if (s == TREZoPIXStatusDevolucao::stdDEVOLVIDO) {
            EditarPagamento();
            SetCampoSilencioso(P("PIX_SITUACAO"), rtl::Variant(4));
            return;
        }
        if (s == TREZoPIXStatusDevolucao::stdNAO_REALIZADO)
            throw rtl::Exception("O PSP informou que o estorno não foi realizado");
        if (s == TREZoPIXStatusDevolucao::stdEM_PROCESSAMENTO &&
            !Confirmar("Consulta do estorno: EM PROCESSAMENTO. Tentar consultar novamente?", false))
            return;
    }
    throw rtl::Exception("O estorno não foi confirmado pelo PSP. Consulte-o novamente mais tarde.");
}

std::unique_ptr<dev::TREZoPosPrinter> TDMVenda::ImpressoraDoTerminal() {
    const TConfiguracoes& c = Configuracoes();
    auto p = std::make_unique<dev::TREZoPosPrinter>();
    if (c.INF_Modelo >= dev::ppTexto && c.INF_Modelo <= dev::ppEscDaruma)
        p->SetModelo(static_cast<dev::TREZoPosPrinterModelo>(c.INF_Modelo));
    p->Porta = c.GetPortaINFPosPrinter();
    p->Serial.Baud = c.INF_BaudRate;
    p->PaginaDeCodigo = p->Modelo() == dev::ppEscBematech ? dev::pc850
                        : p->Modelo() == dev::ppEscDaruma  ? dev::pc1252
                                                           : dev::pcNenhuma;
    p->ColunasFonteNormal = c.INF_Colunas > 0 ? c.INF_Colunas : 48;
    p->LinhasEntreCupons = LerConfiguracaoInt("nfce.linhas_entre_cupons", 5, false, &BD());
    p->ConfigQRCode.LarguraModulo = p->Modelo() == dev::ppEscBematech ? 4 : 5;
    return p;
}

void TDMVenda::ImprimirRelatorioPIX(const std::string& nome,
                                    const std::vector<std::pair<std::string, rtl::Variant>>& parametros) {
    ImprimirRelatorioArmazenado(&BD(), nome, "QR Code PIX", parametros);
}

}  // namespace quarv::pdv
