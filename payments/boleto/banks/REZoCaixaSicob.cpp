/*
 * Turns titles into the data Caixa's SICOB collection expects and reads the bank's return files
 * back into titles. ComporNossoNumero is the root of the outgoing side: its check digit, the
 * barcode and the detail records of both CNAB layouts build on the number it composes. The
 * beneficiary's digits come from rule B and depend on Cedente() alone. The header methods borrow
 * the first title of the list, so the list must hold a title before a remittance starts. Record
 * numbers derive from a title's place in the list (240) or from the lines already written (400),
 * which makes the call order header, titles, trailer binding. The return readers empty the list
 * and refill it.
 */
#include "payments/boleto/banks/REZoCaixaSicob.h"

#include <algorithm>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Return codes: the layout's own, besides those it shares with Caixa's.
const TOcorrenciaBanco k240Sicob[] = {
    {17, 206, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {24, 251, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, 124, "25-Protestado e Baixado"},
    {36, 144, "36-Confirmação de envio de e-mail/SMS"},
    {37, 184, "37-Envio de e-mail/SMS rejeitado"},
    {43, 198, "43-Estorno de Protesto/Sustação"},
    {44, 196, "44-Estorno de Baixa/Liquidação"},
    {51, 282, "51-Título DDA reconhecido pelo sacado"},
    {52, 281, "52-Título DDA não reconhecido pelo sacado"},
    {53, 283, "53-Título DDA recusado pela CIP"},
};
const TOcorrenciaBanco k400Sicob[] = {
    {2, 116, "02-Baixa Confirmada"},
    {11, 105, "11-Alteração da Opção de Protesto para Devolução"},
    {12, 104, "12-Alteração da Opção de Devolução para Protesto"},
    {24, 117, "24-Baixa por Franco Pagamento"},
    {34, 292, "34-Transferência de Carteira/Entrada"},
    {35, 291, "35-Transferência de Carteira/Baixa"},
};
// The 240 and 400 code sets are kept apart because one number can mean two things: 24 is type 251
// in the first and type 117 in the second. Lookups therefore pass Boleto().LayoutRemessa along
// with the code or type.
const TTabelaOcorrencias kOcorrenciasSicob({k240Sicob, kOcorrencias240CaixaSicob}, {k400Sicob, kOcorrencias400CaixaSicob});

// Pairs of remittance code and occurrence type, the inverse of kOcorrencia400Sicob. There types 11
// and 12 both write "10", so the way back has to choose one: code 10 reads as type 11.
const TCodigoTipo kRemessaTiposSicob[] = {
    {2, 1},  {4, 3},   {5, 4},   {6, 7},   {7, 17},  {8, 15},
    {9, 9},  {10, 11}, {11, 13}, {12, 14}, {31, 16}, {32, 6},
};

// Reasons for occurrence types 106, 202, 246 and 247. The numbering has gaps (17 to 19, 22 and 25,
// for example), and a reason that finds no entry ends up as an empty description.
const TCodigoTexto kMotivosRejeicaoSicob[] = {
    {1, "01-Código do banco inválido"},
    {2, "02-Código do registro inválido."},
    {3, "03-Código do segmento inválido."},
    {4, "04-Transferência de Carteira/Entrada."},
    {5, "05-Código de movimento inválido."},
    {6, "06-Tipo/número de inscrição do cedente inválido."},
    {7, "07-Agência/Conta/DV inválido."},
    {8, "08-Nosso número inválido."},
    {9, "09-Nosso número duplicado."},
    {10, "10-Carteira inválida."},
    {11, "11-Forma de cadastramento do título inválido."},
    {12, "12-Tipo de documento inválido."},
    {13, "13-Identificação da emissão do bloqueto inválida."},
    {14, "14-Identificação da distribuição do bloqueto inválida."},
    {15, "15-Características da cobrança incompatíveis."},
    {16, "16-Data de vencimento inválida."},
    {20, "20-Valor do título inválido."},
    {21, "21-Espécie do título inválida."},
    {23, "23-Aceite inválido."},
    {24, "24-Data da emissão inválida."},
    {26, "26-Código de juros de mora inválido."},
    {27, "27-Valor/Taxa de juros de mora inválido."},
    {28, "28-Código do desconto inválido."},
    {29, "29-Valor do desconto maior ou igual ao valor do título."},
    {30, "30-Desconto a conceder não confere."},
    {32, "32-Valor do IOF inválido."},
    {33, "33-Valor do abatimento inválido."},
    {37, "37-Código para protesto inválido."},
    {38, "38-Prazo para protesto inválido."},
    {40, "40-Título com ordem de protesto emitida."},
    {42, "42-Código para baixa/devolução inválido."},
    {43, "43-Prazo para baixa/devolução inválido."},
    {44, "44-Código da moeda inválido."},
    {45, "45-Nome do sacado não informado."},
    {46, "46-Tipo/número de inscrição do sacado inválido."},
    {47, "47-Endereço do sacado não informado."},
    {48, "48-CEP inválido."},
    {49, "49-CEP sem praça de cobrança (não localizado)."},
    {52, "52-Unidade da federação inválida."},
    {53, "53-Tipo/número de inscrição do sacador/avalista inválido."},
    {57, "57-Código da multa inválido."},
    {58, "58-Data da multa inválida."},
    {59, "59-Valor/Percentual da multa inválido."},
    {60,
     "60-Movimento para título não cadastrado. Erro genérico para as situações:\r\n"
     "“Cedente não cadastrado” ou\r\n“Agência Cedente não cadastrada ou desativada”."},
    {61, "61-Agência cobradora inválida."},
    {62, "62-Tipo de impressão inválido."},
    {63, "63-Entrada para título já cadastrado."},
    {68, "68-Movimentação inválida para o título."},
    {69, "69-Alteração de dados inválida."},
    {70, "70-Apelido do cliente não cadastrado."},
    {71, "71-Erro na composição do arquivo."},
    {72, "72-Lote de serviço inválido."},
    {73, "73-Código do cedente inválido."},
    {74, "74-Cedente não pertence a cobrança eletrônica/apelido não confere com cedente."},
    {75, "75-Nome da empresa inválido."},
    {76, "76-Nome do banco inválido."},
    {77, "77-Código da remessa inválido"},
    {78, "78-Data/Hora de geração do arquivo inválida."},
    {79, "79-Número seqüencial do arquivo inválido."},
    {80, "80-Número da versão do Layout do arquivo/lote inválido."},
    {81, "81-Literal ‘REMESSA-TESTE’ válida somente para fase de testes."},
    {82, "82-Literal ‘REMESSA-TESTE’ obrigatório para fase de testes."},
    {83, "83-Tipo/número de inscrição da empresa inválido."},
    {84, "84-Tipo de operação inválido."},
    {85, "85-Tipo de serviço inválido."},
    {86, "86-Forma de lançamento inválido."},
    {87, "87-Número da remessa inválido."},
    {88, "88-Número da remessa menor/igual que da remessa anterior."},
    {89, "89-Lote de serviço divergente."},
    {90, "90-Número seqüencial do registro inválido."},
    {91, "91-Erro na seqüência de segmento do registro detalhe."},
    {92, "92-Código de movimento divergente entre grupo de segmentos."},
    {93, "93-Quantidade de registros no lote inválido."},
    {94, "94-Quantidade de registros no lote divergente."},
    {95, "95-Quantidade de lotes do arquivo inválido."},
    {96, "96-Quantidade de lotes no arquivo divergente."},
    {97, "97-Quantidade de registros no arquivo inválido."},
    {98, "98-Quantidade de registros no arquivo divergente."},
};
// Reasons for types 116, 205 and 206, where the same two digits name the channel of a payment or
// write-off. Reason 3 is "Liquidação no próprio Banco" here but an invalid segment code in the
// rejection list, so the two lists can't be merged.
const TCodigoTexto kMotivosCanalSicob[] = {
    {2, "02-Casas Lotéricas."},          {3, "03-Liquidação no próprio Banco."}, {4, "04-Compensação Eletrônica."},
    {5, "05-Compensação Convencional."}, {6, "06-Outros Canais."},               {7, "07-Correspondente Não Bancário."},
    {8, "08-Em Cartório."},              {9, "09-Comandada Banco."},             {10, "10-Comandada Cliente Arquivo."},
};

// Rule A (nosso número): weights 9 down to 2 from the right, the remainder
// by 11, "0" for a remainder of 10.
std::string RegraA(const std::string& digitos) {
    // These weights are 11 minus those of rule B, so the remainder is already the digit and needs
    // no subtraction. For 9000000001 the last 1 weighs 9 and the leading 9 weighs 8: 9 + 72 = 81,
    // and 81 % 11 = 4, so the digit is "4".
    const int r = static_cast<int>(rtl::SomaPonderada(digitos, 9, 2, 9) % 11);
    return std::to_string(r == 10 ? 0 : r);
}

// Rule B (beneficiary): weights 2 to 9 from the right, 11 - r, or 0 when r is 0 or 1.
std::string RegraB(const std::string& digitos) {
    // For "123": 3*2 + 2*3 + 1*4 = 16, remainder 5, digit 11 - 5 = 6.
    const int r = static_cast<int>(rtl::SomaPonderada(digitos, 2, 9, 2) % 11);
    // Remainders 0 and 1 would give 11 and 10, which don't fit the single position the digit has.
    return std::to_string(r <= 1 ? 0 : 11 - r);
}

// Both cuts keep the right-hand end of the trimmed code, and a shorter code comes back short.
// Fields with a fixed width must pad the result themselves, as the ZT calls do.
std::string Codigo8(const TREZoCedente& c) { return rtl::RightStr(rtl::Trim(c.CodigoCedente), 8); }
std::string Codigo11(const TREZoCedente& c) { return rtl::RightStr(rtl::Trim(c.CodigoCedente), 11); }
// The three characters before the last eight of the code.
std::string OperacaoSicob(const TREZoCedente& c) {
    // The code is read from the right, so its length decides what is found. "87000000123" has 11
    // characters and gives "870"; a code of 10 gives its first two characters, and one of 8 or
    // fewer gives an empty string.
    const std::string codigo = rtl::Trim(c.CodigoCedente);
    if (codigo.size() <= 8) return {};
    const size_t fim = codigo.size() - 8;
    return codigo.substr(fim >= 3 ? fim - 3 : 0, fim >= 3 ? 3 : fim);
}
// The agency may have five positions (TamanhoAgencia), but the beneficiary code, its digit and the
// barcode take four, so the leading one is dropped.
std::string Agencia4Sicob(const TREZoCedente& c) { return rtl::RightStr(c.GetAgencia(), 4); }
// Yields exactly one character, since the record has one position for it: "0" when no digit was
// given, the first character when there are several.
std::string DigitoAgenciaSicob(const std::string& d) { return d.empty() ? "0" : d.substr(0, 1); }

// The match is exact, case included, and a kind not in the table becomes "99". Keep this table
// apart from the 400 one, whose numbers differ: "DM" is "02" here and "01" there.
const char* EspecieSicob240(const std::string& e) {
    struct P {
        const char *e, *c;
    };
    static const P k[] = {{"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"DR", "06"},
                          {"LC", "07"},  {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},
                          {"NPR", "13"}, {"TM", "14"},  {"TS", "15"},  {"NS", "16"}, {"RC", "17"},  {"FAT", "18"},
                          {"ND", "19"},  {"AP", "20"},  {"ME", "21"},  {"PC", "22"}};
    for (const auto& p : k)
        if (e == p.e) return p.c;
    return "99";
}

// The 400 layout knows fewer kinds; one such as "CH", which the 240 table has, falls to "00" here.
const char* EspecieSicob400(const std::string& e) {
    struct P {
        const char *e, *c;
    };
    static const P k[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"},
                          {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};
    for (const auto& p : k)
        if (e == p.e) return p.c;
    return "00";
}

// Types without an entry are sent as "01" by the callers. The 240 and 400 tables disagree on some
// types, such as 6 ("08" here, "32" there), so each record must use its own.
const TTipoCodigo kMovimento240Sicob[] = {{1, "02"}, {3, "04"}, {4, "05"}, {5, "07"},  {6, "08"},
                                          {7, "06"}, {9, "09"}, {12, "10"}, {13, "31"}};
const TTipoCodigo kOcorrencia400Sicob[] = {{1, "02"},  {3, "04"},  {4, "05"},  {6, "32"},  {7, "06"},
                                           {9, "09"},  {11, "10"}, {12, "10"}, {13, "11"}, {14, "12"},
                                           {15, "08"}, {16, "31"}, {17, "07"}};

// The two characters fill two adjacent one-character positions of segment P, so a new case must
// also return exactly two.
const char* EmissaoSicob(TREZoResponEmissao r) {
    switch (r) {
    case tbCliEmite: return "22";
    case tbBancoReemite: return "41";
    case tbBancoNaoReemite: return "52";
    default: return "11";   // the bank issues (pre-issued boletos included)
    }
}

// Used for the payer and the guarantor in segment Q. The headers don't call it, because they
// choose between "1" and "2" only.
const char* TipoPessoaSicob(TREZoPessoa p) {
    switch (p) {
    case pFisica: return "1";
    case pJuridica: return "2";
    case pOutras: return "9";
    default: return "0";   // no payer kind given
    }
}

// A date from three groups of positions (dd, mm, yy or yyyy); 0 when not a valid date.
rtl::TDateTime DataSicob(std::string_view l, int d, int m, int a, int tamanhoAno) {
    // The three groups are joined into one ddmmyy or ddmmyyyy text before parsing. With 144, 146,
    // 148 and a year of 4 it reads positions 144-145, 146-147 and 148-151, counted from 1 with
    // both ends included.
    return LerDataCNAB(std::string(Campo(l, d, d + 1)) + std::string(Campo(l, m, m + 1)) +
                       std::string(Campo(l, a, a + tamanhoAno - 1)));
}

// The position (from 0) of the title in the component's list.
int PosicaoNaLista(const TREZoBoleto& b, const TREZoTitulo& t) {
    // Compares addresses, not contents, so two titles with equal data still get their own
    // positions. A title that isn't in the list gets the list's size, the place it would take if
    // it were added next.
    for (size_t i = 0; i < b.ListadeBoletos.size(); ++i)
        if (b.ListadeBoletos[i].get() == &t) return static_cast<int>(i);
    return static_cast<int>(b.ListadeBoletos.size());
}

}  // namespace

TREZoCaixaEconomicaSICOB::TREZoCaixaEconomicaSICOB(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Digito = 0;
    Nome = "Caixa Economica Federal";
    Numero = 104;
    // Zero because this bank has no single length: it depends on the portfolio and the agreement.
    // CalcularTamanhoMaximoNossoNumero works it out, and the return readers set it for each title.
    TamanhoMaximoNossoNum = 0;
    TamanhoAgencia = 5;
    TamanhoConta = 8;
    // The list is emptied first so that it ends up with just this text.
    OrientacoesBanco.Clear();
    OrientacoesBanco.Add(
        "SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n"
        "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n"
        "Ouvidoria: 0800 725 7474\r\n"
        "     caixa.gov.br      ");
}

std::string TREZoCaixaEconomicaSICOB::GetLocalPagamento() {
    return "Preferencialmente nas Casas Lotéricas até o valor limite";
}

// Deliberately does nothing, so an agency digit passes without a check here. DigitoAgenciaSicob
// deals with an empty one when the 240 records are written.
void TREZoCaixaEconomicaSICOB::ValidarDigitoAgencia() {}

int TREZoCaixaEconomicaSICOB::CalcularTamanhoMaximoNossoNumero(const std::string& carteira, const std::string&,
                                                                const std::string& convenio) {
    // The conditional applies to the whole "&&" test: 15 needs both an agreement that begins with
    // 870 and portfolio "SR". "SR" with agreement "1234567" gives 10, as does "CR" with any
    // agreement.
    return Inteiro(convenio.substr(0, std::min<size_t>(3, convenio.size()))) == 870 && carteira == "SR" ? 15 : 10;
}

// Names other than these three, "CS" and an empty one included, count as 11.
// GerarRegistroTransacao400 also uses this number to decide whether a nosso número is sent, so a
// change here reaches further than the portfolio field.
int TREZoCaixaEconomicaSICOB::GetCodigoCarteira(const std::string& carteira) {
    if (carteira == "CR") return 12;
    if (carteira == "SR") return 14;
    if (carteira == "DE") return 41;
    return 11;
}

// Reduces the typed number to digits, keeps its right-hand end and puts the portfolio's prefix in
// front. The result has 15 positions for "SR" with an 870 agreement and electronic portfolio, and
// 10 otherwise. With "CR", 1234567890 loses its first digit to make room for the "9" and becomes
// 9234567890. MontarCodigoBarras picks its layout by this length, so the two must change together.
std::string TREZoCaixaEconomicaSICOB::ComporNossoNumero(TREZoTitulo& t) {
    const std::string n = rtl::SomenteNumeros(t.GetNossoNumero());
    const std::string& carteira = t.GetCarteira();
    if (carteira == "SR") {
        const std::string& conv = Cedente().Convenio;
        if (Inteiro(conv.substr(0, std::min<size_t>(3, conv.size()))) == 870 &&
            Cedente().TipoCarteira == tctEletronica)
            return "8" + ZT(rtl::RightStr(n, 14), 14, ' ');
        return "82" + ZT(rtl::RightStr(n, 8), 8, ' ');
    }
    // "CS" has no prefix, so all ten positions belong to the number itself.
    if (carteira == "CS") return ZT(rtl::RightStr(n, 10), 10);
    return "9" + ZT(rtl::RightStr(n, 9), 9);
}

// The digit covers the prefix as well, so it must be taken from the composed number, not from the
// one the user typed. SomenteNumeros keeps any padding that isn't a digit out of the sum.
std::string TREZoCaixaEconomicaSICOB::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    return RegraA(rtl::SomenteNumeros(ComporNossoNumero(t)));
}

// The title isn't used: the digit depends on the beneficiary alone, which is why the headers can
// pass the first title of the list. With the agency, the sum covers its last four digits and up to
// 11 of the code; without it, just the last eight of the code.
std::string TREZoCaixaEconomicaSICOB::CalcularDigitoCedente(TREZoTitulo&, bool comAgencia) {
    const TREZoCedente& c = Cedente();
    return RegraB(comAgencia ? Agencia4Sicob(c) + Codigo11(c) : Codigo8(c));
}

// The padding width matters because the zeros between agency and code move the agency to other
// weights, so the two forms can give different digits. The 240 headers use the short form and
// segment P the long one; they aren't interchangeable.
std::string TREZoCaixaEconomicaSICOB::CalcularDigitoAgenciaConta(bool curto) {
    const TREZoCedente& c = Cedente();
    return RegraB(c.GetAgencia() + ZT(Codigo8(c), curto ? 8 : 12));
}

// A composed number 9000000001 is shown as "9000000001-4".
std::string TREZoCaixaEconomicaSICOB::MontarCampoNossoNumero(TREZoTitulo& t) {
    return ComporNossoNumero(t) + "-" + CalcularDigitoNossoNumero(t);
}

// Agency 1234 with code 87000000123 gives "1234.870.00000123-3": the weighted sum of
// 123487000000123 is 129, the remainder 8 and the digit 3. digitosCodigoCedente strips this text
// to its digits for the 400 records, so new digits in it would change those too.
std::string TREZoCaixaEconomicaSICOB::MontarCampoCodigoCedente(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    return Agencia4Sicob(c) + "." + OperacaoSicob(c) + "." + Codigo8(c) + "-" + CalcularDigitoCedente(t, true);
}

std::string TREZoCaixaEconomicaSICOB::MontarCodigoBarras(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const std::string nn = ComporNossoNumero(t);
    const std::string codigo11 = ZT(Codigo11(c), 11);
    const std::string agencia4 = Agencia4Sicob(c);
    // Both arrangements must total 25 positions. A ten-digit number gives 10 + 4 + 11; the
    // 15-digit one gives 5 + 4 + 2 + 14, leaving out its first digit and all but the last five of
    // the code.
    std::string livre = nn.size() < 12 ? nn + agencia4 + codigo11
                                       : rtl::RightStr(codigo11, 5) + agencia4 + "87" + rtl::RightStr(nn, 14);
    CampoLivreConferido(livre, t);
    TRegistroCNAB r(44);
    // These fields make 43 positions: 3 + 1 + 4 + 10 + 25. The general check digit is computed
    // over them and then inserted, which gives the 44 of the barcode.
    r.Z(Numero, 3).L("9").L(CalcularFatorVencimento(t.GetVencimento()));
    r.Z(CentavosCodigoBarras(t.GetValorDocumento()), 10).L(livre);
    return InserirDigitoCodigoBarras(r.Texto());
}

// ---- Code tables ----------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoCaixaEconomicaSICOB::CodOcorrenciaToTipo(int codigo) {
    // Left without a value on purpose: it is read only when the lookup reports success. A code
    // unknown in the current layout becomes toTipoOcorrenciaNenhum.
    TREZoTipoOcorrencia tipo;
    return kOcorrenciasSicob.Tipo(Boleto().LayoutRemessa, codigo, tipo) ? tipo : oc::toTipoOcorrenciaNenhum;
}

