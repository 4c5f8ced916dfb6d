#include "payments/pix/IntegracaoPIXDados.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/Usuario.h"
#include "platform/os/Version.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {
std::unique_ptr<TDMIntegracaoPIX> gModulo;
}  // namespace

TDMIntegracaoPIX& DMIntegracaoPIX(db::TIBDatabase* bd) {
    if (!gModulo) gModulo = std::make_unique<TDMIntegracaoPIX>(bd);
    return *gModulo;
}

void LiberarDMIntegracaoPIX() { gModulo.reset(); }

TDMIntegracaoPIX::TDMIntegracaoPIX(db::TIBDatabase* bd) : bd_(bd) {
    PIXCD.Recebedor.SetCodCategoriaComerciante(0);
    const TREZoPSPScopes comCobV{TREZoPSPScope::scCobWrite, TREZoPSPScope::scCobRead, TREZoPSPScope::scCobVWrite,
                                 TREZoPSPScope::scCobVRead, TREZoPSPScope::scPixWrite, TREZoPSPScope::scPixRead};
    Sicoob.Scopes = comCobV;
    Sicredi.Scopes = comCobV;
    AtualizarConfiguracaoPIX();
}

TDMIntegracaoPIX::~TDMIntegracaoPIX() { PIXCD.SetPSP(nullptr); }

void TDMIntegracaoPIX::AtualizarConfiguracaoPIX() {
    // The providers' production services unless the setting says otherwise.
    const int ambiente = LerConfiguracaoInt("parametros.pix.ambiente", 1, false, bd_);
    PIXCD.Ambiente = ambiente == 0   ? TREZoPixCDAmbiente::ambTeste
                     : ambiente == 2 ? TREZoPixCDAmbiente::ambPreProducao
                                     : TREZoPixCDAmbiente::ambProducao;
    PIXCD.ArqLOG = PastaLogs() + "PIXCD-" + rtl::FormatDateTime("yyyymmdd", rtl::Now()) + ".log";
    PIXCD.NivelLog = 5;

    std::string cnpjSoftwareHouse;
    LerConfiguracao("parametros.pix.cnpj_software_house", "", false, cnpjSoftwareHouse, bd_);
    PIXCD.DadosAutomacao.CNPJSoftwareHouse = cnpjSoftwareHouse;
    PIXCD.DadosAutomacao.NomeAplicacao = "QUARV";
    PIXCD.DadosAutomacao.NomeSoftwareHouse = "QUARV";
    PIXCD.DadosAutomacao.VersaoAplicacao = os::ProgramVersion();

    TParametros parametros(bd_);
    PIXCD.Recebedor.SetCEP(parametros.GetParametro("EN.CEP"));
    PIXCD.Recebedor.SetCidade(parametros.GetParametro("CI.CIDADE"));
    PIXCD.Recebedor.SetCodCategoriaComerciante(
        LerConfiguracaoInt("parametros.pix.cod_categoria_comerciante", 0, false, bd_));
    PIXCD.Recebedor.SetNome(parametros.GetParametro("RAZAOSOCIAL"));
    PIXCD.Recebedor.SetUF(parametros.GetParametro("CI.UF"));

    // Every provider's host is a setting; an empty one keeps the published address.
    const std::pair<const char*, std::string*> hosts[] = {
        {"bb.host_pix_producao", &BB.HostPixProducao},
        {"bb.host_api_producao", &BB.HostApiProducao},
        {"bb.host_homologacao", &BB.HostHomologacao},
        {"bb.host_token_producao", &BB.HostTokenProducao},
        {"bb.host_token_homologacao", &BB.HostTokenHomologacao},
        {"santander.host_producao", &Santander.HostProducao},
        {"santander.host_pre_producao", &Santander.HostPreProducao},
        {"santander.host_teste", &Santander.HostTeste},
        {"itau.host_producao", &Itau.HostProducao},
        {"itau.host_token_producao", &Itau.HostTokenProducao},
        {"itau.host_teste", &Itau.HostTeste},
        {"sicoob.host_producao", &Sicoob.HostProducao},
        {"sicoob.host_token_producao", &Sicoob.HostTokenProducao},
        {"sicoob.host_teste", &Sicoob.HostTeste},
        {"sicredi.host_producao", &Sicredi.HostProducao},
        {"sicredi.host_teste", &Sicredi.HostTeste},
        {"shipay.url_producao", &Shipay.URLProducao},
        {"shipay.url_sandbox", &Shipay.URLSandBox},
        {"pagseguro.host_producao", &PagSeguro.HostProducao},
        {"pagseguro.host_teste", &PagSeguro.HostTeste},
        {"gerencianet.host_producao", &GerenciaNet.HostProducao},
        {"gerencianet.host_teste", &GerenciaNet.HostTeste},
        {"bradesco.host_producao", &Bradesco.HostProducao},
        {"bradesco.host_teste", &Bradesco.HostTeste},
        {"mercadopago.url", &MercadoPago.URLBase},
        {"mercadopago.email_pagador", &MercadoPago.EmailPagador},
        {"cielo.host_producao", &Cielo.HostProducao},
        {"cielo.host_teste", &Cielo.HostTeste},
    };
    for (const auto& [chave, destino] : hosts) {
        std::string host;
        LerConfiguracao(std::string("parametros.pix.") + chave, *destino, false, host, bd_);
        if (!rtl::Trim(host).empty()) *destino = host;
    }
}

