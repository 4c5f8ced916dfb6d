#include "payments/boleto/webservices/REZoBoletoWCora.h"

#include <cmath>

#include "payments/boleto/webservices/LeituraJSON.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

using json::TJSONArray;
using json::TJSONObject;
using json::TJSONValue;

namespace {

std::string dataCora(rtl::TDateTime d) { return d > 0 ? rtl::FormatDateTime("yyyy\"-\"mm\"-\"dd", d) : std::string(); }

long long centavosCora(rtl::Currency v) { return CemVezes(v); }

std::string hostCora(const TREZoBoleto& b, TTipoAmbienteWS a) {
    return a == tawsProducao ? EnderecoWS(b, kCoraProducao, "https://matls-clients.api.cora.com.br")
                             : EnderecoWS(b, kCoraStage, "https://matls-clients.api.stage.cora.com.br");
}

int tamanhoNossoNumero(const TREZoBoleto& b) { return b.Banco.GetTamanhoMaximoNossoNum(); }

std::string nossoNumeroCora(const std::string& nn, int tamanho) {
    return nn.size() > static_cast<size_t>(tamanho) ? nn.substr(nn.size() - static_cast<size_t>(tamanho)) : nn;
}

void boletoCora(const TJSONObject& e, TREZoBoletoRetornoWS& r, int tamanho) {
    TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
    const TJSONObject* opcoes = ws::Objeto(e, "payment_options");
    const TJSONObject* b = opcoes ? ws::Objeto(*opcoes, "bank_slip") : nullptr;
    const TJSONObject vazio;
    const TJSONObject& x = b ? *b : vazio;
    t.CodBarras = id.CodBarras = ws::Texto(x, "barcode");
    t.LinhaDig = id.LinhaDig = ws::Texto(x, "digitable");
    t.NossoNumero = id.NossoNum = nossoNumeroCora(ws::Texto(x, "our_number"), tamanho);
    id.URLPDF = ws::Texto(x, "url");
}

void faturaCora(const TJSONObject& o, TREZoBoletoTituloRet& t) {
    if (const TJSONObject* p = ws::Objeto(o, "payment_terms")) t.Vencimento = ws::Data(*p, "due_date");
    t.ValorDocumento = ws::Valor(o, "total_amount") / 100;   // cents
    t.ValorAtual = ws::Valor(o, "total_amount") / 100;   // cents
    t.ValorPago = ws::Valor(o, "total_paid") / 100;
    const TJSONObject vazio;
    const TJSONObject* juros = ws::Objeto(o, "interest");
    if (juros && ws::Valor(*juros, "rate") > 0) {
        t.CodigoMoraJuros = 0;
        t.ValorMoraJuros = ws::Valor(*juros, "rate");
    } else {
        t.CodigoMoraJuros = 2;
        t.ValorMoraJuros = rtl::Currency();
    }
    const TJSONObject& multa = ws::Objeto(o, "fine") ? *ws::Objeto(o, "fine") : vazio;
    if (ws::Valor(multa, "rate") > 0) {
        t.PercentualMulta = ws::Valor(multa, "rate");
        t.MultaValorFixo = false;
        t.DataMulta = ws::Data(multa, "date");
    } else if (ws::Valor(multa, "amount") > 0) {
        t.PercentualMulta = ws::Valor(multa, "amount");
        t.MultaValorFixo = true;
        t.ValorMulta = ws::Valor(multa, "amount");
        t.DataMulta = ws::Data(multa, "date");
    } else {
        t.PercentualMulta = rtl::Currency();
        t.ValorMulta = rtl::Currency();
        t.MultaValorFixo = false;
    }
    const TJSONObject& desconto = ws::Objeto(o, "discount") ? *ws::Objeto(o, "discount") : vazio;
    const std::string tipo = ws::Texto(desconto, "type");
    if (tipo == "FIXED" || tipo == "PERCENT") {
        const rtl::Currency v = ws::Valor(desconto, "value");
        t.ValorDesconto = tipo == "FIXED" ? v / 100 : v;
        t.CodigoDesconto = tipo == "FIXED" ? 1 : 2;
        t.DataDesconto = ws::Data(desconto, "data");
    } else {
        t.ValorDesconto = rtl::Currency();
        t.CodigoDesconto = 0;
    }
    t.SeuNumero = ws::Texto(o, "code");
    t.DataRegistro = ws::Data(o, "created_at");
    t.EstadoTituloCobranca = ws::Texto(o, "status");
    t.DataMovimento = t.DataCredito = ws::Data(o, "occurrence_date");
    t.DataBaixa = t.EstadoTituloCobranca == "CANCELLED" || t.EstadoTituloCobranca == "PAID"
                      ? ws::Data(o, "occurrence_date")
                      : 0;
}

}  // namespace