// A type with no code in the current layout gives an empty string, so callers must be ready for
// that.
std::string TREZoCaixaEconomicaSICOB::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    int codigo;
    return kOcorrenciasSicob.Codigo(Boleto().LayoutRemessa, tipo, codigo) ? ZN(codigo, 2) : std::string();
}

std::string TREZoCaixaEconomicaSICOB::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    int codigo;
    // Goes through the code rather than straight to a text, because the wording belongs to the
    // code of the layout in use. The text can be missing even when the code exists, hence the
    // second check.
    if (!kOcorrenciasSicob.Codigo(Boleto().LayoutRemessa, tipo, codigo)) return {};
    const char* t = kOcorrenciasSicob.Texto(Boleto().LayoutRemessa, codigo);
    return t ? t : "";
}

std::string TREZoCaixaEconomicaSICOB::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    // Starts as an empty span: for an occurrence type outside the three groups the search has
    // nothing to match, and the description is empty. The type must be known first, since the same
    // reason number reads differently in each list.
    std::span<const TCodigoTexto> lista;
    if (Em(tipo, {106, 202, 246, 247}))
        lista = kMotivosRejeicaoSicob;
    else if (Em(tipo, {116, 205, 206}))
        lista = kMotivosCanalSicob;
    else if (tipo == 173)
        lista = std::span<const TCodigoTexto>(kMotivosTarifasCobranca, 11);   // tariffs 01 to 11
    const char* t = BuscarTexto(lista, motivo);
    return t ? t : "";
}

