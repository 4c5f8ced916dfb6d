#include "payments/boleto/webservices/REZoBoletoWBancoBrasilSOAP.h"

#include "platform/rtl/DocumentosBR.h"
#include "platform/net/Soap.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

namespace {

// "dd.mm.yyyy"; a date not set goes out as the zero date.
std::string dataBBWS(rtl::TDateTime d) { return rtl::FormatDateTime("dd\".\"mm\".\"yyyy", d > 0 ? d : 0); }

std::string preenchidoBB(const std::string& s, size_t n) {
    return s.size() >= n ? s.substr(0, n) : std::string(n - s.size(), '0') + s;
}

std::string especieBBWS(const std::string& especie) {
    static const char* t[] = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR",
                              "NP", "NPR", "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC"};
    for (size_t i = 0; i < std::size(t); ++i)
        if (especie == t[i]) return std::to_string(i + 1);
    return std::to_string(rtl::StrToIntDef(especie, 0));
}

bool producaoBB(const TREZoBoleto& b) { return b.Configuracoes.WebService.Ambiente == tawsProducao; }

}  // namespace

std::string NamespaceBBWS(const TREZoBoleto& b) {
    return EnderecoWS(b, kBBWSNamespace, "http://www.tibco.com") + "/schemas/bws_registro_cbr/Recursos/XSD/Schema.xsd";
}

TBoletoW_BancoBrasil::TBoletoW_BancoBrasil(TBoletoWS* front) : TBoletoWSSOAP(front) {
    Iniciar();
    if (OAuth)
        OAuth->SetURL((OAuth->Ambiente == tawsProducao
                           ? EnderecoWS(*REZoBoleto, kBBWSTokenProducao, "https://oauth.bb.com.br")
                           : EnderecoWS(*REZoBoleto, kBBWSTokenHomologacao, "https://oauth.hm.bb.com.br")) +
                      "/oauth/token");
}

std::string TBoletoW_BancoBrasil::DefinirNamespace() {
    return "xmlns:soapenv=\"" + std::string(net::NamespaceSoap(net::TVersaoSoap::Soap11)) + "\" xmlns:sch=\"" +
           NamespaceBBWS(*REZoBoleto) + "\"";
}

void TBoletoW_BancoBrasil::DefinirURL() {
    URL.clear();
    DefinirServicoEAction();
    DefinirAuthorization();
}

void TBoletoW_BancoBrasil::DefinirServicoEAction() {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    if (op != tpInclui) operacaoNaoImplementada(op);
    URL = (producaoBB(*REZoBoleto) ? EnderecoWS(*REZoBoleto, kBBWSProducao, "https://cobranca.bb.com.br:7101")
                                   : EnderecoWS(*REZoBoleto, kBBWSHomologacao, "https://cobranca.homologa.bb.com.br:7101")) +
          "/registrarBoleto";
    SoapAction = "registrarBoleto";
}

void TBoletoW_BancoBrasil::DefinirAuthorization() {
    OAuth->SetGrantType("client_credentials");
    // The scope goes into the token address's query: a separator of its own would add a key.
    const std::string escopo = OAuth->GetScope();
    if (escopo.find_first_of("&#\r\n") != std::string::npos)
        throw EREZoBoletoWSException(NomeClasse() + " Scope com caractere não permitido (&, #, quebra de linha).");
    OAuth->Payload = "grant_type=" + OAuth->GetGrantType() + "&scope=" + escopo;
    OAuth->SetPayloadNoCorpo(false);
    if (!OAuth->GerarToken())
        throw EREZoBoletoWSException(NomeClasse() +
                                     rtl::Format("Erro ao gerar token de Autenticação: %s", {OAuth->ErroAutenticacao}));
    Authorization = "Authorization: Bearer " + OAuth->Token;
}

void TBoletoW_BancoBrasil::DefinirRootElement() {
    RootElement.clear();
    FechaRootElement.clear();
}

std::string TBoletoW_BancoBrasil::NumeroTituloCliente() const {
    return "000" + preenchidoBB(REZoBoleto->Cedente.Convenio, 7) +
           preenchidoBB(Titulo ? Titulo->GetNossoNumero() : std::string(), 10);
}

