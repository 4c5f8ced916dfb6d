#pragma once
// What the bank layouts share beyond the engine's layout base: the small
// field helpers of their records and the code tables that turn a bank's
// occurrence and reason codes into the engine's occurrence kinds and the
// bank's texts.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/REZoBoleto.h"

namespace quarv::boleto {

// ---- Fields ------------------------------------------------------------------------

// zero-number(v, n); a longer number keeps its leftmost digits.
std::string ZN(int64_t v, int n);
// A text right-aligned in n characters, padded with `c`, cut to its first n.
std::string ZT(std::string_view t, int n, char c = '0');
// The digits of a text right-aligned in n characters, padded with "0", cut to its first n.
std::string DigitosZT(std::string_view t, int n);
// A text left-aligned in n characters, filled with "0" on the right.
std::string EsquerdaZeros(std::string_view t, int n);
// Positions de..ate (1-based, inclusive) of a line; short lines give what they have.
std::string Sub(std::string_view l, int de, int ate);
// The integer of a trimmed text, 0 when it is not one.
int Inteiro(std::string_view s);
// The integer of a trimmed text of digits, `senao` when it is not one.
int NumeroOu(std::string_view s, int senao);
// The number the digits of a text make, 0 when it has none.
int64_t InteiroDeDigitos(const std::string& s);
bool Em(int v, std::initializer_list<int> lista);
// A zero-padded number fitted to n digits: leading zeros give way, a number
// whose significant digits do not fit is refused ("Tamanho Máximo do Nosso
// Número é: n"), never cut.
std::string NumeroEm(const std::string& numero, int n);
// A count (of days, of records) in n digits; one that does not fit, or a
// negative one, is refused with the message, never cut.
std::string ContagemEm(int64_t v, int n, const std::string& mensagem);
// A number for a field of n digits; one that does not fit refuses the title
// ("[nosso número] Valor de <campo> excede o tamanho do campo"), never cut.
std::string NumeroNoCampo(int64_t v, int n, TREZoTitulo& t, const char* campo);
// An amount in cents, or a rate or amount times 100 (rounded), for a field
// of n digits; one that does not fit refuses the title, as NumeroNoCampo.
std::string CentavosNoCampo(rtl::Currency v, int n, TREZoTitulo& t, const char* campo);
// The fine as a rate; a fixed one as its rate of the face value (zero on a
// zero face value), to the ten-thousandth.
rtl::Currency TaxaMultaTitulo(TREZoTitulo& t);
std::string CemVezesNoCampo(rtl::Currency v, int n, TREZoTitulo& t, const char* campo);
// A text field of n characters as a record writes it (Latin-1, left-aligned,
// blank-filled, a longer text cut).
std::string XT(std::string_view utf8, int n);
// Writes `valor` over a record from the 1-based position on (a layout that
// changes a few fields of another bank's record).
void Sobrepor(std::string& registro, int posicao, const std::string& valor);
// The payer's or guarantor's street, number and complement joined by single blanks.
std::string EnderecoCompleto(const std::string& logradouro, const std::string& numero,
                             const std::string& complemento);
// A text with its accented letters replaced by plain ones and anything else
// outside printable ASCII by a blank (the "accents removed" fields).
std::string SemAcentos(const std::string& utf8);
// A text trimmed at both ends with every run of blanks made one blank.
std::string BrancosUnicos(std::string_view texto);
// The title's message lines, each trimmed and followed by a blank, all joined and trimmed.
std::string MensagensUnidas(const TREZoTitulo& t);
// The free field of a bank's bar code, refused unless it is 25 digits (a
// beneficiary field of the wrong size would shift the whole bar code).
std::string CampoLivreConferido(std::string livre, TREZoTitulo& t);

// The amounts of a CNAB 240 return's segment U (interest, discount,
// abatement, IOF, paid, received, other expenses, other credits: positions
// 18 to 137, 15 digits each with two decimals).
void LerValoresSegmentoU(TREZoTitulo& t, std::string_view linha);

// Goes through the segments of a CNAB 240 return (the lines from the second
// to the last but one whose position 8 is "3"): a "T" segment adds a title
// that `lerT` fills; a "U" segment is read by `lerU` into the title of the
// last "T" (one before any "T" is skipped).
using TLerSegmento = std::function<void(TREZoTitulo&, std::string_view)>;
void LerSegmentosTU(TREZoBoleto& b, const TLinhasRetorno& linhas, const TLerSegmento& lerT, const TLerSegmento& lerU);

// The beneficiary a CNAB 240 return's headers give, taken when the
// component reads it from the file: name, document, agency (digit "0"),
// account and digit (also its code), and the kind from the batch header's
// position 18 ("1" a person).
void CedenteDoRetorno240(TREZoCedente& c, const std::string& nome, const std::string& documento,
                         const std::string& agencia, const std::string& conta, const std::string& contaDigito,
                         std::string_view tipo);

// The same of a CNAB 400 return: name, document (one the beneficiary
// refuses is passed over), agency (digit "0"), account and digit.
void CedenteDoRetorno400(TREZoCedente& c, const std::string& nome, const std::string& documento,
                         const std::string& agencia, const std::string& conta, const std::string& contaDigito);

// The occurrence and credit dates of a segment U (positions 138 to 153), each
// kept only when it is a date.
void LerDatasSegmentoU(TREZoTitulo& t, std::string_view linha);

// The five reason codes of two characters a CNAB 240 return's segment T
// carries from position `de` on: each that is not blank goes to the title
// with the layout's text for the title's occurrence kind.
void LerMotivosSegmentoT(TREZoBancoClass& layout, TREZoTitulo& t, std::string_view linha, int de);

// The amounts most CNAB 400 returns carry at the same places (abatement,
// discount, received, interest, other credits: positions 228 to 292, 13
// digits each with two decimals).
void LerValoresRetorno400(TREZoTitulo& t, std::string_view linha);

// The title fields of a CNAB 400 return detail on Bradesco's scheme: seu
// número (38-62), document (117-126), occurrence date (111-116), due date
// (147-152, unless "00"), amount, fees, IOF, the amounts above, nosso número
// (71-81), carteira (22-24) and the credit date (296-301, when not zeros).
void LerTituloRetorno400Bradesco(TREZoTitulo& t, std::string_view linha);

// The modulo-11 digit over a text with weights 2 to 7: "P" for remainder 1,
// "0" for remainder 0 (the calculator is reset first).
std::string DigitoModulo11Bradesco(rtl::TREZoCalcDigito& calculo, const std::string& documento);

// "1" for a person, "2" for a company, "9" otherwise (a CNAB 240 payer's or guarantor's inscription).
std::string TipoPessoa240(TREZoPessoa p);

// The batch and file trailers of a one-batch CNAB 240 file that carries the
// batch's title count (0 for a bank that leaves it zeros) and total: the
// batch counts its header, `registrosLote` segments and trailer, the file
// two records more.
std::string Trailers240ComTotal(const char* banco, int registrosLote, int titulosLote, rtl::Currency total);

// The modulo-10 digit of a digit string, weights 2 and 1 from the right, a
// product above 9 counted as the sum of its digits ("0" for a sum ending in 0).
std::string DigitoModulo10(const std::string& digitos);

// The NF-e records "4" of a CNAB 400 detail: three NF-e a record (number,
// value, issue date, key), a slot without one 15 blanks and 65 zeros;
// upper-cased when the bank asks for it. A key over 44 digits refuses the title.
void RegistrosNFe400(TREZoTitulo& t, TListaRegistros& linhas, bool maiusculas = false);

// The CNAB 400 header most banks of the Bradesco scheme's family write:
// "01REMESSA01", "COBRANCA", the company code (20), the beneficiary's name
// (30), the bank's number and name (15), today's date (ddmmyy), blanks and
// the sequence "000001" (Latin-1; the bank upper-cases it its way).
std::string Header400Remessa(const std::string& codigo, const std::string& nome, int numero,
                             const std::string& nomeBanco);

// The guarantor record "5" of a CNAB 400 detail: the guarantor's kind as
// given (2), document (14 digits), address, district, CEP (8 digits), city
// and state (Latin-1, the accents removed when asked; the bank upper-cases it).
std::string RegistroAvalista400(const TREZoSacadoAvalista& av, const std::string& tipo, int64_t sequencia,
                                bool semAcentos);

// ---- Code tables ---------------------------------------------------------------------

// One return code of a bank with its occurrence kind and the bank's text.
struct TOcorrenciaBanco {
    int codigo;
    TREZoTipoOcorrencia tipo;
    const char* texto;
};

struct TCodigoTexto {
    int codigo;
    const char* texto;
};

// The reasons a bank gives under one occurrence kind (or two kinds that share them).
struct TMotivosOcorrencia {
    TREZoTipoOcorrencia tipo, outroTipo;
    std::span<const TCodigoTexto> motivos;
};

// The return codes of a bank: a list for both formats and one of each
// format's own, which is looked up first; or, for each format, its own list
// and one it shares with another layout.
class TTabelaOcorrencias {
public:
    TTabelaOcorrencias(std::span<const TOcorrenciaBanco> comuns, std::span<const TOcorrenciaBanco> de240,
                       std::span<const TOcorrenciaBanco> de400)
        : comuns240_(comuns), comuns400_(comuns), de240_(de240), de400_(de400) {}
    struct TFormato {
        std::span<const TOcorrenciaBanco> proprios, partilhados;
    };
    TTabelaOcorrencias(TFormato de240, TFormato de400)
        : comuns240_(de240.partilhados), comuns400_(de400.partilhados), de240_(de240.proprios),
          de400_(de400.proprios) {}
    // The kind of a code; false when neither list has it.
    bool Tipo(TREZoLayoutRemessa formato, int codigo, TREZoTipoOcorrencia& tipo) const;
    // The code of a kind; false when neither list has it.
    bool Codigo(TREZoLayoutRemessa formato, TREZoTipoOcorrencia tipo, int& codigo) const;
    // The text of a code; null when neither list has it.
    const char* Texto(TREZoLayoutRemessa formato, int codigo) const;

private:
    std::span<const TOcorrenciaBanco> proprios(TREZoLayoutRemessa f) const { return f == c240 ? de240_ : de400_; }
    std::span<const TOcorrenciaBanco> comuns(TREZoLayoutRemessa f) const { return f == c240 ? comuns240_ : comuns400_; }
    std::span<const TOcorrenciaBanco> comuns240_, comuns400_, de240_, de400_;
};

// A bank's single list of return codes: the kind of a code (218, other
// occurrences, for one not listed), the code of a kind ("02" for one not
// listed) and the description of a kind, the text of that code (empty for a
// code without one).
TREZoTipoOcorrencia TipoDaOcorrencia(std::span<const TOcorrenciaBanco> lista, int codigo);
std::string CodigoDaOcorrencia(std::span<const TOcorrenciaBanco> lista, TREZoTipoOcorrencia tipo);
std::string DescricaoDaOcorrencia(std::span<const TOcorrenciaBanco> lista, TREZoTipoOcorrencia tipo);

// The collection tariffs 01 to 20 that several banks give as the reasons of a
// tariff debit ("01-Tarifa de Extrato de Posição" …).
extern const TCodigoTexto kMotivosTarifasCobranca[20];
// The reasons of a rejected entry, instruction or change of the CNAB 240
// returns (01 to 95, "01-Código do Banco Inválido" …) and of a payment or
// write-off (01 to 15 and 30 to 37, "01-Por Saldo" …).
extern const TCodigoTexto kMotivosRejeicao240[95];
// The same reasons 01 to 68 as some banks write them, in capitals and without
// the code ("CODIGO DO BANCO INVALIDO" …).
extern const TCodigoTexto kMotivosRecusa240Maiusculas[68];
// The tariffs 01 to 20 of a tariff debit as the same banks write them
// ("TARIFAS DE EXTRATO DE POSIÇÃO" …).
extern const TCodigoTexto kMotivosTarifa240Maiusculas[20];
extern const TCodigoTexto kMotivosLiquidacaoBaixa240[23];

// Of the Banco do Brasil family of CNAB 400 returns: the reasons of a rejected instruction ("01-Identificação inválida" …).
extern const TCodigoTexto kMotivosRecusaInstrucao[83];
// Of the Banco do Brasil family of CNAB 400 returns: the reasons of a payment ("01-Liquidação normal" …).
extern const TCodigoTexto kMotivosLiquidacaoCobranca[7];
// Of the Banco do Brasil family of CNAB 400 returns: the reasons of a confirmed entry ("00-Por meio magnético" …).
extern const TCodigoTexto kMotivosEntradaCobranca[5];
// Of the Banco do Brasil family of returns: the reasons of a write-off ("00-Solicitada pelo cliente" …).
extern const TCodigoTexto kMotivosBaixaCobranca[13];
// Of the Banco do Brasil family of CNAB 400 returns: the reasons of a change of collection kind.
extern const TCodigoTexto kMotivosTipoCobranca[2];

// The return codes of the layouts on Bradesco's scheme that a correspondent
// bank registers (Bic, Bradesco through SICOOB, Sulcredi): code 99 is the
// rejected entry again, so the kind gives back code 03.
extern const TOcorrenciaBanco kOcorrenciasBradescoCorrespondente[27];

// The text of a reason a bank's table lacks: the code (at least two digits) and " - Outros Motivos".
std::string OutrosMotivos(int codigo);
const char* BuscarTexto(std::span<const TCodigoTexto> lista, int codigo);
// The reason text of a kind and code; null when the kind or the code is not listed.
const char* BuscarMotivo(std::span<const TMotivosOcorrencia> tabela, TREZoTipoOcorrencia tipo, int codigo);

// A remittance code of a kind from a (kind, code) list; `senao` for a kind not listed.
struct TTipoCodigo {
    TREZoTipoOcorrencia tipo;
    const char* codigo;
};
const char* CodigoDoTipo(std::span<const TTipoCodigo> lista, TREZoTipoOcorrencia tipo, const char* senao);
// The kind of a remittance code from a (code, kind) list; `senao` for a code not listed.
struct TCodigoTipo {
    int codigo;
    TREZoTipoOcorrencia tipo;
};
TREZoTipoOcorrencia TipoDoCodigo(std::span<const TCodigoTipo> lista, int codigo, TREZoTipoOcorrencia senao);

// The remittance movements of the correspondents on Bradesco's scheme (any
// other kind registers, "01") and the kinds of those codes read back.
extern const TTipoCodigo kMovimentosBradescoCorrespondente[9];
extern const TCodigoTipo kTiposRemessaBradescoCorrespondente[9];
// The CNAB 400 return codes Banco Original and Industrial do Brasil share (any
// other gives kind 302, "Outras ocorrências").
extern const TOcorrenciaBanco kOcorrenciasOriginalIndustrial[24];

// The kind of such a code (302 for one not listed) and the text of a kind
// ("Outras ocorrências" for one not listed).
TREZoTipoOcorrencia TipoOriginalIndustrial(int codigo);
std::string DescricaoOriginalIndustrial(TREZoTipoOcorrencia tipo);
// What Original's and Industrial's return details share: the nosso número
// (63-), carteira (83-85), kind (109-110) with the three reasons at 378-383
// of a refusal, occurrence date, species (99 is `especie99`), characteristic
// (108: a character not a digit stops the reading), due date, amounts and
// credit date.
void LerDetalheOriginalIndustrial(TREZoBancoClass& layout, TREZoTitulo& t, std::string_view l, const char* especie99);

// A reason text keyed by kind and code.
struct TMotivoTipo {
    TREZoTipoOcorrencia tipo;
    const char *codigo, *texto;
};
// The reason of a refused write-off, command or entry (kinds 126, 202, 247;
// empty for any other kind): a code of digits is matched as two digits, one
// of letters as it stands; a code not listed gives itself and " - Outros motivos".
std::string MotivoDosRecusados(std::span<const TMotivoTipo> tabela, TREZoTipoOcorrencia tipo,
                               const std::string& motivo);

// The CNAB 240 return codes CrediSIS and BTG Pactual share, with their kinds and texts.
extern const TOcorrenciaBanco kOcorrencias240CrediSISBTG[24];
// The CNAB 400 return codes Banco da Amazônia and CrediSIS share, with their
// kinds and texts (each layout lists the codes it gives otherwise).
extern const TOcorrenciaBanco kOcorrencias400AmazoniaCrediSIS[35];
// The return codes of Banese and Banestes, with their kinds and texts: those
// Banese gives in both formats, and four more it gives in CNAB 240 only
// (Banestes in both).
extern const TOcorrenciaBanco kOcorrenciasBaneseBanestes[32];
extern const TOcorrenciaBanco kOcorrenciasBaneseBanestes240[4];
// The return codes Caixa's two layouts (SIGCB and SICOB) share, with their
// kinds and texts, in CNAB 240 and in CNAB 400.
extern const TOcorrenciaBanco kOcorrencias240CaixaSicob[17];
extern const TOcorrenciaBanco kOcorrencias400CaixaSicob[23];
// The CNAB 400 return codes C6 and Pefisa share, with their kinds and texts.
extern const TOcorrenciaBanco kOcorrenciasC6Pefisa[29];
// The CNAB 400 movements of Industrial do Brasil and Pine (any other kind registers, "01").
extern const TTipoCodigo kMovimentosIndustrialPine[8];
// The CNAB 240 movements of Citibank and BTG Pactual (any other kind registers, "01").
extern const TTipoCodigo kMovimentos240CitiBTG[6];

}  // namespace quarv::boleto
