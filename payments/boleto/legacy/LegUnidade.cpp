/*
 * Builds and reads the fixed-width records that the bank units exchange with their banks. Small
 * formatters turn values into fields, and Remessa400 frames the details a unit supplies between a
 * header and a trailer. In the other direction the first line is checked and its date and number
 * stored in the collection, then a loop fills one title at a time through the unit's callbacks and
 * appends it. Bad input is refused by exception, and the collection may by then be partly changed.
 * Nothing is shared between calls except each unit's table of operations.
 */
#include "payments/boleto/legacy/LegUnidade.h"

#include <cmath>
#include <memory>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/legacy/LegFuncoes.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::legado::unidade {

std::string FC(std::string_view t, int n, bool esquerda, char c) { return FormatarCampo(t, n, esquerda, c); }
std::string FE(std::string_view t, int n) { return FormatarCampo(t, n, true, ' '); }
std::string FCDigitos(std::string_view t, int n) { return FC(ApenasNumeros(t), n); }
// A number wider than n loses its leading digits, so 12345 in a field of 3 gives "345". Amounts
// that must not be cut go through NoCampo instead.
std::string FN(int64_t v, int n) { return FormatarCampo(std::to_string(v), n, false, '0'); }

// Works on its own copy of the text. Values beyond the last "%s" are ignored, and a "%s" without a
// value stays in the text.
std::string Fmt(std::string texto, std::initializer_list<std::string> valores) {
    for (const auto& v : valores) {
        const size_t p = texto.find("%s");
        if (p == std::string::npos) break;
        texto.replace(p, 2, v);
    }
    return texto;
}

std::string DataTexto(rtl::TDateTime d, const char* formato) {
    // One zero for each character of the format keeps the record's width: "ddmmyy" gives "000000".
    if (d == 0) return std::string(std::string_view(formato).size(), '0');
    return rtl::FormatDateTime(formato, d);
}

std::string Cents(rtl::Currency v, int n) { return FN(CentavosBoleto(v), n); }

std::string Sub(const std::string& l, int de, int ate) { return std::string(Campo(l, de, ate)); }

namespace {
// A field of 1 to 18 digits, the usual case, read directly; false for any other text.
bool SoAlgarismos(std::string_view t, int64_t& v) {
    // Any 18 digits fit in an int64_t, so the loop needs no overflow check. Longer texts are left
    // to the platform's conversion.
    if (t.empty() || t.size() > 18) return false;
    int64_t r = 0;
    for (const char c : t) {
        if (c < '0' || c > '9') return false;
        r = r * 10 + (c - '0');
    }
    // Written only on success; after false the caller's variable is still unset and must not be
    // read.
    v = r;
    return true;
}

// Digits at [de, de + n) of `s` as a number, else the platform's conversion (and its error).
int Parte(std::string_view s, size_t de, size_t n) {
    // A field cut short by a short line is as invalid as one of letters.
    const std::string_view p = de < s.size() ? s.substr(de, n) : std::string_view{};
    int64_t v;
    // The cast loses nothing, as DataExigida asks for two or four digits. An empty piece fails
    // SoAlgarismos and gets its error from StrToInt.
    return SoAlgarismos(p, v) ? static_cast<int>(v) : rtl::StrToInt(p);
}
}  // namespace

// Blanks around the number are accepted. Signs, letters, blank fields and more than 18 digits take
// the slower conversion, which accepts or refuses them.
int64_t Numero(std::string_view s) {
    const std::string_view t = rtl::TrimView(s);
    int64_t v;
    return SoAlgarismos(t, v) ? v : rtl::StrToInt64(t);
}

