/*
 * Turns titles into the 240-column remittance exchanged under correspondent 756, reads the bank's
 * return, and composes the bar code and printed fields. A remittance is a header, one call per
 * title that yields segments P and Q together, and a trailer whose record count relies on that
 * pairing. Record numbers come from the layout's title counter, so titles go through once each, in
 * list order. Reading a return checks the bank and the beneficiary first, then fills titles from
 * segments T and U, with the tables turning codes into occurrence types and reason texts. During
 * that reading the layout's number size is widened and afterwards put back.
 */
#include "payments/boleto/banks/REZoBancoBrasilSICOOB.h"

#include <cmath>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// ---- Return occurrences ------------------------------------------------------------------

const TCodigoTipo kCodigosRetornoBBSicoob[] = {
    {2, 246},  {3, 137},  {5, 211},  {6, 205},  {7, 209},  {9, 116},  {10, 128}, {11, 284}, {12, 92},
    {13, 91},  {14, 295}, {15, 207}, {19, 241}, {21, 230}, {22, 228}, {23, 186}, {24, 226}, {25, 204},
    {28, 214}, {31, 176}, {96, 179}, {97, 180}, {98, 162},
};

// Serves both lookups that start from a type, the one giving the code and the one giving the text.
// Type 246 has no row because their fallback already answers for code 02. Rows such as 41 and 72
// have no partner in the return table above, so their types can be described but do not result
// from a code read in a file.
const TOcorrenciaBanco kTextosBBSicoob[] = {
    {13, 91, "13-Abatimento Cancelado"},
    {12, 92, "12-Abatimento Concedido"},
    {41, 93, "41-Alteração do número do controle do participante (25 posições)"},
    {9, 116, "09-Baixa de Título"},
    {10, 128, "10-Baixa Solicitada"},
    {3, 137, "03-Comando recusado"},
    {98, 162, "98-Débito de Custas Antecipadas"},
    {20, 165, "20-Débito em Conta"},
    {32, 175, "32-Não conceder desconto"},
    {31, 176, "31-Conceder desconto"},
    {96, 179, "96-Despesas de Protesto"},
    {97, 180, "97-Despesas de Sustação de Protesto"},
    {23, 186, "23-Indicação de encaminhamento a cartório"},
    {25, 204, "25-Dispensar Juros"},
    {6, 205, "06-Liquidação Normal"},
    {15, 207, "15-Liquidação em Cartório"},
    {7, 209, "07-Liquidação por Conta"},
    {5, 211, "05-Liquidado sem registro"},
    {28, 214, "28-Manutenção de titulo vencido"},
    {24, 226, "24-Sustar Protesto"},
    {22, 228, "22-Alteração do Endereço do Sacado"},
    {21, 230, "21-Alteração do Nome do Sacado"},
    {19, 241, "19-Confirmação de recebimento de instruções para protesto"},
    {72, 280, "72-Alteração de tipo de cobrança"},
    {11, 284, "11-Titulos em Ser"},
    {46, 288, "46-Título pago com cheque, aguardando compensação"},
    {14, 295, "14-Alteração de Vencimento do Titulo"},
};

// ---- Remittance movements ----------------------------------------------------------------

const TTipoCodigo kMovimentosBBSicoob[] = {
    {0, "01"}, {1, "02"}, {3, "04"}, {4, "05"}, {5, "07"}, {6, "08"}, {7, "06"}, {9, "09"}, {11, "10"}, {16, "31"},
};
// The movements above turned around, code to type, so the two tables must change together. The
// pairs are easy to mix up: type 7 goes out as 06 and type 5 as 07. Movement 01 is absent because
// the lookup's default, type 0, is already its answer.
const TCodigoTipo kRemessaBBSicoob[] = {
    {2, 1}, {4, 3}, {5, 4}, {6, 7}, {7, 5}, {8, 6}, {9, 9}, {10, 11}, {31, 16},
};

