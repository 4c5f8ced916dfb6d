/*
 * Writes the CNAB 400 remittance and reads the CNAB 400 return of bank 655, and forms the bar code
 * and the printed fields of its boletos; the CNAB 240 entry points just throw. The tables at the
 * top translate between the bank's codes and the internal occurrence types, and the reader uses
 * them to label each title and its rejection reasons. Remittance records are appended to one
 * shared list whose length gives the sequence number, so the header has to go in first and the
 * trailer last. The reader checks the header before it empties the title list and fills it again
 * from the details.
 */
#include "payments/boleto/banks/REZoBancoVotorantim.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

const char* const kSemCNAB240Votorantim = "CNAB 240 não implementado.";

// Searched from the top, the first match winning, so row order matters. Code 18 has two rows:
// reading a return stops at the first and gives type 330. Its null text makes the reverse searches
// pass over it, so 330 is written as "24" with the text of row 24, while type 343 still finds "18"
// through the second row.
const TOcorrenciaBanco kOcorrenciasVotorantim[] = {
    {2, 246, "02-ENTRADA CONFIRMADA"},
    {3, 247, "03-ENTRADA REJEITADA"},
    {6, 205, "06-LIQUIDAÇÃO NORMAL"},
    {7, 208, "07-LIQUIDAÇÃO PARCIAL"},
    {8, 207, "08-LIQUIDAÇÃO EM CARTÓRIO"},
    {9, 113, "09-BAIXA SIMPLES"},
    {12, 92, "12-ABATIMENTO CONCEDIDO"},
    {14, 295, "14-VENCIMENTO ALTERADO"},
    {16, 202, "16-INSTRUÇÕES REJEITADAS"},
    {18, 330, nullptr},
    {18, 343, "18-CONFIRMAÇÃO DA INSTRUÇÃO DE ALTERAÇÃO DE DIAS PARA BAIXA AUTOMATICA"},
    {19, 331, "19-CONFIRMAÇÃO DA INSTRUÇÃO DE PROTESTO"},
    {20, 332, "20-CONFIRMAÇÃO DA INSTRUÇÃO DE SUSTAÇÃO DE PROTESTO"},
    {21, 333, "21-CONFIRMAÇÃO DA INSTRUÇÃO DE NÃO PROTESTAR"},
    {22, 334, "22-CONFIRMAÇÃO DA INSTRUÇÃO DE NÃO BAIXAR AUTOMATICAMENTE"},
    {23, 186, "23-PROTESTO ENVIADO A CARTÓRIO"},
    {24, 330, "24-CONFIRMAÇÃO DE ALTERAÇÃO DE DIAS PARA BAIXA AUTOMATICA"},
    {25, 329, "25-CONFIRMAÇÃO DE CANCELAMENTO DE BAIXA AUTOMATICA"},
    {26, 300, "26-CONFIRMAÇÃO DE ALTERAÇÃO DO VALOR NOMINAL"},
    {27, 323, "27-CONFIRMAÇÃO DE ALTERAÇÃO DE VALOR/PERCENTUAL MINIMO"},
    {28, 324, "28-CONFIRMAÇÃO DE ALTERAÇÃO DE VALOR/PERCENTUAL MAXIMO"},
    {29, 301, "29-CONFIRMAÇÃO DE ALTERAÇÃO DE VALOR/PERCENTUAL MÍNIMO E MAXIMO"},
    {32, 124, "32-BAIXA POR TER SIDO PROTESTADO"},
    {33, 339, "33-CONFIRMAÇÃO DE PROTESTO"},
    {34, 340, "34-CONFIRMAÇÃO DE SUSTAÇÃO"},
    {35, 341, "35-PROTESTO SUSTADO JUDICIALMENTE"},
    {47, 290, "47-TRANSFERÊNCIA DE CARTEIRA"},
    {48, 337, "48-ALTERAÇÃO DE PERCENTUAL MÍNIMO/ MÁXIMO"},
    {49, 335, "49-ALTERAÇÃO DE PERCENTUAL MÍNIMO"},
    {50, 336, "50-ALTERAÇÃO DE PERCENTUAL MÁXIMO"},
    {51, 344, "51-ALTERAÇÃO DA QUANTIDADE DE PARCELAS"},
};