std::string NovoGUIDWS() {
    std::string b = rtl::RandomBytes(16);
    b[6] = static_cast<char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<char>((b[8] & 0x3F) | 0x80);
    static const char* hex = "0123456789ABCDEF";
    std::string r;
    for (size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) r += '-';
        r += hex[(static_cast<unsigned char>(b[i]) >> 4) & 0xF];
        r += hex[static_cast<unsigned char>(b[i]) & 0xF];
    }
    return r;
}

TBoletoW_Cora::TBoletoW_Cora(TBoletoWS* front) : TBoletoWSREST(front) {
    Accept = "application/json";
    if (OAuth) {
        OAuth->SetURL(hostCora(*REZoBoleto, OAuth->Ambiente) + "/token");
        OAuth->SetPayloadNoCorpo(true);
    }
}

std::string TBoletoW_Cora::GerarRemessa() {
    DefinirCertificado();
    return TBoletoWSREST::GerarRemessa();
}

bool TBoletoW_Cora::Enviar() {
    DefinirCertificado();
    return TBoletoWSREST::Enviar();
}

void TBoletoW_Cora::DefinirContentType() { ContentType = "application/json"; }

void TBoletoW_Cora::DefinirAuthorization() {
    Authorization = "Authorization: Bearer " + GerarTokenAutenticacao();
}

std::string TBoletoW_Cora::GerarTokenAutenticacao() {
    OAuth->SetPayloadNoCorpo(true);
    OAuth->SetTipoAutenticacao(0);
    OAuth->SetContentType("application/x-www-form-urlencoded");
    return TBoletoWSREST::GerarTokenAutenticacao();
}

void TBoletoW_Cora::DefinirParamOAuth() {
    ParamsOAuth = "client_id=" + rtl::UrlEncode(REZoBoleto->Cedente.CedenteWS.ClientID, rtl::TUrlEncoding::Form) +
                  "&grant_type=client_credentials";
    OAuth->ClientSecretObrigatorio = false;
}

void TBoletoW_Cora::GerarHeader() {
    DefinirContentType();
    Identificador.clear();
    if (Titulo) KeyUser.clear();
    if (Titulo && REZoBoleto->Configuracoes.WebService.Operacao == tpInclui)
        Identificador = "Idempotency-Key: " + NovoGUIDWS();
}

std::string TBoletoW_Cora::MontarConsulta() const {
    const TREZoBoletoWSFiltroConsulta& f = REZoBoleto->Configuracoes.WebService.Filtro;
    std::vector<std::string> p;
    auto periodo = [&](const TREZoDataPeriodo& d) {
        p.push_back("start=" + dataCora(d.DataInicio));
        p.push_back("end=" + dataCora(d.DataFinal));
    };
    switch (f.IndicadorSituacao) {
    case 0: periodo(f.DataVencimento); break;
    case 1:
        if (f.DataVencimento.DataInicio > 0) {
            periodo(f.DataVencimento);
            p.push_back("state=OPEN");
        }
        break;
    case 2:
        periodo(f.DataMovimento);
        p.push_back("state=PAID");
        break;
    default: break;
    }
    p.push_back("perPage=100");
    p.push_back("page=" + std::to_string(f.IndiceContinuidade > 0 ? static_cast<long long>(f.IndiceContinuidade) : 1));
    std::string q;
    for (const std::string& x : p) q += (q.empty() ? "" : "&") + x;
    return q;
}

void TBoletoW_Cora::DefinirURL() {
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    URL = hostCora(*REZoBoleto, w.Ambiente) + "/v2";
    const std::string id = Titulo ? Titulo->IdTituloBanco() : std::string();
    switch (w.Operacao) {
    case tpInclui: URL += "/invoices"; break;
    case tpConsulta: URL += "/invoices?" + MontarConsulta(); break;
    case tpConsultaDetalhe:
    case tpCancelar:
    case tpBaixa:
        if (!id.empty()) URL += "/invoices/" + rtl::UrlEncode(id);
        break;
    default: break;
    }
}