void TBoletoW_BancoBrasil::GerarDados() {
    if (!Titulo) return;
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    xml::TXmlWriter& g = Gerador;
    g.StartElement("sch:requisicao");
    if (op != tpInclui)
        throw EREZoBoletoWSException("TREZoTitulo" +
                                     rtl::Format("Operação %s nao Implementado para este Banco", {TipoOperacaoToStr(op)}));
    const TREZoTitulo& t = *Titulo;
    const TREZoCedente& c = REZoBoleto->Cedente;
    auto e = [&](const char* nome, const std::string& v) { g.Element(std::string("sch:") + nome, TextoLimpoWS(v)); };
    auto d = [&](const char* nome, rtl::Currency v, int casas) { g.Element(std::string("sch:") + nome, DecimalFixoWS(v, casas)); };
    e("numeroConvenio", c.Convenio);
    e("numeroCarteira", t.GetCarteira());
    e("numeroVariacaoCarteira", c.Modalidade);
    e("codigoModalidadeTitulo", c.CaracTitulo == tcVinculada ? "4" : "1");
    e("dataEmissaoTitulo", dataBBWS(t.DataDocumento));
    e("dataVencimentoTitulo", dataBBWS(t.GetVencimento()));
    d("valorOriginalTitulo", t.GetValorDocumento(), 2);
    if (t.ValorDesconto > rtl::Currency()) {
        const bool valor = t.TipoDesconto == 3 || t.TipoDesconto == 4;
        e("codigoTipoDesconto", valor ? "3" : "2");
        e("dataDescontoTitulo", dataBBWS(t.DataDesconto));
        if (valor) d("valorDescontoTitulo", t.ValorDesconto, 2);
        else d("percentualDescontoTitulo", t.ValorDesconto, 4);
    } else {
        e("codigoTipoDesconto", "0");
    }
    d("valorAbatimentoTitulo", t.ValorAbatimento, 2);
    if (t.GetDiasDeProtesto() > 0) e("quantidadeDiaProtesto", std::to_string(t.GetDiasDeProtesto()));
    static const int juros[] = {1, 2, 3, 0, 0};
    const int codigoJuros = t.CodigoMoraJuros < 5 ? juros[t.CodigoMoraJuros] : 0;
    e("codigoTipoJuroMora", std::to_string(codigoJuros));
    d(codigoJuros == 2 ? "percentualJuroMoraTitulo" : "valorJuroMoraTitulo", t.ValorMoraJuros, 2);
    if (t.PercentualMulta > 0 && t.DataMulta > 0) {
        e("codigoTipoMulta", t.MultaValorFixo ? "1" : "2");
        e("dataMultaTitulo", dataBBWS(t.DataMulta));
        d(t.MultaValorFixo ? "valorMultaTitulo" : "percentualMultaTitulo", t.PercentualMulta, 2);
    } else {
        e("codigoTipoMulta", "0");
    }
    e("codigoAceiteTitulo", t.Aceite == 0 ? "A" : "N");
    e("codigoTipoTitulo", especieBBWS(t.EspecieDoc));
    e("textoDescricaoTipoTitulo", t.EspecieDoc);
    e("indicadorPermissaoRecebimentoParcial", t.TipoPagamento == 2 ? "N" : "S");
    e("textoNumeroTituloBeneficiario", t.SeuNumero);
    e("textoCampoUtilizacaoBeneficiario", c.CodigoCedente);
    e("codigoTipoContaCaucao", "0");
    e("textoNumeroTituloCliente", NumeroTituloCliente());
    if (t.Mensagem().Count() > 0) {
        std::string m;
        for (int i = 0; i < t.Mensagem().Count(); ++i) m += t.Mensagem()[i];
        e("textoMensagemBloquetoOcorrencia", m);
    }
    const TREZoSacado& s = t.Sacado();
    e("codigoTipoInscricaoPagador", s.Pessoa != pFisica ? "2" : "1");
    e("numeroInscricaoPagador", rtl::DigitosCPFCNPJ(s.CNPJCPF, "pagador", "numeroInscricaoPagador"));
    e("nomePagador", s.NomeSacado);
    e("textoEnderecoPagador", s.Logradouro);
    e("numeroCepPagador", s.CEP);
    e("nomeMunicipioPagador", s.Cidade);
    e("nomeBairroPagador", s.Bairro);
    e("siglaUfPagador", s.UF);
    if (!rtl::Trim(s.Fone).empty()) e("textoNumeroTelefonePagador", s.Fone);
    const TREZoSacadoAvalista& a = s.SacadoAvalista();
    if (!rtl::Trim(a.CNPJCPF).empty()) {
        e("codigoTipoInscricaoAvalista", a.Pessoa != pFisica ? "2" : "1");
        e("numeroInscricaoAvalista", rtl::DigitosCPFCNPJ(a.CNPJCPF, "sacador avalista", "numeroInscricaoAvalista"));
        e("nomeAvalistaTitulo", a.NomeAvalista);
    }
    e("codigoChaveUsuario", c.CedenteWS.KeyUser.empty() ? EnderecoWS(*REZoBoleto, kBBWSChaveUsuario, "J5080913")
                                                         : c.CedenteWS.KeyUser);
    e("codigoTipoCanalSolicitacao", "5");
    g.EndElement();
}

