// fintelISS (layout 2.02, two classes). Header and message escaped inside
// "web:cabecalho" and "web:xml" of a "web:" operation bound to the city's
// namespace + "/WebService", the action that namespace + "/WebService/" +
// the operation; schemas in a folder per municipality; the answer's
// xsi:nil attributes removed. fintelISS202 replaces the RPS's service group
// by a list of services, one per item with its own values, and a group of
// totals; its messages take the city's production XML namespace, the batch
// has no version attribute and the RPS itself is not signed.
#include <array>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

namespace {

constexpr std::array<TOperacaoMembro, 10> OperacoesfintelISS{{
    {svRecepcionar, "RecepcionarLoteRps", {}, "EnviarLoteRpsResposta"},
    {svRecepcionarSincrono, "RecepcionarLoteRpsSincrono", {}, "EnviarLoteRpsSincronoResposta"},
    {svGerarNFSe, "GerarNfse", {}, "GerarNfseResposta"},
    {svConsultarLote, "ConsultarLoteRps", {}, "ConsultarLoteRpsResposta"},
    {svConsultarNFSePorFaixa, "ConsultarNfseFaixa", {}, "ConsultarNfseFaixaResposta"},
    {svConsultarNFSeRps, "ConsultarNfsePorRps", {}, "ConsultarNfseRpsResposta"},
    {svConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", {}, "ConsultarNfseServicoPrestadoResposta"},
    {svConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", {}, "ConsultarNfseServicoTomadoResposta"},
    {svCancelarNFSe, "CancelarNfse", {}, "CancelarNfseResposta"},
    {svSubstituirNFSe, "SubstituirNfse", {}, "SubstituirNfseResposta"},
}};

// Only "<" and ">" escaped.
std::string ColchetesEscapadosfintelISS(const std::string& t) {
    return Substituir(Substituir(t, "<", "&lt;"), ">", "&gt;");
}

}  // namespace

// ---------------------------------------------------------------------------
// fintelISS200

class TNFSeW_fintelISS200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_fintelISS200"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        OcorrenciaAliquota = 1;
        OcorrenciaCodigoPaisServico = 1;
        OcorrenciaDataPagamento = 0;
    }
};

class TNFSeR_fintelISS200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebservicefintelISS200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return Substituir(TratarRetorno(r, {Corpo, Entidades, Declaracao}), " xsi:nil=\"true\"", "");
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoMembro* o = OperacaoDaTabela(OperacoesfintelISS, s);
        if (!o) return false;
        const std::string ns = JuntarUrl(NameSpaceCidade(), "/WebService");
        const std::string op(o->Elemento);
        c.Acao = JuntarUrl(ns, "/" + op);
        c.Corpo = Elemento("web:" + op, Elemento("web:cabecalho", ColchetesEscapadosfintelISS(cab)) +
                                            Elemento("web:xml", ColchetesEscapadosfintelISS(msg)));
        c.Respostas = {op + "Result", std::string(o->Resposta)};
        c.NameSpaces = {DeclaracaoNS("web", xml::EscapeAttribute(ns))};
        return true;
    }
};

class TREZoNFSeProviderfintelISS200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
        DefinirVersoes(*this, "2.02", "2.02", true);
        // Its messages are the plain ABRASF 2.02 layout: no city publishes
        // schemas of its own, so each one is validated against ABRASF's.
        UsarSchemasPublicados("ABRASF/2.02", "nfse_v202.xsd");
    }
    // A city's own schemas in a folder of their own (its IBGE code); the
    // published ABRASF ones where the provider uses them.
    std::string ObterPastaSchemas() override {
        if (!FPastaSchemasPublicados.empty()) return TREZoNFSeProviderABRASFv2::ObterPastaSchemas();
        return rtl::IncludeTrailingPathDelimiter(TREZoNFSeProviderABRASFv2::ObterPastaSchemas() +
                                                 std::to_string(FAOwner->Configuracoes().Geral().CodigoMunicipio()));
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_fintelISS200, TNFSeR_fintelISS200, TREZoNFSeXWebservicefintelISS200)
};

