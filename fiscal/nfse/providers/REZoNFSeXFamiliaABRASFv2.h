#pragma once
// What every member provider of the ABRASF 2.0x family shares besides the
// ABRASF 2.0x base: how a message travels inside its SOAP operation (raw,
// escaped or in CDATA), the three body shapes that recur (the ABRASF request
// pair, one message parameter, the bare message), the standard names of the
// ten ABRASF operations, the steps that clean an answer before its result
// element is looked up, the three creators of a member and its transport
// base, which turns each ABRASF operation into the one call the member
// describes.
//
// A member is four classes: its provider (on TREZoNFSeProviderABRASFv2 or on
// another member), its RPS writer (on TNFSeW_ABRASFv2), its reader (on
// TNFSeR_ABRASFv2) and its transport (on TREZoNFSeXWebserviceABRASFv2). The
// members of the ABRASF 1.00 family build the same way on the 1.00 bases
// and use the same transport base (which also routes the batch situation
// and the NFS-e query that only 1.00 has). The
// namespaces, SOAP actions and hosts a member does not fix come from its
// city-table section (ProNameSpace/HomNameSpace, ProSoapAction/HomSoapAction).
#include <array>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"

namespace quarv::nfse {

class TNFSeWClass;
class TNFSeRClass;

// The target namespace of the ABRASF service description (no path).
inline constexpr std::string_view NameSpaceServicoABRASF = "http://nfse.abrasf.org.br";

// ---------------------------------------------------------------------------
// Carrying a message inside an element

enum TCarga : uint8_t {
    cgBruto,      // unchanged
    cgEscapado,   // "&", "<" and ">" escaped: the text of the element is the message
    cgCDATA       // inside "<![CDATA[" and "]]>"
};

std::string Carregar(std::string_view mensagem, TCarga carga);
// "<nome atributos>conteudo</nome>".
std::string Elemento(std::string_view nome, std::string_view conteudo, std::string_view atributos = {});
// "<nome>valor</nome>" with the value escaped as element text.
std::string ElementoEscapado(std::string_view nome, std::string_view valor);
// The text of every element `nome` (with or without attributes) replaced by
// as many asterisks: a token an answer returns, in its saved copy.
std::string MascararConteudo(std::string texto, std::string_view nome);
// The ABRASF request pair: "<O><nfseCabecMsg>header</nfseCabecMsg><nfseDadosMsg>message</nfseDadosMsg></O>"
// (prefixoFilhos before the two inner names).
std::string CorpoPadraoA(std::string_view operacao, const std::string& cabecalho, const std::string& mensagem,
                         TCarga carga = cgEscapado, std::string_view prefixoFilhos = {},
                         std::string_view atributos = {});
// One message parameter: "<O><D>message</D></O>".
std::string CorpoPadraoB(std::string_view operacao, std::string_view dados, const std::string& mensagem,
                         TCarga carga, std::string_view atributos = {});

// One row of a member's table of operations: the service, the element that
// wraps the call, the action (or the element inside the wrapper) and the
// answer element.
struct TOperacaoMembro {
    TServicoNFSe Servico;
    std::string_view Elemento;
    std::string_view Acao;
    std::string_view Resposta;
};
// The row of the service (nullptr when the member does not offer it).
template <class T, size_t N>
const T* OperacaoDaTabela(const std::array<T, N>& tabela, TServicoNFSe servico) {
    for (const T& o : tabela)
        if (o.Servico == servico) return &o;
    return nullptr;
}

// The standard names of an ABRASF 2.0x operation (empty for the others).
struct TNomesABRASF {
    std::string_view Operacao;   // "RecepcionarLoteRpsRequest"
    std::string_view Acao;       // "RecepcionarLoteRps"
    std::string_view Resposta;   // "EnviarLoteRpsResposta"
};
const TNomesABRASF& NomesABRASF(TServicoNFSe servico);
// The names of an ABRASF 1.00 operation: Operacao and Acao both the
// operation ("ConsultarSituacaoLoteRps"); empty for the services 1.00 lacks.
const TNomesABRASF& NomesABRASFv1(TServicoNFSe servico);
// ' xmlns="value"' (value escaped).
std::string DeclaracaoPadrao(std::string_view valor);
// "ws" + "=" + value as a namespace declaration: xmlns:ws="value".
std::string DeclaracaoNS(std::string_view prefixo, std::string_view valor);

// ---------------------------------------------------------------------------
// Cleaning an answer (each step returns the text it was given, changed)

using TPassoRetorno = std::string (*)(std::string);

// The content of the SOAP Body, or the whole text without one.
std::string Corpo(std::string texto);
// The entities of markup and of accented letters decoded (UTF-8 in, UTF-8 out).
std::string Entidades(std::string texto);
// The entities decoded only when the text carries an escaped document
// ("&lt;"): a plain text's "&amp;" is left to the parser.
std::string EntidadesDeDocumento(std::string texto);
// The first XML declaration removed.
std::string Declaracao(std::string texto);
// Every XML declaration removed.
std::string DeclaracaoTodas(std::string texto);
// Line breaks removed, and every blank that touches a tag ("> x", "x <").
std::string Espacos(std::string texto);
// Every byte outside the unreserved set of an address as %XX.
std::string CodificarParaUrl(std::string_view texto);
// Espacos repeated until the text no longer changes.
std::string EspacosTodos(std::string texto);
// Line breaks, tabs and their escapes removed, "<br>" and "<br >" made ";".
std::string Quebras(std::string texto);
// The prefixes ns1: to ns5:, tc:, ii:, p1:, nfse: and m: taken off the tags.
std::string Prefixos(std::string texto);
// The CDATA marks removed (their content stays).
std::string SemCDATA(std::string texto);
// "&lt;", "&gt;" and "&quot;" decoded, nothing else.
std::string Colchetes(std::string texto);
// Every "&" escaped again.
std::string EComercial(std::string texto);
// Blanks at both ends removed.
std::string Aparar(std::string texto);
// A text that is not XML becomes one message of an answer whose top element
// "a" is the answer itself.
std::string Envolver(std::string texto);
// The transport's normalisation: UTF-8 with its declaration in front.
std::string UTF8(std::string texto);
// Every occurrence of de replaced by para.
std::string Substituir(std::string texto, std::string_view de, std::string_view para);

// The steps applied in order.
std::string TratarRetorno(std::string texto, std::initializer_list<TPassoRetorno> passos);

// ---------------------------------------------------------------------------
// The transport of a member

// What one operation sends: its SOAP action, the body, the answer tags, the
// namespace declarations of the envelope and the content of the SOAP
// header (empty: no header).
struct TChamadaSoap {
    std::string Acao;
    std::string Corpo;
    TListaNomes Respostas;
    TListaNomes NameSpaces;
    std::string CabecalhoSoap;
};

class TREZoNFSeXWebserviceABRASFv2 : public TREZoNFSeXWebserviceSoap11 {
public:
    using TREZoNFSeXWebserviceSoap11::TREZoNFSeXWebserviceSoap11;

#define QUARV_OPERACAO_FAMILIA(nome) std::string nome(const std::string& cabecalho, const std::string& mensagem) override;
    QUARV_OPERACAO_FAMILIA(Recepcionar)
    QUARV_OPERACAO_FAMILIA(ConsultarSituacao)
    QUARV_OPERACAO_FAMILIA(ConsultarNFSe)
    QUARV_OPERACAO_FAMILIA(RecepcionarSincrono)
    QUARV_OPERACAO_FAMILIA(GerarNFSe)
    QUARV_OPERACAO_FAMILIA(ConsultarLote)
    QUARV_OPERACAO_FAMILIA(ConsultarNFSeRps)
    QUARV_OPERACAO_FAMILIA(ConsultarNFSePorFaixa)
    QUARV_OPERACAO_FAMILIA(ConsultarNFSePorChave)
    QUARV_OPERACAO_FAMILIA(ConsultarNFSeServicoPrestado)
    QUARV_OPERACAO_FAMILIA(ConsultarNFSeServicoTomado)
    QUARV_OPERACAO_FAMILIA(ConsultarLinkNFSe)
    QUARV_OPERACAO_FAMILIA(CancelarNFSe)
    QUARV_OPERACAO_FAMILIA(SubstituirNFSe)
#undef QUARV_OPERACAO_FAMILIA

