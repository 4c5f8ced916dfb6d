/*
 * Produces the CNAB 400 remittance, the bar code and the printed fields for titles that bank 422
 * collects through bank 237, and reads the matching return. The bar code is built to the rules of
 * 237, while the file's header, trailer and return check carry 422, so both numbers are in use at
 * once. As in the Safra layout, the header clears the count and total, the titles add to them and
 * the trailer writes them, in that order. The trailer record itself comes from the function shared
 * with that layout.
 */
#include "payments/boleto/banks/REZoBancoSafraBradesco.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "payments/boleto/banks/REZoBancoSafra.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// A shorter list than Safra's own, and not a plain subset: code 43 is kind 179 here and 178 there,
// so the two tables cannot be merged.
const TOcorrenciaBanco kOcorrenciasSafraBradesco[] = {
    {2, 246, "02-Entrada Confirmada"},
    {3, 247, "03-Entrada Rejeitada"},
    {6, 205, "06-Liquidacao Normal"},
    {7, 208, "07-Liquidacao Parcial"},
    {9, 113, "09-Baixado Automaticamente"},
    {10, 118, "10-Baixado Conforme Instrucoes"},
    {11, 284, "11-Titulos em Ser (Para Arquivo Mensal)"},
    {12, 92, "12-Abatimento Concedido"},
    {13, 91, "13-Abatimento Cancelado"},
    {14, 295, "14-Vencimento Alterado"},
    {15, 207, "15-Liquidacao em Cartorio"},
    {16, 117, "16-Baixado por Entrega Franco de Pagamento"},
    {19, 241, "19-Confirmacao de Instrucao de Protesto"},
    {20, 242, "20-Confirmacao de Instrucao de Sustacao de Protesto"},
    {23, 186, "23-Titulo Enviado a Cartorio"},
    {40, 124, "40-Baixa de Titulo Protestado"},
    {41, 206, "41-Liquidacao de Titulo Baixado"},
    {42, 251, "42-Titulo Retirado do Cartorio"},
    {43, 179, "43-Despesa de Cartorio"},
};

// Several codes belong to other kinds than in the Safra table: "07", "08" and "11" come from 25,
// 18 and 13 here, from 35, 15 and 36 there.
const TTipoCodigo kMovimentosSafraBradesco[] = {{1, "02"},  {3, "04"},  {4, "05"},  {7, "06"},
                                                {9, "09"},  {13, "11"}, {18, "08"}, {25, "07"},
                                                {26, "10"}, {37, "16"}, {38, "31"}};
// Reads movement codes back into the kinds of this layout, so 7 gives 25. Code 1 is left to the
// fallback, which is a registration.
const TCodigoTipo kTiposRemessaSafraBradesco[] = {{2, 1}, {4, 3}, {5, 4},   {6, 7},  {7, 25},
                                                  {8, 18}, {9, 9}, {10, 26}, {11, 13}};

// The reasons whose wording the bank gives.
const TCodigoTexto kMotivosSafraBradesco[] = {
    {1, "001-Moeda Invalida"},
    {8, "008-Valor Juros ao Dia Maior que 5% do Valor do Titulo"},
    {11, "011-Nosso Numero Fora da Faixa"},
    {16, "016-CEP Nao Consta na Tabela Safra"},
    {29, "029-Nosso Numero Com Digito de Controle Errado"},
    {50, "050-Abatimento Com Valor Para Operacao \"01\" (Entrada de Título)"},
    {57, "057-Cliente Bloqueado (Quando Operacao de Desconto e Cliente Sem Numero de Bordero Disponivel)"},
    {80, "080-Titulo Ja Baixado"},
    {99, "099-Inclusao de Terceira Moeda Invalida"},
    {115, "115-Especie Doc Invalido Para Modal/Ramo de Atividade (Reservador Cto)"},
};

// Two digits of the document date's year. They enter the check digit, the printed number and the
// bar code, so moving DataDocumento into another year after printing changes all three.
std::string AnoDocumento(const TREZoTitulo& t) { return rtl::FormatDateTime("yy", t.DataDocumento); }

