/*
 * Builds the bar code, printed number and CNAB 400 remittance of two kinds of carteira, CSB and
 * CNR, and reads returns in CNAB 400 and 240. The carteira decides nearly everything: the length
 * of the number, how its digits are computed, the free field, and whether a title may be remitted,
 * since CNR titles are refused there. The number's length is shared state that the readers
 * override while they run and put back at the end. Another piece of shared state is the digit
 * calculator, which is reset before each use. The tables at the top translate codes for both
 * directions.
 */
#include "payments/boleto/banks/REZoBancoHSBC.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoBradesco.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Return codes, their kinds and the texts of the kinds' codes (the same in
// CNAB 240 and 400). Codes 16, 33 and 99 share the kind of another code.
const TOcorrenciaBanco kOcorrenciasHSBC[] = {
    {2, oc::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, oc::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, oc::toRetornoLiquidado, "06-Liquidação normal"},
    {9, 120, "09-Baixado Automaticamente via Arquivo"},
    {10, 118, "10-Baixado conforme instruções da Agência"},
    {11, 284, "11-Em Ser - Arquivo de Títulos pendentes"},
    {12, oc::toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, oc::toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, 295, "14-Vencimento Alterado"},
    {15, 207, "15-Liquidação em Cartório"},
    {16, oc::toRetornoLiquidado, nullptr},
    {17, 206, "17-Liquidação após baixa ou Título não registrado"},
    {18, 95, "18-Acerto de Depositária"},
    {19, 241, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, 242, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, 93, "21-Acerto do Controle do Participante"},
    {22, 227, "22-Titulo com Pagamento Cancelado"},
    {23, 186, "23-Entrada do Título em Cartório"},
    {24, 192, "24-Entrada rejeitada por CEP Irregular"},
    {27, 126, "27-Baixa Rejeitada"},
    {28, 173, "28-Débito de tarifas/custas"},
    {29, 217, "29-Ocorrências do Sacado"},
    {30, 106, "30-Alteração de Outros Dados Rejeitados"},
    {31, 209, "31-Liquidação normal em Cheque/Compensação/Banco Correspondente"},
    {32, 137, "32-Instrução Rejeitada"},
    {33, 227, nullptr},
    {34, 251, "34-Retirado de Cartório e Manutenção Carteira"},
    {35, 174, "35-Desagendamento do débito automático"},
    {38, 211, "38-Liquidação de título não registrado - em dinheiro"},
    {99, oc::toRetornoRegistroRecusado, nullptr},
};
// Handled apart from the table: code 16 is read as toRetornoLiquidado, while this kind is written
// back as "16" with a text of its own.
constexpr TREZoTipoOcorrencia kTituloPagoChequeVinculado = 288;

// Remittance instruction codes and their kinds (any other registers).
const TCodigoTipo kTiposRemessaHSBC[] = {{2, oc::toRemessaBaixar},
                                         {4, oc::toRemessaConcederAbatimento},
                                         {5, oc::toRemessaCancelarAbatimento},
                                         {6, oc::toRemessaAlterarVencimento},
                                         {8, oc::toRemessaAlterarNumeroControle},
                                         {9, oc::toRemessaProtestar},
                                         {18, 11},
                                         {19, 12},
                                         {31, 16}};

// Searches the table below its kinds instead of its codes: kind 11 gives "18". A kind that is not
// listed is sent as "01", a registration, matching the fallback of CodOcorrenciaRemessaToTipo.
std::string CodigoRemessaHSBC(TREZoTipoOcorrencia tipo) {
    for (const auto& e : kTiposRemessaHSBC)
        if (e.tipo == tipo) return ZN(e.codigo, 2);
    return "01";
}

