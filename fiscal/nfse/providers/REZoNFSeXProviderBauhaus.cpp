// Bauhaus: a REST service of JSON messages. One note per call ("DadosNota"
// posted), the note by RPS or by number (GET with the query in the
// address, percent-encoded), the cancellation and the substitution; the
// issuer's authorisation key in the "Authorization" header. The answers are
// "DadosNfse" or one error in "Message". JSON is written and read by the
// json layer, and the files are saved as ".json".
//
// Aspec speaks the same answers and the same cancellation, reads its notes
// with the same reader and writes its RPS as a JSON array of one object; it
// sends no authorisation header and has no substitution of its own.
// XTRTecnologia reads the same notes and answers, with its errors in
// "message" and "dados", and writes its RPS as one flat object. eISS reads
// the same notes; it asks for a token, then sends its notes as a Base64
// batch with the token as "Bearer" (no batch is sent without one).
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

namespace {

using json::TJSONArray;
using json::TJSONObject;
using json::TJSONValue;

// The integer value of the whole text, 0 when it is not one.
int64_t InteiroJ(std::string_view t) {
    int64_t n = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    return ec == std::errc() && p == t.data() + t.size() ? n : 0;
}

std::string DataJ(rtl::TDateTime d) { return d == 0 ? std::string() : rtl::FormatDateTime("yyyy-mm-dd", d); }

// The accented Latin letters (UTF-8, U+00C0 to U+00FF) as their plain letter;
// every other character that is neither printable ASCII nor BS, LF, CR a blank.
std::string Normalizar(std::string_view t) {
    static constexpr std::string_view Latin = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo/ouuuuypy";
    std::string r;
    r.reserve(t.size());
    for (size_t i = 0; i < t.size();) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c < 0x80) {
            r += (c >= 0x20 && c <= 0x7E) || c == 8 || c == 10 || c == 13 ? static_cast<char>(c) : ' ';
            ++i;
            continue;
        }
        size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (n == 2 && i + 1 < t.size()) {
            const unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(t[i + 1]) & 0x3Fu);
            r += cp >= 0xC0 && cp <= 0xFF ? Latin[cp - 0xC0] : ' ';
        } else {
            r += ' ';
        }
        i += n;
    }
    return r;
}

// An ISO 8601 date-time read by position (milliseconds from characters 21-23).
rtl::TDateTime DataHoraIso(const std::string& t) {
    auto num = [&](size_t de, size_t n) { return t.size() >= de + n ? static_cast<int>(InteiroJ(t.substr(de, n))) : 0; };
    rtl::TDateTime d = 0, h = 0;
    if (!rtl::TryEncodeDate(num(0, 4), num(5, 2), num(8, 2), d)) return 0;
    const std::string ms = t.size() > 20 ? rtl::SomenteNumeros(t.substr(20, 3)) : std::string();
    if (rtl::TryEncodeTime(num(11, 2), num(14, 2), num(17, 2), static_cast<int>(InteiroJ(ms)), h)) d += h;
    return d;
}

rtl::TDateTime DataIso(const std::string& t) { return std::trunc(DataHoraIso(t.substr(0, 10) + "T00:00:00")); }

const TJSONObject& Vazio() {
    static const TJSONObject v;
    return v;
}
const TJSONObject& ObjetoJ(const TJSONObject& o, std::string_view chave) {
    const TJSONObject* x = o.GetObject(chave);
    return x ? *x : Vazio();
}
// A value as text whatever its kind (a number as the json layer writes it).
std::string TextoJ(const TJSONObject& o, std::string_view chave) {
    const TJSONValue* v = o.Find(chave);
    if (!v || v->IsNull()) return {};
    return v->IsString() ? v->AsString() : v->ToJSON();
}
double NumeroJ(const TJSONObject& o, std::string_view chave) {
    const TJSONValue* v = o.Find(chave);
    if (!v) return 0;
    return v->IsString() ? TNFSeRClass::TextoParaDecimal(v->AsString(), chave) : v->AsDouble();
}
rtl::Currency MoedaJ(const TJSONObject& o, std::string_view chave) {
    const TJSONValue* v = o.Find(chave);
    if (!v) return rtl::Currency();
    return v->IsString() ? TNFSeRClass::TextoParaMoeda(v->AsString(), chave) : v->AsCurrency();
}

std::string Digitos(std::string_view t, size_t tamanho) {
    std::string d = rtl::SomenteNumeros(t);
    if (d.size() > tamanho) d.resize(tamanho);
    return std::string(tamanho - d.size(), '0') + d;
}

}  // namespace

// ---------------------------------------------------------------------------
// The RPS as JSON

