/*
 * Builds the RPS element tree of one TNFSe from the top down: GerarXml makes the root and hands
 * over to EscreverInfRps, which calls one Escrever method for each group and appends the results
 * in document order. An Escrever method reads the shared TNFSe and returns an element it gives up
 * ownership of, or null when its group has nothing to write. The Ocorrencia settings, filled in by
 * Configuracao before writing, decide which optional fields appear. Broken field rules gather in
 * FAlertas while the tree goes on growing.
 */
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"

#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

// The base runs first, so its defaults are in place before the layout's own settings. A derived
// writer must call this method before making its changes, because each assignment here overwrites
// the setting. AliquotaNoSimples and NomeConstrucaoCivil are not reset here and keep whatever they
// held.
void TNFSeW_ABRASFv1::Configuracao() {
    TNFSeWClass::Configuracao();
    OcorrenciaNaturezaOperacao = 1;
    OcorrenciaRegimeEspecialTributacao = 0;
    OcorrenciaOptanteSimplesNacional = 1;
    OcorrenciaIncentivadorCultural = 1;
    OcorrenciaStatus = 1;
    OcorrenciaOutrasInformacoes = -1;
    OcorrenciaCodigoCnae = 0;
    OcorrenciaCodigoTributacaoMunicipio = 0;
    OcorrenciaInformacoesComplementares = -1;
    OcorrenciaValorDeducoes = 0;
    OcorrenciaValorTotalRecebido = -1;
    OcorrenciaValorPis = OcorrenciaValorCofins = OcorrenciaValorInss = OcorrenciaValorIr = OcorrenciaValorCsll = 0;
    OcorrenciaValorIss = 0;
    OcorrenciaValorIssRetido = 0;
    OcorrenciaOutrasRetencoes = 0;
    OcorrenciaBaseCalculo = 0;
    OcorrenciaAliquota = 0;
    OcorrenciaValorLiquidoNfse = 0;
    OcorrenciaValorIssRetido2 = -1;
    OcorrenciaDescontoIncondicionado = OcorrenciaDescontoCondicionado = 0;
    OcorrenciaInscricaoMunicipalTomador = 0;
    OcorrenciaInscricaoEstadualIdentificacao = -1;
    OcorrenciaComplemento = 0;
    OcorrenciaCodigoPaisTomador = 0;
    OcorrenciaTelefone = OcorrenciaEmail = 0;
}

// Sets DivAliq100 to true when the parameter is absent and to false when it is present. It has to
// run before EscreverValores, which passes the flag to NormatizarAliquota.
void TNFSeW_ABRASFv1::DividirAliquotaSalvoParametro() {
    DivAliq100 = !Provedor().ConfigGeral().Params.TemParametro("NaoDividir100");
}

// Can be called again on the same writer: the alerts and the tree of the previous run are dropped
// first. The result is true even when alerts were recorded, so a caller must look at
// ListaDeAlertas to learn whether a field broke a rule.
bool TNFSeW_ABRASFv1::GerarXml() {
    // Occurrence 0 would drop a zero rate; raising it to 1 keeps the element for a Simples
    // Nacional company. This must come before EscreverValores reads the setting.
    if (AliquotaNoSimples && FNFSe->OptanteSimplesNacional == snSim) OcorrenciaAliquota = 1;
    FAlertas.clear();
    LimparDocumento();
    TNo raiz = CriarElemento("Rps");
    // The RPS namespace is declared whatever GerarNSRps says.
    const std::string& ns = FProvedor->ConfigMsgDados().XmlRps.xmlns;
    if (!ns.empty()) raiz->DeclararNamespace(ns, PrefixoNameSpace);
    // The plain pointer is taken before the move because raiz is empty afterwards. The element
    // itself stays where it is, now owned by FDocumento, so rps remains valid for adding the
    // child.
    xml::TXmlElemento* rps = raiz.get();
    DefinirDocumento(std::move(raiz));
    // Consolidation comes before any group is written, so the tree is built from the consolidated
    // service data.
    if (FormatoDiscriminacao != fdNenhum) ConsolidarItensServico();
    rps->Adicionar(EscreverInfRps());
    return true;
}

