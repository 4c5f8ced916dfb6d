// eGoverneISS: SOAP 1.1 with data-contract messages, each one operation
// element holding "tem:request"; the note "eis:NotaFiscal" is a flat list
// of elements in ordinal alphabetical order. Batches, single notes, the
// batch query and the cancellation, every request authenticated by the
// access key. Nothing signed, no client certificate.
#include <memory>
#include <string>
#include <string_view>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

constexpr std::string_view NsTemEGoverne = "http://tempuri.org/";
constexpr std::string_view NsContratoEGoverne = "http://schemas.datacontract.org/2004/07/";
const std::string NsEis = std::string(NsContratoEGoverne) + "Eissnfe.Negocio.WebServices.Mensagem";
const std::string NsEis1 = std::string(NsContratoEGoverne) + "Eissnfe.Dominio.DataTransferObject.Prestador";
const std::string NsEis2 = std::string(NsContratoEGoverne) + "Eissnfe.Dominio.DataTransferObject.Contribuinte";

bool EstrangeiroEGoverne(const TEndereco& e) {
    const std::string pais(rtl::Trim(e.xPais));
    return !pais.empty() && pais != "BRASIL";
}

}  // namespace

class TNFSeW_eGoverneISS : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_eGoverneISS"; }

    bool GerarXml() override {
        Configuracao();
        FOpcoes.SeparadorDecimal = ".";
        FOpcoes.SuprimirDecimais = false;
        FAlertas.clear();
        LimparDocumento();
        TNFSe& n = *FNFSe;
        const TValores& v = n.Servico.Valores;
        const TDadosTomador& t = n.Tomador;
        n.InfID.ID = rtl::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
        xml::TXmlElementoPtr raiz = CriarElemento("eis:NotaFiscal");
        // Declared on the document so that the RPS file stands alone; the
        // batch takes its content, the envelope declaring the prefixes.
        raiz->DeclararNamespace(NsEis, "eis");
        raiz->DeclararNamespace(NsEis1, "eis1");
        raiz->DeclararNamespace(NsEis2, "eis2");
        xml::TXmlElemento& e = *raiz;
        auto texto = [&](xml::TXmlElemento& g, std::string_view nome, int min, int max, std::string_view valor,
                         int o = 1) { g.Adicionar(AdicionarCampo(fkStr, "#1", nome, min, max, o, valor, "")); };
        auto logico = [&](std::string_view nome, bool sim) { texto(e, nome, 4, 5, sim ? "true" : "false"); };
        auto valor = [&](std::string_view nome, rtl::Currency x, int o) {
            e.Adicionar(AdicionarCampo(fkDe2, "#1", nome, 1, 15, o, x, ""));
        };
        e.Adicionar(AdicionarCampo(fkDe4, "#1", "eis1:Aliquota", 1, 15, 1, v.Aliquota, ""));
        texto(e, "eis1:Atividade", 1, 9, n.Servico.CodigoTributacaoMunicipio);
        texto(e, "eis1:CEPPrestacaoServico", 1, 36, t.Endereco.CEP);
        // (the key as typed: the city compares it with its own)
        e.Adicionar(AdicionarCampo(fkStrOrig, "#1", "eis1:ChaveAutenticacao", 1, 36, 1, ChaveAcesso, ""));
        texto(e, "eis1:CidadePrestacaoServico", 1, 36, t.Endereco.xMunicipio);
        texto(e, "eis1:CodObra", 1, 15, n.ConstrucaoCivil.CodigoObra, 0);
        if (!n.IdentificacaoRps.Numero.empty())
            e.Adicionar(AdicionarCampo(fkDat, "#1", "eis1:DataRecibo", 1, 10, 0, n.DataEmissaoRps, ""));
        texto(e, "eis1:EnderecoPrestacaoServico", 1, 36, t.Endereco.Endereco);
        texto(e, "eis1:EqptoRecibo", 1, 5, n.EqptoRecibo, 0);
        texto(e, "eis1:EstadoPrestacaoServico", 2, 2, t.Endereco.UF);
        logico("eis1:Homologacao", n.Producao != snSim);
        texto(e, "eis1:InformacoesAdicionais", 1, 2300, n.OutrasInformacoes, 0);
        texto(e, "eis1:NotaSubstituida", 1, 10, n.NfseSubstituida, 0);
        logico("eis1:NotificarTomadorPorEmail", !t.Contato.Email.empty());
        texto(e, "eis1:NumeroCDC", 1, 15, n.ConstrucaoCivil.Art, 0);
        texto(e, "eis1:NumeroCei", 1, 15, n.ConstrucaoCivil.NumeroCei, 0);
        texto(e, "eis1:NumeroRecibo", 1, 15, n.IdentificacaoRps.Numero, 0);
        logico("eis1:SemIncidenciaISS", EstrangeiroEGoverne(t.Endereco));
        logico("eis1:SimplesNacional", n.OptanteSimplesNacional == snSim);
        logico("eis1:SubstituicaoTributaria", v.IssRetido == stRetencao);
        if (!t.IdentificacaoTomador.CpfCnpj.empty()) e.Adicionar(GerarTomador());
        logico("eis1:TomadorEstrangeiro", EstrangeiroEGoverne(t.Endereco));
        valor("eis1:Valor", v.ValorServicos, 1);
        valor("eis1:ValorCSLL", v.ValorCsll, 0);
        valor("eis1:ValorCOFINS", v.ValorCofins, 0);
        valor("eis1:ValorDeducao", v.ValorDeducoes, 1);
        valor("eis1:ValorINSS", v.ValorInss, 0);
        valor("eis1:ValorIR", v.ValorIr, 0);
        valor("eis1:ValorOutrosImpostos", v.OutrasRetencoes, 0);
        valor("eis1:ValorPisPasep", v.ValorPis, 0);
        valor("eis1:ValorRepasse", v.ValorRepasse, 0);
        DefinirDocumento(std::move(raiz));
        return true;
    }

    // The access key, written into every note.
    std::string ChaveAcesso;

