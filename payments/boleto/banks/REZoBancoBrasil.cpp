/*
 * Composes a title's bank number, bar code and printed fields for one bank, writes its CNAB 240
 * and 400 remittance records, and reads return files back into titles. The length of the
 * beneficiary's agreement (convênio) steers much of it: number width, check digit, bar code layout
 * and return columns. A remittance is written as header, titles, then trailer, because sequence
 * numbers and totals come from counters and from the records listed so far. The return readers
 * fill the title list and turn codes into kinds and texts through tables chosen by the layout set
 * on the boleto.
 */
#include "payments/boleto/banks/REZoBancoBrasil.h"

#include "payments/boleto/banks/REZoBancoComum.h"

#include <algorithm>
#include <array>

#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Agency and account digits may be unset or longer than one character; the 240 records have one
// column for each, so the first character is taken and an empty digit counts as 0.
std::string Digito0(const std::string& d) { return d.empty() ? "0" : d.substr(0, 1); }

// Days from the due date to the later of the payment limit and the write-off date. An unset date
// of 0 loses the comparison: due 45000, limit 0, write-off 45030 counts 30 days. If neither date
// is after the due date the caller's fallback is returned, which differs by record (zeros or
// blanks), so it must be as wide as the three-column field.
std::string DiasAte(rtl::TDateTime vencimento, rtl::TDateTime limite, rtl::TDateTime baixa, const char* senao) {
    const rtl::TDateTime ultima = std::max(limite, baixa);
    if (ultima > vencimento) return ZN(rtl::DaysBetween(vencimento, ultima), 3);
    return senao;
}

// Counts weekdays after the first date up to and including the second: Friday to Tuesday gives 2,
// Monday to Thursday gives 3. Holidays are not considered, and an end date on or before the start
// gives 0.
int DiasUteis(rtl::TDateTime de, rtl::TDateTime ate) {
    int n = 0;
    for (rtl::TDateTime d = rtl::DateOf(de) + 1; d <= rtl::DateOf(ate); d += 1)
        if (rtl::DayOfTheWeek(d) <= 5) ++n;
    return n;
}

struct TCodigo {
    int codigo;
    TREZoTipoOcorrencia tipo;
};

struct TTexto {
    int chave;
    const char* texto;
};

// Returns the first row with the key, or null when there is none; callers turn the null into an
// empty string before building a std::string from it. The array size is deduced, so only a real
// array can be passed, not a pointer.
template <size_t N>
const char* Buscar(const TTexto (&t)[N], int chave) {
    for (const auto& e : t)
        if (e.chave == chave) return e.texto;
    return nullptr;
}

// Table 1: code to kind.
const TCodigo k240Tipos[] = {{3, 247}, {4, 292},  {5, 291},  {15, 117}, {17, 211}, {20, 242}, {24, 251},
                             {25, 124}, {26, 202}, {27, 109}, {28, 173}, {29, 217}, {30, 100}, {50, 134},
                             {85, 311}, {86, 312}};
// The two directions are separate tables, not inverses of each other: in this layout code 21 reads
// as kind 230, while the kind that writes 21 is 216. A new code has to be considered in both.
const TCodigo k400Tipos[] = {{3, 137},  {5, 211},  {7, 209},  {8, 210},  {10, 128}, {15, 207}, {16, 143},
                             {17, 206}, {20, 165}, {21, 230}, {22, 228}, {23, 186}, {24, 226}, {25, 204},
                             {28, 214}, {31, 176}, {32, 175}, {33, 177}, {34, 110}, {35, 229}, {36, 239},
                             {37, 182}, {38, 183}, {39, 111}, {41, 93},  {46, 134}, {72, 280}, {85, 311},
                             {86, 312}, {96, 179}, {97, 180}, {98, 162}};
// Rows valid for both layouts. They are searched after the layout's own table, so a row there
// overrides one here with the same code.
const TCodigo kComunsTipos[] = {{2, 246},  {6, 205},  {9, 113},  {11, 284}, {12, 92},
                                {13, 91},  {14, 295}, {19, 241}, {23, 190}, {44, 133}};
// Table 2: kind to code.
const TCodigo k240Codigos[] = {{30, 100}, {27, 109}, {9, 113},  {15, 117}, {25, 124}, {50, 134},
                               {28, 173}, {26, 202}, {17, 211}, {29, 217}, {20, 242}, {3, 247},
                               {24, 251}, {5, 291},  {4, 292},  {85, 311}, {86, 312}};
// Lookup stops at the first match on the kind, so a kind listed twice would write the code of its
// earlier row.
const TCodigo k400Codigos[] = {{41, 93},  {34, 110}, {39, 111}, {10, 128}, {3, 137},  {16, 143}, {98, 162},
                               {20, 165}, {32, 175}, {31, 176}, {33, 177}, {96, 179}, {97, 180}, {37, 182},
                               {38, 183}, {23, 186}, {22, 187}, {25, 204}, {15, 207}, {7, 209},  {8, 210},
                               {5, 211},  {28, 214}, {21, 216}, {24, 226}, {35, 229}, {36, 239}, {72, 280},
                               {46, 288}, {85, 311}, {86, 312}};
const TCodigo kComunsCodigos[] = {{13, 91},  {12, 92},  {9, 113},  {44, 133}, {23, 190},
                                  {6, 205},  {19, 241}, {11, 284}, {14, 295}};

