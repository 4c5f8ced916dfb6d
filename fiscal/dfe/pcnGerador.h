#pragma once
// TGerador: the XML generator of the fiscal-document writers. It writes groups
// and fields straight into a streaming XML writer under the field-writing
// convention of the national layouts (types, sizes, occurrences, empty and
// zero values, the text filter) and records an alert for every value that
// breaks a rule; writing never stops at an alert.
//
// Also here: the process-wide time-zone setting and the date-time with UTC
// offset that every fiscal date-time field carries.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/dfe/pcnTimeZone.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/DateTime.h"
#include "platform/xml/XmlWriter.h"

namespace quarv {

// Options of the generator (the fiscal-document requests overwrite the first
// five and the time zone from the configuration before every writing).
class TGeradorOpcoes {
public:
    std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    std::string QuebraLinha = "|";
    int TamanhoIdentacao = 3;
    bool TagVaziaNoFormatoResumido = true;
    std::string DecimalChar = ".";
    // The layout takes a CNPJ of the alphanumeric form (CT-e, MDF-e); where
    // it does not, such a CNPJ is an alert naming its field, never cut to
    // its digits.
    bool CNPJAlfanumerico = false;
    // Chooses the UTC offset of the date-times this generator's writer writes.
    TTimeZoneConf TimeZoneConf;
};

// The fixed places of a field type (-1: not a decimal type).
constexpr int CasasDecimaisCampo(TpcnTipoCampo tipo) {
    switch (tipo) {
        case tcDe1: return 1;
        case tcDe2: return 2;
        case tcDe3: return 3;
        case tcDe4: return 4;
        case tcDe5: return 5;
        case tcDe6: return 6;
        case tcDe7: return 7;
        case tcDe8: return 8;
        case tcDe10: return 10;
        default: return -1;
    }
}

// A number's text, made from its last byte back in a buffer of the caller's.
struct TNumeroCurto {
    char Texto[96];
    size_t Inicio = 0, Tamanho = 0;   // Tamanho 0: it did not fit
    std::string_view View() const { return {Texto + Inicio, Tamanho}; }
};

using TAtributosXml = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// A group as the generator wrote it: its size in the text from its start tag
// through its end tag, and whether all it holds after its start tag was
// written as canonical XML writes it (FormaCanonicaEscrita then takes it as
// it is). Tamanho 0: not written.
struct TGrupoEscrito {
    size_t Tamanho = 0;
    bool Canonico = false;
};

class TGerador {
public:
    TGerador();

    TGeradorOpcoes Opcoes;
    // Group texts beginning with one of these names ("|name|name|") are not
    // tracked in the chain of open groups used by the alerts.
    std::string IgnorarTagNivel;
    std::vector<std::string> ListaDeAlertas;

    // Clears the XML text, the alert list and the chain of open groups.
    void LimparArquivo();
    // The XML written so far.
    const std::string& ArquivoFormatoXML() const { return FWriter.Result(); }
    std::string TakeArquivo() { return FWriter.Take(); }

    // Opens the group `tag` (with its attributes, values unescaped) or, for
    // "/name", closes the innermost group. ID is the group's layout ID.
    [[gnu::always_inline]] void wGrupo(std::string_view tag, std::string_view ID = {}, TAtributosXml atributos = {}) {
        (void)ID;
        if (!tag.empty() && tag.front() == '/')
            Fechar();
        else
            Abrir(tag, atributos);
    }
    // Opens and at once closes a group holding only attributes
    // (<name attr="..."/>).
    void wGrupoVazio(std::string_view tag, TAtributosXml atributos);
    // An element without content written as start and end tag (<name></name>).
    void wElementoVazio(std::string_view tag);

