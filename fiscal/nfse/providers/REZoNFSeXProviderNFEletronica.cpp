// NFEletronica: the ABRASF 1.00 batch with its own service, values and
// taker groups, sent through a service of five operations whose parameters
// are "ws" elements next to the issuer's two tokens. Each answer is one
// result element: a number, a status text, a link, a plain message or the
// service's own "NFSE" document. A plain result that is not a success
// becomes one message of an ABRASF list, so that the base reports it.
#include <array>
#include <charconv>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// The service's host when the city table names none, and the text by which
// a link of the service is told.
constexpr std::string_view HostNFEletronica = "http://www.nfeletronica.com.br";
constexpr std::string_view TextoHostLink = "nfeletronica.com.br";

std::string HostServico(const TConfigWebServices& w, bool homologacao) {
    std::string h = homologacao ? w.Homologacao.NameSpace : w.Producao.NameSpace;
    if (h.empty()) h = w.Producao.NameSpace;
    if (h.empty()) h = HostNFEletronica;
    while (!h.empty() && h.back() == '/') h.pop_back();
    return h;
}

struct TOperacaoNFEletronica {
    TServicoNFSe Servico;
    std::string_view Elemento;
    bool CredenciaisAntes;
};
constexpr std::array<TOperacaoNFEletronica, 5> OperacoesNFEletronica{{
    {svRecepcionar, "UploadArquivo", false},
    {svConsultarNFSeRps, "Consulta_Ref_Detalhe", false},
    {svConsultarNFSe, "ConsultaXmlNota", true},
    {svConsultarLinkNFSe, "Consulta_Link", false},
    {svCancelarNFSe, "Cancela_NFe", false},
}};

bool PareceXml(const std::string& t) { return t.find('<') != std::string::npos && t.find('>') != std::string::npos; }

