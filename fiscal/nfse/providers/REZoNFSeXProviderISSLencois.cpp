// ISSLencois: the RPS is a "Nota" document in the namespace
// "NotaFiscal-Geracao.xsd", the cancellation a "Nota" in
// "NotaFiscal-Cancelamento.xsd"; both travel escaped inside a SOAP 1.2 call
// with the emitter's municipal registration and password. One RPS per call,
// nothing signed, no client certificate.
#include <memory>
#include <string>
#include <string_view>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// Each name serves both as a namespace in the messages and as a schema file name in the provider's
// Configuracao, so changing one changes both uses.
constexpr std::string_view NsGeracao = "NotaFiscal-Geracao.xsd";
constexpr std::string_view NsCancelamento = "NotaFiscal-Cancelamento.xsd";


// Plain text replacement of the exact attribute, with its leading space and double quotes. A
// declaration with a prefix, with single quotes or with quotes still written as entities is left
// in place. It is one of the steps TratarXmlRetornado puts the answer through.
std::string SemNameSpaceGeracao(std::string t) {
    return rtl::StringReplace(t, " xmlns=\"" + std::string(NsGeracao) + "\"", "", rtl::rfReplaceAll);
}

}  // namespace

// Builds the "Nota" tree of one RPS from FNFSe. What is written here is what LerRps of the reader
// takes back, so a renamed element has to change in both classes.
class TNFSeW_ISSLencois : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_ISSLencois"; }

    bool GerarXml() override {
        Configuracao();
        // The decimal options are set after Configuracao so that it cannot undo them.
        FOpcoes.SeparadorDecimal = ".";
        FOpcoes.SuprimirDecimais = false;
        FAlertas.clear();
        // Alerts and document of an earlier run are dropped, so the same writer can generate more
        // than once.
        LimparDocumento();
        TNFSe& n = *FNFSe;
        const TValores& v = n.Servico.Valores;
        // Digits of the number followed by the series unchanged: "12/3" and "A" give "123A".
        n.InfID.ID = rtl::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
        xml::TXmlElementoPtr raiz = CriarElemento("Nota");
        const std::string& ns = FProvedor->ConfigMsgDados().XmlRps.xmlns;
        // With no namespace configured the root goes out without a declaration, instead of with an
        // empty one.
        if (!ns.empty()) raiz->DeclararNamespace(ns);
        xml::TXmlElemento& e = *raiz;
        // Appends a text field to the element given. The last argument is the occurrence passed on
        // to AdicionarCampo, 1 unless stated; "CidadeExecucao" is the call that passes 0.
        auto texto = [&](xml::TXmlElemento& g, std::string_view nome, int min, int max, std::string_view valor,
                         int o = 1) { g.Adicionar(AdicionarCampo(fkStr, "", nome, min, max, o, valor, "")); };
        // Money fields go straight into the root. Elements appear in the document in the order of
        // these calls, so moving a line moves its element.
        auto valor = [&](std::string_view nome, rtl::Currency x) {
            e.Adicionar(AdicionarCampo(fkDe2, "", nome, 1, 15, 1, x, ""));
        };
        texto(e, "Versao", 1, 3, "1.1");
        texto(e, "InscricaoMunicipal", 1, 5, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
        // LerXml recognises an RPS by this element's name. Renaming it here alone would make the
        // reader treat the document as an issued note.
        auto pas = CriarElemento("PASNF");
        texto(*pas, "Numero", 1, 5, n.Numero);
        pas->Adicionar(AdicionarCampo(fkDat, "", "Data", 10, 10, 1, n.DataEmissao, ""));
        e.Adicionar(std::move(pas));
        e.Adicionar(GerarTomador());
        texto(e, "CidadeExecucao", 1, 7, n.Servico.CodigoMunicipio, 0);
        texto(e, "Descricao", 1, 1000, n.Servico.Discriminacao);
        valor("ValorTotal", v.ValorServicos);
        valor("ValorDeducao", v.ValorDeducoes);
        e.Adicionar(AdicionarCampo(fkDe6, "", "Aliquota", 1, 7, 1, v.Aliquota, ""));
        valor("ValorPIS", v.ValorPis);
        valor("ValorCOFINS", v.ValorCofins);
        valor("RetencaoIRRF", v.ValorIr);
        valor("RetencaoINSS", v.ValorInss);
        valor("RetencaoPIS", v.ValorPis);
        valor("RetencaoCOFINS", v.ValorCofins);
        valor("RetencaoCSLL", v.ValorCsll);
        e.Adicionar(AdicionarCampo(fkInt, "", "EnviarEmail", 1, 1, 1, "1", ""));
        e.Adicionar(AdicionarCampo(fkInt, "", "TributacaoISS", 1, 1, 1, "0", ""));
        // The group is written only when a municipality of incidence is set; zero leaves it out.
        // "Obrigacao" is "1" for rtTomador and "0" for anything else, and LerRps turns "0" into
        // rtPrestador, so any other value comes back as rtPrestador.
        if (n.Servico.MunicipioIncidencia >= 1) {
            auto f = CriarElemento("RecolhimentoFora");
            f->Adicionar(AdicionarCampo(fkDe6, "", "Aliquota", 1, 8, 1, v.Aliquota, ""));
            f->Adicionar(AdicionarCampo(fkInt, "", "Obrigacao", 1, 1, 1,
                                        n.Servico.ResponsavelRetencao != rtTomador ? "0" : "1", ""));
            e.Adicionar(std::move(f));
        }
        // The tree is handed over here, which leaves raiz empty. Nothing may be added through it
        // after this step.
        DefinirDocumento(std::move(raiz));
        return true;
    }

private:
    // Always returns an element, so the document carries a "Tomador" even when the taker is
    // unknown. It stays empty when document, name, street, telephone and e-mail are all blank; a
    // filled district or city alone does not count.
    xml::TXmlElementoPtr GerarTomador() {
        const TDadosTomador& t = FNFSe->Tomador;
        auto g = CriarElemento("Tomador");
        const std::string doc = rtl::SomenteNumeros(t.IdentificacaoTomador.CpfCnpj);
        if (doc.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() &&
            t.Contato.Email.empty())
            return g;
        // A taker whose state is exactly "EX", the usual mark for an address abroad, gets no
        // "CPF_CNPJ" element at all.
        if (t.Endereco.UF != "EX") g->Adicionar(AdicionarCampo(fkStr, "", "CPF_CNPJ", 11, 14, 1, doc, ""));
        g->Adicionar(AdicionarCampo(fkStr, "", "Nome", 1, 50, 0, t.RazaoSocial, ""));
        auto en = CriarElemento("Endereco");
        en->Adicionar(AdicionarCampo(fkStr, "", "Logradouro", 1, 55, 1, t.Endereco.Endereco, ""));
        en->Adicionar(AdicionarCampo(fkStr, "", "Numero", 1, 15, 1, t.Endereco.Numero, ""));
        en->Adicionar(AdicionarCampo(fkStr, "", "Complemento", 1, 25, 1, t.Endereco.Complemento, ""));
        en->Adicionar(AdicionarCampo(fkStr, "", "Bairro", 1, 75, 1, t.Endereco.Bairro, ""));
        en->Adicionar(AdicionarCampo(fkStr, "", "Municipio", 7, 7, 1, rtl::SomenteNumeros(t.Endereco.CodigoMunicipio), ""));
        g->Adicionar(std::move(en));
        g->Adicionar(AdicionarCampo(fkStr, "", "Email", 1, 50, 1, t.Contato.Email, ""));
        // Decided by the length of the digits: a CNPJ has 14 and gives "0", a CPF has 11 and gives
        // "1". A taker without a document also gives "1".
        g->Adicionar(AdicionarCampo(fkStr, "", "Particular", 1, 1, 1, doc.size() > 11 ? "0" : "1", ""));
        return g;
    }
};