// Table 3: texts of the codes.
const TTexto k240Textos[] = {
    {2, "02-Entrada confirmada"},
    {3, "03-Entrada Rejeitada"},
    {4, "04-Transferência de Carteira/Entrada"},
    {5, "05-Transferência de Carteira/Baixa"},
    {6, "06-Liquidação"},
    {9, "09-Baixa"},
    {11, "11-Títulos em Carteira (em ser)"},
    {12, "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {15, "15-Franco de Pagamento"},
    {17, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23-Remessa a Cartório"},
    {24, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, "25-Protestado e Baixado"},
    {26, "26-Instrução Rejeitada"},
    {27, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, "28-Débito de Tarifas/Custas"},
    {29, "29-Ocorrências do Sacado"},
    {30, "30-Alteração de Dados Rejeitada"},
    {44, "44-Título pago com cheque devolvido"},
    {50, "50-Título pago com cheque pendente de compensação"},
    {85, "85-Inclusão de Negativação"},
    {86, "86-Exclusão de Negativação"},
};
// The same number can have another meaning here than in the 240 table: 3 is a refused entry there
// and a refused command here. A text must therefore be looked up with the layout its code came
// from.
const TTexto k400Textos[] = {
    {2, "02-Confirmação de Entrada de Título"},
    {3, "03-Comando recusado"},
    {5, "05-Liquidado sem registro"},
    {6, "06-Liquidação Normal"},
    {7, "07-Liquidação por Conta"},
    {8, "08-Liquidação por Saldo"},
    {9, "09-Baixa de Título"},
    {10, "10-Baixa Solicitada"},
    {11, "11-Titulos em Ser"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Alteração de Vencimento do Titulo"},
    {15, "15-Liquidação em Cartório"},
    {16, "16-Confirmação de alteração de juros de mora"},
    {17, "17-Liquidação Após Baixa ou Liquidação de Título Não Registrado"},
    {19, "19-Confirmação de recebimento de instruções para protesto"},
    {20, "20-Débito em Conta"},
    {21, "21-Alteração do Nome do Sacado"},
    {22, "22-Alteração do Endereço do Sacado"},
    {23, "23-Indicação de encaminhamento a cartório"},
    {24, "24-Sustar Protesto"},
    {25, "25-Dispensar Juros"},
    {26, "26-Alteração do número do título dado pelo Cedente (Seu número) - 10 e 15 posições"},
    {28, "28-Manutenção de titulo vencido"},
    {31, "31-Conceder desconto"},
    {32, "32-Não conceder desconto"},
    {33, "33-Retificar desconto"},
    {34, "34-Alterar data para desconto"},
    {35, "35-Cobrar multa"},
    {36, "36-Dispensar multa"},
    {37, "37-Dispensar indexador"},
    {38, "38-Dispensar prazo limite para recebimento"},
    {39, "39-Alterar prazo limite para recebimento"},
    {41, "41-Alteração do número do controle do participante (25 posições)"},
    {44, "44-Título pago com cheque devolvido"},
    {46, "46-Título pago com cheque, aguardando compensação"},
    {72, "72-Alteração de tipo de cobrança"},
    {85, "85 – Inclusão de Negativação"},
    {86, "86 – Exclusão de Negativação"},
    {96, "96-Despesas de Protesto"},
    {97, "97-Despesas de Sustação de Protesto"},
    {98, "98-Débito de Custas Antecipadas"},
};

// Table 5: reasons.
const TTexto kMotivosLiquidacao240[] = {
    {1, "01-Por saldo"},          {2, "02-Parcial"},
    {3, "03-No proprio banco"},   {4, "04-Compensacao eletronica"},
    {5, "05-Compensacao convencional"}, {6, "06-Por meio eletronico"},
    {7, "07-Apos feriado local"}, {8, "08-Em cartorio"},
    {9, "09-Comandada banco"},    {10, "10-Comandada cliente arquivo"},
    {11, "11-Comandada cliente on-line"}, {12, "12-Decurso prazo - cliente"},
    {13, "13-Decurso prazo - banco"}, {30, "30-Liquidação no Guichê de Caixa em cheque"},
    {99, "99-Liquidado por agendamento"},
};
const TTexto kMotivosExclusaoNegativacao[] = {
    {1, "01-Exclusão cancelada"},
    {2, "02-Negativação excluída no agente negativador"},
    {3, "03-Negativação excluída - devolução pelos correios"},
    {4, "04-Negativação excluída - data de ocorrência decursada"},
    {5, "05-Negativação excluída - determinação judicial"},
    {6, "06-Negativação excluída - contestação do interessado"},
    {7, "07-Negativação excluída - carta não retornou do correio"},
    {8, "08-Exclusão negativação recusada - registro inexistente"},
    {15, "09-Exclusão negativação recusada - motivos diversos"},
};
// This table and the one for exclusion serve both layouts; the kind of the occurrence decides
// which of the two is read, since their numbers overlap.
const TTexto kMotivosInclusaoNegativacao[] = {
    {1, "01-Negativação aceita no BB"},
    {2, "02-Negativação aceita no agente negativador"},
    {3, "03-Inclusão cancelada"},
    {4, "04-Negativação recusada - pagador menor de idade"},
    {5, "05-Negativação recusada - espécie do boleto não permitida"},
    {6, "06-Negativação recusada - beneficiário não é PJ"},
    {7, "07-Negativação recusada - moeda do boleto não é Real"},
    {8, "08-Negativação recusada - endereço do pagador inválido"},
    {9, "09-Negativação recusada pelo agente negativado"},
    {10, "10-Negativação recusada - situação do boleto não permite NGTV"},
    {11, "11-Negativação recusada - cadastro do benef. desatualizado"},
    {12, "12-Negativação recusada - boleto inexistente"},
    {13, "13-Negativação recusada - pagador não identificado"},
    {14, "14-Recusa de tarifação de negativação"},
    {15, "15-Negativação recusada - motivos diversos"},
};
// Registration refused: the rows whose texts the bank's manual gives here.
const TTexto kMotivosRecusa240[] = {
    {1, "01-Codigo do banco invalido"},
    {8, "08-Nosso numero invalido"},
    {9, "09-Nosso numero duplicado"},
    {10, "10-Carteira invalida"},
    {16, "16-Data de vencimento invalida"},
    {19, "19-Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"},
    {45, "45-Nome do sacado nao informado"},
    {60, "60-Movimento para titulo nao cadastrado"},
    {63, "63-Entrada para titulo ja cadastrado"},
    {88, "88-Arquivo em duplicidade"},
    {99, "99-Contrato inexistente"},
    {101, "Rejeição da alteração do número controle do participante"},
    {104, "Pagador DDA"},
    {105, "Registro Rejeitado – Título já Liquidado"},
    {109, "Não autoriza pagamento parcial"},
};
// Numbers mean other things here than in the 240 refusals: 10 is an invalid portfolio there and a
// missed deadline here.
const TTexto kMotivosRecusa400[] = {
    {1, "01-Identificação inválida"},
    {2, "02-Variação da carteira inválida"},
    {3, "03-Valor dos juros por um dia inválido"},
    {10, "10-Fora do prazo"},
    {21, "21-Carteira inválida"},
    {33, "33-Nosso número já existente"},
    {46, "46-Convenio encerrado"},
    {63, "63-DV do nosso número inválido"},
    {73, "73–Numero do controle do participante inválido"},
    {80, "80-Nosso número inválido"},
    {84, "84-Título não localizado na existencia"},
    {99, "99-Outros motivos"},
};
const TTexto kMotivosTransferencia400[] = {
    {0, "00-Transferência de título de cobrança simples para descontada ou vice-versa"},
    {52, "52-Reembolso de título vendor ou descontado"},
};

// Leaves the output untouched when the code is absent, so that a caller can chain a second table
// with || and use the result only if one of the searches returned true.
template <size_t N>
bool BuscarTipo(const TCodigo (&t)[N], int codigo, TREZoTipoOcorrencia& tipo) {
    for (const auto& e : t)
        if (e.codigo == codigo) {
            tipo = e.tipo;
            return true;
        }
    return false;
}

template <size_t N>
bool BuscarCodigo(const TCodigo (&t)[N], TREZoTipoOcorrencia tipo, int& codigo) {
    for (const auto& e : t)
        if (e.tipo == tipo) {
            codigo = e.codigo;
            return true;
        }
    return false;
}

}  // namespace

// Sets the bank's fixed data and field widths. TamanhoMaximoNossoNum starts at 0 because the real
// limit depends on agreement and portfolio and is worked out by CalcularTamanhoMaximoNossoNumero.
// Each character of CodigosMoraAceitos is one accepted interest code, searched as a character when
// a segment P is written.
TREZoBancoBrasil::TREZoBancoBrasil(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Digito = 9;
    Nome = "Banco do Brasil";
    Numero = 1;
    TamanhoMaximoNossoNum = 0;
    TamanhoAgencia = 4;
    TamanhoConta = 12;
    TamanhoCarteira = 2;
    CodigosMoraAceitos = "123";
}

// Read afresh on each call, so changing the collection type takes effect at once on number
// composition, digit validation and the printed fields.
bool TREZoBancoBrasil::formaAPI() const { return REZoBanco->GetTipoCobranca() == cobBancoDoBrasilAPI; }

// The two counters kept here belong to one 240 batch: sequencia_ numbers the segments and
// QtdSegmentosS feeds the trailer totals. The 240 trailer calls this when it is done, so the next
// batch starts again from 1.
void TREZoBancoBrasil::ZerarContadoresLote() {
    TREZoBancoClass::ZerarContadoresLote();
    QtdSegmentosS = 0;
    sequencia_ = 0;
}

// With API registration the agency and account digits are not required; the printed beneficiary
// code leaves them out in that case too.
void TREZoBancoBrasil::ValidarDigitoAgencia() {
    if (!formaAPI()) TREZoBancoClass::ValidarDigitoAgencia();
}

void TREZoBancoBrasil::ValidarDigitoConta() {
    if (!formaAPI()) TREZoBancoClass::ValidarDigitoConta();
}

// Width of the title's own number. The third parameter is ignored; the agreement is read from the
// beneficiary. By agreement length: up to 4 gives 7, 5 gives 5, 6 gives 5 or 11 by portfolio,
// longer gives 10. Throws when the agreement or the portfolio is empty, so the portfolio has to be
// set on a title before its number.
int TREZoBancoBrasil::CalcularTamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                                       const std::string&) {
    const std::string_view conv = rtl::TrimView(Cedente().Convenio);
    if (conv.empty()) throw EREZoBoleto(Nome + " requer que o Convênio do Cedente seja informado.");
    const std::string_view c = rtl::TrimView(carteira);
    if (c.empty()) throw EREZoBoleto(Nome + " requer que a carteira seja informada antes do Nosso Número.");
    const size_t l = conv.size();
    // This test must come before the length rules: agreement of 6 digits, portfolio 18 and a
    // number of 12 digits give 17, whereas the rule for 6 digits would answer 5. A caller that
    // passes an empty number can never get 17.
    if (rtl::TrimView(nossoNumero).size() > 10 &&
        ((l == 6 && (c == "16" || c == "18")) || (l == 7 && (c == "17" || c == "18"))))
        return 17;
    if (l <= 4) return 7;
    if (l == 5) return 5;
    if (l == 6) return (c == "12" || c == "15" || c == "17" || c == "18") ? 5 : 11;
    return 10;
}

// Joins agreement and title number into the number the bank knows. The nominal widths are 4+7 or
// 6+5, making 11, and 7+10, making 17; the free form of 17 has no agreement in it. An agreement
// longer than 7 outside the API gets the number back as it is. Check digit, bar code and records
// build on this result, so a changed width moves their columns too.
std::string TREZoBancoBrasil::ComporNossoNumero(TREZoTitulo& t) {
    const std::string& conv = Cedente().Convenio;
    const size_t m = conv.size();
    const std::string numero = t.GetNossoNumero();
    const std::string carteira = rtl::Trim(t.GetCarteira());
    if (formaAPI()) {
        if (rtl::SomenteNumeros(conv).size() < 7)
            throw EREZoBoleto(Nome + ": o registro por API requer um convênio de 7 dígitos.");
        // Three zeros, seven of agreement and ten of number make 20 characters. MontarCampoLivre
        // removes exactly those three zeros again, so the two must change together.
        return "000" + ZT(conv, 7) + NumeroEm(numero, 10);
    }
    const int a = CalcularTamanhoMaximoNossoNumero(carteira, numero, conv);
    // The 17-digit number takes the whole field, so the agreement is not put in front of it;
    // MontarCampoLivre adds it separately for the bar code.
    if ((carteira == "16" || carteira == "18") && m == 6 && a == 17) return NumeroEm(numero, 17);
    if (m <= 4) return ZT(conv, 4) + NumeroEm(numero, 7);
    if (m <= 6) return ZT(conv, 6) + NumeroEm(numero, 5);
    // A number longer than ten digits may already carry the agreement in front, so the last ten
    // are kept: 12345670000000042 under agreement 1234567 is cut to 0000000042 and composed back
    // to the same 17 digits.
    if (m == 7) return ZT(conv, 7) + (numero.size() > 10 ? numero.substr(numero.size() - 10) : ZT(numero, 10));
    return numero;
}

// The remainder of the weighted sum by 11 is itself the digit, without subtracting it from 11: a
// sum of 123 gives 2, and 120 leaves 10, written as X. The sum runs over the composed number, so
// the agreement counts in it.
std::string TREZoBancoBrasil::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    CalcDigito.Reset();
    const int r = static_cast<int>(rtl::SomaPonderada(ComporNossoNumero(t), 9, 2, 9) % 11);
    return r == 10 ? "X" : std::to_string(r);
}