// The order of the Adicionar calls is the order of the elements in the document, so a new field
// must be inserted at its place in the layout.
TNFSeW_ABRASFv1::TNo TNFSeW_ABRASFv1::EscreverInfRps() {
    TNFSe& n = *FNFSe;
    IREZoNFSeXProvider& p = *FProvedor;
    TNo e = CriarElemento("InfRps");
    // Fills InfID.ID in the TNFSe itself, so it must precede the attribute below. With an empty
    // Identificador the ID is still set but not written.
    DefinirIDRps();
    const std::string& identificador = p.ConfigGeral().Identificador;
    if (!identificador.empty()) e->SetAtributo(identificador, n.InfID.ID);
    e->Adicionar(EscreverIdentificacaoRps());
    // The length 19 is that of fkDatHor text: yyyy-mm-ddThh:nn:ss has 10 characters of date, the T
    // and 8 of time.
    e->Adicionar(AdicionarCampo(FormatoEmissao, "#4", "DataEmissao", 19, 19, 1, n.DataEmissao, "Data e Hora de Emissão"));
    e->Adicionar(AdicionarCampo(fkStr, "#5", "NaturezaOperacao", 1, 3, OcorrenciaNaturezaOperacao,
                                NaturezaOperacaoToStr(n.NaturezaOperacao), "Indicador de Natureza de Operação"));
    // With retNenhum the element is left out whatever its occurrence says, even 1.
    if (n.RegimeEspecialTributacao != retNenhum)
        e->Adicionar(AdicionarCampo(fkStr, "#6", "RegimeEspecialTributacao", 1, 1, OcorrenciaRegimeEspecialTributacao,
                                    p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
                                    "Regime Especial de Tributação do ISSQN"));
    e->Adicionar(AdicionarCampo(fkStr, "#7", "OptanteSimplesNacional", 1, 1, OcorrenciaOptanteSimplesNacional,
                                p.SimNaoToStr(n.OptanteSimplesNacional), "Indicador do Optante pelo Simples Nacional"));
    e->Adicionar(AdicionarCampo(fkStr, "#8", "IncentivadorCultural", 1, 1, OcorrenciaIncentivadorCultural,
                                p.SimNaoToStr(n.IncentivadorCultural), "Indicador de Incentivador Cultural"));
    e->Adicionar(AdicionarCampo(fkStr, "#9", "Status", 1, 1, OcorrenciaStatus, p.StatusRPSToStr(n.StatusRps),
                                "Indicador de Status"));
    e->Adicionar(AdicionarCampo(fkStr, "#11", "OutrasInformacoes", 1, 255, OcorrenciaOutrasInformacoes,
                                ConverterQuebras(n.OutrasInformacoes), "Outras Informações"));
    e->Adicionar(EscreverRpsSubstituido());
    e->Adicionar(EscreverServico());
    e->Adicionar(EscreverPrestador());
    e->Adicionar(EscreverTomador());
    e->Adicionar(EscreverIntermediarioServico());
    e->Adicionar(EscreverConstrucaoCivil());
    e->Adicionar(EscreverCondicaoPagamento());
    return e;
}


// All three fields are required. Numero keeps its digits alone, so "A-123" is written as "123",
// and a number without digits gives an empty element and an alert.
TNFSeW_ABRASFv1::TNo TNFSeW_ABRASFv1::EscreverIdentificacaoRps() {
    const TIdentificacaoRps& r = FNFSe->IdentificacaoRps;
    TNo e = CriarElemento("IdentificacaoRps");
    e->Adicionar(AdicionarCampo(fkStr, "#1", "Numero", 1, 15, 1, rtl::SomenteNumeros(r.Numero), "Numero do RPS"));
    e->Adicionar(AdicionarCampo(fkStr, "#2", "Serie", 1, 5, 1, r.Serie, "Serie do RPS"));
    e->Adicionar(AdicionarCampo(fkStr, "#3", "Tipo", 1, 1, 1, FProvedor->TipoRpsToStr(r.Tipo), "Tipo do RPS"));
    return e;
}

// The replaced RPS is optional and its number decides: without one the group is left out, even if
// a series is filled in. Once the group exists its three fields are required.
TNFSeW_ABRASFv1::TNo TNFSeW_ABRASFv1::EscreverRpsSubstituido() {
    const TIdentificacaoRps& r = FNFSe->RpsSubstituido;
    if (r.Numero.empty()) return nullptr;
    TNo e = CriarElemento("RpsSubstituido");
    e->Adicionar(
        AdicionarCampo(fkStr, "#1", "Numero", 1, 15, 1, rtl::SomenteNumeros(r.Numero), "Numero do RPS Substituido"));
    e->Adicionar(AdicionarCampo(fkStr, "#2", "Serie", 1, 5, 1, r.Serie, "Serie do RPS Substituido"));
    e->Adicionar(
        AdicionarCampo(fkStr, "#3", "Tipo", 1, 1, 1, FProvedor->TipoRpsToStr(r.Tipo), "Tipo do RPS Substituido"));
    return e;
}

