/*
 * Asks the PSP about PIX charges and refunds, and turns its answer into a stored state and a
 * message to the user. The operations resolve the account's set-up with ConfiguracaoPIXDaForma,
 * then share the module from DMIntegracaoPIX(bd), whose last answer is read from it after each
 * query, so the query must come before the status is looked at. A sale's charge hands its new
 * state to the caller's Gravar. Refunds and settlement charges live instead in pending records,
 * which are opened and ended here around the calls to the PSP.
 */
#include "business/sales/CobrancaPIXAVista.h"

#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "common/TransacaoPropria.h"
#include "payments/pix/IntegracaoPIXDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

std::unique_ptr<TConfiguracaoPIX> ConfiguracaoPIXDaForma(db::TIBDatabase* bd, int FormaPagamento, int Conta) {
    const bool pix = NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        q.SQL().SetText("select 1 from FORMA_PAGAMENTO where CODIGO = :CODIGO and TIPO_NFCE = '17'");
        q.ParamByName("CODIGO")->SetAsInteger(FormaPagamento);
        q.ExecQuery();
        return !q.Eof();
    });
    if (!pix) return nullptr;
    auto c = GetConfiguracaoPIX(Conta, bd);
    // An account without a provider becomes null too, so callers need one test. The two functions
    // on a sale's charge then return quietly, while those following a refund or a settlement's
    // charge throw.
    if (!c || c->PSP == pspNenhum) return nullptr;
    return c;
}

void ConsultarCobrancaPIXAVista(db::TIBDatabase* bd, const TCobrancaPIXAVista& Cobranca,
                                const TGravarSituacaoPIX& Gravar) {
    if (Cobranca.Situacao != 1)
        throw rtl::Exception("Pagamento não gerado ou já processado. Não é possível consultar");
    std::unique_ptr<TConfiguracaoPIX> cfg = ConfiguracaoPIXDaForma(bd, Cobranca.FormaPagamento, Cobranca.Conta);
    if (!cfg) return;
    TDMIntegracaoPIX& pix = DMIntegracaoPIX(bd);
    pix.ConsultarCobrancaPIX(*cfg, rtl::Trim(Cobranca.TxId), Cobranca.Valor);
    // A reference to the endpoint's own object, not a copy: it shows what the query just above
    // left there.
    const TREZoPIXCobCompleta& completa = pix.GetPIX().PSP()->epCob().CobCompleta;
    const int situacao = SituacaoPIXDoStatus(completa.status);
    if (situacao == 2) {
        // A paid charge may come with no payment listed; the id is then written empty instead of
        // indexing an empty list.
        Gravar(2, completa.pix.Count() > 0 ? completa.pix[0].endToEndId() : std::string());
        ui::ShowMessage("Pagamento PIX confirmado.");
    } else if (situacao == 3) {
        Gravar(3, std::string());
        ui::ShowMessage("Cobrança PIX removida: o pagamento não foi recebido.");
    } else {
        ui::ShowMessage("Cobrança PIX ainda não paga.");
    }
}

void CancelarCobrancaPIXAVista(db::TIBDatabase* bd, const TCobrancaPIXAVista& Cobranca,
                               const TGravarSituacaoPIX& Gravar, const std::function<void(int ms)>& Aguardar) {
    if (Cobranca.Situacao != 1)
        throw rtl::Exception("Pagamento não gerado ou já processado. Não é possível cancelar");
    std::unique_ptr<TConfiguracaoPIX> cfg = ConfiguracaoPIXDaForma(bd, Cobranca.FormaPagamento, Cobranca.Conta);
    if (!cfg) return;
    TDMIntegracaoPIX& pix = DMIntegracaoPIX(bd);
    const std::string txid = rtl::Trim(Cobranca.TxId);
    // Asked first, because the customer may have paid since the row was read. A paid charge is
    // refused below with the row left at 1, so a later query can still record the payment.
    pix.ConsultarCobrancaPIX(*cfg, txid, Cobranca.Valor);
    TREZoPixEndPointCob& cob = pix.GetPIX().PSP()->epCob();
    if (cob.CobCompleta.status == TREZoPIXStatusCobranca::stcCONCLUIDA)
        throw rtl::Exception("Pagamento confirmado. Não é possível cancelar a cobrança.");
    if (!Confirmar("Deseja realmente cancelar a cobrança?", true)) return;
    cob.CobRevisada.Clear();
    cob.CobRevisada.status = TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    if (!cob.RevisarCobrancaImediata(txid)) throw rtl::Exception("Falha ao cancelar o pagamento");
    Aguardar(1000);
    pix.ConsultarCobrancaPIX(*cfg, txid);
    // Written last: an exception from the revision or from the second query leaves the row open.
    Gravar(3, std::string());
}

