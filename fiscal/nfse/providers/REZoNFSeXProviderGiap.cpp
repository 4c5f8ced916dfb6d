// Giap and Intertec (the same service under another name): plain XML posted
// to the city's addresses with "Authorization" = registration-key and the
// key as "postman-token"; batches of "notaFiscal" documents in "nfe", the
// query by verification code and the cancellation. The values of the
// requests are escaped; a plain-text answer becomes one error.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/net/Http.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {
// Writes, sends and reads notes in a small XML dialect of its own, with "notaFiscal" as the
// document and "nfe" as the batch. The provider sets the options, creates the writer, reader and
// webservice, and builds the query and cancellation messages itself through CampoGiap, which
// escapes the value before wrapping it. Answers first pass through TratarXmlRetornado, which turns
// plain text into the same error shape the service uses, so the response readers need one error
// path. After an accepted emission the note in memory receives the returned numbers and its XML is
// written again from it.
std::string CampoGiap(std::string_view nome, std::string_view valor) { return Elemento(nome, xml::EscapeText(valor)); }

// The retained ISS: "1" retained, "0" not retained.
std::string IssRetidoGiap(TIssRetido v) { return v == stRetencao ? "1" : v == stNormal ? "0" : std::string(); }
// The way back from IssRetidoGiap. It is not a full inverse: text other than "1", the empty one
// included, becomes stNormal, so a value the writer left blank does not come back as it was.
TIssRetido IssRetidoDeGiap(std::string_view s) { return s == "1" ? stRetencao : stNormal; }
}  // namespace