class TNFSeW_Bauhaus : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_Bauhaus"; }

    bool GerarXml() override {
        Configuracao();
        FAlertas.clear();
        LimparDocumento();
        const TNFSe& n = *FNFSe;
        const TValores& v = n.Servico.Valores;
        TJSONObject raiz;
        TJSONObject& d = raiz.AddObject("DadosNota");
        d.AddPair("MunicipioPrestacao", InteiroJ(n.Servico.CodigoMunicipio));
        d.AddPair("NaturezaOperacao", InteiroJ(NaturezaOperacaoToStr(n.NaturezaOperacao)));
        d.AddPair("IssRetido", v.IssRetido == stRetencao ? "S" : "N");
        d.AddPair("Observacoes", n.OutrasInformacoes);
        TJSONObject& atividade = d.AddObject("Atividade");
        atividade.AddPair("Codigo", InteiroJ(n.Servico.CodigoTributacaoMunicipio));
        atividade.AddPair("CodigoCnae", n.Servico.CodigoCnae);
        d.AddObject("Prestador").AddPair("InscricaoMunicipal",
                                         rtl::SomenteNumeros(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal));
        const TDadosTomador& t = n.Tomador;
        TJSONObject& tomador = d.AddObject("Tomador");
        const int tipo = static_cast<int>(t.IdentificacaoTomador.Tipo);
        tomador.AddPair("TipoPessoa", tipo == 1 ? "F" : tipo == 4 ? "E" : "J");
        tomador.AddPair("NrDocumento", t.IdentificacaoTomador.CpfCnpj);
        tomador.AddPair("RazaoSocial", t.RazaoSocial);
        TJSONObject& end = tomador.AddObject("Endereco");
        end.AddPair("Logradouro", t.Endereco.Endereco);
        end.AddPair("Numero", t.Endereco.Numero);
        end.AddPair("Complemento", t.Endereco.Complemento);
        end.AddPair("Bairro", t.Endereco.Bairro);
        end.AddPair("Municipio", InteiroJ(t.Endereco.CodigoMunicipio));
        end.AddPair("Cep", InteiroJ(t.Endereco.CEP));
        TJSONObject& contato = tomador.AddObject("Contato");
        contato.AddPair("Telefone", t.Contato.Telefone);
        contato.AddPair("Email", t.Contato.Email);
        TJSONObject& rps = d.AddObject("Rps");
        rps.AddPair("Numero", InteiroJ(n.IdentificacaoRps.Numero));
        rps.AddPair("Serie", InteiroJ(n.IdentificacaoRps.Serie));
        rps.AddPair("Tipo", 1);
        rps.AddPair("DataEmissao", DataJ(n.DataEmissaoRps));
        TJSONArray& servicos = d.AddArray("Servicos");
        for (const TItemServicoCollectionItem& i : n.Servico.ItemServico) {
            TJSONObject& s = servicos.AddObject();
            s.AddPair("Unidade", i.Unidade);
            s.AddPair("Quantidade", i.Quantidade);
            s.AddPair("Descricao", i.Descricao);
            s.AddPair("ValorUnitario", i.ValorUnitario);
        }
        TJSONObject& valores = d.AddObject("Valores");
        auto valor = [&](std::string_view chave, rtl::Currency x) { valores.AddPair(chave, x); };
        valor("ValorServicos", v.ValorServicos);
        valor("ValorDeducoes", v.ValorDeducoes);
        valores.AddPair("ValorOutrasDeducoes", 0);
        valor("ValorPis", v.ValorPis);
        valor("ValorCofins", v.ValorCofins);
        valor("ValorInss", v.ValorInss);
        valor("ValorIr", v.ValorIr);
        valor("ValorCsll", v.ValorCsll);
        valor("OutrasRetencoes", v.OutrasRetencoes);
        valor("DescontoIncondicionado", v.DescontoIncondicionado);
        valor("DescontoCondicionado", v.DescontoCondicionado);
        valor("BaseCalculo", v.BaseCalculo);
        valores.AddPair("Aliquota", v.Aliquota);
        valor("ValorIss", v.ValorIss);
        valor("ValorLiquidoNota", v.ValorLiquidoNfse);
        valor("ValorTotalTributos", v.ValorTotalTributos);
        valor("ValorCredito", n.ValorCredito);
        valor("ValorTotalNota", v.ValorLiquidoNfse);
        ConteudoTxt.Clear();
        ConteudoTxt.Add(raiz.ToJSON());
        return true;
    }
};

// ---------------------------------------------------------------------------
// Reading an RPS or an NFS-e

class TNFSeR_Bauhaus : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_Bauhaus"; }

    bool LerXml() override {
        if (Arquivo.empty()) throw EREZoDFeException("Arquivo Json não carregado.");
        SeparadorLinhas = FProvedor->ConfigGeral().SeparadorLinhas;
        CarregarTabServicos();
        const bool nfse = Arquivo.find("DadosNfse") != std::string::npos;
        const TJSONObject raiz = TJSONObject::Parse(Normalizar(RemoverDeclaracaoXml(Arquivo)));
        FNFSe->tpXML = tpXML = nfse ? txmlNFSe : txmlRPS;
        const TJSONObject* d = raiz.GetObject(nfse ? "DadosNfse" : "DadosNota");
        if (!d) return false;
        TNFSe& n = *FNFSe;
        LerComuns(*d, nfse);
        if (nfse) {
            const TJSONObject& p = ObjetoJ(*d, "Prestador");
            n.Prestador.RazaoSocial = TextoJ(p, "RazaoSocial");
            n.Prestador.NomeFantasia = TextoJ(p, "NomeFantasia");
            n.Prestador.IdentificacaoPrestador.CpfCnpj = Digitos(TextoJ(p, "Cnpj"), 14);
            n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = TextoJ(p, "InscricaoMunicipal");
            LerEndereco(ObjetoJ(p, "Endereco"), n.Prestador.Endereco);
            LerContato(ObjetoJ(p, "Contato"), n.Prestador.Contato);
        } else {
            n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = TextoJ(ObjetoJ(*d, "Prestador"), "InscricaoMunicipal");
        }
        LerTomador(ObjetoJ(*d, "Tomador"));
        const TJSONObject& rps = ObjetoJ(*d, "Rps");
        n.DataEmissaoRps = DataIso(TextoJ(rps, "DataEmissao"));
        n.IdentificacaoRps.Numero = TextoJ(rps, "Numero");
        n.IdentificacaoRps.Serie = TextoJ(rps, "Serie");
        if (const TJSONArray* s = d->GetArray("Servicos"))
            for (const TJSONValue& x : *s) {
                if (!x.IsObject()) continue;
                const TJSONObject& o = x.AsObject();
                TItemServicoCollectionItem& item = n.Servico.ItemServico.New();
                item.Unidade = TextoJ(o, "Unidade");
                item.Descricao = RestaurarQuebras(TextoJ(o, "Descricao"));
                item.Quantidade = NumeroJ(o, "Quantidade");
                item.ValorUnitario = MoedaJ(o, "ValorUnitario");
                item.ValorTotal = item.ValorUnitario * item.Quantidade;
            }
        return true;
    }