// The comparison ignores case but not blanks. A kind without a row is returned as it came, so a
// numeric code already in the title passes through.
std::string EspecieSafraBradesco(const std::string& especie) {
    const struct {
        const char* sigla;
        const char* codigo;
    } tabela[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"}};
    for (const auto& x : tabela)
        if (rtl::SameText(especie, x.sigla)) return x.codigo;
    return especie;
}

}  // namespace

// Numero is the bank of the bar code; NumeroCorrespondente is the one expected in the return's
// header. The agency and account sizes set where those fields end when LerRetorno400 cuts the
// header.
TREZoBancoSafraBradesco::TREZoBancoSafraBradesco(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 237;
    Digito = 2;
    Nome = "Banco Safra";
    TamanhoMaximoNossoNum = 9;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    NumeroCorrespondente = 422;
}

std::string TREZoBancoSafraBradesco::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    // The digit covers wallet, year and number together, in the order of the bar code: 2 + 2 + 9
    // positions. Leaving out the year would give a digit that does not match the printed number.
    return DigitoModulo11Bradesco(CalcDigito, t.GetCarteira() + AnoDocumento(t) + t.GetNossoNumero());
}

std::string TREZoBancoSafraBradesco::MontarCampoNossoNumero(TREZoTitulo& t) {
    // Wallet 09, year 25 and number 123456789 with digit 4 print as "09/25 123456789-4".
    return t.GetCarteira() + "/" + AnoDocumento(t) + " " + t.GetNossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoSafraBradesco::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    // Uses the values as stored, without padding: "1234-5/1234567-8".
    return c.GetAgencia() + "-" + c.AgenciaDigito + "/" + c.GetConta() + "-" + c.ContaDigito;
}

