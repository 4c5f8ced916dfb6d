/*
 * Writes and reads Santander's collection files in CNAB 400 and CNAB 240, and builds the number's
 * digit, the free field and the printed fields. The boleto's LayoutRemessa steers most of it, code
 * tables included, so it must be set before these methods run. In CNAB 400 the header clears
 * ValorTotalRemessa, each title appends records numbered from the size of the list and adds its
 * value, and the trailer prints the total. In CNAB 240 segmentos_ numbers the segments across
 * titles until the trailer uses and clears it. Returns are checked first, then overwrite the
 * beneficiary and refill the title list.
 */
#include "payments/boleto/banks/REZoBancoSantander.h"

#include <cstdlib>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// One row serves both formats because most codes agree; codes such as 17, 24, 25, 26, 62 and 91 do
// not. Code 17, for example, is kind 206 under CNAB 240 and 207 under CNAB 400. A null text means
// the code has a kind but no description.
struct TOcorrenciaSantander {
    int codigo;
    TREZoTipoOcorrencia tipo240;
    const char* texto240;
    TREZoTipoOcorrencia tipo400;
    const char* texto400;
};

// code, kind and text under CNAB 240; kind and text under CNAB 400.
const TOcorrenciaSantander kOcorrenciasSantander[] = {
    {1, 286, "01-Título Não Existe", 286, "01-Título Não Existe"},
    {2, 246, "02-Entrada Tít.Confirmada", 246, "02-Entrada Tít.Confirmada"},
    {3, 247, "03-Entrada Tít.Rejeitada", 247, "03-Entrada Tít.Rejeitada"},
    {4, 292, "04-Transf. de Carteira/Entrada", 292, "04-Transf. de Carteira/Entrada"},
    {5, 291, "05-Transf. de Carteira/Baixa", 291, "05-Transf. de Carteira/Baixa"},
    {6, 205, "06-Liquidação", 205, "06-Liquidação"},
    {7, 209, "07-Liquidação por Conta", 209, "07-Liquidação por Conta"},
    {8, 210, "08-Liquidação por Saldo", 210, "08-Liquidação por Saldo"},
    {9, 113, "09-Baixa Automática", 113, "09-Baixa Automática"},
    {10, 118, "10-Tít.Baix.Conf.Instrução", 118, "10-Tít.Baix.Conf.Instrução"},
    {11, 284, "11-Em Ser", 284, "11-Em Ser"},
    {12, 92, "12-Abatimento Concedido", 92, "12-Abatimento Concedido"},
    {13, 91, "13-Abatimento Cancelado", 91, "13-Abatimento Cancelado"},
    {14, 295, "14-Prorrogação de Vencimento", 295, "14-Prorrogação de Vencimento"},
    {15, 223, "15-Confirmação de Protesto", 223, "15-Confirmação de Protesto"},
    {16, 285, "16-Tít.Já Baixado/Liquidado", 285, "16-Tít.Já Baixado/Liquidado"},
    {17, 206, "17-Liq. Após Baixa/Liq.Tít. não Registrado", 207, "17-Liquidado em Cartório"},
    {19, 241, "19-Recebimento da Instrução Protesto", 241, "19-Recebimento da Instrução Protesto"},
    {20, 242, "20-Recebimento da Instrução Não Protestar", 242, "20-Recebimento da Instrução Não Protestar"},
    {21, 186, "21-Tít. Enviado a Cartório", 186, "21-Tít. Enviado a Cartório"},
    {22, 251, "22-Tít. Retirado de Cartório", 251, "22-Tít. Retirado de Cartório"},
    {23, 190, "23-Remessa a Cartório", 190, "23-Remessa a Cartório"},
    {24, 251, "24-Retirada de Cartório/Manutenção em Carteira", 154, "24-Custas de Cartório"},
    {25, 124, "25-Protestado e Baixado", 241, "25-Protestar Título"},
    {26, 202, "26-Instrução Rejeitada", 242, "26-Sustar Protesto"},
    {27, 109, "27-Confirmação alt.de outros dados", 109, "27-Confirmação alt.de outros dados"},
    {28, 173, "28-Débito de tarifas e custas", 173, "28-Débito de tarifas e custas"},
    {29, 217, "29-Ocorrência do sacado", 217, "29-Ocorrência do sacado"},
    {30, 100, "30-Alteração de dados rejeitada", 100, "30-Alteração de dados rejeitada"},
    {32, 203, "32-Código IOF Inválido", 203, "32-Código IOF Inválido"},
    {38, 240, "38-Recebimento da Instrução Não Protestar", 240, "38-Recebimento da Instrução Não Protestar"},
    {61, 300, nullptr, 300, nullptr},
    {62, 218, nullptr, 323, nullptr},
    {63, 218, nullptr, 324, nullptr},
    {91, 323, nullptr, 218, nullptr},
    {92, 324, nullptr, 218, nullptr},
};

// The DDA occurrences: CNAB 240 codes 51 to 53, CNAB 400 codes 35 to 37.
const TOcorrenciaBanco kDDA240[] = {{51, 282, "51-Título DDA Reconhecido Pelo Sacado"},
                                    {52, 281, "52-Título DDA Não Reconhecido Pelo Sacado"},
                                    {53, 283, "53-Título DDA Recusado Pela CIP"}};
// These codes belong to one format each: 35 read under CNAB 240 matches neither this table nor the
// common one and ends as toRetornoOutrasOcorrencias.
const TOcorrenciaBanco kDDA400[] = {{35, 282, "35-Título DDA Reconhecido Pelo Sacado"},
                                    {36, 281, "36-Título DDA Não Reconhecido Pelo Sacado"},
                                    {37, 283, "37-Título DDA Recusado Pela CIP"}};

// Kind to code: each format's own pairs first, then the common ones.
const TTipoCodigo kCodigos240[] = {{124, "25"}, {202, "26"}, {206, "17"}, {251, "24"}, {300, "61"},
                                   {323, "91"}, {324, "92"}, {282, "51"}, {281, "52"}, {283, "53"}};
// Kinds 241 and 242 are listed here as 25 and 26 and in the common table as 19 and 20, so this
// table has to be searched first.
const TTipoCodigo kCodigos400[] = {{154, "24"}, {207, "17"}, {241, "25"}, {242, "26"}, {300, "61"},
                                   {323, "62"}, {324, "63"}, {282, "35"}, {281, "36"}, {283, "37"}};
// Some pairs are reached in one format only: 251 as 22 under CNAB 400, since kCodigos240 answers
// 24 before it, and 241 and 242 as 19 and 20 under CNAB 240.
const TTipoCodigo kCodigosComuns[] = {
    {91, "13"},  {92, "12"},  {100, "30"}, {109, "27"}, {113, "09"}, {118, "10"}, {173, "28"}, {186, "21"}, {190, "23"},
    {203, "32"}, {205, "06"}, {209, "07"}, {210, "08"}, {217, "29"}, {223, "15"}, {240, "38"}, {241, "19"}, {242, "20"},
    {247, "03"}, {251, "22"}, {284, "11"}, {285, "16"}, {286, "01"}, {291, "05"}, {292, "04"}, {295, "14"}};