// Currency's raw unit is a ten-thousandth, hence the factor 100 on cents: "15075" becomes raw
// 1507500, or 150,75.
rtl::Currency Valor(std::string_view s) { return rtl::Currency::FromRaw(Numero(s) * 100); }
rtl::Currency ValorCampo(const std::string& l, int de, int ate) {
    // The pack's banks pad some amounts with blanks: the digits between them.
    const std::string_view campo = Campo(l, de, ate);
    // Only the outer blanks are dropped: "  15075 " reads as 150,75, but "15 075" still has a
    // blank inside and is refused by the loop below.
    const size_t i = campo.find_first_not_of(' ');
    if (i == std::string_view::npos) return LerValorCNAB(campo);
    const size_t f = campo.find_last_not_of(' ');
    const std::string_view digitos = campo.substr(i, f - i + 1);
    // Checked here so that a refusal reports the whole field as it stands in the line, not the
    // trimmed part.
    for (const char c : digitos)
        if (c < '0' || c > '9') ValorCNABInvalido(campo);
    return LerValorCNAB(digitos);
}
rtl::Currency ValorDoTitulo(const std::string& l, int de, int ate, TLegTitulo& t) {
    // Only a field that exists and is all blanks takes the special path and marks the title.
    // Everything else, an empty field included, follows ValorCampo.
    const std::string_view campo = Campo(l, de, ate);
    if (!campo.empty() && campo.find_first_not_of(' ') == std::string_view::npos)
        return LerValorLiquidacao(campo, t.ValorEmBranco);
    return ValorCampo(l, de, ate);
}
rtl::Currency ValorOuZero(const std::string& s) {
    int64_t v;
    return rtl::TryStrToInt64(rtl::Trim(s), v) ? rtl::Currency::FromRaw(v * 100) : rtl::Currency();
}

// Used where a bad date should not refuse the file: "31022024" gives no date. Only the platform's
// exceptions are swallowed.
rtl::TDateTime DataOuZero(const std::string& s) {
    try {
        return Data(s, true);
    } catch (const rtl::Exception&) {
        return 0;
    }
}

rtl::TDateTime DataExigida(std::string_view s) {
    const int d = Parte(s, 0, 2), m = Parte(s, 2, 2);
    // The length of the text picks the year format, so a caller with a two-digit year must pass
    // fewer than eight characters.
    const bool ano4 = s.size() >= 8;
    int a = Parte(s, 4, ano4 ? 4 : 2);
    // 69 becomes 2069 and 70 becomes 1970.
    if (!ano4) a += a > 69 ? 1900 : 2000;
    return rtl::EncodeDate(a, m, d);
}

rtl::TDateTime Data(std::string_view s, bool ano4) {
    // A date left blank (a write-off's or a refusal's credit date) is none,
    // as one of zeros is.
    if (s.find_first_not_of("0 ") == std::string_view::npos) return 0;
    // The cut matters for DataExigida, which would read a four-digit year from any text of eight
    // characters or more.
    return DataExigida(s.substr(0, ano4 ? 8 : 6));
}

std::string TipoInscricao(TTipoInscricao t, const char* fisica, const char* juridica, const char* outro) {
    return t == tiPessoaFisica ? fisica : t == tiPessoaJuridica ? juridica : outro;
}

// The comparison is exact, leading zeros included: CNAB 240 callers pass "1" and "2", CNAB 400
// callers "01" and "02". Any other text, blanks too, is tiOutro.
TTipoInscricao LerTipo(const std::string& s, const char* fisica, const char* juridica) {
    return s == fisica ? tiPessoaFisica : s == juridica ? tiPessoaJuridica : tiOutro;
}

// The texts are literals, so the pointer stays valid and nobody frees it. A kind not listed gets
// an empty text, never null.
const char* SiglaEspecie(TEspecieDocumento e) {
    switch (e) {
    case edApoliceSeguro: return "AP";
    case edCheque: return "CH";
    case edDuplicataMercantil: return "DM";
    case edDuplicataMercantialIndicacao: return "DMI";
    case edDuplicataRural: return "DR";
    case edDuplicataServico: return "DS";
    case edDuplicataServicoIndicacao: return "DSI";
    case edFatura: return "FAT";
    case edLetraCambio: return "LC";
    case edMensalidadeEscolar: return "ME";
    case edNotaCreditoComercial: return "NCC";
    case edNotaCreditoExportacao: return "NCE";
    case edNotaCreditoIndustrial: return "NCI";
    case edNotaCreditoRural: return "NCR";
    case edNotaDebito: return "ND";
    case edNotaPromissoria: return "NP";
    case edNotaPromissoriaRural: return "NPR";
    case edNotaSeguro: return "NS";
    case edParcelaConsorcio: return "PC";
    case edRecibo: return "RC";
    case edTriplicataMercantil: return "TM";
    case edTriplicataServico: return "TS";
    default: return "";
    }
}

std::string Endereco(const TLegEndereco& e) { return e.Rua + " " + e.Numero + " " + e.Complemento; }
// The street goes apart from number and complement because it is the only part EnderecoNoCampo may
// shorten.
std::string Endereco(const TLegEndereco& e, int largura) {
    return EnderecoNoCampo(e.Rua, " " + e.Numero + " " + e.Complemento, largura);
}

