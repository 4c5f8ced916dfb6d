/*
 * Builds the remittance and answers the code lookups for titles of bank 237 whose CNAB 400 header
 * names bank 320. One composed string of carteira, modality, beneficiary code and number feeds the
 * printed number, its check digit and the barcode's free field, so a change to it moves all three
 * together. The remittance is a list of 400-character lines that grows in order: header, two
 * records per title, trailer. Sequence numbers come from the length of that list, so the order of
 * the calls matters. The code lookups read Bradesco's correspondent tables, extended by one payer
 * occurrence.
 */
#include "payments/boleto/banks/REZoBancoBic.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoBradesco.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Return codes (both formats): those of the correspondents on Bradesco's
// scheme and the payer's occurrences.
const TOcorrenciaBanco kOcorrenciasBic[] = {{29, 217, "29-Ocorrências do Sacado"}};
// The payer list fills both of the last places, so code 29 and kind 217 map to each other in
// either format.
const TTabelaOcorrencias kTabelaBic{kOcorrenciasBradescoCorrespondente, kOcorrenciasBic, kOcorrenciasBic};


// The 2nd and 3rd characters of the beneficiary's modality.
std::string ModalidadeBic(const TREZoCedente& c) {
    // The length test keeps substr from throwing on an empty modality. "123" gives "23"; a
    // modality under three characters gives fewer than two, which leaves the free field short of
    // its 25 digits.
    return c.Modalidade.size() > 1 ? c.Modalidade.substr(1, 2) : std::string();
}

// Every result is two characters wide, blanks included, because the caller writes it as a literal
// and the columns after it depend on that width.
std::string TipoInscricaoBic(TREZoPessoaCedente p) {
    return p == pFisica ? "01" : p == pJuridica ? "02" : "  ";
}

}  // namespace

TREZoBancoBic::TREZoBancoBic(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 237;
    Digito = 2;
    Nome = "Bradesco";
    TamanhoMaximoNossoNum = 6;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
}

// ---- Nosso número, free field, printed fields ---------------------------------------------

std::string TREZoBancoBic::ComporNossoNumeroBic(TREZoTitulo& t) {
    // No part is padded here, so the total length rests on the registered data. Carteira "09",
    // modality "123", code "456" and number "000001" give "0923456000001".
    return t.GetCarteira() + ModalidadeBic(Cedente()) + Cedente().CodigoCedente + t.GetNossoNumero();
}

// Modulus 11 with weights 2 to 7 from the right. For "0923456000001" the sum is 135, the remainder
// 3 and the digit 11 - 3 = 8. Remainder 1 would give 10, which is no single digit, so "P" stands
// for it.
std::string TREZoBancoBic::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    // CalcDigito is shared with CalcularDigitoRemessa, which uses another top weight. The reset
    // and the settings must precede Calcular, and the results are read after it.
    CalcDigito.Reset();
    CalcDigito.MultiplicadorFinal = 7;
    CalcDigito.Documento = ComporNossoNumeroBic(t);
    CalcDigito.Calcular();
    return CalcDigito.ModuloFinal() == 1 ? "P" : std::to_string(CalcDigito.DigitoFinal());
}

// Uses the whole modality, not just its last two characters. "123" and "000001" sum to 46,
// remainder 2, digit 9.
std::string TREZoBancoBic::CalcularDigitoRemessa(TREZoTitulo& t) {
    CalcDigito.Reset();
    CalcDigito.MultiplicadorFinal = 9;
    CalcDigito.Documento = Cedente().Modalidade + t.GetNossoNumero();
    CalcDigito.Calcular();
    const int resto = CalcDigito.ModuloFinal();
    // Remainders 0 and 10 both give "1" and remainder 1 gives "0", so the result stays one
    // character. The number 14 sums to 55 and gives "1"; the number 6 sums to 56 and gives "0".
    return resto == 0 || resto == 10 ? "1" : resto == 1 ? "0" : std::to_string(11 - resto);
}

