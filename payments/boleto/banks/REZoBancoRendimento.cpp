/*
 * Builds and reads the CNAB 400 files of bank 633 and supplies its check digit, bar code, printed
 * fields and code tables. A remittance grows in one list of lines: header, then one or two records
 * per title, then trailer. Each record takes its sequence number from the list's size, so the
 * order of calls decides the numbering. A return goes the other way: the header is checked against
 * the bank and the beneficiary, and each detail line then becomes a title whose occurrence and
 * reason are translated through the tables below. Those tables are constant; the boleto and its
 * beneficiary hold the state that a return changes.
 */
#include "payments/boleto/banks/REZoBancoRendimento.h"

#include <cmath>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Each row ties a bank occurrence code to the engine's type and its text, and the table is
// searched in both directions. A null text is a known code without a description: type 208 still
// gives code "07" but an empty text.
const TOcorrenciaBanco kOcorrenciasRendimento[] = {
    {2, 246, "02-Entrada Confirmada"},
    {3, 247, "03-Entrada Rejeitada"},
    {6, 205, "06-Liquidacao Normal"},
    {7, 208, nullptr},
    {9, 113, "09-Baixa Automática"},
    {10, 118, "10-Baixa por ter sido liquidado"},
    {11, 284, nullptr},
    {12, 92, "12-Confirma Abatimento"},
    {13, 91, "13-Abatimento Cancelado"},
    {14, 295, "14-Vencimento Alterado"},
    {15, 207, "15-Baixa Rejeitada"},
    {16, 117, "16-Instrução Rejeitada"},
    {19, 241, "19-Confirma Recebimento de Ordem de Protesto"},
    {20, 242, "20-Confirma Recebimento de Ordem de Sustação"},
    {23, 186, "23-Título enviado para cartório"},
    {40, 124, "40-Tarifa de Entrada (debitada na Liquidação) "},
    {41, 206, nullptr},
    {42, 251, nullptr},
    {43, 179, "43-Baixado por ter sido protestado"},
};

// Engine type to the movement code of positions 109-110: type 7 is sent as "06". A type without a
// row goes out as "01", the default passed where the record is built.
const TTipoCodigo kMovimentosRendimento[] = {{1, "02"},  {3, "04"},  {4, "05"},  {7, "06"},  {9, "09"},
                                             {11, "18"}, {12, "19"}, {15, "08"}, {16, "31"}, {17, "07"},
                                             {20, "23"}, {21, "24"}, {27, "03"}, {38, "20"}};
// Bank remittance code to engine type: 47 gives 38. A code without a row, such as 3, gives 0.
const TCodigoTipo kTiposRemessaRendimento[] = {{2, 1},  {4, 3},  {5, 4},   {6, 7},   {7, 17},
                                               {8, 15}, {9, 9},  {10, 26}, {18, 11}, {47, 38}};

