/*
 * Implements the layout of bank 322: the printed number and bar code, the CNAB 240 remittance and
 * return, and the code tables. The number built by MontarCampoNossoNumero is the common thread,
 * since the bar code and segment P both take it without its hyphen and the return cuts the title's
 * number out of the same field. A remittance has to run as header, titles, trailer: each title
 * adds to counters kept in the object, and the trailer writes them out and clears them. Occurrence
 * and reason texts come mainly from the Bradesco tables, with a few entries of the bank's own.
 */
#include "payments/boleto/banks/REZoBancoSulcredi.h"

#include <cmath>
#include <cstdlib>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoBradesco.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Remittance movement codes of the kinds (both ways; others register).
const TTipoCodigo kMovimentosSulcredi[] = {
    {1, "02"},  {3, "04"},  {4, "05"},  {5, "07"},  {6, "08"},  {7, "06"},  {9, "09"},  {13, "13"},
    {15, "22"}, {20, "43"}, {27, "03"}, {38, "47"}, {43, "31"}, {45, "40"}, {49, "12"}, {50, "14"},
    {51, "15"}, {52, "16"}, {53, "17"}, {54, "18"}, {55, "19"}, {56, "20"}, {57, "21"}, {58, "23"},
    {59, "24"}, {60, "30"}, {61, "33"}, {62, "34"}, {63, "35"}, {64, "42"}, {65, "44"}, {66, "45"},
    {67, "46"}, {68, "48"}, {69, "49"}, {74, "10"}, {75, "11"}, {90, "61"}};

// Return codes: those of the layouts on Bradesco's scheme, and one of the bank's own.
const TOcorrenciaBanco kOcorrenciasProprias[] = {
    {29, 217, "29-Ocorrências do Sacado"},
};
// The lookups below ask this table for c400 although the files here are CNAB 240, so a new code
// has to be reachable under c400 to be found.
const TTabelaOcorrencias kTabelaSulcredi{kOcorrenciasBradescoCorrespondente, kOcorrenciasProprias, kOcorrenciasProprias};

// A date of a return: "00000000" and text that is no date leave it unset.
void LerDataSulcredi(std::string_view campo, const std::function<void(rtl::TDateTime)>& guardar) {
    if (campo == "00000000") return;
    // When the date is unset the setter is not run at all, so the title keeps the value it already
    // had.
    if (const rtl::TDateTime d = LerDataCNAB(campo, false); d > 0) guardar(d);
}

}  // namespace

// Numero and Nome serve the bank check of the return and its message. The records and the bar code
// spell "322" out themselves, so changing Numero alone would not change them. The maximum of 11
// digits is the width the number has in every field built here.
TREZoBancoSulcredi::TREZoBancoSulcredi(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Digito = 0;
    Nome = "SULCREDI";
    Numero = 322;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 5;
    TamanhoCarteira = 2;
    DensidadeGravacao.clear();
    LayoutVersaoArquivo = 103;
    LayoutVersaoLote = 60;
}

// Modulo 10 (weights 2 and 1 from the right) over the convênio, "9" and the number.
std::string TREZoBancoSulcredi::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    const std::string d = ZT(rtl::Trim(Cedente().Convenio), 7) + "9" + ZT(t.GetNossoNumero(), 11);
    // With convênio 1 and number 123 the digits are 0000001 9 00000000123. From the right, 3x2 +
    // 2x1 + 1x2 + 9x1 + 1x2 = 21, remainder 1, digit 9.
    const int r = static_cast<int>(rtl::SomaPonderada(d, 2, 1, 2, true) % 10);
    // Remainder 0 is handled apart because 10 - 0 would give two characters.
    return std::to_string(r == 0 ? 0 : 10 - r);
}

