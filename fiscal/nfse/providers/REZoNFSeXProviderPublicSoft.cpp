// PublicSoft203: RPC/encoded calls "urn:<Word>" under "urn:index.<Word>",
// the message in "<xml>" (in CDATA for the asynchronous batch, escaped
// otherwise), and a SOAP header with the environment, the bearer token and
// the city code. GerarToken sends the access key as token; the token it
// returns is kept by the provider of the component and sent in every later
// call of that component only.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Segredos.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {
constexpr std::string_view NsCodificacaoPublicSoft = "http://schemas.xmlsoap.org/soap/encoding/";
}

class TNFSeW_PublicSoft203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_PublicSoft203"; }
};

class TNFSeR_PublicSoft203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebservicePublicSoft203 : public TComSegredoDerivado<TREZoNFSeXWebserviceABRASFv2> {
public:
    using TComSegredoDerivado<TREZoNFSeXWebserviceABRASFv2>::TComSegredoDerivado;

    // The token of this component's last GerarToken answer.
    std::string Token;
    bool UsarChaveAcessoComoToken = false;

    std::string GerarToken(const std::string&, const std::string&) override {
        UsarChaveAcessoComoToken = true;
        DadosMsg.clear();
        const TChamadaSoap c = Chamada("GerarToken", {}, false, "EnviarLoteRpsResposta");
        return ExecutarCabecalho(c.Acao, c.Corpo, c.Respostas, c.NameSpaces, c.CabecalhoSoap);
    }
    std::string TratarXmlRetornado(const std::string& r) override {
        if (r.find('<') != std::string::npos && r.find('>') != std::string::npos)
            return TratarRetorno(r, {Corpo, Entidades, Declaracao, Espacos, Quebras, Prefixos});
        return TratarRetorno(r, {Envolver, Entidades});
    }
    // The token a GerarToken answer brings is masked in its saved copies.
    void ArquivarRespostaSoap(const std::string& r) override {
        TComSegredoDerivado::ArquivarRespostaSoap(SemToken(r));
    }
    void ArquivarResposta(const std::string& r) override { TComSegredoDerivado::ArquivarResposta(SemToken(r)); }

    std::string CabecalhoPublicSoft() const {
        const TEmitenteConfNFSe& e = FREZoNFSe->Configuracoes().Geral().Emitente;
        return std::string("<producao xsi:type=\"xsd:boolean\">") + (Homologacao() ? "false" : "true") +
               "</producao><token xsi:type=\"xsd:string\">" +
               xml::EscapeText(UsarChaveAcessoComoToken ? e.WSChaveAcesso : Token) +
               "</token><codigoCidade xsi:type=\"xsd:string\">" + xml::EscapeText(e.WSSenha) + "</codigoCidade>";
    }

protected:
    std::vector<std::string> SegredosDerivados() const override {
        if (Token.empty()) return {};
        return {Token, xml::EscapeText(Token)};
    }
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        std::string_view palavra, resposta;
        switch (s) {
            case svRecepcionar: palavra = "EnviarLoteRpsEnvio", resposta = "EnviarLoteRpsResposta"; break;
            case svRecepcionarSincrono: palavra = "EnviarLoteRpsSincronoEnvio", resposta = "EnviarLoteRpsResposta"; break;
            case svGerarNFSe: palavra = "GerarNfseEnvio", resposta = "EnviarLoteRpsResposta"; break;
            case svConsultarLote: palavra = "ConsultarLoteRpsEnvio", resposta = "ConsultarLoteRpsResposta"; break;
            case svConsultarNFSeRps: palavra = "ConsultarNfseRpsEnvio", resposta = "ConsultarNfseRpsResposta"; break;
            case svConsultarNFSeServicoPrestado:
                palavra = "ConsultarNfseServicoPrestadoEnvio", resposta = "ConsultarNfseServicoPrestadoResposta";
                break;
            case svConsultarNFSeServicoTomado:
                palavra = "ConsultarNfseServicoTomadoEnvio", resposta = "ConsultarNfseServicoTomadoResposta";
                break;
            case svCancelarNFSe: palavra = "CancelarNfseEnvio", resposta = "CancelarNfseResposta"; break;
            case svSubstituirNFSe: palavra = "SubstituirNfseEnvio", resposta = "SubstituirNfseResposta"; break;
            default: return false;
        }
        UsarChaveAcessoComoToken = false;
        c = Chamada(palavra, msg, true, resposta, s == svRecepcionar ? cgCDATA : cgEscapado);
        return true;
    }

private:
    TChamadaSoap Chamada(std::string_view palavra, const std::string& msg, bool comXml, std::string_view resposta,
                         TCarga carga = cgEscapado) const {
        TChamadaSoap c;
        const std::string p(palavra);
        c.Acao = "urn:index." + p + "#" + p;
        const std::string atributos = " soapenv:encodingStyle=\"" + std::string(NsCodificacaoPublicSoft) + "\"";
        c.Corpo = comXml ? Elemento("urn:" + p, Elemento("xml", Carregar(msg, carga)), atributos)
                         : "<urn:" + p + atributos + "/>";
        c.Respostas = {"return", std::string(resposta)};
        c.NameSpaces = {DeclaracaoNS("xsi", "http://www.w3.org/2001/XMLSchema-instance"),
                        DeclaracaoNS("urn", "urn:index." + p)};
        c.CabecalhoSoap = CabecalhoPublicSoft();
        return c;
    }
    std::string SemToken(std::string t) const {
        if (Servico() != svGerarToken) return t;
        const std::string token = ConteudoDoElemento(EntidadesDeDocumento(t), "Mensagem");
        if (token.empty()) return t;
        const std::string escapado = xml::EscapeText(token);
        return rtl::MascararSegredos(std::move(t), {std::string_view(token), std::string_view(escapado)});
    }
};

class TREZoNFSeProviderPublicSoft203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        UsarSchemasPublicados("ABRASF/2.01", "nfse_v201.xsd");
        TConfigGeral& g = FConfigGeral;
        g.Autenticacao.RequerLogin = g.Autenticacao.RequerChaveAcesso = true;
        g.ServicosDisponibilizados.GerarToken = true;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_PublicSoft203>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_PublicSoft203>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        auto ws = NovoWebserviceMembro<TREZoNFSeXWebservicePublicSoft203>(*this, servico);
        static_cast<TREZoNFSeXWebservicePublicSoft203&>(*ws).Token = FUltimoToken;
        return ws;
    }

    void ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        if (servico != svGerarToken) TREZoNFSeProviderABRASFv2::ValidarSchema(r, servico);
    }
    void MontarPedidoGerarToken(TNFSeGerarTokenResponse& r) override {
        r.Erros.Clear();
        r.Alertas.Clear();
        r.ArquivoEnvio.clear();
        r.Token.clear();
    }
    void MontarMensagemGerarToken(TNFSeGerarTokenResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaGerarToken(TNFSeGerarTokenResponse& r) override {
        FUltimoToken = ConteudoDoElemento(r.ArquivoRetorno, "Mensagem");
        if (FUltimoToken.find("Bearer") != std::string::npos) {
            r.Token = FUltimoToken;
            return;
        }
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
        });
    }

    const std::string& UltimoToken() const { return FUltimoToken; }

private:
    std::string FUltimoToken;
};

namespace membros {
void RegistrarPublicSoft() {
    RegistrarClasseProvedor<TREZoNFSeProviderPublicSoft203>("TREZoNFSeProviderPublicSoft203");
}
}  // namespace membros

}  // namespace quarv::nfse
