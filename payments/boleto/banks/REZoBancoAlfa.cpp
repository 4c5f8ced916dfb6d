/*
 * Holds the rules of bank 025: how its bank number, check digit and bar code field are put
 * together, how a title becomes CNAB 400 lines, and how codes map to types and texts. The free
 * field and the remittance lines take number and digit from ObterNossoNumeroEDigito, which gives
 * zeros when the bank issues the boleto and otherwise relies on CalcularDigitoNossoNumero. Return
 * files go through the common reader, with the agency length changed for the duration. Two pieces
 * of state are shared between calls: CalcDigito, reset before each use, and TamanhoAgencia, which
 * has to be 5 again after a reading. The tables at the top feed the lookups at the end.
 */
#include "payments/boleto/banks/REZoBancoAlfa.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

namespace {

// Each row is return code, internal type and text. Codes and types each occur once, so the table
// can be searched from either side and a known code survives the round trip: 6 gives 205, and 205
// gives "06". A second row with the same type would never be reached from the type side.
const TOcorrenciaBanco kOcorrenciasAlfa[] = {
    {2, 246, "02-Entrada Confirmada"},
    {3, 247, "03-Entrada Rejeitada"},
    {6, 205, "06-Liquidação normal"},
    {7, 209, "07-Liquidação por conta"},
    {9, 120, "09-Baixado Automaticamente via Arquivo"},
    {10, 118, "10-Baixado conforme instruções da Agência"},
    {11, 284, "11-Em Ser – Arquivo de títulos pendentes"},
    {12, 92, "12-Abatimento Concedido"},
    {13, 91, "13-Abatimento Cancelado"},
    {14, 295, "14-Vencimento Alterado"},
    {15, 207, "15-Liquidação em Cartório"},
    {16, 288, "16-Título Pago em Cheque – Vinculado"},
    {17, 206, "17-Liquidação após baixa ou Título não registrado"},
    {18, 95, "18-Acerto de Depositária"},
    {19, 241, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, 242, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, 93, "21-Acerto do Controle do Participante"},
    {22, 287, "22-Título Com Pagamento Cancelado"},
    {23, 186, "23-Entrada do Título em Cartório"},
    {24, 192, "24-Entrada rejeitada por CEP Irregular"},
    {27, 126, "27-Baixa Rejeitada"},
    {28, 173, "28-Débito de tarifas/custas"},
    {30, 106, "30-Alteração de Outros Dados Rejeitados"},
    {32, 202, "32-Instrução Rejeitada"},
    {33, 227, "33-Confirmação Pedido Alteração Outros Dados"},
    {34, 251, "34-Retirado de Cartório e Manutenção Carteira"},
    {35, 174, "35-Desagendamento do débito automático"},
    {68, 94, "68-Acerto dos dados do rateio de Crédito"},
    {69, 131, "69-Cancelamento dos dados do rateio"},
};
// The number in the suffix is the internal type, not the bank's code: 106 is what return code 30
// maps to. A reason only has meaning together with its type. Reason 15 is an incompatible feature
// here, an excluded title under 118 and a payment by cheque under 205.
const TCodigoTexto kMotivosAlfa106[] = {
    {1, "01- Código do Banco inválido"},
    {4, "04- Código de ocorrência não permitido para a carteira"},
    {5, "05- Código da ocorrência não numérico"},
    {8, "08- Nosso número inválido"},
    {15, "15- Característica da cobrança incompatível"},
    {16, "16- Data de vencimento inválido"},
    {17, "17- Data de vencimento anterior a data de emissão"},
    {18, "18- Vencimento fora do prazo de operação"},
    {24, "24- Data de emissão Inválida"},
    {29, "29- Valor do desconto maior/igual ao valor do Título"},
    {30, "30- Desconto a conceder não confere"},
    {31, "31- Concessão de desconto já existente ( Desconto anterior )"},
    {33, "33- Valor do abatimento inválido"},
    {34, "34- Valor do abatimento maior/igual ao valor do Título"},
    {38, "38- Prazo para protesto inválido"},
    {39, "39- Pedido de protesto não permitido para o Título"},
    {40, "40- Título com ordem de protesto emitido"},
    {42, "42- Código para baixa/devolução inválido"},
    {60, "60- Movimento para Título não cadastrado"},
    {85, "85- Título com Pagamento Vinculado."},
};
// Reason 0 is a real entry here, as it is in the tables for 246, 205 and 206, so zero must not be
// taken to mean that no reason was given.
const TCodigoTexto kMotivosAlfa118[] = {
    {0, "00- Baixado conforme instrucoes na agencia"},
    {14, "14- Titulo protestado"},
    {15, "15- Titulo excluido"},
    {16, "16- Titulo baixado pelo banco por decurso de prazo"},
    {20, "20- Titulo baixado e transferido para desconto"},
};
const TCodigoTexto kMotivosAlfa126[] = {
    {4, "04- Codigo de ocorrencia nao permitido para a carteira"},
    {7, "07- Agencia\\Conta\\Digito invalidos"},
    {8, "08- Nosso numero invalido"},
    {10, "10- Carteira invalida"},
    {15, "15- Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {40, "40- Titulo com ordem de protesto emitido"},
    {42, "42- Codigo para baixa/devolucao via Telebradesco invalido"},
    {60, "60- Movimento para titulo nao cadastrado"},
    {77, "77- Transferencia para desconto nao permitido para a carteira"},
    {85, "85- Titulo com pagamento vinculado"},
};
// Reasons for type 202, return code 32. Many numbers recur in the table for 106, but the wording
// differs in places, so the two can't be merged without changing the texts shown.
const TCodigoTexto kMotivosAlfa202[] = {
    {1, "01- Código do Banco inválido"},
    {2, "02- Código do registro detalhe inválido"},
    {4, "04- Código de ocorrência não permitido para a carteira"},
    {5, "05- Código de ocorrência não numérico"},
    {7, "07- Agência/Conta/dígito inválidos"},
    {8, "08- Nosso número inválido"},
    {10, "10- Carteira inválida"},
    {15, "15- Características da cobrança incompatíveis"},
    {16, "16- Data de vencimento inválida"},
    {17, "17- Data de vencimento anterior a data de emissão"},
    {18, "18- Vencimento fora do prazo de operação"},
    {20, "20- Valor do título inválido"},
    {21, "21- Espécie do Título inválida"},
    {22, "22- Espécie não permitida para a carteira"},
    {24, "24- Data de emissão inválida"},
    {28, "28- Código de desconto via Telebradesco inválido"},
    {29, "29- Valor do desconto maior/igual ao valor do Título"},
    {30, "30- Desconto a conceder não confere"},
    {31, "31- Concessão de desconto - Já existe desconto anterior"},
    {33, "33- Valor do abatimento inválido"},
    {34, "34- Valor do abatimento maior/igual ao valor do Título"},
    {36, "36- Concessão abatimento - Já existe abatimento anterior"},
    {38, "38- Prazo para protesto inválido"},
    {39, "39- Pedido de protesto não permitido para o Título"},
    {40, "40- Título com ordem de protesto emitido"},
    {41, "41- Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {42, "42- Código para baixa/devolução inválido"},
    {45, "45- Nome do Sacado não informado"},
    {46, "46- Tipo/número de inscrição do Sacado inválidos"},
    {47, "47- Endereço do Sacado não informado"},
    {48, "48- CEP Inválido"},
    {50, "50- CEP referente a um Banco correspondente"},
    {53, "53- Tipo de inscrição do sacador avalista inválidos"},
    {60, "60- Movimento para Título não cadastrado"},
    {77, "77- Transferência para desconto não permitido para a carteira"},
    {85, "85- Título com pagamento vinculado"},
    {86, "86- Seu número inválido"},
};
// Reasons that come with a confirmed entry, type 246. They are looked up by type, so a number such
// as 24 has its own text here and another one under 247.
const TCodigoTexto kMotivosAlfa246[] = {
    {0, "00-Ocorrencia aceita"},
    {1, "01-Codigo de banco inválido"},
    {4, "04-Cod. movimentacao nao permitido p/ a carteira"},
    {15, "15-Caracteristicas de Cobranca Imcompativeis"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {21, "21-Espécie do Título inválido"},
    {24, "24-Data da emissão inválida"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido para protesto não permitido para título"},
    {43, "43-Prazo para baixa e devolução inválido"},
    {45, "45-Nome do Sacado inválido"},
    {46, "46-Tipo/num. de inscrição do Sacado inválidos"},
    {47, "47-Endereço do Sacado não informado"},
    {48, "48-CEP invalido"},
    {50, "50-CEP referente a Banco correspondente"},
    {53, "53-Nº de inscrição do Sacador/avalista inválidos (CPF/CNPJ)"},
    {54, "54-Sacador/avalista não informado"},
    {67, "67-Débito automático agendado"},
    {68, "68-Débito não agendado - erro nos dados de remessa"},
    {69, "69-Débito não agendado - Sacado não consta no cadastro de autorizante"},
    {70, "70-Débito não agendado - Cedente não autorizado pelo Sacado"},
    {71, "71-Débito não agendado - Cedente não participa da modalidade de débito automático"},
    {72, "72-Débito não agendado - Código de moeda diferente de R$"},
    {73, "73-Débito não agendado - Data de vencimento inválida"},
    {75, "75-Débito não agendado - Tipo do número de inscrição do sacado debitado inválido"},
    {76, "76-Pagador Eletrônico DDA (NOVO)- Esse motivo somente será disponibilizado no arquivo retorno para as empresas cadastradas nessa condição"},
    {86, "86-Seu número do documento inválido"},
    {89, "89-Email sacado nao enviado - Titulo com debito automatico"},
    {90, "90-Email sacado nao enviado - Titulo com cobranca sem registro"},
};
// Reasons for a rejected entry, type 247. The texts are returned exactly as written, including
// their longer dash after the number, so code that compares or splits them must not count on a
// plain hyphen.
const TCodigoTexto kMotivosAlfa247[] = {
    {2, "02– Código do registro detalhe inválido"},
    {3, "03– Código da ocorrência inválida"},
    {4, "04– Código de ocorrência não permitida para a carteira"},
    {5, "05– Código de ocorrência não numérico"},
    {7, "07– Agência/conta/Digito - |Inválido"},
    {8, "08– Nosso número inválido"},
    {9, "09– Nosso número duplicado"},
    {10, "10– Carteira inválida"},
    {16, "16– Data de vencimento inválida"},
    {18, "18– Vencimento fora do prazo de operação"},
    {20, "20– Valor do Título inválido"},
    {21, "21– Espécie do Título inválida"},
    {22, "22– Espécie não permitida para a carteira"},
    {24, "24– Data de emissão inválida"},
    {38, "38– Prazo para protesto inválido"},
    {44, "44– Agência Cedente não prevista"},
    {50, "50– CEP irregular - Banco Correspondente"},
    {63, "63– Entrada para Título já cadastrado"},
    {65, "65– Título rejeitado na operação - Cevar."},
    {68, "68– Débito não agendado – erro nos dados de remessa"},
    {69, "69– Débito não agendado – Sacado não consta no cadastro de autorizante"},
    {70, "70– Débito não agendado – Cedente não autorizado pelo Sacado"},
    {71, "71– Débito não agendado – Cedente não participa do débito Automático"},
    {72, "72– Débito não agendado – Código de moeda diferente de R$"},
    {73, "73– Débito não agendado – Data de vencimento inválida"},
    {74, "74– Débito não agendado – Conforme seu pedido, Título não registrado"},
    {75, "75– Débito não agendado – Tipo de número de inscrição do debitado inválido"},
};
// A table with one row still matters: without it, reason 10 for type 120 would fall to the general
// text.
const TCodigoTexto kMotivosAlfa120[] = {
    {10, "10- Baixa comandada pelo cliente"},
};
const TCodigoTexto kMotivosAlfa173[] = {
    {3, "03- Tarifa de sustação"},
    {4, "04- Tarifa de protesto"},
    {8, "08- Custas de protesto"},
};
const TCodigoTexto kMotivosAlfa174[] = {
    {81, "81- Tentativas esgotadas, baixado"},
    {82, "82- Tentativas esgotadas, pendente"},
};
const TCodigoTexto kMotivosAlfa192[] = {
    {48, "48- CEP invalido"},
};
const TCodigoTexto kMotivosAlfa205[] = {
    {0, "00- Titulo pago com dinheiro"},
    {15, "15- Titulo pago com cheque"},
};
// Used by both 206 and 207, that is, by return codes 17 and 15.
const TCodigoTexto kMotivosAlfa206[] = {
    {0, "00- Pago com dinheiro"},
    {15, "15- Pago com cheque"},
};
// Each row gives the first and last type that a reason table covers. All rows cover a single type
// except the last, which spans 206 to 207. A type without a row, such as 209, has no reason texts
// and gets the general one. A new reason table has no effect until it is entered here.
const TMotivosOcorrencia kMotivosAlfa[] = {
    {106, 106, kMotivosAlfa106},
    {118, 118, kMotivosAlfa118},
    {126, 126, kMotivosAlfa126},
    {202, 202, kMotivosAlfa202},
    {246, 246, kMotivosAlfa246},
    {247, 247, kMotivosAlfa247},
    {120, 120, kMotivosAlfa120},
    {173, 173, kMotivosAlfa173},
    {174, 174, kMotivosAlfa174},
    {192, 192, kMotivosAlfa192},
    {205, 205, kMotivosAlfa205},
    {206, 207, kMotivosAlfa206},
};

// Internal type to remittance code. This and the next table are mirror images with eleven pairs
// each, so a new movement has to go into both: type 9 gives "09", and code 9 gives type 9 back.
const TTipoCodigo kMovimentosAlfa[] = {{1, "02"},  {3, "04"},  {4, "05"},  {7, "06"},  {9, "09"}, {26, "10"},
                                       {35, "07"}, {43, "31"}, {57, "08"}, {74, "18"}, {75, "19"}};
// The reverse direction, remittance code to internal type, ordered by code.
const TCodigoTipo kTiposRemessaAlfa[] = {{2, 1},  {4, 3},   {5, 4},   {6, 7},   {7, 35}, {8, 57},
                                         {9, 9},  {10, 26}, {18, 74}, {19, 75}, {31, 43}};

// A number of digits as a whole number in n digits: every digit counts (no
// 32-bit conversion that turns a large number into 0).
std::string NumeroAlfa(const std::string& s, int n) { return ZT(std::to_string(InteiroDeDigitos(s)), n); }

}  // namespace

// The lengths set here are working values, not just descriptions. TamanhoMaximoNossoNum sets how
// many zeros stand in for a number the bank will assign, and TamanhoAgencia is changed while a
// return file is read.
TREZoBancoAlfa::TREZoBancoAlfa(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 25;
    Digito = 2;
    Nome = "BANCO ALFA S.A.";
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 5;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    IdentificacaoSistema = "32";
    MultiplicadorFinal = 7;
}

std::string TREZoBancoAlfa::GetLocalPagamento() { return "Pagável em qualquer Banco, mesmo após o vencimento."; }

// The digit is computed over the portfolio followed by the number in 11 places. Portfolio "09" and
// number 77 give the document "0900000000077".
std::string TREZoBancoAlfa::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    const std::string carteira = rtl::Trim(t.GetCarteira());
    // For these four portfolios "00" takes the portfolio's place, so number 77 in portfolio 21 is
    // computed over "0000000000077". The trimmed copy serves only this comparison.
    const bool semCarteira = carteira == "11" || carteira == "21" || carteira == "31" || carteira == "41";
    // The calculator is shared by the whole object, so whatever an earlier calculation left in it
    // must be cleared before the multiplier and the document are set.
    CalcDigito.Reset();
    CalcDigito.MultiplicadorFinal = 7;
    CalcDigito.Documento = (semCarteira ? std::string("00") : t.GetCarteira()) + ZT(t.GetNossoNumero(), 11);
    CalcDigito.Calcular();
    const int r = CalcDigito.ModuloFinal();
    // Remainders 0 and 1 would give 11 and 10, which don't fit one position, so both become 0.
    // Remainders from 2 to 10 give 9 down to 1; a remainder of 3, for example, gives 8.
    return r <= 1 ? "0" : std::to_string(11 - r);
}

std::string TREZoBancoAlfa::MontarCampoNossoNumero(TREZoTitulo& t) {
    return NumeroAlfa(t.GetNossoNumero(), 10) + "-" + CalcularDigitoNossoNumero(t);
}

// Agency 1234 and account 12345 with digit 6 give "1234/00123456": the digit follows the padded
// account with no separator.
std::string TREZoBancoAlfa::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return NumeroAlfa(c.GetAgencia(), 4) + "/" + NumeroAlfa(c.GetConta(), 7) + c.ContaDigito;
}

// Number and digit are set together so that they always match. When the bank issues the boleto,
// the title's own number is ignored and both are zeros.
void TREZoBancoAlfa::ObterNossoNumeroEDigito(TREZoTitulo& t, std::string& nossoNumero, std::string& digito) {
    if (Cedente().ResponEmissao == tbBancoEmite) {
        nossoNumero = std::string(static_cast<size_t>(TamanhoMaximoNossoNum), '0');
        digito = "0";
        return;
    }
    nossoNumero = ZT(t.GetNossoNumero(), 11);
    // An empty number has digit 0 without any calculation, since a digit computed over the padding
    // would depend on the portfolio alone.
    digito = rtl::Trim(t.GetNossoNumero()).empty() ? "0" : CalcularDigitoNossoNumero(t);
}

// The parts add up to the 25 positions of the free field: agency 4, portfolio 2, number 10, digit
// 1, account 7 and a final 0.
std::string TREZoBancoAlfa::MontarCampoLivre(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    std::string nn, digito;
    ObterNossoNumeroEDigito(t, nn, digito);
    // The account and its digit are joined before the last 7 characters are taken, so a long
    // account loses digits on the left: 1234567 with digit 8 gives 2345678. A short one is padded
    // with zeros.
    return CampoLivreConferido(NumeroAlfa(c.GetAgencia(), 4) + NumeroAlfa(t.GetCarteira(), 2) + NumeroAlfa(nn, 10) +
                                   digito + ZT(rtl::RightStr(c.GetConta() + c.ContaDigito, 7), 7) + "0",
                               t);
}

// The comparison is exact after trimming, so lower case "dm" and types not listed, such as "DS",
// both become "99".
std::string TREZoBancoAlfa::GetCodigoEspecieDocumento(TREZoTitulo& t) {
    const std::string e = rtl::Trim(t.EspecieDoc);
    return e == "DM" ? "01" : e == "NP" ? "02" : e == "RC" ? "03" : e == "NS" ? "04" : e == "CH" ? "05" : "99";
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoAlfa::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    std::string nn, digito;
    ObterNossoNumeroEDigito(t, nn, digito);
    // A blank account digit is written as "0", because its column is not to be left empty.
    const std::string contaDigito = rtl::Trim(c.ContaDigito).empty() ? "0" : rtl::Trim(c.ContaDigito);
    TRegistroCNAB r(400);
    // These calls fill columns 1 to 29; the account follows at 30, and the bank number with its
    // digit takes 71 to 82.
    r.L("1").Brancos(19).L("0").Z(InteiroDeDigitos(t.GetCarteira()), 3).L(DigitosZT(c.GetAgencia(), 5));
    r.L(DigitosZT(c.GetConta(), 7)).X(contaDigito, 1).X(t.SeuNumero, 25).L("025").Zeros(5).ZT(nn, 11).X(digito, 1);
    r.L(CentavosNoCampo(t.ValorDescontoPorDia, 10, t, "desconto por dia"));
    // Goes with the zeros from ObterNossoNumeroEDigito: "1" says that the bank issues the boleto,
    // "2" that the beneficiary does.
    r.L(c.ResponEmissao == tbBancoEmite ? "1" : "2").Brancos(1).X(c.Operacao, 10).Brancos(4);
    // The movement code falls in columns 109 and 110, the document number in 111 to 120 and the
    // due date, in six digits, in 121 to 126.
    r.L(TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo)).X(t.NumeroDocumento, 10).Data(t.GetVencimento(), false);
    r.L(CentavosNoCampo(t.GetValorDocumento(), 13, t, "documento")).Zeros(8).X(GetCodigoEspecieDocumento(t), 2);
    r.L(GetCodigoAceite(t)).Data(t.DataDocumento, false).X(MontarInstrucoesProtesto(t), 4);
    r.L(CemVezesNoCampo(t.ValorMoraJuros, 13, t, "juros")).L(FormatarDataDesconto(t, "ddmmyy"));
    r.L(CentavosNoCampo(t.ValorDesconto, 13, t, "desconto")).L(CentavosNoCampo(t.ValorIOF, 13, t, "IOF"));
    r.L(CentavosNoCampo(t.ValorAbatimento, 13, t, "abatimento")).L(GetTipoInscricaoSacado(t));
    r.L(DigitosZT(s.CNPJCPF, 14)).X(s.NomeSacado, 40);
    // Street and remainder are passed separately, and the helper fits the two into 40 columns.
    r.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40);
    r.Brancos(12).X(s.CEP, 8).L(DigitosZT(av.CNPJCPF, 15)).Brancos(2).X(av.NomeAvalista, 43);
    // The number comes from the lines already in the list, so it must be taken before this line is
    // added. With one line there, this record gets 000002.
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    // Capitals are applied to the finished record, so they cover every text field at once and
    // leave the digits alone.
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    if (t.Mensagem().Count() <= 1) return;
    // The second record adds up to 400 as well: 1 + 4 x 80 + 45 + 3 + 5 + 7 + 1 + 11 + 1 + 6.
    TRegistroCNAB m(400);
    m.L("2");
    for (int i = 1; i <= 4; ++i) m.X(i < t.Mensagem().Count() ? SemAcentos(t.Mensagem()[i]) : std::string(), 80);
    m.Brancos(45).Z(InteiroDeDigitos(t.GetCarteira()), 3).L(DigitosZT(c.GetAgencia(), 5)).L(DigitosZT(c.GetConta(), 7));
    // The remainder by 10 keeps the account digit to its single column. The list has already grown
    // by the first record, so this one gets the next sequence number.
    m.Z(InteiroDeDigitos(c.ContaDigito) % 10, 1).ZT(nn, 11).X(digito, 1).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(m.Texto())));
}

