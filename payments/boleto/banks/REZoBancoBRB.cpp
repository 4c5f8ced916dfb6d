/*
 * Builds and reads what BRB exchanges: bar code, printed fields, 400-column remittance and return.
 * MontarChave is the centre: the bar code embeds its 25 digits, and the printed nosso número,
 * which the remittance also carries, is cut from its end. Its refusals therefore stop all three
 * outputs. Beneficiary data comes from Cedente(), and writing a detail also sets the title's two
 * instructions. The return reader takes the same printed number apart to recover the title's six
 * digits.
 */
#include "payments/boleto/banks/REZoBancoBRB.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

// The title's number is padded to 12 digits, yet MontarChave accepts just six significant ones.
// LayoutVersaoArquivo is written in the header as 075.
TREZoBancoBRB::TREZoBancoBRB(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 70;
    Digito = 1;
    Nome = "BRB";
    TamanhoMaximoNossoNum = 12;
    TamanhoAgencia = 3;
    TamanhoConta = 6;
    TamanhoCarteira = 3;
    LayoutVersaoArquivo = 75;
}

std::string TREZoBancoBRB::CalcularModulo11(const std::string& digitos, int pesoMaximo, bool devolverResto) {
    // For 0709 with weights up to 9 the sum is 9 x 2 + 0 x 3 + 7 x 4 = 46, remainder 2, which
    // gives the digit 9.
    const int r = static_cast<int>(rtl::SomaPonderada(digitos, 2, pesoMaximo, 2) % 11);
    if (devolverResto) return std::to_string(r);
    // Remainders 0 and 1 would give 11 and 10, which do not fit the single position of the bar
    // code, so they become 1.
    return std::to_string(r == 0 || r == 1 || r == 10 ? 1 : 11 - r);
}

std::string TREZoBancoBRB::CalcularDigitosChave(const std::string& chave23) { return DigitosD1D2(chave23); }

// The key keeps six digits of the nosso número: a larger number would lose
// digits and point at another title, so it is refused.
std::string TREZoBancoBRB::MontarChave(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const std::string modalidade = rtl::Trim(c.Modalidade);
    if (modalidade.empty()) throw EREZoBoleto("Campo Modalidade não informado, impossivel continuar.");
    // Going through an integer drops the padding, so the stored 000000000001 fits the six digits;
    // NumeroEm then refuses 1000000 instead of cutting it.
    const int nn = rtl::StrToInt(rtl::Trim(t.GetNossoNumero()));
    // The widths 3 + 3 + 6 + 1 + 1 + 6 + 3 make the 23 digits the check digits are computed over.
    // For agency 58, account 123456-7, modality 1 and number 1: 000 058 123456 7 1 000001 070.
    // MontarCampoNossoNumero cuts by offset, so the order and widths must not change.
    const std::string base = "000" + ZT(rtl::SomenteNumeros(c.GetAgencia()), 3) +
                             ZT(rtl::SomenteNumeros(c.GetConta()), 6) + ZT(c.ContaDigito, 1) +
                             modalidade.substr(0, 1) + NumeroEm(std::to_string(nn), 6) + "070";
    return base + CalcularDigitosChave(base);
}

std::string TREZoBancoBRB::MontarCodigoBarras(TREZoTitulo& t) {
    const std::string chave = MontarChave(t);
    const std::string resto =
        CalcularFatorVencimento(t.GetVencimento()) + ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + chave;
    // The digit covers the other 43 digits, 4 + 4 + 10 + 25, and is then inserted in fifth place,
    // which makes 44.
    const std::string digito = CalcularModulo11("0709" + resto, 9, false);
    return "0709" + digito + resto;
}

// Offset 13 skips the zeros, agency, account and account digit. What remains is the modality, the
// six digits, 070 and the two check digits, as in 100000107060.
std::string TREZoBancoBRB::MontarCampoNossoNumero(TREZoTitulo& t) { return MontarChave(t).substr(13, 12); }

std::string TREZoBancoBRB::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    // The account passes through an integer, so an account with letters raises an exception here.
    // Six digits are needed for the two groups of three below: 123456 becomes 123.456.
    const std::string conta = ZN(rtl::StrToInt(rtl::Trim(c.GetConta())), 6);
    return "000-" + ZT(c.GetAgencia(), 3) + "." + conta.substr(0, 3) + "." + conta.substr(3) + "-" +
           ZT(c.ContaDigito, 1);
}

