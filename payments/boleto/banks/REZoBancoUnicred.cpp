/*
 * Writes remittance records and reads returns in CNAB 400 and CNAB 240 for bank numbers 91, 237
 * and 136. The class for 91 holds the common segments, digits and code tables, and the other two
 * derive from it and replace the fields and tables where they differ. A title becomes text from
 * left to right in a TRegistroCNAB, so the order of the calls is the order of the columns. The
 * segments share the counter QtdRegsLote and must be built in the order they are written. Reading
 * a return changes the layout's number length for as long as the reading lasts.
 */
#include "payments/boleto/banks/REZoBancoUnicred.h"

#include <cmath>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// The length of the nosso número while a return is read, restored however the reading ends.
struct TTamanhoLeitura {
    // A reference to the layout's own field, so the guard must live as a local variable inside the
    // method of that layout.
    int& tamanho;
    const int antes;
    // The old length is kept in the initialiser list, before the body overwrites it: 10 is saved,
    // 11 is set, and 10 comes back when the scope ends. A further change made during the reading
    // is undone as well.
    explicit TTamanhoLeitura(int& t, int durante) : tamanho(t), antes(t) { tamanho = durante; }
    ~TTamanhoLeitura() { tamanho = antes; }
};


// A row links the bank's return code, the engine's type and the text. It is searched by code and
// by type and the first match wins, so both columns must stay free of duplicates: 6 gives 205, and
// 205 gives back 06.
const TOcorrenciaBanco kOcorrenciasUnicred[] = {
    {2, 246, "02-Entrada Confirmada"},
    {3, 247, "03-Entrada Rejeitada"},
    {6, 205, "06-Liquidação Normal"},
    {9, 120, "09-Baixado Automaticamente via Arquivo"},
    {10, 118, "10-Baixado conforme instruções da Agência"},
    {12, 92, "12-Abatimento Concedido"},
    {13, 91, "13-Abatimento Cancelado"},
    {14, 295, "14-Vencimento Alterado"},
    {15, 207, "15-Liquidação em Cartório"},
    {19, 241, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, 242, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, 93, "21-Confirma Recebimento de Instrução de Não Protestar"},
    {24, 192, "24-Entrada rejeitada por CEP Irregular"},
    {27, 126, "27-Baixa Rejeitada"},
    {30, 106, "30-Alteração de Outros Dados Rejeitados"},
    {32, 202, "32-Instrução Rejeitada"},
    {33, 227, "33-Confirmação Pedido Alteração Outros Dados"},
};

// Remittance codes of a kind: CNAB 400 and CNAB 240 (any other registers).
struct TMovimentoUnicred {
    TREZoTipoOcorrencia tipo;
    // The two codes differ for some types, so the order in the rows matters: type 11 is 18 in CNAB
    // 400 and 25 in CNAB 240.
    const char *c400, *c240;
};
// A type that has no row is written as 01, the code for registering a title. A new instruction
// therefore needs its row here, or it goes out as a plain entry.
const TMovimentoUnicred kMovimentosUnicred[] = {
    {1, "02", "02"},  {3, "04", "04"},  {4, "05", "05"},  {7, "06", "06"},  {9, "09", "09"},
    {11, "18", "25"}, {12, "19", "11"}, {15, "08", "01"}, {16, "31", "01"}, {17, "01", "22"},
    {26, "10", "01"}, {58, "01", "23"}, {71, "45", "01"}, {72, "46", "01"}, {73, "47", "01"}};

// A code has one meaning here whichever layout is in use, so this is not the exact reverse of the
// table above. Codes without a row fall back to the registration type.
const TCodigoTipo kTiposRemessaUnicred[] = {{2, 1},  {3, 27},  {4, 3},   {5, 4},   {6, 7},   {7, 17},
                                            {8, 15}, {9, 9},   {18, 11}, {19, 12}, {22, 19}, {23, 20},
                                            {24, 21}, {31, 16}, {68, 23}, {69, 24}};

// The reasons the bank's texts are given for (the others take the " - Outros Motivos" form).
const TCodigoTexto kMotivos240Confirmado[] = {{0, "00-Ocorrencia aceita"}};
const TCodigoTexto kMotivos240Rejeitado[] = {
    {1, "01 - Código do Banco Inválido"},
    {4, "04-Código de Movimento não permitido para a carteira"},
    {15, "15-Data de Vencimento inferior a 5 dias uteis para remessa gráfica"},
    {27, "27–Valor de juros inválido"},
    {28, "28–Código de Desconto inválido"},
    {29, "29–Valor de Desconto inválido"},
    {41, "41-Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto"},
    {45, "45-Nome Sacado nao informado"},
    {57, "57–Código de Multa inválido"},
    {58, "58–Data de Multa inválido"},
    {59, "59–Valor / percentual de Multa inválido"},
    {79, "79–Data de Juros inválida"},
    {80, "80–Data de Desconto inválida"},
    {86, "86-Seu Número Inválido"},
};
// The kind is listed twice, followed by its reasons. Kinds 246 and 247 are also tested by number
// in CodMotivoRejeicaoToDescricao, so a kind added here alone would have no effect.
const TMotivosOcorrencia kMotivos240[] = {{246, 246, kMotivos240Confirmado}, {247, 247, kMotivos240Rejeitado}};

const TCodigoTexto kMotivos400Alteracao[] = {{1, "01-Código do Banco inválido"},
                                             {5, "05-Código da ocorrência não numérico"},
                                             {31, "31-Concessão de desconto já existente ( Desconto anterior )"},
                                             {85, "85-Título com Pagamento Vinculado."}};
const TCodigoTexto kMotivos400Agencia[] = {{0, "00-Baixado comandada"}};
const TCodigoTexto kMotivos400Arquivo[] = {{0, "00-Ocorrencia aceita"}, {10, "10=Baixa comandada pelo cliente"}};
const TCodigoTexto kMotivos400Baixa[] = {{4, "04-Codigo de ocorrencia nao permitido para a carteira"},
                                         {7, "07-Agencia\\Conta\\Digito invalidos"},
                                         {8, "08-Nosso numero invalido"},
                                         {10, "10-Carteira invalida"},
                                         {15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
                                         {40, "40-Titulo com ordem de protesto emitido"},
                                         {60, "60-Movimento para titulo nao cadastrado"},
                                         {77, "70-Transferencia para desconto nao permitido para a carteira"},
                                         {85, "85-Titulo com pagamento vinculado"}};
const TCodigoTexto kMotivos400Cep[] = {{0, "00-CEP invalido"}};
const TCodigoTexto kMotivos400Instrucao[] = {{2, "02-Código do registro detalhe inválido"},
                                             {31, "31-Concessão de desconto - Já existe desconto anterior"},
                                             {36, "36-Concessão abatimento - Já existe abatimento anterior"},
                                             {46, "46-Tipo/número de inscrição do Sacado inválidos"}};
const TCodigoTexto kMotivos400Liquidado[] = {
    {0, "00-Titulo pago com dinheiro"}, {15, "15-Titulo pago com cheque"}, {42, "42-Rateio nao efetuado"}};
const TCodigoTexto kMotivos400Cartorio[] = {{0, "00-Pago com dinheiro"}, {15, "15-Pago com cheque"}};
const TCodigoTexto kMotivos400Rejeitado[] = {{3, "03-Codigo da Ocorrencia Invalida"},
                                             {7, "07-Agencia\\Conta\\Digito invalido"},
                                             {44, "44-Agencia cedente nao prevista"},
                                             {46, "46-Tipo/numero inscricao sacado invalido"}};
// Kind 246 shares its text with the CNAB 240 table, so a change to that text shows in both
// layouts. The other kinds have tables of their own, because one number means different things:
// reason 15 under 205 is not the same text as under 126.
const TMotivosOcorrencia kMotivos400[] = {
    {106, 106, kMotivos400Alteracao}, {118, 118, kMotivos400Agencia},   {120, 120, kMotivos400Arquivo},
    {126, 126, kMotivos400Baixa},     {192, 192, kMotivos400Cep},       {202, 202, kMotivos400Instrucao},
    {205, 205, kMotivos400Liquidado}, {207, 207, kMotivos400Cartorio},  {246, 246, kMotivos240Confirmado},
    {247, 247, kMotivos400Rejeitado}};

}  // namespace