    // The address-dependent texts of the city table for the environment of
    // the call (ProNameSpace or HomNameSpace, ProSoapAction or HomSoapAction).
    std::string NameSpaceCidade() const;
    std::string SoapActionCidade() const;
    // The provider's city-table parameters.
    const TREZoNFSeXConfigParams& Parametros() const;
    bool Homologacao() const;

protected:
    // The call of one operation; false when the member does not offer it
    // (the framework's "Serviço não implementado para este provedor.").
    virtual bool MontarChamada(TServicoNFSe servico, const std::string& cabecalho, const std::string& mensagem,
                               TChamadaSoap& chamada) = 0;
    // The call most members make: false when the operation is not offered;
    // otherwise the action "<namespace><separator><action>", the body in the
    // operation element "nfse:<operation>" (data carried as text), the
    // namespace "nfse" declared, and the answer tags `antes` followed by the
    // operation's own answer.
    bool ChamadaPadraoNfse(TServicoNFSe servico, const std::string& cabecalho, const std::string& mensagem,
                           TChamadaSoap& chamada, TListaNomes antes, std::string_view separador = "/");

private:
    std::string Chamar(TServicoNFSe servico, const std::string& cabecalho, const std::string& mensagem);
};

// The plainest member transport: the ABRASF request pair under the "nfse"
// prefix (ChamadaPadraoNfse with "outputXML" before the answer element) and
// the answer cleaned by Body, Entities and Declaration.
class TREZoNFSeXWebservicePadraoNfse : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        return ChamadaPadraoNfse(s, cab, msg, c, {"outputXML"});
    }
};

