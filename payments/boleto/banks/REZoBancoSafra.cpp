/*
 * Turns the titles of bank 422 into CNAB 400 and CNAB 240 remittance records, prints their bar
 * code and fields, and reads the bank's return files back into titles. A remittance runs header,
 * titles, trailer: the header clears the counters, each title adds to them and the trailer writes
 * them out, so the three must be called in that order on the same object. Records are built left
 * to right, so the widths of the pieces decide the positions. The returns check the file first,
 * then fill the beneficiary and rebuild the list of titles. The constant tables translate between
 * the bank's codes and the internal kinds, which are plain numbers here.
 */
#include "payments/boleto/banks/REZoBancoSafra.h"

#include <algorithm>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Rows are the bank's return code, the internal kind and the wording. The same table serves both
// directions, which works because no code and no kind occurs twice: code 6 gives kind 205, and
// kind 205 gives back "06" and its text.
const TOcorrenciaBanco kOcorrenciasSafra[] = {
    {2, 246, "02-ENTRADA CONFIRMADA"},
    {3, 247, "03-ENTRADA REJEITADA"},
    {4, 292, "04-TRANSFERÊNCIA DE CARTEIRA (ENTRADA)"},
    {5, 291, "05-TRANSFERÊNCIA DE CARTEIRA (BAIXA)"},
    {6, 205, "06-LIQUIDAÇÃO NORMAL"},
    {7, 208, "07-LIQUIDAÇÃO PARCIAL"},
    {9, 113, "09-BAIXADO AUTOMATICAMENTE"},
    {10, 118, "10-BAIXADO CONFORME INSTRUÇÕES"},
    {11, 284, "11-TÍTULOS EM SER (PARA ARQUIVO MENSAL)"},
    {12, 92, "12-ABATIMENTO CONCEDIDO"},
    {13, 91, "13-ABATIMENTO CANCELADO"},
    {14, 295, "14-VENCIMENTO ALTERADO"},
    {15, 207, "15-LIQUIDAÇÃO EM CARTÓRIO"},
    {16, 117, "16-BAIXADO POR ENTREGA FRANCO DE PAGAMENTO"},
    {17, 188, "17-ENTRADA POR BORDERO MANUAL"},
    {18, 109, "18-ALTERACAO DE USO DO CEDENTE"},
    {19, 241, "19-CONFIRMAÇÃO DE INSTRUÇÃO DE PROTESTO"},
    {20, 242, "20-CONFIRMAÇÃO DE SUSTAR PROTESTO"},
    {21, 293, "21-TRANSFERÊNCIA DE CEDENTE"},
    {23, 186, "23-TÍTULO ENVIADO A CARTÓRIO"},
    {40, 124, "40-BAIXA DE TÍTULO PROTESTADO"},
    {41, 206, "41-LIQUIDAÇÃO DE TÍTULO BAIXADO"},
    {42, 251, "42-TÍTULO RETIRADO DO CARTÓRIO"},
    {43, 178, "43-DESPESA DE CARTÓRIO"},
    {44, 163, "44-ACEITE DO TÍTULO DDA PELO SACADO"},
    {45, 164, "45-NÃO ACEITE DO TÍTULO DDA PELO SACADO"},
    {51, 232, "51-VALOR DO TÍTULO ALTERADO"},
    {52, 101, "52-ACERTO DE DATA DE EMISSAO"},
    {53, 102, "53-ACERTO DE COD ESPECIE DOCTO"},
    {54, 108, "54-ALTERACAO DE SEU NUMERO"},
    {60, 195, "60-EQUALIZACAO VENDOR"},
    {77, 229, "77-ALT. INSTR. COBR. - JUROS"},
};

// Movement codes of each format by kind (any other kind registers, "01").
const TTipoCodigo kMovimentos400Safra[] = {{1, "02"}, {3, "04"},  {4, "05"},  {7, "06"},  {9, "09"},
                                           {15, "08"}, {26, "10"}, {35, "07"}, {36, "11"}, {37, "16"},
                                           {38, "31"}};
// Not interchangeable with the 400 table: kind 26 is "98" here and "10" there, and code "07"
// stands for kind 17 here and for kind 35 there.
const TTipoCodigo kMovimentos240Safra[] = {{1, "02"},  {3, "04"},  {4, "05"},  {5, "10"}, {6, "11"},
                                           {7, "06"},  {9, "09"},  {12, "18"}, {15, "08"}, {17, "07"},
                                           {26, "98"}, {43, "31"}};