private:
    void LerComuns(const TJSONObject& d, bool nfse) {
        TNFSe& n = *FNFSe;
        bool ok = false;
        n.Servico.CodigoMunicipio = TextoJ(d, "MunicipioPrestacao");
        if (nfse) {
            n.Numero = TextoJ(d, "NumeroNfse");
            n.CodigoVerificacao = TextoJ(d, "CodigoValidacao");
            n.Link = rtl::StringReplace(TextoJ(d, "LinkNfse"), "&amp;", "&", rtl::rfReplaceAll);
            n.SeriePrestacao = TextoJ(ObjetoJ(d, "Rps"), "Serie");
            n.DataEmissao = DataHoraIso(TextoJ(d, "DataEmissao"));
            n.Competencia = DataIso(TextoJ(d, "Competencia"));
            if (d.GetObject("Cancelamento")) {
                n.Situacao = static_cast<int>(InteiroJ(TextoJ(d, "SituacaoNfse")));
                if (n.Situacao == -8) n.SituacaoNfse = snNormal;
                if (n.Situacao == -2) {
                    n.SituacaoNfse = snCancelado;
                    n.MotivoCancelamento = TextoJ(d, "Motivo");
                }
            }
        } else {
            n.NaturezaOperacao = StrToNaturezaOperacao(ok, TextoJ(d, "NaturezaOperacao"));
            const TJSONObject& a = ObjetoJ(d, "Atividade");
            n.Servico.CodigoTributacaoMunicipio = TextoJ(a, "Codigo");
            n.Servico.CodigoCnae = TextoJ(a, "CodigoCnae");
            n.Servico.ItemListaServico = TextoJ(a, "CodigoLc116");
        }
        n.OutrasInformacoes = RestaurarQuebras(TextoJ(d, "Observacoes"));
        const TJSONObject* valores = d.GetObject("Valores");
        if (!valores) return;
        TValores& v = n.Servico.Valores;
        v.IssRetido = TextoJ(d, "IssRetido") == "N" ? stNormal : stRetencao;
        const TJSONObject& x = *valores;
        v.ValorServicos = MoedaJ(x, "ValorServicos");
        v.ValorDeducoes = MoedaJ(x, "ValorDeducoes");
        v.ValorPis = MoedaJ(x, "ValorPis");
        v.ValorCofins = MoedaJ(x, "ValorCofins");
        v.ValorInss = MoedaJ(x, "ValorInss");
        v.ValorIr = MoedaJ(x, "ValorIr");
        v.ValorCsll = MoedaJ(x, "ValorCsll");
        v.OutrasRetencoes = MoedaJ(x, "OutrasRetencoes");
        v.DescontoIncondicionado = MoedaJ(x, "DescontoIncondicionado");
        v.DescontoCondicionado = MoedaJ(x, "DescontoCondicionado");
        v.BaseCalculo = MoedaJ(x, "BaseCalculo");
        v.Aliquota = NumeroJ(x, "Aliquota");
        v.ValorIss = MoedaJ(x, "ValorIss");
        v.ValorTotalTributos = MoedaJ(x, "ValorTotalTributos");
        n.ValorCredito = MoedaJ(x, "ValorCredito");
        v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        v.ValorLiquidoNfse = v.ValorServicos - (v.SomaRetencoesFederais + v.ValorDeducoes + v.DescontoCondicionado +
                                                v.DescontoIncondicionado + v.ValorIssRetido);
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    }

    void LerTomador(const TJSONObject& t) {
        TDadosTomador& x = FNFSe->Tomador;
        x.RazaoSocial = TextoJ(t, "RazaoSocial");
        x.NomeFantasia = TextoJ(t, "NomeFantasia");
        const std::string tipo = TextoJ(t, "TipoPessoa");
        const bool juridica = tipo == "J" || tipo == "2";
        x.IdentificacaoTomador.CpfCnpj = Digitos(TextoJ(t, "NrDocumento"), juridica ? 14 : 11);
        LerEndereco(ObjetoJ(t, "Endereco"), x.Endereco);
        LerContato(ObjetoJ(t, "Contato"), x.Contato);
        if (!juridica)
            x.IdentificacaoTomador.Tipo = static_cast<decltype(x.IdentificacaoTomador.Tipo)>(1);
        else
            x.IdentificacaoTomador.Tipo = static_cast<decltype(x.IdentificacaoTomador.Tipo)>(
                x.Endereco.CodigoMunicipio == FNFSe->Prestador.Endereco.CodigoMunicipio ? 2 : 3);
    }

    void LerEndereco(const TJSONObject& e, TEndereco& x) {
        x.Endereco = TextoJ(e, "Logradouro");
        x.Numero = TextoJ(e, "Numero");
        x.Complemento = TextoJ(e, "Complemento");
        x.Bairro = TextoJ(e, "Bairro");
        x.CodigoMunicipio = NormatizarCodigoMunicipio(TextoJ(e, "Municipio"));
        std::string uf, nome;
        ObterNomeMunicipio(static_cast<int>(InteiroJ(x.CodigoMunicipio)), uf, nome);
        x.xMunicipio = nome;
        if (x.UF.empty()) x.UF = uf;
        x.CEP = TextoJ(e, "Cep");
    }

    static void LerContato(const TJSONObject& c, TContato& x) {
        x.Telefone = TextoJ(c, "Telefone");
        x.Email = TextoJ(c, "Email");
    }
};

// ---------------------------------------------------------------------------
// The transport

class TREZoNFSeXWebserviceBauhaus : public TREZoNFSeXWebserviceRest {
public:
    using TREZoNFSeXWebserviceRest::TREZoNFSeXWebserviceRest;

    void DefinirCabecalhos(net::THttpHeaders& h) override {
        TREZoNFSeXWebserviceRest::DefinirCabecalhos(h);
        h.Set("Authorization", Configuracoes().Geral().Emitente.WSChaveAutoriz);
    }
#define QUARV_BAUHAUS_OPERACAO(nome) \
    std::string nome(const std::string&, const std::string& m) override { return Executar("", m, {}, {}); }
    QUARV_BAUHAUS_OPERACAO(GerarNFSe)
    QUARV_BAUHAUS_OPERACAO(ConsultarNFSeRps)
    QUARV_BAUHAUS_OPERACAO(ConsultarNFSe)
    QUARV_BAUHAUS_OPERACAO(CancelarNFSe)
    QUARV_BAUHAUS_OPERACAO(SubstituirNFSe)
#undef QUARV_BAUHAUS_OPERACAO

    // A reply that closes two objects with a stray quote between them is mended.
    std::string TratarXmlRetornado(const std::string& r) override {
        return Substituir(TratarRetorno(r, {Corpo, Declaracao}), "\"}\"}", "\"}}");
    }
};

// ---------------------------------------------------------------------------
// The provider