// R as a whole number (0 when it is not one).
int64_t ComoInteiro(const std::string& r) {
    int64_t n = 0;
    const char* fim = r.data() + r.size();
    const auto [p, ec] = std::from_chars(r.data(), fim, n);
    return ec == std::errc() && p == fim ? n : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Writer

class TNFSeW_NFEletronica : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_NFEletronica"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        DividirAliquotaSalvoParametro();
        FormatoEmissao = fkDat;
        FormatoItemListaServico = 2;
        OcorrenciaOutrasInformacoes = 1;
        OcorrenciaInscricaoMunicipalTomador = OcorrenciaInscricaoEstadualIdentificacao = 1;
        OcorrenciaTelefone = OcorrenciaEmail = 1;
    }
    void DefinirIDRps() override {
        FNFSe->InfID.ID = rtl::SomenteNumeros(FNFSe->IdentificacaoRps.Numero) + FNFSe->IdentificacaoRps.Serie;
    }

    TNo EscreverServico() override {
        const TDadosServico& s = FNFSe->Servico;
        TNo e = CriarElemento("Servico");
        e->Adicionar(EscreverValores());
        e->Adicionar(AdicionarCampo(fkStr, "#29", "ItemListaServico", 1, 5, 1,
                                    FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
                                    "Código do Item da Lista Prestação de Serviços"));
        e->Adicionar(AdicionarCampo(fkStr, "#30", "CodigoCnae", 1, 7, 1, rtl::SomenteNumeros(s.CodigoCnae),
                                    "Classificação Nacional de Atividades Econômicas"));
        e->Adicionar(AdicionarCampo(fkStr, "#32", "Discriminacao", 1, 4000, 1, ConverterQuebras(s.Discriminacao),
                                    "Discriminação do Serviço"));
        e->Adicionar(AdicionarCampo(fkStr, "#33", "CodigoMunicipio", 1, 7, 1, rtl::SomenteNumeros(s.CodigoMunicipio),
                                    "Código IBGE do município"));
        return e;
    }

    TNo EscreverValores() override {
        const TValores& v = FNFSe->Servico.Valores;
        TNo e = CriarElemento("Valores");
        auto valor = [&](const char* nome, rtl::Currency x) {
            e->Adicionar(AdicionarCampo(fkDe2, "#", nome, 1, 15, 1, x, ""));
        };
        valor("ValorServicos", v.ValorServicos);
        valor("IssRetido", v.ValorIssRetido);
        valor("ValorIR", v.ValorIr);
        valor("ValorPis", v.ValorPis);
        valor("ValorCofins", v.ValorCofins);
        valor("ValorCsll", v.ValorCsll);
        valor("ValorINSS", v.ValorInss);
        valor("ValorIss", v.ValorIss);
        valor("BaseCalculo", v.BaseCalculo);
        e->Adicionar(AdicionarCampo(FormatoAliquota, "#25", "Aliquota", 1, 5, 1,
                                    NormatizarAliquota(v.Aliquota, DivAliq100), "Alíquota"));
        valor("ValorLiquidoNfse", v.ValorLiquidoNfse);
        return e;
    }

    // The base group with the payment conditions last.
    TNo EscreverTomador() override {
        TNo e = TNFSeW_ABRASFv1::EscreverTomador();
        if (!e) return e;
        const TCondicaoPagamento& c = FNFSe->CondicaoPagamento;
        TNo g = CriarElemento("CondicaoPagamento");
        g->Adicionar(AdicionarCampo(fkDat, "#", "DataVencimento", 10, 10, 1, c.DataVencimento, ""));
        g->Adicionar(AdicionarCampo(fkStr, "#", "InstrucaoPagamento", 1, 1000, 1, c.InstrucaoPagamento, ""));
        g->Adicionar(AdicionarCampo(fkInt, "#", "CodigoVencimento", 3, 3, 1, c.CodigoVencimento, ""));
        e->Adicionar(std::move(g));
        return e;
    }

    // A CPF is written in "Cnpj" too.
    TNo EscreverIdentificacaoTomador() override {
        const TIdentificacao& id = FNFSe->Tomador.IdentificacaoTomador;
        TNo e = CriarElemento("IdentificacaoTomador");
        if (!id.CpfCnpj.empty()) {
            TNo doc = CriarElemento("CpfCnpj");
            doc->Adicionar(AdicionarCampo(fkStr, "#36", "Cnpj", 11, 14, 1, rtl::CaracteresCPFCNPJ(id.CpfCnpj), "CNPJ"));
            e->Adicionar(std::move(doc));
        }
        e->Adicionar(AdicionarCampo(fkStr, "#37", "InscricaoMunicipal", 1, 15, OcorrenciaInscricaoMunicipalTomador,
                                    id.InscricaoMunicipal, "Inscrição Municipal"));
        e->Adicionar(AdicionarCampo(fkStr, "#38", "InscricaoEstadual", 1, 20, OcorrenciaInscricaoEstadualIdentificacao,
                                    id.InscricaoEstadual, "Inscrição Estadual"));
        return e;
    }

    TNo EscreverEnderecoTomador() override {
        const TEndereco& a = FNFSe->Tomador.Endereco;
        if (a.Endereco.empty() && a.Numero.empty() && a.Bairro.empty() && a.CodigoMunicipio.empty() && a.UF.empty() &&
            a.CEP.empty())
            return nullptr;
        TNo e = CriarElemento("Endereco");
        e->Adicionar(AdicionarCampo(fkStr, "#39", "Logradouro", 1, 60, 1, a.Endereco, "Logradouro"));
        e->Adicionar(AdicionarCampo(fkStr, "#40", "Numero", 1, 60, 1, a.Numero, "Número do Logradouro"));
        e->Adicionar(AdicionarCampo(fkStr, "#42", "Bairro", 1, 60, 1, a.Bairro, "Bairro"));
        e->Adicionar(AdicionarCampo(fkStr, "#43", "CodigoMunicipio", 7, 7, 1, rtl::SomenteNumeros(a.CodigoMunicipio),
                                    "Código IBGE do município"));
        e->Adicionar(AdicionarCampo(fkStr, "#44", "Uf", 2, 2, 1, a.UF, "Sigla da UF"));
        e->Adicionar(AdicionarCampo(fkStr, "#45", "Cep", 8, 8, 1, rtl::SomenteNumeros(a.CEP), "CEP"));
        return e;
    }
};

// ---------------------------------------------------------------------------
// Reader: the service's "NFSE"; an RPS the ABRASF 1.00 way

class TNFSeR_NFEletronica : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeR_NFEletronica"; }

    bool LerXml() override {
        if (Arquivo.find("</NFSE>") == std::string::npos) return TNFSeR_ABRASFv1::LerXml();
        const xml::TXmlDocument d = AbrirDocumento();
        // The note is not emptied: what the layout does not carry is kept.
        FNFSe->tpXML = tpXML = txmlNFSe;
        LerNFSe(d.Root());
        return true;
    }