// The CNAB 400 table turned round, for instance 7 back to kind 35. Code 1 has no row, since
// registering is the fallback of the lookup. A change to the 400 table has to be repeated here.
const TCodigoTipo kTiposRemessaSafra[] = {{2, 1},  {4, 3},   {5, 4},   {6, 7},   {7, 35},  {8, 15},
                                          {9, 9},  {10, 26}, {11, 36}, {16, 37}, {31, 38}};

// The reasons of a refused entry whose wording the bank gives.
const TCodigoTexto kMotivosEntradaSafra[] = {
    {1, "001-MOEDA INVÁLIDA"},
    {4, "004-TIPO DE IOF. INVÁLIDO PARA CPBRANÇA DE SEGUROS"},
    {8, "008-VALOR JUROS AO DIA MAIOR QUE 5% DO VALOR DO TÍTULO"},
    {11, "011-NOSSO NÚMERO FORA DA FAIXA"},
    {13, "013 - CEP FORA DE FAIXA DA CIDADE"},
    {16, "016 - CEP NÃO CONSTA NA TABELA SAFRA"},
    {28, "028 - NOSSO NÚMERO NÃO NUMÉRICO OU ZERADO"},
    {29, "029 - NOSSO NÚMERO COM DÍGITO DE CONTROLE ERRADO"},
    {50, "050 - ABATIMENTO COM VALOR PARA OPERAÇÃO \"01\" (Entrada de Título)"},
    {57, "057 - CLIENTE BLOQUEADO (quando operação de desconto e cliente sem número; de borderô disponível)"},
    {65, "065 - OPERAÇÃO / Título JÁ EXISTENTE"},
    {80, "080 - TÍTULO JÁ Baixado"},
    {99, "099 - INCLUSÃO DE TERCEIRA MOEDA INVÁLIDA"},
    {115, "115 - ESPÉCIE DOC INVÁLIDO PARA MODAL/RAMO DE ATIVIDADE (RESERVADO CTO)"},
};

// Four kinds travel as their own letters instead of a number. Whatever is not recognised is passed
// on padded with blanks to two positions, so a title that already holds a numeric code such as
// "01" keeps it; nothing is refused here.
std::string Especie400Safra(const std::string& especie) {
    const std::string e = rtl::Trim(especie);
    if (e == "DM") return "01";
    if (e == "NP") return "02";
    if (e == "NS") return "03";
    if (e == "RC") return "05";
    if (e == "DS") return "09";
    if (e == "NR" || e == "AP" || e == "CH" || e == "ND") return e;
    return ZT(especie, 2, ' ');
}

// Accepts the letters or the finished code, so "DM" and "02" both give "02". Unlike the CNAB 400
// version it refuses what it does not know: "NS", valid there, raises here.
std::string Especie240Safra(const std::string& especie) {
    const std::string e = rtl::Trim(especie);
    const struct {
        const char* sigla;
        const char* codigo;
    } tabela[] = {{"DM", "02"}, {"DS", "04"}, {"NP", "12"}, {"NR", "13"},
                  {"RC", "17"}, {"AP", "20"}, {"CH", "97"}, {"ND", "98"}};
    for (const auto& x : tabela)
        if (e == x.sigla || e == x.codigo) return x.codigo;
    // The title routine calls this before it numbers its first record, so a refused kind leaves
    // the batch counters as they were.
    throw rtl::Exception("Espécie de documento informada incorretamente!");
}

// The account and its digit as most of the bank's records carry them.
std::string ContaEDigito(const TREZoCedente& c) {
    // Eight positions of account and one of digit, nine in all: account 12345678 with digit 9
    // gives 123456789. A missing digit becomes "0" and a longer one is cut to its first character,
    // because the records and the bar code count on exactly one.
    return ZT(c.GetConta(), 8) + (c.ContaDigito.empty() ? std::string("0") : c.ContaDigito.substr(0, 1));
}

// Keeps the last five characters, so a longer agency loses its leading ones instead of pushing the
// following fields along.
std::string AgenciaCinco(const TREZoCedente& c) { return ZT(rtl::RightStr(c.GetAgencia(), 5), 5); }

// Keeps the last nine characters: 0123456789 becomes 123456789. The bar code, the printed field
// and the CNAB 400 record share this form and so stay in agreement.
std::string NossoNumeroNove(TREZoTitulo& t) { return ZT(rtl::RightStr(t.GetNossoNumero(), 9), 9); }

// The agency, zero-filled on the right, with its digit, then the account
// and its digit, as the CNAB 240 records carry them.
void AgenciaConta240(TRegistroCNAB& r, const TREZoCedente& c) {
    // Nineteen positions: 5 for the agency, 1 for its digit, 12 for the account, 1 for its digit.
    // The file header, the batch header and segment P all rely on that width.
    r.L(EsquerdaZeros(c.GetAgencia(), 5)).X(c.AgenciaDigito, 1).L(DigitosZT(c.GetConta(), 12)).X(c.ContaDigito, 1);
}

}  // namespace