// ---- Reasons -------------------------------------------------------------------------------

const TCodigoTexto kMotivosBaixaBBSicoob[] = {
    {0, "00-Solicitada pelo cliente"}, {15, "15-Protestado"}, {90, "90-Baixa automática"}};
// Reason numbers repeat between occurrences: 1 is a normal settlement here and an invalid bank
// code in the refusal table. That is why a reason can be looked up only together with its
// occurrence type.
const TCodigoTexto kMotivosLiquidacaoBBSicoob[] = {{1, "01-Liquidação normal"}, {9, "09-Liquidação em cartório"}};
// The numbers jump from 67 to 88 and from 88 to 99. A reason in a gap, such as 70, is no error:
// its description is an empty text.
const TCodigoTexto kMotivosRecusaBBSicoob[] = {
    {1, "01 – Código do banco inválido"},
    {2, "02 – Código do registro detalhe inválido"},
    {3, "03 – Código do segmento inválido"},
    {4, "04 – Código do movimento não permitido para carteira"},
    {5, "05 – Código de movimento inválido"},
    {6, "06 – Tipo / número de inscrição do Beneficiario inválidos"},
    {7, "07 – Agência / código / dv inválido"},
    {8, "08 – Nosso número inválido"},
    {9, "09 – Nosso número duplicado"},
    {10, "10 – Carteira inválida"},
    {11, "11 – Forma de cadastramento do título inválido"},
    {12, "12 – Tipo de documento inválido"},
    {13, "13 – Identificação da emissão do bloqueto inválida"},
    {14, "14 - Identificação da distribuição do bloqueto inválida"},
    {15, "15 – Características da cobrança incompatíveis"},
    {16, "16 – Data de vencimento inválida"},
    {17, "17 – Data de vencimento anterior a data de emissão"},
    {18, "18 – Vencimento fora do prazo de operação"},
    {19, "19 – Título a cargo de Bancos Correspondentes com vencimento inferior"},
    {20, "20 – Valor do título inválido"},
    {21, "21 – Espécie do título inválido"},
    {22, "22 – Espécie não permitida para a carteira"},
    {23, "23 – Aceite inválido"},
    {24, "24 – Data da emissão inválida"},
    {25, "25 – Data da emissão posterior a data"},
    {26, "26 – Código de juros de mora inválido"},
    {27, "27 – Valor / taxa de juros de mora inválido"},
    {28, "28 – Código do desconto inválido"},
    {29, "29 – Valor do desconto maior ou igual ao valor do título"},
    {30, "30 – Desconto a conceder não confere"},
    {31, "31 – Concessão de desconto – já existe desconto anterior"},
    {32, "32 – Valor do IOF inválido"},
    {33, "33 – Valor do abatimento inválido"},
    {34, "34 – Valor do abatimento maior ou igual ao valor do título"},
    {35, "35 – Abatimento a conceder não confere"},
    {36, "36 – Concessão de abatimento – já existe abatimento anterior"},
    {37, "37 – Código para protesto inválido"},
    {38, "38 – Prazo para protesto inválido"},
    {39, "39 – Pedido de protesto não permitido para o título"},
    {40, "40 – Título com ordem de protesto emitida"},
    {41, "41 – Pedido de cancelamento / sustação para título sem instrução de protesto"},
    {42, "42 – Código para baixa / devolução inválido"},
    {43, "43 – Prazo para baixa / devolução inválido"},
    {44, "44 – Código da moeda inválido"},
    {45, "45 – Nome do Pagador não informado"},
    {46, "46 – Tipo / número de inscrição do Pagador inválido"},
    {47, "47 – Endereço do Pagador não informado"},
    {48, "48 – CEP inválido"},
    {49, "49 – CEP sem praça de cobrança / não localizado"},
    {50, "50 – CEP referente a um Banco Correspondente"},
    {51, "51 – CEP incompatível com a unidade da federação"},
    {52, "52 – Unidade da federação inválida"},
    {53, "53 – Tipo / número de inscrição do Sacador / avalista inválidos"},
    {54, "54 – Sacador / Avalista não informado"},
    {55, "55 – Nosso número no Banco Correspondente não informado"},
    {56, "56 – Código do Banco Correspondente não informado"},
    {57, "57 – Código da multa inválido"},
    {58, "58 – Data da multa inválida"},
    {59, "59 – Valor / percentual da multa inválido"},
    {60, "60 – Movimento para título não cadastrado"},
    {61, "61 – Alteração da agência cobradora / dv inválida"},
    {62, "62 – Tipo de impressão inválido"},
    {63, "63 – Entrada para o título já cadastrado"},
    {64, "64 – Número da linha inválido"},
    {65, "65 – Código do banco para débito inválido"},
    {66, "66 – Agência / conta / dv para débito inválido"},
    {67, "67 – Dados para débito incompatível com a identificação da emissão do bloqueto"},
    {88, "88 – Arquivo em duplicidade"},
    {99, "99 – Contrato inexistente"},
};

