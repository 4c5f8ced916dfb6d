/*
 * Writes and reads the CNAB 400 files of bank 174 and builds the digit, free field and printed
 * fields of its titles. In a remittance the header opens the list and each title appends a
 * 710-character detail, followed by a 400-character message record when it has more than one
 * message. Record numbers come from the size of the list, so records have to be appended in file
 * order. The return reader checks bank and account before it changes any state, then refills the
 * title list and translates occurrences and reasons through the tables at the top.
 */
#include "payments/boleto/banks/REZoBancoPefisa.h"

#include <algorithm>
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

// Return codes: the bank's own, besides those it shares with C6.
const TOcorrenciaBanco kOcorrenciasPefisa[] = {
    {21, 333, "21-Confirma instrução de não protestar"},
    {38, 256, "38-Título sustado judicialmente"},
    {71, 198, "71-Protesto cancelado pelo Cartório"},
    {72, 113, ""},
    {74, 329, ""},
    {97, 159, "97-Tarifa de sustação de protesto"},
    {98, 264, "98-Tarifa de protesto"},
};
// The bank's own list stands before the shared one in both groups; the lookups below ask for c400.
// An entry with an empty text still translates its code: type 113 gives code 72 and an empty
// description.
const TTabelaOcorrencias kTabelaPefisa{{kOcorrenciasPefisa, kOcorrenciasC6Pefisa}, {kOcorrenciasPefisa, kOcorrenciasC6Pefisa}};

// Types to remittance codes; the next table is the same set the other way round, so a change to
// one needs the matching change in the other. The numbers are easily confused: type 7 is written
// as code 06, while code 7 means type 25.
const TTipoCodigo kMovimentosPefisa[] = {{1, "02"}, {3, "04"},  {4, "05"},  {7, "06"},  {25, "07"},
                                         {9, "09"}, {11, "18"}, {12, "19"}, {33, "31"}};
const TCodigoTipo kTiposRemessaPefisa[] = {{2, 1}, {4, 3}, {5, 4}, {6, 7}, {7, 25}, {9, 9}, {18, 11}, {19, 12}, {31, 33}};

// The reasons the bank's wording is given for, by kind and then for any kind.
const TCodigoTexto kMotivosAlegacaoPefisa[] = {{9238, "9238-Pagador Rejeita Boleto"}, {9239, "9239-Pagador Aceita Boleto"}};
// Reason 9052 is also in the general list with another text. Under type 100 this wording wins,
// because the list of the kind is searched first.
const TCodigoTexto kMotivosAlteracaoPefisa[] = {{9052, "9052-Data de desconto 2 inválida"}};
// Reason zero is a real reason for this type and for 289, so a zero read from a file can't simply
// be taken as "no reason".
const TCodigoTexto kMotivosBaixaArquivoPefisa[] = {{0, "0000-Baixa comandada cliente arquivo"}};
const TCodigoTexto kMotivosBaixaProtestoPefisa[] = {{9203, "9203-Baixa protestado"}};
const TCodigoTexto kMotivosBaixaSimplesPefisa[] = {{9202, "9202-Baixa decurso prazo - banco"}};
const TCodigoTexto kMotivosLiquidacaoPefisa[] = {{9105, "9105-Crédito retido"}};
const TCodigoTexto kMotivosEntradaPefisa[] = {
    {9021, "9021-Digito do nosso numero inválido"},
    {9023, "9023-O nosso numero esta fora da faixa cadastrada para o cedente"},
    {9090, "9090-Entrada - nosso número já está sendo utilizado para mesmo banco/conta"},
    {9999, "9999-Cep do sacado inválido"},
};
const TCodigoTexto kMotivosSustadoPefisa[] = {{0, "0000-Título sustado judicialmente"}};
// Each row is a first type, a last type and the reasons for that range: 205 to 208 share one list,
// the others cover a single type.
const TMotivosOcorrencia kMotivosPefisa[] = {
    {97, 97, kMotivosAlegacaoPefisa},      {100, 100, kMotivosAlteracaoPefisa},
    {120, 120, kMotivosBaixaArquivoPefisa}, {124, 124, kMotivosBaixaProtestoPefisa},
    {127, 127, kMotivosBaixaSimplesPefisa}, {205, 208, kMotivosLiquidacaoPefisa},
    {247, 247, kMotivosEntradaPefisa},      {289, 289, kMotivosSustadoPefisa},
};
const TCodigoTexto kMotivosGeraisPefisa[] = {
    {9052, "9052-Data de desconto inválida"},
    {9059, "9059-Código de ocorrência inválida ou inexistente"},
};

