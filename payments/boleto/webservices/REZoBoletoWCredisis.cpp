#include "payments/boleto/webservices/REZoBoletoWCredisis.h"

#include <cmath>

#include "payments/boleto/webservices/LeituraJSON.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/net/Soap.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

namespace {

std::string dataCredisis(rtl::TDateTime d) { return d > 0 ? rtl::FormatDateTime("yyyy\"-\"mm\"-\"dd", d) : std::string(); }

std::string preencher(const std::string& s, size_t n) {
    return s.size() >= n ? s.substr(0, n) : std::string(n - s.size(), '0') + s;
}

int diasEntre(rtl::TDateTime a, rtl::TDateTime b) { return static_cast<int>(std::fabs(std::trunc(a) - std::trunc(b))); }

std::string escaparXml(const std::string& s) {
    std::string r;
    for (char c : s) {
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        case '\'': r += "&apos;"; break;
        default: r += c;
        }
    }
    return r;
}

}  // namespace

std::string DigitoDocumentoCredisis(const std::string& documento) {
    const std::string d = rtl::DigitosCPFCNPJ(documento, "beneficiário", "código do documento");
    int soma = 0, peso = 2;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return r == 0 || r == 1 || r == 10 ? "1" : std::to_string(11 - r);
}

TBoletoW_Credisis::TBoletoW_Credisis(TBoletoWS* front) : TBoletoWSSOAP(front) { Iniciar(); }

std::string TBoletoW_Credisis::DefinirNamespace() {
    return "xmlns:soapenv=\"" + std::string(net::NamespaceSoap(net::TVersaoSoap::Soap11)) +
           "\" xmlns:urn=\"urn:CredisisBoletoInterface\" xmlns:urn1=\"urn:CredisisBoletoInterface-CredisisWebService\"";
}

void TBoletoW_Credisis::DefinirURL() {
    URL.clear();
    DefinirServicoEAction();
}

void TBoletoW_Credisis::DefinirServicoEAction() {
    URL = EnderecoWS(*REZoBoleto, kCredisisWS, "https://ws.credisis.com.br") + "/v2/ws?wsdl";
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    if (op != tpInclui) operacaoNaoImplementada(op);
    SoapAction = "INCLUSAO";
}

void TBoletoW_Credisis::DefinirRootElement() {
    RootElement.clear();
    FechaRootElement.clear();
}

std::string TBoletoW_Credisis::NossoNumeroComposto() const {
    const TREZoCedente& c = REZoBoleto->Cedente;
    return "097" + DigitoDocumentoCredisis(c.GetCNPJCPF()) + preencher(c.GetAgencia(), 4) + preencher(c.Convenio, 6) +
           preencher(Titulo->GetNossoNumero(), 6);
}

