#include "payments/boleto/webservices/REZoBoletoWCaixa.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "payments/boleto/webservices/LeituraJSON.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/net/Soap.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

namespace {

constexpr const char* kManutencao = "ManutencaoCobrancaBancaria/Boleto/Externo";
constexpr const char* kConsulta = "ConsultaCobrancaBancaria/Boleto";

std::string zerosAEsquerda(const std::string& s, size_t n) {
    return s.size() >= n ? s : std::string(n - s.size(), '0') + s;
}

std::string dataCaixa(rtl::TDateTime d) { return d > 0 ? rtl::FormatDateTime("yyyy\"-\"mm\"-\"dd", d) : std::string(); }

std::string especieCaixa(const std::string& especie) {
    static const char* t[] = {"CH", "DM",  "DMI", "DS",  "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR", "NP", "NPR",
                              "TM", "TS",  "NS",  "RC",  "FAT", "ND", "AP", "ME",  "PC",  "NF",  "DD",  "CPR"};
    const std::string e = rtl::AnsiUpperCase(rtl::Trim(especie));
    for (size_t i = 0; i < std::size(t); ++i)
        if (e == t[i]) return zerosAEsquerda(std::to_string(i + 1), 2);
    return "99";
}

// The document element of a person: CNPJ (14) for more than 11 digits or
// none, else CPF (11).
void documento(xml::TXmlWriter& g, const std::string& cnpjcpf) {
    const std::string d = rtl::DigitosCPFCNPJ(cnpjcpf, "pagador ou sacador avalista", "CNPJ/CPF");
    if (d.size() > 11 || d.empty()) g.Element("CNPJ", zerosAEsquerda(d, 14));
    else g.Element("CPF", zerosAEsquerda(d, 11));
}

}  // namespace

std::string SituacaoCaixa(const std::string& texto) {
    const std::string s = rtl::AnsiUpperCase(texto);
    auto tem = [&](const char* x) { return s.find(x) != std::string::npos; };
    if (tem("EM ABERTO")) return "01";
    if (tem("BAIXA POR DEVOLUCAO") || tem("BAIXA POR ESTORNO")) return "07";
    if (tem("BAIXA POR PROTESTO")) return "13";
    if (tem("ENVIADO AO CARTORIO")) return "02";
    if (tem("LIQUIDADO NO CARTORIO")) return "10";
    if (tem("LIQUIDADO") || tem("TITULO JA PAGO NO DIA")) return "06";
    return {};
}

TBoletoW_Caixa::TBoletoW_Caixa(TBoletoWS* front) : TBoletoWSSOAP(front) { Iniciar(); }

std::string TBoletoW_Caixa::DefinirNamespace() {
    return "xmlns:soapenv=\"" + std::string(net::NamespaceSoap(net::TVersaoSoap::Soap11)) + "\"";
}

void TBoletoW_Caixa::DefinirURL() {
    URL.clear();
    DefinirServicoEAction();
}

void TBoletoW_Caixa::DefinirServicoEAction() {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    const std::string base = EnderecoWS(*REZoBoleto, kCaixaBarramento, "https://barramento.caixa.gov.br") + "/sibar/";
    switch (op) {
    case tpInclui:
    case tpAltera:
    case tpBaixa:
        Servico = kManutencao;
        SoapAction = TipoOperacaoToStr(op);
        break;
    case tpConsultaDetalhe:
        Servico = kConsulta;
        SoapAction = "CONSULTA_BOLETO";
        break;
    case tpConsulta:
        throw EREZoBoletoWSException(rtl::Format("Metodo %s nao Implementado ", {"tpConsulta"}) +
                                     "utilizar tpConsultaDetalhe.");
    default:
        Servico = kManutencao;
        SoapAction.clear();
        break;
    }
    URL = base + Servico;
}