// The codes have gaps (no 14 or 16, then 31 and 99), so the position in the table can't stand in
// for the code.
const TCodigoTexto kEspeciesPefisa[] = {{1, "DM"},  {2, "DS"},  {3, "NP"},  {4, "NS"},  {5, "REC"}, {6, "LC"},
                                        {7, "FC"},  {8, "CN"},  {9, "CT"},  {10, "CQ"}, {11, "CS"}, {12, "MS"},
                                        {13, "ND"}, {15, "DD"}, {17, "CPS"}, {31, "FT"}, {99, "OUT"}};

// Dates before 2000 are "not set": zeros, or blanks where the bank wants them.
std::string DataOuVazio(rtl::TDateTime d, char vazio) {
    // Six characters either way, so the positions after the date hold: 21/05/2024 gives "210524",
    // and an unset date of 0 gives six times the filler.
    return d >= rtl::EncodeDate(2000, 1, 1) ? DataCNAB(d, false) : std::string(6, vazio);
}

// A whole record made plain once written: accents removed, anything else
// outside printable ASCII a blank, upper case.
std::string RegistroPlano(std::string_view latin1) {
    // Accents have to go first. In Latin-1 the accented letters lie above 0x7E, and the loop would
    // turn them into blanks: "São" would come out as "S O" and not "SAO".
    std::string s = RemoverAcentosLatin1(latin1);
    for (char& c : s) {
        // As unsigned char the Latin-1 bytes count as 128 to 255, whether or not plain char is
        // signed on the platform.
        const auto u = static_cast<unsigned char>(c);
        // This also catches tabs and line breaks inside free text, which would otherwise split a
        // record in two. Each character is replaced in place, so no field moves.
        if (u < 0x20 || u > 0x7E)
            c = ' ';
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

// Type 2 and anything unknown end in the last branch and give "3"; 0, 1 and 3 give "1", "2" and
// "4".
const char* CodigoTipoPagamento(uint8_t tipo) { return tipo == 0 ? "1" : tipo == 1 ? "2" : tipo == 3 ? "4" : "3"; }

}  // namespace

TREZoBancoPefisa::TREZoBancoPefisa(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 174;
    Digito = 0;
    Nome = "PEFISA";
    // The same ten digits the free field and the detail reserve for the number. The two digits of
    // the carteira below likewise match its place in both.
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 12;
    TamanhoCarteira = 2;
    LayoutVersaoArquivo = 22;
    LayoutVersaoLote = 0;
    DensidadeGravacao.clear();
    MultiplicadorInicial = 2;
    MultiplicadorFinal = 7;
}

std::string TREZoBancoPefisa::GetLocalPagamento() { return "Pagavel em toda rede bancaria"; }

std::string TREZoBancoPefisa::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    // Weights 2 to 7 run from the right over carteira and number. For 09 and 0000000123 the sum is
    // 3×2 + 2×3 + 1×4 + 9×6 = 70, remainder 4, digit 7. A remainder of 1 gives "P", so the result
    // must be treated as text and never as a number.
    return DigitoModulo11Bradesco(CalcDigito, t.GetCarteira() + t.GetNossoNumero());
}

std::string TREZoBancoPefisa::MontarCampoLivre(TREZoTitulo& t) {
    // The free field has 25 positions: beneficiary code 12, number 10, carteira 2 and one for who
    // issues the boleto. Values 1 to 4 of ResponEmissao give "3", the rest "4".
    const TREZoResponEmissao r = Cedente().ResponEmissao;
    return CampoLivreConferido(DigitosZT(Cedente().CodigoCedente, 12) + DigitosZT(t.GetNossoNumero(), 10) +
                                   DigitosZT(t.GetCarteira(), 2) + (r >= 1 && r <= 4 ? "3" : "4"),
                               t);
}