// The derived classes run this constructor first and then overwrite some of the fields. A value
// changed here also reaches them wherever they do not set it again, as with the modulus limit 7
// and the account length 7 of the SC class.
TREZoBancoUnicredRS::TREZoBancoUnicredRS(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 91;
    Digito = 4;
    Nome = "UNICRED";
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 3;
    IdentificacaoSistema = "113";
    MultiplicadorFinal = 7;
}

std::string TREZoBancoUnicredRS::CarteiraDois(const TREZoTitulo& t) {
    // Filling to three digits first makes the cut work for short wallets too: "9" becomes "009"
    // and then "09", while "21" becomes "021" and then "21".
    return ZT(rtl::Trim(t.GetCarteira()), 3).substr(1, 2);
}

std::string TREZoBancoUnicredRS::ComporCarteiraNossoNumero(TREZoTitulo& t) {
    // Wallet 21 and number 0000000123 give 210000000123. The ES class overrides this and leaves
    // the wallet out.
    return CarteiraDois(t) + t.GetNossoNumero();
}

std::string TREZoBancoUnicredRS::GetDigitoCalculado() {
    // A remainder of 0 or 1 would give 11 or 10, which do not fit in one digit, so both become
    // "0". A remainder of 2 gives 9 and a remainder of 10 gives 1.
    const int r = CalcDigito.ModuloFinal();
    return r <= 1 ? "0" : std::to_string(11 - r);
}

std::string TREZoBancoUnicredRS::MontarCampoLivre(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    // The parts must add up to 25: four of agency, ten of account with its digit, ten of number
    // and one check digit. Account 1234567 with digit 8 becomes 0012345678. A longer account loses
    // its leading digits, as the last ten are taken.
    return CampoLivreConferido(DigitosZT(c.GetAgencia(), 4) + ZT(rtl::RightStr(c.GetConta() + c.ContaDigito, 10), 10) +
                                   t.GetNossoNumero() + CalcularDigitoNossoNumero(t),
                               t);
}

std::string TREZoBancoUnicredRS::GetCodigoMora(TREZoTitulo& t) {
    // The title's codes start at 0 and the bank's at 1, but 4 stays 4. Anything else gives "5",
    // which the ES class takes as the sign to write no interest.
    switch (t.CodigoMoraJuros) {
    case 0: return "1";
    case 1: return "2";
    case 4: return "4";
    default: return "5";
    }
}

std::string TREZoBancoUnicredRS::GetCodigoDesconto(TREZoTitulo& t) { return t.TipoDesconto != 0 ? "1" : "0"; }

std::string TREZoBancoUnicredRS::GetCodigoMulta(TREZoTitulo& t) {
    // Code 1 tells the caller to compute an amount, 2 to write the rate, and 3 leaves the value at
    // zeros, so this method and the branches that fill the value must change together.
    return t.CodigoMulta == 0 ? "1" : t.CodigoMulta == 1 ? "2" : "3";
}

// The account of a CNAB 400 detail is the seven digits of 030-036, its
// digit at 037, as the remittance writes them; or, where the bank writes
// it in twelve, 030-041 and its digit at 042 (its first five zeros tell it).
int TREZoBancoUnicredRS::GetTamanhoContaRetorno() { return contaDoze_ ? 12 : 7; }

// The number where the remittance writes it: CNAB 400's field of eleven at
// 071-081 (the ten digits at 072-081 after a zero, the check digit at 082),
// CNAB 240's 038-048 (the number and its digit); the wallet at 057-058 of
// segment T, where segment P writes it (039-040 is inside the number). The
// eleven digits hold the number, or the number and its check digit where
// the bank writes it so: the return's reader takes both.
int TREZoBancoUnicredRS::GetPosicaoNossoNumeroRetorno() { return Boleto().LayoutRemessa == c240 ? 38 : 71; }
// One more than the ten digits of the number. That is why both readers raise TamanhoMaximoNossoNum
// to 11 before they call the base class.
int TREZoBancoUnicredRS::GetTamanhoNossoNumeroRetorno() { return 11; }
int TREZoBancoUnicredRS::GetPosicaoCarteiraRetorno() { return Boleto().LayoutRemessa == c240 ? 57 : 22; }

void TREZoBancoUnicredRS::LerRetorno240(const TLinhasRetorno& linhas) {
    // The guard needs a name: as a nameless temporary it would be destroyed at the end of this
    // statement, and the base reader would run with the old length.
    TTamanhoLeitura tamanho(TamanhoMaximoNossoNum, 11);
    TREZoBancoClass::LerRetorno240(linhas);
}

void TREZoBancoUnicredRS::LerRetorno400(const TLinhasRetorno& linhas) {
    TTamanhoLeitura tamanho(TamanhoMaximoNossoNum, 11);
    // The first line after the header is looked at to learn the account's width. A file that has
    // just a header gives an empty string, and the width then stays seven.
    const std::string d1 = linhas.size() > 1 ? std::string(linhas[1]) : std::string();
    // The size test comes first because compare throws when its start lies past the end. Offset 29
    // is column 30, so 000001234567 in columns 30 to 41 means twelve digits. The flag is set again
    // at each reading and before the base reader runs, so a former file does not decide for this
    // one.
    contaDoze_ = d1.size() >= 42 && d1.compare(29, 5, "00000") == 0 && rtl::IsDigits(d1.substr(29, 12));
    TREZoBancoClass::LerRetorno400(linhas);
}
std::string TREZoBancoUnicredRS::GetContaHeader240() { return Cedente().CodigoCedente; }
// Also in a return read before the beneficiary is known (its code empty).
bool TREZoBancoUnicredRS::CodigoCedenteNoCabecalho240() { return true; }
int TREZoBancoUnicredRS::GetTamanhoCarteiraRetorno() { return 2; }

