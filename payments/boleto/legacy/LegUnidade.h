#pragma once
// What the pack's bank units share: the field formats of their records, the
// readers of return fields, the table of named operations, the bank check
// of a title and the frame of a CNAB 400 file (header, one detail a title,
// trailer) and of its return header.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "payments/boleto/legacy/LegCobranca.h"

namespace quarv::legado::unidade {

// Zero-filled (right-aligned, a longer value keeps its last characters) or,
// with `esquerda`, left-aligned; both through FormatarCampo.
std::string FC(std::string_view t, int n, bool esquerda = false, char c = '0');
// Space-filled (left-aligned, a longer value keeps its first characters).
std::string FE(std::string_view t, int n);
std::string FN(int64_t v, int n);
// Reduced to its digits, then zero-filled.
std::string FCDigitos(std::string_view t, int n);
// Each "%s" in turn replaced by the next value.
std::string Fmt(std::string texto, std::initializer_list<std::string> valores);
// The date in the format ("ddmmyy"), zeros for an empty date.
std::string DataTexto(rtl::TDateTime d, const char* formato);
// The amount in cents, zero-filled to n.
std::string Cents(rtl::Currency v, int n);
// Positions de..ate (1-based, inclusive) of a record.
std::string Sub(const std::string& l, int de, int ate);
// A number field that must be one (the platform's conversion error otherwise).
int64_t Numero(std::string_view s);
// An amount in cents; `ValorOuZero` gives 0 for a field that is not a number.
rtl::Currency Valor(std::string_view s);
// The amount at positions de..ate of a return line: digits, blanks around
// them allowed (all blank: 0); a signed or other field raises "Valor
// inválido em linha N, posições A a B: '...'".
rtl::Currency ValorCampo(const std::string& l, int de, int ate);
// The title's value so read: all blank is kept as its ValorEmBranco (0 for
// now; a settlement refuses the return) instead of a silent 0.
rtl::Currency ValorDoTitulo(const std::string& l, int de, int ate, TLegTitulo& t);
rtl::Currency ValorOuZero(const std::string& s);
// ddmmyy / ddmmyyyy (two-digit years: 19yy above 69, else 20yy); zeros give
// an empty date, a date that does not exist the platform's conversion error.
rtl::TDateTime Data(std::string_view s, bool ano4);
// ddmmyyyy, or an empty date for one that does not exist.
rtl::TDateTime DataOuZero(const std::string& s);
// The same where a date is required: zeros are an error too.
rtl::TDateTime DataExigida(std::string_view s);
std::string TipoInscricao(TTipoInscricao t, const char* fisica, const char* juridica, const char* outro);
TTipoInscricao LerTipo(const std::string& s, const char* fisica, const char* juridica);
// The species printed on the boleto ("DM", "NP" ...; empty for one without).
const char* SiglaEspecie(TEspecieDocumento e);
// Street, number and complement joined by single blanks.
std::string Endereco(const TLegEndereco& e);
// The same in a field of the width given: the street cut so that number and
// complement stay in it.
std::string Endereco(const TLegEndereco& e, int largura);
// A number, an amount in cents or a rate x 10000 (rounded) written to its
// field; one wider than the field refuses the title ("[nosso número] <oque>
// excede o tamanho do campo") rather than being cut.
std::string NoCampo(const TLegTitulo& t, int64_t valor, int n, const char* oque);
std::string CentsNoCampo(const TLegTitulo& t, rtl::Currency v, int n, const char* oque);
std::string TaxaNoCampo(const TLegTitulo& t, double taxa, int n, const char* oque);
// Whole days from the due date to a later date; 0 when the date is empty or
// not later. A count wider than `digitos` raises the day-count message.
int DiasApos(const TLegTitulo& t, rtl::TDateTime data, int digitos, const char* oque);

// A code of a bank's table and its text.
struct TCodigoTextoLeg {
    int codigo;
    const char* texto;
};
// The text of the code in the table, or null.
const char* TextoDoCodigo(std::span<const TCodigoTextoLeg> tabela, int codigo);
// The same look-up by index for the codes 0 to 99 of a return's fields (a
// file reads one for every title): the first text of each code, as
// TextoDoCodigo finds it; other codes are searched.
class TIndiceCodigosLeg {
public:
    explicit TIndiceCodigosLeg(std::span<const TCodigoTextoLeg> tabela);
    const char* Texto(int codigo) const;

private:
    std::span<const TCodigoTextoLeg> tabela_;
    std::array<const char*, 100> textos_{};
};
// The text of a two-character code read as a number; empty for blanks or a
// code the table lacks (the platform's conversion error for one not a number).
std::string TextoDoCampo(std::span<const TCodigoTextoLeg> tabela, const std::string& codigo);

// "Titulo não pertence ao banco <código> - <nome>" unless the title's account is of that bank.
void ChecarBancoDoTitulo(const TLegTitulo& t, const std::string& codigo, const std::string& nome);

// A unit's table of operations by name.
class TLegUnidadeBase : public TLegBancoUnidade {
public:
    const TOperacaoLeg* Operacao(const std::string& nome) override;

protected:
    // Publishes the operations the core calls by name, from the unit's
    // static members of those names.
    template <class Unidade>
    void Publicar() {
        operacoes_["GetNomeBanco"].Nome = Unidade::GetNomeBanco;
        operacoes_["CalcularDigitoNossoNumero"].DoTitulo = Unidade::CalcularDigitoNossoNumero;
        operacoes_["GetCampoLivreCodigoBarra"].DoTitulo = Unidade::GetCampoLivreCodigoBarra;
        operacoes_["FormatarBoleto"].Formatar = Unidade::FormatarBoleto;
        operacoes_["GerarRemessa"].Remessa = Unidade::GerarRemessa;
        operacoes_["LerRetorno"].Retorno = Unidade::LerRetorno;
    }
    std::map<std::string, TOperacaoLeg> operacoes_;
};

// The members of a unit class: its constructor publishing the operations,
// its name and the six operations the core calls by name.
#define QUARV_UNIDADE_LEG(Classe, nome)                                                                   \
public:                                                                                                  \
    Classe() { Publicar<Classe>(); }                                                                     \
    static std::string GetNomeBanco() { return nome; }                                                   \
    static std::string CalcularDigitoNossoNumero(TLegTitulo& t);                                         \
    static std::string GetCampoLivreCodigoBarra(TLegTitulo& t);                                          \
    static void FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,      \
                               std::string& carteira, std::string& especie);                             \
    static bool GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas);                         \
    static bool LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas);