// Builds the 25 characters that vary by bank in the bar code. The three forms add up as 6 + 17 + 2
// for a free number, 6 zeros + 17 + 2 for a 7-digit agreement or the API, and 11 + 4 + 8 + 2 for a
// shorter agreement.
std::string TREZoBancoBrasil::MontarCampoLivre(TREZoTitulo& t) {
    std::string n = ComporNossoNumero(t);
    if (formaAPI()) n.erase(0, 3);
    const TREZoCedente& c = Cedente();
    const size_t m = c.Convenio.size();
    const std::string carteira = rtl::Trim(t.GetCarteira());
    if ((carteira == "18" || carteira == "16") && m == 6 &&
        CalcularTamanhoMaximoNossoNumero(carteira, t.GetNossoNumero(), c.Convenio) == 17)
        return c.Convenio + n + "21";
    std::string livre = (m == 7 || formaAPI()) ? "000000" + n : n;
    // Short agreements leave room for agency and account, which the 17-digit forms lack. The
    // account is converted to a number first, which drops leading zeros, and text that does not
    // convert counts as 0.
    if (m < 7 && !formaAPI()) {
        livre += ZT(rtl::SomenteNumeros(c.GetAgencia()), 4);
        livre += ZN(rtl::StrToInt64Def(rtl::SomenteNumeros(c.GetConta()), 0), 8);
    }
    return livre + ZT(t.GetCarteira(), 2);
}

std::string TREZoBancoBrasil::MontarCodigoBarras(TREZoTitulo& t) {
    TRegistroCNAB r(44);
    r.L("001").L("9").L(CalcularFatorVencimento(t.GetVencimento()));
    r.Z(CentavosCodigoBarras(t.GetValorDocumento()), 10);
    const std::string livre = MontarCampoLivre(t);
    // The length depends on entered data, and a field of another size would shift the rest of the
    // code. An 8-digit agreement outside the API gets neither prefix nor account, so with a
    // portfolio of two digits its number would need 23 digits to pass.
    if (livre.size() != 25) throw EREZoBoleto("Campo livre do código de barras inválido: " + livre);
    // The record is still one character short of 44 here; the general check digit is computed over
    // the whole text and inserted last, so anything changed after that step would invalidate it.
    r.L(livre);
    return InserirDigitoCodigoBarras(r.Texto());
}

// Numbers in the 17-digit forms, and those of the API, are printed without a check digit; the
// 11-digit ones get a hyphen and the digit. campoNossoNumero240 draws the same line between the
// agreement forms for the segment P.
std::string TREZoBancoBrasil::MontarCampoNossoNumero(TREZoTitulo& t) {
    const std::string n = ComporNossoNumero(t);
    const TREZoCedente& c = Cedente();
    const size_t m = c.Convenio.size();
    if ((m == 6 && CalcularTamanhoMaximoNossoNumero(t.GetCarteira(), rtl::SomenteNumeros(t.GetNossoNumero()),
                                                    c.Convenio) == 17) ||
        m == 7 || formaAPI())
        return n;
    return n + "-" + CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoBrasil::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    // Going through an integer drops leading zeros for print: 00012345 becomes 12345. An account
    // that is not a number prints as 0.
    const std::string conta = std::to_string(rtl::StrToInt64Def(rtl::Trim(c.GetConta()), 0));
    if (formaAPI()) return c.GetAgencia() + "/" + conta;
    return c.GetAgencia() + "-" + c.AgenciaDigito + "/" + conta + "-" + c.ContaDigito;
}

// Portfolio 17 with modality 019 prints as 17/019; without a modality there is no slash.
std::string TREZoBancoBrasil::MontarCampoCarteira(TREZoTitulo& t) {
    const std::string& mod = Cedente().Modalidade;
    return mod.empty() ? t.GetCarteira() : t.GetCarteira() + "/" + mod;
}

// ---- CNAB 240 ---------------------------------------------------------------------------

namespace {

// An unlisted version falls back to 30. Header code relies on this result for the batch version
// and for the six columns that differ by version, so the raw setting must not be used there.
int VersaoArquivo240(int v) { return (v == 30 || v == 40 || v == 80 || v == 82 || v == 83 || v == 84 || v == 87) ? v : 30; }

// Each file version goes with one batch version: 83 gives 42, and 30 reaches the default, 20. A
// version added to VersaoArquivo240 needs a row here, or its batch is marked 20.
int VersaoLote240(int arquivo) {
    switch (arquivo) {
    case 40: return 30;
    case 80: return 40;
    case 82: return 41;
    case 83: return 42;
    case 84: return 43;
    case 87: return 45;
    default: return 20;
    }
}

// Kinds without a row are sent as 01, the registration code. The 400 layout has its own mapping
// and the two must not be mixed: kind 5 is 07 here and 31 there.
std::string CodigoMovimento240(TREZoTipoOcorrencia tipo) {
    switch (tipo) {
    case 1: return "02";
    case 3: return "04";
    case 4: return "05";
    case 5: return "07";
    case 6: return "08";
    case 7: return "06";
    case 9: return "09";
    case 12: return "10";
    case 13: return "31";
    case 14: return "12";
    default: return "01";
    }
}

// Returns null for a species without a code, and the segment P then writes the title's own text in
// the two-column field. That lets a title carry the numeric code directly.
const char* EspecieBB(const std::string& especie) {
    struct P { const char* e; const char* c; };
    static const P k[] = {{"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"},
                          {"LC", "07"},  {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},
                          {"NPR", "13"}, {"TM", "14"},  {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"},
                          {"ND", "19"},  {"AP", "20"},  {"ME", "21"},  {"PC", "22"}};
    for (const auto& p : k)
        if (especie == p.e) return p.c;
    return nullptr;
}

}  // namespace

// Returns file header and batch header as one string joined by CR LF, without a final one. The
// trailer counts this string as a single entry of the list, so splitting it in two would make its
// totals wrong.
std::string TREZoBancoBrasil::GerarRegistroHeader240(int numeroRemessa) {
    const TREZoBoleto& b = Boleto();
    const TREZoCedente& c = Cedente();
    const int versao = VersaoArquivo240(LayoutVersaoArquivo);
    const std::string tipo = c.GetTipoInscricao() == pJuridica ? "2" : "1";
    const std::string cnpj = rtl::SomenteNumeros(c.GetCNPJCPF());
    // The portfolio in both headers is that of the first title; with no titles the field is left
    // blank instead of reading an empty list.
    const std::string carteira = b.ListadeBoletos.empty() ? std::string() : b.ListadeBoletos[0]->GetCarteira();
    const std::string conv = rtl::Trim(c.Convenio), mod = rtl::Trim(c.Modalidade);
    const rtl::TDateTime agora = AgoraBoleto();
    TRegistroCNAB a(240);
    a.L("001").L("0000").L("0").Brancos(9).L(tipo).ZT(cnpj, 14).ZT(conv, 9).L("0014").X(carteira, 2).ZT(mod, 3);
    a.Brancos(2).ZT(rtl::SomenteNumeros(c.GetAgencia()), 5).X(Digito0(c.AgenciaDigito), 1);
    a.ZT(rtl::SomenteNumeros(c.GetConta()), 12).X(Digito0(c.ContaDigito), 1).Brancos(1);
    TRegistroCNAB nome(30);
    // The name is first laid out in a 30-column record of its own so that accent removal and
    // upper-casing act on that field alone and its width is fixed before it joins the header.
    nome.X(c.Nome, 30);
    a.L(MaiusculasLatin1(RemoverAcentosLatin1(nome.Texto())));
    a.X("BANCO DO BRASIL", 30).Brancos(10).L("1").Data(agora, true).L(rtl::FormatDateTime("hhnnss", agora));
    a.Z(numeroRemessa, 6).Z(versao, 3).L("00000").Brancos(20).Zeros(20).Brancos(11);
    // Both branches fill six columns, so the header keeps its 240 columns whichever version is
    // chosen.
    if (versao == 30)
        a.L("CSP").L("000");
    else
        a.Brancos(6);
    a.Brancos(12);
    TRegistroCNAB l(240);
    l.L("001").L("0001").L("1").L("R").L("01").Brancos(2).Z(VersaoLote240(versao), 3).Brancos(1).L(tipo);
    l.ZT(cnpj, 15).ZT(conv, 9).L("0014").X(carteira, 2).ZT(mod, 3).X(b.Homologacao ? "TS" : "", 2);
    l.ZT(rtl::SomenteNumeros(c.GetAgencia()), 5).X(Digito0(c.AgenciaDigito), 1);
    l.ZT(rtl::SomenteNumeros(c.GetConta()), 12).X(Digito0(c.ContaDigito), 1).Brancos(1).X(c.Nome, 30);
    l.Brancos(80).Z(numeroRemessa, 8).Data(agora, true).Zeros(8).Brancos(33);
    return a.Texto() + "\r\n" + l.Texto();
}

// Twenty zeros leave the numbering to the bank. That needs all three conditions: one of the listed
// portfolios, emission not by the client, and a title number of zero. Portfolio 17 emitted by the
// bank with number 42 still sends the composed number.
std::string TREZoBancoBrasil::campoNossoNumero240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const int k = Inteiro(t.GetCarteira());
    if (Em(k, {11, 31, 51, 12, 15, 17}) && c.ResponEmissao != tbCliEmite && Inteiro(t.GetNossoNumero()) == 0)
        return std::string(20, '0');
    std::string n = ComporNossoNumero(t);
    const size_t m = c.Convenio.size();
    const bool semDigito =
        m == 7 || (m == 6 && CalcularTamanhoMaximoNossoNumero(t.GetCarteira(), t.GetNossoNumero(), c.Convenio) == 17);
    // The 17-digit forms have no check digit. For the others the sum is taken over the number
    // already composed above, by the same rule as CalcularDigitoNossoNumero; a change to one has
    // to be made in both, or print and file would disagree.
    if (!semDigito) {
        const int r = static_cast<int>(rtl::SomaPonderada(n, 9, 2, 9) % 11);
        n += r == 10 ? 'X' : static_cast<char>('0' + r);
    }
    return n;
}