// Some of these values steer the code below. TamanhoConta and TamanhoMaximoNossoNum set where
// fields end in the returns, and LayoutVersaoLote, besides being written in the batch header,
// chooses what segment P puts in positions 61 and 62.
TREZoBancoSafra::TREZoBancoSafra(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 422;
    Digito = 7;
    Nome = "Banco Safra";
    TamanhoAgencia = 5;
    TamanhoConta = 8;
    TamanhoCarteira = 1;
    TamanhoMaximoNossoNum = 9;
    LayoutVersaoArquivo = 87;
    LayoutVersaoLote = 45;
}

std::string TREZoBancoSafra::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    // The calculator is a member that outlives the call, so it is reset before it receives this
    // title's number.
    CalcDigito.Reset();
    CalcDigito.Documento = t.GetNossoNumero();
    CalcDigito.Calcular();
    const int r = CalcDigito.ModuloFinal();
    // Eleven minus the remainder, with two exceptions: remainder 0 would give 11 and remainder 1
    // would give 10, neither of which fits one digit, so they become "1" and "0". A remainder of 4
    // gives "7".
    return r == 0 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

// The check digit is not added: the printed field shows the same nine positions the bar code
// carries.
std::string TREZoBancoSafra::MontarCampoNossoNumero(TREZoTitulo& t) { return NossoNumeroNove(t); }

std::string TREZoBancoSafra::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    // Agency 01234 and account 12345678 with digit 9 print as "01234 / 123456789".
    return AgenciaCinco(c) + " / " + ContaEDigito(c);
}

std::string TREZoBancoSafra::MontarCodigoBarras(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    // The free field must come to 25 positions: 1 + 5 + 9 + 9 + 1. The helpers above fix the three
    // middle widths, so a change in one of them breaks the bar code.
    const std::string livre = CampoLivreConferido("7" + AgenciaCinco(c) + ContaEDigito(c) + NossoNumeroNove(t) + "2", t);
    // Bank 3, currency 1, due factor 4, amount 10 and free field 25 make 43 positions; the check
    // digit completes the standard 44.
    return InserirDigitoCodigoBarras(ZN(Numero, 3) + "9" + CalcularFatorVencimento(t.GetVencimento()) +
                                     ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre);
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoSafra::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    // The number is kept because the titles and the trailer repeat it. The count and the total
    // restart here, otherwise a second file made with the same object would include the titles of
    // the first.
    NumeroRemessaAtual = numeroRemessa;
    QtdeTitulosRemessa = 0;
    ValorTotalRemessa = rtl::Currency();
    TRegistroCNAB r(400);
    // The pieces put the agency and account at 27 to 40, the bank at 77 to 79, the date at 95 to
    // 100 and the remittance number at 392 to 394, the same places LerRetorno400 reads.
    r.L("01REMESSA01").X("COBRANCA", 15).L(AgenciaCinco(c)).L(ContaEDigito(c)).Brancos(6).X(c.Nome, 30).L("422");
    r.X("BANCO SAFRA", 15).Data(AgoraBoleto(), false).Brancos(291).Z(numeroRemessa, 3).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

// Stored as built; the title joins the file's count and total.
void TREZoBancoSafra::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    // A kind without a row falls back to "01", so an unlisted instruction goes out as a
    // registration.
    const std::string movimento = CodigoDoTipo(kMovimentos400Safra, t.OcorrenciaOriginal.Tipo, "01");
    const int instrucao3 = Inteiro(t.Instrucao3());
    const std::string i1 = rtl::Trim(t.Instrucao1), i2 = rtl::Trim(t.Instrucao2);
    // The fine and the rebate compete for positions 206 to 218. The fine takes them just for a
    // registration with a percentage above zero and an instruction that begins with "16";
    // otherwise the rebate is written there.
    const bool multa = movimento == "01" && t.PercentualMulta > 0 &&
                       (rtl::LeftStr(t.Instrucao1, 2) == "16" || rtl::LeftStr(t.Instrucao2, 2) == "16");
    TRegistroCNAB r(400);
    r.L("1").L(c.GetTipoInscricao() == pFisica ? "01" : "02").L(DigitosZT(c.GetCNPJCPF(), 14));
    r.L(AgenciaCinco(c)).L(ContaEDigito(c)).Brancos(6).X(t.SeuNumero, 25).L(NossoNumeroNove(t)).Brancos(14);
    // Both branches fill six positions, which keeps the later fields in place when there is no
    // interest date.
    if (t.DataMoraJuros > 0)
        r.Data(t.DataMoraJuros, false);
    else
        r.Brancos(6);
    // The number taken from Instrucao3 lands in positions 106 and 107. ContagemEm receives the
    // width and the message for a count that does not fit in two digits.
    r.Brancos(10).L("0").L("00").Brancos(1).L(ContagemEm(instrucao3, 2, "[" + t.GetNossoNumero() + "] Instrução 3 excede o campo"));
    r.X(t.GetCarteira(), 1).L(movimento).X(t.NumeroDocumento, 10).Data(t.GetVencimento(), false);
    r.L(CentavosNoCampo(t.GetValorDocumento(), 13, t, "documento")).L("422").L("00000");
    r.X(Especie400Safra(t.EspecieDoc), 2).L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, false);
    // An Instrucao3 of 1 or more replaces the second instruction with "10". With Instrucao2 "05"
    // and Instrucao3 "3" the record carries "10" here and the 3 goes in the count at 106.
    r.ZT(i1, 2).L(instrucao3 >= 1 ? std::string("10") : ZT(i2, 2)).L(CemVezesNoCampo(t.ValorMoraJuros, 13, t, "juros"));
    r.Data(t.DataDesconto, false).L(CentavosNoCampo(t.ValorDesconto, 13, t, "desconto"));
    r.L(CentavosNoCampo(t.ValorIOF, 13, t, "IOF"));
    // Date 6, rate 4 and the closing "000" make 13 positions, exactly the width of the rebate in
    // the other branch.
    if (multa)
        r.Data(t.DataMulta, false).L(CemVezesNoCampo(t.PercentualMulta, 4, t, "multa")).L("000");
    else
        r.L(CentavosNoCampo(t.ValorAbatimento, 13, t, "abatimento"));
    r.L(s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "03").L(DigitosZT(s.CNPJCPF, 14));
    r.X(s.NomeSacado, 40).X(EnderecoNoCampo(s.Logradouro, " " + s.Numero, 40), 40).X(s.Bairro, 10).Brancos(2);
    r.X(s.CEP, 8);
    r.X(s.Cidade, 15).X(s.UF, 2).X(s.SacadoAvalista().NomeAvalista, 30).Brancos(7).L("422");
    // The sequence number is the list size plus one, so it has to be worked out before the record
    // is added. With the header alone in the list the first title gets 2, which follows the
    // header's fixed 000001.
    r.Z(NumeroRemessaAtual, 3).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
    // Counted after the record is stored: if building a field raises, neither the list nor the
    // totals have changed and the trailer still matches the file.
    ++QtdeTitulosRemessa;
    ValorTotalRemessa += t.GetValorDocumento();
}