// The first two numbers of a row are occurrence types: 116 and 128 share the write-off reasons,
// 205 and 207 the settlement ones. A type that no row covers, such as 211, has no reason texts at
// all.
const TMotivosOcorrencia kMotivosBBSicoob[] = {
    {116, 128, kMotivosBaixaBBSicoob},
    {137, 137, kMotivosRecusaBBSicoob},
    {205, 207, kMotivosLiquidacaoBBSicoob},
    {246, 246, kMotivosEntradaCobranca},
};

// Restores the layout's nosso-número size when a return reading ends, however it ends.
struct TRestaurarTamanhoBBSicoob {
    // Borrowed, not owned: the layout has to outlive the guard, as it does when the guard is a
    // local of the layout's own method.
    TREZoBancoClass& l;
    // The 7 repeats the size given in the constructor, so the two must change together. Being in a
    // destructor, it also runs when a malformed line throws halfway through the file.
    ~TRestaurarTamanhoBBSicoob() { l.TamanhoMaximoNossoNum = 7; }
};

// A text right-aligned in n characters of a record, blank-filled on the left
// (UTF-8 in, Latin-1 out, a longer text cut).
std::string DireitaBBSicoob(const std::string& utf8, int n) { return ZT(ParaLatin1(utf8), n, ' '); }

// A field of n digits of the beneficiary's data; one that does not fit is refused, never cut.
std::string DigitosBBSicoob(const std::string& valor, int n, const char* campo) {
    // Punctuation goes before the count, so 11.222.333/0001-81 measures 14 digits and not 18
    // characters.
    const std::string d = rtl::SomenteNumeros(valor);
    // Leading zeros do not count against the width. With no digit other than zero the search
    // returns npos, and min turns that into the full length; the substr below is then empty and
    // the field comes out as n zeros.
    const size_t zeros = std::min(d.find_first_not_of('0'), d.size());
    // With n = 8, 8800 passes and becomes 00008800, while 880001001 has nine digits and throws.
    if (static_cast<int>(d.size() - zeros) > n)
        throw EREZoBoleto(std::string(campo) + " do beneficiário excede " + std::to_string(n) + " dígitos: " + valor);
    return ZT(d.substr(zeros), n);
}

}  // namespace

// Two bank identities live side by side. 756 opens the files written here and is demanded of the
// returns, while the name and the bar code stay those of Banco do Brasil.
TREZoBancoBrasilSICOOB::TREZoBancoBrasilSICOOB(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 1;
    Digito = 9;
    Nome = "Banco do Brasil";
    NumeroCorrespondente = 756;
    // Matches the seven places the number has in segment P and in the bar code's free field.
    // LerRetorno240 changes it for the length of one reading.
    TamanhoMaximoNossoNum = 7;
    TamanhoConta = 8;
    TamanhoAgencia = 4;
    TamanhoCarteira = 2;
}