// One reader for two layouts, the RPS built by the writer above and the note returned by the
// service. LerXml chooses between them, and both fill the same FNFSe.
class TNFSeR_ISSLencois : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_ISSLencois"; }

    bool LerXml() override {
        const xml::TXmlDocument doc = AbrirDocumento();
        // The alias TNo is declared further down. A method body may use it because bodies are
        // compiled with the whole class in view, but parameter lists are not, so the alias must
        // stay above the methods that take a TNo.
        const TNo x = doc.Root();
        // The sent RPS holds "PASNF" while the returned note holds "PAS", which does not contain
        // the longer name. The test runs on the raw text, not on the parsed tree.
        if (Arquivo.find("PASNF") != std::string::npos) {
            FNFSe->tpXML = tpXML = txmlRPS;
            LerRps(x);
        } else {
            FNFSe->tpXML = tpXML = txmlNFSe;
            LerNfse(x);
        }
        return true;
    }

private:
    using TNo = xml::TXmlNode;

    static TnfseSimNao Retido(const TNo& x, std::string_view nome) {
        return static_cast<int>(Decimal(x, nome)) == 0 ? snSim : snNao;
    }

    // Reads an issued note. The order matters: the provider comes before the taker because the
    // taker's kind is found by comparing the two cities, and the amounts come before the totals
    // computed from them.
    void LerNfse(const TNo& x) {
        TNFSe& n = *FNFSe;
        TValores& v = n.Servico.Valores;
        // Only "0" means cancelled. Any other text, or a missing element, leaves both the note and
        // its RPS as normal.
        const bool cancelada = Texto(x, "Situacao") == "0";
        n.SituacaoNfse = cancelada ? snCancelado : snNormal;
        n.StatusRps = cancelada ? srCancelado : srNormal;
        n.Numero = Texto(x, "Numero");
        n.DataEmissao = n.Competencia = Data(x, "EmissaoData");
        n.CodigoVerificacao = Texto(x, "CodigoValidacao");
        // FNFSe may already hold the data of the RPS that was sent, since the provider loads
        // answers into an existing note. Fields this layout does not supply are therefore reset
        // explicitly.
        n.NfseSubstituida.clear();
        n.RpsSubstituido = {};
        n.RegimeEspecialTributacao = retNenhum;
        if (const TNo p = x.Child("Prestador"); !p.IsNull()) {
            TDadosPrestador& d = n.Prestador;
            d.IdentificacaoPrestador.CpfCnpj = Texto(p, "Inscricao");
            d.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "InscricaoMunicipal");
            d.RazaoSocial = Texto(p, "RazaoSocial");
            d.NomeFantasia = Texto(p, "NomeFantasia");
            n.OptanteSimplesNacional = Texto(p, "SuperSimples") == "0" ? snNao : snSim;
            if (const TNo e = p.Child("Endereco"); !e.IsNull()) {
                TEndereco& en = d.Endereco;
                en.Endereco = Texto(e, "Logradouro");
                en.Numero = Texto(e, "Numero");
                en.Complemento = Texto(e, "Complemento");
                en.Bairro = Texto(e, "Bairro");
                en.CodigoMunicipio = Texto(e, "CidadeIBGE");
                en.xMunicipio = Texto(e, "Cidade");
                en.UF = Texto(e, "Estado");
                en.CEP = Texto(e, "Cep");
                // The country is not read from the answer; the provider's address is fixed to
                // Brazil.
                en.CodigoPais = 1058;
                en.xPais = "BRASIL";
                n.OrgaoGerador.CodigoMunicipio = en.CodigoMunicipio;
                n.OrgaoGerador.Uf = en.UF;
            }
            // Placed outside the address block, so without an "Endereco" it uses the city code the
            // note already has. "3550308" becomes the number 3550308, and an empty or non-numeric
            // code becomes 0.
            n.Servico.MunicipioIncidencia = rtl::StrToIntDef(d.Endereco.CodigoMunicipio, 0);
            if (const TNo a = p.Child("Atividade"); !a.IsNull()) {
                n.Servico.ItemListaServico = Texto(a, "Codigo");
                n.Servico.DescricaoAtividade = Texto(a, "Descricao");
                n.Servico.CodigoMunicipio = Texto(a, "CidadeExecucao");
            }
        }
        if (const TNo p = x.Child("PAS"); !p.IsNull()) {
            // The whole identification is reset before the number is read, so a series left from
            // the sent RPS does not survive next to the returned number.
            n.IdentificacaoRps = {};
            n.IdentificacaoRps.Numero = Texto(p, "Numero");
            n.DataEmissaoRps = Data(p, "DataGeracao");
            n.dhRecebimento = DataHora(p, "DataProcessamento");
        }
        n.Servico.Discriminacao = RestaurarQuebras(Texto(x, "Descricao"));
        // Works on the text with its line breaks already restored, so it has to follow the line
        // above.
        LerItensDiscriminacao(n.Servico.Discriminacao);
        if (const TNo t = x.Child("Tomador"); !t.IsNull()) {
            TDadosTomador& d = n.Tomador;
            d.IdentificacaoTomador.CpfCnpj = Texto(t, "Inscricao");
            d.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "InscricaoMunicipal");
            d.RazaoSocial = Texto(t, "Nome");
            d.Contato.Email = Texto(t, "Email");
            d.Contato.Telefone.clear();
            if (const TNo e = t.Child("Endereco"); !e.IsNull()) {
                TEndereco& en = d.Endereco;
                en.CodigoMunicipio = Texto(e, "CidadeIBGE");
                en.Endereco = Texto(e, "Logradouro");
                en.Numero = Texto(e, "Numero");
                en.Complemento = Texto(e, "Complemento");
                en.Bairro = Texto(e, "Bairro");
                en.xMunicipio = Texto(e, "Cidade");
                en.UF = Texto(e, "Estado");
                en.CEP = Texto(e, "Cep");
                en.TipoLogradouro.clear();
            }
            // Anything but "1" is a natural person. For a company the city codes decide: taker
            // "3550308" against provider "3526803" gives tpPJforaMunicipio, while equal codes or
            // an empty taker code give tpPJdoMunicipio. Both addresses must have been read by now.
            if (Texto(t, "TipoPessoa") != "1")
                d.IdentificacaoTomador.Tipo = tpPF;
            else
                d.IdentificacaoTomador.Tipo =
                    d.Endereco.CodigoMunicipio.empty() || d.Endereco.CodigoMunicipio == n.Prestador.Endereco.CodigoMunicipio
                        ? tpPJdoMunicipio
                        : tpPJforaMunicipio;
        }
        v.BaseCalculo = Moeda(x, "BaseDeCalculo");
        v.ValorIss = Moeda(x, "ValorISS");
        v.ValorServicos = Moeda(x, "ValorTotal");
        v.ValorDeducoes = Moeda(x, "ValorDeducao");
        v.Aliquota = Decimal(x, "Aliquota");
        v.ValorPis = Moeda(x, "ValorPIS");
        v.ValorCofins = Moeda(x, "ValorCOFINS");
        v.RetidoIr = Retido(x, "RetencaoIRRF");
        v.RetidoInss = Retido(x, "RetencaoINSS");
        v.RetidoPis = Retido(x, "RetencaoPIS");
        v.RetidoCofins = Retido(x, "RetencaoCOFINS");
        v.RetidoCsll = Retido(x, "RetencaoCSLL");
        v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        // Discounts lower both totals, withholdings only the net value. Services of 1000.00,
        // federal withholdings of 60.00 and a discount of 50.00, with nothing else, give a net
        // value of 890.00 and a TotalNota of 950.00.
        v.ValorLiquidoNfse = v.ValorServicos - v.SomaRetencoesFederais - v.ValorOutrasRetencoes - v.ValorIssRetido -
                             v.DescontoIncondicionado - v.DescontoCondicionado;
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
        if (const TNo c = x.Child("Cancelamento"); !c.IsNull()) {
            n.NfseCancelamento.DataHora = Data(c, "DataCancelamento");
            // The group alone does not prove a cancellation. If no date could be read from it, the
            // date stays at zero and Sucesso is false.
            n.NfseCancelamento.Sucesso = n.NfseCancelamento.DataHora > 0;
            n.NfseCancelamento.Pedido.CodigoCancelamento = Texto(c, "MotivoCodigo");
        }
        if (const TNo i = x.Child("Informacoes"); !i.IsNull()) {
            std::string s;
            // Every entry gets a line break in front, and the final Trim removes the first one:
            // "a" and "b" become "a", a break and "b". With no entries the result is empty.
            for (const TNo& k : i.Children("Informacao")) s += "\r\n" + std::string(rtl::Trim(k.Text()));
            n.InformacoesComplementares = RestaurarQuebras(std::string(rtl::Trim(s)));
        }
        n.NomeArq = n.Numero + "-nfse.xml";
        ObterLink();
    }

    // Reads back the document made by GerarXml. Groups that are absent leave the note's present
    // values alone.
    void LerRps(const TNo& x) {
        TNFSe& n = *FNFSe;
        TValores& v = n.Servico.Valores;
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(x, "InscricaoMunicipal");
        if (const TNo p = x.Child("PASNF"); !p.IsNull()) {
            n.Numero = Texto(p, "Numero");
            n.DataEmissao = Data(p, "Data");
        }
        if (const TNo t = x.Child("Tomador"); !t.IsNull()) {
            TDadosTomador& d = n.Tomador;
            d.IdentificacaoTomador.CpfCnpj = Texto(t, "CPF_CNPJ");
            d.RazaoSocial = Texto(t, "Nome");
            d.Contato.Email = Texto(t, "Email");
            if (const TNo e = t.Child("Endereco"); !e.IsNull()) {
                TEndereco& en = d.Endereco;
                en.Endereco = Texto(e, "Logradouro");
                en.Numero = Texto(e, "Numero");
                en.Complemento = Texto(e, "Complemento");
                en.Bairro = Texto(e, "Bairro");
                en.CodigoMunicipio = Texto(e, "Municipio");
                std::string uf;
                // The RPS address carries only the city code, so the city's name and state are
                // looked up from it. The name is replaced, but a state already in the note is
                // kept. A code that is not a number is looked up as 0.
                ObterNomeMunicipio(rtl::StrToIntDef(en.CodigoMunicipio, 0), uf, en.xMunicipio);
                if (en.UF.empty()) en.UF = uf;
            }
        }
        n.Servico.CodigoMunicipio = Texto(x, "CidadeExecucao");
        n.Servico.DescricaoServico = Texto(x, "Descricao");
        v.ValorServicos = Moeda(x, "ValorTotal");
        v.ValorDeducoes = Moeda(x, "ValorDeducao");
        v.Aliquota = Decimal(x, "Aliquota");
        v.ValorPis = Moeda(x, "ValorPIS");
        v.ValorCofins = Moeda(x, "ValorCOFINS");
        v.ValorIr = Moeda(x, "RetencaoIRRF");
        v.ValorInss = Moeda(x, "RetencaoINSS");
        v.ValorPis = Moeda(x, "RetencaoPIS");
        v.ValorCofins = Moeda(x, "RetencaoCOFINS");
        v.ValorCsll = Moeda(x, "RetencaoCSLL");
        if (const TNo f = x.Child("RecolhimentoFora"); !f.IsNull()) {
            n.Servico.ResponsavelRetencao = Texto(f, "Obrigacao") == "1" ? rtTomador : rtPrestador;
            // The rate inside the group replaces the one read from the root. The writer puts the
            // same rate in both places, so its own documents read back unchanged.
            v.Aliquota = Decimal(f, "Aliquota");
        }
    }
};