std::string TREZoBancoSafraBradesco::MontarCodigoBarras(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    // The 25 positions are 4 + 2 + 2 + 9 + 7 + 1. Agency and account are brought to their width
    // here, but wallet and number go in as the title returns them, so they must already have two
    // and nine positions. Of a longer account the last seven are kept.
    const std::string livre = CampoLivreConferido(DigitosZT(c.GetAgencia(), 4) + t.GetCarteira() + AnoDocumento(t) +
                                                      t.GetNossoNumero() + ZT(rtl::RightStr(c.GetConta(), 7), 7) + "0",
                                                  t);
    // The leading "2379" with factor 4, amount 10 and free field 25 gives 43 positions, to which
    // the check digit is added.
    return InserirDigitoCodigoBarras("2379" + CalcularFatorVencimento(t.GetVencimento()) +
                                     ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre);
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoSafraBradesco::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    // Start of a new file: the number is kept for the later records, and count and total go back
    // to zero so that titles of an earlier file are not added in.
    NumeroRemessaAtual = numeroRemessa;
    QtdeTitulosRemessa = 0;
    ValorTotalRemessa = rtl::Currency();
    TRegistroCNAB r(400);
    // The beneficiary's code fills positions 27 to 40 and the bank number 77 to 79, where the
    // return looks for them.
    r.L("01REMESSA01COBRANCA").Brancos(7).ZT(c.CodigoCedente, 14).Brancos(6).X(c.Nome, 30).L("422");
    r.X("BANCO SAFRA", 11).Brancos(4).Data(AgoraBoleto(), false).Brancos(291).Z(numeroRemessa, 3).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

void TREZoBancoSafraBradesco::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const rtl::TDateTime venc = t.GetVencimento();
    // Days are sent when the second instruction is "10" and the protest date lies after the due
    // date. Five days between the two give 5; the same day, or an earlier one, gives "00".
    const bool protesto = rtl::SameText(rtl::Trim(t.Instrucao2), "10") && t.GetDataProtesto() > venc;
    const std::string dias =
        protesto ? ContagemEm(rtl::DaysBetween(venc, t.GetDataProtesto()), 2, "[" + t.GetNossoNumero() + "] Dias de protesto excedem o campo")
                 : "00";
    TRegistroCNAB r(400);
    r.L("1").L(c.GetTipoInscricao() == pFisica ? "01" : "02").L(DigitosZT(c.GetCNPJCPF(), 14));
    r.ZT(c.CodigoCedente, 14).Brancos(31).ZT(t.GetNossoNumero(), 9).Brancos(30).L("0").L("00").Brancos(1).L(dias);
    // Position 108 carries the title's own characteristic, and LerRetorno400 reads it back from
    // the same place.
    r.L(t.CaracTitulo == tcSimples ? "1" : t.CaracTitulo == tcVinculada ? "2" : "0");
    r.L(CodigoDoTipo(kMovimentosSafraBradesco, t.OcorrenciaOriginal.Tipo, "01")).X(t.SeuNumero, 10).Data(venc, false);
    r.L(CentavosNoCampo(t.GetValorDocumento(), 13, t, "documento")).L("237");
    // Agency and digit share five positions, filled with zeros on the right: 1234 with digit 5
    // gives 12345, and without a digit 12340.
    r.L(EsquerdaZeros(c.GetAgencia() + c.AgenciaDigito, 5)).X(EspecieSafraBradesco(t.EspecieDoc), 2);
    r.L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, false).ZT(rtl::Trim(t.Instrucao1), 2);
    r.ZT(rtl::Trim(t.Instrucao2), 2).L(CemVezesNoCampo(t.ValorMoraJuros, 13, t, "juros"));
    r.Data(t.DataDesconto > 0 ? t.DataDesconto : 0, false).L(CentavosNoCampo(t.ValorDesconto, 13, t, "desconto"));
    // Thirteen zeros stand where the Safra layout writes the IOF. Date, fine and rebate then share
    // the next 13 positions as 6 + 4 + 3, so both fine and rebate are written.
    r.Zeros(13).Data(t.DataMulta > 0 ? t.DataMulta : 0, false).L(CemVezesNoCampo(t.PercentualMulta, 4, t, "multa"));
    // Three positions of cents, so the field can hold at most 999, that is 9.99.
    r.L(CentavosNoCampo(t.ValorAbatimento, 3, t, "abatimento"));
    r.L(s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "03").L(DigitosZT(s.CNPJCPF, 14));
    r.X(s.NomeSacado, 40).X(EnderecoNoCampo(s.Logradouro, " " + s.Numero, 40), 40).X(s.Bairro, 10).Brancos(2);
    // The postal code is reduced to digits and filled on the right, so the old five-digit form
    // 12345 becomes 12345000.
    r.L(EsquerdaZeros(rtl::SomenteNumeros(s.CEP), 8)).X(s.Cidade, 15).X(s.UF, 2).X(s.SacadoAvalista().NomeAvalista, 30);
    // List size plus one, taken before the record is added; the first title after the header is
    // number 2.
    r.Brancos(7).L("422").Z(NumeroRemessaAtual, 3).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    // Changed after the record is in the list, so a title that raises while being built is not
    // counted.
    ++QtdeTitulosRemessa;
    ValorTotalRemessa += t.GetValorDocumento();
}

void TREZoBancoSafraBradesco::GerarRegistroTrailler400(TListaRegistros& linhas) {
    // Hands over this object's own totals; the record must be the last one added, since its
    // sequence number comes from the list size.
    TraillerSafra400(QtdeTitulosRemessa, ValorTotalRemessa, NumeroRemessaAtual, linhas);
}

