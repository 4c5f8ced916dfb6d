#pragma once
// Utilities of every fiscal-document layer: the 44-digit access key (build,
// check digit, validation, formatting, extraction), the random numeric code,
// the field validators of the layouts, the XML-signature template, Id and
// namespace helpers, the technical-responsible hash and text helpers.
//
// Access key positions (1-based): 1-2 cUF, 3-6 YYMM, 7-20 CNPJ (a CPF right-
// aligned in 10-20), 21-22 model, 23-25 series, 26-34 number, 35 emission
// type, 36-43 numeric code (or site digit + 7-digit code), 44 check digit.
// Model 59 (SAT): 23-31 equipment number, 32-37 receipt number, 38-43 code.
// Positions 7-18 may hold capital letters: the base of an issuer's CNPJ of
// the alphanumeric form (each worth its code less 48 in the check digit).
// Every function that takes a key uses only its digits and those letters
// (CaracteresChave), never its digits alone.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <initializer_list>

#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnSignature.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DocumentosBR.h"

namespace quarv {

class TREZoDFe;

// ---------------------------------------------------------------------------
// Access key

std::string MontarChaveAcesso(int cUF, rtl::TDateTime dataEmissao, std::string_view CNPJouCPF,
                              int serie, int numero, int tpEmis, int codigo, int modelo = 55,
                              int siteAutorizador = -1);
// Check digit of the digits of texto; false unless they are exactly 43.
bool CalcularDigitoChave(std::string_view texto, int& digito);
bool ValidarChaveAcesso(std::string_view chave);
// A key's characters: its digits and letters (small ones made capitals), the
// blanks and separators people type left out, and an Id's prefix before its
// first digit ("CTe").
std::string CaracteresChave(std::string_view chave);
// 11 groups of four digits separated by one blank.
std::string FormatarChaveAcesso(std::string_view chave);
int ExtrairUFChave(std::string_view chave);
std::string ExtrairModeloChave(std::string_view chave);
int ExtrairSerieChave(std::string_view chave);
int ExtrairNumeroChave(std::string_view chave);
int ExtrairTipoEmissaoChave(std::string_view chave);
int ExtrairCodigoNumericoChave(std::string_view chave);
int ExtrairDigitoChave(std::string_view chave);
std::string ExtrairCNPJCPFChave(std::string_view chave);

// A random code of the given width, never a rejected one (CodigoNumericoAceito).
int GerarCodigoAleatorio(int numero, int digitos = 8);
// False when codigo equals the document number or is one of the 20 rejected
// codes of its width (rows for 7 and 8 digits).
bool CodigoNumericoAceito(int codigo, int numero, int digitos = 8);

// The generic mod-11 check digit: weights 2 to pesoMaximo from the right,
// digit 11 - r, 0 when r < 2.
using rtl::digitos::DigitoModulo11;

// ---------------------------------------------------------------------------
// Field validators (true = valid); they never raise.

bool ValidarCodigoUF(int codigo);
bool ValidarUF(std::string_view uf);
bool ValidarCodigoMunicipio(int codigo);
// Recomputes the check digit of a municipality code ("Codigo Invalido" when
// the code cannot be one).
std::string CompletarCodigoMunicipio(std::string_view codigo);
// CNPJ, CPF and state registration (platform/rtl/DocumentosBR.h).
using rtl::ValidarCNPJ;
using rtl::ValidarCNPJouCPF;
using rtl::ValidarCPF;
using rtl::ValidarIE;
// GTIN-8, 12, 13 or 14 with a right check digit.
bool ValidarGTIN(std::string_view gtin);
// A GTIN whose GS1 prefix is an assigned one, outside the restricted
// circulation, coupon and demonstration ranges.
bool ValidarPrefixoGTIN(std::string_view gtin);
bool ValidarAnoMes(std::string_view anoMes);
bool EhNumerico(std::string_view texto);
bool ValidarNumeroRE(std::string_view nRE);
bool ValidarNumeroDrawback(std::string_view nDraw);
bool ValidarNumeroRECOPI(std::string_view nRECOPI);
bool ValidarNVE(std::string_view nve);
bool ValidarItemListaServico(int item);
// 1 = listed; 0 = not listed but check digit right; -1 = check digit wrong.
int ValidarCodigoPais(int codigo);
bool ValidarModeloNotaReferenciada(int modelo, double versao);
bool ValidarSUFRAMA(std::string_view suframa);
// The SUFRAMA registration of the transport documents: at least 9 digits,
// its first nine characters digits (a separator among them answers false),
// weighted 9 down to 1; true when the ninth equals 11 minus the remainder of
// the sum by 11 (0 for 10 and 11).
bool ValidarSuframa(std::string_view suframa);

// ---------------------------------------------------------------------------
// Municipalities (IBGE city table)

// The IBGE city table, read from its cache file: one municipality a line,
// "code;name;UF" in UTF-8 (lines that do not parse are skipped; a missing
// file is an empty table).
class TREZoIBGE {
public:
    struct TMunicipio {
        int Codigo = 0;
        std::string Nome;
        std::string UF;
    };