// Used when writing, from type to code. It is not the mirror of the table below, which reads codes
// back: codes 6 and 8 both read as type 7, and type 7 is written as "08". A new instruction may
// need a row in both.
const TTipoCodigo kInstrucoesVotorantim[] = {{1, "02"},  {3, "04"},  {7, "08"},  {10, "18"}, {26, "10"},
                                             {40, "11"}, {79, "36"}, {80, "48"}, {83, "15"}, {84, "07"},
                                             {85, "09"}, {86, "12"}, {87, "13"}, {88, "14"}, {89, "06"}};
const TCodigoTipo kTiposRemessaVotorantim[] = {{2, 1},   {4, 3},   {6, 7},   {8, 7},   {7, 35},
                                               {9, 11},  {18, 11}, {10, 26}, {11, 81}, {12, 68},
                                               {13, 69}, {14, 82}, {15, 83}, {36, 79}, {48, 80}};

// The reason texts the bank's wording is given for.
const TCodigoTexto kMotivosInstrucaoVotorantim[] = {
    {36, "036-ABATIMENTO: VALOR DE ABATIMENTO INVÁLIDO"},
    {43, "043-BAIXA: TITULO JÁ BAIXADO, LIQUIDADO, COM INSTRUÇAÕ DE PROTESTO OU RECUSADA PELO BANCO"},
    {52, "052-QUANTIDADE DE PARCELAS INVÁLIDA: QUANTIDADE DE PARCELAS INVÁLIDA"},
};
// Kept apart from the table above because a number has a text only under its own kind: 36 is
// explained for a rejected instruction (type 202), but under a rejected entry (type 247) it reads
// "036 - Outros Motivos".
const TCodigoTexto kMotivosEntradaVotorantim[] = {
    {1, "001-VALOR DO ABATIMENTO INVÁLIDO"},
    {7, "007-INAPTO CNPJ DO CEDENTE INAPTO"},
    {23, "023-NOSSO NÚMERO JÁ REGISTRADO OU INVÁLIDO"},
    {50, "050-CONVÊNIO SEM CÓDIGO DO BOLETO PERSONALIZADO CADASTRADO OU CÓDIGO INFORMADO DIFERENTE DO CADASTRADO"},
    {54, "054-CONVENIO NÃO PERMITE MENSAGEM PERSONALIZADA"},
};

}  // namespace

// The sizes here go together with widths written as plain numbers further down: the nosso número
// fills 10 positions in the detail and is read back from 63 to 72, and the agency takes 5.
// Changing a size here does not change those.
TREZoBancoVotorantim::TREZoBancoVotorantim(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 655;
    Digito = 6;
    Nome = "Banco Votorantim";
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 5;
    TamanhoConta = 10;
    TamanhoCarteira = 3;
    LayoutVersaoArquivo = 87;
    LayoutVersaoLote = 45;
}

// Remainders 0 and 1 are treated apart because 11 minus them would give 11 and 10, two characters
// where one is wanted. A remainder of 4 gives "7"; remainders 0 and 10 both give "1". CalcDigito
// is a member that outlives the call, hence the Reset before it is filled.
std::string TREZoBancoVotorantim::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    CalcDigito.Reset();
    CalcDigito.Documento = t.GetNossoNumero();
    CalcDigito.Calcular();
    const int r = CalcDigito.ModuloFinal();
    return r == 0 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

// Prints nine digits and no check digit: the leading position of a nosso número of 10 is dropped,
// so "0000000123" becomes "000000123".
std::string TREZoBancoVotorantim::MontarCampoNossoNumero(TREZoTitulo& t) {
    return ZT(rtl::RightStr(t.GetNossoNumero(), 9), 9);
}