TREZoTipoOcorrencia TREZoCaixaEconomicaSICOB::CodOcorrenciaRemessaToTipo(int codigo) {
    // A code missing from the table is taken as a registration.
    return TipoDoCodigo(kRemessaTiposSicob, codigo, oc::toRemessaRegistrar);
}

// ---- CNAB 240 -------------------------------------------------------------------------------

std::string TREZoCaixaEconomicaSICOB::codigoPreenchido() {
    const std::string codigo = rtl::Trim(Cedente().CodigoCedente);
    // A longer code would shift every field after it: refused, never cut.
    if (codigo.size() > 11) throw EREZoBoleto("Código do Cedente deve ter no máximo 11 dígitos: " + codigo);
    // Fills the field to its full 11 positions. Codigo11 differs in that it cuts a longer code
    // from the left instead of refusing it.
    return EsquerdaZeros(codigo, 11);
}

// Positions 18 to 72 of the file header (19 to 73 of the batch header, whose
// registration number has 15 digits): who the beneficiary is and its digits.
std::string TREZoCaixaEconomicaSICOB::camposCedente240() {
    // Calling front() on an empty list is undefined behaviour, so a title must be there before any
    // 240 header is asked for.
    TREZoTitulo& primeiro = *Boleto().ListadeBoletos.front();
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(80);
    // Builds 70 characters: 40 of codes and digits, then the 30 of the name. In the file header
    // they land on 33 to 102, right after the 14-digit registration number. LerRetorno240 takes
    // agency, account and name from the same places (53, 63 and 73), so a change of width here has
    // a counterpart there.
    r.ZT(rtl::RightStr(rtl::SomenteNumeros(Agencia4Sicob(c)), 4), 4).L(codigoPreenchido());
    r.L(CalcularDigitoCedente(primeiro, true)).Brancos(4).ZT(rtl::SomenteNumeros(c.GetAgencia()), 5);
    r.L(DigitoAgenciaSicob(c.AgenciaDigito)).ZT(Codigo8(c), 12).L(CalcularDigitoCedente(primeiro, false));
    r.L(CalcularDigitoAgenciaConta(true)).X(c.Nome, 30);
    return r.Texto();
}

