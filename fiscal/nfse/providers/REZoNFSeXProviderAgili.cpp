// Agili: its own layout over plain XML posted without an envelope. Every
// message carries the city hall's CNPJ in "UnidadeGestora" and, where the
// provider is identified, the emitter's access key in "ChaveDigital";
// nothing is signed. The Agili namespace is the provider-section key
// ProXMLNameSpace (HomXMLNameSpace in the test environment).
//
// The access key is a credential: the RPS the writer makes (kept in the note
// and saved) carries it masked, and it is put into the message only when
// the RPS goes into one; saved requests and logs mask it as every secret.
#include <cmath>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Segredos.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// Each table of this kind ties an enum value to the code Agili uses and to a description. The
// writer and the reader go through the same table by way of the provider, so changing a code
// changes both what is sent and what is understood on the way back.
constexpr TCodigoMembro SimNaoAgili[] = {{snNao, "0", ""}, {snSim, "1", ""}};
// The "-1" of retNenhum serves for reading: RegimeEspecialTributacaoToStr returns an empty text
// for that value, and the writer then leaves the whole group out. There is no row for "-3", and
// StrToRegimeEspecialTributacao passes retNenhum as the value for a code it does not find.
constexpr TCodigoMembro RegimeAgili[] = {{retNenhum, "-1", ""},
                                         {retEstimativa, "-2", "2 - Estimativa"},
                                         {retCooperativa, "-4", "4 - Cooperativa"},
                                         {retMicroempresarioIndividual, "-5", "5 - Microempresário Individual (MEI)"},
                                         {retMicroempresarioEmpresaPP, "-6",
                                          "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"}};
constexpr TCodigoMembro ResponsavelAgili[] = {{rtTomador, "-1", ""}, {rtIntermediario, "-2", ""}, {rtPrestador, "-3", ""}};
constexpr TCodigoMembro ExigibilidadeAgili[] = {
    {exiExigivel, "-1", ""},   {exiNaoIncidencia, "-2", ""},           {exiIsencao, "-3", ""},
    {exiExportacao, "-4", ""}, {exiImunidade, "-5", ""},               {exiSuspensaDecisaoJudicial, "-6", ""},
    {exiSuspensaProcessoAdministrativo, "-7", ""}, {exiISSFixo, "-8", ""}};
// The codes are not consecutive, so they cannot be worked out from the position in the enum; the
// table has to be consulted.
constexpr TCodigoMembro TipoRpsAgili[] = {{trRPS, "-2", ""}, {trNFConjugada, "-4", ""}, {trCupom, "-5", ""}};

// "99.9.9-9.99" for seven digits; the digits otherwise.
std::string CnaeFormatado(const std::string& codigo) {
    // "6201501" becomes "62.0.1-5.01". The input may already carry punctuation, since only its
    // digits are used, and an empty code gives an empty text.
    const std::string d = rtl::SomenteNumeros(codigo);
    if (d.size() != 7) return d;
    return d.substr(0, 2) + "." + d.substr(2, 1) + "." + d.substr(3, 1) + "-" + d.substr(4, 1) + "." + d.substr(5, 2);
}

// The service item as Agili writes it: the number without leading zeros,
// a point before its last two digits ("0701" -> "7.01").
std::string ItemLei116(const std::string& codigo) {
    // The trip through an integer is what drops the leading zeros. "1401" gives "14.01", while
    // "14" stays "14" because the point needs more than two digits; a code without digits gives
    // "0".
    std::string t = std::to_string(rtl::StrToIntDef(rtl::SomenteNumeros(codigo), 0));
    if (t.size() > 2) t.insert(t.size() - 2, ".");
    return t;
}

// The service item read back: "14" -> "14.01", "1401" -> "14.01".
std::string ItemLido(const std::string& codigo) {
    // Undoes ItemLei116 and brings the zeros back: "7.01" is read as 701, padded to "0701" and
    // returned as "07.01". A value below 100 is taken as a group alone and gets item 01. A text
    // without digits would come out as "00.01", so LerDeclaracao does not call this for an empty
    // tag.
    int v = rtl::StrToIntDef(rtl::SomenteNumeros(codigo), 0);
    if (v < 100) v = v * 100 + 1;
    const std::string t = rtl::Format("%.4d", {v});
    return t.substr(0, 2) + "." + t.substr(2);
}

// A municipality code of fewer than seven characters: its first two, then
// the rest zero-padded to five ("431490" -> "4301490").
std::string MunicipioLido(const std::string& c) {
    // The length test also protects the cut below, which needs at least two characters. "43" alone
    // becomes "4300000", because an empty remainder counts as zero.
    if (c.size() >= 7 || c.size() < 2) return c;
    return c.substr(0, 2) + rtl::Format("%.5d", {rtl::StrToIntDef(c.substr(2), 0)});
}

// Builds one element as text for the messages the provider assembles by hand. The value is escaped
// and the name is not, so the name must be a plain tag. An empty value still gives the element,
// which is why the request methods check their required fields first.
std::string Campo(const char* nome, const std::string& valor) {
    return std::string("<") + nome + ">" + xml::EscapeText(valor) + "</" + nome + ">";
}

}  // namespace

// ---------------------------------------------------------------------------
// Writer

