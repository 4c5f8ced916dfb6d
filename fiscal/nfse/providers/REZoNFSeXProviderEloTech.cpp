// EloTech203 (layout 2.03): every message carries the requester block (the
// issuer's CNPJ, registration and password, and whether it is the test
// environment) where the family puts the provider; the message itself is
// the SOAP body, with no operation element and no SOAP action; the RPS
// lists its items with quantities and deductions; its own codes for the
// special tax regime and the deduction type; its own cancellation answer.
// Nothing is signed. The requester's values are escaped where they enter
// the message (the transport masks the password in what it saves and logs).
#include <array>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// Each row ties a regime to the code sent in the message and to the text shown for it, and the
// three regime methods of the provider all read this table, so writing and reading cannot drift
// apart. retNenhum has no row: the description method answers for it before looking here, and the
// reading method uses it as the fallback.
constexpr std::array<TCodigoMembro, 7> CodigosRegimeEloTech{{
    {retMicroempresaMunicipal, "1", "1 - Microempresa municipal"},
    {retEstimativa, "2", "2 - Estimativa"},
    {retSociedadeProfissionais, "3", "3 - Sociedade de profissionais"},
    {retCooperativa, "4", "4 - Cooperativa"},
    {retMicroempresarioIndividual, "5", "5 - Microempresário Individual (MEI)"},
    {retMicroempresarioEmpresaPP, "6", "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
    {retSimplesNacional, "7", "7 - Optante pelo Simples Nacional"},
}};

// tdNenhum is left out on purpose of the lookup: EscreverItem writes no deduction group for that
// value, so it never asks for its code. The third column stays blank because the two deduction
// methods below work with codes alone. A new deduction type needs a row here before it can be
// written or read back.
constexpr std::array<TCodigoMembro, 3> CodigosDeducaoEloTech{{
    {tdMateriais, "M", ""},
    {tdSubEmpreitada, "S", ""},
    {tdAlimentacao, "E", ""},
}};

}  // namespace

