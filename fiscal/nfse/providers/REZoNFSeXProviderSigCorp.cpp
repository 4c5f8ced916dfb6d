// SigCorp 2.03 (dates read in the day/month order the city-table parameter
// "FormatoData" names, a cancellation answer of its own) and 2.04 (two
// envelope shapes chosen by the parameter "SubVersao", namespace and SOAP
// action from the city table).
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// The date type of a "FormatoData" pair: year first, day first or month
// first (month first wins when both are given).
uint8_t TipoData(const TREZoNFSeXConfigParams& p, std::string_view diaMes, std::string_view mesDia) {
    if (p.ParamTemValor("FormatoData", mesDia)) return TNFSeRClass::TipoDataMesDiaAno;
    if (p.ParamTemValor("FormatoData", diaMes)) return fkDatBR;
    return fkDatHor;
}


}  // namespace

class TNFSeW_SigCorp203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_SigCorp203"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        for (int* o : {&OcorrenciaValorPis, &OcorrenciaValorCofins, &OcorrenciaValorInss, &OcorrenciaValorIr,
                       &OcorrenciaValorCsll, &OcorrenciaValorIss, &OcorrenciaDescontoIncondicionado,
                       &OcorrenciaDescontoCondicionado})
            *o = 1;
    }
};

class TNFSeR_SigCorp203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;

    rtl::TDateTime ExtrairDataHoraCancelamento(const TNo& e) override {
        return DataPorTipo(e, "DataHoraCancelamento", Tipo("CancDDMMAAAA", "CancMMDDAAAA"));
    }
    rtl::TDateTime ExtrairDataEmissao(const TNo& e) override {
        return DataPorTipo(e, "DataEmissao", Tipo("NFSeDDMMAAAA", "NFSeMMDDAAAA"));
    }
    rtl::TDateTime ExtrairDataEmissaoRps(const TNo& e) override {
        return DataPorTipo(e, "DataEmissao", Tipo("RpsDDMMAAAA", "RpsMMDDAAAA"));
    }

private:
    uint8_t Tipo(std::string_view diaMes, std::string_view mesDia) const {
        return TipoData(FProvedor->ConfigGeral().Params, diaMes, mesDia);
    }
};

class TREZoNFSeXWebserviceSigCorp203 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao, Quebras});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        const std::string o = s == svCancelarNFSe ? std::string("CancelaNota") : std::string(n.Acao);
        const std::string base = NameSpaceCidade();
        c.Acao = JuntarUrl(base, "/" + o);
        c.Corpo = CorpoPadraoA("tem:" + o, cab, msg, cgEscapado, "tem:");
        c.Respostas = {o + "Result", s == svRecepcionarSincrono ? std::string("EnviarLoteRpsResposta")
                                                                  : std::string(n.Resposta)};
        c.NameSpaces = {DeclaracaoNS("tem", JuntarUrl(base, "/"))};
        return true;
    }
};