class TNFSeW_Agili : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_Agili"; }

    // These three settings are refreshed by Configuracao from the city's parameters; the values
    // here are the ones in force until then.
    std::string NomeTagAtividadeEconomica = "CodigoCnaeAtividadeEconomica";
    int OcorrenciaCodigoCnae = 1;
    int OcorrenciaItemLei116 = 1;

    void Configuracao() override {
        TNFSeWClass::Configuracao();
        const TREZoNFSeXConfigParams& p = FProvedor->ConfigGeral().Params;
        // The tag name can be replaced by city. A missing or blank parameter returns to the
        // standard name, because an element cannot be created without one.
        NomeTagAtividadeEconomica = rtl::Trim(p.ValorParametro("NomeTagAtividadeEconomica"));
        if (NomeTagAtividadeEconomica.empty()) NomeTagAtividadeEconomica = "CodigoCnaeAtividadeEconomica";
        // A tag listed in NaoGerarTag gets occurrence -1, which leaves it out of each service;
        // otherwise its occurrence is 1.
        OcorrenciaCodigoCnae = p.ParamTemValor("NaoGerarTag", "CodigoCnae") ? -1 : 1;
        OcorrenciaItemLei116 = p.ParamTemValor("NaoGerarTag", "ItemLei116") ? -1 : 1;
    }

    bool GerarXml() override {
        // The configuration is read again for each document, so a changed parameter applies to the
        // next RPS written by the same object.
        Configuracao();
        TNFSe& n = *FNFSe;
        IREZoNFSeXProvider& p = *FProvedor;
        const TValores& v = n.Servico.Valores;
        // LerDeclaracao forms the id in the same way, so an RPS read back has the id it was
        // written with. Number "12" with series "A" gives "12A".
        n.InfID.ID = rtl::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
        TNo raiz = CriarElemento("Rps");
        const std::string& ns = p.ConfigMsgDados().XmlRps.xmlns;
        if (!ns.empty()) raiz->DeclararNamespace(ns);
        TNo d = CriarElemento("InfDeclaracaoPrestacaoServico");
        TNo prest = CriarElemento("IdentificacaoPrestador");
        // The key goes into the tree as it is, and ProduzirXml masks it in the finished text.
        // PrepararRpsLote later looks for this very element with the mask inside, so renaming the
        // tag here requires the same change there.
        prest->Adicionar(AdicionarCampo(fkStrOrig, "#1", "ChaveDigital", 32, 32, 1, ChaveAcesso, ""));
        prest->Adicionar(GerarCPFCNPJ(n.Prestador.IdentificacaoPrestador.CpfCnpj));
        prest->Adicionar(AdicionarCampo(fkStr, "#2", "InscricaoMunicipal", 1, 15, 0, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, ""));
        d->Adicionar(std::move(prest));
        d->Adicionar(AdicionarCampo(fkStr, "#3", "NfseSubstituida", 1, 15, 0, rtl::SomenteNumeros(n.NfseSubstituida), ""));
        TNo rps = CriarElemento("Rps");
        TNo id = CriarElemento("IdentificacaoRps");
        id->Adicionar(AdicionarCampo(fkStr, "#4", "Numero", 1, 15, 1, rtl::SomenteNumeros(n.IdentificacaoRps.Numero), "Numero do RPS"));
        id->Adicionar(AdicionarCampo(fkStr, "#5", "Serie", 1, 5, 1, n.IdentificacaoRps.Serie, "Serie do RPS"));
        id->Adicionar(AdicionarCampo(fkStr, "#6", "Tipo", 1, 2, 1, p.TipoRpsToStr(n.IdentificacaoRps.Tipo), "Tipo do RPS"));
        rps->Adicionar(std::move(id));
        rps->Adicionar(AdicionarCampo(fkDat, "#7", "DataEmissao", 10, 10, 1, n.DataEmissao, "Data e Hora de Emissão"));
        d->Adicionar(std::move(rps));
        d->Adicionar(EscreverTomador());
        d->Adicionar(EscreverIntermediario());
        if (!n.ConstrucaoCivil.CodigoObra.empty()) {
            TNo c = CriarElemento("ConstrucaoCivil");
            c->Adicionar(AdicionarCampo(fkStr, "#8", "CodigoObra", 1, 15, 1, n.ConstrucaoCivil.CodigoObra, ""));
            c->Adicionar(AdicionarCampo(fkStr, "#9", "Art", 1, 15, 1, n.ConstrucaoCivil.Art, ""));
            d->Adicionar(std::move(c));
        }
        const std::string regime = p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao);
        // An empty code means no special regime, and the group is left out entirely instead of
        // being sent empty.
        if (!regime.empty()) d->Adicionar(GrupoCodigo("RegimeEspecialTributacao", regime));
        d->Adicionar(AdicionarCampo(fkStr, "#10", "OptanteSimplesNacional", 1, 1, 1, p.SimNaoToStr(n.OptanteSimplesNacional), ""));
        d->Adicionar(AdicionarCampo(fkStr, "#11", "OptanteMEISimei", 1, 1, 1, p.SimNaoToStr(n.OptanteMEISimei), ""));
        d->Adicionar(AdicionarCampo(fkStr, "#12", "ISSQNRetido", 1, 1, 1, v.IssRetido == stRetencao ? "1" : "0", ""));
        // This test is wider than the one above: a value that is neither stNormal nor stRetencao
        // writes ISSQNRetido as "0" and still names who is responsible for the tax.
        if (v.IssRetido != stNormal)
            d->Adicionar(GrupoCodigo("ResponsavelISSQN", p.ResponsavelRetencaoToStr(n.Servico.ResponsavelRetencao)));
        // The municipal tax code has priority and goes as it stands; the CNAE, formatted with its
        // punctuation, takes its place only when that code is empty.
        d->Adicionar(AdicionarCampo(fkStr, "#13", NomeTagAtividadeEconomica, 1, 140, 1,
                                    n.Servico.CodigoTributacaoMunicipio.empty() ? CnaeFormatado(n.Servico.CodigoCnae)
                                                                                : n.Servico.CodigoTributacaoMunicipio,
                                    ""));
        d->Adicionar(GrupoCodigo("ExigibilidadeISSQN", p.ExigibilidadeISSToStr(n.Servico.ExigibilidadeISS)));
        d->Adicionar(AdicionarCampo(fkStr, "#14", "BeneficioProcesso", 1, 30, 0, n.Servico.NumeroProcesso, ""));
        // The place of incidence is written only for an issuer explicitly marked as not MEI. The
        // reader therefore has to accept a declaration without this group.
        if (n.OptanteMEISimei == snNao) {
            TNo m = CriarElemento("MunicipioIncidencia");
            m->Adicionar(AdicionarCampo(fkStr, "#15", "CodigoMunicipioIBGE", 7, 7, 1, std::to_string(n.Servico.MunicipioIncidencia), ""));
            d->Adicionar(std::move(m));
        }
        // These eight amounts are passed with occurrence 1, unlike the base, the rate and the ISS
        // after them, which are passed with 0. ValorDescontos carries the unconditional discount,
        // and the reader puts it back in the same field.
        const std::pair<const char*, rtl::Currency> obrigatorios[] = {
            {"ValorServicos", v.ValorServicos}, {"ValorDescontos", v.DescontoIncondicionado},
            {"ValorPis", v.ValorPis},           {"ValorCofins", v.ValorCofins},
            {"ValorInss", v.ValorInss},         {"ValorIrrf", v.ValorIr},
            {"ValorCsll", v.ValorCsll},         {"ValorOutrasRetencoes", v.OutrasRetencoes}};
        for (const auto& [nome, valor] : obrigatorios) d->Adicionar(AdicionarCampo(fkDe2, "#16", nome, 1, 15, 1, valor, ""));
        d->Adicionar(AdicionarCampo(fkDe2, "#17", "ValorBaseCalculoISSQN", 1, 15, 0, v.BaseCalculo, ""));
        d->Adicionar(AdicionarCampo(fkDe2, "#18", "AliquotaISSQN", 1, 5, 0, v.Aliquota, ""));
        d->Adicionar(AdicionarCampo(fkDe2, "#19", "ValorISSQNCalculado", 1, 15, 0, v.ValorIss, ""));
        // The amount to be collected repeats the calculated ISS and is restricted to issuers
        // outside both Simples Nacional and MEI.
        if (n.OptanteSimplesNacional == snNao && n.OptanteMEISimei == snNao)
            d->Adicionar(AdicionarCampo(fkDe2, "#20", "ValorISSQNRecolher", 1, 15, 0, v.ValorIss, ""));
        d->Adicionar(AdicionarCampo(fkDe2, "#21", "ValorDeducaoConstCivil", 1, 15, 1, 0.0, ""));
        d->Adicionar(AdicionarCampo(fkDe2, "#22", "ValorLiquido", 1, 15, 1, v.ValorLiquidoNfse, ""));
        d->Adicionar(AdicionarCampo(fkStr, "#23", "Observacao", 1, 4000, 0, n.OutrasInformacoes, ""));
        d->Adicionar(EscreverServicos());
        d->Adicionar(AdicionarCampo(fkStr, "#24", "Versao", 4, 4, 1, "1.00", ""));
        // Ownership passes from child to parent and then to the document, so everything that
        // belongs to a group has to be added before the group is moved.
        raiz->Adicionar(std::move(d));
        DefinirDocumento(std::move(raiz));
        return true;
    }