// A transport whose requests carry secrets derived from the issuer's
// credentials (a digest of the password, their encoded forms, a token):
// masked, like the credentials, in the saved envelopes and the log.
template <class T>
class TComSegredoDerivado : public T {
public:
    using T::T;
    void ArquivarEnvio(const std::string& envio, const std::string& dados) override {
        T::ArquivarEnvio(Mascarar(envio), dados);
    }
    void FazerLog(std::string_view texto, bool mostrar) override { T::FazerLog(Mascarar(std::string(texto)), mostrar); }

protected:
    virtual std::vector<std::string> SegredosDerivados() const = 0;

private:
    std::string Mascarar(std::string texto) const;
};

// The WS-Security 1.0 header of a UsernameToken with a PasswordText
// password, for the SOAP header of a call: user and password escaped; the
// nonce (Base64) and the creation time only when given.
std::string CabecalhoUsernameToken(std::string_view id, std::string_view usuario, std::string_view senha,
                                   std::string_view nonce = {}, std::string_view criado = {});

// ---------------------------------------------------------------------------
// The creators of a member

// Raises the missing-address text of the provider's environment.
[[noreturn]] void LevantarSemURL(const TREZoNFSeXProvider& provedor);

// The member's transport for the operation's address (SOAP 1.1, "text/xml",
// "POST"); without an address the text of the environment is raised.
template <class T>
std::unique_ptr<TREZoNFSeXWebservice> NovoWebserviceMembro(TREZoNFSeXProvider& provedor, TServicoNFSe servico,
                                                           std::string url = {}, std::string tipo = "text/xml") {
    if (url.empty()) url = provedor.GetURLServico(servico);
    if (url.empty()) LevantarSemURL(provedor);
    return std::make_unique<T>(&provedor.Componente(), std::move(tipo), "POST", std::move(url), servico);
}

// The three creators of a member with writer W, reader R and transport T.
#define QUARV_CRIADORES_MEMBRO(W, R, T)                                                          \
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {                        \
        return TNFSeWClass::Criar<W>(*this, nfse);                                              \
    }                                                                                           \
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {                          \
        return TNFSeRClass::Criar<R>(*this, nfse);                                              \
    }                                                                                           \
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {       \
        return NovoWebserviceMembro<T>(*this, servico);                                         \
    }

