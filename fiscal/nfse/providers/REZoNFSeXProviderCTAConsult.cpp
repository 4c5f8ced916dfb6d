// CTAConsult: one SOAP 1.1 operation, "wsn:executar", whose two arguments
// carry the escaped header and data documents. The note is an "nfse"
// document whose groups travel in "nfseLote" with the city (TOM code), the
// moment and the authorisation token; the cancellation is
// "cancelamentoNfseLote". Nothing signed, no client certificate.
#include <memory>
#include <string>
#include <string_view>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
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

const TCodigoMembro TributacaoCTAConsult[] = {
    {ttIsentaISS, "1", "1 - Isenta de ISS"},
    {ttNaoIncidencianoMunic, "5", "5 - Não Incidência no Município"},
    {ttImune, "2", "2 - Imune"},
    {ttExigibilidadeSusp, "3", "3 - Exigibilidade Susp.Dec.J/Proc.A"},
    {ttNaoTributavel, "8", "8 - Não Tributável"},
    {ttTributavel, "4", "4 - Tributável"},
    {ttTributavelFixo, "7", "7 - Tributável Fixo"},
    {ttTributavelSN, "6", "6 - Tributável S.N."},
    {ttMEI, "9", "9 - Micro Empreendedor Individual(MEI)"},
};

std::string TomCTAConsult(std::string_view ibge) { return ConverterCodigoIBGEParaTOM(rtl::StrToIntDef(ibge, 0)); }
std::string MomentoCTAConsult(rtl::TDateTime d) { return rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", d); }

}  // namespace