private:
    xml::TXmlElementoPtr GerarTomador() {
        const TDadosTomador& t = FNFSe->Tomador;
        auto g = CriarElemento("eis1:Tomador");
        auto texto = [&](xml::TXmlElemento& p, std::string_view nome, int max, std::string_view valor, int o = 1) {
            p.Adicionar(AdicionarCampo(fkStr, "#1", nome, 1, max, o, valor, ""));
        };
        const std::string& doc = t.IdentificacaoTomador.CpfCnpj;
        texto(*g, doc.size() < 12 ? "eis2:CPF" : "eis2:CNPJ", 14, doc);
        const std::string fone = rtl::SomenteNumeros(t.Contato.Telefone);
        if (fone.size() == 11 || fone.size() == 10) texto(*g, "eis2:DDD", 3, fone.substr(0, fone.size() == 11 ? 3 : 2), 0);
        texto(*g, "eis2:Email", 120, t.Contato.Email, 0);
        auto en = CriarElemento("eis2:Endereco");
        const TEndereco& d = t.Endereco;
        texto(*en, "eis2:Bairro", 50, d.Bairro);
        texto(*en, "eis2:CEP", 8, rtl::SomenteNumeros(d.CEP));
        texto(*en, "eis2:Cidade", 50, d.xMunicipio);
        texto(*en, "eis2:Complemento", 30, d.Complemento, 0);
        en->Adicionar(AdicionarCampo(fkStr, "#1", "eis2:Estado", 2, 2, 1, d.UF, ""));
        texto(*en, "eis2:Logradouro", 50, d.Endereco);
        texto(*en, "eis2:Numero", 9, d.Numero);
        texto(*en, "eis2:Pais", 8, d.xPais);
        texto(*en, "eis2:TipoLogradouro", 10, d.TipoLogradouro, 0);
        g->Adicionar(std::move(en));
        texto(*g, "eis2:InscricaoMunicipal", 11, t.IdentificacaoTomador.InscricaoMunicipal, 0);
        texto(*g, "eis2:Nome", 120, t.RazaoSocial, 0);
        texto(*g, "eis2:Telefone", 8, fone.size() > 8 ? fone.substr(fone.size() - 8) : fone, 0);
        return g;
    }
};