void TBoletoW_Caixa::DefinirRootElement() {
    TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    const std::string ns = EnderecoWS(*REZoBoleto, kCaixaNamespace, "http://caixa.gov.br") + "/sibar";
    const std::string sib = "xmlns:sib=\"" + ns + "\"";
    switch (w.Operacao) {
    case tpInclui:
    case tpAltera:
    case tpBaixa:
        Versao = REZoBoleto->Cedente.CedenteWS.IndicadorPix ? "3.2" : "3.0";
        RootElement = "manutencaocobrancabancaria:SERVICO_ENTRADA xmlns:manutencaocobrancabancaria=\"" + ns +
                      "/manutencao_cobranca_bancaria/boleto/externo\" " + sib;
        FechaRootElement = "manutencaocobrancabancaria:SERVICO_ENTRADA";
        break;
    case tpConsultaDetalhe:
        Versao = "5.4";
        RootElement = "consultacobrancabancaria:SERVICO_ENTRADA xmlns:consultacobrancabancaria=\"" + ns +
                      "/consulta_cobranca_bancaria/boleto\" " + sib;
        FechaRootElement = "consultacobrancabancaria:SERVICO_ENTRADA";
        break;
    default:
        Versao = REZoBoleto->Cedente.CedenteWS.IndicadorPix ? "3.2" : "3.0";
        RootElement = "SERVICO_ENTRADA  " + sib;
        FechaRootElement = "SERVICO_ENTRADA";
        break;
    }
    w.VersaoDF = Versao;
}

std::string TBoletoW_Caixa::NossoNumeroCaixa() const {
    const std::string nn = Titulo ? Titulo->GetNossoNumero() : std::string();
    return "14" + (nn.size() > 15 ? nn.substr(0, 15) : zerosAEsquerda(nn, 15));
}

std::string TBoletoW_Caixa::TextoAutenticacao() const {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    if (!Titulo || (op != tpInclui && op != tpAltera && op != tpBaixa && op != tpConsultaDetalhe)) return {};
    const TREZoCedente& c = REZoBoleto->Cedente;
    const std::string classe = NomeClasse() + " ";
    const std::string codigo = rtl::Trim(c.CodigoCedente);
    int64_t beneficiario = 0;
    if (codigo.empty() || !rtl::IsDigits(codigo) || !rtl::TryStrToInt64(codigo, beneficiario))
        throw EREZoBoletoWSException(classe + "Código do beneficiário \"" + c.CodigoCedente +
                                     "\" deve ser um número inteiro.");
    const std::string cnpj = rtl::DigitosCPFCNPJ(c.GetCNPJCPF(), "beneficiário", "CNPJ");
    int64_t documento = 0;
    if (cnpj.empty() || !rtl::TryStrToInt64(cnpj, documento))
        throw EREZoBoletoWSException(classe + "CNPJ/CPF do beneficiário sem dígitos.");
    const std::string nn = Titulo->GetNossoNumero();
    std::string texto = zerosAEsquerda(std::to_string(beneficiario), 7);
    texto += nn.size() == 17 ? nn : NossoNumeroCaixa();
    if (op == tpInclui || op == tpAltera) {
        const int64_t centavos = CemVezes(Titulo->GetValorDocumento());
        if (centavos > std::numeric_limits<int32_t>::max())
            throw EREZoBoletoWSException(classe + "Valor do documento acima do limite do serviço da Caixa "
                                                  "(R$ 21.474.836,47).");
        texto += rtl::FormatDateTime("ddmmyyyy", Titulo->GetVencimento());
        texto += zerosAEsquerda(std::to_string(centavos), 15);
    } else {
        texto += std::string(8, '0') + std::string(15, '0');
    }
    return texto + zerosAEsquerda(std::to_string(documento), 14);
}