void TDMIntegracaoPIX::CertificadoEmpresa(TREZoPSPCertificate& psp) {
    TParametros parametros(bd_);
    psp.SetPFX(parametros.GetDadosCertificado());
    psp.SetSenhaPFX(parametros.GetSenhaCertificado());
}

void TDMIntegracaoPIX::AtualizarConfiguracaoPIX_PSP(TConfiguracaoPIX& c) {
    // The key and certificate texts go to TLS in memory; no file is written.
    const auto comum = [&](TREZoPSP& psp, bool chave = true) {
        PIXCD.SetPSP(&psp);
        if (chave) psp.SetChavePIX(c.ChavePIX);
        psp.SetClientID(c.ClientID);
        psp.SetClientSecret(c.ClientSecret);
    };
    const auto pem = [&](TREZoPSPCertificate& psp) {
        psp.SetChavePrivada(c.ChavePrivada);
        psp.SetCertificado(c.Certificado);
    };
    switch (c.PSP) {
        case pspNenhum:
            return;
        case pspBancoBrasil:
            comum(BB);
            BB.DeveloperApplicationKey = c.AccessKey;
            if (c.VersaoAPI < 2) {
                BB.BBAPIVersao = TREZoBBAPIVersao::apiVersao1;
            } else {
                BB.BBAPIVersao = TREZoBBAPIVersao::apiVersao2;
                CertificadoEmpresa(BB);
            }
            break;
        case pspSantander:
            PIXCD.SetPSP(&Santander);
            Santander.SetChavePIX(c.ChavePIX);
            Santander.SetConsumerKey(c.ClientID);
            Santander.SetConsumerSecret(c.ClientSecret);
            break;
        case pspItau:
            comum(Itau);
            pem(Itau);
            break;
        case pspSicredi: {
            TREZoPSPScopes scopes = Sicredi.Scopes;
            scopes.Excluir(TREZoPSPScope::scCobVWrite);
            scopes.Excluir(TREZoPSPScope::scCobVRead);
            Sicredi.Scopes = scopes;
            comum(Sicredi);
            pem(Sicredi);
            break;
        }
        case pspSicoob:
            comum(Sicoob);
            pem(Sicoob);
            break;
        case pspShipay:
            PIXCD.SetPSP(&Shipay);
            Shipay.SetChavePIX(c.ChavePIX);
            Shipay.SetClientID(c.ClientID);
            Shipay.SetSecretKey(c.ClientSecret);
            Shipay.AccessKey = c.AccessKey;
            break;
        case pspPagSeguro:
            comum(PagSeguro);
            pem(PagSeguro);
            PagSeguro.TokenPay = c.AccessKey;
            break;
        case pspGerenciaNet:
            comum(GerenciaNet);
            // The provider's PKCS#12 is kept as its bytes in Base64; a PEM
            // text (as older settings hold) is taken as it is.
            if (rtl::Trim(c.Certificado).rfind("-----BEGIN", 0) == 0)
                GerenciaNet.SetCertificado(c.Certificado);
            else
                GerenciaNet.SetPFX(rtl::Base64Decode(rtl::Trim(c.Certificado)));
            break;
        case pspBradesco:
            comum(Bradesco);
            CertificadoEmpresa(Bradesco);
            break;
        case pspMercadoPago:
            PIXCD.SetPSP(&MercadoPago);
            MercadoPago.SetAccessToken(c.AccessKey);
            break;
        case pspCielo:
            comum(Cielo, false);
            break;
        default:
            throw EREZoPixException(rtl::Format("Código de PSP desconhecido: %d", {int(c.PSP)}));
    }
    PIXCD.TimeOut = c.Timeout;
    // The authorities the station trusts besides the system's, as its file
    // holds them at this use: the provider's client is kept, and one taken
    // off the file is no longer trusted by it, one added is.
    if (PIXCD.PSP()) PIXCD.PSP()->HttpSend().SetTrustedAuthorities(AutoridadesEstacao());
}

