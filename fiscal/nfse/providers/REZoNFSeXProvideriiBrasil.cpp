// iiBrasil204: one NFS-e per call, an integrity value (SHA-512 of the
// message's printable characters and the access key) closing four of its
// messages, the hotel rooms of a note in "Quartos", the taker in
// "TomadorServico", and the issue and the query by RPS read from
// "InformacoesNfse", whose link comes in Base64.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

class TNFSeW_iiBrasil204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_iiBrasil204"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        TagTomador = "TomadorServico";
        OcorrenciaAtualizaTomador = OcorrenciaTomadorExterior = 1;
        OcorrenciaCodigoPaisServico = OcorrenciaCodigoPaisTomador = OcorrenciaExigibilidadeISS = -1;
        OcorrenciaMunicipioIncidencia = OcorrenciaRegimeEspecialTributacao = OcorrenciaOptanteSimplesNacional = -1;
        OcorrenciaIncentivoFiscal = -1;
        GerarIDRps = true;
    }
    void DefinirIDRps() override {
        FNFSe->InfID.ID = "Rps" + rtl::SomenteNumeros(FNFSe->IdentificacaoRps.Numero) + FNFSe->IdentificacaoRps.Serie;
    }
    // The rooms, last in the declaration.
    TNo EscreverExtraFinal() override {
        const TQuartoCollection& quartos = FNFSe->Quartos;
        if (quartos.Count() == 0) return nullptr;
        TNo e = CriarElemento("Quartos");
        for (int i = 0; i < quartos.Count(); ++i) {
            const TQuartoCollectionItem& q = quartos[i];
            TNo x = CriarElemento("Quarto");
            x->Adicionar(AdicionarCampo(fkInt, "#1", "CodigoInternoQuarto", 1, 9, 1, q.CodigoInternoQuarto,
                                        "Codigo Interno do Quarto"));
            x->Adicionar(AdicionarCampo(fkInt, "#2", "QtdHospedes", 1, 9, 1, q.QtdHospedes, "Quantidade de Hospedes"));
            x->Adicionar(AdicionarCampo(fkDat, "#3", "CheckIn", 10, 10, 1, q.CheckIn, "Chechin"));
            x->Adicionar(AdicionarCampo(fkInt, "#3", "QtdDiaria", 1, 9, 1, q.QtdDiaria, "Quantidade de Diarias"));
            x->Adicionar(AdicionarCampo(fkDe2, "#3", "ValorDiaria", 1, 15, 1, q.ValorDiaria, "Valor da Diaria"));
            e->Adicionar(std::move(x));
        }
        if (quartos.Count() > 999)
            AdicionarAlerta("#54", "Quarto", "", "Número de ocorrências maior que o máximo permitido - Máximo 999");
        return e;
    }
};

class TNFSeR_iiBrasil204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceiiBrasil204 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        if (r.find('<') != std::string::npos && r.find('>') != std::string::npos)
            return TratarRetorno(r, {Corpo, Entidades, SemCDATA, Declaracao, Quebras, Espacos});
        return TratarRetorno(r, {Envolver, Entidades});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        if (!ChamadaPadraoNfse(s, cab, msg, c, {"outputXML"})) return false;
        if (s == svConsultarNFSePorFaixa) c.Respostas.back() = "ConsultarNfsePorFaixaResposta";
        return true;
    }
};

class TREZoNFSeProvideriiBrasil204 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        g.Autenticacao.RequerChaveAcesso = true;   // (the key of its integrity hash)
        g.ModoEnvio = mdGerarNFSe;
        g.CancelamentoExigeSerie = true;
        g.FaixaExigeNumeroFinal = true;
        FConfigMsgDados.GerarPrestadorLoteRps = true;
        DefinirVersoes(*this, "2.04", "2.04", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_iiBrasil204, TNFSeR_iiBrasil204, TREZoNFSeXWebserviceiiBrasil204)

    // The integrity value closes the query by RPS, the cancellation, the
    // single emission and the substitution.
    void ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        std::string_view raiz;
        switch (servico) {
            case svConsultarNFSeRps: raiz = "ConsultarNfseRpsEnvio"; break;
            case svCancelarNFSe: raiz = "CancelarNfseEnvio"; break;
            case svGerarNFSe: raiz = "GerarNfseEnvio"; break;
            case svSubstituirNFSe: raiz = "SubstituirNfseEnvio"; break;
            default: break;
        }
        if (!raiz.empty()) {
            const std::string fecho = "</" + std::string(raiz) + ">";
            if (const size_t p = r.ArquivoEnvio.find(fecho); p != std::string::npos) {
                const std::string valor = FAOwner->CalcularIntegridade(ConteudoDoElemento(r.ArquivoEnvio, raiz));
                r.ArquivoEnvio.erase(p);
                r.ArquivoEnvio += "<Integridade>" + valor + "</Integridade>" + fecho;
            }
        }
        TREZoNFSeProviderABRASFv2::ValidarSchema(r, servico);
    }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        if (r.ModoEnvio != mdGerarNFSe) return TREZoNFSeProviderABRASFv2::LerRespostaEmite(r);
        LerInformacoesNfse(r);
    }
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override { LerInformacoesNfse(r); }

private:
    // A template: the emission's response has a verification code of its own.
    template <class R>
    void LerInformacoesNfse(R& r) {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
            const xml::TXmlNode inf = raiz.Child("InformacoesNfse");
            if (inf.IsNull()) return void(r.Erros.Adicionar(erros::ListaNfse));
            r.NumeroNota = inf.Child("NumeroNfse").Text();
            r.SerieNota = inf.Child("SerieNfse").Text();
            r.CodigoVerificacao = inf.Child("CodigoVerificacao").Text();
            const std::string link = rtl::Trim(inf.Child("LinkNfse").Text());
            // A link that is not Base64 is told, not turned into garbage.
            try {
                r.Link = link.empty() ? std::string() : rtl::Base64Decode(link);
            } catch (const std::exception&) {
                r.Link.clear();
                r.Alertas.Adicionar("X999", "Link da NFSe retornado em formato inválido (Base64): " + link, "");
            }
        });
    }
};

namespace membros {
void RegistrariiBrasil() { RegistrarClasseProvedor<TREZoNFSeProvideriiBrasil204>("TREZoNFSeProvideriiBrasil204"); }
}  // namespace membros

}  // namespace quarv::nfse