// Remittance instructions: kind to code in each format, code to kind.
struct TRemessaSantander {
    TREZoTipoOcorrencia tipo;
    const char *cod240, *cod400;
};
// Kinds 5, 6 and 43 have codes of their own, 10, 11 and 31, under CNAB 240 only. Their CNAB 400
// column is 01, the same code a kind missing from the table receives.
const TRemessaSantander kRemessaSantander[] = {{1, "02", "02"},  {3, "04", "04"},  {4, "05", "05"},  {5, "10", "01"},
                                               {6, "11", "01"},  {7, "06", "06"},  {9, "09", "09"},  {12, "18", "18"},
                                               {15, "08", "08"}, {17, "07", "07"}, {26, "98", "98"}, {43, "31", "01"},
                                               {68, "48", "48"}, {69, "49", "49"}, {84, "47", "47"}};
// This is the exact inverse of the cod240 column above, so a change to one must be made in the
// other. Code 1 is absent and falls to the caller's default, toRemessaRegistrar.
const TCodigoTipo kTiposRemessaSantander[] = {{2, 1},   {4, 3},   {5, 4},   {6, 7},   {7, 17},
                                              {8, 15},  {9, 9},   {10, 5},  {11, 6},  {18, 12},
                                              {31, 43}, {47, 84}, {48, 68}, {49, 69}, {98, 26}};

// Reason texts of a CNAB 240 rejection, of a CNAB 240 liquidation and of a
// CNAB 400 return.
const TCodigoTexto kRejeicao240[] = {
    {1, "Codigo do banco invalido"},
    {6, "Tipo/numero de inscricao do beneficiário invalidos"},
    {8, "Nosso numero invalido"},
    {9, "Nosso numero duplicado"},
    {10, "Carteira invalida"},
    {16, "Data de vencimento invalida"},
    {19, "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"},
    {21, "Especie do titulo invalida"},
    {26, "Codigo de juros de mora invalido"},
    {29, "Valor do desconto maior ou igual ao valor do titulo "},
    {42, "Codigo para baixa/devolucao invalido"},
    {48, "CEP invalido"},
    {63, "Entrada para titulo ja cadastrado"},
    {65, "A espécie de título não permite a instrução"},
    {72, "Entrada de título Sem Registro"},
    {90, "Identificador/Quantidade de Parcelas de carnê invalido"},
    {92, "Data de Desconto Inválida"},
};
// The number is part of the text here, unlike in the rejection list above, so a caller adding the
// code itself would print it twice.
const TCodigoTexto kLiquidacao240[] = {
    {1, "01-Por saldo"},
    {2, "02-Por conta"},
    {3, "03-No próprio banco"},
    {4, "04-Compensação eletrônica"},
    {5, "05-Compensação convencional"},
    {6, "06-Arquivo magnético"},
    {7, "07-Após feriado local"},
    {8, "08-Em cartório"},
    {9, "09-Pagamento Parcial"},
};
const TCodigoTexto kMotivos400[] = {
    {1, "001-NOSSO NUMERO NAO NUMERICO"},
    {16, "016-DATA DE VENCIMENTO INVALIDA"},
    {51, "051-TITULO NAO ENCONTRADO"},
    {92, "092-NOSSO NUMERO JA CADASTRADO"},
    {99, "099-REGISTRO DUPLICADO NO MOVIMENTO DIÁRIO"},
    {124, "124-CEP SACADO NAO ENCONTRADO"},
    {149, "149-CODIGO DE MORA INVALIDO"},
    {221, "221-NUM. SEQ. REG. NO LOTE (D3Q)"},
    {261, "261-VL.OUTROS INV.P.COD.MORA = 1(D3P)"},
};

// A number padded with zeros on the left to n digits; a longer one is kept
// whole, so that a record checking its own width refuses it.
std::string ZerosAEsquerda(const std::string& s, int n) {
    // The length test also guards the subtraction, which is unsigned and would wrap for a longer
    // text. For example, 1234 with n = 7 gives 0001234, while a nine-character text comes back
    // unchanged.
    return static_cast<int>(s.size()) >= n ? s : std::string(static_cast<size_t>(n) - s.size(), '0') + s;
}

// The result fills exactly one column in the PIX records, so a kind without a code gives a blank
// and not an empty string, which would shift the columns after it.
const char* TipoChavePIX(TREZoPIXTipoChave t) {
    switch (t) {
        case tchEmail: return "4";
        case tchCPF: return "1";
        case tchCNPJ: return "2";
        case tchCelular: return "3";
        case tchAleatoria: return "5";
        default: return " ";
    }
}

// An index past the last message gives an empty text, so records with a fixed number of message
// slots can ask for each one without checking the count.
std::string LinhaMensagem(const TREZoTitulo& t, int i) {
    return i < t.Mensagem().Count() ? t.Mensagem()[i] : std::string();
}

const char* const kErroEspecie = "Espécie de documento informada incorretamente!";
const char* const kErroBaixa = "Código de Baixa/Devolução informado incorretamente!";

}  // namespace

TREZoBancoSantander::TREZoBancoSantander(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 33;
    Digito = 7;
    Nome = "BANCO SANTANDER";
    // LerNossoNumeroRetorno raises this to 13 while a return is read, and TRestaurarNossoNumero
    // puts back the same 12; the two values have to stay equal.
    TamanhoMaximoNossoNum = 12;
    TamanhoCarteira = 3;
    // The return readers pad the account to this length before they compare and store it.
    TamanhoConta = 11;
    CodigosMoraAceitos = "123456";
    // Printed in three columns, as 040 in the file header and 030 in the batch header.
    LayoutVersaoArquivo = 40;
    LayoutVersaoLote = 30;
    DensidadeGravacao = "0";
    MultiplicadorFinal = 9;
}

// The base's counters are cleared first, then this layout's. GerarRegistroTransacao240 continues
// from segmentos_, so a value left from an earlier batch would shift the sequence numbers and both
// trailer counts.
void TREZoBancoSantander::ZerarContadoresLote() {
    TREZoBancoClass::ZerarContadoresLote();
    segmentos_ = 0;
    ValorTotalRemessa = rtl::Currency();
}

// Gives the digits the check digit is computed from. CNAB 240 uses the whole stored number; the
// other format uses its last seven digits, so 000000001234 becomes 0001234, the same seven that
// the CNAB 400 record carries.
std::string TREZoBancoSantander::ComporCarteiraNossoNumero(TREZoTitulo& t) {
    const std::string nn = t.GetNossoNumero();
    if (Boleto().LayoutRemessa == c240)
        return nn;
    return ZT(rtl::RightStr(nn, 7), 7);
}