// Takes the totals as arguments instead of reading members, so a layout outside this class can
// pass its own. The title count leaves out header and trailer, while the sequence number includes
// them: a header and three titles give count 3 and sequence 5.
void TraillerSafra400(int qtdeTitulos, rtl::Currency valorTotal, int numeroRemessa, TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    r.L("9").Brancos(367).Z(qtdeTitulos, 8).Valor(valorTotal, 15).Z(numeroRemessa, 3);
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
}

void TREZoBancoSafra::GerarRegistroTrailler400(TListaRegistros& linhas) {
    // Reads the state without clearing it; that is left to the next header.
    TraillerSafra400(QtdeTitulosRemessa, ValorTotalRemessa, NumeroRemessaAtual, linhas);
}

// ---- CNAB 240 ------------------------------------------------------------------------------

std::string TREZoBancoSafra::GerarRegistroHeader240(int numeroRemessa) {
    const TREZoCedente& c = Cedente();
    // The clock is read once so that the file header and the batch header carry the same date, and
    // the time belongs to that date even around midnight.
    const rtl::TDateTime agora = AgoraBoleto();
    NumeroRemessaAtual = numeroRemessa;
    // Record numbering and the four pairs of count and value start again with each file, since
    // this method opens both the file and its single batch.
    QtdeRegistrosLote = 0;
    QtdeTitulosSimples = QtdeTitulosVinculados = QtdeTitulosCaucionados = QtdeTitulosDescontados = 0;
    ValorTitulosSimples = ValorTitulosVinculados = ValorTitulosCaucionados = ValorTitulosDescontados = rtl::Currency();
    const std::string tipo = c.GetTipoInscricao() == pFisica ? "1" : "2";
    TRegistroCNAB a(240);
    a.L("422").L("0000").L("0").Brancos(9).L(tipo).L(DigitosZT(c.GetCNPJCPF(), 14)).ZT(c.CodigoCedente, 20, ' ');
    AgenciaConta240(a, c);
    a.Brancos(1).X(c.Nome, 30).X("BANCO SAFRA S/A", 30).Brancos(10).L("1").Data(agora, true);
    a.L(rtl::FormatDateTime("hhnnss", agora)).Z(numeroRemessa, 6).Z(LayoutVersaoArquivo, 3).L("01600").Brancos(69);
    // The batch header gives the beneficiary's document 15 positions, against 14 in the file
    // header, so the two records cannot share that piece.
    TRegistroCNAB l(240);
    l.L("422").L("0001").L("1").L("R").L("01").Brancos(2).Z(LayoutVersaoLote, 3).Brancos(1).L(tipo);
    l.L(DigitosZT(c.GetCNPJCPF(), 15)).ZT(c.CodigoCedente, 20, ' ');
    AgenciaConta240(l, c);
    l.Brancos(1).X(c.Nome, 30).Brancos(80).Z(numeroRemessa, 8).Data(agora, true);
    l.Data(Boleto().DataCreditoLanc, true).Brancos(33);
    // Two 240-position records in one string, separated by a line break and with none at the end.
    return MaiusculasLatin1(std::move(a.Texto())) + "\r\n" + MaiusculasLatin1(std::move(l.Texto()));
}