std::string EspecieHSBC(const std::string& especie) {
    static const char* const kEspecies[][2] = {{"DP", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"},
                                               {"DS", "10"}, {"SD", "08"}, {"CE", "09"}, {"PD", "98"}};
    // The species is trimmed for the comparison, but case counts: "DP" gives "01" while "dp" is
    // returned as it came. The detail then fits an unlisted text into two columns.
    const std::string e = rtl::Trim(especie);
    for (const auto& k : kEspecies)
        if (e == k[0]) return k[1];
    return especie;
}


// An amount in cents for a field of n digits, refused when wider.
std::string ValorNoCampo(rtl::Currency v, int n, TREZoTitulo& t, const char* campo) {
    return NumeroNoCampo(CentavosBoleto(v), n, t, campo);
}

// The two-character reason codes of a CNAB 400 return, blanks counted as "00"
// (a code that is neither a number nor blank stops the reading).
int MotivoRetorno400(std::string_view campo) {
    const std::string c(campo);
    // Exactly two blanks count as zero. An empty field is a different case and raises on the next
    // line.
    if (c == "  ") return 0;
    if (c.empty() || !rtl::IsDigits(c)) throw rtl::EConvertError("'" + c + "' não é um valor inteiro válido");
    return static_cast<int>(LerNumeroCNAB(c));
}

// A field read as a number of any length, `senao` when it is not one.
int64_t NumeroLongoOu(std::string_view campo, int64_t senao) {
    // The fallback lets callers give different values to the two sides of a comparison, so that
    // two unreadable numbers do not pass as equal.
    const std::string t = rtl::Trim(std::string(campo));
    return !t.empty() && rtl::IsDigits(t) ? LerNumeroCNAB(t) : senao;
}

const char* const kCarteiraInvalida = "Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\"";

}  // namespace

TREZoBancoHSBC::TREZoBancoHSBC(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 399;
    Digito = 9;
    Nome = "HSBC";
    // The CNR length, used until CalcularTamanhoMaximoNossoNumero picks one for a title; both
    // return readers set it again when they finish.
    TamanhoMaximoNossoNum = 13;
    TamanhoAgencia = 4;
    TamanhoConta = 5;
    TamanhoCarteira = 3;
}

bool TREZoBancoHSBC::CarteiraCSB(const std::string& carteira) {
    const std::string c = rtl::Trim(carteira);
    // Numbers are compared by value, so "1" and "001" are both CSB. The letters must be upper
    // case.
    return c == "CSB" || (rtl::IsDigits(c) && InteiroDeDigitos(c) == 1);
}

bool TREZoBancoHSBC::CarteiraCNR(const std::string& carteira) {
    const std::string c = rtl::Trim(carteira);
    // Accepts "CNR" or the number 2 in any zero-filled form. A carteira that is neither this nor
    // CSB gets no bar code.
    return c == "CNR" || (rtl::IsDigits(c) && InteiroDeDigitos(c) == 2);
}

std::string TREZoBancoHSBC::FormatarDataJuliana(rtl::TDateTime data) {
    if (data == 0) return "0000";
    // Day of the year in three digits, then the last digit of the year: 20 May 2024 is day 141 and
    // gives "1414". No date gives "0000", which keeps the width at four.
    return ZN(rtl::DayOfTheYear(data), 3) + std::to_string(rtl::YearOf(data) % 10);
}

std::string TREZoBancoHSBC::CalcularDigitoModulo11(const std::string& texto) {
    // The calculator is shared with MontarCampoNossoNumero, which sets its own final multiplier;
    // the reset comes first so that this setting does not affect the digit computed here.
    CalcDigito.Reset();
    CalcDigito.Documento = texto;
    CalcDigito.Calcular();
    return std::to_string(CalcDigito.DigitoFinal());
}