// More than a getter: it also writes 5 into the shared length. Called during LerRetorno400, it
// would end the length of 4 set there.
int TREZoBancoAlfa::GetTamanhoAgenciaRetorno() {
    TamanhoAgencia = 5;
    return 5;
}

// The common reader with an agency of 4; the length is 5 again however the reading ends.
void TREZoBancoAlfa::LerRetorno400(const TLinhasRetorno& linhas) {
    // The destructor holds a reference to the member and sets it back on every exit, including an
    // exception from the common reader. Without it, a failed reading would leave 4 behind for
    // later calls.
    struct Restaurar {
        int& tamanho;
        ~Restaurar() { tamanho = 5; }
    } restaurar{TamanhoAgencia};
    TamanhoAgencia = 4;
    TREZoBancoClass::LerRetorno400(linhas);
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoAlfa::CodOcorrenciaToTipo(int codigo) {
    for (const auto& o : kOcorrenciasAlfa)
        if (o.codigo == codigo) return o.tipo;
    return oc::toRetornoOutrasOcorrencias;
}

// A type that is not in the table gives "02", the code of a confirmed entry, so the result alone
// doesn't prove that the type was found.
std::string TREZoBancoAlfa::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    for (const auto& o : kOcorrenciasAlfa)
        if (o.tipo == tipo) return ZN(o.codigo, 2);
    return "02";
}

