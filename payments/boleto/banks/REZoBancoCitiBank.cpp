/*
 * Turns a title into Citibank's bar code, printed fields and CNAB 240 records, and translates the
 * bank's return codes. GerarRegistroHeader240 opens the file and the batch,
 * GerarRegistroTransacao240 adds two records per title while raising the batch counters and total,
 * and GerarRegistroTrailler240 reads and clears them, so the three depend on that order. The digit
 * from CalcularDigitoNossoNumero goes into the bar code, the printed number and segment P alike.
 * Return codes and kinds are looked up in one table, in both directions.
 */
#include "payments/boleto/banks/REZoBancoCitiBank.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

TREZoBancoCitiBank::TREZoBancoCitiBank(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 745;
    Digito = 5;
    Nome = "CITIBANK";
    // The fixed layouts below lean on these widths: 11 digits plus the check digit fill the
    // 12-character field of segment P, and complete the free field of 25 as 1 + 3 + 9 + 11 + 1.
    // The account slice in MontarCodigoBarras counts on an account held in 12 digits.
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 5;
    TamanhoConta = 12;
    TamanhoCarteira = 3;
}

// Neither digit check does anything for this bank, so a blank digit passes;
// MontarCampoCodigoCedente then leaves it out with its hyphen.
void TREZoBancoCitiBank::ValidarDigitoAgencia() {}
void TREZoBancoCitiBank::ValidarDigitoConta() {}

std::string TREZoBancoCitiBank::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    // CalcDigito is a member kept between calls, so it is reset before the next number goes in.
    // 00000012345 gives 5.
    CalcDigito.Reset();
    CalcDigito.Documento = t.GetNossoNumero();
    CalcDigito.Calcular();
    return std::to_string(CalcDigito.DigitoFinal());
}

std::string TREZoBancoCitiBank::MontarCampoNossoNumero(TREZoTitulo& t) {
    return t.GetNossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoCitiBank::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    std::string r = rtl::RightStr(c.GetAgencia(), 5);
    if (!rtl::Trim(c.AgenciaDigito).empty()) r += "-" + c.AgenciaDigito;
    r += "/" + c.GetConta();
    if (!rtl::Trim(c.ContaDigito).empty()) r += "-" + c.ContaDigito;
    return r;
}

std::string TREZoBancoCitiBank::MontarCodigoBarras(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    // The slice starts at the second character and takes nine: account 001234567890 with digit 1
    // gives 012345678. The min keeps substr from throwing on an account without digits, where a
    // start of 1 would be out of range.
    const std::string conta = rtl::SomenteNumeros(c.GetConta() + c.ContaDigito);
    const std::string livre =
        CampoLivreConferido("3" + ZT(t.GetCarteira(), 3) + conta.substr(std::min<size_t>(1, conta.size()), 9) +
                                rtl::LeftStr(t.GetNossoNumero(), 12) + CalcularDigitoNossoNumero(t),
                            t);
    // The parts make 43 digits: 4 fixed, 4 of due-date factor, 10 of amount in cents and 25 of
    // free field. The check digit goes in as the fifth, so 74599722... becomes 745969722...
    return InserirDigitoCodigoBarras("7459" + CalcularFatorVencimento(t.GetVencimento()) +
                                     ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre);
}

// ---- CNAB 240 ------------------------------------------------------------------------------

std::string TREZoBancoCitiBank::GerarRegistroHeader240(int numeroRemessa) {
    const TREZoCedente& c = Cedente();
    const rtl::TDateTime agora = AgoraBoleto();
    const std::string tipo = c.GetTipoInscricao() == pFisica ? "1" : "2";
    // Columns follow from the order and widths of the calls alone, so a record must still add up
    // to 240 after a change; widening one field moves those behind it.
    TRegistroCNAB a(240);
    a.L("745").L("0000").L("0").Brancos(9).L(tipo).L(DigitosZT(c.GetCNPJCPF(), 14)).X(c.CodigoCedente, 20);
    a.L("00000").Brancos(1).L(DigitosZT(c.GetConta(), 12)).Brancos(2).X(c.Nome, 30).X("CITIBANK", 30).Brancos(10);
    a.L("1").Data(agora, true).L(rtl::FormatDateTime("hhnnss", agora)).Z(numeroRemessa, 6).L("040").L("01600");
    a.Brancos(69);
    TRegistroCNAB l(240);
    l.L("745").L("0001").L("1").L("R").L("01").Brancos(2).L("030").Brancos(1).L(tipo);
    l.L(DigitosZT(c.GetCNPJCPF(), 15)).X(c.CodigoCedente, 20).L("00000").Brancos(1).L(DigitosZT(c.GetConta(), 12));
    l.Brancos(2).X(c.Nome, 30).Brancos(80).L("00000000").Data(agora, true).L("00000000").Brancos(33);
    return a.Texto() + "\r\n" + l.Texto();
}