// Builds the "notaFiscal" tree straight from the note; the same writer serves the RPS being sent
// and, once the returned numbers are filled in, the stored NFS-e.
class TNFSeW_Giap : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_Giap"; }
    void Configuracao() override {
        TNFSeWClass::Configuracao();
        // Set here because GerarXml calls Configuracao before it writes the rate; the
        // "Aliquota4Casas" parameter of the provider chooses the four-decimal format over the
        // two-decimal one.
        FormatoAliquota = FProvedor->ConfigGeral().Params.TemParametro("Aliquota4Casas") ? fkDe4 : fkDe2;
    }

    // Starts by resetting configuration, alerts and document, so nothing from an earlier run of
    // the same writer is carried over. The groups are then built one at a time and appended in
    // document order.
    bool GerarXml() override {
        Configuracao();
        FOpcoes.SeparadorDecimal = ".";
        FAlertas.clear();
        LimparDocumento();
        TNFSe& n = *FNFSe;
        // The number is reduced to digits but the series is kept as typed: number "000123" with
        // series "A" gives "000123A".
        n.InfID.ID = rtl::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
        const TDadosTomador& t = n.Tomador;
        const TValores& v = n.Servico.Valores;
        xml::TXmlElementoPtr raiz = CriarElemento("notaFiscal");
        auto grupo = [&](std::string_view nome) { return CriarElemento(nome); };
        // Text field with a minimum length of 1. The last argument is the occurrence: 1 by
        // default, 0 passed for the optional fields such as "complemento" or "numeroNota", which
        // has no value before the service answers.
        auto texto = [&](xml::TXmlElemento& g, std::string_view nome, int max, std::string_view valor, int o = 1) {
            g.Adicionar(AdicionarCampo(fkStr, "", nome, 1, max, o, valor, ""));
        };
        // Amounts go with occurrence 1, so they are treated as required fields, unlike the
        // optional texts.
        auto valor = [&](xml::TXmlElemento& g, std::string_view nome, rtl::Currency x) {
            g.Adicionar(AdicionarCampo(fkDe2, "", nome, 1, 15, 1, x, ""));
        };
        // Applied to the two free texts, "descricao" and "obs"; LerXml undoes it with
        // RestaurarQuebras, so the two sides must change together.
        const auto quebras = [&](const std::string& x) { return ConverterQuebras(x); };

        auto p = grupo("dadosPrestador");
        p->Adicionar(AdicionarCampo(fkDatBR, "", "dataEmissao", 1, 21, 1, n.DataEmissaoRps, ""));
        texto(*p, "im", 11, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
        p->Adicionar(AdicionarCampo(fkInt, "", "numeroRps", 1, 11, 1, n.IdentificacaoRps.Numero, ""));
        texto(*p, "numeroNota", 11, n.Numero, 0);
        texto(*p, "codigoVerificacao", 11, n.CodigoVerificacao, 0);
        texto(*p, "link", 11, n.Link, 0);
        // The tree takes ownership of the group, so p is null from here on and must not be used
        // again. The same holds for the other groups and for raiz at the end.
        raiz->Adicionar(std::move(p));

        const TEndereco& s = n.Servico.Endereco;
        auto sv = grupo("dadosServico");
        texto(*sv, "bairro", 25, s.Bairro);
        texto(*sv, "cep", 9, s.CEP);
        texto(*sv, "cidade", 30, s.xMunicipio);
        texto(*sv, "complemento", 30, s.Complemento, 0);
        texto(*sv, "logradouro", 50, s.Endereco);
        texto(*sv, "numero", 10, s.Numero);
        texto(*sv, "pais", 9, s.xPais);
        texto(*sv, "uf", 2, s.UF);
        raiz->Adicionar(std::move(sv));

        auto tm = grupo("dadosTomador");
        // Punctuation is removed first because the length of this text also decides "tipoDoc"
        // below.
        const std::string doc = rtl::SomenteNumeros(t.IdentificacaoTomador.CpfCnpj);
        texto(*tm, "bairro", 25, t.Endereco.Bairro);
        texto(*tm, "cep", 9, t.Endereco.CEP);
        texto(*tm, "cidade", 50, t.Endereco.xMunicipio);
        texto(*tm, "complemento", 30, t.Endereco.Complemento, 0);
        texto(*tm, "documento", 14, doc);
        texto(*tm, "email", 14, t.Contato.Email);
        texto(*tm, "ie", 14, rtl::SomenteNumeros(t.IdentificacaoTomador.InscricaoEstadual), 0);
        texto(*tm, "logradouro", 50, t.Endereco.Endereco);
        texto(*tm, "nomeTomador", 120, t.RazaoSocial);
        texto(*tm, "numero", 10, t.Endereco.Numero);
        texto(*tm, "pais", 9, t.Endereco.xPais);
        // A CPF has 11 digits and a CNPJ 14. "123.456.789-09" becomes "12345678909", 11
        // characters, so "F"; other lengths, an empty document included, give "J".
        texto(*tm, "tipoDoc", 1, doc.size() == 11 ? "F" : "J");
        texto(*tm, "uf", 2, t.Endereco.UF);
        raiz->Adicionar(std::move(tm));

        auto d = grupo("detalheServico");
        valor(*d, "cofins", v.ValorCofins);
        valor(*d, "csll", v.ValorCsll);
        valor(*d, "deducaoMaterial", v.ValorDeducoes);
        valor(*d, "descontoIncondicional", v.DescontoIncondicionado);
        valor(*d, "inss", v.ValorInss);
        valor(*d, "ir", v.ValorIr);
        texto(*d, "issRetido", 1, IssRetidoGiap(v.IssRetido));
        auto item = grupo("item");
        item->Adicionar(AdicionarCampo(FormatoAliquota, "", "aliquota", 1, 15, 1, v.Aliquota, ""));
        const std::string cnae = rtl::SomenteNumeros(n.Servico.CodigoCnae);
        // The element is left out when the code holds no digits.
        if (!cnae.empty()) item->Adicionar(AdicionarCampo(fkInt, "", "cnae", 1, 8, 0, cnae, ""));
        // The dot of the service item is dropped to fit the four positions: "14.01" is written as
        // "1401", "7.02" as "702".
        item->Adicionar(AdicionarCampo(fkInt, "", "codigo", 1, 4, 1, rtl::SomenteNumeros(n.Servico.ItemListaServico), ""));
        // The breaks are converted before the field is added, so the limit of 4000 applies to the
        // converted text, not to the one typed.
        texto(*item, "descricao", 4000, quebras(n.Servico.Discriminacao));
        valor(*item, "valor", v.ValorServicos);
        d->Adicionar(std::move(item));
        texto(*d, "obs", 4000, quebras(n.OutrasInformacoes));
        valor(*d, "pisPasep", v.ValorPis);
        raiz->Adicionar(std::move(d));
        DefinirDocumento(std::move(raiz));
        return true;
    }
};