// Writes one title as segments P, Q and R, plus S when the title's ResponsavelEmissao is 2, in a
// single string with CR LF between them and none at the end. The segments stay together as one
// list entry because the trailer counts three per entry. It advances sequencia_ and QtdSegmentosS,
// so calling it twice for a title spoils numbering and totals.
std::string TREZoBancoBrasil::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const std::string mov = CodigoMovimento240(t.OcorrenciaOriginal.Tipo);
    const rtl::TDateTime venc = t.GetVencimento();
    // Writes the first 17 columns common to the segments and advances the batch sequence. It must
    // be called once per segment and in file order, because the number is taken at the moment of
    // the call.
    auto inicio = [&](TRegistroCNAB& r, const char* segmento) {
        r.L("001").L("0001").L("3").Z(++sequencia_, 5).L(segmento).Brancos(1).L(mov);
    };
    // Carteira code.
    std::string carac;
    switch (t.CaracTitulo) {
    case tcVinculada: carac = "2"; break;
    case tcCaucionada: carac = "3"; break;
    case tcDescontada: carac = "4"; break;
    case tcVendor: carac = "5"; break;
    case tcDiretaEspecial: carac = "7"; break;
    default: carac = "1";
    }
    const int k = Inteiro(t.GetCarteira());
    std::string codCarteira;
    // Combines portfolio and title character. Portfolio 17 with a simple title ends as 7, with a
    // discounted one as 4; 31 and 51 pass the character through whatever it is. The order matters,
    // since the last branch catches every pair not matched before.
    if ((k == 11 || k == 12) && carac == "1") codCarteira = "1";
    else if (((k == 11 || k == 17) && (carac == "2" || carac == "3")) || k == 31) codCarteira = carac;
    else if ((k == 11 || k == 17) && carac == "4") codCarteira = "4";
    else if (k == 51) codCarteira = carac;
    else codCarteira = "7";
    // Emission and distribution.
    const bool titulo2 = t.ResponsavelEmissao == 2;
    std::string emissao;
    // The beneficiary's setting chooses the code, and a title with ResponsavelEmissao 2 turns the
    // second character into 3: 11 becomes 13 and 41 becomes 43. The other two settings, 52 and 22,
    // do not depend on the title.
    switch (c.ResponEmissao) {
    case tbBancoEmite: emissao = titulo2 ? "13" : "11"; break;
    case tbBancoReemite: emissao = titulo2 ? "43" : "41"; break;
    case tbBancoNaoReemite: emissao = "52"; break;
    default: emissao = "22";
    }
    // Species: the record carries the code, the title keeps its species.
    const char* codEspecie = EspecieBB(t.EspecieDoc);
    const std::string especie = codEspecie ? codEspecie : t.EspecieDoc;
    // Interest code: the title's, else "1" with interest and "3" without,
    // checked as the title's setter would.
    std::string mora = rtl::Trim(t.GetCodigoMora());
    if (mora.empty()) {
        mora = t.ValorMoraJuros > 0 ? "1" : "3";
        // With the accepted codes "123" both defaults pass. The check guards against a narrower
        // list set on the object, which would otherwise let a refused code into the file.
        if (CodigosMoraAceitos.find(mora) == std::string::npos)
            throw EREZoBoleto("Código de Mora/Juros informado não é permitido para este banco!");
    }
    // Discount.
    std::string codDesconto = "0";
    rtl::TDateTime dataDesconto = 0;
    // An amount with a date gives code 1, or 2 when TipoDesconto is 2, and carries the date; an
    // amount without a date gives 3 and the date stays 0. The segment R repeats this code for the
    // second and third discounts.
    if (t.ValorDesconto > rtl::Currency()) {
        if (t.DataDesconto > 0) {
            codDesconto = t.TipoDesconto == 2 ? "2" : "1";
            dataDesconto = t.DataDesconto;
        } else {
            codDesconto = "3";
        }
    }
    // Protest or negativation.
    std::string codProtesto;
    switch (t.CodigoNegativacao) {
    case PROTESTAR: codProtesto = "1"; break;
    case PROTESTAR_UTEIS: codProtesto = "2"; break;
    case DEVOLVER: codProtesto = "3"; break;
    case NEGATIVAR: codProtesto = "8"; break;
    // Without an explicit choice the title's day type decides: 0 gives code 1 and anything else
    // gives 2.
    default: codProtesto = t.TipoDiasProtesto != 0 ? "2" : "1";
    }
    // Negativation has its own day count, and a return to the client is forced to 0 days so that
    // it ends in the fixed text below.
    const int dias = codProtesto == "8" ? t.GetDiasDeNegativacao() : codProtesto == "3" ? 0 : t.GetDiasDeProtesto();
    // One character of code and two of days: code 2 with 15 days gives 215. With no days the field
    // is 300 whatever code was chosen above, so a protest without a term is not requested.
    const std::string protesto = dias > 0 ? codProtesto + ZN(dias, 2) : "300";

    // The segments go into one buffer, separated by CR LF.
    TRegistroCNAB p(4 * 242);
    inicio(p, "P");
    p.ZT(c.GetAgencia(), 5).X(Digito0(c.AgenciaDigito), 1).ZT(c.GetConta(), 12).X(Digito0(c.ContaDigito), 1);
    p.Brancos(1).X(campoNossoNumero240(t), 20).L(codCarteira).L("1").L(GetCodigoTipoDocumento()).L(emissao);
    p.X(t.NumeroDocumento, 15).Data(venc, true).Z(CentavosCodigoBarras(t.GetValorDocumento()), 15).L("00000 ");
    p.X(especie, 2).L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, true).X(mora.substr(0, 1), 1);
    // The interest date needs both an amount and a date; the amount below is written even when the
    // date is absent.
    if (t.ValorMoraJuros > 0 && t.DataMoraJuros > 0) p.Data(t.DataMoraJuros, true);
    else p.Zeros(8);
    if (t.ValorMoraJuros > 0) p.Valor(t.ValorMoraJuros, 15);
    else p.Zeros(15);
    p.L(codDesconto).Data(dataDesconto, true);
    if (t.ValorDesconto > rtl::Currency()) p.Valor(t.ValorDesconto, 15);
    else p.Zeros(15);
    p.Valor(t.ValorIOF, 15).Valor(t.ValorAbatimento, 15).X(t.SeuNumero, 25).L(protesto).L("0");
    // The days until write-off are sent with a registration only; other movements leave the three
    // columns blank. In a registration with no later date they are zeros.
    p.L(mov == "01" ? DiasAte(venc, t.DataLimitePagamento, t.DataBaixa, "000") : "   ");
    p.L("09").Zeros(10).Brancos(1).L("\r\n");

    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const std::string cnpjAval = rtl::SomenteNumeros(av.CNPJCPF);
    inicio(p, "Q");
    p.L(s.Pessoa == pJuridica ? "2" : "1").ZT(rtl::SomenteNumeros(s.CNPJCPF), 15).X(s.NomeSacado, 40);
    p.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).X(s.Bairro, 15);
    p.ZT(rtl::SomenteNumeros(s.CEP), 8);
    // The guarantor's type is 2 for a company, 0 when there is no document number and 1 otherwise.
    // The document is reduced to digits first, so text with punctuation alone counts as none.
    p.X(s.Cidade, 15).X(s.UF, 2).L(av.Pessoa == pJuridica ? "2" : cnpjAval.empty() ? "0" : "1").ZT(cnpjAval, 15);
    p.X(av.NomeAvalista, 40).L("000").Brancos(28).L("\r\n");

    inicio(p, "R");
    p.L(codDesconto);
    // A further discount date is written only when it falls strictly after the one before, so the
    // dates have to be in ascending order; the third is compared with the second in the same way.
    const bool d2 = t.ValorDesconto2 > rtl::Currency() && t.DataDesconto2 > t.DataDesconto;
    p.Data(d2 ? t.DataDesconto2 : 0, true);
    if (t.ValorDesconto2 > rtl::Currency()) p.Valor(t.ValorDesconto2, 15);
    else p.Zeros(15);
    p.L(codDesconto);
    const bool d3 = t.ValorDesconto3 > rtl::Currency() && t.DataDesconto3 > t.DataDesconto2;
    p.Data(d3 ? t.DataDesconto3 : 0, true);
    if (t.ValorDesconto3 > rtl::Currency()) p.Valor(t.ValorDesconto3, 15);
    else p.Zeros(15);
    // PercentualMulta holds the fine in both forms; MultaValorFixo tells whether it is an amount
    // (code 1) or a rate (code 2). At zero the code, date and value are all cleared together.
    const bool multa = t.PercentualMulta > 0;
    p.L(!multa ? "0" : t.MultaValorFixo ? "1" : "2").Data(multa ? t.DataMulta : 0, true);
    if (multa) p.Valor(t.PercentualMulta, 15);
    else p.Zeros(15);
    p.Brancos(10).X(t.Mensagem().Count() > 0 ? std::string_view(t.Mensagem()[0]) : std::string_view(), 40);
    p.Brancos(60).Zeros(8).Zeros(24).Brancos(9);
    // The line break goes in here and not after the segment R, so that the text does not end with
    // an empty line when there is no S. The count is kept because the trailer cannot tell from the
    // list which titles have a fourth segment.
    if (titulo2) {
        p.L("\r\n");
        inicio(p, "S");
        p.L("8").L("00").X(s.Email, 140).L("00").Brancos(78);
        ++QtdSegmentosS;
    }
    return std::move(p.Texto());
}