std::string TREZoBancoUnicredRS::MontarCampoNossoNumero(TREZoTitulo& t) {
    return CarteiraDois(t) + "/" + t.GetNossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoUnicredRS::AcrescentarDetalhe(TREZoTitulo& t, TListaRegistros& linhas, std::string detalhe) {
    // The detail goes in before the message record is made, so the size passed on already counts
    // it. If four lines were there, the detail is the fifth and the message receives 5. An empty
    // message adds no line, which keeps the sequence without gaps.
    linhas.push_back(MaiusculasLatin1(std::move(detalhe)));
    std::string mensagem = GerarRegistroMensagens400(t, static_cast<int>(linhas.size()));
    if (!mensagem.empty()) linhas.push_back(MaiusculasLatin1(std::move(mensagem)));
}

void TREZoBancoUnicredRS::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    std::string nn, digito;
    ObterNossoNumeroEDigito(t, nn, digito);
    // Fixed widths of five and seven, because the two are joined below into the twelve columns 25
    // to 36. That puts the account at 30 to 36 with its digit at 37, where the return is read.
    const std::string agencia = ZN(InteiroDeDigitos(c.GetAgencia()), 5);
    const std::string conta = ZN(InteiroDeDigitos(c.GetConta()), 7);
    TRegistroCNAB r(400);
    // The account is written twice. This first one is filled to twelve digits in columns 8 to 19,
    // with the digit at 20.
    r.L("1").L(agencia).X(c.AgenciaDigito, 1).L(ZT(conta, 12)).X(c.ContaDigito, 1).L("0");
    r.Z(InteiroDeDigitos(t.GetCarteira()), 3).L(agencia + conta).X(c.ContaDigito, 1).X(t.SeuNumero, 25);
    // Ten digits and the check digit in a field of fifteen leave four zeros in front, which puts
    // the number at 72 to 81 and its digit at 82.
    r.L("091").L("00").ZT(nn + digito, 15).L(CentavosNoCampo(t.ValorDescontoPorDia, 10, t, "desconto por dia"));
    r.L("0").Brancos(12).L("0").Brancos(2).L(TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo));
    r.X(t.NumeroDocumento, 10).Data(t.GetVencimento(), false);
    r.L(CentavosNoCampo(t.GetValorDocumento(), 13, t, "documento")).Zeros(11).Data(t.DataDocumento, false);
    r.L(MontarInstrucoesProtesto(t)).L(CemVezesNoCampo(t.ValorMoraJuros, 13, t, "juros")).Data(t.DataDesconto, false);
    r.L(CentavosNoCampo(t.ValorDesconto, 13, t, "desconto")).ZT(nn, 10).X(digito, 1).L("00");
    r.L(CentavosNoCampo(t.ValorAbatimento, 13, t, "abatimento")).L(GetTipoInscricaoSacado(t));
    r.L(DigitosZT(s.CNPJCPF, 14)).X(s.NomeSacado, 40).X(EnderecoNoCampo(s.Logradouro, " " + s.Numero, 40), 40);
    r.X(s.Bairro, 12);
    // The detail is not in the list yet, so its own number is the size plus one. This must be
    // worked out before AcrescentarDetalhe adds the line.
    r.X(s.CEP, 8).X(s.Cidade, 20).X(s.UF, 2).Brancos(38).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    AcrescentarDetalhe(t, linhas, std::move(r.Texto()));
}

// ---- CNAB 240 ------------------------------------------------------------------------------

void TREZoBancoUnicredRS::InicioSegmento240(TRegistroCNAB& r, const char* segmento, const std::string& movimento) {
    // Raised before it is written, so a segment carries its own number. Calling this for a segment
    // that is then not written would leave a gap and make the trailer's count too high.
    ++QtdRegsLote;
    // These fields fill columns 1 to 17, and the segments continue at 18. Bank 91 comes out as
    // 091.
    r.Z(Numero, 3).L("0001").L("3").Z(QtdRegsLote, 5).L(segmento).Brancos(1).L(movimento);
}

std::string TREZoBancoUnicredRS::SegmentoQ240(TREZoTitulo& t, const std::string& movimento) {
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    TRegistroCNAB q(240);
    InicioSegmento240(q, "Q", movimento);
    q.L(s.Pessoa == pJuridica ? "2" : "1").L(DigitosZT(s.CNPJCPF, 15)).X(s.NomeSacado, 40);
    // The complement is part of the address here, while the CNAB 400 detail writes the street and
    // number without it.
    q.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).X(s.Bairro, 15);
    q.L(DigitosZT(s.CEP, 8));
    q.X(s.Cidade, 15).X(s.UF, 2);
    // A guarantor that is a company gives 2. One that is not gives 1 if there is a document and 0
    // if the document is blank, so a title without a guarantor still fills the field.
    q.L(av.Pessoa == pJuridica ? "2" : !rtl::Trim(av.CNPJCPF).empty() ? "1" : "0").L(DigitosZT(av.CNPJCPF, 15));
    q.X(av.NomeAvalista, 40).Brancos(31);
    return std::move(q.Texto());
}

std::string TREZoBancoUnicredRS::SegmentoR240(TREZoTitulo& t, const std::string& movimento, const std::string& multa) {
    TRegistroCNAB r(240);
    InicioSegmento240(r, "R", movimento);
    // The value must arrive fifteen characters wide. With the 17 of the start, 48 blanks, the code
    // and eight blanks it lands at 75 to 89, and 151 blanks complete the 240.
    r.Brancos(48).L(GetCodigoMulta(t)).Brancos(8).L(multa).Brancos(151);
    return std::move(r.Texto());
}

std::string TREZoBancoUnicredRS::SegmentoP240(TREZoTitulo& t, const std::string& movimento) {
    const TREZoCedente& c = Cedente();
    std::string nn, digito;
    ObterNossoNumeroEDigito(t, nn, digito);
    // Date and amount of the discount are written together or both left at zero. The code in front
    // of them comes from the discount type and not from this test.
    const bool desconto = t.ValorDesconto > rtl::Currency();
    // A protest date without its days, or days without a date, counts as no protest: the code is
    // then "3" and the days are "00".
    const bool protesto = t.GetDataProtesto() > 0 && t.GetDiasDeProtesto() > 0;
    const std::string codigoProtesto = protesto ? GetTipoDiasProtesto(t) : "3";

    TRegistroCNAB p(240);
    InicioSegmento240(p, "P", movimento);
    p.ZT(c.GetAgencia(), 5).X(c.AgenciaDigito, 1).ZT(c.GetConta(), 12).ZT(c.ContaDigito, 1).L("0");
    // The number and its digit take columns 38 to 48 and the wallet 57 and 58, the places the
    // return is read from. The ES class overwrites 57, 63, 108, 127 and 221 of this text by
    // position, so a change of width here would shift what it replaces.
    p.L(EsquerdaZeros(nn + digito, 11)).Brancos(8).ZT(CarteiraDois(t), 2).Brancos(4).X(t.NumeroDocumento, 15);
    p.Data(t.GetVencimento(), true).L(CentavosNoCampo(t.GetValorDocumento(), 15, t, "documento")).Brancos(6).L("N");
    p.Brancos(1).L(GetCodigoAceite(t)).Data(t.DataDocumento, true).L(GetCodigoMora(t)).Brancos(8);
    p.L(t.ValorMoraJuros > 0 ? CemVezesNoCampo(t.ValorMoraJuros, 15, t, "juros") : std::string(15, '0'));
    p.L(GetCodigoDesconto(t)).Data(desconto ? t.DataDesconto : 0, true);
    p.L(desconto ? CentavosNoCampo(t.ValorDesconto, 15, t, "desconto") : std::string(15, '0')).Brancos(15);
    p.L(CentavosNoCampo(t.ValorAbatimento, 15, t, "abatimento")).X(t.SeuNumero, 25).L(codigoProtesto);
    // The message names the title by its nosso número, so a count too long for two digits can be
    // traced to it in a large batch.
    p.L(codigoProtesto != "3" ? ContagemEm(t.GetDiasDeProtesto(), 2,
                                           "[" + t.GetNossoNumero() + "] Dias de protesto excedem o campo")
                              : "00");
    p.Brancos(4).L("09").Zeros(10).Brancos(1);
    return std::move(p.Texto());
}