// Fills a note from the "notaFiscal" layout the writer produces. Totals the layout does not carry
// are computed at the end, from the values read.
class TNFSeR_Giap : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_Giap"; }

    // A missing group is skipped and leaves its fields of the note as they were, yet the totals
    // are still computed and the result is still true.
    bool LerXml() override {
        const xml::TXmlDocument doc = AbrirDocumento();
        // TNo is an alias declared at the end of the class; it can be used here because member
        // bodies see the whole class.
        const TNo raiz = doc.Root();
        TNFSe& n = *FNFSe;
        n.tpXML = tpXML = Arquivo.find("notaFiscal") != std::string::npos ? txmlNFSe : txmlRPS;
        n.SituacaoNfse = snNormal;
        TValores& v = n.Servico.Valores;
        if (const TNo p = raiz.Child("dadosPrestador"); !p.IsNull()) {
            // The layout has a single date, which therefore serves as both issue date and
            // competence.
            n.DataEmissao = n.Competencia = DataPorTipo(p, "dataEmissao", fkDatBR);
            n.Numero = Texto(p, "numeroNota");
            n.IdentificacaoRps.Numero = Texto(p, "numeroRps");
            // The layout has no field for the series, so an earlier one is cleared instead of
            // staying beside a newly read number.
            n.IdentificacaoRps.Serie.clear();
            n.IdentificacaoRps.Tipo = trRPS;
            n.CodigoVerificacao = Texto(p, "codigoVerificacao");
            n.Link = Texto(p, "link");
            n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "im");
        }
        n.InfID.ID = rtl::SomenteNumeros(n.Numero);
        if (const TNo s = raiz.Child("dadosServico"); !s.IsNull()) {
            TEndereco& a = n.Servico.Endereco;
            a.Endereco = Texto(s, "logradouro");
            a.Numero = Texto(s, "numero");
            a.Bairro = Texto(s, "bairro");
            a.Complemento = Texto(s, "complemento");
            a.xMunicipio = Texto(s, "cidade");
            a.UF = Texto(s, "uf");
            a.CEP = Texto(s, "cep");
            a.xPais = Texto(s, "pais");
        }
        if (const TNo t = raiz.Child("dadosTomador"); !t.IsNull()) {
            TDadosTomador& x = n.Tomador;
            x.RazaoSocial = Texto(t, "nomeTomador");
            x.IdentificacaoTomador.InscricaoMunicipal.clear();
            x.IdentificacaoTomador.CpfCnpj = Texto(t, "documento");
            x.IdentificacaoTomador.InscricaoEstadual = Texto(t, "ie");
            x.Endereco.TipoLogradouro.clear();
            x.Endereco.Endereco = Texto(t, "logradouro");
            x.Endereco.Numero = Texto(t, "numero");
            x.Endereco.Complemento = Texto(t, "complemento");
            x.Endereco.Bairro = Texto(t, "bairro");
            // The layout names the taker's city but gives no code for it, hence the fixed "0".
            x.Endereco.CodigoMunicipio = "0";
            x.Endereco.xMunicipio = Texto(t, "cidade");
            x.Endereco.UF = Texto(t, "uf");
            x.Endereco.CEP = Texto(t, "cep");
            x.Contato.Email = Texto(t, "email");
            x.Contato.Telefone.clear();
        }
        if (const TNo d = raiz.Child("detalheServico"); !d.IsNull()) {
            v.Aliquota = Decimal(d, "Aliquota");
            v.ValorPis = Moeda(d, "pisPasep");
            v.ValorCofins = Moeda(d, "cofins");
            v.ValorInss = Moeda(d, "inss");
            v.ValorIr = Moeda(d, "ir");
            v.ValorCsll = Moeda(d, "csll");
            v.ValorDeducoes = Moeda(d, "deducaoMaterial");
            v.DescontoIncondicionado = Moeda(d, "descontoIncondicional");
            v.IssRetido = IssRetidoDeGiap(Texto(d, "issRetido"));
            // The layout gives these federal taxes as amounts without rates, so the rates are
            // zeroed to keep old ones from sitting beside new amounts.
            v.AliquotaPis = v.AliquotaCofins = v.AliquotaInss = v.AliquotaIr = v.AliquotaCsll = 0;
            // Must follow the five reads above. With PIS 6.50, COFINS 30.00, INSS 0, IR 15.00 and
            // CSLL 10.00 the sum is 61.50.
            v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
            n.OutrasInformacoes = RestaurarQuebras(Texto(d, "obs"));
            if (const TNo i = d.Child("item"); !i.IsNull()) {
                n.Servico.CodigoCnae = Texto(i, "cnae");
                n.Servico.ItemListaServico = Texto(i, "codigo");
                // The description is looked up from the code just read, so this line has to come
                // after it; it is not taken from the XML.
                n.Servico.DescricaoAtividade = ObterDescricaoServico(n.Servico.ItemListaServico);
                n.Servico.Discriminacao = RestaurarQuebras(Texto(i, "descricao"));
                // Receives the text with its line breaks already restored, so it must stay after
                // the line above.
                LerItensDiscriminacao(n.Servico.Discriminacao);
                v.Aliquota = Decimal(i, "aliquota");
                v.ValorServicos = Moeda(i, "valor");
            }
        }
        // The computed values need the service value and the rate, so they come after the item has
        // been read.
        v.ValorIss = ValorNaAliquota(v.ValorServicos, v.Aliquota);
        // Services of 1000.00 with deductions of 100.00 and an unconditional discount of 50.00,
        // the other two being zero, give 850.00, which is also used as the base below. TotalNota
        // ignores the deductions and gives 950.00.
        v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado +
                                                v.ValorIssRetido);
        v.BaseCalculo = v.ValorLiquidoNfse;
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
        return true;
    }