std::string TREZoBancoBrasil::GerarRegistroTrailler240(TListaRegistros& linhas) {
    // The counters are reset by a destructor so that it happens after the totals are used and even
    // if building the records throws.
    struct Zerar {
        TREZoBancoBrasil& b;
        ~Zerar() { b.ZerarContadoresLote(); }
    } zerar{*this};
    // The first list entry is the joined header and each further one a whole title. Two titles,
    // one with a segment S, give a batch of 3*2 + 1 + 2 = 9 records and a file of 11, the last two
    // being the file's own header and trailer.
    const int titulos = static_cast<int>(linhas.size()) - 1;
    TRegistroCNAB l(240);
    l.L("001").L("0001").L("5").Brancos(9).Z(3 * titulos + QtdSegmentosS + 2, 6).Zeros(92).Brancos(8).Brancos(117);
    TRegistroCNAB a(240);
    a.L("001").L("9999").L("9").Brancos(9).L("000001").Z(3 * titulos + QtdSegmentosS + 4, 6).Brancos(211);
    return l.Texto() + "\r\n" + a.Texto();
}

// ---- CNAB 400 --------------------------------------------------------------------------------

void TREZoBancoBrasil::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const std::string conv = rtl::Trim(c.Convenio);
    // An agreement of more than six characters does not fit the short field, which then gets
    // zeros, and the agreement moves to a field of seven further on. The detail record makes the
    // same test, and the two must agree within a file.
    const bool longo = conv.size() > 6;
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).ZT(rtl::RightStr(c.GetAgencia(), 4), 4).X(c.AgenciaDigito, 1);
    r.ZT(rtl::RightStr(c.GetConta(), 8), 8).X(c.ContaDigito, 1).ZT(longo ? "000000" : conv, 6).X(c.Nome, 30);
    r.L("001").X("BANCO DO BRASIL", 15).Data(HojeBoleto(), false).Z(numeroRemessa, 7);
    // Both branches fill 287 columns (22 + 7 + 258), which brings the record to the six-column
    // sequence at its end.
    if (longo)
        r.Brancos(22).ZT(conv, 7).Brancos(258);
    else
        r.Brancos(287);
    r.L("000001");
    linhas.push_back(MaiusculasLatin1(r.Texto()));
}

namespace {

// Kinds 11 and 12 share instruction 10, and unlisted kinds become 01. The result does more than
// fill its two columns: 01 adds the type 5 records, 02 affects the protest days and 39 reuses the
// discount date field.
std::string CodigoInstrucao400(TREZoTipoOcorrencia tipo) {
    switch (tipo) {
    case 1: return "02";
    case 3: return "04";
    case 4: return "05";
    case 5: return "31";
    case 6: return "32";
    case 7: return "06";
    case 9: return "09";
    case 11:
    case 12: return "10";
    case 13: return "11";
    case 14: return "12";
    case 15: return "08";
    case 17: return "07";
    case 34: return "40";
    case 51: return "36";
    case 55: return "39";
    case 56: return "38";
    default: return "01";
    }
}

// Unlike EspecieBB, an unknown species gives a code, 00, and not null, so the title's own text
// never reaches this record.
std::string Especie400(const std::string& e) {
    struct P { const char* e; const char* c; };
    static const P k[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"},
                          {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};
    for (const auto& p : k)
        if (e == p.e) return p.c;
    return "00";
}

}  // namespace

// Appends the detail record of a title and, for a registration, one or two type 5 records.
// Sequence numbers come from the size of the list plus one, so the header must already be in it,
// records must be appended in file order, and nothing may be inserted afterwards.
void TREZoBancoBrasil::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const std::string conv = rtl::Trim(c.Convenio);
    const bool longo = conv.size() > 6;
    const rtl::TDateTime venc = t.GetVencimento();
    const int k = Inteiro(t.GetCarteira());
    const std::string codigo = CodigoInstrucao400(t.OcorrenciaOriginal.Tipo);
    const TREZoSacadoAvalista& av = t.Sacado().SacadoAvalista();
    const std::string cnpjAval = rtl::SomenteNumeros(av.CNPJCPF);

    // Nosso número field.
    const bool zeros = Em(k, {11, 31, 51}) || (Em(k, {12, 15, 17}) && c.ResponEmissao != tbCliEmite);
    // Instructions and protest days (the title keeps its own instructions).
    std::string i1 = rtl::Trim(t.Instrucao1 == "00" ? std::string() : t.Instrucao1);
    std::string i2 = rtl::Trim(t.Instrucao2 == "00" ? std::string() : t.Instrucao2);
    // The text 00 was made empty above, so two unset instructions pass this test while 06 given
    // twice throws.
    if ((!i1.empty() || !i2.empty()) && i1 == i2)
        throw EREZoBoleto("A Instrução1 não pode ser igual a Instrução2.");
    auto z2 = [](const std::string& s) { return ZT(s, 2); };
    std::string campo, d;
    bool temD = false;   // D empty when false
    std::string dataDesconto;
    // Instruction 88 takes precedence over the protest logic: a 06 beside it is cleared, and the
    // days come straight from the title without looking at the protest date.
    if (i1 == "88" || i2 == "88") {
        if (i1 == "06") i1 = "00";
        if (i2 == "06") i2 = "00";
        d = std::to_string(t.GetDiasDeProtesto());
        temD = true;
        campo = z2(i1) + z2(i2);
    } else {
        campo = z2(i1) + z2(i2);
        const rtl::TDateTime prot = t.GetDataProtesto();
        if (prot > 0 && prot > venc) {
            d = "  ";
            temD = true;
            const int cc = rtl::DaysBetween(venc, prot);
            // Business days are counted only to choose the instruction; the term written further
            // down is in calendar days.
            const int n = t.TipoDiasProtesto != 0 ? DiasUteis(venc, prot) : cc;
            // Terms of 3 to 5 days have instructions of their own, 03 to 05, so the days field
            // stays blank. The code takes the first slot if it is free or already holds it,
            // otherwise the second: instruction 22 with 3 days gives 2203. If both slots hold
            // other instructions the field is left as it was.
            if (n >= 3 && n <= 5) {
                const std::string cod = "0" + std::to_string(n);
                if (!i1.empty() && i1 != cod) {
                    if (i2.empty() || i2 == cod) campo = i1 + cod;
                } else {
                    campo = cod + (i2 == cod ? "00" : z2(i2));
                }
            } else {
                // Other terms use instruction 06 and put the days in the separate field:
                // instruction 22 and a protest 10 days after the due date give 2206 with 10 days.
                if (!i1.empty() && i1 != "06") {
                    if (i2.empty() || i2 == "06") campo = i1 + "06";
                } else {
                    campo = "06" + (i2 == "06" ? std::string("00") : z2(i2));
                }
                d = std::to_string(cc);
            }
            // Applies to calendar terms of 6 days or more when a slot is free or already has 06.
            // With both slots free both tests below succeed and the second one wins, so 06 ends in
            // the second slot; a 06 given in the first slot stays there.
            if (t.TipoDiasProtesto == 0 && cc >= 6 && (i1.empty() || i1 == "06" || i2.empty() || i2 == "06")) {
                if (i1.empty() || i1 == "06") campo = "06" + z2(i2);
                if ((i2.empty() || i2 == "06") && i1 != "06") campo = z2(i1) + "06";
                d = std::to_string(cc);
            }
        } else if (codigo != "02") {
            // Without a protest date after the due date the days are blank, except for code 02,
            // where temD stays false and the field becomes 00.
            d = "  ";
            temD = true;
        }
        auto numero = [](const std::string& s) { return rtl::IsDigits(s) ? rtl::StrToInt(s) : -1; };
        const std::initializer_list<int> prazos = {3, 4, 5, 10, 15, 20, 25, 30, 35, 40, 45};
        // An instruction that itself states a term replaces whatever was worked out from the
        // protest date, which is why this runs after it: 10 and 06 become 1000 with blank days.
        // Text that is not numeric maps to -1 and so never matches the list.
        if (Em(numero(i1), prazos) || Em(numero(i2), prazos)) {
            if (i1 == "06") i1 = "00";
            if (i2 == "06") i2 = "00";
            d = "  ";
            temD = true;
            campo = z2(i1) + z2(i2);
        }
        // This instruction changes the payment limit: it clears both instructions and uses the six
        // columns of the discount date for three of days followed by 000.
        if (codigo == "39") {
            i1 = i2 = "00";
            campo = "0000";
            dataDesconto = DiasAte(venc, t.DataLimitePagamento, t.DataBaixa, "   ") + "000";
        }
    }
    std::string diasCampo;
    // Negativation days win over any protest days. Then come 00 when no term was decided, blanks
    // when a blank was asked for, and the days themselves last.
    if (t.GetDiasDeNegativacao() > 0) diasCampo = ZN(t.GetDiasDeNegativacao(), 2);
    else if (!temD) diasCampo = "00";
    else if (rtl::Trim(d).empty()) diasCampo = "  ";
    else diasCampo = ZT(d, 2);