    // One field under the field-writing convention. The value's C++ type only
    // carries it; `tipo` decides how it is written. The description, for the
    // alerts only, is passed by reference: a view passed on the stack was
    // read back whole before it had been stored, at every field.
    //
    // The usual field is written by the first lines, made at the caller's
    // (where its type, tag and sizes are mostly constants): a text with
    // nothing for the filter, an amount of fixed places, of a size its rule
    // allows, goes straight into the text. Anything else, and every field
    // that may raise an alert, takes the general way.
    [[gnu::always_inline]] void wCampo(TpcnTipoCampo tipo, std::string_view ID, std::string_view TAG, int min,
                                       int max, int ocorrencias, std::string_view valor,
                                       const std::string_view& descricao = {}, bool filtro = true) {
        if ((tipo == tcStr || tipo == tcEsp) && ocorrencias >= 0) {
            const std::string_view t = Aparado(valor);
            const int n = static_cast<int>(t.size());
            // An empty optional text is not written, and no rule it could
            // break applies to it.
            if (n == 0 && ocorrencias == 0 && max >= 0) return;
            // A text of digits (tcEsp) holds nothing for the filter either.
            if (n > 0 && n >= min && n <= max &&
                (tipo == tcEsp ? rtl::IsDigits(t) : TextoSemFiltro(t, Opcoes.RetirarEspacos))) {
                FWriter.EscapedElement(TAG, t, true);
                return;
            }
        }
        wCampoTexto(tipo, ID, TAG, min, max, ocorrencias, valor, descricao, filtro);
    }
    [[gnu::always_inline]] void wCampo(TpcnTipoCampo tipo, std::string_view ID, std::string_view TAG, int min,
                                       int max, int ocorrencias, const char* valor,
                                       const std::string_view& descricao = {}, bool filtro = true) {
        wCampo(tipo, ID, TAG, min, max, ocorrencias, std::string_view(valor), descricao, filtro);
    }
    [[gnu::always_inline]] void wCampo(TpcnTipoCampo tipo, std::string_view ID, std::string_view TAG, int min,
                                       int max, int ocorrencias, const std::string& valor,
                                       const std::string_view& descricao = {}, bool filtro = true) {
        wCampo(tipo, ID, TAG, min, max, ocorrencias, std::string_view(valor), descricao, filtro);
    }
    // A text field holding a code of a conversion table (a few letters or
    // digits, as the tables hold them): such a code of a size its rule allows
    // goes straight in, with no trimming and no look for the filter; any
    // other text (a value with no code) is written as wCampo writes it.
    [[gnu::always_inline]] void wCodigo(std::string_view ID, std::string_view TAG, int min, int max,
                                        int ocorrencias, std::string_view codigo,
                                        const std::string_view& descricao = {}) {
        const int n = static_cast<int>(codigo.size());
        if (ocorrencias >= 0 && n > 0 && n >= min && n <= max && n <= 4 && CodigoSimples(codigo)) {
            FWriter.EscapedElement(TAG, codigo, true);
            return;
        }
        wCampoTexto(tcStr, ID, TAG, min, max, ocorrencias, codigo, descricao, true);
    }
    void wCampo(TpcnTipoCampo tipo, std::string_view ID, std::string_view TAG, int min, int max,
                int ocorrencias, int64_t valor, const std::string_view& descricao = {}, bool filtro = true);
    void wCampo(TpcnTipoCampo tipo, std::string_view ID, std::string_view TAG, int min, int max,
                int ocorrencias, int valor, const std::string_view& descricao = {}, bool filtro = true) {
        wCampo(tipo, ID, TAG, min, max, ocorrencias, static_cast<int64_t>(valor), descricao, filtro);
    }
    // Numbers, dates (tcDat), date-times without offset (tcDatHor) and times (tcHor).
    [[gnu::always_inline]] void wCampo(TpcnTipoCampo tipo, std::string_view ID, std::string_view TAG, int min,
                                       int max, int ocorrencias, double valor,
                                       const std::string_view& descricao = {}, bool filtro = true) {
        if (!DecimalDireto(tipo, TAG, min, max, ocorrencias, valor, valor == 0))
            wCampoReal(tipo, ID, TAG, min, max, ocorrencias, valor, descricao, filtro);
    }
    [[gnu::always_inline]] void wCampo(TpcnTipoCampo tipo, std::string_view ID, std::string_view TAG, int min,
                                       int max, int ocorrencias, rtl::Currency valor,
                                       const std::string_view& descricao = {}, bool filtro = true) {
        if (!DecimalDireto(tipo, TAG, min, max, ocorrencias, valor, valor.IsZero()))
            wCampoMoeda(tipo, ID, TAG, min, max, ocorrencias, valor, descricao, filtro);
    }

