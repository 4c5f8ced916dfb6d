// ISSCambe: one RPS per call as the document "declaracaoPrestacaoServico",
// and the NFS-e query by number or date range, in SOAP 1.1 with an empty
// action and a login header (user, password and CNPJ, escaped). The answer's
// note is read from the whole reply. Nothing signed, no client certificate.
#include <memory>
#include <span>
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

// Person kind and tax situation: parallel lists, the last match winning
// both ways (so "5" reads as immune while exempt also writes "5").
const TCodigoMembro TipoPessoaCambe[] = {
    {tpPJdoMunicipio, "1", ""}, {tpPJforaMunicipio, "2", ""}, {tpPF, "3", ""},
    {tpPFNaoIdentificada, "4", ""}, {tpPJforaPais, "5", ""},
};
const TCodigoMembro SituacaoTribCambe[] = {
    {tsTributadaNoPrestador, "1", ""}, {tsFixo, "2", ""}, {tsTibutadaNoTomador, "3", ""}, {tsOutroMunicipio, "4", ""},
    {tsIsenta, "5", ""},               {tsImune, "5", ""}, {tsNaoTributada, "6", ""},
};
std::string CodigoCambe(std::span<const TCodigoMembro> t, int valor) {
    std::string r;
    for (const TCodigoMembro& c : t)
        if (c.Valor == valor) r = c.Codigo;
    return r;
}
int ValorCambe(std::span<const TCodigoMembro> t, std::string_view codigo, bool& ok) {
    int r = t.front().Valor;
    ok = false;
    for (const TCodigoMembro& c : t)
        if (rtl::SameText(c.Codigo, codigo)) {
            r = c.Valor;
            ok = true;
        }
    return r;
}

// The path of the returned note: root / ListaDadosNFSeInfo / DadosNFSe /
// EspelhoXML / NFSe (null when a step is missing).
xml::TXmlNode NFSeCambe(const xml::TXmlNode& raiz) {
    xml::TXmlNode n = raiz;
    for (const char* passo : {"ListaDadosNFSeInfo", "DadosNFSe", "EspelhoXML", "NFSe"}) {
        if (n.IsNull()) break;
        n = n.Child(passo);
    }
    return n;
}

}  // namespace

