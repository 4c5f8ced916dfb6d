/*
 * Runs the NFS-e operations of a city's provider through one fixed sequence: check the city table,
 * build the message, sign it, validate it, send it and read the answer. Executar holds that
 * sequence, and the executor of an operation hands it a TPassosExecucao with the calls to make.
 * Configuracao has to run first, as it resets the shared configuration objects and then reads the
 * city's addresses into them. Errors gather in the response object, and one found before sending
 * ends the operation there. Notes in an answer are held to what the carried schemas require before
 * they are loaded into the component's list.
 */
#include "fiscal/nfse/REZoNFSeXProvider.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <regex>
#include <set>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Segredos.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

// ---------------------------------------------------------------------------
// Text helpers

std::string NomeArquivoSeguro(std::string_view texto) {
    // Characters outside ASCII letters, digits, "_" and "-" are dropped, not replaced: "12/34.5"
    // gives "12345". Two different texts may therefore give the same name, and a text with none of
    // these characters gives an empty one, to which the callers still add their suffix
    // ("-nfse.xml").
    std::string r;
    for (char c : texto)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-') r += c;
    return r;
}

// Cuts the first "<?...?>" wherever it stands and keeps the text on both sides of it. A text with
// no such mark, or with one that is not closed, comes back unchanged, so the call can be repeated
// without harm on a text already stripped.
std::string RemoverDeclaracaoXml(std::string_view texto) {
    const size_t ini = texto.find("<?");
    if (ini == std::string_view::npos) return std::string(texto);
    const size_t fim = texto.find("?>", ini);
    if (fim == std::string_view::npos) return std::string(texto);
    return std::string(texto.substr(0, ini)) + std::string(texto.substr(fim + 2));
}

// The search stays between "<?xml" and its "?>", so an encoding mentioned in the body does not
// count. The lower-case copy makes encoding="UTF-8" match too. A declaration without an encoding
// gives false, and GarantirDeclaracaoUTF8 then replaces it.
bool DeclaraUTF8(std::string_view texto) {
    const size_t ini = texto.find("<?xml");
    if (ini == std::string_view::npos) return false;
    const size_t fim = texto.find("?>", ini);
    if (fim == std::string_view::npos) return false;
    const std::string d = rtl::LowerCase(texto.substr(ini, fim - ini));
    return d.find("encoding=\"utf-8\"") != std::string::npos || d.find("encoding='utf-8'") != std::string::npos;
}

// Changes the declaration and not the bytes: a text declared in another encoding loses that
// declaration and gets the UTF-8 one in front. The content must therefore be UTF-8 already when it
// arrives here.
std::string GarantirDeclaracaoUTF8(std::string_view texto) {
    if (DeclaraUTF8(texto)) return std::string(texto);
    return std::string(DeclaracaoUTF8) + RemoverDeclaracaoXml(texto);
}

// Takes the codes of the FormatoArq... fields: 1 gives ".json", 2 gives ".txt", and 0 as well as
// an unknown code falls to ".xml".
std::string ExtensaoFormato(uint8_t formato) { return formato == 1 ? ".json" : formato == 2 ? ".txt" : ".xml"; }

// Line breaks are removed without a blank in their place, so "a\r\nb" becomes "ab". Words
// separated by nothing but a line break run together.
std::string RemoverQuebrasLinha(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    for (char c : texto)
        if (c != '\r' && c != '\n') r += c;
    return r;
}

// ---------------------------------------------------------------------------
// Construction, parameters and addresses

TREZoNFSeXProvider::TREZoNFSeXProvider(TREZoNFSeX* componente) : FAOwner(componente) {
    // The methods below use FAOwner without testing it again, so a null component is refused here.
    // The component must outlive the provider.
    if (!componente) throw EREZoDFeException("Componente REZoNFSeX não informado");
}

TREZoNFSeXProvider::~TREZoNFSeXProvider() = default;

// Puts the settings back to the base values and then reads the city's, so that what an earlier
// city left in these fields does not reach the next one. Fields not assigned here, such as Layout,
// ConsultaPorFaixa and ExigeCodigoTributacaoMunicipio, keep the value they hold.
// LerConfiguracaoCidade comes last and fills the addresses, namespaces and Params from the table.
void TREZoNFSeXProvider::Configuracao() {
    TConfiguracoesNFSe& c = FAOwner->Configuracoes();
    TConfigGeral& g = FConfigGeral;
    g.UseCertificateHTTP = true;
    g.EnviarHeaderAuthorization = false;
    g.MaxRpsGerarNFSe = 1;
    g.MaxRpsLote = 50;
    g.MinRps = 1;
    g.ModoEnvio = mdAutomatico;
    g.TabServicosExt = false;
    g.Identificador = "Id";
    g.ConsultaSituacaoAposEnvio = false;
    g.ConsultaLoteRpsAposEnvio = true;
    g.ConsultaNFSeAposCancelar = true;
    g.SeparadorLinhas = ";";
    g.CancelamentoExigeMotivo = g.CancelamentoExigeSerie = g.CancelamentoExigeCodVerificacao = false;
    g.ItensNaDiscriminacao = false;
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = 0;
    g.FormatoArqRps = g.FormatoArqNFSe = g.FormatoArqEvento = 0;
    g.DetalharServico = true;
    g.Autenticacao = TREZoNFSeXAutenticacao{};
    g.ServicosDisponibilizados = TServicosDispobilizados{};
    g.Particularidades = TREZoNFSeXParticularidades{};
    g.Provedor = c.Geral().Provedor;
    g.Versao = c.Geral().Versao;
    g.xMunicipio = c.Geral().xMunicipio();
    // The web service settings call production 1, while this field calls it 0 and homologation 1.
    // Code 1 becomes 0 and every other code becomes 1; ProduzirXml and InterpretarXml convert in
    // the same way.
    g.Ambiente = c.WebServices().AmbienteCodigo() == 1 ? 0 : 1;
    g.CodIBGE = std::to_string(c.Geral().CodigoMunicipio());
    g.IniTabServicos = c.Arquivos().GetIniTabServicos();

    FConfigMsgDados.Prefixo.clear();
    FConfigMsgDados.PrefixoTS.clear();
    FConfigMsgDados.UsarNumLoteConsLote = false;

    // Assigning a fresh object turns the signing flags off and IdAtrib on. It also resets
    // Assinaturas to taConfigProvedor, which is why the user's choice is copied after it and not
    // before.
    FConfigAssinar = TConfigAssinar{};
    FConfigAssinar.Assinaturas = c.Geral().Assinaturas;

    // One schema name serves the operations until a member names others. The call also switches
    // Validar back on, so a member that wants no validation has to clear the flag after this
    // point.
    SetSchemas("nfse.xsd");
    FConfigWebServices.AtribVersao.clear();

    LerConfiguracaoCidade();
}

// Reads the city's own section first and then the provider's section for what is still missing.
// The two environments are judged apart: a row that gives production addresses alone keeps them
// and takes the homologation ones from the provider. The order matters, because the second round
// tests what the first one left empty.
void TREZoNFSeXProvider::LerConfiguracaoCidade() {
    TConfiguracoesNFSe& c = FAOwner->Configuracoes();
    // The table the city was just selected from, read once by the selection.
    const TIniCidades& ini = c.Geral().PIniParams();
    const std::string cidade = std::to_string(c.Geral().CodigoMunicipio());
    const std::string provedor = c.Geral().xProvedor();
    TConfigWebServices& w = FConfigWebServices;

    w.LerUrlProducao(ini, cidade);
    w.LerUrlHomologacao(ini, cidade);
    w.LerLinkURLProducao(ini, cidade);
    w.LerLinkURLHomologacao(ini, cidade);
    w.LerXMLNameSpaceProducao(ini, cidade);
    w.LerXMLNameSpaceHomologacao(ini, cidade);
    w.LerNameSpaceProducao(ini, cidade);
    w.LerNameSpaceHomologacao(ini, cidade);
    w.LerSoapActionProducao(ini, cidade);
    w.LerSoapActionHomologacao(ini, cidade);
    FConfigGeral.LerParams(ini, cidade);

    // For the national standard the addresses and LinkURL are read from the provider's section
    // even when the city's row gave some, so the second reading has the last word. Namespaces,
    // SOAP actions and Params still prefer the city's.
    const bool nacional = c.Geral().Provedor == proPadraoNacional;
    // Recepcionar alone decides for the whole group of addresses, since the others default to it
    // when they are read. A row that gives other addresses but no Recepcionar has the group read
    // again from the provider's section.
    if (w.Producao.Recepcionar.empty() || nacional) w.LerUrlProducao(ini, provedor);
    if (w.Homologacao.Recepcionar.empty() || nacional) w.LerUrlHomologacao(ini, provedor);
    if (w.Producao.LinkURL.empty() || nacional) w.LerLinkURLProducao(ini, provedor);
    if (w.Homologacao.LinkURL.empty() || nacional) w.LerLinkURLHomologacao(ini, provedor);
    if (w.Producao.XMLNameSpace.empty()) w.LerXMLNameSpaceProducao(ini, provedor);
    if (w.Homologacao.XMLNameSpace.empty()) w.LerXMLNameSpaceHomologacao(ini, provedor);
    if (w.Producao.NameSpace.empty()) w.LerNameSpaceProducao(ini, provedor);
    if (w.Homologacao.NameSpace.empty()) w.LerNameSpaceHomologacao(ini, provedor);
    if (w.Producao.SoapAction.empty()) w.LerSoapActionProducao(ini, provedor);
    if (w.Homologacao.SoapAction.empty()) w.LerSoapActionHomologacao(ini, provedor);
    // Params are taken whole from one section and not merged: a city with a single parameter of
    // its own gets none of the provider's.
    if (FConfigGeral.Params.AsString().empty()) FConfigGeral.LerParams(ini, provedor);
}

// Builds the Id attribute of the signature with its leading blank, ready to go into a start tag:
// with IdSignature "Ass_" and an element whose attribute holds "Lote_5" it gives Id="Ass_Lote_5".
// An empty IdSignature means no attribute at all. When the element is not found under its bare
// name, IdSignature stands alone as the value.
std::string TREZoNFSeXProvider::MontarIdAssinatura(std::string_view xml, std::string_view elemento,
                                                   std::string_view atributo) {
    if (FConfigAssinar.IdSignature.empty()) return {};
    std::string valor;
    if (xml.find("<" + std::string(elemento)) != std::string_view::npos) valor = ExtrairURI(xml, elemento, atributo);
    return " Id=\"" + xml::EscapeAttribute(FConfigAssinar.IdSignature + valor) + "\"";
}

// The address for the configured environment: code 2 picks homologation and every other code
// production. An empty result means that the table gives no address, which ConferirTabela turns
// into an error before a message is built.
std::string TREZoNFSeXProvider::GetURLServico(TServicoNFSe s) {
    const TWebserviceInfo& w = FAOwner->Configuracoes().WebServices().AmbienteCodigo() == 2
                                   ? FConfigWebServices.Homologacao
                                   : FConfigWebServices.Producao;
    switch (s) {
        case svRecepcionar: return w.Recepcionar;
        case svConsultarSituacao: return w.ConsultarSituacao;
        case svConsultarLote: return w.ConsultarLote;
        case svConsultarNFSeRps: return w.ConsultarNFSeRps;
        case svConsultarNFSe: return w.ConsultarNFSe;
        case svConsultarNFSePorFaixa: return w.ConsultarNFSePorFaixa;
        case svConsultarNFSeServicoPrestado: return w.ConsultarNFSeServicoPrestado;
        case svConsultarNFSeServicoTomado: return w.ConsultarNFSeServicoTomado;
        case svCancelarNFSe: return w.CancelarNFSe;
        case svGerarNFSe: return w.GerarNFSe;
        case svRecepcionarSincrono: return w.RecepcionarSincrono;
        case svSubstituirNFSe: return w.SubstituirNFSe;
        case svAbrirSessao: return w.AbrirSessao;
        case svFecharSessao: return w.FecharSessao;
        case svTesteEnvio: return w.TesteEnvio;
        case svGerarToken: return w.GerarToken;
        case svEnviarEvento: return w.EnviarEvento;
        case svConsultarEvento: return w.ConsultarEvento;
        case svConsultarDFe: return w.ConsultarDFe;
        case svConsultarParam: return w.ConsultarParam;
        case svConsultarSeqRps: return w.ConsultarSeqRps;
        case svConsultarLinkNFSe: return w.ConsultarLinkNFSe;
        case svConsultarNFSePorChave: return w.ConsultarNFSePorChave;
        // These two name no single call to the city and have no address. The switch has no
        // default, so a service added to the enumeration without a case here falls to the empty
        // return below and is refused as not configured.
        case svGerarLote:
        case svTodos: return {};
    }
    return {};
}

std::string TREZoNFSeXProvider::MensagemSemURL() const {
    // The environment of the call (as GetURLServico takes it).
    return FAOwner->Configuracoes().WebServices().AmbienteCodigo() == 2
               ? "Não informado a URL de Homologação, favor entrar em contato com a Prefeitura ou Provedor."
               : "Não informado a URL de Produção, favor entrar em contato com a Prefeitura ou Provedor.";
}

namespace {

// The operation as the user reads it in a message.
std::string_view NomeOperacao(TServicoNFSe s) {
    // Each text is written to follow "O endereço de " in ConferirTabela's message, hence lower
    // case and no article. The services without a text of their own read as "envio".
    switch (s) {
        case svRecepcionar: return "envio de lote";
        case svRecepcionarSincrono: return "envio de lote síncrono";
        case svGerarNFSe: return "emissão";
        case svTesteEnvio: return "teste de envio";
        case svConsultarSituacao: return "consulta da situação do lote";
        case svConsultarLote: return "consulta do lote";
        case svConsultarNFSeRps: return "consulta por RPS";
        case svConsultarNFSe: return "consulta de NFS-e";
        case svConsultarNFSePorFaixa: return "consulta por faixa";
        case svConsultarNFSeServicoPrestado: return "consulta de serviços prestados";
        case svConsultarNFSeServicoTomado: return "consulta de serviços tomados";
        case svCancelarNFSe: return "cancelamento";
        case svSubstituirNFSe: return "substituição";
        case svAbrirSessao: return "abertura de sessão";
        case svFecharSessao: return "fechamento de sessão";
        case svGerarToken: return "geração de token";
        case svEnviarEvento: return "envio de evento";
        case svConsultarEvento: return "consulta de evento";
        case svConsultarDFe: return "consulta de documentos";
        case svConsultarParam: return "consulta de parâmetros";
        case svConsultarSeqRps: return "consulta da sequência de RPS";
        case svConsultarLinkNFSe: return "consulta do link da NFS-e";
        case svConsultarNFSePorChave: return "consulta por chave";
        case svGerarLote:
        case svTodos: break;
    }
    return "envio";
}

}  // namespace

// Adds X010 when the operation has no address and returns at once; otherwise gathers the missing
// keys of the table into a single X011, so the user sees them together. MontarLote passes
// comEndereco as false because it sends nothing. Returns true when it added no error of its own,
// whatever the response already held.
bool TREZoNFSeXProvider::ConferirTabela(TNFSeWebserviceResponse& r, TServicoNFSe servico, bool comEndereco) {
    const TGeralConfNFSe& g = FAOwner->Configuracoes().Geral();
    const std::string cidade = g.xMunicipio() + "/" + g.xUF();
    const bool homologacao = FAOwner->Configuracoes().WebServices().AmbienteCodigo() == 2;
    if (comEndereco && rtl::Trim(GetURLServico(servico)).empty()) {
        r.Erros.Adicionar("X010", "O endereço de " + std::string(NomeOperacao(servico)) + " do provedor " +
                                      g.xProvedor() + " para " + cidade + " não está configurado: informe o " +
                                      CampoDaJanela(homologacao ? "Endereço de homologação" : "Endereço de produção") +
                                      " em " + std::string(OndeSeInforma) + ".");
        return false;
    }
    const TConfigWebServices& w = FConfigWebServices;
    std::string faltam;
    // (in homologation the production value stands in where the test one is
    // not given, as the members read it; a value without its scheme and host
    // is as good as none)
    // (named as the parameters' dialog labels the field that gives the key)
    auto exigir = [&](bool exige, const std::string& pro, const std::string& hom, const std::string& rotulo,
                      const char* chave) {
        // One value is judged, not both: in homologation a test value that is filled in but is no
        // absolute address fails even if the production one is good. In production the
        // homologation value is not looked at.
        if (!exige || EnderecoAbsoluto(homologacao && !rtl::Trim(hom).empty() ? hom : pro)) return;
        faltam += (faltam.empty() ? "" : ", ") + CampoDaJanela(rotulo, chave);
    };
    exigir(w.ExigeNameSpace, w.Producao.NameSpace, w.Homologacao.NameSpace, w.RotuloNameSpace, "NameSpace");
    exigir(w.ExigeXMLNameSpace, w.Producao.XMLNameSpace, w.Homologacao.XMLNameSpace, w.RotuloXMLNameSpace,
           "XMLNameSpace");
    exigir(w.ExigeSoapAction, w.Producao.SoapAction, w.Homologacao.SoapAction, w.RotuloSoapAction, "SoapAction");
    for (const TChavePropria& k : w.ChavesProprias) {
        const std::string v = rtl::Trim(homologacao && !rtl::Trim(k.ValorHom).empty() ? k.ValorHom : k.ValorPro);
        const bool ok = k.Texto ? !v.empty() : EnderecoAbsoluto(k.SemEsquema && !v.empty() ? "http://" + v : v);
        // A key that is not Exigida may fail the test without stopping anything. The label is
        // asked for with the key name of the environment in use.
        if (k.Exigida && !ok)
            faltam += (faltam.empty() ? "" : ", ") + CampoDaJanela(k.Rotulo, homologacao ? k.Hom : k.Pro);
    }
    if (faltam.empty()) return true;
    r.Erros.Adicionar("X011", "A tabela de municípios não informa, para " + cidade + " (provedor " + g.xProvedor() +
                                  "), " + faltam + ": informe-o em " + std::string(OndeSeInforma) + ".");
    return false;
}