std::string DigitoNossoNumeroSantander(const std::string& digitos) {
    // Weights run from 2 to 9. Remainders 0 and 1 would give 11 and 10, which do not fit one
    // digit, so both become 0; a remainder of 4 gives 7.
    const int r = static_cast<int>(rtl::SomaPonderada(digitos, 2, 9, 2) % 11);
    return std::to_string(r <= 1 ? 0 : 11 - r);
}

// The 25 digits are a fixed 9, seven of beneficiary code, thirteen of number with digit, a 0 and
// three of Modalidade: 1 + 7 + 13 + 1 + 3. A part that is too long is not cut, so the result
// exceeds 25 and CampoLivreConferido receives it that way.
std::string CampoLivreSantander(TREZoTitulo& t, const std::string& nossoNumeroComDigito) {
    const TREZoCedente& c = t.REZoBoleto()->Cedente;
    std::string livre = "9" + ZerosAEsquerda(rtl::Trim(c.CodigoCedente), 7);
    livre += ZerosAEsquerda(nossoNumeroComDigito, 13) + "0" + ZerosAEsquerda(rtl::Trim(c.Modalidade), 3);
    return CampoLivreConferido(std::move(livre), t);
}

// A number with more than seven significant digits has different digits weighed in each format, so
// its check digit may differ between a CNAB 240 and a CNAB 400 file.
std::string TREZoBancoSantander::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    return DigitoNossoNumeroSantander(ComporCarteiraNossoNumero(t));
}

// Brings the short wallet numbers to the three-digit ones: 4 is 102, 5 is 101 and 6 is 201.
// Anything else, an empty wallet included, passes unchanged.
std::string TREZoBancoSantander::CarteiraEfetiva(TREZoTitulo& t) {
    switch (NumeroOu(t.GetCarteira(), 0)) {
        case 4: return "102";
        case 5: return "101";
        case 6: return "201";
        default: return t.GetCarteira();
    }
}

std::string TREZoBancoSantander::MontarCampoNossoNumero(TREZoTitulo& t) {
    const std::string nn = ZT(t.GetNossoNumero(), 12);
    // VersaoDF V1 takes the twelve digits alone. Otherwise a space and the check digit follow, as
    // in "000000001234 5" if the digit were 5.
    if (Boleto().Configuracoes.WebService.VersaoDF == "V1")
        return nn;
    return nn + " " + CalcularDigitoNossoNumero(t);
}

// The free field is built from the printed number: outside V1, dropping the space leaves the
// twelve digits and the check digit, the thirteen that CampoLivreSantander places. A change to the
// printed form therefore reaches the bar code.
std::string TREZoBancoSantander::MontarCampoLivre(TREZoTitulo& t) {
    return CampoLivreSantander(t, rtl::SomenteNumeros(MontarCampoNossoNumero(t)));
}

std::string TREZoBancoSantander::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + "-" + c.AgenciaDigito + "/" + c.CodigoCedente;
}

// The same abbreviation has a different code in each format: DS is 04 under CNAB 240 and 06 under
// CNAB 400. The layout must therefore be chosen before the species is translated.
std::string TREZoBancoSantander::GetCodigoEspecieDocumento(TREZoTitulo& t) {
    const std::string e = rtl::Trim(t.EspecieDoc);
    struct P {
        const char *e, *c;
    };
    if (Boleto().LayoutRemessa == c240) {
        static const P k[] = {{"DM", "02"}, {"DS", "04"}, {"NP", "12"}, {"NR", "13"},
                              {"RC", "17"}, {"AP", "20"}, {"CH", "97"}, {"ND", "98"}};
        for (const auto& p : k)
            if (e == p.e)
                return p.c;
        // A title that already carries one of the eight codes keeps it: "02" passes as "02". What
        // matches neither column is refused.
        for (const auto& p : k)
            if (t.EspecieDoc == p.c)
                return p.c;
        throw rtl::Exception(kErroEspecie);
    }
    static const P k[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"},  {"RC", "05"},
                          {"DS", "06"}, {"LC", "07"}, {"BDP", "08"}, {"BCC", "19"}};
    for (const auto& p : k)
        if (e == p.e)
            return p.c;
    // Under CNAB 400 an unknown species is not refused; the title's own text goes into the
    // two-column field.
    return t.EspecieDoc;
}

// CNAB 400 prints both characters. CNAB 240 has a single column and takes the second one, so
// pOutras, 99, is written there as 9.
std::string TREZoBancoSantander::GetTipoInscricaoSacado(TREZoTitulo& t) {
    switch (t.Sacado().Pessoa) {
        case pFisica: return "01";
        case pJuridica: return "02";
        case pOutras: return "99";
        default: return "00";
    }
}

std::string TREZoBancoSantander::GetCodigoCaracteristicaTitulo(TREZoTitulo& t) {
    switch (t.CaracTitulo) {
        case tcCaucionada: return "3";
        case tcDescontada: return "4";
        case tcVinculada:
        case tcDireta:
        case tcSimplesRapComReg: return "5";
        case tcCaucionadaRapComReg: return "6";
        default: return "1";
    }
}

// Values other than 0 and 1 give 0, the same code CalcularInstrucoesProtesto writes when there is
// no protest.
std::string TREZoBancoSantander::GetTipoDiasProtesto(TREZoTitulo& t) {
    return t.TipoDiasProtesto == 0 ? "1" : t.TipoDiasProtesto == 1 ? "2" : "0";
}

// Works on trimmed copies of the two instructions and returns them with the record's field, so
// building a file does not change the title. Campo has four characters under CNAB 240 (protest
// code, two digits of days, write-off code) and two under CNAB 400 (the days).
TREZoBancoSantander::TInstrucoesProtesto TREZoBancoSantander::CalcularInstrucoesProtesto(TREZoTitulo& t) {
    TInstrucoesProtesto r{{}, rtl::Trim(t.Instrucao1), rtl::Trim(t.Instrucao2)};
    const rtl::TDateTime prot = t.GetDataProtesto(), venc = t.GetVencimento();
    if (Boleto().LayoutRemessa == c240) {
        std::string dias = "00";
        if (prot > 0 && t.GetDiasDeProtesto() > 0) {
            const std::string& i1 = r.instrucao1;
            // An instruction that already is a CNAB 240 protest code is kept; another, such as 06,
            // is replaced from TipoDiasProtesto. With that at 1, five days and an empty second
            // instruction, the field becomes 2 + 05 + 2 = 2052.
            if (i1 != "0" && i1 != "1" && i1 != "2" && i1 != "3" && i1 != "9")
                r.instrucao1 = GetTipoDiasProtesto(t);
            dias = ContagemEm(t.GetDiasDeProtesto(), 2, MensagemDiasExcedidos(t.GetNossoNumero(), "protesto"));
        } else {
            // Without a protest date or a positive count, the code is forced to 0 whatever the
            // title's instruction says, and the days stay 00.
            r.instrucao1 = "0";
        }
        // Under CNAB 240 the second instruction is the write-off code: empty counts as 2, and a
        // value other than 1, 2 or 3 refuses the title. A CNAB 400 instruction such as 06 left in
        // Instrucao2 is refused here.
        if (r.instrucao2.empty())
            r.instrucao2 = "2";
        else if (r.instrucao2 != "1" && r.instrucao2 != "2" && r.instrucao2 != "3")
            throw rtl::Exception(kErroBaixa);
        r.campo = r.instrucao1 + dias + r.instrucao2;
        return r;
    }
    // CNAB 400 counts the days from the two dates and does not read DiasDeProtesto: due on 20 May
    // with protest on 25 May gives 05. A protest on or before the due date gives 00.
    if (prot > 0 && prot > venc) {
        r.campo = ContagemEm(rtl::DaysBetween(venc, prot), 2, MensagemDiasExcedidos(t.GetNossoNumero(), "protesto"));
        // The day count goes together with instruction 06. If neither field has it, it takes the
        // first when that is empty; otherwise it replaces whatever the second one held.
        if (r.instrucao1 != "06" && r.instrucao2 != "06")
            (r.instrucao1.empty() ? r.instrucao1 : r.instrucao2) = "06";
    } else {
        r.campo = "00";
    }
    return r;
}

