/*
 * Declares a configurable XML writer as a large set of plain settings plus one virtual method per
 * XML group. The settings are filled by Configuracao, partly reassigned by GerarXml according to
 * the version, and then read by the Escrever methods as they build the tree. Those methods return
 * owning element pointers, with null standing for a group that is left out. Settings changed after
 * GerarXml has returned affect only the next run.
 */
#pragma once
// TNFSeW_ABRASFv2: the RPS writer of the ABRASF 2.00 to 2.04 layouts: "Rps"
// holding "InfDeclaracaoPrestacaoServico" with the RPS identification, the
// competence, the service and its values, the provider, the taker, the
// intermediary, the construction work, the tax flags and the optional
// city-specific elements.
//
// The writers of the ABRASF 2.0x providers adapt it three ways: they change
// occurrence settings in their Configuracao (-1 never, 0 when not empty, 1
// always), they move an element by switching off one of its two places and
// switching on the other (the "...2" settings, OcorrenciaCepAntesMunicipio),
// and they replace a group by overriding its Escrever method or fill one of
// the empty hooks.
#include <string>
#include <vector>

#include "fiscal/nfse/REZoNFSeXGravarXml.h"

namespace quarv::nfse {

// The base class supplies the note, the provider, the field builder and some settings used
// alongside these, such as OcorrenciaItemListaServico and FormatoAliquota. The initial 0 of each
// member counts as "when not empty", so an element is switched off only by an explicit -1.
class TNFSeW_ABRASFv2 : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    // ----- InfDeclaracaoPrestacaoServico
    int OcorrenciaIdDeclaracao = 0;
    int OcorrenciaCompetencia = 0;
    int OcorrenciaRegimeEspecialTributacao = 0;
    int OcorrenciaNaturezaOperacao = 0;
    int OcorrenciaOptanteSimplesNacional = 0;
    int OcorrenciaIncentivoFiscal = 0;
    // This and the five settings after it are tested for being negative before any field is built.
    int OcorrenciaPercentualCargaTributaria = 0;
    int OcorrenciaValorCargaTributaria = 0;
    int OcorrenciaPercentualCargaTributariaMunicipal = 0;
    int OcorrenciaValorCargaTributariaMunicipal = 0;
    int OcorrenciaPercentualCargaTributariaEstadual = 0;
    int OcorrenciaValorCargaTributariaEstadual = 0;
    int OcorrenciaOutrasInformacoes = 0;
    int OcorrenciaInformacoesComplementares = 0;
    int OcorrenciaTipoNota = 0;
    int OcorrenciaSiglaUF = 0;
    int OcorrenciaIdCidade = 0;
    int OcorrenciaEspecieDocumento = 0;
    int OcorrenciaSerieTalonario = 0;
    int OcorrenciaFormaPagamento = 0;
    int OcorrenciaNumeroParcelas = 0;
    int OcorrenciaProducao = 0;
    int OcorrenciaDataPagamento = 0;
    // ----- The inner Rps
    int OcorrenciaSerie = 0;
    int OcorrenciaTipoRps = 0;
    // ----- Servico
    int OcorrenciaIssRetido = 0;
    int OcorrenciaResponsavelRetencao = 0;
    int OcorrenciaCodigoCnae = 0;
    int OcorrenciaCodigoTributacaoMunicipio = 0;
    int OcorrenciaDiscriminacao = 0;
    int OcorrenciaCodigoMunicipio = 0;
    // Second place of the tax code, directly before CodigoNbs; the first is governed by
    // OcorrenciaCodigoTributacaoMunicipio.
    int OcorrenciaCodigoTributacaoMunicipio2 = 0;
    int OcorrenciaCodigoNbs = 0;
    int OcorrenciaDiscriminacao2 = 0;
    int OcorrenciaCodigoMunicipio2 = 0;
    int OcorrenciaCodigoPaisServico = 0;
    int OcorrenciaExigibilidadeISS = 0;
    int OcorrenciaMunicipioIncidencia = 0;
    int OcorrenciaNumeroProcesso = 0;
    int OcorrenciaInfAdicional = 0;
    // ----- Valores
    int OcorrenciaBaseCalculoCRS = 0;
    int OcorrenciaIrrfIndenizacao = 0;
    int OcorrenciaValorDeducoes = 0;
    int OcorrenciaAliquotaPis = 0;
    int OcorrenciaRetidoPis = 0;
    int OcorrenciaValorPis = 0;
    int OcorrenciaAliquotaCofins = 0;
    int OcorrenciaRetidoCofins = 0;
    int OcorrenciaValorCofins = 0;
    int OcorrenciaAliquotaInss = 0;
    int OcorrenciaRetidoInss = 0;
    int OcorrenciaValorInss = 0;
    int OcorrenciaAliquotaIr = 0;
    int OcorrenciaRetidoIr = 0;
    int OcorrenciaValorIr = 0;
    int OcorrenciaAliquotaCsll = 0;
    int OcorrenciaRetidoCsll = 0;
    int OcorrenciaValorCsll = 0;
    int OcorrenciaAliquotaCpp = 0;
    int OcorrenciaRetidoCpp = 0;
    int OcorrenciaValorCpp = 0;
    int OcorrenciaOutrasRetencoes = 0;
    int OcorrenciaValTotTributos = 0;
    int OcorrenciaValorIss = 0;
    // Filled from the note's ValorTaxaTurismo.
    int OcorrenciaValorTTS = 0;
    int OcorrenciaQuantDiarias = 0;
    int OcorrenciaAliquota = 0;
    int OcorrenciaDescontoIncondicionado = 0;
    int OcorrenciaDescontoCondicionado = 0;
    // ----- Prestador
    int OcorrenciaRazaoSocialPrestador = 0;
    int OcorrenciaToken = 0;
    int OcorrenciaSenha = 0;
    int OcorrenciaFraseSecreta = 0;
    // ----- The taker
    int OcorrenciaInscricaoMunicipalTomador = 0;
    // Acts inside IdentificacaoTomador, whereas OcorrenciaInscricaoEstadualTomador acts directly
    // under the taker, after the contact.
    int OcorrenciaInscricaoEstadualIdentificacao = 0;
    int OcorrenciaInscricaoEstadualTomador = 0;
    int OcorrenciaAtualizaTomador = 0;
    int OcorrenciaTomadorExterior = 0;
    int OcorrenciaEndereco = 0;
    int OcorrenciaTipoLogradouro = 0;
    int OcorrenciaLogradouro = 0;
    int OcorrenciaComplemento = 0;
    int OcorrenciaCepAntesMunicipio = 0;
    int OcorrenciaUf = 0;
    int OcorrenciaCodigoPaisTomador = 0;
    int OcorrenciaCep = 0;
    int OcorrenciaTelefone = 0;
    int OcorrenciaDdd = 0;
    int OcorrenciaTipoTelefone = 0;
    int OcorrenciaEmail = 0;
    // ----- The intermediary
    int OcorrenciaInscricaoMunicipalIntermediario = 0;
    int OcorrenciaRazaoSocialIntermediario = 0;
    // Reassigned by GerarXml: 1 for ve203 and ve204, -1 otherwise. Setting it in Configuracao has
    // no lasting effect.
    int OcorrenciaCodigoMunicipioIntermediario = 0;