void SeguirEstornoPIXPendente(db::TIBDatabase* bd, const TPendenciaPIX& p) {
    const std::string e2e = rtl::Trim(p.EndToEnd);
    std::unique_ptr<TConfiguracaoPIX> cfg = ConfiguracaoPIXDaForma(bd, p.Cobranca.FormaPagamento, p.Cobranca.Conta);
    if (!cfg) throw rtl::Exception("A conta do pagamento não tem PSP: o estorno não pode ser consultado");
    TDMIntegracaoPIX& pix = DMIntegracaoPIX(bd);
    const TREZoPIXStatusDevolucao s = pix.StatusEstornoPIX(*cfg, e2e);
    const std::string valor = rtl::FormatCurr(",0.00", p.Cobranca.Valor);
    if (s == TREZoPIXStatusDevolucao::stdDEVOLVIDO) {
        // The pending record is ended just where the outcome is final. In processing or unknown,
        // it stays and the refund can be asked about again.
        EncerrarEstornoPIXPendente(bd, e2e);
        ui::ShowMessage("Estorno do PIX confirmado pelo PSP.");
        return;
    }
    if (s == TREZoPIXStatusDevolucao::stdEM_PROCESSAMENTO) {
        ui::ShowMessage("O estorno do PIX de R$ " + valor + " continua em processamento no PSP.");
        return;
    }
    if (s == TREZoPIXStatusDevolucao::stdDESCONHECIDO) {
        ui::ShowMessage(TextoEstornoDesconhecido(pix.StatusEstornoPSP(), p.Cobranca.Valor, "na próxima consulta"));
        return;
    }
    // Not made: the money stayed with the shop.
    const std::string motivo = rtl::Trim(pix.MotivoEstornoPIX());
    const std::string razao = motivo.empty() ? std::string() : "\r\nMotivo informado pelo PSP: " + motivo;
    // The sale's row is touched only while it still stands as refunded (4). A settlement's refund
    // is registered with sale 0 and item 0, so it skips this lookup and goes to the last message.
    if (p.Numero > 0 && SituacaoPIXAtual(bd, p.Numero, p.Item) == 4) {
        // Moves the row from 4 back to 2, and only then ends the pending record, so a failed write
        // keeps the refund listed.
        GravarSituacaoPIXAVista(bd, p.Numero, p.Item, 2, 4, std::string(), p.Cobranca.Valor);
        EncerrarEstornoPIXPendente(bd, e2e);
        ui::ShowMessage("O PSP não realizou o estorno do PIX de R$ " + valor +
                        ". O pagamento continua recebido e foi lançado no caixa de hoje." + razao);
        return;
    }
    EncerrarEstornoPIXPendente(bd, e2e);
    ui::ShowMessage("O PSP não realizou o estorno do PIX de R$ " + valor +
                    " e nenhuma venda o registra: o valor continua na conta. Devolva-o ao pagador." + razao);
}

void ConsultarCobrancaPIXQuitacao(db::TIBDatabase* bd, const TCobrancaPIXAVista& Cobranca,
                                  const std::function<void(int ms)>& Aguardar) {
    std::unique_ptr<TConfiguracaoPIX> cfg = ConfiguracaoPIXDaForma(bd, Cobranca.FormaPagamento, Cobranca.Conta);
    if (!cfg) throw rtl::Exception("A conta da cobrança não tem PSP: ela não pode ser consultada");
    const std::string txid = rtl::Trim(Cobranca.TxId);
    TDMIntegracaoPIX& pix = DMIntegracaoPIX(bd);
    pix.ConsultarCobrancaPIX(*cfg, txid, Cobranca.Valor);
    const TREZoPIXCobCompleta& completa = pix.GetPIX().PSP()->epCob().CobCompleta;
    const int situacao = SituacaoPIXDoStatus(completa.status);
    if (situacao == 3) {
        EncerrarCobrancaPIXQuitacao(bd, txid);
        ui::ShowMessage("Cobrança PIX removida: o pagamento não foi recebido.");
        return;
    }
    if (situacao != 2) {
        ui::ShowMessage("Cobrança PIX ainda não paga.");
        return;
    }
    const std::string valor = rtl::FormatCurr(",0.00", Cobranca.Valor);
    if (!Confirmar("A cobrança PIX de R$ " + valor +
                       " foi paga, mas a quitação que a gerou não foi gravada. Estornar o pagamento ao pagador?",
                   true))
        return;
    const std::string e2e = completa.pix.Count() > 0 ? rtl::Trim(completa.pix[0].endToEndId()) : std::string();
    // The end-to-end id names the payment to refund. Stopping here leaves the charge's record as
    // it was.
    if (e2e.empty()) throw rtl::Exception("O PSP não informou o pagamento da cobrança paga");
    // Followed from before the PSP is asked, as any refund.
    RegistrarEstornoPIXPendente(bd, 0, 0, Cobranca.FormaPagamento, Cobranca.Conta, e2e, Cobranca.Valor);
    // Ended after the refund's record exists, so the payment stays followed by one or the other.
    EncerrarCobrancaPIXQuitacao(bd, txid);
    if (!pix.SolicitarEstornoPIX(*cfg, e2e, Cobranca.Valor)) {
        // The PSP refused the request, so both steps are undone: the refund's record goes and the
        // charge is listed again, ready for another try.
        EncerrarEstornoPIXPendente(bd, e2e);
        RegistrarCobrancaPIXQuitacao(bd, txid, Cobranca.FormaPagamento, Cobranca.Conta, Cobranca.Valor);
        const std::string problema = pix.ProblemaPIX();
        throw rtl::Exception("Falha ao estornar o pagamento" +
                             (problema.empty() ? std::string() : "\r\nMotivo informado pelo PSP: " + problema));
    }
    Aguardar(1000);
    // Numero and Item keep their 0, which tells the follow-up that no sale's row has to be put
    // back.
    TPendenciaPIX p;
    p.Cobranca = Cobranca;
    p.EndToEnd = e2e;
    SeguirEstornoPIXPendente(bd, p);
}

}  // namespace quarv
