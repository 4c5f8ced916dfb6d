// Isaneto203 (data version 2.03): the content of each message's root element
// sent inside a "nfse:<Operation>Request" element, no SOAP action, the whole
// answer read without an answer path, its accented letters made plain.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

namespace {

// Bound to the prefix "ns2" on the batch element and to "xd" on the envelope, both in
// MontarChamada.
constexpr std::string_view NsAssinaturaIsaneto = "http://www.w3.org/2000/09/xmldsig#";

// The letters of the code points U+00C0 to U+00FF without their accents.
constexpr std::string_view LetrasSemAcento = "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbBaaaaaaaceeeeiiiionooooo/0uuuuyby";

// UTF-8 in: every letter of U+00C0 to U+00FF without its accent, every other
// character outside the printable ASCII range (backspace, line feed and
// carriage return kept) one blank.
std::string SemAcentosIsaneto(std::string texto) {
    std::string r;
    // Each turn of the loop adds one character and consumes at least one byte, so the result never
    // outgrows the input.
    r.reserve(texto.size());
    for (size_t i = 0; i < texto.size();) {
        const auto c = static_cast<unsigned char>(texto[i]);
        if (c < 0x80) {
            // The XML markup is ASCII and passes unchanged; a tab (9) or DEL (127) becomes a
            // blank.
            r += (c == 8 || c == 10 || c == 13 || (c >= 32 && c <= 126)) ? static_cast<char>(c) : ' ';
            ++i;
            continue;
        }
        // The lead byte gives the length of the sequence, so a character of three or four bytes
        // yields one blank and not several. A stray continuation byte (0x80 to 0xBF) counts as
        // one.
        size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // A sequence cut off by the end of the text is shortened to what is left, which keeps
        // texto[i + 1] below within bounds.
        if (i + n > texto.size()) n = texto.size() - i;
        unsigned ponto = 0;
        // Only two-byte sequences can reach U+00C0 to U+00FF; for the others ponto stays 0 and
        // gives a blank. Bytes C3 A3 make (3 << 6) | 0x23 = 0xE3, index 35 of the table, "a".
        if (n == 2) ponto = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(texto[i + 1]) & 0x3Fu);
        r += ponto >= 0xC0 && ponto <= 0xFF ? LetrasSemAcento[ponto - 0xC0] : ' ';
        i += n;
    }
    return r;
}

}  // namespace

class TNFSeW_Isaneto203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Isaneto203"; }
};

class TNFSeR_Isaneto203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceIsaneto203 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        // The accents go last, on the text that TratarRetorno has already unpacked.
        return SemAcentosIsaneto(TratarRetorno(r, {Corpo, Quebras, Entidades, Espacos}));
    }

protected:
    // Returns false for a service without a root in the switch. The header text is ignored, since
    // this call has no place for it.
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        std::string_view raiz;
        switch (s) {
            case svRecepcionar: raiz = "EnviarLoteRpsEnvio"; break;
            case svRecepcionarSincrono: raiz = "EnviarLoteRpsSincronoEnvio"; break;
            case svGerarNFSe: raiz = "GerarNfseEnvio"; break;
            case svConsultarLote: raiz = "ConsultarLoteRpsEnvio"; break;
            case svConsultarNFSePorFaixa: raiz = "ConsultarNfseFaixaEnvio"; break;
            case svConsultarNFSeRps: raiz = "ConsultarNfseRpsEnvio"; break;
            case svConsultarNFSeServicoPrestado: raiz = "ConsultarNfseServicoPrestadoEnvio"; break;
            case svConsultarNFSeServicoTomado: raiz = "ConsultarNfseServicoTomadoEnvio"; break;
            case svCancelarNFSe: raiz = "CancelarNfseEnvio"; break;
            case svSubstituirNFSe: raiz = "SubstituirNfseEnvio"; break;
            default: return false;
        }
        const std::string operacao = "nfse:" + std::string(NomesABRASF(s).Operacao);
        // The root of the message is dropped together with the attributes it carries, so the
        // namespaces its content relies on have to be declared again below.
        const std::string conteudo = ConteudoDoElemento(msg, raiz);
        if (s == svRecepcionar) {
            // For the asynchronous batch the ABRASF namespace becomes the default on the operation
            // element itself, while the envelope binds it to "nfse1".
            c.Corpo = Elemento(operacao, conteudo,
                               DeclaracaoPadrao(NameSpaceABRASFv2) + " " + DeclaracaoNS("ns2", NsAssinaturaIsaneto));
            c.NameSpaces = {DeclaracaoNS("nfse", NameSpaceCidade()), DeclaracaoNS("nfse1", NameSpaceABRASFv2),
                            DeclaracaoNS("xd", NsAssinaturaIsaneto)};
        } else {
            c.Corpo = Elemento(operacao, conteudo);
            // Here the default namespace is declared on the envelope. substr(1) drops the first
            // character of the declaration, the separating blank that the attribute text of the
            // batch element needs and a list entry does not.
            c.NameSpaces = {DeclaracaoNS("nfse", NameSpaceCidade()), DeclaracaoPadrao(NameSpaceABRASFv2).substr(1)};
        }
        return true;
    }
};

class TREZoNFSeProviderIsaneto203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        // The base configuration comes first so that the settings below have the last word.
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigAssinar& a = FConfigAssinar;
        a.LoteRps = a.CancelarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
        DefinirVersoes(*this, "2.03", "2.03", false);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Isaneto203, TNFSeR_Isaneto203, TREZoNFSeXWebserviceIsaneto203)
};

namespace membros {
void RegistrarIsaneto() { RegistrarClasseProvedor<TREZoNFSeProviderIsaneto203>("TREZoNFSeProviderIsaneto203"); }
}  // namespace membros

}  // namespace quarv::nfse
