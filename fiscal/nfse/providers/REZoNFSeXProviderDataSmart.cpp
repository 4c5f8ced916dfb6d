// DataSmart202 (data version 2.02): one NFS-e per call (GerarNfse), no
// batches; every call a "dat:<Operation>" element that refers to the
// "nfse:<Message>" element beside it, which carries the header and the
// message (escaped) and the login block "Username"/"Password"/"Prefeitura"
// (the city's alias in production, "BANCO_DEMONSTRACAO" in homologation;
// escaped, and masked with the issuer's credentials in the saved files);
// no client certificate on the connection; answers read from its own paths.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// Drives the calls of the provider from a table: each row ties a service to the operation and
// message names that MontarChamada puts in the request. An answer then goes through
// TratarXmlRetornado to the provider's LerResposta methods, which try LerRespostaDeMensagens first
// and look for notes or a cancellation after it. Notes found are matched to the loaded ones by RPS
// number and saved in CarregarComp. The services switched off in the provider's Configuracao have
// no row here, so the two have to change together.
struct TOperacaoDataSmart {
    TServicoNFSe Servico;
    std::string_view Acao;
    std::string_view Mensagem;
    bool Faixa;   // the answer looked for two levels further
};

// A service without a row makes MontarChamada return false. For svGerarNFSe the row gives the pair
// "dat:GerarNfse" and "nfse:GerarNfseEnvio". The array size is written out, so a new row needs the
// 4 raised as well; a size larger than the number of rows would leave zero-filled entries that a
// search by service could meet.
constexpr std::array<TOperacaoDataSmart, 4> OperacoesDataSmart{{
    {svGerarNFSe, "GerarNfse", "GerarNfseEnvio", false},
    {svConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaEnvio", true},
    {svConsultarNFSeRps, "ConsultarNfsePorRps", "ConsultarNfsePorRpsEnvio", false},
    {svCancelarNFSe, "CancelarNfse", "CancelarNfseEnvio", false},
}};

using TNo = xml::TXmlNode;

// The messages of an answer that comes as "gerarNfseResponse": true when
// the answer was one (the reading ends there).
bool LerRespostaDeMensagens(TREZoNFSeProviderABRASFv2& p, const TNo& raiz, TNFSeWebserviceResponse& r) {
    // The same element name is tested for the emission, the queries and the cancellation, so a
    // cancellation that is refused with messages is recognised here too, before its own
    // "cancelarNfseResponse" is looked for.
    const TNo g = raiz.Child("gerarNfseResponse");
    if (g.IsNull()) return false;
    p.LerListaMensagens(g.Child("GerarNfseResposta"), r, "ListaMensagemRetorno", "MensagemRetorno");
    return true;
}

// One returned "CompNfse" loaded into the note of its RPS number (a new note
// when none has it) and saved; the RPS number in the response.
void CarregarComp(TREZoNFSeXProvider& p, const TNo& comp, TNFSeWebserviceResponse& r) {
    // A missing level gives a null node on which the next Child can still be called, so the path
    // is walked without a test at each step.
    const TNo inf = comp.Child("Nfse").Child("InfNfse");
    r.NumeroRps = TNFSeRClass::Texto(inf.Child("DeclaracaoPrestacaoServico")
                                         .Child("InfDeclaracaoPrestacaoServico")
                                         .Child("Rps")
                                         .Child("IdentificacaoRps"),
                                     "Numero");
    // An empty number goes in as nullptr instead of being searched for, so a returned note without
    // an RPS number is not matched to a loaded note that has none either.
    TNotaFiscal* nota = p.CarregarXmlNfse(
        r.NumeroRps.empty() ? nullptr : p.Componente().NotasFiscais().FindByRps(r.NumeroRps), comp);
    p.SalvarXmlNfse(*nota);
}

// (The emission's and the RPS query's responses keep the verification code
// in a member of their own.)
template <class R>
void LerNota(const TNo& comp, R& r) {
    // With several notes in one answer each call overwrites these fields, so the response ends
    // with the data of the last note.
    const TNo inf = comp.Child("Nfse").Child("InfNfse");
    r.NumeroNota = TNFSeRClass::Texto(inf, "Numero");
    r.CodigoVerificacao = TNFSeRClass::Texto(inf, "CodigoVerificacao");
    r.Data = TNFSeRClass::Data(inf, "DataEmissao");
}

}  // namespace