// Agency, carteira, modality, beneficiary code, number, account and "0":
// 25 digits only with a 2-digit carteira and a 3-digit beneficiary code,
// else the title is refused.
std::string TREZoBancoBic::MontarCampoLivre(TREZoTitulo& t) {
    // Zero filling to 7 comes first so that size() - 7 below cannot wrap under zero for a short
    // account.
    const std::string conta = ZT(rtl::SomenteNumeros(Cedente().GetConta()), 7);
    return CampoLivreConferido(ZT(rtl::SomenteNumeros(Cedente().GetAgencia()), 4) + ComporNossoNumeroBic(t) +
                                   conta.substr(conta.size() - 7) + "0",
                               t);
}

std::string TREZoBancoBic::MontarCampoNossoNumero(TREZoTitulo& t) {
    return t.GetCarteira() + "/" + ModalidadeBic(Cedente()) + Cedente().CodigoCedente + t.GetNossoNumero() + "-" +
           CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoBic::MontarCampoCodigoCedente(TREZoTitulo& t) { return TREZoBancoClass::MontarCampoCodigoCedente(t); }

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoBic::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoBoleto& b = Boleto();
    TRegistroCNAB r(400);
    r.L("01REMESSA02").X("COBRANCA", 15).ZT(rtl::Trim(c.CodigoTransmissao), 10).Brancos(7);
    // The modality goes out whole here, at positions 44 to 46, unlike in the nosso número.
    r.ZT(rtl::Trim(c.Modalidade), 3).X(c.Nome, 30).L("320").X("BICBANCO", 15);
    r.Data(b.DataArquivo != 0 ? b.DataArquivo : HojeBoleto(), false).L("01600").L("BPI").Z(numeroRemessa, 7);
    r.Brancos(279).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

void TREZoBancoBic::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const rtl::TDateTime venc = t.GetVencimento();
    // An empty number is accepted when the client does not issue the slip; its digit is then a
    // plain "0" and nothing is calculated.
    const std::string digito =
        c.ResponEmissao != tbCliEmite && t.GetNossoNumero().empty() ? "0" : CalcularDigitoRemessa(t);
    const std::string carteira = ZT(rtl::Trim(t.GetCarteira()), 2);
    const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    std::string especie = rtl::Trim(t.EspecieDoc);
    static const char* const kEspecies[][2] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"},
                                               {"CS", "04"}, {"ND", "11"}, {"DS", "12"}};
    // The loop may run on after a match because the codes it assigns are digits and equal no key.
    // An unlisted species passes through and is cut to two characters: "DMI" goes out as "DM".
    for (const auto& e : kEspecies)
        if (especie == e[0]) especie = e[1];
    std::string instrucoes, diasProtesto = "  ";
    // The protest date must fall after the due date; an equal date counts as no protest. Ten days
    // write "0700" and "10", while 100 days do not fit the two digits and refuse the title.
    if (t.GetDataProtesto() > 0 && t.GetDataProtesto() > venc) {
        instrucoes = "0700";
        diasProtesto = ContagemEm(rtl::DaysBetween(venc, t.GetDataProtesto()), 2,
                                  MensagemDiasExcedidos(t.GetNossoNumero(), "protesto"));
    } else if (movimento == "31") {
        instrucoes = "9999";
    } else {
        instrucoes = ZT(rtl::Trim(t.Instrucao1), 2) + ZT(rtl::Trim(t.Instrucao2), 2);
    }
    const std::string docAvalista = rtl::SomenteNumeros(av.CNPJCPF);
    // The name decides whether there is a guarantor; without one the kind is blank. With a name,
    // 14 digits mean "02" and any other length "01".
    const std::string tipoAvalista =
        rtl::Trim(av.NomeAvalista).empty() ? "  " : docAvalista.size() == 14 ? "02" : "01";
    const int64_t multa = CemVezes(t.PercentualMulta);
    // This check and the protest count run before the first push_back, so a title they refuse adds
    // no line.
    if (!CabeNoCampo(multa, 13))
        throw EREZoBoleto("[" + t.GetNossoNumero() + "] Percentual de multa excede o máximo permitido");

    // Positions 1-70, the same in both records.
    TRegistroCNAB inicio(70);
    inicio.L(TipoInscricaoBic(c.GetTipoInscricao())).ZT(rtl::SomenteNumeros(c.GetCNPJCPF()), 15);
    inicio.X(rtl::Trim(c.CodigoTransmissao), 10).Brancos(9).Brancos(25).L("0").X(t.GetNossoNumero() + digito, 7);
    inicio.Brancos(37);

    // Taken before either record is pushed. With just the header in the list, the first title gets
    // 2 here and 3 for its second record.
    const int sequencia = static_cast<int>(linhas.size()) + 1;
    TRegistroCNAB r(400);
    r.L("1").L(inicio.Texto()).X(carteira == "09" ? "4" : carteira, 1).ZT(movimento, 2).X(t.SeuNumero, 10);
    r.Data(venc, false).Valor(t.GetValorDocumento(), 13).L("320").L("00900").X(especie, 2).L("N");
    r.Data(t.DataDocumento, false).ZT(instrucoes, 4).Valor(t.ValorMoraJuros, 13);
    // Discount dates before 2000 count as unset and are written as zeros.
    r.Data(t.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? t.DataDesconto : 0, false).Valor(t.ValorDesconto, 13);
    r.Valor(t.ValorIOF, 13).Valor(t.ValorAbatimento, 13).L(GetTipoInscricaoSacado(t));
    r.ZT(rtl::SomenteNumeros(s.CNPJCPF), 15).X(s.NomeSacado, 40);
    r.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero, 40), 40);
    r.X(s.Bairro, 12).X(rtl::SomenteNumeros(s.CEP), 8).X(s.Cidade, 15).X(s.UF, 2);
    // The fine starts the day after the due date: 20/05 gives 21/05. An unset due date stays 0,
    // since adding 1 would turn it into a real date. A 2% fine is written as 200.
    r.L(t.PercentualMulta > 0 ? "2" : "3").Data(venc != 0 ? venc + 1 : 0, false).Z(multa, 13).Brancos(19);
    r.L(diasProtesto).L("9").Z(sequencia, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));

    TRegistroCNAB d(400);
    d.L("2").L(inicio.Texto()).X(s.NomeSacado, 40).L(tipoAvalista).ZT(docAvalista, 15).Brancos(40).Brancos(190);
    d.Z(sequencia + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(d.Texto())));
}