// Returns the credentials as bits of one mask. A login asks for two, user and password; the
// authorization key is asked for either by its own flag or because it goes in the header. For
// example, RequerLogin with EnviarHeaderAuthorization gives crUsuario, crSenha and
// crChaveAutorizacao. The service is not looked at: the demand is the same for each operation.
unsigned TREZoNFSeXProvider::CredenciaisDoPedido(TServicoNFSe /*servico*/) const {
    const TREZoNFSeXAutenticacao& a = FConfigGeral.Autenticacao;
    // (the key in the header of every request, where the member sends it)
    return (a.RequerLogin ? crUsuario | crSenha : 0u) | (a.RequerChaveAcesso ? crChaveDigital : 0u) |
           (a.RequerChaveAutorizacao || FConfigGeral.EnviarHeaderAuthorization ? crChaveAutorizacao : 0u) |
           (a.RequerFraseSecreta ? crFraseSecreta : 0u);
}

// Adds one error for each demanded credential that is blank, so a missing user and a missing
// password are both reported. The table pairs each bit with the address of the configured text and
// of its message. The result reflects the whole error list, so it is also false when an error was
// there before; Executar calls this with an empty list.
bool TREZoNFSeXProvider::ConferirCredenciais(TNFSeWebserviceResponse& r, TServicoNFSe servico) {
    if (!ConferenciaDeCredenciais) return true;
    const unsigned exigidas = CredenciaisDoPedido(servico);
    const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
    const std::pair<TCredencial, std::pair<const std::string*, const TMensagemErro*>> credenciais[] = {
        {crUsuario, {&e.WSUser, &erros::Usuario}},
        {crSenha, {&e.WSSenha, &erros::Senha}},
        {crChaveDigital, {&e.WSChaveAcesso, &erros::ChaveDigital}},
        {crChaveAutorizacao, {&e.WSChaveAutoriz, &erros::ChaveAutorizacao}},
        {crFraseSecreta, {&e.WSFraseSecr, &erros::FraseSecreta}},
    };
    for (const auto& [credencial, valor] : credenciais)
        if ((exigidas & credencial) && rtl::Trim(*valor.first).empty()) r.Erros.Adicionar(*valor.second);
    return r.Erros.Empty();
}

// ---------------------------------------------------------------------------
// Building blocks

std::string TREZoNFSeXProvider::AtributoIdLote(std::string_view numeroLote) {
    // Returns the attribute with its leading blank, to be put right after an element's name: batch
    // 15 with the identifier "Id" gives Id="Lote_15". An empty Identificador means that the layout
    // takes no id, and nothing is written.
    if (FConfigGeral.Identificador.empty()) return {};
    return " " + FConfigGeral.Identificador + "=\"" + xml::EscapeAttribute("Lote_" + std::string(numeroLote)) + "\"";
}

// Joins the three parts without separators after "Canc_": "12", "34" and "5" give "Canc_12345". An
// empty part adds nothing, so a caller with fewer values can pass empty ones.
std::string TREZoNFSeXProvider::AtributoIdCancelamento(std::string_view a, std::string_view b, std::string_view c) {
    if (FConfigGeral.Identificador.empty()) return {};
    return " " + FConfigGeral.Identificador + "=\"" +
           xml::EscapeAttribute("Canc_" + std::string(a) + std::string(b) + std::string(c)) + "\"";
}

// Fourteen digits make a Cnpj element and every other count a Cpf one; check digits are not
// verified. The value is first reduced to its digits, so the letters of an alphanumeric CNPJ do
// not survive here; ConferirDocumentosDasPartes and ConferirDocumentoDaEmpresa refuse those for a
// member whose CNPJComLetras is false. The prefix must bring its own colon.
std::string TREZoNFSeXProvider::GetCpfCnpj(std::string_view valor, std::string_view prefixo) {
    const std::string d = rtl::SomenteNumeros(valor);
    if (d.empty()) return {};
    const std::string p(prefixo);
    if (d.size() == 14) return "<" + p + "Cnpj>" + d + "</" + p + "Cnpj>";
    return "<" + p + "Cpf>" + d + "</" + p + "Cpf>";
}

// An empty registration leaves the element out. The test is for empty and not for blank: a text of
// blanks still produces the element, so callers trim first if they need to.
std::string TREZoNFSeXProvider::GetInscMunic(std::string_view valor, std::string_view prefixo) {
    if (valor.empty()) return {};
    const std::string p(prefixo);
    return "<" + p + "InscricaoMunicipal>" + xml::EscapeText(valor) + "</" + p + "InscricaoMunicipal>";
}

// Without a namespace from the caller the header takes that of the RPS, so XmlRps.xmlns must be
// set before this runs. VersaoAtrib goes into the attribute and VersaoDados into the element, and
// the two may differ.
std::string TREZoNFSeXProvider::GetCabecalho(std::string_view nameSpace) {
    const std::string ns = nameSpace.empty() ? FConfigMsgDados.XmlRps.xmlns : std::string(nameSpace);
    return "<cabecalho versao=\"" + xml::EscapeAttribute(FConfigWebServices.VersaoAtrib) + "\" xmlns=\"" +
           xml::EscapeAttribute(ns) + "\"><versaoDados>" + xml::EscapeText(FConfigWebServices.VersaoDados) +
           "</versaoDados></cabecalho>";
}

// Replaces everything up to the first ">" with a bare Rps start tag, dropping its attributes: an
// Rps with xmlns="a" goes into the batch as a plain Rps. The text must therefore begin with the
// Rps element, without an XML declaration, whose own ">" would be taken instead. The end tag is
// left as it stands and must already carry the PrefixoTS prefix.
std::string TREZoNFSeXProvider::PrepararRpsLote(std::string_view xml) {
    const size_t gt = xml.find('>');
    const std::string p = FConfigMsgDados.PrefixoTS.empty() ? std::string() : FConfigMsgDados.PrefixoTS + ":";
    if (gt == std::string_view::npos) return std::string(xml);
    return "<" + p + "Rps>" + std::string(xml.substr(gt + 1));
}

// Overwrites the namespace of the elements in the walk of Elementos and remembers it as the
// default for validation. A member that needs another namespace for one operation has to set it
// after this call.
void TREZoNFSeXProvider::SetXmlNameSpace(std::string_view ns) {
    for (int i = 0; i < TConfigMsgDados::QuantidadeElementos; ++i) FConfigMsgDados.Elementos(i)->xmlns = ns;
    FNameSpacePadrao = ns;
}

// The namespace is stored in the component's SSL object and stays there, so it is set anew for
// each validation. Services without an element of their own take the default that SetXmlNameSpace
// left.
void TREZoNFSeXProvider::DefinirNameSpaceValidacao(TServicoNFSe servico) {
    TDocElement* e = FConfigMsgDados.ElementoDe(servico);
    FAOwner->SSL().NameSpaceURI = e ? e->xmlns : FNameSpacePadrao;
}

// Chooses the folder in this order: the published schemas when the member names such a folder,
// then the folder of the class's version if it exists, then that of the row's version. The last is
// returned without a test that it exists; ValidarSchema deals with a missing file. The result ends
// in a path delimiter, so a file name can be appended directly.
std::string TREZoNFSeXProvider::ObterPastaSchemas() {
    auto d = [](std::string s) { return rtl::IncludeTrailingPathDelimiter(rtl::Trim(s)); };
    TConfiguracoesNFSe& c = FAOwner->Configuracoes();
    if (!FPastaSchemasPublicados.empty()) return d(d(c.Arquivos().PathSchemas()) + FPastaSchemasPublicados);
    const std::string provedor = d(c.Arquivos().PathSchemas() + c.Geral().xProvedor());
    // A class written for one version serves the rows of every other: the
    // messages it builds are of its version, checked against its version's
    // schemas where they are here (else the row's, which a row of another
    // version than those carried lacks: it is refused naming them).
    if (VersaoDaClasse >= 0) {
        const std::string daClasse = d(provedor + VersaoNFSeToStr(static_cast<TVersaoNFSe>(VersaoDaClasse)));
        if (rtl::DirectoryExists(daClasse)) return daClasse;
    }
    return d(provedor + VersaoNFSeToStr(FConfigGeral.Versao));
}

// Lists the version folders the provider has on disk, in the order of the enumeration, for a
// message such as "2.00, 2.04". The loop relies on the values from ve100 to ve204 being
// consecutive. An empty result tells ValidarSchema that there is no version to suggest.
std::string TREZoNFSeXProvider::VersoesComSchemas() {
    TConfiguracoesNFSe& c = FAOwner->Configuracoes();
    const std::string provedor =
        rtl::IncludeTrailingPathDelimiter(rtl::IncludeTrailingPathDelimiter(rtl::Trim(c.Arquivos().PathSchemas())) +
                                          c.Geral().xProvedor());
    std::string r;
    for (int v = ve100; v <= ve204; ++v) {
        const std::string nome = VersaoNFSeToStr(static_cast<TVersaoNFSe>(v));
        if (rtl::DirectoryExists(provedor + nome)) r += (r.empty() ? "" : ", ") + nome;
    }
    return r;
}

// Checks the built and signed ArquivoEnvio and reports through the response's errors, without
// throwing for a message that fails. Two schema names are special: "***" marks an operation the
// provider refuses, and an empty one a message without a schema, which passes unchecked. With
// Validar off it returns before either is looked at.
void TREZoNFSeXProvider::ValidarSchema(TNFSeWebserviceResponse& resposta, TServicoNFSe servico) {
    if (!FConfigSchemas.Validar) return;
    // Without the schema files the message itself cannot be checked, but an operation marked "***"
    // must still be refused, or it would be sent to a service that is not offered.
    if (!SchemasDisponiveis) {
        if (FConfigSchemas.SchemaDe(servico) == "***") resposta.Erros.Adicionar(erros::ServicoNaoImplementado);
        return;
    }
    DefinirNameSpaceValidacao(servico);
    const std::string& nome = FConfigSchemas.SchemaDe(servico);
    if (nome == "***") {
        resposta.Erros.Adicionar(erros::ServicoNaoImplementado);
        return;
    }
    // An operation whose message no published schema describes.
    if (nome.empty()) return;
    // With MontarPathSchema the file is looked for in the folder of the provider and version;
    // without it, directly in the configured schema path.
    TConfiguracoesNFSe& c = FAOwner->Configuracoes();
    const std::string arquivo =
        c.Geral().MontarPathSchema ? ObterPastaSchemas() + nome : c.Arquivos().PathSchemas() + nome;
    // A row of a version whose schemas the member does not carry: refused
    // naming its version and those the member takes.
    if (c.Geral().MontarPathSchema && FPastaSchemasPublicados.empty() && !rtl::FileExists(arquivo)) {
        // An empty list means that the provider has no version folder at all, so there is nothing
        // to suggest. The code then goes on to the validation, whose own error about the file
        // becomes the X800 message.
        const std::string versoes = VersoesComSchemas();
        if (!versoes.empty()) {
            resposta.Erros.Adicionar("X011", "A tabela de municípios dá a " + c.Geral().xMunicipio() + "/" +
                                                 c.Geral().xUF() + " a versão " +
                                                 VersaoNFSeToStr(FConfigGeral.Versao) + " do provedor " +
                                                 c.Geral().xProvedor() + ", que aceita " + versoes +
                                                 ": informe uma delas (Versao) na linha da cidade da tabela de "
                                                 "municípios.");
            return;
        }
    }
    std::string erro;
    try {
        erro = FAOwner->ValidarXml(resposta.ArquivoEnvio, arquivo);
    } catch (const std::exception& e) {
        // A missing or unreadable schema stops the operation here, as an
        // error of the response: nothing is sent.
        erro = e.what();
    }
    if (!erro.empty()) resposta.Erros.Adicionar("X800", "Erro de Validação: " + erro);
}

// Creates the writer for the note, hands it the issuer's data, the credentials and the format
// options, and runs it. The options have to be set before GerarXml. The result is the writer's own
// verdict, and alertas carries its warnings whether or not it succeeded.
bool TREZoNFSeXProvider::ProduzirXml(TNFSe& nfse, std::string& xml, std::string& alertas) {
    std::unique_ptr<TNFSeWClass> w = NovoEscritorXml(nfse);
    TConfiguracoesNFSe& c = FAOwner->Configuracoes();
    const TGeralConfNFSe& g = c.Geral();
    w->Ambiente = c.WebServices().AmbienteCodigo() == 1 ? 0 : 1;
    w->CodMunEmit = g.CodigoMunicipio();
    w->CNPJPrefeitura = g.CNPJPrefeitura;
    w->Usuario = g.Emitente.WSUser;
    w->Senha = g.Emitente.WSSenha;
    w->ChaveAcesso = g.Emitente.WSChaveAcesso;
    w->ChaveAutoriz = g.Emitente.WSChaveAutoriz;
    w->FraseSecreta = g.Emitente.WSFraseSecr;
    w->ProvedorConfigurado = g.Provedor;
    w->Versao = g.Versao;
    // The writer gets a pointer into the configuration's table and not a copy. The writer is
    // destroyed when this method returns, so the pointer does not outlast the table.
    w->IniParams = &g.PIniParams();
    w->FormatoDiscriminacao = g.FormatoDiscriminacao;
    TXmlWriterOptions& o = w->GetOpcoes();
    o.TimeZoneConf = c.WebServices().TimeZoneConf;
    o.FormatoAlerta = g.FormatoAlerta();
    o.RetirarAcentos = g.RetirarAcentos;
    o.RetirarEspacos = g.RetirarEspacos;
    o.IdentarXML = g.IdentarXML;
    o.QuebradeLinha = c.WebServices().QuebradeLinha;
    const bool r = w->GerarXml();
    // A layout that writes plain text leaves it here and it takes precedence; an empty text means
    // the writer produced XML. In both cases the caller finds the result in xml.
    xml = w->ObterConteudoTxt();
    if (xml.empty()) xml = w->ObterXml();
    alertas = w->Alertas();
    return r;
}

// Reads an NFS-e or RPS text into nfse. When the caller has already parsed the document, no points
// to its node and must stay valid until LerXml returns; otherwise it is null. xmlTratado receives
// the text as the reader left it, which may differ from the one given, and tipo tells which kind
// of document was read.
bool TREZoNFSeXProvider::InterpretarXml(const std::string& xml, TNFSe& nfse, std::string& xmlTratado, TtpXML& tipo,
                                        const xml::TXmlNode* no) {
    std::unique_ptr<TNFSeRClass> r = NovoLeitorXml(nfse);
    TConfiguracoesNFSe& c = FAOwner->Configuracoes();
    r->Arquivo = xml;
    r->Documento = no;
    r->Ambiente = c.WebServices().AmbienteCodigo() == 1 ? 0 : 1;
    r->ProvedorConfigurado = c.Geral().Provedor;
    r->IniParams = &c.Geral().PIniParams();
    // The clock is a named object so that it lives through LerXml. As an unnamed temporary it
    // would be gone before the reading began.
    const TRelogioDaLeitura relogio(c.WebServices().UF(), c.WebServices().TimeZoneConf);
    const bool resultado = r->LerXml();
    tipo = r->tpXML;
    xmlTratado = r->Arquivo;
    // A note may come without the name of the service taker. The fixed text keeps the field from
    // staying empty for whoever shows or stores the note.
    if (nfse.Tomador.RazaoSocial.empty()) nfse.Tomador.RazaoSocial = "Tomador Não Identificado";
    return resultado;
}

// ---------------------------------------------------------------------------
// Notes and files

