/*
 * Computes the number digit, free field and bar code of bank 047, writes its CNAB 400 and CNAB 240
 * remittances, and reads the returns of both formats into titles. The bar code builds on a chain:
 * the eight-digit nosso número gets its digit, both go into a 23-digit key, and two more digits
 * complete the free field. In CNAB 240 the lot's counters are shared state: writing a title raises
 * them, the trailer turns them into totals and then clears them, so the trailer must come last.
 * While a return is read, the code tables turn movement and reason numbers into occurrence types
 * and texts.
 */
#include "payments/boleto/banks/REZoBancoBanese.h"

#include <utility>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Texts of the reasons that come with occurrence type 116.
const TCodigoTexto kMotivosBaixaBanese[] = {
    {9, "COMANDADA BANCO"},
    {10, "COMANDADA CLIENTE ARQUIVO"},
    {11, "COMANDADA CLIENTE ONLINE"},
    {12, "DECURSO PRAZO CLIENTE"},
    {13, "DECURSO PRAZO BANCO"},
    {14, "PROTESTADO"},
    {15, "TITULO EXCLUIDO"},
};
// Texts of the reasons that come with occurrence type 205. The numbers overlap those of other
// lists, so a reason has no meaning without its occurrence.
const TCodigoTexto kMotivosLiquidacaoBanese[] = {
    {1, "POR SALDO"},
    {2, "POR CONTA"},
    {3, "NO PROPRIO BANCO"},
    {4, "COMPENSAÇÃO ELETRONICA"},
    {5, "COMPENSAÇÃO CONVENCIONAL"},
    {6, "POR MEIO ELETRÔNICO"},
    {7, "DEPOIS DE FERIADO LOCAL"},
    {8, "EM CARTÓRIO"},
};
// Each row names two occurrence types that share one list of reasons; a row for a single type
// repeats it. The search stops at the first row that matches, so a type placed in two rows would
// use the upper one.
const TMotivosOcorrencia kMotivosBanese[] = {
    {116, 116, kMotivosBaixaBanese},
    {205, 205, kMotivosLiquidacaoBanese},
    {277, 277, kMotivosTarifa240Maiusculas},
    {193, 247, kMotivosRecusa240Maiusculas},
};

// The return codes of both formats, and four more in CNAB 240 only.
const TTabelaOcorrencias kTabelaBanese{kOcorrenciasBaneseBanestes, kOcorrenciasBaneseBanestes240, {}};

// Movement codes of the CNAB 400 remittance. A type that is not listed is sent as "01" by
// GerarRegistroTransacao400; the CNAB 240 segments take their code from TipoOcorrenciaToCodRemessa
// instead.
const TTipoCodigo kMovimentosBanese[] = {{oc::toRemessaBaixar, "02"}, {oc::toRemessaConcederAbatimento, "04"},
                                         {oc::toRemessaCancelarAbatimento, "05"}, {oc::toRemessaAlterarVencimento, "06"},
                                         {oc::toRemessaProtestar, "09"}, {11, "20"}, {12, "18"},
                                         {oc::toRemessaAlterarNumeroControle, "08"}, {16, "31"}};

// A zero date means not set and never counts as after. The comparison is strict: a date equal to
// the due date gives false, so a count of zero days is not written.
bool Apos(rtl::TDateTime d, rtl::TDateTime venc) { return d > 0 && d > venc; }

// A text right-aligned in n characters of the file, blank-filled.
std::string Direita(const std::string& utf8, int n) { return ZT(ParaLatin1(rtl::Copy(utf8, 1, n)), n, ' '); }

}  // namespace

// The sizes fit the bar code key: 2 of agency, 9 of account with its digit, 9 of nosso número with
// its digit and the 3 of "047" make 23.
TREZoBancoBanese::TREZoBancoBanese(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 47;
    Digito = 7;
    Nome = "Banese";
    TamanhoMaximoNossoNum = 9;
    TamanhoAgencia = 2;
    TamanhoConta = 9;
    TamanhoCarteira = 2;
}

// The agency digit is not checked; the CNAB 240 records carry it as it was entered.
void TREZoBancoBanese::ValidarDigitoAgencia() {}
// The account digit is not checked here either, but it is part of the bar code key, so one that is
// not numeric makes CalcularCampoLivre refuse the title.
void TREZoBancoBanese::ValidarDigitoConta() {}

// Called by the CNAB 240 trailer once its records are built. Without it the next file would start
// numbering and adding where the last one stopped.
void TREZoBancoBanese::ZerarContadoresLote() {
    TREZoBancoClass::ZerarContadoresLote();
    ValorTitulosLote = rtl::Currency();
    RegistrosLote = 0;
    TitulosLote = 0;
}