std::string TREZoBancoPefisa::GetCodigoEspecieDocumento(TREZoTitulo& t) {
    // Blanks around the kind and its case don't matter: "cps" gives "17". A kind outside the table
    // is returned as it was, which lets a title carry the two-digit code itself.
    const std::string e = rtl::Trim(t.EspecieDoc);
    for (const auto& x : kEspeciesPefisa)
        if (rtl::SameText(e, x.texto)) return ZN(x.codigo, 2);
    return t.EspecieDoc;
}

// Deliberately empty: the agency digit is not checked for this bank, and no record or printed
// field built here contains it.
void TREZoBancoPefisa::ValidarDigitoAgencia() {}

std::string TREZoBancoPefisa::MontarCampoNossoNumero(TREZoTitulo& t) {
    // Printed with the carteira and a blank before the digit, as in "0090000000001 P". The detail
    // record uses another form, without carteira or blank.
    return "0" + t.GetCarteira() + t.GetNossoNumero() + " " + CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoPefisa::MontarCampoCodigoCedente(TREZoTitulo&) {
    return Cedente().GetAgencia() + "/" + Cedente().CodigoCedente;
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoPefisa::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(400);
    // The header identifies the beneficiary by CodigoCedente, whereas the details carry
    // CodigoTransmissao.
    r.L("01REMESSA01").L("COBRANCA").Brancos(7).ZT(c.CodigoCedente, 12).Brancos(8).X(c.Nome, 30);
    // The remittance number fills 387 to 394. The record number is fixed at 1 because the header
    // is the first record of the list.
    r.L("174").Brancos(15).Data(AgoraBoleto(), false).Brancos(286).Z(numeroRemessa, 8).L("000001");
    linhas.push_back(RegistroPlano(r.Texto()));
}

// The class also answers false to TemCNAB240; a direct call raises an error and does not hand back
// an empty header.
std::string TREZoBancoPefisa::GerarRegistroHeader240(int) { throw rtl::Exception("Não implementado CNAB240"); }

void TREZoBancoPefisa::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    rtl::Currency juros;
    if (t.ValorMoraJuros > 0) {
        const rtl::Currency m = t.ValorMoraJuros, documento = t.GetValorDocumento();
        // The interest is brought to one amount with two decimals. Code 1 is a monthly percentage,
        // so 3 on 100,00 gives 100 × 3 / 3000 = 0,10 a day; code 3 is a monthly amount divided by
        // 30; code 4 is a percentage of the document. Any other code takes the value as it is.
        // Without interest the amount stays zero.
        juros = t.CodigoMoraJuros == 1   ? rtl::RoundCurrHalfUp(documento * m / 3000, 2)
                : t.CodigoMoraJuros == 3 ? rtl::RoundCurrHalfUp(m / 30, 2)
                : t.CodigoMoraJuros == 4 ? rtl::RoundCurrHalfUp(documento * m / 100, 2)
                                         : m;
    }
    // The record holds a rate, so a fixed fine is converted first: 2,00 on a title of 100,00 is
    // written as "02", with no decimals.
    const rtl::Currency multa = TaxaMultaTitulo(t);
    const std::string inscricao = ZT(GetTipoInscricaoCedente(), 2);
    const std::string documento = DigitosZT(c.GetCNPJCPF(), 14);
    // The two document numbers stand in for each other when one is blank, so a title with only
    // NumeroDocumento "NF123" shows it at both 38 and 111.
    const std::string& seu = rtl::Trim(t.SeuNumero).empty() ? t.NumeroDocumento : t.SeuNumero;
    const std::string& numeroDoc = rtl::Trim(t.NumeroDocumento).empty() ? t.SeuNumero : t.NumeroDocumento;
    // For the fields after position 400, where an absent value is 13 blanks. The amounts of the
    // first 400 positions show zeros instead.
    auto valorOuBrancos = [&](rtl::Currency v, const char* campo) {
        return v > rtl::Currency() ? CentavosNoCampo(v, 13, t, campo) : std::string(13, ' ');
    };
    // Both limits are needed before the detail says whether they are percentages or values. With
    // just a minimum the indicator stays blank, though the minimum itself is still written.
    const bool divergente = t.ValorMinPagamento != rtl::Currency() && t.ValorMaxPagamento != rtl::Currency();

    TRegistroCNAB r(710);
    r.L("1").L(inscricao).L(documento).X(c.CodigoTransmissao, 12).Brancos(8);
    // The number takes 12 positions: a zero, the ten digits and the check digit, so 123 with digit
    // 7 becomes "000000001237".
    r.X(seu, 25).X("0" + t.GetNossoNumero() + CalcularDigitoNossoNumero(t), 12).Brancos(32);
    r.ZT(t.GetCarteira(), 2).L(TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo)).X(numeroDoc, 10);
    r.Data(t.GetVencimento(), false).L(CentavosNoCampo(t.GetValorDocumento(), 13, t, "documento")).Brancos(8);
    r.X(GetCodigoEspecieDocumento(t), 2).L(GetCodigoAceite(t)).Data(t.DataDocumento, false);
    r.X(MontarInstrucoesProtesto(t), 4).L(CemVezesNoCampo(juros, 13, t, "juros"));
    // A missing date is written as zeros in this part of the record; the second and third
    // discounts further on need blanks.
    r.L(DataOuVazio(t.DataDesconto, '0')).L(CentavosNoCampo(t.ValorDesconto, 13, t, "desconto"));
    r.L(DataOuVazio(t.DataMulta, '0')).Brancos(7).L(CentavosNoCampo(t.ValorAbatimento, 13, t, "abatimento"));
    r.L(GetTipoInscricaoSacado(t)).L(DigitosZT(s.CNPJCPF, 14)).X(s.NomeSacado, 40);
    r.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).X(s.Bairro, 12);
    r.X(rtl::SomenteNumeros(s.CEP), 8).X(s.Cidade, 15).X(s.UF, 2).Brancos(30);
    r.L(t.PercentualMulta > 0 ? "2" : "0")
        .L(NumeroNoCampo(EmCasas(multa, 0), 2, t, "multa"))
        .Brancos(1);
    // The count has two positions. A larger one is an error naming the title, not a silently cut
    // number.
    r.L(DataOuVazio(t.DataMoraJuros, '0'))
        .L(ContagemEm(t.GetDiasDeProtesto(), 2, "[" + t.GetNossoNumero() + "] Dias de protesto excedem o campo"));
    // The header is already in the list, so with a size of 1 the first detail is number 2. This
    // closes the first 400 positions; the beneficiary, e-mail and further discounts run on from
    // 401.
    r.Brancos(1).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    r.L(inscricao).L(documento).X(c.Nome, 40);
    r.X(c.Logradouro + " " + c.NumeroRes + " " + c.Complemento, 40).X(c.Cidade, 15);
    r.X(c.UF, 2).X(rtl::SomenteNumeros(c.CEP), 8).X(s.Email, 120);
    r.L(DataOuVazio(t.DataDesconto2, ' ')).L(valorOuBrancos(t.ValorDesconto2, "desconto 2"));
    r.L(DataOuVazio(t.DataDesconto3, ' ')).L(valorOuBrancos(t.ValorDesconto3, "desconto 3"));
    // "P" when a minimum percentage is set and "V" otherwise, but only when both limits are given.
    r.L(CodigoTipoPagamento(t.TipoPagamento)).L(!divergente ? " " : t.PercentualMinPagamento > rtl::Currency() ? "P" : "V");
    r.L(valorOuBrancos(t.ValorMinPagamento, "pagamento mínimo")).L(valorOuBrancos(t.ValorMaxPagamento, "pagamento máximo"));
    r.Brancos(1).L(t.QtdePagamentoParcial != 0 ? ContagemEm(t.QtdePagamentoParcial, 2,
                                                             "[" + t.GetNossoNumero() + "] Quantidade de pagamentos parciais excede o campo")
                                               : std::string(2, ' '));
    // Built before the detail is appended, because the size plus one must still be the detail's
    // own number; the callee adds one more for the message. With one record in the list the detail
    // is 2 and the message 3. It also means that a field raising an error in either record leaves
    // neither in the list.
    std::string mensagem = GerarRegistroMensagens400(t, static_cast<int>(linhas.size()) + 1);
    linhas.push_back(RegistroPlano(r.Texto()));
    if (!mensagem.empty()) linhas.push_back(RegistroPlano(mensagem));
}