namespace {

// The layouts whose NFS-e is held to its schema: the complex type of the
// note (or of its information) and its element, where the note's number is
// ("ChaveNFe/NumeroNFe": a child's child), whether every element the type
// requires is held, plain values as well as groups (ABRASF's "tc..." and
// the national standard's "TC...", whose required values are also held
// inside the groups present, and the layouts of their own), or only those
// of a group type, and the lists the element is an NFS-e in where the
// layout gives another element that name (none: wherever it stands).
struct TInfDaNfse {
    const char *Tipo, *Elemento, *Numero;
    bool TodosOsElementos;
    // Places not used are null. A null first place means that the layout has no such restriction,
    // which is how ConferirGruposDaNfse tests it, so a restricted layout must fill the first
    // place.
    const char* Listas[2];
};
// The order counts. GruposDaNfse stops at the first entry for which it finds required elements and
// keeps its index in FLeiauteDaNfse, and DeclaracaoDeTodoABRASF2 takes entry 0 as the ABRASF one.
// New layouts therefore belong at the end.
const TInfDaNfse InfsDasNfse[] = {
    {"tcInfNfse", "InfNfse", "Numero", true, {}},
    {"TCInfNFSe", "infNFSe", "nNFSe", true, {}},
    // Infisc 1.01: a global element of a type of its own
    {"infNFSe", "infNFSe", "Id/nNFS-e", false, {}},
    // São Paulo's own layout: the NFe of its answers
    {"tpNFe", "NFe", "ChaveNFe/NumeroNFe", true, {}},
    // DSF's: the Nota of the queries' answers (a cancellation's is a
    // record of the cancellation, another type)
    {"tpNFSe", "Nota", "NumeroNota", true, {"NotasConsultadas", "Notas"}},
};

// The value of an attribute of a start tag ("" when absent), however the
// schema spaces it (`minOccurs ="0"`) and quotes it.
std::string AtributoDaTag(const std::string& tag, const std::string& nome) {
    for (size_t a = tag.find(nome); a != std::string::npos; a = tag.find(nome, a + 1)) {
        // The name has to follow a blank, so that "type" is not found inside a longer name such as
        // "basetype". After a false hit the search goes on one character further.
        if (a == 0 || !std::isspace(static_cast<unsigned char>(tag[a - 1]))) continue;
        size_t i = tag.find_first_not_of(" \t\r\n", a + nome.size());
        if (i == std::string::npos || tag[i] != '=') continue;
        i = tag.find_first_not_of(" \t\r\n", i + 1);
        if (i == std::string::npos || (tag[i] != '"' && tag[i] != '\'')) continue;
        const size_t f = tag.find(tag[i], i + 1);
        if (f == std::string::npos) return {};
        return tag.substr(i + 1, f - i - 1);
    }
    return {};
}

// The elements the complex type `inf.Tipo` of a schema folder requires
// (minOccurs not 0, outside a choice, its own particles and not those of an
// element's inline type), in its order; empty when no schema of the folder
// declares it. A schema that declares the note's information as a global
// element of a type of its own (Infisc's `infNFSe`) names it by `inf.Tipo`
// too; its particles refer to global elements (`ref`), each a group when
// declared with a complex type. Besides, each group the type lets be left
// out that requires elements of its own (`Opcional`, with them); with
// `declarados`, every element it lets be left out as well.
std::vector<TGrupoDaNfse> GruposExigidosDoSchema(const std::string& pasta, const TInfDaNfse& inf,
                                                 bool declarados = false) {
    // The schemas are scanned as text, without an XML parser. The files of the folder are loaded
    // before the search begins, because a type may be declared in one file and the types it uses
    // in another.
    std::vector<std::string> textos;
    for (const std::string& arquivo : rtl::FindFiles(pasta, "*.xsd")) {
        std::string t = rtl::ReadFileBytes(rtl::IncludeTrailingPathDelimiter(pasta) + arquivo);
        // (a declaration commented out is none)
        for (size_t c = t.find("<!--"); c != std::string::npos; c = t.find("<!--", c)) {
            // After the erase, what followed the comment sits at position c, so the next search
            // starts there again. A comment that is not closed removes the rest of the text.
            const size_t f = t.find("-->", c);
            t.erase(c, f == std::string::npos ? std::string::npos : f + 3 - c);
        }
        textos.push_back(std::move(t));
    }
    const auto tipoComplexo = [&](const std::string& nome) {
        return std::any_of(textos.begin(), textos.end(), [&](const std::string& t) {
            return t.find("complexType name=\"" + nome + "\"") != std::string::npos;
        });
    };
    // (a global element declared with a complex type of its own)
    const auto grupoGlobal = [&](const std::string& nome) {
        // Looks for "complexType" between this element's declaration and the next one. Without
        // that limit the type of a later element would be taken for this one's: an element of a
        // simple type followed by one with an inline complex type would pass as a group.
        return std::any_of(textos.begin(), textos.end(), [&](const std::string& t) {
            const size_t e = t.find("element name=\"" + nome + "\"");
            if (e == std::string::npos) return false;
            const size_t proxima = t.find("element ", e + 1);
            return t.substr(e, proxima == std::string::npos ? std::string::npos : proxima - e).find("complexType") !=
                   std::string::npos;
        });
    };
    // (the elements a type requires; those of a group of a named complex
    // type below it, to the depth a note's values lie at)
    std::function<std::vector<TGrupoDaNfse>(const std::string&, bool, int)> exigidos =
        [&](const std::string& tipoProcurado, bool elementoGlobal, int profundidade) {
    // Walks the tags of the first file that declares the type and returns what it found there;
    // later files are not consulted. The function calls itself for the types of the elements it
    // meets, with profundidade as the level reached.
    std::vector<TGrupoDaNfse> r;
    for (const std::string& t : textos) {
        size_t i = t.find("complexType name=\"" + tipoProcurado + "\"");
        // The fallback is for a global element with an inline type. It looks for the name as the
        // last thing in the start tag, so an element that refers to a named type by an attribute
        // after its name is not taken here.
        if (i == std::string::npos && elementoGlobal) {
            // (the element's own type: its particles follow its start tag)
            i = t.find("element name=\"" + tipoProcurado + "\">");
            if (i != std::string::npos) i = t.find("complexType", i);
        }
        if (i == std::string::npos) continue;
        // Three depths steer the walk: open choices, complex types opened below the searched one,
        // and open elements. The scan starts after the "<" of the searched type's own start tag,
        // which is therefore not counted.
        int escolhas = 0, tipos = 0, elementos = 0;
        for (size_t p = t.find('<', i); p != std::string::npos; p = t.find('<', p + 1)) {
            const size_t f = t.find('>', p);
            if (f == std::string::npos) break;
            const std::string tag = t.substr(p, f - p + 1);
            // A start tag raises the depth by 1, an end tag lowers it by 1, and an empty-element
            // tag such as "<xs:element .../>" leaves it alone, since it has no end tag to balance
            // it.
            const bool fecho = tag[1] == '/', vazio = tag[tag.size() - 2] == '/';
            const size_t inicio = fecho ? 2 : 1, fimNome = tag.find_first_of(" />\t\r\n", inicio);
            std::string nome = tag.substr(inicio, fimNome - inicio);
            if (const size_t dois = nome.find(':'); dois != std::string::npos) nome.erase(0, dois + 1);
            const int passo = fecho ? -1 : vazio ? 0 : 1;
            if (nome == "complexType") {
                tipos += passo;
                // The type's own end tag brings the count from 0 to -1, as its start tag was not
                // counted. Nested inline types go to 1 and back to 0, so they do not end the walk.
                if (tipos < 0) break;  // (the type's own end)
                continue;
            }
            if (nome == "choice") {
                escolhas += passo;
                continue;
            }
            if (nome != "element") continue;
            // End tags, elements inside another element and the alternatives of a choice change
            // the depth but are not recorded. For an element A with an inline type holding B, A is
            // recorded and opens depth 1, B is passed over, and A's end tag returns to 0, where
            // the next sibling counts again.
            if (fecho || elementos > 0 || escolhas > 0) {
                elementos += passo;
                continue;
            }
            elementos += passo;
            // XML Schema takes a missing minOccurs as 1, so an element without the attribute is
            // required. Other values, such as "1" or "2", count as required too.
            const bool opcional = AtributoDaTag(tag, "minOccurs") == "0";
            // A reference names a global element, so its namespace prefix is cut before the
            // lookup. It is recorded without children, and an optional one is left out even when
            // declarados is set.
            if (std::string ref = AtributoDaTag(tag, "ref"); !ref.empty()) {
                if (const size_t c = ref.find(':'); c != std::string::npos) ref.erase(0, c + 1);
                const bool grupo = grupoGlobal(ref);
                // (a signature a schema lets be left out: no value a note
                // is held to)
                if (!opcional && (grupo || inf.TodosOsElementos)) r.push_back({ref, grupo, {}});
                continue;
            }
            std::string tipoDoElemento = AtributoDaTag(tag, "type");
            if (const size_t c = tipoDoElemento.find(':'); c != std::string::npos) tipoDoElemento.erase(0, c + 1);
            // Without a type attribute the element is a group if it has content, that is, an
            // inline type. With one, it is a group when the folder declares that name as a complex
            // type: "tcValores" may be one, while "xsd:date", cut to "date", is normally not.
            const bool grupo = tipoDoElemento.empty() ? !vazio : tipoComplexo(tipoDoElemento);
            // Layouts that are not held to all their elements record just those whose type name
            // begins with "tc", in either case.
            if (!inf.TodosOsElementos && rtl::LowerCase(tipoDoElemento).rfind("tc", 0) != 0) continue;
            TGrupoDaNfse g{AtributoDaTag(tag, "name"), grupo, {}, opcional};
            // Descends into named complex types for the "tc" layouts alone. The limit on the depth
            // also ends a type that contains itself, which would otherwise recurse without end.
            if (grupo && !tipoDoElemento.empty() && profundidade < 5 && inf.TodosOsElementos &&
                rtl::LowerCase(inf.Tipo).rfind("tc", 0) == 0)
                g.Filhos = exigidos(tipoDoElemento, false, profundidade + 1);
            // (one that may be left out: a group of what it requires when it
            // is there; in `declarados`, every one)
            if (opcional && !declarados && g.Filhos.empty()) continue;
            r.push_back(std::move(g));
        }
        return r;
    }
    return r;
    };
    // The search for a global element is allowed at the top level only. Types found further down
    // are looked up strictly as named complex types.
    return exigidos(inf.Tipo, true, 0);
}

// The groups and values of `a` that `b` requires too, each with what both
// require below it (none below a group one of them does not unfold).
std::vector<TGrupoDaNfse> GruposDeAmbos(const std::vector<TGrupoDaNfse>& a, const std::vector<TGrupoDaNfse>& b) {
    // An intersection by name, level by level, in the order of a. If a requires Numero and
    // CodigoVerificacao and b requires Numero alone, Numero remains. Optional on either side makes
    // the result optional, so a note is not refused for what one of the two schemas lets it omit.
    std::vector<TGrupoDaNfse> r;
    for (const TGrupoDaNfse& x : a) {
        const auto y = std::find_if(b.begin(), b.end(), [&x](const TGrupoDaNfse& g) { return g.Nome == x.Nome; });
        if (y == b.end()) continue;
        TGrupoDaNfse g{x.Nome, x.Grupo, GruposDeAmbos(x.Filhos, y->Filhos), x.Opcional || y->Opcional};
        // (a group one of them lets be left out, requiring nothing both
        // require inside it, holds nothing)
        if (!g.Opcional || !g.Filhos.empty()) r.push_back(std::move(g));
    }
    return r;
}

// What `a` requires of which `b` declares an element of the same name at
// the same place (required or not), below each one what `a` requires that
// `b` declares (all of it below a group `b` does not unfold).
std::vector<TGrupoDaNfse> DeclaradosEmAmbos(const std::vector<TGrupoDaNfse>& a, const std::vector<TGrupoDaNfse>& b) {
    // Here b needs only to declare the element, so its own optional mark is ignored and that of a
    // is kept. If a requires Servico and b declares it as optional, Servico stays required. For
    // this to work b must have been read with declarados set, otherwise its optional elements
    // would be missing from the list.
    std::vector<TGrupoDaNfse> r;
    for (const TGrupoDaNfse& x : a) {
        const auto y = std::find_if(b.begin(), b.end(), [&x](const TGrupoDaNfse& g) { return g.Nome == x.Nome; });
        if (y == b.end()) continue;
        TGrupoDaNfse g{x.Nome, x.Grupo, y->Filhos.empty() ? x.Filhos : DeclaradosEmAmbos(x.Filhos, y->Filhos),
                       x.Opcional};
        if (!g.Opcional || !g.Filhos.empty()) r.push_back(std::move(g));
    }
    return r;
}

// The groups of `inf.Tipo` that every carried schema of an ABRASF 2 version
// requires (the folders "<member>/2.xx" of the schema folder that declare
// it: the published ones and the members' copies), in the order of the
// first; the versions they come from into `versoes` ("2.00, 2.01 e 2.04").
// For a version of the layout no schema here states.
std::vector<TGrupoDaNfse> GruposExigidosPorTodoABRASF2(const std::string& schemas, const TInfDaNfse& inf,
                                                       std::string& versoes) {
    // The first schema that declares the type supplies the starting list and each further one
    // narrows it with GruposDeAmbos.
    std::vector<TGrupoDaNfse> r;
    std::set<std::string> vistas;
    rtl::TFindOptions pastas;
    pastas.Files = false;
    pastas.Directories = true;
    const std::string raiz = rtl::IncludeTrailingPathDelimiter(schemas);
    for (const std::string& membro : rtl::FindFiles(raiz, "*", pastas))
        for (const std::string& versao : rtl::FindFiles(raiz + membro, "2.*", pastas)) {
            const std::vector<TGrupoDaNfse> g = GruposExigidosDoSchema(raiz + membro + "/" + versao, inf);
            // A folder that does not declare the type is passed over. Taking its empty list into
            // the intersection would wipe out the result.
            if (g.empty()) continue;
            // The test for the first round looks at vistas and not at r, because an intersection
            // may become empty on the way. Testing r would then start again from the next schema's
            // full list.
            r = vistas.empty() ? g : GruposDeAmbos(r, g);
            vistas.insert(versao);
        }
    versoes.clear();
    // The set keeps the versions sorted and counts one found under several members once. The last
    // one is joined with " e " and the others with a comma.
    for (auto i = vistas.begin(); i != vistas.end(); ++i)
        versoes += (i == vistas.begin() ? "" : std::next(i) == vistas.end() ? " e " : ", ") + *i;
    return r;
}

// The information element of an NFS-e element (itself, or below its
// CompNfse, Nfse or NFSe).
xml::TXmlNode InfNfseDe(const xml::TXmlNode& no, const std::string& elemento, int nivel = 0) {
    // Tries the wanted element first and then the wrappers, and follows the first child that
    // exists without coming back to try another. From CompNfse it goes to Nfse and then to
    // InfNfse, in two steps. After three steps without a match it gives up and returns a null
    // node, which callers take as a note that cannot be checked.
    if (no.IsNull() || no.LocalName() == elemento) return no;
    if (nivel >= 3) return {};
    for (const char* filho : {elemento.c_str(), "Nfse", "NFSe", "tcCompNfse", "CompNfse"}) {
        const xml::TXmlNode f = no.Child(filho);
        if (!f.IsNull()) return InfNfseDe(f, elemento, nivel + 1);
    }
    return {};
}

}  // namespace

// Gives the groups and values a note has to hold, and leaves in FLeiauteDaNfse the layout they
// belong to. An empty result means that no schema is at hand, and the notes are then accepted
// without this check.
const std::vector<TGrupoDaNfse>& TREZoNFSeXProvider::GruposDaNfse() {
    // (the groups of an ABRASF InfNfse, 1.00 and 2: Servico, ValoresNfse,
    // PrestadorServico, OrgaoGerador..., of the national standard's
    // infNFSe: emit, valores, DPS, and every element a note of the layouts
    // of their own requires (São Paulo's NFe, DSF's Nota); as the member's
    // own carried schema states them, else the published ABRASF one of its
    // layout's version, else, for an ABRASF 2 version of none, those every
    // ABRASF 2 schema here requires; none where neither is carried)
    if (FGruposDaNfseLidos) return FGruposDaNfse;
    // The flag is set before the search, so an empty outcome is remembered as well and the schema
    // files are not scanned again for each note.
    FGruposDaNfseLidos = true;
    for (const TInfDaNfse& inf : InfsDasNfse) {
        // (the folder the messages are validated from)
        if (SchemasDisponiveis)
            FGruposDaNfse = GruposExigidosDoSchema(FAOwner->Configuracoes().Geral().MontarPathSchema
                                                       ? ObterPastaSchemas()
                                                       : FAOwner->Configuracoes().Arquivos().PathSchemas(),
                                                   inf);
        // The version has to begin with the family's number, so that family 2 with data version
        // "2.04" reads the folder "ABRASF/2.04", while a version of another family does not lead
        // to a schema of the wrong layout.
        if (FGruposDaNfse.empty() && FConfigGeral.Layout == loABRASF && FamiliaABRASF > 0 &&
            FConfigWebServices.VersaoDados.rfind(std::to_string(FamiliaABRASF), 0) == 0)
            FGruposDaNfse = GruposExigidosDoSchema(
                rtl::IncludeTrailingPathDelimiter(FAOwner->Configuracoes().Arquivos().PathSchemas()) + "ABRASF/" +
                    FConfigWebServices.VersaoDados,
                inf);
        // (an ABRASF 2 version no schema here states, 2.00's and 2.03's: what
        // every carried ABRASF 2 schema requires)
        if (FGruposDaNfse.empty() && FConfigGeral.Layout == loABRASF && FamiliaABRASF == 2 &&
            FConfigWebServices.VersaoDados.rfind("2", 0) == 0 && std::string(inf.Tipo) == "tcInfNfse")
            FGruposDaNfse = GruposExigidosPorTodoABRASF2(FAOwner->Configuracoes().Arquivos().PathSchemas(), inf,
                                                          FVersoesDosGrupos);
        if (!FGruposDaNfse.empty()) {
            // The index comes from the distance between two pointers. This works because the loop
            // variable is a reference into InfsDasNfse; with a copy the subtraction would have no
            // meaning.
            FLeiauteDaNfse = static_cast<int>(&inf - InfsDasNfse);
            break;
        }
    }
    return FGruposDaNfse;
}

// Narrows what the layout requires of the RPS declaration to what each published ABRASF 2 edition
// declares too. The result is kept from the first call on, and the argument of later calls is not
// looked at, so callers must pass the same list each time.
const std::vector<TGrupoDaNfse>& TREZoNFSeXProvider::DeclaracaoDeTodoABRASF2(
    const std::vector<TGrupoDaNfse>& DoLeiaute) {
    if (FDeclaracaoLida) return FDeclaracao;
    FDeclaracaoLida = true;
    FDeclaracao = DoLeiaute;
    rtl::TFindOptions pastas;
    pastas.Files = false;
    pastas.Directories = true;
    const std::string abrasf =
        rtl::IncludeTrailingPathDelimiter(FAOwner->Configuracoes().Arquivos().PathSchemas()) + "ABRASF/";
    for (const std::string& versao : rtl::FindFiles(abrasf, "2.*", pastas))
        for (const TGrupoDaNfse& g : GruposExigidosDoSchema(abrasf + versao, InfsDasNfse[0], true))
            if (g.Nome == "DeclaracaoPrestacaoServico") FDeclaracao = DeclaradosEmAmbos(FDeclaracao, g.Filhos);
    return FDeclaracao;
}