void TBoletoW_Credisis::GerarDados() {
    if (!Titulo) return;
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    if (op != tpInclui)
        throw EREZoBoletoWSException("TREZoTitulo" +
                                     rtl::Format("Operação %s nao Implementado para este Banco", {TipoOperacaoToStr(op)}));
    TREZoTitulo& t = *Titulo;
    xml::TXmlWriter& g = Gerador;
    auto campo = [&](const char* nome, const std::string& valor) {
        if (valor.empty()) g.EmptyElement(nome);
        else g.Element(nome, valor);
    };
    auto texto = [&](const char* nome, const std::string& valor) { campo(nome, TextoLimpoWS(valor)); };
    g.StartElement("boletos");
    g.StartElement("boleto");
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& a = s.SacadoAvalista();
    if (!a.CNPJCPF.empty()) {
        g.StartElement("avalista");
        texto("nome", a.NomeAvalista);
        const std::string d = rtl::DigitosCPFCNPJ(a.CNPJCPF, "sacador avalista", "CNPJ/CPF");
        if (d.size() > 11 || d.empty()) campo("CNPJ", preencher(d, 14));
        else campo("CPF", preencher(d, 11));
        g.EndElement();
    }
    g.StartElement("pagador");
    texto("nome", s.NomeSacado);
    if (s.Pessoa == pJuridica) texto("nomeFantasia", s.NomeSacado);
    texto("cpfCnpj", s.CNPJCPF);
    g.StartElement("endereco");
    texto("endereco", s.Logradouro);
    texto("bairro", s.Bairro);
    texto("cep", s.CEP);
    texto("cidade", s.Cidade);
    texto("uf", s.UF);
    texto("numero", s.Numero);
    g.EndElement();
    if (!s.Fone.empty()) {
        g.StartElement("contatos");
        g.StartElement("item");
        texto("contato", s.Fone);
        campo("tipoContato", "1");
        g.EndElement();
        g.EndElement();
    }
    g.EndElement();
    texto("documento", t.NumeroDocumento);
    campo("dataEmissao", dataCredisis(t.DataDocumento));
    campo("dataVencimento", dataCredisis(t.GetVencimento()));
    campo("dataLimitePagamento", dataCredisis(t.DataLimitePagamento));
    campo("valor", DecimalFixoWS(t.GetValorDocumento(), 2));
    campo("nossonumero", NossoNumeroComposto());
    campo("quantidadeParcelas", std::to_string(t.GetParcela()));
    campo("intervaloParcela", std::to_string(t.GetTotalParcelas()));
    static const struct {
        const char* especie;
        const char* codigo;
    } especies[] = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"}, {"RC", "17"}, {"AP", "20"}, {"ME", "21"}, {"NF", "23"}};
    for (const auto& e : especies)
        if (t.EspecieDoc == e.especie) campo("codigoEspecie", e.codigo);
    g.StartElement("protesto");
    campo("tipo", t.CodigoNegativacao == 1 ? "2" : t.CodigoNegativacao <= 6 ? "1" : "0");
    campo("dias", std::to_string(t.GetDiasDeProtesto()));
    g.EndElement();
    std::string instrucao;
    for (int i = 0; i < t.Mensagem().Count(); ++i) instrucao += t.Mensagem()[i];
    texto("instrucao", instrucao);
    auto encargo = [&](const char* grupo, rtl::Currency valor, rtl::TDateTime data, int tipo) {
        g.StartElement(grupo);
        campo("valor", DecimalFixoWS(valor, 2));
        g.StartElement("carencia");
        campo("dias", std::to_string(diasEntre(data, t.GetVencimento())));
        campo("tipo", std::to_string(tipo));
        g.EndElement();
        campo("tipo", std::to_string(tipo));
        g.EndElement();
    };
    if (t.PercentualMulta > 0 && t.DataMulta > 0)
        encargo("multa", t.PercentualMulta, t.DataMulta,
                t.CodigoMulta == 0 ? 1 : t.CodigoMulta == 1 ? 2 : t.CodigoMulta == 2 ? 3 : 0);
    if (t.ValorMoraJuros > 0 && t.DataMoraJuros > 0) {
        const uint8_t c = t.CodigoMoraJuros;
        encargo("juros", t.ValorMoraJuros, t.DataMoraJuros, c == 0 || c == 3 ? 1 : c == 1 || c == 4 ? 2 : c == 2 ? 3 : 0);
    }
    const std::string tipoDesconto = std::to_string(t.TipoDesconto == 0 ? 3 : t.TipoDesconto == 1 ? 2 : 1);
    const struct {
        const char* grupo;
        rtl::Currency valor;
        rtl::TDateTime data;
    } descontos[] = {{"desconto1", t.ValorDesconto, t.DataDesconto},
                     {"desconto2", t.ValorDesconto2, t.DataDesconto2},
                     {"desconto3", t.ValorDesconto3, t.DataDesconto3}};
    for (const auto& d : descontos) {
        if (d.valor <= rtl::Currency()) continue;
        g.StartElement(d.grupo);
        campo("valor", DecimalFixoWS(d.valor, 2));
        campo("data", dataCredisis(d.data));
        campo("tipo", tipoDesconto);
        g.EndElement();
    }
    g.EndElement();
    g.EndElement();
}