// Reasons for type 247. The same number can mean something else in the other reason tables: 20 is
// the IOF amount here and the free field for a refused instruction, so the tables can't be merged.
const TCodigoTexto kMotivosEntradaRendimento[] = {
    {3, "03-CEP inválido – Não temos cobrador – Cobrador não Localizado"},
    {4, "04-Sigla do Estado inválida"},
    {5, "05-Data de Vencimento inválida ou fora do prazo mínimo"},
    {6, "06-Código do Banco inválido"},
    {8, "08-Nome do sacado não informado"},
    {10, "10-Logradouro não informado "},
    {14, "14-Registro em duplicidade"},
    {19, "19-Data de desconto inválida ou maior que a data de vencimento"},
    {20, "20-Valor de IOF não numérico"},
    {21, "21-Movimento para título não cadastrado no sistema"},
    {22, "22-Valor de desconto + abatimento maior que o valor do título"},
    {25, "25-CNPJ ou CPF do sacado inválido (aceito com restrições)"},
    {26, "26-Espécie de documento inválida"},
    {27, "27-Data de emissão do título inválida"},
    {28, "28-Seu número não informado"},
    {29, "29-CEP é igual a espaço ou zeros; ou não numérico"},
    {30, "30-Valor do título não numérico ou inválido"},
    {36, "36-Valor de permanência (mora) não numérico"},
    {37, "37-Valor de permanência inconsistente, pois, dentro de um mês, será maior que o valor do título"},
    {38, "38-Valor de desconto/abatimento não numérico ou inválido"},
    {39, "39-Valor de abatimento não numérico"},
    {42, "42-Título já existente em nossos registros. Nosso número não aceito"},
    {43, "43-Título enviado em duplicidade nesse movimento"},
    {44, "44-Título zerado ou em branco; ou não numérico na remessa"},
    {46, "46-Título enviado fora da faixa de Nosso Número, estipulada para o cliente"},
    {51, "51-Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {52, "52-Sacador/Avalista não informado"},
    {53, "53-Prazo de vencimento do título excede ao da contratação"},
    {54, "54-Banco informado não é nosso correspondente 140-142"},
    {55, "55-Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas"},
    {56, "56-Nosso número no correspondente não foi informado"},
    {57, "57-Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para "
         "protesto inválido"},
    {58, "58-Entradas Rejeitadas – Reprovado no Represamento para Análise"},
    {60, "60-CNPJ/CPF do sacado inválido – título recusado"},
    {87, "87-Excede Prazo máximo entre emissão e vencimento"},
};
// Reasons for type 117, looked up by number; a number left out, such as 3, gets the generic text
// instead.
const TCodigoTexto kMotivosInstrucaoRendimento[] = {
    {4, "04-Data de vencimento não numérica ou inválida"},
    {5, "05-Data de Vencimento inválida ou fora do prazo mínimo"},
    {14, "14-Registro em duplicidade"},
    {19, "19-Data de desconto inválida ou maior que a data de vencimento"},
    {20, "20-Campo livre não informado"},
    {21, "21-Título não registrado no sistema"},
    {22, "22-Título baixado ou liquidado"},
    {26, "26-Espécie de documento inválida "},
    {27, "27-Instrução não aceita, por não ter sido emitida ordem de protesto ao cartório"},
    {28, "28-Título tem instrução de cartório ativa"},
    {29, "29-Título não tem instrução de carteira ativa"},
    {30, "30-Existe instrução de não protestar, ativa para o título"},
    {36, "36-Valor de permanência (mora) não numérico"},
    {37, "37-Título Descontado – Instrução não permitida para a carteira"},
    {38, "38-Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"},
    {39, "39-Título em cartório"},
    {40, "40-Instrução recusada – Reprovado no Represamento para Análise"},
    {44, "44-Título zerado ou em branco; ou não numérico na remessa "},
    {51, "51-Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {53, "53-Prazo de vencimento do título excede ao da contratação"},
    {57, "57-Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para "
         "protesto inválido"},
    {99, "99-Ocorrência desconhecida na remessa"},
};
// Reasons for type 207, where 5 and 6 speak of the write-off request and not of a due date or a
// bank code.
const TCodigoTexto kMotivosBaixaRendimento[] = {
    {5, "05-Solicitação de baixa para título já baixado ou liquidado"},
    {6, "06-Solicitação de baixa para título não registrado no sistema"},
    {8, "08-Solicitação de baixa para título em float"},
};

// A value that is neither pFisica nor pJuridica gives "04". The transaction record writes the
// result twice, at 2-3 and at 219-220.
std::string InscricaoRendimento(TREZoPessoa p) { return p == pFisica ? "01" : p == pJuridica ? "02" : "04"; }

// Turns a document species into the bank's two-digit code: "DS" gives "12".
std::string EspecieRendimento(const std::string& especie) {
    const std::string e = rtl::Trim(especie);
    struct {
        const char* sigla;
        const char* codigo;
    } const tabela[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"}};
    // The comparison is exact after trimming, so a lower-case "dm" finds no row.
    for (const auto& x : tabela)
        if (e == x.sigla) return x.codigo;
    // A species without a row is passed on as text, which lets a caller give the bank's code
    // directly, for example "12".
    return e;
}

}  // namespace

// These sizes must agree with the bar code's free field: agency 4 + carteira 2 + number 11 +
// account 7 + a closing "0" make 25 digits. Numero is also what a return file's header is compared
// with.
TREZoBancoRendimento::TREZoBancoRendimento(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 633;
    Digito = 2;
    Nome = "RENDIMENTO";
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
}

// The digit covers the carteira followed by the number, weighted 2 to 7 from the right. For "12"
// and "00000000123" the sum is 6 + 6 + 4 + 14 + 2 = 32, remainder 10, digit 11 - 10 = 1. The zeros
// on the left of the number count too, because they fix which weights the carteira digits get.
std::string TREZoBancoRendimento::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    return DigitoModulo11Bradesco(CalcDigito, t.GetCarteira() + t.GetNossoNumero());
}

// Printed form, such as "12/00000000124-P"; the digit is worked out again on every call.
std::string TREZoBancoRendimento::MontarCampoNossoNumero(TREZoTitulo& t) {
    return t.GetCarteira() + "/" + t.GetNossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

// Printed as agency-digit/account-digit, for example "1234-5/1234567-8". It depends on the
// beneficiary alone, hence the unnamed title.
std::string TREZoBancoRendimento::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + "-" + c.AgenciaDigito + "/" + c.GetConta() + "-" + c.ContaDigito;
}

// Joins bank, currency digit "9", due-date factor, amount in cents and free field: 3 + 1 + 4 + 10
// + 25 = 43 digits. The check digit is then inserted as the fifth, which makes 44.
std::string TREZoBancoRendimento::MontarCodigoBarras(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    // RightStr keeps the last seven characters of a longer account, so the free field doesn't grow
    // beyond its 25 digits.
    const std::string livre = CampoLivreConferido(DigitosZT(c.GetAgencia(), TamanhoAgencia) + t.GetCarteira() +
                                                      t.GetNossoNumero() + ZT(rtl::RightStr(c.GetConta(), 7), 7) + "0",
                                                  t);
    return InserirDigitoCodigoBarras(ZN(Numero, 3) + "9" + CalcularFatorVencimento(t.GetVencimento()) +
                                     ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre);
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoRendimento::GerarRegistroHeader400(int, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(400);
    // These widths put the beneficiary code at 27-40, the name at 47-76 and the bank at 77-79, the
    // same places LerRetorno400 reads in a return's header.
    r.L("01REMESSA01").X("COBRANCA", 15).ZT(c.CodigoCedente, 14).Brancos(6).X(c.Nome, 30).L("633").X(Nome, 15);
    r.Data(AgoraBoleto(), false).Brancos(294).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

// The bank's record has no field for the nosso número or the participant's
// control: the number and its digit take 63-74 and the seu número 38-62.
void TREZoBancoRendimento::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const rtl::TDateTime venc = t.GetVencimento();
    std::string nn = DigitosZT(t.GetNossoNumero(), 11);
    std::string digito = CalcularDigitoNossoNumero(t);
    // A bank-issued title without a number needs a zero digit as well. The calculation would not
    // give one: carteira "12" with eleven zeros sums to 16, remainder 5, digit 6.
    if (c.ResponEmissao == tbBancoEmite && InteiroDeDigitos(nn) == 0) {
        nn = std::string(11, '0');
        digito = "0";
    }
    // Days from due date to protest: 20 May to 25 May gives 5, written "05". A protest date that
    // is unset, or not later than the due date, counts as 0.
    const int dias = t.GetDataProtesto() > 0 && t.GetDataProtesto() > venc
                         ? static_cast<int>(rtl::DaysBetween(venc, t.GetDataProtesto()))
                         : 0;
    // The field at 392-393 has two digits, so 99 is the largest count it can hold; the text names
    // the title concerned.
    const std::string diasProtesto =
        ContagemEm(dias, 2, "[" + t.GetNossoNumero() + "] Dias de protesto excedem o campo");
    // The rate goes out as the raw currency value, with four implied decimals, while the amounts
    // have two. A fixed fine of 5,00 on a title of 100,00 is 5%, written 0000000050000.
    const std::string percentualMulta = NumeroNoCampo(TaxaMultaTitulo(t).Raw(), 13, t, "multa");
    // Types other than simples and vinculada share "0", caucionada among them.
    const char* carac = t.CaracTitulo == tcSimples ? "1" : t.CaracTitulo == tcVinculada ? "2" : "0";
    const std::string inscricao = InscricaoRendimento(s.Pessoa);

    TRegistroCNAB r(400);
    r.L("1").L(inscricao).L(DigitosZT(c.GetCNPJCPF(), 14)).ZT(c.CodigoCedente, 14).Brancos(6);
    r.X(t.SeuNumero, 25).L(nn).L(digito).Brancos(15);
    // The flag at 90 looks at PercentualMulta itself, which holds an amount when the fine is
    // fixed, whereas the next field carries the rate derived from it.
    r.L(t.PercentualMulta > 0 ? "2" : "0").L(percentualMulta).L("01").Brancos(2).L(carac);
    r.L(CodigoDoTipo(kMovimentosRendimento, t.OcorrenciaOriginal.Tipo, "01")).X(t.NumeroDocumento, 9).Brancos(1);
    r.Data(venc, false).L(CentavosNoCampo(t.GetValorDocumento(), 13, t, "documento")).L("633").Zeros(5);
    r.X(EspecieRendimento(t.EspecieDoc), 2).L("N").Data(t.DataDocumento, false).L("00").L("00");
    r.L(CemVezesNoCampo(t.ValorMoraJuros, 13, t, "juros"));
    // A discount date before 2000 is written as zeros; 31/12/1999 gives 000000. The discount
    // amount is still written from its own field.
    r.Data(t.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? t.DataDesconto : 0, false);
    r.L(CentavosNoCampo(t.ValorDesconto, 13, t, "desconto")).L(CentavosNoCampo(t.ValorIOF, 13, t, "IOF"));
    r.L(CentavosNoCampo(t.ValorAbatimento, 13, t, "abatimento")).L(inscricao).L(DigitosZT(s.CNPJCPF, 14));
    r.X(s.NomeSacado, 40).X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40);
    r.X(s.Bairro, 12);
    r.X(s.CEP, 8).X(s.Cidade, 15).X(s.UF, 2).X(s.SacadoAvalista().NomeAvalista, 30).Brancos(10).L(diasProtesto);
    // The list doesn't hold this record yet, hence the + 1: after the header alone the detail is
    // number 2. The field is seven digits wide, at 394-400, one more than in the other records.
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 7);

    const rtl::TStringList& mensagem = t.Mensagem();
    std::string registro2;
    // The message record starts at index 1, so a single line produces none.
    if (mensagem.Count() >= 2) {
        TRegistroCNAB m(400);
        m.L("20");
        // Takes indexes 1 to 4 and leaves missing ones blank. The width is 2 + 4 x 80 + 72 + 6 =
        // 400.
        for (int i = 1; i <= 4; ++i) m.X(i < mensagem.Count() ? mensagem[i] : std::string(), 80);
        // The detail record is still waiting to be appended, so this one is two past the list's
        // size: 3 when the detail is 2.
        m.Brancos(72).Z(static_cast<int64_t>(linhas.size()) + 2, 6);
        registro2 = MaiusculasLatin1(std::move(m.Texto()));
    }
    // Both records are complete before the list is touched, so an exception while a field is being
    // built adds no half-written title.
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    if (!registro2.empty()) linhas.push_back(std::move(registro2));
}

