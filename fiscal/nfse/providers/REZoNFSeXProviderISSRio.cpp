// The providers of six state capitals on the ABRASF 1.00 base: ISSRio,
// ISSRecife, BHISS, ISSSalvador, ISSNatal and ISSCuritiba.
//
// ISSRio, ISSRecife and BHISS add the single emission (GerarNfse): the RPS
// of the list in "GerarNfseEnvio" (BHISS: inside a "LoteRps" of up to 3
// RPS), and an answer that returns the generated notes. ISSRio sends that
// request in its own namespace with the ABRASF namespace on each InfRps;
// ISSRecife declares both on the root. BHISS writes its messages in the
// ABRASF 2.0x namespace and queries NFS-e by a range of numbers.
// ISSSalvador refuses the cancellation and gives its reception date as
// day/month/year; ISSNatal sends version "1"; ISSCuritiba speaks SOAP 1.2.
#include <array>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// The hosts used when the city table gives none.
constexpr std::string_view HostRio = "http://notas.rio.rj.gov.br";
constexpr std::string_view HostRecife = "http://nfse.recife.pe.gov.br";
constexpr std::string_view HostCuritiba = "http://isscuritiba.curitiba.pr.gov.br";
// The conventional default namespace of SOAP services.
constexpr std::string_view NameSpaceSalvador = "http://tempuri.org/";

// host (or padrao when empty) without its closing "/", followed by caminho.
std::string NoHostCapital(std::string host, std::string_view padrao, std::string_view caminho) {
    if (host.empty()) host = padrao;
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + std::string(caminho);
}

// The Rio and Recife message namespaces on the city's XML host.
std::string NameSpaceMensagemCapital(const TConfigWebServices& w, bool homologacao, std::string_view padrao,
                                     std::string_view arquivo) {
    return NoHostCapital(XmlNameSpaceCidade(w, homologacao), padrao,
                    "/WSNacional/XSD/1/" + std::string(arquivo));
}

// The operations of ISSSalvador: the operation element, the element of the
// message and the contract/operation of its action.
struct TOperacaoSalvador {
    TServicoNFSe Servico;
    std::string_view Elemento, Dados, Contrato;
};
constexpr std::array<TOperacaoSalvador, 5> OperacoesSalvador{{
    {svRecepcionar, "EnviarLoteRPS", "loteXML", "IEnvioLoteRPS/EnviarLoteRPS"},
    {svConsultarLote, "ConsultarLoteRPS", "loteXML", "IConsultaLoteRPS/ConsultarLoteRPS"},
    {svConsultarSituacao, "ConsultarSituacaoLoteRPS", "loteXML", "IConsultaSituacaoLoteRPS/ConsultarSituacaoLoteRPS"},
    {svConsultarNFSeRps, "ConsultarNfseRPS", "consultaxml", "IConsultaNfseRPS/ConsultarNfseRPS"},
    {svConsultarNFSe, "ConsultarNfse", "consultaxml", "IConsultaNfse/ConsultarNfse"},
}};

// The request element of an operation of the capitals ("" when not offered).
std::string ElementoCapital(TServicoNFSe s, bool bhiss) {
    if (s == svGerarNFSe) return "GerarNfseRequest";
    if (s == svConsultarNFSe && bhiss) return "ConsultarNfsePorFaixaRequest";
    const TNomesABRASF& n = NomesABRASFv1(s);
    return n.Acao.empty() ? std::string() : std::string(n.Acao) + "Request";
}
std::string AcaoCapital(TServicoNFSe s) {
    if (s == svGerarNFSe) return "GerarNfse";
    return std::string(NomesABRASFv1(s).Acao);
}
std::string RespostaCapital(TServicoNFSe s, bool bhiss) {
    if (s == svGerarNFSe) return "GerarNfseResposta";
    if (s == svConsultarNFSe && bhiss) return "ConsultarNfseFaixaResposta";
    return std::string(NomesABRASFv1(s).Resposta);
}

}  // namespace