class TNFSeR_eGoverneISS : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_eGoverneISS"; }

    bool LerXml() override {
        const xml::TXmlDocument doc = AbrirDocumento();
        TNFSe& n = *FNFSe;
        if (Arquivo.find("eis:NotaFiscal") != std::string::npos) {
            n.tpXML = tpXML = txmlNFSe;
            ObterLink();
            return true;
        }
        n.tpXML = tpXML = txmlRPS;
        const TNo x = doc.Root();
        TValores& v = n.Servico.Valores;
        n.Producao = Texto(x, "Homologacao") == "true" ? snNao : snSim;
        n.OutrasInformacoes = RestaurarQuebras(Texto(x, "InformacoesAdicionais"));
        n.Servico.CodigoTributacaoMunicipio = Texto(x, "Atividade");
        v.Aliquota = Decimal(x, "Aliquota");
        v.ValorServicos = Moeda(x, "Valor");
        v.ValorCsll = Moeda(x, "ValorCSLL");
        v.ValorCofins = Moeda(x, "ValorCOFINS");
        v.ValorDeducoes = Moeda(x, "ValorDeducao");
        v.ValorInss = Moeda(x, "ValorINSS");
        v.ValorIr = Moeda(x, "ValorIR");
        v.OutrasRetencoes = Moeda(x, "ValorOutrosImpostos");
        v.ValorPis = Moeda(x, "ValorPisPasep");
        v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        TEndereco& pe = n.Prestador.Endereco;
        pe.Endereco = Texto(x, "EnderecoPrestacaoServico");
        pe.CEP = Texto(x, "CEPPrestacaoServico");
        pe.xMunicipio = Texto(x, "CidadePrestacaoServico");
        pe.UF = Texto(x, "EstadoPrestacaoServico");
        if (const TNo t = x.Child("Tomador"); !t.IsNull()) {
            TDadosTomador& d = n.Tomador;
            d.RazaoSocial = Texto(t, "Nome");
            d.IdentificacaoTomador.CpfCnpj = Texto(t, "CNPJ");
            if (d.IdentificacaoTomador.CpfCnpj.empty()) d.IdentificacaoTomador.CpfCnpj = Texto(t, "CPF");
            d.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "InscricaoMunicipal");
            d.Contato.Email = Texto(t, "Email");
            d.Contato.Telefone = Texto(t, "DDD") + Texto(t, "Telefone");
            if (const TNo e = t.Child("Endereco"); !e.IsNull()) {
                TEndereco& en = d.Endereco;
                en.Bairro = Texto(e, "Bairro");
                en.CEP = Texto(e, "CEP");
                en.xMunicipio = Texto(e, "Cidade");
                en.Complemento = Texto(e, "Complemento");
                en.UF = Texto(e, "Estado");
                en.Endereco = Texto(e, "Logradouro");
                en.Numero = Texto(e, "Numero");
                en.xPais = Texto(e, "Pais");
                en.TipoLogradouro = Texto(e, "TipoLogradouro");
            }
        }
        if (Texto(x, "TomadorEstrangeiro") == "false") n.Tomador.Endereco.xPais = "BRASIL";
        return true;
    }

private:
    using TNo = xml::TXmlNode;
};

class TREZoNFSeXWebserviceeGoverneISS : public TREZoNFSeXWebserviceSoap11 {
public:
    using TREZoNFSeXWebserviceSoap11::TREZoNFSeXWebserviceSoap11;

    std::string NameSpaceTem;