// Segment P, and for a registration Q and R; the title is left as it was
// (the protest code is worked out here, not written back to it).
std::string TREZoBancoSafra::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const rtl::TDateTime venc = t.GetVencimento();
    const std::string movimento = CodigoDoTipo(kMovimentos240Safra, t.OcorrenciaOriginal.Tipo, "01");
    auto pessoa = [](TREZoPessoa p) { return p == pFisica ? "1" : p == pJuridica ? "2" : "9"; };
    // Worked out ahead of the records because it may raise; no record has been numbered at this
    // point.
    const std::string especie = Especie240Safra(t.EspecieDoc);
    // Comes from the beneficiary, not from the title. The counters below branch on the same value,
    // so code and total have to be changed together.
    const char* carac = c.CaracTitulo == tcVinculada    ? "5"
                        : c.CaracTitulo == tcCaucionada ? "3"
                        : c.CaracTitulo == tcDescontada ? "4"
                                                        : "1";
    // These defaults describe a title without interest: code "3", a zero date and fifteen zeros.
    // They are replaced together, so the code never announces interest that has no value.
    std::string juros = "3", dataJuros = "00000000", valorJuros(15, '0');
    if (t.ValorMoraJuros > 0) {
        juros = t.GetCodigoMora().empty() ? std::string("1") : t.GetCodigoMora().substr(0, 1);
        dataJuros = DataCNAB(t.DataMoraJuros, true);
        // Code "2" has its own formatter; any other code is written as the stored value times one
        // hundred. Both fill 15 positions.
        valorJuros = juros == "2" ? FormatarMoraJuros(15, t) : CemVezesNoCampo(t.ValorMoraJuros, 15, t, "juros");
    }
    // Types up to 2 are written as they are and higher ones become "0". The date follows the
    // value, not the type: without a discount value the date is 0, whatever the title holds.
    const std::string desconto = t.TipoDesconto <= 2 ? std::to_string(t.TipoDesconto) : "0";
    const rtl::TDateTime dataDesconto = t.ValorDesconto > rtl::Currency() ? t.DataDesconto : 0;
    std::string protesto = "3", diasProtesto = "00";
    // Protest needs both a date and a number of days; otherwise "3" and "00" are sent.
    if (t.GetDataProtesto() > 0 && t.GetDiasDeProtesto() > 0) {
        const std::string i1 = rtl::Trim(t.Instrucao1);
        // An Instrucao1 of one character out of 1, 2, 4, 5, 8 and 9 wins. The length test keeps a
        // two-digit instruction such as "10" from being taken for "1". Failing that,
        // TipoDiasProtesto decides: 0 gives "1", 1 gives "2", the rest "0".
        protesto = (i1.size() == 1 && std::string_view("124589").find(i1[0]) != std::string_view::npos)
                       ? i1
                       : std::string(t.TipoDiasProtesto == 0 ? "1" : t.TipoDiasProtesto == 1 ? "2" : "0");
        diasProtesto = ContagemEm(t.GetDiasDeProtesto(), 2, "[" + t.GetNossoNumero() + "] Dias de protesto excedem o campo");
    }
    // Counted from the due date: a write-off date 30 days after it gives 30, in three positions.
    const std::string diasBaixa =
        t.DataBaixa > 0 ? ContagemEm(rtl::DaysBetween(venc, t.DataBaixa), 3, "[" + t.GetNossoNumero() + "] Dias de baixa excedem o campo")
                        : "000";
    const std::string i2 = rtl::Trim(t.Instrucao2);
    // Writes the 17 positions the segments have in common. The number goes up before it is
    // written, so the order of the calls is the order in the file: a first registration takes 1, 2
    // and 3 for P, Q and R, and the next title starts at 4.
    auto inicio = [&](TRegistroCNAB& r, const char* segmento) {
        ++QtdeRegistrosLote;
        r.L("422").L("0001").L("3").Z(QtdeRegistrosLote, 5).L(segmento).Brancos(1).L(movimento);
    };
    TRegistroCNAB p(240);
    inicio(p, "P");
    AgenciaConta240(p, c);
    p.Brancos(1).X(t.GetNossoNumero(), 20).X(t.GetCarteira(), 1).L(c.TipoCarteira == tctRegistrada ? "1" : "2");
    p.L(c.TipoDocumento == 2 ? "2" : "1");
    // Positions 61 and 62 depend on the batch version. The constructor sets 45, which leads to the
    // second branch; 60 writes who issues and who distributes the slip instead.
    if (LayoutVersaoLote == 60)
        p.L(c.ResponEmissao == tbBancoEmite ? "1" : "2").L(c.IdentDistribuicao == tbBancoDistribui ? "1" : "2");
    else
        p.L(carac).L("2");
    // A title without a document number goes out under its nosso-número, so the field is not left
    // blank.
    p.X(rtl::Trim(t.NumeroDocumento).empty() ? t.GetNossoNumero() : t.NumeroDocumento, 15).Data(venc, true);
    p.L(CentavosNoCampo(t.GetValorDocumento(), 15, t, "documento")).L(EsquerdaZeros(c.GetAgencia(), 5)).Brancos(1);
    p.L(especie).L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, true).L(juros).L(dataJuros).L(valorJuros);
    p.L(desconto).Data(dataDesconto, true).L(CentavosNoCampo(t.ValorDesconto, 15, t, "desconto"));
    p.L(CentavosNoCampo(t.ValorIOF, 15, t, "IOF")).L(CentavosNoCampo(t.ValorAbatimento, 15, t, "abatimento"));
    p.X(t.SeuNumero, 25).X(protesto, 1).L(diasProtesto).X(i2, 1).L(diasBaixa).L("09").Zeros(10).Brancos(1);
    std::string registros = std::move(p.Texto());
    // A title enters exactly one of the four groups, and kinds outside the three named ones count
    // as simple, just as they get code "1" above. This happens before the movement test, so
    // instructions are counted as well as registrations.
    if (c.CaracTitulo == tcVinculada) {
        ++QtdeTitulosVinculados;
        ValorTitulosVinculados += t.GetValorDocumento();
    } else if (c.CaracTitulo == tcCaucionada) {
        ++QtdeTitulosCaucionados;
        ValorTitulosCaucionados += t.GetValorDocumento();
    } else if (c.CaracTitulo == tcDescontada) {
        ++QtdeTitulosDescontados;
        ValorTitulosDescontados += t.GetValorDocumento();
    } else {
        ++QtdeTitulosSimples;
        ValorTitulosSimples += t.GetValorDocumento();
    }
    // Other movements need segment P alone and take one record number instead of three.
    if (movimento != "01") return registros;

    // Reduced to digits and brought to eight positions before it is cut, so both substr calls find
    // their characters: 12345-678 is written as 12345 and 678.
    const std::string cep = ZT(rtl::SomenteNumeros(s.CEP), 8);
    TRegistroCNAB q(240);
    inicio(q, "Q");
    q.L(pessoa(s.Pessoa)).L(DigitosZT(s.CNPJCPF, 15)).X(rtl::Trim(s.NomeSacado), 40);
    q.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).X(rtl::Trim(s.Bairro), 15);
    q.L(cep.substr(0, 5));
    // The guarantor's kind is "0" when there is no document for one; otherwise it follows the same
    // codes as the payer.
    q.L(cep.substr(5, 3)).X(rtl::Trim(s.Cidade), 15).X(s.UF, 2).L(rtl::Trim(av.CNPJCPF).empty() ? "0" : pessoa(av.Pessoa));
    q.ZT(av.CNPJCPF, 15).X(av.NomeAvalista, 40).L("422").X(t.GetNossoNumero(), 20).Brancos(8);
    const rtl::TStringList& m = t.Mensagem();
    TRegistroCNAB r(240);
    inicio(r, "R");
    // Two empty groups of 24 positions each, code, date and value, stand before the fine, which
    // has the same shape. They must stay so that the fine begins at position 66.
    r.L("0").L("00000000").Zeros(15).L("0").L("00000000").Zeros(15);
    if (t.PercentualMulta > 0)
        r.L(t.MultaValorFixo ? "1" : "2").Data(t.DataMulta, true).L(CemVezesNoCampo(t.PercentualMulta, 15, t, "multa"));
    else
        r.L("0").L("00000000").Zeros(15);
    // Takes the first two messages; the count is tested before each access, so a title with one
    // message or none gets blanks.
    r.Brancos(10).X(m.Count() > 0 ? m[0] : std::string(), 40).X(m.Count() > 1 ? m[1] : std::string(), 40).Brancos(61);
    return registros + "\r\n" + q.Texto() + "\r\n" + r.Texto();
}