std::string TREZoBancoVotorantim::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    // The account as held (zero-filled to its 10) keeps its significant digits.
    const std::string conta = std::to_string(InteiroDeDigitos(c.GetConta()));
    // Agency 123, account 0001234567 and digit 8 give "00123 / 012345678": the account is brought
    // to at least 8 digits and the digit follows with no separator. An account with 9 significant
    // digits keeps them all. A missing digit prints as 0, and of a longer one the first character
    // is used.
    return ZT(rtl::RightStr(c.GetAgencia(), 5), 5) + " / " + (conta.size() < 8 ? ZT(conta, 8) : conta) +
           (c.ContaDigito.empty() ? std::string("0") : c.ContaDigito.substr(0, 1));
}

std::string TREZoBancoVotorantim::MontarCodigoBarras(TREZoTitulo& t) {
    // The free field must come to 25 digits: 10 of the convênio, 3 fixed, 10 for the nosso número
    // and 2 zeros. The nosso número is cut to its last 9 and then filled to 10, so its place
    // always starts with 0.
    const std::string livre = CampoLivreConferido(
        ZT(rtl::LeftStr(Cedente().Convenio, 10), 10) + "500" + ZT(rtl::RightStr(t.GetNossoNumero(), 9), 10) + "00", t);
    // Bank (3), currency 9 (1), due-date factor (4), amount in centavos (10) and free field (25)
    // make 43 digits; the check digit inserted into them completes the 44.
    return InserirDigitoCodigoBarras(ZN(Numero, 3) + "9" + CalcularFatorVencimento(t.GetVencimento()) +
                                     ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre);
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoVotorantim::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    // The calls append in order and name no positions, so their widths must add up to 400. The
    // bank number lands on 77 to 79 and the six-digit date on 100 to 105, the same places
    // LerRetorno400 reads from a return's header.
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).Brancos(20).X(Cedente().Nome, 30).L("655").X("BANCO VOTORANTIM S/A", 20);
    r.Data(AgoraBoleto(), false).Brancos(284).L("CL").Z(numeroRemessa, 3).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

// Built purely by appending: dropping or resizing one field shifts everything after it, and the
// sequence number no longer falls on 395 to 400. The positions differ from those of the return's
// detail, so the two cannot be compared field by field.
void TREZoBancoVotorantim::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const std::string e = rtl::Trim(t.EspecieDoc);
    // Any species other than DS and CC goes out as "01", an empty one included. LerRetorno400
    // turns 01, 08 and 31 back into DM, DS and CC.
    const char* especie = e == "DS" ? "08" : e == "CC" ? "31" : "01";
    TRegistroCNAB r(400);
    r.L("1").L(c.GetTipoInscricao() == pFisica ? "01" : "02").L(DigitosZT(c.GetCNPJCPF(), 14)).L("00");
    r.ZT(c.Convenio, 10).Brancos(8).ZT(t.NumeroDocumento, 25, ' ').ZT(t.GetNossoNumero(), 10);
    // A type with no row in the table is sent as "01", a registration; type 26, for example, is
    // sent as "10".
    r.ZT(t.GetCarteira(), 3).L(CodigoDoTipo(kInstrucoesVotorantim, t.OcorrenciaOriginal.Tipo, "01"));
    r.ZT(t.NumeroDocumento, 10).Data(t.GetVencimento(), false);
    r.L(CentavosNoCampo(t.GetValorDocumento(), 13, t, "documento")).Z(Numero, 3);
    r.ZT(rtl::RightStr(c.GetAgencia(), 5), 5).L(especie).L(t.Aceite != 0 ? "N" : "A").Data(t.DataDocumento, false);
    // A single digit is filled to two, so "6" becomes "06".
    r.ZT(rtl::Trim(t.Instrucao1), 2).ZT(rtl::Trim(t.Instrucao2), 2).Brancos(10);
    r.L(CemVezesNoCampo(t.ValorMoraJuros, 13, t, "juros")).Data(t.DataDesconto, false);
    r.L(CentavosNoCampo(t.ValorDesconto, 13, t, "desconto")).L(CentavosNoCampo(t.ValorIOF, 13, t, "IOF"));
    r.L(CentavosNoCampo(t.ValorAbatimento, 13, t, "abatimento"));
    // A payer who is neither a natural person nor a company gets "03".
    r.L(s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "03").L(DigitosZT(s.CNPJCPF, 14));
    r.X(s.NomeSacado, 40).X(EnderecoNoCampo(rtl::Trim(s.Logradouro), " " + rtl::Trim(s.Numero), 37), 37).Brancos(3);
    r.X(s.Bairro, 12);
    r.X(s.CEP, 8).X(s.Cidade, 15).X(s.UF, 2).X(s.SacadoAvalista().NomeAvalista, 40).Data(t.GetVencimento(), false);
    // Two positions hold at most 99 days; the message handed over for a larger count names the
    // title by its nosso número.
    r.L(ContagemEm(t.GetDiasDeProtesto(), 2, "[" + t.GetNossoNumero() + "] Dias de protesto excedem o campo"));
    // The header is already in the list, so the first title finds one line there and gets 000002.
    r.L("0").Brancos(17).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
}