std::string TREZoCaixaEconomicaSICOB::GerarRegistroHeader240(int numeroRemessa) {
    const TREZoCedente& c = Cedente();
    const std::string tipo = c.GetTipoInscricao() == pFisica ? "1" : "2";
    const std::string cnpj = rtl::SomenteNumeros(c.GetCNPJCPF());
    const std::string cedente = camposCedente240();
    // The clock is read once, so that the file header and the batch header can't carry different
    // dates when the run crosses midnight.
    const rtl::TDateTime agora = AgoraBoleto();
    TRegistroCNAB a(240);
    a.Z(Numero, 3).L("0000").L("0").Brancos(9).L(tipo).ZT(cnpj, 14).L(cedente);
    a.X("CAIXA ECONOMICA FEDERAL", 40).L("1").Data(agora, true).L(rtl::FormatDateTime("hhnnss", agora));
    a.Z(numeroRemessa, 6).L("030").Zeros(5).Brancos(20);
    a.X(Boleto().Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO", 20).Brancos(29);
    TRegistroCNAB l(240);
    // One position longer than the file header up to here, because the registration number takes
    // 15 digits instead of 14.
    l.Z(Numero, 3).L("0001").L("1").L("R").L("01").L("00").L("020").Brancos(1).L(tipo).ZT(cnpj, 15).L(cedente);
    l.Brancos(80).Z(numeroRemessa, 8).Data(agora, true).Zeros(8).Brancos(33);
    // Two records travel in one string. GerarRegistroTrailler240 relies on this when it turns list
    // entries into record counts.
    return a.Texto() + "\r\n" + l.Texto();
}

std::string TREZoCaixaEconomicaSICOB::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const int posicao = PosicaoNaLista(Boleto(), t);
    const std::string mov = CodigoDoTipo(kMovimento240Sicob, t.OcorrenciaOriginal.Tipo, "01");
    // Ten digits plus the check digit fill the field exactly. The final cut holds it at 11, so
    // that the fields after it stay in place.
    const std::string nnDigito = ZT(ComporNossoNumero(t) + CalcularDigitoNossoNumero(t), 11).substr(0, 11);
    const rtl::TDateTime venc = t.GetVencimento();
    const int64_t valor = CentavosCodigoBarras(t.GetValorDocumento());
    const bool mora = t.ValorMoraJuros > 0;
    const bool desconto = t.ValorDesconto > rtl::Currency();
    const rtl::TDateTime prot = t.GetDataProtesto();
    // Protest needs a date that is set and later than the due date; the same day or an earlier one
    // means no protest. The record carries the number of days between them: due on the 10th with
    // protest on the 15th gives five.
    const bool protesta = prot > 0 && prot > venc;
    const std::string diasProt = protesta ? ContagemEm(rtl::DaysBetween(venc, prot), 2,
                                                       MensagemDiasExcedidos(t.GetNossoNumero(), "protesto"))
                                          : "00";
    // The same rule as for protest, but the count has three positions here instead of two.
    const bool baixa = t.DataBaixa > 0 && t.DataBaixa > venc;
    const std::string diasBaixa =
        baixa ? ContagemEm(rtl::DaysBetween(venc, t.DataBaixa), 3, MensagemDiasExcedidos(t.GetNossoNumero(), "baixa"))
              : "000";
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const std::string agencia = rtl::SomenteNumeros(c.GetAgencia());

    // Each title takes three consecutive numbers, worked out from its place in the list: the third
    // title (place 2) starts from 6 and gets 7, 8 and 9. This lets titles be generated in any
    // order, provided the list doesn't change meanwhile.
    int seq = posicao * 3;
    // Raises seq on each call, so it must run once per segment and in the order P, Q, R.
    auto inicio = [&](TRegistroCNAB& r, const char* segmento) {
        r.Z(Numero, 3).L("0001").L("3").Z(++seq, 5).L(segmento).Brancos(1).L(mov);
    };
    TRegistroCNAB p(240);
    inicio(p, "P");
    p.ZT(agencia, 5).L(DigitoAgenciaSicob(c.AgenciaDigito)).ZT(Codigo8(c), 12).L(CalcularDigitoCedente(t, false));
    p.L(CalcularDigitoAgenciaConta(false)).Brancos(9).L(nnDigito).L("112").L(EmissaoSicob(c.ResponEmissao));
    p.X(t.NumeroDocumento, 11).Brancos(4).Data(venc, true).Z(valor, 15).Zeros(5).L("0");
    p.X(EspecieSicob240(t.EspecieDoc), 2).L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, true);
    // Both branches below fill 23 positions, 8 for the date and 15 for the value; a different
    // width in one would shift the rest of the segment. With interest but no date given, it starts
    // on the day after the due date.
    p.L(mora ? "1" : "0");
    if (mora)
        p.Data(t.DataMoraJuros > 0 ? t.DataMoraJuros : rtl::IncDay(venc, 1), true).Valor(t.ValorMoraJuros, 15);
    else
        p.Zeros(8).Valor(t.ValorMoraJuros, 15);
    // A discount without a date still gets the code "1", but its date goes out as zeros.
    p.L(desconto ? "1" : "0");
    if (desconto && t.DataDesconto > 0)
        p.Data(t.DataDesconto, true);
    else
        p.Zeros(8);
    p.Valor(t.ValorDesconto, 15).Valor(t.ValorIOF, 15).Valor(t.ValorAbatimento, 15);
    // Falls back to the document number when the title has no number of its own, counting one made
    // of spaces as missing.
    p.X(rtl::Trim(t.SeuNumero).empty() ? t.NumeroDocumento : t.SeuNumero, 25);
    p.L(protesta ? "1" : "3").L(diasProt).L(baixa ? "1" : "2").L(diasBaixa).L("09").Brancos(11);

    TRegistroCNAB q(240);
    inicio(q, "Q");
    q.L(TipoPessoaSicob(s.Pessoa)).ZT(rtl::SomenteNumeros(s.CNPJCPF), 15).X(s.NomeSacado, 40);
    q.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).X(s.Bairro, 15);
    q.ZT(rtl::SomenteNumeros(s.CEP), 8).X(s.Cidade, 15).X(s.UF, 2);
    // A missing guarantor leaves the kind blank, which is why pNenhum is tested before
    // TipoPessoaSicob, whose fallback is "0".
    q.L(av.Pessoa == pNenhum ? " " : TipoPessoaSicob(av.Pessoa)).ZT(rtl::SomenteNumeros(av.CNPJCPF), 15);
    q.X(av.NomeAvalista, 40).Brancos(31);

    TRegistroCNAB r(240);
    inicio(r, "R");
    r.Brancos(48);
    // The penalty goes out as a percentage, from the given date or else the day after the due
    // date. Without one, the 23 zeros stand for the date (8) and the value (15), keeping the
    // segment at 240.
    if (t.PercentualMulta > 0)
        r.L("2").Data(t.DataMulta > 0 ? t.DataMulta : rtl::IncDay(venc, 1), true).Valor(t.PercentualMulta, 15);
    else
        r.L("0").Zeros(23);
    r.Brancos(151);

    std::string texto;
    // Room for three segments of 240 characters, each with a line break.
    texto.reserve(3 * 242);
    texto.append(p.Texto()).append("\r\n").append(q.Texto()).append("\r\n").append(r.Texto());
    return texto;
}