void TBoletoW_Cora::GerarDados() {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    if (REZoBoleto) DefinirURL();
    switch (op) {
    case tpInclui:
        MetodoHTTP = htPOST;
        DadosEnvio = Titulo ? registro() : std::string();
        break;
    case tpConsulta:
    case tpConsultaDetalhe:
        MetodoHTTP = htGET;
        DadosEnvio.clear();
        break;
    case tpCancelar:
        MetodoHTTP = htDELETE;
        DadosEnvio.clear();
        break;
    default: operacaoNaoImplementada(op);
    }
}

std::string TBoletoW_Cora::registro() {
    TREZoTitulo& t = *Titulo;
    const std::string nn = t.GetNossoNumero();
    if (nn != "0" && nn != std::string(static_cast<size_t>(tamanhoNossoNumero(*REZoBoleto)), '0'))
        throw rtl::Exception("Campo NossoNumero é inválido obrigatóriamente deve ser informado valor 0!");
    TJSONObject o;
    if (const std::string code = rtl::Trim(t.SeuNumero); !code.empty()) o.AddPair("code", code);
    const TREZoSacado& s = t.Sacado();
    TJSONObject& c = o.AddObject("customer");
    c.AddPair("name", s.NomeSacado);
    c.AddPair("email", s.Email);
    TJSONObject& d = c.AddObject("document");
    const std::string doc = rtl::DigitosCPFCNPJ(s.CNPJCPF, "pagador", "identity");
    d.AddPair("identity", doc);
    d.AddPair("type", doc.size() == 11 ? "CPF" : "CNPJ");
    TJSONObject& e = c.AddObject("address");
    e.AddPair("street", s.Logradouro);
    e.AddPair("number", s.Numero);
    e.AddPair("complement", s.Complemento);
    e.AddPair("district", s.Bairro);
    e.AddPair("zip_code", rtl::SomenteNumeros(s.CEP));
    e.AddPair("city", s.Cidade);
    e.AddPair("state", s.UF);
    TJSONObject& p = o.AddObject("payment_terms");
    p.AddPair("due_date", dataCora(t.GetVencimento()));
    if (t.ValorMoraJuros > 0) {
        if (t.GetCodigoMora().empty() && t.CodigoMoraJuros < 3) {
            static const char* codigos[] = {"1", "2", "3"};
            t.SetCodigoMora(codigos[t.CodigoMoraJuros]);
        }
        const int codigo = rtl::StrToIntDef(t.GetCodigoMora(), 3);
        TJSONObject& j = p.AddObject("Interest");
        if (codigo == 1 || codigo == 2) j.AddPair("rate", ws::Quantia(t.ValorMoraJuros));
    }
    if (t.DataMulta > 0) {
        TJSONObject& m = p.AddObject("fine");
        if (t.PercentualMulta > 0) {
            m.AddPair("date", dataCora(t.DataMulta));
            if (t.MultaValorFixo) m.AddPair("amount", centavosCora(t.PercentualMulta));
            else m.AddPair("rate", ws::Quantia(t.PercentualMulta));
        }
    }
    if (t.DataDesconto > 0) {
        TJSONObject& x = p.AddObject("discount");
        x.AddPair("data", dataCora(t.DataDesconto));
        if (t.TipoDesconto == 1) {
            x.AddPair("type", "FIXED");
            x.AddPair("value", centavosCora(t.ValorDesconto));
        } else if (t.TipoDesconto == 2) {
            x.AddPair("type", "PERCENT");
            x.AddPair("value", ws::Quantia(t.ValorDesconto));
        }
    }
    TJSONObject& sv = o.AddArray("services").AddObject();
    sv.AddPair("name", t.NumeroDocumento);
    std::string descricao;
    for (int i = 0; i < t.DetalheServico().Count(); ++i) descricao += t.DetalheServico()[i] + "\r\n";
    sv.AddPair("description", descricao);
    sv.AddPair("amount", centavosCora(t.GetValorDocumento()));
    TJSONArray& formas = o.AddArray("payment_forms");
    formas.Add("BANK_SLIP");
    if (REZoBoleto->Cedente.CedenteWS.IndicadorPix) formas.Add("PIX");
    return o.ToJSON();
}

// ---- Answers ------------------------------------------------------------------------------------------------