// Segments P and Q, numbered in turn; the title's amount joins the batch total.
std::string TREZoBancoCitiBank::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const rtl::TDateTime venc = t.GetVencimento();
    const std::string movimento = CodigoDoTipo(kMovimentos240CitiBTG, t.OcorrenciaOriginal.Tipo, "01");
    const std::string especie = rtl::SameText(rtl::Trim(t.EspecieDoc), "DM") || rtl::SameText(rtl::Trim(t.EspecieDoc), "DMI")
                                    ? "03"
                                    : "99";
    const std::string emissao = c.ResponEmissao == tbBancoEmite ? "1" : "2";
    // Protest needs a due date and a later protest date. Due 20/05/2024 with protest ten days on
    // writes code 1 and 10 days; otherwise 3 and 00 go out.
    const bool protesto = t.GetDataProtesto() > venc && venc > 0;
    const std::string dias = protesto ? ContagemEm(rtl::DaysBetween(venc, t.GetDataProtesto()), 2,
                                                   "[" + t.GetNossoNumero() + "] Dias de protesto excedem o campo")
                                      : "00";
    // Counts before writing, so the first segment is 00001. It has to run once per segment, P
    // before Q, because the trailer's record count is built on the same counter.
    auto inicio = [&](TRegistroCNAB& r, const char* segmento) {
        ++QtdRegsLote;
        r.L("745").L("0001").L("3").Z(QtdRegsLote, 5).L(segmento).Brancos(1).L(movimento);
    };
    ValorTotalTitulos += t.GetValorDocumento();
    ++QtdTitulosLote;

    TRegistroCNAB p(240);
    inicio(p, "P");
    p.L("00000").Brancos(1).L(DigitosZT(c.GetConta(), 12)).Brancos(2);
    p.X(t.GetNossoNumero() + CalcularDigitoNossoNumero(t), 12).Brancos(8).X(rtl::LeftStr(c.Modalidade, 1), 1);
    p.L("1").Brancos(1).L(emissao).L(emissao).X(t.NumeroDocumento, 10).Brancos(5).Data(venc, true);
    p.L(CentavosNoCampo(t.GetValorDocumento(), 15, t, "documento")).L("00000").Brancos(1).X(especie, 2);
    p.L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, true).L("1").L("00000000");
    p.L(NumeroNoCampo(CemVezes(t.ValorMoraJuros), 15, t, "juros")).L("1");
    // A zero discount sends a date of 0, which comes out as eight zeros, instead of the due date.
    p.Data(t.ValorDesconto != rtl::Currency() ? venc : 0, true).L(CentavosNoCampo(t.ValorDesconto, 15, t, "desconto"));
    p.L(CentavosNoCampo(t.ValorIOF, 15, t, "IOF")).L(CentavosNoCampo(t.ValorAbatimento, 15, t, "abatimento"));
    p.X(t.NumeroDocumento, 25).L(protesto ? "1" : "3").L(dias).L(t.DataBaixa > 0 && t.DataBaixa > venc ? "1" : "2");
    p.Brancos(3).L("09").L("0000000000").Brancos(1);

    // Padding to 8 digits first keeps both substr calls within the text for a short CEP; 88000100
    // splits into 88000 and 100.
    const std::string cep = ZT(rtl::SomenteNumeros(s.CEP), 8);
    const std::string endereco =
        EnderecoNoCampo(rtl::Trim(s.Logradouro), rtl::Trim(s.Numero).empty() ? std::string() : ", " + s.Numero, 40);
    TRegistroCNAB q(240);
    inicio(q, "Q");
    q.L(TipoPessoa240(s.Pessoa)).L(DigitosZT(s.CNPJCPF, 15)).X(s.NomeSacado, 40).X(rtl::Trim(endereco), 40);
    q.X(s.Bairro, 15).L(cep.substr(0, 5)).L(cep.substr(5, 3)).X(s.Cidade, 15).X(s.UF, 2);
    q.L(rtl::Trim(av.CNPJCPF).empty() ? "0" : TipoPessoa240(av.Pessoa)).X(EsquerdaZeros(av.CNPJCPF, 15), 15);
    q.X(av.NomeAvalista, 40).L("000").L("000").L("000").Brancos(14).Brancos(8);
    std::string registros = p.Texto() + "\r\n";
    registros += q.Texto();
    return registros;
}