// The members of a unit class numbered and printed as the unit it derives
// from: its constructor, its name and its own files.
#define QUARV_UNIDADE_LEG_SOBRE(Classe, nome)                                                             \
public:                                                                                                  \
    Classe() { Publicar<Classe>(); }                                                                     \
    static std::string GetNomeBanco() { return nome; }                                                   \
    static bool GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas);                         \
    static bool LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas);

// A CNAB 400 remittance: the header, one detail per title (after the title's
// bank check) numbered from 2, and the trailer "9" with the record count.
bool Remessa400(TLegCobranca& c, std::vector<std::string>& linhas, const std::string& codigo,
                const std::string& nome, const std::string& cabecalho,
                const std::function<std::string(TLegTitulo&, int sequencia)>& detalhe);
// The six movements most banks code alike in a CNAB 400 remittance:
// register "01", write off "02", grant rebate "04", cancel rebate "05",
// change due date "06", protest "09"; null for any other.
const char* MovimentoComum400(TTipoOcorrencia t);
// The code of a remittance occurrence, or the invalid-occurrence error.
std::string CodigoOcorrenciaRemessa(const TLegTitulo& t, const char* codigo);

using TLeitorRetornoLeg = std::function<bool(TLegCobranca&, const std::vector<std::string>&)>;
// The reader of a layout the unit does not read: the file is refused naming
// the bank and the layout, never read as a return of no titles. `lido` is
// the layout the unit does read (0: none).
TLeitorRetornoLeg RetornoNaoLido(const std::string& codigo, const std::string& nome, int layout, int lido);
// Reads a return by the length of its first line: 240 or 400 characters set
// the layout and go to that reader; no lines, or another length, are refused.
// The titles are emptied first.
bool LerRetornoPorTamanho(TLegCobranca& c, const std::vector<std::string>& linhas, const TLeitorRetornoLeg& ler240,
                          const TLeitorRetornoLeg& ler400);