// ---- Digit, printed fields, bar code ---------------------------------------------------------

std::string TREZoBancoBrasilSICOOB::ComporConvenioNossoNumero(TREZoTitulo& t) {
    // Seven digits of number: one that does not fit is refused, never cut
    // (two titles would share one).
    return DigitosBBSicoob(Cedente().Convenio, 10, "Convênio") + NumeroEm(t.GetNossoNumero(), 7);
}

std::string TREZoBancoBrasilSICOOB::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    // The weights go from 9 down to 2, starting at the rightmost digit, and then begin again at 9.
    // For 12345678900000789 the products add up to 487, and 487 mod 11 leaves 3. The remainder
    // itself is the digit, not 11 minus it, so 10 is the one result that needs replacing.
    const int r = static_cast<int>(rtl::SomaPonderada(ComporConvenioNossoNumero(t), 9, 2, 9) % 11);
    return r == 10 ? "0" : std::to_string(r);
}

// The 17 digits go out alone; the check digit is not appended.
std::string TREZoBancoBrasilSICOOB::MontarCampoNossoNumero(TREZoTitulo& t) { return ComporConvenioNossoNumero(t); }

std::string TREZoBancoBrasilSICOOB::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    // Agency 0123-4 with account 12345 and digit 6 prints as 0123-4/00012345-6. An account that
    // cannot be read as a number falls back to 0 and prints as eight zeros.
    return c.GetAgencia() + "-" + c.AgenciaDigito + "/" + ZN(rtl::StrToInt64Def(c.GetConta(), 0), 8) + "-" +
           c.ContaDigito;
}

std::string TREZoBancoBrasilSICOOB::MontarCodigoBarras(TREZoTitulo& t) {
    // A convênio of other than 10 digits would shift the whole bar code: the free field is checked.
    const std::string livre =
        CampoLivreConferido("000000" + Cedente().Convenio + t.GetNossoNumero() + EsquerdaZeros(t.GetCarteira(), 2), t);
    TRegistroCNAB r(44);
    // These 4 + 4 + 10 characters and the 25 of the free field (6 zeros, 10 of convênio, 7 of
    // number, 2 of carteira) make 43, one short of a full bar code.
    r.L("0019").L(CalcularFatorVencimento(t.GetVencimento())).Z(CentavosCodigoBarras(t.GetValorDocumento()), 10);
    r.L(livre);
    std::string cb = r.Texto();
    // The digit is worked out over the 43 characters before it enters as the fifth, so it takes no
    // part in its own sum.
    return cb.insert(4, CalcularDigitoCodigoBarras(cb));
}

// ---- Codes -------------------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoBrasilSICOOB::CodOcorrenciaToTipo(int codigo) {
    // An unlisted code becomes type 218 instead of an error, so one unknown occurrence does not
    // stop the reading of the file.
    return TipoDoCodigo(kCodigosRetornoBBSicoob, codigo, 218);
}

std::string TREZoBancoBrasilSICOOB::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    for (const auto& e : kTextosBBSicoob)
        if (e.tipo == tipo) return ZN(e.codigo, 2);
    // Reached by type 246, for which it is the true code, and equally by types the table lacks,
    // such as 1. The result alone does not tell the two cases apart.
    return "02";
}

std::string TREZoBancoBrasilSICOOB::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    for (const auto& e : kTextosBBSicoob)
        if (e.tipo == tipo) return e.texto;
    return "02-Confirmação de Entrada de Título";
}

TREZoTipoOcorrencia TREZoBancoBrasilSICOOB::CodOcorrenciaRemessaToTipo(int codigo) {
    // The default 0 is the right answer for movement 01 and also what an unknown movement such as
    // 3 receives.
    return TipoDoCodigo(kRemessaBBSicoob, codigo, 0);
}