// ---------------------------------------------------------------------------
// The single emission shared by ISSRio, ISSRecife and BHISS

class TREZoNFSeProviderCapitalUnitario : public TREZoNFSeProviderABRASFv1Unitario {
public:
    using TREZoNFSeProviderABRASFv1Unitario::TREZoNFSeProviderABRASFv1Unitario;

    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        if (r.ModoEnvio != mdGerarNFSe) {
            TREZoNFSeProviderABRASFv1Unitario::LerRespostaEmite(r);
            return;
        }
        if (r.ArquivoRetorno.empty()) {
            r.Erros.Adicionar(erros::XmlVazio);
            return;
        }
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerListaMensagens(raiz, r, "MensagemRetorno", "ListaMensagemRetorno");
            LerListaMensagens(raiz, r, "MensagemRetorno", "ListaMensagemRetornoLote");
            r.Data = TNFSeRClass::DataPorTipo(raiz, "DataRecebimento", TipoDataRecebimento);
            r.Protocolo = TNFSeRClass::Texto(raiz, "Protocolo");
            LerNotasDaEmissao(raiz, r);
        });
    }

protected:
    // The notes of the answer: those of "ListaNfse" (a note whose RPS
    // number is missing is skipped).
    virtual void LerNotasDaEmissao(const xml::TXmlNode& raiz, TNFSeEmiteResponse& r) {
        LerNotasGeradas(*this, raiz, r, true);
    }
};

// The transport of the capitals: the request element in the service
// namespace holding the message, or the ABRASF pair of BHISS and ISSNatal.
class TREZoNFSeXWebserviceCapital : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override { return TratarRetorno(r, {Corpo, Entidades}); }

protected:
    // The request "<X xmlns=ns><inputXML>message</inputXML></X>", the action
    // ns + operation.
    bool ChamadaInput(TServicoNFSe s, const std::string& msg, const std::string& ns, TChamadaSoap& c) {
        const std::string x = ElementoCapital(s, false);
        if (x.empty()) return false;
        // Escaped in full, so that an "&" of a text stays an entity of the message.
        c.Corpo = CorpoPadraoB(x, "inputXML", msg, cgEscapado, DeclaracaoPadrao(ns));
        c.Acao = ns + AcaoCapital(s);
        c.Respostas = {"outputXML", RespostaCapital(s, false)};
        return true;
    }
};

// ---------------------------------------------------------------------------
// ISSRio

class TNFSeW_ISSRio : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_ISSRio"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = 1;
        DivAliq100 = true;
    }
};

class TNFSeR_ISSRio : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceISSRio : public TREZoNFSeXWebserviceCapital {
public:
    using TREZoNFSeXWebserviceCapital::TREZoNFSeXWebserviceCapital;

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        return ChamadaInput(s, msg, NoHostCapital(NameSpaceCidade(), HostRio, "/"), c);
    }
};

class TREZoNFSeProviderISSRio : public TREZoNFSeProviderCapitalUnitario {
public:
    using TREZoNFSeProviderCapitalUnitario::TREZoNFSeProviderCapitalUnitario;
    void Configuracao() override {
        TREZoNFSeProviderCapitalUnitario::Configuracao();
        FConfigGeral.SeparadorLinhas = "\r\n";
        FConfigGeral.ServicosDisponibilizados.EnviarUnitario = true;
        FConfigAssinar.CancelarNFSe = true;
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSRio, TNFSeR_ISSRio, TREZoNFSeXWebserviceISSRio)

    // The single emission travels in the Rio namespace, each InfRps keeping
    // the ABRASF one.
    void ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        TREZoNFSeProviderCapitalUnitario::ValidarSchema(r, servico);
        if (servico != svGerarNFSe) return;
        const std::string abrasf = DeclaracaoPadrao(NameSpaceABRASFv1);
        r.ArquivoEnvio = Substituir(std::move(r.ArquivoEnvio), abrasf,
                                    DeclaracaoPadrao(NameSpaceMensagemCapital(FConfigWebServices, AmbienteHomologacao(*this), HostRio, "nfse_pcrj_v01.xsd")));
        r.ArquivoEnvio = Substituir(std::move(r.ArquivoEnvio), "<InfRps Id=", "<InfRps" + abrasf + " Id=");
    }