    TRegistroCNAB r(400);
    const std::string cnpj = rtl::SomenteNumeros(c.GetCNPJCPF());
    const std::string tipoCedente = c.GetTipoInscricao() == pFisica ? "01" : "02";
    r.L(longo ? "7" : "1").L(tipoCedente).ZT(cnpj, 14).ZT(c.GetAgencia(), 4).X(c.AgenciaDigito, 1);
    r.ZT(rtl::RightStr(c.GetConta(), 8), 8).X(c.ContaDigito, 1);
    // The two forms must fill the same 70 columns, since the common part follows:
    // 7+25+17+4+3+1+3+3+7 and 6+25+12+4+3+1+3+3+13. Widening a field in one branch needs a
    // narrower filler in the same branch.
    if (longo) {
        r.ZT(conv, 7, ' ').X(t.SeuNumero, 25);
        // Zeros leave the numbering to the bank. They are sent for portfolios 11, 31 and 51, and
        // for 12, 15 and 17 unless the client emits; unlike the 240 layout, the title's own number
        // is not looked at.
        r.L(zeros ? std::string(17, '0') : ZT(ComporNossoNumero(t), 17));
        r.L("0000").Brancos(3).L(cnpjAval.empty() ? " " : "A").Brancos(3).ZT(rtl::Trim(c.Modalidade), 3).Zeros(7);
    } else {
        r.ZT(conv, 6, conv.size() == 4 ? '0' : ' ').X(t.SeuNumero, 25);
        if (zeros)
            r.Zeros(11).Brancos(1);
        else
            r.ZT(ComporNossoNumero(t), 11, ' ').X(CalcularDigitoNossoNumero(t), 1);
        r.L("0000").Brancos(3).L(cnpjAval.empty() ? " " : "A").Brancos(3).ZT(rtl::Trim(c.Modalidade), 3).Zeros(13);
    }
    std::string tipoCobranca = "     ";
    // The collection type applies to portfolios 11 and 17 alone and is read from the beneficiary;
    // other portfolios and characters keep the five blanks.
    if (Em(rtl::StrToInt(rtl::Trim(t.GetCarteira())), {11, 17})) {
        switch (c.CaracTitulo) {
        case tcVinculada: tipoCobranca = "02VIN"; break;
        case tcDescontada: tipoCobranca = "04DSC"; break;
        case tcVendor: tipoCobranca = "08VDR"; break;
        default: break;
        }
    }
    r.L(tipoCobranca).X(t.GetCarteira(), 2).L(codigo).X(t.NumeroDocumento, 10).Data(venc, false);
    r.Z(CentavosCodigoBarras(t.GetValorDocumento()), 13).L("001").L("0000").Brancos(1);
    r.L(Especie400(t.EspecieDoc)).L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, false).L(campo);
    r.Valor(t.ValorMoraJuros, 13);
    // Order matters: the text built for instruction 39 takes the field before any discount. A
    // discount whose date serial is 36526 or lower is treated as undated and gets 777777.
    if (!dataDesconto.empty()) r.L(dataDesconto);
    else if (t.ValorDesconto > rtl::Currency())
        r.L(t.DataDesconto > 36526 ? DataCNAB(t.DataDesconto, false) : "777777");
    else r.Zeros(6);
    r.Valor(t.ValorDesconto, 13).Valor(t.ValorIOF, 13).Valor(t.ValorAbatimento, 13);
    const TREZoSacado& s = t.Sacado();
    r.L(s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "00").ZT(rtl::SomenteNumeros(s.CNPJCPF), 14);
    r.X(s.NomeSacado, 37).Brancos(3);
    r.X(EnderecoNoCampo(rtl::Trim(s.Logradouro), ", " + rtl::Trim(s.Numero) + ", " + rtl::Trim(s.Complemento), 40), 40);
    r.X(rtl::Trim(s.Bairro), 12).ZT(rtl::SomenteNumeros(s.CEP), 8, ' ').X(rtl::Trim(s.Cidade), 15).X(s.UF, 2);
    std::string obs;
    // The first message wins, and the guarantor is written only without one. The cuts make name,
    // label and bare document fit 40 columns: 21 + 5 + 14 for a company and 25 + 4 + 11 for a
    // person.
    if (t.Mensagem().Count() > 0 && !t.Mensagem()[0].empty()) obs = t.Mensagem()[0];
    else if (!cnpjAval.empty())
        obs = av.Pessoa == pJuridica ? rtl::Copy(av.NomeAvalista, 1, 21) + " CNPJ" + av.CNPJCPF
                                     : rtl::Copy(av.NomeAvalista, 1, 25) + " CPF" + av.CNPJCPF;
    r.X(obs, 40).L(diasCampo).Brancos(1).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(r.Texto()));

    // Fine, payment limit and negativation agency go in extra records that accompany a
    // registration. Each is appended before the next is numbered, so a title may use two or three
    // sequence numbers.
    if (codigo == "01") {
        const bool multa = t.PercentualMulta > 0;
        TRegistroCNAB m(400);
        m.L("5").L("99").L(!multa ? "9" : t.MultaValorFixo ? "1" : "2").Data(multa ? t.DataMulta : 0, false);
        m.Valor(t.PercentualMulta, 12).L(DiasAte(venc, t.DataLimitePagamento, t.DataBaixa, "   ")).Brancos(369);
        m.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
        linhas.push_back(MaiusculasLatin1(m.Texto()));
        if (i1 == "88" || i2 == "88") {
            TRegistroCNAB n(400);
            // as_const picks the const overload of OrgaoNegativador, since the title is held here
            // by a non-const reference.
            n.L("508").ZT(std::as_const(t).OrgaoNegativador(), 2).Brancos(389).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
            linhas.push_back(MaiusculasLatin1(n.Texto()));
        }
    }
}

// Numbers itself from the list size, so it has to be the last record appended.
void TREZoBancoBrasil::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(r.Texto());
}

// ---- Returns -----------------------------------------------------------------------------------

std::string TREZoBancoBrasil::ExtrairNossoNumero240(const std::string& convenio, const std::string&,
                                                    std::string_view linha) {
    // Undoes ComporNossoNumero on the 20-column field that starts at 38: the agreement's 4, 6 or 7
    // columns are skipped and the title's 7, 5 or 10 taken. A 6-digit agreement with 17 characters
    // in the field is the free form, which has no agreement to skip, so it is tested first.
    const size_t m = convenio.size();
    if (m == 6 && rtl::TrimView(Campo(linha, 38, 57)).size() == 17) return Sub(linha, 38, 54);
    if (m <= 4) return Sub(linha, 42, 48);
    if (m <= 6) return Sub(linha, 44, 48);
    if (m == 7) return Sub(linha, 45, 54);
    return Sub(linha, 38, 57);
}