// An amount or rate that must fit its field; a wider one refuses the title.
std::string NoCampo(const TLegTitulo& t, int64_t valor, int n, const char* oque) {
    // The test has to come before FN, which would silently drop the leading digits of a wide value
    // and send the bank a smaller amount.
    if (!CabeNoCampo(valor, n))
        throw ELegCobranca("[" + t.NossoNumero + "] " + oque + " excede o tamanho do campo");
    return FN(valor, n);
}
std::string CentsNoCampo(const TLegTitulo& t, rtl::Currency v, int n, const char* oque) {
    return NoCampo(t, CentavosBoleto(v), n, oque);
}
std::string TaxaNoCampo(const TLegTitulo& t, double taxa, int n, const char* oque) {
    // A rate of 2.5 is written as 25000. Rounding, not truncation, absorbs a binary product that
    // falls just under the whole number.
    return NoCampo(t, std::llround(taxa * 10000.0), n, oque);
}

int DiasApos(const TLegTitulo& t, rtl::TDateTime data, int digitos, const char* oque) {
    // An empty date is 0 and so never later than a real due date; this one test covers both cases.
    if (!(data > t.DataVencimento)) return 0;
    const int dias = rtl::DaysBetween(t.DataVencimento, data);
    // With two digits, 99 days pass and 100 refuse the title.
    if (!CabeNoCampo(dias, digitos)) throw ELegCobranca(MensagemDiasExcedidos(t.NossoNumero, oque));
    return dias;
}

// With a repeated code the first entry wins, a rule TIndiceCodigosLeg has to reproduce.
const char* TextoDoCodigo(std::span<const TCodigoTextoLeg> tabela, int codigo) {
    for (const auto& e : tabela)
        if (e.codigo == codigo) return e.texto;
    return nullptr;
}

TIndiceCodigosLeg::TIndiceCodigosLeg(std::span<const TCodigoTextoLeg> tabela) : tabela_(tabela) {
    // Going backwards lets the first entry of a repeated code be written last and so remain. Codes
    // outside 0 to 99 get no slot. The index keeps a view of the table and pointers to its texts,
    // so the table must outlive it.
    for (auto e = tabela.rbegin(); e != tabela.rend(); ++e)
        if (e->codigo >= 0 && e->codigo < static_cast<int>(textos_.size())) textos_[static_cast<size_t>(e->codigo)] = e->texto;
}

const char* TIndiceCodigosLeg::Texto(int codigo) const {
    // A null slot already means the table lacks the code, so no search follows. Only codes outside
    // the index reach TextoDoCodigo.
    if (codigo >= 0 && codigo < static_cast<int>(textos_.size())) return textos_[static_cast<size_t>(codigo)];
    return TextoDoCodigo(tabela_, codigo);
}

std::string TextoDoCampo(std::span<const TCodigoTextoLeg> tabela, const std::string& codigo) {
    // Blanks have to leave here, since Numero would raise a conversion error for them.
    if (rtl::Trim(codigo).empty()) return {};
    const char* texto = TextoDoCodigo(tabela, static_cast<int>(Numero(codigo)));
    return texto ? texto : "";
}

void ChecarBancoDoTitulo(const TLegTitulo& t, const std::string& codigo, const std::string& nome) {
    // Filling to three makes a bank stored as "33" match "033"; `codigo` must therefore be given
    // with all three digits.
    if (FC(t.Cedente.ContaBancaria.Banco.GetCodigo(), 3) != codigo)
        throw ELegCobranca(Fmt("Titulo não pertence ao banco %s - %s", {codigo, nome}));
}

// The pointer leads into the unit's own map, so it is valid only while the unit exists. An unknown
// name gives null, which the caller must test.
const TOperacaoLeg* TLegUnidadeBase::Operacao(const std::string& nome) {
    auto it = operacoes_.find(nome);
    return it == operacoes_.end() ? nullptr : &it->second;
}

bool Remessa400(TLegCobranca& c, std::vector<std::string>& linhas, const std::string& codigo,
                const std::string& nome, const std::string& cabecalho,
                const std::function<std::string(TLegTitulo&, int sequencia)>& detalhe) {
    linhas.clear();
    linhas.push_back(cabecalho);
    for (int i = 0; i < c.Titulos.Count(); ++i) {
        TLegTitulo& t = c.Titulos.Items(i);
        ChecarBancoDoTitulo(t, codigo, nome);
        // The header is record 1, so the first title is 2. With two titles the details are 2 and
        // 3, and the trailer below is 4, the count plus 2. `detalhe` has to write the number into
        // its record itself.
        linhas.push_back(detalhe(t, i + 2));
    }
    // 1 + 393 + 6 makes the 400 characters of the record.
    linhas.push_back("9" + std::string(393, ' ') + FN(c.Titulos.Count() + 2, 6));
    return true;
}