// Strips the punctuation but sets no limit on the length, unlike NossoNumero8.
std::string TREZoBancoBanese::NossoNumeroSomenteDigitos(TREZoTitulo& t) { return rtl::SomenteNumeros(t.GetNossoNumero()); }

// The bank's nosso número has 8 digits: a larger one would be cut in the
// key and the records, so it is refused.
static std::string NossoNumero8(TREZoTitulo& t) { return NumeroEm(rtl::SomenteNumeros(t.GetNossoNumero()), 8); }

// The digit covers the agency in three characters followed by the eight of the number, eleven in
// all. CalcDigito is shared by the calculations of this object, so Reset has to come before the
// new document is set.
std::string TREZoBancoBanese::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    CalcDigito.Reset();
    CalcDigito.Documento = ZT(Cedente().GetAgencia(), 3) + NossoNumero8(t);
    CalcDigito.Calcular();
    return std::to_string(CalcDigito.DigitoFinal());
}

std::string TREZoBancoBanese::MontarCampoNossoNumero(TREZoTitulo& t) {
    // Number and digit are joined and then read as one value: 00001234 with digit 5 gives
    // "000012345". If the digit is not numeric the value falls to 0 and the field becomes nine
    // zeros. The limit of 18 characters keeps the value inside an int64_t.
    const std::string texto = NossoNumero8(t) + rtl::Trim(CalcularDigitoNossoNumero(t));
    const int64_t n = rtl::IsDigits(texto) && texto.size() <= 18 ? rtl::StrToInt64Def(texto, 0) : 0;
    return ZN(n, 9);
}

// The agency is printed as entered and the account is filled to eight digits, so agency 31 and
// account 1234567-8 give "31/012345678". An account that is not a number prints as zeros.
std::string TREZoBancoBanese::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + "/" + ZN(rtl::StrToInt64Def(rtl::Trim(c.GetConta()), 0), 8) + c.ContaDigito;
}

// The key must be 23 digits (a 2-digit agency, account and nosso número of
// their sizes): any other length is refused, never read past.
std::string TREZoBancoBanese::CalcularCampoLivre(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const std::string conta = rtl::Copy(ZN(rtl::StrToInt64Def(rtl::Trim(c.GetConta()), 0), 8) + rtl::Trim(c.ContaDigito), 1,
                                        TamanhoConta);
    // Agency, account, nosso número and the bank's number, in this order. The weights below go by
    // position, so a part of the wrong size would shift all that follow it; the length test stops
    // that.
    std::string chave = rtl::Trim(c.GetAgencia()) + conta + rtl::Trim(MontarCampoNossoNumero(t)) + "047";
    if (chave.size() != 23 || !rtl::IsDigits(chave))
        throw EREZoBoleto("Chave do código de barras do Banese deve ter 23 dígitos (" + chave + ")");
    // First digit, modulus 10: weights 2 and 1 alternate, starting and ending with 2 over the 23
    // digits.
    static const char kPesos1[] = "21212121212121212121212";
    // Second digit, modulus 11: weights 2 to 7 counted from the right over 24 digits, so the first
    // digit itself has weight 2.
    static const char kPesos2[] = "765432765432765432765432";
    int soma = 0;
    for (size_t i = 0; i < 23; ++i) {
        const int p = (chave[i] - '0') * (kPesos1[i] - '0');
        // A product above 9 counts as the sum of its two digits: 7 x 2 = 14 becomes 14 - 9 = 5.
        soma += p > 9 ? p - 9 : p;
    }
    // For the key 31 001234567 000012345 047 the sum is 63, so the first digit is 10 - 3 = 7. A
    // sum ending in 0 gives 0, not 10.
    int d1 = soma % 10 == 0 ? 0 : 10 - soma % 10;
    int r;
    // The second digit depends on the first. A remainder of 1 would need 11 - 1 = 10, which is no
    // single digit, so the first digit is raised by one and the sum redone. That adds 2 to the sum
    // and the remainder becomes 3; when 9 wraps to 0 the sum drops by 18 and the remainder becomes
    // 5. Two passes are therefore enough.
    for (;;) {
        soma = 0;
        const std::string base = chave + std::to_string(d1);
        for (size_t i = 0; i < 24; ++i) soma += (base[i] - '0') * (kPesos2[i] - '0');
        r = soma % 11;
        if (r != 1) break;
        d1 = (d1 + 1) % 10;
    }
    // The free field is the key plus both digits, 25 in total. With the key of the example and
    // first digit 7 the sum is 274, the remainder 10 and the second digit 1, so it ends in "71".
    // The result is also kept in CampoLivreCalculado.
    CampoLivreCalculado = chave + std::to_string(d1) + std::to_string(r == 0 ? 0 : 11 - r);
    return CampoLivreCalculado;
}

