/*
 * Builds the XML tree of one RPS in the ABRASF 2.x shape from the note in FNFSe, group by group.
 * GerarXml sets the version switches and the root, then EscreverInfDeclaracaoPrestacaoServico
 * calls the other Escrever methods in the order their elements stand in the output. Each returns
 * its subtree, or null where a group has no data, and the caller hangs the result on its own
 * element. The occurrence settings filled by Configuracao steer what is written, so Configuracao
 * has to run before GerarXml. The note is not purely input: a missing RPS issue date is filled in
 * on the way.
 */
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"

#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

// Runs the base class first and then assigns, so the values here win over the inherited ones. A
// descendant has to call this method before it makes its own changes, or they are overwritten. A
// second call does not restore a setting that is not assigned here.
void TNFSeW_ABRASFv2::Configuracao() {
    TNFSeWClass::Configuracao();
    // The ID as a child element is off; by default it goes out as an attribute of the declaration,
    // which GerarIdDeclaracao governs.
    OcorrenciaIdDeclaracao = -1;
    OcorrenciaCompetencia = 1;
    OcorrenciaRegimeEspecialTributacao = 0;
    OcorrenciaNaturezaOperacao = -1;
    OcorrenciaOptanteSimplesNacional = 1;
    OcorrenciaIncentivoFiscal = 1;
    OcorrenciaPercentualCargaTributaria = -1;
    OcorrenciaValorCargaTributaria = -1;
    OcorrenciaPercentualCargaTributariaMunicipal = -1;
    OcorrenciaValorCargaTributariaMunicipal = -1;
    OcorrenciaPercentualCargaTributariaEstadual = -1;
    OcorrenciaValorCargaTributariaEstadual = -1;
    OcorrenciaOutrasInformacoes = -1;
    OcorrenciaInformacoesComplementares = -1;
    OcorrenciaTipoNota = -1;
    OcorrenciaSiglaUF = -1;
    OcorrenciaIdCidade = -1;
    OcorrenciaEspecieDocumento = -1;
    OcorrenciaSerieTalonario = -1;
    OcorrenciaFormaPagamento = -1;
    OcorrenciaNumeroParcelas = -1;
    OcorrenciaProducao = -1;
    OcorrenciaDataPagamento = -1;

    OcorrenciaSerie = 1;
    OcorrenciaTipoRps = 1;

    OcorrenciaIssRetido = 1;
    // Not the last word: EscreverServico replaces this with -1 for a note whose ISS is not
    // retained.
    OcorrenciaResponsavelRetencao = 0;
    OcorrenciaCodigoCnae = 0;
    OcorrenciaCodigoTributacaoMunicipio = 0;
    OcorrenciaDiscriminacao = 1;
    OcorrenciaCodigoMunicipio = 1;
    // The second place of an element already switched on above. To move Discriminacao behind
    // CodigoNbs, a descendant sets OcorrenciaDiscriminacao to -1 and OcorrenciaDiscriminacao2 to
    // 1; with both at 1 the element would be asked for twice.
    OcorrenciaCodigoTributacaoMunicipio2 = -1;
    OcorrenciaCodigoNbs = -1;
    OcorrenciaDiscriminacao2 = -1;
    OcorrenciaCodigoMunicipio2 = -1;
    OcorrenciaCodigoPaisServico = 0;
    OcorrenciaExigibilidadeISS = 1;
    OcorrenciaMunicipioIncidencia = 0;
    OcorrenciaNumeroProcesso = 0;
    OcorrenciaInfAdicional = -1;

    OcorrenciaBaseCalculoCRS = -1;
    OcorrenciaIrrfIndenizacao = -1;
    OcorrenciaValorDeducoes = 0;
    // For the taxes from Pis to Cpp the rate and the retained flag start switched off. The amounts
    // stay on at 0, except ValorCpp, which is off as well.
    OcorrenciaAliquotaPis = -1;
    OcorrenciaRetidoPis = -1;
    OcorrenciaAliquotaCofins = -1;
    OcorrenciaRetidoCofins = -1;
    OcorrenciaAliquotaInss = -1;
    OcorrenciaRetidoInss = -1;
    OcorrenciaAliquotaIr = -1;
    OcorrenciaRetidoIr = -1;
    OcorrenciaAliquotaCsll = -1;
    OcorrenciaRetidoCsll = -1;
    OcorrenciaAliquotaCpp = -1;
    OcorrenciaRetidoCpp = -1;
    OcorrenciaValorCpp = -1;
    OcorrenciaOutrasRetencoes = 0;
    OcorrenciaValTotTributos = -1;
    OcorrenciaValorIss = 0;
    OcorrenciaValorTTS = -1;
    OcorrenciaQuantDiarias = -1;
    OcorrenciaAliquota = 0;
    OcorrenciaDescontoIncondicionado = 0;
    OcorrenciaDescontoCondicionado = 0;

    OcorrenciaRazaoSocialPrestador = -1;
    // The credentials reach the XML as readable text, so they stay off until a layout that asks
    // for them turns them on.
    OcorrenciaToken = -1;
    OcorrenciaSenha = -1;
    OcorrenciaFraseSecreta = -1;

    OcorrenciaInscricaoMunicipalTomador = 0;
    OcorrenciaInscricaoEstadualIdentificacao = -1;
    OcorrenciaInscricaoEstadualTomador = -1;
    OcorrenciaAtualizaTomador = -1;
    OcorrenciaTomadorExterior = -1;
    OcorrenciaEndereco = 0;
    OcorrenciaTipoLogradouro = -1;
    // Endereco and Logradouro carry the same street text under two element names. A layout that
    // wants the split form turns this one on and OcorrenciaEndereco off.
    OcorrenciaLogradouro = -1;
    OcorrenciaCepAntesMunicipio = -1;
    OcorrenciaUf = 0;
    // A value of 1 does more than force the element: EscreverEnderecoTomador then asks for the
    // country for domestic addresses too. With 0 the country is considered only for city 9999999.
    OcorrenciaCodigoPaisTomador = 0;
    OcorrenciaCep = 0;
    OcorrenciaDdd = -1;
    OcorrenciaTipoTelefone = -1;

    OcorrenciaInscricaoMunicipalIntermediario = 0;
    OcorrenciaRazaoSocialIntermediario = 0;

    // ValorPis, ValorCofins, ValorInss, ValorIr, ValorCsll, Complemento,
    // Telefone and Email keep the 0 of a new writer.
    GerarIdDeclaracao = true;
    GerarGrupoRps = true;
    GerarCamposServico = true;
    PermitirNifTomador = false;
    PermitirEnderecoExterior = false;
    // The field kind EscreverRps uses for DataEmissao; FormatoCompetencia does the same for
    // Competencia. DataPagamento follows neither, its kind is fixed where it is written.
    FormatoEmissao = fkDat;
    FormatoCompetencia = fkDat;
    TagTomador = "Tomador";
    TagIntermediario = "Intermediario";
}