// Throws on the first required group or value the note lacks, with its path in the message. It
// returns quietly when no schema is known, when the node holds no information element of the
// layout, or when that element stands in a list that does not hold notes. It changes nothing in
// the note list, so a throw leaves the list as it was.
void TREZoNFSeXProvider::ConferirGruposDaNfse(const xml::TXmlNode& no) {
    const std::vector<TGrupoDaNfse>& grupos = GruposDaNfse();
    if (grupos.empty()) return;
    const TInfDaNfse& leiaute = InfsDasNfse[FLeiauteDaNfse];
    const xml::TXmlNode inf = InfNfseDe(no, leiaute.Elemento);
    if (inf.IsNull()) return;
    // The element's name alone does not prove that it is a note, so the list around it must be one
    // of those named. An element with no parent element, as when a stored note is loaded by
    // itself, is checked all the same.
    if (leiaute.Listas[0]) {
        const xml::TXmlNode lista = inf.Parent();
        if (!lista.IsNull() && lista.IsElement() &&
            std::none_of(std::begin(leiaute.Listas), std::end(leiaute.Listas),
                         [&](const char* l) { return l && lista.LocalName() == l; }))
            return;
    }
    xml::TXmlNode n = inf;
    std::string caminho = leiaute.Numero;
    // Steps down the path to the number for the error messages. For "ChaveNFe/NumeroNFe" n moves
    // to ChaveNFe and caminho is left as "NumeroNFe"; a path without a slash leaves n at the
    // information element.
    for (size_t barra; (barra = caminho.find('/')) != std::string::npos; caminho.erase(0, barra + 1))
        n = n.Child(caminho.substr(0, barra));
    const std::string numero = rtl::Trim(TNFSeRClass::Texto(n, caminho));
    // (a layout of its own has no data version: the row's)
    const std::string versao = FConfigWebServices.VersaoDados.empty()
                                   ? VersaoNFSeToStr(FAOwner->Configuracoes().Geral().Versao)
                                   : FConfigWebServices.VersaoDados;
    // (the groups and values the note's own type requires; below them, the
    // values each group present requires. A value present with no text is
    // as absent in the ABRASF and national layouts, whose simple types take
    // none empty)
    const bool semVazios = rtl::LowerCase(leiaute.Tipo).rfind("tc", 0) == 0;
    // A std::function, because the check calls itself for the levels below. acima carries the path
    // walked so far, so a missing value deep down is reported as "Servico/Valores/..." and not by
    // its bare name.
    std::function<void(const xml::TXmlNode&, const std::vector<TGrupoDaNfse>&, const std::string&)> conferir =
        [&](const xml::TXmlNode& pai, const std::vector<TGrupoDaNfse>& exigidos, const std::string& acima) {
            for (const TGrupoDaNfse& g : exigidos) {
                const std::string caminho = acima.empty() ? g.Nome : acima + "/" + g.Nome;
                if (g.Opcional) {
                    // (left out, it asks nothing; each one present, what its
                    // type requires)
                    for (const xml::TXmlNode& presente : pai.Children(g.Nome)) conferir(presente, g.Filhos, caminho);
                    continue;
                }
                const xml::TXmlNode filho = pai.Child(g.Nome);
                // A missing element fails in either kind. The blank test is for values alone: a
                // group that is present but empty passes here and fails one level down, where the
                // message can name the value that is lacking.
                if (filho.IsNull() || (!g.Grupo && semVazios && rtl::Trim(filho.Text()).empty()))
                    throw EREZoDFeException("a NFS-e " + (numero.empty() ? std::string() : numero + " ") +
                                            "na resposta não traz o " + (g.Grupo ? "grupo " : "campo ") + caminho +
                                            (FVersoesDosGrupos.empty()
                                                 ? ", que o seu leiaute (" + versao + ") exige"
                                                 : ", que os schemas ABRASF " + FVersoesDosGrupos +
                                                       " exigem todos (o seu leiaute, " + versao +
                                                       ", não tem schema próprio aqui)") +
                                            "; nada foi guardado.");
                // (the RPS declaration a note echoes is the company's RPS as
                // its writer wrote it, to the layout every ABRASF 2 schema
                // states: held to what they all require of it, not to a
                // group one edition alone declares (the tax reform's, which
                // the 2.04 edition here leaves out, as the writer does);
                // a declaration of a city's own shape, its RPS right below
                // it as Goiânia's, is described by no schema here)
                if (g.Nome == "DeclaracaoPrestacaoServico" && acima.empty()) {
                    if (!filho.Child("InfDeclaracaoPrestacaoServico").IsNull())
                        conferir(filho, DeclaracaoDeTodoABRASF2(g.Filhos), caminho);
                }
                else if (!g.Filhos.empty())
                    conferir(filho, g.Filhos, caminho);
            }
        };
    conferir(inf, grupos, {});
}

namespace {

// The text of the first of the paths ("a/b/c") below the element that
// holds one ("" when none does).
std::string PrimeiroTexto(const xml::TXmlNode& inf, std::initializer_list<const char*> caminhos) {
    // The order of the paths is their priority. A path that breaks off at a missing group, or that
    // ends in a blank text, gives way to the next one.
    for (const char* c : caminhos) {
        xml::TXmlNode n = inf;
        std::string resto = c;
        for (size_t barra; !n.IsNull() && (barra = resto.find('/')) != std::string::npos; resto.erase(0, barra + 1))
            n = n.Child(resto.substr(0, barra));
        if (n.IsNull()) continue;
        const std::string d = rtl::Trim(TNFSeRClass::Texto(n, resto));
        if (!d.empty()) return d;
    }
    return {};
}

// The provider's CPF/CNPJ an NFS-e's information names, where its layout
// puts it ("" when none of them is there).
std::string PrestadorDaNfse(const xml::TXmlNode& inf) {
    // The paths cover the ABRASF layouts, the national standard and São Paulo. A note of another
    // layout gives "", which ConferirNotasDaResposta takes as nothing to compare and not as a
    // foreign provider.
    return PrimeiroTexto(inf, {"PrestadorServico/IdentificacaoPrestador/CpfCnpj/Cnpj",
                               "PrestadorServico/IdentificacaoPrestador/CpfCnpj/Cpf",
                               "PrestadorServico/IdentificacaoPrestador/Cnpj",
                               "DeclaracaoPrestacaoServico/InfDeclaracaoPrestacaoServico/Prestador/CpfCnpj/Cnpj",
                               "DeclaracaoPrestacaoServico/InfDeclaracaoPrestacaoServico/Prestador/CpfCnpj/Cpf",
                               "emit/CNPJ", "emit/CPF", "CPFCNPJPrestador/CNPJ", "CPFCNPJPrestador/CPF"});
}

// The number of the RPS an NFS-e's information answers ("" when none).
std::string RpsDaNfse(const xml::TXmlNode& inf) {
    // Covers the same layouts for the RPS number. Some give "0" and others nothing for a note
    // without an RPS, so callers have to treat both alike.
    return PrimeiroTexto(inf, {"DeclaracaoPrestacaoServico/InfDeclaracaoPrestacaoServico/Rps/IdentificacaoRps/Numero",
                               "IdentificacaoRps/Numero", "DPS/infDPS/nDPS", "ChaveRPS/NumeroRPS"});
}

}  // namespace

// Verifies an answer's notes and throws before any of them is stored: their groups, then, for the
// company's own notes, that the provider is the company, that no number repeats within the answer,
// and that no number is already held by another RPS of the list. With daEmpresa false the notes
// may be of another provider, so the groups alone are checked.
void TREZoNFSeXProvider::ConferirNotasDaResposta(const std::vector<xml::TXmlNode>& notas, bool daEmpresa) {
    // The groups of the whole answer are checked in a round of their own, so a defective last note
    // is found before the numbers of the first ones are compared.
    for (const xml::TXmlNode& n : notas) ConferirGruposDaNfse(n);
    if (!daEmpresa) return;
    const std::string empresa = rtl::CaracteresCPFCNPJ(FAOwner->Configuracoes().Geral().Emitente.CNPJ);
    std::set<std::string> numeros;
    for (const xml::TXmlNode& n : notas) {
        xml::TXmlNode inf = InfNfseDe(n, "InfNfse").IsNull() ? InfNfseDe(n, "infNFSe") : InfNfseDe(n, "InfNfse");
        // (São Paulo's NFe holds its values itself, its number in ChaveNFe)
        if (inf.IsNull() && n.LocalName() == "NFe") inf = n;
        if (inf.IsNull()) continue;
        const std::string numero =
            inf.LocalName() == "NFe" ? PrimeiroTexto(inf, {"ChaveNFe/NumeroNFe"})
                                     : rtl::Trim(TNFSeRClass::Texto(inf, inf.LocalName() == "InfNfse" ? "Numero" : "nNFSe"));
        const std::string prestador = PrestadorDaNfse(inf);
        // The comparison is made when both documents are known; a note that names no provider is
        // let through. Both sides go through CaracteresCPFCNPJ, so punctuation in one of them
        // makes no difference, and the message shows the numbers masked.
        if (!empresa.empty() && !prestador.empty() && rtl::CaracteresCPFCNPJ(prestador) != empresa)
            throw EREZoDFeException("a NFS-e " + (numero.empty() ? std::string() : numero + " ") +
                                    "na resposta é do prestador " + MascararCnpjCpf(prestador) +
                                    ", não da empresa (" + MascararCnpjCpf(empresa) + "); nada foi guardado.");
        if (numero.empty()) continue;
        // insert reports false in second when the number is already in the set, which means a
        // repeated number in the same answer.
        if (!numeros.insert(numero).second)
            throw EREZoDFeException("o número de NFS-e " + numero +
                                    " aparece em mais de uma nota da resposta; nada foi guardado.");
        // (a number another RPS of the list already holds is not this one's;
        // a note of no RPS, "0", is matched by its number)
        const std::string rps = RpsDaNfse(inf);
        // The search finds nothing both in an empty text and in one of zeros alone, so "", "0" and
        // "000" leave the loop here.
        if (rps.find_first_not_of('0') == std::string::npos) continue;
        TNotasFiscais& lista = FAOwner->NotasFiscais();
        for (int i = 0; i < lista.Count(); ++i) {
            const TNFSe& outra = lista[i].NFSe();
            // A listed note with the same number and the same RPS is the one being answered and is
            // fine. The same number under another RPS means the answer would give two documents
            // one number.
            if (rtl::Trim(outra.Numero) == numero && !rps.empty() && rtl::Trim(outra.IdentificacaoRps.Numero) != rps)
                throw EREZoDFeException("o número de NFS-e " + numero + " da resposta ao RPS " + rps +
                                        " já é o da NFS-e do RPS " + outra.IdentificacaoRps.Numero +
                                        "; nada foi guardado.");
        }
    }
}

// Compares without blanks at the ends and without leading zeros, so "0012" equals " 12". A number
// that is empty or zero on either side counts as equal, since it says nothing that could
// contradict the other.
bool TREZoNFSeXProvider::MesmoNumeroNFSe(const std::string& a, const std::string& b) {
    const auto semZeros = [](const std::string& t) {
        const std::string x = rtl::Trim(t);
        const size_t i = x.find_first_not_of('0');
        return i == std::string::npos ? std::string() : x.substr(i);
    };
    return semZeros(a).empty() || semZeros(b).empty() || semZeros(a) == semZeros(b);
}

// For a query by RPS: after the general checks, the RPS the note names must be the one asked for.
// A note that names none passes, because MesmoNumeroNFSe takes an empty number as equal. A note
// without an InfNfse gets the general checks alone.
void TREZoNFSeXProvider::ConferirNotaDoRps(const xml::TXmlNode& nota, const std::string& rps) {
    ConferirNotasDaResposta({nota}, true);
    const xml::TXmlNode inf = InfNfseDe(nota, "InfNfse");
    if (inf.IsNull()) return;
    const std::string daNota = RpsDaNfse(inf);
    if (MesmoNumeroNFSe(daNota, rps)) return;
    const std::string numero = rtl::Trim(TNFSeRClass::Texto(inf, "Numero"));
    throw EREZoDFeException("a NFS-e " + (numero.empty() ? std::string() : numero + " ") + "na resposta é a do RPS " +
                            daNota + ", não a do RPS " + rtl::Trim(rps) + " consultado; nada foi guardado.");
}

// Uses the reader's own conversion as the test, so a value judged legible here is one the reader
// can convert. Only ENFSeLeitura counts as illegible; other exceptions pass through to the caller.
bool TREZoNFSeXProvider::ValorLegivel(std::string_view texto) {
    try {
        TNFSeRClass::TextoParaMoeda(texto, "");
        return true;
    } catch (const ENFSeLeitura&) {
        return false;
    }
}

// Each path is walked from the note's node: the groups before a slash must exist and the last name
// must hold a text. "total/ISS/" ends in a slash and so asks for the groups alone. Legivel is
// optional; when it is given, it also judges the text, as ValorLegivel does. The first failure
// throws.
void TREZoNFSeXProvider::ConferirValoresDaNfse(const xml::TXmlNode& nota, std::initializer_list<TValorDaNfse> valores,
                                               const std::string& numero) const {
    const std::string inicio = "a NFS-e " + (rtl::Trim(numero).empty() ? std::string() : rtl::Trim(numero) + " ") +
                               "na resposta ";
    for (const TValorDaNfse& v : valores) {
        xml::TXmlNode no = nota;
        std::string caminho = v.Caminho;
        for (size_t barra; (barra = caminho.find('/')) != std::string::npos; caminho.erase(0, barra + 1)) {
            no = no.Child(caminho.substr(0, barra));
            if (no.IsNull())
                throw EREZoDFeException(inicio + "não traz o grupo " + caminho.substr(0, barra) +
                                        ", sem o qual não é lida; nada foi guardado.");
        }
        if (caminho.empty()) continue;  // (a group alone: "total/ISS/")
        const std::string texto = no.Child(caminho).IsNull() ? std::string() : rtl::Trim(no.Child(caminho).Text());
        if (texto.empty())
            throw EREZoDFeException(inicio + "não traz o campo " + caminho + ", sem o qual não é lida; nada foi guardado.");
        if (v.Legivel && !v.Legivel(texto))
            throw EREZoDFeException(inicio + "traz o campo " + caminho + " ilegível ('" + texto +
                                    "'); nada foi guardado.");
    }
}

// The note is parsed and checked before anything is changed, and the parsing is spared when no
// schema gives groups to check. With a note given, its text is replaced; without one, the text is
// loaded into the component's list. The pointer returned then points into that list, which keeps
// the ownership.
TNotaFiscal* TREZoNFSeXProvider::CarregarXmlNfse(TNotaFiscal* nota, const std::string& xml) {
    if (!GruposDaNfse().empty()) {
        const xml::TXmlDocument d = xml::TXmlDocument::Parse(xml);
        ConferirGruposDaNfse(d.Root());
    }
    if (nota) {
        nota->SetXmlNfse(xml);
        return nota;
    }
    TNotasFiscais& lista = FAOwner->NotasFiscais();
    lista.LoadFromString(xml, false);
    TNotaFiscal& n = lista.Last();
    // A text loaded without being recognised as an NFS-e ends up in XmlRps. It came as an NFS-e,
    // so it is taken over as one where the note has none.
    if (!n.XmlRps.empty() && n.GetXmlNfse().empty()) n.SetXmlNfse(n.XmlRps);
    return &n;
}

// The variant for a node already parsed from the answer. The node goes along with its text, so it
// must stay valid during the call. The check comes before lista.New(), so a refused note leaves no
// entry behind.
TNotaFiscal* TREZoNFSeXProvider::CarregarXmlNfse(TNotaFiscal* nota, const xml::TXmlNode& no) {
    ConferirGruposDaNfse(no);
    const std::string xml = no.StandaloneXml();
    if (nota) {
        nota->SetXmlNfse(xml, &no);
        return nota;
    }
    TNotasFiscais& lista = FAOwner->NotasFiscais();
    TNotaFiscal& n = lista.New();
    try {
        n.LerXML(xml, &no);
    } catch (...) {
        // (a note whose values cannot be read is not left in the list half read)
        lista.Delete(lista.Count() - 1);
        // The exception goes on unchanged after the clean-up, so the caller can still report why
        // the note could not be read.
        throw;
    }
    if (!n.XmlRps.empty() && n.GetXmlNfse().empty()) n.SetXmlNfse(n.XmlRps);
    return &n;
}

// Returns the path really written, which callers store because it may differ from the one they
// asked for: "5-nfse.xml" with format 1 is written as "5-nfse.json". In formats other than 0 the
// XML declaration is removed as well, since the content is no XML.
std::string TREZoNFSeXProvider::SalvarTexto(const std::string& pasta, const std::string& nome, std::string conteudo,
                                            uint8_t formato) {
    std::string arquivo = rtl::IncludeTrailingPathDelimiter(pasta) + nome;
    if (formato != 0) {
        conteudo = RemoverDeclaracaoXml(conteudo);
        arquivo = rtl::StringReplace(arquivo, ".xml", ExtensaoFormato(formato), rtl::rfReplaceAll);
    }
    rtl::WriteFileBytes(arquivo, conteudo, true);
    return arquivo;
}

// The file name is settled once and kept on the note, even when saving is switched off.
void TREZoNFSeXProvider::SalvarXmlRps(TNotaFiscal& nota) {
    if (nota.NomeArqRps.empty()) nota.NomeArqRps = nota.CaminhoArquivoRps();
    TConfiguracoesNFSe& c = FAOwner->Configuracoes();
    if (!c.Arquivos().Salvar) return;
    const uint8_t f = FConfigGeral.FormatoArqRps;
    // Layouts that carry the web-service password in the RPS: the copy on
    // disk shows it masked (the RPS sent is unchanged).
    const TEmitenteConfNFSe& e = c.Geral().Emitente;
    auto copia = [&](std::string texto) { return MascararCredenciaisDoEmitente(std::move(texto), e); };
    if (f == 0) {
        FAOwner->Gravar(nota.NomeArqRps, copia(nota.XmlRps), {}, true);
        return;
    }
    // Here the note's own text loses its declaration and not just the copy on disk. The masking,
    // in contrast, goes into the copy alone.
    nota.XmlRps = RemoverDeclaracaoXml(nota.XmlRps);
    nota.NomeArqRps = SalvarTexto(rtl::ExtractFilePath(nota.NomeArqRps), rtl::ExtractFileName(nota.NomeArqRps),
                                  copia(nota.XmlRps), f);
}