std::string TREZoBancoSantander::MontarInstrucoesProtesto(TREZoTitulo& t) {
    return CalcularInstrucoesProtesto(t).campo;
}

// Gives the single wallet digit of the CNAB 400 record. Wallet 101 is split by who issues the
// slip: 1 for tbBancoEmite and 5 for others, and the 5 also makes the record carry the agency.
std::string TREZoBancoSantander::CodigoTipoCobranca(TREZoTitulo& t) {
    const std::string c = CarteiraEfetiva(t);
    std::string codigo;
    if (c == "101" || c == "005")
        codigo = Cedente().ResponEmissao == tbBancoEmite ? "1" : "5";
    else if (c == "201" || c == "006")
        codigo = "6";
    else if (c == "102" || c == "004")
        codigo = "4";
    else
        codigo = c.empty() ? "0" : c.substr(0, 1);
    // An unmapped wallet contributes its first character, which may be a letter. The column is
    // numeric, so a non-digit becomes 0.
    return rtl::IsDigits(codigo) ? codigo : "0";
}

std::string TREZoBancoSantander::LerNossoNumeroRetorno(const std::string& linha) {
    const int n = Boleto().LerNossoNumeroCompleto ? 13 : 12;
    // The maximum length follows the field about to be read, before the caller stores the number.
    // The change outlives this call, so a caller needs a TRestaurarNossoNumero in scope.
    TamanhoMaximoNossoNum = n;
    const int p = GetPosicaoNossoNumeroRetorno();
    return Sub(linha, p, p + n - 1);
}

// The return position depends on LayoutRemessa, so that setting must match the file being read: 41
// to 52, or to 53 with the digit, under CNAB 240.
int TREZoBancoSantander::GetPosicaoNossoNumeroRetorno() { return Boleto().LayoutRemessa == c240 ? 41 : 63; }

// ---- Code tables ----------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoSantander::CodOcorrenciaToTipo(int codigo) {
    const bool f240 = Boleto().LayoutRemessa == c240;
    for (const auto& e : f240 ? std::span<const TOcorrenciaBanco>(kDDA240) : kDDA400)
        if (e.codigo == codigo)
            return e.tipo;
    for (const auto& e : kOcorrenciasSantander)
        if (e.codigo == codigo)
            return f240 ? e.tipo240 : e.tipo400;
    return oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoSantander::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    const char* c = CodigoDoTipo(
        Boleto().LayoutRemessa == c240 ? std::span<const TTipoCodigo>(kCodigos240) : kCodigos400, tipo, nullptr);
    // The null default tells "not in this format's list" from a found code, so the common list is
    // searched next. A kind in neither ends as 02.
    return c ? c : CodigoDoTipo(kCodigosComuns, tipo, "02");
}

std::string TREZoBancoSantander::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    const bool f240 = Boleto().LayoutRemessa == c240;
    // The text is found by way of the code, so a kind without a code of its own gets the text of
    // 02, "02-Entrada Tít.Confirmada".
    const int codigo = rtl::StrToInt(TipoOcorrenciaToCod(tipo));
    for (const auto& e : f240 ? std::span<const TOcorrenciaBanco>(kDDA240) : kDDA400)
        if (e.codigo == codigo)
            return e.texto;
    for (const auto& e : kOcorrenciasSantander) {
        if (e.codigo != codigo)
            continue;
        // The null must be caught here, since building a std::string from a null pointer is
        // undefined behaviour. Kind 300, code 61, is one that ends in an empty text.
        const char* t = f240 ? e.texto240 : e.texto400;
        return t ? t : "";
    }
    return {};
}

// Outside CNAB 240 the kind plays no part and one list serves every occurrence, with 7 becoming
// "007 - Outros Motivos". Under CNAB 240 the kind selects the list, because the same number means
// different things: 8 is an invalid number in a rejection and "08-Em cartório" in a liquidation.
std::string TREZoBancoSantander::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    if (Boleto().LayoutRemessa != c240) {
        if (const char* t = BuscarTexto(kMotivos400, motivo))
            return t;
        return ZN(motivo, 3) + " - Outros Motivos";
    }
    if (tipo == 137 || tipo == 247) {
        if (const char* t = BuscarTexto(kRejeicao240, motivo))
            return t;
        // The bank's other reasons of this list, whose texts this layout lacks.
        if ((motivo >= 1 && motivo <= 65) || motivo == 72 || motivo == 90 || motivo == 92)
            return OutrosMotivos(motivo);
        // A rejection reason outside the bank's list gives an empty text rather than the generic
        // one.
        return {};
    }
    if (Em(tipo, {205, 207, 209, 210, 211})) {
        const char* t = BuscarTexto(kLiquidacao240, motivo);
        return t ? t : "";
    }
    return OutrosMotivos(motivo);
}

// The layout is not consulted, so codes are read by their CNAB 240 meaning in either format: 10 is
// kind 5. Code 1 and unknown codes give toRemessaRegistrar.
TREZoTipoOcorrencia TREZoBancoSantander::CodOcorrenciaRemessaToTipo(int codigo) {
    return TipoDoCodigo(kTiposRemessaSantander, codigo, oc::toRemessaRegistrar);
}

std::string TREZoBancoSantander::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) {
    const bool f240 = Boleto().LayoutRemessa == c240;
    for (const auto& e : kRemessaSantander)
        if (e.tipo == tipo)
            return f240 ? e.cod240 : e.cod400;
    // A kind without a row is sent as 01. Under CNAB 240 that also decides the segments, since
    // just a 01 movement gets more than segment P.
    return "01";
}

// ---- CNAB 400 -------------------------------------------------------------------------------

