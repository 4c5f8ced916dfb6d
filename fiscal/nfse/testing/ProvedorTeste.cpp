/*
 * Supplies a provider that tests can run in place of a real city's, with messages built, sent and
 * read as ABRASF 2.0x prescribes. RegistrarProvedorTeste puts the class under its name, and the
 * framework then reaches the overrides through the provider base. NovoEscritorXml and
 * NovoLeitorXml give the note's XML, while NovoWebservice gives the SOAP client whose operations
 * all end in Chamar. The batch-situation query is the exception, because its request and its
 * answer are both handled here. Criados is the one piece of state shared between instances.
 */
#include "fiscal/nfse/testing/ProvedorTeste.h"

#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXServicos.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse::teste {

namespace {

class TWebserviceTeste : public TREZoNFSeXWebserviceSoap11 {
public:
    using TREZoNFSeXWebserviceSoap11::TREZoNFSeXWebserviceSoap11;

// Each operation differs only in the method it overrides and the name it puts on the wire, so the
// macro keeps the two side by side. A wrong name changes the action, the request element and the
// expected response element together.
#define QUARV_OPERACAO_TESTE(metodo, nome)                                                        \
    std::string metodo(const std::string& cabecalho, const std::string& mensagem) override {     \
        return Chamar(nome, cabecalho, mensagem);                                                 \
    }
    QUARV_OPERACAO_TESTE(Recepcionar, "RecepcionarLoteRps")
    QUARV_OPERACAO_TESTE(RecepcionarSincrono, "RecepcionarLoteRpsSincrono")
    QUARV_OPERACAO_TESTE(TesteEnvio, "TesteEnvioLoteRps")
    QUARV_OPERACAO_TESTE(GerarNFSe, "GerarNfse")
    QUARV_OPERACAO_TESTE(ConsultarLote, "ConsultarLoteRps")
    QUARV_OPERACAO_TESTE(ConsultarSituacao, "ConsultarSituacaoLoteRps")
    QUARV_OPERACAO_TESTE(ConsultarNFSeRps, "ConsultarNfsePorRps")
    QUARV_OPERACAO_TESTE(ConsultarNFSePorFaixa, "ConsultarNfsePorFaixa")
    QUARV_OPERACAO_TESTE(ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado")
    QUARV_OPERACAO_TESTE(ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado")
    QUARV_OPERACAO_TESTE(CancelarNFSe, "CancelarNfse")
    QUARV_OPERACAO_TESTE(SubstituirNFSe, "SubstituirNfse")
#undef QUARV_OPERACAO_TESTE

private:
    // For GerarNfse this sends the element ws:GerarNfse under the action AcaoTeste followed by
    // GerarNfse, and looks for the answer in GerarNfseResponse, then outputXML. Header and message
    // go in as markup, without escaping, so both must already be XML that can stand inside an
    // element.
    std::string Chamar(const std::string& nome, const std::string& cabecalho, const std::string& mensagem) {
        DadosMsg = mensagem;
        const std::string corpo = "<ws:" + nome + " xmlns:ws=\"" + std::string(AcaoTeste) + "\"><ws:nfseCabecMsg>" +
                                  cabecalho + "</ws:nfseCabecMsg><ws:nfseDadosMsg>" + mensagem +
                                  "</ws:nfseDadosMsg></ws:" + nome + ">";
        return Executar(std::string(AcaoTeste) + nome, corpo, {nome + "Response", "outputXML"}, {});
    }
};

}  // namespace

// The constructor only adds to this count and it lasts as long as the process, so a test should
// compare it with an earlier reading or set it first.
int TProvedorTesteABRASF::Criados = 0;

TProvedorTesteABRASF::TProvedorTesteABRASF(TREZoNFSeX* componente) : TREZoNFSeProviderABRASFv2(componente) {
    ++Criados;
}

void TProvedorTesteABRASF::Configuracao() {
    // The base runs first so that its defaults cannot overwrite the setting below.
    TREZoNFSeProviderABRASFv2::Configuracao();
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TProvedorTesteABRASF::NovoEscritorXml(TNFSe& nfse) {
    return TNFSeWClass::Criar<TNFSeW_ABRASFv2>(*this, nfse);
}

std::unique_ptr<TNFSeRClass> TProvedorTesteABRASF::NovoLeitorXml(TNFSe& nfse) {
    return TNFSeRClass::Criar<TNFSeR_ABRASFv2>(*this, nfse);
}

std::unique_ptr<TREZoNFSeXWebservice> TProvedorTesteABRASF::NovoWebservice(TServicoNFSe servico) {
    const std::string url = GetURLServico(servico);
    // A service without an address fails here, with the provider's own message, before any client
    // exists.
    if (url.empty()) throw EREZoDFeException(MensagemSemURL());
    return std::make_unique<TWebserviceTeste>(FAOwner, "text/xml;charset=UTF-8", "POST", url, servico);
}

void TProvedorTesteABRASF::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
    const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
    // This is the complete request, since MontarMensagemConsultaSituacao is overridden to do
    // nothing. GetCpfCnpj and GetInscMunic return pieces that are placed unescaped, while the
    // protocol is plain text and has to be escaped.
    r.ArquivoEnvio = "<ConsultarSituacaoLoteRpsEnvio xmlns=\"" + std::string(NameSpaceABRASFv2) +
                     "\"><Prestador><CpfCnpj>" + GetCpfCnpj(e.CNPJ) + "</CpfCnpj>" + GetInscMunic(e.InscMun) +
                     "</Prestador><Protocolo>" + xml::EscapeText(r.Protocolo) +
                     "</Protocolo></ConsultarSituacaoLoteRpsEnvio>";
}

void TProvedorTesteABRASF::LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
    // An empty answer becomes an entry in the error list instead of reaching the parser, and
    // Situacao keeps the value it had.
    if (r.ArquivoRetorno.empty()) {
        r.Erros.Adicionar(erros::XmlVazio);
        return;
    }
    const xml::TXmlDocument d = xml::TXmlDocument::Parse(r.ArquivoRetorno);
    r.Situacao = TNFSeRClass::Texto(d.Root(), "Situacao");
}

void RegistrarProvedorTeste() {
    RegistrarServicosNFSe();
    RegistrarClasseProvedor<TProvedorTesteABRASF>(std::string(ClasseProvedorTeste));
}

}  // namespace quarv::nfse::teste