// Seven digits of convênio, "9", eleven of number, the hyphen and the check digit. The hyphen must
// stay: the bar code and segment P look it up and erase it, and erasing at a position that was not
// found throws.
std::string TREZoBancoSulcredi::MontarCampoNossoNumero(TREZoTitulo& t) {
    return ZT(rtl::Trim(Cedente().Convenio), 7) + "9" + ZT(t.GetNossoNumero(), 11) + "-" + CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoSulcredi::MontarCampoCodigoCedente(TREZoTitulo&) {
    return Cedente().GetAgencia() + "/" + Cedente().GetConta();
}

std::string TREZoBancoSulcredi::MontarCodigoBarras(TREZoTitulo& t) {
    std::string impresso = MontarCampoNossoNumero(t);
    impresso.erase(impresso.find('-'), 1);
    // Without the hyphen the number has 20 digits; widened to 23 and put after "01" it fills the
    // 25 places of the free field.
    const std::string livre = CampoLivreConferido("01" + ZT(impresso, 23), t);
    // Bank 322 and currency 9, then 4 digits of factor, 10 of cents and the 25 of the free field
    // make 43; the check digit is the 44th.
    return InserirDigitoCodigoBarras("3229" + CalcularFatorVencimento(t.GetVencimento()) +
                                     ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre);
}

// The answer depends on the beneficiary's carteira type alone, so every title of a remittance gets
// the same code in segment P.
std::string TREZoBancoSulcredi::ObterFormaCadastramento(TREZoTitulo&) {
    return Cedente().TipoCarteira != tctSimples ? "1" : "2";
}

// ---- CNAB 240 remittance -------------------------------------------------------------------

std::string TREZoBancoSulcredi::GerarRegistroHeader240(int numeroRemessa) {
    // Returns two records, the file header and the header of the single batch 0001. Neither
    // touches the batch counters; the trailer adds them when it writes its totals. LerRetorno240
    // reads document, convênio, name, date and file number from the same columns of the return
    // header, so the two belong together.
    const TREZoCedente& c = Cedente();
    const std::string inscricao = GetTipoInscricaoCedente(), convenio = ZT(c.Convenio, 20, ' ');
    const std::string agencia = DigitosZT(c.GetAgencia(), 5), conta = DigitosZT(c.GetConta(), 12);
    // Account digit and agency/account digit, one column each, used in both headers.
    const std::string digitos = ZT(c.ContaDigito, 1) + XT(c.DigitoVerificadorAgenciaConta, 1);
    TRegistroCNAB a(240);
    a.L("322").L("0000").L("0").Brancos(9).L(inscricao).L(DigitosZT(rtl::Trim(c.GetCNPJCPF()), 14)).L(convenio);
    a.L(agencia).Brancos(1).L(conta).L(digitos).X(c.Nome, 30).X(Nome, 30).Brancos(10).L("1");
    a.L(rtl::FormatDateTime("ddmmyyyy", AgoraBoleto())).L(rtl::FormatDateTime("hhnnss", AgoraBoleto()));
    a.Z(numeroRemessa, 6).Z(LayoutVersaoArquivo, 3).ZT(DensidadeGravacao, 5).Brancos(69);
    TRegistroCNAB l(240);
    l.L("322").L("0001").L("1").L("R").L("01").Brancos(2).Z(LayoutVersaoLote, 3).Brancos(1).L(inscricao);
    l.L(DigitosZT(rtl::Trim(c.GetCNPJCPF()), 15)).L(convenio).L(agencia).Brancos(1).L(conta).L(digitos);
    l.X(c.Nome, 30).Brancos(80).Z(numeroRemessa, 8).L(rtl::FormatDateTime("ddmmyyyy", AgoraBoleto()));
    l.L("00000000").Brancos(33);
    return a.Texto() + "\r\n" + l.Texto();
}

// Writes one title as segments P, Q and R, 240 columns each, joined by line breaks with none after
// the last. Amounts and day counts that do not fit their columns are refused with a message that
// names the title.
std::string TREZoBancoSulcredi::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const rtl::TDateTime venc = t.GetVencimento();
    const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    int64_t cortado = t.ValorMoraJuros.Raw();   // cut to the layout's decimals
    // Raw holds four decimals, so one digit is dropped for each decimal the layout lacks. With two
    // decimals a mora of 0.0050 is 50, then 5, then 0, and counts as no mora: code "3" and a date
    // of zeros.
    for (int i = CasasDecimaisMoraJuros; i < 4; ++i) cortado /= 10;
    std::string codigoMora = GetCodigoMora(t), dataMora = "00000000";
    if (cortado > 0) dataMora = FormatarDataMoraJuros(t, "ddmmyyyy");
    else codigoMora = "3";
    // Code "2" has its own formatting; for the other codes the value is written times a hundred,
    // that is with two decimals.
    const std::string valorMora =
        codigoMora == "2" ? FormatarMoraJuros(15, t)
                          : NumeroNoCampo(CemVezes(t.ValorMoraJuros), 15, t,
                                          "juros");
    // Three columns: one for the kind of days and two for their count, so 5 days end in "05".
    // "300" stands when there is no protest date or no days.
    std::string protesto = "300";
    if (t.GetDataProtesto() != 0 && t.GetDiasDeProtesto() > 0)
        protesto = GetTipoDiasProtesto(t) + ContagemEm(t.GetDiasDeProtesto(), 2,
                                                       "[" + t.GetNossoNumero() + "] Dias de protesto excedem o campo");
    std::string baixa = "    ";
    // A write-off on or before the due date leaves the four columns blank. One 30 days after it,
    // such as 19 June for a due date of 20 May, gives "1030".
    if (t.DataBaixa != 0 && t.DataBaixa > venc)
        baixa = "1" + ContagemEm(rtl::DaysBetween(venc, t.DataBaixa), 3,
                                 "[" + t.GetNossoNumero() + "] Dias para baixa excedem o campo");
    std::string nn = MontarCampoNossoNumero(t);
    nn.erase(nn.find('-'), 1);
    // Starts a segment and numbers it on the way, so the calls must follow the order of the
    // records in the file. The first title takes 1 to 3, the second 4 to 6.
    auto inicio = [&](TRegistroCNAB& r, const char* segmento) {
        ++QtdRegsLote;
        r.L("322").L("0001").L("3").Z(QtdRegsLote, 5).L(segmento).Brancos(1).L(movimento);
    };
    ++QtdTitulosLote;
    // Counted once per title and not per segment; the batch trailer writes both figures.
    ValorTotalTitulos += t.GetValorDocumento();

    TRegistroCNAB p(240);
    inicio(p, "P");
    p.L(DigitosZT(c.GetAgencia(), 5)).Brancos(1).L(DigitosZT(c.GetConta(), 12)).ZT(c.ContaDigito, 1);
    p.ZT(c.DigitoVerificadorAgenciaConta, 1, ' ').ZT(nn, 20).L(GetCodigoCaracteristicaTitulo(t));
    p.L(ObterFormaCadastramento(t)).L(GetCodigoTipoDocumento()).L("2").L("2");
    p.X(rtl::LeftStr(t.NumeroDocumento, 15), 15).Data(venc, true);
    p.L(NumeroNoCampo(CentavosBoleto(t.GetValorDocumento()), 15, t, "documento")).L("00000").L("0");
    p.ZT(GetCodigoEspecieDocumento(t), 2).L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, true);
    p.L(codigoMora).L(dataMora).L(valorMora).L(GetCodigoDesconto(t)).L(FormatarDataDesconto(t, "ddmmyyyy"));
    p.L(NumeroNoCampo(CentavosBoleto(t.ValorDesconto), 15, t, "desconto"));
    p.L(NumeroNoCampo(CentavosBoleto(t.ValorIOF), 15, t, "IOF"));
    p.L(NumeroNoCampo(CentavosBoleto(t.ValorAbatimento), 15, t, "abatimento")).X(t.SeuNumero, 25);
    p.L(protesto).L(baixa).L("09").Zeros(10).L("1");

    const std::string cep = rtl::SomenteNumeros(s.CEP);
    TRegistroCNAB q(240);
    inicio(q, "Q");
    // The field has one column, so only the second character of the code is used: "01" gives "1".
    q.L(GetTipoInscricaoSacado(t).substr(1, 1)).L(DigitosZT(rtl::Trim(s.CNPJCPF), 15)).X(rtl::Trim(s.NomeSacado), 40);
    q.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).X(rtl::Trim(s.Bairro), 15);
    // "88000-100" becomes "88000" and "100". The size test is needed because substr throws when it
    // starts beyond the end, as it would with fewer than five digits.
    q.ZT(cep.substr(0, 5), 5).ZT(cep.size() > 5 ? cep.substr(5, 3) : std::string(), 3).X(rtl::Trim(s.Cidade), 15);
    q.X(s.UF, 2).L(GetTipoInscricaoAvalista(t)).ZT(s.SacadoAvalista().CNPJCPF, 15);
    q.X(s.SacadoAvalista().NomeAvalista, 40).L("000").Brancos(28);

    TRegistroCNAB r(240);
    inicio(r, "R");
    // In the CNAB 240 standard the leading zeros are the second and third discounts, which are not
    // sent. The segment is written even for a title without a fine.
    r.L("0").Zeros(8).Zeros(15).L("0").Zeros(8).Zeros(15).L(GetCodigoMulta(t));
    r.L(FormatarDataMulta(t, "ddmmyyyy"));
    // A percentage with two decimals: 2.5 is written as 250.
    r.L(NumeroNoCampo(CemVezes(t.PercentualMulta), 15, t, "multa"));
    r.Brancos(110).Zeros(8).L("000").L("00000").Brancos(1).Zeros(12).Brancos(2).L("0").Brancos(9);
    return p.Texto() + "\r\n" + q.Texto() + "\r\n" + r.Texto();
}

