/*
 * Writes the CNAB 400 remittance for bank 212, builds its bar code and printed fields, and reads
 * its return. The remittance methods append to one list, in the order header, titles, trailer, and
 * the title and trailer records take their sequence number from the list's length. The
 * nosso-número digit is computed in one place for the slip, the bar code and the remittance, so
 * the three agree. Return details and occurrence codes are handed to shared helpers, while the
 * reason texts and header positions are kept here.
 */
#include "payments/boleto/banks/REZoBancoOriginal.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

namespace {


// The reason texts the bank's wording is given for, by kind and code.
const TMotivoTipo kMotivosOriginal[] = {
    {126, "05", "05 - Solicitação de baixa para título já baixado ou liquidado"},
    {126, "06", "06 - Solicitação de baixa para título não registrado no sistema"},
    {126, "08", "08 - Solicitação de baixa para título em float"},
    {202, "21", "21 - Título não registrado no sistema"},
    {202, "22", "22 - Título baixado ou liquidado"},
    {202, "CT", "CT - Título já baixado"},
    {202, "JT", "JT - Título possui Agenda de Protesto/Devolução"},
    {247, "03", "03 - CEP inválido – Não temos cobrador – Cobrador não Localizado"},
    {247, "25", "25 - CNPJ ou CPF do sacado inválido (aceito com restrições)"},
    {247, "42", "42 - Título já existente em nossos registros. Nosso número não aceito "},
    {247, "46", "46 - Título enviado fora da faixa de Nosso Número, es1ipulada para o cliente."},
    {247, "AY", "AY - Título em Aberto e Vencido para acatar protestol"},
};

// The match is exact, and any other species, an empty one included, becomes "99". The answer has
// two characters in every case, which keeps the later fields of the record in place.
const char* EspecieOriginal(const std::string& e) {
    static const char* const k[][2] = {{"DM", "01"}, {"NP", "02"}, {"CH", "03"}, {"LC", "04"},
                                       {"RC", "05"}, {"AP", "08"}, {"DS", "12"}};
    for (const auto& p : k)
        if (e == p[0]) return p[1];
    return "99";
}

}  // namespace

TREZoBancoOriginal::TREZoBancoOriginal(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 212;
    Digito = 7;
    Nome = "ORIGINAL";
    // These widths add up to the bar code's free field: agency 4, carteira 3, operation 7, number
    // 10 and one check digit make 25.
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 3;
}

std::string TREZoBancoOriginal::GetLocalPagamento() { return "Pagavel em qualquer banco até o vencimento."; }

// Gives 15 characters when the parts fit their widths: agency 0001, digit 9 and operation 1234567
// become 090000191234567. The header and each title carry this same code.
std::string TREZoBancoOriginal::CodigoBeneficiario() const {
    const TREZoCedente& c = Cedente();
    return "090" + ZT(c.GetAgencia(), 4) + ZT(c.AgenciaDigito, 1) + ZT(c.Operacao, 7);
}

// The digit covers agency, carteira and the number padded to 10 places, in that order. Changing
// the order or a part changes the digit on slips and in remittances alike.
std::string TREZoBancoOriginal::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    return DigitoModulo10(Cedente().GetAgencia() + t.GetCarteira() + ZT(t.GetNossoNumero(), 10));
}

std::string TREZoBancoOriginal::MontarCampoNossoNumero(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + c.AgenciaDigito + "/" + t.GetCarteira() + "/" + ZT(t.GetNossoNumero(), 10) + "-" +
           CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoOriginal::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + c.AgenciaDigito + "/" + c.CodigoCedente;
}