// ---- Remittance ----------------------------------------------------------------------------

void TREZoBancoBRB::GerarRegistroHeader400(int, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    // A single reading of the clock serves both date and time, so they cannot fall on different
    // sides of midnight.
    const rtl::TDateTime agora = AgoraBoleto();
    TRegistroCNAB r(39);
    r.L("DCB001").Z(LayoutVersaoArquivo, 3).ZT(rtl::SomenteNumeros(c.GetAgencia()), 3);
    r.ZT(rtl::SomenteNumeros(c.GetConta()), 6).ZT(c.ContaDigito, 1).L(rtl::FormatDateTime("yyyymmdd", agora));
    // The count is the details plus this header, without the trailer: two titles give 000003.
    r.L(rtl::FormatDateTime("hhnnss", agora)).Z(static_cast<int64_t>(Boleto().ListadeBoletos.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

void TREZoBancoBRB::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const rtl::TDateTime venc = t.GetVencimento();
    const std::string nn = t.GetNossoNumero();
    std::string especie = rtl::UpperCase(rtl::Trim(t.EspecieDoc));
    // A species outside the four listed is sent as 39.
    especie = especie == "DM" ? "21" : especie == "NP" ? "22" : especie == "RC" ? "25" : especie == "DP" ? "31" : "39";
    // An empty modality counts as 1, so the title still goes to MontarChave, which refuses it.
    // Modalities other than 1 and 2 send twelve zeros.
    const int modalidade = rtl::StrToIntDef(rtl::Trim(c.Modalidade), 1);
    const std::string campoNN = modalidade == 1 || modalidade == 2 ? ZT(MontarCampoNossoNumero(t), 12) : std::string(12, '0');
    const std::string juros = t.ValorMoraJuros > 0 ? "50" : "00";
    // The title's previous instructions are overwritten: interest takes the first place, the fine
    // the second, and 00 marks a place as free for the steps below.
    t.Instrucao1 = t.ValorMoraJuros > 0 ? "01" : "00";
    t.Instrucao2 = t.PercentualMulta > 0 ? "03" : "00";
    std::string dias1 = "00", dias2 = "00";
    // Day counts have two columns; the message given to ContagemEm carries the title's number and
    // what was being counted.
    auto dias = [&](int n, const char* oque) { return ContagemEm(n, 2, MensagemDiasExcedidos(nn, oque)); };
    if (t.DataLimitePagamento > 0) {
        // A limit on the due date itself is 13 with 00 days, another date is 94 with the days
        // between. It takes the first free place and is left out when interest and fine hold both.
        const std::string codigo = t.DataLimitePagamento != venc ? "94" : "13";
        const std::string d = dias(rtl::DaysBetween(venc, t.DataLimitePagamento), "pagamento");
        if (t.Instrucao1 == "00") {
            t.Instrucao1 = codigo;
            dias1 = d;
        } else if (t.Instrucao2 == "00") {
            t.Instrucao2 = codigo;
            dias2 = d;
        }
    }
    // Protest must come after the due date and takes the first place. An instruction already there
    // moves to the second with its days and replaces what was there: with interest 01 and fine 03,
    // the result is 09 and 01. If the first place is free, the second stays as it is.
    if (t.GetDataProtesto() > 0 && t.GetDataProtesto() > venc) {
        const std::string d = dias(t.TipoDiasProtesto != 0 ? t.GetDiasDeProtesto()
                                                           : rtl::DaysBetween(venc, t.GetDataProtesto()),
                                   "protesto");
        if (rtl::Trim(t.Instrucao1) != "00") {
            t.Instrucao2 = t.Instrucao1;
            dias2 = dias1;
        }
        t.Instrucao1 = "09";
        dias1 = d;
    }
    // Without a discount the code is 00 and the date 0, which is written as eight zeros.
    const bool desconto = t.ValorDesconto > 0;
    const std::string convenio = rtl::Trim(c.Convenio).empty() ? "0050" : c.Convenio.substr(0, 4);
    const std::string pessoa = s.Pessoa == pFisica ? "1" : s.Pessoa == pJuridica ? "2" : "9";
    const int64_t multa = CemVezes(t.PercentualMulta);

    // Fields are appended in column order, so changing one width shifts all that follow. The nosso
    // número falls at 210 and the first instruction at 276.
    TRegistroCNAB r(400);
    r.L("01").ZT(c.GetAgencia(), 3).ZT(c.GetConta(), 6).ZT(c.ContaDigito, 1);
    r.X(rtl::SomenteNumeros(s.CNPJCPF), 14).X(s.NomeSacado, 35);
    r.X(EnderecoNoCampo(s.Logradouro, ", " + s.Numero + " " + s.Complemento, 35), 35).X(s.Cidade, 15).X(s.UF, 2);
    r.L(EsquerdaZeros(rtl::SomenteNumeros(s.CEP), 8)).L(pessoa).X(t.SeuNumero, 13).X(c.Modalidade, 1);
    r.Data(t.DataDocumento, true).L(especie).L("0").L("0").L("02").L("070").X(convenio, 4).Brancos(30);
    r.Data(venc, true).L(ZN(CentavosCodigoBarras(t.GetValorDocumento()), 14)).L(campoNN).L(juros);
    r.L(NumeroNoCampo(CemVezes(t.ValorMoraJuros), 14, t, "juros"));
    r.Valor(t.ValorAbatimento, 14).L(desconto ? "53" : "00").Data(desconto ? t.DataDesconto : 0, true);
    r.Valor(t.ValorDesconto, 14).ZT(t.Instrucao1, 2).L(dias1).ZT(t.Instrucao2, 2).L(dias2);
    r.L(NumeroNoCampo(multa, 5, t, "multa")).X(c.Nome, 40).Brancos(72);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

// ---- Return --------------------------------------------------------------------------------

void TREZoBancoBRB::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    // No lines at all gives an empty header, which fails the check below and raises the same error
    // as a foreign file.
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (rtl::UpperCase(Sub(h, 3, 9)) != "RETORNO")
        throw EREZoBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 96) + Sub(h, 97, 98) + Sub(h, 99, 102));
    // The list is cleared after the header has been accepted, so a file refused there leaves the
    // titles in place.
    b.ListadeBoletos.clear();
    if (linhas.size() < 3) return;
    // A zero-filled date means no date and becomes 0 without being parsed.
    auto data = [](std::string_view campo) { return LerNumeroCNAB(campo) > 0 ? LerDataCNAB(campo) : 0.0; };
    // The first line is the header and the last is taken as the trailer whatever it holds: four
    // lines give two details. That is why fewer than three lines yield no titles.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 93, 105), t.SeuNumero);
        DeLatin1(Campo(l, 129, 140), t.NumeroDocumento);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 109, 110), 0));
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 118));
        if (const rtl::TDateTime v = data(Campo(l, 149, 156)); v != 0) t.SetVencimento(v);
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 157, 169)));
        t.ValorIOF = LerValorCNAB(Campo(l, 219, 231));
        t.ValorAbatimento = LerValorCNAB(Campo(l, 232, 244));
        t.ValorDesconto = LerValorCNAB(Campo(l, 245, 257));
        t.ValorMoraJuros = LerValorCNAB(Campo(l, 206, 218));
        t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 284, 296));
        t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 258, 270));
        // 071-082 is the printed number of the remittance (the modality,
        // the title's six digits, 070 and the key's two digits): the title
        // is those six digits.
        const std::string impresso(Campo(l, 71, 82));
        // In 100000107060 the 070 sits at offset 7 and the title is 000001. The length is checked
        // first because comparing past the end of a shorter text would throw; a field in another
        // form is assigned as it came.
        t.SetNossoNumero(impresso.size() == 12 && impresso.compare(7, 3, "070") == 0 ? impresso.substr(1, 6) : impresso);
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 180, 192));
        t.DataBaixa = data(Campo(l, 300, 307));
    }
}

// 6 and 9 both count as paid, and a code outside the list becomes the generic occurrence, so a
// detail is kept even when its code is unknown.
TREZoTipoOcorrencia TREZoBancoBRB::CodOcorrenciaToTipo(int codigo) {
    switch (codigo) {
    case 0: return 119;   // remessa a cartório
    case 2: return oc::toRetornoRegistroConfirmado;
    case 5: return 211;   // liquidado sem registro
    case 6:
    case 9: return oc::toRetornoLiquidado;
    default: return oc::toRetornoOutrasOcorrencias;
    }
}

}  // namespace quarv::boleto