    std::string Recepcionar(const std::string&, const std::string& m) override { return Chamar("EmitirEmLote", m); }
    std::string GerarNFSe(const std::string&, const std::string& m) override { return Chamar("Emitir", m); }
    std::string ConsultarLote(const std::string&, const std::string& m) override { return Chamar("ConsultarLote", m); }
    std::string CancelarNFSe(const std::string&, const std::string& m) override { return Chamar("Cancelar", m); }
    std::string TratarXmlRetornado(const std::string& r) override { return TratarRetorno(r, {Corpo, Prefixos}); }

private:
    std::string Chamar(const std::string& operacao, const std::string& m) {
        DadosMsg = m;
        return Executar(NameSpaceTem + "INotaFiscalEletronicaServico/" + operacao,
                        "<tem:" + operacao + "><tem:request>" + m + "</tem:request></tem:" + operacao + ">", {},
                        {DeclaracaoNS("tem", NameSpaceTem), DeclaracaoNS("eis", NsEis), DeclaracaoNS("eis1", NsEis1),
                         DeclaracaoNS("eis2", NsEis2)});
    }
};

class TREZoNFSeProvidereGoverneISS : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    // The batch code of the last emission's answer, used once by the next
    // batch query.
    std::string CodigoLote;

    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        g.Identificador.clear();
        g.ExigeCodigoTributacaoMunicipio = true;   // "Atividade", required
        g.ModoEnvio = mdLoteAssincrono;
        g.ConsultaNFSeAposCancelar = false;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerChaveAcesso = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteAssincrono = s.EnviarUnitario = s.ConsultarLote = s.CancelarNfse = true;
        g.Particularidades.PermiteTagOutrasInformacoes = true;
        SetXmlNameSpace("");
        FConfigMsgDados.Prefixo = "eis";
        FConfigMsgDados.UsarNumLoteConsLote = true;
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        auto w = TNFSeWClass::Criar<TNFSeW_eGoverneISS>(*this, nfse);
        w->ChaveAcesso = FAOwner->Configuracoes().Geral().Emitente.WSChaveAcesso;
        return w;
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_eGoverneISS>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        auto w = NovoWebserviceMembro<TREZoNFSeXWebserviceeGoverneISS>(*this, servico);
        const TConfigWebServices& c = FConfigWebServices;
        std::string ns = rtl::Trim(AmbienteHomologacao(*this) ? c.Homologacao.NameSpace : c.Producao.NameSpace);
        if (ns.empty()) ns = std::string(NsTemEGoverne);
        if (ns.back() != '/') ns += '/';
        static_cast<TREZoNFSeXWebserviceeGoverneISS&>(*w).NameSpaceTem = ns;
        return w;
    }

    std::string PrepararRpsLote(std::string_view x) override {
        return "<eis:NotaFiscal>" + ConteudoDoElemento(x, "NotaFiscal") + "</eis:NotaFiscal>";
    }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        if (r.ModoEnvio != mdLoteAssincrono) {
            r.ArquivoEnvio = p.Xml;
            return;
        }
        std::string notas = rtl::StringReplace(p.Xml, "<eis:NotaFiscal>", "<eis1:NotaFiscalLoteDTO>", rtl::rfReplaceAll);
        notas = rtl::StringReplace(notas, "</eis:NotaFiscal>", "</eis1:NotaFiscalLoteDTO>", rtl::rfReplaceAll);
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        r.ArquivoEnvio = "<eis:Notas>" + ElementoEscapado("eis1:ChaveAutenticacao", e.WSChaveAcesso) +
                         ElementoEscapado("eis1:EmailContato", e.DadosEmitente.Email) + "<eis1:Notas>" + notas +
                         "</eis1:Notas></eis:Notas>";
    }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        CodigoLote.clear();
        const std::string resultado = r.ModoEnvio == mdLoteAssincrono ? "EmitirEmLoteResult" : "EmitirResult";
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r, resultado);
            if (!r.Alertas.Empty()) {
                const std::string& d = r.Alertas[0].Descricao;
                r.NumeroLote = CodigoLote = rtl::SomenteNumeros(d.size() > 20 ? d.substr(d.size() - 20) : d);
            }
            for (const xml::TXmlNode& g : raiz.Child(resultado).Children("NotaFiscalGerada")) {
                TNFSeResumoCollectionItem& s = r.Resumos.New();
                s.NumeroNota = r.NumeroNota = TNFSeRClass::Texto(g, "Numero");
                s.CodigoVerificacao = r.CodigoVerificacao = TNFSeRClass::Texto(g, "Autenticador");
                s.Link = r.Link = Link(g);
            }
        });
    }

    void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        if (CodigoLote.empty()) CodigoLote = r.NumeroLote;
        if (CodigoLote.empty()) return void(r.Erros.Adicionar(erros::NumeroLote));
        r.ArquivoEnvio = Chave("eis:ChaveAutenticacao") + ElementoEscapado("eis:CodigoLote", CodigoLote);
        CodigoLote.clear();
    }
    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r, "ConsultarLoteResult");
            for (const xml::TXmlNode& g :
                 raiz.Child("ConsultarLoteResult").Child("NotasGeradas").Children("NotaFiscalLoteGeradaDTO")) {
                if (const std::string m = TNFSeRClass::Texto(g, "MensagemErro"); !m.empty()) r.Erros.Adicionar("", m, "");
                TNFSeResumoCollectionItem& s = r.Resumos.New();
                s.NumeroNota = r.NumeroNota = TNFSeRClass::Texto(g, "Numero");
                s.CodigoVerificacao = r.CodigoVerificacao = TNFSeRClass::Texto(g, "Autenticador");
                s.Link = r.Link = Link(g);
            }
        });
    }

    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.NumeroNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        r.ArquivoEnvio = Chave("eis:ChaveAutenticacao") + "<eis:Homologacao>" +
                         (AmbienteHomologacao(*this) ? "true" : "false") + "</eis:Homologacao>" +
                         ElementoEscapado("eis:NumeroNota", i.NumeroNFSe);
    }
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r, "CancelarResult");
            // (the service's verdict is its result without an error, Erro
            // "false"; an answer without one confirms nothing)
            if (!r.Erros.Empty()) return;
            for (const xml::TXmlNode& m : raiz.Children("CancelarResult"))
                if (TNFSeRClass::Texto(m, "Erro") == "false") return;
            r.Erros.AdicionarCancelamentoNaoConfirmado("a resposta não traz o CancelarResult com Erro false");
        });
    }