// ---------------------------------------------------------------------------
// fintelISS202

class TNFSeW_fintelISS202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_fintelISS202"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoEmissao = FormatoCompetencia = fkDatHor;
        TagTomador = "TomadorServico";
        // The declaration keeps the family's Id beside the RPS's: the RPS
        // signature refers to the declaration it covers (a signature of the
        // whole document made on an RPS does not verify in the message).
        GerarIDRps = true;
        OcorrenciaValorPis = OcorrenciaValorCofins = OcorrenciaValorInss = 1;
        OcorrenciaValorIr = OcorrenciaValorCsll = OcorrenciaValorIss = 1;
        OcorrenciaCodigoPaisServico = 1;
        OcorrenciaOutrasInformacoes = 0;
    }

    // "rps" + the RPS number as given + its series.
    void DefinirIDRps() override {
        FNFSe->InfID.ID = "rps" + FNFSe->IdentificacaoRps.Numero + FNFSe->IdentificacaoRps.Serie;
    }
    // No service group of its own: the list of services stands for it.
    TNo EscreverServico() override { return nullptr; }

    TNo EscreverExtraAposRps() override {
        TNo e = CriarElemento("ListaServicos");
        const TItemServicoCollection& itens = FNFSe->Servico.ItemServico;
        for (int i = 0; i < itens.Count(); ++i) e->Adicionar(EscreverServicoDoItem(i));
        return e;
    }

    TNo EscreverExtraAposDataPagamento() override {
        const TValores& v = FNFSe->Servico.Valores;
        TNo e = CriarElemento("ValoresServico");
        auto valor = [&](const char* id, const char* nome, int ocorrencia, rtl::Currency x, const char* descricao) {
            e->Adicionar(AdicionarCampo(fkDe2, id, nome, 1, 15, ocorrencia, x, descricao));
        };
        valor("#15", "ValorPis", OcorrenciaValorPis, v.ValorPis, "Valor do PIS");
        valor("#16", "ValorCofins", OcorrenciaValorCofins, v.ValorCofins, "Valor do COFINS");
        valor("#17", "ValorInss", OcorrenciaValorInss, v.ValorInss, "Valor do INSS");
        valor("#18", "ValorIr", OcorrenciaValorIr, v.ValorIr, "Valor do IR");
        valor("#19", "ValorCsll", OcorrenciaValorCsll, v.ValorCsll, "Valor do CSLL");
        valor("#21", "ValorIss", OcorrenciaValorIss, v.ValorIss, "Valor do Imposto sobre Serviço");
        valor("#13", "ValorLiquidoNfse", 1, v.ValorLiquidoNfse, "Valor Liquido da NFS-e");
        valor("#13", "ValorServicos", 1, v.ValorServicos, "Valor do Serviço");
        return e;
    }