// Segments P, Q and, with a fine, R, numbered one after another in the batch
// and counted for the engine's trailer.
std::string TREZoBancoUnicredRS::GerarRegistroTransacao240(TREZoTitulo& t) {
    const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    std::string registros = SegmentoP240(t, movimento);   // P before Q: each takes the next sequence
    registros += "\r\n" + SegmentoQ240(t, movimento);
    // Without a fine the title takes two records and the counter is not raised for an R. With one
    // it takes three.
    if (t.PercentualMulta <= 0) return registros;
    const std::string codigoMulta = GetCodigoMulta(t);
    // The zeros stay for code "3". For a title of 200.00 with a fine of 2, code 1 gives 4.00,
    // written as 400, and code 2 gives the rate times 100, written as 200.
    std::string multa(15, '0');
    if (codigoMulta == "1")
        multa = NumeroNoCampo(CemVezes(t.GetValorDocumento() * t.PercentualMulta / 100), 15, t, "multa");
    else if (codigoMulta == "2")
        multa = CemVezesNoCampo(t.PercentualMulta, 15, t, "multa");
    return registros + "\r\n" + SegmentoR240(t, movimento, multa);
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoUnicredRS::CodOcorrenciaToTipo(int codigo) {
    for (const auto& o : kOcorrenciasUnicred)
        if (o.codigo == codigo) return o.tipo;
    // An unlisted code does not stop the reading. The title is kept under the type for other
    // occurrences.
    return oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoUnicredRS::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    for (const auto& o : kOcorrenciasUnicred)
        if (o.tipo == tipo) return ZN(o.codigo, 2);
    // Types without a row, the one for other occurrences among them, are written as 02. The
    // original code of the return cannot be won back from the type.
    return "02";
}

std::string TREZoBancoUnicredRS::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // Goes through the code and not straight to the text, so an unlisted type gets the text of 02.
    // The call is virtual, so a derived class that changes the codes also changes what is looked
    // up here.
    const int codigo = rtl::StrToInt(TipoOcorrenciaToCod(tipo));
    for (const auto& o : kOcorrenciasUnicred)
        if (o.codigo == codigo) return o.texto;
    return {};
}

// CNAB 240 gives texts for entries only (none for other kinds); CNAB 400 for
// the kinds of its table, the " - Outros Motivos" form for any other code.
std::string TREZoBancoUnicredRS::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    if (Boleto().LayoutRemessa == c240) {
        // Other kinds give an empty text in this layout, so a settlement of kind 205 has no reason
        // text in CNAB 240, though the same kind has a table in CNAB 400.
        if (tipo != 246 && tipo != 247) return {};
        const char* t = BuscarMotivo(kMotivos240, tipo, motivo);
        return t ? t : OutrosMotivos(motivo);
    }
    const char* t = BuscarMotivo(kMotivos400, tipo, motivo);
    return t ? t : OutrosMotivos(motivo);
}

TREZoTipoOcorrencia TREZoBancoUnicredRS::CodOcorrenciaRemessaToTipo(int codigo) {
    return TipoDoCodigo(kTiposRemessaUnicred, codigo, oc::toRemessaRegistrar);
}

std::string TREZoBancoUnicredRS::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) {
    // The layout is asked at the time of the call, so switching LayoutRemessa changes the code at
    // once: type 15 is 08 in CNAB 400 and 01 in CNAB 240.
    for (const auto& m : kMovimentosUnicred)
        if (m.tipo == tipo) return Boleto().LayoutRemessa == c240 ? m.c240 : m.c400;
    return "01";
}

// ---- Unicred SC ----------------------------------------------------------------------------

TREZoBancoUnicredSC::TREZoBancoUnicredSC(TREZoBanco* banco) : TREZoBancoUnicredRS(banco) {
    // The base constructor has already set the values for bank 91. Agency and account lengths,
    // wallet length and modulus limit stay as they were, while the number grows from ten to eleven
    // digits.
    Numero = 237;
    Digito = 2;
    Nome = "BRADESCO";
    TamanhoMaximoNossoNum = 11;
    IdentificacaoSistema = "MX";
}

// The titles go in Bradesco's files, wallet 009: the number's digit is
// Bradesco's, "P" for a remainder of 1 (Unicred RS's "0" is a digit
// Bradesco refuses).
std::string TREZoBancoUnicredSC::GetDigitoCalculado() {
    const int r = CalcDigito.ModuloFinal();
    // Remainder 0 gives "0", 1 gives "P", and 2 gives 9. The digit can be a letter, so code that
    // handles it must keep it as text.
    return r == 0 ? "0" : r == 1 ? "P" : std::to_string(11 - r);
}

std::string TREZoBancoUnicredSC::MontarCampoLivre(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    // Four of agency, two of wallet, eleven of number, seven of account and a closing zero make
    // 25. Unlike the base class, it carries neither the account's digit nor the number's.
    return CampoLivreConferido(DigitosZT(c.GetAgencia(), 4) + ZT(CarteiraDois(t), 2) + ZT(t.GetNossoNumero(), 11) +
                                   ZT(rtl::RightStr(c.GetConta(), 7), 7) + "0",
                               t);
}

std::string TREZoBancoUnicredSC::GetCodigoEspecieDocumento(TREZoTitulo& t) {
    static const char* const kEspecies[][2] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
                                               {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"}};
    // Species are matched without surrounding blanks but with exact case. What is not in the list
    // is returned as it stands, so a title that already holds "01" passes through.
    const std::string e = rtl::Trim(t.EspecieDoc);
    for (const auto& k : kEspecies)
        if (e == k[0]) return k[1];
    return t.EspecieDoc;
}

void TREZoBancoUnicredSC::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    std::string nn, digito;
    ObterNossoNumeroEDigito(t, nn, digito);
    // Flag and rate depend on this one test and so agree: with 2 percent the columns hold "2" and
    // 0200, and without a fine "0" and 0000.
    const bool multa = t.PercentualMulta > 0;
    TRegistroCNAB r(400);
    r.L("1").Brancos(19).L("0").L("009").L("0").Z(InteiroDeDigitos(c.GetAgencia()), 4);
    r.Z(InteiroDeDigitos(c.GetConta()), 7).X(c.ContaDigito, 1).X(t.SeuNumero, 25).L("000").L(multa ? "2" : "0");
    r.L(multa ? CemVezesNoCampo(t.PercentualMulta, 4, t, "multa") : "0000").ZT(nn, 11).X(digito, 1);
    r.L(CentavosNoCampo(t.ValorDescontoPorDia, 10, t, "desconto por dia")).L("2").Brancos(12).L("2").Brancos(2);
    r.L(TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo)).X(t.NumeroDocumento, 10);
    r.Data(t.GetVencimento(), false).L(CentavosNoCampo(t.GetValorDocumento(), 13, t, "documento")).L("000").L("00000");
    r.X(GetCodigoEspecieDocumento(t), 2).L("N").Data(t.DataDocumento, false).L(MontarInstrucoesProtesto(t));
    r.L(CemVezesNoCampo(t.ValorMoraJuros, 13, t, "juros")).Data(t.DataDesconto, false);
    r.L(CentavosNoCampo(t.ValorDesconto, 13, t, "desconto")).L(CentavosNoCampo(t.ValorIOF, 13, t, "IOF"));
    r.L(CentavosNoCampo(t.ValorAbatimento, 13, t, "abatimento")).L(GetTipoInscricaoSacado(t)).L(DigitosZT(s.CNPJCPF, 14));
    r.X(s.NomeSacado, 40).X(EnderecoNoCampo(s.Logradouro, " " + s.Numero, 40), 40);
    // The list is tested first because its first entry may not exist, and twelve blanks are
    // written then. Further message lines do not fit in this field.
    r.X(t.Mensagem().Count() > 0 ? t.Mensagem()[0] : std::string(), 12).X(s.CEP, 8).X(s.Bairro, 20);
    r.X(s.Cidade, 38).X(s.UF, 2).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    AcrescentarDetalhe(t, linhas, std::move(r.Texto()));
}

}  // namespace quarv::boleto

