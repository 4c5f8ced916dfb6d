// The PIX step of a payment row: the charge created at the account's PSP
// (or the one still active reused), its QR window, and the cancellation and
// refund of the payment window's menu.
#include <cstdio>
#include <memory>

#include "common/ContasIntegracao.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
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
#include "pos/CobrancasPIXLocais.h"
#include "pos/Configuracoes.h"
#include "pos/Dados.h"
#include "pos/QrCodePIXForm.h"

namespace quarv::pdv {

using rtl::Currency;
using namespace venda;

// Reads the current record of the look-up, so the caller must have placed it on the wanted method
// first. TIPO_NFCE is compared as trimmed text, which lets a padded value match, and TEF must be 0
// as well.
bool venda::EhPIXIntegrado(db::TDataSet& forma) {
    return rtl::Trim(forma.FieldByName("TIPO_NFCE")->AsString()) == "17" && forma.FieldByName("TEF")->AsInteger() == 0;
}

// Null stands for "no integrated charge applies": the row has no method, the method is not found
// or not integrated, or the account has no PSP. Generation, cancellation and refund then return
// without doing anything, and ConferirEstornosPIX passes over the row.
std::unique_ptr<TConfiguracaoPIX> TDMVenda::ConfiguracaoPIXPagamento() {
    // The order of the tests matters: LocalizarFormaPagamento has to succeed before EhPIXIntegrado
    // reads FqryFormaPagto, otherwise the answer would concern whatever method the look-up stood
    // on before.
    if (P("FORMA_PAGAMENTO").IsNull() ||
        !LocalizarFormaPagamento(P("FORMA_PAGAMENTO").AsInteger(), "", "", false) || !EhPIXIntegrado(*FqryFormaPagto))
        return nullptr;
    auto c = GetConfiguracaoPIX(P("CONTA").AsInteger(), &BD());
    // A configuration without a PSP is turned into null, so callers of this method need to test
    // the pointer alone. The resume methods further down call GetConfiguracaoPIX themselves and
    // have to test both.
    if (!c || c->PSP == pspNenhum) return nullptr;
    return c;
}

// Cancellation and refund call this before they write PIX_SITUACAO; a row already being edited or
// inserted is left in the state it is in.
void TDMVenda::EditarPagamento() {
    if (!db::InEditModes(cdsPagamento.State())) cdsPagamento.Edit();
}

void TDMVenda::AdicionarItensShipay(TREZoPIXCobSolicitada& s) {
    // The creation loop passes the same request object again on a retry, so the list is emptied
    // here; without this a second attempt would send the reference and the items twice.
    s.infoAdicionais.Clear();
    // The date and time alone would repeat across stations in one second:
    // the cash number and the sale number make the reference one's own.
    TREZoPIXInfoAdicional* ref = s.infoAdicionais.New();
    ref->Setnome("order_ref");
    // station's clock: a reference's digits
    ref->Setvalor(rtl::FormatDateTime("yymmddhhnnss", rtl::Now()) + "-" +
                  std::to_string(Configuracoes().DocFiscal_NumCaixa) + "-" + V("NUMERO").AsString());
    // The loop reads the items through the data set's current row, so it moves the cursor. The
    // bookmark puts the item the operator was on back afterwards. A sale without items sends the
    // reference alone.
    const db::TBookmark marca = cdsItemVenda.GetBookmark();
    for (cdsItemVenda.First(); !cdsItemVenda.Eof(); cdsItemVenda.Next()) {
        TREZoPIXInfoAdicional* i = s.infoAdicionais.New();
        i->Setnome("item_" + I("ITEM").AsString());
        i->Setvalor(ItemShipayJSON("", I("DESCRICAO").AsString(), I("QUANT").AsFloat(), I("UNIDADE").AsString(),
                                   I("VALORUNIT").AsFloat()));
    }
    if (cdsItemVenda.BookmarkValid(marca)) cdsItemVenda.GotoBookmark(marca);
}

// Works on the current payment row. A normal return does not prove payment: it also happens when
// no integrated charge applies, when the operator answers No after a failed creation, and with an
// open charge if FPermitirPIXNaoConfirmado is set. Without that setting, situation 1 throws but
// the row keeps its txid and QR text, so the next call asks for that same charge.
void TDMVenda::GerarCobrancaPIXPagamento() {
    // The values of PIX_SITUACAO as this code uses them: 0 no charge kept after a failed creation,
    // 1 charge generated, 2 paid, 3 removed, 4 refund asked or made, 5 creation failed.
    if (P("PIX_SITUACAO").AsInteger() == 2) return;
    std::unique_ptr<TConfiguracaoPIX> cfg = ConfiguracaoPIXPagamento();
    if (!cfg) return;
    TDMIntegracaoPIX& pix = DMIntegracaoPIX(&BD());
    std::string qr = rtl::Trim(P("PIX_QRCODE").AsString());
    const std::string txidAnterior = rtl::Trim(P("PIX_TXID").AsString());
    // The row's charge asked first: one still open is shown again, and one
    // already paid is recorded, never charged anew.
    const TCobrancaAnteriorPIX anterior = pix.CobrancaAnterior(*cfg, txidAnterior);
    // Reuse also needs the QR text still on the row, since that text is what the window is given
    // to show. A paid charge skips both the creation and the window and goes straight to the
    // checks that follow the window.
    const bool reusar = anterior.Ativa && !qr.empty(), paga = anterior.Paga;
    if (!reusar && !paga) {
        pix.AtualizarConfiguracaoPIX_PSP(*cfg);
        TREZoPSP& psp = *pix.GetPIX().PSP();
        TREZoPixEndPointCob& cob = psp.epCob();
        cob.CobSolicitada.Clear();
        // One pass is one creation attempt. Yes goes round again, Cancel throws, and No sets the
        // situation to 0 and returns. The request is cleared once before the loop, so a pass
        // overwrites the fields filled by the one before.
        for (;;) {
            TREZoPIXCobSolicitada& s = cob.CobSolicitada;
            // Providers that take no PIX key (MercadoPago, Cielo) charge without one.
            if (!psp.ChavePIX().empty()) s.Setchave(psp.ChavePIX());
            s.calendario.expiracao = cfg->Expiracao;
            PreencherDevedorPIX(s, V("CPFCNPJ_CLIENTE").AsString(), V("NOME_CLIENTE").AsString());
            if (cfg->PSP == pspShipay) AdicionarItensShipay(s);
            s.valor.original = P("VALOR").AsCurrency();
            if (cob.CriarCobrancaImediata()) break;
            // Set before the question is asked, so 5 also remains on the row when the operator
            // answers Cancel; of the three answers, No is the one that takes it back to 0.
            SetCampoSilencioso(P("PIX_SITUACAO"), rtl::Variant(5));
            const ui::TModalResult r = ui::MessageDlg(
                "Erro ao criar cobrança: \r\n" + cob.Problema().AsJSON() + "\r\nTentar novamente?", ui::mtError,
                ui::mbYesNoCancel);
            if (r == ui::mrYes) continue;
            if (r == ui::mrCancel) throw rtl::Exception("Processo interrompido pelo usuário");
            SetCampoSilencioso(P("PIX_SITUACAO"), rtl::Variant(0));
            return;
        }
        const std::string txid = cob.CobGerada.txId();
        // Kept before anyone can pay it: a charge the terminal cannot keep
        // is cancelled at its PSP and never shown.
        try {
            // The record has to be enough without the payment row: at a later start Numero and
            // TxId find the recorded sale, Conta finds the PSP, and Valor is the amount checked or
            // refunded.
            TCobrancaPIXLocal local;
            local.TxId = txid;
            local.Numero = V("NUMERO").AsInteger();
            local.Conta = P("CONTA").AsInteger();
            local.Valor = P("VALOR").AsCurrency();
            CobrancasPIX().Registrar(local);
        } catch (const std::exception& e) {
            // The new txid and QR text go to the row only after the record is kept, so this exit
            // leaves neither of them there. A cancellation the PSP refuses is just logged, and the
            // operator still gets the exception.
            Log(rtl::Format("RegistrarCobrancaPIX [%s]: %s", {txid, std::string(e.what())}));
            cob.CobRevisada.Clear();
            cob.CobRevisada.status = TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
            if (!cob.RevisarCobrancaImediata(txid)) Log("CancelarCobrancaPIX [" + txid + "]: falha ao cancelar");
            SetCampoSilencioso(P("PIX_SITUACAO"), rtl::Variant(0));
            throw rtl::Exception("Não foi possível guardar a cobrança PIX no arquivo local do PDV e ela foi "
                                 "cancelada.\r\n" + std::string(e.what()) +
                                 "\r\nTente novamente ou selecione outra forma de pagamento.");
        }
        SetCampoSilencioso(P("PIX_SITUACAO"), rtl::Variant(1));
        SetCampoSilencioso(P("PIX_TXID"), rtl::Variant(txid));
        qr = pix.QRCodeCobrancaGerada();
        SetCampoSilencioso(P("PIX_QRCODE"), rtl::Variant(qr));
        if (MomentoPIX) MomentoPIX("criada");
    }

    TREZoPSP& psp = *pix.GetPIX().PSP();
    bool manual = false;
    if (!paga) {
        // The window receives a pointer into the PSP's charge end point and callbacks that hold
        // this object, so it must not outlive this block. It is freed on the normal path and on an
        // exception, and ConfirmadoManual has to be read before that.
        auto* f = ui::New<TFormQrCodePIX>(&ui::Application());
        f->SetTipo(tqpDinamico);
        f->SetChave(psp.ChavePIX());
        f->SetDocumento(P("PIX_TXID").AsString());
        f->SetFavorecido(Parametros().GetRazaoSocial());
        f->SetValor(P("VALOR").AsCurrency());
        f->epCob = &psp.epCob();
        f->txId = P("PIX_TXID").AsString();
        f->SetQRCode(qr);
        f->QuantidadeMaximaTentativasCancelamento =
            LerConfiguracaoInt("integracao_pix.qtd_maxima_tentativas_cancelamento", 5, false, &BD());
        f->QuantidadeMaximaErrosConsulta =
            LerConfiguracaoInt("integracao_pix.qtd_maxima_erros_consulta", 5, false, &BD());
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
        try {
            if (MostrarQrCodePIX) MostrarQrCodePIX(*f);
            else f->ShowModal();
            manual = f->ConfirmadoManual;
        } catch (...) {
            ui::Free(f);
            throw;
        }
        ui::Free(f);
    }

    TREZoPIXCobCompleta& completa = psp.epCob().CobCompleta;
    // The PSP's last answer is taken only for this charge and its amount:
    // anything else leaves the row as it was (its charge generated).
    if (!manual && completa.status != TREZoPIXStatusCobranca::stcNENHUM)
        pix.ConferirCobrancaPaga(*cfg, P("PIX_TXID").AsString(), P("VALOR").AsCurrency());
    // The payment list may be empty, hence the count before the first entry is read. The id must
    // be on the row before AtualizarCobrancaPIXLocal copies it to the terminal's file, and
    // EstornarPagamentoPIX refuses a row without it.
    if (completa.pix.Count() > 0) SetCampoSilencioso(P("PIX_E2E"), rtl::Variant(completa.pix[0].endToEndId()));
    int situacao = SituacaoPIXAposJanela(completa.status, P("PIX_TXID").AsString());
    // A charge confirmed by hand by an authorised user counts as paid, and
    // is taken off the PSP so that the customer cannot pay it as well.
    if (manual && situacao != 3) {
        situacao = 2;
        const TRetiradaCobrancaPIX r = RetirarCobrancaConfirmadaManualmente(*cfg, P("PIX_TXID").AsString(),
                                                                            P("VALOR").AsCurrency(), &BD());
        if (r.Paga && !r.E2E.empty()) SetCampoSilencioso(P("PIX_E2E"), rtl::Variant(r.E2E));
        if (!r.Aviso.empty()) ui::ShowMessage(r.Aviso);
    }
    SetCampoSilencioso(P("PIX_SITUACAO"), rtl::Variant(situacao));
    // Must run before the txid is cleared below: it takes the txid from the row and returns at
    // once when that is empty, which would leave the terminal's record without the removal.
    AtualizarCobrancaPIXLocal(situacao);
    if (situacao == 3) {
        // With the txid and QR text gone, a new attempt on this row has no QR to reuse and does
        // not show the removed charge again.
        SetCampoSilencioso(P("PIX_TXID"), rtl::Variant(std::string()));
        SetCampoSilencioso(P("PIX_QRCODE"), rtl::Variant(std::string()));
    }
    if (situacao == 2 && MomentoPIX) MomentoPIX("paga");
    // A removed charge is never a payment; an open one only where the
    // setting allows it.
    if (situacao == 3 || (!FDados.FPermitirPIXNaoConfirmado && situacao != 2))
        throw rtl::Exception("Pagamento PIX não confirmado. Tente novamente ou selecione outra forma de pagamento.");
}

void TDMVenda::ValidarAlteracaoPagamentoPIX() {
    if (!cdsPagamento.Active() || P("PIX_SITUACAO").IsNull()) return;
    const int situacao = P("PIX_SITUACAO").AsInteger();
    // The configuration is looked up for situation 1 alone, the one in which a charge may still be
    // open at the PSP. For the other situations VerificarCobrancaPIX gets a null configuration.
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
    // The PSP is asked before the operator is, because the customer may have paid since the row
    // was last updated. The query also sets up the account's PSP, so the end point is fetched
    // after it.
    pix.ConsultarCobrancaPIX(*cfg, txid, P("VALOR").AsCurrency());
    TREZoPixEndPointCob& cob = pix.GetPIX().PSP()->epCob();
    if (cob.CobCompleta.status == TREZoPIXStatusCobranca::stcCONCLUIDA)
        throw rtl::Exception("Pagamento confirmado. Não é possível cancelar a cobrança.");
    if (!Confirmar("Deseja realmente cancelar a cobrança?", true)) return;
    cob.CobRevisada.status = TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    if (!cob.RevisarCobrancaImediata(txid)) throw rtl::Exception("Falha ao cancelar o pagamento");
    if (Pausar) Pausar(1000);
    pix.ConsultarCobrancaPIX(*cfg, txid);
    EditarPagamento();
    // Unlike a removal found while generating, the txid stays on the row here, and the update of
    // the terminal's file on the next line depends on it.
    SetCampoSilencioso(P("PIX_SITUACAO"), rtl::Variant(3));
    AtualizarCobrancaPIXLocal(3);
}

// The checks and questions come first, so refusing any of them changes nothing. Afterwards a
// returned refund leaves the row at 4 and no longer pending, and a refund not made puts it back to
// 2. The other endings (an unknown status, the operator giving up, the queries running out) leave
// it at 4 with the txid in FEstornosPendentes, for ConferirEstornosPIX to ask again.
void TDMVenda::EstornarPagamentoPIX() {
    const std::string e2e = rtl::Trim(P("PIX_E2E").AsString());
    if (e2e.empty()) throw rtl::Exception("Nenhum End2End para ser estornado");
    if (P("PIX_SITUACAO").AsInteger() != 2) throw rtl::Exception("Pagamento não confirmado, não é possível estornar");
    if (!Confirmar("Deseja realmente ESTORNAR a cobrança?", true)) return;
    // A user without the right needs a second person, and that person's own permissions are loaded
    // and checked too: a valid authorisation from someone who may not refund is still refused. The
    // sale number is padded to seven digits in the request, so 1520 shows as 0001520.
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
    const std::string txid = rtl::Trim(P("PIX_TXID").AsString());
    // The refund is recorded before the PSP is asked: the row pays nothing
    // from now on (the sale never closes with it as received) and the
    // terminal's file follows the refund until the PSP settles it, at the
    // sale's closing or at a later start. Only a refund the PSP plainly did
    // not make gives the payment back.
    EditarPagamento();
    SetCampoSilencioso(P("PIX_SITUACAO"), rtl::Variant(4));
    try {
        // A failure to write the file does not stop the refund: the row's 4 and the txid added to
        // FEstornosPendentes below still follow it in memory.
        CobrancasPIX().AtualizarSituacao(txid, 4);
        CobrancasPIX().MarcarEstorno(txid);
    } catch (const std::exception& e) {
        Log(rtl::Format("MarcarEstornoPIX [%s]: %s", {txid, std::string(e.what())}));
    }
    // Takes the refund back on the row, in the pending set and in the terminal's file, and then
    // throws in every case. Code after a call to it is therefore not reached, which is why the
    // calls below have no return.
    auto naoRealizado = [&](const std::string& mensagem) {
        EditarPagamento();
        SetCampoSilencioso(P("PIX_SITUACAO"), rtl::Variant(2));
        FEstornosPendentes.erase(txid);
        try {
            CobrancasPIX().DesfazerEstorno(txid);
        } catch (const std::exception& e) {
            Log(rtl::Format("DesfazerEstornoPIX [%s]: %s", {txid, std::string(e.what())}));
        }
        throw rtl::Exception(mensagem);
    };
    FEstornosPendentes.insert(txid);
    // Starts as true so that an exception counts as "perhaps made" and goes on to the status
    // queries. Only a plain false from the PSP call undoes the refund; treating a lost answer as a
    // refusal could count as received money that was already sent back.
    bool pedido = true;
    try {
        pedido = pix.SolicitarEstornoPIX(*cfg, e2e, P("VALOR").AsCurrency());
    } catch (const std::exception& e) {
        // No answer: whether it was made is asked below.
        Log(rtl::Format("SolicitarEstornoPIX [%s]: %s", {txid, std::string(e.what())}));
    }
    // The PSP's own reason goes with a refusal.
    auto comMotivo = [](std::string mensagem, const std::string& motivo) {
        return motivo.empty() ? mensagem : mensagem + "\r\nMotivo informado pelo PSP: " + motivo;
    };
    if (!pedido) naoRealizado(comMotivo("Falha ao estornar o pagamento", pix.ProblemaPIX()));
    // The PSP settles the refund on its own time; the queries are bounded.
    constexpr int kMaximoConsultas = 30;
    // Up to 30 queries, a second apart when Pausar is set. While the refund is in process the
    // operator is asked whether to go on, and No returns with the refund still pending. A status
    // not tested here, such as stdNENHUM, simply leads to the next query.
    for (int i = 0; i < kMaximoConsultas; ++i) {
        if (Pausar) Pausar(1000);
        const TREZoPIXStatusDevolucao s = pix.StatusEstornoPIX(*cfg, e2e);
        if (s == TREZoPIXStatusDevolucao::stdDEVOLVIDO) {
            ConcluirEstornoPIX(txid);
            return;
        }
        if (s == TREZoPIXStatusDevolucao::stdNAO_REALIZADO)
            naoRealizado(comMotivo("O PSP informou que o estorno não foi realizado. O pagamento continua confirmado.",
                                   pix.MotivoEstornoPIX()));
        // A status of the PSP's own: the refund stands asked, followed.
        if (s == TREZoPIXStatusDevolucao::stdDESCONHECIDO)
            throw rtl::Exception(TextoEstornoDesconhecido(pix.StatusEstornoPSP(), P("VALOR").AsCurrency(),
                                                          "no fechamento da venda e na próxima abertura"));
        if (s == TREZoPIXStatusDevolucao::stdEM_PROCESSAMENTO &&
            !Confirmar("Consulta do estorno: EM PROCESSAMENTO. Tentar consultar novamente?", false))
            return;
    }
    throw rtl::Exception("O estorno não foi confirmado pelo PSP. Ele será conferido no fechamento da venda e na "
                         "próxima abertura.");
}

void TDMVenda::ConcluirEstornoPIX(const std::string& txid) {
    // Leaves the pending set first, so a failing file cannot keep the refund pending in this
    // session. PIX_SITUACAO is not touched: the row stays at 4 and does not count as received.
    FEstornosPendentes.erase(txid);
    try {
        CobrancasPIX().ConcluirEstorno(txid);
    } catch (const std::exception& e) {
        // The next start asks the PSP again.
        Log(rtl::Format("ConcluirEstornoPIX [%s]: %s", {txid, std::string(e.what())}));
    }
}

// Goes through all the payments before it complains: refunds not made are gathered into one
// message, and the exception is raised after the last row is settled and the cursor is back in its
// place. It returns quietly when nothing is pending or no refund failed.
void TDMVenda::ConferirEstornosPIX() {
    if (FEstornosPendentes.empty() || !cdsPagamento.Active()) return;
    db::TClientDataSet& p = cdsPagamento;
    const db::TBookmark marca = p.GetBookmark();
    std::string naoRealizados;
    for (p.First(); !p.Eof(); p.Next()) {
        const std::string txid = rtl::Trim(P("PIX_TXID").AsString());
        // Situation 4 alone is not enough, since a concluded refund keeps it as well; the pending
        // set tells which ones still need an answer.
        if (P("PIX_SITUACAO").AsInteger() != 4 || !FEstornosPendentes.count(txid)) continue;
        std::unique_ptr<TConfiguracaoPIX> cfg = ConfiguracaoPIXPagamento();
        if (!cfg) continue;
        // The starting value is what remains when the query throws. It matches neither branch
        // below, so the row stays at 4 and the refund stays pending.
        TREZoPIXStatusDevolucao s = TREZoPIXStatusDevolucao::stdEM_PROCESSAMENTO;
        try {
            s = DMIntegracaoPIX(&BD()).StatusEstornoPIX(*cfg, rtl::Trim(P("PIX_E2E").AsString()));
        } catch (const std::exception& e) {
            // Unanswered: the sale goes without the payment, and the next
            // start asks again.
            Log(rtl::Format("ConferirEstornoPIX [%s]: %s", {txid, std::string(e.what())}));
        }
        // Three outcomes: returned is concluded; in process or unknown is left as it is; any other
        // status, stdNENHUM included, counts as not made and puts the payment back to 2.
        if (s == TREZoPIXStatusDevolucao::stdDEVOLVIDO) {
            ConcluirEstornoPIX(txid);
        } else if (s != TREZoPIXStatusDevolucao::stdEM_PROCESSAMENTO && s != TREZoPIXStatusDevolucao::stdDESCONHECIDO) {
            // Not made: the money stayed with the shop, and pays again.
            FEstornosPendentes.erase(txid);
            p.Edit();
            SetCampoSilencioso(P("PIX_SITUACAO"), rtl::Variant(2));
            p.Post();
            try {
                CobrancasPIX().DesfazerEstorno(txid);
            } catch (const std::exception& e) {
                Log(rtl::Format("DesfazerEstornoPIX [%s]: %s", {txid, std::string(e.what())}));
            }
            naoRealizados += "\r\nR$ " + rtl::FormatCurr(",0.00", P("VALOR").AsCurrency());
        }
    }
    if (p.BookmarkValid(marca)) p.GotoBookmark(marca);
    if (!naoRealizados.empty())
        throw rtl::Exception("O PSP informou que o estorno destes pagamentos PIX não foi realizado; eles voltaram a "
                             "contar como recebidos. Confira os pagamentos da venda:" + naoRealizados);
}

TCobrancasPIXLocais& TDMVenda::CobrancasPIX() {
    // The object is created at first use and then shared by the methods here. Creation can fail
    // like any other access to it, so methods that must survive such a failure make this call
    // inside their own try.
    if (!FCobrancasPIX) FCobrancasPIX = std::make_unique<TCobrancasPIXLocais>();
    return *FCobrancasPIX;
}

void TDMVenda::AtualizarCobrancaPIXLocal(int situacao) {
    // Txid and E2E both come from the current payment row, so the caller must set or clear them in
    // the right order around this call. A row without a txid has no record to update.
    const std::string txid = rtl::Trim(P("PIX_TXID").AsString());
    if (txid.empty()) return;
    try {
        CobrancasPIX().AtualizarSituacao(txid, situacao, rtl::Trim(P("PIX_E2E").AsString()));
    } catch (const std::exception& e) {
        // The next start asks the PSP what the record missed.
        Log(rtl::Format("AtualizarCobrancaPIX [%s]: %s", {txid, std::string(e.what())}));
    }
}

namespace {

// The state of the charge's row on the shared database (-1: no such row).
int SituacaoPIXGravada(db::TIBDatabase& bd, int numero, const std::string& txid) {
    int situacao = -1;
    // Sale number and txid must both match, so a sale that has the number but not this charge
    // counts as no row. The result then stays -1, which callers keep apart from a stored 0.
    Consultar(bd, "select first 1 PIX_SITUACAO from VENDA_AVISTA where NUMERO = :NUMERO and PIX_TXID = :TXID",
              [&](db::TIBSQL& q) {
                  q.ParamByName("NUMERO")->SetAsInteger(numero);
                  q.ParamByName("TXID")->SetAsString(txid);
              },
              [&](db::TIBSQL& q) {
                  if (!q.Eof()) situacao = q.Fields(0)->AsInteger();
              });
    return situacao;
}

}  // namespace

// Returns the lines to show the operator, empty when there is nothing to tell. The pending charges
// are read into a list of their own first, so updating the file does not disturb the loop, and a
// charge that fails becomes a line of text while the rest are still handled.
std::vector<std::string> TDMVenda::RetomarCobrancasPIX() {
    std::vector<TCobrancaPIXLocal> pendentes;
    try {
        pendentes = CobrancasPIX().Pendentes();
    } catch (const std::exception& e) {
        Log(std::string("RetomarCobrancasPIX: ") + e.what());
        return {std::string("Não foi possível ler as cobranças PIX do arquivo local do PDV: ") + e.what()};
    }
    std::vector<std::string> linhas;
    for (const TCobrancaPIXLocal& c : pendentes) {
        std::string linha;
        try {
            linha = RetomarCobrancaPIX(c);
        } catch (const std::exception& e) {
            linha = rtl::Format("Cobrança PIX %s de R$ %s (venda %d): %s. Ela será verificada na próxima abertura.",
                                {c.TxId, rtl::FormatCurr(",0.00", c.Valor), c.Numero, std::string(e.what())});
        }
        if (linha.empty()) continue;
        Log("RetomarCobrancasPIX: " + linha);
        linhas.push_back(linha);
    }
    return linhas;
}

// The sale's stored row decides first, then the PSP. With no row (-1) an open charge is cancelled
// and a paid one refunded; with 1 the row takes the PSP's result; any other value closes the local
// record. An empty text means nothing to report, and exceptions are worded by RetomarCobrancasPIX.
std::string TDMVenda::RetomarCobrancaPIX(const TCobrancaPIXLocal& c) {
    TCobrancasPIXLocais& locais = CobrancasPIX();
    const std::string valor = rtl::FormatCurr(",0.00", c.Valor);
    const int gravada = SituacaoPIXGravada(BD(), c.Numero, c.TxId);
    // Has to come before the next test: a sale stored with 4 would match it too, and the PSP would
    // not be asked how the refund ended.
    if (c.Estorno && c.Situacao == 4) return RetomarEstornoPIX(c, gravada);
    // Recorded with its sale, paid or settled in QUARVERP: the sale holds it.
    if (gravada >= 0 && gravada != 1) {
        locais.AtualizarSituacao(c.TxId, gravada);
        locais.MarcarGravada(c.TxId);
        return {};
    }
    std::unique_ptr<TConfiguracaoPIX> cfg = GetConfiguracaoPIX(c.Conta, &BD());
    if (!cfg || cfg->PSP == pspNenhum) throw rtl::Exception(rtl::Format("a conta %d não tem PSP", {c.Conta}));
    TDMIntegracaoPIX& pix = DMIntegracaoPIX(&BD());
    pix.ConsultarCobrancaPIX(*cfg, c.TxId, c.Valor);   // sets the account's PSP up
    TREZoPixEndPointCob& cob = pix.GetPIX().PSP()->epCob();
    const TREZoPIXStatusCobranca status = cob.CobCompleta.status;
    // The PSP's payment id is preferred; the one in the terminal's record serves when the answer
    // lists no payment.
    const std::string e2e = cob.CobCompleta.pix.Count() > 0 ? rtl::Trim(cob.CobCompleta.pix[0].endToEndId()) : c.E2E;
    if (gravada == 1) {
        // A sale recorded with its charge unpaid: its row follows the PSP.
        const int situacao = status == TREZoPIXStatusCobranca::stcCONCLUIDA ? 2
                             : status == TREZoPIXStatusCobranca::stcREMOVIDA_PELO_PSP ||
                                       status == TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR
                                 ? 3
                                 : 1;
        // Neither paid nor removed, so the sale's row and the local record are left unchanged.
        if (situacao == 1) return {};
        NaTransacaoPropria(&BD(), [&](db::TIBSQL& q) {
            // The condition on PIX_SITUACAO = 1 keeps the update off a row that changed after it
            // was read. For a removed charge E2E is sent empty, nullif makes it null and coalesce
            // keeps the id already stored; for a paid one a non-empty id replaces it.
            q.SQL().SetText("update VENDA_AVISTA set PIX_SITUACAO = :SITUACAO,\n"
                            "PIX_E2E = coalesce(nullif(cast(:E2E as varchar(35)), ''), PIX_E2E)\n"
                            "where NUMERO = :NUMERO and PIX_TXID = :TXID and PIX_SITUACAO = 1");
            q.ParamByName("SITUACAO")->SetAsInteger(situacao);
            q.ParamByName("E2E")->SetAsString(situacao == 2 ? e2e : std::string());
            q.ParamByName("NUMERO")->SetAsInteger(c.Numero);
            q.ParamByName("TXID")->SetAsString(c.TxId);
            q.ExecQuery();
        });
        locais.AtualizarSituacao(c.TxId, situacao, situacao == 2 ? e2e : std::string());
        locais.MarcarGravada(c.TxId);
        return situacao == 2 ? rtl::Format("Venda %d: o PIX de R$ %s gravado sem confirmação foi pago e está "
                                           "confirmado.",
                                           {c.Numero, valor})
                             : rtl::Format("Venda %d: a cobrança PIX de R$ %s gravada sem confirmação não foi paga "
                                           "e foi removida pelo PSP. Receba o valor de outra forma.",
                                           {c.Numero, valor});
    }
    // Reached only when no sale row holds the charge, as the branches above return for the others.
    // Of the cases, stcCONCLUIDA alone goes past the switch, to the refund.
    switch (status) {
    case TREZoPIXStatusCobranca::stcATIVA: {
        cob.CobRevisada.Clear();
        cob.CobRevisada.status = TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
        if (!cob.RevisarCobrancaImediata(c.TxId)) throw rtl::Exception("falha ao cancelar a cobrança");
        // Written after the PSP accepted the removal. A refusal throws first, so the record does
        // not claim a removal that did not happen.
        locais.AtualizarSituacao(c.TxId, 3);
        return rtl::Format("Cobrança PIX de R$ %s da venda %d, não concluída e não paga: cancelada.",
                           {valor, c.Numero});
    }
    case TREZoPIXStatusCobranca::stcREMOVIDA_PELO_PSP:
    case TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR:
        locais.AtualizarSituacao(c.TxId, 3);
        return {};
    case TREZoPIXStatusCobranca::stcCONCLUIDA: break;
    case TREZoPIXStatusCobranca::stcNENHUM: throw rtl::Exception("o PSP não informou a situação da cobrança");
    }
    // Paid with no sale to hold it: the money goes back to the payer. The
    // refund's id is the payment's own, so asking again never refunds twice.
    if (e2e.empty()) throw rtl::Exception("o PSP não informou o pagamento da cobrança paga");
    locais.AtualizarSituacao(c.TxId, 2, e2e);
    // A record marked for refund but not at situation 4 comes this way, for instance when an
    // earlier start asked for the refund. Its status is checked before asking again; without the
    // mark there is nothing to check and the refund is requested directly.
    TREZoPIXStatusDevolucao devolucao =
        c.Estorno ? pix.StatusEstornoPIX(*cfg, e2e) : TREZoPIXStatusDevolucao::stdNENHUM;
    if (devolucao == TREZoPIXStatusDevolucao::stdNENHUM || devolucao == TREZoPIXStatusDevolucao::stdNAO_REALIZADO) {
        // Marked before the request, so if the program stops in between, the next reading of the
        // record shows that a refund may exist and its status is asked first.
        locais.MarcarEstorno(c.TxId);
        if (!pix.SolicitarEstornoPIX(*cfg, e2e, c.Valor)) throw rtl::Exception("falha ao pedir o estorno ao PSP");
        if (MomentoPIX) MomentoPIX("estorno");
        if (Pausar) Pausar(1000);
        devolucao = pix.StatusEstornoPIX(*cfg, e2e);
    }
    if (devolucao != TREZoPIXStatusDevolucao::stdDEVOLVIDO)
        return rtl::Format("O PIX de R$ %s (E2E %s) foi pago, mas a venda %d não foi gravada: o estorno foi pedido "
                           "ao PSP e será conferido na próxima abertura.",
                           {valor, e2e, c.Numero});
    locais.ConcluirEstorno(c.TxId);
    return rtl::Format("O PIX de R$ %s (E2E %s) foi pago, mas a venda %d não foi gravada: o valor foi estornado ao "
                       "pagador.",
                       {valor, e2e, c.Numero});
}

// Settles a refund recorded at situation 4, where gravada is the sale row's state or -1 without
// one. In process or unknown changes nothing and is reported; returned closes the record; not made
// either keeps the payment with its sale or, with no sale, sends it to be refunded again.
std::string TDMVenda::RetomarEstornoPIX(const TCobrancaPIXLocal& c, int gravada) {
    TCobrancasPIXLocais& locais = CobrancasPIX();
    const std::string valor = rtl::FormatCurr(",0.00", c.Valor);
    std::unique_ptr<TConfiguracaoPIX> cfg = GetConfiguracaoPIX(c.Conta, &BD());
    if (!cfg || cfg->PSP == pspNenhum) throw rtl::Exception(rtl::Format("a conta %d não tem PSP", {c.Conta}));
    if (c.E2E.empty()) throw rtl::Exception("o estorno não tem o identificador do pagamento (E2E)");
    const TREZoPIXStatusDevolucao s = DMIntegracaoPIX(&BD()).StatusEstornoPIX(*cfg, c.E2E);
    if (s == TREZoPIXStatusDevolucao::stdDEVOLVIDO) {
        locais.ConcluirEstorno(c.TxId);
        if (gravada >= 0) locais.MarcarGravada(c.TxId);
        return {};
    }
    if (s == TREZoPIXStatusDevolucao::stdEM_PROCESSAMENTO)
        return rtl::Format("Venda %d: o estorno do PIX de R$ %s continua em processamento no PSP. Ele será conferido "
                           "na próxima abertura.",
                           {c.Numero, valor});
    if (s == TREZoPIXStatusDevolucao::stdDESCONHECIDO)
        return rtl::Format("Venda %d: ", {c.Numero}) +
               TextoEstornoDesconhecido(DMIntegracaoPIX(&BD()).StatusEstornoPSP(), c.Valor, "na próxima abertura");
    // Not made: the money stayed with the shop.
    locais.DesfazerEstorno(c.TxId);
    if (gravada < 0) {
        // No sale holds the payment: it goes back to the payer as any paid
        // charge of a sale never recorded.
        TCobrancaPIXLocal paga = c;
        // These two values keep the call below from coming back here, since RetomarCobrancaPIX
        // enters this method only for a marked refund at 4. With the mark off it also requests a
        // new refund without asking about the failed one.
        paga.Situacao = 2;
        paga.Estorno = false;
        return RetomarCobrancaPIX(paga);
    }
    locais.MarcarGravada(c.TxId);
    if (gravada != 4) return {};   // settled in QUARVERP meanwhile: the sale holds it
    // Received after all, booked as today's credit; only over the refund
    // this terminal recorded.
    NaTransacaoPropria(&BD(), [&](db::TIBSQL& q) {
        // A refunded row stays on record without an amount: it is given back.
        q.SQL().SetText("update VENDA_AVISTA set PIX_SITUACAO = 2,\n"
                        "VALOR_RECEBIDO = iif(coalesce(VALOR_RECEBIDO, 0) = 0, :VALOR, VALOR_RECEBIDO)\n"
                        "where NUMERO = :NUMERO and PIX_TXID = :TXID and PIX_SITUACAO = 4");
        // The amount fills VALOR_RECEBIDO only where that is null or zero: with a charge of 50.00,
        // a stored 0 becomes 50.00 and a stored 30.00 stays. The where clause again skips a row
        // that is no longer at 4.
        q.ParamByName("VALOR")->SetAsCurrency(c.Valor);
        q.ParamByName("NUMERO")->SetAsInteger(c.Numero);
        q.ParamByName("TXID")->SetAsString(c.TxId);
        q.ExecQuery();
    });
    return rtl::Format("Venda %d: o PSP não realizou o estorno do PIX de R$ %s. O pagamento continua recebido e foi "
                       "lançado no caixa de hoje.",
                       {c.Numero, valor});
}

std::unique_ptr<dev::TREZoPosPrinter> TDMVenda::ImpressoraDoTerminal() {
    const TConfiguracoes& c = Configuracoes();
    auto p = std::make_unique<dev::TREZoPosPrinter>();
    // A setting outside this range is not cast, and the printer keeps the model it was created
    // with. The code page and the QR module width below ask the printer for its model rather than
    // the setting, so they agree with the one in effect.
    if (c.INF_Modelo >= dev::ppTexto && c.INF_Modelo <= dev::ppEscDaruma)
        p->SetModelo(static_cast<dev::TREZoPosPrinterModelo>(c.INF_Modelo));
    p->Porta = c.GetPortaINFPosPrinter();
    p->Serial.Baud = c.INF_BaudRate;
    p->PaginaDeCodigo = p->Modelo() == dev::ppEscBematech ? dev::pc850
                        : p->Modelo() == dev::ppEscDaruma  ? dev::pc1252
                                                           : dev::pcNenhuma;
    // A column count of zero or less falls back to 48.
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