std::string TREZoBancoBanese::MontarCodigoBarras(TREZoTitulo& t) {
    // Computed first, so a title whose key is refused throws before the rest of the bar code is
    // put together.
    const std::string livre = CalcularCampoLivre(t);
    // Bank 047, currency 9, four digits of due factor, ten of amount in cents and the 25 of the
    // free field make 43; the inserted check digit completes the 44.
    return InserirDigitoCodigoBarras("0479" + CalcularFatorVencimento(t.GetVencimento()) +
                                     ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre);
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoBanese::GerarRegistroHeader400(int, TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    // The account lands at 27-37, the name at 47-76, the bank at 77-79 and the date at 95-100, the
    // same places from which LerRetorno400 reads them.
    r.L("01REMESSA01").X("COBRANCA", 15).ZT(rtl::SomenteNumeros(rtl::Copy(rtl::Trim(Cedente().GetConta()), 1, 11)), 11);
    r.Brancos(9).X(Cedente().Nome, 30).L("047").X("Banese", 8).Brancos(7).Data(AgoraBoleto(), false).Brancos(294);
    // The header is the first record of the file, so its number is fixed; the titles count on from
    // it.
    r.L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

void TREZoBancoBanese::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const rtl::TDateTime venc = t.GetVencimento();
    const bool clienteEmite = c.ResponEmissao == tbCliEmite || c.ResponEmissao == tbBancoNaoReemite;
    std::string instrucoes;
    // A protest date after the due date takes over the instruction field: five days later gives
    // "P605", and the title's two instructions are not sent. Otherwise they go in, two characters
    // each.
    if (Apos(t.GetDataProtesto(), venc))
        instrucoes = "P6" + ContagemEm(rtl::DaysBetween(venc, t.GetDataProtesto()), 2,
                                       MensagemDiasExcedidos(t.GetNossoNumero(), "protesto"));
    else
        instrucoes = ZT(rtl::Trim(t.Instrucao1), 2) + ZT(rtl::Trim(t.Instrucao2), 2);
    // "0" means no guarantor and depends on the document alone, not on the name. A guarantor with
    // a document who is neither a person nor a company gets "9".
    const std::string avalista = rtl::Trim(av.CNPJCPF).empty() ? "0" : av.Pessoa == pFisica ? "1" : av.Pessoa == pJuridica ? "2" : "9";
    const rtl::TStringList& mensagem = std::as_const(t).Mensagem();
    const std::string nn = t.GetNossoNumero();

    TRegistroCNAB r(400);
    r.L("1").L(c.GetTipoInscricao() == pFisica ? "01" : "02");
    r.L(EsquerdaZeros(rtl::SomenteNumeros(c.GetCNPJCPF()), 14));
    r.ZT(rtl::SomenteNumeros(rtl::Copy(rtl::Trim(c.GetConta()), 1, 11)), 11).Brancos(9).X(t.SeuNumero, 25);
    // Number and check digit sit in the ten characters of 63-72; the return reads the number back
    // from 63-70 without the digit.
    r.L(EsquerdaZeros(NossoNumero8(t) + CalcularDigitoNossoNumero(t), 10)).L(t.PercentualMulta > 0 ? "1" : "0");
    // Two decimals are implied: a fine of 2 per cent is written as 200.
    r.L(NumeroNoCampo(CemVezes(t.PercentualMulta), 9, t, "multa")).Brancos(6).L("0000");
    r.L(avalista).ZT(rtl::SomenteNumeros(av.CNPJCPF), 14);
    // The carteira is reduced to its numeric value in one position, so "01" becomes "1".
    r.L(ZN(rtl::StrToInt64Def(rtl::Trim(t.GetCarteira()), 0), 1)).L(CodigoDoTipo(kMovimentosBanese, t.OcorrenciaOriginal.Tipo, "01"));
    // The amount field is thirteen wide, but its first three are fixed zeros, so the value has the
    // same ten digits as in the bar code.
    r.X(t.NumeroDocumento, 10).Data(venc, false).L("000").Z(CentavosCodigoBarras(t.GetValorDocumento()), 10).L("047");
    // Who issues the slip decides both the fixed agency field and the kind of document: "00501"
    // with "01" when the client does, "00000" with "21" when the bank does.
    r.L(clienteEmite ? "00501" : "00000").L(clienteEmite ? "01" : "21").L(GetCodigoAceite(t)).Data(t.DataDocumento, false);
    r.X(instrucoes, 4).L(t.ValorMoraJuros > 0 ? "0" : "9");
    r.L(NumeroNoCampo(CemVezes(t.ValorMoraJuros), 12, t, "juros"));
    // A discount date before the year 2000 is treated as not set.
    r.Data(t.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? t.DataDesconto : 0, false).Valor(t.ValorDesconto, 13);
    r.Valor(t.ValorIOF, 13).Valor(t.ValorAbatimento, 13).L(GetTipoInscricaoSacado(t));
    r.ZT(rtl::SomenteNumeros(s.CNPJCPF), 14).X(s.NomeSacado, 40).X(EnderecoNoCampo(s.Logradouro, s.Numero, 40), 40);
    r.X(s.Bairro, 12);
    r.X(s.CEP, 8).X(s.Cidade, 15).X(s.UF, 2).X(mensagem.Count() > 0 ? mensagem[0] : std::string(), 40).L("000");
    // The list already holds the header, so the first title gets number 2. It must be read before
    // the record is appended.
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    // The whole record is put in upper case at the end, so no text field needs it on its own. The
    // CNAB 240 records are not treated this way.
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

void TREZoBancoBanese::GerarRegistroTrailler400(TListaRegistros& linhas) { TREZoBancoClass::GerarRegistroTrailler400(linhas); }

// ---- CNAB 240 ------------------------------------------------------------------------------

std::string TREZoBancoBanese::GerarRegistroHeader240(int numeroRemessa) {
    const TREZoCedente& c = Cedente();
    const std::string tipo = c.GetTipoInscricao() == pFisica ? "1" : "2";
    const std::string cnpj = rtl::SomenteNumeros(c.GetCNPJCPF()), agencia = rtl::SomenteNumeros(c.GetAgencia());
    // The clock is read once, so the file header and the lot header cannot show different days
    // around midnight.
    const rtl::TDateTime agora = AgoraBoleto();
    TRegistroCNAB a(240);
    // Agency at 53-57, account at 59-70 and its digit at 71 are the positions LerRetorno240 uses
    // to recognise the beneficiary.
    a.L("04700000").Brancos(9).L(tipo).ZT(cnpj, 14).ZT(c.Convenio, 20).ZT(agencia, 5).ZT(c.AgenciaDigito, 1);
    a.ZT(c.GetConta(), 12).ZT(c.ContaDigito, 1).Brancos(1).X(c.Nome, 30).X("BANESE", 30).Brancos(10).L("1");
    a.Data(agora, true).L(rtl::FormatDateTime("hhnnss", agora)).Z(numeroRemessa, 6).L("101").L("00000").Brancos(20);
    // The text at 192 tells the bank whether the file is a test or a real one, as set by
    // Homologacao.
    a.ZT(Boleto().Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO", 20, ' ').Brancos(29);
    TRegistroCNAB l(240);
    l.L("04700011R01").Brancos(2).L("060").Brancos(1).L(tipo).ZT(cnpj, 15).ZT(c.Convenio, 20).ZT(agencia, 5);
    // The beneficiary's name is right-aligned in the lot header, though left-aligned in the file
    // header.
    l.ZT(c.AgenciaDigito, 1).ZT(c.GetConta(), 12).ZT(c.ContaDigito, 1).Brancos(1).L(Direita(c.Nome, 30)).Brancos(80);
    // The remittance number has eight digits here and six in the file header.
    l.Z(numeroRemessa, 8).Data(agora, true).L("00000000").Brancos(33);
    // Both headers are returned as one text with a line break between them.
    return a.Texto() + "\r\n" + l.Texto();
}

std::string TREZoBancoBanese::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const rtl::TDateTime venc = t.GetVencimento();
    const std::string nn = t.GetNossoNumero();
    // The value joins the lot's total here, so writing the same title twice would count it twice
    // in the trailer.
    ValorTitulosLote += t.GetValorDocumento();
    ++TitulosLote;
    // Each segment is numbered in the lot after the one before it, as the
    // frame's lot counts its records (the title's number on its three
    // segments repeated the numbers).
    auto seq = [&] { return ContagemEm(RegistrosLote + 1, 5, "Quantidade de registros excede o máximo do lote (99999)"); };
    const std::string mov = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    const std::string especie = GetCodigoEspecieDocumento(t);   // the CNAB 240 table of the engine
    const bool juros = t.ValorMoraJuros > 0;
    const std::string mora = t.GetCodigoMora();
    // A code set on the title wins, shortened to its first character, even when there is no
    // interest. Without one, "1" goes with an interest amount and "3" with none.
    const std::string codJuros = juros && mora.empty() ? "1" : mora.empty() ? "3" : mora.substr(0, 1);
    const bool desconto = t.ValorDesconto > rtl::Currency();
    const bool protesto = t.GetDataProtesto() > 0 && t.GetDiasDeProtesto() > 0;
    // A write-off date on or before the due date is ignored and the default period is used.
    const bool baixa = Apos(t.DataBaixa, venc);
    const bool multa = t.PercentualMulta > 0;
    const std::string agencia = rtl::SomenteNumeros(c.GetAgencia());
    const std::string digitos = rtl::SomenteNumeros(nn);

    TRegistroCNAB p(240);
    p.L("04700013").L(seq()).L("P ").L(mov).ZT(agencia, 5).ZT(c.AgenciaDigito, 1).ZT(c.GetConta(), 12);
    p.ZT(c.ContaDigito, 1).Brancos(1).ZT(digitos.size() > 2 ? digitos.substr(2) : std::string(), 20).L("11122");
    p.X(t.NumeroDocumento, 15).Data(venc, true).Z(CentavosCodigoBarras(t.GetValorDocumento()), 15).L("00000");
    p.Brancos(1).ZT(especie, 2, ' ').L(GetCodigoAceite(t)).Data(t.DataDocumento, true).X(codJuros, 1);
    // Without interest, both date and amount are zero, whatever date the title holds.
    p.Data(juros ? t.DataMoraJuros : 0, true).L(juros ? NumeroNoCampo(CemVezes(t.ValorMoraJuros), 15, t, "juros")
                                                      : std::string(15, '0'));
    p.L(desconto ? "1" : "0").Data(desconto ? t.DataDesconto : 0, true).Valor(desconto ? t.ValorDesconto : rtl::Currency(), 15);
    // An empty seu número is replaced by the document number in the record; the title itself is
    // not changed.
    p.Valor(t.ValorIOF, 15).Valor(t.ValorAbatimento, 15).X(t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero, 25);
    // "1" with the days in two digits when a protest date gives at least one day, otherwise "3"
    // with "00".
    p.L(protesto ? "1" : "3").L(protesto ? ContagemEm(t.GetDiasDeProtesto(), 2, MensagemDiasExcedidos(nn, "protesto")) : "00");
    // "2" needs a protest after the due date and no write-off date; in the other cases it is "1",
    // with the days that follow.
    p.L(Apos(t.GetDataProtesto(), venc) && !baixa ? "2" : "1");
    // A due date of 20 May and a write-off on 19 June give "030"; with no valid write-off date the
    // period is "060".
    p.L(baixa ? ContagemEm(rtl::DaysBetween(venc, t.DataBaixa), 3, MensagemDiasExcedidos(nn, "baixa")) : "060");
    p.L("09").Zeros(10).L("1");
    ++RegistrosLote;

    TRegistroCNAB q(240);
    q.L("04700013").L(seq()).L("Q ").L(mov).L(s.Pessoa == pJuridica ? "2" : "1").ZT(rtl::SomenteNumeros(s.CNPJCPF), 15);
    // Name, address, district, city and state are right-aligned in this segment, cut to their size
    // first.
    q.L(Direita(s.NomeSacado, 40));
    q.L(Direita(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40));
    q.L(Direita(s.Bairro, 15)).ZT(rtl::SomenteNumeros(s.CEP), 8).L(Direita(s.Cidade, 15)).L(Direita(s.UF, 2));
    // The guarantor's kind follows the name, not the document as in CNAB 400: no name gives "0",
    // and whoever is not a company counts as a person.
    q.L(rtl::Trim(av.NomeAvalista).empty() ? "0" : av.Pessoa == pJuridica ? "2" : "1");
    q.ZT(rtl::SomenteNumeros(av.CNPJCPF), 15).L(Direita(av.NomeAvalista, 40)).L("000").Zeros(20).Brancos(8);
    ++RegistrosLote;

    // Segment R is written even without a fine, with zeros in its fields, so a title takes three
    // records.
    TRegistroCNAB r(240);
    r.L("04700013").L(seq()).L("R ").L(mov).L("0").Zeros(8).Zeros(15).L("0").Zeros(8).Zeros(15);
    // "0" no fine, "1" a fixed amount, "2" a percentage. The amount is held in PercentualMulta in
    // both cases, and MultaValorFixo says how to read it.
    r.L(!multa ? "0" : t.MultaValorFixo ? "1" : "2");
    // A fine with no date of its own starts the day after the due date: due on 20 May, it runs
    // from the 21st.
    r.Data(!multa ? 0 : t.DataMulta > 0 ? t.DataMulta : venc + 1, true);
    r.L(multa ? NumeroNoCampo(CemVezes(t.PercentualMulta), 15, t, "multa") : std::string(15, '0'));
    r.Brancos(110).Zeros(29).Brancos(2).L("0").Brancos(9);
    ++RegistrosLote;
    return p.Texto() + "\r\n" + q.Texto() + "\r\n" + r.Texto();
}

std::string TREZoBancoBanese::GerarRegistroTrailler240(TListaRegistros& linhas) {
    TRegistroCNAB l(240);
    // The lot's own header and trailer are added to the segments: two titles make 6 + 2 = 8
    // records. The second count leaves out the first entry of the list, which holds the headers.
    l.L("04700015").Brancos(9).Z(RegistrosLote + 2, 6).Z(static_cast<int64_t>(linhas.size()) - 1, 6);
    l.Valor(ValorTitulosLote, 17).Zeros(69).Brancos(125);
    TRegistroCNAB a(240);
    // The file's header and trailer come on top of the lot's, so the same two titles give 6 + 4 =
    // 10.
    a.L("04799999").Brancos(9).L("000001").Z(RegistrosLote + 4, 6).L("000000").Brancos(205);
    // Both trailers need RegistrosLote, so the counters may be cleared only after the two records
    // are filled.
    ZerarContadoresLote();
    return l.Texto() + "\r\n" + a.Texto();
}

// ---- Returns -------------------------------------------------------------------------------

void TREZoBancoBanese::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    // Missing lines are taken as empty text, so an empty file fails the bank test below instead of
    // being read out of bounds.
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    const std::string_view l2 = linhas.size() > 1 ? linhas[1] : std::string_view();
    if (Sub(h, 1, 3) != "047") throw EREZoBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 73, 102))), agencia = rtl::Trim(Sub(h, 53, 57));
    // The account in the twelve of 059-070 and its digit at 071, where the
    // remittance's header writes them (059-063 held its leading zeros).
    const std::string conta = rtl::Trim(Sub(h, 59, 70)), contaDigito = Sub(h, 71, 71);
    b.NumeroArquivo = NumeroOu(Sub(h, 158, 163), 0);
    // Joins day, month and two-digit year. Zeros in the file give -1, which the callers take as no
    // date and leave the old value in place; a plain 0 could not be told from a stored empty date.
    auto data6 = [](const std::string& d, const std::string& m, const std::string& a) {
        return d + "/" + m + "/" + a == "00/00/00" ? -1.0 : LerDataCNAB(d + m + a);
    };
    // The year is taken from its last two digits: "21052024" at 192 is read as 210524.
    if (const double d = data6(Sub(l2, 192, 193), Sub(l2, 194, 195), Sub(l2, 198, 199)); d >= 0) b.DataArquivo = d;
    if (const double d = data6(Sub(l2, 200, 201), Sub(l2, 202, 203), Sub(l2, 206, 207)); d >= 0) b.DataCreditoLanc = d;
    std::string documento = c.GetTipoInscricao() == pJuridica ? rtl::Trim(Sub(l2, 19, 33)) : rtl::Trim(Sub(l2, 23, 33));
    const size_t n = c.GetTipoInscricao() == pJuridica ? 14 : 11;
    // The field is wider than the document and filled with zeros on the left, so the last digits
    // count: "011222333000181" becomes "11222333000181" for a company, and a person keeps eleven.
    if (documento.size() > n) documento = documento.substr(documento.size() - n);
    ValidarDadosRetorno(agencia, conta + contaDigito, documento, true);
    if (b.LeCedenteRetorno) CedenteDoRetorno240(c, nome, documento, agencia, conta, contaDigito, Sub(l2, 18, 18));
    b.ListadeBoletos.clear();
    // The title opened by the last T. The U and W segments that follow complete it, and those that
    // come before the first T are skipped.
    TREZoTitulo* t = nullptr;
    auto dataU = [](std::string_view campo) { return LerNumeroCNAB(campo.substr(0, 6)) != 0 ? LerDataCNAB(campo) : 0.0; };
    // The first and last lines are the file's header and trailer. The lot's records go through the
    // loop but match no segment. Writing i + 1 < size avoids the wrap of size - 1 on an empty
    // list.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        const std::string_view segmento = Campo(l, 14, 14);
        if (segmento == "T") {
            t = &b.AdicionarTitulo();
            t->SeuNumero = rtl::Trim(DeLatin1(Campo(l, 106, 130)));
            DeLatin1(Campo(l, 59, 69), t->NumeroDocumento);
            const std::string codigo(Campo(l, 16, 17));
            t->OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(codigo, 0));
            t->Sacado().NomeSacado = DeLatin1(Campo(l, 149, 188));
            if (const double v = data6(Sub(l, 74, 75), Sub(l, 76, 77), Sub(l, 80, 81)); v >= 0) t->SetVencimento(v);
            t->SetValorDocumento(LerValorLiquidacao(*t, Campo(l, 82, 96)));
            t->ValorDespesaCobranca = LerValorCNAB(Campo(l, 199, 213));
            // The number right-aligned in the twenty of 038-057, where segment
            // P writes it (fifteen from 042 lost its last digit), and no
            // wallet: 040-041 is inside the number, 058 the kind of wallet.
            t->SetNossoNumero(NumeroEm(rtl::SomenteNumeros(Campo(l, 38, 57)), TamanhoMaximoNossoNum));
            // Positions 214-215 depend on the movement: for 06, 09 and 17 they are the settlement
            // channel, for 02, 03, 26 and 30 a reason.
            if (codigo == "06" || codigo == "09" || codigo == "17") {
                t->CodigoLiquidacao = Sub(l, 214, 215);
                t->CodigoLiquidacaoDescricao = DescricaoCanalLiquidacao(t->CodigoLiquidacao);
                const std::string forma = Sub(l, 216, 217);
                const int f = NumeroOu(forma, 0);
                t->Liquidacao.FormaPagto = f == 1 ? "Dinheiro" : f == 2 ? "Cheque" : "";
            }
            if (codigo == "02" || codigo == "03" || codigo == "26" || codigo == "30") {
                const int motivo = NumeroOu(Campo(l, 214, 215), 0);
                if (motivo != 0) {
                    // Stored from the number, so a leading zero is lost: "08" becomes "8". Segment
                    // W and CNAB 400 keep the two characters.
                    t->MotivoRejeicaoComando().Add(std::to_string(motivo));
                    t->DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, motivo));
                }
            }
            const int banco = NumeroOu(Campo(l, 97, 99), -1);
            // Zeros for the receiving bank are replaced by 104, while a field that is not a number
            // stays as -1.
            t->Liquidacao.Banco = banco == 0 ? 104 : banco;
            t->Liquidacao.Agencia = std::string(Campo(l, 100, 104));
            t->Liquidacao.Origem.clear();
            // Seu número and document that are empty or just zeros take the nosso número, so the
            // title can still be found by them. This has to follow SetNossoNumero above.
            const std::string nnt = t->GetNossoNumero();
            if (t->SeuNumero.find_first_not_of('0') == std::string::npos) t->SeuNumero = nnt;
            if (rtl::Trim(t->NumeroDocumento).find_first_not_of('0') == std::string::npos) t->NumeroDocumento = nnt;
        } else if (t && segmento == "U") {
            // The U segment overwrites the dates and amounts of the title; a date whose first six
            // digits are zero is stored as 0.
            t->DataOcorrencia = dataU(Campo(l, 138, 145));
            t->DataCredito = dataU(Campo(l, 146, 153));
            t->ValorMoraJuros = LerValorCNAB(Campo(l, 18, 32));
            t->ValorDesconto = LerValorCNAB(Campo(l, 33, 47));
            t->ValorAbatimento = LerValorCNAB(Campo(l, 48, 62));
            t->ValorIOF = LerValorCNAB(Campo(l, 63, 77));
            t->ValorPago = LerValorLiquidacao(*t, Campo(l, 78, 92));
            t->ValorRecebido = LerValorLiquidacao(*t, Campo(l, 93, 107));
            t->ValorOutrasDespesas = LerValorCNAB(Campo(l, 108, 122));
            t->ValorOutrosCreditos = LerValorCNAB(Campo(l, 123, 137));
        } else if (t && segmento == "W") {
            // The text is looked up under the movement of this W record, not the one stored from
            // the T segment, and is added after the reasons already there.
            const std::string m(Campo(l, 29, 30));
            t->MotivoRejeicaoComando().Add(m);
            t->DescricaoMotivoRejeicaoComando().Add(
                CodMotivoRejeicaoToDescricao(CodOcorrenciaToTipo(NumeroOu(Campo(l, 16, 17), 0)), rtl::StrToInt(m)));
        }
    }
}

