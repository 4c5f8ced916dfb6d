// Centi202 (data version 2.02) on its JSON service: one RPS at a time
// (GerarNfse), the query by RPS and the cancellation, each message posted as
// {"xml": message, "usuario": user, "senha": password}; the action
// "<SOAP action base>/IServiceNfse/<Operation>" (+ "Homologacao" in the test
// environment) reaches only the component's transmission hook. Its own
// cancellation message (the NFS-e key, the verification code and the
// description inside the identification), its own answer readings, its own
// yes/no and withheld-ISS codes, and its own NFS-e reader (TNFSeR_Centi202):
// the RPS number, the withheld ISS and "Observacao" directly under
// "InfNfse", the amounts of "ValoresNfse" completed by those of the
// declaration.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

using TNo = xml::TXmlNode;

// The blank row makes an empty element read as snNao. The reader relies on it for flags the city
// leaves empty, such as a "RetidoPis" with no text.
constexpr std::array<TCodigoMembro, 3> SimNaoCenti{{{snSim, "S", ""}, {snNao, "N", ""}, {snNao, "", ""}}};
// Written: withheld "1", not withheld "2"; read: "1" withheld, "0" not,
// "2" substitution, "" none.
constexpr std::array<TCodigoMembro, 2> IssRetidoEscritoCenti{{{stRetencao, "1", ""}, {stNormal, "2", ""}}};
// The blank row gives stNenhum, which keeps "nothing said" apart from an explicit "0". LerServico
// treats both alike, because only stRetencao moves the ISS into the withheld amount.
constexpr std::array<TCodigoMembro, 4> IssRetidoLidoCenti{{
    {stNormal, "0", ""}, {stRetencao, "1", ""}, {stSubstituicao, "2", ""}, {stNenhum, "", ""}}};
// The numbers in these texts follow the codes that are read, not those that are written: stNormal
// shows as "0 - Não" although it is sent as "2". stNenhum has no row here.
constexpr std::array<TCodigoMembro, 3> IssRetidoDescricaoCenti{{
    {stRetencao, "", "1 - Sim"}, {stNormal, "", "0 - Não"}, {stSubstituicao, "", "2 - Substituição"}}};

// Ties a service to its operation name and to the element name of its answer. The views do not own
// their text, so rows must be built from literals or other storage that outlives the table.
struct TOperacaoCenti {
    TServicoNFSe Servico;
    std::string_view Acao;
    std::string_view Resposta;
};
// Chamar looks its operation up here and uses the row without testing for a miss, so a service
// needs its row before a method may pass it on.
constexpr std::array<TOperacaoCenti, 3> OperacoesCenti{{
    {svGerarNFSe, "GerarNfse", "GerarNfseResposta"},
    {svConsultarNFSeRps, "ConsultarNfseRps", "ConsultarNfseRpsResposta"},
    {svCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"},
}};

}  // namespace

// ---------------------------------------------------------------------------
// The reader

class TNFSeR_Centi202 : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_Centi202"; }

    // Clears the note before anything is read, because later steps fill several fields only while
    // they are still empty or zero; values left from an earlier document would block them. The
    // type found is stored both in the reader and in the note. The result is true even when the
    // expected group is absent.
    bool LerXml() override {
        const xml::TXmlDocument doc = AbrirDocumento();
        const bool nfse = EhNFSe(Arquivo);
        TNFSe& n = *FNFSe;
        n.Clear();
        n.tpXML = tpXML = nfse ? txmlNFSe : txmlRPS;
        if (nfse)
            LerXmlNfse(doc.Root());
        else
            LerInfDeclaracaoPrestacaoServico(doc.Root());
        return true;
    }

protected:
    // The three date readings are virtual so that a derived reader can change one format alone.
    // The competence is read as a date without time, the two issue dates with their time.
    virtual rtl::TDateTime LerCompetencia(const TNo& e) { return Data(e, "Competencia"); }
    virtual rtl::TDateTime LerDataEmissaoRps(const TNo& e) { return DataHora(e, "DataEmissao"); }
    virtual rtl::TDateTime LerDataEmissao(const TNo& e) { return DataHora(e, "DataEmissao"); }