// Gives the note its file name and marks it as confirmed, then writes the file if saving is on.
// The refusal of a note without a number comes first, so such a note is neither named nor
// confirmed. FEmissaoEmLeitura is set by the executors whose answer may be that of an emission.
void TREZoNFSeXProvider::SalvarXmlNfse(TNotaFiscal& nota) {
    // An NFS-e an emission's answer gives is confirmed only with its number
    // (the note register keeps it as the note's).
    if (FEmissaoEmLeitura && rtl::Trim(nota.NFSe().Numero).empty())
        throw ENFSeLeitura("a NFS-e do RPS " + nota.NFSe().IdentificacaoRps.Numero +
                           " na resposta não traz o seu número (Numero); nada foi guardado.");
    TConfiguracoesNFSe& c = FAOwner->Configuracoes();
    const TEmitenteConfNFSe& e = c.Geral().Emitente;
    // Nothing is made on disk when the notes are not kept: the name says where the note would be.
    const bool salvar = c.Arquivos().Salvar;
    const std::string pasta = rtl::IncludeTrailingPathDelimiter(
        c.Arquivos().ObterPathNotas(0, e.CNPJ, e.DadosEmitente.InscricaoEstadual, salvar));
    nota.NomeArq = pasta + NomeArquivoSeguro(FAOwner->ObterIdArquivo(&nota.NFSe())) + "-nfse.xml";
    // Set before the test for saving: the confirmation comes from the city's answer and does not
    // depend on a file being written.
    nota.Confirmada = true;
    if (!salvar) return;
    // The content is chosen by what the note has: the NFS-e itself, else its mirror, else the RPS.
    // The RPS may carry the issuer's credentials, so they are taken out before it is written.
    std::string conteudo = nota.GetXmlNfse();
    if (conteudo.empty()) conteudo = nota.XmlEspelho;
    if (conteudo.empty()) conteudo = SemCredenciais(nota.XmlRps);
    const uint8_t f = FConfigGeral.FormatoArqNFSe;
    if (f == 0)
        FAOwner->Gravar(nota.NomeArq, conteudo, {}, true);
    else
        nota.NomeArq = SalvarTexto(pasta, rtl::ExtractFileName(nota.NomeArq), conteudo, f);
}

// Does not look at the Salvar setting: a PDF handed over is written in the folder of the notes.
// The name is cleaned as for the XML, so both files of a note share their beginning if they are
// given the same id.
void TREZoNFSeXProvider::SalvarPDFNfse(std::string_view nome, std::string_view pdf) {
    TConfiguracoesNFSe& c = FAOwner->Configuracoes();
    const TEmitenteConfNFSe& e = c.Geral().Emitente;
    const std::string pasta =
        rtl::IncludeTrailingPathDelimiter(c.Arquivos().ObterPathNotas(0, e.CNPJ, e.DadosEmitente.InscricaoEstadual));
    rtl::WriteFileBytes(pasta + NomeArquivoSeguro(nome) + "-nfse.pdf", pdf, true);
}

void TREZoNFSeXProvider::SalvarXmlEvento(std::string_view nome, std::string_view conteudo) {
    TConfiguracoesNFSe& c = FAOwner->Configuracoes();
    if (!c.Arquivos().Salvar) return;
    const TEmitenteConfNFSe& e = c.Geral().Emitente;
    SalvarTexto(c.Arquivos().ObterPathEventos(0, e.CNPJ, e.DadosEmitente.InscricaoEstadual),
                NomeArquivoSeguro(nome) + ".xml", std::string(conteudo), FConfigGeral.FormatoArqEvento);
}

// Follows SalvarXmlEvento but writes to the folder of cancellations. Both use FormatoArqEvento, so
// changing that format changes the two kinds of file.
void TREZoNFSeXProvider::SalvarXmlCancelamento(std::string_view nome, std::string_view conteudo) {
    TConfiguracoesNFSe& c = FAOwner->Configuracoes();
    if (!c.Arquivos().Salvar) return;
    const TEmitenteConfNFSe& e = c.Geral().Emitente;
    SalvarTexto(c.Arquivos().ObterPathCancelamento(0, e.CNPJ, e.DadosEmitente.InscricaoEstadual),
                NomeArquivoSeguro(nome) + ".xml", std::string(conteudo), FConfigGeral.FormatoArqEvento);
}

// ---------------------------------------------------------------------------
// Responses, status and signing

TNFSeEmiteResponse& TREZoNFSeXProvider::GerarLoteResponse() const { return FAOwner->WebService().GerarLote; }
// Each use defines one accessor: (Emite, TNFSeEmiteResponse) gives EmiteResponse(), a reference to
// the Emite member of the component's web service object. The responses thus belong to the
// component, and what an executor writes into them is what the component's user reads afterwards.
// The name given must be that of the member.
#define QUARV_RESPOSTA_PROVEDOR(op, R) \
    R& TREZoNFSeXProvider::op##Response() const { return FAOwner->WebService().op; }
QUARV_RESPOSTA_PROVEDOR(Emite, TNFSeEmiteResponse)
QUARV_RESPOSTA_PROVEDOR(ConsultaSituacao, TNFSeConsultaSituacaoResponse)
QUARV_RESPOSTA_PROVEDOR(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse)
QUARV_RESPOSTA_PROVEDOR(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse)
QUARV_RESPOSTA_PROVEDOR(ConsultaNFSe, TNFSeConsultaNFSeResponse)
QUARV_RESPOSTA_PROVEDOR(ConsultaLinkNFSe, TNFSeConsultaLinkNFSeResponse)
QUARV_RESPOSTA_PROVEDOR(CancelaNFSe, TNFSeCancelaNFSeResponse)
QUARV_RESPOSTA_PROVEDOR(SubstituiNFSe, TNFSeSubstituiNFSeResponse)
QUARV_RESPOSTA_PROVEDOR(GerarToken, TNFSeGerarTokenResponse)
QUARV_RESPOSTA_PROVEDOR(EnviarEvento, TNFSeEnviarEventoResponse)
QUARV_RESPOSTA_PROVEDOR(ConsultarEvento, TNFSeConsultarEventoResponse)
QUARV_RESPOSTA_PROVEDOR(ConsultarDFe, TNFSeConsultarDFeResponse)
QUARV_RESPOSTA_PROVEDOR(ConsultarParam, TNFSeConsultarParamResponse)
QUARV_RESPOSTA_PROVEDOR(ConsultarSeqRps, TNFSeConsultarSeqRpsResponse)
#undef QUARV_RESPOSTA_PROVEDOR

void TREZoNFSeXProvider::DefinirStatus(TStatusNFSeX status) { FAOwner->SetStatus(status); }

// The status is reset before the throw, since nothing after it would run and the component would
// stay shown as busy.
void TREZoNFSeXProvider::NaoImplementado() {
    DefinirStatus(sxOcioso);
    throw EREZoDFeException("Serviço não implementado para este provedor.");
}

// Works out the namespace texts of a message: N for the root's declarations, NElemento for the
// message's own alone, P and T for the prefixes of message elements and RPS types. With Prefixo
// "ns", PrefixoTS "tc", message namespace "A", RPS namespace "B" and comparar "A", N declares
// xmlns:ns="A" and xmlns:tc="B", P is "ns:" and T is "tc:".
TREZoNFSeXProvider::TNameSpaces TREZoNFSeXProvider::CalcularNameSpaces(const TDocElement& e,
                                                                       const std::string& comparar) const {
    const TConfigMsgDados& m = FConfigMsgDados;
    TNameSpaces r;
    if (!e.xmlns.empty()) {
        if (!m.Prefixo.empty()) {
            r.N = " xmlns:" + m.Prefixo + "=\"" + xml::EscapeAttribute(e.xmlns) + "\"";
            r.P = m.Prefixo + ":";
        } else {
            r.N = " xmlns=\"" + xml::EscapeAttribute(e.xmlns) + "\"";
        }
    }
    // Copied at this point on purpose: the RPS namespace is added to N below and must not appear
    // in NElemento.
    r.NElemento = r.N;
    const std::string& rps = m.XmlRps.xmlns;
    if (!rps.empty()) {
        // The RPS namespace is declared when it differs from comparar and at least one prefix
        // exists. With neither prefix, both declarations would be a plain xmlns in the same start
        // tag, which XML forbids. When the namespaces are equal, the type prefix is still used but
        // nothing is added to N.
        if (rps != comparar && (!m.Prefixo.empty() || !m.PrefixoTS.empty())) {
            if (!m.PrefixoTS.empty()) {
                r.N += " xmlns:" + m.PrefixoTS + "=\"" + xml::EscapeAttribute(rps) + "\"";
                r.T = m.PrefixoTS + ":";
            } else {
                r.N += " xmlns=\"" + xml::EscapeAttribute(rps) + "\"";
            }
        } else if (!m.PrefixoTS.empty()) {
            r.T = m.PrefixoTS + ":";
        }
    }
    return r;
}

// Collects every failure instead of stopping at the first. With MinRps 1 and an empty list in a
// batch mode, the user gets both the "no RPS" error and X005. The minimum does not apply to
// mdGerarNFSe. MaxRps must have been set for the mode beforehand, as ExecutarEmite does.
bool TREZoNFSeXProvider::ConferirLote(TNFSeEmiteResponse& r) {
    const int n = FAOwner->NotasFiscais().Count();
    if (r.NumeroLote.empty()) r.Erros.Adicionar(erros::NumeroLote);
    if (n == 0) r.Erros.Adicionar(erros::NenhumRps);
    if (n > r.MaxRps)
        r.Erros.Adicionar("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) + " RPS)" +
                                      " excedido. Quantidade atual: " + std::to_string(n));
    if (n < r.MinRps && r.ModoEnvio != mdGerarNFSe)
        r.Erros.Adicionar("X005", "Conjunto de RPS transmitidos (mínimo de " + std::to_string(r.MinRps) + " RPS)" +
                                      ". Quantidade atual: " + std::to_string(n));
    return r.Erros.Empty();
}

// Modes other than the two named, the test send among them, use the asynchronous batch element.
// AssinarPedidoEmite has to choose the same element, or the signature would look for one the
// message does not have.
const TDocElement& TREZoNFSeXProvider::ElementoDoEnvio(TModoEnvio modo) const {
    const TConfigMsgDados& m = FConfigMsgDados;
    return modo == mdLoteSincrono ? m.LoteRpsSincrono : modo == mdGerarNFSe ? m.GerarNFSe : m.LoteRps;
}

// Rps covers the three batch modes, the test send included, and RpsGerarNFSe the single emission.
// mdAutomatico matches neither, so the mode has to be resolved before the question is asked.
bool TREZoNFSeXProvider::AssinarRpsDoEnvio(TModoEnvio modo) const {
    return (FConfigAssinar.Rps && (modo == mdLoteAssincrono || modo == mdLoteSincrono || modo == mdTesteEnvio)) ||
           (FConfigAssinar.RpsGerarNFSe && modo == mdGerarNFSe);
}

// The attribute comes with its leading blank; AtribVersao "versao" with data version "2.04" gives
// versao="2.04". An empty AtribVersao, the base setting, leaves the version out of the element.
std::string TREZoNFSeXProvider::AtributoVersao() const {
    const TConfigWebServices& w = FConfigWebServices;
    return w.AtribVersao.empty() ? std::string()
                                 : " " + w.AtribVersao + "=\"" + xml::EscapeAttribute(w.VersaoDados) + "\"";
}

// The attribute MontarIdAssinatura reads the signed element's id from: the layout's identifier, or
// "ID" when IdAtrib is off.
std::string TREZoNFSeXProvider::NomeAtributoId() const {
    return FConfigAssinar.IdAtrib ? FConfigGeral.Identificador : std::string("ID");
}

// Hands the signing to the component. The name of the id attribute is received but not used here.
std::string TREZoNFSeXProvider::Assinar(std::string_view xml, std::string_view docElemento,
                                        std::string_view infElemento, std::string_view /*atributoId*/,
                                        std::string_view idAssinatura) {
    return FAOwner->AssinarXml(xml, docElemento, infElemento, idAssinatura);
}

// Signs one RPS in place. prefixo must bring its colon, and it goes on the document element alone.
// If the signing throws, the assignment does not happen, the RPS stays unsigned and X801 is
// recorded; the false returned lets the builder stop there.
bool TREZoNFSeXProvider::AssinarRps(TNotaFiscal& nota, const std::string& prefixo, TNFSeWebserviceResponse& resposta) {
    const TDocElement& rps = FConfigMsgDados.XmlRps;
    const std::string atributo = NomeAtributoId();
    try {
        const std::string id = MontarIdAssinatura(nota.XmlRps, rps.DocElemento, atributo);
        nota.XmlRps = Assinar(nota.XmlRps, prefixo + rps.DocElemento, rps.InfElemento, atributo, id);
        return true;
    } catch (const std::exception& e) {
        resposta.Erros.Adicionar("X801", std::string("Erro ao Assinar: ") + e.what());
        return false;
    }
}

// Signs the whole message in place when assinar is set. The prefix of the information element is
// passed separately because it need not be the document element's. A failure leaves the unsigned
// text in ArquivoEnvio together with an X801 error, and that error keeps Executar from sending it.
void TREZoNFSeXProvider::AssinarPedido(TNFSeWebserviceResponse& resposta, bool assinar, const TDocElement& elemento,
                                       std::string_view prefixoInf) {
    if (!assinar) return;
    const std::string atributo = NomeAtributoId();
    const std::string prefixo = FConfigMsgDados.Prefixo.empty() ? std::string() : FConfigMsgDados.Prefixo + ":";
    try {
        const std::string idAssinatura = MontarIdAssinatura(resposta.ArquivoEnvio, elemento.DocElemento, atributo);
        resposta.ArquivoEnvio = Assinar(resposta.ArquivoEnvio, prefixo + elemento.DocElemento,
                                        std::string(prefixoInf) + elemento.InfElemento, atributo, idAssinatura);
    } catch (const std::exception& e) {
        resposta.Erros.Adicionar("X801", std::string("Erro ao Assinar: ") + e.what());
    }
}

// Three cases that differ in the prefix of the information element: none for the asynchronous and
// test batch, the message prefix for the synchronous batch, and the type prefix for the single
// emission. The signature finds the element by its full name, so these prefixes have to match what
// the message builder writes.
void TREZoNFSeXProvider::AssinarPedidoEmite(TNFSeEmiteResponse& r) {
    const TConfigMsgDados& m = FConfigMsgDados;
    const std::string p = m.Prefixo.empty() ? std::string() : m.Prefixo + ":";
    const std::string pts = m.PrefixoTS.empty() ? std::string() : m.PrefixoTS + ":";
    switch (r.ModoEnvio) {
        case mdLoteAssincrono:
        case mdTesteEnvio: AssinarPedido(r, FConfigAssinar.LoteRps, m.LoteRps); break;
        case mdLoteSincrono: AssinarPedido(r, FConfigAssinar.LoteRps, m.LoteRpsSincrono, p); break;
        default: AssinarPedido(r, FConfigAssinar.LoteGerarNFSe, m.GerarNFSe, pts); break;
    }
}

// From here on the requests pair a signing flag with the element of the same operation. The
// element names tell the signature what it covers, so a flag and an element of different
// operations must not be mixed.
void TREZoNFSeXProvider::AssinarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
    AssinarPedido(r, FConfigAssinar.ConsultarSituacao, FConfigMsgDados.ConsultarSituacao);
}
void TREZoNFSeXProvider::AssinarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
    AssinarPedido(r, FConfigAssinar.ConsultarLote, FConfigMsgDados.ConsultarLote);
}
void TREZoNFSeXProvider::AssinarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
    AssinarPedido(r, FConfigAssinar.ConsultarNFSeRps, FConfigMsgDados.ConsultarNFSeRps);
}
// The kind of query decides flag and element; a query by period is signed as one by range, and one
// by key or number falls to the general case. This reads tpConsulta as it stands after building.
// ExecutarConsultaNFSe sets it from the chosen service later, just before sending.
void TREZoNFSeXProvider::AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
    switch (r.InfConsultaNFSe->tpConsulta) {
        case tcPorFaixa:
        case tcPorPeriodo:
            AssinarPedido(r, FConfigAssinar.ConsultarNFSePorFaixa, FConfigMsgDados.ConsultarNFSePorFaixa);
            break;
        case tcServicoPrestado:
            AssinarPedido(r, FConfigAssinar.ConsultarNFSeServicoPrestado, FConfigMsgDados.ConsultarNFSeServicoPrestado);
            break;
        case tcServicoTomado:
            AssinarPedido(r, FConfigAssinar.ConsultarNFSeServicoTomado, FConfigMsgDados.ConsultarNFSeServicoTomado);
            break;
        default: AssinarPedido(r, FConfigAssinar.ConsultarNFSe, FConfigMsgDados.ConsultarNFSe); break;
    }
}
void TREZoNFSeXProvider::AssinarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
    AssinarPedido(r, FConfigAssinar.ConsultarLinkNFSe, FConfigMsgDados.ConsultarLinkNFSe);
}
void TREZoNFSeXProvider::AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    AssinarPedido(r, FConfigAssinar.CancelarNFSe, FConfigMsgDados.CancelarNFSe);
}
void TREZoNFSeXProvider::AssinarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
    AssinarPedido(r, FConfigAssinar.SubstituirNFSe, FConfigMsgDados.SubstituirNFSe);
}
void TREZoNFSeXProvider::AssinarPedidoGerarToken(TNFSeGerarTokenResponse& r) {
    AssinarPedido(r, FConfigAssinar.GerarToken, FConfigMsgDados.GerarToken);
}
void TREZoNFSeXProvider::AssinarPedidoEnviarEvento(TNFSeEnviarEventoResponse& r) {
    AssinarPedido(r, FConfigAssinar.EnviarEvento, FConfigMsgDados.EnviarEvento);
}
void TREZoNFSeXProvider::AssinarPedidoConsultarEvento(TNFSeConsultarEventoResponse& r) {
    AssinarPedido(r, FConfigAssinar.ConsultarEvento, FConfigMsgDados.ConsultarEvento);
}
void TREZoNFSeXProvider::AssinarPedidoConsultarDFe(TNFSeConsultarDFeResponse& r) {
    AssinarPedido(r, FConfigAssinar.ConsultarDFe, FConfigMsgDados.ConsultarDFe);
}
void TREZoNFSeXProvider::AssinarPedidoConsultarParam(TNFSeConsultarParamResponse& r) {
    AssinarPedido(r, FConfigAssinar.ConsultarParam, FConfigMsgDados.ConsultarParam);
}
void TREZoNFSeXProvider::AssinarPedidoConsultarSeqRps(TNFSeConsultarSeqRpsResponse& r) {
    AssinarPedido(r, FConfigAssinar.ConsultarSeqRps, FConfigMsgDados.ConsultarSeqRps);
}

// ---------------------------------------------------------------------------
// The executors