std::string TREZoBancoBrasilSICOOB::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    // Null covers both a type without a table and a reason missing from its table. It must not
    // reach the std::string, which cannot be built from a null pointer.
    const char* t = BuscarMotivo(kMotivosBBSicoob, tipo, motivo);
    return t ? t : "";
}

std::string TREZoBancoBrasilSICOOB::EspecieRemessa(const std::string& especie) {
    static const struct {
        const char *especie, *codigo;
    } k[] = {{"DM", "02"}, {"LC", "07"}, {"RC", "17"}, {"NP", "12"}, {"NS", "20"}, {"ND", "19"}, {"DS", "04"}};
    for (const auto& e : k)
        if (especie == e.especie) return e.codigo;
    // An unlisted species passes through unchanged, so a title that already carries a two-digit
    // code keeps it. Segment P fits the result into two characters.
    return especie;
}

// ---- CNAB 240 ----------------------------------------------------------------------------------

std::string TREZoBancoBrasilSICOOB::GerarRegistroHeader240(int numeroRemessa) {
    const TREZoCedente& c = Cedente();
    TRegistroCNAB h(240);
    // A field's position is just the sum of the widths before it. This line fills 18 columns and
    // the agency, transmission code and account bring it to 40, so a new field must take its width
    // from a run of blanks or zeros.
    h.L(ZN(NumeroCorrespondente, 3)).L("0000").L("1").L("R").L("0000000").Brancos(2);
    h.L(DigitosBBSicoob(c.GetAgencia(), 4, "Agência")).L(DigitosBBSicoob(c.CodigoTransmissao, 7, "Código de transmissão"));
    // Account and check digit share one field: 12345 and 6 become 00000123456.
    h.L(DigitosBBSicoob(rtl::SomenteNumeros(c.GetConta()) + c.ContaDigito, 11, "Conta")).Brancos(30);
    h.X(MaiusculasLatin1(SemAcentos(c.Nome)), 30).Brancos(80);
    h.L(ContagemEm(numeroRemessa, 8, "Número da remessa excede o máximo permitido")).L(DataCNAB(HojeBoleto(), true));
    h.Zeros(11).Brancos(33);
    return h.Texto();
}