// The batch counts its header, segments and trailer, the file adds its own
// two records; the counters are cleared however the trailer ends.
std::string TREZoBancoSulcredi::GerarRegistroTrailler240(TListaRegistros&) {
    // The destructor runs once the returned text has been built, so the totals are read before
    // they are cleared. It also runs when a field throws, so the next remittance does not start
    // from old counts.
    struct Zerar {
        TREZoBancoSulcredi& l;
        ~Zerar() { l.ZerarContadoresLote(); }
    } zerar{*this};
    TRegistroCNAB l(240);
    // Two titles make six segments: the batch trailer says 8 records and 2 titles, and the file
    // trailer below says 10 records.
    l.L("322").L("0001").L("5").Brancos(9).Z(QtdRegsLote + 2, 6).Z(QtdTitulosLote, 6);
    l.Valor(ValorTotalTitulos, 17).Zeros(69).Brancos(8).Brancos(117);
    TRegistroCNAB a(240);
    a.L("322").L("9999").L("9").Brancos(9).L("000001").Z(QtdRegsLote + 4, 6).L("000000").Brancos(205);
    return l.Texto() + "\r\n" + a.Texto();
}

// ---- CNAB 240 return -----------------------------------------------------------------------

// Only segments T and U are read (a Y read as a U would overwrite the
// amounts), and none before the first T.
void TREZoBancoSulcredi::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    // A return without lines gets an empty header. Its bank number then falls back to -1, which is
    // never 322, and the file is refused like that of another bank.
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (NumeroOu(Sub(h, 1, 3), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    b.DataArquivo = LerDataCNAB(Sub(h, 144, 151), false);
    b.NumeroArquivo = NumeroOu(Sub(h, 158, 163), 0);
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 73, 102))), documento = rtl::SomenteNumeros(Sub(h, 19, 32));
    const std::string convenio = rtl::Trim(Sub(h, 33, 52));
    // Only digits are compared, so the punctuation of the stored document does not matter.
    if (!b.LeCedenteRetorno && rtl::SomenteNumeros(c.GetCNPJCPF()) != documento)
        throw rtl::Exception("CNPJ\\CPF do arquivo inválido");
    // Name, document and convênio are taken over from the file; agency and account stay as they
    // are.
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.SetCNPJCPF(documento);
        c.Convenio = convenio;
    }
    // Set in both cases: 1 is a person, and any other or unreadable value a company.
    c.SetTipoInscricao(NumeroOu(Sub(h, 18, 18), 0) == 1 ? pFisica : pJuridica);
    // Cleared only after the bank and the beneficiary have been checked, so a refused file leaves
    // the titles as they were.
    b.ListadeBoletos.clear();
    LerSegmentosTU(
        b, linhas,
        [this](TREZoTitulo& t, std::string_view l) {
            DeLatin1(Campo(l, 106, 130), t.SeuNumero);
            DeLatin1(Campo(l, 59, 73), t.NumeroDocumento);
            t.SetCarteira(Campo(l, 58, 58));
            LerDataSulcredi(Campo(l, 74, 81), [&](rtl::TDateTime d) { t.SetVencimento(d); });
            t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 82, 96)));
            // 038-057 holds the printed number segment P sends: the agreement
            // (038-044), "9" (045), the number (046-056) and its digit.
            t.SetNossoNumero(Campo(l, 46, 56));
            t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 199, 213));
            // An unreadable code becomes 0. The kind is set before the reasons are read because
            // the text of a reason depends on it.
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 16, 17), 0));
            LerMotivosSegmentoT(*this, t, l, 214);
            // Has to come after the number is set, as a blank document number takes its value.
            if (rtl::Trim(t.NumeroDocumento).empty()) t.NumeroDocumento = t.GetNossoNumero();
        },
        [](TREZoTitulo& t, std::string_view l) {
            t.ValorMoraJuros = LerValorCNAB(Campo(l, 18, 32));
            t.ValorDesconto = LerValorCNAB(Campo(l, 33, 47));
            t.ValorAbatimento = LerValorCNAB(Campo(l, 48, 62));
            t.ValorIOF = LerValorCNAB(Campo(l, 63, 77));
            // What was paid, which settles a title paid short at it.
            t.ValorRecebido = t.ValorPago = LerValorLiquidacao(t, Campo(l, 78, 92));
            t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 108, 122));
            t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 123, 137));
            // Dates of zeros leave the title's own dates untouched, here and for the credit.
            LerDataSulcredi(Campo(l, 138, 145), [&](rtl::TDateTime d) { t.DataOcorrencia = d; });
            LerDataSulcredi(Campo(l, 146, 153), [&](rtl::TDateTime d) { t.DataCredito = d; });
        });
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoSulcredi::CodOcorrenciaToTipo(int codigo) {
    TREZoTipoOcorrencia tipo;
    // The variable has no value until the lookup succeeds, so it is read only then. Code 29 gives
    // 217 from the bank's own row; a code not listed becomes "other occurrences".
    return kTabelaSulcredi.Tipo(c400, codigo, tipo) ? tipo : oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoSulcredi::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    int codigo;
    // A kind without a return code falls back to "02".
    return kTabelaSulcredi.Codigo(c400, tipo, codigo) ? ZN(codigo, 2) : "02";
}

std::string TREZoBancoSulcredi::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // Goes from kind to code to text, so a kind without a code is described with the text of "02".
    // The null test matters because a std::string cannot be built from a null pointer.
    const char* t = kTabelaSulcredi.Texto(c400, rtl::StrToInt(TipoOcorrenciaToCod(tipo)));
    return t ? t : "";
}

std::string TREZoBancoSulcredi::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    // The kind counts as well as the number, since the same reason can read differently under
    // another occurrence. OutrosMotivos answers when no text is found.
    const char* t = TREZoBancoBradesco::TextoMotivoSemDDA(tipo, motivo);
    return t ? t : OutrosMotivos(motivo);
}

TREZoTipoOcorrencia TREZoBancoSulcredi::CodOcorrenciaRemessaToTipo(int codigo) {
    for (const auto& m : kMovimentosSulcredi)
        if (std::atoi(m.codigo) == codigo) return m.tipo;
    return oc::toRemessaRegistrar;
}

std::string TREZoBancoSulcredi::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) {
    // Kind 4 gives "05"; a kind not in the table is sent as "01". Each of the title's three
    // segments carries the result.
    return CodigoDoTipo(kMovimentosSulcredi, tipo, "01");
}

}  // namespace quarv::boleto