std::string TREZoCaixaEconomicaSICOB::GerarRegistroTrailler240(TListaRegistros& linhas) {
    const int64_t n = static_cast<int64_t>(linhas.size());
    TRegistroCNAB l(240);
    // The formula assumes one entry in linhas for the two headers together and one for each title,
    // which holds three records. With two titles n is 3: the batch has 3*3 - 1 = 8 records, namely
    // its header, six segments and its trailer.
    l.Z(Numero, 3).L("0001").L("5").Brancos(9).Z(3 * n - 1, 6).Zeros(6).Zeros(17).Brancos(23).Zeros(6).Zeros(17);
    l.Brancos(148);
    TRegistroCNAB a(240);
    // The file count adds the file header and this trailer to the batch: 3*3 + 1 = 10 for the same
    // two titles.
    a.Z(Numero, 3).L("9999").L("9").Brancos(9).L("000001").Z(3 * n + 1, 6).Brancos(211);
    return l.Texto() + "\r\n" + a.Texto();
}

// ---- CNAB 400 -------------------------------------------------------------------------------

std::string TREZoCaixaEconomicaSICOB::digitosCodigoCedente() {
    TREZoTitulo& primeiro = *Boleto().ListadeBoletos.front();
    // Takes the printed form and drops dots and dash, so "1234.870.00000123-3" becomes
    // 1234870000001233. Like the 240 headers, it needs a title in the list.
    const std::string d = rtl::SomenteNumeros(MontarCampoCodigoCedente(primeiro));
    // Agency, operation, code and digit: 16 digits, refused rather than shifted.
    if (d.size() > 16) throw EREZoBoleto("Código do Cedente deve ter no máximo 11 dígitos: " + Cedente().CodigoCedente);
    return ZT(d, 16);
}