class TNFSeW_ISSCambe : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_ISSCambe"; }

    void Configuracao() override {
        TNFSeWClass::Configuracao();
        FOpcoes.QuebradeLinha = "\r\n";
        FOpcoes.RetirarEspacos = false;
    }

    bool GerarXml() override {
        Configuracao();
        FOpcoes.SeparadorDecimal = ".";
        FOpcoes.SuprimirDecimais = false;
        FAlertas.clear();
        LimparDocumento();
        TNFSe& n = *FNFSe;
        const TValores& v = n.Servico.Valores;
        const TDadosTomador& t = n.Tomador;
        const TREZoNFSeXConfigParams& params = FProvedor->ConfigGeral().Params;
        xml::TXmlElementoPtr raiz = CriarElemento("declaracaoPrestacaoServico");
        auto texto = [&](xml::TXmlElemento& g, std::string_view nome, int max, std::string_view valor, int o = 1) {
            g.Adicionar(AdicionarCampo(fkStr, "", nome, 1, max, o, valor, ""));
        };
        auto valor = [&](xml::TXmlElemento& g, std::string_view nome, rtl::Currency x) {
            g.Adicionar(AdicionarCampo(fkDe2, "", nome, 1, 15, 1, x, ""));
        };
        auto pais = [](int p) { return p == 0 ? std::string() : std::to_string(p); };
        if (!n.IdentificacaoRps.Numero.empty()) {
            auto r = CriarElemento("RPS");
            texto(*r, "RPSNumero", 10, n.IdentificacaoRps.Numero);
            r->Adicionar(AdicionarCampo(fkDat, "", "RPSDataEmissao", 1, 10, 1, n.DataEmissao, ""));
            raiz->Adicionar(std::move(r));
        }
        auto p = CriarElemento("dadosPrestador");
        texto(*p, "prestadorCMC", 9, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
        raiz->Adicionar(std::move(p));
        auto tm = CriarElemento("dadosTomador");
        texto(*tm, "tipoTomador", 1, FProvedor->TipoPessoaNFSeToStr(t.IdentificacaoTomador.Tipo));
        texto(*tm, "tomadorCPFCNPJ", 14, t.IdentificacaoTomador.CpfCnpj, 0);
        texto(*tm, "tomadorInscricaoEstadual", 15, t.IdentificacaoTomador.InscricaoEstadual, 0);
        texto(*tm, "tomadorCMC", 9, t.IdentificacaoTomador.InscricaoMunicipal, 0);
        texto(*tm, "tomadorRazaoSocial", 60, t.RazaoSocial, 0);
        texto(*tm, "tomadorLogradouro", 40, t.Endereco.Endereco, 0);
        texto(*tm, "tomadorNumero", 6, t.Endereco.Numero, 0);
        texto(*tm, "tomadorComplemento", 30, t.Endereco.Complemento, 0);
        texto(*tm, "tomadorBairro", 40, t.Endereco.Bairro, 0);
        texto(*tm, "tomadorCEP", 8, rtl::SomenteNumeros(t.Endereco.CEP), 0);
        texto(*tm, "tomadorMunicipio", 9, rtl::SomenteNumeros(t.Endereco.CodigoMunicipio), 0);
        texto(*tm, "tomadorUF", 2, t.Endereco.UF, 0);
        texto(*tm, "tomadorEmail", 50, t.Contato.Email, 0);
        tm->Adicionar(AdicionarCampo(fkInt, "", "tomadorPais", 1, 5, 0, pais(t.Endereco.CodigoPais), ""));
        raiz->Adicionar(std::move(tm));
        auto d = CriarElemento("demaisDados");
        texto(*d, "servicoISS", 9, rtl::SomenteNumeros(n.Servico.ItemListaServico));
        texto(*d, "codigoObra", 15, n.ConstrucaoCivil.CodigoObra, 0);
        texto(*d, "ART", 20, n.ConstrucaoCivil.Art, 0);
        texto(*d, "incentivoFiscal", 5, "false");
        texto(*d, "optanteSimplesNacional", 5, n.OptanteSimplesNacional == snSim ? "true" : "false");
        const double aliquota = NormatizarAliquota(v.Aliquota, params.TemParametro("Dividir100"));
        d->Adicionar(AdicionarCampo(params.TemParametro("Aliquota2Casas") ? fkDe2 : fkDe4, "", "aliquota", 1, 6, 1,
                                    aliquota, ""));
        texto(*d, "ISSDevido", 1, FProvedor->SituacaoTribToStr(n.SituacaoTrib));
        d->Adicionar(AdicionarCampo(fkInt, "", "paisPrestacao", 1, 5, 0, pais(n.Servico.CodigoPais), ""));
        texto(*d, "municipioPrestacao", 9, n.Servico.CodigoMunicipio, 0);
        valor(*d, "servicoValor", v.ValorServicos);
        valor(*d, "valorBaseCalculo", v.BaseCalculo);
        texto(*d, "tipoDeducao", 1, "1");
        valor(*d, "valorDeducao", v.ValorDeducoes);
        valor(*d, "valorIR", v.ValorIr);
        valor(*d, "valorPIS", v.ValorPis);
        valor(*d, "valorCOFINS", v.ValorCofins);
        valor(*d, "valorCSLL", v.ValorCsll);
        valor(*d, "valorINSS", v.ValorInss);
        texto(*d, "servicoDiscriminacao", 1400, n.Servico.Discriminacao, 0);
        raiz->Adicionar(std::move(d));
        DefinirDocumento(std::move(raiz));
        return true;
    }
};

class TNFSeR_ISSCambe : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_ISSCambe"; }

    bool LerXml() override {
        const xml::TXmlDocument doc = AbrirDocumento();
        if (Arquivo.find("DadosNFSe") == std::string::npos) {
            FNFSe->tpXML = tpXML = txmlRPS;
            return true;
        }
        FNFSe->tpXML = tpXML = txmlNFSe;
        const TNo x = NFSeCambe(doc.Root());
        if (x.IsNull()) return true;
        LerIdentificacao(x);
        if (const TNo s = x.Child("substituicaoNFSe"); !s.IsNull()) {
            FNFSe->NfseSubstituidora = Texto(s, "NFSeSubstituta");
            FNFSe->NfseSubstituida = Texto(s, "NFSeSubstituida");
        }
        if (const TNo d = x.Child("dadosNFSe"); !d.IsNull()) {
            if (const TNo p = d.Child("dadosPrestador"); !p.IsNull()) LerPrestador(p);
            if (const TNo t = d.Child("dadosTomador"); !t.IsNull()) LerTomador(t);
            if (const TNo o = d.Child("demaisDados"); !o.IsNull()) LerDemais(o);
        }
        return true;
    }

