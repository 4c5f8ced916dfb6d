/*
 * Registers, cancels, reads and lists Banco Inter boletos through one of two APIs: version 3
 * charges when the beneficiary's Pix flag is on, version 2 boletos when it is off. The flag
 * decides addresses, key names and answer layout, so it must not change between a request and the
 * reading of its answer. A version 3 registration takes two requests, since the first gives only a
 * request code and the second reads the charge back by it. That code is kept in the title's
 * NossoNumeroCorrespondente, where later cancellations and queries find their key.
 */
#include "payments/boleto/webservices/REZoBoletoWInterAPI.h"

#include <cmath>

#include "payments/boleto/webservices/LeituraJSON.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

using json::TJSONArray;
using json::TJSONObject;
using json::TJSONValue;

namespace {

// An unset date, zero or below, gives an empty text; callers that must not send an empty date have
// to test it themselves.
std::string dataInter(rtl::TDateTime d) { return d > 0 ? rtl::FormatDateTime("yyyy\"-\"mm\"-\"dd", d) : std::string(); }

// The token address and the service address both take their host from here, so a configured host
// applies to the two alike.
std::string hostInter(const TREZoBoleto& b, bool producao) {
    return producao ? EnderecoWS(b, kInterApiProducao, "https://cdpj.partners.bancointer.com.br")
                    : EnderecoWS(b, kInterApiSandbox, "https://cdpj-sandbox.partners.uatinter.co");
}

// The number of a version-2 path: zero-filled to 11, a longer one cut to its first 11.
std::string numeroInter(const std::string& nn) {
    // The length is tested first because 11 - nn.size() is unsigned and would wrap around for a
    // longer number. "12345" becomes "00000012345", and an empty number becomes eleven zeros.
    return nn.size() >= 11 ? nn.substr(0, 11) : std::string(11 - nn.size(), '0') + nn;
}

// Tells whether a situation closes the title, whatever its letter case. "RECEBIDO" counts only
// when the caller asks for it, as the version 3 readers do.
bool baixada(const std::string& situacao, bool recebido) {
    const std::string s = rtl::AnsiUpperCase(situacao);
    return s == "CANCELADO" || s == "EXPIRADO" || s == "PAGO" || (recebido && s == "RECEBIDO");
}

// Turns an error answer into entries of the rejection list. A root "codigo" gives one entry; with
// violacoesOuTitulo set, each violation adds another, so an answer with a code and two violations
// gives three.
void errosInter(const TJSONObject& o, TREZoBoletoRetornoWS& r, bool violacoesOuTitulo) {
    if (!ws::Texto(o, "codigo").empty()) {
        TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
        j.Codigo = ws::Texto(o, "codigo");
        j.Parametro = ws::Texto(o, "parametro");
        j.Mensagem = ws::Texto(o, "mensagem");
    }
    if (!violacoesOuTitulo) return;
    // The title and detail form is looked at only when there is no list of violations.
    if (const TJSONArray* v = ws::Lista(o, "violacoes")) {
        for (const TJSONValue& e : *v) {
            if (!e.IsObject()) continue;
            const TJSONObject& x = e.AsObject();
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = ws::Texto(x, "codigo");
            j.Parametro = ws::Texto(x, "parametro");
            // The parts are joined into one sentence, such as "inválido de cep Valor :123".
            j.Mensagem = ws::Texto(x, "razao") + " de " + ws::Texto(x, "propriedade") + " Valor :" + ws::Texto(x, "valor");
        }
    } else if (!ws::Texto(o, "title").empty() || !ws::Texto(o, "detail").empty()) {
        TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
        j.Codigo = ws::Texto(o, "title");
        j.Mensagem = ws::Texto(o, "detail") + " Data e Hora: " + ws::Texto(o, "timestamp");
    }
}

// Here the status picks the form to look for: the list of violations for 400 and 415, the single
// root error for 404, and nothing for other statuses.
void violacoesV3(const TJSONObject& o, TREZoBoletoRetornoWS& r, int status) {
    if (status == 400 || status == 415) {
        if (const TJSONArray* v = ws::Lista(o, "violacoes"))
            for (const TJSONValue& e : *v) {
                if (!e.IsObject()) continue;
                const TJSONObject& x = e.AsObject();
                TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
                j.Codigo = ws::Texto(x, "codigo");
                j.Parametro = ws::Texto(x, "parametro");
                j.Mensagem =
                    ws::Texto(x, "razao") + " de " + ws::Texto(x, "propriedade") + " Valor :" + ws::Texto(x, "valor");
            }
    } else if (status == 404) {
        errosInter(o, r, false);
    }
}

// "mora", "multa" and the discount of an answer (version 2 keeps each date).
void encargos(const TJSONObject& o, TREZoBoletoTituloRet& t, const char* chaveDesconto, bool datas) {
    // A missing group leaves the title's fields as they were, while a group with an unknown code
    // resets them to no interest. The numbers match those registro starts from: 0 for an amount
    // per day, 1 for a monthly rate, 2 for none.
    if (const TJSONObject* m = ws::Objeto(o, "mora")) {
        const std::string c = ws::Texto(*m, "codigo");
        if (c == "TAXAMENSAL") {
            t.CodigoMoraJuros = 1;
            t.ValorMoraJuros = ws::Valor(*m, "taxa");
        } else if (c == "VALORDIA") {
            t.CodigoMoraJuros = 0;
            t.ValorMoraJuros = ws::Valor(*m, "valor");
        } else {
            t.CodigoMoraJuros = 2;
            t.ValorMoraJuros = rtl::Currency();
        }
        // Only version 2 callers ask for dates, and an exempt title keeps none.
        if (datas && t.CodigoMoraJuros != 2) t.DataMoraJuros = ws::Data(*m, "data");
    }
    if (const TJSONObject* m = ws::Objeto(o, "multa")) {
        const std::string c = ws::Texto(*m, "codigo");
        if (c == "PERCENTUAL") {
            // PercentualMulta carries the rate or the amount, and MultaValorFixo tells which. A
            // fixed fine of 5.00 gives 5 with the flag true, and the same 5 in ValorMulta.
            t.PercentualMulta = ws::Valor(*m, "taxa");
            t.MultaValorFixo = false;
        } else if (c == "VALORFIXO") {
            t.PercentualMulta = ws::Valor(*m, "valor");
            t.MultaValorFixo = true;
            t.ValorMulta = ws::Valor(*m, "valor");
        } else {
            t.PercentualMulta = rtl::Currency();
            t.ValorMulta = rtl::Currency();
            t.MultaValorFixo = false;
        }
        // The code's text is tested again because the title's fields keep no separate mark for "no
        // fine".
        if (datas && (c == "PERCENTUAL" || c == "VALORFIXO")) t.DataMulta = ws::Data(*m, "data");
    }
    // The caller names the discount's key, since version 2 answers use "desconto1" and version 3
    // uses "descontos".
    if (const TJSONObject* d = ws::Objeto(o, chaveDesconto)) {
        const std::string c = ws::Texto(*d, "codigo");
        if (c == "VALORFIXODATAINFORMADA") {
            t.ValorDesconto = ws::Valor(*d, "valor");
            t.CodigoDesconto = 1;
        } else if (c == "PERCENTUALDATAINFORMADA") {
            // With CodigoDesconto 2 the field holds a rate, so 10 means ten per cent and not 10.00
            // in money.
            t.ValorDesconto = ws::Valor(*d, "taxa");
            t.CodigoDesconto = 2;
        } else {
            t.ValorDesconto = rtl::Currency();
            t.CodigoDesconto = 0;
        }
        if (datas && t.CodigoDesconto != 0) t.DataDesconto = ws::Data(*d, "data");
    }
}

// The street's key differs between versions, "logradouro" in version 2 and "endereco" in version
// 3, so the caller passes it.
void pagadorRetorno(const TJSONObject& p, TREZoBoletoSacadoRet& s, const char* chaveLogradouro) {
    s.NomeSacado = ws::Texto(p, "nome");
    s.Cidade = ws::Texto(p, "cidade");
    s.UF = ws::Texto(p, "uf");
    s.Bairro = ws::Texto(p, "bairro");
    s.CEP = ws::Texto(p, "cep");
    s.Numero = ws::Texto(p, "numero");
    s.Logradouro = ws::Texto(p, chaveLogradouro);
    s.CNPJCPF = ws::Texto(p, "cpfCnpj");
}

// `exigido`: a registration's or a title's query's answer, which is the title.
void codigosBoleto(const TJSONObject& o, TREZoBoletoRetornoWS& r, ws::TPresenca exigido = ws::Opcional) {
    TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
    // Each code is stored in the id group and in the title group. The bar code stays optional even
    // when the other two are demanded.
    t.CodBarras = id.CodBarras = ws::Texto(o, "codigoBarras");
    t.LinhaDig = id.LinhaDig = ws::Texto(o, "linhaDigitavel", exigido);
    t.NossoNumero = id.NossoNum = ws::Texto(o, "nossoNumero", exigido);
}

// One version-2 title of a detail or list answer.
void tituloV2(const TJSONObject& o, TREZoBoletoRetornoWS& r, bool lista) {
    TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
    // A detail answer is the title itself, so its main fields are demanded; in a list they are
    // optional, so that one incomplete title does not spoil the whole page.
    const ws::TPresenca exigido = lista ? ws::Opcional : ws::Obrigatorio;
    codigosBoleto(o, r, exigido);
    t.Vencimento = ws::Data(o, "dataVencimento", exigido);
    t.ValorDocumento = ws::Valor(o, "valorNominal", exigido);
    t.ValorAtual = ws::Valor(o, "valorNominal");
    // A list is always read by "valorTotalRecebimento". A detail answer uses that key when it is
    // there and falls back to "valorTotalRecebido".
    const std::string recebido = ws::Tem(o, "valorTotalRecebimento") || lista ? "valorTotalRecebimento" : "valorTotalRecebido";
    t.ValorPago = ws::Valor(o, recebido);
    // In a list the received amount is filled further down, for paid titles only.
    if (!lista) t.ValorRecebido = t.ValorPago;
    t.SeuNumero = ws::Texto(o, "seuNumero");
    t.DataRegistro = ws::Data(o, "dataEmissao");
    t.EstadoTituloCobranca = ws::Texto(o, "situacao");
    t.DataMovimento = t.DataCredito = ws::Data(o, "dataHoraSituacao");
    encargos(o, t, "desconto1", true);
    if (const TJSONObject* p = ws::Objeto(o, "pagador")) pagadorRetorno(*p, t.Sacado, "logradouro");
    // Passing false keeps "RECEBIDO" out of the closing situations here. A cancelled or expired
    // title gets its closing date, but no received amount.
    if (lista && baixada(t.EstadoTituloCobranca, false)) {
        if (rtl::AnsiUpperCase(t.EstadoTituloCobranca) == "PAGO")
            t.ValorRecebido = t.ValorPago = ws::Valor(o, "valorTotalRecebimento");
        t.DataBaixa = ws::Data(o, "dataHoraSituacao");
    }
}

}  // namespace