// Has to be added after the last detail, as its number is the total of records: with a header and
// two titles in the list it gets 000004.
void TREZoBancoVotorantim::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

// The CNAB 240 methods throw instead of returning empty text, so a caller cannot take an
// unsupported layout for an empty file.
std::string TREZoBancoVotorantim::GerarRegistroHeader240(int) { throw rtl::Exception(kSemCNAB240Votorantim); }
std::string TREZoBancoVotorantim::GerarRegistroTransacao240(TREZoTitulo&) { throw rtl::Exception(kSemCNAB240Votorantim); }
std::string TREZoBancoVotorantim::GerarRegistroTrailler240(TListaRegistros&) {
    throw rtl::Exception(kSemCNAB240Votorantim);
}
void TREZoBancoVotorantim::LerRetorno240(const TLinhasRetorno&) { throw rtl::Exception(kSemCNAB240Votorantim); }

// The reasons take the bank's numeric table; with the beneficiary taken from
// the file, its document and the header's code change (the file carries no
// agency or account).
void TREZoBancoVotorantim::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    // With no lines h stays empty, the bank number falls back to -1, which cannot equal 655, and
    // the file is refused below.
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (NumeroOu(Sub(h, 77, 79), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string codigo = rtl::Trim(Sub(h, 27, 36));
    // The date and number are stored before the company code is compared. A file refused for its
    // code therefore leaves them changed, while the titles already held are untouched because the
    // list is cleared later.
    b.DataArquivo = LerDataCNAB(Sub(h, 100, 105));
    b.NumeroArquivo = NumeroOu(Sub(h, 395, 400), 0);
    // The code held is filled to 10 digits and the file's is only trimmed, so 445566 matches
    // "0000445566" but not "445566". The check is skipped when the beneficiary is to be taken from
    // the file.
    if (!b.LeCedenteRetorno && ZT(c.CodigoCedente, 10) != codigo)
        throw rtl::Exception("Código do Cedente do arquivo inválido " + codigo);
    const std::string_view d1 = linhas.size() > 1 ? linhas[1] : std::string_view();
    // Set from the first detail even when the rest of the beneficiary is not taken from the file.
    // Anything but "01" counts as a company, which includes a file with no second line.
    c.SetTipoInscricao(Sub(d1, 2, 3) == "01" ? pFisica : pJuridica);
    if (b.LeCedenteRetorno) {
        // The file's code names the shop's account among its others at the bank.
        c.CodigoCedente = codigo;
        // A document the setter refuses does not stop the read: the exception is dropped and the
        // titles are still loaded, with the code above already replaced.
        try {
            c.SetCNPJCPF(Sub(d1, 4, 17));
        } catch (const rtl::Exception&) {
        }
    }
    b.ListadeBoletos.clear();
    // Leaves out the header and the last line. The bound is written as i + 1 because size() is
    // unsigned: size() - 1 on an empty list would wrap round to a huge number.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        t.SetNossoNumero(Campo(l, 63, 72));
        const int ocorrencia = NumeroOu(Campo(l, 101, 102), 0);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        t.SetCarteira(Campo(l, 99, 100));
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        // A day of "00" means the bank gave no date, as in "000000"; the title's due date is then
        // left alone. The credit date below follows the same rule.
        if (Campo(l, 147, 148) != "00") t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        const int especie = NumeroOu(Campo(l, 174, 175), -1);
        // A species outside the three known ones keeps its two characters as they stand in the
        // file. The -1 for an unreadable field makes sure it matches none of them.
        t.EspecieDoc = especie == 1 ? "DM" : especie == 8 ? "DS" : especie == 31 ? "CC" : Sub(l, 174, 175);
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 189, 201));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
        t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
        t.ValorPago = LerValorLiquidacao(t, Campo(l, 254, 266));
        t.ValorMoraJuros = LerValorCNAB(Campo(l, 267, 279));
        t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 280, 292));
        if (Campo(l, 296, 297) != "00") t.DataCredito = LerDataCNAB(Campo(l, 296, 301));
        // Reasons are read for occurrences 3 and 16 alone, whose types 247 and 202 are the two
        // that CodMotivoRejeicaoToDescricao has tables for. A new kind with reasons needs a change
        // in both places.
        if (ocorrencia != 3 && ocorrencia != 16) continue;
        // Four pairs of digits, from 367-368 to 373-374. A "00" is skipped without ending the
        // list, so "00230000" under occurrence 3 gives the one reason 23, with the text that
        // starts "023-".
        for (int k = 0; k < 4; ++k) {
            const std::string motivo = Sub(l, 367 + 2 * k, 368 + 2 * k);
            if (motivo == "00") continue;
            t.MotivoRejeicaoComando().Add(motivo);
            t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, NumeroOu(motivo, 0)));
        }
    }
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoVotorantim::CodOcorrenciaToTipo(int codigo) {
    // A code without a row, such as 77, is not an error: it becomes the general type for other
    // occurrences and the title is kept.
    for (const auto& o : kOcorrenciasVotorantim)
        if (o.codigo == codigo) return o.tipo;
    return oc::toRetornoOutrasOcorrencias;
}