    // Governs only the ID attribute of the declaration; the Id element has OcorrenciaIdDeclaracao.
    bool GerarIdDeclaracao = true;
    bool GerarGrupoRps = true;
    bool GerarCamposServico = true;
    // Like PermitirEnderecoExterior, an outcome of Versao rather than a free choice, because
    // GerarXml assigns both on each run. Both matter only for a taker with UF "EX".
    bool PermitirNifTomador = false;
    bool PermitirEnderecoExterior = false;
    // Names of the group elements only; the identification inside keeps its fixed name.
    std::string TagTomador = "Tomador";
    std::string TagIntermediario = "Intermediario";

    bool GerarXml() override;
    void Configuracao() override;
    // A fixed text, so a descendant that does not override it reports this class's name.
    std::string NomeClasse() const override { return "TNFSeW_ABRASFv2"; }

    using TNo = xml::TXmlElementoPtr;
    using TNos = std::vector<xml::TXmlElementoPtr>;

    // Clears ns instead of leaving it alone, so an override has to assign the whole value.
    virtual void ObterNamespaceDeclaracao(std::string& ns);
    virtual TNo EscreverInfDeclaracaoPrestacaoServico();
    virtual TNo EscreverRps();
    virtual TNo EscreverIdentificacaoRps();
    virtual TNo EscreverRpsSubstituido();
    virtual TNo EscreverServico();
    virtual TNo EscreverValores();
    virtual TNo EscreverPrestador();
    virtual TNo EscreverTomador();
    virtual TNo EscreverIdentificacaoTomador();
    virtual TNo EscreverEnderecoTomador();
    virtual TNo EscreverContatoTomador();
    virtual TNo EscreverIntermediario();
    virtual TNo EscreverIdentificacaoIntermediario();
    virtual TNo EscreverConstrucaoCivil();
    virtual TNo EscreverStatus();
    virtual TNo EscreverTipoRps();
    // Takes the place between the inner Rps and Competencia, and is called even when the inner Rps
    // is left out.
    virtual TNo EscreverExtraAposRps() { return nullptr; }
    // For zero or more siblings after Servico. An override fills nos with elements it gives away:
    // the caller moves them into the tree.
    virtual void EscreverExtrasAposServico(TNos& nos) { nos.clear(); }
    virtual void EscreverValoresItem(int /*indice*/, TNos& nos) { nos.clear(); }
    virtual TNo EscreverExtraAposDataPagamento() { return nullptr; }
    // Not reached while GerarCamposServico is false.
    virtual TNo EscreverExtraFinalServico() { return nullptr; }
    virtual void EscreverItensServico(TNos& nos) { nos.clear(); }
    // Replaces EscreverEnderecoTomador only for a foreign taker with PermitirEnderecoExterior on,
    // so a descendant that changes the address may have to override both.
    virtual TNo EscreverEnderecoExterior();
    virtual TNo EscreverExtraFinal() { return nullptr; }
    virtual void EscreverListaExtraFinal(TNos& nos) { nos.clear(); }
    virtual TNo EscreverCodigoPaisServico();
    virtual TNo EscreverCodigoPaisTomador();

protected:
    // Protected so that overrides of the taker's groups can apply the same test as
    // EscreverTomador.
    bool TomadorNoExterior() const;
};

}  // namespace quarv::nfse