private:
    // Codes are translated through the provider, so its overrides for yes/no and withheld ISS
    // apply while reading.
    IREZoNFSeXProvider& P() const { return *FProvedor; }
    // Undoes an ampersand that is still escaped after the XML has been parsed: "A &amp; B" becomes
    // "A & B". Other entities stay as they are.
    static std::string SemAmp(std::string s) { return rtl::StringReplace(s, "&amp;", "&", rtl::rfReplaceAll); }
    // Looks inside the "CpfCnpj" wrapper of the given node and prefers the CPF; the CNPJ is read
    // only when the CPF is empty.
    static std::string CpfOuCnpj(const TNo& e) {
        const TNo d = e.Child("CpfCnpj");
        std::string r = Texto(d, "Cpf");
        return r.empty() ? Texto(d, "Cnpj") : r;
    }

    // Accepts a root that wraps "Nfse" as well as one that holds "InfNfse" directly. ObterLink
    // runs last, once the note's fields have been filled.
    void LerXmlNfse(const TNo& raiz) {
        const TNo nfse = raiz.Child("Nfse");
        LerInfNfse(nfse.IsNull() ? raiz : nfse);
        ObterLink();
    }

    // The order matters here: the note's own values go in first, then the declaration fills gaps
    // and overwrites some of them. Without "InfNfse" the note keeps its cleared fields.
    void LerInfNfse(const TNo& no) {
        const TNo e = no.Child("InfNfse");
        if (e.IsNull()) return;
        TNFSe& n = *FNFSe;
        bool ok = true;
        n.InfID.ID = rtl::Trim(e.Attribute(P().ConfigGeral().Identificador));
        n.Numero = Texto(e, "Numero");
        n.CodigoVerificacao = Texto(e, "CodigoVerificacao");
        n.DataEmissao = LerDataEmissao(e);
        n.NfseSubstituida = Texto(e, "NfseSubstituida");
        // In this layout the element holds the number itself as text. If the declaration also
        // carries an "IdentificacaoRps" group, LerIdentificacao later replaces this number and
        // adds series and type.
        n.IdentificacaoRps.Numero = Texto(e, "IdentificacaoRps");
        n.OptanteSimplesNacional = P().StrToSimNao(ok, Texto(e, "OptanteSimplesNacional"));
        n.OutrasInformacoes = RestaurarQuebras(Texto(e, "OutrasInformacoes"));
        n.StatusRps = P().StrToStatusRPS(ok, Texto(e, "Status"));
        n.InformacoesComplementares = Texto(e, "Observacao");
        // Must be set before the declaration is read: LerServico decides from it whether the ISS
        // counts as withheld, and LerValores does not read it.
        n.Servico.Valores.IssRetido = P().StrToIssRetido(ok, Texto(e, "IssRetido"));
        LerValoresNfse(e);
        LerDeclaracaoPrestacaoServico(e);
        // Read after the declaration, which may carry the same group, so a group directly under
        // "InfNfse" wins when both exist.
        LerConstrucaoCivil(e);
    }

    // Fills the NFS-e's own amounts and copies the four shared ones into the service values. It
    // has to run before LerValores, which takes a zero in these fields as "not given" and then
    // looks in the declaration.
    void LerValoresNfse(const TNo& no) {
        const TNo e = no.Child("ValoresNfse");
        if (e.IsNull()) return;
        TValoresNfse& vn = FNFSe->ValoresNfse;
        TValores& v = FNFSe->Servico.Valores;
        vn.BaseCalculo = Moeda(e, "BaseCalculo");
        vn.Aliquota = Decimal(e, "Aliquota");
        vn.ValorIss = Moeda(e, "ValorIss");
        vn.ValorLiquidoNfse = Moeda(e, "ValorLiquidoNfse");
        v.AliquotaIr = Decimal(e, "AliquotaIr");
        v.AliquotaInss = Decimal(e, "AliquotaInss");
        v.AliquotaPis = Decimal(e, "AliquotaPis");
        v.AliquotaCofins = Decimal(e, "AliquotaCofins");
        v.AliquotaCsll = Decimal(e, "AliquotaCsll");
        v.ValorIr = Moeda(e, "ValorIr");
        v.ValorInss = Moeda(e, "ValorInss");
        v.ValorPis = Moeda(e, "ValorPis");
        v.ValorCofins = Moeda(e, "ValorCofins");
        v.ValorCsll = Moeda(e, "ValorCsll");
        v.ValorServicos = Moeda(e, "ValorServicos");
        v.DescontoIncondicionado = Moeda(e, "DescontoIncondicionado");
        v.DescontoCondicionado = Moeda(e, "DescontoCondicionado");
        v.BaseCalculo = vn.BaseCalculo;
        v.Aliquota = vn.Aliquota;
        v.ValorIss = vn.ValorIss;
        v.ValorLiquidoNfse = vn.ValorLiquidoNfse;
        v.SomaRetencoesFederais = v.ValorIr + v.ValorInss + v.ValorPis + v.ValorCofins + v.ValorCsll;
        // Deductions and withholdings do not lower this total, only discounts do: services of
        // 1000.00 with a conditional discount of 30.00 and an unconditional one of 70.00 give
        // 900.00.
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    }

    void LerDeclaracaoPrestacaoServico(const TNo& no) {
        const TNo e = no.Child("DeclaracaoPrestacaoServico");
        if (!e.IsNull()) LerInfDeclaracaoPrestacaoServico(e);
    }

    // Shared by both kinds of document: for an RPS it is called on the root, for an NFS-e on the
    // "DeclaracaoPrestacaoServico" group. In the RPS case no NFS-e amounts were read before, so
    // the amounts come from the declaration alone.
    void LerInfDeclaracaoPrestacaoServico(const TNo& no) {
        const TNo e = no.Child("InfDeclaracaoPrestacaoServico");
        if (e.IsNull()) return;
        TNFSe& n = *FNFSe;
        bool ok = true;
        LerRps(e);
        n.Competencia = LerCompetencia(e);
        LerServico(e);
        LerPrestador(e);
        LerTomador(e);
        LerIntermediarioServico(e);
        LerConstrucaoCivil(e);
        n.RegimeEspecialTributacao = P().StrToRegimeEspecialTributacao(ok, Texto(e, "RegimeEspecialTributacao"));
        n.IncentivadorCultural = P().StrToSimNao(ok, Texto(e, "IncentivoFiscal"));
        // "Observacao", read earlier from the NFS-e, has priority; the declaration's text is used
        // only when that was empty.
        if (n.InformacoesComplementares.empty()) {
            std::string t = Texto(e, "InformacoesComplementares");
            // Turns escaped br marks into the configured line separator before the breaks are
            // restored. With an empty separator the marks stay, since replacing them would run the
            // lines together.
            if (!SeparadorLinhas.empty()) t = rtl::StringReplace(t, "&lt;br&gt;", SeparadorLinhas, rtl::rfReplaceAll);
            n.InformacoesComplementares = RestaurarQuebras(t);
        }
    }

    void LerRps(const TNo& no) {
        const TNo r = no.Child("Rps");
        // Some declarations put the RPS fields directly in the group, without an "Rps" element;
        // the group itself is then read in its place.
        const TNo e = r.IsNull() ? no : r;
        TNFSe& n = *FNFSe;
        bool ok = true;
        LerIdentificacao(e.Child("IdentificacaoRps"), n.IdentificacaoRps);
        n.DataEmissaoRps = LerDataEmissaoRps(e);
        n.StatusRps = P().StrToStatusRPS(ok, Texto(e, "Status"));
        // Only a cancelled status changes the situation; any other status leaves it as it was.
        if (n.StatusRps == srCancelado) n.SituacaoNfse = snCancelado;
        LerIdentificacao(e.Child("RpsSubstituido"), n.RpsSubstituido);
    }

    // Serves both the RPS itself and the one it replaces. A missing group leaves the target
    // untouched, which preserves a number already taken from "InfNfse".
    void LerIdentificacao(const TNo& e, TIdentificacaoRps& i) {
        if (e.IsNull()) return;
        bool ok = true;
        i.Numero = Texto(e, "Numero");
        i.Serie = Texto(e, "Serie");
        i.Tipo = P().StrToTipoRps(ok, Texto(e, "Tipo"));
    }

    void LerServico(const TNo& no) {
        const TNo e = no.Child("Servico");
        if (e.IsNull()) return;
        TDadosServico& s = FNFSe->Servico;
        TValores& v = s.Valores;
        bool ok = true;
        // Has to come before the withheld ISS and the net value below, as both are worked out from
        // the amounts it completes.
        LerValores(e);
        const std::string resp = Texto(e, "ResponsavelRetencao");
        // An absent code means that nobody is named as responsible, so it is set to rtNenhum
        // without asking the provider to translate an empty text.
        s.ResponsavelRetencao = resp.empty() ? rtNenhum : P().StrToResponsavelRetencao(ok, resp);
        s.ItemListaServico = NormatizarItemListaServico(Texto(e, "ItemListaServico"));
        // The description is looked up by digits alone: an item "14.01" is cut to its first five
        // characters and becomes "1401".
        s.xItemListaServico = ObterDescricaoServico(rtl::SomenteNumeros(rtl::Copy(s.ItemListaServico, 1, 5)));
        s.CodigoCnae = Texto(e, "CodigoCnae");
        s.CodigoTributacaoMunicipio = Texto(e, "CodigoTributacaoMunicipio");
        s.Discriminacao = RestaurarQuebras(Texto(e, "Discriminacao"));
        LerItensDiscriminacao(s.Discriminacao);
        s.CodigoMunicipio = Texto(e, "CodigoMunicipio");
        s.CodigoPais = Inteiro(e, "CodigoPais");
        s.ExigibilidadeISS = P().StrToExigibilidadeISS(ok, Texto(e, "ExigibilidadeISS"));
        s.MunicipioIncidencia = Inteiro(e, "MunicipioIncidencia");
        s.NumeroProcesso = Texto(e, "NumeroProcesso");
        // The whole ISS is either withheld or not. With an ISS of 50.00, stRetencao gives 50.00
        // withheld, and every other value gives zero. On services of 1000.00 with no other
        // withholding or discount, the net value worked out below is then 950.00.
        v.ValorIssRetido = v.IssRetido == stRetencao ? v.ValorIss : rtl::Currency();
        // The NFS-e's own net value stands; it is worked out where it has none.
        if (v.ValorLiquidoNfse == rtl::Currency())
            v.ValorLiquidoNfse = v.ValorServicos - v.SomaRetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                                 v.DescontoIncondicionado - v.DescontoCondicionado;
    }

    // Completes the amounts from the declaration. Service value, deductions, other withholdings
    // and the two discounts are taken from here regardless; taxes, rates, base, ISS and net value
    // only where the NFS-e left zero.
    void LerValores(const TNo& no) {
        const TNo e = no.Child("Valores");
        if (e.IsNull()) return;
        TValores& v = FNFSe->Servico.Valores;
        TValoresNfse& vn = FNFSe->ValoresNfse;
        bool ok = true;
        const rtl::Currency zero;
        // Keeps an amount the NFS-e already gave: with a ValorPis of 6.40 from "ValoresNfse", a
        // 6.50 in the declaration is ignored. A zero from the NFS-e cannot be told from a missing
        // one, so it is filled too.
        auto moedaSeZero = [&](rtl::Currency& campo, std::string_view nome) {
            if (campo == zero) campo = Moeda(e, nome);
        };
        auto taxaSeZero = [&](double& campo, std::string_view nome) {
            if (campo == 0) campo = Decimal(e, nome);
        };
        v.ValorServicos = Moeda(e, "ValorServicos");
        v.ValorDeducoes = Moeda(e, "ValorDeducoes");
        // The members are references into the service values, so the loop writes straight to the
        // note. The element names come from the suffix: "Pis" gives "AliquotaPis", "RetidoPis" and
        // "ValorPis".
        struct TImposto {
            double& Aliquota;
            TnfseSimNao& Retido;
            rtl::Currency& Valor;
            const char* Nome;
        } impostos[] = {{v.AliquotaPis, v.RetidoPis, v.ValorPis, "Pis"},
                        {v.AliquotaCofins, v.RetidoCofins, v.ValorCofins, "Cofins"},
                        {v.AliquotaInss, v.RetidoInss, v.ValorInss, "Inss"},
                        {v.AliquotaIr, v.RetidoIr, v.ValorIr, "Ir"},
                        {v.AliquotaCsll, v.RetidoCsll, v.ValorCsll, "Csll"}};
        for (TImposto& i : impostos) {
            const std::string nome(i.Nome);
            taxaSeZero(i.Aliquota, "Aliquota" + nome);
            // Read without a zero test because "ValoresNfse" supplies no withheld flags that could
            // be overwritten.
            i.Retido = P().StrToSimNao(ok, Texto(e, "Retido" + nome));
            moedaSeZero(i.Valor, "Valor" + nome);
        }
        moedaSeZero(v.ValorIss, "ValorIss");
        // Summed again because the loop may have filled taxes that were zero when LerValoresNfse
        // made its sum.
        v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        v.OutrasRetencoes = Moeda(e, "OutrasRetencoes");
        // The base, the ISS and the net value exist twice, in the NFS-e amounts and in the service
        // values. Testing the former and assigning both keeps the two copies equal.
        if (vn.BaseCalculo == zero) vn.BaseCalculo = v.BaseCalculo = Moeda(e, "BaseCalculo");
        if (vn.ValorIss == zero) vn.ValorIss = v.ValorIss = Moeda(e, "ValorIss");
        taxaSeZero(v.Aliquota, "Aliquota");
        if (vn.ValorLiquidoNfse == zero) vn.ValorLiquidoNfse = v.ValorLiquidoNfse = Moeda(e, "ValorLiquidoNfse");
        v.DescontoCondicionado = Moeda(e, "DescontoCondicionado");
        v.DescontoIncondicionado = Moeda(e, "DescontoIncondicionado");
        // Worked out anew, since the service value and both discounts have just been replaced by
        // the declaration's.
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    }

    // The provider's data may sit inside "IdentificacaoPrestador" or directly under "Prestador";
    // base points at whichever holds it. Address and contact are always sought under "Prestador".
    void LerPrestador(const TNo& no) {
        const TNo e = no.Child("Prestador");
        if (e.IsNull()) return;
        TDadosPrestador& p = FNFSe->Prestador;
        const TNo id = e.Child("IdentificacaoPrestador");
        const TNo base = id.IsNull() ? e : id;
        TIdentificacao& i = p.IdentificacaoPrestador;
        // The CNPJ may stand directly in the group; the "CpfCnpj" wrapper is tried only when it
        // does not.
        i.CpfCnpj = Texto(base, "Cnpj");
        if (i.CpfCnpj.empty()) i.CpfCnpj = CpfOuCnpj(base);
        i.InscricaoMunicipal = Texto(base, "InscricaoMunicipal");
        if (id.IsNull() && p.RazaoSocial.empty()) p.RazaoSocial = SemAmp(Texto(e, "RazaoSocial"));
        LerEndereco(e.Child("Endereco"), p.Endereco, true);
        LerContato(e, p.Contato);
    }

    // A missing group returns at once and leaves the address as it was, which lets LerTomador call
    // this twice for one address. comPais is false for the customer, whose country code is
    // therefore not read.
    void LerEndereco(const TNo& e, TEndereco& a, bool comPais) {
        if (e.IsNull()) return;
        a.Endereco = Texto(e, "Endereco");
        a.Numero = Texto(e, "Numero");
        a.Complemento = Texto(e, "Complemento");
        a.Bairro = Texto(e, "Bairro");
        a.CodigoMunicipio = Texto(e, "CodigoMunicipio");
        a.UF = Texto(e, "Uf");
        if (comPais) a.CodigoPais = Inteiro(e, "CodigoPais");
        a.CEP = Texto(e, "Cep");
        std::string uf;
        const std::string digitos = rtl::SomenteNumeros(a.CodigoMunicipio);
        // Converts the code only if it consists purely of digits and has at most nine of them, so
        // std::stoi can neither fail on the text nor overflow an int (999999999 still fits).
        // Anything else becomes 0.
        const int codigo = !digitos.empty() && digitos == a.CodigoMunicipio && digitos.size() < 10 ? std::stoi(digitos) : 0;
        ObterNomeMunicipio(codigo, uf, a.xMunicipio);
        // The state found with the municipality only fills a gap; a state given in the XML stays.
        if (a.UF.empty()) a.UF = uf;
    }

    static void LerContato(const TNo& no, TContato& c) {
        const TNo e = no.Child("Contato");
        if (e.IsNull()) return;
        c.Telefone = Texto(e, "Telefone");
        c.Email = Texto(e, "Email");
    }

    // Takes "TomadorServico" or, failing that, "Tomador".
    void LerTomador(const TNo& no) {
        TNo e = no.Child("TomadorServico");
        if (e.IsNull()) e = no.Child("Tomador");
        if (e.IsNull()) return;
        TDadosTomador& t = FNFSe->Tomador;
        t.RazaoSocial = SemAmp(Texto(e, "RazaoSocial"));
        // Name, address and contact may also be nested in the identification. The nested name is
        // used only if the outer one is empty.
        if (const TNo id = e.Child("IdentificacaoTomador"); !id.IsNull()) {
            TIdentificacao& i = t.IdentificacaoTomador;
            i.CpfCnpj = CpfOuCnpj(id);
            i.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
            i.InscricaoEstadual = Texto(id, "InscricaoEstadual");
            if (t.RazaoSocial.empty()) t.RazaoSocial = SemAmp(Texto(id, "RazaoSocial"));
            LerEndereco(id.Child("Endereco"), t.Endereco, false);
            LerContato(id, t.Contato);
        }
        // Read after the nested groups, so an outer address or contact replaces the nested one,
        // while a missing outer group leaves it in place.
        LerEndereco(e.Child("Endereco"), t.Endereco, false);
        LerContato(e, t.Contato);
    }

    void LerIntermediarioServico(const TNo& no) {
        const TNo e = no.Child("Intermediario");
        if (e.IsNull()) return;
        TDadosIntermediario& i = FNFSe->Intermediario;
        i.RazaoSocial = Texto(e, "RazaoSocial");
        i.Identificacao.CpfCnpj = CpfOuCnpj(e);
        i.Identificacao.InscricaoMunicipal = Texto(e, "InscricaoMunicipal");
    }

    void LerConstrucaoCivil(const TNo& no) {
        const TNo e = no.Child("ConstrucaoCivil");
        if (e.IsNull()) return;
        FNFSe->ConstrucaoCivil.CodigoObra = Texto(e, "CodigoObra");
        FNFSe->ConstrucaoCivil.Art = Texto(e, "Art");
    }
};