class TNFSeW_CTAConsult : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_CTAConsult"; }

    bool GerarXml() override {
        Configuracao();
        FOpcoes.SeparadorDecimal = ".";
        FOpcoes.SuprimirDecimais = false;
        FAlertas.clear();
        LimparDocumento();
        TNFSe& n = *FNFSe;
        const TValores& v = n.Servico.Valores;
        xml::TXmlElementoPtr raiz = CriarElemento("nfse");
        const std::string& ns = FProvedor->ConfigMsgDados().XmlRps.xmlns;
        if (!ns.empty()) raiz->DeclararNamespace(ns);

        auto p = CriarElemento("prestador");
        Pessoa(*p, n.Prestador.IdentificacaoPrestador.CpfCnpj, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, 1,
               n.Prestador.RazaoSocial, n.Prestador.Endereco, n.Prestador.Contato, 1);
        raiz->Adicionar(std::move(p));

        const TDadosTomador& t = n.Tomador;
        auto tm = CriarElemento("tomador");
        const bool identificado = !t.IdentificacaoTomador.CpfCnpj.empty();
        Texto(*tm, "tomadorIdentificado", 1, 1, identificado ? "1" : "2");
        if (identificado) {
            Pessoa(*tm, t.IdentificacaoTomador.CpfCnpj, t.IdentificacaoTomador.InscricaoMunicipal, 0, t.RazaoSocial,
                   t.Endereco, t.Contato, 0);
            Texto(*tm, "apelido", 1, 60, t.NomeFantasia, 0);
        }
        raiz->Adicionar(std::move(tm));

        const TDadosIntermediario& in = n.Intermediario;
        if (!in.Identificacao.CpfCnpj.empty()) {
            auto g = CriarElemento("intermediador");
            Pessoa(*g, in.Identificacao.CpfCnpj, in.Identificacao.InscricaoMunicipal, 1, in.RazaoSocial, in.Endereco,
                   in.Contato, 1);
            raiz->Adicionar(std::move(g));
        }

        auto at = CriarElemento("atividadeExecutada");
        Texto(*at, "codigoServico", 1, 5, rtl::SomenteNumeros(n.Servico.ItemListaServico));
        Texto(*at, "descricaoServico", 1, 100, n.Servico.Discriminacao);
        Texto(*at, "codigoAtividade", 1, 20, n.Servico.CodigoCnae);
        Texto(*at, "descricaoAtividade", 1, 100, n.Servico.DescricaoServico);
        auto lp = CriarElemento("localPrestacao");
        Texto(*lp, "codigoEstado", 2, 2, n.Servico.UFPrestacao);
        Texto(*lp, "descricaoEstado", 2, 2, n.Servico.UFPrestacao);
        Texto(*lp, "codigoMunipio", 1, 5, TomCTAConsult(n.Servico.CodigoMunicipio));
        Texto(*lp, "descricaoMunicipio", 1, 60, n.Servico.MunicipioPrestacaoServico);
        at->Adicionar(std::move(lp));
        Texto(*at, "tipoTributacao", 1, 1, FProvedor->TributacaoToStr(n.Servico.Tributacao));
        Texto(*at, "tipoRecolhimento", 1, 1, n.TipoRecolhimento);
        at->Adicionar(AdicionarCampo(fkDe4, "#1", "aliquota", 1, 7, 1, v.Aliquota, ""));
        raiz->Adicionar(std::move(at));

        // The deduction type: the model keeps it with each deduction; the
        // first one's is the note's.
        auto dd = CriarElemento("deducoes");
        const TTipoDeducao tipo = n.Servico.Deducao.Count() > 0 ? n.Servico.Deducao[0].TipoDeducao : tdNenhum;
        Texto(*dd, "tipo", 1, 1, FProvedor->TipoDeducaoToStr(tipo));
        raiz->Adicionar(std::move(dd));

        auto dn = CriarElemento("detalhamentoNota");
        Texto(*dn, "descricaoNota", 1, 256, n.Servico.Discriminacao);
        auto itens = CriarElemento("itensServico");
        const TItemServicoCollection& l = n.Servico.ItemServico;
        if (l.Count() > 99) AdicionarAlerta("#", "item", "", "Número de ocorrências maior que o máximo permitido - Máximo 99");
        for (int i = 0; i < l.Count(); ++i) {
            auto it = CriarElemento("item");
            it->SetAtributo("nItem", std::to_string(i + 1));
            Texto(*it, "tributavel", 1, 5, FProvedor->SimNaoToStr(l[i].Tributavel));
            Texto(*it, "descricao", 1, 60, l[i].Descricao);
            it->Adicionar(AdicionarCampo(fkInt, "#1", "quantidade", 1, 4, 1, std::to_string(static_cast<long>(l[i].Quantidade)), ""));
            Valor(*it, "valorUnitario", l[i].ValorUnitario);
            Valor(*it, "valorTotal", l[i].ValorTotal);
            itens->Adicionar(std::move(it));
        }
        dn->Adicionar(std::move(itens));
        auto tot = CriarElemento("totais");
        Valor(*tot, "valotTotalNota", v.ValorLiquidoNfse);
        Valor(*tot, "valorTotalServico", v.ValorServicos);
        Valor(*tot, "valorTotalDeducao", v.ValorDeducoes);
        Valor(*tot, "valorTotalISS", v.ValorIss);
        Valor(*tot, "valorReducaoBC", v.ValorDeducoes);
        dn->Adicionar(std::move(tot));
        const TImpostoCollection& im = n.Servico.Imposto;
        if (im.Count() > 0) {
            auto g = CriarElemento("impostosFederais");
            if (im.Count() > 99)
                AdicionarAlerta("#", "imposto", "", "Número de ocorrências maior que o máximo permitido - Máximo 99");
            for (int i = 0; i < im.Count(); ++i) {
                auto e = CriarElemento("imposto");
                e->SetAtributo("nItem", std::to_string(i + 1));
                e->Adicionar(AdicionarCampo(fkInt, "#1", "codigoImposto", 1, 4, 1, im[i].Codigo, ""));
                Texto(*e, "descricaoImposto", 1, 60, im[i].Descricao);
                e->Adicionar(AdicionarCampo(fkDe4, "#1", "aliquota", 1, 8, 1, im[i].Aliquota, ""));
                Valor(*e, "valorImposto", im[i].Valor);
                g->Adicionar(std::move(e));
            }
            dn->Adicionar(std::move(g));
        }
        raiz->Adicionar(std::move(dn));
        DefinirDocumento(std::move(raiz));
        return true;
    }

