// ISSNet 1.00, on the ABRASF 1.00 bases.
//
// Each message has its own schema namespace: the provider-section key
// ProXMLNameSpace (the folder of ISSNet's schemas, ending in "/") followed by
// the schema file name; the RPS and the inner elements of every message are
// "tc:" of "tipos_complexos.xsd". The RPS names the provider's CpfCnpj, the
// taker's Cidade and Estado and the MunicipioPrestacaoServico its own way;
// before validation the emitter's Cnpj of a message is put in "tc:CpfCnpj"
// and the cancellation's Pedido in "p1:CancelarNfseEnvio". The message
// travels escaped inside "xml" of an element named after the operation in
// the service namespace (ProNameSpace), the action "<namespace>/<operation>".
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// The answer and the texts the reader is given: prefixes taken off, the
// line-break marks turned into ";" and the stray control characters removed.
std::string LimparISSNet(std::string t) { return TratarRetorno(std::move(t), {Prefixos, Quebras}); }

}  // namespace

class TNFSeW_ISSNet : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_ISSNet"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        PrefixoElementos = PrefixoNameSpace = "tc";
        FormatoItemListaServico = Provedor().ConfigGeral().Params.TemParametro("NaoFormatarItemServico") ? 4 : 3;
        DividirAliquotaSalvoParametro();
        OcorrenciaAliquota = OcorrenciaValorPis = OcorrenciaValorCofins = OcorrenciaValorInss = 1;
        OcorrenciaValorIr = OcorrenciaValorCsll = OcorrenciaValorIss = 1;
    }
    TNo EscreverPrestador() override {
        const TIdentificacao& id = FNFSe->Prestador.IdentificacaoPrestador;
        TNo e = CriarElemento("Prestador");
        e->Adicionar(GerarCPFCNPJ(id.CpfCnpj));
        e->Adicionar(AdicionarCampo(fkStr, "#35", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal,
                                    "Inscrição Municipal"));
        return e;
    }
    TNos EscreverMunicipioTomador() override {
        const TEndereco& a = FNFSe->Tomador.Endereco;
        TNos r;
        r.push_back(AdicionarCampo(fkStr, "#43", "Cidade", 7, 7, 0, rtl::SomenteNumeros(a.CodigoMunicipio),
                                   "Código IBGE do município"));
        r.push_back(AdicionarCampo(fkStr, "#44", "Estado", 2, 2, 0, a.UF, "Sigla da UF"));
        return r;
    }
    TNo EscreverMunicipioPrestacao() override {
        return AdicionarCampo(fkStr, "#33", "MunicipioPrestacaoServico", 1, 7, 1,
                              rtl::SomenteNumeros(FNFSe->Servico.CodigoMunicipio), "Código IBGE do município");
    }
};

class TNFSeR_ISSNet : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeR_ISSNet"; }
    std::string NormatizarXml(std::string_view texto) override {
        return LimparISSNet(TNFSeR_ABRASFv1::NormatizarXml(texto));
    }
};