void TREZoCaixaEconomicaSICOB::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).L(digitosCodigoCedente()).Brancos(4).X(Cedente().Nome, 30).L("104");
    // The record number is fixed at 000001, so this must be the first entry in linhas; later
    // records count from the list's size.
    r.X("C ECON FEDERAL", 15).Data(AgoraBoleto(), false).Brancos(289).Z(numeroRemessa, 5).L("000001");
    linhas.push_back(MaiusculasLatin1(r.Texto()));
}

void TREZoCaixaEconomicaSICOB::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const int carteira = GetCodigoCarteira(t.GetCarteira());
    const rtl::TDateTime venc = t.GetVencimento(), prot = t.GetDataProtesto();
    const bool protesta = prot > 0 && prot > venc;
    // The record carries "07" unless the title is protested; the title keeps its own instruction.
    const std::string instrucao1 = protesta ? t.Instrucao1 : "07";
    std::string nn = std::string(10, '0'), digito = " ";
    // Portfolio 11, and 12 unless the client issues the boleto, send ten zeros and a blank digit
    // in place of the title's number. The other portfolios send the composed number whoever issues
    // it.
    if (!(carteira == 11 || (carteira == 12 && c.ResponEmissao != tbCliEmite))) {
        nn = ZT(ComporNossoNumero(t), 10, ' ').substr(0, 10);
        digito = CalcularDigitoNossoNumero(t);
    }
    const bool desconto = t.ValorDesconto > rtl::Currency();
    std::string dataDesconto = "000000";
    // A discount whose date is missing or not after 1 January 2000 gets "777777" instead of a
    // date. Without a discount the field stays at six zeros, whatever date the title has.
    if (desconto)
        dataDesconto = t.DataDesconto <= rtl::EncodeDate(2000, 1, 1) ? "777777" : DataCNAB(t.DataDesconto, false);
    // Needs both an interest value and a date; unlike segment P, there is no fallback to the day
    // after the due date.
    const std::string dataMora =
        t.ValorMoraJuros > 0 && t.DataMoraJuros > 0 ? DataCNAB(t.DataMoraJuros, false) : "000000";
    const int64_t multa = rtl::RoundCurrHalfUp(t.GetValorDocumento() * t.PercentualMulta / 100, 0).Trunc();
    const std::string dias =
        protesta ? ContagemEm(rtl::DaysBetween(venc, prot), 2, MensagemDiasExcedidos(t.GetNossoNumero(), "protesto"))
                 : "00";
    const TREZoSacado& s = t.Sacado();

    TRegistroCNAB r(400);
    // An agreement longer than six characters makes this a type "7" record, otherwise it is type
    // "1". LerRetorno400 accepts both types.
    r.L(rtl::Trim(c.Convenio).size() > 6 ? "7" : "1").L(c.GetTipoInscricao() == pFisica ? "01" : "02");
    r.ZT(rtl::SomenteNumeros(c.GetCNPJCPF()), 14).L(digitosCodigoCedente()).Brancos(2).L("00").X(t.SeuNumero, 25);
    // The record has room for one message of 30 characters, so just the first line of the title's
    // messages is sent.
    r.L(nn).L(digito).Brancos(3).X(t.Mensagem().Count() > 0 ? t.Mensagem()[0] : std::string(), 30).Z(carteira, 2);
    r.L(CodigoDoTipo(kOcorrencia400Sicob, t.OcorrenciaOriginal.Tipo, "01")).X(t.NumeroDocumento, 10);
    r.Data(venc, false).Z(CentavosCodigoBarras(t.GetValorDocumento()), 13).L("104").L("00000");
    r.L(EspecieSicob400(t.EspecieDoc)).L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, false);
    r.ZT(rtl::Trim(instrucao1), 2).ZT(rtl::Trim(t.Instrucao2), 2).Valor(t.ValorMoraJuros, 13).L(dataDesconto);
    r.Valor(t.ValorDesconto, 13).Valor(t.ValorIOF, 13).Valor(t.ValorAbatimento, 13);
    r.L(s.Pessoa == pFisica ? "01" : "02").ZT(rtl::SomenteNumeros(s.CNPJCPF), 14).X(s.NomeSacado, 40);
    r.X(EnderecoNoCampo(rtl::Trim(s.Logradouro), ", " + rtl::Trim(s.Numero) + " " + rtl::Trim(s.Complemento), 40), 40);
    r.X(s.Bairro, 12).ZT(rtl::SomenteNumeros(s.CEP), 8, ' ').X(rtl::Trim(s.Cidade), 15).X(s.UF, 2).L(dataMora);
    // The record's number is the count of lines already stored plus one: right after the header,
    // the first title gets 000002. Nothing may be added to linhas between building the record and
    // storing it.
    r.Z(multa, 10).X(s.NomeSacado, 22).L("00").L(dias).L("1").Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(r.Texto()));
}