void TREZoBancoSantander::GerarRegistroHeader400(int, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    // Each file starts its own sum, which the titles add to and the trailer prints; without this
    // the second file would include the first one's total.
    ValorTotalRemessa = rtl::Currency();
    TRegistroCNAB r(400);
    // The parts must add up to 400 columns in this order. The remittance number passed in is not
    // used, and columns 392 to 394 are a fixed 000.
    r.L("01REMESSA01").X("COBRANCA", 15).ZT(rtl::Trim(c.CodigoTransmissao), 20).X(c.Nome, 30).L("033");
    r.X("SANTANDER", 15).Data(AgoraBoleto(), false).Zeros(16).Brancos(275).L("000").L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

void TREZoBancoSantander::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const rtl::TDateTime venc = t.GetVencimento();
    const rtl::TDateTime ano2000 = rtl::EncodeDate(2000, 1, 1);
    // Everything that may refuse the title comes before any record.
    const TInstrucoesProtesto instr = CalcularInstrucoesProtesto(t);
    const std::string especie = GetCodigoEspecieDocumento(t);
    const std::string tipoCobranca = CodigoTipoCobranca(t);
    // The same last seven digits that the check digit is computed from under CNAB 400, so the
    // number and the digit beside it agree.
    const std::string nn = ZT(rtl::RightStr(t.GetNossoNumero(), 7), 7);
    const std::string transmissao = rtl::Trim(c.CodigoTransmissao);
    // The last digit of the account travels apart, in column 384 beside the account digit.
    // LerRetorno400 reads both back from the same columns.
    const std::string conta = rtl::RightStr(c.GetConta(), 1);
    const TREZoSacado& s = t.Sacado();
    const int64_t valor = CentavosCodigoBarras(t.GetValorDocumento());

    TRegistroCNAB r(400);
    r.L("1").L(c.GetTipoInscricao() == pJuridica ? "02" : "01").ZT(rtl::SomenteNumeros(c.GetCNPJCPF()), 14);
    r.L(EsquerdaZeros(transmissao, 20)).X(t.SeuNumero, 25).L(nn).L(CalcularDigitoNossoNumero(t));
    // Dates before 2000 count as not informed and go out as an empty date; the discount date below
    // follows the same rule.
    r.Data(t.DataAbatimento < ano2000 ? 0 : t.DataAbatimento, false).Brancos(1);
    // The flag and the rate go together: a 2% penalty writes 4 and 0200, no penalty writes 0 and
    // 0000.
    r.L(t.PercentualMulta > 0 ? "4" : "0").Z(CemVezes(t.PercentualMulta), 4).L("00").Zeros(13);
    r.Brancos(4).Data(t.DataMulta, false).L(tipoCobranca).L(TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo));
    r.X(t.NumeroDocumento, 10).Data(venc, false).Z(valor, 13).L("033");
    // The agency with its digit is sent for wallet digit 5 alone: 1234 and 5 give 12345. The other
    // wallets fill the same five columns with zeros.
    if (tipoCobranca == "5")
        r.ZT(rtl::SomenteNumeros(c.GetAgencia()) + c.AgenciaDigito, 5);
    else
        r.Zeros(5);
    r.ZT(especie, 2, ' ').L("N").Data(t.DataDocumento, false).ZT(instr.instrucao1, 2).ZT(instr.instrucao2, 2);
    r.Valor(t.ValorMoraJuros, 13).Data(t.DataDesconto < ano2000 ? 0 : t.DataDesconto, false);
    r.Valor(t.ValorDesconto, 13).Valor(t.ValorIOF, 13).Valor(t.ValorAbatimento, 13).L(GetTipoInscricaoSacado(t));
    r.ZT(rtl::SomenteNumeros(s.CNPJCPF), 14).X(s.NomeSacado, 40);
    r.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero, 40), 40);
    r.X(s.Bairro, 12).X(rtl::SomenteNumeros(s.CEP), 8).X(s.Cidade, 15).X(s.UF, 2).Brancos(30).L(" I");
    r.X(conta, 1).ZT(c.ContaDigito, 1, ' ').Brancos(6).L(instr.campo).Brancos(1);
    // The number of a record is its place in the file, so linhas must hold every earlier record,
    // header included; the first title is 000002. Each record is pushed before the next one is
    // built for the same reason.
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));

    // Builds one message record with three texts of 50 columns, starting at the given index. Size
    // and number are taken when it is called, so calls must follow the order of the file.
    auto mensagens = [&](int primeira) {
        TRegistroCNAB m(400);
        m.L("2").Brancos(16).ZT(transmissao, 20).Brancos(10);
        const char* rotulos[] = {"01", "02", "02"};
        for (int i = 0; i < 3; ++i) m.L(rotulos[i]).L(RemoverAcentosLatin1(XT(LinhaMensagem(t, primeira + i), 50)));
        m.Brancos(179).L("I").ZT(conta, 1, '0').ZT(c.ContaDigito, 1, '0').Brancos(9);
        m.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
        linhas.push_back(MaiusculasLatin1(std::move(m.Texto())));
    };
    // The first message record is written even when the title has no messages. The second follows
    // if one of messages four to six has text, and later messages are not sent in this format.
    mensagens(0);
    if (!LinhaMensagem(t, 3).empty() || !LinhaMensagem(t, 4).empty() || !LinhaMensagem(t, 5).empty())
        mensagens(3);

    if (c.PIX.TipoChavePIX != tchNenhuma) {
        static const char* const kPagamento[] = {"01", "02", "03", "04"};
        TRegistroCNAB p(400);
        // A payment type past the end of the four-entry table falls back to the first entry
        // instead of reading outside it.
        p.L("8").L(kPagamento[t.TipoPagamento < 4 ? t.TipoPagamento : 0]).Z(t.QtdeParcelas, 2).L("2");
        p.Z(valor, 13).L("00000").Z(valor, 13).L("00000").L(TipoChavePIX(c.PIX.TipoChavePIX)).X(c.PIX.Chave, 77);
        p.X(t.GetQrCode().TxId(), 35).Brancos(239).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
        linhas.push_back(MaiusculasLatin1(std::move(p.Texto())));
    }
    // Added last, so a title refused by the checks above leaves the total untouched.
    ValorTotalRemessa += t.GetValorDocumento();
}

void TREZoBancoSantander::GerarRegistroTrailler400(TListaRegistros& linhas) {
    // The trailer counts itself: a header, two title records with one message record each and this
    // line make 6. The same number serves as record count and as sequence.
    const int64_t n = static_cast<int64_t>(linhas.size()) + 1;
    TRegistroCNAB r(400);
    r.L("9").Z(n, 6).Valor(ValorTotalRemessa, 13).Zeros(374).Z(n, 6);
    linhas.push_back(std::move(r.Texto()));
}

// ---- CNAB 240 -------------------------------------------------------------------------------