// Must come last: its number is the count of lines including itself, so after four lines it is
// 000005.
void TREZoBancoRendimento::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
}

// The checks come first: a return of another bank or company changes
// neither the beneficiary nor the title list.
void TREZoBancoRendimento::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    // The default -1 can't equal the bank number, so an unreadable field or an empty file ends in
    // the exception too.
    if (NumeroOu(Sub(h, 77, 79), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + " não é um arquivo de retorno do " + Nome);
    // The text is compared in the fourteen-digit form that the remittance writes: "998877" matches
    // "00000000998877". When the beneficiary is to be read from the file there is nothing to
    // compare, and the check is skipped.
    const std::string codigo = rtl::Trim(Sub(h, 27, 46));
    if (!b.LeCedenteRetorno && codigo != ZT(c.CodigoCedente, 14))
        throw rtl::Exception("Código da Empresa do arquivo inválido.");
    // The header doesn't say whether the beneficiary is a person or a company, so that comes from
    // the second line. Whatever isn't 1 at positions 2-3, a missing line included, counts as a
    // company.
    const std::string_view d1 = linhas.size() > 1 ? linhas[1] : std::string_view();
    const bool pessoaFisica = NumeroOu(Sub(d1, 2, 3), 0) == 1;
    b.NumeroArquivo = NumeroOu(Sub(h, 109, 113), 0);
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    c.SetTipoInscricao(pessoaFisica ? pFisica : pJuridica);
    if (b.LeCedenteRetorno) {
        try {
            // A CPF fills the last eleven of the fourteen positions and a CNPJ all of them. A
            // document refused with an rtl::Exception doesn't stop the reading; code and name are
            // still taken.
            c.SetCNPJCPF(pessoaFisica ? Sub(d1, 7, 17) : Sub(d1, 4, 17));
        } catch (const rtl::Exception&) {
        }
        // The header's 027-040 is the beneficiary code the remittance
        // writes there, not an agency and account.
        c.CodigoCedente = codigo;
        c.Nome = DeLatin1(rtl::Trim(Sub(h, 47, 76)));
    }
    b.ListadeBoletos.clear();
    // Leaves out the header and the last line, taken to be the trailer. Adding to i, rather than
    // subtracting from the unsigned size, can't wrap around.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        // SeuNumero keeps the padding of its 25 positions, unlike the document number, which is
        // trimmed.
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        DeLatin1(rtl::Trim(Campo(l, 117, 126)), t.NumeroDocumento);
        // Has to be set before the reason is described, because the type selects the reason table.
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 109, 110), 0));
        // The eight positions are read as one number: "00000003" is reason 3. Zeros or unreadable
        // text add no reason.
        const std::string motivo(Campo(l, 378, 385));
        if (NumeroOu(motivo, 0) > 0) {
            t.MotivoRejeicaoComando().Add(motivo);
            // Added even when the description is empty, so both lists keep the same length and
            // index.
            t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, NumeroOu(motivo, 0)));
        }
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        // A day of "00" means there is no due date, and the title's date is left alone.
        if (Campo(l, 147, 148) != "00") t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        LerValoresRetorno400(t, l);
        // The eleven digits the remittance writes at 063-073 (its digit at 074).
        t.SetNossoNumero(Campo(l, 63, 73));
        // The return has a single character for the carteira; "2" is read back from the title as
        // "02".
        t.SetCarteira(Campo(l, 108, 108));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        if (LerNumeroCNAB(Campo(l, 296, 301)) != 0) t.DataCredito = LerDataCNAB(Campo(l, 296, 301));
    }
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoRendimento::CodOcorrenciaToTipo(int codigo) { return TipoDaOcorrencia(kOcorrenciasRendimento, codigo); }