private:
    std::string Chave(std::string_view elemento) const {
        return ElementoEscapado(elemento, FAOwner->Configuracoes().Geral().Emitente.WSChaveAcesso);
    }
    static std::string Link(const xml::TXmlNode& g) {
        return rtl::StringReplace(TNFSeRClass::Texto(g, "Link"), "&amp;", "&", rtl::rfReplaceAll);
    }
    // The result elements: errors unless "Erro" is "false", when a message
    // is an alert.
    static void Mensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r, std::string_view elemento) {
        for (const xml::TXmlNode& m : raiz.Children(elemento)) {
            const std::string mensagem = TNFSeRClass::Texto(m, "Mensagem");
            if (TNFSeRClass::Texto(m, "Erro") != "false") {
                std::string d = TNFSeRClass::Texto(m, "MensagemErro");
                if (d.empty()) d = mensagem;
                if (d.empty()) d = "Ocorreu um erro, sem retorno do provedor";
                r.Erros.Adicionar("", d, "");
            } else if (!mensagem.empty()) {
                r.Alertas.Adicionar("", mensagem, "");
            }
        }
    }
};

namespace membros {
void RegistrareGoverneISS() { RegistrarClasseProvedor<TREZoNFSeProvidereGoverneISS>("TREZoNFSeProvidereGoverneISS"); }
}  // namespace membros

}  // namespace quarv::nfse