// Both operations go through Chamar, which needs NameSpace filled beforehand. The provider's
// NovoWebservice does that right after creating the object, which is why the field is public.
class TREZoNFSeXWebserviceISSLencois : public TREZoNFSeXWebserviceSoap12 {
public:
    using TREZoNFSeXWebserviceSoap12::TREZoNFSeXWebserviceSoap12;

    // The service's namespace (bound to "apl2"), ending in "/".
    std::string NameSpace;

    std::string GerarNFSe(const std::string&, const std::string& m) override {
        // The two operations name the registration parameter differently, "inscricaoMunicipal"
        // here and "inscricao" in the cancellation, so the name is passed along with the
        // operation.
        return Chamar("GerarNotaFiscal", "inscricaoMunicipal", m);
    }
    std::string CancelarNFSe(const std::string&, const std::string& m) override {
        return Chamar("CancelarNotaFiscal", "inscricao", m);
    }
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao, EspacosTodos, Quebras, SemNameSpaceGeracao, Aparar});
    }

private:
    // Everything derives from the operation name. For "GerarNotaFiscal" the body element is
    // "apl2:GerarNotaFiscal", the action is NameSpace followed by that name, and the answer is
    // looked for in "GerarNotaFiscalResult". NameSpace must end in a slash for the action to come
    // out right.
    std::string Chamar(const std::string& operacao, const std::string& inscricao, const std::string& m) {
        DadosMsg = m;
        const TEmitenteConfNFSe& e = Configuracoes().Geral().Emitente;
        // Every value escaped, "&" of the document too: the service reads
        // back the document that was built.
        const std::string corpo = "<apl2:" + operacao + ">" + ElementoEscapado("apl2:" + inscricao, e.InscMun) +
                                  ElementoEscapado("apl2:validacao", e.WSSenha) + "<apl2:xml>" + Carregar(m, cgEscapado) +
                                  "</apl2:xml></apl2:" + operacao + ">";
        return Executar(NameSpace + operacao, corpo, {operacao + "Result"}, {DeclaracaoNS("apl2", NameSpace)});
    }
};