// Checks the bank, reads the file header, then pairs segments: a T creates a title and the U after
// it completes that title with values and dates. The first and last lines are not read as details.
// LayoutRemessa is not set here, so it must already be the 240 layout for codes and reasons to be
// translated with the right tables.
void TREZoBancoBrasil::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas[0];
    const std::string banco = Sub(h, 1, 3);
    // Text that is not numeric becomes -1 and is refused like another bank's number. This comes
    // before anything is stored, so a refused file leaves the title list intact.
    if ((rtl::IsDigits(banco) ? rtl::StrToInt(banco) : -1) != 1)
        throw EREZoBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    b.DataArquivo = LerDataCNAB(Sub(h, 144, 151), false);
    b.NumeroArquivo = static_cast<int>(LerNumeroCNAB(Sub(h, 158, 163)));
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 73, 102)));
    // The document field has 14 columns; a person's 11 digits sit in its last columns, 22 to 32,
    // and reading from 19 would put three filler characters in front.
    const std::string cnpj = rtl::SomenteNumeros(Sub(h, 18, 18) == "1" ? Sub(h, 22, 32) : Sub(h, 19, 32));
    std::string conv = rtl::Trim(Sub(h, 33, 41));
    // Strips the zeros on the left: 001234567 becomes 1234567, and a field of zeros becomes empty.
    // The length of this text later decides which columns hold the title number, so leftover zeros
    // would read the wrong ones.
    conv.erase(0, std::min(conv.find_first_not_of('0'), conv.size()));
    ValidarDadosRetorno({}, {}, cnpj);
    if (b.LeCedenteRetorno) {
        c.SetTipoInscricao(Sub(h, 18, 18) == "1" ? pFisica : pJuridica);
        c.Nome = nome;
        c.SetCNPJCPF(cnpj);
        c.Convenio = conv;
        c.SetAgencia(rtl::Trim(Sub(h, 53, 57)));
        c.AgenciaDigito = Sub(h, 58, 58);
        c.SetConta(rtl::Trim(Sub(h, 59, 70)));
        c.ContaDigito = Sub(h, 71, 71);
        std::string codigo = rtl::Trim(Sub(h, 59, 70));
        codigo.erase(0, std::min(codigo.find_first_not_of('0'), codigo.size()));
        c.CodigoCedente = codigo;
    }
    b.ListadeBoletos.clear();
    // Leaves the limit at 10 on every way out, exceptions included, since the reader raises it
    // while titles are filled.
    struct Restaurar {
        TREZoBancoClass& l;
        ~Restaurar() { l.TamanhoMaximoNossoNum = 10; }
    } restaurar{*this};
    // Raised to 20, the width of the number field in the segment T, before any number is set on a
    // title.
    TamanhoMaximoNossoNum = 20;
    // The title of the latest segment T. A segment U that comes before any T finds it null and is
    // skipped.
    TREZoTitulo* atual = nullptr;
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 8, 8) != "3") continue;
        const std::string_view seg = Campo(l, 14, 14);
        if (seg == "T") {
            TREZoTitulo& t = b.AdicionarTitulo();
            atual = &t;
            DeLatin1(Campo(l, 106, 130), t.SeuNumero);
            DeLatin1(Campo(l, 59, 73), t.NumeroDocumento);
            // Portfolio 7 is the bank's 17: taken at once, the usual case.
            const std::string_view carteira = Campo(l, 58, 58);
            t.SetCarteira(carteira == "7" && TamanhoCarteira == 2 ? std::string_view("17") : carteira);
            if (t.GetCarteira() == "07") t.SetCarteira("17");
            if (Campo(l, 74, 81) != "00000000") t.SetVencimento(LerDataCNAB(Campo(l, 74, 81), false));
            t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 82, 96)));
            // Uses the beneficiary's agreement, which comes from the file only when
            // LeCedenteRetorno is set; otherwise the configured one must have the length the file
            // was made with.
            t.SetNossoNumero(ExtrairNossoNumero240(c.Convenio, t.GetCarteira(), l));
            t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 199, 213));
            // Set before the reasons are read, because the text of a reason depends on the kind of
            // occurrence.
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(LerNumeroCNAB(Campo(l, 16, 17))));
            // Five reasons of two columns each, starting at 214, 216, 218, 220 and 222; blank ones
            // are skipped.
            for (int p = 214; p <= 222; p += 2) {
                const std::string_view m = Campo(l, p, p + 1);
                if (rtl::TrimView(m).empty()) continue;
                int numero;
                // Codes A1 to A9 are mapped to 101 to 109 so that they fit the numeric tables: A4
                // becomes 104, the row for Pagador DDA. Anything else that is not numeric becomes
                // 0. Code and text are added in pairs, so both lists keep the same indexes.
                if (m.size() == 2 && m[0] == 'A' && m[1] >= '1' && m[1] <= '9') numero = 100 + (m[1] - '0');
                else numero = rtl::IsDigits(m) ? rtl::StrToInt(m) : 0;
                t.MotivoRejeicaoComando().Add(std::string(m));
                t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, numero));
            }
        } else if (seg == "U" && atual) {
            TREZoTitulo& t = *atual;
            t.CodigoLiquidacao = Sub(l, 16, 17);
            LerValoresSegmentoU(t, l);
            // A field of zeros means no date, and the title keeps the value it had.
            if (Campo(l, 138, 145) != "00000000") t.DataOcorrencia = LerDataCNAB(Campo(l, 138, 145), false);
            if (Campo(l, 146, 153) != "00000000") t.DataCredito = LerDataCNAB(Campo(l, 146, 153), false);
        }
    }
}

void TREZoBancoBrasil::lerCabecalho400(std::string_view h, bool longo) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    // Both tests are needed: the digits test refuses text that the number reader might still turn
    // into 1.
    if (LerNumeroCNAB(Sub(h, 77, 79)) != 1 || !rtl::IsDigits(Sub(h, 77, 79)))
        throw EREZoBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
    const std::string agencia = rtl::Trim(Sub(h, 27, 30));
    const std::string agenciaDigito = Sub(h, 31, 31);
    const std::string conta = rtl::Trim(Sub(h, 32, 39));
    const std::string contaDigito = Sub(h, 40, 40);
    // The agreement stands in another place by form: columns 150 to 156 for seven digits, 41 to 46
    // for the shorter ones. The value becomes both beneficiary code and agreement.
    const std::string codigo = longo ? Sub(h, 150, 156) : Sub(h, 41, 46);
    b.NumeroArquivo = static_cast<int>(LerNumeroCNAB(Sub(h, 101, 107)));
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100), false);
    ValidarDadosRetorno(agencia, conta);
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.SetAgencia(agencia);
        c.AgenciaDigito = agenciaDigito;
        c.SetConta(conta);
        c.ContaDigito = contaDigito;
        c.CodigoCedente = codigo;
        c.Convenio = codigo;
    }
    // Emptied only after bank, agency and account have been checked, so a file refused by an
    // exception does not cost the titles already loaded.
    b.ListadeBoletos.clear();
}

void TREZoBancoBrasil::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoCedente& c = Cedente();
    // The agreement has to be known before the form is chosen. When it is to come from the file,
    // the short field is used if it is a number other than zero, and columns 150 to 156 otherwise.
    if (Boleto().LeCedenteRetorno) {
        const std::string_view h = linhas[0];
        const std::string curto = rtl::Trim(Sub(h, 41, 46));
        c.Convenio = (rtl::IsDigits(curto) && rtl::StrToInt64(curto) != 0) ? curto : Sub(h, 150, 156);
    }
    if (rtl::Trim(c.Convenio).size() < 7)
        LerRetorno400Convenio6(linhas);
    else
        LerRetorno400Convenio7(linhas);
}

namespace {

// Codes that count as a settlement in the 400 layout; for these alone the readers store a
// settlement code and its description.
bool CodigoLiquidacao400(int codigo) { return (codigo >= 5 && codigo <= 8) || codigo == 15 || codigo == 46; }

// Fields at the same columns in both 400 forms, so a column changed here affects both readers.
// Occurrence and due dates are converted only when their digits are above zero, which keeps the
// title's value when the file has none.
void LerValores400(TREZoTitulo& t, std::string_view l) {
    if (LerNumeroCNAB(Sub(l, 111, 116)) > 0) t.DataOcorrencia = LerDataCNAB(Sub(l, 111, 116), false);
    if (LerNumeroCNAB(Sub(l, 147, 152)) > 0) t.SetVencimento(LerDataCNAB(Sub(l, 147, 152), false));
    t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
    t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
    LerValoresRetorno400(t, l);
    t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 182, 188));
    t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 189, 201));
    if (Sub(l, 176, 181) != "000000") t.DataCredito = LerDataCNAB(Sub(l, 176, 181), false);
}

}  // namespace