protected:
    // Rio returns the one note in "CompNfse".
    void LerNotasDaEmissao(const xml::TXmlNode& raiz, TNFSeEmiteResponse& r) override {
        const xml::TXmlNode comp = raiz.Child("CompNfse");
        if (comp.IsNull()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            return;
        }
        CarregarNotaGerada(*this, comp);
    }
};

// ---------------------------------------------------------------------------
// ISSRecife

class TNFSeW_ISSRecife : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_ISSRecife"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = 1;
        DivAliq100 = true;
        OcorrenciaValorPis = OcorrenciaValorCofins = OcorrenciaValorInss = OcorrenciaValorIr = 1;
        OcorrenciaValorCsll = OcorrenciaValorIss = OcorrenciaValorTotalRecebido = 1;
    }
};

class TNFSeR_ISSRecife : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
    // The line separator is a pair of character references: kept as text
    // through the decoding, so that the reader turns it into a line break.
    bool LerXml() override {
        Arquivo = Substituir(std::move(Arquivo), "&#xD;&#xA;", "&amp;#xD;&amp;#xA;");
        return TNFSeR_ABRASFv1::LerXml();
    }
};

class TREZoNFSeXWebserviceISSRecife : public TREZoNFSeXWebserviceCapital {
public:
    using TREZoNFSeXWebserviceCapital::TREZoNFSeXWebserviceCapital;

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        std::string m = msg;
        if (s == svGerarNFSe) {
            IREZoNFSeXProvider* p = FREZoNFSe->Provider();
            const std::string recife =
                p ? NameSpaceMensagemCapital(p->ConfigWebServices(), Homologacao(), HostRecife, "nfse_recife_v01.xsd")
                  : std::string();
            m = Substituir(std::move(m), DeclaracaoPadrao(NameSpaceABRASFv1),
                           " " + DeclaracaoNS("ns2", NameSpaceABRASFv1) + DeclaracaoPadrao(recife));
        }
        return ChamadaInput(s, m, NoHostCapital(NameSpaceCidade(), HostRecife, "/"), c);
    }
};

class TREZoNFSeProviderISSRecife : public TREZoNFSeProviderCapitalUnitario {
public:
    using TREZoNFSeProviderCapitalUnitario::TREZoNFSeProviderCapitalUnitario;
    void Configuracao() override {
        TREZoNFSeProviderCapitalUnitario::Configuracao();
        FConfigGeral.SeparadorLinhas = "&#xD;&#xA;";
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSRecife, TNFSeR_ISSRecife, TREZoNFSeXWebserviceISSRecife)

    // A line break of a text travels as the pair of character references:
    // turned back from the escaped text the writer made of it.
    bool ProduzirXml(TNFSe& nfse, std::string& xml, std::string& alertas) override {
        const bool r = TREZoNFSeProviderCapitalUnitario::ProduzirXml(nfse, xml, alertas);
        xml = Substituir(std::move(xml), "&amp;#xD;&amp;#xA;", "&#xD;&#xA;");
        return r;
    }
};

// ---------------------------------------------------------------------------
// BHISS

class TNFSeW_BHISS : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_BHISS"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = 2;
        DividirAliquotaSalvoParametro();
        OcorrenciaCodigoPaisTomador = -1;
        OcorrenciaCodigoTributacaoMunicipio = 1;
    }
};

class TNFSeR_BHISS : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeR_BHISS"; }
    // A stray "&>" left by the city becomes a blank before the text is made XML.
    std::string NormatizarXml(std::string_view texto) override {
        return TNFSeR_ABRASFv1::NormatizarXml(Substituir(std::string(texto), "&>", " "));
    }
};