void TDMIntegracaoPIX::ConsultarCobrancaPIX(TConfiguracaoPIX& c, const std::string& txid, rtl::Currency valor) {
    AtualizarConfiguracaoPIX_PSP(c);
    if (rtl::Trim(txid).empty()) throw rtl::Exception("Nenhum TxID para ser consultado");
    TREZoPixEndPointCob& cob = PIXCD.PSP()->epCob();
    if (!cob.ConsultarCobrancaImediata(txid, 0))
        throw rtl::Exception("Erro ao consultar cobrança\r\n" + cob.Problema().title + "\r\n" + cob.Problema().detail);
    AcertarCobrancaPaga(c, txid, valor);
    ConferirCobrancaPIX(cob.CobCompleta, txid, valor);
}

namespace {

// A refund that stands asked: returned, under way, or in a status of the
// PSP's own that tells neither (never asked again while it is so).
bool DevolucaoPedida(TREZoPIXStatusDevolucao s) {
    return s == TREZoPIXStatusDevolucao::stdDEVOLVIDO || s == TREZoPIXStatusDevolucao::stdEM_PROCESSAMENTO ||
           s == TREZoPIXStatusDevolucao::stdDESCONHECIDO;
}

// What a payment has given back through its refunds that stand asked.
rtl::Currency DevolvidoPIX(const TREZoPIX& pix) {
    rtl::Currency v;
    for (int i = 0; i < pix.devolucoes.Count(); ++i)
        if (DevolucaoPedida(pix.devolucoes[i].status)) v += pix.devolucoes[i].valor;
    return v;
}

// Each payment of a charge of valor as the sale and the excess share it: the
// payments in order pay the amount charged, and what each one brings beyond
// it is excess, to be given back from that payment. A refund of a payment
// counts first against its excess, then against the sale's part (the whole
// payment given back when no sale holds it).
struct TParcelaPIX {
    std::string e2e;
    rtl::Currency excesso, devolvido;
};

std::vector<TParcelaPIX> ParcelasPIX(const TREZoPIXCobCompleta& cob, rtl::Currency valor) {
    std::vector<TParcelaPIX> parcelas;
    rtl::Currency acumulado;
    for (int i = 0; i < cob.pix.Count(); ++i) {
        const rtl::Currency antes = acumulado;
        acumulado += cob.pix[i].valor;
        TParcelaPIX p;
        p.e2e = rtl::Trim(cob.pix[i].endToEndId());
        p.excesso = acumulado - std::max(antes, valor);
        if (p.excesso < rtl::Currency()) p.excesso = rtl::Currency();
        p.devolvido = DevolvidoPIX(cob.pix[i]);
        parcelas.push_back(p);
    }
    return parcelas;
}

// What the customer paid for the charge: every payment, less what was given
// back of the excess.
rtl::Currency PagoPelaCobrancaPIX(const TREZoPIXCobCompleta& cob, rtl::Currency valor) {
    rtl::Currency pago;
    for (int i = 0; i < cob.pix.Count(); ++i) pago += cob.pix[i].valor;
    for (const TParcelaPIX& p : ParcelasPIX(cob, valor)) pago -= std::min(p.excesso, p.devolvido);
    return pago;
}

}  // namespace