private:
    using TNo = xml::TXmlElementoPtr;

    // Several fields of this layout are a group with a single Codigo inside, for example
    // ExigibilidadeISSQN holding Codigo "-1". The limit of two characters fits the codes of the
    // tables, which are a sign and one digit.
    TNo GrupoCodigo(const char* nome, const std::string& codigo) {
        TNo e = CriarElemento(nome);
        e->Adicionar(AdicionarCampo(fkStr, "#25", "Codigo", 1, 2, 1, codigo, ""));
        return e;
    }
    TNo EscreverTomador() {
        const TDadosTomador& t = FNFSe->Tomador;
        TNo e = CriarElemento("DadosTomador");
        // With document, name, street, telephone and e-mail all empty the taker counts as not
        // informed, and the element goes out without children. A municipal or state registration
        // alone is not enough to fill it.
        if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() &&
            t.Contato.Telefone.empty() && t.Contato.Email.empty())
            return e;
        // The state "EX" marks a taker abroad and governs the rest of the method: no
        // identification group, LocalEndereco "2" in place of "1", and EnderecoExterior, with one
        // line of description, in place of the detailed address.
        const bool exterior = t.Endereco.UF == "EX";
        if (!exterior) {
            TNo id = CriarElemento("IdentificacaoTomador");
            id->Adicionar(GerarCPFCNPJ(t.IdentificacaoTomador.CpfCnpj));
            id->Adicionar(AdicionarCampo(fkStr, "#26", "InscricaoMunicipal", 1, 15, 0, t.IdentificacaoTomador.InscricaoMunicipal, ""));
            e->Adicionar(std::move(id));
        }
        e->Adicionar(AdicionarCampo(fkStr, "#27", "RazaoSocial", 1, 115, 0, t.RazaoSocial, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#28", "LocalEndereco", 1, 1, 1, exterior ? "2" : "1", ""));
        // Both forms of address end up needing the country, so the group is built by this
        // function, called once in whichever branch runs.
        auto pais = [&] {
            TNo p = CriarElemento("Pais");
            p->Adicionar(AdicionarCampo(fkInt, "#29", "CodigoPaisBacen", 4, 4, 1, t.Endereco.CodigoPais, ""));
            p->Adicionar(AdicionarCampo(fkStr, "#30", "Descricao", 1, 300, 0, t.Endereco.xPais, ""));
            return p;
        };
        if (!exterior) {
            TNo en = CriarElemento("Endereco");
            en->Adicionar(AdicionarCampo(fkStr, "#31", "TipoLogradouro", 1, 120, 1, t.Endereco.TipoLogradouro, ""));
            en->Adicionar(AdicionarCampo(fkStr, "#32", "Logradouro", 1, 120, 1, t.Endereco.Endereco, ""));
            en->Adicionar(AdicionarCampo(fkStr, "#33", "Numero", 1, 10, 1, t.Endereco.Numero, ""));
            en->Adicionar(AdicionarCampo(fkStr, "#34", "Complemento", 1, 300, 0, t.Endereco.Complemento, ""));
            en->Adicionar(AdicionarCampo(fkStr, "#35", "Bairro", 1, 120, 0, t.Endereco.Bairro, ""));
            TNo m = CriarElemento("Municipio");
            m->Adicionar(AdicionarCampo(fkStr, "#36", "CodigoMunicipioIBGE", 7, 7, 0, rtl::SomenteNumeros(t.Endereco.CodigoMunicipio), ""));
            m->Adicionar(AdicionarCampo(fkStr, "#37", "Descricao", 1, 300, 0, t.Endereco.xMunicipio, ""));
            m->Adicionar(AdicionarCampo(fkStr, "#38", "Uf", 2, 2, 0, t.Endereco.UF, ""));
            en->Adicionar(std::move(m));
            en->Adicionar(pais());
            en->Adicionar(AdicionarCampo(fkStr, "#39", "Cep", 8, 8, 0, rtl::SomenteNumeros(t.Endereco.CEP), ""));
            e->Adicionar(std::move(en));
        } else {
            TNo en = CriarElemento("EnderecoExterior");
            en->Adicionar(AdicionarCampo(fkStr, "#40", "Descricao", 1, 125, 0, t.Endereco.Endereco, ""));
            en->Adicionar(pais());
            e->Adicionar(std::move(en));
        }
        // One of the two contacts is enough to open the group.
        if (!t.Contato.Telefone.empty() || !t.Contato.Email.empty()) {
            TNo c = CriarElemento("Contato");
            c->Adicionar(AdicionarCampo(fkStr, "#41", "Telefone", 1, 14, 0, rtl::SomenteNumeros(t.Contato.Telefone), ""));
            c->Adicionar(AdicionarCampo(fkStr, "#42", "Email", 1, 300, 0, t.Contato.Email, ""));
            e->Adicionar(std::move(c));
        }
        e->Adicionar(AdicionarCampo(fkStr, "#43", "InscricaoEstadual", 1, 20, 0, t.IdentificacaoTomador.InscricaoEstadual, ""));
        return e;
    }
    TNo EscreverIntermediario() {
        const TDadosIntermediario& i = FNFSe->Intermediario;
        // Null tells the caller that there is no intermediary. Unlike the taker, no empty element
        // is produced.
        if (i.RazaoSocial.empty() && i.Identificacao.CpfCnpj.empty()) return nullptr;
        TNo e = CriarElemento("Intermediario");
        TNo id = CriarElemento("IdentificacaoIntermediario");
        id->Adicionar(GerarCPFCNPJ(i.Identificacao.CpfCnpj));
        id->Adicionar(AdicionarCampo(fkStr, "#44", "InscricaoMunicipal", 1, 15, 0, i.Identificacao.InscricaoMunicipal, ""));
        e->Adicionar(std::move(id));
        e->Adicionar(AdicionarCampo(fkStr, "#45", "RazaoSocial", 1, 115, 0, i.RazaoSocial, ""));
        return e;
    }
    TNo EscreverServicos() {
        const TItemServicoCollection& itens = FNFSe->Servico.ItemServico;
        // The line break set in the options is exchanged for the provider's separator in each
        // description; the reader reverses this with RestaurarQuebras.
        const std::string& quebra = FProvedor->ConfigGeral().SeparadorLinhas;
        TNo e = CriarElemento("ListaServico");
        for (int k = 0; k < itens.Count(); ++k) {
            const TItemServicoCollectionItem& i = itens[k];
            TNo s = CriarElemento("DadosServico");
            s->Adicionar(AdicionarCampo(fkStr, "#46", "Discriminacao", 1, 2000, 1,
                                        rtl::StringReplace(i.Descricao, FOpcoes.QuebradeLinha, quebra, rtl::rfReplaceAll), ""));
            s->Adicionar(AdicionarCampo(fkStr, "#47", "CodigoCnae", 1, 7, OcorrenciaCodigoCnae, CnaeFormatado(i.CodigoCnae), ""));
            s->Adicionar(AdicionarCampo(fkStr, "#48", "ItemLei116", 1, 140, OcorrenciaItemLei116, ItemLei116(i.CodigoServicoMunicipal), ""));
            s->Adicionar(AdicionarCampo(fkDe4, "#49", "Quantidade", 1, 17, 1, i.Quantidade, ""));
            // ValorServico is the price of one unit, not the total of the line. The reader relies
            // on this when it multiplies it by the quantity.
            s->Adicionar(AdicionarCampo(fkDe2, "#50", "ValorServico", 1, 15, 1, i.ValorUnitario, ""));
            s->Adicionar(AdicionarCampo(fkDe2, "#51", "ValorDesconto", 1, 15, 1, i.DescontoIncondicionado, ""));
            const TDadosProfissionalParceiro& pp = i.DadosProfissionalParceiro;
            // A blank document means there is no partner professional, so spaces alone do not open
            // the group.
            if (!rtl::Trim(pp.IdentificacaoParceiro.CpfCnpj).empty()) {
                TNo g = CriarElemento("DadosProfissionalParceiro");
                TNo id = CriarElemento("IdentificacaoProfissionalParceiro");
                id->Adicionar(GerarCPFCNPJ(pp.IdentificacaoParceiro.CpfCnpj));
                id->Adicionar(AdicionarCampo(fkStr, "#52", "InscricaoMunicipal", 1, 100, 1, pp.IdentificacaoParceiro.InscricaoMunicipal, ""));
                g->Adicionar(std::move(id));
                g->Adicionar(AdicionarCampo(fkStr, "#53", "RazaoSocial", 1, 120, 1, pp.RazaoSocial, ""));
                g->Adicionar(AdicionarCampo(fkDe2, "#54", "PercentualProfissionalParceiro", 1, 5, 1, pp.PercentualProfissionalParceiro, ""));
                s->Adicionar(std::move(g));
            }
            e->Adicionar(std::move(s));
        }
        // Exceeding the limit raises an alert but does not cut the list: with 11 services all 11
        // are written and the document is still produced.
        if (itens.Count() > 10)
            AdicionarAlerta("#1", "DadosServico", "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
        return e;
    }
};

// ---------------------------------------------------------------------------
// Reader

class TNFSeR_Agili : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    using TNo = xml::TXmlNode;
    std::string NomeClasse() const override { return "TNFSeR_Agili"; }

    bool LerXml() override {
        const xml::TXmlDocument d = AbrirDocumento();
        FNFSe->tpXML = tpXML = Arquivo.find("Nfse") != std::string::npos ? txmlNFSe : txmlRPS;
        const TNo raiz = d.Root();
        if (tpXML == txmlNFSe) LerNfse(raiz);
        else {
            // The declaration has two names: the saved RPS uses the one with "Inf", and the
            // messages and the NFS-e use the other. The shorter name is tried first; if both are
            // missing, LerDeclaracao receives a null node and returns without changing the note.
            const TNo dec = raiz.Child("DeclaracaoPrestacaoServico");
            LerDeclaracao(dec.IsNull() ? raiz.Child("InfDeclaracaoPrestacaoServico") : dec);
        }
        return true;
    }

private:
    void LerNfse(const TNo& r) {
        TNFSe& n = *FNFSe;
        n.Numero = Texto(r, "Numero");
        n.CodigoVerificacao = Texto(r, "CodigoAutenticidade");
        n.DataEmissao = DataHora(r, "DataEmissao");
        const TNo sit = r.Child("SituacaoNfse");
        if (!sit.IsNull()) {
            // The code is kept as received. Only -8 and -2 are translated into a status, and any
            // other code leaves SituacaoNfse as it was; the reason is read for a cancelled note
            // alone.
            n.Situacao = Inteiro(sit, "Codigo");
            if (n.Situacao == -8) n.SituacaoNfse = snNormal;
            if (n.Situacao == -2) {
                n.SituacaoNfse = snCancelado;
                n.MotivoCancelamento = Texto(sit, "MotivoCancelamento");
            }
        }
        const TNo org = r.Child("IdentificacaoOrgaoGerador").Child("Municipio");
        if (!org.IsNull()) {
            n.OrgaoGerador.CodigoMunicipio = Texto(org, "CodigoMunicipioIBGE");
            n.OrgaoGerador.Uf = Texto(org, "Uf");
        }
        const TNo p = r.Child("DadosPrestador");
        if (!p.IsNull()) {
            n.Prestador.RazaoSocial = Texto(p, "RazaoSocial");
            n.Prestador.NomeFantasia = Texto(p, "NomeFantasia");
            // The last argument asks for the country's name too, which LerEndereco reads for the
            // provider and not for the taker.
            LerEndereco(p.Child("Endereco"), n.Prestador.Endereco, true);
            n.Prestador.Contato.Telefone = Texto(p.Child("Contato"), "Telefone");
            n.Prestador.Contato.Email = Texto(p.Child("Contato"), "Email");
        }
        LerDeclaracao(r.Child("DeclaracaoPrestacaoServico"));
        // Called at the end, when the number, the verification code and the provider's data are
        // already in the note.
        ObterLink();
    }
    void LerEndereco(const TNo& e, TEndereco& d, bool prestador) {
        if (e.IsNull()) return;
        d.TipoLogradouro = Texto(e, "TipoLogradouro");
        d.Endereco = Texto(e, "Logradouro");
        d.Numero = Texto(e, "Numero");
        d.Complemento = Texto(e, "Complemento");
        d.Bairro = Texto(e, "Bairro");
        const TNo m = e.Child("Municipio");
        if (!m.IsNull()) {
            // Shorter codes are completed to seven digits first, because the name of the
            // municipality is looked up by this code just below.
            d.CodigoMunicipio = MunicipioLido(Texto(m, "CodigoMunicipioIBGE"));
            d.UF = Texto(m, "Uf");
            std::string uf, nome;
            ObterNomeMunicipio(rtl::StrToIntDef(d.CodigoMunicipio, 0), uf, nome);
            // The city's name comes from the lookup and not from the Descricao of the document.
            // The state works the other way round: the document's own is kept, and the looked-up
            // one only fills a gap.
            d.xMunicipio = nome;
            if (d.UF.empty()) d.UF = uf;
        }
        const TNo pais = e.Child("Pais");
        if (!pais.IsNull()) {
            d.CodigoPais = Inteiro(pais, "CodigoPaisBacen");
            if (prestador) d.xPais = Texto(pais, "Descricao");
        }
        d.CEP = Texto(e, "Cep");
    }
    // Reads a document that can be under either of two tags; the first one named wins when it has
    // text. The order is chosen by the caller: Cnpj first for the provider, Cpf first for the
    // taker.
    static std::string CpfCnpj(const TNo& g, const char* primeiro, const char* segundo) {
        const std::string a = Texto(g.Child("CpfCnpj"), primeiro);
        return a.empty() ? Texto(g.Child("CpfCnpj"), segundo) : a;
    }
    void LerDeclaracao(const TNo& d) {
        if (d.IsNull()) return;
        TNFSe& n = *FNFSe;
        IREZoNFSeXProvider& p = *FProvedor;
        TValores& v = n.Servico.Valores;
        // The converters need this flag, but its value is not consulted here, so the outcome
        // depends on the fallback given in each StrTo method, such as snNao for a yes or no field.
        bool ok = false;
        const TNo prest = d.Child("IdentificacaoPrestador");
        if (!prest.IsNull()) {
            n.Prestador.IdentificacaoPrestador.CpfCnpj = CpfCnpj(prest, "Cnpj", "Cpf");
            n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(prest, "InscricaoMunicipal");
        }
        const TNo rps = d.Child("Rps");
        if (!rps.IsNull()) {
            n.DataEmissaoRps = Data(rps, "DataEmissao");
            const TNo id = rps.Child("IdentificacaoRps");
            n.IdentificacaoRps.Numero = Texto(id, "Numero");
            n.IdentificacaoRps.Serie = Texto(id, "Serie");
            // The type goes through the provider's table, so "-2" is read as trRPS, the reverse of
            // what the writer does.
            n.IdentificacaoRps.Tipo = p.StrToTipoRps(ok, Texto(id, "Tipo"));
            n.InfID.ID = rtl::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
        }
        const TNo tom = d.Child("DadosTomador");
        if (!tom.IsNull()) {
            TDadosTomador& t = n.Tomador;
            t.RazaoSocial = Texto(tom, "RazaoSocial");
            t.IdentificacaoTomador.InscricaoEstadual = Texto(tom, "InscricaoEstadual");
            const TNo id = tom.Child("IdentificacaoTomador");
            if (!id.IsNull()) {
                t.IdentificacaoTomador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
                t.IdentificacaoTomador.CpfCnpj = CpfCnpj(id, "Cpf", "Cnpj");
            }
            LerEndereco(tom.Child("Endereco"), t.Endereco, false);
            t.Contato.Telefone = Texto(tom.Child("Contato"), "Telefone");
            t.Contato.Email = Texto(tom.Child("Contato"), "Email");
        }
        // The test for the group keeps the value already in the note when the answer does not
        // bring one; the same is done for the responsible party and for the exigibility.
        if (!d.Child("RegimeEspecialTributacao").IsNull())
            n.RegimeEspecialTributacao = p.StrToRegimeEspecialTributacao(ok, Texto(d.Child("RegimeEspecialTributacao"), "Codigo"));
        n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(d, "OptanteSimplesNacional"));
        n.NfseSubstituida = Texto(d, "NfseSubstituida");
        n.OptanteMEISimei = p.StrToSimNao(ok, Texto(d, "OptanteMEISimei"));
        if (!d.Child("ResponsavelISSQN").IsNull())
            n.Servico.ResponsavelRetencao = p.StrToResponsavelRetencao(ok, Texto(d.Child("ResponsavelISSQN"), "Codigo"));
        if (!d.Child("ExigibilidadeISSQN").IsNull())
            n.Servico.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, Texto(d.Child("ExigibilidadeISSQN"), "Codigo"));
        // Declared outside the loop because the note itself takes the codes of the last service
        // read. With items "7.01" and "14.01" in this order, the note gets "14.01" while each
        // service keeps its own.
        std::string cnae, item;
        for (const TNo& s : d.Child("ListaServico").Children("DadosServico")) {
            TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
            i.Descricao = RestaurarQuebras(Texto(s, "Discriminacao"));
            cnae = Texto(s, "CodigoCnae");
            const std::string lei = Texto(s, "ItemLei116");
            item = lei.empty() ? lei : ItemLido(lei);
            i.CodigoCnae = cnae;
            i.ItemListaServico = item;
            i.Quantidade = Decimal(s, "Quantidade");
            i.ValorUnitario = Moeda(s, "ValorServico");
            // The layout brings no total per service, so it is calculated from unit price and
            // quantity, rounded to two places: 2.5 units at 10.00 give 25.00.
            i.ValorTotal = rtl::RoundCurrHalfUp(i.ValorUnitario * i.Quantidade, 2);
            i.DescontoIncondicionado = Moeda(s, "ValorDesconto");
            const TNo pp = s.Child("DadosProfissionalParceiro");
            if (!pp.IsNull()) {
                const TNo id = pp.Child("IdentificacaoProfissionalParceiro");
                // The partner's document may be directly in the identification or inside CpfCnpj,
                // and the direct one is preferred.
                std::string doc = Texto(id, "Cnpj");
                if (doc.empty()) doc = CpfCnpj(id, "Cpf", "Cnpj");
                // A CNPJ that lost its leading zeros gets them back: 12 characters receive two
                // zeros and 13 receive one. Up to 11 characters the text may be a CPF and is left
                // alone.
                if (doc.size() > 11 && doc.size() < 14) doc = std::string(14 - doc.size(), '0') + doc;
                TDadosProfissionalParceiro& dp = i.DadosProfissionalParceiro;
                dp.IdentificacaoParceiro.CpfCnpj = doc;
                dp.IdentificacaoParceiro.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
                dp.RazaoSocial = Texto(pp, "RazaoSocial");
                dp.PercentualProfissionalParceiro = Decimal(pp, "PercentualProfissionalParceiro");
            }
        }
        // The activity can come under any of these names, tried in this order until one has text.
        // The second is the tag the writer uses by default. When none has text the field ends up
        // empty.
        for (const char* nome : {"CodigoAtividadeEconomica", "CodigoCnaeAtividadeEconomica", "ItemLei116AtividadeEconomica"}) {
            n.Servico.CodigoTributacaoMunicipio = Texto(d, nome);
            if (!n.Servico.CodigoTributacaoMunicipio.empty()) break;
        }
        // These come from the loop over the services; a declaration without services leaves them
        // empty.
        n.Servico.CodigoCnae = cnae;
        n.Servico.ItemListaServico = item;
        n.Servico.xItemListaServico = ObterDescricaoServico(item);
        n.Servico.NumeroProcesso = Texto(d, "BeneficioProcesso");
        v.ValorServicos = Moeda(d, "ValorServicos");
        v.DescontoIncondicionado = Moeda(d, "ValorDescontos");
        v.ValorPis = Moeda(d, "ValorPis");
        v.ValorCofins = Moeda(d, "ValorCofins");
        v.ValorInss = Moeda(d, "ValorInss");
        v.ValorIr = Moeda(d, "ValorIrrf");
        v.ValorCsll = Moeda(d, "ValorCsll");
        // Written from OutrasRetencoes: read back into it.
        v.OutrasRetencoes = Moeda(d, "ValorOutrasRetencoes");
        v.BaseCalculo = Moeda(d, "ValorBaseCalculoISSQN");
        v.Aliquota = Decimal(d, "AliquotaISSQN");
        v.ValorIss = Moeda(d, "ValorISSQNCalculado");
        // The sum covers the five federal withholdings read above; the other withholdings stay
        // outside it.
        v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        const bool retido = p.StrToSimNao(ok, Texto(d, "ISSQNRetido")) == snSim;
        v.IssRetido = retido ? stRetencao : stNormal;
        // The layout has one ISS amount and a flag, so the withheld amount is derived: an ISS of
        // 50.00 with ISSQNRetido "1" gives 50.00 withheld, and with "0" gives zero.
        v.ValorIssRetido = retido ? v.ValorIss : rtl::Currency();
        v.ValorLiquidoNfse = Moeda(d, "ValorLiquido");
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
        n.OutrasInformacoes = RestaurarQuebras(Texto(d, "Observacao"));
        const TNo mi = d.Child("MunicipioIncidencia");
        // The writer omits this group for a MEI issuer; in that case the municipality and the
        // country already in the note are kept.
        if (!mi.IsNull()) {
            n.Servico.CodigoMunicipio = Texto(mi, "CodigoMunicipioIBGE");
            n.Servico.CodigoPais = 1058;
            n.Servico.MunicipioIncidencia = rtl::StrToIntDef(n.Servico.CodigoMunicipio, 0);
        }
    }
};