// ---- Unicred ES ----------------------------------------------------------------------------

namespace quarv::boleto {

namespace {

// Numbers repeat those of the other table with different meanings: 3 is type 202 here and 247
// there. Lookups for this class must therefore stay on its own tables.
const TOcorrenciaBanco kOcorrenciasES[] = {
    {1, 207, "01-Título Protestado Pago em Cartório"},
    {2, 246, "02-Instrução Confirmada"},
    {3, 202, "03-Instrução Rejeitada"},
    {4, 256, "04-Título protestado sustado judicialmente"},
    {6, 205, "06-Liquidação Normal"},
    {7, 314, "07-Título Liquidado em Cartório Com Cheque do Próprio Devedor"},
    {8, 315, "08-Título Protestado Sustado Judicialmente em Definitivo"},
    {9, 316, "09-Liquidação de Título Descontado"},
    {10, 223, "10-Protesto Solicitado"},
    {11, 317, "11-Protesto em Cartório"},
    {12, 318, "12-Sustação Solicitada"},
    {13, 319, "13-Título Utilizado Como Garantia em Operação de Desconto"},
    {14, 320, "14-Título Com Desistência de Garantia em Operação de Desconto"},
};

// In CNAB 400, types 11, 12 and 17 share 01 with registration, while in CNAB 240 they have codes
// of their own. Types from 74 on are the other way round.
const TMovimentoUnicred kMovimentosES[] = {
    {1, "02", "02"},  {3, "04", "04"},  {4, "05", "05"},  {7, "06", "06"},  {9, "09", "09"},
    {11, "01", "25"}, {12, "01", "11"}, {17, "01", "22"}, {18, "22", "01"}, {58, "23", "23"},
    {74, "25", "01"}, {75, "11", "01"}, {77, "26", "01"}, {78, "40", "01"}};

// This is the reverse of the CNAB 400 codes above, apart from 01, which the fallback covers. The
// CNAB 240 column is not reversed: type 11 writes 25 there, but 25 gives 74 here.
const TCodigoTipo kTiposRemessaES[] = {{2, 1},   {4, 3},   {5, 4},   {6, 7},   {9, 9},  {11, 75},
                                       {22, 18}, {23, 58}, {25, 74}, {26, 77}, {40, 78}};

// The texts of the kinds whose remittance code has one.
const TCodigoTexto kTextosRemessaES[] = {{2, "02-Pedido de Baixa"},
                                         {4, "04-Concessão de Abatimento"},
                                         {5, "05-Cancelamento de Abatimento concedido"},
                                         {6, "06-Alteração de vencimento"},
                                         {9, "09-Pedido de protesto"},
                                         {11, "11-Sustar protesto e manter em carteira"},
                                         {22, "22-Alteração do seu número"},
                                         {23, "23-Alteração de dados do pagador"},
                                         {25, "25-Sustar protesto e baixar título"},
                                         {26, "26-Protesto automático"},
                                         {40, "40-Alteração de status desconto"}};

// The instruction that gave rise to a return, by its code.
const TCodigoTexto kOrigensES[] = {
    {0, "00 – Sem Tipo de Instrução Origem a informar"},
    {1, "01 - Remessa"},
    {2, "02 - Pedido de Baixa"},
    {4, "04 - Concessão de Abatimento"},
    {5, "05 - Cancelamento de Abatimento"},
    {6, "06 - Alteração de vencimento"},
    {8, "08 - Alteração de Seu Número"},
    {9, "09 – Protestar"},
    {10, "10 - Baixa por Decurso de Prazo – Solicitação CIP"},
    {11, "11 - Sustar Protesto e Manter em Carteira"},
    {25, "25 - Sustar Protesto e Baixar Título"},
    {26, "26 – Protesto automático"},
    {31, "31 - Alteração de outros dados (Alteração de dados do pagador)"},
    {40, "40 - Alteração de Carteira"},
};

// The reason texts the bank's wording is given for (the others have none).
const TCodigoTexto kMotivosNumericosES[] = {
    {1, "01 - Código do Banco Inválido"},
    {37, "37 - Código para Protesto Inválido; (Protesto via SGR, não é CRA)"},
    {41, "41 - Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto ou Instrução de Protesto não "
         "confirmada pelo cartório"},
    {113, "113 - Título aceito – falta título (ag ced: enviar)"},
    {144, "144 - Protesto de cheque proibido – motivo 20/25/28/30 ou 35"},
    {170, "170 - Dados do Cedente em branco ou inválido"},
};
// These codes contain letters and are compared as text, character by character, so they are kept
// apart from the numeric reasons.
const char* const kMotivosLetrasES[][2] = {
    {"A5", "A5 - Título Liquidado"},
    {"C0", "C0 – Sistema Intermitente – Entre em contato com sua Cooperativa"},
    {"C10", "C10 - Protesto: Título precisa estar em Aberto"},
    {"E10", "E10 – Instrução \"09 – Protestar\", usada erroneamente para título a vencer ou ainda dentro do período de "
            "Carência de \"1 dia\" do vencimento, referente a liquidação por Compensação"},
    {"E23", "E23 – Quantidade de pagamentos parciais, deve ser 99"},
    {"E25", "E25 - Modelo de calculo invalido para titulo com pagamentos parciais"},
};

// Code 0 is a real entry with a text of its own. A field that cannot be read must therefore be
// looked up as -1 and not as 0.
const TCodigoTexto kCanaisES[] = {{0, "000 Sem informação relevante"}, {161, "161 Internet Banking"},
                                  {162, "162 ATM"},                      {163, "163 Caixa"},
                                  {164, "164 Retaguarda"},               {165, "165 Monitor de TED"},
                                  {166, "166 Compe"},                    {167, "167 DDA"},
                                  {168, "168 Banco Correspondente"},     {190, "190 Lotérica"},
                                  {234, "234 Agendamento"},              {268, "268 Mobile"},
                                  {308, "308 Cartório"},                 {333, "333 Pix"}};


}  // namespace

TREZoBancoUnicredES::TREZoBancoUnicredES(TREZoBanco* banco) : TREZoBancoUnicredRS(banco) {
    // The number 136 and file version 85 are also the condition under which TituloCaucionado
    // writes its flag. Changing either value turns that column blank.
    Numero = 136;
    Digito = 8;
    Nome = "UNICRED DO BRASIL";
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 10;
    TamanhoCarteira = 2;
    IdentificacaoSistema = "000";
    CodigosMoraAceitos = "125";
    MultiplicadorFinal = 9;
    LayoutVersaoArquivo = 85;
    LayoutVersaoLote = 44;
}

// Version 944 works as a switch: it changes the name in the headers, while the batch header writes
// the version modulo 900, so 944 and 44 both come out as 044.
std::string TREZoBancoUnicredES::NomeCabecalho() const { return LayoutVersaoLote == 944 ? "UNICRED" : Nome; }

std::string TREZoBancoUnicredES::ComporCarteiraNossoNumero(TREZoTitulo& t) { return t.GetNossoNumero(); }

std::string TREZoBancoUnicredES::MontarCampoNossoNumero(TREZoTitulo& t) {
    return t.GetNossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoUnicredES::GetCodigoProtesto(TREZoTitulo& t) {
    // Codes 1 to 4 keep their value, 5 becomes 6, and 7 becomes 5. The rest, 0 and 6 included,
    // give "0". The callers test the result and not the title's code, so their comparisons must
    // use the values on the right.
    switch (t.CodigoNegativacao) {
    case 1: return "1";
    case 2: return "2";
    case 3: return "3";
    case 4: return "4";
    case 5: return "6";
    case 7: return "5";
    default: return "0";
    }
}

std::string TREZoBancoUnicredES::TituloCaucionado(TREZoTitulo& t) {
    // Outside bank 136 with file version 85 the column is blank. Within it, species 31 and CC give
    // "N" even for a pledged title, because they are tested before the title's kind.
    if (Numero != 136 || LayoutVersaoArquivo != 85) return " ";
    const std::string e = rtl::Trim(t.EspecieDoc);
    if (e == "31" || e == "CC") return "N";
    return t.CaracTitulo == tcCaucionada ? "S" : "N";
}

// Code "1" a share of the amount cut to whole cents, "2" the rate x 100.
std::string TREZoBancoUnicredES::ValorMultaES(TREZoTitulo& t, const std::string& codigo, int n) {
    // The result has n characters in each branch: ten for CNAB 400 and fifteen for segment R. For
    // 150.75 at 2 percent, code 1 gives 3.015, held as 30150 ten-thousandths, and the division by
    // 100 leaves 301 cents.
    if (t.PercentualMulta <= 0) return std::string(static_cast<size_t>(n), '0');
    if (codigo == "1")
        // The cents cut, not rounded.
        return NumeroNoCampo((t.GetValorDocumento() * t.PercentualMulta / 100).Raw() / 100, n, t, "multa");
    if (codigo == "2") return CemVezesNoCampo(t.PercentualMulta, n, t, "multa");
    return std::string(static_cast<size_t>(n), '0');
}

// ---- Remittance ----------------------------------------------------------------------------

void TREZoBancoUnicredES::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    // Holds a reference to the layout's name and a copy of it. The destructor puts the copy back
    // even if the base header throws, so the short name does not stay in the layout.
    struct TNomeDeVolta {
        std::string& nome;
        std::string antes;
        ~TNomeDeVolta() { nome = antes; }
    } volta{Nome, Nome};
    Nome = NomeCabecalho();
    TREZoBancoClass::GerarRegistroHeader400(numeroRemessa, linhas);
}

std::string TREZoBancoUnicredES::GerarRegistroHeader240(int numeroRemessa) {
    const TREZoCedente& c = Cedente();
    // The clock is read once for both records, so their dates agree even when the file is made
    // around midnight.
    const rtl::TDateTime agora = AgoraBoleto();
    TRegistroCNAB a(240);
    // The bank number is written as a literal in both headers, while the segments take it from
    // Numero. A change of number has to be made in both places.
    a.L("136").L("0000").L("0").Brancos(9).L(GetTipoInscricaoCedente()).L(DigitosZT(c.GetCNPJCPF(), 14)).Brancos(20);
    a.L(DigitosZT(c.GetAgencia(), 5)).X(GetDigitoAgencia(), 1).ZT(rtl::Trim(c.CodigoCedente), 14).X(c.Nome, 30);
    a.X(NomeCabecalho(), 30).Brancos(10).L("1").Data(agora, true).L(rtl::FormatDateTime("hhnnss", agora));
    a.Z(numeroRemessa, 6).Z(LayoutVersaoArquivo, 3).ZT(DensidadeGravacao, 5).L("000").L("REMESSA-PRODUCAO ");
    a.Brancos(49);
    TRegistroCNAB l(240);
    l.L("136").L("0001").L("1").L("R").L("01").Brancos(2).Z(LayoutVersaoLote % 900, 3).Brancos(1);
    l.L(GetTipoInscricaoCedente()).L(DigitosZT(c.GetCNPJCPF(), 15)).Brancos(20).ZT(c.GetAgencia(), 5);
    l.X(GetDigitoAgencia(), 1).ZT(c.GetConta(), 13).X(GetDigitoConta(), 1).X(c.Nome, 30).Brancos(80);
    // The remittance number has eight digits here and six in the file header above, so both
    // records must be given the same value.
    l.Z(numeroRemessa, 8).Data(agora, true).Zeros(8).L("00").Brancos(31);
    return a.Texto() + "\r\n" + l.Texto();
}

// The fine code of a fixed amount is written as "1"; the title is left as it was.
void TREZoBancoUnicredES::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    std::string nn, digito;
    ObterNossoNumeroEDigito(t, nn, digito);
    const std::string codigoMulta = t.MultaValorFixo ? "1" : GetCodigoMulta(t);
    // Stays "5" when the title has no interest, whatever its code. With interest, code 3 is kept
    // as "3", which GetCodigoMora would turn into "5", so the two are not interchangeable.
    std::string juros = "5";
    if (t.ValorMoraJuros != 0) {
        switch (t.CodigoMoraJuros) {
        case 0: juros = "1"; break;
        case 1: juros = "2"; break;
        case 3: juros = "3"; break;
        case 4: juros = "4"; break;
        default: juros = "5";
        }
    }
    const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    const bool protesto = t.GetDataProtesto() != 0 && t.GetDiasDeProtesto() > 0;
    // A discount date before the year 2000 counts as not filled in, and a zero date is written in
    // its place.
    const rtl::TDateTime desconto = t.DataDesconto < rtl::EncodeDate(2000, 1, 1) ? 0 : t.DataDesconto;
    TRegistroCNAB r(400);
    r.L("1").Z(InteiroDeDigitos(c.GetAgencia()), 5).X(c.AgenciaDigito, 1);
    r.L(ZT(ZN(InteiroDeDigitos(c.GetConta()), 7), 12)).X(c.ContaDigito, 1).L("0");
    r.Z(InteiroDeDigitos(t.GetCarteira()), 3).Zeros(13).X(t.SeuNumero, 25).L("136").L("00").Brancos(25).L("0");
    // Without a fine the code is "3" and the ten digits after it are zeros, as ValorMultaES
    // returns zeros for a rate that is not positive.
    r.L(t.PercentualMulta > 0 ? codigoMulta : "3").L(ValorMultaES(t, codigoMulta, 10)).L(juros).L("N");
    // Both reference fields of this record come from SeuNumero: all 25 columns at 38, and its
    // first ten characters at 111.
    r.L(TituloCaucionado(t)).Brancos(1).L(movimento).X(rtl::LeftStr(t.SeuNumero, 10), 10);
    r.Data(t.GetVencimento(), false).L(CentavosNoCampo(t.GetValorDocumento(), 13, t, "documento")).Zeros(10);
    r.L(t.TipoDesconto == 1 ? "1" : "0").Data(t.DataDocumento, false).L("0");
    r.L(protesto ? GetCodigoProtesto(t) : "3");
    r.L(protesto ? ContagemEm(t.GetDiasDeProtesto(), 2, "[" + t.GetNossoNumero() + "] Dias de protesto excedem o campo")
                 : "00");
    r.L(CemVezesNoCampo(t.ValorMoraJuros, 13, t, "juros")).Data(desconto, false);
    r.L(CentavosNoCampo(t.ValorDescontoPorDia, 13, t, "desconto por dia")).ZT(nn + digito, 11).L("00");
    // A rebate is written just for movement 04. A title that has one but goes out under another
    // code carries zeros here.
    r.L(movimento == "04" ? CentavosNoCampo(t.ValorAbatimento, 13, t, "abatimento") : std::string(13, '0'));
    r.L(GetTipoInscricaoSacado(t)).L(DigitosZT(s.CNPJCPF, 14)).X(s.NomeSacado, 40);
    r.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero, 40), 40).X(s.Bairro, 12).X(s.CEP, 8).X(s.Cidade, 20).X(s.UF, 2);
    r.Brancos(38);
    // Numbered by the size before it is added. This detail is pushed directly and takes no message
    // record, unlike the one of the base class.
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