void TREZoCaixaEconomicaSICOB::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    // Counts itself as well: with a header and two titles stored, it is number 000004. It has to
    // be written last.
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(r.Texto());
}

// ---- Returns --------------------------------------------------------------------------------

void TREZoCaixaEconomicaSICOB::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    // Position 143 tells the direction of the file: GerarRegistroHeader240 writes "1" there, and a
    // return must have "2". The size is tested first because both headers are read below.
    if (linhas.size() < 2 || Sub(linhas[0], 143, 143) != "2")
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    // The loop changes the length for each title; the destructor puts back the constructor's 0 on
    // every way out, including an exception in the middle of the file.
    struct Restaurar {
        TREZoBancoClass& l;
        ~Restaurar() { l.TamanhoMaximoNossoNum = 0; }
    } restaurar{*this};
    const std::string_view h = linhas[0], l2 = linhas[1];
    const std::string agencia = rtl::Trim(Sub(h, 53, 57));
    const std::string conta = rtl::Trim(Sub(h, 63, 70));
    const std::string contaDigito = Sub(h, 72, 72);
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 73, 102)));
    b.DataArquivo = DataSicob(h, 144, 146, 148, 4);
    b.NumeroArquivo = NumeroOu(Sub(h, 158, 163), 0);
    // A field of zeros means no credit date, and the value the component already has is kept.
    if (NumeroOu(Sub(l2, 200, 207), 0) != 0) b.DataCreditoLanc = DataSicob(l2, 200, 202, 204, 4);
    const TREZoPessoaCedente tipo = Sub(l2, 18, 18) == "1" ? pFisica : pJuridica;
    c.SetTipoInscricao(tipo);
    // The field has 15 positions, so a company's number is its last 14 and a person's the last 11,
    // which are positions 23 to 33.
    const std::string cnpj = tipo == pJuridica ? rtl::Trim(rtl::RightStr(Sub(l2, 19, 33), 14))
                                               : rtl::Trim(rtl::RightStr(Sub(l2, 23, 33), 11));
    // Comes before the list is emptied and the beneficiary's name, agency and account are
    // replaced, so if the check throws, those are still as they were.
    ValidarDadosRetorno(agencia, conta, cnpj, false);
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.SetCNPJCPF(cnpj);
        c.SetAgencia(agencia);
        c.SetConta(conta);
        c.AgenciaDigito = "0";
        c.ContaDigito = contaDigito;
        c.SetTipoInscricao(tipo);
    }
    b.ListadeBoletos.clear();
    // Links the two segments of a title: T creates it and U completes the latest one. A U that
    // comes before any T has nothing to complete and is skipped. The list holds titles through
    // smart pointers, so this address stays good while the list grows.
    TREZoTitulo* atual = nullptr;
    // Starts after the file header and stops before the last line. The batch header and batch
    // trailer do pass through, and the segment test sorts them out.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        const std::string_view seg = Campo(l, 14, 14);
        if (seg == "T") {
            TREZoTitulo& t = b.AdicionarTitulo();
            atual = &t;
            TamanhoMaximoNossoNum = CalcularTamanhoMaximoNossoNumero(t.GetCarteira(), {}, c.Convenio);
            DeLatin1(Campo(l, 59, 69), t.SeuNumero);
            DeLatin1(Campo(l, 106, 130), t.NumeroDocumento);
            // The field has ten positions, so a limit of 15 simply takes all of it. The check
            // digit, which segment P writes at position 57, stays out.
            t.SetNossoNumero(rtl::RightStr(Sub(l, 47, 56), TamanhoMaximoNossoNum));
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 16, 17), 0));
            const std::string motivo = Sub(l, 214, 215);
            // "00" means no reason was given, so nothing is added. The description needs the
            // occurrence type, which must therefore be set first.
            if (rtl::Trim(motivo) != "00") {
                t.MotivoRejeicaoComando().Add(motivo);
                t.DescricaoMotivoRejeicaoComando().Add(
                    CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, NumeroOu(motivo, 0)));
            }
            t.SetVencimento(DataSicob(l, 74, 76, 78, 4));
            t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 82, 96)));
            t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 199, 213));
        } else if (seg == "U" && atual) {
            TREZoTitulo& t = *atual;
            // Zeros mean no date: the test keeps them from being parsed and leaves the title's
            // field untouched.
            if (NumeroOu(Campo(l, 138, 145), 0) != 0) t.DataOcorrencia = LerDataCNAB(Campo(l, 138, 145), false);
            if (NumeroOu(Campo(l, 146, 153), 0) != 0) t.DataCredito = LerDataCNAB(Campo(l, 146, 153), false);
            t.ValorMoraJuros = LerValorCNAB(Campo(l, 18, 32));
            t.ValorDesconto = LerValorCNAB(Campo(l, 33, 47));
            t.ValorAbatimento = LerValorCNAB(Campo(l, 48, 62));
            t.ValorIOF = LerValorCNAB(Campo(l, 63, 77));
            t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 108, 122));
            t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 123, 137));
            t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 78, 92));
        }
    }
}