TBoletoW_Inter_API::TBoletoW_Inter_API(TBoletoWS* front) : TBoletoWSREST(front) {
    Accept = "application/json";
    if (OAuth) {
        // The token address is fixed at construction from OAuth's environment; DefinirURL reads
        // the web service's environment on each call.
        OAuth->SetURL(hostInter(*REZoBoleto, OAuth->Ambiente == tawsProducao) + "/oauth/v2/token");
        OAuth->SetPayloadNoCorpo(true);
    }
}

// Read from the beneficiary on each call and not stored, so the request follows the same setting
// that the answer readers consult.
bool TBoletoW_Inter_API::pix() const { return REZoBoleto->Cedente.CedenteWS.IndicadorPix; }

void TBoletoW_Inter_API::DefinirContentType() { ContentType = "application/json"; }

void TBoletoW_Inter_API::GerarHeader() { DefinirContentType(); }

void TBoletoW_Inter_API::DefinirAuthorization() {
    Authorization = "Authorization: Bearer " + GerarTokenAutenticacao();
}

// The body and content type settings are applied before handing over to the base class, which
// makes the request with them.
std::string TBoletoW_Inter_API::GerarTokenAutenticacao() {
    OAuth->SetPayloadNoCorpo(true);
    // The credentials travel in the form alone.
    OAuth->SetTipoAutenticacao(0);
    OAuth->SetContentType("application/x-www-form-urlencoded");
    return TBoletoWSREST::GerarTokenAutenticacao();
}