void TREZoBancoBic::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    // The trailer counts itself: three titles make 1 + 6 lines before it, so it carries 8.
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoBic::CodOcorrenciaToTipo(int codigo) {
    TREZoTipoOcorrencia tipo;
    // tipo is read only when the lookup succeeds, as it has no value before that.
    return kTabelaBic.Tipo(Boleto().LayoutRemessa, codigo, tipo) ? tipo : oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoBic::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    int codigo;
    return kTabelaBic.Codigo(Boleto().LayoutRemessa, tipo, codigo) ? ZN(codigo, 2) : "01";
}

std::string TREZoBancoBic::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    int codigo;
    // Asks the table directly instead of using TipoOcorrenciaToCod, whose "01" fallback would hide
    // that the kind has no code.
    if (!kTabelaBic.Codigo(Boleto().LayoutRemessa, tipo, codigo)) return {};
    const char* t = kTabelaBic.Texto(Boleto().LayoutRemessa, codigo);
    return t ? t : "";
}

// Bradesco's reasons in the older words, without the DDA payer reason (76
// of kind 246).
std::string TREZoBancoBic::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    const char* t = TREZoBancoBradesco::TextoMotivoSemDDA(tipo, motivo);
    return t ? t : OutrosMotivos(motivo);
}

TREZoTipoOcorrencia TREZoBancoBic::CodOcorrenciaRemessaToTipo(int codigo) {
    // A movement code outside the table is read as a registration.
    return TipoDoCodigo(kTiposRemessaBradescoCorrespondente, codigo, oc::toRemessaRegistrar);
}

std::string TREZoBancoBic::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) {
    // Kinds without a movement go out as "01". The detail record compares this result with "31" to
    // choose its instructions.
    return CodigoDoTipo(kMovimentosBradescoCorrespondente, tipo, "01");
}

}  // namespace quarv::boleto