private:
    static std::string T(const TNo& e, std::string_view nome) { return std::string(rtl::Trim(Texto(e, nome))); }
    static double D(const TNo& e, std::string_view nome) { return TextoParaDecimal(T(e, nome), nome); }
    static rtl::Currency M(const TNo& e, std::string_view nome) { return TextoParaMoeda(T(e, nome), nome); }

    void LerNFSe(const TNo& raiz) {
        TNFSe& n = *FNFSe;
        TValores& v = n.Servico.Valores;
        if (const TNo nf = raiz.Child("NF"); !nf.IsNull()) {
            n.Numero = T(nf, "Numero");
            n.DataEmissao = Data(nf, "Data_Emissao");
            n.IdentificacaoRps.Numero = T(nf, "Referencia");
            n.Servico.ItemListaServico = NormatizarItemListaServico(T(nf, "codigo_servico"));
            n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);
        }
        if (const TNo t = raiz.Child("Totais"); !t.IsNull()) {
            v.ValorServicos = M(t, "Valor_Total");
            v.ValorDeducoes = M(t, "Deducao_Base");
            v.ValorIss = M(t, "ISS_incluso");
        }
        // The note's ISS rate; the withholding group's ISS rate, when given, is the same field.
        v.Aliquota = D(raiz, "aliq_iss");
        if (const TNo r = raiz.Child("Retencao"); !r.IsNull()) {
            if (!r.Child("ISS").IsNull()) v.Aliquota = D(r, "ISS");
            v.AliquotaIr = D(r, "IRRF");
            v.AliquotaPis = D(r, "PIS");
            v.AliquotaCofins = D(r, "COFINS");
            v.AliquotaCsll = D(r, "CSLL");
            v.AliquotaInss = D(r, "INSS");
        }
        TCondicaoPagamento& c = n.CondicaoPagamento;
        c.InstrucaoPagamento = T(raiz, "InstrucaoPagamento");
        c.DataCriacao = Data(raiz, "dt_cria");
        c.DataVencimento = Data(raiz, "dt_vecto");
        c.QtdParcela = Inteiro(raiz, "num_parc");
        if (const TNo p = raiz.Child("Prestador"); !p.IsNull()) {
            TDadosPrestador& x = n.Prestador;
            x.RazaoSocial = T(p, "Nome");
            x.IdentificacaoPrestador.CpfCnpj = T(p, "CNPJ");
            x.IdentificacaoPrestador.InscricaoMunicipal = T(p, "InscricaoMunicipal");
            x.IdentificacaoPrestador.InscricaoEstadual = T(p, "InscricaoEstadual");
            x.Endereco.Endereco = T(p, "xLgr");
            x.Endereco.Numero = T(p, "Numero");
            x.Endereco.Complemento = T(p, "Complemento");
            x.Endereco.Bairro = T(p, "Bairro");
            x.Endereco.xMunicipio = T(p, "Municipio");
            x.Endereco.UF = T(p, "UF");
            x.Contato.Email = T(p, "Email");
        }
        if (const TNo t = raiz.Child("Tomador"); !t.IsNull()) {
            TDadosTomador& x = n.Tomador;
            x.RazaoSocial = T(t, "Nome");
            x.IdentificacaoTomador.CpfCnpj = T(t, "CNPJ");
            x.IdentificacaoTomador.InscricaoMunicipal = T(t, "Inscr_Municipal");
            x.IdentificacaoTomador.InscricaoEstadual = T(t, "Inscr_Estadual");
            x.Endereco.Endereco = T(t, "xLgr");
            x.Endereco.Numero = T(t, "numero");
            x.Endereco.Complemento = T(t, "complemento");
            x.Endereco.Bairro = T(t, "bairro");
            x.Endereco.xMunicipio = T(t, "municipio");
            x.Endereco.UF = T(t, "UF");
            x.Contato.Email = T(t, "email_tomador");
        }
        if (const TNo s = raiz.Child("servico"); !s.IsNull()) {
            n.Servico.ItemServico.Clear();
            for (const TNo& i : s.Children("item")) {
                TItemServicoCollectionItem& item = n.Servico.ItemServico.New();
                item.Quantidade = D(i, "qtde");
                item.Unidade = T(i, "unid");
                item.Descricao = RestaurarQuebras(T(i, "descricao"));
                item.ValorUnitario = M(i, "valor_unit");
                item.ValorTotal = M(i, "valor");
            }
        }
        n.Assinatura = T(raiz, "Assinatura");
        v.ValorLiquidoNfse =
            v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    }
};

