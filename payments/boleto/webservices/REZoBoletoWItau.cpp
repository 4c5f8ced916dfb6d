/*
 * Builds the JSON that registers a title at the gateway and reads the answer back into the return
 * record. The request class fills address, headers, authorization and body from the settings in
 * REZoBoleto and the current Titulo; given a title, GerarDados hands any operation but inclusion
 * to operacaoNaoImplementada and leaves the body to registro. Amounts and rates go out as
 * zero-padded digits without a decimal point, made by the helpers at the top. The return class
 * parses RetWS and takes it for an error when "codigo" or "mensagem" is filled, and for a title
 * otherwise.
 */
#include "payments/boleto/webservices/REZoBoletoWItau.h"

#include <cmath>

#include "payments/boleto/webservices/LeituraJSON.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/json/Json.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Utf8.h"

namespace quarv::boleto {

using json::TJSONArray;
using json::TJSONObject;
using json::TJSONValue;

namespace {

// A date of zero or below counts as not set and gives an empty text, so a caller that must leave
// the member out has to test the date itself.
std::string dataGateway(rtl::TDateTime d) { return d > 0 ? rtl::FormatDateTime("yyyy\"-\"mm\"-\"dd", d) : std::string(); }

// A negative number becomes 0, so no sign gets among the digits. The width is a minimum: 1234 in
// 17 gives "00000000000001234", while a number with more than n digits is kept whole.
std::string zerosGateway(long long v, size_t n) {
    const std::string s = std::to_string(v < 0 ? 0 : v);
    return s.size() >= n ? s : std::string(n - s.size(), '0') + s;
}

// Cents in 17 digits and rates × 100000 in 12, halves to the even neighbour.
std::string centavosGateway(rtl::Currency v) { return zerosGateway(CemVezes(v), 17); }
// A rate of 2.5 becomes 250000 and goes out as "000000250000".
std::string taxaGateway(rtl::Currency v) { return zerosGateway(EmCasas(v, 5), 12); }

// Cuts by characters, not bytes: i advances by the length of each UTF-8 sequence, so the cut does
// not split an accented letter. "ação" with n = 3 gives "açã", which is 5 bytes. A shorter text
// comes back whole.
std::string inicio(const std::string& s, size_t n) {
    size_t i = 0, c = 0;
    while (i < s.size() && c < n) {
        i += rtl::utf8::CharLen(s, i);
        ++c;
    }
    return s.substr(0, i);
}

// Ignores case but does not trim: "dm" gives "01", " DM" falls through to "99". The table is not
// interchangeable with especieItau of the API client, where "RC" and not "REC" stands for "05".
std::string especieGateway(const std::string& e) {
    static const struct {
        const char *sigla, *codigo;
    } t[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
             {"DS", "08"}, {"LC", "09"}, {"ND", "13"}, {"PS", "17"}, {"BP", "18"}};
    const std::string x = rtl::AnsiUpperCase(e);
    for (const auto& y : t)
        if (x == y.sigla) return y.codigo;
    return "99";
}

// Kinds 1, 3 and 4 send the value as an amount, any other kind as a rate: kind 2 with 5 gives
// percentual_desconto "000000500000". Without a date the entry holds the kind alone.
void descontoGateway(TJSONObject& o, uint8_t tipo, rtl::TDateTime data, rtl::Currency valor) {
    o.AddPair("tipo_desconto", static_cast<int>(tipo));
    if (data > 0) {
        o.AddPair("data_desconto", dataGateway(data));
        if (tipo == 1 || tipo == 3 || tipo == 4) o.AddPair("valor_desconto", centavosGateway(valor));
        else o.AddPair("percentual_desconto", taxaGateway(valor));
    }
}

}  // namespace

TBoletoW_Itau::TBoletoW_Itau(TBoletoWS* front) : TBoletoWSREST(front) {
    Accept = "application/vnd.itau";
    // The token address is fixed at construction, so a host changed in the settings later does not
    // reach it, whereas DefinirURL looks its host up on each call.
    if (OAuth) {
        OAuth->SetURL(EnderecoWS(*REZoBoleto, kItauGatewayToken, "https://oauth.itau.com.br") + "/identity/connect/token");
        OAuth->SetPayloadNoCorpo(true);
    }
}

// The gateway takes the token in a header named access_token, not as a Bearer authorization, so
// the text holds the header's name as well as its value.
void TBoletoW_Itau::DefinirAuthorization() { Authorization = "access_token: " + GerarTokenAutenticacao(); }

void TBoletoW_Itau::DefinirURL() {
    URL = EnderecoWS(*REZoBoleto, kItauGateway, "https://gerador-boletos.itau.com.br") +
          "/router-gateway-app/public/codigo_barras/registro";
}

void TBoletoW_Itau::GerarHeader() {
    DefinirContentType();
    // Emptied first, or the headers of an earlier title would be sent again along with the new
    // ones.
    ListaHeaders.clear();
    ListaHeaders.push_back("itau-chave: " + REZoBoleto->Cedente.CedenteWS.KeyUser);
    if (Titulo) ListaHeaders.push_back("identificador: " + rtl::DigitosCPFCNPJ(REZoBoleto->Cedente.GetCNPJCPF(), "beneficiário", "identificador"));
}

void TBoletoW_Itau::GerarDados() {
    MetodoHTTP = htPOST;
    // Cleared before the title is checked, so a call without one leaves an empty body and not that
    // of the previous title.
    DadosEnvio.clear();
    if (!Titulo) return;
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    if (op != tpInclui) operacaoNaoImplementada(op);
    DadosEnvio = registro();
}

// Needs a Titulo, which GerarDados has checked. It also writes to it: a missing interest code is
// derived below and stored in the title.
std::string TBoletoW_Itau::registro() {
    TREZoTitulo& t = *Titulo;
    const TREZoCedente& c = REZoBoleto->Cedente;
    TJSONObject o;
    // Every environment but production goes as 1, sandbox and homologation alike.
    o.AddPair("tipo_ambiente", REZoBoleto->Configuracoes.WebService.Ambiente == tawsProducao ? 2 : 1);
    o.AddPair("tipo_registro", 1);
    o.AddPair("tipo_cobranca", 1);
    o.AddPair("tipo_produto", "00006");
    o.AddPair("subproduto", "00008");
    TJSONObject& be = o.AddObject("beneficiario");
    be.AddPair("cpf_cnpj_beneficiario", rtl::DigitosCPFCNPJ(c.GetCNPJCPF(), "beneficiário", "cpf_cnpj_beneficiario"));
    be.AddPair("agencia_beneficiario", c.GetAgencia());
    const std::string conta = c.GetConta();
    // The account takes exactly seven characters: "12345" becomes "0012345", and a longer one
    // keeps its first seven. The check digit travels in its own member.
    be.AddPair("conta_beneficiario", conta.size() >= 7 ? conta.substr(0, 7) : std::string(7 - conta.size(), '0') + conta);
    be.AddPair("digito_verificador_conta_beneficiario", c.ContaDigito);
    if (!t.Liquidacao.Agencia.empty()) {
        TJSONObject& d = o.AddObject("debito");
        d.AddPair("agencia_debito", t.Liquidacao.Agencia);
        d.AddPair("conta_debito", "");
        d.AddPair("digito_verificador_conta_debito", "");
    }
    o.AddPair("identificador_titulo_empresa", t.NumeroDocumento);
    o.AddPair("uso_banco", "");
    o.AddPair("titulo_aceite", "S");
    const TREZoSacado& s = t.Sacado();
    TJSONObject& p = o.AddObject("pagador");
    p.AddPair("cpf_cnpj_pagador", rtl::DigitosCPFCNPJ(s.CNPJCPF, "pagador", "cpf_cnpj_pagador"));
    p.AddPair("nome_pagador", inicio(s.NomeSacado, 30));
    // The limits count characters, through inicio. Trimming after the cut removes the blank left
    // behind when Numero is empty or the cut falls just after a space.
    p.AddPair("logradouro_pagador", rtl::Trim(inicio(s.Logradouro + " " + s.Numero, 40)));
    p.AddPair("bairro_pagador", inicio(s.Bairro, 15));
    p.AddPair("cidade_pagador", inicio(s.Cidade, 20));
    p.AddPair("uf_pagador", s.UF);
    const std::string cep = rtl::SomenteNumeros(s.CEP);
    // Puts back leading zeros lost when the postal code was kept as a number: "1310100" becomes
    // "01310100".
    p.AddPair("cep_pagador", cep.size() >= 8 ? cep : std::string(8 - cep.size(), '0') + cep);
    if (!s.Email.empty()) p.AddArray("grupo_email_pagador").AddObject().AddPair("email_pagador", s.Email);
    const TREZoSacadoAvalista& a = s.SacadoAvalista();
    // The guarantor's document decides: a name or address without it is not sent.
    if (!a.CNPJCPF.empty()) {
        TJSONObject& x = o.AddObject("sacador_avalista");
        x.AddPair("cpf_cnpj_sacador_avalista", a.CNPJCPF);
        x.AddPair("nome_sacador_avalista", a.NomeAvalista);
        x.AddPair("logradouro_sacador_avalista", a.Logradouro);
        x.AddPair("bairro_sacador_avalista", a.Bairro);
        x.AddPair("cidade_sacador_avalista", a.Cidade);
        x.AddPair("uf_sacador_avalista", a.UF);
        x.AddPair("cep_sacador_avalista", a.CEP);
    }
    int carteira = 0;
    // The portfolio goes as a JSON number, so a text that is none stops the registration here,
    // before a body exists.
    if (!rtl::TryStrToInt(t.GetCarteira(), carteira))
        throw EREZoBoletoWSException(NomeClasse() + " Carteira \"" + t.GetCarteira() + "\" não é um número.");
    o.AddPair("tipo_carteira_titulo", carteira);
    o.AddObject("moeda").AddPair("codigo_moeda_cnab", "09");
    o.AddPair("nosso_numero", t.GetNossoNumero());
    o.AddPair("digito_verificador_nosso_numero", REZoBoleto->Banco.CalcularDigitoNossoNumero(t));
    o.AddPair("data_vencimento", dataGateway(t.GetVencimento()));
    o.AddPair("valor_cobrado", centavosGateway(t.GetValorDocumento()));
    o.AddPair("seu_numero", t.SeuNumero);
    o.AddPair("especie", especieGateway(t.EspecieDoc));
    o.AddPair("data_emissao", dataGateway(t.DataDocumento));
    if (t.DataLimitePagamento > 0) o.AddPair("data_limite_pagamento", dataGateway(t.DataLimitePagamento));
    o.AddPair("tipo_pagamento", 3);
    // TipoPagamento 2 is the one kind that rules out partial payment, and then the quantity is
    // left out too. The same field gives the authorization code further down.
    const bool parcial = t.TipoPagamento != 2;
    o.AddPair("indicador_pagamento_parcial", TJSONValue(parcial));
    if (parcial) o.AddPair("quantidade_pagamento_parcial", t.QtdePagamentoParcial);
    if (t.QtdeParcelas > 0) o.AddPair("quantidade_parcelas", t.QtdeParcelas);
    const std::string* instrucoes[] = {&t.Instrucao1, &t.Instrucao2, &t.Instrucao3()};
    // An instruction is a two-character code followed by two characters of days: "0905" gives
    // instrucao_cobranca_1 "09" and quantidade_dias_1 "05". The suffix follows the field's
    // position, so with an empty first field the second still goes out as _2.
    for (int n = 0; n < 3; ++n) {
        const std::string x = rtl::Trim(*instrucoes[n]);
        if (x.empty()) continue;
        o.AddPair("instrucao_cobranca_" + std::to_string(n + 1), x.substr(0, 2));
        if (x.size() > 2) o.AddPair("quantidade_dias_" + std::to_string(n + 1), x.substr(2, 2));
    }
    if (t.ValorAbatimento > rtl::Currency()) o.AddPair("valor_abatimento", centavosGateway(t.ValorAbatimento));
    // A code already on the title wins. Otherwise CodigoMoraJuros picks it: 0 gives "1", 1 gives
    // "3", 2 gives "5" and 4 gives "2". Kind 3 has no entry and leaves the code empty.
    if (t.GetCodigoMora().empty()) {
        static const char* codigos[] = {"1", "3", "5", "", "2"};
        if (t.CodigoMoraJuros < 5 && *codigos[t.CodigoMoraJuros]) t.SetCodigoMora(codigos[t.CodigoMoraJuros]);
    }
    // An empty or non-numeric code reads as 5, the kind that goes out without date and value.
    const int tipoJuros = rtl::StrToIntDef(t.GetCodigoMora(), 5);
    TJSONObject& j = o.AddObject("juros");
    j.AddPair("tipo_juros", tipoJuros);
    if (tipoJuros != 5 && t.DataMoraJuros > 0) {
        j.AddPair("data_juros", dataGateway(t.DataMoraJuros));
        if (tipoJuros == 1 || tipoJuros == 6) j.AddPair("valor_juros", centavosGateway(t.ValorMoraJuros));
        else j.AddPair("percentual_juros", taxaGateway(t.ValorMoraJuros));
    }
    TJSONObject& m = o.AddObject("multa");
    // PercentualMulta holds an amount when MultaValorFixo is set and a rate otherwise, which is
    // why the same field feeds both valor_multa and percentual_multa below.
    m.AddPair("tipo_multa", t.PercentualMulta > 0 ? (t.MultaValorFixo ? 1 : 2) : 3);
    if (t.DataMulta > 0) {
        m.AddPair("data_multa", dataGateway(t.DataMulta));
        if (t.MultaValorFixo) m.AddPair("valor_multa", centavosGateway(t.PercentualMulta));
        else m.AddPair("percentual_multa", taxaGateway(t.PercentualMulta));
    }
    TJSONArray& descontos = o.AddArray("grupo_desconto");
    // The first entry is added even without a discount, so the group is not empty; the second
    // needs a value above zero.
    descontoGateway(descontos.AddObject(), t.TipoDesconto, t.DataDesconto, t.ValorDesconto);
    if (t.ValorDesconto2 > rtl::Currency())
        descontoGateway(descontos.AddObject(), t.TipoDesconto2, t.DataDesconto2, t.ValorDesconto2);
    TJSONObject& r = o.AddObject("recebimento_divergente");
    // The code is the kind plus one, as text: kind 0 gives "1", kind 3 gives "4". Limits go along
    // for kinds 1 and 3 alone.
    r.AddPair("tipo_autorizacao_recebimento", std::to_string(t.TipoPagamento + 1));
    if (t.TipoPagamento == 1 || t.TipoPagamento == 3) {
        const rtl::Currency zero;
        r.AddPair("tipo_valor_percentual_recebimento",
                  t.ValorMinPagamento > zero && t.ValorMaxPagamento > zero ? "V" : "P");
        r.AddPair("valor_minimo_recebimento", centavosGateway(t.ValorMinPagamento));
        r.AddPair("percentual_minimo_recebimento", taxaGateway(t.PercentualMinPagamento));
        r.AddPair("valor_maximo_recebimento", centavosGateway(t.ValorMaxPagamento));
        r.AddPair("percentual_maximo_recebimento", taxaGateway(t.PercentualMaxPagamento));
    }
    return o.ToJSON();
}

// A blank answer returns true with r as it was, since IniciarRetorno has not run yet. An exception
// while reading does not leave the method: LeituraFalhou gives the result.
bool TRetornoEnvio_Itau::LerRetorno(TREZoBoletoRetornoWS& r) {
    if (rtl::Trim(RetWS).empty()) return true;
    IniciarRetorno(r);
    try {
        const TJSONObject o = TJSONObject::Parse(RetWS);
        TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
        TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        if (ws::Texto(o, "codigo").empty() && ws::Texto(o, "mensagem").empty()) {
            if (const TJSONObject* p = ws::Objeto(o, "pagador")) {
                t.Sacado.CNPJCPF = ws::Texto(*p, "cpf_cnpj_pagador");
                t.Sacado.NomeSacado = ws::Texto(*p, "nome_razao_social_pagador");
                t.Sacado.Logradouro = ws::Texto(*p, "logradouro_pagador");
                t.Sacado.Bairro = ws::Texto(*p, "bairro_pagador");
                t.Sacado.Cidade = ws::Texto(*p, "cidade_pagador");
                t.Sacado.UF = ws::Texto(*p, "uf_pagador");
                t.Sacado.CEP = ws::Texto(*p, "cep_pagador");
            }
            if (const TJSONObject* a = ws::Objeto(o, "sacador_avalista")) {
                t.SacadoAvalista.CNPJCPF = ws::Texto(*a, "cpf_cnpj_sacador_avalista");
                t.SacadoAvalista.NomeAvalista = ws::Texto(*a, "nome_razao_social_sacador_avalista");
            }
            // A registration's and a query's answer are the title.
            const TOperacao op = r.Header.Operacao;
            const ws::TPresenca exigido = op == tpInclui || op == tpConsultaDetalhe ? ws::Obrigatorio : ws::Opcional;
            // The codes go to both TituloRet and IDBoleto, so that either record can be used to
            // identify the boleto.
            t.CodBarras = id.CodBarras = ws::Texto(o, "codigo_barras");
            t.LinhaDig = id.LinhaDig = ws::Texto(o, "numero_linha_digitavel", exigido);
            t.NossoNumero = id.NossoNum = ws::Texto(o, "nosso_numero", exigido);
            t.Vencimento = ws::Data(o, "vencimento_titulo");
            t.DataProcessamento = ws::Data(o, "data_processamento");
            t.DataDocumento = ws::Data(o, "data_emissao");
            t.Carteira = ws::Texto(o, "tipo_carteira_titulo");
            t.SeuNumero = ws::Texto(o, "seu_numero");
            t.EspecieDoc = ws::Texto(o, "especie");
            t.UsoBanco = ws::Texto(o, "uso_banco");
            t.Informativo.Add(ws::Texto(o, "local_pagamento"));
            t.Mensagem.Add(ws::Texto(o, "texto_informacao_cliente_beneficiario"));
            // The amounts as the bank writes them ("." in every locale).
            t.ValorDocumento = ws::Valor(o, "valor_titulo");
            t.ValorDesconto = ws::Valor(o, "valor_desconto");
            t.ValorOutrasDeducoes = ws::Valor(o, "valor_outra_deducao");
            t.ValorMoraJuros = ws::Valor(o, "valor_juro_multa");
            t.ValorOutrosCreditos = ws::Valor(o, "valor_outro_acrescimo");
            t.ValorPago = ws::Valor(o, "valor_total_cobrado");
            // A title can still bring a message code; it lands in MsgRetorno without creating a
            // rejection.
            r.MsgRetorno = ws::Texto(o, "codigo_mensagem_erro");
        } else {
            r.CodRetorno = ws::Texto(o, "codigo");
            r.DescRetorno = ws::Texto(o, "mensagem");
            if (const TJSONArray* d = ws::Lista(o, "detalhes"))
                for (const TJSONValue& v : *d) {
                    // Within "detalhes", "mensagem" is an object that holds the field, text and
                    // value, unlike the plain text of the same name at the top level. Each entry
                    // becomes one rejection.
                    const TJSONObject& m = v.AsObject().Get("mensagem").AsObject();
                    TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
                    j.Campo = ws::Texto(m, "campo");
                    j.Mensagem = ws::Texto(m, "mensagem");
                    j.Valor = ws::Texto(m, "valor");
                }
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

}  // namespace quarv::boleto