    // The cache file ("" keeps the current one); the table is reloaded when
    // the file changes.
    void SetArquivo(std::string arquivo);
    const std::string& Arquivo() const { return FArquivo; }
    std::string NomeArquivoCache() const;
    // The municipalities with that code, and the first of the given name
    // (case, accents and surrounding blanks ignored) in the given state.
    std::vector<TMunicipio> BuscarPorCodigo(int codigo) const;
    int BuscarCodigoPorNome(std::string_view nome, std::string_view uf) const;
    int Count() const { return static_cast<int>(FMunicipios.size()); }

private:
    void Carregar();

    std::string FArquivo;
    std::vector<TMunicipio> FMunicipios;
};

// The process-wide table, created on first use; its cache file is pasta (the
// program's folder when empty) plus the name of its current cache file, or
// "REZoIBGE.txt". Calls from several threads are serialised by the functions
// below.
TREZoIBGE& ObterTabelaIBGE(std::string_view pasta = {});
// Clears nome and uf; returns at once when the code's state part is not a
// valid state code; else gives the first match. A lookup error is swallowed,
// or raised again as EREZoDFeException when lancarErro is true.
void BuscarMunicipioPorCodigo(int codigo, std::string& nome, std::string& uf,
                              std::string_view pasta = {}, bool lancarErro = false);
// The code of the first municipality of that name in that state, 0 when none.
int BuscarCodigoMunicipio(std::string_view nome, std::string_view uf, std::string_view pasta = {});
// The municipality an address writes: a foreign one becomes 9999999,
// "EXTERIOR" and "EX"; with completar, a code 0 is looked up by name and an
// empty name (with its state) by code in the table of pasta (a failed look-up
// by code raises EREZoDFeException).
void NormatizarMunicipio(int& cMun, std::string& xMun, std::string& UF, bool estrangeiro, bool completar,
                         std::string_view pasta);

// ---------------------------------------------------------------------------
// XML and signing

// The XML-DSig template the signing layer fills (one line, no whitespace
// between elements). atributosSignature / atributosSignatureValue are written
// directly after the element name (give them with their leading blank).
std::string MontarModeloAssinatura(std::string_view URI, bool incluirX509 = true,
                                   std::string_view atributosSignature = {},
                                   std::string_view atributosSignatureValue = {},
                                   TSSLDgst algoritmoDigest = dgstSHA1);
// The XML-DSig Signature element (RSA-SHA1) filled with a signature's values.
std::string AssinaturaParaXml(const TSignature& s);
bool XmlEstaAssinado(std::string_view xml);
// The text with exactly one XML declaration, of UTF-8: one that declares
// UTF-8 is kept, any other is replaced, and one is added when there is none
// (texts are UTF-8 inside, so nothing else changes).
std::string ComDeclaracaoUTF8(std::string_view xml);
// The value of an Id-type attribute, searched from the first "<" + tag (from
// the start when tag is empty). Raises EREZoDFeException when the value's
// quotes are missing.
std::string ExtrairURI(std::string_view xml, std::string_view tag = {},
                       std::string_view atributo = "Id");
std::string ObterGrupoXmlComNamespace(std::string_view xml, std::string_view nomeGrupo,
                                      std::string_view nameSpace);
// Splits a text of documents glued one after another (declaration and BOM
// dropped): each piece ends at the document's end tag `fecho`, or at the end
// of the first wrapper of `envelopes` that closes after it when no other
// document (`abertura`) starts before that wrapper's end.
std::vector<std::string> SepararDocumentos(std::string_view texto, std::string_view fecho,
                                           std::string_view abertura,
                                           std::initializer_list<std::string_view> envelopes);
// Base64 of the SHA-1 digest of the CSRT followed by the access key.
std::string CalcularHashCSRT(std::string_view CSRT, std::string_view chave);

// The current date and time for the component's configured time zone: the
// system clock in the system mode; otherwise the UTC clock moved to the
// configured fixed offset (tzManual, "-03:00") or to the offset of the
// configured state (tzPCN: -05:00 AC; -04:00 AM, RR, RO, MT, MS; -03:00 the
// others). A fixed offset that cannot be read gives the system clock. The
// clock the documents are written in (AgoraNoFuso, pcnGerador.h).
rtl::TDateTime DataHoraFusoConfigurado(const TREZoDFe& componente);
// The UTC offset in minutes of a state by the rule above (DF for an unknown one).
int OffsetUTCDaUF(std::string_view uf);

// ---------------------------------------------------------------------------
// Text

std::string FormatarNumeroDocumento(std::string_view numero);
std::string FormatarNumeroNFSe(std::string_view numero);
// Prepares a text field for the XML: only the characters the schemas accept
// (up to U+00FF: a dash or quote beyond them becomes its ASCII, a letter of
// Latin Extended-A its plain letter), optional accent removal, XML entities,
// optional collapsing of double blanks, optional replacement of line breaks
// (CR LF, LF, CR) by quebraLinha, then trimming.
std::string LimparTextoXml(std::string_view texto, bool retirarEspacos = true,
                           bool retirarAcentos = true, bool substituirQuebras = true,
                           std::string_view quebraLinha = "|");
// The same into destino (what it held is replaced), with no new string for
// the usual text. True where the text is known to hold only what canonical
// XML writes as it is (no quotes written as references).
bool LimparTextoXml(std::string& destino, std::string_view texto, bool retirarEspacos, bool retirarAcentos,
                    bool substituirQuebras, std::string_view quebraLinha);
std::string PreencherZerosNumero(int64_t numero, int tamanho);
int PosicaoAPartirDe(std::string_view busca, std::string_view texto, int inicio);

}  // namespace quarv