// The batch counts its header, segments and trailer; the counters and the
// total are cleared however the trailer ends.
std::string TREZoBancoCitiBank::GerarRegistroTrailler240(TListaRegistros&) {
    struct Zerar {
        TREZoBancoCitiBank& l;
        ~Zerar() { l.ZerarContadoresLote(); }
    } zerar{*this};
    // The result is built before zerar is destroyed, so the values are read first and cleared
    // afterwards. Two titles leave 4 records counted, and the batch trailer says 6, with the batch
    // header and itself.
    return Trailers240ComTotal("745", QtdRegsLote, QtdTitulosLote, ValorTotalTitulos);
}

namespace {

// The return movement codes of the CNAB 240 frame the bank's layout follows
// (segment T, 016-017); a code not listed is "other occurrences", never the
// remittance kind a registration would be taken for.
const TOcorrenciaBanco kOcorrenciasCitiBank240[] = {
    {2, 246, "02-Entrada Confirmada"},
    {3, 247, "03-Entrada Rejeitada"},
    {6, 205, "06-Liquidação"},
    {9, 116, "09-Baixa"},
    {11, 284, "11-Títulos em Carteira (em Ser)"},
    {12, 92, "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, 91, "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, 295, "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {17, 206, "17-Liquidação após Baixa ou Liquidação Título não Registrado"},
    {23, 186, "23-Remessa a Cartório"},
    {24, 251, "24-Retirada de Cartório"},
    {25, 223, "25-Protestado e Baixado"},
    {26, 202, "26-Instrução Rejeitada"},
    {28, 173, "28-Débito de Tarifas/Custas"},
};

}  // namespace

TREZoTipoOcorrencia TREZoBancoCitiBank::CodOcorrenciaToTipo(int codigo) {
    return TipoDaOcorrencia(kOcorrenciasCitiBank240, codigo);
}

std::string TREZoBancoCitiBank::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    return CodigoDaOcorrencia(kOcorrenciasCitiBank240, tipo);
}

std::string TREZoBancoCitiBank::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // The table has no row for this kind, so its text is given here before the lookup.
    return tipo == oc::toRetornoOutrasOcorrencias ? "Outras Ocorrencias"
                                                   : DescricaoDaOcorrencia(kOcorrenciasCitiBank240, tipo);
}

// Segment T as segment P writes it: the number at 038-048 (its digit at
// 049) and the kind of collection at 058, where the frame's defaults read
// the number at 046 and the wallet at 039.
int TREZoBancoCitiBank::GetPosicaoNossoNumeroRetorno() {
    // The column follows the layout set in Boleto() at the time of the call; anything but c240
    // gets the base class's value.
    return Boleto().LayoutRemessa == c240 ? 38 : TREZoBancoClass::GetPosicaoNossoNumeroRetorno();
}
int TREZoBancoCitiBank::GetPosicaoCarteiraRetorno() {
    return Boleto().LayoutRemessa == c240 ? 58 : TREZoBancoClass::GetPosicaoCarteiraRetorno();
}
int TREZoBancoCitiBank::GetTamanhoCarteiraRetorno() {
    return Boleto().LayoutRemessa == c240 ? 0 : TREZoBancoClass::GetTamanhoCarteiraRetorno();
}

}  // namespace quarv::boleto