const char* MovimentoComum400(TTipoOcorrencia t) {
    switch (t) {
    case toRemessaRegistrar: return "01";
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaProtestar: return "09";
    default: return nullptr;
    }
}

std::string CodigoOcorrenciaRemessa(const TLegTitulo& t, const char* codigo) {
    // The null must be caught before the return, where building a std::string from it would be
    // undefined behaviour. MovimentoComum400 gives such a null for a movement it does not know.
    if (!codigo)
        throw ELegCobranca(Fmt("Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s",
                               {t.NossoNumero, t.SeuNumero}));
    return codigo;
}

TLeitorRetornoLeg RetornoNaoLido(const std::string& codigo, const std::string& nome, int layout, int lido) {
    // The names are captured by value because the reader is called after this function has
    // returned.
    return [=](TLegCobranca&, const std::vector<std::string>&) -> bool {
        const std::string motivo = lido ? "peça ao banco o arquivo de retorno no layout CNAB " + std::to_string(lido)
                                        : "o sistema não lê arquivos de retorno deste banco";
        throw ELegCobranca(Fmt("O banco %s - %s não lê retorno CNAB %s: %s",
                               {codigo, nome, std::to_string(layout), motivo}));
    };
}

bool LerRetornoPorTamanho(TLegCobranca& c, const std::vector<std::string>& linhas, const TLeitorRetornoLeg& ler240,
                          const TLeitorRetornoLeg& ler400) {
    // Emptied before any check, so a refused file does not leave the titles of an earlier one
    // behind.
    c.Titulos.Clear();
    if (linhas.empty()) throw ELegCobranca("O retorno está vazio. Não há dados para processar");
    // Only the first line is measured; the readers get the others unchecked.
    const size_t n = linhas[0].size();
    if (n == 240) {
        c.LayoutArquivo = laCNAB240;
        return ler240(c, linhas);
    }
    if (n == 400) {
        c.LayoutArquivo = laCNAB400;
        return ler400(c, linhas);
    }
    // Set before throwing, so the collection shows the unknown layout after the refusal.
    c.LayoutArquivo = laOutro;
    throw ELegCobranca("Tamanho de registro inválido: " + std::to_string(n));
}

std::string LerCabecalhoRetorno400(TLegCobranca& c, const std::vector<std::string>& linhas,
                                   const std::string& codigo, const std::string& nome, const TCabecalho400& forma) {
    c.Titulos.Clear();
    if (linhas.empty()) throw ELegCobranca("O retorno está vazio. Não há dados para processar");
    const std::string& h = linhas[0];
    // Kept as a lambda because the unit chooses when it runs: before the identification check, so
    // that a short file is reported by its size, or after it.
    auto tamanho = [&] {
        if (h.size() == 400) return;
        c.LayoutArquivo = laOutro;
        throw ELegCobranca("Tamanho de registro diferente de 400 bytes. Tamanho = " + std::to_string(h.size()) +
                           " bytes");
    };
    if (forma.tamanhoPrimeiro && forma.confereTamanho) tamanho();
    if (Sub(h, 1, 19) != forma.identificacao) throw ELegCobranca(c.NomeArquivo + forma.naoRetorno);
    // A unit that switches the size check off also leaves LayoutArquivo as it was. Where the size
    // was already tested above, the second call changes nothing.
    if (forma.confereTamanho) {
        tamanho();
        c.LayoutArquivo = laCNAB400;
    }
    if (Sub(h, 77, 79) != codigo)
        throw ELegCobranca(Fmt("Este não é um retorno de cobrança do banco %s - %s", {codigo, nome}));
    // Zeros in the date refuse the file for units that require one and give an empty date for the
    // rest.
    c.DataArquivo = forma.dataExigida ? DataExigida(Sub(h, 95, 100)) : Data(Sub(h, 95, 100), false);
    if (forma.numeroDe > 0) c.NumeroArquivo = static_cast<int32_t>(Numero(Sub(h, forma.numeroDe, forma.numeroAte)));
    return rtl::Trim(Sub(h, 47, 76));
}