// Skips rows with no text, so that type 330 gives "24" and not "18". A type without any usable row
// gives "02".
std::string TREZoBancoVotorantim::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    for (const auto& o : kOcorrenciasVotorantim)
        if (o.tipo == tipo && o.texto) return ZN(o.codigo, 2);
    return "02";
}

// The text belongs to the type and not to the code received: a return with code 18 becomes type
// 330 and is described by the row of code 24.
std::string TREZoBancoVotorantim::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    for (const auto& o : kOcorrenciasVotorantim)
        if (o.tipo == tipo && o.texto) return o.texto;
    return "02-ENTRADA CONFIRMADA";
}

// Gives an empty text for kinds other than 202 and 247, and a general one for an unlisted number
// within them: 99 reads "099 - Outros Motivos".
std::string TREZoBancoVotorantim::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    const std::span<const TCodigoTexto> tabela = tipo == 202   ? std::span<const TCodigoTexto>(kMotivosInstrucaoVotorantim)
                                                 : tipo == 247 ? std::span<const TCodigoTexto>(kMotivosEntradaVotorantim)
                                                               : std::span<const TCodigoTexto>();
    if (tabela.empty()) return {};
    const char* t = BuscarTexto(tabela, motivo);
    return t ? t : ZN(motivo, 3) + " - Outros Motivos";
}

// Codes without a row, 1 among them, are taken as a registration, matching the "01" that the
// writer falls back to.
TREZoTipoOcorrencia TREZoBancoVotorantim::CodOcorrenciaRemessaToTipo(int codigo) {
    return TipoDoCodigo(kTiposRemessaVotorantim, codigo, oc::toRemessaRegistrar);
}

}  // namespace quarv::boleto