// One writer can serve several notes in turn: the alerts are emptied, the version settings are
// assigned again and the old document is cleared before the new root is built. The result is true
// on every path, so it tells nothing about the contents of the fields. FNFSe and FProvedor have to
// be set beforehand.
bool TNFSeW_ABRASFv2::GerarXml() {
    FAlertas.clear();
    // These three settings follow Versao on each run, so a value given to them in Configuracao
    // does not survive. For a taker with UF "EX", a street and a Nif: ve203 writes NifTomador and
    // the ordinary Endereco, ve204 writes NifTomador and EnderecoExterior, and other versions
    // write the ordinary Endereco without NifTomador.
    switch (Versao) {
        case ve203:
            PermitirNifTomador = true;
            OcorrenciaCodigoMunicipioIntermediario = 1;
            break;
        case ve204:
            PermitirNifTomador = true;
            PermitirEnderecoExterior = true;
            OcorrenciaCodigoMunicipioIntermediario = 1;
            break;
        default:
            // Assigned rather than left alone: a writer that ran with ve204 before would otherwise
            // keep its true values and its 1.
            PermitirNifTomador = false;
            PermitirEnderecoExterior = false;
            OcorrenciaCodigoMunicipioIntermediario = -1;
            break;
    }
    LimparDocumento();
    TNo raiz = CriarElemento("Rps");
    // The namespace comes from the provider's message settings and is declared under
    // PrefixoNameSpace; with none configured the root stays without a declaration.
    if (GerarNSRps) {
        const std::string& ns = FProvedor->ConfigMsgDados().XmlRps.xmlns;
        if (!ns.empty()) raiz->DeclararNamespace(ns, PrefixoNameSpace);
    }
    // The plain pointer is taken before the move, because raiz gives its element away on the next
    // line. The document owns the element from then on, and rps stays usable for as long as the
    // document keeps it.
    xml::TXmlElemento* rps = raiz.get();
    DefinirDocumento(std::move(raiz));
    // Has to come before the body is built, since EscreverServico reads the service data as it
    // stands at that moment.
    if (FormatoDiscriminacao != fdNenhum) ConsolidarItensServico();
    rps->Adicionar(EscreverInfDeclaracaoPrestacaoServico());
    return true;
}

// Decided by the state code alone, by an exact comparison: "EX" counts, "ex" or an empty UF does
// not. Neither the country code nor the TomadorExterior flag of the note plays a part.
bool TNFSeW_ABRASFv2::TomadorNoExterior() const { return FNFSe->Tomador.Endereco.UF == "EX"; }

// Hook for a layout whose declaration element carries a namespace of its own. Leaving ns empty
// makes the caller skip the declaration.
void TNFSeW_ABRASFv2::ObterNamespaceDeclaracao(std::string& ns) { ns.clear(); }

