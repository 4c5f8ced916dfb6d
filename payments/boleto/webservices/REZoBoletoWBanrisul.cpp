#include "payments/boleto/webservices/REZoBoletoWBanrisul.h"

#include "payments/boleto/webservices/LeituraJSON.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/json/Json.h"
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

std::string dataBanrisul(rtl::TDateTime d) {
    return d > 0 ? rtl::FormatDateTime("yyyy\"-\"mm\"-\"dd", d) : std::string();
}

std::string dinheiro(rtl::Currency v) { return DecimalFixoWS(v, 2); }

std::string cortadoBanrisul(const std::string& s, size_t n) {
    const std::string t = rtl::Trim(s);
    size_t i = 0, c = 0;
    while (i < t.size() && c < n) {
        i += rtl::utf8::CharLen(t, i);
        ++c;
    }
    return t.substr(0, i);
}

std::string especieBanrisul(const std::string& e) {
    static const char* t[] = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR",
                              "NP", "NPR", "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC"};
    int codigo = rtl::StrToIntDef(e, 0);
    for (size_t i = 0; i < std::size(t); ++i)
        if (e == t[i]) codigo = static_cast<int>(i + 1);
    const std::string s = std::to_string(codigo);
    return s.size() < 2 ? "0" + s : s;
}

bool producaoBanrisul(TTipoAmbienteWS a) { return a == tawsProducao || a == tawsHomologacao; }

std::string hostBanrisul(const TREZoBoleto& b, TTipoAmbienteWS a) {
    return producaoBanrisul(a) ? EnderecoWS(b, kBanrisulProducao, "https://api.banrisul.com.br")
                               : EnderecoWS(b, kBanrisulDesenvolvimento, "https://api-dev.banrisul.com.br");
}

std::string numeroPreenchido(const std::string& nn) {
    return nn.empty() || nn.size() >= 10 ? nn : std::string(10 - nn.size(), '0') + nn;
}

}  // namespace

TBoletoW_Banrisul::TBoletoW_Banrisul(TBoletoWS* front) : TBoletoWSREST(front) {
    Accept = "application/json";
    if (OAuth) {
        OAuth->SetURL(hostBanrisul(*REZoBoleto, OAuth->Ambiente) + "/auth/oauth/v2/token");
        OAuth->SetPayloadNoCorpo(true);
    }
}

void TBoletoW_Banrisul::DefinirAuthorization() { Authorization = "Authorization: Bearer " + GerarTokenAutenticacao(); }

std::string TBoletoW_Banrisul::GerarTokenAutenticacao() {
    OAuth->SetPayloadNoCorpo(true);
    OAuth->SetTipoAutenticacao(1);
    OAuth->SetContentType("application/x-www-form-urlencoded");
    return TBoletoWSREST::GerarTokenAutenticacao();
}

void TBoletoW_Banrisul::DefinirParamOAuth() { ParamsOAuth = "grant_type=client_credentials&scope=boletos"; }

std::string TBoletoW_Banrisul::NumeroTitulo() const {
    return Titulo ? rtl::SomenteNumeros(REZoBoleto->Banco.MontarCampoNossoNumero(*Titulo)) : std::string();
}

void TBoletoW_Banrisul::GerarHeader() {
    DefinirContentType();
    if (Titulo) KeyUser.clear();
    ClearHeaderParams();
    AddHeaderParam("bergs-beneficiario", rtl::Trim(REZoBoleto->Cedente.Convenio));
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    if (w.Operacao == tpBaixa) AddHeaderParam("bergs-ambiente", w.Ambiente == tawsProducao ? "P" : "T");
}

void TBoletoW_Banrisul::DefinirURL() {
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    const std::string base = hostBanrisul(*REZoBoleto, w.Ambiente) + "/cobranca/v1/boletos";
    const std::string n = rtl::UrlEncode(NumeroTitulo());
    switch (w.Operacao) {
    case tpInclui: URL = base; break;
    case tpBaixa: URL = base + "/" + n + "/baixar"; break;
    case tpConsultaDetalhe: URL = base + "/" + n; break;
    default: URL = base; break;
    }
}