private:
    using TNo = xml::TXmlNode;
};

// Plain posts without a SOAP envelope: identification travels in the HTTP headers and the message
// is the body as built by the provider.
class TREZoNFSeXWebserviceGiap : public TREZoNFSeXWebserviceNoSoap {
public:
    using TREZoNFSeXWebserviceNoSoap::TREZoNFSeXWebserviceNoSoap;

    void DefinirCabecalhos(net::THttpHeaders& h) override {
        TREZoNFSeXWebserviceNoSoap::DefinirCabecalhos(h);
        const TEmitenteConfNFSe& e = Configuracoes().Geral().Emitente;
        // Runs after the inherited headers, so these values are the ones that stay. Registration
        // "12345" with key "ABC" gives "12345-ABC"; the registration goes as configured, not
        // reduced to digits as in the query message.
        h.Set("Authorization", e.InscMun + "-" + e.WSChaveAutoriz);
        h.Set("postman-token", e.WSChaveAutoriz);
    }
// The operations differ in name alone: the header argument is ignored and the message is sent with
// an empty action and no extra arguments. The three names match the services enabled in the
// provider's Configuracao.
#define QUARV_GIAP_OPERACAO(nome) \
    std::string nome(const std::string&, const std::string& m) override { return Executar("", m, {}, {}); }
    QUARV_GIAP_OPERACAO(Recepcionar)
    QUARV_GIAP_OPERACAO(ConsultarNFSeRps)
    QUARV_GIAP_OPERACAO(CancelarNFSe)
#undef QUARV_GIAP_OPERACAO