std::string TREZoBancoSafra::GerarRegistroTrailler240(TListaRegistros&) {
    TRegistroCNAB l(240);
    // The counter holds the detail records, so the batch adds 2 for its own header and trailer,
    // and the file below adds 4 to include the file's pair. Two registrations make 6 details, 8
    // records in the batch and 10 in the file.
    l.L("422").L("0001").L("5").Brancos(9).Z(QtdeRegistrosLote + 2, 6);
    l.Z(QtdeTitulosSimples, 6).Valor(ValorTitulosSimples, 17).Z(QtdeTitulosVinculados, 6).Valor(ValorTitulosVinculados, 17);
    l.Z(QtdeTitulosCaucionados, 6).Valor(ValorTitulosCaucionados, 17);
    l.Z(QtdeTitulosDescontados, 6).Valor(ValorTitulosDescontados, 17).Brancos(125);
    TRegistroCNAB a(240);
    a.L("422").L("9999").L("9").Brancos(9).L("000001").Z(QtdeRegistrosLote + 4, 6).L("000000").Brancos(205);
    return l.Texto() + "\r\n" + a.Texto();
}

// ---- Returns -------------------------------------------------------------------------------

// The checks come before anything of the beneficiary changes.
void TREZoBancoSafra::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    // A file without lines gives an empty header; the bank number then falls back to -1 and the
    // next test refuses the file.
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (NumeroOu(Sub(h, 77, 79), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    // These 14 positions hold the agency and the account with its digit, as the remittance header
    // wrote them, and are compared below with the beneficiary's code brought to the same width.
    const std::string codigo = rtl::Trim(Sub(h, 27, 40));
    const std::string nome = DeLatin1(rtl::Trim(Sub(h, 47, 76)));
    const std::string_view d1 = linhas.size() > 1 ? linhas[1] : std::string_view();
    const std::string agencia = rtl::Trim(Sub(d1, 18, 22)), agenciaDigito = rtl::Trim(Sub(d1, 22, 22));
    // With TamanhoConta at 8 the account is 23 to 30 and its digit 31, the nine positions
    // ContaEDigito fills in the remittance.
    const std::string conta = rtl::Trim(Sub(d1, 23, 22 + TamanhoConta)), contaDigito = Sub(d1, 31, 31);
    ValidarDadosRetorno(agencia, conta);
    // Skipped when the beneficiary is to be read from the file, since there is then nothing to
    // compare with.
    if (!b.LeCedenteRetorno && codigo != ZT(c.CodigoCedente, 14))
        throw rtl::Exception("Código da Empresa do arquivo inválido");
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    b.NumeroArquivo = NumeroOu(Sub(h, 392, 394), 0);
    // Set from the first detail even if LeCedenteRetorno is off. Any value other than 1, including
    // a missing detail, counts as a company.
    c.SetTipoInscricao(NumeroOu(Sub(d1, 2, 3), 0) == 1 ? pFisica : pJuridica);
    if (b.LeCedenteRetorno) {
        // A document the setter refuses is ignored on purpose of the flow: the remaining fields
        // and the titles are still read.
        try {
            c.SetCNPJCPF(Sub(d1, 4, 17));
        } catch (const rtl::Exception&) {
        }
        c.CodigoCedente = codigo;
        c.Nome = nome;
        c.SetAgencia(agencia);
        c.AgenciaDigito = agenciaDigito;
        c.SetConta(conta);
        c.ContaDigito = contaDigito;
    }
    // Emptied after the checks, so a file refused by them leaves the earlier titles in place.
    b.ListadeBoletos.clear();
    // Leaves out the first and last lines, header and trailer: of five lines, 1 to 3 are read.
    // Adding to i instead of subtracting from the unsigned size avoids wrapping round on an empty
    // list.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        t.SetNossoNumero(Campo(l, 63, 71));
        const int ocorrencia = NumeroOu(Campo(l, 109, 110), 0);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        // Reasons are read for refused entries alone, and 247 is the kind the table gives to code
        // 3. Code and wording are added together so the two lists stay in step: 011 adds "011" and
        // "011-NOSSO NÚMERO FORA DA FAIXA".
        if (ocorrencia == 3) {
            const std::string motivo(Campo(l, 105, 107));
            t.MotivoRejeicaoComando().Add(motivo);
            t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(247, NumeroOu(motivo, 0)));
        }
        t.SetCarteira(Campo(l, 108, 108));
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        // A day of "00" means no due date, and the title's date is then left untouched. The credit
        // date below follows the same rule.
        if (Campo(l, 147, 148) != "00") t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.EspecieDoc = std::string(Campo(l, 174, 175));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 189, 201));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        LerValoresRetorno400(t, l);
        if (Campo(l, 296, 297) != "00") t.DataCredito = LerDataCNAB(Campo(l, 296, 301));
    }
}