// Gives the code as two digits: type 208 is "07".
std::string TREZoBancoRendimento::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) { return CodigoDaOcorrencia(kOcorrenciasRendimento, tipo); }

std::string TREZoBancoRendimento::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    return DescricaoDaOcorrencia(kOcorrenciasRendimento, tipo);
}

// Just three types have reasons: 247, 117 and 207. Others give an empty text whatever the number.
std::string TREZoBancoRendimento::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    // The arrays differ in length, so each branch is converted to a span to give the conditional
    // one common type.
    const std::span<const TCodigoTexto> tabela = tipo == 247   ? std::span<const TCodigoTexto>(kMotivosEntradaRendimento)
                                                 : tipo == 117 ? std::span<const TCodigoTexto>(kMotivosInstrucaoRendimento)
                                                 : tipo == 207 ? std::span<const TCodigoTexto>(kMotivosBaixaRendimento)
                                                               : std::span<const TCodigoTexto>();
    // Keeps a type without reasons apart from an unknown reason; otherwise type 124 with reason 3
    // would read "003 - Outros Motivos".
    if (tabela.empty()) return {};
    const char* t = BuscarTexto(tabela, motivo);
    return t ? t : ZN(motivo, 3) + " - Outros Motivos";
}

// Unknown codes give 0 here, while an unknown occurrence code of a return gives type 218.
TREZoTipoOcorrencia TREZoBancoRendimento::CodOcorrenciaRemessaToTipo(int codigo) {
    return TipoDoCodigo(kTiposRemessaRendimento, codigo, 0);
}

}  // namespace quarv::boleto