// Each title gets its own carteira's length (5 for CSB, 13 for CNR), whatever
// title came before; while a return is read, the 13 its files carry.
int TREZoBancoHSBC::CalcularTamanhoMaximoNossoNumero(const std::string& carteira, const std::string&,
                                                     const std::string&) {
    // The length depends on the carteira, so it has to be set on a title before its number. The
    // return readers below keep to that order.
    if (rtl::Trim(carteira).empty())
        throw rtl::Exception("Banco HSBC requer que a carteira seja informada antes do Nosso Número.");
    // tamanhoLeitura_ is zero except while a return is read, when it wins over the carteira: 11
    // for a CSB file in CNAB 400, 13 for a CNR file and for CNAB 240.
    TamanhoMaximoNossoNum = tamanhoLeitura_ ? tamanhoLeitura_ : CarteiraCSB(carteira) ? 5 : 13;
    return TamanhoMaximoNossoNum;
}

// Mode CNR: the modulo-11 digit of the number, the fixed "4", and the digit
// of the number, the beneficiary code and the due date added together.
std::string TREZoBancoHSBC::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    const std::string n = ZT(rtl::RightStr(t.GetNossoNumero(), 13), 13);
    const std::string d1 = CalcularDigitoModulo11(n);
    // Adds three numbers, one of them the due date as ddmmyy, so a new due date can change the
    // printed number. For number 12345, if the first digit is 9, code 1234567 and 20 May 2024 give
    // 1234594 + 1234567 + 200524 = 2669685, and the last digit is taken over that sum. The
    // beneficiary code must be numeric, or the conversion raises.
    const int64_t soma = rtl::StrToInt64(n + d1 + "4") + rtl::StrToInt64(rtl::Trim(Cedente().CodigoCedente)) +
                         rtl::StrToInt64(DataCNAB(t.GetVencimento(), false));
    // Three characters follow the number, which makes 16 digits in all for a CNR title.
    return d1 + "4" + CalcularDigitoModulo11(std::to_string(soma));
}

std::string TREZoBancoHSBC::MontarCampoNossoNumero(TREZoTitulo& t) {
    const std::string nn = t.GetNossoNumero();
    // Whatever is not CSB takes this path, so an unknown carteira is not refused here but in
    // MontarCodigoBarras.
    if (!CarteiraCSB(t.GetCarteira())) return nn + "-" + CalcularDigitoNossoNumero(t);
    // Six characters or more are taken to include the agreement already, and the last ten are
    // kept. A shorter number gets the first five digits of the agreement in front: agreement 12345
    // and number 00067 give 1234500067.
    const std::string v = nn.size() >= 6 ? rtl::RightStr(nn, 10)
                                         : ZT(rtl::LeftStr(rtl::Trim(Cedente().Convenio), 5), 5) + rtl::RightStr(nn, 5);
    CalcDigito.Reset();
    // Set after the reset and before the calculation, so the weights stop at 7 for this digit.
    CalcDigito.MultiplicadorFinal = 7;
    CalcDigito.Documento = v;
    CalcDigito.Calcular();
    // Ten digits and the check digit: the eleven columns that the remittance detail reserves for
    // the number.
    return rtl::RightStr(v, 10) + std::to_string(CalcDigito.DigitoFinal());
}

std::string TREZoBancoHSBC::MontarCampoCodigoCedente(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    return CarteiraCSB(t.GetCarteira()) ? c.GetAgencia() + "-" + c.CodigoCedente : c.CodigoCedente;
}

std::string TREZoBancoHSBC::MontarCodigoBarras(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    std::string livre;
    if (CarteiraCSB(t.GetCarteira())) {
        // The parts make 25 digits: printed number 11, agency 4, account 5, account digit 2 and
        // the fixed "001", which is written as two adjacent literals.
        livre = rtl::RightStr(ZT(MontarCampoNossoNumero(t), 13), 11) + DigitosZT(c.GetAgencia(), 4) + DigitosZT(c.GetConta(), 5) +
                DigitosZT(c.ContaDigito, 2) + "00" "1";
    } else if (CarteiraCNR(t.GetCarteira())) {
        // Also 25 digits: beneficiary code 7, number 13, due date 4 and the closing "2". The
        // number goes without its three extra digits here.
        livre = ZT(rtl::Trim(c.CodigoCedente), 7) + ZT(rtl::RightStr(t.GetNossoNumero(), 13), 13) +
                FormatarDataJuliana(t.GetVencimento()) + "2";
    } else {
        throw rtl::Exception(kCarteiraInvalida);
    }
    livre = CampoLivreConferido(std::move(livre), t);
    // Bank 399 and currency 9, the due date factor, ten digits of amount and the free field make
    // 43 digits; the general check digit inserted by the call completes the 44 of a Brazilian bar
    // code.
    return InserirDigitoCodigoBarras("3999" + CalcularFatorVencimento(t.GetVencimento()) +
                                     ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre);
}