// The certificate is set while the token's parameters are being built, so it is in place before
// the token request goes out. The client credentials grant needs no user or password, only the
// beneficiary's own id, secret and scope.
void TBoletoW_Inter_API::DefinirParamOAuth() {
    DefinirCertificado();
    const TREZoCedenteWS& c = REZoBoleto->Cedente.CedenteWS;
    auto f = [](const std::string& v) { return rtl::UrlEncode(v, rtl::TUrlEncoding::Form); };
    ParamsOAuth = "client_id=" + f(c.ClientID) + "&client_secret=" + f(c.ClientSecret) + "&scope=" + f(c.Scope) +
                  "&grant_type=client_credentials";
}

// Builds the query string of a listing. The versions differ in key names, situation names and sort
// fields: version 3 prefixes its paging keys with "paginacao.", for example.
std::string TBoletoW_Inter_API::MontarConsulta() const {
    const bool p = pix();
    const TREZoBoletoWSFiltroConsulta& f = REZoBoleto->Configuracoes.WebService.Filtro;
    std::string q = std::string(p ? "paginacao.itensPorPagina" : "itensPorPagina") + "=1000";
    // Page zero is the default and is not sent; an index of 1 adds "paginaAtual=1" under the
    // version's key.
    if (f.IndiceContinuidade > 0)
        q += std::string(p ? "&paginacao.paginaAtual" : "&paginaAtual") + "=" +
             std::to_string(static_cast<long long>(f.IndiceContinuidade));
    // Appends one date filter together with its situation and sort order. The period's dates are
    // not checked here, so an unset one goes out as an empty value.
    auto grupo = [&](const char* filtro, const std::string& situacao, const TREZoDataPeriodo& periodo,
                     const char* ordem) {
        q += std::string("&filtrarDataPor=") + filtro + "&situacao=" + rtl::UrlEncode(situacao) +
             "&dataInicial=" + dataInter(periodo.DataInicio) + "&dataFinal=" + dataInter(periodo.DataFinal) +
             "&ordenarPor=" + ordem;
    };
    // Situation 1 lists open titles, 2 settled ones and 3 cancelled ones; another value leaves the
    // query with paging alone.
    switch (f.IndicadorSituacao) {
    case 1:
        // For open titles a period counts only when its start date is set. BoletoVencido equal to
        // 2 narrows the due date search to overdue titles.
        if (f.DataVencimento.DataInicio > 0)
            grupo("VENCIMENTO",
                  f.BoletoVencido == 2 ? (p ? "ATRASADO" : "VENCIDO") : (p ? "A_RECEBER" : "EMABERTO,VENCIDO"),
                  f.DataVencimento, p ? "DATA_VENCIMENTO" : "DATAVENCIMENTO");
        if (f.DataRegistro.DataInicio > 0)
            grupo("EMISSAO", p ? "A_RECEBER" : "EMABERTO,VENCIDO", f.DataRegistro,
                  p ? "DATA_VENCIMENTO" : "DATASITUACAO");
        break;
    case 2:
        // Version 2 has both paid and cancelled titles returned here, filtered by the date of
        // their situation, while version 3 filters received charges by payment date.
        grupo(p ? "PAGAMENTO" : "SITUACAO", p ? "RECEBIDO" : "PAGO,CANCELADO", f.DataPagamento,
              p ? "DATA_VENCIMENTO" : "DATASITUACAO");
        break;
    case 3:
        grupo(p ? "PAGAMENTO" : "SITUACAO", "CANCELADO", f.DataPagamento, p ? "DATA_VENCIMENTO" : "DATASITUACAO");
        break;
    default: break;
    }
    return q;
}