void TREZoBancoBanese::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    const std::string_view l2 = linhas.size() > 1 ? linhas[1] : std::string_view();
    if (NumeroOu(Sub(h, 77, 79), -1) != 47) throw EREZoBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 47, 76))), conta = rtl::Trim(Sub(h, 27, 37));
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    // Kind 01 is a person, whose eleven digits end the fourteen-character field at 7-17; otherwise
    // all fourteen are used.
    const bool cpf = NumeroOu(Sub(l2, 2, 3), 0) == 1;
    const std::string documento = cpf ? Sub(l2, 7, 17) : Sub(l2, 4, 17);
    // The file is compared with the registered beneficiary only when that one is not to be read
    // from the file.
    if (!b.LeCedenteRetorno) {
        if (documento != rtl::SomenteNumeros(c.GetCNPJCPF())) throw EREZoBoleto("CNPJ\\CPF do arquivo inválido");
        const std::string minha = rtl::SomenteNumeros(c.GetConta());
        // The registered account may be longer than the file's, and its ending is what must match:
        // 00012345678 accepts a file with 12345678.
        if (minha.size() < conta.size() || minha.substr(minha.size() - conta.size()) != conta)
            throw EREZoBoleto("Agencia\\Conta do arquivo inválido");
    }
    // From here on the beneficiary takes the file's data in both cases, also after a successful
    // comparison.
    c.Nome = nome;
    c.SetCNPJCPF(documento);
    c.SetConta(conta);
    c.SetTipoInscricao(cpf ? pFisica : pJuridica);
    b.ListadeBoletos.clear();
    // Every kind has two codes twenty apart, such as 1 and 21 for "DM".
    static const std::pair<int, const char*> kEspecies[] = {{1, "DM"},  {21, "DM"}, {2, "NP"},  {22, "NP"},
                                                            {3, "NS"},  {23, "NS"}, {4, "CS"},  {24, "CS"},
                                                            {5, "RC"},  {25, "RC"}, {10, "LC"}, {30, "LC"},
                                                            {11, "DS"}, {31, "DS"}};
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 109, 110), 0));
        // Four reasons of two characters stand at 378, 380, 382 and 384. A blank one is kept as
        // "00" but gets no description, so the two lists can differ in length and must not be
        // matched by index.
        for (int p = 378; p <= 384; p += 2) {
            std::string m(Campo(l, p, p + 1));
            if (m == "  " || m.empty()) m = "00";
            t.MotivoRejeicaoComando().Add(m);
            if (m != "00")
                t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, NumeroOu(m, 0)));
        }
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        const std::string especie = rtl::Trim(Campo(l, 174, 175));
        // Defaults before the table is tried: a blank code stays "99" and an unknown one such as
        // 15 stays "DV", while 22 ends as "NP".
        t.EspecieDoc = especie.empty() ? "99" : "DV";
        for (const auto& [n, e] : kEspecies)
            if (!especie.empty() && n == NumeroOu(especie, -1)) t.EspecieDoc = e;
        t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 156, 165)));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        LerValoresRetorno400(t, l);
        t.SetNossoNumero(Campo(l, 63, 70));
        t.SetCarteira(Campo(l, 108, 108));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        // One date at 111-116 serves for occurrence, credit and write-off; zeros leave the last
        // two untouched.
        if (LerNumeroCNAB(Campo(l, 111, 116)) != 0) t.DataCredito = t.DataBaixa = LerDataCNAB(Campo(l, 111, 116));
        t.CodigoLiquidacao = std::string(Campo(l, 83, 84));
    }
}