// ---- CNAB 400 remittance -------------------------------------------------------------------

void TREZoBancoHSBC::GerarRegistroHeader400(int, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const std::string agencia = DigitosZT(c.GetAgencia(), 4);
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).L("0").L(agencia).L("55").L(agencia);
    // The account and its digit share seven columns, 038-044, where LerRetorno400 expects five of
    // account and two of digit.
    r.ZT(rtl::SomenteNumeros(c.GetConta()) + c.ContaDigito, 7).Brancos(2).X(c.Nome, 30).L("399").X("HSBC", 15);
    // The sequence number is a constant because the header opens the file.
    r.Data(AgoraBoleto(), false).L("01600").L("BPI").Brancos(2).L("LANCV08").Brancos(277).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

// Only registered (CSB) titles go to the bank: a CNR title's printed number
// has 16 digits, which the detail has no room for.
void TREZoBancoHSBC::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    // Refuses before anything is written, so the list keeps its records and its numbering.
    if (!CarteiraCSB(t.GetCarteira()))
        throw rtl::Exception("Banco HSBC: título da carteira " + rtl::Trim(t.GetCarteira()) +
                             " (cobrança não registrada) não é enviado em arquivo remessa. Nosso Número: " +
                             t.GetNossoNumero());
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const rtl::TDateTime venc = t.GetVencimento();
    const std::string agencia = DigitosZT(c.GetAgencia(), 4);
    const std::string codigo = CodigoRemessaHSBC(t.OcorrenciaOriginal.Tipo);
    // A discount date before 2000 counts as unset. The record uses this value in three places,
    // while the discount amount beside each one is written in any case.
    const rtl::TDateTime desconto = t.DataDesconto < rtl::EncodeDate(2000, 1, 1) ? 0 : t.DataDesconto;
    const std::string instrucao1 = rtl::Trim(t.Instrucao1);
    const bool multa = t.PercentualMulta > 0;
    // The percentage with two implied decimals: 2% becomes 200 and is written as "0200".
    const int64_t percentual = CemVezes(t.PercentualMulta);
    // The penalty as an amount in cents: 2% of 150,00 is 3,00 and gives 300.
    const int64_t valorMulta = CemVezes(t.GetValorDocumento() * t.PercentualMulta / 100);
    // A lambda, so that the three-digit limit is checked just for the instructions that use the
    // days. A missing date on either side gives zero days.
    auto dias = [&] {
        const int d = t.DataMoraJuros == 0 || venc == 0 ? 0 : rtl::DaysBetween(t.DataMoraJuros, venc);
        return ContagemEm(d, 3, "[" + t.GetNossoNumero() + "] Dias da multa excedem o tamanho do campo");
    };
    // Thirteen columns whose meaning depends on the movement and the first instruction. Every
    // branch has to fill exactly 13, or the columns after it shift.
    std::string segundo;
    // The rebate movements are tested first, so a rebate amount wins over a penalty instruction on
    // the same title.
    if ((codigo == "04" || codigo == "05") && t.ValorAbatimento > rtl::Currency())
        segundo = ValorNoCampo(t.ValorAbatimento, 13, t, "abatimento");
    else if ((instrucao1 == "15" || instrucao1 == "16") && multa)
        segundo = DataCNAB(t.DataMoraJuros, false) + NumeroNoCampo(percentual, 4, t, "multa") + "   ";
    else if (instrucao1 == "22" && multa)
        segundo = NumeroNoCampo(valorMulta, 10, t, "multa") + dias();
    else if (instrucao1 == "24" && multa)
        segundo = NumeroNoCampo(valorMulta, 10, t, "multa") + "000";
    else if ((instrucao1 == "73" || instrucao1 == "74") && multa)
        segundo = "      " + NumeroNoCampo(percentual, 4, t, "multa") + dias();
    else
        segundo = std::string(13, '0');
    // No protest date leaves two blanks, which is different from "00". Otherwise it is the days
    // after the due date: due on the 20th and protested on the 25th gives "05".
    std::string protesto = "  ";
    if (t.GetDataProtesto() != 0)
        protesto = ContagemEm(rtl::DaysBetween(venc, t.GetDataProtesto()), 2,
                              "[" + t.GetNossoNumero() + "] Dias de protesto excedem o tamanho do campo");
    const int64_t mora = CemVezes(t.ValorMoraJuros);

    TRegistroCNAB r(400);
    r.L("102").L(DigitosZT(c.GetCNPJCPF(), 14)).L("0").L(agencia).L("55").L(agencia);
    r.ZT(rtl::SomenteNumeros(c.GetConta()) + c.ContaDigito, 7).Brancos(2).X(t.SeuNumero, 25);
    // Keeps the digits alone; for CSB that is the agreement, the title's five and the check digit,
    // 11 columns at 063-073.
    r.L(rtl::SomenteNumeros(MontarCampoNossoNumero(t))).Data(desconto, false);
    r.L(ValorNoCampo(t.ValorDesconto, 11, t, "desconto")).Data(desconto, false);
    // The fixed "1" lands at column 108, where the return carries the carteira; it fits because
    // just CSB titles get this far. The movement code follows it at 109-110.
    r.L(ValorNoCampo(t.ValorDesconto, 11, t, "desconto")).L("1").L(codigo).X(t.NumeroDocumento, 10);
    r.Data(venc, false).L(ValorNoCampo(t.GetValorDocumento(), 13, t, "documento")).L("399").L("00000");
    r.X(EspecieHSBC(t.EspecieDoc), 2).L("N").Data(t.DataDocumento, false);
    r.ZT(rtl::Trim(t.Instrucao1), 2).ZT(rtl::Trim(t.Instrucao2), 2).L(NumeroNoCampo(mora, 13, t, "juros"));
    r.Data(desconto, false).L(ValorNoCampo(t.ValorDesconto, 13, t, "desconto"));
    r.L(ValorNoCampo(t.ValorIOF, 13, t, "IOF")).L(segundo);
    // A payer that is neither a person nor a company is sent as "99".
    r.L(s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99").L(DigitosZT(s.CNPJCPF, 14));
    r.X(s.NomeSacado, 40).X(EnderecoNoCampo(s.Logradouro, s.Numero + s.Complemento, 38), 38).Brancos(2).X(s.Bairro, 12);
    r.L(DigitosZT(s.CEP, 8)).X(s.Cidade, 15).X(s.UF, 2).X(s.SacadoAvalista().NomeAvalista, 39);
    r.L(c.ResponEmissao != tbCliEmite ? "S" : " ").L(protesto).L("9");
    // The list already holds the header, so the first detail is number 2.
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

void TREZoBancoHSBC::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    // 1 + 393 + 6 columns make 400. The trailer takes the number after the last detail, so it must
    // be added last.
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
}