class TREZoNFSeProviderSigCorp203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        UsarSchemasPublicados("ABRASF/2.02", "nfse_v202.xsd");
        const TREZoNFSeXConfigParams& p = FConfigGeral.Params;
        TipoDataRecebimento = TNFSeRClass::TipoDataMesDiaAno;
        TipoDataEmissao = TipoData(p, "NFSeDDMMAAAA", "NFSeMMDDAAAA");
        TipoDataHoraCancelamento = TipoData(p, "CancDDMMAAAA", "CancMMDDAAAA");
        FConfigGeral.UseCertificateHTTP = false;
        FConfigGeral.SeparadorLinhas = "|";
        FConfigAssinar.Rps = FConfigAssinar.CancelarNFSe = FConfigAssinar.RpsGerarNFSe = true;
        DefinirVersoes(*this, "2.03", "2.03", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SigCorp203, TNFSeR_SigCorp203, TREZoNFSeXWebserviceSigCorp203)

    // RetCancelamento > NfseCancelamento > Cancelamento > Confirmacao, with
    // "DataHoraCancelamento" and a plain "Cnpj" in the identification.
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        if (r.ArquivoRetorno.empty()) {
            r.Erros.Adicionar(erros::XmlVazio);
            return;
        }
        try {
            const xml::TXmlDocument d = xml::TXmlDocument::Parse(r.ArquivoRetorno);
            const xml::TXmlNode raiz = d.Root();
            LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
            r.Sucesso = r.Erros.Empty();
            const xml::TXmlNode ret = raiz.Child("RetCancelamento");
            if (ret.IsNull()) {
                // (a refusal is the city's own list: X209 only where it gave none)
                if (r.Erros.Empty()) r.Erros.Adicionar(erros::RetCancelamento);
                return;
            }
            const xml::TXmlNode canc = ret.Child("NfseCancelamento");
            if (canc.IsNull()) {
                r.Erros.Adicionar(erros::NfseCancelamento);
                return;
            }
            const xml::TXmlNode conf = canc.Child("Cancelamento").Child("Confirmacao");
            if (conf.IsNull()) {
                r.Erros.Adicionar("X204", "Confirmação do Cancelamento não encontrada.");
                return;
            }
            TRetCancelamento& rc = *r.RetCancelamento;
            rc.DataHora = TNFSeRClass::DataPorTipo(conf, "DataHoraCancelamento", TipoDataHoraCancelamento);
            const xml::TXmlNode inf = conf.Child("Pedido").Child("InfPedidoCancelamento");
            if (inf.IsNull()) return;
            rc.Pedido.InfID.ID = rtl::Trim(inf.Attribute(NomeAtributoId()));
            rc.Pedido.CodigoCancelamento = TNFSeRClass::Texto(inf, "CodigoCancelamento");
            const xml::TXmlNode ident = inf.Child("IdentificacaoNfse");
            TIdentificacaoNfse& in = rc.Pedido.IdentificacaoNfse;
            in.Numero = TNFSeRClass::Texto(ident, "Numero");
            in.Cnpj = TNFSeRClass::Texto(ident, "Cnpj");
            in.InscricaoMunicipal = TNFSeRClass::Texto(ident, "InscricaoMunicipal");
            in.CodigoMunicipio = TNFSeRClass::Texto(ident, "CodigoMunicipio");
        } catch (const std::exception& e) {
            r.Erros.AdicionarRespostaIlegivel(e.what());
        }
    }
};

class TNFSeW_SigCorp204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_SigCorp204"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        OcorrenciaInformacoesComplementares = 0;
        OcorrenciaCep = 1;
        OcorrenciaAliquota = 1;
        OcorrenciaCodigoPaisTomador = -1;
        TagTomador = "TomadorServico";
    }
};

class TNFSeR_SigCorp204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

// The answers are cleaned as 2.03's.
class TREZoNFSeXWebserviceSigCorp204 : public TREZoNFSeXWebserviceSigCorp203 {
public:
    using TREZoNFSeXWebserviceSigCorp203::TREZoNFSeXWebserviceSigCorp203;

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        const std::string w = s == svConsultarNFSePorFaixa ? std::string("ConsultarNfseFaixa") : std::string(n.Acao);
        // Read on every call: namespace and action base follow the
        // environment, the sub-version is this provider's city parameter.
        const std::string ns = NameSpaceCidade();
        std::string base = SoapActionCidade();
        if (base.empty()) base = ns;
        c.Acao = base + "#" + w;
        c.NameSpaces = {DeclaracaoNS("ws", ns)};
        if (rtl::StrToIntDef(rtl::Trim(Parametros().ValorParametro("SubVersao")), 0) == 1) {
            c.Corpo = CorpoPadraoA("ws:" + w + "Request", cab, msg);
            c.Respostas = {w + "Response", "outputXML", std::string(n.Resposta)};
        } else {
            c.Corpo = CorpoPadraoB("ws:" + w, "xml", msg, cgCDATA);
            c.Respostas = {w + "Result", std::string(n.Resposta)};
        }
        return true;
    }
};

class TREZoNFSeProviderSigCorp204 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        FConfigGeral.SeparadorLinhas = "|";
        FConfigGeral.FaixaExigeNumeroFinal = true;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
        DefinirVersoes(*this, "2.04", "2.04", true);
        FConfigMsgDados.GerarPrestadorLoteRps = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SigCorp204, TNFSeR_SigCorp204, TREZoNFSeXWebserviceSigCorp204)
};

namespace membros {
void RegistrarSigCorp() {
    RegistrarClasseProvedor<TREZoNFSeProviderSigCorp203>("TREZoNFSeProviderSigCorp203");
    RegistrarClasseProvedor<TREZoNFSeProviderSigCorp204>("TREZoNFSeProviderSigCorp204");
}
}  // namespace membros

}  // namespace quarv::nfse