class TREZoNFSeProviderBauhaus : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        g.ModoEnvio = mdGerarNFSe;
        g.ConsultaNFSeAposCancelar = false;
        g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = 1;
        g.FormatoArqRps = g.FormatoArqNFSe = 1;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerChaveAutorizacao = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarUnitario = s.ConsultarRps = s.ConsultarNfse = s.CancelarNfse = s.SubstituirNfse = true;
        SetXmlNameSpace("");
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }

    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_Bauhaus>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_Bauhaus>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        std::string url = GetURLServico(servico);
        if (url.empty()) LevantarSemURL(*this);
        return NovoTransporte(url + FSufixoURL, servico);
    }

    virtual std::unique_ptr<TREZoNFSeXWebservice> NovoTransporte(std::string url, TServicoNFSe servico) {
        return std::make_unique<TREZoNFSeXWebserviceBauhaus>(&Componente(), "application/json", FMetodo, std::move(url),
                                                             servico);
    }

    std::string PrepararRpsLote(std::string_view x) override { return std::string(x); }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        r.ArquivoEnvio = p.Xml;
        Requisicao("POST");
    }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerResposta(r, [&](const TJSONObject& d) {
            r.NumeroNota = TextoJ(d, "Numero");
            const std::string mensagem = TextoJ(d, "Mensagem");
            if (mensagem.find("AMBIENTE DE TESTE") == std::string::npos) return;
            r.NumeroNota.clear();
            r.DescSituacao = "ATENÇÃO! AMBIENTE DE TESTE PARA VALIDAÇÃO DE INTEGRAÇÃO.";
            r.Erros.Adicionar("X999", mensagem,
                              "ENTRAR EM CONTATO COM A PREFEITURA PARA PEDIR A MUDANÇA PARA AMBIENTE EM PRODUÇÃO DO "
                              "CNPJ DO EMISSOR");
            DefinirSucessoProprio(false);
        });
    }

    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        if (r.NumeroRps.empty()) {
            r.Erros.Adicionar(erros::NumeroRps);
            return;
        }
        r.ArquivoEnvio = "?NumeroRps=" + CodificarParaUrl(r.NumeroRps);
        Requisicao("GET", r.ArquivoEnvio);
    }
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override { LerConsulta(r); }

    void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override {
        const std::string& numero = r.InfConsultaNFSe->NumeroIniNFSe;
        if (numero.empty()) {
            r.Erros.Adicionar(erros::NumeroNFSe);
            return;
        }
        r.Metodo = svConsultarNFSe;
        r.ArquivoEnvio = "?NumeroNfse=" + CodificarParaUrl(numero);
        Requisicao("GET", r.ArquivoEnvio);
    }
    void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override {
        if (r.InfConsultaNFSe->tpRetorno == trPDF) {
            if (r.ArquivoRetorno.empty()) r.Erros.Adicionar(erros::XmlVazio);
            return;
        }
        LerConsulta(r);
    }

    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.NumeroNFSe.empty()) {
            r.Erros.Adicionar(erros::NumeroNFSe);
            return;
        }
        if (i.MotCancelamento.empty()) {
            r.Erros.Adicionar(erros::MotCancelamento);
            return;
        }
        r.ArquivoEnvio = PedidoCancelamento(i, false);
        Requisicao("POST");
    }
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerCancelamento(r);
        // (the service's verdict is its "DadosNfse" naming the note asked
        // with the day it was cancelled; without them nothing is cancelled)
        if (!r.Erros.Empty()) return;
        const std::string& pedida = r.InfCancelamento->NumeroNFSe;
        const std::string numero(rtl::Trim(r.NumeroNota));
        if (numero.empty())
            r.Erros.AdicionarCancelamentoNaoConfirmado("a resposta não traz a NFS-e cancelada (DadosNfse/Numero)");
        else if (numero != rtl::Trim(pedida))
            r.Erros.AdicionarCancelamentoNaoConfirmado("a resposta é da NFS-e " + numero + ", não da " + pedida);
        else if (r.DataCanc <= 0)
            r.Erros.AdicionarCancelamentoNaoConfirmado("a resposta não traz a DataCancelamento");
        r.Sucesso = r.Erros.Empty();
    }

    void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.NumeroNFSe.empty()) {
            r.Erros.Adicionar(erros::NumeroNFSe);
            return;
        }
        if (i.NumeroNFSeSubst.empty()) {
            r.Erros.Adicionar(erros::NumeroNFSeSubst);
            return;
        }
        if (i.MotCancelamento.empty()) {
            r.Erros.Adicionar(erros::MotCancelamento);
            return;
        }
        r.ArquivoEnvio = PedidoCancelamento(i, true);
        Requisicao("POST");
    }
    void LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override { LerCancelamento(r); }

protected:
    void Requisicao(std::string metodo, std::string sufixo = {}) {
        FMetodo = std::move(metodo);
        FSufixoURL = std::move(sufixo);
    }

    std::string PedidoCancelamento(const TInfCancelamento& i, bool substituicao) const {
        TJSONObject raiz;
        TJSONObject& d = raiz.AddObject("DadosNota");
        d.AddPair("Numero", InteiroJ(i.NumeroNFSe));
        if (substituicao) d.AddPair("Substituta", InteiroJ(i.NumeroNFSeSubst));
        d.AddObject("Cancelamento").AddPair("Motivo", i.MotCancelamento);
        d.AddObject("Prestador")
            .AddPair("InscricaoMunicipal", InteiroJ(rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.InscMun)));
        return raiz.ToJSON();
    }

    // The one error of a "Message" object.
    virtual void ProcessarMensagemErros(const TJSONObject& raiz, TNFSeWebserviceResponse& r) const {
        const TJSONObject* m = raiz.GetObject("Message");
        if (!m) return;
        const auto aparar = [](std::string t) {
            while (!t.empty() && (t.back() == ' ' || t.back() == '\r' || t.back() == '\n' || t.back() == '\t'))
                t.pop_back();
            return t;
        };
        const std::string code = TextoJ(*m, "Code");
        std::string correcao = TextoJ(*m, "Detail") + "\r" + TextoJ(*m, "DetailDev") + "\r";
        if (const TJSONArray* d = m->GetArray("DetailError"))
            for (int i = d->Count() - 1; i >= 0; --i) correcao += (*d)[i].AsString() + "\r";
        r.Erros.Adicionar(std::string(rtl::Trim(code.size() > 5 ? code.substr(5, 3) : std::string())),
                          aparar(TextoJ(*m, "Message") + "\r" + TextoJ(*m, "MessageDev")), aparar(correcao));
    }

    // The frame of every reply: the errors, then "DadosNfse" when there are none.
    template <class F>
    void LerResposta(TNFSeWebserviceResponse& r, F ler) {
        if (r.ArquivoRetorno.empty()) {
            r.Erros.Adicionar(erros::XmlVazio);
            return;
        }
        try {
            const TJSONObject raiz = TJSONObject::Parse(r.ArquivoRetorno);
            ProcessarMensagemErros(raiz, r);
            r.Sucesso = r.Erros.Empty();
            const TJSONObject* d = raiz.GetObject("DadosNfse");
            if (r.Erros.Empty() && d) ler(*d);
        } catch (const std::exception& e) {
            r.Sucesso = false;
            r.Erros.AdicionarRespostaIlegivel(e.what());
        }
    }

    void LerConsulta(TNFSeWebserviceResponse& r) {
        LerResposta(r, [&](const TJSONObject& d) {
            r.NumeroNota = TextoJ(d, "NumeroNfse");
            r.Data = DataHoraIso(TextoJ(d, "DataEmissao"));
            r.Link = rtl::StringReplace(TextoJ(d, "LinkNfse"), "&amp;", "&", rtl::rfReplaceAll);
            r.Protocolo = TextoJ(d, "CodigoValidacao");
            r.Situacao = TextoJ(d, "SituacaoNfse");
            const TJSONObject& rps = ObjetoJ(d, "Rps");
            r.SerieNota = TextoJ(rps, "Serie");
            r.NumeroLote = TextoJ(rps, "Numero");
            if (r.Situacao == "2") {
                r.DescSituacao = "Cancelada";
                r.DataCanc = DataIso(TextoJ(ObjetoJ(d, "Cancelamento"), "Data"));
            } else {
                r.DescSituacao = "Normal";
            }
            TNotasFiscais& notas = FAOwner->NotasFiscais();
            const std::string numeroRps = TextoJ(rps, "Numero");
            TNotaFiscal* nota = numeroRps.empty() ? notas.FindByNFSe(r.NumeroNota) : notas.FindByRps(numeroRps);
            nota = CarregarXmlNfse(nota, r.ArquivoRetorno);
            if (nota) SalvarXmlNfse(*nota);
        });
    }

    void LerCancelamento(TNFSeWebserviceResponse& r) {
        LerResposta(r, [&](const TJSONObject& d) {
            r.NumeroNota = TextoJ(d, "Numero");
            r.DataCanc = DataIso(TextoJ(d, "DataCancelamento"));
        });
    }

    std::string FMetodo = "POST";
    std::string FSufixoURL;
};