// Reads type 1 details for agreements shorter than seven digits, with reasons in columns 81 and
// 82. The agreement must not be empty, because the number's width is worked out from it for each
// title.
void TREZoBancoBrasil::LerRetorno400Convenio6(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    struct Restaurar {
        TREZoBancoClass& l;
        ~Restaurar() { l.TamanhoMaximoNossoNum = 10; }
    } restaurar{*this};
    TamanhoMaximoNossoNum = 11;
    lerCabecalho400(linhas[0], false);
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Sub(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Sub(l, 38, 62), t.SeuNumero);
        DeLatin1(Sub(l, 117, 126), t.NumeroDocumento);
        const int codigo = static_cast<int>(LerNumeroCNAB(Sub(l, 109, 110)));
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
        if (CodigoLiquidacao400(codigo)) {
            // Kept without a leading zero, so code 6 is "6" here, while the reader for seven
            // digits stores the two columns as "06". Code that compares this field must allow for
            // both.
            t.CodigoLiquidacao = std::to_string(codigo);
            t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
        }
        if ((codigo >= 2 && codigo <= 10) || codigo >= 85) {
            const std::string m = Sub(l, 81, 82);
            t.MotivoRejeicaoComando().Add(m);
            t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, rtl::StrToInt(m)));
        }
        LerValores400(t, l);
        t.SetCarteira(Sub(l, 107, 108));
        // The portfolio has to be set first, as it decides the width. With a 6-digit agreement,
        // portfolio 16 gives 11 and the whole field from column 63 is the number; portfolio 17
        // gives 5 and only the last five columns are, the first six being the agreement.
        const bool onze = CalcularTamanhoMaximoNossoNumero(t.GetCarteira(), {}, {}) == 11;
        t.SetNossoNumero(onze ? Sub(l, 63, 73) : Sub(l, 69, 73));
    }
}

// Same course as the reader for short agreements, but columns move: the participant's text starts
// one column later and reasons are in columns 87 and 88. Details of type 7 and type 1 are both
// accepted.
void TREZoBancoBrasil::LerRetorno400Convenio7(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    struct Restaurar {
        TREZoBancoClass& l;
        ~Restaurar() { l.TamanhoMaximoNossoNum = 10; }
    } restaurar{*this};
    TamanhoMaximoNossoNum = 20;
    lerCabecalho400(linhas[0], true);
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        const std::string tipo = Sub(l, 1, 1);
        if (tipo != "7" && tipo != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Sub(l, 39, 63), t.SeuNumero);
        DeLatin1(Sub(l, 117, 126), t.NumeroDocumento);
        const int codigo = static_cast<int>(LerNumeroCNAB(Sub(l, 109, 110)));
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
        if (CodigoLiquidacao400(codigo)) {
            t.CodigoLiquidacao = Sub(l, 109, 110);
            t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
        }
        if ((codigo >= 2 && codigo <= 10) || codigo == 85 || codigo == 86) {
            const std::string m = Sub(l, 87, 88);
            t.MotivoRejeicaoComando().Add(m);
            t.DescricaoMotivoRejeicaoComando().Add(
                CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, rtl::IsDigits(m) ? rtl::StrToInt(m) : 0));
        }
        LerValores400(t, l);
        t.SetCarteira(Sub(l, 107, 108));
        // Only type 7 records carry the title's character in column 81; for type 1 the title keeps
        // the value it was created with. Codes without a match count as simple collection.
        if (tipo == "7") {
            const std::string cc = Sub(l, 81, 81);
            t.CaracTitulo = cc == "2"   ? tcVinculada
                            : cc == "4" ? tcDescontada
                            : cc == "7" ? tcDiretaEspecial
                            : cc == "8" ? tcVendor
                                        : tcSimples;
        }
        // The composed number fills columns 64 to 80; the first seven are the agreement, so the
        // title's ten digits start at 71.
        t.SetNossoNumero(Sub(l, 71, 80));
    }
}

// ---- Code tables -----------------------------------------------------------------------------------

namespace {
// The layout's own table goes first and the common one second; a code in neither gives the general
// kind for other occurrences, so the caller always gets a usable value.
template <size_t N>
TREZoTipoOcorrencia TipoDoCodigo(const TCodigo (&layout)[N], int codigo) {
    TREZoTipoOcorrencia tipo;
    if (BuscarTipo(layout, codigo, tipo) || BuscarTipo(kComunsTipos, codigo, tipo)) return tipo;
    return oc::toRetornoOutrasOcorrencias;
}

// The kinds of the codes 0-99 (all that two digits give), looked up once:
// a return file asks for one in every record.
template <size_t N>
std::array<TREZoTipoOcorrencia, 100> TiposDosCodigos(const TCodigo (&layout)[N]) {
    std::array<TREZoTipoOcorrencia, 100> r{};
    for (int c = 0; c < 100; ++c) r[static_cast<size_t>(c)] = TipoDoCodigo(layout, c);
    return r;
}
}  // namespace

TREZoTipoOcorrencia TREZoBancoBrasil::CodOcorrenciaToTipo(int codigo) {
    // Built on the first call and shared by all objects of the class, which works because the
    // tables are constant. The layout is not part of the cache and is read at each call.
    static const std::array<TREZoTipoOcorrencia, 100> k240 = TiposDosCodigos(k240Tipos),
                                                      k400 = TiposDosCodigos(k400Tipos);
    const bool c240Layout = Boleto().LayoutRemessa == c240;
    // Codes outside 0 to 99 cannot index the arrays and take the table search instead, which gives
    // the result the cache would hold.
    if (codigo >= 0 && codigo < 100) return (c240Layout ? k240 : k400)[static_cast<size_t>(codigo)];
    return c240Layout ? TipoDoCodigo(k240Tipos, codigo) : TipoDoCodigo(k400Tipos, codigo);
}

// Searches the layout's table, then the common one, and answers 02 when the kind is in neither.
// The number is written only by a successful search, so it is not read on the last path.
std::string TREZoBancoBrasil::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    int codigo;
    if (Boleto().LayoutRemessa == c240 ? BuscarCodigo(k240Codigos, tipo, codigo) : BuscarCodigo(k400Codigos, tipo, codigo))
        return ZN(codigo, 2);
    if (BuscarCodigo(kComunsCodigos, tipo, codigo)) return ZN(codigo, 2);
    return "02";
}

// Goes from kind to code and from code to text, so both tables must have the row. Kind 205 becomes
// code 6 and then 06-Liquidação in the 240 layout or 06-Liquidação Normal in the 400. A code
// without a text gives an empty string.
std::string TREZoBancoBrasil::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    const int codigo = rtl::StrToInt(TipoOcorrenciaToCod(tipo));
    const char* t = Boleto().LayoutRemessa == c240 ? Buscar(k240Textos, codigo) : Buscar(k400Textos, codigo);
    return t ? t : "";
}

// Reads remittance instructions, which are numbered differently from return codes: 10 is kind 11
// here. An unknown instruction gives 0.
TREZoTipoOcorrencia TREZoBancoBrasil::CodOcorrenciaRemessaToTipo(int codigo) {
    switch (codigo) {
    case 2: return 1;
    case 4: return 3;
    case 5: return 4;
    case 6: return 7;
    case 7: return 17;
    case 8: return 15;
    case 9: return 9;
    case 10: return 11;
    case 11: return 13;
    case 12: return 14;
    case 31: return 16;
    case 32: return 6;
    case 40: return 34;
    default: return 0;
    }
}

// The kind picks the table because the same number means different things: in the 240 layout
// reason 8 is 08-Em cartorio for kind 205 and 08-Nosso numero invalido for 247. A known kind with
// an unlisted reason gives an empty text; a kind without a table gives the number followed by
// Outros Motivos.
std::string TREZoBancoBrasil::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    auto texto = [](const char* t) { return std::string(t ? t : ""); };
    const std::string outros = ZN(motivo, 2) + "-Outros Motivos";
    if (Boleto().LayoutRemessa == c240) {
        std::string r;
        switch (tipo) {
        case 113:
        case 205:
        case 211: r = texto(Buscar(kMotivosLiquidacao240, motivo)); break;
        case 148:
        case 312: r = texto(Buscar(kMotivosExclusaoNegativacao, motivo)); break;
        case 149:
        case 311: r = texto(Buscar(kMotivosInclusaoNegativacao, motivo)); break;
        case 173: r = texto(BuscarTexto(kMotivosTarifasCobranca, motivo)); break;
        case 247: r = texto(Buscar(kMotivosRecusa240, motivo)); break;
        default: r = outros;
        }
        // Runs after the switch on purpose: a row in the shared table replaces the text chosen
        // above, and without one that text stays. Kind 113 thus tries the write-off reasons and
        // falls back to the settlement ones.
        if (tipo == 113 || tipo == 128 || tipo == 165) {
            if (const char* b = BuscarTexto(kMotivosBaixaCobranca, motivo)) r = b;
        } else if (tipo == 246) {
            if (const char* b = BuscarTexto(kMotivosEntradaCobranca, motivo)) r = b;
        }
        return r;
    }
    // In this layout several settlement kinds share one table, and the result of the search is
    // final, with no second table tried after it.
    switch (tipo) {
    case 134:
    case 205:
    case 207:
    case 209:
    case 210:
    case 211: return texto(BuscarTexto(kMotivosLiquidacaoCobranca, motivo));
    case 137: return texto(Buscar(kMotivosRecusa400, motivo));
    case 148:
    case 312: return texto(Buscar(kMotivosExclusaoNegativacao, motivo));
    case 149:
    case 311: return texto(Buscar(kMotivosInclusaoNegativacao, motivo));
    case 280:
    case 288: return texto(Buscar(kMotivosTransferencia400, motivo));
    default: return outros;
    }
}

}  // namespace quarv::boleto
