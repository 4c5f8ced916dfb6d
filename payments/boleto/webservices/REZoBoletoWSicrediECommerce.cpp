#include "payments/boleto/webservices/REZoBoletoWSicrediECommerce.h"

#include "payments/boleto/webservices/LeituraJSON.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

using json::TJSONObject;
using json::TJSONValue;

namespace {

std::string dataECommerce(rtl::TDateTime d) { return rtl::FormatDateTime("dd\"/\"mm\"/\"yyyy", d); }

std::string especieECommerce(const std::string& e) {
    static const struct {
        const char* sigla;
        const char* codigo;
    } t[] = {{"DMI", "A"}, {"DR", "B"}, {"NP", "C"}, {"NR", "D"}, {"NS", "E"}, {"RC", "G"},
             {"LC", "H"},  {"ND", "I"}, {"DSI", "J"}, {"OS", "K"}};
    for (const auto& x : t)
        if (e == x.sigla) return x.codigo;
    return "A";
}

// Upper case for a to z only, the first n characters.
std::string maiusculasAZ(const std::string& s, size_t n) {
    std::string r = s.substr(0, std::min(n, s.size()));
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// `exigido`: a query's answer, which is the title.
void lerTitulo(const TJSONObject& m, TREZoBoletoRetornoWS& r, ws::TPresenca exigido = ws::Opcional) {
    TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
    id.CodBarras.clear();
    id.LinhaDig.clear();
    id.NossoNum = ws::Texto(m, "nossoNumero");
    r.IndicadorContinuidade = false;
    t.CodBarras = id.CodBarras;
    t.LinhaDig = id.LinhaDig;
    t.NossoNumero = id.NossoNum;
    t.Vencimento = ws::Data(m, "dataVencimento", exigido);
    t.ValorDocumento = ws::Valor(m, "valor", exigido);
    t.ValorAtual = ws::Valor(m, "valor");
    t.EstadoTituloCobranca = ws::Texto(m, "situacao");
    t.SeuNumero = ws::Texto(m, "seuNumero");
    if (t.EstadoTituloCobranca == "LIQUIDADO" || t.EstadoTituloCobranca == "BAIXADO POR SOLICITACAO") {
        t.ValorPago = ws::Valor(m, "valorLiquidado");
        t.DataCredito = ws::Data(m, "dataliquidacao");
    }
}

void rejeicao(const std::string& texto, int status, TREZoBoletoRetornoWS& r) {
    if (status != 400 && status != 404) return;
    const TJSONObject o = TJSONObject::Parse(texto);
    if (ws::Texto(o, "codigo").empty()) return;
    TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
    j.Codigo = ws::Texto(o, "codigo");
    j.Parametro = ws::Texto(o, "parametro");
    j.Mensagem = ws::Texto(o, "mensagem");
}

}  // namespace

TBoletoW_Sicredi_APIECOMM::TBoletoW_Sicredi_APIECOMM(TBoletoWS* front) : TBoletoWSREST(front) {
    Accept = "application/json";
}

std::string TBoletoW_Sicredi_APIECOMM::base() const {
    return EnderecoWS(*REZoBoleto, kSicrediECommerce, "https://cobrancaonline.sicredi.com.br") +
           "/sicredi-cobranca-ws-ecomm-api/ecomm/v1/boleto";
}

void TBoletoW_Sicredi_APIECOMM::DefinirContentType() { ContentType = "application/json"; }

void TBoletoW_Sicredi_APIECOMM::GerarHeader() {
    DefinirContentType();
    if (Titulo) ListaHeaders.clear();
}

std::string TBoletoW_Sicredi_APIECOMM::GerarTokenAutenticacao() {
    DefinirCertificado();
    net::THttpRequest req;
    req.Method = "POST";
    req.Url = base() + "/autenticacao";
    req.ContentType = "application/json";
    req.Headers.Set("token", REZoBoleto->Cedente.CedenteWS.ClientID);
    BoletoWS->GravarLog("Autenticando Token... ", 1);
    BoletoWS->GravarLog("URL: [POST] " + req.Url, 1);
    const net::THttpResponse r = HTTPSend->Execute(req);
    BoletoWS->GravarLog("Body Resposta (payload):" + r.Body, 4);
    const TJSONObject o = TJSONObject::Parse(rtl::Trim(DescompactarRespostaWS(r.Body)));
    if (!ws::Texto(o, "codigo").empty())
        throw EREZoBoletoWSException(
            NomeClasse() + rtl::Format("Erro ao gerar token de Autenticação: %s",
                                       {"Código: -" + ws::Texto(o, "codigo") + "\r" + ws::Texto(o, "mensagem") + "\r" +
                                        "Parametro: " + ws::Texto(o, "parametro")}));
    // Kept where the log masks it.
    OAuth->Token = ws::Texto(o, "chaveTransacao");
    return OAuth->Token;
}

void TBoletoW_Sicredi_APIECOMM::DefinirAuthorization() { Authorization = "token: " + GerarTokenAutenticacao(); }

std::string TBoletoW_Sicredi_APIECOMM::nossoNumero() const {
    return Titulo ? rtl::SomenteNumeros(REZoBoleto->Banco.MontarCampoNossoNumero(*Titulo)) : std::string();
}

void TBoletoW_Sicredi_APIECOMM::DefinirURL() {
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    const TREZoCedente& c = REZoBoleto->Cedente;
    auto q = [](const std::string& v) { return rtl::UrlEncode(v); };
    const std::string consulta = base() + "/consulta?agencia=" + q(c.GetAgencia()) + "&posto=" + q(c.AgenciaDigito) +
                                 "&cedente=" + q(c.CodigoCedente);
    switch (w.Operacao) {
    case tpInclui: URL = base() + "/emissao"; break;
    case tpAltera:
    case tpBaixa: URL = base() + "/comandoInstrucao"; break;
    case tpConsultaDetalhe: URL = consulta + "&nossoNumero=" + q(nossoNumero()); break;
    case tpConsulta: {
        if (c.GetAgencia().empty())
            throw EREZoBoletoWSException(NomeClasse() + " Obrigatório informar o agenciaBeneficiario. ");
        if (c.GetConta().empty())
            throw EREZoBoletoWSException(NomeClasse() + " Obrigatório informar o contaBeneficiario. ");
        const TREZoBoletoWSFiltroConsulta& f = w.Filtro;
        std::vector<std::string> p;
        auto periodo = [&](const char* tipo, const TREZoDataPeriodo& d) {
            p.push_back(std::string("tipoData=") + tipo);
            p.push_back("dataInicio=" + q(dataECommerce(d.DataInicio)));
            p.push_back("dataFim=" + q(dataECommerce(d.DataFinal)));
        };
        if (f.IndicadorSituacao == 1) {
            if (f.DataVencimento.DataInicio > 0) periodo("DATA_VENCIMENTO", f.DataVencimento);
            if (f.DataRegistro.DataInicio > 0) periodo("DATA_EMISSAO", f.DataRegistro);
        } else if (f.IndicadorSituacao == 2) {
            periodo("DATA_LIQUIDACAO", f.DataPagamento);
        }
        URL = consulta + "&" + rtl::JoinStrings(p, "&");
        break;
    }
    default: break;
    }
}

void TBoletoW_Sicredi_APIECOMM::GerarDados() {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    DadosEnvio.clear();
    switch (op) {
    case tpInclui:
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = registro();
        break;
    case tpAltera:
    case tpBaixa:
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = instrucao();
        break;
    case tpConsulta:
    case tpConsultaDetalhe: MetodoHTTP = htGET; break;
    default: operacaoNaoImplementada(op);
    }
}

std::string TBoletoW_Sicredi_APIECOMM::registro() const {
    const TREZoTitulo& t = *Titulo;
    const TREZoCedente& c = REZoBoleto->Cedente;
    TJSONObject o;
    o.AddPair("agencia", c.GetAgencia());
    o.AddPair("posto", c.AgenciaDigito);
    o.AddPair("cedente", c.CodigoCedente);
    o.AddPair("especieDocumento", especieECommerce(t.EspecieDoc));
    o.AddPair("dataVencimento", dataECommerce(t.GetVencimento()));
    o.AddPair("valor", ws::Quantia(t.GetValorDocumento()));
    o.AddPair("mensagem", maiusculasAZ(rtl::Trim(t.Instrucao1 + " " + t.Instrucao2 + " " + t.Instrucao3()), 165));
    o.AddPair("descontoAntecipado", ws::Quantia(t.ValorAbatimento));
    o.AddPair("tipoDesconto", t.TipoDesconto == 1 ? "A" : "B");
    const struct {
        rtl::Currency valor;
        rtl::TDateTime data;
    } d[] = {{t.ValorDesconto, t.DataDesconto}, {t.ValorDesconto2, t.DataDesconto2}, {t.ValorDesconto3, t.DataDesconto3}};
    for (int i = 0; i < 3; ++i)
        if (d[i].data > 0) {
            o.AddPair("valorDesconto" + std::to_string(i + 1), ws::Quantia(d[i].valor));
            o.AddPair("dataDesconto" + std::to_string(i + 1), dataECommerce(d[i].data));
        }
    o.AddPair("tipoJuros", t.GetCodigoMora());
    o.AddPair("juros", ws::Quantia(t.ValorMoraJuros));
    if (t.PercentualMulta > 0) o.AddPair("multas", ws::Quantia(t.PercentualMulta));
    const TREZoSacado& s = t.Sacado();
    const std::string doc = rtl::DigitosCPFCNPJ(s.CNPJCPF, "pagador", "cpfCnpj");
    o.AddPair("tipoPessoa", doc.size() == 11 ? 1 : 2);
    o.AddPair("cpfCnpj", doc);
    o.AddPair("nome", s.NomeSacado);
    o.AddPair("endereco", s.Logradouro + " " + s.Numero);
    o.AddPair("cep", rtl::SomenteNumeros(s.CEP));
    o.AddPair("cidade", s.Cidade);
    o.AddPair("uf", s.UF);
    o.AddPair("telefone", s.Fone.empty() ? "0" : s.Fone);
    o.AddPair("email", s.Email);
    if (!s.SacadoAvalista().CNPJCPF.empty()) o.AddPair("codigoSacadorAvalista", "000");
    if (t.GetDiasDeNegativacao() > 0) o.AddPair("numDiasNegativacaoAuto", t.GetDiasDeNegativacao());
    o.AddPair("seuNumero", Titulo->GetNossoNumero());
    o.AddPair("nossoNumero", nossoNumero());
    return o.ToJSON();
}

std::string TBoletoW_Sicredi_APIECOMM::instrucao() const {
    const TREZoTitulo& t = *Titulo;
    const TREZoCedente& c = REZoBoleto->Cedente;
    TJSONObject o;
    o.AddPair("agencia", c.GetAgencia());
    o.AddPair("posto", c.AgenciaDigito);
    o.AddPair("cedente", c.CodigoCedente);
    o.AddPair("nossoNumero", nossoNumero());
    auto comando = [&](const char* instrucao, const char* complemento) {
        o.AddPair("instrucaoComando", instrucao);
        o.AddPair("complementoInstrucao", complemento ? TJSONValue(complemento) : TJSONValue());
    };
    if (REZoBoleto->Configuracoes.WebService.Operacao == tpBaixa) {
        comando("PEDIDO_BAIXA", nullptr);
        return o.ToJSON();
    }
    switch (t.OcorrenciaOriginal.Tipo) {
    case 3:
        comando("CONCESSAO_ABATIMENTO", nullptr);
        o.AddPair("valor1", ws::Quantia(t.ValorAbatimento));
        break;
    case 4: comando("CANCELAMENTO_ABATIMENTO_CONCEDIDO", nullptr); break;
    case 5:
    case 52:
        comando("ALTERACAO_OUTROS_DADOS", "DESCONTO");
        o.AddPair("valor1", ws::Quantia(t.ValorDesconto));
        break;
    case 7:
        comando("ALTERACAO_VENCIMENTO", nullptr);
        o.AddPair("tipoVencimento", "DATA_ESPECIFICA");
        o.AddPair("data1", dataECommerce(t.GetVencimento()));
        break;
    case 9: comando("PEDIDO_PROTESTO", nullptr); break;
    case 10: comando("SUSTAR_PROTESTO_MANTER_CARTEIRA", nullptr); break;
    case 12: comando("SUSTAR_PROTESTO_BAIXAR_TITULO", nullptr); break;
    case 18:
        comando("ALTERACAO_SEU_NUMERO", nullptr);
        o.AddPair("seuNumero", t.SeuNumero);
        break;
    case 37:
        comando("ALTERACAO_OUTROS_DADOS", "JUROS_DIA");
        o.AddPair("valor1", ws::Quantia(t.ValorMoraJuros));
        break;
    case 53:
        comando("ALTERACAO_OUTROS_DADOS", "DATA_LIMITE_CONCESSAO_DESCONTO");
        o.AddPair("data1", rtl::FormatDateTime("dd\".\"mm\".\"yyyy", t.DataDesconto));
        break;
    case 66: o.AddPair("indicadorNegativar", "S"); break;
    default: break;
    }
    return o.ToJSON();
}

bool TRetornoEnvio_Sicredi_APIECOMM::LerRetorno(TREZoBoletoRetornoWS& r) {
    try {
        const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
        IniciarRetorno(r);
        if (RetWS.empty()) return true;
        const bool lista = RetWS[0] == '[';
        r.JSON = lista ? json::TJSONArray::Parse(RetWS).ToJSON() : TJSONObject::Parse(RetWS).ToJSON();
        if (!lista) rejeicao(RetWS, HTTPResultCode, r);
        if (!r.ListaRejeicao.empty()) return true;
        if (op == tpInclui) {
            const TJSONObject o = TJSONObject::Parse(RetWS);
            TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
            id.CodBarras = ws::Texto(o, "codigoBarra");
            id.LinhaDig = ws::Texto(o, "linhaDigitavel", ws::Obrigatorio);
            id.NossoNum = ws::Texto(o, "nossoNumero");
            r.DadosRet.TituloRet.CodBarras = id.CodBarras;
            r.DadosRet.TituloRet.LinhaDig = id.LinhaDig;
            r.DadosRet.TituloRet.NossoNumero = id.NossoNum;
        } else if (op == tpConsultaDetalhe) {
            const json::TJSONArray a = json::TJSONArray::Parse(RetWS);
            if (a.Count() == 0 || !a[0].IsObject())
                throw EREZoBoletoWSException("Grupo obrigatório ausente na resposta do banco: título");
            lerTitulo(a[0].AsObject(), r, ws::Obrigatorio);
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

bool TRetornoEnvio_Sicredi_APIECOMM::LerListaRetorno() {
    TREZoBoletoRetornoWS* r = &NovoRetornoLista();
    try {
        if (RetWS.empty()) return true;
        r->JSON = RetWS;
        if (RetWS[0] != '[') rejeicao(RetWS, HTTPResultCode, *r);
        if (!r->ListaRejeicao.empty()) return true;
        const json::TJSONArray a = json::TJSONArray::Parse(RetWS);
        bool primeiro = true;
        for (const TJSONValue& v : a) {
            if (!v.IsObject()) continue;
            if (!primeiro) r = &REZoBoleto->AdicionarRetornoWeb();
            primeiro = false;
            lerTitulo(v.AsObject(), *r);
            r->DadosRet.TituloRet.DataRegistro = ws::Data(v.AsObject(), "dataemissao");
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

}  // namespace quarv::boleto