// ---------------------------------------------------------------------------
// Aspec

class TNFSeW_Aspec : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_Aspec"; }

    bool GerarXml() override {
        Configuracao();
        FAlertas.clear();
        LimparDocumento();
        const TNFSe& n = *FNFSe;
        const TDadosTomador& t = n.Tomador;
        const TValores& v = n.Servico.Valores;
        const auto apar = [](std::string_view x) { return std::string(rtl::Trim(x)); };
        TJSONObject o;
        const std::string& prestador = n.Prestador.IdentificacaoPrestador.CpfCnpj;
        o.AddPair(rtl::SomenteNumeros(prestador).size() == 11 ? "cpfPessoaPrestador" : "cnpjPessoaPrestador", prestador);
        const std::string& tomador = t.IdentificacaoTomador.CpfCnpj;
        o.AddPair(rtl::SomenteNumeros(tomador).size() == 11 ? "cpfPessoaTomador" : "cnpjPessoaTomador", tomador);
        o.AddPair("nomePessoaTomador", apar(t.RazaoSocial));
        o.AddPair("razaoSocialPessoaTomador", apar(t.RazaoSocial));
        o.AddPair("nomeFantasiaTomador", apar(t.NomeFantasia));
        o.AddPair("bairroId", t.Endereco.CodigoMunicipio);
        o.AddPair("logradouroId", t.Endereco.CodigoMunicipio);
        o.AddPair("bairroEnderecoTomador", apar(t.Endereco.Bairro));
        o.AddPair("logradouroEnderecoTomador", apar(t.Endereco.Endereco));
        o.AddPair("numeroEnderecoTomador", t.Endereco.Numero);
        o.AddPair("complementoEnderecoTomador", apar(t.Endereco.Complemento));
        o.AddPair("inscricaoEstadualTomador", t.IdentificacaoTomador.InscricaoEstadual);
        o.AddPair("inscricaoMunicipalTomador", t.IdentificacaoTomador.InscricaoMunicipal);
        const std::string& fone = t.Contato.Telefone;
        o.AddPair("dddFixoTomador", fone.substr(0, 3));
        o.AddPair("telefoneFixoTomador", fone.size() > 2 ? fone.substr(2, 11) : std::string());
        o.AddPair("emailTomador", apar(t.Contato.Email));
        o.AddObject("paisLocalPrestacaoServico").AddPair("codigoBacen", t.Endereco.CodigoPais);
        o.AddObject("localPrestacaoServico").AddPair("codIBGE", InteiroJ(t.Endereco.CodigoMunicipio));
        o.AddObject("servico").AddPair("codigo", n.Servico.ItemListaServico);
        o.AddPair("aliquota", v.Aliquota);
        o.AddPair("issRetidoPeloTomador", v.IssRetido == stRetencao ? "SIM" : "NAO");
        o.AddPair("discriminacaoServico", n.Servico.Discriminacao);
        auto valor = [&](std::string_view chave, rtl::Currency x) { o.AddPair(chave, x); };
        valor("valorTotal", v.ValorServicos);
        valor("valorDeducoes", v.ValorDeducoes);
        valor("descontoCondicionado", v.DescontoCondicionado);
        valor("descontoIncondicionado", v.DescontoIncondicionado);
        valor("valorBaseCalculo", v.BaseCalculo);
        valor("cofins", v.ValorCofins);
        valor("csll", v.ValorCsll);
        valor("inss", v.ValorInss);
        valor("irrf", v.ValorIr);
        valor("pisPasep", v.ValorPis);
        o.AddPair("rpsDataEmissaoStr", n.DataEmissaoRps == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy", n.DataEmissaoRps));
        o.AddPair("rpsSerie", n.IdentificacaoRps.Serie);
        o.AddPair("rpsNumero", InteiroJ(n.IdentificacaoRps.Numero));
        o.AddPair("tokenRPS", ChaveAcesso);
        ConteudoTxt.Clear();
        ConteudoTxt.Add("[" + o.ToJSON() + "]");
        return true;
    }
};

class TNFSeR_Aspec : public TNFSeR_Bauhaus {
public:
    using TNFSeR_Bauhaus::TNFSeR_Bauhaus;
    std::string NomeClasse() const override { return "TNFSeR_Aspec"; }
};

// No authorisation header.
class TREZoNFSeXWebserviceAspec : public TREZoNFSeXWebserviceBauhaus {
public:
    using TREZoNFSeXWebserviceBauhaus::TREZoNFSeXWebserviceBauhaus;
    void DefinirCabecalhos(net::THttpHeaders& h) override { TREZoNFSeXWebserviceRest::DefinirCabecalhos(h); }
};

class TREZoNFSeProviderAspec : public TREZoNFSeProviderBauhaus {
public:
    using TREZoNFSeProviderBauhaus::TREZoNFSeProviderBauhaus;

    // No authorisation header: the access key travels in the RPS.
    void Configuracao() override {
        TREZoNFSeProviderBauhaus::Configuracao();
        FConfigGeral.Autenticacao.RequerChaveAutorizacao = false;
        FConfigGeral.Autenticacao.RequerChaveAcesso = true;
    }
    unsigned CredenciaisDoPedido(TServicoNFSe servico) const override {
        return servico == svGerarNFSe || servico == svSubstituirNFSe ? crChaveDigital : 0u;
    }

    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_Aspec>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_Aspec>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoTransporte(std::string url, TServicoNFSe servico) override {
        return std::make_unique<TREZoNFSeXWebserviceAspec>(&Componente(), "application/json", FMetodo, std::move(url),
                                                           servico);
    }