// ---- Returns -------------------------------------------------------------------------------

void TREZoBancoHSBC::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    const std::string_view l2 = linhas.size() > 1 ? linhas[1] : std::string_view();
    // An unreadable bank number becomes -1 and can never match, so it is refused with the same
    // message.
    if (NumeroOu(Sub(h, 77, 79), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 47, 76))), codigo = Sub(h, 109, 119);
    const std::string agencia = rtl::Trim(Sub(h, 28, 31)), conta = rtl::Trim(Sub(h, 38, 42));
    const std::string contaDigito = Sub(h, 43, 44);
    b.NumeroArquivo = NumeroOu(Sub(h, 389, 393), 0);
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    // The header text tells the two kinds of file apart. It decides which columns hold the title's
    // number, own number and credit date, and whether the beneficiary's tax number is replaced.
    const bool cnr = rtl::Trim(Sub(h, 12, 26)) == "COBRANCA CNR";
    if (!cnr) b.DataCreditoLanc = LerDataCNAB(Sub(h, 120, 125));
    const int tipo = NumeroOu(Sub(l2, 2, 3), 0);
    // The two digits at 2-3 give the length of the tax number, which ends at column 17: 11 digits
    // start at 7, 14 start at 4. With another value it stays empty and the check below is skipped.
    const std::string documento = tipo == 11 ? Sub(l2, 7, 17) : tipo == 14 ? Sub(l2, 4, 17) : std::string();
    if (!b.LeCedenteRetorno) {
        if (!documento.empty() && documento != rtl::SomenteNumeros(c.GetCNPJCPF()))
            throw rtl::Exception("CNPJ\\CPF do arquivo inválido");
        const std::string codigoCedente = rtl::SomenteNumeros(c.CodigoCedente);
        // Compared as numbers, so zeros on the left do not matter. The fallbacks differ, -1 for
        // the file and 0 for the beneficiary, so two unreadable codes do not count as a match.
        if (NumeroLongoOu(codigo, -1) != NumeroLongoOu(codigoCedente, 0))
            throw rtl::Exception("Cedente do arquivo inválido\r\rInformado = " + codigoCedente + "\rEsperado = " + codigo);
        const std::string agenciaCedente = rtl::SomenteNumeros(c.GetAgencia());
        // The agency is compared as text, unlike the code and the account, so zeros on the left do
        // count here.
        if (agencia != agenciaCedente)
            throw rtl::Exception("Agencia do arquivo inválido\r\rInformado = " + agenciaCedente + "\rEsperado = " + agencia);
        const int64_t contaArquivo = NumeroLongoOu(conta, -1), contaCedente = NumeroLongoOu(c.GetConta(), 0);
        if (contaArquivo != contaCedente)
            throw rtl::Exception("Conta do arquivo inválido\r\rInformado = " + std::to_string(contaCedente) +
                                 "\rEsperado = " + std::to_string(contaArquivo));
    }
    // These fields are taken from the file whether or not LeCedenteRetorno is set. A CNR file
    // leaves the tax number as it was.
    c.Nome = nome;
    if (!cnr) c.SetCNPJCPF(documento);
    c.SetAgencia(agencia);
    c.AgenciaDigito.clear();
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
    c.SetTipoInscricao(tipo == 11 ? pFisica : pJuridica);
    b.ListadeBoletos.clear();
    // Restores the shared length on every way out, including a reason code that raises in the
    // middle of the loop. Without it, titles created later would keep the length of the return.
    struct Restaurar {
        TREZoBancoHSBC& l;
        ~Restaurar() {
            l.tamanhoLeitura_ = 0;
            l.TamanhoMaximoNossoNum = 13;
        }
    } restaurar{*this};
    // CSB returns carry the printed number (11 digits), CNR ones the 13 digits.
    tamanhoLeitura_ = cnr ? 13 : 11;
    // Goes from the second line to the last but one; header and trailer are not examined as
    // titles.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(cnr ? Campo(l, 117, 122) : Campo(l, 38, 62), t.SeuNumero);
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 109, 110), 0));
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
        t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
        t.ValorMoraJuros = LerValorCNAB(Campo(l, 267, 279));
        t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 254, 266));
        // Comes before SetNossoNumero because the length of the number is asked for with the
        // carteira, and a blank one raises.
        t.SetCarteira(Campo(l, 108, 108));
        // A CSB return gives the printed number at 127-137: the agreement's
        // five digits, the title's five and the check digit; the title is
        // the five of 132-136, as it was numbered and remitted.
        t.SetNossoNumero(cnr ? Campo(l, 63, 75) : Campo(l, 132, 136));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        // A CNR file gives the credit date by title. For CSB it was read once from the header,
        // into DataCreditoLanc.
        if (cnr && LerNumeroCNAB(Campo(l, 83, 88)) != 0) t.DataCredito = LerDataCNAB(Campo(l, 83, 88));
        t.ValorIOF = t.ValorOutrosCreditos = t.ValorOutrasDespesas = rtl::Currency();
        // Reads the same two columns again, more strictly: above, an unreadable code counted as
        // zero, while here it raises.
        const int ocorrencia = MotivoRetorno400(Campo(l, 109, 110));
        // For this code the answer is one letter at 295 and not a list of reasons, so the loop
        // below is skipped. Whatever is not "A" is described as refused.
        if (ocorrencia == 19) {
            const std::string aceito(Campo(l, 295, 295));
            t.MotivoRejeicaoComando().Add(aceito);
            t.DescricaoMotivoRejeicaoComando().Add(aceito == "A" ? "A - Aceito" : "D - Desprezado");
            continue;
        }
        for (int k = 0; k < 5; ++k) {
            // Five codes of two characters from column 319: k = 0 reads 319-320 and k = 4 reads
            // 327-328.
            const int motivo = MotivoRetorno400(Campo(l, 319 + 2 * k, 320 + 2 * k));
            // For these occurrences a zero in the first position is looked up in the table like
            // any other reason. With other occurrences it becomes "Sem Motivo", and zeros in the
            // later positions are skipped. Code and description go in together, so the two lists
            // stay in step.
            const bool sempre = k == 0 && Em(ocorrencia, {2, 6, 9, 10, 15, 17});
            if (motivo != 0 || sempre) {
                t.MotivoRejeicaoComando().Add(ZN(motivo, 2));
                t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
            } else if (k == 0) {
                t.MotivoRejeicaoComando().Add("00");
                t.DescricaoMotivoRejeicaoComando().Add("Sem Motivo");
            }
        }
    }
}