std::string TREZoBancoPefisa::GerarRegistroMensagens400(TREZoTitulo& t, int numeroRegistro) {
    const rtl::TStringList& m = t.Mensagem();
    // The first message does not go into this record, so a title with one message gets none. The
    // empty result tells the caller to append nothing.
    if (m.Count() <= 1) return {};
    const std::string& numeroDoc = rtl::Trim(t.NumeroDocumento).empty() ? t.SeuNumero : t.NumeroDocumento;
    TRegistroCNAB r(400);
    r.L("2");
    // Messages 1 to 4 fill four places of 80 characters. Missing ones are blank and later ones are
    // left out.
    for (int i = 1; i <= 4; ++i) r.X(i < m.Count() ? m[i] : std::string(), 80);
    r.Brancos(44).X(numeroDoc, 10).Data(t.GetVencimento(), false);
    r.L(CentavosNoCampo(t.GetValorDocumento(), 13, t, "documento")).Z(numeroRegistro + 1, 6);
    return std::move(r.Texto());
}

// ---- Return --------------------------------------------------------------------------------

void TREZoBancoPefisa::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    // An empty file is given an empty header, so nothing is read from a line that isn't there and
    // the bank check below decides.
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    // The fallback of -1 can't equal 174, so an unreadable bank number is refused like a foreign
    // one.
    if (NumeroOu(Sub(h, 77, 79), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string codigo = rtl::Trim(Sub(h, 39, 50));
    const std::string conta = rtl::Trim(Sub(h, 27, 37));
    const std::string digito = Sub(h, 38, 38);
    // The beneficiary's registration type and document are in the details, not the header, so the
    // first detail is looked at before the loop. Type 11 is a person, whose 11 digits sit at the
    // right end of the 14 positions.
    const std::string_view d1 = linhas.size() > 1 ? linhas[1] : std::string_view();
    const bool pessoa = NumeroOu(Sub(d1, 2, 3), 0) == 11;
    const std::string documento = pessoa ? Sub(d1, 7, 17) : Sub(d1, 4, 17);
    // The account is held zero-filled to 12 and the file gives it in 11:
    // both sides are compared without their leading zeros.
    auto semZeros = [](std::string s) { return s.erase(0, std::min(s.find_first_not_of('0'), s.size())); };
    const std::string doArquivo = semZeros(conta + digito);
    // The account in the file must match both the transmission code and the account with its
    // digit; one difference is enough to refuse it. The check is skipped when the beneficiary is
    // to be taken from the file.
    if (!b.LeCedenteRetorno && (doArquivo != semZeros(rtl::Trim(c.CodigoTransmissao)) ||
                                doArquivo != semZeros(c.GetConta() + c.ContaDigito)))
        throw rtl::Exception("Código da Empresa do arquivo inválido");
    b.NumeroArquivo = NumeroOu(Sub(h, 109, 113), 0);
    // Zeros mean "no date". Testing the number first leaves the earlier value alone and keeps
    // zeros away from the date reader.
    if (LerNumeroCNAB(Sub(h, 95, 100)) > 0) b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    if (LerNumeroCNAB(Sub(h, 380, 385)) > 0) b.DataCreditoLanc = LerDataCNAB(Sub(h, 380, 385));
    c.SetTipoInscricao(pessoa ? pFisica : pJuridica);
    if (b.LeCedenteRetorno) {
        // A document that raises an error is passed over, so the rest of the beneficiary can still
        // be taken from the file.
        try {
            c.SetCNPJCPF(documento);
        } catch (const rtl::Exception&) {
        }
        c.CodigoCedente = codigo;
        // Name and agency are not read from this file. They are cleared so that those of the
        // previous beneficiary don't stay beside the new account.
        c.Nome.clear();
        c.SetAgencia("");
        c.AgenciaDigito.clear();
        c.SetConta(conta);
        c.ContaDigito = digito;
        c.CodigoTransmissao = conta + digito;
    }
    // Cleared only after the checks, so a refused file leaves the earlier titles in place.
    b.ListadeBoletos.clear();
    // Two blanks count as zero, but other text that is not a number makes StrToInt raise, which
    // stops the whole reading.
    auto par = [](std::string_view l, int de) {
        const std::string p = Sub(l, de, de + 1);
        return rtl::Trim(p).empty() ? 0 : rtl::StrToInt(p);
    };
    // Skips the header and the last line, which is taken to be the trailer. Writing i + 1 < size
    // avoids the wrap-around that size - 1 would have on an empty list.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        const int ocorrencia = par(l, 109);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        // Occurrence 19 has no numeric reasons: its answer is a letter at 295. Any letter but "A"
        // is described as "D - Desprezado".
        if (ocorrencia == 19) {
            const std::string aceite = Sub(l, 295, 295);
            t.MotivoRejeicaoComando().Add(aceite);
            t.DescricaoMotivoRejeicaoComando().Add(aceite == "A" ? "A - Aceito" : "D - Desprezado");
        } else {
            // Five reasons of two digits, at 319, 321, 323, 325 and 327. A zero is skipped, but
            // the loop goes on because a later pair may still hold a reason.
            for (int k = 0; k < 5; ++k) {
                const int motivo = par(l, 319 + 2 * k);
                // For these occurrences a first reason of "00" has a meaning and is kept.
                // Occurrence 10 with "00" and "05" gives two reasons; occurrence 3 with only zeros
                // gives the single entry "Sem Motivo".
                const bool sempre = k == 0 && Em(ocorrencia, {2, 6, 9, 10, 15, 17});
                if (motivo == 0 && !sempre) {
                    if (k == 0) {
                        t.MotivoRejeicaoComando().Add("00");
                        t.DescricaoMotivoRejeicaoComando().Add("Sem Motivo");
                    }
                    continue;
                }
                t.MotivoRejeicaoComando().Add(ZN(motivo, 2));
                t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
            }
        }
        if (LerNumeroCNAB(Campo(l, 111, 116)) > 0) t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        if (LerNumeroCNAB(Campo(l, 147, 152)) > 0) t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        LerValoresRetorno400(t, l);
        // Has to follow the reading of the amounts, since it copies ValorRecebido as that step
        // leaves it.
        t.ValorPago = t.ValorRecebido;
        t.SetNossoNumero(Campo(l, 71, 80));
        // The return gives the carteira in three positions, such as "009", against two in the
        // remittance.
        t.SetCarteira(Campo(l, 22, 24));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 189, 201));
        t.Liquidacao.Banco = NumeroOu(Campo(l, 166, 168), -1);
        t.Liquidacao.Agencia = std::string(Campo(l, 169, 172));
        t.Liquidacao.Origem.clear();
        if (LerNumeroCNAB(Campo(l, 296, 301)) > 0) t.DataCredito = LerDataCNAB(Campo(l, 296, 301));
    }
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoPefisa::CodOcorrenciaToTipo(int codigo) {
    TREZoTipoOcorrencia tipo;
    // The variable has no value until the lookup succeeds, so it may be used only in the true
    // branch. Unknown codes fall into the general "other" type.
    return kTabelaPefisa.Tipo(c400, codigo, tipo) ? tipo : oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoPefisa::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    int codigo;
    return kTabelaPefisa.Codigo(c400, tipo, codigo) ? ZN(codigo, 2) : "02";
}

std::string TREZoBancoPefisa::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // Goes by way of the code, so a type missing from the table takes the fallback "02" and gets
    // the text of that occurrence.
    const char* t = kTabelaPefisa.Texto(c400, NumeroOu(TipoOcorrenciaToCod(tipo), 0));
    return t ? t : "";
}

std::string TREZoBancoPefisa::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    // The list of the type comes first and the general one second: 9052 speaks of discount 2 under
    // type 100 and of the discount under type 247. A reason in neither gives an empty text.
    if (const char* t = BuscarMotivo(kMotivosPefisa, tipo, motivo)) return t;
    const char* t = BuscarTexto(kMotivosGeraisPefisa, motivo);
    return t ? t : "";
}

TREZoTipoOcorrencia TREZoBancoPefisa::CodOcorrenciaRemessaToTipo(int codigo) {
    // An unknown code counts as a registration, just as an unknown type is written as "01" in the
    // next method.
    return TipoDoCodigo(kTiposRemessaPefisa, codigo, oc::toRemessaRegistrar);
}

std::string TREZoBancoPefisa::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) {
    return CodigoDoTipo(kMovimentosPefisa, tipo, "01");
}

}  // namespace quarv::boleto