    // The reply of an emission: an array holding the refusal's "msg", or the
    // object of the note; any other text is an error too.
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        std::string t(rtl::Trim(r.ArquivoRetorno));
        if (t.empty()) {
            r.Erros.Adicionar(erros::XmlVazio);
            return;
        }
        if (t.front() == '[') {
            if (t.back() == ']') t = t.substr(1, t.size() - 2);
            try {
                r.Erros.Adicionar("", TextoJ(TJSONObject::Parse(t), "msg"), "");
            } catch (const std::exception&) {
                r.Erros.Adicionar("", r.ArquivoRetorno, "");
            }
            DefinirSucessoProprio(false);
            return;
        }
        if (t.front() != '{') {
            r.Erros.AdicionarRespostaIlegivel("a resposta do serviço não é um objeto JSON.");
            return;
        }
        try {
            const TJSONObject raiz = TJSONObject::Parse(t);
            ProcessarMensagemErros(raiz, r);
            r.Sucesso = r.Erros.Empty();
            if (!r.Erros.Empty()) return;
            r.NumeroNota = TextoJ(raiz, "numeroNFSe");
            r.CodigoVerificacao = TextoJ(raiz, "codigoVerificacao");
            if (TextoJ(raiz, "msg").find("AMBIENTE DE TESTE") == std::string::npos) return;
            r.NumeroNota.clear();
            r.DescSituacao = "ATENÇÃO! AMBIENTE DE TESTE PARA VALIDAÇÃO DE INTEGRAÇÃO.";
            r.Erros.Adicionar("X999", TextoJ(raiz, "Mensagem"),
                              "ENTRAR EM CONTATO COM A PREFEITURA PARA PEDIR A MUDANÇA PARA AMBIENTE EM PRODUÇÃO DO "
                              "CNPJ DO EMISSOR");
            DefinirSucessoProprio(false);
        } catch (const std::exception& e) {
            r.Sucesso = false;
            r.Erros.AdicionarRespostaIlegivel(e.what());
        }
    }

    // The substitution is offered but not built by the service's own steps.
    void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override {
        TREZoNFSeProviderProprio::MontarPedidoSubstituiNFSe(r);
    }
};

// ---------------------------------------------------------------------------
// XTRTecnologia

class TNFSeW_XTRTecnologia : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_XTRTecnologia"; }

    bool GerarXml() override {
        Configuracao();
        FAlertas.clear();
        LimparDocumento();
        const TNFSe& n = *FNFSe;
        const TDadosTomador& t = n.Tomador;
        const TValores& v = n.Servico.Valores;
        int ano = 0, mes = 0, dia = 0;
        if (n.Competencia != 0) rtl::DecodeDate(n.Competencia, ano, mes, dia);
        TJSONObject o;
        o.AddPair("userid", Usuario);
        // The environment travels in the token.
        o.AddPair("token", Ambiente == 1 ? std::string("homologacao") : ChaveAcesso);
        o.AddPair("id", 0);
        o.AddPair("nr_nota", 0);
        o.AddPair("ano", ano);
        o.AddPair("mes", mes);
        o.AddPair("data_emissao", n.DataEmissao == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", n.DataEmissao));
        auto valor = [&](std::string_view chave, rtl::Currency x) { o.AddPair(chave, x); };
        valor("valor_nota", v.ValorServicos);
        o.AddPair("obs", n.OutrasInformacoes);
        o.AddPair("cod_issqn", rtl::SomenteNumeros(n.Servico.ItemListaServico));
        o.AddPair("cod_cnae", n.Servico.CodigoCnae);
        o.AddPair("modalidade", FProvedor->TipoTributacaoRPSToStr(n.TipoTributacaoRPS));
        o.AddPair("nrrps", InteiroJ(n.IdentificacaoRps.Numero));
        o.AddPair("nrnotasub", "");
        o.AddPair("local", n.Servico.MunicipioPrestacaoServico);
        o.AddPair("nome_tomador", t.RazaoSocial);
        o.AddPair("tinscricao", t.IdentificacaoTomador.InscricaoMunicipal);
        o.AddPair("tcnpjcpf", t.IdentificacaoTomador.CpfCnpj);
        o.AddPair("tlogradouro", t.Endereco.Endereco);
        o.AddPair("tnumero", t.Endereco.Numero);
        o.AddPair("tcomplemento", t.Endereco.Complemento);
        o.AddPair("tbairro", t.Endereco.Bairro);
        o.AddPair("tcidade", t.Endereco.xMunicipio);
        o.AddPair("tuf", t.Endereco.UF);
        o.AddPair("tcep", InteiroJ(t.Endereco.CEP));
        o.AddPair("temail", t.Contato.Email);
        o.AddPair("tfone", t.Contato.Telefone);
        valor("valor_base", v.BaseCalculo);
        // The note's two discounts (the names say so).
        valor("valor_desc", v.DescontoCondicionado);
        valor("valor_desci", v.DescontoIncondicionado);
        o.AddPair("aliquota_iss", v.Aliquota);
        valor("valor_iss", v.ValorIss);
        valor("valor_outros", v.ValorDeducoes);
        valor("valor_inss", v.ValorInss);
        valor("valor_ir", v.ValorIr);
        valor("valor_pis", v.ValorPis);
        valor("valor_cofins", v.ValorCofins);
        valor("valor_csll", v.ValorCsll);
        o.AddPair("valor_materiais", 0);
        o.AddPair("codigo_obra", n.ConstrucaoCivil.CodigoObra);
        o.AddPair("nr_art", n.ConstrucaoCivil.Art);
        o.AddPair("motivo_canc", "");
        TJSONArray& itens = o.AddArray("itens");
        int k = 0;
        for (const TItemServicoCollectionItem& i : n.Servico.ItemServico) {
            TJSONObject& x = itens.AddObject();
            x.AddPair("item", ++k);
            x.AddPair("descricao", i.Descricao);
            x.AddPair("valor_total", i.ValorTotal);
            x.AddPair("tributavel", i.Tributavel == snSim ? "S" : "N");
        }
        ConteudoTxt.Clear();
        ConteudoTxt.Add(o.ToJSON());
        return true;
    }
};

class TNFSeR_XTRTecnologia : public TNFSeR_Bauhaus {
public:
    using TNFSeR_Bauhaus::TNFSeR_Bauhaus;
    std::string NomeClasse() const override { return "TNFSeR_XTRTecnologia"; }
};