void TDMIntegracaoPIX::AcertarCobrancaPaga(TConfiguracaoPIX& c, const std::string& TxId, rtl::Currency valor) {
    TREZoPixEndPointCob& cob = PIXCD.PSP()->epCob();
    const std::string txid = rtl::Trim(TxId);
    if (cob.CobCompleta.status != TREZoPIXStatusCobranca::stcCONCLUIDA || rtl::Trim(cob.CobCompleta.txId()) != txid)
        return;
    const auto completarPix = [&] {
        if (cob.CobCompleta.pix.Count() > 0) return;
        // The payments received under the txid, from the charge's creation on.
        TREZoPixEndPointPix& ep = PIXCD.PSP()->epPix();
        const rtl::TDateTime criacao = cob.CobCompleta.calendario.criacao;
        const rtl::TDateTime inicio = (criacao > 0 ? criacao : rtl::Now()) - 1;
        if (!ep.ConsultarPixRecebidos(inicio, rtl::Now() + 1, txid))
            throw rtl::Exception("O PSP informou a cobrança " + txid +
                                 " concluída sem o PIX recebido, e a consulta dos PIX recebidos pelo txid falhou:\r\n" +
                                 ep.Problema().title + "\r\n" + ep.Problema().detail + "\r\nNada foi gravado.");
        for (int i = 0; i < ep.PixConsultados.pix.Count(); ++i)
            if (rtl::Trim(ep.PixConsultados.pix[i].txid()) == txid)
                cob.CobCompleta.pix.New()->Assign(ep.PixConsultados.pix[i]);
    };
    // The API sets no order on a charge's payments: taken by the time each
    // was paid (then its end-to-end id), so that the sale's payment, the
    // excess and its refunds are the same ones at every query.
    const auto ordenar = [&] {
        cob.CobCompleta.pix.Ordenar([](const TREZoPIX& a, const TREZoPIX& b) {
            if (double(a.horario) != double(b.horario)) return double(a.horario) < double(b.horario);
            return rtl::Trim(a.endToEndId()) < rtl::Trim(b.endToEndId());
        });
    };
    // A payment the charge's answer gives without its refunds (the API
    // leaves "devolucoes" out where it likes): each refund we asked of it
    // by its own query, so that what was given back is counted.
    const auto completarDevolucoes = [&] {
        for (int i = 0; i < cob.CobCompleta.pix.Count(); ++i) CompletarDevolucoesPIX(cob.CobCompleta.pix[i]);
    };
    completarPix();
    ordenar();
    if (valor <= rtl::Currency()) return;
    completarDevolucoes();
    // The excess not given back yet, from each payment that brought it.
    bool devolveu = false;
    for (const TParcelaPIX& p : ParcelasPIX(cob.CobCompleta, valor)) {
        const rtl::Currency devolver = p.excesso - p.devolvido;
        if (devolver <= rtl::Currency()) continue;
        if (!SolicitarEstornoPIX(c, p.e2e, devolver))
            throw rtl::Exception("A cobrança " + txid + " foi paga mais de uma vez e a devolução de R$ " +
                                 rtl::FormatCurr(",0.00", devolver) + " do PIX " + p.e2e +
                                 " foi recusada pelo PSP:\r\n" + PIXCD.PSP()->epPix().Problema().title + "\r\n" +
                                 PIXCD.PSP()->epPix().Problema().detail +
                                 "\r\nDevolva o valor pago a mais ao cliente. Nada foi gravado.");
        devolveu = true;
    }
    if (!devolveu) return;
    if (!cob.ConsultarCobrancaImediata(txid, 0))
        throw rtl::Exception("Erro ao consultar cobrança\r\n" + cob.Problema().title + "\r\n" + cob.Problema().detail);
    completarPix();
    ordenar();
    completarDevolucoes();
}

void ConferirCobrancaPIX(const TREZoPIXCobCompleta& Cobranca, const std::string& TxId, rtl::Currency Valor) {
    const std::string pedida = rtl::Trim(TxId);
    const std::string respondida = rtl::Trim(Cobranca.txId());
    if (respondida.empty())
        throw rtl::Exception("A resposta do PSP não informa o txid da cobrança (txid consultado: " + pedida +
                             "). Nada foi gravado.");
    if (respondida != pedida)
        throw rtl::Exception("A resposta do PSP é de outra cobrança: txid consultado " + pedida + ", txid da resposta " +
                             respondida + ". Nada foi gravado.");
    if (Cobranca.status != TREZoPIXStatusCobranca::stcCONCLUIDA) return;
    if (Cobranca.pix.Count() == 0)
        throw rtl::Exception("O PSP informou a cobrança " + pedida +
                             " concluída sem o PIX recebido (campo \"pix\"). Nada foi gravado.");
    if (Valor == rtl::Currency()) return;
    // An excess given back is no longer paid; a refund of the sale's own
    // part leaves the charge paid (the refund is followed on its own).
    const rtl::Currency pago = PagoPelaCobrancaPIX(Cobranca, Valor);
    if (pago != Valor)
        throw rtl::Exception("O PSP informou a cobrança " + pedida + " paga com R$ " + rtl::FormatCurr(",0.00", pago) +
                             ", mas o valor cobrado é R$ " + rtl::FormatCurr(",0.00", Valor) + ". Nada foi gravado.");
}

void TDMIntegracaoPIX::ConsultarDevolucaoPIX(TConfiguracaoPIX& c, const std::string& e2e) {
    if (rtl::Trim(e2e).empty()) throw rtl::Exception("Nenhum E2E para consultar");
    AtualizarConfiguracaoPIX_PSP(c);
    TREZoPixEndPointPix& pix = PIXCD.PSP()->epPix();
    if (!pix.ConsultarPix(e2e))
        throw rtl::Exception("Erro ao consultar estorno do pagamento \r\n" + pix.Problema().title + "\r\n" +
                             pix.Problema().detail);
}