// ---------------------------------------------------------------------------
// Transport: the message itself, posted as application/xml.

class TREZoNFSeXWebserviceAgili : public TREZoNFSeXWebserviceNoSoap {
public:
    using TREZoNFSeXWebserviceNoSoap::TREZoNFSeXWebserviceNoSoap;
// Each operation does the same work, so one macro defines them: the header argument is ignored,
// the message is kept in DadosMsg and goes to Executar as the whole body. The operations differ by
// the URL with which NovoWebservice created the object.
#define QUARV_AGILI_OPERACAO(nome) \
    std::string nome(const std::string&, const std::string& m) override { DadosMsg = m; return Executar("", m, {}, {}); }
    QUARV_AGILI_OPERACAO(Recepcionar)
    QUARV_AGILI_OPERACAO(GerarNFSe)
    QUARV_AGILI_OPERACAO(ConsultarLote)
    QUARV_AGILI_OPERACAO(ConsultarNFSeRps)
    QUARV_AGILI_OPERACAO(ConsultarNFSePorFaixa)
    QUARV_AGILI_OPERACAO(CancelarNFSe)
    QUARV_AGILI_OPERACAO(SubstituirNFSe)
#undef QUARV_AGILI_OPERACAO
};

// ---------------------------------------------------------------------------
// Provider

