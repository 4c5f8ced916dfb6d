#include "payments/boleto/webservices/REZoBoletoWSantanderAPI.h"

#include <cmath>

#include "payments/boleto/webservices/LeituraJSON.h"
#include "payments/boleto/webservices/REZoBoletoWSantanderSOAP.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Utf8.h"

namespace quarv::boleto {

using json::TJSONArray;
using json::TJSONObject;
using json::TJSONValue;

namespace {

std::string dataSantander(rtl::TDateTime d) {
    return d > 0 ? rtl::FormatDateTime("yyyy\"-\"mm\"-\"dd", d) : std::string();
}

std::string valorSantander(rtl::Currency v) { return DecimalFixoWS(v, 2); }

// The first `n` characters (not bytes) of a text.
std::string cortado(const std::string& s, size_t n) {
    size_t i = 0, c = 0;
    while (i < s.size() && c < n) {
        i += rtl::utf8::CharLen(s, i);
        ++c;
    }
    return s.substr(0, i);
}

bool producao(const TREZoBoleto& b) { return b.Configuracoes.WebService.Ambiente == tawsProducao; }

// Homologation goes to the sandbox too: no test setting reaches the production host.
std::string hostSantander(const TREZoBoleto& b) {
    return producao(b) ? EnderecoWS(b, kSantanderApiProducao, "https://trust-open.api.santander.com.br")
                       : EnderecoWS(b, kSantanderApiSandbox, "https://trust-sandbox.api.santander.com.br");
}

std::string tipoDescontoSantander(uint8_t tipo) {
    switch (tipo) {
    case 0: return "ISENTO";
    case 1: return "VALOR_DATA_FIXA";
    case 3: return "VALOR_DIA_CORRIDO";
    case 4: return "VALOR_DIA_UTIL";
    default: throw rtl::Exception("Modalidade de desconto não permitida");
    }
}

std::string tipoDocumento(const std::string& digitos) { return digitos.size() > 11 ? "CNPJ" : "CPF"; }

// The fixed rejection of an answer without body, by status.
void rejeicaoSemCorpo(TREZoBoletoRetornoWS& r, int status) {
    static const struct {
        int status;
        const char* texto;
    } t[] = {{401, "Não autorizado/Autenticado"},
             {403, "Não Autorizado"},
             {404, "Informação não encontrada"},
             {406, "O recurso de destino não possui uma representação atual que seria aceitável"},
             {500, "Erro de Servidor, Aplicação está fora"},
             {501, "O servidor não oferece suporte à funcionalidade necessária para atender à solicitação"}};
    for (const auto& x : t)
        if (x.status == status) {
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = std::to_string(status);
            j.Mensagem = x.texto;
            j.Ocorrencia = std::to_string(status) + " - " + x.texto;
        }
}

}  // namespace

TBoletoW_Santander_API::TBoletoW_Santander_API(TBoletoWS* front) : TBoletoWSREST(front) {
    Accept.clear();
    if (OAuth) {
        OAuth->SetURL(hostSantander(*REZoBoleto) + "/auth/oauth/v2/token");
        OAuth->SetPayloadNoCorpo(true);
    }
}

void TBoletoW_Santander_API::DefinirContentType() { ContentType = "application/json"; }

void TBoletoW_Santander_API::GerarHeader() {
    ClearHeaderParams();
    AddHeaderParam("Accept-Encoding", "gzip, deflate, compress");
    DefinirContentType();
    if (Titulo) Identificador = "X-Application-Key: " + REZoBoleto->Cedente.CedenteWS.ClientID;
}

void TBoletoW_Santander_API::DefinirAuthorization() {
    Authorization = "Authorization: Bearer " + GerarTokenAutenticacao();
}

std::string TBoletoW_Santander_API::GerarTokenAutenticacao() {
    OAuth->SetPayloadNoCorpo(true);
    OAuth->SetTipoAutenticacao(0);
    OAuth->SetContentType("application/x-www-form-urlencoded");
    return TBoletoWSREST::GerarTokenAutenticacao();
}

void TBoletoW_Santander_API::DefinirParamOAuth() {
    DefinirCertificado();
    const TREZoCedenteWS& c = REZoBoleto->Cedente.CedenteWS;
    auto f = [](const std::string& v) { return rtl::UrlEncode(v, rtl::TUrlEncoding::Form); };
    ParamsOAuth = "grant_type=client_credentials&client_id=" + f(c.ClientID) + "&client_secret=" + f(c.ClientSecret);
}

void TBoletoW_Santander_API::DefinirURL() {
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    const TREZoCedente& c = REZoBoleto->Cedente;
    const std::string base = hostSantander(*REZoBoleto) + "/collection_bill_management/v2";
    auto e = [](const std::string& v) { return rtl::UrlEncode(v); };
    switch (w.Operacao) {
    case tpInclui:
    case tpAltera:
    case tpBaixa: URL = base + "/workspaces/" + e(c.CedenteWS.KeyUser) + "/bank_slips"; break;
    case tpConsultaDetalhe: {
        std::string numero = Titulo ? Titulo->GetNossoNumero() : std::string();
        if (!producao(*REZoBoleto)) {
            const size_t z = numero.find_first_not_of('0');
            numero = z == std::string::npos ? std::string() : numero.substr(z);
            numero = numero.size() >= 8 ? numero.substr(0, 8) : numero + std::string(8 - numero.size(), '0');
        }
        if (c.CedenteWS.IndicadorPix)
            URL = base + "/bills/" + e(c.Convenio) + "." + e(numero) + "?tipoConsulta=bankslip";
        else if (w.Filtro.IndicadorSituacao == 2)
            URL = base + "/bills/" + e(c.Convenio) + "." + e(numero) + "?tipoConsulta=settlement";
        else
            URL = base + "/bills?beneficiaryCode=" + e(c.Convenio) + "&bankNumber=" + e(numero);
        break;
    }
    default: URL = base; break;
    }
}

void TBoletoW_Santander_API::GerarDados() {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    DadosEnvio.clear();
    if (!Titulo) {
        if (op == tpConsulta) naoImplementado("LerListaRetorno");
        return;
    }
    switch (op) {
    case tpInclui:
        MetodoHTTP = htPOST;
        DadosEnvio = registro();
        break;
    case tpAltera:
        MetodoHTTP = htPATCH;
        DadosEnvio = instrucao();
        break;
    case tpBaixa: {
        MetodoHTTP = htPATCH;
        TJSONObject o;
        o.AddPair("covenantCode", REZoBoleto->Cedente.Convenio);
        o.AddPair("bankNumber", Titulo->GetNossoNumero());
        o.AddPair("operation", "BAIXAR");
        DadosEnvio = o.ToJSON();
        break;
    }
    case tpConsultaDetalhe: MetodoHTTP = htGET; break;
    default: operacaoNaoImplementada(op);
    }
}

void TBoletoW_Santander_API::desconto(TJSONObject& o, bool zerado) const {
    const TREZoTitulo& t = *Titulo;
    TJSONObject& d = o.AddObject("discount");
    if (t.DataDesconto > 0) {
        d.AddPair("type", zerado ? "ISENTO" : tipoDescontoSantander(t.TipoDesconto));
        const struct {
            const char* chave;
            rtl::TDateTime data;
            rtl::Currency valor;
            uint8_t tipo;
        } descontos[] = {{"discountOne", t.DataDesconto, t.ValorDesconto, t.TipoDesconto},
                         {"discountTwo", t.DataDesconto2, t.ValorDesconto2, t.TipoDesconto2},
                         {"discountThree", t.DataDesconto3, t.ValorDesconto3, t.TipoDesconto3}};
        for (const auto& x : descontos) {
            if (!(x.data > 0)) continue;
            TJSONObject& e = d.AddObject(x.chave);
            e.AddPair("value", zerado || x.tipo == 0 ? "0.00" : valorSantander(x.valor));
            e.AddPair("limitDate", dataSantander(x.data));
        }
    } else {
        // Without the first date the later values are not worked out.
        if (t.DataDesconto2 > 0) {
            TJSONObject& e = d.AddObject("discountTwo");
            e.AddPair("value", "");
            e.AddPair("limitDate", dataSantander(t.DataDesconto2));
        }
        if (t.DataDesconto3 > 0) {
            TJSONObject& e = d.AddObject("discountThree");
            e.AddPair("value", "");
            e.AddPair("limitDate", dataSantander(t.DataDesconto3));
        }
    }
}

std::string TBoletoW_Santander_API::registro() {
    TREZoTitulo& t = *Titulo;
    const TREZoCedente& c = REZoBoleto->Cedente;
    const std::string hoje = dataSantander(rtl::Date());
    const std::string nn = t.GetNossoNumero();
    TJSONObject o;
    o.AddPair("nsuCode", nn);
    o.AddPair("environment", REZoBoleto->Configuracoes.WebService.Ambiente == tawsHomologacao ? "TESTE" : "PRODUCAO");
    o.AddPair("nsuDate", hoje);
    o.AddPair("covenantCode", c.Convenio);
    o.AddPair("bankNumber", nn);
    o.AddPair("clientNumber", t.NumeroDocumento);
    o.AddPair("dueDate", dataSantander(t.GetVencimento()));
    o.AddPair("issueDate", hoje);
    o.AddPair("nominalValue", valorSantander(t.GetValorDocumento()));
    const TREZoSacado& s = t.Sacado();
    TJSONObject& p = o.AddObject("payer");
    const std::string doc = rtl::DigitosCPFCNPJ(s.CNPJCPF, "pagador", "documentNumber");
    p.AddPair("name", cortado(s.NomeSacado, 40));
    p.AddPair("documentType", tipoDocumento(doc));
    p.AddPair("documentNumber", doc);
    p.AddPair("address", rtl::Trim(cortado(s.Logradouro + " " + s.Numero, 40)));
    p.AddPair("neighborhood", cortado(s.Bairro, 30));
    p.AddPair("city", cortado(s.Cidade, 20));
    p.AddPair("state", s.UF);
    std::string cep = rtl::SomenteNumeros(s.CEP);
    cep = cep.size() >= 8 ? cep.substr(0, 8) : std::string(8 - cep.size(), '0') + cep;
    p.AddPair("zipCode", cep.substr(0, 5) + "-" + cep.substr(5));
    const TREZoSacadoAvalista& a = s.SacadoAvalista();
    if (const std::string d = rtl::DigitosCPFCNPJ(a.CNPJCPF, "beneficiário final", "documentNumber"); !d.empty()) {
        TJSONObject& be = o.AddObject("beneficiary");
        be.AddPair("name", a.NomeAvalista);
        be.AddPair("documentType", tipoDocumento(d));
        be.AddPair("documentNumber", d);
    }
    const std::string especie = rtl::AnsiUpperCase(t.EspecieDoc);
    o.AddPair("documentKind", especie == "DM"    ? "DUPLICATA_MERCANTIL"
                              : especie == "NP"  ? "NOTA_PROMISSORIA"
                              : especie == "NS"  ? "DUPLICATA_SERVICO"
                              : especie == "REC" ? "RECIBO"
                                                 : "OUTROS");
    if (t.ValorDesconto > rtl::Currency()) desconto(o, false);
    if (t.PercentualMulta > 0) {
        if (t.MultaValorFixo) throw rtl::Exception("Permitido multa apenas como percentual!");
        o.AddPair("finePercentage", valorSantander(t.PercentualMulta));
        o.AddPair("fineQuantityDays",
                  t.DataMulta > 0 ? std::to_string(static_cast<int>(std::fabs(std::trunc(t.GetVencimento() - t.DataMulta))))
                                  : std::string("0"));
    } else {
        o.AddPair("finePercentage", "0.00");
        o.AddPair("fineQuantityDays", "0");
    }
    if (t.CodigoMoraJuros != 1 && t.CodigoMoraJuros != 2) throw rtl::Exception("Permitido apenas taxa mensal de juros");
    o.AddPair("interestPercentage", valorSantander(t.ValorMoraJuros));
    if (t.ValorAbatimento > rtl::Currency()) o.AddPair("deductionValue", valorSantander(t.ValorAbatimento));
    if (t.GetDiasDeProtesto() == 0) {
        o.AddPair("protestType", "SEM_PROTESTO");
    } else {
        if (t.TipoDiasProtesto == 0) o.AddPair("protestType", "DIAS_CORRIDOS");
        else if (t.TipoDiasProtesto == 1) o.AddPair("protestType", "DIAS_UTEIS");
        o.AddPair("protestQuantityDays", std::to_string(t.GetDiasDeProtesto()));
    }
    if (t.DataBaixa > 0 && t.DataBaixa > t.GetVencimento())
        o.AddPair("writeOffQuantityDays", std::to_string(static_cast<int>(std::trunc(t.DataBaixa - t.GetVencimento()))));
    o.AddPair("paymentType", "REGISTRO");
    static const char* tipos[] = {"", "EMAIL", "CPF", "CNPJ", "CELULAR", "EVP"};
    if (c.PIX.TipoChavePIX != tchNenhuma && c.PIX.TipoChavePIX < 6) {
        TJSONObject& k = o.AddObject("key");
        k.AddPair("type", tipos[c.PIX.TipoChavePIX]);
        k.AddPair("dictKey", c.PIX.Chave);
    }
    if (const std::string txid = t.GetQrCode().TxId(); !txid.empty()) o.AddPair("txId", txid);
    if (t.Mensagem().Count() > 0) {
        TJSONArray& m = o.AddArray("messages");
        for (int i = 0; i < t.Mensagem().Count(); ++i) m.Add(t.Mensagem()[i]);
    }
    return o.ToJSON();
}

std::string TBoletoW_Santander_API::instrucao() const {
    const TREZoTitulo& t = *Titulo;
    TJSONObject o;
    o.AddPair("covenantCode", REZoBoleto->Cedente.Convenio);
    o.AddPair("bankNumber", Titulo->GetNossoNumero());
    switch (t.OcorrenciaOriginal.Tipo) {
    case 3: o.AddPair("deductionValue", valorSantander(t.ValorAbatimento)); break;
    case 4: o.AddPair("deductionValue", "0.00"); break;
    case 5:
    case 52: desconto(o, false); break;
    case 53: desconto(o, true); break;
    case 7: o.AddPair("dueDate", dataSantander(t.GetVencimento())); break;
    case 9: o.AddPair("operation", "PROTESTAR"); break;
    case 10: o.AddPair("operation", "BAIXAR"); break;
    case 12: o.AddPair("operation", "CANCELAR_PROTESTO"); break;
    case 13: o.AddPair("interestPercentage", "0.00"); break;
    case 18: o.AddPair("clientNumber", t.NumeroDocumento); break;
    case 40: o.AddPair("protestQuantityDays", std::to_string(t.GetDiasDeProtesto())); break;
    case 50:
        if (t.PercentualMulta > 0) {
            if (t.MultaValorFixo) throw rtl::Exception("Permitido multa apenas como percentual!");
            o.AddPair("finePercentage", valorSantander(t.PercentualMulta));
            o.AddPair("FineDate", dataSantander(t.DataMulta));
        }
        break;
    case 51: o.AddPair("finePercentage", "0.00"); break;
    default: break;
    }
    return o.ToJSON();
}

bool TBoletoW_Santander_API::Enviar() {
    TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    TREZoCedenteWS& c = REZoBoleto->Cedente.CedenteWS;
    const bool pixEntrada = c.IndicadorPix;
    bool resultado = TBoletoWSREST::Enviar();
    const std::string primeira = RetornoWS;
    std::string segunda, terceira;
    struct TRestaurar {
        TREZoCedenteWS& c;
        TREZoWebService& w;
        bool pix;
        ~TRestaurar() {
            c.IndicadorPix = pix;
            w.Filtro.IndicadorSituacao = 0;
        }
    } restaurar{c, w, pixEntrada};
    if (w.Operacao == tpConsultaDetalhe) {
        if (pixEntrada) {
            // The plain view of the same boleto.
            c.IndicadorPix = false;
            w.Filtro.IndicadorSituacao = 0;
            TBoletoWSREST::Enviar();
            segunda = "," + RetornoWS;
            c.IndicadorPix = true;
        }
        // A settled or written-off boleto: its settlement view too. Only the
        // query repeats: nothing that changes a boleto is sent twice.
        const std::string p = rtl::AnsiUpperCase(primeira);
        if (p.find("LIQUIDADO") != std::string::npos || p.find("BAIXADO") != std::string::npos) {
            c.IndicadorPix = false;
            w.Filtro.IndicadorSituacao = 2;
            resultado = TBoletoWSREST::Enviar();
            terceira = "," + RetornoWS;
        }
    }
    RetornoWS = "[ " + primeira + segunda + terceira + "  ]";
    return resultado;
}

// ---- Answer -------------------------------------------------------------------------------------------------

bool TRetornoEnvio_Santander_API::LerRetorno(TREZoBoletoRetornoWS& r) {
    IniciarRetorno(r);
    try {
        const std::string texto = rtl::Trim(RetWS);
        // No body, or a list of nothing.
        if (texto.empty() || (texto.size() >= 2 && texto.front() == '[' && rtl::Trim(texto.substr(1, texto.size() - 2)).empty())) {
            rejeicaoSemCorpo(r, HTTPResultCode);
            // A registration's or a query's answer taken is the title.
            const TOperacao op = r.Header.Operacao;
            if (!texto.empty() && r.ListaRejeicao.empty() && HTTPResultCode < 300 && (op == tpInclui || op == tpConsultaDetalhe))
                throw EREZoBoletoWSException("Grupo obrigatório ausente na resposta do banco: título");
            return true;
        }
        const json::TJSONArray a = json::TJSONArray::Parse(texto);
        r.JSON = a.ToJSON();
        auto elemento = [&](int i) -> const TJSONObject& { return a[i].AsObject(); };
        const TOperacao op = r.Header.Operacao;
        TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
        TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        if (HTTPResultCode > 299) {
            if (const TJSONArray* erros = ws::Lista(elemento(0), "_errors"); erros && erros->Count() > 0) {
                const TJSONObject& e0 = (*erros)[0].AsObject();
                r.CodRetorno = ws::Texto(e0, "_errorCode");
                r.MsgRetorno = ws::Texto(e0, "_message");
                for (const TJSONValue& v : *erros) {
                    if (!v.IsObject()) continue;
                    TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
                    j.Codigo = ws::Texto(v.AsObject(), "_code");
                    j.Campo = ws::Texto(v.AsObject(), "_field");
                    j.Mensagem = ws::Texto(v.AsObject(), "_message");
                }
            }
        }
        if (op == tpInclui && (HTTPResultCode == 200 || HTTPResultCode == 201)) {
            const TJSONObject& o = elemento(0);
            t.CodBarras = id.CodBarras = ws::Texto(o, ws::Tem(o, "barCode") ? "barCode" : "barcode");
            // A registration taken is the title.
            t.LinhaDig = id.LinhaDig = ws::Texto(o, "digitableLine", ws::Obrigatorio);
            t.NossoNumero = id.NossoNum = ws::Texto(o, "bankNumber");
            t.Vencimento = ws::Data(o, "dueDate");
            t.SeuNumero = ws::Texto(o, "clientNumber");
            t.DataProcessamento = ws::Data(o, "entryDate");
            t.DataDocumento = ws::Data(o, "issueDate");
            t.ValorDocumento = ws::Valor(o, "nominalValue");
            t.EMV = ws::Texto(o, "qrCodePix");
            t.URLPix = ws::Texto(o, "qrCodeUrl");
            t.TxId = ws::Texto(o, "txId");
            if (const TJSONObject* p = ws::Objeto(o, "payer")) {
                t.Sacado.CNPJCPF = ws::Texto(*p, "documentNumber");
                t.Sacado.NomeSacado = ws::Texto(*p, "name");
                t.Sacado.Logradouro = ws::Texto(*p, "address");
                t.Sacado.Bairro = ws::Texto(*p, "neighborhood");
                t.Sacado.Cidade = ws::Texto(*p, "city");
                t.Sacado.UF = ws::Texto(*p, "state");
                t.Sacado.CEP = ws::Texto(*p, "zipCode");
            }
            if (const TJSONObject* b = ws::Objeto(o, "beneficiary")) {
                t.SacadoAvalista.CNPJCPF = ws::Texto(*b, "documentNumber");
                t.SacadoAvalista.NomeAvalista = ws::Texto(*b, "name");
            }
        } else if (op == tpConsultaDetalhe && HTTPResultCode == 200) {
            // The views fill what is still empty: of this answer, not of an earlier one.
            t = TREZoBoletoTituloRet();
            const TJSONObject& o = elemento(0);
            t.NossoNumero = ws::Texto(o, "bankNumber");
            t.SeuNumero = ws::Texto(o, "clientNumber");
            t.Vencimento = ws::Data(o, "dueDate", ws::Obrigatorio);
            t.DataDocumento = ws::Data(o, "issueDate");
            t.ValorDocumento = ws::Valor(o, "nominalValue", ws::Obrigatorio);
            t.EstadoTituloCobranca = ws::Texto(o, "status");
            const TJSONObject* slip = ws::Objeto(o, "bankSlipData");
            if (slip) {
                t.DataProcessamento = ws::Data(*slip, "processingDate");
                t.DataRegistro = ws::Data(*slip, "entryDate");
                t.DiasDeProtesto = ws::Inteiro(*slip, "protestQuantityDays");
                t.QtdeParcelas = ws::Inteiro(*slip, "parcelsQuantity");
                t.Parcela = ws::Inteiro(*slip, "paidParcelsQuantity");
                t.ValorRecebido = ws::Valor(*slip, "amountReceived");
                t.ValorMoraJuros = ws::Valor(*slip, "interestPercentage");
                t.LinhaDig = ws::Texto(*slip, "digitableLine");
                t.CodBarras = ws::Texto(*slip, ws::Tem(*slip, "barCode") ? "barCode" : "barcode");
                if (const TJSONObject* p = ws::Objeto(o, "payerData")) {
                    t.Sacado.CNPJCPF = ws::Texto(*p, "payerDocumentNumber");
                    t.Sacado.NomeSacado = ws::Texto(*p, "payerName");
                    t.Sacado.Logradouro = ws::Texto(*p, "payerAddress");
                    t.Sacado.Bairro = ws::Texto(*p, "payerNeighborhood");
                    t.Sacado.Cidade = ws::Texto(*p, "payerCounty");
                    t.Sacado.UF = ws::Texto(*p, "payerStateAbbreviation");
                    t.Sacado.CEP = ws::Texto(*p, "payerZipCode");
                }
                if (const TJSONObject* q = ws::Objeto(o, "qrCodeData")) t.EMV = ws::Texto(*q, "qrCode");
            }
            const int n = a.Count();
            const int simples = slip && n >= 2 ? 1 : 0;
            const TJSONObject& s = elemento(simples);
            if (simples == 0) {
                t.NossoNumero = ws::Texto(s, "bankNumber");
                t.SeuNumero = ws::Texto(s, "clientNumber");
                if (t.Vencimento == 0) t.Vencimento = ws::Data(s, "dueDate");
                if (t.DataDocumento == 0) t.DataDocumento = ws::Data(s, "issueDate");
                if (t.ValorDocumento == rtl::Currency()) t.ValorDocumento = ws::Valor(s, "nominalValue");
            }
            if (t.CodigoEstadoTituloCobranca.empty()) t.CodigoEstadoTituloCobranca = ws::Texto(s, "statusComplement");
            t.ValorDesconto = ws::Valor(s, "discountValue");
            t.ValorPago = ws::Valor(s, "paidValue");
            t.ValorMoraJuros = ws::Valor(s, "interestValue");
            t.ValorAbatimento = ws::Valor(s, "deductionValue");
            const int liquidacao = slip ? (n > 2 ? 2 : 1) : (n > 1 ? 1 : 0);
            const TJSONObject& l = elemento(std::min(liquidacao, n - 1));
            if (const TJSONArray* sd = ws::Lista(l, "settlementData"); sd && sd->Count() > 0 && (*sd)[0].IsObject()) {
                const TJSONObject& x = (*sd)[0].AsObject();
                if (t.DataCredito == 0) t.DataCredito = ws::Data(x, "settlementCreditDate");
                if (t.DataMovimento == 0) t.DataMovimento = ws::Data(x, "settlementDate");
                if (t.DataBaixa == 0) t.DataBaixa = ws::Data(x, "settlementDate");
                t.ValorPago = ws::Valor(x, "settlementCreditedValue");
                if (t.CodigoEstadoTituloCobranca.empty()) t.CodigoEstadoTituloCobranca = ws::Texto(x, "settlementDescription");
                if (t.EstadoTituloCobranca.empty()) t.EstadoTituloCobranca = ws::Texto(x, "status");
                t.ValorEncargos = ws::Valor(x, "settlementDutyValue");
            }
            if (const TJSONArray* wd = ws::Lista(l, "writeOffData"); wd && wd->Count() > 0 && (*wd)[0].IsObject()) {
                const TJSONObject& x = (*wd)[0].AsObject();
                if (t.DataBaixa == 0) t.DataBaixa = ws::Data(x, "writeOffDate");
                if (t.ValorPago == rtl::Currency()) t.ValorPago = ws::Valor(x, "writeOffValue");
                if (t.CodigoEstadoTituloCobranca.empty()) t.CodigoEstadoTituloCobranca = ws::Texto(x, "writeOffDescription");
            }
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

void RegistrarSantanderAPI() {
    RegistrarClientesWS(cobSantander, [](TBoletoWS& front, int versao) {
        // Any other version speaks to the older SOAP service.
        if (versao == 1) return CriarClientesWS<TBoletoW_Santander_API, TRetornoEnvio_Santander_API>(front);
        return CriarClientesWS<TBoletoW_Santander, TRetornoEnvio_Santander>(front);
    });
}

}  // namespace quarv::boleto