void TBoletoW_Caixa::GerarHeader() {
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    const std::string usuario = REZoBoleto->Cedente.CedenteWS.ClientID;
    const std::string autenticacao = Titulo ? CalcularHash(TextoAutenticacao()) : std::string();
    xml::TXmlWriter& g = Gerador;
    g.StartElement("sib:HEADER");
    g.Element("VERSAO", w.VersaoDF);
    if (Titulo) g.Element("AUTENTICACAO", autenticacao);
    g.Element("USUARIO_SERVICO", TextoLimpoWS(usuario.empty() ? EnderecoWS(*REZoBoleto, kCaixaUsuarioServico, "WTYSD75C") : usuario));
    g.Element("OPERACAO", w.Operacao == tpConsultaDetalhe ? "CONSULTA_BOLETO" : TipoOperacaoToStr(w.Operacao));
    g.Element("SISTEMA_ORIGEM", "SIGCB");
    g.Element("UNIDADE", TextoLimpoWS(REZoBoleto->Cedente.GetAgencia()));
    g.Element("DATA_HORA", rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now()));
    g.EndElement();
}

void TBoletoW_Caixa::GerarDados() {
    if (!Titulo) return;
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    xml::TXmlWriter& g = Gerador;
    const std::string beneficiario = TextoLimpoWS(REZoBoleto->Cedente.CodigoCedente);
    g.StartElement("DADOS");
    switch (op) {
    case tpInclui:
    case tpAltera:
        g.StartElement(op == tpInclui ? "INCLUI_BOLETO" : "ALTERA_BOLETO");
        g.Element("CODIGO_BENEFICIARIO", beneficiario);
        titulo();
        g.EndElement();
        break;
    case tpBaixa:
    case tpConsultaDetalhe:
        g.StartElement(op == tpBaixa ? "BAIXA_BOLETO" : "CONSULTA_BOLETO");
        g.Element("CODIGO_BENEFICIARIO", beneficiario);
        g.Element("NOSSO_NUMERO", NossoNumeroCaixa());
        g.EndElement();
        break;
    default: break;
    }
    g.EndElement();
}