void TREZoCaixaEconomicaSICOB::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    // The default of -1 makes a field that isn't a number fail the comparison, just like another
    // bank's number.
    if (linhas.empty() || NumeroOu(Sub(linhas[0], 77, 79), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    // The length in use goes back to 10 however the reading ends.
    struct Restaurar {
        TREZoBancoClass& l;
        ~Restaurar() { l.TamanhoMaximoNossoNum = 10; }
    } restaurar{*this};
    const std::string_view h = linhas[0];
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
    const std::string agencia = rtl::Trim(Sub(h, 27, 30));
    const std::string agenciaDigito = Sub(h, 31, 31);
    const std::string conta = rtl::Trim(Sub(h, 32, 39));
    const std::string contaDigito = Sub(h, 40, 40);
    const std::string codigo = Sub(h, 150, 156);
    b.NumeroArquivo = NumeroOu(Sub(h, 101, 107), 0);
    b.DataArquivo = DataSicob(h, 95, 97, 99, 2);
    ValidarDadosRetorno(agencia, conta, {}, false);
    c.Nome = nome;
    c.SetAgencia(agencia);
    c.SetConta(conta);
    c.AgenciaDigito = agenciaDigito;
    c.ContaDigito = contaDigito;
    c.CodigoCedente = codigo;
    b.ListadeBoletos.clear();
    // Written as i + 1 < size because the size is unsigned: with a single line, the header, the
    // loop body doesn't run. The first and last lines are skipped as header and trailer.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        const std::string_view tipo = Campo(l, 1, 1);
        if (tipo != "1" && tipo != "7") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        t.SetCarteira(Campo(l, 107, 108));
        // Must follow SetCarteira, since the length depends on the portfolio as well as the
        // agreement.
        TamanhoMaximoNossoNum = CalcularTamanhoMaximoNossoNumero(t.GetCarteira(), {}, c.Convenio);
        DeLatin1(Campo(l, 39, 63), t.SeuNumero);
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        const int ocorrencia = NumeroOu(Campo(l, 109, 110), 0);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        // Only occurrences 2 to 10 carry a reason to record; for others the field at 87 and 88 is
        // ignored.
        if (ocorrencia >= 2 && ocorrencia <= 10) {
            const std::string motivo = Sub(l, 87, 88);
            t.MotivoRejeicaoComando().Add(motivo);
            t.DescricaoMotivoRejeicaoComando().Add(
                CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, rtl::StrToInt(rtl::Trim(motivo))));
        }
        // Years have two digits in this layout, so the year here is read from 115 and 116; the 240
        // reader passes 4 instead.
        t.DataOcorrencia = DataSicob(l, 111, 113, 115, 2);
        t.SetVencimento(DataSicob(l, 147, 149, 151, 2));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
        t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
        t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 254, 266));
        t.ValorMoraJuros = LerValorCNAB(Campo(l, 267, 279));
        t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 280, 292));
        // The nosso número without its check digit (position 73).
        t.SetNossoNumero(Campo(l, 63, 72));
        t.SetCarteira(Campo(l, 107, 108));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 182, 188));
        t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 189, 201));
        if (NumeroOu(Campo(l, 176, 181), 0) != 0) t.DataCredito = DataSicob(l, 294, 296, 298, 2);
    }
}

}  // namespace quarv::boleto