void TBoletoW_Inter_API::DefinirURL() {
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    const bool producao = w.Ambiente == tawsProducao;
    // There is no sandbox of version 2: a test setting never reaches the production host.
    if (!pix() && !producao)
        throw EREZoBoletoWSException(NomeClasse() + " O Inter não tem ambiente de testes para boletos sem PIX "
                                                    "(cobrança v2): use produção ou ative o PIX do beneficiário.");
    const std::string base = hostInter(*REZoBoleto, producao) + (pix() ? "/cobranca/v3/cobrancas" : "/cobranca/v2/boletos");
    std::string chave;
    if (Titulo) {
        if (pix()) {
            // A version 3 charge is addressed by its request code and not by the nosso número. The
            // code is demanded only for the two operations that put it in the path, since a
            // registration does not have one yet.
            chave = Titulo->NossoNumeroCorrespondente();
            if (chave.empty() && (w.Operacao == tpBaixa || w.Operacao == tpConsultaDetalhe))
                throw rtl::Exception("Boleto PIX necessario informar codigoSolicitacao, Exemplo:\r\n"
                                     "NossoNumeroCorrespondente := \"939b717b-72a4-1ca4-6454-ecb4529c\"");
        } else {
            chave = numeroInter(Titulo->GetNossoNumero());
        }
    }
    // Encoded once here for use as a path segment; the registration and list addresses do not use
    // it.
    const std::string e = rtl::UrlEncode(chave);
    switch (w.Operacao) {
    case tpInclui: URL = base; break;
    case tpAltera: URL = base + "/comandoInstrucao"; break;
    case tpBaixa: URL = base + "/" + e + "/cancelar"; break;
    case tpConsulta: URL = base + "?" + MontarConsulta(); break;
    case tpConsultaDetalhe: URL = base + "/" + e; break;
    default: URL = base; break;
    }
}