void TBoletoW_BancoBrasil::DefinirEnvelopeSoap() {
    std::string dados = DadosEnvio;
    if (rtl::StartsStr("<?xml", dados)) dados = dados.substr(dados.find("?>") + 2);
    Envelope = "<" + PrefixoEnvelope + ":Envelope " + NamespaceEnvelope + "><" + PrefixoEnvelope + ":Header/><" +
               PrefixoEnvelope + ":Body>" + dados + "</" + PrefixoEnvelope + ":Body></" + PrefixoEnvelope + ":Envelope>";
}

bool TRetornoEnvio_BancoBrasil::RetornoEnvio(int indice) {
    RetWS = rtl::StringReplace(RetWS, " xmlns:ns0=\"" + NamespaceBBWS(*REZoBoleto) + "\"", "", rtl::rfReplaceAll);
    RetWS = rtl::StringReplace(RetWS, "ns0:", "", rtl::rfReplaceAll);
    return TRetornoEnvioSOAP::RetornoEnvio(indice);
}

bool TRetornoEnvio_BancoBrasil::LerRetorno(TREZoBoletoRetornoWS& r) {
    try {
        RecusarFalhaSOAP(r);
        TLeituraSOAP l(Leitor);
        // An answer of success is the bank's "resposta"; any other status
        // without one leaves the result as it was (a fault's text stays in
        // the front's answer and log).
        const xml::TXmlNode resposta = l.Grupo(l.Corpo(), "resposta", ExigeValores() ? ws::Obrigatorio : ws::Opcional);
        if (!resposta) return true;
        IniciarRetorno(r);
        auto texto = [&](const char* nome, ws::TPresenca p = ws::Opcional) { return l.Texto(resposta, nome, p); };
        r.CodRetorno = texto("codigoRetornoPrograma", ExigeValores() ? ws::Obrigatorio : ws::Opcional);
        // The bank's code 0 is the title registered: its number, line and
        // bar code; any other is its refusal, a rejection with its code and text.
        const ws::TPresenca boleto = ExigeValores() && CodigoDeSucessoWS(r.CodRetorno) ? ws::Obrigatorio : ws::Opcional;
        r.DescRetorno = texto("nomeProgramaErro");
        r.MsgRetorno = texto("textoMensagemErro");
        r.DadosRet.Excecao = texto("numeroPosicaoErroPrograma");
        r.DadosRet.ControleNegocial.OrigemRetorno = texto("codigoCliente");
        r.DadosRet.ControleNegocial.CodRetorno = texto("numeroContratoCobranca");
        r.DadosRet.ControleNegocial.NSU.clear();
        r.DadosRet.IDBoleto.CodBarras = texto("codigoBarraNumerico", boleto);
        r.DadosRet.IDBoleto.LinhaDig = texto("linhaDigitavel", boleto);
        r.DadosRet.IDBoleto.NossoNum = texto("textoNumeroTITULOCobrancaBb", boleto);
        if (!CodigoDeSucessoWS(r.CodRetorno)) RejeicaoDoBancoWS(r, r.CodRetorno, r.MsgRetorno);
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

void RegistrarBancoBrasilSOAP() {
    RegistrarClientesWS(cobBancoDoBrasilWS, [](TBoletoWS& front, int) {
        return CriarClientesWS<TBoletoW_BancoBrasil, TRetornoEnvio_BancoBrasil>(front);
    });
}

}  // namespace quarv::boleto