class TREZoNFSeProviderAgili : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override {
        // The base configuration comes first, and everything below adjusts what it left.
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.Identificador.clear();
        g.UseCertificateHTTP = false;
        g.ModoEnvio = mdLoteAssincrono;
        g.MinRps = 2;
        // No query by number follows a cancellation: the provider has none.
        g.ConsultaNFSeAposCancelar = false;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerChaveAcesso = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        // The seven services switched on here correspond to the seven operations defined in
        // TREZoNFSeXWebserviceAgili. Offering another one takes an operation there and the methods
        // that build its message and read its answer.
        s.EnviarLoteAssincrono = s.EnviarUnitario = s.ConsultarLote = s.ConsultarRps = true;
        s.ConsultarFaixaNfse = s.CancelarNfse = s.SubstituirNfse = true;
        SetXmlNameSpace(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)));
        SetSchemas("nfse_v_1.00.xsd");
        SchemasDisponiveis = false;
    }

    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& n) override { return TNFSeWClass::Criar<TNFSeW_Agili>(*this, n); }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& n) override { return TNFSeRClass::Criar<TNFSeR_Agili>(*this, n); }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe s) override {
        // The address is resolved per operation, while the content type and the POST method are
        // the same for all of them. An empty address is handled before the web service object is
        // created.
        const std::string url = GetURLServico(s);
        if (url.empty()) LevantarSemURL(*this);
        return std::make_unique<TREZoNFSeXWebserviceAgili>(&Componente(), "application/xml", "POST", url, s);
    }

    // The RPS carries the access key masked; the message the real one.
    bool ProduzirXml(TNFSe& nfse, std::string& xml, std::string& alertas) override {
        // The base has to run first, because it is what fills the text to be masked. The masking
        // is applied whatever the result, and the result is returned unchanged.
        const bool r = TREZoNFSeProviderProprio::ProduzirXml(nfse, xml, alertas);
        xml = rtl::MascararSegredos(std::move(xml), {Chave()});
        return r;
    }

    // ----- Code tables
    std::string SimNaoToStr(TnfseSimNao v) override { return CodigoDoValor(SimNaoAgili, v); }
    TnfseSimNao StrToSimNao(bool& ok, std::string_view s) override {
        return static_cast<TnfseSimNao>(ValorDoCodigo(SimNaoAgili, s, snNao, ok));
    }
    std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) override {
        // The empty text is a signal to the writer, which omits the group; the "-1" of the table
        // would make it appear.
        return v == retNenhum ? std::string() : CodigoDoValor(RegimeAgili, v);
    }
    TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override {
        return static_cast<TnfseRegimeEspecialTributacao>(ValorDoCodigo(RegimeAgili, s, retNenhum, ok));
    }
    std::string RegimeEspecialTributacaoToDescricao(TnfseRegimeEspecialTributacao v) override {
        return DescricaoDoValor(RegimeAgili, v);
    }
    std::string ResponsavelRetencaoToStr(TResponsavelRetencao v) override { return CodigoDoValor(ResponsavelAgili, v); }
    TResponsavelRetencao StrToResponsavelRetencao(bool& ok, std::string_view s) override {
        return static_cast<TResponsavelRetencao>(ValorDoCodigo(ResponsavelAgili, s, rtTomador, ok));
    }
    std::string ExigibilidadeISSToStr(TExigibilidadeISS v) override { return CodigoDoValor(ExigibilidadeAgili, v); }
    TExigibilidadeISS StrToExigibilidadeISS(bool& ok, std::string_view s) override {
        return static_cast<TExigibilidadeISS>(ValorDoCodigo(ExigibilidadeAgili, s, exiExigivel, ok));
    }
    std::string TipoRpsToStr(TTipoRps v) override { return CodigoDoValor(TipoRpsAgili, v); }
    TTipoRps StrToTipoRps(bool& ok, std::string_view s) override {
        return static_cast<TTipoRps>(ValorDoCodigo(TipoRpsAgili, s, trRPS, ok));
    }

    // ----- Emission
    // One RPS in a message: its declaration, with the access key.
    std::string PrepararRpsLote(std::string_view rps) override {
        // The saved RPS and the message name the declaration differently, so its contents are cut
        // out and wrapped again: the text between the first ">" and the last "</" is kept, and any
        // attributes of the old opening tag are left behind. When those marks are not found the
        // contents are empty.
        const std::string inf = ElementoComTags(std::string(rps), "InfDeclaracaoPrestacaoServico");
        const size_t a = inf.find('>'), b = inf.rfind("</");
        std::string dentro = a == std::string::npos || b == std::string::npos || b < a ? std::string() : inf.substr(a + 1, b - a - 1);
        // Undoes the masking of ProduzirXml for the message alone. The search is for the complete
        // element with the mask inside, so the same characters elsewhere in the text, such as in a
        // description, are not touched.
        dentro = rtl::StringReplace(dentro, "<ChaveDigital>" + std::string(rtl::kSegredoMascarado) + "</ChaveDigital>",
                                    Campo("ChaveDigital", Chave()), rtl::rfReplaceAll);
        return "<DeclaracaoPrestacaoServico>" + dentro + "</DeclaracaoPrestacaoServico>";
    }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        // A single RPS needs only the managing unit in front of it, because its declaration
        // already contains the provider's identification and the version.
        if (r.ModoEnvio == mdGerarNFSe) {
            r.ArquivoEnvio = Raiz("GerarNfseEnvio", FConfigMsgDados.GerarNFSe.xmlns, Ug() + p.Xml);
            return;
        }
        // A batch has its own identification and version besides those in each declaration.
        // QuantidadeRps counts the notes loaded in the component, so the list in p.Xml has to be
        // made from that same set.
        r.ArquivoEnvio = Raiz("EnviarLoteRpsEnvio", FConfigMsgDados.LoteRps.xmlns,
                              Ug() + "<LoteRps>" + Campo("NumeroLote", r.NumeroLote) + Prestador() +
                                  Campo("QuantidadeRps", std::to_string(FAOwner->NotasFiscais().Count())) + "<ListaRps>" +
                                  p.Xml + "</ListaRps></LoteRps>" + Versao());
    }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerAgili(r, [&](const xml::TXmlNode& raiz) {
            r.Data = TNFSeRClass::DataHora(raiz, "DataRecebimento");
            r.Protocolo = TNFSeRClass::Texto(raiz, "Protocolo");
            // A batch answer only confirms receipt. The notes come later through the batch query,
            // so reading stops after the protocol is checked.
            if (r.ModoEnvio != mdGerarNFSe) {
                // The batch is queried by its protocol alone.
                if (r.Erros.Empty() && r.Protocolo.empty())
                    r.Erros.AdicionarRespostaIlegivel("a resposta ao lote não traz o protocolo (Protocolo).");
                return;
            }
            const xml::TXmlNode nfse = raiz.Child("Nfse");
            // A single RPS is expected to be answered with its note, so an answer without Nfse
            // adds this error even when the messages already brought others.
            if (nfse.IsNull()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            GuardarNfse(nfse);
        });
    }

    // ----- Queries
    void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        // Without a protocol the error is recorded and ArquivoEnvio is not filled, so no
        // incomplete request is assembled.
        if (r.Protocolo.empty()) return void(r.Erros.Adicionar(erros::Protocolo));
        r.ArquivoEnvio = Raiz("ConsultarLoteRpsEnvio", FConfigMsgDados.ConsultarLote.xmlns,
                              Ug() + Prestador() + Campo("Protocolo", r.Protocolo) + Versao());
    }
    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        LerAgili(r, [&](const xml::TXmlNode& raiz) {
            r.Situacao = TNFSeRClass::Texto(raiz, "Situacao");
            const xml::TXmlNode lista = raiz.Child("ListaNfse");
            // A list that is present but empty is reported by LerLista. Without the list, the
            // status alone is a valid answer, for instance while the batch has no notes yet; only
            // when both are missing and no message explains it is the answer considered
            // unreadable.
            if (!lista.IsNull()) LerLista(lista.Children("Nfse"), r);
            else if (r.Erros.Empty() && r.Situacao.empty())
                r.Erros.AdicionarRespostaIlegivel("a resposta não traz a situação do lote (Situacao) nem as NFS-e (ListaNfse).");
        });
    }
    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        // The three fields identify one RPS and are checked in order, stopping at the first one
        // missing. The type is written as received, so it must already be an Agili code such as
        // "-2" and not the name of an enum value.
        if (r.NumeroRps.empty()) return void(r.Erros.Adicionar(erros::NumeroRps));
        if (r.SerieRps.empty()) return void(r.Erros.Adicionar(erros::SerieRps));
        if (r.TipoRps.empty()) return void(r.Erros.Adicionar(erros::TipoRps));
        r.ArquivoEnvio = Raiz("ConsultarNfseRpsEnvio", FConfigMsgDados.ConsultarNFSeRps.xmlns,
                              Ug() + "<IdentificacaoRps>" + Campo("Numero", r.NumeroRps) + Campo("Serie", r.SerieRps) +
                                  Campo("Tipo", r.TipoRps) + "</IdentificacaoRps>" + Prestador() + Versao());
    }
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        LerAgili(r, [&](const xml::TXmlNode& raiz) {
            const std::string rps = LerLista(raiz.Children("Nfse"), r);
            // The number requested is kept unless the answer really names one.
            if (!rps.empty()) r.NumeroRps = rps;
        });
    }
    void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override {
        const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
        if (i.NumeroIniNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroInicial));
        if (i.NumeroFinNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroFinal));
        // The operation is fixed once both ends of the range are known to be filled; with either
        // missing, Metodo stays as it was.
        r.Metodo = svConsultarNFSePorFaixa;
        r.ArquivoEnvio = Raiz("ConsultarNfseFaixaEnvio", FConfigMsgDados.ConsultarNFSePorFaixa.xmlns,
                              Ug() + Prestador() + Campo("NumeroNfseInicial", i.NumeroIniNFSe) +
                                  Campo("NumeroNfseFinal", i.NumeroFinNFSe) + Versao());
    }
    void LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override {
        // The notes are inside ListaNfse here, while the query by RPS finds them directly under
        // the root.
        LerAgili(r, [&](const xml::TXmlNode& raiz) { LerLista(raiz.Child("ListaNfse").Children("Nfse"), r); });
    }

    // ----- Cancellation and substitution
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.NumeroNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        if (i.CodCancelamento.empty()) return void(r.Erros.Adicionar(erros::CodCancelamento));
        if (i.MotCancelamento.empty()) return void(r.Erros.Adicionar(erros::MotCancelamento));
        // The nesting differs from the queries: the provider's identification goes inside
        // IdentificacaoNfse, next to the number, and the version goes inside PedidoCancelamento
        // instead of closing the root.
        r.ArquivoEnvio = Raiz("CancelarNfseEnvio", FConfigMsgDados.CancelarNFSe.xmlns,
                              Ug() + "<PedidoCancelamento><IdentificacaoNfse>" + Campo("Numero", i.NumeroNFSe) + Prestador() +
                                  "</IdentificacaoNfse>" + Campo("CodigoCancelamento", i.CodCancelamento) +
                                  Campo("JustificativaCancelamento", i.MotCancelamento) + Versao() + "</PedidoCancelamento>");
    }
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerAgili(r, [&](const xml::TXmlNode& raiz) {
            r.Data = TNFSeRClass::DataHora(raiz, "DataHora");
            r.Protocolo = TNFSeRClass::Texto(raiz, "ProtocoloRequerimentoCancelamento");
            // The register keeps the cancellation by its protocol and its time.
            if (r.Erros.Empty() && r.Protocolo.empty())
                r.Erros.AdicionarRespostaIlegivel(
                    "a resposta ao cancelamento não traz o protocolo (ProtocoloRequerimentoCancelamento).");
            else if (r.Erros.Empty() && r.Data <= 0)
                r.Erros.AdicionarRespostaIlegivel("a resposta ao cancelamento não traz a data e hora (DataHora).");
        });
    }
    void MontarMensagemSubstituiNFSe(TNFSeSubstituiNFSeResponse& r, TNFSeParamsResponse& p) override {
        // The cancellation request and the new declaration arrive ready in PedCanc and p.Xml. They
        // are only joined, the cancellation first, and nothing is escaped again.
        r.ArquivoEnvio = Raiz("SubstituirNfseEnvio", FConfigMsgDados.SubstituirNFSe.xmlns, r.PedCanc + p.Xml);
    }
    void LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override {
        LerAgili(r, [&](const xml::TXmlNode& raiz) {
            const xml::TXmlNode ret = raiz.Child("RetSubstituicao");
            // The answer has two halves: the replaced note gives the time of its cancellation, and
            // the replacing one is loaded like any other NFS-e. If the second half has no note,
            // LerLista adds the error.
            r.RetCancelamento->DataHora = TNFSeRClass::DataHora(ret.Child("NfseSubstituida"), "DataHora");
            LerLista(ret.Child("NfseSubstituidora").Children("Nfse"), r);
        });
    }