class TNFSeW_DataSmart202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_DataSmart202"; }
    // The base settings come first; called after these lines, they could undo the choices made
    // here.
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        OcorrenciaOutrasInformacoes = 0;
        // -1 keeps the municipal tax code out of the RPS.
        OcorrenciaCodigoTributacaoMunicipio = -1;
        GerarIdDeclaracao = false;
        GerarIDRps = true;
    }
};

// Adds nothing to the ABRASF reader; it exists as a type because the provider's creators macro
// names one writer, one reader and one web service class.
class TNFSeR_DataSmart202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceDataSmart202 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao});
    }

protected:
    // Leaves the call untouched and returns false when the service is not in the table. Otherwise
    // it fills the SOAP action, the body, the namespaces and the path to the answer.
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoDataSmart* o = OperacaoDaTabela(OperacoesDataSmart, s);
        if (!o) return false;
        const std::string ns = NameSpaceCidade(), acao(o->Acao);
        const TEmitenteConfNFSe& e = Configuracoes().Geral().Emitente;
        // The production alias comes from the city's "AliasCidade" parameter, so a city set up
        // without it has no database name of its own to send.
        const std::string alias = Homologacao() ? std::string("BANCO_DEMONSTRACAO") : Parametros().ValorParametro("AliasCidade");
        c.Acao = JuntarUrl(ns, "/" + acao);
        // Two sibling elements: the operation holds just a reference, href "#1", and the message
        // element carries the matching id "1". The two values have to stay equal, or the operation
        // points at nothing.
        c.Corpo = Elemento("dat:" + acao, "<parameters href=\"#1\"/>") +
                  Elemento("nfse:" + std::string(o->Mensagem),
                           Elemento("nfseCabecMsg", Carregar(cab, cgEscapado)) +
                               Elemento("nfseDadosMsg", Carregar(msg, cgEscapado)) + ElementoEscapado("Username", e.WSUser) +
                               ElementoEscapado("Password", e.WSSenha) + ElementoEscapado("Prefeitura", alias),
                           " id=\"1\"");
        // Both prefixes used in the body are declared here: "dat" follows the city's namespace,
        // while "nfse" is bound to the fixed ABRASF one.
        c.NameSpaces = {DeclaracaoNS("dat", ns), DeclaracaoNS("nfse", NameSpaceABRASFv2)};
        c.Respostas = {"return", "outputXML"};
        // For the range query the path becomes return, outputXML, gerarNfseResponse,
        // GerarNfseResposta.
        if (o->Faixa) c.Respostas.insert(c.Respostas.end(), {"gerarNfseResponse", "GerarNfseResposta"});
        return true;
    }
};