    // A CNPJ or CPF by its number of characters (IDs of the CNPJ and CPF
    // tags); one with letters is a CNPJ of the alphanumeric form.
    void wCampoCNPJCPF(std::string_view ID1, std::string_view ID2, std::string_view CNPJCPF,
                       bool obrigatorio = true, bool preencheZeros = true);
    // A CNPJ of a Brazilian party (country 1058); an empty required CNPJ for
    // any other country.
    void wCampoCNPJ(std::string_view ID, std::string_view CNPJ, int cPais, bool obrigatorio);
    // An alert naming the field when a CNPJ has letters and the layout
    // takes none (Opcoes.CNPJAlfanumerico).
    void AlertarCNPJAlfanumerico(std::string_view ID, std::string_view CNPJ);
    // Records an alert (nothing when the message is blank).
    void wAlerta(std::string_view ID, std::string_view TAG, std::string_view descricao,
                 std::string_view alerta);
    // Appends raw, well-formed XML.
    void wTexto(std::string_view texto);
    // Writes without indentation until resumed (for content whose white
    // space must stay as signed).
    void SuspenderIdentacao(bool suspender);

    // The chain of tracked open groups ("<det nItem=\"1\"><prod>"), made
    // from their start tags in the text when asked for (an alert).
    const std::string& TagNivel();

    // The first group of this name opened by wGrupo after each LimparArquivo
    // is watched as it is written (GrupoEscrito): the one a writer signs.
    void VigiarGrupo(std::string_view nome) { FGrupoVigiado.assign(nome); }
    const TGrupoEscrito& GrupoEscrito() const { return FEscrito; }

private:
    struct TNivel {
        // The group's start tag in the text: from its '<' to the end of its
        // attributes.
        size_t InicioTag = 0, FimTag = 0;
        bool Vigiado = false;   // the watched group
    };
    struct TValorOriginal;

    // A decimal field written straight into the text: false where it takes
    // the general way (an optional zero, a size its rule refuses, a text the
    // short form does not make). Places count in the size as one more
    // character for the separator.
    template <class V>
    [[gnu::always_inline]] bool DecimalDireto(TpcnTipoCampo tipo, std::string_view TAG, int min, int max,
                                              int ocorrencias, V valor, bool zero) {
        const int casas = CasasDecimaisCampo(tipo);
        if (casas < 0 || ocorrencias < 0 || (ocorrencias == 0 && zero) || Opcoes.DecimalChar.size() != 1)
            return false;
        TNumeroCurto t;
        const int n = TextoDecimal(valor, casas, Opcoes.DecimalChar[0], min + 1, t);
        if (n <= 0 || n < min + 1 || n > max + 1) return false;
        FWriter.EscapedElement(TAG, t.View(), true);
        return true;
    }
    // The general ways of wCampo.
    void wCampoTexto(TpcnTipoCampo tipo, std::string_view ID, std::string_view TAG, int min, int max,
                     int ocorrencias, std::string_view valor, const std::string_view& descricao, bool filtro);
    void wCampoMoeda(TpcnTipoCampo tipo, std::string_view ID, std::string_view TAG, int min, int max,
                     int ocorrencias, rtl::Currency valor, const std::string_view& descricao, bool filtro);
    void wCampoReal(TpcnTipoCampo tipo, std::string_view ID, std::string_view TAG, int min, int max,
                    int ocorrencias, double valor, const std::string_view& descricao, bool filtro);
    // Trimmed as rtl::TrimView trims (characters up to the blank), its view
    // made with no bounds check.
    [[gnu::always_inline]] static std::string_view Aparado(std::string_view s) {
        size_t a = 0, b = s.size();
        while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
        while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
        return std::string_view(s.data() + a, b - a);
    }
    // Whether every byte of a short text is an ASCII letter or digit.
    [[gnu::always_inline]] static bool CodigoSimples(std::string_view s) {
        for (const char c : s) {
            const unsigned char l = static_cast<unsigned char>(c) | 0x20;   // letters as lower case
            if (!((c >= '0' && c <= '9') || (l >= 'a' && l <= 'z'))) return false;
        }
        return true;
    }
    // Whether a text is ASCII and holds nothing the text filter changes
    // (double blanks count when `espacos`).
    static bool TextoSemFiltro(std::string_view s, bool espacos);
    // An amount in `casas` fixed places (halves away from zero) with zeros up
    // to `minimo` characters, in t; its size, 0 when it does not fit there.
    static int TextoDecimal(rtl::Currency valor, int casas, char separador, int minimo, TNumeroCurto& t);
    // A double in `casas` fixed places where its shortest decimal holds no
    // more (the text the general way writes), in t; 0 otherwise.
    static int TextoDecimal(double valor, int casas, char separador, int minimo, TNumeroCurto& t);