class TREZoNFSeXWebserviceISSNet : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;
    std::string TratarXmlRetornado(const std::string& r) override {
        return LimparISSNet(TratarRetorno(r, {Corpo, Entidades, EComercial, Declaracao, Espacos}));
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        std::string operacao;
        switch (s) {
            case svRecepcionar: operacao = "RecepcionarLoteRps"; break;
            case svConsultarLote: operacao = "ConsultarLoteRps"; break;
            case svConsultarSituacao: operacao = "ConsultaSituacaoLoteRPS"; break;
            case svConsultarNFSeRps: operacao = "ConsultarNFSePorRPS"; break;
            case svConsultarNFSe: operacao = "ConsultarNfse"; break;
            case svCancelarNFSe: operacao = "CancelarNfse"; break;
            default: return false;
        }
        const std::string ns = NameSpaceCidade();
        // Escaped in full, so that an "&" of a text stays an entity of the message.
        c.Corpo = Elemento(operacao,
                           Elemento("xml", Carregar("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + msg, cgEscapado)),
                           " xmlns=\"" + xml::EscapeAttribute(ns) + "\"");
        c.Acao = ns + "/" + operacao;
        c.Respostas = {operacao + "Result", std::string(NomesABRASFv1(s).Resposta)};
        return true;
    }
};

class TREZoNFSeProviderISSNet : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigGeral.Identificador.clear();
        FConfigMsgDados.PrefixoTS = "tc";
        SetSchemas("***");
        TConfigMsgDados& m = FConfigMsgDados;
        TConfigSchemas& s = FConfigSchemas;
        const auto definir = [&](TDocElement& e, std::string& schema, const char* arquivo) {
            e.xmlns = Schema(arquivo);
            schema = arquivo;
        };
        m.XmlRps.xmlns = Schema("tipos_complexos.xsd");
        definir(m.LoteRps, s.Recepcionar, "servico_enviar_lote_rps_envio.xsd");
        definir(m.ConsultarSituacao, s.ConsultarSituacao, "servico_consultar_situacao_lote_rps_envio.xsd");
        definir(m.ConsultarLote, s.ConsultarLote, "servico_consultar_lote_rps_envio.xsd");
        definir(m.ConsultarNFSeRps, s.ConsultarNFSeRps, "servico_consultar_nfse_rps_envio.xsd");
        definir(m.ConsultarNFSe, s.ConsultarNFSe, "servico_consultar_nfse_envio.xsd");
        definir(m.CancelarNFSe, s.CancelarNFSe, "servico_cancelar_nfse_envio.xsd");
        // Its schemas are not carried by the installation.
        SchemasDisponiveis = false;
        TConfigAssinar& a = FConfigAssinar;
        a.LoteRps = a.CancelarNFSe = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSNet, TNFSeR_ISSNet, TREZoNFSeXWebserviceISSNet)

    // The Pedido alone, with the three declarations of the cancellation.
    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse&) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        const std::string ident = Elemento("tc:Numero", xml::EscapeText(i.NumeroNFSe)) +
                                  Elemento("tc:Cnpj", rtl::SomenteNumeros(e.CNPJ)) + GetInscMunic(e.InscMun, "tc:") +
                                  Elemento("tc:CodigoMunicipio", xml::EscapeText(FConfigGeral.CodIBGE));
        r.ArquivoEnvio = Elemento("Pedido",
                                  Elemento("tc:InfPedidoCancelamento",
                                           Elemento("tc:IdentificacaoNfse", ident) +
                                               Elemento("tc:CodigoCancelamento", xml::EscapeText(i.CodCancelamento))),
                                  NameSpaceCancelamento());
    }

    // The rewrites made once the message is signed: the cancellation goes in
    // its root, every other message gets the emitter's Cnpj in "tc:CpfCnpj".
    void ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        if (servico == svCancelarNFSe) {
            const std::string ns = NameSpaceCancelamento();
            std::string t = r.ArquivoEnvio;
            const size_t p = t.find(ns);
            if (p != std::string::npos) t.erase(p, ns.size());
            r.ArquivoEnvio = "<p1:CancelarNfseEnvio" + ns + ">" + t + "</p1:CancelarNfseEnvio>";
            return;
        }
        // The emitter's Cnpj element alone: without a municipal registration
        // after it, nothing of the RPS that follows is taken in.
        const size_t a = r.ArquivoEnvio.find("<tc:Cnpj>");
        if (a != std::string::npos) {
            const size_t b = r.ArquivoEnvio.find("</tc:Cnpj>", a);
            if (b != std::string::npos) {
                r.ArquivoEnvio.insert(b + 10, "</tc:CpfCnpj>");
                r.ArquivoEnvio.insert(a, "<tc:CpfCnpj>");
            }
        }
        TREZoNFSeProviderABRASFv1::ValidarSchema(r, servico);
    }

private:
    // The namespace of one of ISSNet's schema files.
    std::string Schema(const char* arquivo) const {
        return XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)) + arquivo;
    }
    std::string NameSpaceCancelamento() const {
        return " xmlns:ts=\"" + xml::EscapeAttribute(Schema("tipos_simples.xsd")) + "\" xmlns:tc=\"" +
               xml::EscapeAttribute(Schema("tipos_complexos.xsd")) + "\" xmlns:p1=\"" +
               xml::EscapeAttribute(Schema("servico_cancelar_nfse_envio.xsd")) + "\"";
    }
};

namespace membros {
void RegistrarISSNet() { RegistrarClasseProvedor<TREZoNFSeProviderISSNet>("TREZoNFSeProviderISSNet"); }
}  // namespace membros

}  // namespace quarv::nfse