class TREZoNFSeXWebserviceBHISS : public TREZoNFSeXWebserviceCapital {
public:
    using TREZoNFSeXWebserviceCapital::TREZoNFSeXWebserviceCapital;

    std::string TratarXmlRetornado(const std::string& r) override {
        std::string t = UTF8(Declaracao(r));
        t = Corpo(Declaracao(std::move(t)));
        for (const char* s : {"&amp;lt;", "&amp;gt;"}) t = Substituir(std::move(t), s, "");
        return Declaracao(Entidades(Quebras(std::move(t))));
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const std::string x = ElementoCapital(s, true);
        if (x.empty()) return false;
        const std::string ns = NameSpaceCidade();
        c.Corpo = CorpoPadraoA("ws:" + x, cab, msg, cgCDATA);
        c.NameSpaces = {DeclaracaoNS("ws", xml::EscapeAttribute(ns))};
        c.Acao = JuntarUrl(ns, "/" + AcaoCapital(s));
        c.Respostas = {"outputXML", RespostaCapital(s, true)};
        return true;
    }
};

class TREZoNFSeProviderBHISS : public TREZoNFSeProviderCapitalUnitario {
public:
    using TREZoNFSeProviderCapitalUnitario::TREZoNFSeProviderCapitalUnitario;
    void Configuracao() override {
        TREZoNFSeProviderCapitalUnitario::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.SeparadorLinhas = "|";
        g.ServicosDisponibilizados.EnviarUnitario = true;
        g.ExigeCodigoTributacaoMunicipio = true;   // the city's schema requires the element
        g.MaxRpsGerarNFSe = 3;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.LoteGerarNFSe = true;
        SetXmlNameSpace(NameSpaceABRASFv2);
        FConfigWebServices.AtribVersao = "versao";
        TConfigMsgDados& m = FConfigMsgDados;
        m.ConsultarNFSe.DocElemento = "ConsultarNfseFaixaEnvio";
        m.GerarNFSe.DocElemento = "GerarNfseEnvio";
        m.GerarNFSe.InfElemento = "LoteRps";
        m.DadosCabecalho = GetCabecalho(NameSpaceABRASFv2);
        // The city publishes one schema for all its messages: each is
        // validated against it before it is sent.
        SetSchemas("nfse_v100.xsd");
        SchemasDisponiveis = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_BHISS, TNFSeR_BHISS, TREZoNFSeXWebserviceBHISS)

    // The single emission: "GerarNfseEnvio" holding a batch of its RPS.
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        if (r.ModoEnvio != mdGerarNFSe) {
            TREZoNFSeProviderCapitalUnitario::MontarMensagemEmite(r, p);
            return;
        }
        p.TagEnvio = "GerarNfseEnvio";
        MensagemLote(r, p);
    }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        TREZoNFSeProviderCapitalUnitario::LerRespostaEmite(r);
        if (r.ModoEnvio != mdGerarNFSe || r.ArquivoRetorno.empty()) return;
        try {
            const xml::TXmlDocument d = xml::TXmlDocument::Parse(r.ArquivoRetorno);
            r.CodigoVerificacao = TNFSeRClass::Texto(d.Root(), "CodigoVerificacao");
        } catch (const std::exception&) {
            // Already reported by the reading of the answer.
        }
    }

    // The NFS-e query of BHISS: by a range of numbers, page by page.
    void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override {
        const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
        if (i.tpConsulta != tcPorNumero && i.tpConsulta != tcPorFaixa) {
            r.Erros.Adicionar(erros::ServicoNaoImplementado);
            return;
        }
        if (i.NumeroIniNFSe.empty()) {
            r.Erros.Adicionar(erros::NumeroInicial);
            return;
        }
        r.Metodo = svConsultarNFSe;
        std::string faixa = Elemento("NumeroNfseInicial", rtl::SomenteNumeros(i.NumeroIniNFSe));
        if (!i.NumeroFinNFSe.empty()) faixa += Elemento("NumeroNfseFinal", rtl::SomenteNumeros(i.NumeroFinNFSe));
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        const std::string& ns = FConfigMsgDados.ConsultarNFSe.xmlns;
        r.ArquivoEnvio = Elemento("ConsultarNfseFaixaEnvio",
                                  Elemento("Prestador", Elemento("Cnpj", rtl::CaracteresCPFCNPJ(e.CNPJ)) +
                                                            Elemento("InscricaoMunicipal", rtl::SomenteNumeros(e.InscMun))) +
                                      Elemento("Faixa", faixa) + Elemento("Pagina", std::to_string(i.Pagina)),
                                  ns.empty() ? "" : DeclaracaoPadrao(ns));
    }
};