// ---- Code tables ---------------------------------------------------------------------------

std::string TREZoBancoBanese::DescricaoCanalLiquidacao(const std::string& codigo) {
    static const char* const kCanais[] = {"Casa Lotérica",   "Agências CAIXA",        "Compensação Eletrônica",
                                          "Compensação Convencional", "Internet Banking", "Correspondente Bancário",
                                          "Em Cartório"};
    // Codes 2 to 8 map to entries 0 to 6; others, including text that is not a number, give an
    // empty description.
    const int n = NumeroOu(codigo, 0);
    return n >= 2 && n <= 8 ? kCanais[n - 2] : "";
}

TREZoTipoOcorrencia TREZoBancoBanese::CodOcorrenciaToTipo(int codigo) {
    TREZoTipoOcorrencia tipo;
    // The lookup goes by LayoutRemessa also while a return is being read, so that setting decides
    // whether the codes limited to CNAB 240 are found.
    return kTabelaBanese.Tipo(Boleto().LayoutRemessa, codigo, tipo) ? tipo : oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoBanese::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    int codigo;
    // A type missing from the table is written as "02", not as an empty code.
    return kTabelaBanese.Codigo(Boleto().LayoutRemessa, tipo, codigo) ? ZN(codigo, 2) : "02";
}

std::string TREZoBancoBanese::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // The text is found through the code, so a type that falls back to "02" also gets the text of
    // "02".
    const char* t = kTabelaBanese.Texto(Boleto().LayoutRemessa, rtl::StrToInt(TipoOcorrenciaToCod(tipo)));
    return t ? t : "";
}

std::string TREZoBancoBanese::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    for (const auto& g : kMotivosBanese)
        if (g.tipo == tipo || g.outroTipo == tipo) {
            const char* t = BuscarTexto(g.motivos, motivo);
            // A known occurrence with an unlisted reason still gets a text: 77 gives "77 - Outros
            // Motivos" if its list lacks it.
            return t ? t : ZN(motivo, 2) + " - Outros Motivos";
        }
    // An occurrence that belongs to no row has no reasons, and the text is empty.
    return {};
}

}  // namespace quarv::boleto