    void Campo(TpcnTipoCampo tipo, std::string_view ID, std::string_view TAG, int min, int max,
               int ocorrencias, std::string_view texto, bool vazio, const TValorOriginal& original,
               const std::string_view& descricao, bool filtro, bool simples);
    bool Ignorado(std::string_view abertura);
    void Abrir(std::string_view tag, TAtributosXml atributos);
    // Closes the innermost group (nothing when none is open).
    void Fechar();
    void AplicarOpcoes();

    xml::TXmlWriter FWriter;
    std::vector<TNivel> FNiveis;
    std::string FCadeia;   // TagNivel's text, made again at each call
    std::string FTexto;   // scratch for formatting
    std::string FLimpo;   // a text value after the text filter
    // IgnorarTagNivel as last split: its text and the (start, size) of each name.
    std::string FIgnorarLido;
    std::vector<std::pair<size_t, size_t>> FIgnorados;
    // VigiarGrupo: the name, and while it is open where its start tag begins
    // and the writer's count of non-canonical constructs after that tag.
    std::string FGrupoVigiado;
    TGrupoEscrito FEscrito;
    size_t FInicioVigiado = 0, FNaoCanonicosVigiado = 0;
    bool FVigiadoAberto = false;
};

// Whether a writer with the signature option `opcao` writes the Signature
// element for these values: taSomenteSeAssinada when the digest, the
// signature and the certificate are all filled (trimmed), taSomenteParaNaoAssinada
// when all three are empty.
bool DeveGerarAssinatura(TpcnTagAssinatura opcao, const TSignature& s);
// The enveloped XML-DSig element (RSA-SHA1, canonical XML 1.0) of a fiscal
// document with the values and the URI of s; empty values are written as
// start and end tag, and SignedInfo without indentation, as it was signed.
void GerarAssinaturaXml(TGerador& gerador, const TSignature& s);

// Canonical XML 1.0 (inclusive, without comments) of the first element
// `grupo` of a text this generator wrote, computed from the text itself: the
// element is placed in the default namespace `nameSpace` it inherits, and its
// text may hold no prefixed names, namespace declarations, CDATA, comments or
// processing instructions. "" when the text holds something else (the caller
// then canonicalises a parsed document).
std::string CanonicalizarGrupo(std::string_view xml, std::string_view grupo, std::string_view nameSpace);

// The same canonical form as pieces to be taken in order: each tag or text
// the writer already wrote as the canonical form writes it stays in the text
// (a run of them is one piece, no copy), the others are made again. Valid
// while the text it was made from lives. Empty where CanonicalizarGrupo gives "".
// Reescrito makes every token again by the general rules (for the tests
// that hold the pieces kept as written to them).
enum class TModoCanonico { Direto, Reescrito };

class TFormaCanonica {
public:
    bool Vazia() const { return FPedacos.empty(); }
    std::vector<std::string_view> Pedacos() const;
    // The pieces joined.
    std::string Texto() const;