namespace {

// A refund's id of a payment ([a-zA-Z0-9]{1,35}): its end-to-end id with "D"
// for "E" at the first attempt, the same followed by the attempt's number
// at each attempt after, so that a refund not made is asked again under an
// id of its own, and asking again one made or under way never refunds twice.
std::string baseDevolucaoPIX(const std::string& e2e) {
    return rtl::StringReplace(rtl::Trim(e2e), "E", "D", rtl::rfReplaceAll).substr(0, 32);
}

// The attempt of a refund's id of the payment (0: not one of ours).
int tentativaDevolucaoPIX(const std::string& id, const std::string& base) {
    if (base.empty() || id.rfind(base, 0) != 0) return 0;
    const std::string resto = id.substr(base.size());
    if (resto.empty()) return 1;
    int n = 0;
    return rtl::TryStrToInt(resto, n) && n > 1 ? n : 0;
}

// Our latest refund among the payment's (-1: none), and its attempt. A PSP
// outside the central bank's layout names refunds by ids of its own (a
// payment's refunds numbered by the provider): with none of ours among
// them, its latest refund asked is taken, by its request time, the list's
// order deciding a tie.
int ultimaDevolucaoPIX(const TREZoPIX& pix, const std::string& e2e, bool idsDoPSP, int& tentativa) {
    const std::string base = baseDevolucaoPIX(e2e);
    int indice = -1;
    tentativa = 0;
    for (int i = 0; i < pix.devolucoes.Count(); ++i) {
        const int t = tentativaDevolucaoPIX(pix.devolucoes[i].id(), base);
        if (t > tentativa) {
            tentativa = t;
            indice = i;
        }
    }
    if (indice >= 0 || !idsDoPSP) return indice;
    for (int i = 0; i < pix.devolucoes.Count(); ++i)
        if (indice < 0 || double(pix.devolucoes[i].horario.solicitacao) >=
                              double(pix.devolucoes[indice].horario.solicitacao))
            indice = i;
    return indice;
}

}  // namespace

void TDMIntegracaoPIX::CompletarDevolucoesPIX(TREZoPIX& pix) {
    if (pix.devolucoes.Count() > 0 || !PIXCD.PSP() || !PIXCD.PSP()->IsBacen()) return;
    const std::string e2e = rtl::Trim(pix.endToEndId());
    const std::string base = baseDevolucaoPIX(e2e);
    if (base.empty()) return;
    TREZoPixEndPointPix& ep = PIXCD.PSP()->epPix();
    // Our ids in the order they are asked: the first that the PSP does not
    // know ends them (none later was asked).
    TREZoPIXProblema problema;
    problema.Assign(ep.Problema());
    for (int tentativa = 1; tentativa <= 99; ++tentativa) {
        const std::string id = tentativa == 1 ? base : base + std::to_string(tentativa);
        if (!ep.ConsultarDevolucaoPix(e2e, id) || rtl::Trim(ep.Devolucao.id()) != id) break;
        pix.devolucoes.New()->Assign(ep.Devolucao);
    }
    ep.Problema().Assign(problema);
}

bool TDMIntegracaoPIX::SolicitarEstornoPIX(TConfiguracaoPIX& c, const std::string& e2e, rtl::Currency valor) {
    AtualizarConfiguracaoPIX_PSP(c);
    TREZoPixEndPointPix& ep = PIXCD.PSP()->epPix();
    // What was asked before decides: a refund returned, under way or in a
    // status the program does not know stands.
    int tentativa = 0;
    if (ep.ConsultarPix(e2e)) {
        TREZoPIX pix;
        pix.Assign(ep.Pix);
        CompletarDevolucoesPIX(pix);
        const int i = ultimaDevolucaoPIX(pix, e2e, !PIXCD.PSP()->IsBacen(), tentativa);
        if (i >= 0 && DevolucaoPedida(pix.devolucoes[i].status)) return true;
    }
    ep.DevolucaoSolicitada.Clear();
    ep.DevolucaoSolicitada.valor = valor;
    ep.DevolucaoSolicitada.natureza = TREZoPIXNaturezaDevolucao::ndORIGINAL;
    ep.DevolucaoSolicitada.Setdescricao("Estorno de pagamento");
    const std::string base = baseDevolucaoPIX(e2e);
    const std::string id = tentativa == 0 ? base : base + std::to_string(tentativa + 1);
    if (ep.SolicitarDevolucaoPix(e2e, id)) return true;
    // Unanswered (or refused) after the PSP may have acted on it: its own
    // list decides, so that a refund made whose answer was lost counts as
    // asked rather than as refused, the payment then kept as paid.
    TREZoPIXProblema problema;
    problema.Assign(ep.Problema());
    if (ep.ConsultarPix(e2e))
        for (int i = 0; i < ep.Pix.devolucoes.Count(); ++i)
            if (rtl::Trim(ep.Pix.devolucoes[i].id()) == id &&
                ep.Pix.devolucoes[i].status != TREZoPIXStatusDevolucao::stdNAO_REALIZADO)
                return true;
    ep.Problema().Assign(problema);
    return false;
}