std::string TREZoBancoSantander::GerarRegistroHeader240(int numeroRemessa) {
    const TREZoCedente& c = Cedente();
    const std::string cnpj = rtl::SomenteNumeros(c.GetCNPJCPF());
    const std::string transmissao = rtl::Trim(c.CodigoTransmissao);
    // The clock is read once, so the file header and the batch header cannot carry different dates
    // around midnight.
    const rtl::TDateTime hoje = AgoraBoleto();
    TRegistroCNAB a(240);
    a.L("033").L("0000").L("0").Brancos(8).L(GetTipoInscricaoCedente()).ZT(cnpj, 15).ZT(transmissao, 15, ' ');
    a.Brancos(25).X(c.Nome, 30).X(Nome, 30).Brancos(10).L("1").Data(hoje, true).Brancos(6).Z(numeroRemessa, 6);
    a.Z(LayoutVersaoArquivo, 3).Brancos(74);
    TRegistroCNAB l(240);
    l.L("033").L("0001").L("1").L("R").L("01").Brancos(2).Z(LayoutVersaoLote, 3).Brancos(1);
    l.L(GetTipoInscricaoCedente()).ZT(cnpj, 15).Brancos(20).ZT(transmissao, 15, ' ').Brancos(5).X(c.Nome, 30);
    l.Brancos(80).Z(numeroRemessa, 8).Data(hoje, true).Brancos(41);
    // Two records come back as one text with a line break between them. The trailer's arithmetic
    // relies on exactly these two headers.
    return a.Texto() + "\r\n" + l.Texto();
}

std::string TREZoBancoSantander::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const rtl::TDateTime venc = t.GetVencimento();
    // Everything that may refuse the title comes before any segment is counted.
    const std::string mov = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    const std::string especie = GetCodigoEspecieDocumento(t);
    const std::string protesto = MontarInstrucoesProtesto(t);
    // The days are counted without sign, so a write-off date before the due date gives the same
    // number as one after it. Without a date the field is 00.
    const std::string baixa = t.DataBaixa > 0 ? ContagemEm(std::abs(rtl::DaysBetween(venc, t.DataBaixa)), 2,
                                                           MensagemDiasExcedidos(t.GetNossoNumero(), "baixa"))
                                              : "00";
    const std::string agencia = ZT(rtl::SomenteNumeros(c.GetAgencia()) + c.AgenciaDigito, 5);
    const std::string conta =
        ZT(rtl::RightStr(rtl::SomenteNumeros(c.GetConta()), 9), 9) + ZT(rtl::SomenteNumeros(c.ContaDigito), 1);
    // Twelve digits plus the check digit make 13, and shorter numbers are padded on the left. A
    // longer one is refused on the next line, since it would push the rest of the segment to the
    // right.
    const std::string nn = ZerosAEsquerda(t.GetNossoNumero() + CalcularDigitoNossoNumero(t), 13);
    if (nn.size() != 13)
        throw EREZoBoleto("Tamanho Máximo do Nosso Número é: 12");
    // The test is on the rounded amount: with two decimal places, 0,004 becomes zero and the title
    // is sent as having no interest, code 3 with a zero date.
    const bool mora = rtl::RoundCurrHalfEven(t.ValorMoraJuros, CasasDecimaisMoraJuros) > 0;
    const std::string codMora = mora ? GetCodigoMora(t).substr(0, 1) : "3";
    // Just a registration carries the payer, the penalty, the PIX key and the messages; any other
    // movement sends segment P alone.
    const bool registro = mov == "01";
    const bool pix = c.PIX.TipoChavePIX != tchNenhuma;

    // Counting goes on a local copy that is stored at the end. If building a segment throws,
    // segmentos_ keeps its value and the refused title leaves no gap in the sequence.
    int seq = segmentos_;
    // Writes the first 17 columns shared by the segments and takes the next sequence number, so it
    // must be called in the order in which the segments appear in the file.
    auto inicio = [&](TRegistroCNAB& r, const char* segmento) {
        r.L("033").L("0001").L("3").Z(++seq, 5).L(segmento).Brancos(1).L(mov);
    };
    TRegistroCNAB p(240);
    inicio(p, "P");
    p.L(agencia).L(conta).L(conta).Brancos(2).L(nn).L(GetCodigoCaracteristicaTitulo(t));
    p.L(c.TipoCarteira == tctRegistrada ? "1" : "2").L(c.TipoDocumento == 2 ? "2" : "1").Brancos(2);
    p.X(t.NumeroDocumento, 15).Data(venc, true).Z(CentavosCodigoBarras(t.GetValorDocumento()), 15).L("00000 ");
    p.ZT(especie, 2).L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, true).L(codMora);
    p.L(mora ? FormatarDataMoraJuros(t, "ddmmyyyy") : "00000000");
    // Interest code 2 is formatted by FormatarMoraJuros and the others as money, and both must
    // fill the same 15 columns.
    if (codMora == "2")
        p.L(FormatarMoraJuros(15, t));
    else
        p.Valor(t.ValorMoraJuros, 15);
    p.L(GetCodigoDesconto(t)).L(FormatarDataDesconto(t, "ddmmyyyy")).Valor(t.ValorDesconto, 15);
    p.Valor(t.ValorIOF, 15).Valor(t.ValorAbatimento, 15).X(t.SeuNumero, 25).L(protesto).L("0").L(baixa).L("00");
    p.Brancos(11);
    std::string texto = std::move(p.Texto());
    if (registro) {
        // Padding to eight digits gives both cuts their columns, five and three; an empty postal
        // code becomes 00000 and 000.
        const std::string cep = ZT(rtl::SomenteNumeros(s.CEP), 8);
        TRegistroCNAB q(240);
        inicio(q, "Q");
        q.L(GetTipoInscricaoSacado(t).substr(1, 1)).ZT(rtl::SomenteNumeros(s.CNPJCPF), 15);
        q.X(rtl::Trim(s.NomeSacado), 40).X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40);
        q.X(rtl::Trim(s.Bairro), 15).L(cep.substr(0, 5)).L(cep.substr(5, 3)).X(rtl::Trim(s.Cidade), 15).X(s.UF, 2);
        q.L(GetTipoInscricaoAvalista(t)).ZT(rtl::SomenteNumeros(av.CNPJCPF), 15).X(av.NomeAvalista, 40);
        q.L("000000000000").Brancos(19);
        texto += "\r\n" + q.Texto();
        // Segment R exists only when there is a penalty, and the second and third discounts and
        // the first two messages travel inside it.
        if (t.PercentualMulta > 0) {
            // A discount of type 0 drops its date and value even if the title still holds them,
            // and a value that is not positive is written as zeros, so each block keeps its 24
            // columns.
            auto desconto = [](TRegistroCNAB& r, uint8_t tipo, rtl::TDateTime data, rtl::Currency valor,
                               const std::string& codigo) {
                r.L(codigo).Data(tipo != 0 ? data : 0, true);
                if (tipo != 0 && valor > rtl::Currency())
                    r.Valor(valor, 15);
                else
                    r.Zeros(15);
            };
            TRegistroCNAB r(240);
            inicio(r, "R");
            desconto(r, t.TipoDesconto2, t.DataDesconto2, t.ValorDesconto2, TipoDescontoToCodigo(t.TipoDesconto2));
            desconto(r, t.TipoDesconto3, t.DataDesconto3, t.ValorDesconto3, TipoDescontoToCodigo(t.TipoDesconto3));
            // The type column is 1 for a fixed amount and 2 for a percentage. The figure comes
            // from PercentualMulta times a hundred in both cases, so 2,00 gives 200.
            r.L(t.MultaValorFixo ? "1" : "2")
                .Data(t.DataMulta, true)
                .Z(CemVezes(t.PercentualMulta), 15);
            r.Brancos(10).X(LinhaMensagem(t, 0), 40).X(LinhaMensagem(t, 1), 40).Brancos(61);
            texto += "\r\n" + r.Texto();
        }
        if (pix) {
            TRegistroCNAB y(240);
            inicio(y, "Y");
            // Key in columns 82 to 158 and transaction id in 159 to 193, the same places where
            // LerRetorno240 looks for its segment Y 03.
            y.L("03").Brancos(61).L(TipoChavePIX(c.PIX.TipoChavePIX)).X(c.PIX.Chave, 77).X(t.GetQrCode().TxId(), 35);
            y.Brancos(47);
            texto += "\r\n" + y.Texto();
        }
        TRegistroCNAB sg(240);
        inicio(sg, "S");
        sg.L("2");
        // Messages three to seven, 40 columns each, with blanks for the missing ones. The segment
        // is written for every registration, with or without messages.
        for (int i = 2; i < 7; ++i) sg.X(LinhaMensagem(t, i), 40);
        sg.Brancos(22);
        texto += "\r\n" + sg.Texto();
    }
    segmentos_ = seq;
    return texto;
}