// Joins the writer, reader and web service above. Emission sends the writer's XML unchanged,
// cancellation builds its own document, and both answers pass through LerResultado, which collects
// the messages before the note is read.
class TREZoNFSeProviderISSLencois : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    // The password alone validates its calls.
    unsigned CredenciaisDoPedido(TServicoNFSe /*servico*/) const override { return crSenha; }
    void Configuracao() override {
        // The inherited defaults come first so that the choices below are the ones that remain.
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.Identificador.clear();
        g.UseCertificateHTTP = false;
        g.ModoEnvio = mdGerarNFSe;
        g.ConsultaNFSeAposCancelar = false;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerLogin = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        // The two services switched on here are the two for which the web service class has an
        // operation.
        s.EnviarUnitario = s.CancelarNfse = true;
        SetXmlNameSpace(NsGeracao);
        // Assigned after the general namespace, so the cancellation ends with its own name
        // whatever the call above has set.
        FConfigMsgDados.CancelarNFSe.xmlns = std::string(NsCancelamento);
        SetSchemas("***");
        // These two names follow SetSchemas for the same reason: the later assignment is the one
        // that counts.
        FConfigSchemas.GerarNFSe = std::string(NsGeracao);
        FConfigSchemas.CancelarNFSe = std::string(NsCancelamento);
        // The installation does not carry the service's two schemas.
        SchemasDisponiveis = false;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_ISSLencois>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_ISSLencois>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        // The content type is the one SOAP 1.2 prescribes, matching the base class of the web
        // service.
        auto w = NovoWebserviceMembro<TREZoNFSeXWebserviceISSLencois>(*this, servico, {}, "application/soap+xml");
        // The city table's namespace of the service, else the service host's.
        const TConfigWebServices& c = FConfigWebServices;
        // Each environment uses its own entry, and a blank test entry does not fall back to the
        // production one. The fallback is the host of the service's URL, so the web service object
        // has to exist before this point.
        std::string ns = rtl::Trim(AmbienteHomologacao(*this) ? c.Homologacao.NameSpace : c.Producao.NameSpace);
        if (ns.empty()) ns = "http://" + HostDaUrl(w->URL) + "/";
        // The string cannot be empty here, because the line above fills it, so back() is valid.
        // The slash is added only when missing, since Chamar joins the operation name directly to
        // this text.
        if (ns.back() != '/') ns += '/';
        // The cast holds because the object was created just above as this very type. Creating
        // another class there means changing the cast too.
        static_cast<TREZoNFSeXWebserviceISSLencois&>(*w).NameSpace = ns;
        return w;
    }

    // One RPS travels per call, so there is no batch element to wrap it in: the text passes
    // through here and becomes the entire message in MontarMensagemEmite.
    std::string PrepararRpsLote(std::string_view x) override { return std::string(x); }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override { r.ArquivoEnvio = p.Xml; }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerResultado(r, [&](const xml::TXmlNode& raiz) {
            // Any message from the service ends the reading, and no note is loaded. The
            // cancellation has no such stop and reads on despite messages.
            if (!r.Erros.Empty()) return;
            const xml::TXmlNode ret = raiz.Child("Retorno");
            if (ret.IsNull()) return void(r.Erros.Adicionar(erros::XmlVazio));
            // Taken before the note is looked for, so the link is kept even when "Nota" is
            // missing.
            r.Link = TNFSeRClass::Texto(ret, "url");
            const xml::TXmlNode nota = ret.Child("Nota");
            if (nota.IsNull()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            TNotaFiscal* nf = CarregarNaPrimeira(nota);
            if (!nf) return;
            const TNFSe& n = nf->NFSe();
            r.CodigoVerificacao = n.CodigoVerificacao;
            r.NumeroNota = n.Numero;
            r.NumeroLote = n.NumeroLote;
            r.Data = n.DataEmissao;
            r.DataCanc = n.NfseCancelamento.DataHora;
            r.NumeroRps = n.IdentificacaoRps.Numero;
            // LerNfse calls ObterLink while the note is loaded, so the link from the answer is
            // assigned afterwards to prevail, and before the note is saved.
            nf->NFSe().Link = r.Link;
            SalvarXmlNfse(*nf);
        });
    }

    // The checks run in order and the first missing field ends the method with a single error,
    // leaving ArquivoEnvio unset. Further missing fields appear only after the first has been
    // supplied.
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.NumeroNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        // The RPS number is numeric, so zero stands for not given. The suffix tells the user that
        // the PAS number is the one wanted.
        if (i.NumeroRps == 0)
            return void(r.Erros.Adicionar(std::string(erros::NumeroRps.Codigo),
                                          std::string(erros::NumeroRps.Descricao) + " - PAS", ""));
        if (i.DataEmissaoNFSe == 0) return void(r.Erros.Adicionar(erros::DataEmissaoNFSe));
        if (i.MotCancelamento.empty()) return void(r.Erros.Adicionar(erros::MotCancelamento));
        if (i.CodCancelamento.empty()) return void(r.Erros.Adicionar(erros::CodCancelamento));
        if (i.CodVerificacao.empty()) return void(r.Erros.Adicionar(erros::CodVerificacao));
        // Each value is escaped for this document, and Chamar escapes the finished document once
        // more to carry it as text. An ampersand in the reason is thus escaped twice, and both
        // passes are needed for it to arrive intact.
        r.ArquivoEnvio = "<Nota xmlns=\"" + std::string(NsCancelamento) + "\"><Versao>1.1</Versao>" +
                         ElementoEscapado("InscricaoMunicipal", rtl::Trim(FAOwner->Configuracoes().Geral().Emitente.InscMun)) +
                         "<PASNF>" + ElementoEscapado("Numero", std::to_string(i.NumeroRps)) +
                         ElementoEscapado("Data", rtl::FormatDateTime("yyyy-mm-dd", i.DataEmissaoNFSe)) + "</PASNF>" +
                         ElementoEscapado("NotaNumero", i.NumeroNFSe) + ElementoEscapado("CodigoValidacao", i.CodVerificacao) +
                         ElementoEscapado("DescricaoCancelamento", i.MotCancelamento) +
                         ElementoEscapado("CodigoCancelamento", i.CodCancelamento) + "</Nota>";
    }
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerResultado(r, [&](const xml::TXmlNode& raiz) {
            const xml::TXmlNode ret = raiz.Child("Retorno");
            if (ret.IsNull()) return void(r.Erros.Adicionar(erros::XmlVazio));
            r.Link = TNFSeRClass::Texto(ret, "url");
            const xml::TXmlNode nota = ret.Child("Nota");
            if (nota.IsNull()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            r.CodigoVerificacao = TNFSeRClass::Texto(nota, "CodigoValidacao");
            r.NumeroNota = TNFSeRClass::Texto(nota, "Numero");
            TRetCancelamento& rc = *r.RetCancelamento;
            // A missing "Cancelamento" is reported as an error. When the group is there without a
            // "PAS", no error is added and the cancellation result is left untouched. The variable
            // c remains in scope in the else branch, as the language allows for an if with an
            // initialiser.
            if (const xml::TXmlNode c = nota.Child("Cancelamento"); c.IsNull()) {
                r.Erros.Adicionar(erros::RetCancelamento);
            } else if (const xml::TXmlNode pas = c.Child("PAS"); !pas.IsNull()) {
                r.Data = r.DataCanc = TNFSeRClass::Data(pas, "DataGeracao");
                rc.DataHora = TNFSeRClass::DataHora(pas, "DataProcessamento");
                rc.Situacao = "Nota Cancelada";
                rc.Sucesso = rc.Resposta = "NFS-e Cancelada com Sucesso";
            }
            // Runs in every case that reaches this point, also after the missing-group error, so
            // the list's note reflects what the service returned. The reader marks it cancelled
            // only if its "Situacao" is "0".
            CarregarNaPrimeira(nota);
        });
    }