void TREZoBancoSafra::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (NumeroOu(Sub(h, 1, 3), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string documento = rtl::SomenteNumeros(Sub(h, 19, 32));
    // Here the document identifies the beneficiary; agency and account are passed empty.
    ValidarDadosRetorno({}, {}, documento);
    b.DataArquivo = LerDataCNAB(Sub(h, 144, 151));
    b.NumeroArquivo = NumeroOu(Sub(h, 158, 163), 0);
    if (b.LeCedenteRetorno) {
        std::string convenio = rtl::Trim(Sub(h, 33, 41));
        // Removes the leading zeros: 000012345 becomes 12345. If there are nothing but zeros the
        // search returns npos, and the min turns that into the full length, leaving an empty
        // string.
        convenio.erase(0, std::min(convenio.find_first_not_of('0'), convenio.size()));
        c.SetTipoInscricao(Sub(h, 18, 18) == "1" ? pFisica : pJuridica);
        c.Nome = DeLatin1(rtl::Trim(Sub(h, 73, 102)));
        try {
            c.SetCNPJCPF(documento);
        } catch (const rtl::Exception&) {
        }
        c.Convenio = convenio;
        c.SetAgencia(rtl::Trim(Sub(h, 53, 57)));
        c.AgenciaDigito = rtl::Trim(Sub(h, 58, 58));
        c.SetConta(rtl::Trim(Sub(h, 59, 70)));
        c.ContaDigito = rtl::Trim(Sub(h, 71, 71));
    }
    b.ListadeBoletos.clear();
    // The first function fills a title from segment T and the second adds the amounts and dates of
    // segment U to it.
    LerSegmentosTU(
        b, linhas,
        [this](TREZoTitulo& t, std::string_view l) {
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 16, 17), 0));
            // The field has 20 positions from 38 on; the nine of the nosso-número, 38 to 46, are
            // taken.
            t.SetNossoNumero(Campo(l, 38, 37 + TamanhoMaximoNossoNum));
            t.SetCarteira(Campo(l, 58, 58));
            DeLatin1(Campo(l, 59, 73), t.NumeroDocumento);
            // Tests the whole eight-digit date, not just the day, before replacing the due date.
            if (LerNumeroCNAB(Campo(l, 74, 81)) != 0) t.SetVencimento(LerDataCNAB(Campo(l, 74, 81)));
            t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 82, 96)));
            DeLatin1(Campo(l, 106, 130), t.SeuNumero);
            t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 199, 213));
            LerMotivosSegmentoT(*this, t, l, 214);
        },
        [](TREZoTitulo& t, std::string_view l) {
            LerValoresSegmentoU(t, l);
            LerDatasSegmentoU(t, l);
        });
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoSafra::CodOcorrenciaToTipo(int codigo) { return TipoDaOcorrencia(kOcorrenciasSafra, codigo); }

// The reverse search of the occurrence table, from kind to code.
std::string TREZoBancoSafra::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) { return CodigoDaOcorrencia(kOcorrenciasSafra, tipo); }

std::string TREZoBancoSafra::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    return DescricaoDaOcorrencia(kOcorrenciasSafra, tipo);
}

std::string TREZoBancoSafra::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    // The wordings belong to refused entries, so any other kind gets an empty text, even for a
    // number that is in the table.
    if (tipo != 247) return {};
    const char* t = BuscarTexto(kMotivosEntradaSafra, motivo);
    // A number without wording is still shown: 12 becomes "012 - Outros Motivos".
    return t ? t : ZN(motivo, 3) + " - Outros Motivos";
}

TREZoTipoOcorrencia TREZoBancoSafra::CodOcorrenciaRemessaToTipo(int codigo) {
    // Follows the CNAB 400 movement codes; 1 and any code without a row come back as a
    // registration.
    return TipoDoCodigo(kTiposRemessaSafra, codigo, oc::toRemessaRegistrar);
}

}  // namespace quarv::boleto