// The order of the Adicionar calls is the order of the elements in the XML. A new element
// therefore has to be inserted at its place in the layout, not appended where it is convenient.
TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverInfDeclaracaoPrestacaoServico() {
    TNFSe& n = *FNFSe;
    std::string ns;
    ObterNamespaceDeclaracao(ns);
    TNo e = CriarElemento("InfDeclaracaoPrestacaoServico");
    if (!ns.empty()) e->DeclararNamespace(ns);
    // Runs before n.InfID.ID is read, both for the attribute and for the Id element below; moved
    // further down, it could no longer influence either.
    DefinirIDDeclaracao();
    const std::string& identificador = FProvedor->ConfigGeral().Identificador;
    // Identificador is the name of the attribute, not its value. A provider with an empty name
    // gets no attribute, whatever GerarIdDeclaracao says.
    if (!identificador.empty() && GerarIdDeclaracao) e->SetAtributo(identificador, n.InfID.ID);

    e->Adicionar(AdicionarCampo(fkStr, "#4", "Id", 1, 15, OcorrenciaIdDeclaracao, n.InfID.ID, ""));
    // Without an RPS number the whole inner Rps is missing, and with it the issue date, the status
    // and the replaced RPS, since all of these are written inside EscreverRps.
    if (!n.IdentificacaoRps.Numero.empty() && GerarGrupoRps) e->Adicionar(EscreverRps());
    e->Adicionar(EscreverExtraAposRps());
    e->Adicionar(AdicionarCampo(FormatoCompetencia, "#4", "Competencia", 19, 19, OcorrenciaCompetencia,
                                n.Competencia, "Data e Hora de Emissão"));
    e->Adicionar(EscreverServico());
    TNos extras;
    // The hook may return several siblings; they follow Servico in the order of the vector. Each
    // is moved out, so the vector holds nothing usable after the loop.
    EscreverExtrasAposServico(extras);
    for (TNo& x : extras) e->Adicionar(std::move(x));
    e->Adicionar(EscreverPrestador());
    e->Adicionar(EscreverTomador());
    e->Adicionar(EscreverIntermediario());
    e->Adicionar(EscreverConstrucaoCivil());
    IREZoNFSeXProvider& p = *FProvedor;
    // The provider turns the enum into text, so the same note can carry another code with another
    // provider. NaturezaOperacao below is different: its text does not come from the provider
    // object.
    e->Adicionar(AdicionarCampo(fkStr, "#6", "RegimeEspecialTributacao", 1, 2, OcorrenciaRegimeEspecialTributacao,
                                p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
                                "Regime Especial de Tributação do ISSQN"));
    e->Adicionar(AdicionarCampo(fkStr, "#7", "NaturezaOperacao", 1, 3, OcorrenciaNaturezaOperacao,
                                NaturezaOperacaoToStr(n.NaturezaOperacao), "Indicador de Natureza de Operação"));
    e->Adicionar(AdicionarCampo(fkStr, "#7", "OptanteSimplesNacional", 1, 1, OcorrenciaOptanteSimplesNacional,
                                p.SimNaoToStr(n.OptanteSimplesNacional),
                                "Indicador do Optante pelo Simples Nacional"));
    // The element IncentivoFiscal is fed from the note's IncentivadorCultural flag.
    e->Adicionar(AdicionarCampo(fkStr, "#8", "IncentivoFiscal", 1, 1, OcorrenciaIncentivoFiscal,
                                p.SimNaoToStr(n.IncentivadorCultural), "Indicador de Incentivador Cultural"));
    // The tax-burden figures are text: the general number conversion.
    const struct {
        const char* nome;
        int max;
        int ocorrencia;
        // Filled for each row when the table is built, even for a row that is switched off; the
        // loop tests the occurrence only afterwards.
        std::string valor;
    } cargas[] = {
        {"PercentualCargaTributaria", 5, OcorrenciaPercentualCargaTributaria, rtl::FloatToStr(n.PercentualCargaTributaria)},
        {"ValorCargaTributaria", 15, OcorrenciaValorCargaTributaria, rtl::CurrToStr(n.ValorCargaTributaria)},
        {"PercentualCargaTributariaMunicipal", 5, OcorrenciaPercentualCargaTributariaMunicipal,
         rtl::FloatToStr(n.PercentualCargaTributariaMunicipal)},
        {"ValorCargaTributariaMunicipal", 15, OcorrenciaValorCargaTributariaMunicipal,
         rtl::CurrToStr(n.ValorCargaTributariaMunicipal)},
        {"PercentualCargaTributariaEstadual", 5, OcorrenciaPercentualCargaTributariaEstadual,
         rtl::FloatToStr(n.PercentualCargaTributariaEstadual)},
        {"ValorCargaTributariaEstadual", 15, OcorrenciaValorCargaTributariaEstadual, rtl::CurrToStr(n.ValorCargaTributariaEstadual)},
    };
    for (const auto& c : cargas)
        if (c.ocorrencia >= 0)
            e->Adicionar(AdicionarCampo(fkStr, "#9", c.nome, 1, c.max, c.ocorrencia, c.valor, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#9", "OutrasInformacoes", 0, 255, OcorrenciaOutrasInformacoes,
                                ConverterQuebras(n.OutrasInformacoes), "Outras Informações"));
    e->Adicionar(AdicionarCampo(fkStr, "#9", "InformacoesComplementares", 0, 2000,
                                OcorrenciaInformacoesComplementares, ConverterQuebras(n.InformacoesComplementares),
                                ""));
    e->Adicionar(AdicionarCampo(fkInt, "#9", "TipoNota", 1, 3, OcorrenciaTipoNota, n.TipoNota, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#9", "SiglaUF", 2, 2, OcorrenciaSiglaUF, n.SiglaUF, ""));
    // The provider's city comes first and the service's city is the fallback. With "3550308" at
    // the provider and "3304557" at the service, IdCidade is 3550308; with the provider's empty it
    // is 3304557. Unlike the city in EscreverServico, the text is passed on unfiltered.
    const std::string& cidade =
        !n.Prestador.Endereco.CodigoMunicipio.empty() ? n.Prestador.Endereco.CodigoMunicipio : n.Servico.CodigoMunicipio;
    e->Adicionar(AdicionarCampo(fkStr, "#9", "IdCidade", 7, 7, OcorrenciaIdCidade, cidade, "Código IBGE do município"));
    e->Adicionar(AdicionarCampo(fkInt, "#9", "EspecieDocumento", 1, 3, OcorrenciaEspecieDocumento, n.EspecieDocumento,
                                ""));
    e->Adicionar(AdicionarCampo(fkInt, "#9", "SerieTalonario", 1, 3, OcorrenciaSerieTalonario, n.SerieTalonario, ""));
    e->Adicionar(AdicionarCampo(fkInt, "#9", "FormaPagamento", 1, 3, OcorrenciaFormaPagamento, n.FormaPagamento, ""));
    e->Adicionar(AdicionarCampo(fkInt, "#9", "NumeroParcelas", 1, 3, OcorrenciaNumeroParcelas, n.NumeroParcelas, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#9", "Producao", 1, 1, OcorrenciaProducao, p.SimNaoToStr(n.Producao),
                                "Identificação do Ambiente"));
    e->Adicionar(AdicionarCampo(fkDat, "#9", "DataPagamento", 10, 10, OcorrenciaDataPagamento, n.DataPagamento, ""));
    // Two hooks in a row: this one is tied to the place after DataPagamento, EscreverExtraFinal to
    // the very end of the declaration. New elements of this method belong before them.
    e->Adicionar(EscreverExtraAposDataPagamento());
    e->Adicionar(EscreverExtraFinal());
    return e;
}

// Called only for a note with an RPS number and with GerarGrupoRps on. The element has the same
// name as the document root but sits inside the declaration.
TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverRps() {
    TNFSe& n = *FNFSe;
    TNo e = CriarElemento("Rps");
    // As with the declaration, the ID routine comes before the ID is read. Both elements take the
    // attribute from the same field, n.InfID.ID, but each has its own switch: GerarIDRps here,
    // GerarIdDeclaracao there.
    DefinirIDRps();
    const std::string& identificador = FProvedor->ConfigGeral().Identificador;
    if (!identificador.empty() && GerarIDRps) e->SetAtributo(identificador, n.InfID.ID);
    e->Adicionar(EscreverIdentificacaoRps());
    // A date of 0 means not given, and the note's issue date stands in. The value is stored in the
    // note itself, so later readers see it too, and a change of DataEmissao after this run no
    // longer reaches DataEmissaoRps.
    if (n.DataEmissaoRps == 0) n.DataEmissaoRps = n.DataEmissao;
    e->Adicionar(AdicionarCampo(FormatoEmissao, "#4", "DataEmissao", 19, 19, 1, n.DataEmissaoRps,
                                "Data e Hora de Emissão"));
    e->Adicionar(EscreverStatus());
    e->Adicionar(EscreverRpsSubstituido());
    return e;
}

TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverIdentificacaoRps() {
    const TIdentificacaoRps& r = FNFSe->IdentificacaoRps;
    TNo e = CriarElemento("IdentificacaoRps");
    // Reduced to digits but kept as text, so leading zeros stay: "A-0012" becomes "0012".
    e->Adicionar(AdicionarCampo(fkStr, "#1", "Numero", 1, 15, 1, rtl::SomenteNumeros(r.Numero), "Numero do RPS"));
    e->Adicionar(AdicionarCampo(fkStr, "#2", "Serie", 1, 5, OcorrenciaSerie, r.Serie, "Serie do RPS"));
    e->Adicionar(EscreverTipoRps());
    return e;
}

// Kept apart from EscreverIdentificacaoRps so that a descendant can replace the type alone. The
// replaced RPS does not pass through here, so such an override leaves its Tipo unchanged.
TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverTipoRps() {
    return AdicionarCampo(fkStr, "#3", "Tipo", 1, 1, OcorrenciaTipoRps,
                          FProvedor->TipoRpsToStr(FNFSe->IdentificacaoRps.Tipo), "Tipo do RPS");
}

// The number decides whether there is a replaced RPS; a series or type without a number is
// ignored.
TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverRpsSubstituido() {
    const TIdentificacaoRps& r = FNFSe->RpsSubstituido;
    if (r.Numero.empty()) return nullptr;
    TNo e = CriarElemento("RpsSubstituido");
    e->Adicionar(
        AdicionarCampo(fkStr, "#1", "Numero", 1, 15, 1, rtl::SomenteNumeros(r.Numero), "Numero do RPS Substituido"));
    // The occurrences in this group are fixed at 1. OcorrenciaSerie and OcorrenciaTipoRps act on
    // the RPS being issued, not on the one it replaces.
    e->Adicionar(AdicionarCampo(fkStr, "#2", "Serie", 1, 5, 1, r.Serie, "Serie do RPS Substituido"));
    e->Adicionar(
        AdicionarCampo(fkStr, "#3", "Tipo", 1, 1, 1, FProvedor->TipoRpsToStr(r.Tipo), "Tipo do RPS Substituido"));
    return e;
}

// No occurrence setting governs the status; a layout without it has to override this method and
// return null.
TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverStatus() {
    return AdicionarCampo(fkStr, "#9", "Status", 1, 1, 1, FProvedor->StatusRPSToStr(FNFSe->StatusRps),
                          "Indicador de Status");
}

// Values come first, then the fields that describe the service. The elements that can stand in two
// places share one prepared text, so both places show the same value.
TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverServico() {
    const TDadosServico& s = FNFSe->Servico;
    IREZoNFSeXProvider& p = *FProvedor;
    TNo e = CriarElemento("Servico");
    e->Adicionar(EscreverValores());
    // With the switch off, Servico holds nothing but Valores; the closing hook
    // EscreverExtraFinalServico is passed over as well.
    if (!GerarCamposServico) return e;
    e->Adicionar(AdicionarCampo(fkStr, "#20", "IssRetido", 1, 1, OcorrenciaIssRetido,
                                p.IssRetidoToStr(s.Valores.IssRetido), "Indicador de ISS Retido"));
    // The one who retains the ISS, only where it is retained.
    e->Adicionar(AdicionarCampo(fkStr, "#21", "ResponsavelRetencao", 1, 1,
                                s.Valores.IssRetido == stNormal ? -1 : OcorrenciaResponsavelRetencao,
                                p.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
                                "Indicador de Responsável pela Retenção"));
    // The item code is brought into the form chosen by FormatoItemListaServico first, and the
    // limit of 8 applies to that form.
    e->Adicionar(AdicionarCampo(fkStr, "#29", "ItemListaServico", 1, 8, OcorrenciaItemListaServico,
                                FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
                                "Código do Item da Lista Prestação de Serviços"));
    // Punctuation is removed before the length counts: "6201-5/00" becomes "6201500", 7 characters
    // of the 9 allowed.
    e->Adicionar(AdicionarCampo(fkStr, "#30", "CodigoCnae", 1, 9, OcorrenciaCodigoCnae,
                                rtl::SomenteNumeros(s.CodigoCnae), "Classificação Nacional de Atividades Econômicas"));
    // Prepared once for both places. The tax code is passed on as it is, the description has its
    // line breaks converted and the city code is cut down to digits.
    const std::string tributacao = s.CodigoTributacaoMunicipio;
    const std::string discriminacao = ConverterQuebras(s.Discriminacao);
    const std::string municipio = rtl::SomenteNumeros(s.CodigoMunicipio);
    e->Adicionar(AdicionarCampo(fkStr, "#31", "CodigoTributacaoMunicipio", 1, 20, OcorrenciaCodigoTributacaoMunicipio,
                                tributacao, "Codigo de tributação pelo ISSQN do municipio"));
    e->Adicionar(AdicionarCampo(fkStr, "#32", "Discriminacao", 1, 2000, OcorrenciaDiscriminacao, discriminacao,
                                "Discriminação do Serviço"));
    e->Adicionar(AdicionarCampo(fkStr, "#33", "CodigoMunicipio", 1, 7, OcorrenciaCodigoMunicipio, municipio,
                                "Código IBGE do município"));
    // Second place of the tax code, followed by CodigoNbs, the description and the city. By
    // default these are off and the earlier run is on, which gives the order tax code,
    // description, city.
    e->Adicionar(AdicionarCampo(fkStr, "#31", "CodigoTributacaoMunicipio", 1, 20,
                                OcorrenciaCodigoTributacaoMunicipio2, tributacao,
                                "Codigo de tributação pelo ISSQN do municipio"));
    e->Adicionar(AdicionarCampo(fkStr, "#32", "CodigoNbs", 1, 9, OcorrenciaCodigoNbs, rtl::SomenteNumeros(s.CodigoNBS),
                                ""));
    e->Adicionar(AdicionarCampo(fkStr, "#33", "Discriminacao", 1, 2000, OcorrenciaDiscriminacao2, discriminacao,
                                "Discriminação do Serviço"));
    e->Adicionar(AdicionarCampo(fkStr, "#34", "CodigoMunicipio", 1, 7, OcorrenciaCodigoMunicipio2, municipio,
                                "Código IBGE do município"));
    e->Adicionar(EscreverCodigoPaisServico());
    // Arguments are evaluated before AdicionarCampo can look at the occurrence, so without this
    // test the text would be converted to a number even for a layout that does not use the
    // element.
    if (OcorrenciaExigibilidadeISS >= 0)
        e->Adicionar(AdicionarCampo(fkInt, "#36", "ExigibilidadeISS", TamMinExigibilidadeISS, TamMaxExigibilidadeISS,
                                    OcorrenciaExigibilidadeISS, rtl::StrToInt(p.ExigibilidadeISSToStr(s.ExigibilidadeISS)),
                                    "Indicador da Exigibilidade do ISS"));
    e->Adicionar(AdicionarCampo(fkInt, "#37", "MunicipioIncidencia", 7, 7, OcorrenciaMunicipioIncidencia,
                                s.MunicipioIncidencia, "Municipio de Incidencia"));
    e->Adicionar(AdicionarCampo(fkStr, "#38", "NumeroProcesso", 1, 30, OcorrenciaNumeroProcesso, s.NumeroProcesso,
                                "Número do Processo"));
    e->Adicionar(AdicionarCampo(fkStr, "#39", "InfAdicional", 1, 255, OcorrenciaInfAdicional, s.InfAdicional,
                                "Informação Adicional"));
    e->Adicionar(EscreverExtraFinalServico());
    return e;
}

TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverCodigoPaisServico() {
    return AdicionarCampo(fkInt, "#35", "CodigoPais", 4, 4, OcorrenciaCodigoPaisServico, FNFSe->Servico.CodigoPais,
                          "Código do País");
}

// The lines below are in element order: for each tax the rate, the retained flag and the amount.
// Moving a line moves the element.
TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverValores() {
    const TValores& v = FNFSe->Servico.Valores;
    IREZoNFSeXProvider& p = *FProvedor;
    TNo e = CriarElemento("Valores");
    // The three helpers append to e through captured references, so they are usable only inside
    // this method. The "#15" id serves both rates and flags here, so an id does not single out one
    // element.
    auto valor = [&](const char* id, const char* nome, int ocorrencia, rtl::Currency x, const char* descricao) {
        e->Adicionar(AdicionarCampo(fkDe2, id, nome, 1, 15, ocorrencia, x, descricao));
    };
    // These rates go out as the note holds them, in FormatoAliquota. The rescaling by
    // NormatizarAliquota is applied only to the ISS rate near the end.
    auto aliquota = [&](const char* nome, int ocorrencia, double x) {
        e->Adicionar(AdicionarCampo(FormatoAliquota, "#15", nome, 1, 15, ocorrencia, x, "Alíquota"));
    };
    auto retido = [&](const char* nome, int ocorrencia, TnfseSimNao x) {
        e->Adicionar(AdicionarCampo(fkStr, "#15", nome, 1, 1, ocorrencia, p.SimNaoToStr(x), ""));
    };
    valor("#13", "BaseCalculoCRS", OcorrenciaBaseCalculoCRS, v.BaseCalculo, "");
    valor("#13", "IrrfIndenizacao", OcorrenciaIrrfIndenizacao, v.IrrfIndenizacao, "");
    // The service amount has its occurrence fixed at 1; the other amounts in this group have a
    // setting.
    valor("#13", "ValorServicos", 1, v.ValorServicos, "Valor do Serviço");
    valor("#14", "ValorDeducoes", OcorrenciaValorDeducoes, v.ValorDeducoes, "Valor das deduções para ISSQN");
    aliquota("AliquotaPis", OcorrenciaAliquotaPis, v.AliquotaPis);
    retido("RetidoPis", OcorrenciaRetidoPis, v.RetidoPis);
    valor("#15", "ValorPis", OcorrenciaValorPis, v.ValorPis, "Valor do PIS");
    aliquota("AliquotaCofins", OcorrenciaAliquotaCofins, v.AliquotaCofins);
    retido("RetidoCofins", OcorrenciaRetidoCofins, v.RetidoCofins);
    valor("#16", "ValorCofins", OcorrenciaValorCofins, v.ValorCofins, "Valor do COFINS");
    aliquota("AliquotaInss", OcorrenciaAliquotaInss, v.AliquotaInss);
    retido("RetidoInss", OcorrenciaRetidoInss, v.RetidoInss);
    valor("#17", "ValorInss", OcorrenciaValorInss, v.ValorInss, "Valor do INSS");
    aliquota("AliquotaIr", OcorrenciaAliquotaIr, v.AliquotaIr);
    retido("RetidoIr", OcorrenciaRetidoIr, v.RetidoIr);
    valor("#18", "ValorIr", OcorrenciaValorIr, v.ValorIr, "Valor do IR");
    aliquota("AliquotaCsll", OcorrenciaAliquotaCsll, v.AliquotaCsll);
    retido("RetidoCsll", OcorrenciaRetidoCsll, v.RetidoCsll);
    valor("#19", "ValorCsll", OcorrenciaValorCsll, v.ValorCsll, "Valor do CSLL");
    aliquota("AliquotaCpp", OcorrenciaAliquotaCpp, v.AliquotaCpp);
    retido("RetidoCpp", OcorrenciaRetidoCpp, v.RetidoCpp);
    valor("#19", "ValorCpp", OcorrenciaValorCpp, v.ValorCpp, "");
    valor("#23", "OutrasRetencoes", OcorrenciaOutrasRetencoes, v.OutrasRetencoes, "Valor de Outras Retenções");
    valor("#23", "ValTotTributos", OcorrenciaValTotTributos, v.ValorTotalTributos, "");
    // The ISS amount stands after the retentions, away from its rate, which follows below as
    // Aliquota.
    valor("#21", "ValorIss", OcorrenciaValorIss, v.ValorIss, "Valor do Imposto sobre Serviço");
    valor("#21", "ValorTTS", OcorrenciaValorTTS, v.ValorTaxaTurismo, "Valor Taxa Turismo");
    e->Adicionar(AdicionarCampo(fkDe2, "#21", "QuantDiarias", 1, 15, OcorrenciaQuantDiarias, v.QuantDiarias,
                                "Quantidade Diaria"));
    // DivAliq100 tells NormatizarAliquota which scale the layout wants, and the result, not the
    // note's own figure, has to fit the limit of 5.
    e->Adicionar(AdicionarCampo(FormatoAliquota, "#25", "Aliquota", 1, 5, OcorrenciaAliquota,
                                NormatizarAliquota(v.Aliquota, DivAliq100), "Alíquota"));
    valor("#27", "DescontoIncondicionado", OcorrenciaDescontoIncondicionado, v.DescontoIncondicionado,
          "Valor Desconto Incondicionado");
    valor("#28", "DescontoCondicionado", OcorrenciaDescontoCondicionado, v.DescontoCondicionado,
          "Valor Desconto Condicionado");
    return e;
}

// Written for every note, with no test for missing data, unlike the taker and the intermediary.
TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverPrestador() {
    const TDadosPrestador& pr = FNFSe->Prestador;
    TNo e = CriarElemento("Prestador");
    e->Adicionar(GerarCPFCNPJ(pr.IdentificacaoPrestador.CpfCnpj));
    e->Adicionar(AdicionarCampo(fkStr, "#48", "RazaoSocial", 1, 115, OcorrenciaRazaoSocialPrestador, pr.RazaoSocial,
                                "Razão social ou Nome"));
    e->Adicionar(AdicionarCampo(fkStr, "#35", "InscricaoMunicipal", 1, 15, 0,
                                pr.IdentificacaoPrestador.InscricaoMunicipal, "Inscrição Municipal"));
    // (the credentials as typed: a phrase whose accents were taken off is
    // another phrase)
    e->Adicionar(AdicionarCampo(fkStrOrig, "#35", "Token", 1, 255, OcorrenciaToken, ChaveAutoriz, "Chave de segurança"));
    // Token, Senha and FraseSecreta are read from the writer rather than from the note, so whoever
    // switches them on must have set those members before GerarXml.
    e->Adicionar(AdicionarCampo(fkStrOrig, "#36", "Senha", 1, 255, OcorrenciaSenha, Senha, "Senha"));
    e->Adicionar(AdicionarCampo(fkStrOrig, "#37", "FraseSecreta", 1, 255, OcorrenciaFraseSecreta, FraseSecreta,
                                "Frase Secreta"));
    return e;
}

// Puts the taker together from identification, name, address and contact, each with its own rule
// for being left out. The element name comes from TagTomador, so a layout can rename the group
// without an override.
TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverTomador() {
    const TDadosTomador& t = FNFSe->Tomador;
    const TIdentificacao& id = t.IdentificacaoTomador;
    IREZoNFSeXProvider& p = *FProvedor;
    // Any one of the five fields brings the group up. A city registration, a Nif or a city code
    // alone does not: with just those filled the note goes out without a taker.
    if (id.CpfCnpj.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() &&
        t.Contato.Email.empty())
        return nullptr;
    TNo e = CriarElemento(TagTomador);
    // Asked for only with a document or a city registration; a state registration alone does not
    // open the identification.
    if (!id.CpfCnpj.empty() || !id.InscricaoMunicipal.empty()) e->Adicionar(EscreverIdentificacaoTomador());
    const bool exterior = TomadorNoExterior();
    // Three conditions together: a version that knows the element, UF "EX" and a number present. A
    // domestic taker's Nif is therefore never written here.
    if (PermitirNifTomador && exterior && !id.Nif.empty())
        e->Adicionar(AdicionarCampo(fkStr, "#38", "NifTomador", 1, 40, 1, id.Nif, ""));
    e->Adicionar(AdicionarCampo(fkStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão social ou Nome"));
    // Exactly one of the two address forms is tried. If the foreign one returns null for lack of a
    // street, the domestic one does not step in.
    e->Adicionar(PermitirEnderecoExterior && exterior ? EscreverEnderecoExterior() : EscreverEnderecoTomador());
    e->Adicionar(EscreverContatoTomador());
    // A second possible place for the state registration; the other is inside
    // IdentificacaoTomador. Both read the same field and are off by default.
    e->Adicionar(AdicionarCampo(fkStr, "#38", "InscricaoEstadual", 1, 20, OcorrenciaInscricaoEstadualTomador,
                                id.InscricaoEstadual, "Inscrição Estadual"));
    e->Adicionar(AdicionarCampo(fkStr, "#", "AtualizaTomador", 1, 1, OcorrenciaAtualizaTomador,
                                p.SimNaoToStr(t.AtualizaTomador), "****"));
    e->Adicionar(AdicionarCampo(fkStr, "#", "TomadorExterior", 1, 1, OcorrenciaTomadorExterior,
                                p.SimNaoToStr(t.TomadorExterior), "****"));
    return e;
}

TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverIdentificacaoTomador() {
    const TIdentificacao& id = FNFSe->Tomador.IdentificacaoTomador;
    TNo e = CriarElemento("IdentificacaoTomador");
    // Tested again because the caller also comes here with only a city registration, and then
    // there is no document to write.
    if (!id.CpfCnpj.empty()) e->Adicionar(GerarCPFCNPJ(id.CpfCnpj));
    e->Adicionar(AdicionarCampo(fkStr, "#37", "InscricaoMunicipal", 1, 15, OcorrenciaInscricaoMunicipalTomador,
                                id.InscricaoMunicipal, "Inscrição Municipal"));
    e->Adicionar(AdicionarCampo(fkStr, "#38", "InscricaoEstadual", 1, 20, OcorrenciaInscricaoEstadualIdentificacao,
                                id.InscricaoEstadual, "Inscrição Estadual"));
    return e;
}

// Writes the domestic form, which also serves a foreign taker where the version has no
// EnderecoExterior.
TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverEnderecoTomador() {
    const TEndereco& a = FNFSe->Tomador.Endereco;
    // Complement, street type and country code do not count: an address holding only those is
    // treated as missing.
    if (a.Endereco.empty() && a.Numero.empty() && a.Bairro.empty() && a.CodigoMunicipio.empty() && a.UF.empty() &&
        a.CEP.empty())
        return nullptr;
    TNo e = CriarElemento("Endereco");
    const std::string cep = rtl::SomenteNumeros(a.CEP);
    const std::string municipio = rtl::SomenteNumeros(a.CodigoMunicipio);
    e->Adicionar(AdicionarCampo(fkStr, "#39", "Endereco", 1, 125, OcorrenciaEndereco, a.Endereco, "Logradouro"));
    e->Adicionar(
        AdicionarCampo(fkStr, "#39", "TipoLogradouro", 1, 50, OcorrenciaTipoLogradouro, a.TipoLogradouro, "Logradouro"));
    // The same text as Endereco above, under the other element name. TipoLogradouro stands between
    // them and so comes directly before it.
    e->Adicionar(AdicionarCampo(fkStr, "#39", "Logradouro", 1, 125, OcorrenciaLogradouro, a.Endereco, "Logradouro"));
    e->Adicionar(AdicionarCampo(fkStr, "#40", "Numero", 1, 10, 0, a.Numero, "Número do Logradouro"));
    e->Adicionar(AdicionarCampo(fkStr, "#41", "Complemento", 1, 60, OcorrenciaComplemento, a.Complemento, "Complemento"));
    e->Adicionar(AdicionarCampo(fkStr, "#42", "Bairro", 1, 60, 0, a.Bairro, "Bairro"));
    // The postal code before the city; the line at the end of the method writes the same digits
    // after it. OcorrenciaCepAntesMunicipio and OcorrenciaCep choose the place.
    e->Adicionar(AdicionarCampo(fkStr, "#45", "Cep", 8, 8, OcorrenciaCepAntesMunicipio, cep, "CEP"));
    e->Adicionar(AdicionarCampo(fkStr, "#43", "CodigoMunicipio", 7, 7, 0, municipio, "Código IBGE do município"));
    e->Adicionar(AdicionarCampo(fkStr, "#44", "Uf", 2, 2, OcorrenciaUf, a.UF, "Sigla da UF"));
    // The city is compared after its reduction to digits, so "999.999-9" also matches. The test
    // only opens the way: EscreverCodigoPaisTomador still passes OcorrenciaCodigoPaisTomador, so
    // with -1 the country stays off even for 9999999.
    if (municipio == "9999999" || OcorrenciaCodigoPaisTomador == 1) e->Adicionar(EscreverCodigoPaisTomador());
    e->Adicionar(AdicionarCampo(fkStr, "#45", "Cep", 8, 8, OcorrenciaCep, cep, "CEP"));
    return e;
}

TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverCodigoPaisTomador() {
    return AdicionarCampo(fkInt, "#44", "CodigoPais", 4, 4, OcorrenciaCodigoPaisTomador,
                          FNFSe->Tomador.Endereco.CodigoPais, "Código do País");
}

// Reduces the address to country and one line of text. Number, district and postal code are not
// written, so they have to be part of the street text if they matter.
TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverEnderecoExterior() {
    const TEndereco& a = FNFSe->Tomador.Endereco;
    // The street is required: a country code alone yields no group.
    if (a.Endereco.empty()) return nullptr;
    TNo e = CriarElemento("EnderecoExterior");
    e->Adicionar(AdicionarCampo(fkInt, "#38", "CodigoPais", 4, 4, 0, a.CodigoPais, "Código do País"));
    e->Adicionar(AdicionarCampo(fkStr, "#39", "EnderecoCompletoExterior", 1, 255, 0, a.Endereco, "Logradouro"));
    return e;
}

// Area code and phone type do not open the group; they go along only when there is a phone or an
// e-mail.
TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverContatoTomador() {
    const TContato& c = FNFSe->Tomador.Contato;
    if (c.Telefone.empty() && c.Email.empty()) return nullptr;
    TNo e = CriarElemento("Contato");
    // Digits only, so "(00) 1234-5678" becomes 0012345678, 10 of the 11 allowed. The area code
    // typed into the phone stays in it, independent of the separate Ddd element.
    e->Adicionar(AdicionarCampo(fkStr, "#46", "Telefone", 1, 11, OcorrenciaTelefone, rtl::SomenteNumeros(c.Telefone),
                                "Telefone"));
    e->Adicionar(AdicionarCampo(fkStr, "#47", "Ddd", 1, 3, OcorrenciaDdd, c.DDD, "DDD"));
    e->Adicionar(AdicionarCampo(fkStr, "#48", "TipoTelefone", 1, 2, OcorrenciaTipoTelefone, c.TipoTelefone,
                                "Tipo Telefone"));
    e->Adicionar(AdicionarCampo(fkStr, "#47", "Email", 1, 80, OcorrenciaEmail, c.Email, "Endereço de E-mail"));
    return e;
}

// A name or a document is enough. With only a name the identification returns null and the group
// consists of the name and, where the version asks for it, the city.
TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverIntermediario() {
    const TDadosIntermediario& i = FNFSe->Intermediario;
    if (i.RazaoSocial.empty() && i.Identificacao.CpfCnpj.empty()) return nullptr;
    TNo e = CriarElemento(TagIntermediario);
    e->Adicionar(EscreverIdentificacaoIntermediario());
    e->Adicionar(AdicionarCampo(fkStr, "#48", "RazaoSocial", 1, 115, OcorrenciaRazaoSocialIntermediario, i.RazaoSocial,
                                "Razão social ou Nome"));
    // An intermediary's city of 0 is one not given.
    e->Adicionar(AdicionarCampo(fkStr, "#49", "CodigoMunicipio", 7, 7, OcorrenciaCodigoMunicipioIntermediario,
                                i.CodigoMunicipio == 0 ? std::string() : std::to_string(i.CodigoMunicipio),
                                "Código IBGE do município"));
    return e;
}

// Returns null without a document, so a city registration alone is not written.
TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverIdentificacaoIntermediario() {
    const TIdentificacao& id = FNFSe->Intermediario.Identificacao;
    if (id.CpfCnpj.empty()) return nullptr;
    TNo e = CriarElemento("IdentificacaoIntermediario");
    e->Adicionar(GerarCPFCNPJ(id.CpfCnpj));
    e->Adicionar(AdicionarCampo(fkStr, "#50", "InscricaoMunicipal", 1, 15, OcorrenciaInscricaoMunicipalIntermediario,
                                id.InscricaoMunicipal, "Inscrição Municipal"));
    return e;
}

// At least one of work code and ART is needed. The one that opened the group is marked as required
// and the other as optional.
TNFSeW_ABRASFv2::TNo TNFSeW_ABRASFv2::EscreverConstrucaoCivil() {
    const TDadosConstrucaoCivil& c = FNFSe->ConstrucaoCivil;
    if (c.CodigoObra.empty() && c.Art.empty()) return nullptr;
    // Traced: code "77" with an empty ART gives occurrences 1 and 0, ART "88" with an empty code
    // gives 0 and 1. With both filled they are 1 and 0, and the optional ART is still written
    // because it is not empty.
    const bool obra = !c.CodigoObra.empty();
    TNo e = CriarElemento("ConstrucaoCivil");
    e->Adicionar(AdicionarCampo(fkStr, "#51", "CodigoObra", 1, 15, obra ? 1 : 0, c.CodigoObra, "Código da Obra"));
    e->Adicionar(AdicionarCampo(fkStr, "#52", "Art", 1, 15, obra ? 0 : 1, c.Art, "Arte"));
    return e;
}

}  // namespace quarv::nfse