// The reader of a member whose national addresses name their municipality
// their own way: the provider's group and the taker's "Endereco" read
// alike (the street from "Endereco" only, the provider's country after it),
// then NomearMunicipio; the taker's address abroad as the family reads it.
class TNFSeR_EnderecoMunicipioProprio : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
    void ExtrairEnderecoPrestador(const TNo& e, std::string_view nome) override;
    void ExtrairEnderecoTomador(const TNo& e) override;

protected:
    // The municipality's code, name and (when "Uf" was empty) state.
    virtual void NomearMunicipio(TEndereco& a) = 0;

private:
    void LerEndereco(const TNo& g, TEndereco& a);
};

// A code table of a member's own: value, code, description.
struct TCodigoMembro {
    int Valor;
    std::string_view Codigo;
    std::string_view Descricao;
};
// The code of a value ("" when the table has none).
std::string CodigoDoValor(std::span<const TCodigoMembro> tabela, int valor);
// The description of a value ("" when the table has none).
std::string DescricaoDoValor(std::span<const TCodigoMembro> tabela, int valor);
// The value of a code, compared without regard to case; padrao and ok false
// when the table has no such code.
int ValorDoCodigo(std::span<const TCodigoMembro> tabela, std::string_view codigo, int padrao, bool& ok);

// The XML namespace of the city table for the environment (HomXMLNameSpace
// in the test environment, ProXMLNameSpace otherwise; the production one
// when the test one is empty).
std::string XmlNameSpaceCidade(const TConfigWebServices& w, bool homologacao);
// The cancellation of a returned NFS-e told only by
// "NfseCancelamento/Confirmacao/DataHoraCancelamento" (read with the date
// kind `tipo`): the date and the flag, and "Nota Cancelada" as the situation.
void LerCancelamentoConfirmado(const xml::TXmlNode& e, TNFSeWebserviceResponse& r, uint8_t tipo);

// The notes of an answer's "ListaNfse" ("X202" without it, "X203" without
// any "CompNfse"), each loaded into the note of its RPS number (a new note
// when none has it) and saved; a note without its RPS number ends the
// reading with an error, or is skipped when pularSemRps.
void LerNotasGeradas(TREZoNFSeXProvider& provedor, const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r,
                     bool pularSemRps = false);
// One returned "CompNfse" loaded into the note of its RPS number (a new note
// when none has it) and saved; false, with nothing loaded, when it lacks
// the RPS number.
bool CarregarNotaGerada(TREZoNFSeXProvider& provedor, const xml::TXmlNode& comp);

// An ABRASF 1.00 provider with the single emission (GerarNfse): the RPS of
// the list (no more than MaxRpsGerarNFSe) in "GerarNfseEnvio", declared in
// the namespace of its GerarNFSe element; the other modes are the base's.
class TREZoNFSeProviderABRASFv1Unitario : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void MontarPedidoEmite(TNFSeEmiteResponse& r) override;
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
};

// The answer of an ABRASF 1.00 emission that returns its notes: the
// messages (of the batch's own list too, when it comes beside the general
// one), the reception date, the protocol and the notes (LerNotasGeradas).
void LerEmissaoComNotas(TREZoNFSeProviderABRASFv1& provedor, const xml::TXmlNode& raiz, TNFSeEmiteResponse& r);

// The content of the first element named nome (its name compared without
// regard to case, with or without a prefix): the text between the end of its
// start tag and its end tag; "" when it is not there or empty.
std::string ConteudoDoElemento(std::string_view texto, std::string_view nome);

// The message with the default namespace ns declared on its root (after an
// XML declaration): a member that sends its messages without the layout's
// namespace is validated against the layout's schema on such a copy.
std::string ComNameSpacePadrao(std::string_view mensagem, std::string_view ns);

// Whether the provider's component works in the test environment.
bool AmbienteHomologacao(const TREZoNFSeXProvider& provedor);

// The versions of a member: VersaoDados and VersaoAtrib, and the header
// computed again with them when recalcular is set.
void DefinirVersoes(TREZoNFSeXProvider& provedor, std::string_view dados, std::string_view atrib,
                    bool recalcularCabecalho);

}  // namespace quarv::nfse