void TBoletoW_Caixa::titulo() {
    const TREZoTitulo& t = *Titulo;
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    const bool pix = REZoBoleto->Cedente.CedenteWS.IndicadorPix;
    xml::TXmlWriter& g = Gerador;
    auto texto = [&](const char* nome, const std::string& v) { g.Element(nome, TextoLimpoWS(v)); };
    auto opcional = [&](const char* nome, const std::string& v) {
        const std::string x = TextoLimpoWS(v);
        if (!x.empty()) g.Element(nome, x);
    };
    auto decimal = [&](const char* nome, rtl::Currency v, int casas) { g.Element(nome, DecimalFixoWS(v, casas)); };
    const rtl::Currency zero;

    g.StartElement("TITULO");
    g.Element("NOSSO_NUMERO", NossoNumeroCaixa());
    if (pix) g.Element("TIPO", "HIBRIDO");
    texto("NUMERO_DOCUMENTO", t.NumeroDocumento);
    g.Element("DATA_VENCIMENTO", dataCaixa(t.GetVencimento()));
    decimal("VALOR", t.GetValorDocumento(), 2);
    g.Element("TIPO_ESPECIE", especieCaixa(t.EspecieDoc));
    g.Element("FLAG_ACEITE", t.Aceite == 0 ? "S" : "N");
    if (op == tpInclui) g.Element("DATA_EMISSAO", dataCaixa(t.DataDocumento));

    g.StartElement("JUROS_MORA");
    g.Element("TIPO", CodigoJurosToStr(t.CodigoMoraJuros));
    if (t.CodigoMoraJuros != 2) g.Element("DATA", dataCaixa(t.DataMoraJuros));
    decimal(t.CodigoMoraJuros == 1 ? "PERCENTUAL" : "VALOR", t.ValorMoraJuros, t.CodigoMoraJuros == 1 ? 4 : 2);
    g.EndElement();

    decimal("VALOR_ABATIMENTO", t.ValorAbatimento, 2);

    g.StartElement("POS_VENCIMENTO");
    if (t.CodigoNegativacao == 1 || t.CodigoNegativacao == 2) {
        g.Element("ACAO", "PROTESTAR");
        g.Element("NUMERO_DIAS", zerosAEsquerda(std::to_string(std::max(0, t.GetDiasDeProtesto())), 3));
    } else {
        const int dias = t.DataBaixa > t.GetVencimento()
                             ? static_cast<int>(std::trunc(t.DataBaixa) - std::trunc(t.GetVencimento()))
                             : 0;
        g.Element("ACAO", "DEVOLVER");
        g.Element("NUMERO_DIAS", zerosAEsquerda(std::to_string(dias), 3));
    }
    g.EndElement();

    if (op == tpInclui) g.Element("CODIGO_MOEDA", "9");

    const TREZoSacado& s = t.Sacado();
    g.StartElement("PAGADOR");
    if (op == tpInclui) documento(g, s.CNPJCPF);
    texto(s.Pessoa == pFisica ? "NOME" : "RAZAO_SOCIAL", s.NomeSacado);
    g.StartElement("ENDERECO");
    texto("LOGRADOURO", s.Logradouro);
    texto("BAIRRO", s.Bairro);
    texto("CIDADE", s.Cidade);
    texto("UF", s.UF);
    texto("CEP", rtl::SomenteNumeros(s.CEP));
    g.EndElement();
    g.EndElement();

    const TREZoSacadoAvalista& a = s.SacadoAvalista();
    if (!a.CNPJCPF.empty()) {
        g.StartElement("SACADOR_AVALISTA");
        documento(g, a.CNPJCPF);
        texto(a.Pessoa == pFisica ? "NOME" : "RAZAO_SOCIAL", a.NomeAvalista);
        g.EndElement();
    }

    if (t.PercentualMulta > 0 && t.DataMulta > 0) {
        g.StartElement("MULTA");
        g.Element("DATA", dataCaixa(t.DataMulta));
        decimal(t.MultaValorFixo ? "VALOR" : "PERCENTUAL", t.PercentualMulta, t.MultaValorFixo ? 2 : 4);
        g.EndElement();
    }

    if (t.ValorDesconto > zero) {
        g.StartElement("DESCONTOS");
        auto desconto = [&](rtl::TDateTime data, uint8_t tipo, rtl::Currency valor) {
            g.StartElement("DESCONTO");
            g.Element("DATA", dataCaixa(data));
            decimal(tipo == 1 ? "PERCENTUAL" : "VALOR", valor, tipo == 1 ? 4 : 2);
            g.EndElement();
        };
        desconto(t.DataDesconto, t.TipoDesconto, t.ValorDesconto);
        if (t.ValorDesconto2 > zero && !pix) desconto(t.DataDesconto2, t.TipoDesconto2, t.ValorDesconto2);
        g.EndElement();
    }

    if (t.ValorIOF > zero) decimal("VALOR_IOF", t.ValorIOF, 2);
    opcional("IDENTIFICACAO_EMPRESA", t.SeuNumero);

    if (t.Mensagem().Count() > 0) {
        g.StartElement("FICHA_COMPENSACAO");
        g.StartElement("MENSAGENS");
        for (int i = 0; i < t.Mensagem().Count(); ++i) opcional("MENSAGEM", t.Mensagem()[i]);
        g.EndElement();
        g.EndElement();
    }
    if (!t.Instrucao1.empty()) {
        g.StartElement("RECIBO_PAGADOR");
        g.StartElement("MENSAGENS");
        opcional("MENSAGEM", t.Instrucao1);
        opcional("MENSAGEM", t.Instrucao2);
        opcional("MENSAGEM", t.Instrucao3());
        g.EndElement();
        g.EndElement();
    }

    if (!pix) {
        g.StartElement("PAGAMENTO");
        if (t.QtdePagamentoParcial > 0) g.Element("QUANTIDADE_PERMITIDA", std::to_string(t.QtdePagamentoParcial));
        g.Element("TIPO", TipoPagamentoToStr(t.TipoPagamento));
        if (t.ValorMinPagamento > zero || t.ValorMaxPagamento > zero) {
            decimal("VALOR_MINIMO", t.ValorMinPagamento, 2);
            decimal("VALOR_MAXIMO", t.ValorMaxPagamento, 2);
        } else {
            decimal("PERCENTUAL_MINIMO", t.PercentualMinPagamento, 4);
            decimal("PERCENTUAL_MAXIMO", t.PercentualMaxPagamento, 4);
        }
        g.EndElement();
    }
    g.EndElement();
}