// Writer of the RPS. It keeps the family's document and changes two things: the settings that say
// which elements appear and in what format, and the item list appended to the service group.
class TNFSeW_Elotech203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Elotech203"; }
    void Configuracao() override {
        // The family's settings are loaded first and then adjusted. With the order reversed, the
        // family could put its own values back over the ones below.
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe4;
        // EscreverItem passes this same setting to FormatarItemServico, so changing it also
        // changes how the service code appears in each entry of the item list.
        FormatoItemListaServico = 1;
        GerarIdDeclaracao = false;
        // The service code and the CNAE have their place inside each ItemServico, where
        // EscreverItem writes them from the item itself.
        OcorrenciaOptanteSimplesNacional = OcorrenciaItemListaServico = OcorrenciaCodigoCnae = -1;
        OcorrenciaCodigoTributacaoMunicipio = OcorrenciaCodigoMunicipio = OcorrenciaResponsavelRetencao = -1;
        OcorrenciaCodigoMunicipio2 = 1;
        OcorrenciaValorDeducoes = OcorrenciaDescontoIncondicionado = OcorrenciaDescontoCondicionado = 1;
        OcorrenciaOutrasRetencoes = OcorrenciaAliquotaPis = OcorrenciaRetidoPis = OcorrenciaAliquotaCofins = 1;
        OcorrenciaRetidoCofins = OcorrenciaAliquotaInss = OcorrenciaRetidoInss = OcorrenciaAliquotaIr = 1;
        OcorrenciaRetidoIr = OcorrenciaAliquotaCsll = OcorrenciaRetidoCsll = 1;
        OcorrenciaInscricaoEstadualTomador = OcorrenciaValorCpp = OcorrenciaAliquotaCpp = OcorrenciaRetidoCpp = 0;
    }

    // The item list at the end of the service group.
    TNo EscreverExtraFinalServico() override {
        const TItemServicoCollection& itens = FNFSe->Servico.ItemServico;
        // The list element is created before the loop, so a note without items still gets an empty
        // ListaItensServico. Items keep the order of the collection.
        TNo e = CriarElemento("ListaItensServico");
        for (int i = 0; i < itens.Count(); ++i) e->Adicionar(EscreverItem(itens[i]));
        // Exceeding the limit raises an alert but drops nothing. With 11 items, all 11 are in the
        // list and one alert #54 is recorded; with exactly 10 there is no alert.
        if (itens.Count() > 10)
            AdicionarAlerta("#54", "ItemServico", "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
        return e;
    }

private:
    // Builds one entry of the list. ExtrairListaServicos in the reader looks up the same element
    // names, so a name changed here has to change there as well or the value is lost when the note
    // is read back.
    TNo EscreverItem(const TItemServicoCollectionItem& it) {
        IREZoNFSeXProvider& p = *FProvedor;
        TNo e = CriarElemento("ItemServico");
        e->Adicionar(AdicionarCampo(fkStr, "#", "ItemListaServico", 1, 6, 1,
                                    FormatarItemServico(it.ItemListaServico, FormatoItemListaServico), ""));
        e->Adicionar(AdicionarCampo(fkStr, "#", "CodigoCnae", 1, 7, 0, it.CodigoCnae, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#", "Descricao", 1, 4000, 0, it.Descricao, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#", "Tributavel", 1, 1, 0, p.SimNaoToStr(it.Tributavel), ""));
        // Quantity and unit price use the five-decimal format, while the other amounts of the item
        // use two. A unit price of 0.1234 would become 0.12 in the two-decimal format, and
        // quantity times price would no longer give the item's total.
        e->Adicionar(AdicionarCampo(fkDe5, "#", "Quantidade", 1, 17, 1, it.Quantidade, ""));
        e->Adicionar(AdicionarCampo(fkDe5, "#", "ValorUnitario", 1, 17, 1, it.ValorUnitario, ""));
        e->Adicionar(AdicionarCampo(fkDe2, "#", "ValorDesconto", 1, 17, 1, it.ValorDesconto, ""));
        // Nothing is calculated here: ValorTotal goes out as ValorLiquido, and ValorDesconto is
        // not subtracted from it. The item must therefore arrive with ValorTotal already holding
        // the net amount.
        e->Adicionar(AdicionarCampo(fkDe2, "#", "ValorLiquido", 1, 17, 1, it.ValorTotal, ""));
        const TDadosDeducao& d = it.DadosDeducao;
        // The whole group depends on the type. An item with tdNenhum gets no DadosDeducao, even if
        // its other deduction fields are filled in.
        if (d.TipoDeducao != tdNenhum) {
            TNo g = CriarElemento("DadosDeducao");
            g->Adicionar(AdicionarCampo(fkStr, "#", "TipoDeducao", 1, 1, 1, p.TipoDeducaoToStr(d.TipoDeducao), ""));
            // Punctuation is removed before the length is tested, because the length alone picks
            // the element: 14 characters give Cnpj, 11 give Cpf. An empty document also takes the
            // Cpf branch, where the required length of 11 applies to it.
            const std::string doc = rtl::CaracteresCPFCNPJ(d.CpfCnpj);
            if (doc.size() > 11)
                g->Adicionar(AdicionarCampo(fkStr, "#", "Cnpj", 14, 14, 1, doc, "CNPJ(MF)"));
            else
                g->Adicionar(AdicionarCampo(fkStr, "#", "Cpf", 11, 11, 1, doc, "CPF"));
            g->Adicionar(
                AdicionarCampo(fkStr, "#", "NumeroNotaFiscalReferencia", 1, 15, 0, d.NumeroNotaFiscalReferencia, ""));
            g->Adicionar(AdicionarCampo(fkDe2, "#", "ValorTotalNotaFiscal", 1, 15, 1, d.ValorTotalNotaFiscal, ""));
            g->Adicionar(AdicionarCampo(fkDe2, "#", "PercentualADeduzir", 1, 15, 0, d.PercentualADeduzir, ""));
            g->Adicionar(AdicionarCampo(fkDe2, "#", "ValorADeduzir", 1, 15, 0, d.ValorADeduzir, ""));
            e->Adicionar(std::move(g));
        }
        return e;
    }
};

// Reader of the RPS and the NFS-e. Only the item list differs from the family, so this class
// replaces that single step and inherits the rest of the reading.
class TNFSeR_EloTech203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;

    // The items of "Servico/ListaItensServico", in place of the family's list.
    void ExtrairListaServicos(const TNo& e) override {
        const TNo lista = e.Child("Servico").Child("ListaItensServico");
        // Without the list, the items already held by the note stay as they are.
        if (lista.IsNull()) return;
        TDadosServico& sv = FNFSe->Servico;
        IREZoNFSeXProvider& p = *FProvedor;
        // The converters require this flag, but its result is not examined here. A code that is
        // not recognised does not stop the reading; the item takes whatever value the converter
        // returns.
        bool ok = false;
        for (const TNo& i : lista.Children("ItemServico")) {
            TItemServicoCollectionItem& it = sv.ItemServico.New();
            it.ItemListaServico = NormatizarItemListaServico(Texto(i, "ItemListaServico"));
            it.CodigoCnae = Texto(i, "CodigoCnae");
            it.Descricao = RestaurarQuebras(Texto(i, "Descricao"));
            it.Tributavel = p.StrToSimNao(ok, Texto(i, "Tributavel"));
            it.Quantidade = Decimal(i, "Quantidade");
            it.ValorUnitario = Moeda(i, "ValorUnitario");
            it.ValorDesconto = Moeda(i, "ValorDesconto");
            // Counterpart of the writer, which sends ValorTotal under the name ValorLiquido.
            it.ValorTotal = Moeda(i, "ValorLiquido");
            const TNo d = i.Child("DadosDeducao");
            // Ends the work on an item that has no deduction. A field that every item should have
            // must be read above this line, otherwise it would be filled only for items with a
            // deduction.
            if (d.IsNull()) continue;
            TDadosDeducao& dd = it.DadosDeducao;
            dd.TipoDeducao = p.StrToTipoDeducao(ok, Texto(d, "TipoDeducao"));
            dd.CpfCnpj = Texto(d, "Cnpj");
            // One field holds either kind of document. Cnpj is tried first and Cpf only when that
            // came back empty, which matches the writer, where just one of the two is present.
            if (dd.CpfCnpj.empty()) dd.CpfCnpj = Texto(d, "Cpf");
            dd.NumeroNotaFiscalReferencia = Texto(d, "NumeroNotaFiscalReferencia");
            dd.ValorTotalNotaFiscal = Moeda(d, "ValorTotalNotaFiscal");
            dd.PercentualADeduzir = Decimal(d, "PercentualADeduzir");
            dd.ValorADeduzir = Moeda(d, "ValorADeduzir");
        }
    }
};

// SOAP transport. It hands the provider's message over as the complete body and declares the nfse
// prefix on the envelope.
class TREZoNFSeXWebserviceEloTech203 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        // The answer goes through shared cleaning steps alone; this provider adds none of its own
        // to the list.
        return TratarRetorno(r, {Corpo, Entidades, Espacos, Declaracao, Prefixos, Quebras, EComercial});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        // List of the services this provider accepts. They all share the code after the switch,
        // because the message already identifies the operation. Any other service returns false
        // with the call left untouched, so a new service must be added here as well as in the
        // provider.
        switch (s) {
            case svRecepcionar:
            case svRecepcionarSincrono:
            case svConsultarLote:
            case svConsultarNFSePorFaixa:
            case svConsultarNFSeRps:
            case svConsultarNFSeServicoPrestado:
            case svConsultarNFSeServicoTomado:
            case svCancelarNFSe:
            case svSubstituirNFSe:
                break;
            default:
                return false;
        }
        // The call object belongs to the caller, so the fields this provider does without are
        // emptied explicitly instead of being assumed empty.
        c.Acao.clear();
        c.Corpo = msg;
        c.Respostas.clear();
        // The address is put together from the city's namespace for the current environment plus
        // the schema path, exactly as Configuracao does for the messages. The two expressions must
        // stay equal: XML treats namespaces that differ by one character as unrelated, and the
        // envelope and the message would then disagree.
        c.NameSpaces = {DeclaracaoNS(
            "nfse", xml::EscapeAttribute(JuntarUrl(XmlNameSpaceCidade(FREZoNFSe->Provider()->ConfigWebServices(), Homologacao()),
                                                   "/schemas/iss/nfse_v2_03.xsd")))};
        return true;
    }
};