// Segment P is Unicred RS's with this bank's carteira, document, pledge flag,
// interest and protest or negativation fields; Q is RS's; R takes this bank's
// fine value. A beneficiary in SC writes the document's first ten characters
// right-aligned (the title keeps its own).
std::string TREZoBancoUnicredES::GerarRegistroTransacao240(TREZoTitulo& t) {
    const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    const std::string protesto = GetCodigoProtesto(t);
    std::string dias = "00";
    // Codes 1 and 2 need the protest days, 4 and 5 the negativation days, and the others keep
    // "00". Both tests stand before the segments are built, so a title refused here has not yet
    // raised the record counter.
    if (protesto == "1" || protesto == "2") {
        if (t.GetDiasDeProtesto() < 1) throw rtl::Exception("Informar a propriedade DiasDeProtesto !");
        dias = ContagemEm(t.GetDiasDeProtesto(), 2, "[" + t.GetNossoNumero() + "] Dias de protesto excedem o campo");
    } else if (protesto == "4" || protesto == "5") {
        if (t.GetDiasDeNegativacao() < 1) throw rtl::Exception("Informar a propriedade DiasDeNegativacao !");
        dias = ContagemEm(t.GetDiasDeNegativacao(), 2,
                          "[" + t.GetNossoNumero() + "] Dias de negativação excedem o campo");
    }
    std::string p = SegmentoP240(t, movimento);
    // Both forms are fifteen wide, the field's width: five blanks and ten characters for SC, or
    // fifteen characters for the rest.
    const std::string documento = rtl::Trim(Cedente().UF) == "SC"
                                      ? std::string(5, ' ') + XT(rtl::LeftStr(t.NumeroDocumento, 10), 10)
                                      : XT(t.NumeroDocumento, 15);
    const std::string codigoMora = GetCodigoMora(t);
    // These texts replace columns of a finished record, so they must be as wide as their fields:
    // two at 57, fifteen at 63, one at 108, fifteen at 127 and three at 221.
    Sobrepor(p, 57, ZT(rtl::Trim(t.GetCarteira()), 2));
    Sobrepor(p, 63, documento);
    Sobrepor(p, 108, TituloCaucionado(t));
    // Code "5" forces zeros even if the title has an interest value, so the amount does not
    // contradict the code at column 118.
    Sobrepor(p, 127, codigoMora != "5" && t.ValorMoraJuros > 0 ? CemVezesNoCampo(t.ValorMoraJuros, 15, t, "juros")
                                                               : std::string(15, '0'));
    Sobrepor(p, 221, protesto + dias);
    std::string registros = p + "\r\n";
    registros += SegmentoQ240(t, movimento);
    if (t.PercentualMulta <= 0) return registros;
    return registros + "\r\n" + SegmentoR240(t, movimento, ValorMultaES(t, GetCodigoMulta(t), 15));
}