// Returns both segments as one text joined by CRLF, so the caller's list gains one entry per
// title, which the trailer counts on. Each call also advances the title counter: generating a
// title twice would use up two pairs of record numbers.
std::string TREZoBancoBrasilSICOOB::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& a = s.SacadoAvalista();
    // The engine zeroes the counter before a remittance: it is the title's place in the list.
    const int64_t primeiro = static_cast<int64_t>(QtdTitulosLote++) * 2 + 1;
    // The first title takes records 1 and 2, the second 3 and 4, the third 5 and 6; the header is
    // not counted. Five digits are enough for 49,999 titles, since the next one's segment Q would
    // be number 100000.
    auto numero = [&](int k) {
        return ContagemEm(primeiro + k, 5, "Quantidade de registros do lote excede o máximo permitido");
    };
    // Worked out once because P and Q must carry the same movement. A type without a movement of
    // its own goes out as 01.
    const std::string mov = CodigoDoTipo(kMovimentosBBSicoob, t.OcorrenciaOriginal.Tipo, "01");
    const rtl::TDateTime venc = t.GetVencimento();
    // The record has room for one charge, and the fine wins over the interest: with a 2% fine and
    // interest of 1.5, the code is 3 and the amount 200, and the interest is not sent. The amount
    // below has to choose in the same order, or code and amount would contradict each other.
    const char* encargo = t.PercentualMulta > 0 ? "3" : t.ValorMoraJuros > 0 ? "2" : "1";
    // A fine's percentage, else the interest (an amount or a rate), in hundredths.
    const int64_t encargoCentesimos = t.PercentualMulta > 0 ? CemVezes(t.PercentualMulta)
                                      : t.ValorMoraJuros > 0 ? CemVezes(t.ValorMoraJuros)
                                                             : 0;
    // Decides whether the discount date is sent: a date left on a title without a discount goes
    // out as eight zeros.
    const bool desconto = t.ValorDesconto > rtl::Currency();
    // Days counted from the due date: due on 20 May with protest on 25 May gives 05. More than 99
    // days is refused, as a cut number would state another deadline. Protest on the due date
    // itself gives 00 and reads as no protest.
    const std::string dias = t.GetDataProtesto() > 0
                                 ? ContagemEm(rtl::DaysBetween(venc, t.GetDataProtesto()), 2,
                                              MensagemDiasExcedidos(t.GetNossoNumero(), "protesto"))
                                 : "00";

    TRegistroCNAB p(240);
    p.L("00000003").L(numero(0)).L("P ").L(mov).Brancos(23).L(ComporConvenioNossoNumero(t)).L("9");
    p.X(EspecieRemessa(t.EspecieDoc), 2).L("2 ").L(DireitaBBSicoob(t.SeuNumero, 15)).Data(venc, true);
    p.L(NumeroNoCampo(CentavosCodigoBarras(t.GetValorDocumento()), 15, t, "documento")).Zeros(6);
    p.L(t.Aceite == 0 ? "A" : "N").Brancos(2).Data(t.DataProcessamento, true).L(encargo);
    p.L(NumeroNoCampo(encargoCentesimos, 15, t, "juros")).Zeros(9);
    p.L(desconto ? DataCNAB(t.DataDesconto, true) : "00000000");
    p.L(NumeroNoCampo(CentavosBoleto(t.ValorDesconto), 15, t, "desconto")).Brancos(15);
    p.L(NumeroNoCampo(CentavosBoleto(t.ValorAbatimento), 15, t, "abatimento"));
    // The flag ahead of the days is taken from the days' text, so 0 goes with 00 and 1 with any
    // other count.
    p.L(DireitaBBSicoob(t.NumeroDocumento, 25)).L(dias == "00" ? "0" : "1").L(dias).L("0000").L("09").Zeros(10).L("0");

    // Number and complement are joined ahead of time so that an empty complement leaves no stray
    // comma: Rua A, 10, ap 1 or just Rua A, 10.
    const std::string endereco =
        EnderecoNoCampo(s.Logradouro, ", " + s.Numero + (s.Complemento.empty() ? "" : ", " + s.Complemento), 40);
    // Whatever is neither a person nor a company, as on a title without a guarantor, is sent as
    // 09.
    const char* avalista = a.Pessoa == pFisica ? "01" : a.Pessoa == pJuridica ? "02" : "09";
    TRegistroCNAB q(240);
    q.L("00000003").L(numero(1)).L("Q ").L(mov).L(s.Pessoa == pFisica ? "01" : "02");
    q.L(DigitosBBSicoob(s.CNPJCPF, 14, "CNPJ/CPF do pagador")).L(DireitaBBSicoob(s.NomeSacado, 40));
    q.L(DireitaBBSicoob(endereco, 40)).L(DireitaBBSicoob(s.Bairro, 15));
    q.L(DigitosBBSicoob(s.CEP, 8, "CEP do pagador")).L(DireitaBBSicoob(s.Cidade, 15)).L(DireitaBBSicoob(s.UF, 2));
    q.L(avalista).X(EsquerdaZeros(a.CNPJCPF, 14), 14).X(a.NomeAvalista, 40).Brancos(31);
    return p.Texto() + "\r\n" + q.Texto();
}

