#pragma once
// The authorised document of a key found when the authority holds it with
// another content than the one at hand (an earlier run's document whose
// rebuilt digest differs): through the authority's distribution by key, or
// in this station's files joined with the protocol answer.
#include <string>

namespace quarv {

class TREZoNFe;

// A stored document the authority authorised: its nfeProc with a protocol.
bool DocumentoAutorizado(const std::string& xml);
// The NFe of the key with the digest given, as written in a text that holds
// one or more (an nfeProc, a batch's request); "" when none matches.
std::string NFeComDigest(const std::string& texto, const std::string& chave, const std::string& digVal);
// The nfeProc of the key and digest: the distribution by key first, then
// the component's document file and the batches' requests in its saving
// folder (an NFe found there is joined with XMLProt, the protocol answer).
// "" when none is found; Origem says where it came from ("pela
// distribuição de documentos da SEFAZ", "do arquivo <name>"). A failure of
// the distribution is written to the system's log and the files are looked
// at.
std::string XMLAutorizadoDe(TREZoNFe& comp, const std::string& Chave, const std::string& DigVal,
                            const std::string& XMLProt, std::string& Origem);

}  // namespace quarv