    std::string TratarXmlRetornado(const std::string& r) override {
        // Text lacking either angle bracket cannot be XML, and this covers an empty answer too. It
        // is wrapped as "notaFiscal" with "messages", the path ProcessarMensagemErros follows, so
        // "Acesso negado" ends up as an ordinary error with an empty code. Escaping comes last so
        // that the text cannot break the XML around it.
        if (r.find('<') == std::string::npos || r.find('>') == std::string::npos)
            return "<nfeReposta><notaFiscal><messages><code></code><message>" + xml::EscapeText(Entidades(r)) +
                   "</message><Correcao></Correcao></messages></notaFiscal></nfeReposta>";
        // Answers with markup are cleaned and trimmed at both ends before they are parsed.
        return std::string(rtl::Trim(
            TratarRetorno(r, {Corpo, EntidadesDeDocumento, UTF8, Declaracao, EspacosTodos, Quebras})));
    }
};

// Ties the parts together: builds the messages, reads the answers and puts the results into the
// response objects and the notes in memory.
class TREZoNFSeProviderGiap : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    // The inherited defaults come first and are then overridden. Access rests on the authorization
    // key, with no certificate required, and the three services enabled are the ones the
    // webservice implements.
    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.Identificador.clear();
        g.SeparadorLinhas = "\r\n";
        g.UseCertificateHTTP = false;
        g.ModoEnvio = mdLoteAssincrono;
        g.ConsultaLoteRpsAposEnvio = false;
        g.ConsultaNFSeAposCancelar = false;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerChaveAutorizacao = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteAssincrono = s.ConsultarRps = s.CancelarNfse = true;
        g.Particularidades.PermiteTagOutrasInformacoes = true;
        SetXmlNameSpace("");
        // These names must agree with the root written by GerarXml and with the wrapper added in
        // MontarMensagemEmite.
        FConfigMsgDados.XmlRps.InfElemento = FConfigMsgDados.LoteRps.InfElemento = "notaFiscal";
        FConfigMsgDados.XmlRps.DocElemento = FConfigMsgDados.LoteRps.DocElemento = "nfe";
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override { return TNFSeWClass::Criar<TNFSeW_Giap>(*this, nfse); }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override { return TNFSeRClass::Criar<TNFSeR_Giap>(*this, nfse); }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        return NovoWebserviceMembro<TREZoNFSeXWebserviceGiap>(*this, servico, {}, "application/xml");
    }

    // Nothing to wrap: the writer already gives a complete "notaFiscal", so the batch is a plain
    // sequence of them.
    std::string PrepararRpsLote(std::string_view x) override { return std::string(x); }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        // The content is XML already, so it goes through Elemento and not through CampoGiap, which
        // would escape its tags.
        r.ArquivoEnvio = Elemento("nfe", p.Xml);
    }
    // Reads the answer to a batch. Recorded errors end the reading before any note is touched; an
    // answer with neither errors nor notes is itself recorded as an error.
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            ProcessarMensagemErros(raiz, r);
            if (!r.Erros.Empty()) return;
            const auto notas = raiz.Children("notaFiscal");
            if (notas.empty()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            for (const xml::TXmlNode& x : notas) {
                // With several notes these fields are overwritten on every turn and end with the
                // last one; Resumos keeps an entry for each.
                r.NumeroNota = TNFSeRClass::Texto(x, "numeroNota");
                r.CodigoVerificacao = TNFSeRClass::Texto(x, "codigoVerificacao");
                r.Situacao = TNFSeRClass::Texto(x, "statusEmissao");
                // Turns an "&amp;" still present in the text read back into "&", so that the
                // link's query parameters are separated properly.
                r.Link = rtl::StringReplace(TNFSeRClass::Texto(x, "link"), "&amp;", "&", rtl::rfReplaceAll);
                r.NumeroRps = TNFSeRClass::Texto(x, "numeroRps");
                TNFSeResumoCollectionItem& s = r.Resumos.New();
                s.NumeroNota = r.NumeroNota;
                s.CodigoVerificacao = r.CodigoVerificacao;
                s.NumeroRps = r.NumeroRps;
                s.Link = r.Link;
                s.Situacao = r.Situacao;
                // Matches the answer to a loaded note by RPS number; failing that, one is loaded
                // from the XML that was sent. If neither works the summary entry stays and the
                // loop goes on to the next note.
                TNotaFiscal* nota = FAOwner->NotasFiscais().FindByRps(r.NumeroRps);
                if (!nota) nota = CarregarXmlNfse(nullptr, r.ArquivoEnvio);
                if (!nota) continue;
                TNFSe& n = nota->NFSe();
                n.Numero = r.NumeroNota;
                n.CodigoVerificacao = r.CodigoVerificacao;
                n.Link = r.Link;
                n.IdentificacaoRps.Numero = r.NumeroRps;
                std::string xml, alertas;
                // Must come after the assignments above: the writer takes "numeroNota",
                // "codigoVerificacao" and "link" from the note, and the XML saved would lack them
                // otherwise.
                ProduzirXml(n, xml, alertas);
                nota->SetXmlNfse(xml);
                SalvarXmlNfse(*nota);
            }
        });
    }

    // The request identifies the note by its verification code, not by the RPS number. Without the
    // code an error is recorded and ArquivoEnvio is not filled.
    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        if (r.CodigoVerificacao.empty()) return void(r.Erros.Adicionar(erros::CodVerificacao));
        r.ArquivoEnvio = Elemento("consulta", CampoGiap("inscricaoMunicipal",
                                                        rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.InscMun)) +
                                                  CampoGiap("codigoVerificacao", r.CodigoVerificacao));
    }
    // Maps "notaExiste" to a description: "Sim" is authorized, "Cancelada" is cancelled and any
    // other text, an empty one included, is not found. Errors do not stop it, so the remaining
    // fields are read in either case.
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            ProcessarMensagemErros(raiz, r);
            r.CodigoVerificacao = TNFSeRClass::Texto(raiz, "codigoVerificacao");
            const std::string existe = TNFSeRClass::Texto(raiz, "notaExiste");
            if (existe == "Sim") {
                r.DescSituacao = "Nota Autorizada";
            } else if (existe == "Cancelada") {
                r.DescSituacao = "Nota Cancelada";
                // Cancellation data is filled in this branch alone; for the other states the
                // object is left untouched.
                r.Cancelamento->DataHora = TNFSeRClass::DataPorTipo(raiz, "dataCancelamento", fkDatBR);
                r.Cancelamento->Sucesso = "Nota Cancelada";
            } else {
                r.DescSituacao = "Nota não Encontrada";
            }
            r.NumeroNota = TNFSeRClass::Texto(raiz, "numeroNota");
            r.Link = TNFSeRClass::Texto(raiz, "wsLink");
        });
    }

    // Needs a reason code and a note number. The checks stop at the first one missing, so a
    // request lacking both reports just the reason code.
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.CodCancelamento.empty()) return void(r.Erros.Adicionar(erros::CodCancelamento));
        if (i.NumeroNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        r.ArquivoEnvio = Elemento("nfe", Elemento("cancelaNota", CampoGiap("codigoMotivo", i.CodCancelamento) +
                                                                    CampoGiap("numeroNota", i.NumeroNFSe)));
    }
    // Records an error unless the answer confirms the cancellation. Messages from the service come
    // first, and when there are any the checks on status and number are skipped, so the service's
    // own reason is not followed by a second, generic error.
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            ProcessarMensagemErros(raiz, r);
            r.NumeroLote = TNFSeRClass::Texto(raiz, "NumeroLote");
            const xml::TXmlNode nota = raiz.Child("notaFiscal");
            if (nota.IsNull()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            // (the service's verdict is the note's status 200, of the note
            // asked where it names one; another status is its refusal)
            if (!r.Erros.Empty()) return;
            // Trimmed because both values are compared as text; a status surrounded by blanks
            // still counts as "200".
            const std::string status(rtl::Trim(TNFSeRClass::Texto(nota, "statusEmissao")));
            const std::string numero(rtl::Trim(TNFSeRClass::Texto(nota, "numeroNota")));
            const std::string& pedida = r.InfCancelamento->NumeroNFSe;
            // With note "15" asked, status 200 and number "15" or no number pass; status 200 with
            // number "16" is recorded as not confirmed, as is an absent status.
            if (status != "200")
                r.Erros.AdicionarCancelamentoNaoConfirmado(status.empty() ? "a resposta não traz o statusEmissao"
                                                                          : "statusEmissao " + status + ", não 200");
            else if (!numero.empty() && numero != pedida)
                r.Erros.AdicionarCancelamentoNaoConfirmado("a resposta é da NFS-e " + numero + ", não da " + pedida);
        });
    }