// The provider itself: settings, code conversions, request messages and the reading of the
// cancellation answer. Each message method leaves its finished text in ArquivoEnvio, and
// Requerente supplies the identification block they share.
class TREZoNFSeProviderEloTech203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        // Must come first, since the assignments below refine what the family has just set.
        TREZoNFSeProviderABRASFv2::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        g.Identificador.clear();
        g.CancelamentoExigeCodVerificacao = true;
        g.FaixaExigeNumeroFinal = true;
        g.Autenticacao.RequerLogin = true;
        g.ServicosDisponibilizados.EnviarUnitario = false;
        // Goes together with the writer's item list, which can carry several services in one RPS.
        g.Particularidades.PermiteMaisDeUmServico = true;
        DefinirVersoes(*this, "2.03", "2.03", false);
        FConfigMsgDados.UsarNumLoteConsLote = true;
        // Depends on the environment and on the city's settings, so both must be known when this
        // runs. MontarChamada builds the same address again for the envelope.
        SetXmlNameSpace(JuntarUrl(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)),
                                  "/schemas/iss/nfse_v2_03.xsd"));
        SetSchemas("nfse_v2_03.xsd");
        SchemasDisponiveis = false;
    }
    // Names the writer, reader and transport classes defined above as the ones that belong to this
    // provider.
    QUARV_CRIADORES_MEMBRO(TNFSeW_Elotech203, TNFSeR_EloTech203, TREZoNFSeXWebserviceEloTech203)

    // ----- Codes of its own
    std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) override {
        return CodigoDoValor(CodigosRegimeEloTech, v);
    }
    std::string RegimeEspecialTributacaoToDescricao(TnfseRegimeEspecialTributacao v) override {
        // The table has no row for retNenhum, so its text is given here.
        return v == retNenhum ? std::string("Nenhum") : DescricaoDoValor(CodigosRegimeEloTech, v);
    }
    TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override {
        // The lookup works with plain numbers, hence the cast back to the enumeration. An empty or
        // unknown code falls back to retNenhum.
        return static_cast<TnfseRegimeEspecialTributacao>(ValorDoCodigo(CodigosRegimeEloTech, s, retNenhum, ok));
    }
    std::string TipoDeducaoToStr(TTipoDeducao v) override { return CodigoDoValor(CodigosDeducaoEloTech, v); }
    TTipoDeducao StrToTipoDeducao(bool& ok, std::string_view s) override {
        // The fallback here is tdMateriais, not tdNenhum, so the returned value alone does not
        // show whether the code was known; that is what ok is for.
        return static_cast<TTipoDeducao>(ValorDoCodigo(CodigosDeducaoEloTech, s, tdMateriais, ok));
    }

    // ----- Messages: the requester where the family puts the provider
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        const std::string& P = p.Prefixo;
        const std::string& T = p.Prefixo2;
        // Outside the two batch modes, the RPS text goes directly under the root element.
        // Configuracao turns single sending off, so the batch below is the normal path.
        if (r.ModoEnvio != mdLoteAssincrono && r.ModoEnvio != mdLoteSincrono) {
            r.ArquivoEnvio = Elemento(P + p.TagEnvio, p.Xml, p.NameSpace);
            return;
        }
        // The count comes from the loaded notes while the list comes from p.Xml, so both must
        // describe the same set: three notes loaded means QuantidadeRps 3 and three RPS in the
        // list. p.Xml is finished XML and is not escaped again; the batch number is plain text and
        // is.
        const std::string lote = Elemento(T + "NumeroLote", xml::EscapeText(r.NumeroLote)) + IdentificacaoEmitente(T) +
                                 Elemento(T + "QuantidadeRps", std::to_string(FAOwner->NotasFiscais().Count())) +
                                 Elemento(T + "ListaRps", p.Xml);
        // The requester stands beside LoteRps, not inside it. The Id and version attributes belong
        // to LoteRps, while the root carries only the namespace.
        r.ArquivoEnvio =
            Elemento(P + p.TagEnvio, Requerente() + Elemento(P + "LoteRps", lote, p.NameSpace2 + p.IdAttr + p.Versao),
                     p.NameSpace);
    }
    void MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r, TNFSeParamsResponse& p) override {
        r.ArquivoEnvio =
            Elemento(p.Prefixo + p.TagEnvio,
                     Requerente() + Elemento(p.Prefixo + "NumeroLote", xml::EscapeText(r.NumeroLote)), p.NameSpace);
    }
    void MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r, TNFSeParamsResponse& p) override {
        const std::string& T = p.Prefixo2;
        const std::string ident = Elemento(T + "Numero", xml::EscapeText(r.NumeroRps)) +
                                  Elemento(T + "Serie", xml::EscapeText(r.SerieRps)) +
                                  Elemento(T + "Tipo", xml::EscapeText(r.TipoRps));
        // Here the requester follows the RPS identification; in the other messages of this class
        // it comes first.
        r.ArquivoEnvio = Elemento(p.Prefixo + p.TagEnvio,
                                  Elemento(p.Prefixo + "IdentificacaoRps", ident) + Requerente(), p.NameSpace);
    }
    void MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override {
        MensagemConsulta(r, p, "ConsultarNfseFaixaEnvio");
    }
    void MontarMensagemConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override {
        MensagemConsulta(r, p, "ConsultarNfseServicoPrestadoEnvio");
    }
    void MontarMensagemConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override {
        MensagemConsulta(r, p, "ConsultarNfseServicoTomadoEnvio");
    }
    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override {
        const std::string& T = p.Prefixo2;
        const TInfCancelamento& i = *r.InfCancelamento;
        const TEmitenteConfNFSe& emit = FAOwner->Configuracoes().Geral().Emitente;
        // Identifies the note by number, issuer and city. p.Serie is inserted as it stands because
        // it is already a complete element, or empty, whereas the note number is plain text and
        // has to be escaped.
        const std::string ident =
            Elemento(T + "Numero", xml::EscapeText(i.NumeroNFSe)) + p.Serie +
            Elemento(T + "CpfCnpj", GetCpfCnpj(emit.CNPJ, T)) + GetInscMunic(emit.InscMun, T) +
            Elemento(T + "CodigoMunicipio", std::to_string(FAOwner->Configuracoes().Geral().CodigoMunicipio()));
        // The access key is trimmed before it is escaped. p.Motivo, like p.Serie above, is
        // ready-made XML. The Id attribute is placed on InfPedidoCancelamento, not on the Pedido
        // around it.
        const std::string inf =
            Elemento(T + "InfPedidoCancelamento",
                     Elemento(T + "IdentificacaoNfse", ident) +
                         Elemento("ChaveAcesso", xml::EscapeText(rtl::Trim(i.ChaveNFSe))) +
                         Elemento(T + "CodigoCancelamento", xml::EscapeText(i.CodCancelamento)) + p.Motivo,
                     p.IdAttr + p.NameSpace2);
        r.ArquivoEnvio =
            Elemento(p.Prefixo + "CancelarNfseEnvio", Requerente() + Elemento(T + "Pedido", inf), p.NameSpace);
    }
    void MontarMensagemSubstituiNFSe(TNFSeSubstituiNFSeResponse& r, TNFSeParamsResponse& p) override {
        // The substitution reuses the cancellation request already built as text. Only the part
        // from the opening to the closing Pedido tag is kept, because a second requester block
        // would otherwise come along with it. The 9 is the length of the closing tag. If the
        // opening tag is not found the request part is empty; if only the closing one is missing,
        // everything up to the end is taken.
        const size_t a = r.PedCanc.find("<Pedido>");
        const size_t b = a == std::string::npos ? a : r.PedCanc.find("</Pedido>", a);
        const std::string pedido =
            a == std::string::npos ? std::string() : r.PedCanc.substr(a, b == std::string::npos ? b : b + 9 - a);
        // The cancellation request comes first and the new RPS after it, both within
        // SubstituicaoNfse.
        r.ArquivoEnvio =
            Elemento(p.Prefixo + p.TagEnvio,
                     Requerente() + Elemento(p.Prefixo + "SubstituicaoNfse", pedido + p.Xml, p.IdAttr), p.NameSpace);
    }

    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        // Walks down the answer level by level and stops at the first missing one with an error,
        // so the cancellation data is filled in only as far as the answer supports it.
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
            const xml::TXmlNode ret = raiz.Child("tcRetCancelamento");
            if (ret.IsNull()) {
                // (a refusal is the city's own list: X209 only where it gave none)
                if (r.Erros.Empty()) r.Erros.Adicionar(erros::RetCancelamento);
                return;
            }
            const xml::TXmlNode canc = ret.Child("NfseCancelamento");
            // The cast to void lets the lambda record the error and leave in a single statement,
            // although its return type is void.
            if (canc.IsNull()) return void(r.Erros.Adicionar(erros::NfseCancelamento));
            const xml::TXmlNode conf = canc.Child("ConfirmacaoCancelamento");
            if (conf.IsNull()) return void(r.Erros.Adicionar("X204", "Confirmação do Cancelamento não encontrada."));
            TRetCancelamento& rc = *r.RetCancelamento;
            rc.DataHora = TNFSeRClass::DataPorTipo(conf, "DataHora", fkDatHor);
            const xml::TXmlNode inf = conf.Child("Pedido").Child("InfPedidoCancelamento");
            const xml::TXmlNode ident = inf.Child("IdentificacaoNfse");
            // A confirmation without the request it confirms.
            if (ident.IsNull()) return void(r.Erros.Adicionar("X204", "Confirmação do Cancelamento não encontrada."));
            rc.Pedido.CodigoCancelamento = TNFSeRClass::Texto(inf, "CodigoCancelamento");
            TIdentificacaoNfse& in = rc.Pedido.IdentificacaoNfse;
            in.Numero = TNFSeRClass::Texto(ident, "Numero");
            const xml::TXmlNode cpfCnpj = ident.Child("CpfCnpj");
            // Two shapes are accepted: the document inside a CpfCnpj group, as Cnpj or Cpf, or a
            // Cnpj directly under the identification. Either way the value ends up in the Cnpj
            // field, which may therefore hold a CPF.
            if (!cpfCnpj.IsNull()) {
                in.Cnpj = TNFSeRClass::Texto(cpfCnpj, "Cnpj");
                if (in.Cnpj.empty()) in.Cnpj = TNFSeRClass::Texto(cpfCnpj, "Cpf");
            } else {
                in.Cnpj = TNFSeRClass::Texto(ident, "Cnpj");
            }
            in.InscricaoMunicipal = TNFSeRClass::Texto(ident, "InscricaoMunicipal");
            in.CodigoMunicipio = TNFSeRClass::Texto(ident, "CodigoMunicipio");
        });
    }

