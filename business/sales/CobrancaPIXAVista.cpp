#include "business/sales/CobrancaPIXAVista.h"

#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "common/TransacaoPropria.h"
#include "payments/pix/IntegracaoPIXDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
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
    const TREZoPIXCobCompleta& completa = pix.GetPIX().PSP()->epCob().CobCompleta;
    const int situacao = SituacaoPIXDoStatus(completa.status);
    if (situacao == 2) {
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
    Gravar(3, std::string());
}

}  // namespace quarv