class TREZoNFSeProviderDataSmart202 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        // Has to agree with the services below: both batch modes are off and the table has no
        // batch operation, so single generation is the mode left.
        g.ModoEnvio = mdGerarNFSe;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerLogin = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = false;
        s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
        g.Particularidades.PermiteTagOutrasInformacoes = true;
        DefinirVersoes(*this, "2.02", "2.02", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_DataSmart202, TNFSeR_DataSmart202, TREZoNFSeXWebserviceDataSmart202)

    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        // The order of the tests matters: an answer made of messages holds no "CompNfse" at this
        // level, and without the early return it would also get the "no note" error.
        LerRetornoXml(r, [&](const TNo& raiz) {
            if (LerRespostaDeMensagens(*this, raiz, r)) return;
            const std::vector<TNo> comps = raiz.Children("CompNfse");
            if (comps.empty()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            for (const TNo& c : comps) {
                LerNota(c, r);
                CarregarComp(*this, c, r);
            }
        });
    }
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        LerRetornoXml(r, [&](const TNo& raiz) {
            if (LerRespostaDeMensagens(*this, raiz, r)) return;
            const TNo c = raiz.Child("CompNfse");
            if (c.IsNull()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            // The cancellation is recognised by the presence of the element alone; its content is
            // not read here. The note is still loaded and saved afterwards.
            if (!c.Child("NfseCancelamento").IsNull()) r.DescSituacao = "Nota Cancelada";
            LerNota(c, r);
            CarregarComp(*this, c, r);
        });
    }
    void LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override {
        LerRetornoXml(r, [&](const TNo& raiz) {
            if (LerRespostaDeMensagens(*this, raiz, r)) return;
            const std::vector<TNo> comps = raiz.Children("CompNfse");
            if (comps.empty()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            // No note number or date is copied to the response here; what CarregarComp leaves in
            // it is the RPS number of the last note.
            for (const TNo& c : comps) CarregarComp(*this, c, r);
        });
    }
    // Walks down to the confirmation and stops at the first level that is absent, with a different
    // error for each: the answer itself, the cancellation, the confirmation. The response's
    // cancellation data is touched only once the confirmation has been found.
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerRetornoXml(r, [&](const TNo& raiz) {
            if (LerRespostaDeMensagens(*this, raiz, r)) return;
            const TNo resposta = raiz.Child("cancelarNfseResponse");
            if (resposta.IsNull()) return void(r.Erros.Adicionar(erros::RetCancelamento));
            // A level of the path missing below the answer: the
            // cancellation's note is not there.
            const TNo canc = resposta.Child("CancelarNfseResposta").Child("RetCancelamento").Child("NfseCancelamento");
            if (canc.IsNull()) return void(r.Erros.Adicionar(erros::NfseCancelamento));
            const TNo conf = canc.Child("Confirmacao");
            if (conf.IsNull()) return void(r.Erros.Adicionar("X204", "Confirmação do Cancelamento não encontrada."));
            // An object already in the response is reused, so the reference taken next is valid in
            // both cases.
            if (!r.RetCancelamento) r.RetCancelamento = std::make_unique<TRetCancelamento>();
            TRetCancelamento& ret = *r.RetCancelamento;
            ret.DataHora = TNFSeRClass::DataHora(conf, "DataHora");
            const TNo inf = conf.Child("Pedido").Child("InfPedidoCancelamento");
            ret.Pedido.CodigoCancelamento = TNFSeRClass::Texto(inf, "CodigoCancelamento");
            const TNo id = inf.Child("IdentificacaoNfse");
            TIdentificacaoNfse& i = ret.Pedido.IdentificacaoNfse;
            i.Numero = TNFSeRClass::Texto(id, "Numero");
            i.InscricaoMunicipal = TNFSeRClass::Texto(id, "InscricaoMunicipal");
            i.CodigoMunicipio = TNFSeRClass::Texto(id, "CodigoMunicipio");
            if (const TNo doc = id.Child("CpfCnpj"); !doc.IsNull()) {
                i.Cnpj = TNFSeRClass::Texto(doc, "Cnpj");
                // The one field serves both documents: a provider identified by CPF has no "Cnpj"
                // text, and its CPF is stored in Cnpj instead.
                if (i.Cnpj.empty()) i.Cnpj = TNFSeRClass::Texto(doc, "Cpf");
            }
        });
    }
};

namespace membros {
// The provider is registered under a text name that does not follow a renaming of the class by
// itself.
void RegistrarDataSmart() {
    RegistrarClasseProvedor<TREZoNFSeProviderDataSmart202>("TREZoNFSeProviderDataSmart202");
}
}  // namespace membros

}  // namespace quarv::nfse