// ---------------------------------------------------------------------------
// Transport

class TREZoNFSeXWebserviceNFEletronica : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    // An escaped document of the result made elements; a plain text left to
    // the parser, so that an "&" of it stays an entity.
    std::string TratarXmlRetornado(const std::string& r) override { return TratarRetorno(r, {Corpo, EntidadesDeDocumento}); }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoNFEletronica* o = OperacaoDaTabela(OperacoesNFEletronica, s);
        if (!o) return false;
        const TEmitenteConfNFSe& e = FREZoNFSe->Configuracoes().Geral().Emitente;
        const std::string credenciais = Elemento("ws:token_nick", xml::EscapeText(e.WSChaveAcesso)) +
                                        Elemento("ws:token_pass", xml::EscapeText(e.WSChaveAutoriz));
        const std::string dados = s == svRecepcionar ? Elemento("ws:doc", msg) : msg;
        c.Corpo = Elemento("ws:" + std::string(o->Elemento), o->CredenciaisAntes ? credenciais + dados : dados + credenciais);
        IREZoNFSeXProvider* p = FREZoNFSe->Provider();
        const std::string ns = JuntarUrl(p ? HostServico(p->ConfigWebServices(), Homologacao()) : std::string(HostNFEletronica),
                                         "/ws_nf/WS_NF_Serv.asmx");
        c.NameSpaces = {DeclaracaoNS("ws", xml::EscapeAttribute(ns))};
        c.Acao = JuntarUrl(ns, "/" + std::string(o->Elemento));
        c.Respostas.clear();
        return true;
    }
};

// ---------------------------------------------------------------------------
// Provider