private:
    // The messages of the first "notaFiscal" whose status is not 200.
    static void ProcessarMensagemErros(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r) {
        const xml::TXmlNode nota = raiz.Child("notaFiscal");
        // A missing status does not count as 200, which is what lets the message of a wrapped
        // plain-text answer through, since that wrapper has no "statusEmissao".
        if (nota.IsNull() || TNFSeRClass::Inteiro(nota, "statusEmissao") == 200) return;
        // Accepts a message's code and text either as attributes or as child elements, the
        // attribute taking precedence when both exist.
        const auto valor = [](const xml::TXmlNode& m, std::string_view nome) {
            return m.HasAttribute(nome) ? m.Attribute(nome) : TNFSeRClass::Texto(m, nome);
        };
        // A refused note without "messages" adds nothing to Erros, so callers cannot take an empty
        // list as proof of acceptance.
        for (const xml::TXmlNode& m : nota.Children("messages")) r.Erros.Adicionar(valor(m, "code"), valor(m, "message"), "");
    }
};

// Intertec: Giap under another name.
class TNFSeW_Intertec : public TNFSeW_Giap {
public:
    using TNFSeW_Giap::TNFSeW_Giap;
    // Without this override the writer would report the name inherited from TNFSeW_Giap.
    std::string NomeClasse() const override { return "TNFSeW_Intertec"; }
};
class TNFSeR_Intertec : public TNFSeR_Giap {
public:
    using TNFSeR_Giap::TNFSeR_Giap;
};
class TREZoNFSeXWebserviceIntertec : public TREZoNFSeXWebserviceGiap {
public:
    using TREZoNFSeXWebserviceGiap::TREZoNFSeXWebserviceGiap;
};
// Configuration, messages and answer handling are inherited. The three factories are overridden
// because the inherited ones create the Giap classes by name; a change to the content type in one
// NovoWebservice has to be repeated in the other.
class TREZoNFSeProviderIntertec : public TREZoNFSeProviderGiap {
public:
    using TREZoNFSeProviderGiap::TREZoNFSeProviderGiap;
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_Intertec>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_Intertec>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        return NovoWebserviceMembro<TREZoNFSeXWebserviceIntertec>(*this, servico, {}, "application/xml");
    }
};

namespace membros {
// Registers both providers, each under a string equal to its class name; the two are separate
// entries although they share their behaviour.
void RegistrarGiap() {
    RegistrarClasseProvedor<TREZoNFSeProviderGiap>("TREZoNFSeProviderGiap");
    RegistrarClasseProvedor<TREZoNFSeProviderIntertec>("TREZoNFSeProviderIntertec");
}
}  // namespace membros

}  // namespace quarv::nfse