// ---- Returns -------------------------------------------------------------------------------

int TREZoBancoUnicredES::GetPosicaoNossoNumeroRetorno() { return Boleto().LayoutRemessa == c240 ? 38 : 71; }
// Your-number and document number are read from the same fifteen columns of segment T, so both
// fields of a title hold the same text after a return.
std::string TREZoBancoUnicredES::LerSeuNumeroRetorno(const std::string& linha) { return Sub(linha, 59, 73); }
std::string TREZoBancoUnicredES::LerNumeroDocumentoRetorno(const std::string& linha) { return Sub(linha, 59, 73); }

std::string TREZoBancoUnicredES::LerCNPJCPFRetorno(const std::string& linha) {
    // A document of type 1 has eleven digits at the right end of the field, so the three columns
    // before it are skipped. Other types take all fourteen.
    return Sub(linha, 18, 18) == "1" ? Sub(linha, 22, 32) : Sub(linha, 19, 32);
}

void TREZoBancoUnicredES::LerMotivosRejeicaoRetorno(const std::string& linha, TREZoTitulo& t) {
    // The eight columns are taken as one code and not cut into pairs, since codes such as C10 or
    // 113 have three characters. The code is stored even when it has no text, so the two lists may
    // differ in length.
    const std::string motivo = rtl::Trim(Sub(linha, 214, 221));
    if (motivo.empty()) return;
    t.MotivoRejeicaoComando().Add(motivo);
    if (const std::string texto = DescricaoMotivoRetorno(motivo); !texto.empty())
        t.DescricaoMotivoRejeicaoComando().Add(texto);
}

// Segment U's positions 108-110 carry the settlement channel, not other expenses.
void TREZoBancoUnicredES::LerComplementoRetorno(const std::string& linha, TREZoTitulo& t) {
    t.CodigoLiquidacao = Sub(linha, 108, 110);
    // The fallback -1 matches no channel and leaves the description empty. With 0 an unreadable
    // field would get the text of channel 000.
    t.CodigoLiquidacaoDescricao = DescricaoCanalLiquidacao(NumeroOu(t.CodigoLiquidacao, -1));
    t.ValorOutrasDespesas = rtl::Currency();
}

// Segment T's number and its digit at 038-048, where segment P writes them
// (nineteen from 039 took the blanks and the wallet after them).
void TREZoBancoUnicredES::LerRetorno240(const TLinhasRetorno& linhas) {
    TTamanhoLeitura tamanho(TamanhoMaximoNossoNum, 11);
    TREZoBancoClass::LerRetorno240(linhas);
}