void TBoletoW_Banrisul::GerarDados() {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    DadosEnvio.clear();
    switch (op) {
    case tpInclui:
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = registro();
        break;
    case tpBaixa: MetodoHTTP = htPOST; break;
    case tpConsultaDetalhe: MetodoHTTP = htGET; break;
    default: operacaoNaoImplementada(op);
    }
}

std::string TBoletoW_Banrisul::registro() {
    TREZoTitulo& t = *Titulo;
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    TJSONObject o;
    o.AddPair("ambiente", w.Ambiente == tawsProducao ? "P" : "T");
    TJSONObject& x = o.AddObject("titulo");
    int64_t nn = 0;
    const std::string proprio = t.GetNossoNumero();
    if (!proprio.empty() && !rtl::TryStrToInt64(proprio, nn))
        throw EREZoBoletoWSException(NomeClasse() + " Nosso número \"" + proprio + "\" não é um número.");
    if (nn > 0) x.AddPair("nosso_numero", NumeroTitulo());
    x.AddPair("seu_numero", t.NumeroDocumento);
    x.AddPair("data_emissao", dataBanrisul(t.DataDocumento));
    x.AddPair("data_vencimento", dataBanrisul(t.GetVencimento()));
    x.AddPair("valor_nominal", dinheiro(t.GetValorDocumento()));
    x.AddPair("especie", especieBanrisul(t.EspecieDoc));
    x.AddPair("id_titulo_empresa", cortadoBanrisul(rtl::AnsiUpperCase(t.SeuNumero), 25));
    const TREZoSacado& s = t.Sacado();
    TJSONObject& p = x.AddObject("pagador");
    const std::string doc = rtl::DigitosCPFCNPJ(s.CNPJCPF, "pagador", "cpf_cnpj");
    p.AddPair("tipo_pessoa", doc.size() == 11 ? "F" : "J");
    p.AddPair("cpf_cnpj", doc);
    p.AddPair("nome", cortadoBanrisul(s.NomeSacado, 40));
    p.AddPair("endereco", cortadoBanrisul(s.Logradouro + "," + s.Numero, 35));
    p.AddPair("cep", rtl::SomenteNumeros(s.CEP));
    p.AddPair("cidade", cortadoBanrisul(s.Cidade, 15));
    p.AddPair("uf", s.UF);
    p.AddPair("aceite", t.Aceite == 0 ? "A" : "N");
    TJSONObject& in = x.AddObject("instrucoes");
    TJSONObject& j = in.AddObject("juros");
    if (t.ValorMoraJuros > 0) {
        if (t.GetCodigoMora().empty()) t.SetCodigoMora(t.CodigoMoraJuros == 0 ? "1" : t.CodigoMoraJuros == 1 ? "2" : "3");
        const int codigo = rtl::StrToIntDef(t.GetCodigoMora(), 3);
        j.AddPair("codigo", codigo);
        j.AddPair("data", dataBanrisul(t.DataMoraJuros));
        if (codigo == 1) j.AddPair("valor", dinheiro(t.ValorMoraJuros));
        else if (codigo == 2) j.AddPair("taxa", dinheiro(t.ValorMoraJuros));
    } else {
        j.AddPair("codigo", 3);
    }
    if (t.DataMulta > 0) {
        TJSONObject& m = in.AddObject("multa");
        const int codigo = t.PercentualMulta > 0 ? (t.MultaValorFixo ? 1 : 2) : 0;
        m.AddPair("codigo", codigo);
        if (codigo != 0) {
            m.AddPair("data", dataBanrisul(t.DataMulta));
            m.AddPair(codigo == 1 ? "valor" : "taxa", DecimalFixoWS(t.PercentualMulta, 1));
        }
    }
    if (t.DataDesconto > 0) {
        TJSONObject& d = in.AddObject("desconto");
        d.AddPair("codigo", static_cast<int>(t.TipoDesconto));
        d.AddPair("data", dataBanrisul(t.DataDesconto));
        if (t.TipoDesconto == 1 || t.TipoDesconto == 3) d.AddPair("valor", dinheiro(t.ValorDesconto));
        else if (t.TipoDesconto == 2 || t.TipoDesconto == 5) d.AddPair("taxa", dinheiro(t.ValorDesconto));
    }
    if (t.GetDataProtesto() > 0) {
        TJSONObject& pr = in.AddObject("protesto");
        pr.AddPair("codigo", 1);
        pr.AddPair("prazo", t.GetDiasDeProtesto());
    }
    TJSONObject& pp = x.AddObject("pag_parcial");
    if (t.TipoPagamento == 1) {
        const rtl::Currency z;
        pp.AddPair("autoriza", 2);
        pp.AddPair("codigo", 2);
        pp.AddPair("tipo", t.ValorMinPagamento > z && t.ValorMaxPagamento > z ? 2 : 1);
        pp.AddPair("quantidade", t.QtdePagamentoParcial);
        if (t.ValorMinPagamento > z) pp.AddPair("valor_min", dinheiro(t.ValorMinPagamento));
        else if (t.PercentualMinPagamento > z) pp.AddPair("percentual_min", dinheiro(t.PercentualMinPagamento));
        if (t.ValorMinPagamento > z) pp.AddPair("valor_max", dinheiro(t.ValorMaxPagamento));
        else if (t.PercentualMaxPagamento > z) pp.AddPair("percentual_max", dinheiro(t.PercentualMaxPagamento));
    } else {
        pp.AddPair("autoriza", 1);
        pp.AddPair("codigo", 3);
    }
    if (REZoBoleto->Cedente.CedenteWS.IndicadorPix) x.AddObject("hibrido").AddPair("autoriza", "S");
    return o.ToJSON();
}