TREZoPIXStatusDevolucao TDMIntegracaoPIX::StatusEstornoPIX(TConfiguracaoPIX& c, const std::string& e2e) {
    ConsultarDevolucaoPIX(c, e2e);
    TREZoPIX pix;
    pix.Assign(PIXCD.PSP()->epPix().Pix);
    CompletarDevolucoesPIX(pix);
    int tentativa = 0;
    const int i = ultimaDevolucaoPIX(pix, e2e, !PIXCD.PSP()->IsBacen(), tentativa);
    motivoEstorno_ = i >= 0 ? rtl::Trim(pix.devolucoes[i].motivo()) : std::string();
    statusEstorno_ = i >= 0 ? rtl::Trim(pix.devolucoes[i].statusPSP) : std::string();
    return i >= 0 ? pix.devolucoes[i].status : TREZoPIXStatusDevolucao::stdNENHUM;
}

std::string TextoEstornoDesconhecido(const std::string& StatusPSP, rtl::Currency Valor, const std::string& Onde) {
    return "O PSP respondeu o estorno do PIX de R$ " + rtl::FormatCurr(",0.00", Valor) + " com a situação \"" +
           rtl::Trim(StatusPSP) + "\", que o programa não conhece: o estorno continua pedido (não é pedido de novo) e "
           "pendente, e será conferido " + Onde + ".";
}

std::string TDMIntegracaoPIX::ProblemaPIX() {
    if (!PIXCD.PSP()) return {};
    const auto& p = PIXCD.PSP()->epPix().Problema();
    std::string t = rtl::Trim(p.title);
    if (!rtl::Trim(p.detail).empty()) t += (t.empty() ? "" : ": ") + rtl::Trim(p.detail);
    return t;
}

std::string TDMIntegracaoPIX::QRCodeCobrancaGerada() {
    const TREZoPIXCobGerada& g = PIXCD.PSP()->epCob().CobGerada;
    const std::string qr = rtl::Trim(g.pixCopiaECola);
    if (!qr.empty()) return qr;
    return PIXCD.GerarQRCodeDinamico(!g.loc.location.empty() ? g.loc.location : g.location);
}

void PreencherDevedorPIX(TREZoPIXCobSolicitada& c, const std::string& documento, const std::string& nome) {
    const std::string doc = rtl::SomenteNumeros(documento);
    if (doc.empty()) return;
    c.devedor.Setnome(nome);
    if (doc.size() < 12) c.devedor.Setcpf(doc);
    else c.devedor.Setcnpj(doc);
}

std::string ItemShipayJSON(const std::string& ean, const std::string& titulo, double quantidade,
                           const std::string& unidade, double valorUnitario) {
    return "{\"ean\": " + json::QuoteJSON(ean) + ", \"item_title\": " + json::QuoteJSON(titulo) +
           ", \"quantity\": " + FormatarNumeroPonto(quantidade, 0) + ", \"sku\": " + json::QuoteJSON(unidade) +
           ", \"unit_price\": " + FormatarNumeroPonto(valorUnitario, 0) + "}";
}

int SituacaoPIXDoStatus(TREZoPIXStatusCobranca s) {
    switch (s) {
        case TREZoPIXStatusCobranca::stcATIVA: return 1;
        case TREZoPIXStatusCobranca::stcCONCLUIDA: return 2;
        case TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR:
        case TREZoPIXStatusCobranca::stcREMOVIDA_PELO_PSP: return 3;
        default: return 0;
    }
}

int SituacaoPIXAposJanela(TREZoPIXStatusCobranca s, const std::string& TxID) {
    if (s == TREZoPIXStatusCobranca::stcNENHUM && !rtl::Trim(TxID).empty()) return 1;
    return SituacaoPIXDoStatus(s);
}

bool TDMIntegracaoPIX::CobrancaAtiva(TConfiguracaoPIX& c, const std::string& txid) {
    ConsultarCobrancaPIX(c, txid);
    return PIXCD.PSP()->epCob().CobCompleta.status == TREZoPIXStatusCobranca::stcATIVA;
}

TCobrancaAnteriorPIX TDMIntegracaoPIX::CobrancaAnterior(TConfiguracaoPIX& c, const std::string& txid) {
    TCobrancaAnteriorPIX r;
    if (rtl::Trim(txid).empty()) return r;
    r.Ativa = CobrancaAtiva(c, txid);
    r.Paga = PIXCD.PSP()->epCob().CobCompleta.status == TREZoPIXStatusCobranca::stcCONCLUIDA;
    return r;
}

TCobrancaPIXJanela TDMIntegracaoPIX::JanelaCobranca(const std::string& txid, const std::string& qr,
                                                   rtl::Currency valor, const std::string& Favorecido,
                                                   db::TIBDatabase* bd) {
    TREZoPSP& psp = *PIXCD.PSP();
    TCobrancaPIXJanela j;
    j.Chave = psp.ChavePIX();
    j.TxId = txid;
    j.Favorecido = Favorecido;
    j.QRCode = qr;
    j.Valor = valor;
    j.Cob = &psp.epCob();
    j.MaximoTentativasCancelamento =
        LerConfiguracaoInt("integracao_pix.qtd_maxima_tentativas_cancelamento", 5, false, bd);
    j.MaximoErrosConsulta = LerConfiguracaoInt("integracao_pix.qtd_maxima_erros_consulta", 5, false, bd);
    j.BancoDados = bd;
    return j;
}

