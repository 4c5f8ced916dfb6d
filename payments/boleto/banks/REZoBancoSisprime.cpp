/*
 * Builds the CNAB 400 records of one title and supplies the few values in which a return of this
 * bank differs from the scheme it inherits. GerarRegistroTransacao400 first asks
 * InstrucaoProtestoNegativacao for the four-character instruction, which may throw, and then
 * appends a detail and, if the title has messages, a message record. Sequence numbers come from
 * the size of the list being filled, so records must be appended in file order.
 */
#include "payments/boleto/banks/REZoBancoSisprime.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

namespace {

// Monday to Friday after `de` up to and including `ate`.
int DiasUteisDepoisSisprime(rtl::TDateTime de, rtl::TDateTime ate) {
    // Counting starts the day after `de`, and DayOfWeek gives 1 for Sunday and 7 for Saturday.
    // From Friday 17 May 2024 to Friday 31 May the result is 10. Holidays count as working days,
    // and an `ate` not after `de` gives 0.
    int n = 0;
    for (rtl::TDateTime d = de + 1; d <= ate; d += 1) {
        const int s = rtl::DayOfWeek(d);
        if (s != 1 && s != 7) ++n;
    }
    return n;
}

}  // namespace

TREZoBancoSisprime::TREZoBancoSisprime(TREZoBanco* banco) : TREZoBancoUniprime(banco) {
    Numero = 84;
    Digito = 1;
    Nome = "SISPRIME";
}

std::string TREZoBancoSisprime::InstrucaoProtestoNegativacao(TREZoTitulo& t) {
    const rtl::TDateTime venc = t.GetVencimento();
    // A non-zero Instrucao1 wins over the dates. Otherwise protest comes before negativation, and
    // a title with neither gets 3.
    int codigo = Inteiro(t.Instrucao1);
    if (codigo == 0) {
        if (t.GetDiasDeProtesto() < 1)
            codigo = t.GetDiasDeNegativacao() >= 1 ? 7 : 3;
        else
            codigo = t.TipoDiasProtesto == 0 ? 1 : t.TipoDiasProtesto == 1 ? 2 : 0;
    }
    int dias = 0;
    switch (codigo) {
    case 1: dias = rtl::DaysBetween(t.GetDataProtesto(), venc); break;
    // Without a due date the count would start at day zero of the calendar, so it is set to 0,
    // which the range check below rejects.
    case 2: dias = venc > 0 ? DiasUteisDepoisSisprime(venc, t.GetDataProtesto()) : 0; break;
    case 7: dias = rtl::DaysBetween(t.GetDataNegativacao(), venc); break;
    case 3:
    case 99: break;
    // An unknown code is sent as "0000" and does not stop the remittance: Instrucao1 "5" ends
    // here.
    default: codigo = 0;
    }
    if ((codigo == 1 || codigo == 2 || codigo == 7) && (dias < 5 || dias > 55))
        throw EREZoBoleto("O número de dias a protestar / negativar deve ser mínimo 05 a máximo 55 dias");
    return ZN(codigo, 2) + ZN(dias, 2);
}

void TREZoBancoSisprime::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoSacado& s = t.Sacado();
    const rtl::TStringList& m = static_cast<const TREZoTitulo&>(t).Mensagem();
    const std::string instrucao = InstrucaoProtestoNegativacao(t);
    std::string nn, digito;
    NossoNumeroRemessa(t, nn, digito);
    const int sequencia = static_cast<int>(linhas.size()) + 1;
    TRegistroCNAB r(400);
    r.L("1").Brancos(19).L(ContaRemessa(t)).X(t.SeuNumero, 25).L("084").L(t.PercentualMulta > 0 ? "2" : "0");
    // Raw() holds four decimals, so 2 percent is 20000 and becomes 200, written "0200". Rounding
    // to two decimals first leaves nothing for the division to cut off.
    r.L(NumeroNoCampo(rtl::RoundCurrHalfEven(t.PercentualMulta, 2).Raw() / 100, 4, t, "multa"));
    r.L(nn).X(digito, 1).Brancos(10).L(t.EmissaoPeloBanco ? "1" : "2").Brancos(15);
    r.L(TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo)).X(t.NumeroDocumento, 10);
    r.Data(t.GetVencimento(), false).Valor(t.GetValorDocumento(), 13).Brancos(8).X(EspecieRemessa(t.EspecieDoc), 2);
    r.L("N").Data(t.DataDocumento, false).L(instrucao).Valor(t.ValorMoraJuros, 13);
    // A discount date before 2000 counts as not set and is written as zeros.
    r.Data(t.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? t.DataDesconto : 0, false).Valor(t.ValorDesconto, 13);
    r.Brancos(13).Valor(t.ValorAbatimento, 13).L(TipoSacadoRemessa(t)).ZT(rtl::SomenteNumeros(s.CNPJCPF), 14);
    r.X(s.NomeSacado, 40).X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).Brancos(12);
    r.X(s.CEP, 8).X(s.Bairro, 20).X(s.Cidade, 38).X(s.UF, 2).Z(sequencia, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    if (m.Count() == 0) return;
    TRegistroCNAB g(400);
    g.L("2");
    // Four slots of 80 columns are filled, blank where there is no message; a fifth message is not
    // written. With the type, 73 blanks and the sequence this makes 400.
    for (int i = 0; i < 4; ++i) g.X(i < m.Count() ? m[i] : std::string(), 80);
    g.Brancos(73).Z(sequencia + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(g.Texto())));
}

// The qualified call goes straight to the engine's reader, past anything Uniprime defines.
void TREZoBancoSisprime::LerRetorno240(const TLinhasRetorno& linhas) { TREZoBancoClass::LerRetorno240(linhas); }

std::string TREZoBancoSisprime::NomeEmpresaRetorno(const TLinhasRetorno& linhas) {
    return linhas.size() > 1 ? rtl::Trim(DeLatin1(Campo(linhas[1], 30, 66))) : std::string();
}

const std::string& TREZoBancoSisprime::CodigoEmpresaEsperado() { return Cedente().Convenio; }

}  // namespace quarv::boleto
