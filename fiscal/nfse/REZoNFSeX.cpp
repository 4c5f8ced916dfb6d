/*
 * Runs the NFS-e operations by passing request values and answers through the shared response
 * objects of FWebService, which the provider's executors work on. An operation first requires a
 * provider, then usually clears its response before writing the request into it; clearing later
 * would wipe the request. Emission, cancellation and substitution also obtain a login token first
 * where the provider demands one, and the first two repeat the call once if a kept token is
 * refused. Emission can go on to query the batch and print the confirmed notes. AtualizarProvedor
 * must have found a provider beforehand, since the operations throw without one.
 */
#include "fiscal/nfse/REZoNFSeX.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "fiscal/nfse/REZoNFSeXDANFSeClass.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Signature.h"

namespace quarv::nfse {

// The factory makes the base class hold a TConfiguracoesNFSe, which is what the static_cast in
// Configuracoes() relies on.
TREZoNFSeX::TREZoNFSeX()
    : TREZoDFe([](TREZoDFe* d) { return std::make_unique<TConfiguracoesNFSe>(d); }),
      FNotasFiscais(std::make_unique<TNotasFiscais>(this)) {
    RegistrarServicosNFSe();
}

// The print object is detached first, so that it keeps no pointer to a dead component. The
// provider, which was created from this component, goes next, while the note list, the responses
// and the configuration still exist.
TREZoNFSeX::~TREZoNFSeX() {
    SetDANFSE(nullptr);
    FProvider.reset();
}

void TREZoNFSeX::SetStatus(TStatusNFSeX status) {
    if (status == FStatus) return;
    // Stored before the handler runs, so a handler that reads Status() sees the new value, and one
    // that sets the same status again returns at the first test.
    FStatus = status;
    if (OnStatusChange) OnStatusChange();
}

void TREZoNFSeX::SetDANFSE(TREZoNFSeXDANFSeClass* danfse) {
    if (danfse == FDANFSE) return;
    TREZoNFSeXDANFSeClass* antigo = FDANFSE;
    // The field changes before either print object is told. Should one of them call back here with
    // the same pointer, the equality test above ends the recursion.
    FDANFSE = danfse;
    // The old object is released only while it still points to this component; one already
    // attached elsewhere keeps its new owner.
    if (antigo && antigo->REZoNFSe() == this) antigo->SetREZoNFSe(nullptr);
    if (danfse) danfse->SetREZoNFSe(this);
}

void TREZoNFSeX::GarantirIniServicos() { CarregarIniServicos(true); }

void TREZoNFSeX::AtualizarProvedor() {
    // The old provider is destroyed before the new one is requested. If the manager throws or
    // finds none, no provider is left and ExigirProvedor refuses the operations, instead of the
    // former city's provider answering for the new one.
    FProvider.reset();
    FProvider = TREZoNFSeXProviderManager::ObterProvedor(*this);
    if (!FProvider) return;
    TConfigGeral& g = FProvider->ConfigGeral();
    TGeralConfNFSe& geral = Configuracoes().Geral();
    // This value travels from the configuration to the provider; the three below travel the other
    // way.
    g.TabServicosExt = Configuracoes().Arquivos().TabServicosExt();
    geral.Autenticacao = g.Autenticacao;
    geral.ServicosDisponibilizados = g.ServicosDisponibilizados;
    geral.Particularidades = g.Particularidades;
}

void TREZoNFSeX::ExigirProvedor() const {
    if (!FProvider) throw EREZoNFSeException("Nenhum provedor selecionado");
}

void TREZoNFSeX::Esperar(unsigned ms) {
    // An injected clock receives every wait, zero included; only the real sleep skips zero.
    if (Aguardar) {
        Aguardar(ms);
        return;
    }
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// ---------------------------------------------------------------------------
// Operations

bool TREZoNFSeX::ObterToken(TNFSeWebserviceResponse& r, bool* novo) {
    // Reset on entry because EmitirLote passes the same variable on both of its passes.
    if (novo) *novo = false;
    if (!FProvider->ConfigGeral().TokenAntesDasOperacoes) return true;
    TNFSeGerarTokenResponse& t = FWebService.GerarToken;
    // A kept token serves again if it came without errors and has not expired. An expiry of 0
    // counts as no expiry, and the comparison is strict: a token that expires at 10:00 is renewed
    // at 10:00.
    if (!t.Token.empty() && t.Erros.Empty() && (t.DataExpiracao == 0 || t.DataExpiracao > rtl::Now())) return true;
    if (novo) *novo = true;
    t.Clear();
    FProvider->ExecutarGerarToken();
    if (!t.Token.empty() && t.Erros.Empty()) return true;
    // Added only when the city gave neither token nor message. Otherwise its own messages are
    // copied below, so r holds at least one error whenever this method returns false.
    if (t.Erros.Empty()) r.Erros.Adicionar("X999", "A prefeitura não forneceu o token de acesso (GerarToken).");
    for (int i = 0; i < t.Erros.Count(); ++i)
        r.Erros.Adicionar(t.Erros.GetItem(i).Codigo, t.Erros.GetItem(i).Descricao, t.Erros.GetItem(i).Correcao);
    t.Token.clear();
    return false;
}

bool TREZoNFSeX::TokenRecusado(const TNFSeWebserviceResponse& r, bool novo) {
    // (a token the city gave for this very operation is not asked again)
    if (novo || r.CodigoHttp != 401 || !FProvider->ConfigGeral().TokenAntesDasOperacoes) return false;
    // An empty token is what makes the next ObterToken ask for a new one.
    FWebService.GerarToken.Clear();
    return true;
}

void TREZoNFSeX::EmitirLote(const std::string& numeroLote, TModoEnvio modo, bool imprimir) {
    ExigirProvedor();
    TNFSeEmiteResponse& e = FWebService.Emite;
    bool novo = false;
    // Two passes at most. If a kept token gets a 401, TokenRecusado drops it and the second pass
    // asks for another; if the token was already new, the first answer stands. The response is
    // cleared and refilled on each pass, so errors of the refused attempt do not survive.
    for (int vez = 0; vez < 2; ++vez) {
        e.Clear();
        e.NumeroLote = numeroLote;
        e.ModoEnvio = modo;
        if (!ObterToken(e, &novo)) return;
        FProvider->ExecutarEmite();
        if (vez > 0 || !TokenRecusado(e, novo)) break;
    }
    // A failed emission ends here, with neither follow-up queries nor printing.
    if (!e.Erros.Empty()) return;
    // An asynchronous batch is known received only by what its query asks
    // for: an answer without it is no receipt, whatever else it says.
    if (e.ModoEnvio == mdLoteAssincrono) {
        if (const std::string falta = FProvider->FaltaNaRespostaDoLote(e); !falta.empty()) {
            e.Erros.AdicionarRespostaIlegivel("a resposta do envio do lote " + e.NumeroLote + " não traz " + falta +
                                              ", sem o qual o lote não pode ser consultado");
            e.Sucesso = false;
            return;
        }
    }

    TWebServicesConf& ws = Configuracoes().WebServices();
    // The mode is read from the response and not from the parameter, so a mode the provider wrote
    // there is the one that counts.
    if (Configuracoes().Geral().ConsultaLoteAposEnvio && e.ModoEnvio == mdLoteAssincrono &&
        (!e.Protocolo.empty() || !e.NumeroLote.empty())) {
        const TConfigGeral& g = FProvider->ConfigGeral();
        // Records that the initial wait was already spent on the situation query, so the batch
        // query does not wait for it again.
        bool esperou = false;
        if (g.ConsultaSituacaoAposEnvio) {
            TNFSeConsultaSituacaoResponse& s = FWebService.ConsultaSituacao;
            s.Clear();
            s.Protocolo = e.Protocolo;
            s.NumeroLote = e.NumeroLote;
            Esperar(ws.AguardarConsultaRet);
            esperou = true;
            int situacao = 0;
            // Polls until the situation reaches 3 or the attempts run out; text that is not a
            // number counts as 0 and keeps the loop going. With 5 attempts and the answers 2, 2, 4
            // it makes three queries.
            for (int i = 0; i < ws.Tentativas() && situacao < 3; ++i) {
                FProvider->ExecutarConsultaSituacao();
                situacao = rtl::StrToIntDef(rtl::Trim(s.Situacao), 0);
                // The pause follows the last query too, which spaces it from the batch query
                // below. An interval of 300 ms is raised to 1000.
                Esperar(std::max(1000u, ws.IntervaloTentativas()));
            }
        }
        if (g.ConsultaLoteRpsAposEnvio) {
            TNFSeConsultaLoteRpsResponse& l = FWebService.ConsultaLoteRps;
            l.Clear();
            l.Protocolo = e.Protocolo;
            // Without this provider flag the batch number stays as Clear left it and the query
            // relies on the protocol.
            if (FProvider->ConfigMsgDados().UsarNumLoteConsLote) l.NumeroLote = e.NumeroLote;
            if (!esperou) Esperar(ws.AguardarConsultaRet);
            FProvider->ExecutarConsultaLoteRps();
        }
    }
    if (FDANFSE) {
        SetStatus(sxImpressao);
        // The idle status is restored before the exception goes on; otherwise the component would
        // go on reporting that it is printing.
        try {
            for (int i = 0; i < FNotasFiscais->Count(); ++i) {
                TNotaFiscal& n = FNotasFiscais->GetItem(i);
                if (imprimir && n.Confirmada) n.Imprimir();
            }
        } catch (...) {
            SetStatus(sxOcioso);
            throw;
        }
        SetStatus(sxOcioso);
    }
}

void TREZoNFSeX::GerarLote(const std::string& numeroLote, TModoEnvio modo) {
    ExigirProvedor();
    // Uses a response of its own, so the outcome of the last emission in Emite stays readable.
    TNFSeEmiteResponse& r = FWebService.GerarLote;
    r.Clear();
    r.NumeroLote = numeroLote;
    r.ModoEnvio = modo;
    FProvider->MontarLote();
}

void TREZoNFSeX::ConsultarSituacao(const std::string& protocolo, const std::string& numeroLote) {
    ExigirProvedor();
    TNFSeConsultaSituacaoResponse& r = FWebService.ConsultaSituacao;
    r.Clear();
    r.Protocolo = protocolo;
    r.NumeroLote = numeroLote;
    FProvider->ExecutarConsultaSituacao();
}

void TREZoNFSeX::ConsultarLoteRps(const std::string& protocolo, const std::string& numeroLote) {
    ExigirProvedor();
    TNFSeConsultaLoteRpsResponse& r = FWebService.ConsultaLoteRps;
    r.Clear();
    r.Protocolo = protocolo;
    r.NumeroLote = numeroLote;
    FProvider->ExecutarConsultaLoteRps();
}

void TREZoNFSeX::ConsultarPorRps(const std::string& numeroRps, const std::string& serie, const std::string& tipo,
                                 const std::string& codigoVerificacao, const std::string& cadEconomico) {
    ExigirProvedor();
    TNFSeConsultaNFSeporRpsResponse& r = FWebService.ConsultaNFSeporRps;
    r.Clear();
    r.NumeroRps = numeroRps;
    r.SerieRps = serie;
    r.TipoRps = tipo;
    r.CodigoVerificacao = codigoVerificacao;
    r.CadEconomico = cadEconomico;
    FProvider->ExecutarConsultaNFSeporRps();
}

void TREZoNFSeX::ConsultarComFiltro() {
    // The response is not cleared here, because the caller's filter lives inside it.
    // ConsultarPorNumero clears it and fills the filter before calling this method.
    ExigirProvedor();
    FProvider->ExecutarConsultaNFSe();
}

void TREZoNFSeX::ConsultarPorNumero(const std::string& numero, int pagina, rtl::TDateTime emissao) {
    ExigirProvedor();
    TNFSeConsultaNFSeResponse& r = FWebService.ConsultaNFSe;
    r.Clear();
    TInfConsultaNFSe& i = *r.InfConsultaNFSe;
    i.tpConsulta = tcPorNumero;
    i.tpRetorno = trXml;
    i.NumeroIniNFSe = numero;
    i.NumeroFinNFSe = numero;
    i.Pagina = pagina;
    // Rounding down drops the time of day: 45000.75 becomes 45000, and the period is that single
    // day. With no issue date the period is left unset.
    if (emissao > 0 && FProvider->ConfigGeral().ConsultaPorNumeroNoPeriodo)
        i.DataInicial = i.DataFinal = std::floor(emissao);
    ConsultarComFiltro();
}

namespace {

// The reason text sent to the city: line breaks as ";", letters without their
// accents, every other character outside the printable ASCII range a blank.
std::string MotivoPlano(std::string_view motivo) {
    // The pair must be replaced before the single characters, or one Windows line break would give
    // ";;" instead of ";".
    std::string s = rtl::StringReplace(motivo, "\r\n", ";", rtl::rfReplaceAll);
    s = rtl::StringReplace(s, "\r", ";", rtl::rfReplaceAll);
    s = rtl::StringReplace(s, "\n", ";", rtl::rfReplaceAll);
    s = rtl::RemoveAccents(s);
    std::string r;
    // Walking code points instead of bytes turns a multi-byte character into one blank, not
    // several.
    for (char32_t c : rtl::ToUtf32(s)) {
        if (c == 8 || c == 10 || c == 13 || (c >= ' ' && c <= '~'))
            r += static_cast<char>(c);
        else
            r += ' ';
    }
    return r;
}

}  // namespace

void TREZoNFSeX::SolicitarCancelamento(TInfCancelamento& info) {
    ExigirProvedor();
    TNFSeCancelaNFSeResponse& r = FWebService.CancelaNFSe;
    r.Clear();
    // The default municipality is written into the caller's object as well, while the cleaned
    // reason below changes only the copy in the response.
    if (info.CodMunicipio == 0) info.CodMunicipio = Configuracoes().Geral().CodigoMunicipio();
    *r.InfCancelamento = info;
    TInfCancelamento& c = *r.InfCancelamento;
    c.MotCancelamento = MotivoPlano(info.MotCancelamento);
    // Takes the number from the access key: 9 characters from offset 21. A 30-character key gives
    // its last 9; one of 21 or fewer gives an empty number, as the min keeps substr from throwing.
    if (c.NumeroNFSe.empty() && !c.ChaveNFSe.empty()) c.NumeroNFSe = c.ChaveNFSe.substr(std::min<size_t>(21, c.ChaveNFSe.size()), 9);
    bool novo = false;
    if (!ObterToken(r, &novo)) return;
    FProvider->ExecutarCancelaNFSe();
    if (TokenRecusado(r, novo)) {
        // No flag is needed this time, since the cancellation is repeated only once.
        if (!ObterToken(r)) return;
        FProvider->ExecutarCancelaNFSe();
    }

    // The NFS-e is looked up after its cancellation, but not without a number:
    // a cancellation refused for want of one would send a query of nothing.
    if (Configuracoes().Geral().ConsultaAposCancelar && FProvider->ConfigGeral().ConsultaNFSeAposCancelar &&
        !c.NumeroNFSe.empty()) {
        TNFSeConsultaNFSeResponse& q = FWebService.ConsultaNFSe;
        q.Clear();
        TInfConsultaNFSe& i = *q.InfConsultaNFSe;
        // Both ends carry the same number, so a provider that queries by range is still asked for
        // a single note.
        i.tpConsulta = FProvider->ConfigGeral().ConsultaPorFaixa ? tcPorFaixa : tcPorNumero;
        i.NumeroIniNFSe = c.NumeroNFSe;
        i.NumeroFinNFSe = c.NumeroNFSe;
        i.NumeroLote = c.NumeroLote;
        i.Pagina = 1;
        // (the component's own follow-up: a query the member does not offer,
        // or that fails, is told in the query's answer and leaves the
        // cancellation's as the city gave it)
        try {
            FProvider->ExecutarConsultaNFSe();
        } catch (const EREZoDFeException& e) {
            // The exception may have interrupted the executor under another status, so idle is set
            // here. Exceptions of other types still reach the caller.
            SetStatus(sxOcioso);
            q.Erros.Adicionar("X999", e.what());
        }
    }
}

void TREZoNFSeX::SubstituirNFSe(const TInfCancelamento& info) {
    ExigirProvedor();
    TNFSeSubstituiNFSeResponse& r = FWebService.SubstituiNFSe;
    r.Clear();
    *r.InfCancelamento = info;
    // The caller's object is const here, so the default municipality goes into the copy only.
    if (r.InfCancelamento->CodMunicipio == 0)
        r.InfCancelamento->CodMunicipio = Configuracoes().Geral().CodigoMunicipio();
    r.InfCancelamento->MotCancelamento = MotivoPlano(info.MotCancelamento);
    if (!ObterToken(r)) return;
    FProvider->ExecutarSubstituiNFSe();
}

void TREZoNFSeX::EnviarEvento() {
    ExigirProvedor();
    TNFSeEnviarEventoResponse& r = FWebService.EnviarEvento;
    r.Clear();
    FProvider->ExecutarEnviarEvento();
}

void TREZoNFSeX::ConsultarEvento(const std::string& chaveNFSe, TTipoEventoNFSe tipo, int nSeqEvento) {
    ExigirProvedor();
    TNFSeConsultarEventoResponse& r = FWebService.ConsultarEvento;
    r.Clear();
    r.ChaveNFSe = chaveNFSe;
    r.tpEvento = tipo;
    r.nSeqEvento = nSeqEvento;
    FProvider->ExecutarConsultarEvento();
}

void TREZoNFSeX::ConsultarDFe(int64_t nsu) {
    ExigirProvedor();
    TNFSeConsultarDFeResponse& r = FWebService.ConsultarDFe;
    r.Clear();
    r.NSU = nsu;
    r.ChaveNFSe.clear();
    FProvider->ExecutarConsultarDFe();
}

void TREZoNFSeX::ConsultarDFe(const std::string& chaveNFSe) {
    ExigirProvedor();
    TNFSeConsultarDFeResponse& r = FWebService.ConsultarDFe;
    r.Clear();
    r.ChaveNFSe = chaveNFSe;
    FProvider->ExecutarConsultarDFe();
}

void TREZoNFSeX::ConsultarParam(TParametroMunicipal tipo, int codigoMunicipio, const std::string& codigoServico,
                                rtl::TDateTime competencia, const std::string& numeroBeneficio) {
    ExigirProvedor();
    TNFSeConsultarParamResponse& r = FWebService.ConsultarParam;
    r.Clear();
    r.tpParamMunic = tipo;
    r.CodigoMunicipio = codigoMunicipio;
    r.CodigoServico = codigoServico;
    r.Competencia = competencia;
    r.NumeroBeneficio = numeroBeneficio;
    FProvider->ExecutarConsultarParam();
}

std::string TREZoNFSeX::ObterLinkNFSe(const std::string& numeroNFSe, const std::string& codigoVerificacao,
                                      const std::string& chaveAcesso, const std::string& valorServico,
                                      const std::string& id) {
    ExigirProvedor();
    TLinkNFSeParam p;
    // Shifts the environment code to start at zero: 1 becomes 0 and 2 becomes 1.
    p.Ambiente = Configuracoes().WebServices().AmbienteCodigo() - 1;
    p.ProLinkURL = FProvider->ConfigWebServices().Producao.LinkURL;
    p.HomLinkURL = FProvider->ConfigWebServices().Homologacao.LinkURL;
    p.NumeroNFSe = numeroNFSe;
    p.CodVerif = codigoVerificacao;
    p.ChaveAcesso = chaveAcesso;
    p.ValorServico = valorServico;
    p.ID = id;
    const TGeralConfNFSe& g = Configuracoes().Geral();
    p.Cnpj = g.Emitente.CNPJ;
    p.InscMunic = g.Emitente.InscMun;
    p.xMunicipio = g.xMunicipio();
    // The first note of the list builds the link if there is one; an empty note does it otherwise,
    // working from the same parameters.
    if (FNotasFiscais->Count() > 0) return FNotasFiscais->GetItem(0).NFSe().LinkNFSe(&p);
    TNFSe vazia;
    return vazia.LinkNFSe(&p);
}

std::string TREZoNFSeX::CalcularIntegridade(std::string_view texto) {
    std::string s;
    // Blanks, line breaks and the bytes of accented letters are dropped, so the indentation of the
    // text does not alter the hash. The key is appended unfiltered: the text "a b" with the key
    // "K" hashes "abK".
    for (char c : texto)
        if (c >= '!' && c <= '~') s += c;
    s += Configuracoes().Geral().Emitente.WSChaveAcesso;
    if (s.empty()) throw EREZoNFSeException("Stream vazio");
    return rtl::SHA512Hex(s);
}

std::string TREZoNFSeX::ObterIdArquivo(const TNFSe* nfse) {
    if (!nfse) throw EREZoNFSeException("Não foi informado o objeto TNFSe para gerar a chave!");
    std::string numero = nfse->Numero, serie = nfse->SeriePrestacao;
    // Number and series are replaced together, so an RPS number is never joined to the note's
    // series. A note without a number whose RPS is 12, series A, ends as "12A" when neither case
    // below applies.
    if (numero.empty()) {
        numero = nfse->IdentificacaoRps.Numero;
        serie = nfse->IdentificacaoRps.Serie;
    }
    if (Configuracoes().Geral().Provedor == proPadraoNacional) {
        const std::string d = rtl::SomenteNumeros(nfse->infNFSe.ID);
        // An ID without digits falls through to the naming rules below.
        if (!d.empty()) return d;
    }
    if (Configuracoes().Arquivos().NomeLongoNFSe) {
        int64_t n = 0;
        // The long name takes an integer, so a number that is not numeric goes in as 0 instead of
        // raising.
        if (!rtl::TryStrToInt64(numero, n)) n = 0;
        return MontarNomeLongoNFSe(Configuracoes().WebServices().UFCodigo(),
                                   rtl::SomenteNumeros(nfse->Prestador.IdentificacaoPrestador.CpfCnpj), 56, n,
                                   nfse->DataEmissao);
    }
    return numero + serie;
}

void TREZoNFSeX::EnviarEmail(std::string_view sPara, std::string_view sAssunto, const rtl::TStringList& sMensagem,
                             const rtl::TStringList* sCC, const rtl::TStringList* anexos,
                             const std::string* streamNFe, std::string_view nomeArq,
                             const rtl::TStringList* sReplyTo, const rtl::TStringList* sBCC) {
    SetStatus(sxEmail);
    try {
        TREZoDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, streamNFe, nomeArq, sReplyTo, sBCC);
    } catch (...) {
        SetStatus(sxOcioso);
        throw;
    }
    SetStatus(sxOcioso);
}

// ---------------------------------------------------------------------------
// Signing, validation and HTTP

std::string TREZoNFSeX::AssinarXml(std::string_view xml, std::string_view docElemento,
                                   std::string_view infElemento, std::string_view idAssinatura) {
    // Drops a namespace prefix: "ns2:InfRps" becomes "InfRps", and a name without a colon is
    // returned whole.
    auto semPrefixo = [](std::string_view n) {
        const size_t p = n.find(':');
        return p == std::string_view::npos ? n : n.substr(p + 1);
    };
    // The signing layer writes the Id attribute itself: only its value is
    // handed over.
    std::string_view id;
    // Takes what lies between the first and the last quote. In ' Id="abc"' these are at 4 and 8,
    // which gives "abc"; without two quotes the id stays empty.
    const size_t a = idAssinatura.find('"'), b = idAssinatura.rfind('"');
    if (a != std::string_view::npos && b > a) id = idAssinatura.substr(a + 1, b - a - 1);
    return SSL().Assinar(xml, semPrefixo(docElemento), semPrefixo(infElemento), {}, {}, id);
}

std::string TREZoNFSeX::ValidarXml(std::string_view xml, const std::string& arquivoSchema) {
    if (rtl::Trim(arquivoSchema).empty()) throw EREZoDFeException("Arquivo de Schema não especificado");
    if (!rtl::FileExists(arquivoSchema))
        throw EREZoDFeException("Arquivo \r\n" + arquivoSchema + "\r\nNão encontrado");
    std::string erros;
    if (SSL().Validar(xml, arquivoSchema, erros)) return {};
    // An empty result means valid to the caller, so a rejection without any text from the
    // validator gets a message of its own.
    return erros.empty() ? std::string("Documento inválido") : erros;
}

}  // namespace quarv::nfse