private:
    using TNo = xml::TXmlNode;

    void Municipio(TEndereco& e) {
        std::string uf;
        ObterNomeMunicipio(rtl::StrToIntDef(e.CodigoMunicipio, 0), uf, e.xMunicipio);
        if (e.UF.empty()) e.UF = uf;
    }
    void LerIdentificacao(const TNo& x) {
        const TNo i = x.Child("identificacaoNFSe");
        if (i.IsNull()) return;
        TNFSe& n = *FNFSe;
        n.Numero = Texto(i, "numero");
        n.CodigoVerificacao = Texto(i, "codigoVerificacao");
        n.Link = rtl::StringReplace(Texto(i, "linkImpressao"), "&amp;", "&", rtl::rfReplaceAll);
        n.DataEmissao = DataHora(i, "dataEmissao");
        // The competence: year and two-digit month, the first of that month.
        const std::string ano = Texto(i, "anoCompetencia");
        const int mes = rtl::StrToIntDef(Texto(i, "mesCompetencia"), 0);
        n.Competencia = ano.empty() && mes == 0 ? 0 : rtl::EncodeDate(rtl::StrToIntDef(ano, 0), mes, 1);
        n.dhRecebimento = rtl::Now();
        n.SituacaoNfse = Texto(i, "statusNFSe") == "CANCELADA" ? snCancelado : snNormal;
    }
    void LerPrestador(const TNo& p) {
        TDadosPrestador& d = FNFSe->Prestador;
        d.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "prestadorCMC");
        d.IdentificacaoPrestador.CpfCnpj = Texto(p, "prestadorCNPJ");
        d.RazaoSocial = Texto(p, "prestadorRazaoSocial");
        d.NomeFantasia = Texto(p, "prestadorNomeFantasia");
        TEndereco& e = d.Endereco;
        e.Endereco = Texto(p, "prestadorLogradouro");
        e.Numero = Texto(p, "prestadorNumero");
        e.Complemento = Texto(p, "prestadorComplemento");
        e.Bairro = Texto(p, "prestadorBairro");
        e.CEP = Texto(p, "prestadorCEP");
        e.CodigoMunicipio = Texto(p, "prestadorMunicipio");
        e.UF = Texto(p, "prestadorUF");
        Municipio(e);
        d.Contato.Telefone = Texto(p, "prestadorTelefone");
        d.Contato.Email = Texto(p, "prestadorEmail");
    }
    void LerTomador(const TNo& t) {
        TDadosTomador& d = FNFSe->Tomador;
        bool ok = true;
        d.IdentificacaoTomador.Tipo = FProvedor->StrToTipoPessoaNFSe(ok, Texto(t, "tipoTomador"));
        d.IdentificacaoTomador.CpfCnpj = Texto(t, "tomadorCPFCNPJ");
        d.IdentificacaoTomador.InscricaoEstadual = Texto(t, "tomadorInscricaoEstadual");
        d.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "tomadorCMC");
        d.RazaoSocial = Texto(t, "tomadorRazaoSocial");
        TEndereco& e = d.Endereco;
        e.Endereco = Texto(t, "tomadorLogradouro");
        e.Numero = Texto(t, "tomadorNumero");
        e.Complemento = Texto(t, "tomadorComplemento");
        e.Bairro = Texto(t, "tomadorBairro");
        e.CEP = Texto(t, "tomadorCEP");
        e.CodigoMunicipio = Texto(t, "tomadorMunicipio");
        e.UF = Texto(t, "tomadorUF");
        e.CodigoPais = Inteiro(t, "tomadorPais");
        Municipio(e);
        FNFSe->Servico.CodigoMunicipio = e.CodigoMunicipio;
        d.Contato.Email = Texto(t, "tomadorEmail");
    }
    void LerDemais(const TNo& o) {
        TNFSe& n = *FNFSe;
        TValores& v = n.Servico.Valores;
        n.OptanteSimplesNacional = Texto(o, "optanteSimplesNacional") == "true" ? snSim : snNao;
        n.IncentivadorCultural = Texto(o, "incentivoFiscal") == "true" ? snSim : snNao;
        n.Servico.ItemListaServico = NormatizarItemListaServico(Texto(o, "servicoISS"));
        n.Servico.DescricaoAtividade = ObterDescricaoServico(n.Servico.ItemListaServico);
        n.Servico.Discriminacao = RestaurarQuebras(Texto(o, "servicoDiscriminacao"));
        LerItensDiscriminacao(n.Servico.Discriminacao);
        n.ValoresNfse.ValorLiquidoNfse = v.ValorServicos = Moeda(o, "servicoValor");
        n.ValoresNfse.BaseCalculo = v.BaseCalculo = Moeda(o, "valorBaseCalculo");
        n.ValoresNfse.Aliquota = v.Aliquota = Decimal(o, "aliquota") * 100;
        n.ValoresNfse.ValorIss = v.ValorIss = Moeda(o, "valorISS");
        v.ValorDeducoes = Moeda(o, "valorDeducao");
        v.ValorIr = Moeda(o, "valorIR");
        v.ValorPis = Moeda(o, "valorPIS");
        v.ValorCofins = Moeda(o, "valorCOFINS");
        v.ValorCsll = Moeda(o, "valorCSLL");
        v.ValorInss = Moeda(o, "valorINSS");
        v.IssRetido = Texto(o, "ISSRetido") == "false" ? stNormal : stRetencao;
        v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        v.ValorLiquidoNfse = Moeda(o, "valorLiquidoNFSe");
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
        n.Servico.CodigoMunicipio = Texto(o, "municipioPrestacao");
        n.Servico.MunicipioIncidencia = Inteiro(o, "municipioIncidencia");
        n.OutrasInformacoes = RestaurarQuebras(Texto(o, "outrasInformacoes"));
        bool ok = true;
        n.SituacaoTrib = FProvedor->StrToSituacaoTrib(ok, Texto(o, "ISSDevido"));
        n.OrgaoGerador.CodigoMunicipio = Texto(o, "municipioOrgaoGerador");
        n.OrgaoGerador.Uf = Texto(o, "UFOrgaoGerador");
    }
};