private:
    void Texto(xml::TXmlElemento& g, std::string_view nome, int min, int max, std::string_view valor, int o = 1) {
        g.Adicionar(AdicionarCampo(fkStr, "#1", nome, min, max, o, valor, ""));
    }
    void Valor(xml::TXmlElemento& g, std::string_view nome, rtl::Currency x) {
        g.Adicionar(AdicionarCampo(fkDe2, "#1", nome, 1, 15, 1, x, ""));
    }
    // The identification, name, address and contact of a person; `o` the
    // occurrence of the registration and of the contact elements.
    void Pessoa(xml::TXmlElemento& g, const std::string& doc, const std::string& im, int oIm, const std::string& nome,
                const TEndereco& e, const TContato& c, int oContato) {
        const bool pj = doc.size() >= 14;
        Texto(g, "tipoPessoa", 1, 1, pj ? "2" : "1");
        Texto(g, pj ? "cnpj" : "cpf", pj ? 14 : 11, pj ? 14 : 11, doc);
        Texto(g, "inscricaoMunicipal", 1, 16, im, oIm);
        Texto(g, "razaoSocial", 1, 60, nome);
        auto en = CriarElemento("endereco");
        Texto(*en, "logradouro", 1, 60, e.Endereco + ", " + e.Numero);
        Texto(*en, "complemento", 1, 60, e.Complemento);
        Texto(*en, "bairro", 1, 60, e.Bairro);
        Texto(*en, "cep", 1, 8, e.CEP);
        Texto(*en, "codigoMunipio", 1, 5, TomCTAConsult(e.CodigoMunicipio));
        Texto(*en, "descricaoMunicipio", 1, 60, e.xMunicipio);
        Texto(*en, "codigoEstado", 2, 2, e.UF);
        Texto(*en, "descricaoEstado", 2, 2, e.UF);
        g.Adicionar(std::move(en));
        Texto(g, "email", 1, 100, c.Email, oContato);
        Texto(g, "telefoneDdd", 1, 2, c.DDD, oContato);
        Texto(g, "telefoneNumero", 1, 10, c.Telefone, oContato);
    }
};

class TNFSeR_CTAConsult : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_CTAConsult"; }

    // Recognises a returned note; its fields are not read.
    bool LerXml() override {
        const xml::TXmlDocument doc = AbrirDocumento();
        if (Arquivo.find("NOTA") != std::string::npos) {
            FNFSe->tpXML = tpXML = txmlNFSe;
            ObterLink();
        } else {
            FNFSe->tpXML = tpXML = txmlRPS;
        }
        return true;
    }
};

class TREZoNFSeXWebserviceCTAConsult : public TREZoNFSeXWebserviceSoap11 {
public:
    using TREZoNFSeXWebserviceSoap11::TREZoNFSeXWebserviceSoap11;

    std::string NameSpaceWsn;

    std::string GerarNFSe(const std::string& c, const std::string& m) override {
        return Chamar(c, m, "retornoNfseLote");
    }
    std::string CancelarNFSe(const std::string& c, const std::string& m) override {
        return Chamar(rtl::StringReplace(c, "cabecalhoNfseLote", "cabecalhoCancelamentoNfseLote", rtl::rfReplaceAll), m,
                      "retornoCancelamentoNfseLote");
    }
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao, Quebras, Prefixos});
    }

private:
    std::string Chamar(const std::string& cabecalho, const std::string& m, const std::string& resposta) {
        DadosMsg = m;
        // Both documents escaped whole ("&" too).
        const std::string corpo = "<wsn:executar><arg0>" + Carregar(cabecalho, cgEscapado) + "</arg0><arg1>" +
                                  Carregar(m, cgEscapado) + "</arg1></wsn:executar>";
        return Executar("", corpo, {"return", resposta}, {DeclaracaoNS("wsn", NameSpaceWsn)});
    }
};