// Besides serving the normal flow, this is called again by Enviar to turn a finished registration
// into a query. Clearing DadosEnvio matters there, or the GET would carry the registration's body.
void TBoletoW_Inter_API::GerarDados() {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    DefinirURL();
    DadosEnvio.clear();
    switch (op) {
    case tpInclui:
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = registro();
        break;
    case tpBaixa: {
        MetodoHTTP = htPOST;
        TJSONObject o;
        // Version 3 is sent a reason in words, version 2 a reason code.
        o.AddPair("motivoCancelamento", pix() ? "Solicitado Pela Empresa" : "PAGODIRETOAOCLIENTE");
        DadosEnvio = o.ToJSON();
        break;
    }
    case tpConsulta:
    case tpConsultaDetalhe: MetodoHTTP = htGET; break;
    default: operacaoNaoImplementada(op);
    }
}

// Builds the registration body for either version and needs Titulo set. Interest and fine show the
// difference: version 2 wants "codigoMora" or "codigoMulta", a date and a zero for the unused one
// of "valor" and "taxa", while version 3 gets just "codigo" and the value that applies.
std::string TBoletoW_Inter_API::registro() {
    TREZoTitulo& t = *Titulo;
    const bool p = pix();
    TJSONObject o;
    o.AddPair("seuNumero", t.SeuNumero);
    o.AddPair("valorNominal", ws::Quantia(t.GetValorDocumento()));
    o.AddPair("dataVencimento", dataInter(t.GetVencimento()));
    // Without a payment deadline the scheduling days are left out.
    if (t.DataLimitePagamento > 0)
        o.AddPair("numDiasAgenda",
                  static_cast<int>(std::trunc(std::fabs(t.DataLimitePagamento - t.GetVencimento()))));
    // The discount's date switches the group on; an amount without a date is not sent.
    if (t.DataDesconto > 0) {
        TJSONObject& d = o.AddObject("desconto");
        if (t.TipoDesconto == 1 || t.TipoDesconto == 2) {
            d.AddPair("codigo", t.TipoDesconto == 1 ? "VALORFIXODATAINFORMADA" : "PERCENTUALDATAINFORMADA");
            d.AddPair(t.TipoDesconto == 1 ? "valor" : "taxa", ws::Quantia(t.ValorDesconto));
            // Counted back from the due date: due on the 20th with a discount until the 15th gives
            // 5.
            d.AddPair("quantidadeDias", static_cast<int>(std::trunc(t.GetVencimento() - t.DataDesconto)));
        }
    }
    if (t.ValorMoraJuros > 0) {
        // A code set on the title wins. Otherwise CodigoMoraJuros 0, 1 or 2 picks "1", "2" or "3",
        // and the test below 3 keeps the index inside the table. The code then stays on the title.
        if (t.GetCodigoMora().empty()) {
            static const char* codigos[] = {"1", "2", "3"};
            if (t.CodigoMoraJuros < 3) t.SetCodigoMora(codigos[t.CodigoMoraJuros]);
        }
        // A code that is missing or not a number falls back to 3, exempt.
        const int codigo = rtl::StrToIntDef(t.GetCodigoMora(), 3);
        TJSONObject& m = o.AddObject("mora");
        // One field serves both kinds of interest, so the same number goes out as "valor" per day
        // or as a monthly "taxa".
        const TJSONValue valor(t.ValorMoraJuros);
        if (codigo == 1) {
            m.AddPair(p ? "codigo" : "codigoMora", "VALORDIA");
            if (!p) m.AddPair("data", dataInter(t.DataMoraJuros));
            m.AddPair("valor", valor);
            if (!p) m.AddPair("taxa", 0);
        } else if (codigo == 2) {
            m.AddPair(p ? "codigo" : "codigoMora", "TAXAMENSAL");
            if (!p) m.AddPair("data", dataInter(t.DataMoraJuros));
            m.AddPair("taxa", valor);
            if (!p) m.AddPair("valor", 0);
        } else if (codigo == 3 && !p) {
            m.AddPair("codigoMora", "ISENTO");
            m.AddPair("taxa", 0);
            m.AddPair("valor", 0);
        }
    }
    // The fine's date decides whether the group exists, so a percentage without a date is not
    // sent.
    if (t.DataMulta > 0) {
        // 1 is a fixed amount, 2 a percentage and 3 no fine. PercentualMulta of 2 gives type 1 or
        // 2 depending on MultaValorFixo, and zero gives 3.
        const int tipo = t.PercentualMulta > 0 ? (t.MultaValorFixo ? 1 : 2) : 3;
        TJSONObject& m = o.AddObject("multa");
        const TJSONValue valor(t.PercentualMulta);
        if (tipo == 1) {
            m.AddPair(p ? "codigo" : "codigoMulta", "VALORFIXO");
            if (!p) m.AddPair("data", dataInter(t.DataMulta));
            m.AddPair("valor", valor);
            if (!p) m.AddPair("taxa", 0);
        } else if (tipo == 2) {
            m.AddPair(p ? "codigo" : "codigoMulta", "PERCENTUAL");
            if (!p) m.AddPair("data", dataInter(t.DataMulta));
            m.AddPair("taxa", valor);
            if (!p) m.AddPair("valor", 0);
        } else if (!p) {
            m.AddPair("codigoMulta", "NAOTEMMULTA");
            m.AddPair("valor", 0);
            m.AddPair("taxa", 0);
        }
    }
    const TREZoSacado& s = t.Sacado();
    TJSONObject& pg = o.AddObject("pagador");
    // The digits alone are sent, and their count also gives the kind of person: 11 is a CPF, hence
    // "FISICA", and another length is "JURIDICA".
    const std::string doc = rtl::DigitosCPFCNPJ(s.CNPJCPF, "pagador", "cpfCnpj");
    pg.AddPair("cpfCnpj", doc);
    pg.AddPair("tipoPessoa", doc.size() == 11 ? "FISICA" : "JURIDICA");
    pg.AddPair("nome", s.NomeSacado);
    pg.AddPair("endereco", s.Logradouro);
    pg.AddPair("numero", s.Numero);
    pg.AddPair("complemento", s.Complemento);
    pg.AddPair("bairro", s.Bairro);
    pg.AddPair("cep", rtl::SomenteNumeros(s.CEP));
    pg.AddPair("cidade", s.Cidade);
    pg.AddPair("uf", s.UF);
    std::string fone = rtl::SomenteNumeros(s.Fone);
    // A payer without a phone is sent as "0", so the key is present in every registration.
    if (fone.empty()) fone = "0";
    // Fewer than 10 digits cannot hold an area code and go whole. From 10 on, the first two are
    // the area code: "4133334444" gives "41" and "33334444".
    if (fone.size() < 10) {
        pg.AddPair("telefone", fone);
    } else {
        pg.AddPair("ddd", fone.substr(0, 2));
        pg.AddPair("telefone", fone.substr(2));
    }
    pg.AddPair("email", s.Email);
    const TREZoSacadoAvalista& a = s.SacadoAvalista();
    // The guarantor is sent as final beneficiary, and only when it has a document, because the
    // digits and the kind of person come from it.
    if (!a.CNPJCPF.empty()) {
        TJSONObject& bf = o.AddObject("beneficiarioFinal");
        const std::string d = rtl::DigitosCPFCNPJ(a.CNPJCPF, "beneficiário final", "cpfCnpj");
        bf.AddPair("nome", a.NomeAvalista);
        bf.AddPair("cpfCnpj", d);
        bf.AddPair("tipoPessoa", d.size() == 11 ? "FISICA" : "JURIDICA");
        bf.AddPair("cep", a.CEP);
        bf.AddPair("endereco", a.Logradouro);
        bf.AddPair("bairro", a.Bairro);
        bf.AddPair("cidade", a.Cidade);
        bf.AddPair("uf", a.UF);
    }
    return o.ToJSON();
}