class TREZoNFSeXWebserviceXTRTecnologia : public TREZoNFSeXWebserviceBauhaus {
public:
    using TREZoNFSeXWebserviceBauhaus::TREZoNFSeXWebserviceBauhaus;
};

class TREZoNFSeProviderXTRTecnologia : public TREZoNFSeProviderBauhaus {
public:
    using TREZoNFSeProviderBauhaus::TREZoNFSeProviderBauhaus;

    void Configuracao() override {
        TREZoNFSeProviderBauhaus::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.DetalharServico = true;
        // (its transport's header carries the authorisation key, as its
        // family's does; the note the user and, in production, the access key)
        g.Autenticacao.RequerChaveAutorizacao = true;
        g.Autenticacao.RequerChaveAcesso = true;
        g.ServicosDisponibilizados.SubstituirNfse = false;
        g.Particularidades.PermiteMaisDeUmServico = g.Particularidades.PermiteTagOutrasInformacoes = true;
    }
    unsigned CredenciaisDoPedido(TServicoNFSe servico) const override {
        if (servico != svGerarNFSe && servico != svSubstituirNFSe) return crChaveAutorizacao;
        const bool producao = FAOwner->Configuracoes().WebServices().AmbienteCodigo() == 1;
        return crChaveAutorizacao | crUsuario | (producao ? crChaveDigital : 0u);
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_XTRTecnologia>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_XTRTecnologia>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoTransporte(std::string url, TServicoNFSe servico) override {
        return std::make_unique<TREZoNFSeXWebserviceXTRTecnologia>(&Componente(), "application/json", FMetodo,
                                                                   std::move(url), servico);
    }

    std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS v) override {
        switch (v) {
            case ttTribnoMun: return "1";
            case ttTribforaMun: return "2";
            case ttTribnoMunIsento: return "3";
            case ttTribforaMunIsento: return "4";
            default: return {};
        }
    }
    TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, std::string_view s) override {
        ok = true;
        if (s == "2") return ttTribforaMun;
        if (s == "3") return ttTribnoMunIsento;
        if (s == "4") return ttTribforaMunIsento;
        ok = s == "1";
        return ttTribnoMun;
    }

    // The substitution is not offered.
    void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override {
        TREZoNFSeProviderProprio::MontarPedidoSubstituiNFSe(r);
    }

protected:
    // The error of "message", its text in "dados".
    void ProcessarMensagemErros(const TJSONObject& raiz, TNFSeWebserviceResponse& r) const override {
        const std::string m(rtl::Trim(TextoJ(raiz, "message")));
        if (!m.empty()) r.Erros.Adicionar(m, std::string(rtl::Trim(TextoJ(raiz, "dados"))), "");
    }
};

// ---------------------------------------------------------------------------
// eISS

class TNFSeW_eISS : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_eISS"; }

    bool GerarXml() override {
        Configuracao();
        FAlertas.clear();
        LimparDocumento();
        const TNFSe& n = *FNFSe;
        const TDadosTomador& t = n.Tomador;
        const TValores& v = n.Servico.Valores;
        int ano = 0, mes = 0, dia = 0;
        if (n.DataEmissao != 0) rtl::DecodeDate(n.DataEmissao, ano, mes, dia);
        TJSONObject raiz;
        TJSONObject& o = raiz.AddObject("NotaFiscal");
        o.AddPair("MesPrestacao", mes);
        o.AddPair("AnoPrestacao", ano);
        o.AddPair("CodigoServico", n.Servico.ItemListaServico);
        o.AddPair("CodigoIbgeMunicipioPrestacao", InteiroJ(n.Prestador.Endereco.CodigoMunicipio));
        o.AddPair("Vencimento", n.DataEmissao == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy", n.DataEmissao));
        o.AddPair("ForaDoMunicipio", t.Endereco.CodigoMunicipio != n.Prestador.Endereco.CodigoMunicipio);
        auto valor = [&](std::string_view chave, rtl::Currency x) { o.AddPair(chave, x); };
        valor("Valor", v.ValorServicos);
        valor("ValorDeducao", v.ValorDeducoes);
        valor("ValorDescontoCondicional", v.DescontoCondicionado);
        valor("ValorDescontoIncondicional", v.DescontoIncondicionado);
        valor("ValorPis", v.ValorPis);
        valor("ValorCofins", v.ValorCofins);
        valor("ValorIrrf", v.ValorIr);
        valor("ValorInss", v.ValorInss);
        valor("ValorCsll", v.ValorCsll);
        valor("ValorOutrasRetencoes", v.OutrasRetencoes);
        o.AddPair("Aliquota", v.Aliquota);
        o.AddPair("Tributacao", FProvedor->TributacaoToStr(n.Servico.Tributacao));
        o.AddPair("PercentualIbpt", 0);
        o.AddPair("Observacoes", n.OutrasInformacoes);
        o.AddPair("PaisPrestacao", n.Servico.CodigoPais);
        o.AddPair("CodigoArt", n.ConstrucaoCivil.Art);
        o.AddPair("MatriculaCei", n.ConstrucaoCivil.NumeroCei);
        o.AddPair("Correlacao", n.IdentificacaoRps.Numero);
        TJSONObject& tomador = o.AddObject("Tomador");
        tomador.AddPair("Ccm", t.IdentificacaoTomador.InscricaoMunicipal);
        TJSONObject& doc = tomador.AddObject("Documento");
        const int tipo = static_cast<int>(t.IdentificacaoTomador.Tipo);
        doc.AddPair("Tipo", tipo == 1 ? "1" : tipo == 4 ? "3" : "2");
        doc.AddPair("Valor", t.IdentificacaoTomador.CpfCnpj);
        tomador.AddPair("Nome", t.RazaoSocial);
        tomador.AddPair("RgIe", t.IdentificacaoTomador.InscricaoEstadual);
        tomador.AddPair("Telefone", t.Contato.Telefone);
        tomador.AddPair("Email", t.Contato.Email);
        TJSONObject& end = tomador.AddObject("Endereco");
        end.AddPair("Logradouro", t.Endereco.Endereco);
        end.AddPair("Numero", t.Endereco.Numero);
        end.AddPair("Complemento", t.Endereco.Complemento);
        end.AddPair("Bairro", t.Endereco.Bairro);
        end.AddPair("Cep", InteiroJ(t.Endereco.CEP));
        end.AddPair("Cidade", t.Endereco.xMunicipio);
        end.AddPair("Estado", t.Endereco.UF);
        end.AddPair("Pais", t.Endereco.xPais);
        o.AddPair("TomadorPais", t.Endereco.xPais);
        TJSONArray& itens = o.AddArray("Itens");
        for (const TItemServicoCollectionItem& i : n.Servico.ItemServico) {
            TJSONObject& x = itens.AddObject();
            x.AddPair("Quantidade", i.Quantidade);
            x.AddPair("ValorUnitario", i.ValorUnitario);
            x.AddPair("Descricao", i.Descricao);
        }
        ConteudoTxt.Clear();
        ConteudoTxt.Add(Normalizar(raiz.ToJSON()));
        return true;
    }
};