class TREZoNFSeProviderNFEletronica : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerChaveAcesso = g.Autenticacao.RequerChaveAutorizacao = true;
        g.ConsultaSituacaoAposEnvio = g.ConsultaLoteRpsAposEnvio = g.ConsultaNFSeAposCancelar = false;
        g.ServicosDisponibilizados.ConsultarSituacao = g.ServicosDisponibilizados.ConsultarLote = false;
        g.ServicosDisponibilizados.ConsultarLinkNfse = true;
        SetXmlNameSpace(JuntarUrl(HostServico(FConfigWebServices, AmbienteHomologacao(*this)), "/nfse"));
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_NFEletronica, TNFSeR_NFEletronica, TREZoNFSeXWebserviceNFEletronica)

    // Always the attribute, the batch number bare.
    std::string AtributoIdLote(std::string_view numeroLote) override {
        return " " + FConfigGeral.Identificador + "=\"" + xml::EscapeAttribute(std::string(numeroLote)) + "\"";
    }

    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerResultado(r, "UploadArquivoResult", [](const std::string& R) { return !PareceXml(R) && ComoInteiro(R) <= 0; },
                     [&](const xml::TXmlNode&, const std::string& R) {
                         r.NumeroNota = std::to_string(PareceXml(R) ? 0 : std::max<int64_t>(ComoInteiro(R), 0));
                     });
    }

    void MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r, TNFSeParamsResponse&) override {
        r.ArquivoEnvio = Elemento("ws:referencia", xml::EscapeText(r.NumeroRps));
    }
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        const auto emitida = [](const std::string& R) { return R.find("EMITIDA") != std::string::npos; };
        LerResultado(r, "Consulta_Ref_DetalheResult",
                     [&](const std::string& R) { return !PareceXml(R) && !emitida(R); },
                     [&](const xml::TXmlNode&, const std::string& R) {
                         if (!emitida(R)) return;
                         r.NumeroNota = rtl::SomenteNumeros(R);
                         r.Situacao = R;
                     });
    }

    void MontarMensagemConsultaNFSe(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse&) override {
        r.ArquivoEnvio = Elemento("ws:numNota", rtl::SomenteNumeros(r.InfConsultaNFSe->NumeroIniNFSe));
    }
    void LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& r) override {
        LerResultado(r, "ConsultaXmlNotaResult", [](const std::string&) { return false; },
                     [&](const xml::TXmlNode& raiz, const std::string&) {
                         const xml::TXmlNode res = raiz.Child("ConsultaXmlNotaResult");
                         if (res.IsNull()) return;
                         const xml::TXmlNode x = res.Child("XML");
                         const auto notas = x.IsNull() ? std::vector<xml::TXmlNode>{} : x.Children("NFSE");
                         if (notas.empty()) {
                             r.Erros.Adicionar(erros::NenhumaNFSe);
                             return;
                         }
                         for (const xml::TXmlNode& nfse : notas) {
                             const std::string numero(rtl::Trim(TNFSeRClass::Texto(nfse.Child("NF"), "Numero")));
                             if (numero.empty()) {
                                 r.Erros.Adicionar("X203", "NFSe retornada sem número (NF/Numero).");
                                 continue;
                             }
                             TNotaFiscal* nota =
                                 CarregarXmlNfse(FAOwner->NotasFiscais().FindByNFSe(numero), nfse);
                             if (nota) SalvarXmlNfse(*nota);
                         }
                     });
    }

    void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override {
        const TInfConsultaLinkNFSe& i = *r.InfConsultaLinkNFSe;
        if (i.NumeroNFSe.empty()) {
            r.Erros.Adicionar(erros::NumeroNFSe);
            return;
        }
        if (i.NumeroRps == 0) {
            r.Erros.Adicionar(erros::NumeroRps);
            return;
        }
        TNFSeParamsResponse p;
        MontarMensagemConsultaLinkNFSe(r, p);
    }
    void MontarMensagemConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r, TNFSeParamsResponse&) override {
        const TInfConsultaLinkNFSe& i = *r.InfConsultaLinkNFSe;
        r.ArquivoEnvio = Elemento("ws:referencia", std::to_string(i.NumeroRps)) +
                         Elemento("ws:num_NF", xml::EscapeText(i.NumeroNFSe));
    }
    void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override {
        // The link's query string, unescaped by the transport, escaped again.
        r.ArquivoRetorno = Substituir(std::move(r.ArquivoRetorno), "&b=", "&amp;b=");
        const auto valor = [](const std::string& R) -> int64_t {
            if (R.find(TextoHostLink) != std::string::npos) return 0;
            const std::string d = rtl::SomenteNumeros(R);
            int64_t n = -1;
            if (d.empty() || std::from_chars(d.data(), d.data() + d.size(), n).ec != std::errc()) return -1;
            return n;
        };
        LerResultado(r, "Consulta_LinkResult", [&](const std::string& R) { return !PareceXml(R) && valor(R) < 0; },
                     [&](const xml::TXmlNode&, const std::string& R) { r.Link = R; });
    }

    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse&) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        r.ArquivoEnvio =
            Elemento("ws:nNF", xml::EscapeText(i.NumeroNFSe)) + Elemento("ws:motivo", xml::EscapeText(i.MotCancelamento));
    }
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerResultado(r, "Cancela_NFeResult", [](const std::string& R) { return !PareceXml(R); },
                     [](const xml::TXmlNode&, const std::string&) {});
    }

private:
    // The frame of every answer: the result text R of the element `resultado`;
    // when erro(R) holds, the answer becomes an ABRASF list holding R as its
    // one message; the messages read, then the operation's own results.
    template <class E, class P>
    void LerResultado(TNFSeWebserviceResponse& r, std::string_view resultado, E erro, P proprio) {
        std::string R;
        bool embrulhar = false;
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            R = std::string(rtl::Trim(TNFSeRClass::Texto(raiz, resultado)));
            embrulhar = erro(R);
            if (!embrulhar) {
                LerMensagens(raiz, r);
                proprio(raiz, R);
            }
        });
        if (!embrulhar) return;
        const std::string nome(resultado);
        r.ArquivoRetorno = "<" + nome + "><ListaMensagemRetorno><MensagemRetorno><Codigo></Codigo><Mensagem>" +
                           xml::EscapeText(R) + "</Mensagem><Correcao></Correcao></MensagemRetorno>"
                           "</ListaMensagemRetorno></" + nome + ">";
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerMensagens(raiz, r);
            proprio(raiz, R);
        });
    }
};

namespace membros {
void RegistrarNFEletronica() {
    RegistrarClasseProvedor<TREZoNFSeProviderNFEletronica>("TREZoNFSeProviderNFEletronica");
}
}  // namespace membros

}  // namespace quarv::nfse