private:
    // The answer's document ("Retorno" and "Erros", maybe inside one
    // element of its own) with its messages read first.
    void LerResultado(TNFSeWebserviceResponse& r, const std::function<void(const xml::TXmlNode&)>& ler) {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            xml::TXmlNode d = raiz;
            // Goes down one level only when the root has neither group and exactly one child.
            // Without the first two tests, a root holding just "Retorno" would be replaced by
            // "Retorno" itself, and the callers would no longer find it.
            if (d.Child("Retorno").IsNull() && d.Child("Erros").IsNull() && d.Children().size() == 1)
                d = d.Children().front();
            Mensagens(d, r);
            ler(d);
        });
    }
    static void Mensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r) {
        xml::TXmlNode lista = raiz.Child("Erros");
        // Without an "Erros" group, "Erro" elements directly under the root are read instead. If
        // there are none, nothing is added.
        if (lista.IsNull()) lista = raiz;
        for (const xml::TXmlNode& e : lista.Children("Erro")) {
            std::string d = TNFSeRClass::Texto(e, "Descricao");
            // An entry without a "Descricao" still yields a message, made of the element's own
            // trimmed text.
            if (d.empty()) d = std::string(rtl::Trim(e.Text()));
            r.Erros.Adicionar(TNFSeRClass::Texto(e, "Codigo"), d, TNFSeRClass::Texto(e, "AvisoTecnico"));
        }
    }
    // The returned "Nota" into the list's first note (a new one when the
    // list is empty).
    TNotaFiscal* CarregarNaPrimeira(const xml::TXmlNode& nota) {
        TNotasFiscais& l = FAOwner->NotasFiscais();
        return CarregarXmlNfse(l.Count() > 0 ? &l[0] : nullptr, nota);
    }
};

namespace membros {
void RegistrarISSLencois() { RegistrarClasseProvedor<TREZoNFSeProviderISSLencois>("TREZoNFSeProviderISSLencois"); }
}  // namespace membros

}  // namespace quarv::nfse