void TDMIntegracaoPIX::ConferirCobrancaPaga(TConfiguracaoPIX& c, const std::string& txid, rtl::Currency valor) {
    AcertarCobrancaPaga(c, txid, valor);
    ConferirCobrancaPIX(PIXCD.PSP()->epCob().CobCompleta, txid, valor);
}

std::string TextoSituacaoPIX(int Situacao) {
    static const char* const textos[] = {"(não integrado)",    "Cobrança gerada", "Confirmado",
                                         "Cobrança cancelada", "Cobrança estornada", "(erro)",
                                         "Confirmado manualmente"};
    return Situacao >= 0 && Situacao <= 6 ? textos[Situacao] : "(nenhum)";
}

int SituacaoPIXAtual(db::TIBDatabase* bd, int Numero, int Item) {
    return NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        q.SQL().SetText("select coalesce(PIX_SITUACAO, 0) from VENDA_AVISTA where NUMERO = :N and ITEM = :I");
        q.ParamByName("N")->SetAsInteger(Numero);
        q.ParamByName("I")->SetAsInteger(Item);
        q.ExecQuery();
        return q.Eof() ? -1 : q.Fields(0)->AsInteger();
    });
}

namespace {

[[noreturn]] void RecusarSituacaoMudada(int Numero, int Item, int Agora) {
    if (Agora < 0)
        throw rtl::Exception(rtl::Format("O pagamento %d da venda %7.7d foi excluído em outra estação. Nada foi "
                                         "gravado.",
                                         {Item, Numero}));
    throw rtl::Exception(rtl::Format("A situação do PIX da venda %7.7d mudou em outra estação: agora é \"%s\". Nada "
                                     "foi gravado.",
                                     {Numero, TextoSituacaoPIX(Agora)}));
}
}  // namespace

void ConferirSituacaoPIXAVista(db::TIBDatabase* bd, int Numero, int Item, int Anterior) {
    const int agora = SituacaoPIXAtual(bd, Numero, Item);
    if (agora != Anterior) RecusarSituacaoMudada(Numero, Item, agora);
}

void GravarSituacaoPIXAVista(db::TIBDatabase* bd, int Numero, int Item, int Situacao, int Anterior,
                             const std::string& EndToEnd, rtl::Currency Valor) {
    const bool gravada = NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        // Whoever confirms or refunds the charge moves the money: the row
        // becomes theirs, so that what is booked now is in their cash.
        q.SQL().SetText("update VENDA_AVISTA set PIX_SITUACAO = :S, PIX_E2E = coalesce(cast(:E as varchar(35)), PIX_E2E),\n"
                        "VALOR_RECEBIDO = iif(:ANTERIOR = 4 and :S <> 4 and coalesce(VALOR_RECEBIDO, 0) = 0, :V,\n"
                        "  VALOR_RECEBIDO), RESPONSAVEL = coalesce(cast(:R as integer), RESPONSAVEL)\n"
                        "where NUMERO = :N and ITEM = :I and coalesce(PIX_SITUACAO, 0) = :ANTERIOR");
        if (Usuario.Codigo > 0) q.ParamByName("R")->SetAsInteger(Usuario.Codigo);
        else q.ParamByName("R")->Clear();
        q.ParamByName("S")->SetAsInteger(Situacao);
        q.ParamByName("V")->SetAsCurrency(Valor);
        if (EndToEnd.empty()) q.ParamByName("E")->Clear();
        else q.ParamByName("E")->SetAsString(EndToEnd);
        q.ParamByName("N")->SetAsInteger(Numero);
        q.ParamByName("I")->SetAsInteger(Item);
        q.ParamByName("ANTERIOR")->SetAsInteger(Anterior);
        q.ExecQuery();
        return q.RowsAffected() > 0;
    });
    if (!gravada) RecusarSituacaoMudada(Numero, Item, SituacaoPIXAtual(bd, Numero, Item));
}

void RegistrarEstornoPIXPendente(db::TIBDatabase* bd, int Numero, int Item, int FormaPagamento, int Conta,
                                 const std::string& EndToEnd, rtl::Currency Valor) {
    NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        q.SQL().SetText("update or insert into PIX_ESTORNO_PENDENTE (E2E, NUMERO, ITEM, FORMA_PAGAMENTO, CONTA, VALOR, "
                        "PEDIDO)\nvalues (:E, :N, :I, :F, :C, :V, AGORA_LOJA()) matching (E2E)");
        q.ParamByName("E")->SetAsString(rtl::Trim(EndToEnd));
        q.ParamByName("N")->SetAsInteger(Numero);
        q.ParamByName("I")->SetAsInteger(Item);
        q.ParamByName("F")->SetAsInteger(FormaPagamento);
        q.ParamByName("C")->SetAsInteger(Conta);
        q.ParamByName("V")->SetAsCurrency(Valor);
        q.ExecQuery();
    });
}