// ---------------------------------------------------------------------------
// Writer, transport and provider

class TNFSeW_Centi202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Centi202"; }
    // The base configuration runs first so that the settings below have the last word over it.
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoEmissao = fkDatHor;
        FormatoAliquota = fkDe2;
        // The city parameter "NaoFormatarItemServico" selects between the two item formats.
        FormatoItemListaServico = Provedor().ConfigGeral().Params.TemParametro("NaoFormatarItemServico") ? 1 : 3;
        OcorrenciaCodigoTributacaoMunicipio = 1;
        OcorrenciaIssRetido = 0;
        for (int* o : {&OcorrenciaCompetencia, &OcorrenciaOptanteSimplesNacional, &OcorrenciaIncentivoFiscal,
                       &OcorrenciaResponsavelRetencao, &OcorrenciaCodigoCnae, &OcorrenciaExigibilidadeISS,
                       &OcorrenciaValorIss, &OcorrenciaDescontoCondicionado})
            *o = -1;
    }
};

// The three services share one path through Chamar. The first argument of each is ignored; only
// the message is passed on.
class TREZoNFSeXWebserviceCenti202 : public TREZoNFSeXWebserviceRest2 {
public:
    using TREZoNFSeXWebserviceRest2::TREZoNFSeXWebserviceRest2;