private:
    // Builds the block from the issuer's current settings on every call, so a changed password or
    // environment takes effect in the next message. Homologa is the text true in the test
    // environment and false in production.
    std::string Requerente() const {
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        return Elemento("IdentificacaoRequerente",
                        Elemento("CpfCnpj", Elemento("Cnpj", xml::EscapeText(e.CNPJ))) +
                            Elemento("InscricaoMunicipal", xml::EscapeText(e.InscMun)) +
                            Elemento("Senha", xml::EscapeText(e.WSSenha)) +
                            Elemento("Homologa", AmbienteHomologacao(*this) ? "true" : "false"));
    }
    // Shared body of the three NFS-e queries, which differ only in the root name passed in. The
    // filter arrives finished in p.Xml, and the page number always closes the message, written
    // exactly as the query holds it.
    void MensagemConsulta(TNFSeConsultaNFSeResponse& r, const TNFSeParamsResponse& p, const std::string& raiz) {
        r.ArquivoEnvio =
            Elemento(p.Prefixo + raiz,
                     Requerente() + p.Xml + Elemento(p.Prefixo + "Pagina", std::to_string(r.InfConsultaNFSe->Pagina)),
                     p.NameSpace);
    }
};

namespace membros {
// Makes the provider available under this name, which is the text to use when selecting it.
void RegistrarEloTech() { RegistrarClasseProvedor<TREZoNFSeProviderEloTech203>("TREZoNFSeProviderEloTech203"); }
}  // namespace membros

}  // namespace quarv::nfse