std::string TREZoBancoAlfa::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // The text is found by way of the code, so the fallback carries over: an unlisted type gets
    // the text of code 2, "02-Entrada Confirmada".
    const int codigo = rtl::StrToInt(TipoOcorrenciaToCod(tipo));
    for (const auto& o : kOcorrenciasAlfa)
        if (o.codigo == codigo) return o.texto;
    return {};
}

// The lookup gives null both when the type has no table and when its table lacks the reason.
// Either way the number is kept in the text: type 247 with reason 99 gives "99 - Outros Motivos".
std::string TREZoBancoAlfa::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    if (const char* t = BuscarMotivo(kMotivosAlfa, tipo, motivo)) return t;
    return ZN(motivo, 2) + " - Outros Motivos";
}

// The CNAB 400 reader's reasons take the same table when they are numbers.
std::string TREZoBancoAlfa::CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) {
    const std::string m = rtl::Trim(motivo);
    // Blank or non-numeric reasons give an empty string, not the general text. "00" passes as a
    // number and finds its entry, so type 205 gives "00- Titulo pago com dinheiro".
    if (m.empty() || !rtl::IsDigits(m)) return {};
    return CodMotivoRejeicaoToDescricao(tipo, NumeroOu(m, 0));
}

// Codes outside the table count as a registration, which matches the "01" that the opposite method
// gives for unlisted types.
TREZoTipoOcorrencia TREZoBancoAlfa::CodOcorrenciaRemessaToTipo(int codigo) {
    return TipoDoCodigo(kTiposRemessaAlfa, codigo, oc::toRemessaRegistrar);
}

std::string TREZoBancoAlfa::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) {
    return CodigoDoTipo(kMovimentosAlfa, tipo, "01");
}

}  // namespace quarv::boleto