bool TRetornoEnvio_Cora::LerRetorno(TREZoBoletoRetornoWS& r) {
    IniciarRetorno(r);
    if (rtl::Trim(RetWS).empty()) return true;
    try {
        const TOperacao op = r.Header.Operacao;
        const TJSONObject o = TJSONObject::Parse(RetWS);
        r.JSON = o.ToJSON();
        const int s = HTTPResultCode;
        if (s == 400 || s == 415) {
            if (const TJSONArray* erros = ws::Lista(o, "errors"))
                for (const TJSONValue& v : *erros) {
                    if (!v.IsObject()) continue;
                    TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
                    j.Codigo = ws::Texto(v.AsObject(), "code");
                    j.Mensagem = ws::Texto(v.AsObject(), "message");
                }
        } else if (s == 404 || (s == 422 && op == tpCancelar)) {
            const TJSONValue* erros = ws::Achar(o, "errors");
            if (erros && !erros->IsNull() && erros->ToJSON() != "[]" && erros->ToJSON() != "\"\"") {
                TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
                j.Codigo = ws::Texto(o, "code");
                j.Mensagem = ws::Texto(o, "message");
            }
        }
        if (r.JSON == "{}" && op == tpConsultaDetalhe) {
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = "404";
            j.Mensagem = "Nenhum registro encontrado";
        }
        if (!r.ListaRejeicao.empty()) return true;
        const int tamanho = tamanhoNossoNumero(*REZoBoleto);
        TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
        if (op == tpInclui) {
            r.DadosRet.IDBoleto.Id = ws::Texto(o, "id", ws::Obrigatorio);
            boletoCora(o, r, tamanho);
            t.SeuNumero = ws::Texto(o, "code");
            if (const TJSONObject* p = ws::Objeto(o, "pix")) t.EMV = ws::Texto(*p, "emv");
        } else if (op == tpConsultaDetalhe) {
            r.DadosRet.IDBoleto.Id = ws::Texto(o, "id", ws::Obrigatorio);
            boletoCora(o, r, tamanho);
            r.IndicadorContinuidade = false;
            faturaCora(o, t);
            if (const TJSONObject* c = ws::Objeto(o, "customer")) {
                t.Sacado.NomeSacado = ws::Texto(*c, "name");
                if (const TJSONObject* e = ws::Objeto(*c, "address")) {
                    t.Sacado.Cidade = ws::Texto(*e, "city");
                    t.Sacado.UF = ws::Texto(*e, "state");
                    t.Sacado.Bairro = ws::Texto(*e, "district");
                    t.Sacado.CEP = ws::Texto(*e, "zip_code");
                    t.Sacado.Numero = ws::Texto(*e, "number");
                    t.Sacado.Logradouro = ws::Texto(*e, "street");
                }
                if (const TJSONObject* d = ws::Objeto(*c, "document")) t.Sacado.CNPJCPF = ws::Texto(*d, "identity");
            }
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

bool TRetornoEnvio_Cora::LerListaRetorno() {
    TREZoBoletoRetornoWS& primeiro = NovoRetornoLista();
    if (rtl::Trim(RetWS).empty()) return true;
    try {
        const TJSONObject o = TJSONObject::Parse(RetWS);
        primeiro.JSON = o.ToJSON();
        if ((HTTPResultCode == 400 || HTTPResultCode == 404) && !ws::Texto(o, "message").empty()) {
            TREZoBoletoRejeicao& j = primeiro.CriarRejeicaoLista();
            j.Codigo = ws::Texto(o, "codigo");
            j.Versao = ws::Texto(o, "parametro");
            j.Mensagem = ws::Texto(o, "message");
        }
        if (!primeiro.ListaRejeicao.empty()) return true;
        const TJSONValue* ultima = ws::Achar(o, "last");
        const bool fim = ultima && ultima->IsBoolean() && ultima->AsBoolean();
        primeiro.IndicadorContinuidade = !fim;
        primeiro.ProximoIndice =
            fim ? 0 : static_cast<int>(REZoBoleto->Configuracoes.WebService.Filtro.IndiceContinuidade) + 1;
        const int tamanho = tamanhoNossoNumero(*REZoBoleto);
        if (const TJSONArray* itens = ws::Lista(o, "items")) {
            TREZoBoletoRetornoWS* r = &primeiro;
            bool inicio = true;
            for (const TJSONValue& v : *itens) {
                if (!v.IsObject()) continue;
                if (!inicio) r = &NovoRetornoLista();
                inicio = false;
                boletoCora(v.AsObject(), *r, tamanho);
                r->DadosRet.IDBoleto.Id = ws::Texto(v.AsObject(), "id");
                faturaCora(v.AsObject(), r->DadosRet.TituloRet);
            }
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

void RegistrarCora() {
    RegistrarClientesWS(cobBancoCora, [](TBoletoWS& front, int) {
        return CriarClientesWS<TBoletoW_Cora, TRetornoEnvio_Cora>(front);
    });
}

}  // namespace quarv::boleto