class TREZoNFSeXWebserviceISSCambe : public TREZoNFSeXWebserviceSoap11 {
public:
    using TREZoNFSeXWebserviceSoap11::TREZoNFSeXWebserviceSoap11;

    // The city's schema namespace (NS) and security namespace (NSA).
    std::string NameSpace, NameSpaceSeguranca;

    std::string GerarNFSe(const std::string&, const std::string& m) override { return Chamar("GeracaoNFSeRequest", m); }
    std::string ConsultarNFSePorFaixa(const std::string&, const std::string& m) override {
        return Chamar("ConsultarNFSeRequest", m);
    }
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Prefixos, EComercial});
    }

private:
    std::string Chamar(const std::string& elemento, const std::string& m) {
        DadosMsg = m;
        const TEmitenteConfNFSe& e = Configuracoes().Geral().Emitente;
        const std::string login = "<auth:authentication xmlns:auth=\"" + xml::EscapeAttribute(NameSpaceSeguranca) +
                                  "\">" + ElementoEscapado("auth:username", e.WSUser) +
                                  ElementoEscapado("auth:password", e.WSSenha) +
                                  ElementoEscapado("auth:CNPJ", rtl::SomenteNumeros(e.CNPJ)) + "</auth:authentication>";
        return ExecutarCabecalho("", Elemento(elemento, m, DeclaracaoPadrao(NameSpace)), {}, {}, login);
    }
};