    struct TPedaco {
        bool Trocado;   // in FTrocas, else in FTexto
        size_t Inicio, Tamanho;
    };

private:
    friend TFormaCanonica FormaCanonicaDoGrupo(std::string_view, std::string_view, std::string_view, TModoCanonico);
    friend TFormaCanonica FormaCanonicaEscrita(std::string_view, std::string_view, std::string_view,
                                               const TGrupoEscrito&);
    std::string_view FTexto;
    std::string FTrocas;
    std::vector<TPedaco> FPedacos;
};

TFormaCanonica FormaCanonicaDoGrupo(std::string_view xml, std::string_view grupo, std::string_view nameSpace,
                                    TModoCanonico modo = TModoCanonico::Direto);
// The same form of the first group `grupo` of a text the generator wrote,
// with what it recorded while writing it: where the group is canonical as
// written, only its start tag is made again and the rest is one piece of the
// text, with no pass over it; otherwise FormaCanonicaDoGrupo. The text may
// carry a declaration the generator did not write.
TFormaCanonica FormaCanonicaEscrita(std::string_view xml, std::string_view grupo, std::string_view nameSpace,
                                    const TGrupoEscrito& escrito);

// ---------------------------------------------------------------------------
// Date-times with the UTC offset of the time-zone setting given.

// The UTC offset ("-03:00") the setting gives for a date-time issued in the
// state uf (abbreviation; "" counts as DF).
std::string OffsetUTC(rtl::TDateTime dataHora, std::string_view uf, const TTimeZoneConf& conf);
// yyyy-mm-ddThh:nn:ss followed by that offset (the clock time is not
// converted).
std::string DataHoraParaStrUTC(rtl::TDateTime dataHora, std::string_view uf, const TTimeZoneConf& conf);
// yyyy-mm-ddThh:nn:ss without offset.
std::string DataHoraParaStr(rtl::TDateTime dataHora);

// The clock a document of the state uf is written in: the zone whose offset
// the setting writes after its date-times. The writers append the offset to
// the clock time they are given, so every "now" and every time a station
// keeps in its own clock goes through these before it enters a document
// (a machine kept in UTC, or a station in Manaus for a company in São Paulo,
// writes the real instant). With tzSistema the station's clock is the
// document's; a fixed offset that cannot be read counts as tzSistema.
//
// The minutes of an offset text "-03:00" (false when it is not one).
bool MinutosDoOffset(std::string_view texto, int& minutos);
// The document clock at the UTC instant given.
rtl::TDateTime DataHoraUTCNoFuso(rtl::TDateTime utc, std::string_view uf, const TTimeZoneConf& conf);
// The document clock at the instant the station's clock read `local`.
rtl::TDateTime DataHoraNoFuso(rtl::TDateTime local, std::string_view uf, const TTimeZoneConf& conf);
// The document clock now.
rtl::TDateTime AgoraNoFuso(std::string_view uf, const TTimeZoneConf& conf);
// The system's clock now, in UTC.
rtl::TDateTime AgoraUTC();
// The station's clock reading at the instant the document clock reads
// `noFuso` (what a document read back is kept as).
rtl::TDateTime DataHoraDoFuso(rtl::TDateTime noFuso, std::string_view uf, const TTimeZoneConf& conf);
// The state whose offset an event to the authority cOrgao is written with
// (90 and 91, the national ones, count as DF).
std::string UFDoOrgao(int cOrgao);

}  // namespace quarv