// Sends the request and, for a registration with Pix, a second one that fetches the finished
// charge. In the other cases the first answer is the result.
bool TBoletoW_Inter_API::Enviar() {
    TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    bool r = TBoletoWSREST::Enviar();
    if (!pix() || w.Operacao != tpInclui || !Titulo) return r;
    // The charge is made under a request code; read back whole, it gives the codes.
    struct TVoltar {
        TREZoWebService& w;
        // Being a destructor, this puts the operation back on every way out, exceptions included.
        // Without it the caller's configuration would be left on a detail query.
        ~TVoltar() { w.Operacao = tpInclui; }
    } voltar{w};
    const TJSONObject o = TJSONObject::Parse(rtl::Trim(RetornoWS));
    const std::string codigo = ws::Texto(o, "codigoSolicitacao");
    // Without a request code there is nothing to read back, so the first answer stands, with
    // whatever errors it holds.
    if (codigo.empty()) return r;
    // The code must be on the title before GerarDados runs, because DefinirURL takes the query's
    // key from there.
    Titulo->NossoNumeroCorrespondente() = codigo;
    w.Operacao = tpConsultaDetalhe;
    // Rebuilds address, verb and body for the query, so the next send is a GET on the charge's own
    // address.
    GerarDados();
    r = TBoletoWSREST::Enviar();
    return r;
}

// ---- Answers ------------------------------------------------------------------------------------------------