class TNFSeR_eISS : public TNFSeR_Bauhaus {
public:
    using TNFSeR_Bauhaus::TNFSeR_Bauhaus;
    std::string NomeClasse() const override { return "TNFSeR_eISS"; }
};

class TREZoNFSeXWebserviceeISS : public TREZoNFSeXWebserviceRest {
public:
    using TREZoNFSeXWebserviceRest::TREZoNFSeXWebserviceRest;

    void DefinirCabecalhos(net::THttpHeaders& h) override {
        TREZoNFSeXWebserviceRest::DefinirCabecalhos(h);
        if (FToken) return;
        h.Set("Authorization", "Bearer " + FREZoNFSe->WebService().GerarToken.Token);
        h.Set("Connection", "keep-alive");
        h.Set("Accept", "*/*");
    }
    std::string GerarToken(const std::string&, const std::string& m) override {
        FToken = true;
        return Executar("", m, {}, {});
    }
    std::string Recepcionar(const std::string&, const std::string& m) override {
        FToken = false;
        return Executar("", m, {}, {});
    }
    std::string TratarXmlRetornado(const std::string& r) override {
        return Substituir(TratarRetorno(r, {Corpo, Declaracao, Quebras}), "\"}\"}", "\"}}");
    }

private:
    bool FToken = false;
};

class TREZoNFSeProvidereISS : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        g.ModoEnvio = mdLoteAssincrono;
        g.ConsultaNFSeAposCancelar = false;
        // The service offers no query of the batch to follow it.
        g.ConsultaLoteRpsAposEnvio = false;
        g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = 1;
        g.FormatoArqRps = g.FormatoArqNFSe = 1;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerChaveAcesso = true;
        g.ServicosDisponibilizados.EnviarLoteAssincrono = g.ServicosDisponibilizados.GerarToken = true;
        g.TokenAntesDasOperacoes = true;
        SetXmlNameSpace("");
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_eISS>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_eISS>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        const std::string url = GetURLServico(servico);
        if (url.empty()) LevantarSemURL(*this);
        return std::make_unique<TREZoNFSeXWebserviceeISS>(&Componente(), "application/json", "POST", url + FCaminho,
                                                          servico);
    }

    std::string PrepararRpsLote(std::string_view x) override { return std::string(x) + ","; }
    void MontarPedidoEmite(TNFSeEmiteResponse& r) override {
        // No batch goes out with an empty bearer.
        if (FAOwner->WebService().GerarToken.Token.empty()) {
            r.Erros.Adicionar("X999", "Token de acesso não obtido: gere o token (GerarToken) antes de enviar o lote.");
            return;
        }
        TREZoNFSeProviderProprio::MontarPedidoEmite(r);
    }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        std::string notas = p.Xml;
        if (!notas.empty()) notas.pop_back();
        r.ArquivoEnvio = rtl::Base64Encode(AjustarQuebrasLinha("{\"Notas\":[" + notas + "]}", ""));
        FCaminho = "/Api/Importacao/NotaFiscal/Prestador";
    }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override { LerMensagem(r); }

    void MontarPedidoGerarToken(TNFSeGerarTokenResponse& r) override {
        const TGeralConfNFSe& g = FAOwner->Configuracoes().Geral();
        TJSONObject o;
        o.AddPair("AccessKey", g.Emitente.WSChaveAcesso);
        o.AddPair("Documento", g.Emitente.CNPJ);
        o.AddPair("CodigoCidade", std::to_string(g.CodigoMunicipio()));
        r.ArquivoEnvio = o.ToJSON();
        FCaminho = "/Api/Integracao/Token";
    }
    void MontarMensagemGerarToken(TNFSeGerarTokenResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaGerarToken(TNFSeGerarTokenResponse& r) override {
        const std::string t(rtl::Trim(r.ArquivoRetorno));
        if (!t.empty() && t.front() != '{') {
            // The text is the token only when it is one a bearer header
            // carries (letters, digits and "-._~+/", "=" at its end): a
            // proxy's page or an envelope is no token, and is not sent as one.
            const size_t fim = t.find_last_not_of('=');
            const bool token = fim != std::string::npos && std::all_of(t.begin(), t.begin() + fim + 1, [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-._~+/").find(c) != std::string_view::npos;
            });
            if (!token) return void(r.Erros.AdicionarRespostaIlegivel("a resposta não é um token de acesso."));
            r.Token = t;
            return;
        }
        LerMensagem(r);
    }

private:
    // A JSON answer's "message" is the one error.
    static void LerMensagem(TNFSeWebserviceResponse& r) {
        const std::string t(rtl::Trim(r.ArquivoRetorno));
        if (t.empty()) {
            if (dynamic_cast<TNFSeGerarTokenResponse*>(&r) == nullptr) r.Erros.Adicionar(erros::XmlVazio);
            return;
        }
        if (t.front() != '{') {
            // The token comes as text; any other answer is a JSON object.
            if (dynamic_cast<TNFSeGerarTokenResponse*>(&r) == nullptr)
                r.Erros.AdicionarRespostaIlegivel("a resposta do serviço não é um objeto JSON.");
            return;
        }
        try {
            const std::string m = TextoJ(TJSONObject::Parse(t), "message");
            if (!m.empty()) r.Erros.Adicionar("X999", m, "");
        } catch (const std::exception& e) {
            r.Erros.AdicionarRespostaIlegivel(e.what());
        }
    }

    std::string FCaminho;
};

namespace membros {
void RegistrarBauhaus() {
    RegistrarClasseProvedor<TREZoNFSeProviderBauhaus>("TREZoNFSeProviderBauhaus");
    RegistrarClasseProvedor<TREZoNFSeProviderAspec>("TREZoNFSeProviderAspec");
    RegistrarClasseProvedor<TREZoNFSeProviderXTRTecnologia>("TREZoNFSeProviderXTRTecnologia");
    RegistrarClasseProvedor<TREZoNFSeProvidereISS>("TREZoNFSeProvidereISS");
}
}  // namespace membros

}  // namespace quarv::nfse