// How a unit checks and reads the header of its CNAB 400 return.
struct TCabecalho400 {
    bool tamanhoPrimeiro = false;   // the 400-character check before the identification one
    const char* naoRetorno = " não é um arquivo de retorno de cobrança";   // after the file name
    int numeroDe = 109, numeroAte = 113;   // the file number (none read from 0)
    bool dataExigida = true;               // a file date of zeros is an error
    const char* identificacao = "02RETORNO01COBRANCA";   // positions 1-19
    bool confereTamanho = true;   // the 400-character check and the layout it sets
};
// Checks the header of a CNAB 400 return of the bank and reads its date and
// number into the collection; gives the beneficiary name of its titles.
std::string LerCabecalhoRetorno400(TLegCobranca& c, const std::vector<std::string>& linhas,
                                   const std::string& codigo, const std::string& nome,
                                   const TCabecalho400& forma = {});
// Checks the file and lot headers of a CNAB 240 return of the bank (length,
// return kind at 143, bank, record type, "T01" lot) and reads the file's
// date and number from the lot header.
void LerCabecalhoRetorno240(TLegCobranca& c, const std::vector<std::string>& linhas, const std::string& codigo,
                            const std::string& nome);
// "O título (Nosso Número: ...) não pertence ao banco ..." unless the title's account is of that bank.
void ChecarBancoDoTitulo240(const TLegTitulo& t, const std::string& codigo, const std::string& nome);
// The beneficiary of a CNAB 240 return's file header: bank (1-3), kind
// (18), document (19-32), convênio (33 to `convenioAte`, as a number),
// agency and digit (53-58), account as read (59-70) and as a number for the
// code, account digit (71, also the code's) and name (73-102, trimmed).
TLegCedente CedenteDoCabecalho240(const std::string& cabecalho, int convenioAte);
// The FEBRABAN segment U of a title: interest, discount, rebate, IOF, other
// expenses and credits, the occurrence and credit dates.
void LerSegmentoURetorno240(const std::string& l, TLegTitulo& t);
// The titles of a CNAB 240 return, from its third line to the one before
// the last two: each is a segment T and the segment U after it (either may
// be missing; a segment Y after them is passed over), read into a new title
// with the beneficiary `cedente` and appended. A line that is none of these
// (another lot's header or trailer) is passed over and makes no title.
void LerSegmentosRetorno240(TLegCobranca& c, const std::vector<std::string>& linhas, const TLegCedente& cedente,
                            const std::function<void(const std::string& linha, TLegTitulo& t)>& segmentoT,
                            const std::function<void(const std::string& linha, TLegTitulo& t)>& segmentoU);
// The fields most banks keep in the same place of a CNAB 400 return detail:
// occurrence code 109-110 and its date 111-116, document amount 153-165,
// collection expense 176-188, rebate 228-240, discount 241-253, interest 267-279.
void LerCamposComunsRetorno400(const std::string& linha, TLegTitulo& t);
// The pack's common kinds of the CNAB 400 return codes.
TTipoOcorrencia TipoOcorrenciaRetorno400(int codigo);

// The details of a CNAB 400 return (the lines between the header and the
// last one with "1" in position 1). Each fills a new title with the
// beneficiary's name and bank and its registration type and number (2-17),
// then the bank's fields; a copy is appended to the titles.
void LerDetalhesRetorno400(TLegCobranca& c, const std::vector<std::string>& linhas, const std::string& codigo,
                           const std::string& nome,
                           const std::function<void(const std::string& linha, TLegTitulo& t)>& campos);

}  // namespace quarv::legado::unidade

namespace quarv::legado {
// Registers the pack's bank units, and the printed boleto of the banks the
// units alone print; safe to call again.
void RegistrarUnidadesLeg();
}  // namespace quarv::legado