void EncerrarEstornoPIXPendente(db::TIBDatabase* bd, const std::string& EndToEnd) {
    NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        q.SQL().SetText("delete from PIX_ESTORNO_PENDENTE where E2E = :E");
        q.ParamByName("E")->SetAsString(rtl::Trim(EndToEnd));
        q.ExecQuery();
    });
}

void RegistrarCobrancaPIXQuitacao(db::TIBDatabase* bd, const std::string& TxId, int FormaPagamento, int Conta,
                                  rtl::Currency Valor) {
    NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        q.SQL().SetText("update or insert into PIX_COBRANCA_QUITACAO (TXID, FORMA_PAGAMENTO, CONTA, VALOR, CRIADA)\n"
                        "values (:T, :F, :C, :V, AGORA_LOJA()) matching (TXID)");
        q.ParamByName("T")->SetAsString(rtl::Trim(TxId));
        q.ParamByName("F")->SetAsInteger(FormaPagamento);
        q.ParamByName("C")->SetAsInteger(Conta);
        q.ParamByName("V")->SetAsCurrency(Valor);
        q.ExecQuery();
    });
}

void EncerrarCobrancaPIXQuitacao(db::TIBDatabase* bd, const std::string& TxId) {
    NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        q.SQL().SetText("delete from PIX_COBRANCA_QUITACAO where TXID = :T");
        q.ParamByName("T")->SetAsString(rtl::Trim(TxId));
        q.ExecQuery();
    });
}

TRetiradaCobrancaPIX RetirarCobrancaConfirmadaManualmente(TConfiguracaoPIX& c, const std::string& TxId,
                                                          rtl::Currency Valor, db::TIBDatabase* bd) {
    TRetiradaCobrancaPIX r;
    const std::string txid = rtl::Trim(TxId);
    const std::string aviso = "A cobrança PIX confirmada manualmente continua ativa no PSP e ainda pode ser paga "
                              "pelo cliente";
    if (txid.empty()) return r;
    TDMIntegracaoPIX& pix = DMIntegracaoPIX(bd);
    try {
        pix.ConsultarCobrancaPIX(c, txid, Valor);
    } catch (const std::exception& e) {
        r.Aviso = aviso + ":\r\n" + e.what();
        return r;
    }
    TREZoPixEndPointCob& cob = pix.GetPIX().PSP()->epCob();
    if (cob.CobCompleta.status == TREZoPIXStatusCobranca::stcCONCLUIDA) {
        r.Paga = true;
        if (cob.CobCompleta.pix.Count() > 0) r.E2E = rtl::Trim(cob.CobCompleta.pix[0].endToEndId());
        return r;
    }
    if (cob.CobCompleta.status != TREZoPIXStatusCobranca::stcATIVA) return r;   // already removed
    cob.CobRevisada.Clear();
    cob.CobRevisada.status = TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    bool removida = false;
    try {
        removida = cob.RevisarCobrancaImediata(txid);
    } catch (const std::exception&) {
        removida = false;
    }
    if (!removida) r.Aviso = aviso + (cob.Problema().title.empty() ? std::string(".") : ": " + cob.Problema().title + ".");
    return r;
}

void VerificarCobrancaPIX(int Situacao, const std::string& TxID, TConfiguracaoPIX* Configuracao, db::TIBDatabase* bd) {
    const std::string ativa = "Não é possível alterar ou remover o pagamento com cobrança PIX ativa";
    const std::string confirmada = "Não é possível alterar ou remover o pagamento com cobrança PIX confirmada";
    // A paid row is refunded first (the money was received).
    if (Situacao == 2 || Situacao == 6) throw rtl::Exception(confirmada);
    if (Situacao != 1) return;
    const std::string txid = rtl::Trim(TxID);
    // Without a provider to ask, the row's own state holds.
    if (!Configuracao || Configuracao->PSP == pspNenhum || txid.empty()) throw rtl::Exception(ativa);
    TDMIntegracaoPIX& pix = DMIntegracaoPIX(bd);
    pix.ConsultarCobrancaPIX(*Configuracao, txid);
    const TREZoPIXStatusCobranca s = pix.GetPIX().PSP()->epCob().CobCompleta.status;
    if (s == TREZoPIXStatusCobranca::stcATIVA) throw rtl::Exception(ativa);
    if (s == TREZoPIXStatusCobranca::stcCONCLUIDA) throw rtl::Exception(confirmada);
}

}  // namespace quarv