bool TRetornoEnvio_Inter_API::LerRetorno(TREZoBoletoRetornoWS& r) {
    // Errors are read first, and a rejection ends the reading. After that the Pix flag chooses the
    // layout: version 2 has the title at the root, while version 3 spreads it over the groups
    // "cobranca", "boleto" and "pix".
    IniciarRetorno(r);
    if (rtl::Trim(RetWS).empty()) return true;
    try {
        const TJSONObject o = TJSONObject::Parse(RetWS);
        r.JSON = o.ToJSON();
        if (HTTPResultCode >= 400) errosInter(o, r, true);
        // A refused request was still read properly, so the result is true and the caller must
        // look at the rejection list.
        if (!r.ListaRejeicao.empty()) return true;
        TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
        const bool pix = REZoBoleto->Cedente.CedenteWS.IndicadorPix;
        if (!pix) {
            if (r.Header.Operacao == tpInclui) {
                // The digitable line and the nosso número are demanded, so an answer without them
                // is not taken for a registered boleto.
                codigosBoleto(o, r, ws::Obrigatorio);
                t.SeuNumero = ws::Texto(o, "seuNumero");
            } else if (r.Header.Operacao == tpConsultaDetalhe) {
                r.IndicadorContinuidade = false;
                tituloV2(o, r, false);
            }
            return true;
        }
        violacoesV3(o, r, HTTPResultCode);
        // A request code at the root marks the short answer to a registration, which has no other
        // data to read. A charge that Enviar has read back holds the code inside "cobranca" and
        // goes on to the full reading, although its operation is still a registration.
        if (r.Header.Operacao == tpInclui && !ws::Texto(o, "codigoSolicitacao").empty()) {
            if (Titulo) Titulo->NossoNumeroCorrespondente() = ws::Texto(o, "codigoSolicitacao");
            id.Id = ws::Texto(o, "codigoSolicitacao");
            return true;
        }
        // For other operations, such as a cancellation, the errors were all there was to read.
        if (r.Header.Operacao != tpInclui && r.Header.Operacao != tpConsultaDetalhe) return true;
        // The charge read back whole: its group of the title is there.
        ws::Objeto(o, "cobranca", ws::Obrigatorio);
        if (const TJSONObject* b = ws::Objeto(o, "boleto")) {
            id.CodBarras = ws::Texto(*b, "codigoBarras");
            id.LinhaDig = ws::Texto(*b, "linhaDigitavel");
            id.NossoNum = ws::Texto(*b, "nossoNumero");
        }
        r.IndicadorContinuidade = false;
        if (!id.Id.empty()) t.CodigoSolicitacao = id.Id;
        if (const TJSONObject* p = ws::Objeto(o, "pix")) {
            t.TxId = ws::Texto(*p, "txid");
            t.EMV = ws::Texto(*p, "pixCopiaECola");
        }
        // Copied after the "boleto" group was tried, so the title group repeats whatever the id
        // group ended up with.
        t.NossoNumero = id.NossoNum;
        t.CodBarras = id.CodBarras;
        t.LinhaDig = id.LinhaDig;
        if (const TJSONObject* c = ws::Objeto(o, "cobranca")) {
            t.CodigoSolicitacao = ws::Texto(*c, "codigoSolicitacao");
            // Keeps the code on the title for a later query or cancellation, but does not
            // overwrite an earlier one with an empty text.
            if (Titulo && !t.CodigoSolicitacao.empty()) Titulo->NossoNumeroCorrespondente() = t.CodigoSolicitacao;
            t.SeuNumero = ws::Texto(*c, "seuNumero");
            t.Vencimento = ws::Data(*c, "dataVencimento", ws::Obrigatorio);
            t.DataDocumento = t.DataRegistro = ws::Data(*c, "dataEmissao");
            t.ValorDocumento = ws::Valor(*c, "valorNominal", ws::Obrigatorio);
            t.ValorAtual = ws::Valor(*c, "valorNominal");
            t.ValorPago = t.ValorRecebido = ws::Valor(*c, "valorTotalRecebido");
            // For version 3 the dates of interest, fine and discount are not read.
            encargos(*c, t, "descontos", false);
            t.DataMovimento = t.DataCredito = ws::Data(*c, "dataSituacao");
            if (const TJSONObject* p = ws::Objeto(*c, "pagador")) pagadorRetorno(*p, t.Sacado, "endereco");
            t.EstadoTituloCobranca = ws::Texto(*c, "situacao");
            const std::string s = rtl::AnsiUpperCase(t.EstadoTituloCobranca);
            // A charge marked as received by hand also gets a closing date, besides the situations
            // that baixada accepts.
            if (baixada(s, true) || s == "MARCADO_RECEBIDO") t.DataBaixa = ws::Data(*c, "dataSituacao");
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

// Reads one page of a listing into one return record per title. The first record is made before
// parsing, so that it can hold the page's JSON, rejections and paging marks even when the page has
// no titles.
bool TRetornoEnvio_Inter_API::LerListaRetorno() {
    if (rtl::Trim(RetWS).empty()) return true;
    TREZoBoletoRetornoWS& primeiro = NovoRetornoLista();
    const bool pix = REZoBoleto->Cedente.CedenteWS.IndicadorPix;
    try {
        const TJSONObject o = TJSONObject::Parse(RetWS);
        primeiro.JSON = o.ToJSON();
        if ((HTTPResultCode == 400 || HTTPResultCode == 404) && !ws::Texto(o, "codigo").empty())
            errosInter(o, primeiro, false);
        if (!primeiro.ListaRejeicao.empty()) return true;
        const TJSONValue* ultima = ws::Achar(o, pix ? "ultimaPagina" : "last");
        // A missing flag, or one that is not a boolean, counts as "not the last page".
        const bool fim = ultima && ultima->IsBoolean() && ultima->AsBoolean();
        // The caller learns here whether to ask again and with which index: after page 0 that is
        // not the last, the next index is 1; after the last page it is 0.
        primeiro.IndicadorContinuidade = !fim;
        primeiro.ProximoIndice =
            fim ? 0 : static_cast<int>(REZoBoleto->Configuracoes.WebService.Filtro.IndiceContinuidade) + 1;
        const TJSONArray* itens = ws::Lista(o, pix ? "cobrancas" : "content");
        if (!itens) return true;
        // The first title shares the record that holds the paging marks, and each later one gets
        // its own, so three titles give three records.
        TREZoBoletoRetornoWS* r = &primeiro;
        bool inicio = true;
        for (const TJSONValue& v : *itens) {
            // Entries that are not objects are skipped before a record is made for them, so they
            // leave no empty record behind.
            if (!v.IsObject()) continue;
            if (!inicio) r = &NovoRetornoLista();
            inicio = false;
            const TJSONObject& e = v.AsObject();
            TREZoBoletoTituloRet& t = r->DadosRet.TituloRet;
            if (!pix) {
                tituloV2(e, *r, true);
                continue;
            }
            if (const TJSONObject* c = ws::Objeto(e, "cobranca")) {
                t.CodigoSolicitacao = ws::Texto(*c, "codigoSolicitacao");
                t.ValorDocumento = ws::Valor(*c, "valorNominal");
                t.ValorAtual = ws::Valor(*c, "valorNominal");
                t.ValorPago = ws::Valor(*c, "valorTotalRecebido");
                t.Vencimento = ws::Data(*c, "dataVencimento");
                t.SeuNumero = ws::Texto(*c, "seuNumero");
                t.DataRegistro = ws::Data(*c, "dataEmissao");
                t.EstadoTituloCobranca = ws::Texto(*c, "situacao");
                t.DataMovimento = t.DataCredito = ws::Data(*c, "dataSituacao");
                const std::string s = rtl::AnsiUpperCase(t.EstadoTituloCobranca);
                // Closed charges get a closing date. For those paid or received, the state code
                // takes the origin of the payment, and the received amount is filled in as well.
                if (baixada(s, true)) {
                    if (s == "PAGO" || s == "RECEBIDO") {
                        t.CodigoEstadoTituloCobranca = ws::Texto(*c, "origemRecebimento");
                        t.ValorPago = t.ValorRecebido = ws::Valor(*c, "valorTotalRecebido");
                    }
                    t.DataBaixa = ws::Data(*c, "dataSituacao");
                }
                // From a list only the payer's name and document are taken; the address is read in
                // the detail answer.
                if (const TJSONObject* p = ws::Objeto(*c, "pagador")) {
                    t.Sacado.NomeSacado = ws::Texto(*p, "nome");
                    t.Sacado.CNPJCPF = ws::Texto(*p, "cpfCnpj");
                }
            }
            // The codes are optional here, so a charge whose boleto lacks them still appears in
            // the list.
            if (const TJSONObject* b = ws::Objeto(e, "boleto")) codigosBoleto(*b, *r);
            if (const TJSONObject* p = ws::Objeto(e, "pix")) {
                t.EMV = ws::Texto(*p, "pixCopiaECola");
                t.TxId = ws::Texto(*p, "txid");
            }
        }
        return true;
    } catch (const std::exception& e) {
        // An exception in the middle of a page ends here, with the records already added left in
        // the list.
        return LeituraFalhou(e);
    }
}

// Ties the request and answer classes to the bank's code. The factory does not use its second
// argument, and the choice between the two API versions is left to the Pix flag at run time.
void RegistrarInterAPI() {
    RegistrarClientesWS(cobBancoInter, [](TBoletoWS& front, int) {
        return CriarClientesWS<TBoletoW_Inter_API, TRetornoEnvio_Inter_API>(front);
    });
}

}  // namespace quarv::boleto