namespace {

// The codes the simple type `tipo` of a schema folder allows: its pattern of
// literals joined by "|", its enumerations, or its inclusive bounds. Not
// known (every code taken) when no schema of the folder declares it or it
// allows more than these say.
TCodigosDoSchema CodigosDoSchema(const std::string& pasta, const std::string& tipo) {
    // Reads the type from the first file of the folder that declares the name. As in the scan of
    // the groups above, the schema is searched as text.
    TCodigosDoSchema r;
    for (const std::string& arquivo : rtl::FindFiles(pasta, "*.xsd")) {
        const std::string t = rtl::ReadFileBytes(rtl::IncludeTrailingPathDelimiter(pasta) + arquivo);
        const size_t i = t.find("name=\"" + tipo + "\"");
        if (i == std::string::npos) continue;
        // The start tag reads "simpleType name=", so the first "simpleType>" after the name is the
        // end tag. The facets of the next type therefore stay out of corpo.
        const size_t fim = t.find("simpleType>", i);
        const std::string corpo = t.substr(i, fim == std::string::npos ? std::string::npos : fim - i);
        auto valores = [&](const char* faceta) {
            std::vector<std::string> v;
            // Facets written with the prefix "xsd" or "xs" are found. A schema with another prefix
            // yields no facets, and its type then counts as not known.
            for (const char* prefixo : {"<xsd:", "<xs:"}) {
                const std::string marca = prefixo + std::string(faceta) + " value=\"";
                for (size_t p = corpo.find(marca); p != std::string::npos; p = corpo.find(marca, p + 1)) {
                    const size_t a = p + marca.size(), b = corpo.find('"', a);
                    if (b != std::string::npos) v.push_back(corpo.substr(a, b - a));
                }
            }
            return v;
        };
        r.Valores = valores("enumeration");
        for (const std::string& p : valores("pattern")) {
            // A pattern of digits and bars is a plain list, so "1|2|3" is split into the values
            // "1", "2" and "3" and needs no regular expression later. Empty pieces, as in "1||2",
            // are dropped.
            if (p.find_first_not_of("0123456789|") == std::string::npos) {
                for (const std::string& c : rtl::SplitString(p, "|"))
                    if (!c.empty()) r.Valores.push_back(c);
                continue;
            }
            // A pattern of classes and counts ("[1-4]{1}"), which a schema's
            // pattern and ours read alike; one of more is not read.
            if (p.find_first_not_of("0123456789|[]-{},()") != std::string::npos) return {};
            r.Padroes.push_back(p);
        }
        const std::vector<std::string> minimo = valores("minInclusive"), maximo = valores("maxInclusive");
        // The range counts only with both bounds. An upper bound that is no integer becomes -1,
        // below the default lower bound of 0.
        if (!minimo.empty() && !maximo.empty()) {
            r.Minimo = rtl::StrToIntDef(minimo[0], 0);
            r.Maximo = rtl::StrToIntDef(maximo[0], -1);
            r.Faixa = true;
        }
        r.Conhecidos = r.Faixa || !r.Valores.empty() || !r.Padroes.empty();
        return r;
    }
    return r;
}

}  // namespace

// An unknown type accepts everything, so a schema that cannot be interpreted here does not block
// an RPS; the schema validation still judges the message later. A known type accepts a listed
// value, a match of a pattern or a number within the range.
bool TCodigosDoSchema::Aceita(const std::string& codigo) const {
    if (!Conhecidos) return true;
    if (std::find(Valores.begin(), Valores.end(), codigo) != Valores.end()) return true;
    for (const std::string& p : Padroes) {
        try {
            if (std::regex_match(codigo, std::regex(p))) return true;
        } catch (const std::regex_error&) {
            return true;   // not read: every code
        }
    }
    int n = 0;
    // Only digits are let through to the conversion, so "+2" or " 2" is refused. An empty code, or
    // one too large for an int, fails in TryStrToInt and is refused as well.
    return Faixa && codigo.find_first_not_of("0123456789") == std::string::npos && rtl::TryStrToInt(codigo, n) &&
           n >= Minimo && n <= Maximo;
}

// Keeps the codes of a type after the first question, so the folder is scanned once per type name
// and not once per RPS. Where schemas are not validated or not at hand, every code is accepted, as
// there is nothing to hold it to.
bool TREZoNFSeXProvider::CodigoAceitoPeloSchema(const std::string& tipo, const std::string& codigo) {
    if (!FConfigSchemas.Validar || !SchemasDisponiveis) return true;
    auto i = FCodigosDosSchemas.find(tipo);
    if (i == FCodigosDosSchemas.end()) i = FCodigosDosSchemas.emplace(tipo, CodigosDoSchema(ObterPastaSchemas(), tipo)).first;
    return i->second.Aceita(codigo);
}

// No regime at all is fine. An empty text means that the provider has no code for the regime,
// which is refused without asking the schema.
bool TREZoNFSeXProvider::RegimeAceito(TnfseRegimeEspecialTributacao v) {
    if (v == retNenhum) return true;
    const std::string codigo = RegimeEspecialTributacaoToStr(v);
    return !codigo.empty() && CodigoAceitoPeloSchema(FConfigSchemas.TipoRegime, codigo);
}

// Relies on the order of the enumeration: noNenhum and the values after it stand for no nature
// given. A new nature with a code of its own must be placed before noNenhum to be checked.
bool TREZoNFSeXProvider::NaturezaAceita(TnfseNaturezaOperacao v) {
    // (an RPS that gives none leaves it to the layout)
    return v >= noNenhum || CodigoAceitoPeloSchema(FConfigSchemas.TipoNatureza, NaturezaOperacaoToStr(v));
}

namespace {
// ": " and the start of a body as one line (nothing for an empty one).
std::string ResumoDoCorpo(const std::string& corpo) {
    // A run of blanks and line breaks shrinks to one blank, and blanks at the start are dropped
    // because linha is still empty then. A body of "a", a line break and "  b" gives ": a b".
    // Longer texts are cut after 200 characters and end in an ellipsis.
    std::string linha;
    for (const char c : corpo) {
        const bool branco = c == '\r' || c == '\n' || c == '\t' || c == ' ';
        if (branco && (linha.empty() || linha.back() == ' ')) continue;
        linha += branco ? ' ' : c;
    }
    while (!linha.empty() && linha.back() == ' ') linha.pop_back();
    if (linha.empty()) return {};
    if (rtl::Length(linha) > 200) linha = rtl::Copy(linha, 1, 200) + "…";
    return ": " + linha;
}

std::string RecusaCNPJComLetras(const std::string& documento, std::string_view parte, const std::string& provedor) {
    return "O CNPJ " + MascararCnpjCpf(documento) + " do " + std::string(parte) +
           " é alfanumérico, e o leiaute do provedor " + provedor +
           " só admite CPF/CNPJ de dígitos; nada foi enviado.";
}
}  // namespace

// Adds one error for each party whose document has letters, so an RPS with two such parties gets
// two messages. A member that accepts letters skips the check. An empty document has no letter and
// passes.
void TREZoNFSeXProvider::ConferirDocumentosDasPartes(const TNFSe& n, TNFSeWebserviceResponse& r) {
    if (CNPJComLetras()) return;
    const std::string& provedor = FAOwner->Configuracoes().Geral().xProvedor();
    const struct {
        const std::string& Documento;
        std::string_view Parte;
    } partes[] = {{n.Prestador.IdentificacaoPrestador.CpfCnpj, "prestador"},
                  {n.Tomador.IdentificacaoTomador.CpfCnpj, "tomador"},
                  {n.Intermediario.Identificacao.CpfCnpj, "intermediário"},
                  {n.Transportadora.xCpfCnpjTrans, "transportador"}};
    for (const auto& p : partes)
        if (rtl::TemLetraCPFCNPJ(p.Documento))
            r.Erros.Adicionar(std::string(erros::CampoObrigatorio.Codigo),
                              "O RPS " + n.IdentificacaoRps.Numero + ": " +
                                  RecusaCNPJComLetras(p.Documento, p.Parte, provedor));
}

// Checks the company's own CNPJ once per operation, before the message is built, since the queries
// and cancellations carry it too. Executar reads the outcome from the response's errors and not
// from the result.
bool TREZoNFSeXProvider::ConferirDocumentoDaEmpresa(TNFSeWebserviceResponse& r) {
    const TGeralConfNFSe& g = FAOwner->Configuracoes().Geral();
    if (CNPJComLetras() || !rtl::TemLetraCPFCNPJ(g.Emitente.CNPJ)) return true;
    r.Erros.Adicionar(std::string(erros::CampoObrigatorio.Codigo),
                      RecusaCNPJComLetras(g.Emitente.CNPJ, "prestador", g.xProvedor()));
    return false;
}

// Goes through all the notes and gathers their errors, so that a batch is corrected in one go.
// Callers build the message when the result is true. The result covers the whole error list and
// not just what this method added.
bool TREZoNFSeXProvider::ConferirCamposObrigatorios(TNFSeWebserviceResponse& r) {
    const TGeralConfNFSe& g = FAOwner->Configuracoes().Geral();
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i) {
        const TNFSe& n = notas[i].NFSe();
        if (FConfigGeral.ExigeCodigoTributacaoMunicipio && rtl::Trim(n.Servico.CodigoTributacaoMunicipio).empty())
            r.Erros.Adicionar(std::string(erros::CampoObrigatorio.Codigo),
                              "O RPS " + n.IdentificacaoRps.Numero +
                                  " não informa o código de tributação do município, que o provedor " +
                                  g.xProvedor() + " exige em toda NFS-e: informe o " +
                                  CampoDaJanela("Cód. Tributação Município") + " em " + std::string(PaginaDaNFSe) +
                                  "; nada foi enviado.");
        // A regime the member has a code for that its city's schema refuses.
        const std::string regime = RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao);
        // An empty code for the regime is not reported here: the condition is met only by a regime
        // that has a code which the city's schema refuses.
        if (!regime.empty() && !RegimeAceito(n.RegimeEspecialTributacao))
            r.Erros.Adicionar(std::string(erros::CampoObrigatorio.Codigo),
                              "O RPS " + n.IdentificacaoRps.Numero + " informa o regime especial de tributação " +
                                  regime + ", que o provedor " + g.xProvedor() + " não aceita: escolha outro em " +
                                  CampoDaJanela("Regime Especial de Tributação") + ", em " +
                                  std::string(PaginaDaNFSe) + "; nada foi enviado.");
        ConferirCamposDoMembro(n, r);
        ConferirDocumentosDasPartes(n, r);
        // A nature of operation its city's schema refuses.
        if (!NaturezaAceita(n.NaturezaOperacao))
            r.Erros.Adicionar(std::string(erros::CampoObrigatorio.Codigo),
                              "O RPS " + n.IdentificacaoRps.Numero + " informa a natureza de operação " +
                                  NaturezaOperacaoToStr(n.NaturezaOperacao) + ", que o provedor " + g.xProvedor() +
                                  " não aceita: escolha outra em " + CampoDaJanela("Natureza de Operação") + ", em " +
                                  std::string(PaginaDaNFSe) + "; nada foi enviado.");
    }
    return r.Erros.Empty();
}

// The one path of the operations. Everything up to ValidarSchema works on the message, and an
// error there returns with the status idle and nothing sent. From the web service on, failures are
// recorded in the response and the code runs to its end, so that the envelopes and the HTTP code
// are kept for diagnosis. passos.Montar, Assinar, Chamar and Ler must be set; Preparar and
// ServicoDepoisDeMontar may be left empty.
void TREZoNFSeXProvider::Executar(TNFSeWebserviceResponse& resposta, const TPassosExecucao& passos) {
    resposta.LimparResultado();
    // Three states: -1 means that the reader gave no verdict, 0 failure and 1 success. The reset
    // keeps the verdict of the previous operation from deciding this one.
    FSucessoProprio = -1;
    DefinirStatus(passos.StatusMontagem);
    // Called after each step: true when the step left an error, with the status already set back
    // to idle. The steps' own results are not needed because they report through the error list.
    auto parar = [&] {
        if (resposta.Erros.Empty()) return false;
        DefinirStatus(sxOcioso);
        return true;
    };
    ConferirTabela(resposta, passos.Servico);
    if (parar()) return;
    ConferirDocumentoDaEmpresa(resposta);
    if (parar()) return;
    passos.Montar();
    if (parar()) return;
    // The builder may have switched to another service, such as a query by range. Finalising,
    // credentials, schema and web service follow the service chosen, while the table check above
    // could use only the initial one.
    const TServicoNFSe servico = passos.ServicoDepoisDeMontar ? passos.ServicoDepoisDeMontar() : passos.Servico;
    FinalizarMensagem(resposta, servico);
    if (parar()) return;
    // (after the member's own checks, which name what it asks first)
    ConferirCredenciais(resposta, servico);
    if (parar()) return;
    // Signing has to follow FinalizarMensagem, because a later change to the signed text would
    // break the signature. The schema check comes after it, so that it sees the message exactly as
    // it will be sent, signature included.
    passos.Assinar();
    if (parar()) return;
    ValidarSchema(resposta, servico);
    if (parar()) return;

    // Declared outside the try so that the handler and the HTTP checks further down can still read
    // its envelopes and code. It stays null if NovoWebservice itself throws, hence the tests
    // before its use.
    std::unique_ptr<TREZoNFSeXWebservice> ws;
    try {
        DefinirStatus(passos.StatusTransmissao);
        ws = NovoWebservice(servico);
        if (passos.Preparar) passos.Preparar(*ws);
        resposta.ArquivoRetorno = passos.Chamar(*ws, FConfigMsgDados.DadosCabecalho, resposta.ArquivoEnvio);
        // Provisional: it says that the call returned, not that the city accepted the request. The
        // reading below decides the final value.
        resposta.Sucesso = true;
        resposta.EnvelopeEnvio = ws->Envio;
        resposta.EnvelopeRetorno = ws->Retorno;
        resposta.CodigoHttp = ws->CodigoHttp;
        if (passos.CopiarHtml) resposta.HtmlRetorno = ws->HtmlRetorno;
    } catch (const std::exception& e) {
        // On a failed call the envelopes and the HTTP code are still taken over, since they are
        // what explains the failure.
        if (ws) {
            resposta.EnvelopeEnvio = ws->Envio;
            resposta.EnvelopeRetorno = ws->Retorno;
            resposta.CodigoHttp = ws->CodigoHttp;
        }
        // The specific types are tested before the general case. A refused address gets X011, an
        // unreadable answer its own error, and everything else counts as a connection error, X999.
        if (dynamic_cast<const ENFSeEnderecoInvalido*>(&e))
            resposta.Erros.Adicionar("X011", e.what());   // refused before it left
        else if (dynamic_cast<const ENFSeRespostaIlegivel*>(&e))   // it came, and is no answer of the service
            resposta.Erros.AdicionarRespostaIlegivel(ws ? ws->MascararCredenciais(e.what()) : std::string(e.what()));
        else   // the text may quote the address or the request: credentials masked
            resposta.Erros.Adicionar("X999", "Erro de Conexão: " + (ws ? ws->MascararCredenciais(e.what()) : std::string(e.what())));
        resposta.Sucesso = false;
    }
    if (resposta.Sucesso) {
        DefinirStatus(sxTratandoRetorno);
        // The city answered: what cannot be read of its answer is said so,
        // whichever member's reader met it. Its instants are the company's
        // state's clock.
        const TConfiguracoesNFSe& c = FAOwner->Configuracoes();
        // Held as a named object until the end of this block, so that it is in force while
        // passos.Ler converts the instants of the answer.
        const TRelogioDaLeitura relogio(c.WebServices().UF(), c.WebServices().TimeZoneConf);
        try {
            passos.Ler();
        } catch (const rtl::EAbort&) {
            // An abort is not turned into an error of the response but passed on to the caller.
            // The status has to be reset here, as the lines below are not reached.
            DefinirStatus(sxOcioso);
            throw;
        } catch (const std::exception& e) {
            // A reader that throws has not understood the answer, so the verdict is forced to
            // failure even if the reader had already noted a success.
            resposta.Erros.AdicionarRespostaIlegivel(e.what());
            FSucessoProprio = 0;
        }
        // An answer of an HTTP failure that does not read says its status.
        const bool falhaHttp = ws && ws->CodigoHttp != 0 && (ws->CodigoHttp < 200 || ws->CodigoHttp > 299);
        // Adds the status to the unreadable-answer errors. It goes in before the last two
        // characters of the fixed beginning, which stay between it and the detail that follows.
        // Errors with another code or another beginning are left alone.
        if (falhaHttp) {
            const std::string inicio(erros::RespostaIlegivel.Descricao);
            for (int i = 0; i < resposta.Erros.Count(); ++i) {
                TNFSeEventoCollectionItem& e = resposta.Erros.GetItem(i);
                if (e.Codigo == erros::RespostaIlegivel.Codigo && e.Descricao.rfind(inicio, 0) == 0)
                    e.Descricao.insert(inicio.size() - 2, " (HTTP " + std::to_string(ws->CodigoHttp) + ")");
            }
        }
        DefinirStatus(sxOcioso);
        // A reader may hold a provider's own test of success (alerts count
        // as failure for some): it can only make an answer fail; a provider
        // that gives its own verdict of the answer is taken at its word.
        resposta.Sucesso =
            FSucessoProprio < 0 ? resposta.Sucesso && resposta.Erros.Empty() : FSucessoProprio == 1;
        // An HTTP failure is never a success, whatever its body holds (a
        // JSON "{}" of a 404, a proxy's page of a 429); one that gave no
        // message of the service (only what this side found missing) says
        // its status.
        if (falhaHttp) {
            // Codes that begin with "X" are taken as this side's own; one with another beginning,
            // an empty code included, counts as a message of the service. For a 404 with the body
            // "{}" the reader may find no error at all, so the status error is added, ending in
            // "404: {}", and the operation fails.
            bool doServico = false;
            for (int i = 0; i < resposta.Erros.Count(); ++i)
                doServico = doServico || resposta.Erros.GetItem(i).Codigo.rfind('X', 0) != 0;
            if (!doServico)
                resposta.Erros.Adicionar(std::string(erros::StatusHttp.Codigo),
                                         std::string(erros::StatusHttp.Descricao) + std::to_string(ws->CodigoHttp) +
                                             ResumoDoCorpo(ws->MascararCredenciais(ws->Retorno)));
            resposta.Sucesso = false;
        }
    } else {
        DefinirStatus(sxOcioso);
    }
}