TNFSeW_ABRASFv1::TNo TNFSeW_ABRASFv1::EscreverServico() {
    const TDadosServico& s = FNFSe->Servico;
    TNo e = CriarElemento("Servico");
    e->Adicionar(EscreverValores());
    e->Adicionar(AdicionarCampo(fkStr, "#29", "ItemListaServico", 1, 5, OcorrenciaItemListaServico,
                                FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
                                "Código do Item da Lista Prestação de Serviços"));
    // Punctuation is removed before the length check, so "6201-5/01" becomes "6201501" and fits
    // the 7 places.
    e->Adicionar(AdicionarCampo(fkStr, "#30", "CodigoCnae", 1, 7, OcorrenciaCodigoCnae,
                                rtl::SomenteNumeros(s.CodigoCnae), "Classificação Nacional de Atividades Econômicas"));
    e->Adicionar(AdicionarCampo(fkStr, "#31", "CodigoTributacaoMunicipio", 1, 20, OcorrenciaCodigoTributacaoMunicipio,
                                s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio"));
    // The limit of 2000 applies to the text after its line breaks were converted, so a provider
    // separator longer than the original mark uses up more of it.
    e->Adicionar(AdicionarCampo(fkStr, "#32", "Discriminacao", 1, 2000, 1, ConverterQuebras(s.Discriminacao),
                                "Discriminação do Serviço"));
    e->Adicionar(AdicionarCampo(fkStr, "#", "InformacoesComplementares", 1, 255, OcorrenciaInformacoesComplementares,
                                ConverterQuebras(FNFSe->InformacoesComplementares), ""));
    e->Adicionar(EscreverMunicipioPrestacao());
    // The list is empty here; a derived writer that returns items gets them as the last children
    // of Servico. Each pointer is moved, since an element has a single owner.
    for (TNo& item : EscreverItensServico()) e->Adicionar(std::move(item));
    return e;
}

// Returns a bare field, not a group. It is separate so that a writer can replace the place of
// service without rewriting EscreverServico.
TNFSeW_ABRASFv1::TNo TNFSeW_ABRASFv1::EscreverMunicipioPrestacao() {
    return AdicionarCampo(fkStr, "#33", "CodigoMunicipio", 1, 7, 1, rtl::SomenteNumeros(FNFSe->Servico.CodigoMunicipio),
                          "Código IBGE do município");
}

TNFSeW_ABRASFv1::TNo TNFSeW_ABRASFv1::EscreverValores() {
    const TValores& v = FNFSe->Servico.Valores;
    TNo e = CriarElemento("Valores");
    // Amounts go through the Currency overload with two places: 12.5 is written "12.50" and 0.125
    // becomes "0.13". A zero amount disappears under occurrence 0 and is written "0.00" under 1.
    auto valor = [&](const char* id, const char* nome, int ocorrencia, rtl::Currency x, const char* descricao) {
        e->Adicionar(AdicionarCampo(fkDe2, id, nome, 1, 15, ocorrencia, x, descricao));
    };
    valor("#13", "ValorServicos", 1, v.ValorServicos, "Valor do Serviço");
    valor("#14", "ValorDeducoes", OcorrenciaValorDeducoes, v.ValorDeducoes, "Valor das deduções para ISSQN");
    valor("#14", "ValorTotalRecebido", OcorrenciaValorTotalRecebido, v.ValorTotalRecebido, "Valor Total Recebido");
    valor("#15", "ValorPis", OcorrenciaValorPis, v.ValorPis, "Valor do PIS");
    valor("#16", "ValorCofins", OcorrenciaValorCofins, v.ValorCofins, "Valor do COFINS");
    valor("#17", "ValorInss", OcorrenciaValorInss, v.ValorInss, "Valor do INSS");
    valor("#18", "ValorIr", OcorrenciaValorIr, v.ValorIr, "Valor do IR");
    valor("#19", "ValorCsll", OcorrenciaValorCsll, v.ValorCsll, "Valor do CSLL");
    e->Adicionar(AdicionarCampo(fkStr, "#20", "IssRetido", 1, 1, 1, FProvedor->IssRetidoToStr(v.IssRetido),
                                "Indicador de ISS Retido"));
    valor("#21", "ValorIss", OcorrenciaValorIss, v.ValorIss, "Valor do Imposto sobre Serviço");
    // ValorIssRetido has two possible positions, each with its own setting. A writer that turns on
    // the later one sets this one to -1, otherwise a non-zero amount appears twice.
    valor("#22", "ValorIssRetido", OcorrenciaValorIssRetido, v.ValorIssRetido, "");
    valor("#23", "OutrasRetencoes", OcorrenciaOutrasRetencoes, v.OutrasRetencoes, "Valor de Outras Retenções");
    valor("#24", "BaseCalculo", OcorrenciaBaseCalculo, v.BaseCalculo, "Valor da Base de Cálculo do ISSQN");
    // The rate is a double, not Currency, and both its format and its division are settings of the
    // writer. A zero rate is left out under occurrence 0.
    e->Adicionar(AdicionarCampo(FormatoAliquota, "#25", "Aliquota", 1, 5, OcorrenciaAliquota,
                                NormatizarAliquota(v.Aliquota, DivAliq100), "Alíquota"));
    valor("#26", "ValorLiquidoNfse", OcorrenciaValorLiquidoNfse, v.ValorLiquidoNfse, "Valor Liquido da NFS-e");
    valor("#22", "ValorIssRetido", OcorrenciaValorIssRetido2, v.ValorIssRetido, "");
    valor("#27", "DescontoIncondicionado", OcorrenciaDescontoIncondicionado, v.DescontoIncondicionado,
          "Valor Desconto Incondicionado");
    valor("#28", "DescontoCondicionado", OcorrenciaDescontoCondicionado, v.DescontoCondicionado,
          "Valor Desconto Condicionado");
    return e;
}

// The group is always made, and GerarCNPJ requires 14 digits. The municipal registration has a
// fixed occurrence of 0, so changing that takes an override.
TNFSeW_ABRASFv1::TNo TNFSeW_ABRASFv1::EscreverPrestador() {
    const TIdentificacao& id = FNFSe->Prestador.IdentificacaoPrestador;
    TNo e = CriarElemento("Prestador");
    e->Adicionar(GerarCNPJ(id.CpfCnpj));
    e->Adicionar(AdicionarCampo(fkStr, "#35", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal,
                                "Inscrição Municipal"));
    return e;
}

// Five fields decide whether there is a taker: document, name, street, telephone and e-mail. Other
// data alone, such as a municipal registration or a postal code, does not produce the group.
TNFSeW_ABRASFv1::TNo TNFSeW_ABRASFv1::EscreverTomador() {
    const TDadosTomador& t = FNFSe->Tomador;
    const TIdentificacao& id = t.IdentificacaoTomador;
    if (id.CpfCnpj.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() &&
        t.Contato.Email.empty())
        return nullptr;
    TNo e = CriarElemento("Tomador");
    if (!id.CpfCnpj.empty() || !id.InscricaoMunicipal.empty()) e->Adicionar(EscreverIdentificacaoTomador());
    e->Adicionar(AdicionarCampo(fkStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão social ou Nome"));
    e->Adicionar(EscreverEnderecoTomador());
    e->Adicionar(EscreverContatoTomador());
    return e;
}

TNFSeW_ABRASFv1::TNo TNFSeW_ABRASFv1::EscreverIdentificacaoTomador() {
    const TIdentificacao& id = FNFSe->Tomador.IdentificacaoTomador;
    TNo e = CriarElemento("IdentificacaoTomador");
    // A taker identified by the municipal registration alone gets no document element.
    if (!id.CpfCnpj.empty()) e->Adicionar(GerarCPFCNPJ(id.CpfCnpj));
    e->Adicionar(AdicionarCampo(fkStr, "#37", "InscricaoMunicipal", 1, 15, OcorrenciaInscricaoMunicipalTomador,
                                id.InscricaoMunicipal, "Inscrição Municipal"));
    e->Adicionar(AdicionarCampo(fkStr, "#38", "InscricaoEstadual", 1, 20, OcorrenciaInscricaoEstadualIdentificacao,
                                id.InscricaoEstadual, "Inscrição Estadual"));
    return e;
}

// The country code, like the complement, does not count as an address by itself.
TNFSeW_ABRASFv1::TNo TNFSeW_ABRASFv1::EscreverEnderecoTomador() {
    const TEndereco& a = FNFSe->Tomador.Endereco;
    // A complement alone is no address.
    if (a.Endereco.empty() && a.Numero.empty() && a.Bairro.empty() && a.CodigoMunicipio.empty() && a.UF.empty() &&
        a.CEP.empty())
        return nullptr;
    TNo e = CriarElemento("Endereco");
    e->Adicionar(AdicionarCampo(fkStr, "#39", "Endereco", 1, 125, 0, a.Endereco, "Logradouro"));
    e->Adicionar(AdicionarCampo(fkStr, "#40", "Numero", 1, 10, 0, a.Numero, "Número do Logradouro"));
    e->Adicionar(AdicionarCampo(fkStr, "#41", "Complemento", 1, 60, OcorrenciaComplemento, a.Complemento, "Complemento"));
    e->Adicionar(AdicionarCampo(fkStr, "#42", "Bairro", 1, 60, 0, a.Bairro, "Bairro"));
    for (TNo& no : EscreverMunicipioTomador()) e->Adicionar(std::move(no));
    // "01310-100" becomes "01310100", exactly the 8 characters demanded; any other non-empty
    // length breaks the rule.
    e->Adicionar(AdicionarCampo(fkStr, "#45", "Cep", 8, 8, 0, rtl::SomenteNumeros(a.CEP), "CEP"));
    return e;
}

// Returns three entries in fixed order, with null for a field not written, so an override can rely
// on the positions.
TNFSeW_ABRASFv1::TNos TNFSeW_ABRASFv1::EscreverMunicipioTomador() {
    const TEndereco& a = FNFSe->Tomador.Endereco;
    const std::string municipio = rtl::SomenteNumeros(a.CodigoMunicipio);
    TNos r;
    r.push_back(AdicionarCampo(fkStr, "#43", "CodigoMunicipio", 7, 7, 0, municipio, "Código IBGE do município"));
    r.push_back(AdicionarCampo(fkStr, "#44", "Uf", 2, 2, 0, a.UF, "Sigla da UF"));
    // The country is considered for municipality 9999999 or when its occurrence is 1. Under
    // occurrence 0, municipality 3550308 gives null, while 9999999 with country 76 gives "0076",
    // padded to 4 digits; a country of 0 is still left out.
    if (municipio == "9999999" || OcorrenciaCodigoPaisTomador == 1)
        r.push_back(AdicionarCampo(fkInt, "#45", "CodigoPais", 4, 4, OcorrenciaCodigoPaisTomador, a.CodigoPais,
                                   "Código do País"));
    else
        r.push_back(nullptr);
    return r;
}

TNFSeW_ABRASFv1::TNo TNFSeW_ABRASFv1::EscreverContatoTomador() {
    const TContato& c = FNFSe->Tomador.Contato;
    if (c.Telefone.empty() && c.Email.empty()) return nullptr;
    TNo e = CriarElemento("Contato");
    // "(11) 98765-4321" is reduced to "11987654321", which just fills the 11 places.
    e->Adicionar(AdicionarCampo(fkStr, "#46", "Telefone", 1, 11, OcorrenciaTelefone, rtl::SomenteNumeros(c.Telefone),
                                "Telefone"));
    e->Adicionar(AdicionarCampo(fkStr, "#47", "Email", 1, 80, OcorrenciaEmail, c.Email, "Endereço de E-mail"));
    return e;
}

// A name or a document is enough to make the group; a municipal registration alone is not.
TNFSeW_ABRASFv1::TNo TNFSeW_ABRASFv1::EscreverIntermediarioServico() {
    const TDadosIntermediario& i = FNFSe->Intermediario;
    if (i.RazaoSocial.empty() && i.Identificacao.CpfCnpj.empty()) return nullptr;
    TNo e = CriarElemento("IntermediarioServico");
    // Required here, unlike the taker's name: an intermediary known by its document alone gets an
    // empty RazaoSocial and an alert.
    e->Adicionar(AdicionarCampo(fkStr, "#48", "RazaoSocial", 1, 115, 1, i.RazaoSocial, "Razão social ou Nome"));
    e->Adicionar(GerarCPFCNPJ(i.Identificacao.CpfCnpj));
    e->Adicionar(AdicionarCampo(fkStr, "#50", "InscricaoMunicipal", 1, 15, 0, i.Identificacao.InscricaoMunicipal,
                                "Inscrição Municipal"));
    return e;
}

// The work code decides: an Art without it is dropped. With the code present Art is required, so
// an empty one is written as an empty element with an alert.
TNFSeW_ABRASFv1::TNo TNFSeW_ABRASFv1::EscreverConstrucaoCivil() {
    const TDadosConstrucaoCivil& c = FNFSe->ConstrucaoCivil;
    if (c.CodigoObra.empty()) return nullptr;
    TNo e = CriarElemento(NomeConstrucaoCivil);
    e->Adicionar(AdicionarCampo(fkStr, "#51", "CodigoObra", 1, 15, 1, c.CodigoObra, "Código da Obra"));
    e->Adicionar(AdicionarCampo(fkStr, "#52", "Art", 1, 15, 1, c.Art, "Arte"));
    return e;
}

}  // namespace quarv::nfse