void TREZoBancoHSBC::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    const std::string_view l2 = linhas.size() > 1 ? linhas[1] : std::string_view();
    if (Sub(h, 1, 3) != "399") throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string agencia = rtl::Trim(Sub(h, 53, 57)), conta = rtl::Trim(Sub(h, 59, 70));
    const std::string contaDigito = Sub(h, 71, 71), nome = rtl::Trim(DeLatin1(Sub(h, 73, 102)));
    b.NumeroArquivo = NumeroOu(Sub(h, 158, 163), 0);
    b.DataArquivo = LerDataCNAB(Sub(h, 144, 151));
    // Six digits of the date are enough to tell a filled field from zeros; the value itself is
    // read with its four-digit year.
    if (LerNumeroCNAB(Sub(l2, 200, 205)) != 0) b.DataCreditoLanc = LerDataCNAB(Sub(l2, 200, 207));
    const bool juridica = c.GetTipoInscricao() == pJuridica;
    // The columns depend on the type the beneficiary has before the reading, not on the file: the
    // last 14 of 19-33 for a company, 11 from 23-33 for a person.
    const std::string documento = rtl::RightStr(rtl::Trim(juridica ? Sub(l2, 19, 33) : Sub(l2, 23, 33)), juridica ? 14 : 11);
    // Checked before the beneficiary and the title list are touched, so a file refused here leaves
    // both as they were.
    ValidarDadosRetorno(agencia, conta + contaDigito, documento, true);
    if (b.LeCedenteRetorno) CedenteDoRetorno240(c, nome, documento, agencia, conta, contaDigito, Sub(l2, 18, 18));
    b.ListadeBoletos.clear();
    // The same guard as in LerRetorno400: the length goes back to 13 even when a segment raises.
    struct Restaurar {
        TREZoBancoHSBC& l;
        ~Restaurar() {
            l.tamanhoLeitura_ = 0;
            l.TamanhoMaximoNossoNum = 13;
        }
    } restaurar{*this};
    // In this layout the number is read with 13 digits for either carteira, and the handler below
    // takes exactly those from 38-50.
    tamanhoLeitura_ = 13;
    LerSegmentosTU(
        b, linhas,
        [this](TREZoTitulo& t, std::string_view l) {
            // One field of the file serves both as the title's own number and as its document
            // number.
            const std::string_view numero = Campo(l, 59, 73);
            t.SeuNumero = rtl::Trim(DeLatin1(numero));
            DeLatin1(numero, t.NumeroDocumento);
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 16, 17), 0));
            t.SetVencimento(LerDataCNAB(Campo(l, 74, 81)));
            t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 82, 96)));
            t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 199, 213));
            // The carteira again goes first, since the number's length is computed from it.
            t.SetCarteira(Campo(l, 58, 58));
            t.SetNossoNumero(Campo(l, 38, 50));
            t.CodigoLiquidacao = Sub(l, 214, 223);
            LerMotivosSegmentoT(*this, t, l, 214);
            const int banco = NumeroOu(Campo(l, 97, 99), -1);
            // Zero means that no other bank is given, so the payment is put down to this one. An
            // unreadable field stays at -1.
            t.Liquidacao.Banco = banco == 0 ? 399 : banco;
            t.Liquidacao.Agencia = Sub(l, 100, 104);
            t.Liquidacao.Origem.clear();
            t.Liquidacao.FormaPagto.clear();
        },
        [](TREZoTitulo& t, std::string_view l) {
            LerDatasSegmentoU(t, l);
            LerValoresSegmentoU(t, l);
        });
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoHSBC::CodOcorrenciaToTipo(int codigo) {
    // Rows without a text count here, so 16, 33 and 99 are recognised on reading although they are
    // never written back.
    for (const auto& o : kOcorrenciasHSBC)
        if (o.codigo == codigo) return o.tipo;
    return oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoHSBC::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    if (tipo == kTituloPagoChequeVinculado) return "16";
    for (const auto& o : kOcorrenciasHSBC)
        if (o.tipo == tipo && o.texto) return ZN(o.codigo, 2);
    return "02";
}