class TREZoNFSeProviderISSCambe : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.Identificador.clear();
        g.UseCertificateHTTP = false;
        g.ModoEnvio = mdGerarNFSe;
        g.ConsultaNFSeAposCancelar = false;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerLogin = true;
        g.ServicosDisponibilizados.EnviarUnitario = g.ServicosDisponibilizados.ConsultarFaixaNfse = true;
        SetSchemas("nfse-cambe-schema-v1_0.xsd");
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_ISSCambe>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_ISSCambe>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        auto w = NovoWebserviceMembro<TREZoNFSeXWebserviceISSCambe>(*this, servico);
        auto& c = static_cast<TREZoNFSeXWebserviceISSCambe&>(*w);
        // The city table's schema namespace, else the one under the service
        // host; the security namespace beside it.
        std::string ns = rtl::Trim(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)));
        const std::string base = "http://" + HostDaUrl(w->URL) + "/nfse-ws";
        if (ns.empty()) ns = base + "/xmlschema/v1_0";
        c.NameSpace = ns;
        const size_t k = ns.find("/xmlschema/");
        c.NameSpaceSeguranca = k == std::string::npos ? base + "/security" : ns.substr(0, k) + "/security";
        return w;
    }

    std::string TipoPessoaNFSeToStr(TTipoPessoaNFSe v) override { return CodigoCambe(TipoPessoaCambe, v); }
    TTipoPessoaNFSe StrToTipoPessoaNFSe(bool& ok, std::string_view s) override {
        return static_cast<TTipoPessoaNFSe>(ValorCambe(TipoPessoaCambe, s, ok));
    }
    std::string SituacaoTribToStr(TSituacaoTrib v) override { return CodigoCambe(SituacaoTribCambe, v); }
    TSituacaoTrib StrToSituacaoTrib(bool& ok, std::string_view s) override {
        return static_cast<TSituacaoTrib>(ValorCambe(SituacaoTribCambe, s, ok));
    }

    std::string PrepararRpsLote(std::string_view x) override { return std::string(x); }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override { r.ArquivoEnvio = p.Xml; }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override { LerNota(r, true); }

    void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override {
        const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
        const std::string prestador = "<dadosPrestador>" +
                                      ElementoEscapado("prestadorCMC", rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.InscMun)) +
                                      "</dadosPrestador>";
        if (i.tpConsulta == tcPorFaixa) {
            if (i.NumeroIniNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroInicial));
            if (i.NumeroFinNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroFinal));
            r.Metodo = svConsultarNFSePorFaixa;
            r.ArquivoEnvio = "<servicosTomados>2</servicosTomados><faixaNumero>" +
                             ElementoEscapado("numeroInicial", i.NumeroIniNFSe) +
                             ElementoEscapado("numeroFinal", i.NumeroFinNFSe) + "<tipoFaixa>1</tipoFaixa></faixaNumero>" +
                             prestador;
            return;
        }
        r.Metodo = svConsultarNFSePorFaixa;
        std::string faixa;
        if (i.DataInicial > 0 && i.DataFinal > 0)
            faixa = "<faixaData>" + ElementoEscapado("dataInicial", rtl::FormatDateTime("yyyy-mm-dd", i.DataInicial)) +
                    ElementoEscapado("dataFinal", rtl::FormatDateTime("yyyy-mm-dd", i.DataFinal)) +
                    "<tipoFaixa>1</tipoFaixa></faixaData>";
        r.ArquivoEnvio = "<servicosTomados>2</servicosTomados>" + faixa + prestador;
    }
    void LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override { LerNota(r, false); }

private:
    // The city's messages, then the first returned note: loaded from the
    // whole reply into the note of its number, else, for an emission, into
    // the RPS that was sent (one per call), else into a new note.
    void LerNota(TNFSeWebserviceResponse& r, bool emissao) {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            for (const xml::TXmlNode& m : raiz.Child("ListaMensagemRetorno").Children("MensagemRetorno"))
                if (!TNFSeRClass::Texto(m, "Mensagem").empty())
                    r.Erros.Adicionar(TNFSeRClass::Texto(m, "Codigo"), TNFSeRClass::Texto(m, "Mensagem"),
                                      TNFSeRClass::Texto(m, "Correcao"));
            const xml::TXmlNode id = NFSeCambe(raiz).Child("identificacaoNFSe");
            if (id.IsNull()) return;
            r.NumeroNota = TNFSeRClass::Texto(id, "numero");
            r.Link = rtl::StringReplace(TNFSeRClass::Texto(id, "linkImpressao"), "&amp;", "&", rtl::rfReplaceAll);
            TNotasFiscais& l = FAOwner->NotasFiscais();
            TNotaFiscal* nota = l.FindByNFSe(r.NumeroNota);
            if (!nota && emissao && l.Count() == 1) nota = &l[0];
            nota = CarregarXmlNfse(nota, raiz);
            if (nota) SalvarXmlNfse(*nota);
        });
    }
};

namespace membros {
void RegistrarISSCambe() { RegistrarClasseProvedor<TREZoNFSeProviderISSCambe>("TREZoNFSeProviderISSCambe"); }
}  // namespace membros

}  // namespace quarv::nfse