void LerCabecalhoRetorno240(TLegCobranca& c, const std::vector<std::string>& linhas, const std::string& codigo,
                            const std::string& nome) {
    // The caller must have refused an empty file already, as LerRetornoPorTamanho does; this line
    // reads the first record without looking.
    const std::string& h = linhas[0];
    if (h.size() != 240) {
        c.LayoutArquivo = laOutro;
        throw ELegCobranca("Tamanho de registro diferente de 240 bytes. Tamanho = " + std::to_string(h.size()) +
                           " bytes");
    }
    c.LayoutArquivo = laCNAB240;
    if (Sub(h, 143, 143) != "2")
        throw ELegCobranca(c.NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB240");
    if (Sub(h, 1, 3) != codigo) throw ELegCobranca(Fmt("Este não é um retorno de cobrança do banco %s - %s", {codigo, nome}));
    if (Sub(h, 8, 8) != "0")
        throw ELegCobranca(
            "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240");
    // A file with nothing after its header gets an empty lot line, so no record is read past the
    // end.
    const std::string lote = linhas.size() > 1 ? linhas[1] : std::string();
    if (Sub(lote, 9, 11) != "T01") throw ELegCobranca("Este não é um lote de retorno de cobrança");
    c.DataArquivo = Data(Sub(lote, 192, 199), true);
    c.NumeroArquivo = static_cast<int32_t>(Numero(Sub(lote, 184, 191)));
}

void ChecarBancoDoTitulo240(const TLegTitulo& t, const std::string& codigo, const std::string& nome) {
    if (FC(t.Cedente.ContaBancaria.Banco.GetCodigo(), 3) != codigo)
        throw ELegCobranca(
            Fmt("O título (Nosso Número: %s) não pertence ao banco %s (%s)", {t.NossoNumero, codigo, nome}));
}

TLegCedente CedenteDoCabecalho240(const std::string& h, int convenioAte) {
    TLegCedente ced;
    ced.ContaBancaria.Banco.SetCodigo(Sub(h, 1, 3));
    ced.TipoInscricao = LerTipo(Sub(h, 18, 18), "1", "2");
    ced.NumeroCPFCGC = Sub(h, 19, 32);
    // Through a number and back to drop the leading zeros: "000123" becomes "123". A blank or
    // lettered field raises the conversion error.
    ced.Convenio = std::to_string(Numero(Sub(h, 33, convenioAte)));
    ced.ContaBancaria.CodigoAgencia = Sub(h, 53, 57);
    ced.ContaBancaria.DigitoAgencia = Sub(h, 58, 58);
    ced.ContaBancaria.NumeroConta = Sub(h, 59, 70);
    // The account itself keeps its 12 characters while the code loses the zeros: "000000012345"
    // gives "12345".
    ced.CodigoCedente = std::to_string(Numero(ced.ContaBancaria.NumeroConta));
    ced.ContaBancaria.DigitoConta = ced.DigitoCodigoCedente = Sub(h, 71, 71);
    ced.Nome = rtl::Trim(Sub(h, 73, 102));
    return ced;
}

// Runs after the segment T callback on the same title when both are present, so these values
// replace any that T set in the same fields.
void LerSegmentoURetorno240(const std::string& l, TLegTitulo& t) {
    t.ValorMoraJuros = ValorCampo(l, 18, 32);
    t.ValorDesconto = ValorCampo(l, 33, 47);
    t.ValorAbatimento = ValorCampo(l, 48, 62);
    t.ValorIOF = ValorCampo(l, 63, 77);
    t.ValorPago = ValorCampo(l, 78, 92);
    t.ValorOutrasDespesas = ValorCampo(l, 108, 122);
    t.ValorOutrosCreditos = ValorCampo(l, 123, 137);
    t.DataOcorrencia = Data(Sub(l, 138, 145), true);
    // Only the credit date is lenient: one that does not exist is taken as none, while a bad
    // occurrence date refuses the return.
    t.DataCredito = DataOuZero(Sub(l, 146, 153));
}

void LerSegmentosRetorno240(TLegCobranca& c, const std::vector<std::string>& linhas, const TLegCedente& cedente,
                            const std::function<void(const std::string& linha, TLegTitulo& t)>& segmentoT,
                            const std::function<void(const std::string& linha, TLegTitulo& t)>& segmentoU) {
    const size_t fim = linhas.size() >= 2 ? linhas.size() - 2 : 0;
    size_t i = 2;
    // `i` is captured by reference, so each call looks at the line reached after the increments so
    // far, and it stops at the end by itself.
    auto segmento = [&](const char* s) { return i < fim && Sub(linhas[i], 14, 14) == s; };
    while (i < fim) {
        TLegTitulo t;
        t.Cedente.Assign(cedente);
        bool leu = false;
        if (segmento("T")) {
            segmentoT(linhas[i++], t);
            leu = true;
        }
        if (segmento("U")) {
            segmentoU(linhas[i++], t);
            leu = true;
        }
        // Remembered before the step, so a Y with no T or U before it is passed once and makes no
        // title.
        const bool y = segmento("Y");
        if (y) ++i;
        if (leu) c.Titulos.Adicionar(t);
        else if (!y) ++i;
    }
}

// The code is stored as text and not interpreted; its kind comes from TipoOcorrenciaRetorno400 or
// the unit's own table. A blank document amount is noted on the title, while the other amounts
// read blanks as 0.
void LerCamposComunsRetorno400(const std::string& l, TLegTitulo& t) {
    t.OcorrenciaOriginal = Sub(l, 109, 110);
    t.DataOcorrencia = Data(Campo(l, 111, 116), false);
    t.ValorDocumento = ValorDoTitulo(l, 153, 165, t);
    t.ValorDespesaCobranca = ValorCampo(l, 176, 188);
    t.ValorAbatimento = ValorCampo(l, 228, 240);
    t.ValorDesconto = ValorCampo(l, 241, 253);
    t.ValorMoraJuros = ValorCampo(l, 267, 279);
    t.ValorPago = ValorCampo(l, 254, 266);
}

// Meant for banks that follow these codes. A unit whose bank differs needs its own mapping, as the
// Unibanco tests show with 06: changed data here, a settlement there. Unknown codes, 0 included,
// are other occurrences.
TTipoOcorrencia TipoOcorrenciaRetorno400(int codigo) {
    switch (codigo) {
    case 1: return toRetornoRegistroConfirmado;
    case 2:
    case 23:
    case 24: return toRetornoBaixado;
    case 3: return toRetornoAbatimentoConcedido;
    case 4: return toRetornoAbatimentoCancelado;
    case 5: return toRetornoVencimentoAlterado;
    case 6: case 7: case 8: case 9: case 10: case 11: case 12:
    case 30: return toRetornoDadosAlterados;
    case 20: return toRetornoTituloEmSer;
    case 21:
    case 22: return toRetornoLiquidado;
    case 25: return toRetornoProtestado;
    case 26: return toRetornoEncaminhadoACartorio;
    case 27: return toRetornoProtestoSustado;
    case 28:
    case 29: return toRetornoProtestoOuSustacaoEstornado;
    case 31:
    case 32: return toRetornoDebitoTarifas;
    case 33: return toRetornoBaixaOuLiquidacaoEstornada;
    case 99: return toRetornoRegistroRecusado;
    default: return toRetornoOutrasOcorrencias;
    }
}

void LerDetalhesRetorno400(TLegCobranca& c, const std::vector<std::string>& linhas, const std::string& codigo,
                           const std::string& nome,
                           const std::function<void(const std::string& linha, TLegTitulo& t)>& campos) {
    // Adding to i, rather than subtracting from the size, keeps an empty file from wrapping
    // around. Of four lines, those at 1 and 2 are read.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string& l = linhas[i];
        if (Sub(l, 1, 1) != "1") continue;
        // Filled where it will stay: a title the fields refuse never joins the list.
        auto novo = std::make_unique<TLegTitulo>();
        TLegTitulo& t = *novo;
        t.Cedente.Nome = nome;
        t.Cedente.ContaBancaria.Banco.SetCodigo(codigo);
        t.Cedente.TipoInscricao = LerTipo(Sub(l, 2, 3), "01", "02");
        t.Cedente.NumeroCPFCGC = Sub(l, 4, 17);
        // A field that cannot be read refuses the file, naming its line.
        try {
            // The unit's fields come last, so they may overwrite the beneficiary data filled
            // above.
            campos(l, t);
        } catch (const rtl::EConvertError& e) {
            // Lines are counted from 1 in the message, so the first detail is "Linha 2". Other
            // errors, such as ELegCobranca, pass unchanged, and titles already appended stay in
            // the collection.
            throw rtl::EConvertError(Fmt("Linha %s do arquivo de retorno: %s", {std::to_string(i + 1), e.what()}));
        }
        // The title is handed over here, so `t` must not be used after this line.
        c.Titulos.Adicionar(std::move(novo));
    }
}

}  // namespace quarv::legado::unidade