namespace {

// The flag set while one executor runs, given back whatever way it ends.
struct TEmissaoEmLeitura {
    // Remembers the previous value and puts that back, so an executor started inside another does
    // not clear the flag of the outer one. The destructor also runs when an exception leaves the
    // executor. Copying is ruled out because a copy's destructor would restore the flag too early.
    explicit TEmissaoEmLeitura(bool& f) : flag(f), antes(f) { flag = true; }
    ~TEmissaoEmLeitura() { flag = antes; }
    TEmissaoEmLeitura(const TEmissaoEmLeitura&) = delete;
    TEmissaoEmLeitura& operator=(const TEmissaoEmLeitura&) = delete;
    bool& flag;
    bool antes;
};

// mdAutomatico falls to the single emission like every mode not named here, so callers replace it
// with the configured mode first.
TServicoNFSe ServicoDoModo(TModoEnvio m) {
    switch (m) {
        case mdLoteAssincrono: return svRecepcionar;
        case mdLoteSincrono: return svRecepcionarSincrono;
        case mdTesteEnvio: return svTesteEnvio;
        default: return svGerarNFSe;
    }
}

}  // namespace

// Emits in the mode the response asks for. The resolved mode is written back to the response,
// because the builder, the signing and ConferirLote read it there.
void TREZoNFSeXProvider::ExecutarEmite() {
    TNFSeEmiteResponse& r = EmiteResponse();
    // The send mode and the limits are resolved before anything else.
    if (r.ModoEnvio == mdAutomatico) r.ModoEnvio = FConfigGeral.ModoEnvio;
    r.MinRps = FConfigGeral.MinRps;
    // A single emission and a batch have different limits. With the base settings a batch takes up
    // to 50 RPS and mdGerarNFSe just 1.
    r.MaxRps = r.ModoEnvio == mdGerarNFSe ? FConfigGeral.MaxRpsGerarNFSe : FConfigGeral.MaxRpsLote;
    const TModoEnvio modo = r.ModoEnvio;
    TPassosExecucao p;
    p.StatusMontagem = sxEmissao;
    p.Servico = ServicoDoModo(modo);
    p.CopiarHtml = p.Servico == svGerarNFSe;
    // When a required field is missing the message is not built. The errors are in the response by
    // then, and Executar stops at its next test.
    p.Montar = [&] {
        if (ConferirCamposObrigatorios(r)) MontarPedidoEmite(r);
    };
    p.Assinar = [&] { AssinarPedidoEmite(r); };
    p.Preparar = [&](TREZoNFSeXWebservice& ws) { ws.Prefixo = r.NumeroLote; };
    // The mode is captured by value. It has to be the one p.Servico was derived from, so that the
    // call made matches the address checked.
    p.Chamar = [modo](TREZoNFSeXWebservice& ws, const std::string& cab, const std::string& msg) {
        switch (modo) {
            case mdLoteAssincrono: return ws.Recepcionar(cab, msg);
            case mdLoteSincrono: return ws.RecepcionarSincrono(cab, msg);
            case mdTesteEnvio: return ws.TesteEnvio(cab, msg);
            default: return ws.GerarNFSe(cab, msg);
        }
    };
    p.Ler = [&] { LerRespostaEmite(r); };
    // In force from here until the method ends, whether normally or by an exception. While it is
    // set, SalvarXmlNfse refuses a note without a number.
    const TEmissaoEmLeitura emLeitura(FEmissaoEmLeitura);
    Executar(r, p);
}

std::string TREZoNFSeXProvider::FaltaNaRespostaDoLote(const TNFSeEmiteResponse& r) {
    // The member's own batch query says what it needs: it is built (not
    // sent) from what the answer gave, and what it refuses is missing. A
    // member that offers no batch query needs nothing of the answer.
    if (!FConfigGeral.ServicosDisponibilizados.ConsultarLote || FConfigSchemas.SchemaDe(svConsultarLote) == "***")
        return {};
    // A response of its own, so the trial does not disturb the component's batch query response.
    // It carries just the protocol and the batch number, the two things an emission's answer can
    // supply.
    TNFSeConsultaLoteRpsResponse consulta;
    consulta.Protocolo = rtl::Trim(r.Protocolo);
    consulta.NumeroLote = rtl::Trim(r.NumeroLote);
    try {
        MontarPedidoConsultaLoteRps(consulta);
    } catch (const std::exception&) {
        return {};   // a query the member does not offer needs nothing
    }
    // Errors other than these two are ignored, since they do not show that the emission's answer
    // lacked something. The text returned names the missing item for a message; "" means that
    // nothing is missing.
    for (int i = 0; i < consulta.Erros.Count(); ++i) {
        const std::string& codigo = consulta.Erros[i].Codigo;
        if (codigo == erros::Protocolo.Codigo) return "o protocolo do lote (Protocolo)";
        if (codigo == erros::NumeroLote.Codigo) return "o número do lote";
    }
    return {};
}

// Runs the steps of an emission up to the schema check and writes the message to a file instead of
// sending it. The address and the credentials are not checked, since no call is made. Batch 15 is
// written as "15-env-lot.xml". Its results go into the GerarLote response and leave the Emite one
// alone.
void TREZoNFSeXProvider::MontarLote() {
    TNFSeEmiteResponse& r = GerarLoteResponse();
    r.LimparResultado();
    DefinirStatus(sxEmissao);
    if (r.ModoEnvio == mdAutomatico) r.ModoEnvio = FConfigGeral.ModoEnvio;
    r.MaxRps = r.ModoEnvio == mdGerarNFSe ? FConfigGeral.MaxRpsGerarNFSe : FConfigGeral.MaxRpsLote;
    auto parar = [&] {
        if (r.Erros.Empty()) return false;
        DefinirStatus(sxOcioso);
        return true;
    };
    ConferirTabela(r, ServicoDoModo(r.ModoEnvio), false);
    if (parar()) return;
    if (ConferirCamposObrigatorios(r)) MontarPedidoEmite(r);
    if (parar()) return;
    FinalizarMensagem(r, ServicoDoModo(r.ModoEnvio));
    if (parar()) return;
    AssinarPedidoEmite(r);
    if (parar()) return;
    ValidarSchema(r, ServicoDoModo(r.ModoEnvio));
    if (parar()) return;
    const std::string nome = NomeArquivoSeguro(r.NumeroLote) + "-env-lot.xml";
    FAOwner->Gravar(nome, r.ArquivoEnvio, {}, true);
    r.NomeArq = rtl::IncludeTrailingPathDelimiter(FAOwner->Configuracoes().Arquivos().PathSalvar()) + nome;
    DefinirStatus(sxOcioso);
    r.Sucesso = r.Erros.Empty();
}

// The steps refer to r, which lives in the component, and Executar calls them before it returns,
// so the references stay valid. The executors below are built in the same way. Prefixo is read
// from r when sending, after the message is built.
void TREZoNFSeXProvider::ExecutarConsultaSituacao() {
    TNFSeConsultaSituacaoResponse& r = ConsultaSituacaoResponse();
    TPassosExecucao p;
    p.StatusMontagem = sxConsultaSituacao;
    p.Servico = svConsultarSituacao;
    p.Montar = [&] { MontarPedidoConsultaSituacao(r); };
    p.Assinar = [&] { AssinarPedidoConsultaSituacao(r); };
    p.Preparar = [&](TREZoNFSeXWebservice& ws) { ws.Prefixo = r.Protocolo; };
    p.Chamar = [](TREZoNFSeXWebservice& ws, const std::string& c, const std::string& m) {
        return ws.ConsultarSituacao(c, m);
    };
    p.Ler = [&] { LerRespostaConsultaSituacao(r); };
    Executar(r, p);
}

void TREZoNFSeXProvider::ExecutarConsultaLoteRps() {
    TNFSeConsultaLoteRpsResponse& r = ConsultaLoteRpsResponse();
    TPassosExecucao p;
    p.StatusMontagem = sxConsulta;
    p.Servico = svConsultarLote;
    p.Montar = [&] { MontarPedidoConsultaLoteRps(r); };
    p.Assinar = [&] { AssinarPedidoConsultaLoteRps(r); };
    p.Preparar = [&](TREZoNFSeXWebservice& ws) { ws.Prefixo = r.Protocolo; };
    p.Chamar = [](TREZoNFSeXWebservice& ws, const std::string& c, const std::string& m) {
        return ws.ConsultarLote(c, m);
    };
    p.Ler = [&] { LerRespostaConsultaLoteRps(r); };
    // A batch query may bring the notes of an earlier asynchronous send, so it is read under the
    // same rule as an emission: a note without its number is refused.
    const TEmissaoEmLeitura emLeitura(FEmissaoEmLeitura);
    Executar(r, p);
}

void TREZoNFSeXProvider::ExecutarConsultaNFSeporRps() {
    TNFSeConsultaNFSeporRpsResponse& r = ConsultaNFSeporRpsResponse();
    TPassosExecucao p;
    p.StatusMontagem = sxConsulta;
    p.Servico = svConsultarNFSeRps;
    p.Montar = [&] { MontarPedidoConsultaNFSeporRps(r); };
    p.Assinar = [&] { AssinarPedidoConsultaNFSeporRps(r); };
    p.Preparar = [&](TREZoNFSeXWebservice& ws) { ws.Prefixo = r.NumeroRps + r.SerieRps; };
    p.Chamar = [](TREZoNFSeXWebservice& ws, const std::string& c, const std::string& m) {
        return ws.ConsultarNFSeRps(c, m);
    };
    p.Ler = [&] { LerRespostaConsultaNFSeporRps(r); };
    // A query by RPS can also confirm an emission whose answer was lost, so its notes need their
    // number too.
    const TEmissaoEmLeitura emLeitura(FEmissaoEmLeitura);
    Executar(r, p);
}

void TREZoNFSeXProvider::ExecutarConsultaNFSe() {
    TNFSeConsultaNFSeResponse& r = ConsultaNFSeResponse();
    TPassosExecucao p;
    p.StatusMontagem = sxConsulta;
    p.CopiarHtml = true;
    p.Servico = svConsultarNFSe;   // what the builder chooses has its own key, or this address
    p.Montar = [&] { MontarPedidoConsultaNFSe(r); };
    p.Assinar = [&] { AssinarPedidoConsultaNFSe(r); };
    // The builder chooses the service (Metodo).
    p.ServicoDepoisDeMontar = [&] { return r.Metodo; };
    // Runs after building and signing, when r.Metodo is settled.
    p.Preparar = [&r](TREZoNFSeXWebservice& ws) {
        const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
        // With both dates the prefix is the two days as sixteen digits. Otherwise it is two
        // numbers of 15 digits and the page of 6: number 25 without a final one on page 1 gives
        // 000000000000025, fifteen zeros and 000001. A number that is not an integer, or is too
        // large for an int, counts as 0.
        if (i.DataInicial > 0 && i.DataFinal > 0) {
            ws.Prefixo = rtl::FormatDateTime("yyyymmdd", i.DataInicial) + rtl::FormatDateTime("yyyymmdd", i.DataFinal);
        } else {
            auto n = [](const std::string& s) {
                int v = 0;
                return rtl::Format("%.15d", {rtl::TryStrToInt(s, v) ? v : 0});
            };
            ws.Prefixo = n(i.NumeroIniNFSe) + n(i.NumeroFinNFSe) + rtl::Format("%.6d", {i.Pagina});
        }
        // Sets the kind of query to that of the service in use, so the reader of the answer finds
        // the two in agreement. A query by period that was sent as a range is from here on one by
        // range.
        TTipoConsultaNFSe& tipo = r.InfConsultaNFSe->tpConsulta;
        switch (r.Metodo) {
            case svConsultarNFSePorFaixa: tipo = tcPorFaixa; break;
            case svConsultarNFSeServicoPrestado: tipo = tcServicoPrestado; break;
            case svConsultarNFSeServicoTomado: tipo = tcServicoTomado; break;
            case svConsultarNFSePorChave: tipo = tcPorChave; break;
            default: tipo = tcPorNumero; break;
        }
    };
    p.Chamar = [&r](TREZoNFSeXWebservice& ws, const std::string& c, const std::string& m) {
        // Must name the same services as the switch above: one added there alone would be sent
        // through the general query.
        switch (r.Metodo) {
            case svConsultarNFSePorFaixa: return ws.ConsultarNFSePorFaixa(c, m);
            case svConsultarNFSeServicoPrestado: return ws.ConsultarNFSeServicoPrestado(c, m);
            case svConsultarNFSeServicoTomado: return ws.ConsultarNFSeServicoTomado(c, m);
            case svConsultarNFSePorChave: return ws.ConsultarNFSePorChave(c, m);
            default: return ws.ConsultarNFSe(c, m);
        }
    };
    p.Ler = [&] { LerRespostaConsultaNFSe(r); };
    Executar(r, p);
}

void TREZoNFSeXProvider::ExecutarConsultaLinkNFSe() {
    TNFSeConsultaLinkNFSeResponse& r = ConsultaLinkNFSeResponse();
    TPassosExecucao p;
    p.StatusMontagem = sxConsulta;
    // Sets the status during transmission as well, which the other executors leave at its default.
    p.StatusTransmissao = sxConsulta;
    p.Servico = svConsultarLinkNFSe;
    p.Montar = [&] { MontarPedidoConsultaLinkNFSe(r); };
    p.Assinar = [&] { AssinarPedidoConsultaLinkNFSe(r); };
    p.Preparar = [&](TREZoNFSeXWebservice& ws) { ws.Prefixo = r.Protocolo; };
    p.Chamar = [](TREZoNFSeXWebservice& ws, const std::string& c, const std::string& m) {
        return ws.ConsultarLinkNFSe(c, m);
    };
    p.Ler = [&] { LerRespostaConsultaLinkNFSe(r); };
    p.ServicoDepoisDeMontar = [&] { return r.Metodo; };
    Executar(r, p);
}

void TREZoNFSeXProvider::ExecutarCancelaNFSe() {
    TNFSeCancelaNFSeResponse& r = CancelaNFSeResponse();
    TPassosExecucao p;
    p.StatusMontagem = sxCancelamento;
    p.Servico = svCancelarNFSe;
    p.Montar = [&] { MontarPedidoCancelaNFSe(r); };
    p.Assinar = [&] { AssinarPedidoCancelaNFSe(r); };
    p.Preparar = [&](TREZoNFSeXWebservice& ws) {
        const TInfCancelamento& i = *r.InfCancelamento;
        // The number identifies the cancelled note; a provider that works with keys gives none,
        // and the key takes its place.
        ws.Prefixo = i.NumeroNFSe.empty() ? i.ChaveNFSe : i.NumeroNFSe;
    };
    p.Chamar = [](TREZoNFSeXWebservice& ws, const std::string& c, const std::string& m) {
        return ws.CancelarNFSe(c, m);
    };
    p.Ler = [&] { LerRespostaCancelaNFSe(r); };
    Executar(r, p);
}

// Works in two stages: it builds and signs a cancellation request, takes its element into PedCanc,
// and then runs the substitution, which carries that element inside it. An error in the first
// stage ends the operation without a substitution being built.
void TREZoNFSeXProvider::ExecutarSubstituiNFSe() {
    TNFSeSubstituiNFSeResponse& r = SubstituiNFSeResponse();
    r.LimparResultado();
    DefinirStatus(sxSubstituicao);
    // Checked here already, before the cancellation is built; Executar repeats the check for the
    // second stage.
    if (!ConferirTabela(r, svSubstituirNFSe)) {
        DefinirStatus(sxOcioso);
        return;
    }
    {
        // A local response, so the component's own cancellation response stays as it was. The
        // fields are copied one by one: a field that a member's cancellation builder needs and
        // that is missing from this list keeps its default value there.
        TNFSeCancelaNFSeResponse canc;
        const TInfCancelamento& de = *r.InfCancelamento;
        TInfCancelamento& para = *canc.InfCancelamento;
        para.NumeroNFSe = de.NumeroNFSe;
        para.SerieNFSe = de.SerieNFSe;
        para.CodCancelamento = de.CodCancelamento;
        para.MotCancelamento = de.MotCancelamento;
        para.NumeroLote = de.NumeroLote;
        para.CodVerificacao = de.CodVerificacao;
        para.NumeroNFSeSubst = de.NumeroNFSeSubst;
        para.CodMunicipio = de.CodMunicipio;
        // Moves the errors of the cancellation to the substitution's response, the only one the
        // caller sees, and tells by its result whether to stop.
        auto copiarErros = [&] {
            if (canc.Erros.Empty()) return false;
            for (const auto& e : canc.Erros) r.Erros.Adicionar(e.Codigo, e.Descricao);
            DefinirStatus(sxOcioso);
            return true;
        };
        MontarPedidoCancelaNFSe(canc);
        if (copiarErros()) return;
        // The cancellation gets its own signature now, before it is enclosed. Signing it
        // afterwards would change the text the substitution's signature covers.
        AssinarPedidoCancelaNFSe(canc);
        if (copiarErros()) return;
        r.PedCanc = ExtrairConteudoTag(canc.ArquivoEnvio, "CancelarNfseEnvio", false, true);
    }
    TPassosExecucao p;
    p.StatusMontagem = sxSubstituicao;
    p.Servico = svSubstituirNFSe;
    // Kept in a copy because Executar begins by clearing the response. The lambda holds the text
    // by value and puts it back before the builder needs it.
    const std::string pedCanc = r.PedCanc;
    p.Montar = [&r, this, pedCanc] {
        r.PedCanc = pedCanc;
        if (ConferirCamposObrigatorios(r)) MontarPedidoSubstituiNFSe(r);
    };
    p.Assinar = [&] { AssinarPedidoSubstituiNFSe(r); };
    p.Preparar = [&](TREZoNFSeXWebservice& ws) { ws.Prefixo = r.InfCancelamento->NumeroNFSe; };
    p.Chamar = [](TREZoNFSeXWebservice& ws, const std::string& c, const std::string& m) {
        return ws.SubstituirNFSe(c, m);
    };
    p.Ler = [&] { LerRespostaSubstituiNFSe(r); };
    Executar(r, p);
}