private:
    // Read from the configuration at each call. ProduzirXml uses it to find the text to mask and
    // PrepararRpsLote to put it back, so the message takes the key configured when it is
    // assembled.
    std::string Chave() const { return FAOwner->Configuracoes().Geral().Emitente.WSChaveAcesso; }
    static std::string Versao() { return "<Versao>1.00</Versao>"; }
    std::string Ug() const { return Campo("UnidadeGestora", FAOwner->Configuracoes().Geral().CNPJPrefeitura); }
    std::string Prestador() const {
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        const std::string cnpj = rtl::SomenteNumeros(e.CNPJ);
        // The number of digits chooses the tag: 14 make a Cnpj, any other length a Cpf. Without
        // digits the CpfCnpj element is written empty.
        const std::string doc = cnpj.empty() ? std::string() : cnpj.size() == 14 ? Campo("Cnpj", cnpj) : Campo("Cpf", cnpj);
        return "<IdentificacaoPrestador>" + Campo("ChaveDigital", e.WSChaveAcesso) + "<CpfCnpj>" + doc + "</CpfCnpj>" +
               Campo("InscricaoMunicipal", e.InscMun) + "</IdentificacaoPrestador>";
    }
    // Wraps contents that are already markup, so they are not escaped; only the namespace is, as
    // an attribute. An empty namespace gives a root without xmlns.
    static std::string Raiz(const char* nome, const std::string& ns, const std::string& conteudo) {
        const std::string atributo = ns.empty() ? std::string() : " xmlns=\"" + xml::EscapeAttribute(ns) + "\"";
        return std::string("<") + nome + atributo + ">" + conteudo + "</" + nome + ">";
    }
    // The answer's messages (every one an error), then the step's own reading.
    void LerAgili(TNFSeWebserviceResponse& r, const std::function<void(const xml::TXmlNode&)>& ler) {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            // The messages may be inside ListaMensagemRetorno or directly under the root, and both
            // forms are read by the same loop.
            const xml::TXmlNode l = raiz.Child("ListaMensagemRetorno").IsNull() ? raiz : raiz.Child("ListaMensagemRetorno");
            for (const xml::TXmlNode& m : l.Children("MensagemRetorno"))
                r.Erros.Adicionar(TNFSeRClass::Texto(m, "Codigo"), TNFSeRClass::Texto(m, "Mensagem"),
                                  TNFSeRClass::Texto(m, "Correcao"));
            // Set before the step's reading, so that the function can rely on it, and again
            // afterwards, because that function may add errors of its own, such as a missing
            // protocol.
            r.Sucesso = r.Erros.Empty();
            ler(raiz);
            r.Sucesso = r.Erros.Empty();
        });
    }
    // The note of the NFS-e's RPS number gets it (a new note when none has
    // that number); the RPS number, "" when the NFS-e does not name one.
    std::string GuardarNfse(const xml::TXmlNode& nfse) {
        const xml::TXmlNode id = nfse.Child("DeclaracaoPrestacaoServico").Child("Rps").Child("IdentificacaoRps");
        if (id.IsNull()) return {};
        const std::string numero = TNFSeRClass::Texto(id, "Numero");
        // The search uses the RPS number alone, without the series. The result of the search goes
        // straight to CarregarXmlNfse, and the file is saved only if a note comes back.
        TNotaFiscal* nota = CarregarXmlNfse(FAOwner->NotasFiscais().FindByRps(numero), nfse);
        if (nota) SalvarXmlNfse(*nota);
        return numero;
    }
    // Each NFS-e of the list into its note: one without the declaration or
    // its Rps ends the list; "X203" for an empty list. The last RPS number.
    std::string LerLista(const std::vector<xml::TXmlNode>& lista, TNFSeWebserviceResponse& r) {
        if (lista.empty()) {
            r.Erros.Adicionar(erros::NenhumaNFSe);
            return {};
        }
        std::string ultimo;
        for (const xml::TXmlNode& x : lista) {
            // The notes loaded before this point stay loaded, and no error is added for stopping.
            // With the second of three lacking its Rps, the first is kept and the third is not
            // read.
            if (x.Child("DeclaracaoPrestacaoServico").Child("Rps").IsNull()) break;
            const std::string n = GuardarNfse(x);
            // An NFS-e without an RPS identification returns an empty text, which must not erase
            // the last number found.
            if (!n.empty()) ultimo = n;
        }
        return ultimo;
    }
};

namespace membros {
void RegistrarAgili() { RegistrarClasseProvedor<TREZoNFSeProviderAgili>("TREZoNFSeProviderAgili"); }
}  // namespace membros

}  // namespace quarv::nfse