private:
    TNo EscreverValoresDoItem(const TItemServicoCollectionItem& it) {
        TNo e = CriarElemento("Valores");
        auto valor = [&](const char* id, const char* nome, rtl::Currency x, const char* descricao) {
            e->Adicionar(AdicionarCampo(fkDe2, id, nome, 1, 15, 1, x, descricao));
        };
        valor("#13", "ValorServicos", it.ValorTotal, "Valor do Serviço");
        valor("#14", "ValorDeducoes", it.ValorDeducoes, "Valor das deduções para ISSQN");
        valor("#21", "ValorIss", it.ValorISS, "Valor do Imposto sobre Serviço");
        e->Adicionar(AdicionarCampo(FormatoAliquota, "#25", "Aliquota", 1, 5, 1, it.Aliquota, "Alíquota"));
        valor("#13", "BaseCalculo", it.BaseCalculo, "");
        return e;
    }

    // One "Servico" of the list: the item's values and description, the
    // service's codes.
    TNo EscreverServicoDoItem(int i) {
        const TDadosServico& s = FNFSe->Servico;
        const TItemServicoCollectionItem& it = s.ItemServico[i];
        IREZoNFSeXProvider& p = *FProvedor;
        TNo e = CriarElemento("Servico");
        e->Adicionar(EscreverValoresDoItem(it));
        e->Adicionar(AdicionarCampo(fkStr, "#20", "IssRetido", 1, 1, OcorrenciaIssRetido,
                                    p.IssRetidoToStr(s.Valores.IssRetido), "Indicador de ISS Retido"));
        e->Adicionar(AdicionarCampo(fkStr, "#29", "ItemListaServico", 1, 5, OcorrenciaItemListaServico,
                                    s.ItemListaServico, "Código do Item da Lista Prestação de Serviços"));
        e->Adicionar(AdicionarCampo(fkStr, "#30", "CodigoCnae", 1, 7, OcorrenciaCodigoCnae,
                                    rtl::SomenteNumeros(s.CodigoCnae),
                                    "Classificação Nacional de Atividades Econômicas"));
        e->Adicionar(AdicionarCampo(fkStr, "#31", "CodigoTributacaoMunicipio", 1, 20,
                                    OcorrenciaCodigoTributacaoMunicipio, s.CodigoTributacaoMunicipio,
                                    "Codigo de tributação pelo ISSQN do municipio"));
        e->Adicionar(AdicionarCampo(fkStr, "#32", "Discriminacao", 1, 2000, OcorrenciaDiscriminacao,
                                    ConverterQuebras(it.Descricao), "Discriminação do Serviço"));
        e->Adicionar(AdicionarCampo(fkStr, "#33", "CodigoMunicipio", 1, 7, 1, rtl::SomenteNumeros(s.CodigoMunicipio),
                                    "Código IBGE do município"));
        e->Adicionar(AdicionarCampo(fkInt, "#34", "CodigoPais", 4, 4, OcorrenciaCodigoPaisServico, s.CodigoPais,
                                    "Código do País"));
        if (OcorrenciaExigibilidadeISS >= 0)
            e->Adicionar(AdicionarCampo(fkInt, "#35", "ExigibilidadeISS", TamMinExigibilidadeISS,
                                        TamMaxExigibilidadeISS, OcorrenciaExigibilidadeISS,
                                        rtl::StrToInt(p.ExigibilidadeISSToStr(s.ExigibilidadeISS)),
                                        "Indicador da Exigibilidade do ISS"));
        e->Adicionar(AdicionarCampo(fkInt, "#36", "MunicipioIncidencia", 7, 7, OcorrenciaMunicipioIncidencia,
                                    s.MunicipioIncidencia, "Municipio de Incidencia"));
        e->Adicionar(AdicionarCampo(fkStr, "#37", "NumeroProcesso", 1, 30, OcorrenciaNumeroProcesso, s.NumeroProcesso,
                                    "Número do Processo"));
        return e;
    }
};

class TNFSeR_fintelISS202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeProviderfintelISS202 : public TREZoNFSeProviderfintelISS200 {
public:
    using TREZoNFSeProviderfintelISS200::TREZoNFSeProviderfintelISS200;

    void Configuracao() override {
        TREZoNFSeProviderfintelISS200::Configuracao();
        FConfigAssinar.Rps = false;
        FConfigWebServices.AtribVersao.clear();
        // The production XML namespace in both environments.
        const std::string ns = FConfigWebServices.Producao.XMLNameSpace;
        SetXmlNameSpace(ns);
        FConfigMsgDados.DadosCabecalho = GetCabecalho(ns);
        // Its list of services is no ABRASF layout, and its cities publish no
        // schema of their own: nothing is validated.
        FPastaSchemasPublicados.clear();
        SetSchemas("nfseV202.xsd");
        SchemasDisponiveis = false;
        FConfigGeral.Particularidades.PermiteMaisDeUmServico =
            FConfigGeral.Particularidades.PermiteTagOutrasInformacoes = true;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_fintelISS202>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_fintelISS202>(*this, nfse);
    }
};

namespace membros {
void RegistrarfintelISS() {
    RegistrarClasseProvedor<TREZoNFSeProviderfintelISS200>("TREZoNFSeProviderfintelISS200");
    RegistrarClasseProvedor<TREZoNFSeProviderfintelISS202>("TREZoNFSeProviderfintelISS202");
}
}  // namespace membros

}  // namespace quarv::nfse