    std::string GerarNFSe(const std::string&, const std::string& m) override { return Chamar(svGerarNFSe, m); }
    std::string ConsultarNFSeRps(const std::string&, const std::string& m) override {
        return Chamar(svConsultarNFSeRps, m);
    }
    std::string CancelarNFSe(const std::string&, const std::string& m) override { return Chamar(svCancelarNFSe, m); }

private:
    // Chooses the action base and the name suffix by the same environment test, so they cannot
    // disagree: in the test environment GerarNfse ends in "/IServiceNfse/GerarNfseHomologacao", in
    // production in "/IServiceNfse/GerarNfse".
    std::string Chamar(TServicoNFSe s, const std::string& msg) {
        const TOperacaoCenti* o = OperacaoDaTabela(OperacoesCenti, s);
        const TConfigWebServices& w = FREZoNFSe->Provider()->ConfigWebServices();
        const bool homologacao = Configuracoes().WebServices().AmbienteCodigo() == 2;
        const std::string acao = JuntarUrl(homologacao ? w.Homologacao.SoapAction : w.Producao.SoapAction,
                                           "/IServiceNfse/" + std::string(o->Acao) + (homologacao ? "Homologacao" : ""));
        DadosMsg = msg;
        return Executar(acao, msg, {std::string(o->Resposta)}, {});
    }
};