// The free field has its 25 digits only with an operation of 7 characters.
std::string TREZoBancoOriginal::MontarCodigoBarras(TREZoTitulo& t) {
    // Two checks are needed: a number of zeros has digits but identifies no title, and one with
    // letters could not go into a numeric bar code.
    if (InteiroDeDigitos(t.GetNossoNumero()) == 0 || !rtl::IsDigits(rtl::Trim(t.GetNossoNumero())))
        throw rtl::Exception("Banco " + Nome + ":: Nosso Número não Informado");
    const std::string& operacao = Cedente().Operacao;
    if (operacao.size() != 7)
        throw rtl::Exception("Banco " + Nome + ":: a Operação do beneficiário deve ter 7 caracteres (" + operacao + ")");
    const std::string livre = CampoLivreConferido(
        Cedente().GetAgencia() + t.GetCarteira() + operacao + t.GetNossoNumero() + CalcularDigitoNossoNumero(t), t);
    // Bank and currency 4, due-date factor 4, amount 10 and free field 25 make 43 digits; the
    // inserted check digit brings them to 44.
    return InserirDigitoCodigoBarras("2129" + CalcularFatorVencimento(t.GetVencimento()) +
                                     ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre);
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoOriginal::GerarRegistroHeader400(int, TListaRegistros& linhas) {
    linhas.push_back(MaiusculasLatin1(Header400Remessa(CodigoBeneficiario(), Cedente().Nome, 212, "BANCO ORIGINAL")));
}

// A fixed-amount fine is written with code "1" and its amount in cents.
void TREZoBancoOriginal::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const rtl::TDateTime venc = t.GetVencimento();
    // Without a fine the code is "0" and the amount stays 13 zeros, so the field keeps its width.
    // A fine of 2 % gives code "2" and 2 * 100 = 200, written 0000000000200.
    std::string codigoMulta = "0", valorMulta(13, '0');
    if (t.PercentualMulta > 0) {
        codigoMulta = t.MultaValorFixo ? "1" : "2";
        valorMulta = CemVezesNoCampo(t.PercentualMulta, 13, t, "multa");
    }
    int dias = t.GetDiasDeProtesto();
    // An explicit number of days wins; the protest date is used only when there is none and both
    // dates are set. Due on 10 May with protest on 15 May gives 5 days, written "05". A count that
    // needs more than two digits raises the error below.
    if (dias == 0 && t.GetDataProtesto() > 0 && venc > 0) dias = rtl::DaysBetween(venc, t.GetDataProtesto());
    const std::string protesto = ContagemEm(dias, 2, "[" + t.GetNossoNumero() + "] Dias de protesto excedem o campo");
    TRegistroCNAB r(400);
    r.L("1").L(c.GetTipoInscricao() == pFisica ? "01" : "02").L(DigitosZT(c.GetCNPJCPF(), 14));
    r.X(CodigoBeneficiario(), 20).X(t.SeuNumero, 25).ZT(t.GetNossoNumero(), 10).L(CalcularDigitoNossoNumero(t));
    r.Brancos(13).Brancos(3).L(codigoMulta).L(valorMulta).L(t.PercentualMulta > 0 ? "01" : "00").Brancos(2);
    r.L(c.ResponEmissao == tbBancoEmite || c.ResponEmissao == tbBancoReemite ? "1" : "D").L("01");
    r.X(t.SeuNumero, 10).Data(venc, false).L(CentavosNoCampo(t.GetValorDocumento(), 13, t, "documento")).L("212");
    r.L("0000").L("0").L(EspecieOriginal(t.EspecieDoc)).L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, false);
    // The first two characters only tell whether there are protest days; the count itself is
    // written near the end, at 392.
    r.L(dias > 0 ? "00" : "10").L("00").L(CemVezesNoCampo(t.ValorMoraJuros, 13, t, "juros")).Data(t.DataDesconto, false);
    r.L(CentavosNoCampo(t.ValorDesconto, 13, t, "desconto")).Zeros(13);
    r.L(CentavosNoCampo(t.ValorAbatimento, 13, t, "abatimento")).L(s.Pessoa == pFisica ? "01" : "02");
    r.L(DigitosZT(s.CNPJCPF, 14)).X(SemAcentos(s.NomeSacado), 30).Brancos(10);
    r.X(SemAcentos(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40)), 40);
    r.X(SemAcentos(s.Bairro), 12);
    r.L(DigitosZT(s.CEP, 8)).X(SemAcentos(s.Cidade), 15).X(s.UF, 2).Brancos(40).L(protesto).L("0");
    // The list does not hold this record yet, so its number is the size plus one: after the header
    // alone, the first title is 000002.
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    const rtl::TStringList& info = t.Informativo();
    // The second record exists only for titles with information lines; the others take a single
    // line in the file.
    if (info.Count() == 0) return;
    TRegistroCNAB i(400);
    i.L("20");
    // All five slots are written, blank where there is no text, because 2 + 5 * 69 + 47 + 6 must
    // come to 400. A sixth line is left out.
    for (int k = 0; k < 5; ++k) i.X(k < info.Count() ? SemAcentos(info[k]) : std::string(), 69);
    // The title's record has been appended by now, so this number follows it directly: 000003
    // after 000002.
    i.Brancos(47).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(i.Texto())));
}

void TREZoBancoOriginal::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
}

void TREZoBancoOriginal::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    // An empty file gives an empty header, and the fallback of -1 can never equal the bank's
    // number, so it is refused like another bank's file. The check comes before anything is
    // changed, so a refused file leaves the boleto's titles as they were.
    if (NumeroOu(Sub(h, 77, 79), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string_view l1 = linhas.size() > 1 ? linhas[1] : std::string_view();
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    c.Nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
    c.SetCNPJCPF(rtl::Trim(Sub(l1, 4, 17)));
    c.Operacao = rtl::Trim(Sub(l1, 26, 37));
    c.SetTipoInscricao(NumeroOu(Sub(l1, 2, 3), 0) == 1 ? pFisica : pJuridica);
    b.ListadeBoletos.clear();
    // The header and the last line, the trailer, are passed over. Adding one to i, not taking one
    // from the unsigned size, keeps the bound right for a list with no lines.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        // The remittance writes SeuNumero at both 38 and 111. In the return the field at 117 fills
        // SeuNumero and the one at 38 goes to NumeroDocumento.
        DeLatin1(Campo(l, 117, 126), t.SeuNumero);
        DeLatin1(Campo(l, 38, 62), t.NumeroDocumento);
        LerDetalheOriginalIndustrial(*this, t, l, "Outros");
    }
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoOriginal::CodOcorrenciaToTipo(int codigo) { return TipoOriginalIndustrial(codigo); }

std::string TREZoBancoOriginal::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    return DescricaoOriginalIndustrial(tipo);
}

// Codes that are numbers are matched by their number, others as letters.
std::string TREZoBancoOriginal::CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) {
    // The reason stays text all the way because the table has codes such as "CT" and "AY", which
    // no integer could carry.
    return MotivoDosRecusados(kMotivosOriginal, tipo, motivo);
}

}  // namespace quarv::boleto