// The checks come before anything of the beneficiary changes.
void TREZoBancoSafraBradesco::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    // Compared with 422, not with Numero: the file is issued by the bank that collects, while 237
    // appears in the titles.
    if (NumeroOu(Sub(h, 77, 79), -1) != NumeroCorrespondente)
        throw rtl::Exception(b.NomeArqRetorno + " não é um arquivo de retorno do " + Nome);
    // Agency and account are cut from the same 14 positions as the code: 27 to 30, 32 to 38, and
    // the digit at 40. They come from the header, not from the first detail as in the Safra
    // layout.
    const std::string codigo = rtl::Trim(Sub(h, 27, 40));
    const std::string agencia = rtl::Trim(Sub(h, 27, 26 + TamanhoAgencia));
    const std::string conta = rtl::Trim(Sub(h, 32, 31 + TamanhoConta)), contaDigito = rtl::Trim(Sub(h, 40, 40));
    const std::string_view d1 = linhas.size() > 1 ? linhas[1] : std::string_view();
    const bool pessoa = NumeroOu(Sub(d1, 2, 3), 0) == 1;
    ValidarDadosRetorno(agencia, conta);
    // Checked when the beneficiary is not to be replaced by the file's; the stored code is first
    // brought to 14 positions.
    if (!b.LeCedenteRetorno && codigo != ZT(c.CodigoCedente, 14))
        throw rtl::Exception("Código da Empresa do arquivo inválido.");
    b.NumeroArquivo = NumeroOu(Sub(h, 392, 394), 0);
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    c.SetTipoInscricao(pessoa ? pFisica : pJuridica);
    if (b.LeCedenteRetorno) {
        try {
            // The field has 14 positions. A person's document has 11 digits, so it is read from 7
            // on, past the filling; a company's takes the whole field.
            c.SetCNPJCPF(pessoa ? Sub(d1, 7, 17) : Sub(d1, 4, 17));
        } catch (const rtl::Exception&) {
        }
        // The digit of the agency is not among the fields read, so AgenciaDigito keeps its earlier
        // value.
        c.CodigoCedente = codigo;
        c.Nome = DeLatin1(rtl::Trim(Sub(h, 47, 76)));
        c.SetAgencia(agencia);
        c.SetConta(conta);
        c.ContaDigito = contaDigito;
    }
    b.ListadeBoletos.clear();
    // The first and last lines, header and trailer, are passed over; lines in between that do not
    // begin with "1" are skipped.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        t.SetNossoNumero(Campo(l, 63, 71));
        // 108 is the title's characteristic the remittance wrote there (1
        // simple, 2 tied), not the wallet: the wallet of Bradesco's scheme
        // (two digits in the bar code) is none of the return's fields.
        t.CaracTitulo = Campo(l, 108, 108) == "2" ? tcVinculada : tcSimples;
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 109, 110), 0));
        const std::string motivo(Campo(l, 105, 107));
        // Any occurrence may bring a reason here, not just a refused entry; 000 or an unreadable
        // number adds nothing. Code and wording go in as a pair, so the lists keep the same
        // length.
        if (NumeroOu(motivo, 0) > 0) {
            t.MotivoRejeicaoComando().Add(motivo);
            t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, NumeroOu(motivo, 0)));
        }
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        // With day "00" the title's due date is not set.
        if (Campo(l, 147, 148) != "00") t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 189, 201));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        LerValoresRetorno400(t, l);
        // Looks at all six digits, so the credit date is left alone when the whole field is zero.
        if (LerNumeroCNAB(Campo(l, 296, 301)) != 0) t.DataCredito = LerDataCNAB(Campo(l, 296, 301));
    }
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoSafraBradesco::CodOcorrenciaToTipo(int codigo) { return TipoDaOcorrencia(kOcorrenciasSafraBradesco, codigo); }

// Shares the table with the two other occurrence lookups, so a row added there serves all three.
std::string TREZoBancoSafraBradesco::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) { return CodigoDaOcorrencia(kOcorrenciasSafraBradesco, tipo); }

std::string TREZoBancoSafraBradesco::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    return DescricaoDaOcorrencia(kOcorrenciasSafraBradesco, tipo);
}

// The kind is ignored, so a reason has the same wording for any occurrence. A number without a row
// still gives a text: 12 becomes "012 - Outros Motivos".
std::string TREZoBancoSafraBradesco::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia, int motivo) {
    const char* t = BuscarTexto(kMotivosSafraBradesco, motivo);
    return t ? t : ZN(motivo, 3) + " - Outros Motivos";
}

TREZoTipoOcorrencia TREZoBancoSafraBradesco::CodOcorrenciaRemessaToTipo(int codigo) {
    // A code without a row is taken as a registration.
    return TipoDoCodigo(kTiposRemessaSafraBradesco, codigo, oc::toRemessaRegistrar);
}

}  // namespace quarv::boleto