// The batch count adds its header and trailer to the segments, and the file count adds the two
// file records as well. One title with P, Q and S gives 3 + 2 = 5 and 3 + 4 = 7.
std::string TREZoBancoSantander::GerarRegistroTrailler240(TListaRegistros&) {
    TRegistroCNAB l(240);
    l.L("033").L("0001").L("5").Brancos(9).Z(segmentos_ + 2, 6).Brancos(217);
    TRegistroCNAB a(240);
    a.L("033").L("9999").L("9").Brancos(9).L("000001").Z(segmentos_ + 4, 6).Brancos(211);
    // Cleared after both counts have used it, so the next file numbers its segments from 1.
    segmentos_ = 0;
    return l.Texto() + "\r\n" + a.Texto();
}

// ---- Returns --------------------------------------------------------------------------------

namespace {

// The nosso-número length the layout keeps between lines, whatever a line did.
struct TRestaurarNossoNumero {
    TREZoBancoClass& l;
    // Being a destructor, it runs on every way out of the scope, a continue or an exception
    // included, so a length of 13 does not reach later code.
    ~TRestaurarNossoNumero() { l.TamanhoMaximoNossoNum = 12; }
};

// An unknown code gives an empty species, not an error, so one odd field does not stop the reading
// of a return.
const char* EspecieRetornoSantander(const std::string& codigo) {
    static const char* const k[][2] = {{"01", "DM"}, {"02", "NP"}, {"03", "NS"},  {"05", "RC"},
                                       {"06", "DS"}, {"07", "LS"}, {"08", "BDP"}, {"19", "BCC"}};
    for (const auto& p : k)
        if (codigo == p[0])
            return p[1];
    return "";
}

}  // namespace

void TREZoBancoSantander::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    // An empty file leaves h empty, the bank becomes −1 and the file is refused, so the code below
    // can rely on a header. Both 33 and 353 are accepted.
    const int banco = NumeroOu(Sub(h, 77, 79), -1);
    if (banco != 33 && banco != 353)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    // Agency, account and registration number come from the first record after the header. They
    // are checked once there, not for each title.
    const std::string_view d = linhas.size() > 1 ? linhas[1] : std::string_view();
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
    const std::string agencia = rtl::Trim(Sub(d, 18, 21));
    // Puts the account back together from columns 22 to 29 and the digit sent apart in 384:
    // 01234567 and 8 give 012345678, then padded to 11.
    const std::string conta = ZT(rtl::SomenteNumeros(rtl::Trim(Sub(d, 22, 29)) + Sub(d, 384, 384)), TamanhoConta);
    const std::string contaDigito = Sub(d, 385, 385);
    const bool cpf = NumeroOu(Sub(d, 2, 3), 0) == 1;
    // A CPF has 11 digits and sits at the right of the 14-column field, so its reading starts
    // three columns later.
    const std::string cnpj = cpf ? Sub(d, 7, 17) : Sub(d, 4, 17);
    // Runs before anything is assigned, so a file it refuses leaves the beneficiary and the title
    // list as they were.
    ValidarDadosRetorno(agencia, conta, cnpj, false);
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    b.DataCreditoLanc = b.DataArquivo;
    b.NumeroArquivo = NumeroOu(Sub(h, 392, 394), 0);
    c.Nome = nome;
    c.SetCNPJCPF(cnpj);
    c.SetAgencia(agencia);
    c.AgenciaDigito = "0";
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
    c.CodigoCedente = Sub(h, 109, 117);
    c.SetTipoInscricao(cpf ? pFisica : pJuridica);
    b.ListadeBoletos.clear();
    TRestaurarNossoNumero restaurar{*this};
    // Skips the header and the last line. Writing i + 1 < size avoids size() − 1, which would wrap
    // on an empty list.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1")
            continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        // With LerNossoNumeroCompleto the eighth column, the check digit, is kept as part of the
        // number; otherwise it is the seven digits alone.
        t.SetNossoNumero(b.LerNossoNumeroCompleto ? Campo(l, 63, 70) : Campo(l, 63, 69));
        t.SetCarteira(Campo(l, 108, 108));
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 109, 110), 0));
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        // Columns 135 and 136 announce whether there are reasons. At 00 the three slots, at 137,
        // 140 and 143, are not read whatever they contain.
        if (NumeroOu(Campo(l, 135, 136), 0) > 0) {
            for (int p = 137; p <= 143; p += 3) {
                const std::string m = Sub(l, p, p + 2);
                // Blank slots are skipped, but 000 is not: it is added with the text "000 - Outros
                // Motivos".
                if (m == "   " || m.empty())
                    continue;
                t.MotivoRejeicaoComando().Add(m);
                t.DescricaoMotivoRejeicaoComando().Add(
                    CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, NumeroOu(m, 0)));
            }
        }
        t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.EspecieDoc = EspecieRetornoSantander(Sub(l, 174, 175));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 189, 201));
        // Two separate amounts of the record are summed into the one field the title has for them,
        // so they cannot be told apart afterwards.
        t.ValorMoraJuros = (LerValorCNAB(Campo(l, 202, 214)) + LerValorCNAB(Campo(l, 267, 279)));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
        t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
        t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 254, 266));
        t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 280, 292));
        t.Aceite = Campo(l, 294, 294) == "N" ? 1 : 0;
        // A date of zeros or blanks means no credit, and DataCredito keeps the value the new title
        // came with.
        if (NumeroOu(Campo(l, 296, 301), 0) != 0)
            t.DataCredito = LerDataCNAB(Campo(l, 296, 301));
        t.Sacado().NomeSacado = DeLatin1(Campo(l, 302, 337));
    }
}