// ---------------------------------------------------------------------------
// ISSSalvador

class TNFSeW_ISSSalvador : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_ISSSalvador"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = 1;
        DivAliq100 = true;
        OcorrenciaValorDeducoes = OcorrenciaValorPis = OcorrenciaValorCofins = OcorrenciaValorIr = 1;
        OcorrenciaValorCsll = OcorrenciaValorIssRetido = OcorrenciaOutrasRetencoes = 1;
        OcorrenciaDescontoIncondicionado = OcorrenciaDescontoCondicionado = 1;
    }
    // Amounts without their decimals when they have none.
    bool GerarXml() override {
        GetOpcoes().SuprimirDecimais = true;
        return TNFSeW_ABRASFv1::GerarXml();
    }
    // "rps" and the digits of the RPS number (no series).
    void DefinirIDRps() override { NFSe().InfID.ID = "rps" + rtl::SomenteNumeros(NFSe().IdentificacaoRps.Numero); }
};

class TNFSeR_ISSSalvador : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceISSSalvador : public TREZoNFSeXWebserviceCapital {
public:
    using TREZoNFSeXWebserviceCapital::TREZoNFSeXWebserviceCapital;

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoSalvador* o = OperacaoDaTabela(OperacoesSalvador, s);
        if (!o) return false;
        const std::string op(o->Elemento);
        c.Corpo = Elemento("tem:" + op, Elemento("tem:" + std::string(o->Dados), Carregar(msg, cgCDATA)));
        c.NameSpaces = {DeclaracaoNS("tem", NameSpaceSalvador)};
        c.Acao = std::string(NameSpaceSalvador) + std::string(o->Contrato);
        c.Respostas = {op + "Result", RespostaCapital(s, false)};
        return true;
    }
};

class TREZoNFSeProviderISSSalvador : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigGeral.Identificador = "id";
        FConfigGeral.ServicosDisponibilizados.CancelarNfse = false;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
        TipoDataRecebimento = fkDatBR;
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSSalvador, TNFSeR_ISSSalvador, TREZoNFSeXWebserviceISSSalvador)

    // Salvador cancels no NFS-e through the service: nothing is sent.
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        r.Erros.Adicionar(erros::ServicoNaoImplementado);
        DefinirStatus(sxOcioso);
    }
};

// ---------------------------------------------------------------------------
// ISSNatal

class TNFSeW_ISSNatal : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_ISSNatal"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        DivAliq100 = true;
        OcorrenciaBaseCalculo = 1;
    }
};

class TNFSeR_ISSNatal : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceISSNatal : public TREZoNFSeXWebserviceCapital {
public:
    using TREZoNFSeXWebserviceCapital::TREZoNFSeXWebserviceCapital;

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        if (s == svGerarNFSe) return false;
        const std::string x = ElementoCapital(s, false);
        if (x.empty()) return false;
        c.Corpo = CorpoPadraoA("wsn:" + x, cab, msg, cgEscapado);
        c.NameSpaces = {DeclaracaoNS("wsn", xml::EscapeAttribute(NameSpaceCidade()))};
        c.Respostas = {"outputXML", RespostaCapital(s, false)};
        return true;
    }
};