std::string TREZoBancoBrasilSICOOB::GerarRegistroTrailler240(TListaRegistros& linhas) {
    int64_t total = 0;
    // Uses the same conversion to cents as the value in segment P, so the total agrees with the
    // records it closes.
    for (const auto& t : Boleto().ListadeBoletos) total += CentavosCodigoBarras(t->GetValorDocumento());
    TRegistroCNAB r(240);
    r.L("00000005").Brancos(9);
    // The list holds the header and one entry per title, but not yet this trailer. Doubling it
    // makes up for both: three titles give 4 entries and 8 records, namely the header, six
    // segments and the trailer. Storing P and Q as separate entries would break this count.
    r.L(ContagemEm(static_cast<int64_t>(linhas.size()) * 2, 6, "Quantidade de registros excede o máximo permitido"));
    r.L(ContagemEm(total, 17, "Valor total dos títulos excede o máximo permitido")).Zeros(6).Brancos(194);
    return r.Texto();
}

void TREZoBancoBrasilSICOOB::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    // An empty file is read as an empty header. Its bank number then falls back to -1, which
    // cannot equal 756, so it is refused just below.
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (NumeroOu(Campo(h, 1, 3), -1) != NumeroCorrespondente)
        throw rtl::Exception(b.NomeArqRetorno + "não" + "é um arquivo de retorno do " + Nome);
    b.DataArquivo = LerDataCNAB(Campo(h, 189, 196), false);
    b.NumeroArquivo = NumeroOu(Sub(h, 158, 163), 0);
    const std::string_view lote = linhas.size() > 1 ? linhas[1] : std::string_view();
    const std::string documento = rtl::SomenteNumeros(Sub(lote, 136, 149));
    // Has to come before the beneficiary is overwritten, or the file would be compared with its
    // own data. The title list is still untouched at this point too, so a refused document does
    // not cost the titles already loaded.
    ValidarDadosRetorno({}, {}, documento);
    c.Nome = rtl::Trim(DeLatin1(Sub(h, 71, 100)));
    c.SetCNPJCPF(documento);
    // An inscription type other than 1, an unreadable one included, counts as a company.
    c.SetTipoInscricao(NumeroOu(Campo(lote, 134, 135), 0) == 1 ? pFisica : pJuridica);
    b.ListadeBoletos.clear();
    // The guard needs its name: an unnamed temporary would die at the end of this statement and
    // put the 7 back before the reading began.
    TRestaurarTamanhoBBSicoob restaurar{*this};
    // Segment T gives the number 20 positions, and the title is to keep the whole field, not the
    // seven digits a remittance uses.
    TamanhoMaximoNossoNum = 20;
    // The first function handles the T lines and the second the U lines, which complete the title
    // of the T before them.
    LerSegmentosTU(
        b, linhas,
        [this](TREZoTitulo& t, std::string_view l) {
            DeLatin1(Campo(l, 106, 130), t.SeuNumero);
            DeLatin1(Campo(l, 60, 74), t.NumeroDocumento);
            t.SetCarteira(Campo(l, 58, 59));
            // A zeroed date is read as 0 and not passed on, so it does not replace the due date
            // the title has.
            if (const rtl::TDateTime d = LerDataCNAB(Campo(l, 75, 82), false); d > 0) t.SetVencimento(d);
            t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 83, 97)));
            t.SetNossoNumero(Campo(l, 38, 57));
            t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 200, 214));
            // Set ahead of the reasons because their texts depend on it: reason 01 is a normal
            // settlement under type 205 and an invalid bank code under 137.
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 16, 17), 0));
            LerMotivosSegmentoT(*this, t, l, 215);
        },
        [](TREZoTitulo& t, std::string_view l) {
            t.ValorIOF = LerValorCNAB(Campo(l, 18, 32));
            t.ValorAbatimento = LerValorCNAB(Campo(l, 48, 62));
            t.ValorDesconto = LerValorCNAB(Campo(l, 33, 47));
            t.ValorMoraJuros = LerValorCNAB(Campo(l, 18, 32));
            t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 123, 137));
            t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 63, 77));
            LerDatasSegmentoU(t, l);
        });
}

}  // namespace quarv::boleto