void TREZoBancoSantander::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    // Just 33 is accepted here, while the CNAB 400 reader also takes 353. An empty file gives −1
    // and is refused too.
    if (NumeroOu(Sub(h, 1, 3), -1) != 33)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do banco\r\n" + Nome);
    const bool cpf = Sub(h, 17, 17) == "1";
    const std::string cnpj = cpf ? Sub(h, 22, 32) : Sub(h, 19, 32);
    const std::string agencia = Sub(h, 33, 36);
    const std::string conta = ZT(rtl::SomenteNumeros(Sub(h, 38, 46)), TamanhoConta);
    // As in the CNAB 400 reader, the check precedes every assignment; here all the data comes from
    // the file header.
    ValidarDadosRetorno(agencia, conta, cnpj, false);
    c.Nome = rtl::Trim(DeLatin1(Sub(h, 73, 102)));
    c.CodigoCedente = Sub(h, 53, 61);
    c.SetCNPJCPF(cnpj);
    c.SetAgencia(agencia);
    c.AgenciaDigito = Sub(h, 37, 37);
    c.SetConta(conta);
    c.ContaDigito = Sub(h, 47, 47);
    c.SetTipoInscricao(cpf ? pFisica : pJuridica);
    b.ListadeBoletos.clear();
    b.DataArquivo = LerDataCNAB(Sub(h, 144, 151), false);
    b.NumeroArquivo = NumeroOu(Sub(h, 158, 163), 0);
    // With fewer than three lines there is no record between the first and the last, so the header
    // data is kept and the list stays empty.
    if (linhas.size() < 3)
        return;
    // Points to the title of the last segment T. The U and Y segments that follow complete it, and
    // those arriving before any T are ignored.
    TREZoTitulo* atual = nullptr;
    std::string linha;   // the record for the layout's readers, one buffer for every line
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        // Declared inside the loop, so the length of 13 that a segment T may set is undone before
        // the next line is read.
        TRestaurarNossoNumero restaurar{*this};
        const std::string_view l = linhas[i];
        const std::string_view seg = Campo(l, 14, 14);
        if (seg == "T") {
            TREZoTitulo& t = b.AdicionarTitulo();
            atual = &t;
            linha.assign(l);
            t.SetNossoNumero(LerNossoNumeroRetorno(linha));
            DeLatin1(Campo(l, 55, 69), t.NumeroDocumento);
            DeLatin1(Campo(l, 101, 125), t.SeuNumero);
            const int carteira = NumeroOu(Campo(l, 54, 54), -1);
            // The file's one-digit wallet becomes the three-digit one: 2 is 101, 4 is 102 and 6 is
            // 201. Another character is stored as it came.
            t.SetCarteira(carteira == 2 ? "101" : carteira == 4 ? "102" : carteira == 6 ? "201" : Sub(l, 54, 54));
            t.SetVencimento(LerDataCNAB(Campo(l, 70, 77), false));
            t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 78, 92)));
            t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 194, 208));
            if (Campo(l, 128, 128) != "1") {
                t.Sacado().Pessoa = pJuridica;
                t.Sacado().CNPJCPF = rtl::Trim(Campo(l, 129, 143));
            } else {
                t.Sacado().Pessoa = pFisica;
                // The registration field has 15 columns and a CPF fills the last 11, so reading
                // starts at 133 instead of 129.
                t.Sacado().CNPJCPF = rtl::Trim(Campo(l, 133, 143));
            }
            t.Sacado().NomeSacado = DeLatin1(rtl::TrimView(Campo(l, 144, 183)));
            const std::string_view codigo = Campo(l, 16, 17);
            // These codes get their kind straight from the list, with no lookup by format; the
            // codes tested below go through CodOcorrenciaToTipo. A code in neither group leaves
            // the kind the new title came with.
            static const struct {
                const char* codigo;
                TREZoTipoOcorrencia tipo;
            } kDiretos[] = {{"04", 292}, {"05", 291}, {"19", 241}, {"20", 242}, {"23", 190}, {"24", 251},
                            {"25", 124}, {"27", 109}, {"28", 173}, {"29", 217}, {"32", 203}, {"51", 282},
                            {"52", 281}, {"53", 283}, {"03", 247}, {"26", 202}, {"30", 100}, {"17", 206}};
            // Reasons are read for rejections, liquidations and write-offs only; for the other
            // codes the columns from 209 on are left alone.
            bool motivos = codigo == "03" || codigo == "26" || codigo == "30" || codigo == "06" || codigo == "09" ||
                           codigo == "17";
            if (codigo == "06" || codigo == "09" || codigo == "02" || codigo == "11" || codigo == "12" ||
                codigo == "13" || codigo == "14") {
                t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(codigo, 0));
            } else {
                for (const auto& d : kDiretos)
                    if (codigo == d.codigo)
                        t.OcorrenciaOriginal.Tipo = d.tipo;
            }
            if (motivos) {
                // Five slots of two columns, from 209 to 218. Blank, zero and non-numeric slots
                // all give n = 0 and are skipped, so unlike in CNAB 400 a zero reason is not
                // stored.
                for (int p = 209; p <= 217; p += 2) {
                    const std::string_view m = Campo(l, p, p + 1);
                    const int n = NumeroOu(m, 0);
                    if (n <= 0)
                        continue;
                    t.MotivoRejeicaoComando().Add(std::string(m));
                    t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, n));
                }
            }
        } else if (seg == "U" && atual) {
            TREZoTitulo& t = *atual;
            // The amounts arrive here and not in segment T, so a title whose U is missing keeps
            // the values it had after its T.
            LerValoresSegmentoU(t, l);
            t.DataOcorrencia = LerDataCNAB(Campo(l, 138, 145), false);
            t.DataCredito = LerDataCNAB(Campo(l, 146, 153), false);
        } else if (seg == "Y" && atual && Campo(l, 18, 19) == "03") {
            const std::string url = rtl::Trim(Campo(l, 82, 158)), txid = rtl::Trim(Campo(l, 159, 193));
            // The QR code needs both the address and the transaction id; with one of them blank,
            // the title's QR code is left as it was.
            if (!url.empty() && !txid.empty())
                atual->GetQrCode().GerarQrCodeDinamico(url, txid, *atual);
        }
    }
}

}  // namespace quarv::boleto