std::string TREZoBancoHSBC::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    if (tipo == kTituloPagoChequeVinculado) return "16-Titulo Pago em Cheque - Vinculado";
    // The code is always two digits, since the lookup falls back to "02", so this conversion
    // cannot fail.
    const int codigo = rtl::StrToInt(TipoOcorrenciaToCod(tipo));
    for (const auto& o : kOcorrenciasHSBC)
        if (o.codigo == codigo && o.texto) return o.texto;
    return {};
}

// Bradesco's reasons in the older words, without its DDA payer reason (76 of
// a confirmed entry); an unlisted code in the two-digit " - Outros Motivos" form.
std::string TREZoBancoHSBC::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    const char* t = TREZoBancoBradesco::TextoMotivoSemDDA(tipo, motivo);
    // A reason missing from the table keeps its number in the text: 7 becomes "07 - Outros
    // Motivos".
    return t ? t : ZN(motivo, 2) + " - Outros Motivos";
}

TREZoTipoOcorrencia TREZoBancoHSBC::CodOcorrenciaRemessaToTipo(int codigo) {
    // Uses the same table as CodigoRemessaHSBC, so one new row serves both directions.
    return TipoDoCodigo(kTiposRemessaHSBC, codigo, oc::toRemessaRegistrar);
}

}  // namespace quarv::boleto