class TREZoNFSeProviderCTAConsult : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        g.ModoEnvio = mdGerarNFSe;
        g.DetalharServico = true;
        g.ConsultaLoteRpsAposEnvio = g.ConsultaNFSeAposCancelar = false;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerChaveAutorizacao = true;
        g.ServicosDisponibilizados.EnviarUnitario = g.ServicosDisponibilizados.CancelarNfse = true;
        FConfigMsgDados.UsarNumLoteConsLote = true;
        const std::string ns = NameSpaceNfse();
        SetXmlNameSpace(ns);
        FConfigMsgDados.DadosCabecalho = "<cabecalhoNfseLote xmlns=\"" + xml::EscapeAttribute(ns) +
                                         "\"><versao>1.00</versao><ambiente>" +
                                         std::string(AmbienteHomologacao(*this) ? "2" : "1") +
                                         "</ambiente></cabecalhoNfseLote>";
        SetSchemas("***");
        FConfigSchemas.GerarNFSe = "RecepcaoNFSe_v1.00.xsd";
        FConfigSchemas.CancelarNFSe = "CancelamentoNFSe_v1.00.xsd";
        // The installation does not carry the service's two schemas.
        SchemasDisponiveis = false;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_CTAConsult>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_CTAConsult>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        auto w = NovoWebserviceMembro<TREZoNFSeXWebserviceCTAConsult>(*this, servico);
        // The operation's namespace: the city table's, else the service host.
        const TConfigWebServices& c = FConfigWebServices;
        std::string ns = rtl::Trim(AmbienteHomologacao(*this) ? c.Homologacao.NameSpace : c.Producao.NameSpace);
        if (ns.empty()) ns = "http://" + HostDaUrl(w->URL) + "/";
        static_cast<TREZoNFSeXWebserviceCTAConsult&>(*w).NameSpaceWsn = ns;
        return w;
    }

    std::string TributacaoToStr(TTributacao v) override { return CodigoDoValor(TributacaoCTAConsult, v); }
    TTributacao StrToTributacao(bool& ok, std::string_view s) override {
        return static_cast<TTributacao>(ValorDoCodigo(TributacaoCTAConsult, s, 0, ok));
    }
    std::string TributacaoToDescricao(TTributacao v) override { return DescricaoDoValor(TributacaoCTAConsult, v); }

    std::string PrepararRpsLote(std::string_view x) override { return ConteudoDoElemento(x, "nfse"); }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        r.ArquivoEnvio = "<nfseLote xmlns=\"" + xml::EscapeAttribute(FConfigMsgDados.XmlRps.xmlns) + "\">" +
                         ElementoEscapado("codigoMunicipio", Tom()) +
                         ElementoEscapado("dtEmissao", MomentoCTAConsult(rtl::Now())) +
                         "<notaIntermediada>2</notaIntermediada>" + Autenticacao() + p.Xml + "</nfseLote>";
    }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            r.Protocolo = TNFSeRClass::Texto(raiz, "protocolo");
            r.Situacao = TNFSeRClass::Texto(raiz, "codigoStatus");
            r.NumeroNota = TNFSeRClass::Texto(raiz, "numeroNota");
            r.Link = TNFSeRClass::Texto(raiz, "linkPdfNota");
            r.CodigoVerificacao = TNFSeRClass::Texto(raiz, "chaveSeguranca");
            Mensagens(raiz, r);
        });
    }

    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.NumeroNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        if (i.ChaveNFSe.empty()) return void(r.Erros.Adicionar(erros::ChaveNFSe));
        if (i.DataEmissaoNFSe == 0) return void(r.Erros.Adicionar(erros::DataEmissaoNFSe));
        r.ArquivoEnvio = "<cancelamentoNfseLote xmlns=\"" + xml::EscapeAttribute(FConfigMsgDados.XmlRps.xmlns) + "\">" +
                         ElementoEscapado("codigoMunicipio", Tom()) +
                         ElementoEscapado("dtEmissao", MomentoCTAConsult(i.DataEmissaoNFSe)) + Autenticacao() +
                         ElementoEscapado("numeroNota", i.NumeroNFSe) + ElementoEscapado("chaveSeguranca", i.ChaveNFSe) +
                         "</cancelamentoNfseLote>";
    }
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            r.Protocolo = TNFSeRClass::Texto(raiz, "protocolo");
            r.Situacao = TNFSeRClass::Texto(raiz, "codigoStatus");
            Mensagens(raiz, r);
            // (the service's verdict is the protocol it gives the cancellation)
            if (r.Erros.Empty() && rtl::Trim(r.Protocolo).empty())
                r.Erros.AdicionarCancelamentoNaoConfirmado("a resposta não traz o protocolo do cancelamento (protocolo)");
        });
    }

private:
    // The documents' namespace: the city table's XML namespace, else the
    // one under the host of the service address.
    std::string NameSpaceNfse() {
        std::string ns = rtl::Trim(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)));
        if (!ns.empty()) return ns;
        const std::string host = HostDaUrl(GetURLServico(svGerarNFSe));
        return "http://" + (host.empty() ? std::string("localhost") : host) + "/nfse";
    }
    std::string Tom() const { return ConverterCodigoIBGEParaTOM(FAOwner->Configuracoes().Geral().CodigoMunicipio()); }
    std::string Autenticacao() const {
        return "<autenticacao>" + ElementoEscapado("token", FAOwner->Configuracoes().Geral().Emitente.WSChaveAutoriz) +
               "</autenticacao>";
    }
    static void Mensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r) {
        xml::TXmlNode lista = raiz.Child("erros");
        if (lista.IsNull()) lista = raiz;
        for (const xml::TXmlNode& e : lista.Children("erro"))
            r.Erros.Adicionar(TNFSeRClass::Texto(e, "codigo"), TNFSeRClass::Texto(e, "descricao"), "");
    }
};

namespace membros {
void RegistrarCTAConsult() { RegistrarClasseProvedor<TREZoNFSeProviderCTAConsult>("TREZoNFSeProviderCTAConsult"); }
}  // namespace membros

}  // namespace quarv::nfse