class TREZoNFSeProviderISSNatal : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigAssinar.Rps = FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
        DefinirVersoes(*this, "1", "1", true);
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSNatal, TNFSeR_ISSNatal, TREZoNFSeXWebserviceISSNatal)
};

// ---------------------------------------------------------------------------
// ISSCuritiba

class TNFSeW_ISSCuritiba : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_ISSCuritiba"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = 1;
        DivAliq100 = true;
    }
};

class TNFSeR_ISSCuritiba : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

// SOAP 1.2: the operation element in the service namespace holding the
// message unchanged, the action carried by the content type.
class TREZoNFSeXWebserviceISSCuritiba : public TREZoNFSeXWebserviceSoap12 {
public:
    using TREZoNFSeXWebserviceSoap12::TREZoNFSeXWebserviceSoap12;

    std::string Recepcionar(const std::string&, const std::string& m) override { return Chamar(svRecepcionar, m); }
    std::string ConsultarLote(const std::string&, const std::string& m) override { return Chamar(svConsultarLote, m); }
    std::string ConsultarSituacao(const std::string&, const std::string& m) override {
        return Chamar(svConsultarSituacao, m);
    }
    std::string ConsultarNFSeRps(const std::string&, const std::string& m) override {
        return Chamar(svConsultarNFSeRps, m);
    }
    std::string ConsultarNFSe(const std::string&, const std::string& m) override { return Chamar(svConsultarNFSe, m); }
    std::string CancelarNFSe(const std::string&, const std::string& m) override { return Chamar(svCancelarNFSe, m); }

private:
    std::string Chamar(TServicoNFSe s, const std::string& mensagem) {
        DadosMsg = mensagem;
        const std::string a(NomesABRASFv1(s).Acao);
        IREZoNFSeXProvider* p = FREZoNFSe->Provider();
        std::string ns;
        if (p) ns = FREZoNFSe->Configuracoes().WebServices().AmbienteCodigo() == 2 ? p->ConfigWebServices().Homologacao.NameSpace
                                                                                 : p->ConfigWebServices().Producao.NameSpace;
        ns = NoHostCapital(ns, HostCuritiba, "/");
        return ExecutarCabecalho(ns + a, Elemento(a, mensagem, DeclaracaoPadrao(ns)), {a + "Result"}, {}, {});
    }
};

class TREZoNFSeProviderISSCuritiba : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigGeral.Identificador = "id";
        FConfigAssinar.LoteRps = true;
        SetXmlNameSpace(NoHostCapital(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)), HostCuritiba,
                                 "/iss/nfse.xsd"));
        FConfigMsgDados.DadosCabecalho = GetCabecalho();
        // The city's published schema is installed: every message is
        // validated against it before it is sent.
        SetSchemas("4106902.xsd");
        SchemasDisponiveis = true;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_ISSCuritiba>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_ISSCuritiba>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        return NovoWebserviceMembro<TREZoNFSeXWebserviceISSCuritiba>(*this, servico, {}, "application/soap+xml");
    }
};

namespace membros {
void RegistrarCapitais() {
    RegistrarClasseProvedor<TREZoNFSeProviderISSRio>("TREZoNFSeProviderISSRio");
    RegistrarClasseProvedor<TREZoNFSeProviderISSRecife>("TREZoNFSeProviderISSRecife");
    RegistrarClasseProvedor<TREZoNFSeProviderBHISS>("TREZoNFSeProviderBHISS");
    RegistrarClasseProvedor<TREZoNFSeProviderISSSalvador>("TREZoNFSeProviderISSSalvador");
    RegistrarClasseProvedor<TREZoNFSeProviderISSNatal>("TREZoNFSeProviderISSNatal");
    RegistrarClasseProvedor<TREZoNFSeProviderISSCuritiba>("TREZoNFSeProviderISSCuritiba");
}
}  // namespace membros

}  // namespace quarv::nfse