class TREZoNFSeProviderCenti202 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        g.Autenticacao.RequerLogin = true;   // (its transport sends both in every call)
        // LerRespostaEmite depends on this mode: it expects the issued note in the answer itself
        // and reads "ListaNfse" at once.
        g.ModoEnvio = mdGerarNFSe;
        g.ExigeCodigoTributacaoMunicipio = true;   // its writer requires the element
        g.ConsultaNFSeAposCancelar = false;
        // MontarMensagemCancelaNFSe places the verification code inside the identification, so the
        // caller has to supply it.
        g.CancelamentoExigeCodVerificacao = true;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = a.RpsSubstituirNFSe = true;
        DefinirVersoes(*this, "2.02", "2.02", false);
        // The namespace is not fixed: it is built from the city's entry for the current
        // environment plus the schema path.
        SetXmlNameSpace(JuntarUrl(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)), "/files/nfse.xsd"));
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_Centi202>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_Centi202>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        return NovoWebserviceMembro<TREZoNFSeXWebserviceCenti202>(*this, servico, {}, "application/json");
    }

    // No prefix and no Id; the key, the verification code and the
    // description inside the identification; the component's municipality.
    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override {
        // r.InfCancelamento must be set, as it is used without a test.
        const TInfCancelamento& i = *r.InfCancelamento;
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        // Trimmed first so that a reason made only of blanks counts as empty and its element is
        // left out.
        const std::string motivo = rtl::Trim(i.MotCancelamento);
        // Values from the cancellation data are escaped. p.CodigoVerificacao is inserted as it
        // stands, so it must arrive as a complete element, not as a bare code.
        const std::string ident =
            ElementoEscapado("Numero", i.NumeroNFSe) + Elemento("CpfCnpj", GetCpfCnpj(e.CNPJ)) + GetInscMunic(e.InscMun) +
            Elemento("CodigoMunicipio", std::to_string(FAOwner->Configuracoes().Geral().CodigoMunicipio())) +
            p.CodigoVerificacao + (motivo.empty() ? std::string() : ElementoEscapado("DescricaoCancelamento", motivo)) +
            ElementoEscapado("Id", i.ChaveNFSe);
        // The identification is wrapped with Elemento because it is already markup; escaping it
        // would turn its tags into text.
        r.ArquivoEnvio = Elemento(
            "CancelarNfseEnvio",
            "<Pedido><InfPedidoCancelamento>" + Elemento("IdentificacaoNfse", ident) +
                ElementoEscapado("CodigoCancelamento", i.CodCancelamento) + "</InfPedidoCancelamento></Pedido>",
            p.NameSpace);
    }

    // Messages, date and protocol are read in every mode; only the two listed below go on to the
    // notes. Each return inside the lambda ends the reading after at most one structural error.
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerRetornoXml(r, [&](const TNo& raiz) {
            LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
            r.Data = TNFSeRClass::DataHora(raiz, "DataRecebimento");
            r.Protocolo = TNFSeRClass::Texto(raiz, "Protocolo");
            if (r.ModoEnvio != mdLoteSincrono && r.ModoEnvio != mdGerarNFSe) return;
            const TNo lista = raiz.Child("ListaNfse");
            if (lista.IsNull()) return void(r.Erros.Adicionar(erros::ListaNfse));
            LerListaMensagens(lista, r, "ListaMensagemRetorno", "MensagemRetorno");
            const std::vector<TNo> comps = lista.Children("CompNfse");
            if (comps.empty()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            for (const TNo& c : comps) {
                // A note without its "Nfse" is not one the service issued.
                const TNo inf = c.Child("Nfse").Child("InfNfse");
                // One test covers both a missing "Nfse" and a missing "InfNfse". With several
                // notes, the response keeps the number and code of the last one read, while each
                // is loaded into the component.
                if (inf.IsNull()) continue;
                r.NumeroNota = TNFSeRClass::Texto(inf, "Numero");
                r.CodigoVerificacao = TNFSeRClass::Texto(inf, "CodigoVerificacao");
                Carregar(c, NotaDoRps(TNFSeRClass::Texto(inf, "IdentificacaoRps")));
            }
        });
    }

    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        LerRetornoXml(r, [&](const TNo& raiz) {
            LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
            const TNo lista = raiz.Child("ListaNfse");
            if (lista.IsNull()) return void(r.Erros.Adicionar(erros::ListaNfse));
            // Only the first "CompNfse" is read, as the query asks for a single RPS.
            const TNo c = lista.Child("CompNfse");
            if (c.IsNull()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            if (const TNo canc = c.Child("NfseCancelamento"); !canc.IsNull()) {
                TNo conf = canc.Child("Confirmacao");
                // The confirmation is accepted under either of two element names.
                if (conf.IsNull()) conf = canc.Child("ConfirmacaoCancelamento");
                r.DataCanc = TNFSeRClass::DataHora(conf, "DataHora");
                r.DescSituacao.clear();
                // The cancellation counts only with a real date; a group without one leaves the
                // description empty.
                if (r.DataCanc > 0) r.DescSituacao = "Nota Cancelada";
            }
            const TNo nfse = c.Child("Nfse");
            if (nfse.IsNull()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            const TNo inf = nfse.Child("InfNfse");
            r.NumeroNota = TNFSeRClass::Texto(inf, "Numero");
            r.CodigoVerificacao = TNFSeRClass::Texto(inf, "CodigoVerificacao");
            r.Data = TNFSeRClass::DataHora(inf, "DataEmissao");
            TNotasFiscais& notas = FAOwner->NotasFiscais();
            // The note is matched first by its NFS-e number and then by its RPS number, so a note
            // that does not yet hold its NFS-e number can still be found.
            TNotaFiscal* nota = r.NumeroNota.empty() ? nullptr : notas.FindByNFSe(r.NumeroNota);
            if (!nota) nota = NotaDoRps(TNFSeRClass::Texto(inf, "IdentificacaoRps"));
            Carregar(c, nota);
        });
    }

    // Success needs the returned note with "Status" equal to "3". A note with "1", for example,
    // adds the X204 error, even if the service sent no message of its own.
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerRetornoXml(r, [&](const TNo& raiz) {
            LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
            const TNo lista = raiz.Child("ListaNfse");
            if (lista.IsNull()) return void(r.Erros.Adicionar(erros::ListaNfse));
            const TNo c = lista.Child("CompNfse");
            if (c.IsNull()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            // (the note the city holds is the confirmation: without it the
            // answer confirms nothing)
            const TNo inf = c.Child("Nfse").Child("InfNfse");
            if (inf.IsNull())
                return void(r.Erros.AdicionarCancelamentoNaoConfirmado(
                    "a resposta não traz a NFS-e cancelada (CompNfse/Nfse/InfNfse)"));
            if (TNFSeRClass::Texto(inf, "Status") != "3")
                r.Erros.Adicionar("X204", "Confirmação do Cancelamento não encontrada.");
        });
    }

    // ----- Its codes
    TnfseSimNao StrToSimNao(bool& ok, std::string_view s) override {
        return static_cast<TnfseSimNao>(ValorDoCodigo(SimNaoCenti, s, snSim, ok));
    }
    // Writing and reading use different tables, so they are not inverses: stNormal is written as
    // "2", which StrToIssRetido reads as stSubstituicao. Do not merge the tables.
    std::string IssRetidoToStr(TIssRetido v) override { return CodigoDoValor(IssRetidoEscritoCenti, v); }
    TIssRetido StrToIssRetido(bool& ok, std::string_view s) override {
        return static_cast<TIssRetido>(ValorDoCodigo(IssRetidoLidoCenti, s, stNormal, ok));
    }
    std::string IssRetidoToDescricao(TIssRetido v) override { return DescricaoDoValor(IssRetidoDescricaoCenti, v); }

private:
    // nota may be null when no loaded note matches. The result of CarregarXmlNfse is dereferenced
    // at once, so it has to return a note in that case too.
    void Carregar(const TNo& comp, TNotaFiscal* nota) { SalvarXmlNfse(*CarregarXmlNfse(nota, comp)); }
    // The component's note of an RPS number (none for an answer without one).
    TNotaFiscal* NotaDoRps(const std::string& numero) {
        // An empty number skips the search, so it cannot match a note whose own RPS number is
        // empty.
        return numero.empty() ? nullptr : FAOwner->NotasFiscais().FindByRps(numero);
    }
};

namespace membros {
void RegistrarCenti() { RegistrarClasseProvedor<TREZoNFSeProviderCenti202>("TREZoNFSeProviderCenti202"); }
}  // namespace membros

}  // namespace quarv::nfse