void TBoletoW_Caixa::DefinirEnvelopeSoap() {
    std::string dados = DadosEnvio;
    if (rtl::StartsStr("<?xml", dados)) dados = dados.substr(dados.find("?>") + 2);
    Envelope = "<" + PrefixoEnvelope + ":Envelope " + NamespaceEnvelope + ">" + "<" + PrefixoEnvelope + ":Body>" + dados +
               "</" + PrefixoEnvelope + ":Body>" + "</" + PrefixoEnvelope + ":Envelope>";
}

// ---- Answer --------------------------------------------------------------------------------------------------

bool TRetornoEnvio_Caixa::RetornoEnvio(int indice) {
    // The bus's base prefix goes, so that its groups read by their plain names.
    RetWS = rtl::StringReplace(RetWS, "sibar_base:", "", rtl::rfReplaceAll);
    return TRetornoEnvioSOAP::RetornoEnvio(indice);
}

bool TRetornoEnvio_Caixa::LerRetorno(TREZoBoletoRetornoWS& r) {
    IniciarRetorno(r);
    try {
        RecusarFalhaSOAP(r);
        TLeituraSOAP l(Leitor);
        const xml::TXmlNode corpo = l.Corpo();
        const xml::TXmlNode saida = l.Grupo(corpo, "SERVICO_SAIDA");
        const xml::TXmlNode base = saida ? saida : corpo;
        auto grupo = [&](const xml::TXmlNode& g, const char* nome, ws::TPresenca p = ws::Opcional) {
            return g ? l.Grupo(g, nome, p) : xml::TXmlNode();
        };
        auto texto = [&](const xml::TXmlNode& g, const char* n, ws::TPresenca p = ws::Opcional) {
            return l.Texto(g, n, p);
        };
        auto valor = [&](const xml::TXmlNode& g, const char* n, ws::TPresenca p = ws::Opcional) {
            return l.Valor(g, n, p);
        };
        auto data = [&](const xml::TXmlNode& g, const char* n, ws::TFormaDataWS forma = ws::TFormaDataWS::ISO,
                        ws::TPresenca p = ws::Opcional) { return l.Data(g, n, forma, p); };
        auto inteiro = [&](const xml::TXmlNode& g, const char* n) { return static_cast<int>(l.Inteiro(g, n)); };
        const bool pix = REZoBoleto->Cedente.CedenteWS.IndicadorPix;
        const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;

        r.CodRetorno = texto(base, "COD_RETORNO");
        r.DescRetorno = texto(base, "ORIGEM_RETORNO");
        r.MsgRetorno = texto(base, "MSG_RETORNO");
        const xml::TXmlNode dados = grupo(base, "DADOS");
        const xml::TXmlNode controle = grupo(dados, "CONTROLE_NEGOCIAL");
        const std::string excecao = dados ? texto(dados, "EXCECAO") : std::string();
        const std::string codigoNegocio = controle ? texto(controle, "COD_RETORNO") : std::string();
        // The bank's own refusal (an exception, or a code of the bus or of
        // the business that is not success) is stored as it came and is a
        // rejection with its code and texts; an answer of success carries
        // what its operation gives back, or it is refused naming what it lacks.
        const bool recusa = !excecao.empty() || (!r.CodRetorno.empty() && !CodigoDeSucessoWS(r.CodRetorno)) ||
                            (!codigoNegocio.empty() && !CodigoDeSucessoWS(codigoNegocio));
        const ws::TPresenca exigido = ExigeValores() && !recusa ? ws::Obrigatorio : ws::Opcional;
        if (recusa) {
            // The refusal's code: the bus's when it refused, else the business's.
            const std::string codigo =
                !r.CodRetorno.empty() && !CodigoDeSucessoWS(r.CodRetorno) ? r.CodRetorno : codigoNegocio;
            const xml::TXmlNode mensagens = grupo(controle, "MENSAGENS");
            std::string mensagem = r.MsgRetorno;
            for (const std::string& m : {mensagens ? texto(mensagens, "RETORNO") : std::string(), excecao})
                if (!m.empty() && mensagem.find(m) == std::string::npos)
                    mensagem += (mensagem.empty() ? "" : " - ") + m;
            RejeicaoDoBancoWS(r, codigo, mensagem);
        }
        if (exigido == ws::Obrigatorio) {
            l.Grupo(corpo, "SERVICO_SAIDA", exigido);
            texto(base, "COD_RETORNO", exigido);
            l.Grupo(base, "DADOS", exigido);
            l.Grupo(dados, "CONTROLE_NEGOCIAL", exigido);
            texto(controle, "COD_RETORNO", exigido);
        }
        if (const xml::TXmlNode h = grupo(base, "HEADER")) {
            TREZoBoletoHeader& x = r.Header;
            x.Versao = texto(h, "VERSAO");
            x.Autenticacao = texto(h, "AUTENTICACAO");
            x.UsuarioServico = texto(h, "USUARIO_SERVICO");
            x.Usuario = texto(h, "USUARIO");
            x.Operacao = StrToTipoOperacao(texto(h, "OPERACAO"));
            x.Indice = inteiro(h, "INDICE");
            x.SistemaOrigem = texto(h, "SISTEMA_ORIGEM");
            if (l.No(h, "UNIDADE")) x.SetAgencia(std::to_string(inteiro(h, "UNIDADE")));
            x.IdentificadorOrigem = texto(h, "IDENTIFICADOR_ORIGEM");
            x.DataHora = data(h, "DATA_HORA", ws::TFormaDataWS::Compacta);
            x.IdProcesso = texto(h, "ID_PROCESSO");
        }
        if (!dados) return true;
        TREZoBoletoDadosRet& d = r.DadosRet;
        d.Excecao = excecao;
        if (controle) {
            d.ControleNegocial.OrigemRetorno = texto(controle, "ORIGEM_RETORNO");
            d.ControleNegocial.CodRetorno = codigoNegocio;
            d.ControleNegocial.NSU = texto(controle, "NSU");
            if (const xml::TXmlNode m = grupo(controle, "MENSAGENS")) d.ControleNegocial.Retorno = texto(m, "RETORNO");
        }
        if (const xml::TXmlNode c = grupo(dados, "COMPROVANTE")) {
            d.Comprovante.Data = data(c, "DATA");
            d.Comprovante.Hora = texto(c, "HORA");
        }
        // A registration taken is the boleto the bank made: its bar code,
        // line and nosso número (and its PIX text when hybrid).
        xml::TXmlNode operacao = grupo(dados, "INCLUI_BOLETO", op == tpInclui ? exigido : ws::Opcional);
        for (const char* nome : {"BAIXA_BOLETO", "ALTERA_BOLETO"})
            if (!operacao) operacao = grupo(dados, nome);
        if (operacao) {
            const ws::TPresenca boleto = op == tpInclui ? exigido : ws::Opcional;
            d.IDBoleto.CodBarras = texto(operacao, "CODIGO_BARRAS", boleto);
            d.IDBoleto.LinhaDig = texto(operacao, "LINHA_DIGITAVEL", boleto);
            d.IDBoleto.NossoNum = texto(operacao, "NOSSO_NUMERO", boleto);
            d.IDBoleto.URL = texto(operacao, "URL");
            if (pix) d.TituloRet.EMV = texto(operacao, "QRCODE", boleto);
        }
        // A query answered is the title: its situation, number, due date
        // and value, and what was paid when it was settled.
        const ws::TPresenca consultado = op == tpConsultaDetalhe ? exigido : ws::Opcional;
        const xml::TXmlNode consulta = grupo(dados, "CONSULTA_BOLETO", consultado);
        const xml::TXmlNode tit = grupo(consulta, "TITULO", consultado);
        if (!tit) return true;
        TREZoBoletoTituloRet& t = d.TituloRet;
        if (l.No(tit, "SITUACAO") || consultado == ws::Obrigatorio) {
            d.ControleNegocial.Retorno = t.EstadoTituloCobranca = texto(tit, "SITUACAO", consultado);
            t.CodigoEstadoTituloCobranca = SituacaoCaixa(t.EstadoTituloCobranca);
        }
        const bool pago = t.CodigoEstadoTituloCobranca == "06" || t.CodigoEstadoTituloCobranca == "10";
        const ws::TPresenca pagamento = pago ? consultado : ws::Opcional;
        t.NumeroDocumento = texto(tit, "NUMERO_DOCUMENTO", consultado);
        t.Vencimento = data(tit, "DATA_VENCIMENTO", ws::TFormaDataWS::ISO, consultado);
        t.ValorDocumento = valor(tit, "VALOR", consultado);
        t.EspecieDoc = texto(tit, "TIPO_ESPECIE");
        t.Aceite = static_cast<uint8_t>(StrToAceite(texto(tit, "FLAG_ACEITE")));
        t.DataDocumento = t.DataRegistro = data(tit, "DATA_EMISSAO");
        t.ValorAbatimento = valor(tit, "VALOR_ABATIMENTO");
        t.CodigoMoeda = std::to_string(inteiro(tit, "CODIGO_MOEDA"));
        t.ValorIOF = valor(tit, "VALOR_IOF");
        t.SeuNumero = texto(tit, "IDENTIFICACAO_EMPRESA");
        t.CodBarras = texto(tit, "CODIGO_BARRAS");
        t.LinhaDig = texto(tit, "LINHA_DIGITAVEL");
        t.URL = texto(tit, "URL");
        t.ValorPago = valor(tit, "VALOR_PAGO", pagamento);
        t.DataCredito = t.DataBaixa = data(tit, "DATA_HORA_PAGAMENTO", ws::TFormaDataWS::ISOHora, pagamento);
        if (pix) t.EMV = texto(tit, "QRCODE");
        if (const xml::TXmlNode j = grupo(tit, "JUROS_MORA")) {
            t.CodigoMoraJuros = static_cast<uint8_t>(StrToCodigoJuros(texto(j, "TIPO")));
            t.DataMoraJuros = data(j, "DATA");
            t.ValorMoraJuros = valor(j, t.CodigoMoraJuros == 0 ? "VALOR" : "PERCENTUAL");
        }
        if (const xml::TXmlNode p = grupo(tit, "POS_VENCIMENTO")) {
            t.CodigoNegativacao = static_cast<uint8_t>(StrToCodigoNegativacao(texto(p, "ACAO")));
            t.DiasDeProtesto = inteiro(p, "NUMERO_DIAS");
        }
        auto pessoa = [&](const xml::TXmlNode& g, std::string& doc, std::string& nome) {
            doc = texto(g, "CNPJ");
            if (doc.empty()) doc = texto(g, "CPF");
            nome = texto(g, "NOME");
            if (nome.empty()) nome = texto(g, "RAZAO_SOCIAL");
        };
        if (const xml::TXmlNode p = grupo(tit, "PAGADOR")) {
            pessoa(p, t.Sacado.CNPJCPF, t.Sacado.NomeSacado);
            if (const xml::TXmlNode e = grupo(p, "ENDERECO")) {
                t.Sacado.Logradouro = texto(e, "LOGRADOURO");
                t.Sacado.Bairro = texto(e, "BAIRRO");
                t.Sacado.Cidade = texto(e, "CIDADE");
                t.Sacado.UF = texto(e, "UF");
                t.Sacado.CEP = texto(e, "CEP");
            }
        }
        if (const xml::TXmlNode a = grupo(tit, "SACADOR_AVALISTA"))
            pessoa(a, t.SacadoAvalista.CNPJCPF, t.SacadoAvalista.NomeAvalista);
        if (const xml::TXmlNode m = grupo(tit, "MULTA")) {
            t.DataMulta = data(m, "DATA");
            t.PercentualMulta = valor(m, "VALOR");
            t.CodigoMulta = 0;
            if (t.PercentualMulta.IsZero()) {
                t.PercentualMulta = valor(m, "PERCENTUAL");
                t.CodigoMulta = 1;
            }
        }
        if (const xml::TXmlNode ds = grupo(tit, "DESCONTOS")) {
            const std::vector<xml::TXmlNode> lista = ds.Children("DESCONTO");
            rtl::TDateTime* datas[] = {&t.DataDesconto, &t.DataDesconto2};
            rtl::Currency* valores[] = {&t.ValorDesconto, &t.ValorDesconto2};
            for (size_t i = 0; i < lista.size() && i < 2; ++i) {
                *datas[i] = data(lista[i], "DATA");
                *valores[i] = valor(lista[i], "VALOR");
                if (*valores[i] > rtl::Currency()) t.CodigoDesconto = 1;
                // A discount given only as a percentage keeps it as its amount, kind 2.
                else if (const rtl::Currency pc = valor(lista[i], "PERCENTUAL"); pc > 0) {
                    *valores[i] = pc;
                    t.CodigoDesconto = 2;
                }
            }
        }
        if (const xml::TXmlNode f = grupo(tit, "FICHA_COMPENSACAO"))
            if (const xml::TXmlNode m = grupo(f, "MENSAGENS"))
                for (const xml::TXmlNode& x : m.Children()) t.Informativo.Add(rtl::Trim(x.Text()));
        if (const xml::TXmlNode f = grupo(tit, "RECIBO_PAGADOR"))
            if (const xml::TXmlNode m = grupo(f, "MENSAGENS")) {
                const std::vector<xml::TXmlNode> x = m.Children();
                std::string* destino[] = {&t.MensagemRecibo1, &t.MensagemRecibo2, &t.MensagemRecibo3};
                for (size_t i = 0; i < x.size() && i < 3; ++i) *destino[i] = rtl::Trim(x[i].Text());
            }
        if (const xml::TXmlNode p = grupo(tit, "PAGAMENTO")) {
            t.QtdePagamentoParcial = inteiro(p, "QUANTIDADE_PERMITIDA");
            t.TipoPagamento = static_cast<uint8_t>(StrToTipoPagamento(texto(p, "TIPO")));
            t.ValorMinPagamento = valor(p, "VALOR_MINIMO");
            t.ValorMaxPagamento = valor(p, "VALOR_MAXIMO");
            t.PercentualMinPagamento = valor(p, "PERCENTUAL_MINIMO");
            t.PercentualMaxPagamento = valor(p, "PERCENTUAL_MAXIMO");
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

void RegistrarCaixa() {
    RegistrarClientesWS(cobCaixaEconomica, [](TBoletoWS& front, int) {
        return CriarClientesWS<TBoletoW_Caixa, TRetornoEnvio_Caixa>(front);
    });
}

}  // namespace quarv::boleto