void TBoletoW_Credisis::DefinirEnvelopeSoap() {
    std::string dados = DadosEnvio;
    if (rtl::StartsStr("<?xml", dados)) dados = dados.substr(dados.find("?>") + 2);
    const TREZoCedente& c = REZoBoleto->Cedente;
    // The key and the agreement are escaped: no text of the settings changes the envelope.
    Envelope = "<" + PrefixoEnvelope + ":Envelope " + NamespaceEnvelope + ">" + "  <" + PrefixoEnvelope + ":Header>" +
               "    <urn:Chave>" + "      <token>" + escaparXml(c.CedenteWS.ClientSecret) + "</token>" +
               "      <convenio>" + escaparXml(c.Convenio) + "</convenio>" + "    </urn:Chave>" +
               "  </soapenv:Header>" + "<" + PrefixoEnvelope + ":Body>" + "  <urn1:gerarBoletos>" +
               "     <layout>default</layout>" + dados + "  </urn1:gerarBoletos>" + "</" + PrefixoEnvelope + ":Body>" +
               "</" + PrefixoEnvelope + ":Envelope>";
    MimeType.clear();
}

bool TRetornoEnvio_Credisis::RetornoEnvio(int indice) {
    // The answer whole: its Body is found by the reader.
    return TRetornoEnvioSOAP::RetornoEnvio(indice);
}

bool TRetornoEnvio_Credisis::LerRetorno(TREZoBoletoRetornoWS& r) {
    try {
        IniciarRetorno(r);
        RecusarFalhaSOAP(r);
        TLeituraSOAP l(Leitor);
        const xml::TXmlNode corpo = l.Corpo();
        auto texto = [&](const xml::TXmlNode& g, const char* nome, ws::TPresenca p = ws::Opcional) {
            return l.Texto(g, nome, p);
        };
        const xml::TXmlNode g = l.Grupo(corpo, "gerarBoletosResponse");
        const xml::TXmlNode b = g ? xml::TXmlNode() : l.Grupo(corpo, "buscarBoletosResponse");
        // An answer of success to a registration is its "gerarBoletosResponse".
        if (!b) l.Grupo(corpo, "gerarBoletosResponse", ExigeValores() ? ws::Obrigatorio : ws::Opcional);
        if (g) {
            r.CodRetorno = texto(g, "code", ExigeValores() ? ws::Obrigatorio : ws::Opcional);
            // Code 0 is the boleto made: its nosso número, line and bar
            // code; any other is the bank's refusal, a rejection with its
            // code and message.
            const ws::TPresenca boleto =
                ExigeValores() && CodigoDeSucessoWS(r.CodRetorno) ? ws::Obrigatorio : ws::Opcional;
            r.DadosRet.ControleNegocial.OrigemRetorno = texto(g, "idWeb");
            r.DadosRet.ControleNegocial.NSU = texto(g, "numeroSequencial");
            r.DadosRet.IDBoleto.NossoNum = texto(g, "nossonumero", boleto);
            r.DadosRet.IDBoleto.LinhaDig = texto(g, "linhaDigitavel", boleto);
            r.DadosRet.IDBoleto.CodBarras = texto(g, "codigoBarras", boleto);
            r.DadosRet.TituloRet.DataLimitePagto = l.Data(g, "dataLimitePagamento");
            r.DadosRet.Excecao = r.MsgRetorno = texto(g, "message");
            if (!CodigoDeSucessoWS(r.CodRetorno)) RejeicaoDoBancoWS(r, r.CodRetorno, r.MsgRetorno);
        } else if (b) {
            if (xml::TXmlNode i = l.Grupo(b, "item")) {
                r.DadosRet.ControleNegocial.OrigemRetorno = texto(i, "idWeb");
                r.DadosRet.TituloRet.Sacado.CNPJCPF = texto(i, "cpfCnpj");
                r.DadosRet.IDBoleto.NossoNum = texto(i, "nossonumero");
                r.DadosRet.TituloRet.NumeroDocumento = texto(i, "documento");
                r.DadosRet.TituloRet.Parcela = static_cast<int>(l.Inteiro(i, "parcela"));
            }
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

void RegistrarCredisis() {
    RegistrarClientesWS(cobCrediSIS, [](TBoletoWS& front, int) {
        return CriarClientesWS<TBoletoW_Credisis, TRetornoEnvio_Credisis>(front);
    });
}

}  // namespace quarv::boleto