void TREZoBancoUnicredES::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    TTamanhoLeitura tamanho(TamanhoMaximoNossoNum, 10);
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    // An empty file ends here too: its bank number reads as -1, which differs from 136, and the
    // exception is thrown before any title is touched.
    if (NumeroOu(Sub(h, 77, 79), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string empresa = rtl::Trim(Sub(h, 108, 121)), nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
    b.NumeroArquivo = NumeroOu(Sub(h, 101, 107), 0);
    // A date field of zeros leaves the boleto's former date as it is.
    if (LerNumeroCNAB(Sub(h, 95, 100)) > 0) b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    const std::string_view l1 = linhas.size() > 1 ? linhas[1] : std::string_view();
    // The beneficiary comes from the first detail and not from the header. With an agency length
    // of 4 this takes columns 18 to 21, the account 23 to 30 and its digit 31.
    const std::string agencia = Sub(l1, 18, 17 + TamanhoAgencia), conta = Sub(l1, 23, 30), digito = Sub(l1, 31, 31);
    const bool cpf = Sub(l1, 2, 3) == "01";
    // Type 01 has its eleven digits at the right of the field, from column 7. Other types use the
    // fourteen from column 4.
    const std::string documento = cpf ? Sub(l1, 7, 17) : Sub(l1, 4, 17);
    ValidarDadosRetorno(agencia, conta);
    // The stored code is filled to fourteen digits before the comparison, because the header
    // carries it at that width. This stands before the list is cleared, so a file with another
    // code leaves the titles already there untouched.
    if (!b.LeCedenteRetorno && ZT(c.CodigoCedente, 14) != empresa)
        throw rtl::Exception("Código da Empresa do arquivo inválido");
    c.SetTipoInscricao(cpf ? pFisica : pJuridica);
    if (b.LeCedenteRetorno) {
        CedenteDoRetorno400(c, nome, documento, agencia, conta, digito);
        c.CodigoCedente = empresa;
    }
    b.ListadeBoletos.clear();
    // The number of a detail is read from columns 46 to 62, seventeen wide, so the length must be
    // raised before the first SetNossoNumero. The guard above brings back the original value.
    TamanhoMaximoNossoNum = 17;
    // Starts after the header and stops before the last line, the trailer. Adding to i instead of
    // subtracting from the size avoids wrapping round, as the size is unsigned.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 280, 305), t.SeuNumero);
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        const int complemento = NumeroOu(Campo(l, 327, 328), -1);
        // The complement says which code counts. For the listed values it is the occurrence at
        // 109: complement 0 with 06 gives 205. For others the complement is itself an instruction,
        // so 2 gives type 1. An unreadable complement is -1 and ends as the registration type.
        t.OcorrenciaOriginal.Tipo = Em(complemento, {0, 1, 6, 7, 9, 13, 14})
                                        ? CodOcorrenciaToTipo(NumeroOu(Campo(l, 109, 110), 0))
                                        : CodOcorrenciaRemessaToTipo(complemento);
        // Four codes of two characters from column 319 to 326. Blank ones are stored as 00, so a
        // title gets four codes from this loop.
        for (int k = 0; k < 4; ++k) {
            std::string motivo(Campo(l, 319 + 2 * k, 320 + 2 * k));
            if (rtl::Trim(motivo).empty()) motivo = "00";
            t.MotivoRejeicaoComando().Add(motivo);
            // 00 has a text in DescricaoMotivoRetorno, so without this step the titles would
            // collect "Sem Complemento a informar" up to four times.
            if (motivo == "00") continue;
            if (const std::string texto = DescricaoMotivoRetorno(motivo); !texto.empty())
                t.DescricaoMotivoRejeicaoComando().Add(texto);
        }
        // Zero dates are skipped, here and in the two tests like it below, so the title keeps the
        // value it had when it was added.
        if (LerNumeroCNAB(Campo(l, 111, 116)) > 0) t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        if (LerNumeroCNAB(Campo(l, 147, 152)) > 0) t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
        t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
        t.ValorMoraJuros = LerValorCNAB(Campo(l, 267, 279));
        t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 306, 318));
        t.ValorPago = LerValorLiquidacao(t, Campo(l, 254, 266));
        t.SetNossoNumero(Campo(l, 46, 62));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 182, 188));
        t.Liquidacao.Banco = NumeroOu(Campo(l, 166, 168), -1);
        t.Liquidacao.Agencia = Sub(l, 169, 172);
        t.Liquidacao.Origem.clear();
        if (LerNumeroCNAB(Campo(l, 176, 181)) > 0) t.DataCredito = LerDataCNAB(Campo(l, 176, 181));
    }
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoUnicredES::CodOcorrenciaToTipo(int codigo) {
    for (const auto& o : kOcorrenciasES)
        if (o.codigo == codigo) return o.tipo;
    return oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoUnicredES::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    for (const auto& o : kOcorrenciasES)
        if (o.tipo == tipo) return ZN(o.codigo, 2);
    return "02";
}

std::string TREZoBancoUnicredES::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // The remittance texts come first: in CNAB 400 type 1 gives 02 and so "02-Pedido de Baixa".
    // Type 205 has no movement, becomes 01, finds no text and goes on to the return table, where
    // it gives "06-Liquidação Normal". The result depends on the layout in use, as the movement
    // codes do.
    if (const char* t = BuscarTexto(kTextosRemessaES, NumeroOu(TipoOcorrenciaToCodRemessa(tipo), -1))) return t;
    const int codigo = rtl::StrToInt(TipoOcorrenciaToCod(tipo));
    for (const auto& o : kOcorrenciasES)
        if (o.codigo == codigo) return o.texto;
    return {};
}

std::string TREZoBancoUnicredES::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia, int motivo) {
    // The kind is ignored, and the number is read as the instruction that led to the return. An
    // unlisted 3 gives "03 – Evento Não Mapeado", so the text is not empty even then.
    if (const char* t = BuscarTexto(kOrigensES, motivo)) return t;
    return ZN(motivo, 2) + " – Evento Não Mapeado";
}

TREZoTipoOcorrencia TREZoBancoUnicredES::CodOcorrenciaRemessaToTipo(int codigo) {
    return TipoDoCodigo(kTiposRemessaES, codigo, oc::toRemessaRegistrar);
}

std::string TREZoBancoUnicredES::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) {
    for (const auto& m : kMovimentosES)
        if (m.tipo == tipo) return Boleto().LayoutRemessa == c240 ? m.c240 : m.c400;
    return "01";
}

std::string TREZoBancoUnicredES::DescricaoMotivoRetorno(const std::string& codigo) {
    // Tested before the digits, because 00 would otherwise reach the numeric branch as 0 and give
    // no text.
    if (codigo == "00") return "00 - Sem Complemento a informar";
    if (rtl::IsDigits(codigo)) {
        const int n = NumeroOu(codigo, 0);
        const char* t = n >= 1 ? BuscarTexto(kMotivosNumericosES, n) : nullptr;
        // A std::string must not be built from a null pointer, so a missing entry becomes an empty
        // text. Both readers test for that and store the code alone.
        return t ? t : "";
    }
    // An exact match is needed, so the callers pass the code without blanks around it or at its
    // full two characters.
    for (const auto& m : kMotivosLetrasES)
        if (codigo == m[0]) return m[1];
    return {};
}

std::string TREZoBancoUnicredES::DescricaoCanalLiquidacao(int codigo) {
    const char* t = BuscarTexto(kCanaisES, codigo);
    return t ? t : "";
}

}  // namespace quarv::boleto