bool TRetornoEnvio_Banrisul::LerRetorno(TREZoBoletoRetornoWS& r) {
    IniciarRetorno(r);
    if (rtl::Trim(RetWS).empty()) {
        if (HTTPResultCode == 404) {
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = "404";
            j.Mensagem = "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.";
        } else if (HTTPResultCode == 503) {
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = "503";
            j.Mensagem = "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. "
                         "Tente mais tarde.";
            j.Ocorrencia = "ERRO INTERNO nos servidores do Banco Banrisul.";
        }
        return true;
    }
    try {
        const TJSONObject o = TJSONObject::Parse(RetWS);
        r.JSON = o.ToJSON();
        if (HTTPResultCode > 399) {
            const TJSONArray* oc = ws::Lista(o, "ocorrencias");
            if (oc && oc->Count() > 0) {
                for (const TJSONValue& v : *oc) {
                    if (!v.IsObject()) continue;
                    const TJSONObject& e = v.AsObject();
                    TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
                    if (!ws::Texto(e, "codigo").empty() || !ws::Texto(e, "mensagem").empty() ||
                        !ws::Texto(e, "complemento").empty()) {
                        j.Codigo = ws::Texto(e, "codigo");
                        j.Mensagem = ws::Texto(e, "mensagem");
                        j.Ocorrencia = ws::Texto(e, "complemento");
                    }
                }
            } else if (!ws::Texto(o, "ocorrencias").empty()) {
                TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
                j.Codigo = ws::Texto(o, "statusCode");
                j.Versao = ws::Texto(o, "error");
                j.Mensagem = ws::Texto(o, "message");
            }
        }
        if (!r.ListaRejeicao.empty()) return true;
        const TOperacao op = r.Header.Operacao;
        // A registration's and a query's answer are the title.
        const bool exigido = op == tpInclui || op == tpConsultaDetalhe;
        const TJSONObject* tt = ws::Objeto(o, "titulo", exigido ? ws::Obrigatorio : ws::Opcional);
        if (!tt) return true;
        const TJSONObject& x = *tt;
        TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
        const std::string nn =
            numeroPreenchido(ws::Texto(x, "nosso_numero", exigido ? ws::Obrigatorio : ws::Opcional));
        auto codigos = [&] {
            t.CodBarras = id.CodBarras = ws::Texto(x, "codigo_barras");
            t.LinhaDig = id.LinhaDig = ws::Texto(x, "linha_digitavel");
            t.NossoNumero = id.NossoNum = nn;
            if (const TJSONObject* b = ws::Objeto(x, "beneficiario")) t.Contrato = ws::Texto(*b, "codigo");
        };
        auto hibrido = [&] {
            if (const TJSONObject* h = ws::Objeto(x, "hibrido")) {
                t.URLPix = ws::Texto(*h, "location");
                t.TxId = ws::Texto(*h, "txid");
                t.EMV = ws::Texto(*h, "copia_cola");
            }
        };
        if (op == tpInclui) {
            codigos();
            t.IdTituloBanco = nn;
            hibrido();
        } else if (op == tpBaixa) {
            codigos();
        } else if (op == tpConsultaDetalhe) {
            codigos();
            t.IdTituloBanco = nn;
            t.Carteira = ws::Texto(x, "carteira");
            hibrido();
            t.NumeroDocumento = ws::Texto(x, "seu_numero");
            t.DataRegistro = ws::Data(x, "data_emissao");
            t.Vencimento = ws::Data(x, "data_vencimento", ws::Obrigatorio);
            t.ValorDocumento = ws::Valor(x, "valor_nominal", ws::Obrigatorio);
            t.CodigoEstadoTituloCobranca = ws::Texto(x, "situacao_banrisul");
            static const struct {
                const char *codigo, *texto;
            } situacoes[] = {{"A", "ATIVO"}, {"B", "BAIXADO POR PAGAMENTO"}, {"D", "BAIXADO POR DEVOLUÇÃO"},
                             {"L", "LIQUIDADO"}, {"R", "REEMBOLSADO"}, {"T", "TRANSFERIDO PARA CL"}, {"P", "PROTESTADO"}};
            for (const auto& s : situacoes)
                if (t.CodigoEstadoTituloCobranca == s.codigo) t.EstadoTituloCobranca = s.texto;
            if (t.CodigoEstadoTituloCobranca == "L") {
                t.DataMovimento = t.DataDocumento = ws::Data(x, "data_emissao");
                if (const TJSONObject* op2 = ws::Objeto(x, "operacoes")) {
                    t.DataCredito = ws::Data(*op2, "data_credito");
                    t.DataBaixa = ws::Data(*op2, "data_pagamento");
                    t.ValorAtual = ws::Valor(*op2, "valor_pagamento");
                    t.ValorPago = ws::Valor(*op2, "valor_cobrado");
                    t.ValorRecebido = ws::Valor(*op2, "valor_creditado_debitado");
                    t.ValorMoraJuros = ws::Valor(*op2, "valor_juros_recebido");
                    t.ValorDesconto = ws::Valor(*op2, "valor_desconto_utilizado");
                }
                if (t.ValorDocumento > t.ValorRecebido && !(t.ValorDesconto > rtl::Currency()))
                    t.ValorDesconto = t.ValorDocumento - t.ValorRecebido;
            }
            if (const TJSONObject* p = ws::Objeto(x, "pagador")) {
                t.Sacado.CNPJCPF = ws::Texto(*p, "cpf_cnpj");
                t.Sacado.NomeSacado = ws::Texto(*p, "nome");
                t.Sacado.Logradouro = ws::Texto(*p, "endereco");
                t.Sacado.CEP = ws::Texto(*p, "cep");
                t.Sacado.Cidade = ws::Texto(*p, "cidade");
                t.Sacado.UF = ws::Texto(*p, "uf");
            }
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

void RegistrarBanrisul() {
    RegistrarClientesWS(cobBanrisul, [](TBoletoWS& front, int) {
        return CriarClientesWS<TBoletoW_Banrisul, TRetornoEnvio_Banrisul>(front);
    });
}

}  // namespace quarv::boleto