void TREZoNFSeXProvider::ExecutarGerarToken() {
    TNFSeGerarTokenResponse& r = GerarTokenResponse();
    // No Preparar is given: a token request sets nothing on the web service, and Executar tests
    // for the step before calling it.
    TPassosExecucao p;
    p.StatusMontagem = sxTokenEvento;
    p.Servico = svGerarToken;
    p.Montar = [&] { MontarPedidoGerarToken(r); };
    p.Assinar = [&] { AssinarPedidoGerarToken(r); };
    p.Chamar = [](TREZoNFSeXWebservice& ws, const std::string& c, const std::string& m) {
        return ws.GerarToken(c, m);
    };
    p.Ler = [&] { LerRespostaGerarToken(r); };
    Executar(r, p);
}

void TREZoNFSeXProvider::ExecutarEnviarEvento() {
    TNFSeEnviarEventoResponse& r = EnviarEventoResponse();
    TPassosExecucao p;
    p.StatusMontagem = sxTokenEvento;
    p.Servico = svEnviarEvento;
    p.Montar = [&] { MontarPedidoEnviarEvento(r); };
    p.Assinar = [&] { AssinarPedidoEnviarEvento(r); };
    p.Preparar = [&](TREZoNFSeXWebservice& ws) {
        ws.Prefixo = r.InfEvento->pedRegEvento.Id;
        TConfiguracoesNFSe& c = FAOwner->Configuracoes();
        const TEmitenteConfNFSe& e = c.Geral().Emitente;
        // Events have a folder of their own, so the path is set for this call in addition to the
        // prefix.
        ws.Path = c.Arquivos().ObterPathEventos(0, e.CNPJ, e.DadosEmitente.InscricaoEstadual);
    };
    p.Chamar = [](TREZoNFSeXWebservice& ws, const std::string& c, const std::string& m) {
        return ws.EnviarEvento(c, m);
    };
    p.Ler = [&] { LerRespostaEnviarEvento(r); };
    Executar(r, p);
}

void TREZoNFSeXProvider::ExecutarConsultarEvento() {
    TNFSeConsultarEventoResponse& r = ConsultarEventoResponse();
    TPassosExecucao p;
    p.StatusMontagem = sxConsultaEvento;
    p.Servico = svConsultarEvento;
    p.Montar = [&] { MontarPedidoConsultarEvento(r); };
    p.Assinar = [&] { AssinarPedidoConsultarEvento(r); };
    p.Preparar = [&](TREZoNFSeXWebservice& ws) { ws.Prefixo = r.ChaveNFSe; };
    p.Chamar = [](TREZoNFSeXWebservice& ws, const std::string& c, const std::string& m) {
        return ws.ConsultarEvento(c, m);
    };
    p.Ler = [&] { LerRespostaConsultarEvento(r); };
    Executar(r, p);
}

void TREZoNFSeXProvider::ExecutarConsultarDFe() {
    TNFSeConsultarDFeResponse& r = ConsultarDFeResponse();
    TPassosExecucao p;
    p.StatusMontagem = sxConsultaDFe;
    p.Servico = svConsultarDFe;
    p.Montar = [&] { MontarPedidoConsultarDFe(r); };
    p.Assinar = [&] { AssinarPedidoConsultarDFe(r); };
    p.Preparar = [&](TREZoNFSeXWebservice& ws) { ws.Prefixo = r.ChaveNFSe; };
    p.Chamar = [](TREZoNFSeXWebservice& ws, const std::string& c, const std::string& m) {
        return ws.ConsultarDFe(c, m);
    };
    p.Ler = [&] { LerRespostaConsultarDFe(r); };
    Executar(r, p);
}

void TREZoNFSeXProvider::ExecutarConsultarParam() {
    TNFSeConsultarParamResponse& r = ConsultarParamResponse();
    TPassosExecucao p;
    p.StatusMontagem = sxConsultaParam;
    p.Servico = svConsultarParam;
    p.Montar = [&] { MontarPedidoConsultarParam(r); };
    p.Assinar = [&] { AssinarPedidoConsultarParam(r); };
    p.Preparar = [&](TREZoNFSeXWebservice& ws) {
        ws.Prefixo = std::to_string(r.CodigoMunicipio) + "-" + ParamMunicToStr(r.tpParamMunic);
    };
    p.Chamar = [](TREZoNFSeXWebservice& ws, const std::string& c, const std::string& m) {
        return ws.ConsultarParam(c, m);
    };
    p.Ler = [&] { LerRespostaConsultarParam(r); };
    Executar(r, p);
}

void TREZoNFSeXProvider::ExecutarConsultarSeqRps() {
    TNFSeConsultarSeqRpsResponse& r = ConsultarSeqRpsResponse();
    TPassosExecucao p;
    p.StatusMontagem = sxConsultaSeqRps;
    p.Servico = svConsultarSeqRps;
    p.Montar = [&] { MontarPedidoConsultarSeqRps(r); };
    p.Assinar = [&] { AssinarPedidoConsultarSeqRps(r); };
    p.Chamar = [](TREZoNFSeXWebservice& ws, const std::string& c, const std::string& m) {
        return ws.ConsultarSeqRps(c, m);
    };
    p.Ler = [&] { LerRespostaConsultarSeqRps(r); };
    Executar(r, p);
}

// ---------------------------------------------------------------------------
// Enumeration texts of the base

namespace {
// The value means something only when ok comes back true; a caller that ignores ok may take a
// default for a real code.
template <class E>
E Ler(bool& ok, std::string_view s, TTabelaEnumerado t) {
    return static_cast<E>(StrParaEnumerado(ok, s, t));
}
// The conversion goes through the enumerator's integer value, so the tables depend on the
// numbering of the enumerations. Reordering one changes the texts written.
template <class E>
std::string Escrever(E v, TTabelaEnumerado t) {
    return EnumeradoParaStr(static_cast<int>(v), t);
}
}  // namespace

std::string TREZoNFSeXProvider::SituacaoLoteRpsToStr(TSituacaoLoteRps v) {
    return Escrever(v, TTabelasProvedor::SituacaoLoteRps());
}
TSituacaoLoteRps TREZoNFSeXProvider::StrToSituacaoLoteRps(bool& ok, std::string_view s) {
    return Ler<TSituacaoLoteRps>(ok, s, TTabelasProvedor::SituacaoLoteRps());
}
std::string TREZoNFSeXProvider::SituacaoLoteRpsToDescricao(TSituacaoLoteRps v) {
    return SituacaoLoteRpsDescricaoPadrao(v);
}
// Writing and reading use different tables here, unlike the other pairs below. A text that was
// read need not come out the same when it is written again.
std::string TREZoNFSeXProvider::SimNaoToStr(TnfseSimNao v) { return Escrever(v, TTabelasProvedor::SimNaoEscrita()); }
TnfseSimNao TREZoNFSeXProvider::StrToSimNao(bool& ok, std::string_view s) {
    return Ler<TnfseSimNao>(ok, s, TTabelasProvedor::SimNaoLeitura());
}
std::string TREZoNFSeXProvider::SimNaoToDescricao(TnfseSimNao v) { return v == snSim ? "Sim" : "Não"; }
std::string TREZoNFSeXProvider::SimNaoOpcToStr(TSimNaoOpc v) { return Escrever(v, TTabelasProvedor::SimNaoOpc()); }
TSimNaoOpc TREZoNFSeXProvider::StrToSimNaoOpc(bool& ok, std::string_view s) {
    return Ler<TSimNaoOpc>(ok, s, TTabelasProvedor::SimNaoOpc());
}
// RegimeAceito takes an empty text from this method as the sign that the provider has no code for
// the regime.
std::string TREZoNFSeXProvider::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) {
    return Escrever(v, TTabelasProvedor::RegimeEspecialTributacao());
}
TnfseRegimeEspecialTributacao TREZoNFSeXProvider::StrToRegimeEspecialTributacao(bool& ok, std::string_view s) {
    return Ler<TnfseRegimeEspecialTributacao>(ok, s, TTabelasProvedor::RegimeEspecialTributacao());
}
std::string TREZoNFSeXProvider::RegimeEspecialTributacaoToDescricao(TnfseRegimeEspecialTributacao v) {
    return RegimeEspecialTributacaoDescricaoPadrao(v);
}
std::string TREZoNFSeXProvider::IssRetidoToStr(TIssRetido v) { return Escrever(v, TTabelasProvedor::IssRetido()); }
TIssRetido TREZoNFSeXProvider::StrToIssRetido(bool& ok, std::string_view s) {
    return Ler<TIssRetido>(ok, s, TTabelasProvedor::IssRetido());
}
std::string TREZoNFSeXProvider::IssRetidoToDescricao(TIssRetido v) { return IssRetidoDescricaoPadrao(v); }
std::string TREZoNFSeXProvider::ResponsavelRetencaoToStr(TResponsavelRetencao v) {
    return Escrever(v, TTabelasProvedor::ResponsavelRetencao());
}
TResponsavelRetencao TREZoNFSeXProvider::StrToResponsavelRetencao(bool& ok, std::string_view s) {
    return Ler<TResponsavelRetencao>(ok, s, TTabelasProvedor::ResponsavelRetencao());
}
std::string TREZoNFSeXProvider::ResponsavelRetencaoToDescricao(TResponsavelRetencao v) {
    return ResponsavelRetencaoDescricaoPadrao(v);
}
std::string TREZoNFSeXProvider::NaturezaOperacaoToDescricao(TnfseNaturezaOperacao v) {
    return NaturezaOperacaoDescricaoPadrao(v);
}
std::string TREZoNFSeXProvider::TipoPessoaNFSeToStr(TTipoPessoaNFSe v) {
    return Escrever(v, TTabelasProvedor::TipoPessoaNFSe());
}
TTipoPessoaNFSe TREZoNFSeXProvider::StrToTipoPessoaNFSe(bool& ok, std::string_view s) {
    return Ler<TTipoPessoaNFSe>(ok, s, TTabelasProvedor::TipoPessoaNFSe());
}
std::string TREZoNFSeXProvider::ExigibilidadeISSToStr(TExigibilidadeISS v) {
    return Escrever(v, TTabelasProvedor::ExigibilidadeISS());
}
TExigibilidadeISS TREZoNFSeXProvider::StrToExigibilidadeISS(bool& ok, std::string_view s) {
    return Ler<TExigibilidadeISS>(ok, s, TTabelasProvedor::ExigibilidadeISS());
}
std::string TREZoNFSeXProvider::ExigibilidadeISSToDescricao(TExigibilidadeISS v) {
    return ExigibilidadeISSDescricaoPadrao(v);
}
std::string TREZoNFSeXProvider::TipoRpsToStr(TTipoRps v) { return Escrever(v, TTabelasProvedor::TipoRps()); }
TTipoRps TREZoNFSeXProvider::StrToTipoRps(bool& ok, std::string_view s) {
    return Ler<TTipoRps>(ok, s, TTabelasProvedor::TipoRps());
}
std::string TREZoNFSeXProvider::SituacaoTribToStr(TSituacaoTrib v) {
    return Escrever(v, TTabelasProvedor::SituacaoTrib());
}
TSituacaoTrib TREZoNFSeXProvider::StrToSituacaoTrib(bool& ok, std::string_view s) {
    return Ler<TSituacaoTrib>(ok, s, TTabelasProvedor::SituacaoTrib());
}
std::string TREZoNFSeXProvider::TributacaoToStr(TTributacao v) { return Escrever(v, TTabelasProvedor::Tributacao()); }
TTributacao TREZoNFSeXProvider::StrToTributacao(bool& ok, std::string_view s) {
    return Ler<TTributacao>(ok, s, TTabelasProvedor::Tributacao());
}
std::string TREZoNFSeXProvider::TributacaoToDescricao(TTributacao v) { return TributacaoDescricaoPadrao(v); }
std::string TREZoNFSeXProvider::TipoDeducaoToStr(TTipoDeducao v) {
    return Escrever(v, TTabelasProvedor::TipoDeducao());
}
TTipoDeducao TREZoNFSeXProvider::StrToTipoDeducao(bool& ok, std::string_view s) {
    return Ler<TTipoDeducao>(ok, s, TTabelasProvedor::TipoDeducao());
}
std::string TREZoNFSeXProvider::DeducaoPorToStr(TDeducaoPor v) { return Escrever(v, TTabelasProvedor::DeducaoPor()); }
TDeducaoPor TREZoNFSeXProvider::StrToDeducaoPor(bool& ok, std::string_view s) {
    return Ler<TDeducaoPor>(ok, s, TTabelasProvedor::DeducaoPor());
}
std::string TREZoNFSeXProvider::TipoTributacaoRPSToStr(TTipoTributacaoRPS v) {
    return Escrever(v, TTabelasProvedor::TipoTributacaoRPS());
}
TTipoTributacaoRPS TREZoNFSeXProvider::StrToTipoTributacaoRPS(bool& ok, std::string_view s) {
    return Ler<TTipoTributacaoRPS>(ok, s, TTabelasProvedor::TipoTributacaoRPS());
}
std::string TREZoNFSeXProvider::CondicaoPagToStr(TCondicaoPag v) {
    return Escrever(v, TTabelasProvedor::CondicaoPag());
}
TCondicaoPag TREZoNFSeXProvider::StrToCondicaoPag(bool& ok, std::string_view s) {
    return Ler<TCondicaoPag>(ok, s, TTabelasProvedor::CondicaoPag());
}
std::string TREZoNFSeXProvider::StatusRPSToStr(TStatusRPS v) { return Escrever(v, TTabelasProvedor::StatusRPS()); }
TStatusRPS TREZoNFSeXProvider::StrToStatusRPS(bool& ok, std::string_view s) {
    return Ler<TStatusRPS>(ok, s, TTabelasProvedor::StatusRPS());
}

// The element `nome` of the text with its own tags: the name compared without
// regard to case and followed by a blank or ">"; when absent unprefixed, the
// prefix written before ":nome" is tried.
std::string ElementoComTags(const std::string& texto, const std::string& nome) {
    // The search runs on an upper-case copy and the result is cut from the original, so positions
    // in both must agree and the case of the result is preserved.
    const std::string t = rtl::UpperCase(texto);
    auto procurar = [&](const std::string& chave) -> std::string {
        const std::string k = rtl::UpperCase(chave);
        size_t p = 0;
        for (;;) {
            p = t.find("<" + k, p);
            if (p == std::string::npos) return {};
            const size_t d = p + k.size() + 1;
            // The character after the name has to be a blank or ">", otherwise a search for
            // "Numero" would stop at "NumeroLote". After such a false hit the search goes on
            // behind it.
            if (d < t.size() && (t[d] == ' ' || t[d] == '>')) break;
            p = d;
        }
        const size_t f = t.find("</" + k + ">", p);
        if (f == std::string::npos) return {};
        // An end tag is three characters longer than its name. In an Rps element holding "12", the
        // end tag starts at 7 and the length is 7 + 3 + 3 = 13, the whole element. The first end
        // tag of the name closes it, so an element nested in one of the same name cuts it short.
        return texto.substr(p, f + k.size() + 3 - p);
    };
    std::string r = procurar(nome);
    if (!r.empty()) return r;
    // Looks for the prefix the text itself uses: it goes back from the colon to the "<" or "/"
    // before it, so "ns2:Rps" yields "ns2", and repeats the search with that prefix. This step
    // compares the name with its case, unlike the search itself.
    const size_t dp = texto.find(":" + nome);
    if (dp == std::string::npos || dp == 0) return {};
    size_t q = dp;
    while (q > 0 && texto[q - 1] != '<' && texto[q - 1] != '/') --q;
    return procurar(texto.substr(q, dp - q) + ":" + nome);
}

// The attribute texts of the start tag of `nome` (everything after the name
// up to the ">" that ends the tag).
std::string AtributosInicio(const std::string& texto, const std::string& nome) {
    size_t p = texto.find(nome);
    while (p != std::string::npos) {
        // The name must start a tag or follow a prefix, so the same word inside a text or a longer
        // name is passed over. The result keeps its leading blank, as in Id="1" of an Rps tag, and
        // is empty for a tag without attributes.
        const bool comeco = p > 0 && (texto[p - 1] == '<' || texto[p - 1] == ':');
        const size_t d = p + nome.size();
        if (comeco && d < texto.size() && (texto[d] == ' ' || texto[d] == '>')) {
            const size_t gt = texto.find('>', d);
            return gt == std::string::npos ? std::string() : texto.substr(d, gt - d);
        }
        p = texto.find(nome, p + 1);
    }
    return {};
}


// Without "://" the text is taken to begin with the host. The port stays in the result:
// "host:8080/nfse" gives "host:8080". Without a slash after the host, the rest of the text is
// returned.
std::string HostDaUrl(std::string_view url) {
    const size_t esquema = url.find("://");
    const size_t inicio = esquema == std::string_view::npos ? 0 : esquema + 3;
    const size_t fim = url.find('/', inicio);
    return std::string(url.substr(inicio, fim == std::string_view::npos ? std::string_view::npos : fim - inicio));
}

// Parses the answer and passes its root to the member's reader. The document is local, so the
// reader must not keep nodes after it returns. An empty answer gets an error of its own, while a
// text that does not parse and a reader that throws both become an unreadable-answer error and do
// not reach the caller as exceptions.
void LerRetornoXml(TNFSeWebserviceResponse& r, const std::function<void(const xml::TXmlNode&)>& ler) {
    if (r.ArquivoRetorno.empty()) {
        r.Erros.Adicionar(erros::XmlVazio);
        return;
    }
    try {
        const xml::TXmlDocument d = xml::TXmlDocument::Parse(r.ArquivoRetorno);
        const TEscopoTabServicos escopo;
        ler(d.Root());
    } catch (const std::exception& e) {
        r.Erros.AdicionarRespostaIlegivel(e.what());
    }
}

}  // namespace quarv::nfse
