#include "payments/boleto/webservices/REZoBoletoWSafra.h"

#include "payments/boleto/webservices/LeituraJSON.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Utf8.h"

namespace quarv::boleto {

using json::TJSONArray;
using json::TJSONObject;
using json::TJSONValue;

namespace {

std::string dataSafra(rtl::TDateTime d) { return d > 0 ? rtl::FormatDateTime("yyyy\"-\"mm\"-\"dd", d) : std::string(); }

std::string cortadoSafra(const std::string& s, size_t n) {
    size_t i = 0, c = 0;
    while (i < s.size() && c < n) {
        i += rtl::utf8::CharLen(s, i);
        ++c;
    }
    return s.substr(0, i);
}

TJSONValue abnt(rtl::Currency v) { return ws::Quantia(rtl::RoundCurrABNT(v, 2)); }

std::string hostSafra(const TREZoBoleto& b, TTipoAmbienteWS a) {
    return a == tawsProducao ? EnderecoWS(b, kSafraProducao, "https://api.safra.com.br")
                             : EnderecoWS(b, kSafraHomologacao, "https://api-hml.safra.com.br");
}

void violacoesSafra(const TJSONObject& o, TREZoBoletoRetornoWS& r) {
    if (const TJSONArray* v = ws::Lista(o, "violacoes"))
        for (const TJSONValue& e : *v) {
            if (!e.IsObject()) continue;
            const TJSONObject& x = e.AsObject();
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = ws::Texto(x, "codigo");
            j.Versao = ws::Texto(x, "parametro");
            j.Mensagem = ws::Texto(x, "razao") + " de " + ws::Texto(x, "propriedade") + " Valor :" + ws::Texto(x, "valor");
        }
}

}  // namespace

TBoletoW_Safra::TBoletoW_Safra(TBoletoWS* front) : TBoletoWSREST(front) {
    Accept = "application/json";
    Identificador = "Safra-Correlation-ID: 24cd03b4-5c65-6358-e593-9ce422de5f9e";
    if (OAuth) {
        OAuth->SetURL(hostSafra(*REZoBoleto, OAuth->Ambiente) + "/gateway/v1/oauth2/token");
        OAuth->SetPayloadNoCorpo(true);
    }
}

void TBoletoW_Safra::DefinirAuthorization() { Authorization = "Authorization: Bearer " + GerarTokenAutenticacao(); }

std::string TBoletoW_Safra::GerarTokenAutenticacao() {
    OAuth->SetPayloadNoCorpo(true);
    OAuth->SetTipoAutenticacao(1);
    OAuth->SetContentType("application/x-www-form-urlencoded");
    return TBoletoWSREST::GerarTokenAutenticacao();
}

void TBoletoW_Safra::DefinirParamOAuth() {
    const TREZoCedenteWS& c = REZoBoleto->Cedente.CedenteWS;
    auto f = [](const std::string& v) { return rtl::UrlEncode(v, rtl::TUrlEncoding::Form); };
    ParamsOAuth = "client_id=" + f(c.ClientID) + "&username=" + f(c.KeyUser) + "&password=" + f(c.ClientSecret) +
                  "&refresh_token=&grant_type=password";
}

void TBoletoW_Safra::GerarHeader() {
    DefinirContentType();
    if (Titulo) KeyUser.clear();
}

void TBoletoW_Safra::DefinirURL() {
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    const std::string base = hostSafra(*REZoBoleto, w.Ambiente) + "/gateway/cobrancas/v1";
    if (w.Operacao != tpConsulta) {
        URL = base + "/boletos";
        return;
    }
    const TREZoCedente& c = REZoBoleto->Cedente;
    const bool producao = w.Ambiente == tawsProducao;
    // The values percent-encoded: none can add or cut an item of the query.
    auto e = [](const std::string& v) { return rtl::UrlEncode(v); };
    std::string q = "agencia=" + (producao ? e(c.GetAgencia()) : std::string()) +
                    "&conta=" + (producao ? e(c.GetConta()) : std::string());
    if (Titulo) {
        if (const std::string nn = Titulo->GetNossoNumero(); !nn.empty()) q += "&numero=" + e(nn);
        if (!Titulo->SeuNumero.empty()) q += "&numeroCliente=" + e(Titulo->SeuNumero);
    }
    URL = base + "/boletos?" + q;
}

void TBoletoW_Safra::GerarDados() {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    DefinirURL();
    DadosEnvio.clear();
    if (op == tpInclui) {
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = registro();
    } else if (op == tpConsulta) {
        MetodoHTTP = htGET;
    } else {
        operacaoNaoImplementada(op);
    }
}

std::string TBoletoW_Safra::registro() {
    TREZoTitulo& t = *Titulo;
    const TREZoCedente& c = REZoBoleto->Cedente;
    int64_t conta = 0;
    if (!rtl::TryStrToInt64(c.GetConta(), conta))
        throw EREZoBoletoWSException(NomeClasse() + " Conta \"" + c.GetConta() + "\" não é um número.");
    TJSONObject o;
    o.AddPair("agencia", c.GetAgencia());
    o.AddPair("conta", std::to_string(conta) + c.ContaDigito);
    TJSONObject& d = o.AddObject("Documento");
    d.AddPair("numero", rtl::SomenteNumeros(REZoBoleto->Banco.MontarCampoNossoNumero(t)).substr(0, 15));
    d.AddPair("numeroCliente", cortadoSafra(t.SeuNumero, 10));
    d.AddPair("diasDevolucao", 90);
    d.AddPair("especie", "01");
    d.AddPair("dataVencimento", dataSafra(t.GetVencimento()));
    d.AddPair("valor", ws::Quantia(t.GetValorDocumento()));
    d.AddPair("codigoMoeda", 9);
    d.AddPair("quantidadeDiasProtesto", t.GetDiasDeProtesto());
    d.AddPair("campoLivre", "");
    d.AddPair("fidc", 0);
    d.AddPair("danfe", "");
    d.AddPair("valorAbatimento", ws::Quantia(t.ValorAbatimento));
    if (t.ValorDesconto + t.ValorDesconto2 + t.ValorDesconto3 > rtl::Currency()) {
        TJSONObject& x = d.AddObject("desconto");
        if (t.DataDesconto > 0) {
            x.AddPair("data", dataSafra(t.DataDesconto));
            x.AddPair("valor", abnt(t.ValorDesconto));
        }
        if (t.DataDesconto2 > 0) {
            x.AddPair("data2", dataSafra(t.DataDesconto2));
            x.AddPair("valor2", abnt(t.ValorDesconto2));
        }
        if (t.DataDesconto3 > 0) {
            x.AddPair("data3", dataSafra(t.DataDesconto3));
            x.AddPair("valor3", abnt(t.ValorDesconto3));
        }
        x.AddPair("tipoDesconto ", 1);
    }
    if (t.PercentualMulta > 0 || t.ValorMoraJuros > 0) {
        TJSONObject& m = d.AddObject("multa");
        if (t.PercentualMulta > 0) {
            m.AddPair("dataMulta", dataSafra(t.DataMulta));
            const rtl::Currency valor = t.GetValorDocumento();
            m.AddPair("taxaMulta", t.MultaValorFixo && valor > 0 ? abnt(t.PercentualMulta * 100 / valor)
                                                                 : ws::Quantia(t.PercentualMulta));
        }
        m.AddPair("dataJuros", dataSafra(t.DataMoraJuros));
        m.AddPair("taxaJuros", ws::Quantia(t.ValorMoraJuros));
    }
    const TREZoSacado& s = t.Sacado();
    TJSONObject& p = d.AddObject("pagador");
    const std::string doc = rtl::DigitosCPFCNPJ(s.CNPJCPF, "pagador", "numeroDocumento");
    p.AddPair("nome", cortadoSafra(s.NomeSacado, 40));
    p.AddPair("tipoPessoa", doc.size() == 11 ? "F" : "J");
    p.AddPair("numeroDocumento", doc);
    p.AddPair("email", cortadoSafra(s.Email, 50));
    TJSONObject& e = p.AddObject("endereco");
    e.AddPair("logradouro", cortadoSafra(s.Logradouro + ", " + s.Numero + ", " + s.Complemento, 40));
    e.AddPair("bairro", cortadoSafra(s.Bairro, 10));
    e.AddPair("cidade", cortadoSafra(s.Cidade, 15));
    e.AddPair("uf", s.UF);
    e.AddPair("cep", rtl::SomenteNumeros(s.CEP));
    TJSONObject& msg = d.AddObject("mensagem");
    msg.AddPair("posicao", 1);
    msg.AddPair("mensagem", "");
    return o.ToJSON();
}

bool TRetornoEnvio_Safra::LerRetorno(TREZoBoletoRetornoWS& r) {
    IniciarRetorno(r);
    if (rtl::Trim(RetWS).empty()) return true;
    try {
        const TJSONObject o = TJSONObject::Parse(RetWS);
        r.JSON = o.ToJSON();
        const int s = HTTPResultCode;
        if (s == 400 || s == 415) {
            violacoesSafra(o, r);
        } else if (s == 404 && !ws::Texto(o, "codigo").empty()) {
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = ws::Texto(o, "codigo");
            j.Versao = ws::Texto(o, "parametro");
            j.Mensagem = ws::Texto(o, "mensagem");
        } else if (s == 422 && !ws::Texto(o, "code").empty()) {
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = ws::Texto(o, "code");
            j.Mensagem = ws::Texto(o, "message");
        }
        // A registration taken is the title.
        if (r.ListaRejeicao.empty() && r.Header.Operacao == tpInclui)
            if (const TJSONObject* d = ws::Objeto(o, "data", ws::Obrigatorio)) {
                TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
                TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
                id.CodBarras = ws::Texto(*d, "codigoBarras", ws::Obrigatorio);
                id.NossoNum = ws::Texto(*d, "numero");
                t.SeuNumero = ws::Texto(*d, "numeroCliente");
                t.CodBarras = id.CodBarras;
                t.LinhaDig = id.LinhaDig;
                t.NossoNumero = id.NossoNum;
            }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

bool TRetornoEnvio_Safra::LerListaRetorno() {
    TREZoBoletoRetornoWS& primeiro = NovoRetornoLista();
    if (rtl::Trim(RetWS).empty()) return true;
    try {
        const TJSONObject o = TJSONObject::Parse(RetWS);
        primeiro.JSON = o.ToJSON();
        if ((HTTPResultCode == 400 || HTTPResultCode == 404) && !ws::Texto(o, "codigo").empty()) {
            TREZoBoletoRejeicao& j = primeiro.CriarRejeicaoLista();
            j.Codigo = ws::Texto(o, "codigo");
            j.Versao = ws::Texto(o, "parametro");
            j.Mensagem = ws::Texto(o, "mensagem");
        }
        if (!primeiro.ListaRejeicao.empty()) return true;
        // An answer of success is the list (a title's query too: the list of
        // its nosso número), each title with its number, due date, amount and
        // situation, and the day of it when it is settled or written off.
        const ws::TPresenca exigido =
            HTTPResultCode >= 200 && HTTPResultCode < 300 ? ws::Obrigatorio : ws::Opcional;
        const TJSONArray* itens = ws::Lista(o, "content", exigido);
        if (!itens) return true;
        TREZoBoletoRetornoWS* r = &primeiro;
        bool inicio = true;
        for (const TJSONValue& v : *itens) {
            if (!v.IsObject()) {
                if (exigido == ws::Obrigatorio)
                    throw EREZoBoletoWSException("Grupo obrigatório ausente na resposta do banco: content");
                continue;
            }
            if (!inicio) r = &REZoBoleto->AdicionarRetornoWeb();
            inicio = false;
            const TJSONObject& e = v.AsObject();
            TREZoBoletoIDBoleto& id = r->DadosRet.IDBoleto;
            TREZoBoletoTituloRet& t = r->DadosRet.TituloRet;
            id.CodBarras = ws::Texto(e, "codigoBarras");
            id.LinhaDig = ws::Texto(e, "linhaDigitavel");
            id.NossoNum = ws::Texto(e, "nossoNumero", exigido);
            r->IndicadorContinuidade = false;
            t.CodBarras = id.CodBarras;
            t.LinhaDig = id.LinhaDig;
            t.NossoNumero = id.NossoNum;
            t.ValorDocumento = ws::Valor(e, "valorNominal", exigido);
            t.ValorAtual = ws::Valor(e, "valorNominal");
            t.ValorPago = ws::Valor(e, "valorTotalRecebimento");
            if (const TJSONObject* m = ws::Objeto(e, "mora")) t.ValorMoraJuros = ws::Valor(*m, "valor");
            if (const TJSONObject* m = ws::Objeto(e, "multa")) t.PercentualMulta = ws::Valor(*m, "taxa");
            t.SeuNumero = ws::Texto(e, "seuNumero");
            t.DataRegistro = ws::Data(e, "dataEmissao");
            t.Vencimento = ws::Data(e, "dataVencimento", exigido);
            t.EstadoTituloCobranca = ws::Texto(e, "situacao", exigido);
            t.DataMovimento = t.DataCredito = ws::Data(e, "dataHoraSituacao");
            if (const TJSONObject* p = ws::Objeto(e, "pagador")) {
                t.Sacado.NomeSacado = ws::Texto(*p, "nome");
                t.Sacado.Cidade = ws::Texto(*p, "cidade");
                t.Sacado.UF = ws::Texto(*p, "uf");
                t.Sacado.Bairro = ws::Texto(*p, "bairro");
                t.Sacado.CEP = ws::Texto(*p, "cep");
                t.Sacado.Numero = ws::Texto(*p, "numero");
                t.Sacado.Logradouro = ws::Texto(*p, "logradouro");
                t.Sacado.CNPJCPF = ws::Texto(*p, "cpfCnpj");
            }
            const std::string s = t.EstadoTituloCobranca;
            if (s == "CANCELADO" || s == "EXPIRADO" || s == "PAGO") {
                t.ValorPago = ws::Valor(e, "valorNominal");
                t.DataBaixa = ws::Data(e, "dataHoraSituacao", exigido);
            }
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

void RegistrarSafra() {
    RegistrarClientesWS(cobBancoSafra, [](TBoletoWS& front, int) {
        return CriarClientesWS<TBoletoW_Safra, TRetornoEnvio_Safra>(front);
    });
}

}  // namespace quarv::boleto
