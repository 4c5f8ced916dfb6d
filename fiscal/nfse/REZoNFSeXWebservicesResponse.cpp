/*
 * Resets the NFS-e response objects between operations and builds the messages of their Erros and
 * Alertas lists. Each override of Clear runs its parent's Clear first, so where both write a field
 * the derived value is the one that stays. Clear also wipes request fields such as NumeroLote and
 * Protocolo, so a caller fills the request after it. LimparResultado drops only the outcome and
 * can run once the request is in place.
 */
#include "fiscal/nfse/REZoNFSeXWebservicesResponse.h"

namespace quarv::nfse {

namespace {
// Goes from the last index down so that no deletion shifts an item still to be visited: with 3
// items it deletes 2, 1, 0. An empty list starts at -1 and skips the loop.
template <class L>
void EsvaziarDoFim(L& lista) {
    for (int i = lista.Count() - 1; i >= 0; --i) lista.Delete(i);
}
}  // namespace

// The entry's Descricao ends in ": ", so motivo is appended to it directly.
TNFSeEventoCollectionItem& TNFSeEventoCollection::AdicionarRespostaIlegivel(std::string_view motivo) {
    return Adicionar(erros::RespostaIlegivel.Codigo, std::string(erros::RespostaIlegivel.Descricao) + std::string(motivo));
}

TNFSeEventoCollectionItem& TNFSeEventoCollection::AdicionarCancelamentoNaoConfirmado(std::string_view motivo) {
    return Adicionar("X204", "O provedor não confirmou o cancelamento: " + std::string(motivo) +
                                 "; a NFS-e continua autorizada.");
}

TNFSeEventoCollectionItem& TNFSeEventoCollection::Adicionar(std::string_view codigo, std::string_view descricao,
                                                            std::string_view correcao) {
    // The views are copied into the item's own strings, so the caller's buffers need not outlive
    // the call.
    TNFSeEventoCollectionItem& i = New();
    i.Codigo = codigo;
    i.Descricao = descricao;
    i.Correcao = correcao;
    return i;
}

std::string TNFSeEventoCollection::Texto() const {
    std::string r;
    for (const auto& i : *this) {
        // The break goes before every message but the first, so an empty list gives an empty text
        // and no break trails. ("E1", "erro", "corrija") becomes "E1 - erro (corrija)".
        if (!r.empty()) r += "\r\n";
        r += i.Codigo + " - " + i.Descricao;
        if (!i.Correcao.empty()) r += " (" + i.Correcao + ")";
    }
    return r;
}

void TNFSeWebserviceResponse::LimparResultado() {
    Sucesso = false;
    // Back to 0, or the status of an earlier answer would be taken for this operation's.
    CodigoHttp = 0;
    EsvaziarDoFim(Erros);
    EsvaziarDoFim(Alertas);
    EsvaziarDoFim(Resumos);
}

void TNFSeWebserviceResponse::Clear() {
    Situacao.clear();
    DescSituacao.clear();
    NumeroLote.clear();
    Sucesso = false;
    NumeroNota.clear();
    SerieNota.clear();
    Data = 0;
    DataCanc = 0;
    NfseCancelada = false;
    idNota.clear();
    idRps.clear();
    Link.clear();
    Protocolo.clear();
    NumeroRps.clear();
    SerieRps.clear();
    idEvento.clear();
    tpEvento = tevCancelamento;
    nSeqEvento = 0;
    CodigoHttp = 0;
    EsvaziarDoFim(Alertas);
    EsvaziarDoFim(Erros);
    EsvaziarDoFim(Resumos);
    EnvelopeEnvio.clear();
    EnvelopeRetorno.clear();
    ArquivoEnvio.clear();
    ArquivoRetorno.clear();
    HtmlRetorno.clear();
    XmlEnvio.clear();
    XmlRetorno.clear();
}

void TNFSeEmiteResponse::Clear() {
    TNFSeWebserviceResponse::Clear();
    MaxRps = 0;
    MinRps = 0;
    ModoEnvio = mdLoteAssincrono;
    CodigoVerificacao.clear();
    NomeArq.clear();
}

void TNFSeConsultaSituacaoResponse::Clear() {
    TNFSeWebserviceResponse::Clear();
    NumeroLote.clear();
    Situacao.clear();
    Protocolo.clear();
}

void TNFSeConsultaLoteRpsResponse::Clear() {
    TNFSeWebserviceResponse::Clear();
    NumeroLote.clear();
    Protocolo.clear();
    Situacao.clear();
    CodigoVerificacao.clear();
}

void TNFSeConsultaNFSeporRpsResponse::Clear() {
    TNFSeWebserviceResponse::Clear();
    NumeroRps.clear();
    SerieRps.clear();
    TipoRps.clear();
    CodigoVerificacao.clear();
    CadEconomico.clear();
    // Inherited, and left alone by the base Clear, so it is emptied here.
    NumNotaSubstituidora.clear();
    // A new object replaces the old one: the pointer stays non-null, but a raw pointer taken
    // before Clear dangles.
    Cancelamento = std::make_unique<TNFSeCancelamento>();
}

void TNFSeConsultaNFSeResponse::Clear() {
    TNFSeWebserviceResponse::Clear();
    Metodo = svConsultarNFSe;
    InfConsultaNFSe = std::make_unique<TInfConsultaNFSe>();
}

void TNFSeConsultaLinkNFSeResponse::Clear() {
    TNFSeWebserviceResponse::Clear();
    Metodo = svConsultarLinkNFSe;
    InfConsultaLinkNFSe = std::make_unique<TInfConsultaLinkNFSe>();
}

void TNFSeCancelaNFSeResponse::Clear() {
    TNFSeWebserviceResponse::Clear();
    InfCancelamento = std::make_unique<TInfCancelamento>();
    RetCancelamento = std::make_unique<TRetCancelamento>();
}

void TNFSeSubstituiNFSeResponse::Clear() { TNFSeCancelaNFSeResponse::Clear(); }

void TNFSeGerarTokenResponse::Clear() {
    TNFSeWebserviceResponse::Clear();
    Token.clear();
    DataExpiracao = 0;
}

void TNFSeEnviarEventoResponse::Clear() {
    TNFSeWebserviceResponse::Clear();
    xMotivo.clear();
    DataHora = 0;
}

void TNFSeConsultarEventoResponse::Clear() {
    TNFSeWebserviceResponse::Clear();
    ChaveNFSe.clear();
    // Has to follow the base Clear, which sets tevCancelamento.
    tpEvento = tevNenhum;
    nSeqEvento = 0;
}

void TNFSeConsultarDFeResponse::Clear() {
    TNFSeWebserviceResponse::Clear();
    NSU = -1;
    ChaveNFSe.clear();
}

void TNFSeConsultarParamResponse::Clear() {
    TNFSeWebserviceResponse::Clear();
    tpParamMunic = pmConvenio;
    CodigoMunicipio = 0;
    CodigoServico.clear();
    Competencia = 0;
    NumeroBeneficio.clear();
    Parametros.Clear();
}

void TNFSeConsultarSeqRpsResponse::Clear() {
    TNFSeWebserviceResponse::Clear();
    CodCid.clear();
    IMPrestador.clear();
    CPFCNPJRemetente.clear();
    NroUltimoRps = 0;
}

}  // namespace quarv::nfse
