/*
 * Turns boleto titles into Inter's bar code, printed fields and CNAB 400 remittance lines, and
 * turns the bank's return lines back into titles. A title's carteira decides how wide its nosso
 * número is, and the check digit, the printed number, the bar code and the detail record all start
 * from that padded number. The remittance methods append to one shared list whose length supplies
 * the sequence numbers, so header, details and trailer must be written in that order.
 * TamanhoMaximoNossoNum and CalcDigito are rewritten as titles are handled, so neither holds a
 * value to rely on between titles. The code tables sit behind static functions that need no
 * instance.
 */
#include "payments/boleto/banks/REZoBancoInter.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "payments/boleto/banks/REZoBancoItau.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// The code of a return kind (any other kind gives "02").
const TTipoCodigo kCodigosInter[] = {
    {91, "13"},   // AbatimentoCancelado
    {92, "12"},   // AbatimentoConcedido
    {97, "25"},   // AlegacoesDoSacado
    {98, "05"},   // AlteracaoDadosBaixa
    {99, "04"},   // AlteracaoDadosNovaEntrada
    {100, "17"},   // AlteracaoDadosRejeitada
    {114, "59"},   // BaixaCreditoCCSispag
    {115, "72"},   // BaixaCreditoCCSispagSemTitulo
    {124, "32"},   // BaixaPorProtesto
    {125, "10"},   // BaixaLiquidado
    {126, "15"},   // BaixaRejeitada
    {127, "07"},   // BaixaSimples
    {130, "47"},   // BaixaTransferenciaDesconto
    {132, "76"},   // TituloPagoChequeCompensado
    {133, "69"},   // TituloPagoChequeDevolvido
    {134, "65"},   // TituloPagoChequePendenteCompensacao
    {135, "18"},   // CobrancaContratualInstrucoesAlteracoesRejeitadas
    {138, "82"},   // ConfirmacaoCancelamentoNegativacaoExpressaTarifa
    {139, "80"},   // ConfirmacaoEntradaNegativacaoExpressaTarifa
    {140, "83"},   // ConfirmacaoExclusaoEntradaNegativacaoExpressa
    {145, "73"},   // ConfirmacaoEntradaCobrancaSimplesEntrada
    {151, "78"},   // ConfirmacaoRecebimentoInstrucaoCancelamentoNegativacao
    {152, "75"},   // ConfirmacaoRecebimentoInstrucaoEntradaNegativacao
    {153, "77"},   // ConfirmacaoRecebimentoInstrucaoExclusaoEntrada
    {155, "35"},   // CustasCartorioDistribuidor
    {156, "36"},   // CustasEdital
    {157, "56"},   // CustasIrregularidade
    {158, "33"},   // CustasProtesto
    {159, "34"},   // CustasSustacao
    {160, "48"},   // CustasSustacaoJudicial
    {166, "62"},   // DebitoMensalTarifaAvisoMovimentacao
    {167, "41"},   // DebitoMensalTarifasExtratoPosicao
    {168, "43"},   // DebitoMensalTarifasManutencaoTitulos
    {169, "42"},   // DebitoMensalTarifasOutrasInstrucoes
    {170, "44"},   // DebitoMensalTarifasOutrasOcorrencias
    {171, "45"},   // DebitoMensalTarifasProtesto
    {172, "46"},   // DebitoMensalTarifasSustacaoProtesto
    {173, "30"},   // DebitoTarifas
    {186, "23"},   // EncaminhadoACartorio
    {189, "64"},   // EntradaConfirmadaRateioCredito
    {191, "71"},   // EntradaRegistradaAguardandoAvaliacao
    {193, "60"},   // EntradaRejeitadaCarne
    {199, "57"},   // InstrucaoCancelada
    {200, "74"},   // InstrucaoNegativacaoExpressaRejeitada
    {201, "24"},   // InstrucaoProtestoRejeitadaSustadaOuPendente
    {202, "16"},   // ComandoRecusado
    {205, "06"},   // Liquidado
    {207, "08"},   // LiquidadoEmCartorio
    {208, "07"},   // LiquidadoParcialmente
    {215, "79"},   // NegativacaoExpressaInformacional
    {240, "21"},   // ConfirmaRecebimentoOrdemNaoProtestar
    {241, "19"},   // ConfirmacaoRecebimentoInstrucaoProtesto
    {242, "20"},   // ConfirmacaoRecebimentoInstrucaoSustacaoProtesto
    {246, "02"},   // RegistroConfirmado
    {247, "03"},   // RegistroRecusado
    {257, "26"},   // TarifaAvisoCobranca
    {258, "29"},   // TarifaSobreTituloVencido
    {259, "28"},   // TarifaEntradaDebitadaLiquidacao
    {260, "86"},   // TarifaEmailCobrancaAtivaEletronica
    {261, "61"},   // TarifaEmissaoAvisoMovimentacaoTitulos
    {262, "37"},   // TarifaEmissaoBoletoTarifaEnvio
    {263, "27"},   // EmissaoExtratoMovCarteira
    {264, "38"},   // TarifaInstrucao
    {265, "53"},   // TarifaMensalBaixasBancosCorrespondentes
    {266, "52"},   // TarifaSobreBaixasMesAnterior
    {267, "92"},   // TarifaMensalCancelamentoNegativacaoExpressa
    {268, "89"},   // TarifaMensalEmailCobrancaAtiva
    {269, "40"},   // TarifaMensalEmissaoBoletoTarifa
    {270, "91"},   // TarifaMensalExclusaoEntradaNegativacao
    {271, "93"},   // TarifaMensalExclusaoNegativacaoExpressa
    {272, "55"},   // TarifaMensalLiquidacoesBancosCorrespondentes
    {273, "54"},   // TarifaMensalLiquidacoesCarteira
    {274, "88"},   // TarifaMensalBoletoAte03
    {275, "51"},   // TarifaMensalReferenteEntradasBancos
    {276, "90"},   // TarifaMensalSmsCobrancaAtiva
    {277, "39"},   // TarifaOcorrencias
    {278, "85"},   // TarifaBoletoAte03Envios
    {279, "87"},   // TarifaSmsCobrancaAtivaEletronica
    {284, "11"},   // TituloEmSer
    {289, "63"},   // SustadoJudicial
    {295, "14"},   // VencimentoAlterado
};
// The kinds of the remittance instruction codes (any other registers).
const TCodigoTipo kTiposRemessaInter[] = {
    {2, 1},
    {4, 3},
    {5, 4},
    {6, 7},
    {7, 25},
    {8, 18},
    {9, 9},
    {10, 12},
    {11, 27},
    {18, 11},
    {30, 39},
    {31, 33},
    {34, 28},
    {35, 29},
    {37, 8},
    {38, 31},
    {47, 32},
};
// The reasons are those Itaú's returns share (TREZoBancoItau::MotivoPartilhado),
// but for one that Inter words otherwise.
const TCodigoTexto kMotivosInterComandoRecusado[] = {
    {15, "CGC/CPF INFORMADO SEM NOME DO SACADOR/AVALISTA"},
};

// Only these four return codes are recognised on reading and have a text. The table of kinds above
// is much wider, so a kind can have a code here unknown: 295 gives "14", which has no row in this
// list.
const TOcorrenciaBanco kOcorrenciasInter[] = {
    {2, oc::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, oc::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, oc::toRetornoLiquidado, "06-Liquidação Normal"},
    {7, 127, "07-Baixa Simples"},
};

// Shared by the CNAB 240 writer and reader, so both refuse with the same words.
const char* const kSemCNAB240 = "Não permitido para o layout deste banco.";
// The kind given to a return code with no row above. It has no entry in kCodigosInter either, so
// turning it back into a code gives the default "02".
constexpr TREZoTipoOcorrencia kNenhuma = 302;

// Blanks around the carteira are ignored. The same comparison is written out in
// CalcularTamanhoMaximoNossoNumero and in NumeraOsTitulos, so the three must change together.
bool Carteira112(const TREZoTitulo& t) { return rtl::Trim(t.GetCarteira()) == "112"; }

// Accents removed, blanks trimmed and each run of blanks made one.
std::string EnderecoInter(const std::string& texto) { return BrancosUnicos(SemAcentos(texto)); }

}  // namespace

// Sets the widths and the identity the base class works with. The bar code spells the bank and its
// digit out as "0779" and the header writes "077" and "INTER" as literals, so a change to Numero,
// Digito or Nome does not reach them.
TREZoBancoInter::TREZoBancoInter(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Digito = 9;
    Nome = "INTER";
    Numero = 77;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 9;
    TamanhoCarteira = 3;
    CodigosMoraAceitos = "012";
}

std::string TREZoBancoInter::GetLocalPagamento() { return "Pagavel em qualquer banco até o vencimento."; }

// Besides returning the size it stores it in TamanhoMaximoNossoNum, so a call made only to ask
// also changes the layout's state. The nosso número and convênio arguments play no part.
int TREZoBancoInter::CalcularTamanhoMaximoNossoNumero(const std::string& carteira, const std::string&,
                                                      const std::string&) {
    // The conditional binds looser than ||, so either a complete reading or carteira 112 gives 11,
    // and everything else gives 10.
    TamanhoMaximoNossoNum = lendoCompleto_ || rtl::Trim(carteira) == "112" ? 11 : 10;
    return TamanhoMaximoNossoNum;
}

// Each title takes its own carteira's size, whatever title was handled before.
std::string TREZoBancoInter::nossoNumeroDoTitulo(TREZoTitulo& t) {
    // Asking for the size on each call is what stops an 11 left by a carteira 112 title from
    // widening the next one: "1234" in carteira 109 comes out as "0000001234".
    return ZT(t.GetNossoNumero(), CalcularTamanhoMaximoNossoNumero(t.GetCarteira(), {}, {}));
}

// Modulo 10 over agency, carteira and padded nosso número, with weights 2, 1, 2, 1 from the right
// and two-digit products reduced to their digit sum. For 0001, 109 and 0000001234 the products are
// 8+3+4+1+9+2+1 = 28, and 30 - 28 gives the digit 2.
std::string TREZoBancoInter::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    // CalcDigito is a member shared by the calculations, so it is reset before the formula and
    // weights are set, or settings of an earlier calculation could carry over.
    CalcDigito.Reset();
    CalcDigito.FormulaDigito = rtl::frModulo10;
    CalcDigito.MultiplicadorInicial = 2;
    CalcDigito.MultiplicadorFinal = 1;
    CalcDigito.Documento = Cedente().GetAgencia() + t.GetCarteira() + nossoNumeroDoTitulo(t);
    CalcDigito.Calcular();
    return std::to_string(CalcDigito.DigitoFinal());
}

// Carteira 112 carries the bank's 11 digits; the others carry their 10
// digits and the check digit, as printed, so the bar code has its 44 digits.
std::string TREZoBancoInter::MontarCodigoBarras(TREZoTitulo& t) {
    // The padded number alone can't show that a number was missing, because padding fills an empty
    // one with zeros. The test below therefore looks at both: the padded value must not be zero
    // and the title's own text must be digits only.
    const std::string nn = nossoNumeroDoTitulo(t);
    if (InteiroDeDigitos(nn) == 0 || !rtl::IsDigits(rtl::Trim(t.GetNossoNumero())))
        throw rtl::Exception("Banco " + Nome + " Nosso Número não Informado");
    // Both branches give 11 characters: the bank's number as it is, or 10 digits plus the check
    // digit.
    const std::string campoNN = Carteira112(t) ? nn : nn + CalcularDigitoNossoNumero(t);
    // The free field is 4 digits of agency, 3 of carteira, 7 of CodigoCedente and 11 of nosso
    // número, 25 in all.
    const std::string livre = CampoLivreConferido(
        ZT(Cedente().GetAgencia(), 4) + ZT(t.GetCarteira(), 3) + ZT(Cedente().CodigoCedente, 7) + campoNN, t);
    // Bank, currency digit, due factor, value in cents and free field make 4 + 4 + 10 + 25 = 43
    // digits, and the check digit brings them to 44. R$ 100,00 is written as 0000010000.
    return InserirDigitoCodigoBarras("0779" + CalcularFatorVencimento(t.GetVencimento()) +
                                     ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre);
}

// Both kinds of carteira print 10 digits, a dash and one more digit. In 112 that last digit is
// simply the eleventh of the number, so 00000056789 prints as 0000005678-9, while the others get
// the calculated one.
std::string TREZoBancoInter::MontarCampoNossoNumero(TREZoTitulo& t) {
    const std::string nn = nossoNumeroDoTitulo(t);
    const TREZoCedente& c = Cedente();
    const std::string inicio = c.GetAgencia() + c.AgenciaDigito + "/" + t.GetCarteira() + "/" + nn.substr(0, 10) + "-";
    return inicio + (Carteira112(t) ? nn.substr(10, 1) : CalcularDigitoNossoNumero(t));
}

// The account goes without its own check digit, unlike in the remittance detail, which writes the
// two together.
std::string TREZoBancoInter::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + c.AgenciaDigito + "/" + c.GetConta();
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoInter::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    // GetNomeArquivoRemessa sets the same member, so it is right whether the name or the header is
    // made first.
    NumeroRemessaAtual = numeroRemessa;
    TRegistroCNAB r(400);
    // The widths over the two chains add up to 400, and the final sequence is the literal 000001
    // because the header must be the first line of the list.
    r.L("01REMESSA01").X("COBRANCA", 15).Brancos(20).X(Cedente().Nome, 30).L("077").X("INTER", 15);
    r.Data(AgoraBoleto(), false).Brancos(10).Z(numeroRemessa, 7).Brancos(277).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

std::string TREZoBancoInter::GerarRegistroHeader240(int) { throw rtl::Exception(kSemCNAB240); }
void TREZoBancoInter::LerRetorno240(const TLinhasRetorno&) { throw rtl::Exception(kSemCNAB240); }

// Appends one detail record of type 1 and, when there is an e-mail or a guarantor, a type 3 record
// right after it. The values are worked out first, and the record is then written strictly left to
// right, so any width changed here shifts every field that follows.
void TREZoBancoInter::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const rtl::TDateTime venc = t.GetVencimento();
    std::string campoNN;
    if (Carteira112(t)) {
        // The bank assigns the number: zeros, unless its web service gave one.
        t.SetNossoNumero("0");
        campoNN = ZT(t.GetNossoNumero(), 11);
    } else {
        // Ten digits and the check digit fill the 11 positions exactly, the same content the bar
        // code carries.
        const std::string nn = nossoNumeroDoTitulo(t);
        campoNN = ZT(nn + CalcularDigitoNossoNumero(t), 11);
    }
    // The number is held in hundredths for both uses: a fixed fine of 10.00 becomes 1000 in the
    // 13-digit field, a rate of 2.00 becomes 0200 in the 4-digit one.
    const int64_t multa = CemVezes(t.PercentualMulta);
    const bool comMulta = t.PercentualMulta > 0;
    int diasAceite = 0;
    // The limit is tested against the due date before counting days, so a limit 30 days earlier
    // leaves zero instead of passing for 30. Only exactly 30 or 60 days are written; 31 gives 00.
    if (t.DataLimitePagamento >= venc && venc > 0) {
        const int d = rtl::DaysBetween(venc, t.DataLimitePagamento);
        if (d == 30 || d == 60) diasAceite = d;
    }
    const bool comJuros = t.ValorMoraJuros > 0;
    // The code also picks the field: "1" fills the 13-digit amount, "2" the 4-digit rate, and "0"
    // leaves both at zero. A CodigoMoraJuros other than 0 is written as a rate.
    const std::string codJuros = !comJuros ? "0" : t.CodigoMoraJuros == 0 ? "1" : "2";
    const int64_t juros = CemVezes(t.ValorMoraJuros);
    // Position in the string is the TipoDesconto and the character there is the bank's code, so
    // type 2 is written as 4. The bound of 7 keeps the index off the string's closing null, and
    // larger types give 0.
    static const char kDescontos[] = "0142356";
    const std::string codDesconto(1, t.TipoDesconto < 7 ? kDescontos[t.TipoDesconto] : '0');
    // Only DM has a numeric translation. Other species go as they are, padded on the left with
    // blanks, so "X" becomes " X".
    const std::string especie = rtl::Trim(t.EspecieDoc) == "DM" ? "01" : ZT(t.EspecieDoc, 2, ' ');
    const std::string pessoa = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99";
    std::string mensagem;
    // The lines are joined with one blank into a local string, leaving the title's own list as it
    // was.
    for (int i = 0; i < t.Mensagem().Count(); ++i) mensagem += (i ? " " : "") + t.Mensagem()[i];

    TRegistroCNAB r(400);
    r.L("1").Brancos(19).X(rtl::Trim(t.GetCarteira()), 3).L("0001").ZT(c.GetConta() + c.ContaDigito, 10);
    // The fine's kind: 0 for none, 1 for a fixed amount, 2 for a percentage. The two fields after
    // it follow the same choice, so at most one of them is not zero.
    r.X(t.SeuNumero, 25).Brancos(3).L(!comMulta ? "0" : t.MultaValorFixo ? "1" : "2");
    r.L(comMulta && t.MultaValorFixo ? NumeroNoCampo(multa, 13, t, "multa") : std::string(13, '0'));
    r.L(comMulta && !t.MultaValorFixo ? NumeroNoCampo(multa, 4, t, "multa") : "0000");
    // A date of 0 is written as six zeros, which is how the date of an absent fine goes out. The
    // "01" is fixed and does not depend on the title's OcorrenciaOriginal.
    r.Data(comMulta ? t.DataMulta : 0, false).L(campoNN).Brancos(8).L("01").X(t.NumeroDocumento, 10);
    r.Data(venc, false).Z(CentavosCodigoBarras(t.GetValorDocumento()), 13).Z(diasAceite, 2).Brancos(6);
    r.X(especie, 2).L("N").Brancos(9).L(codJuros);
    r.L(codJuros == "1" ? NumeroNoCampo(juros, 13, t, "juros") : std::string(13, '0'));
    r.L(codJuros == "2" ? NumeroNoCampo(juros, 4, t, "juros") : "0000").L(FormatarDataMoraJuros(t, "ddmmyy"));
    r.L(codDesconto).Valor(t.ValorDesconto, 13).L("0000");
    // A discount date left on a title without a discount value is not sent.
    r.Data(t.ValorDesconto > rtl::Currency() ? t.DataDesconto : 0, false).Valor(t.ValorAbatimento, 13);
    r.L(pessoa).ZT(rtl::SomenteNumeros(s.CNPJCPF), 14).X(SemAcentos(s.NomeSacado), 40);
    // Street, number and complement are fitted to 40 characters first, then the district, city and
    // state follow and the whole is cut to 40 again, so the end of the address is what gets lost.
    r.X(EnderecoInter(EnderecoNoCampo(BrancosUnicos(s.Logradouro), " " + s.Numero + " " + s.Complemento, 40) + " " +
                      s.Bairro + " " + s.Cidade + " " + s.UF),
        40);
    // The list already holds the header, so the first title takes sequence 2. The size is read
    // before this record is added.
    r.ZT(rtl::SomenteNumeros(s.CEP), 8).X(mensagem, 70).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));

    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    // Either an e-mail or the guarantor's document is enough for the type 3 record. A guarantor
    // with a name but no document does not bring one about.
    if (rtl::Trim(s.Email).empty() && rtl::Trim(av.CNPJCPF).empty()) return;
    TRegistroCNAB e(400);
    e.L("3").X(s.Email, 50).Brancos(10).L(av.Pessoa == pFisica ? "01" : "02");
    // The guarantor's name is padded on the left with blanks, so it ends at the right edge of its
    // 60 positions, unlike the payer's name.
    e.ZT(rtl::SomenteNumeros(av.CNPJCPF), 14).ZT(SemAcentos(av.NomeAvalista), 60, ' ');
    e.X(EnderecoInter(av.Logradouro + " " + av.Numero + " " + av.Complemento), 60).X(av.Bairro, 45);
    e.ZT(rtl::SomenteNumeros(av.CEP), 8).X(av.Cidade, 30).X(av.UF, 2).Brancos(112);
    // The detail has been appended by now, so this size is one more than the one it used and the
    // sequence has no gap.
    e.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(e.Texto())));
}

void TREZoBancoInter::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    // Counts the lines between header and trailer, type 3 records included, so it can exceed the
    // number of titles. With five lines in the list it writes 000004, and the trailer's own
    // sequence is 000006.
    r.Z(static_cast<int64_t>(linhas.size()) - 1, 6);
    std::string t = "9" + r.Texto();
    TRegistroCNAB fim(400);
    fim.Brancos(387).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(t + fim.Texto());
}

// The engine calls this with the remittance number in NumeroArquivo and no name set.
std::string TREZoBancoInter::GetNomeArquivoRemessa() {
    TREZoBoleto& b = Boleto();
    NumeroRemessaAtual = b.NumeroArquivo;
    b.NomeArqRemessa = "CI400_001_" + ZN(b.NumeroArquivo, 7) + ".rem";
    return rtl::PathCombine(b.DirArqRemessa, b.NomeArqRemessa);
}

// ---- Return --------------------------------------------------------------------------------

void TREZoBancoInter::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    // An empty file gives an empty header, which yields -1 below and is refused like another
    // bank's file. The exception comes before the list is cleared, so the titles already loaded
    // survive it.
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (NumeroOu(Sub(h, 77, 79), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    b.ListadeBoletos.clear();
    // Lowers the flag and puts the size back to 11 on every way out, including an exception thrown
    // halfway through a line.
    struct Restaurar {
        TREZoBancoInter& l;
        ~Restaurar() {
            l.lendoCompleto_ = false;
            l.TamanhoMaximoNossoNum = 11;
        }
    } restaurar{*this};
    // Starts after the header and leaves out the last line, which is taken as the trailer. Writing
    // i + 1 < size() avoids the unsigned wrap that size() - 1 would have with an empty list.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        if (b.LeCedenteRetorno) {
            c.Nome = nome;
            c.SetAgencia(Campo(l, 24, 27));
            c.SetConta(Campo(l, 28, 37));
        }
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        DeLatin1(Campo(l, 98, 107), t.NumeroDocumento);
        // The carteira must be set before the nosso número, since Carteira112 reads it below to
        // choose how many characters to take.
        t.SetCarteira(Campo(l, 87, 89));
        // A code that can't be read counts as 0, which has no row in the table and so gives
        // kNenhuma.
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 90, 91), 0));
        // Only a rejected entry takes the text of positions 241 to 380; in other occurrences it is
        // ignored.
        if (t.OcorrenciaOriginal.Tipo == oc::toRetornoRegistroRecusado)
            t.DescricaoMotivoRejeicaoComando().Add(DeLatin1(Campo(l, 241, 380)));
        t.DataOcorrencia = LerDataCNAB(Campo(l, 92, 97));
        t.EspecieDoc = "DM";
        // A field of zeros means no date, so the title's due date is left alone.
        if (LerNumeroCNAB(Campo(l, 119, 124)) != 0) t.SetVencimento(LerDataCNAB(Campo(l, 119, 124)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 125, 137)));
        t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 160, 172));
        // The flag is up only during the SetNossoNumero call, so a size asked for meanwhile is 11
        // even in carteira 109. Without the complete reading, 109 takes positions 71 to 80 and
        // drops the check digit: 00000012342 becomes 0000001234.
        lendoCompleto_ = b.LerNossoNumeroCompleto;
        t.SetNossoNumero(b.LerNossoNumeroCompleto || Carteira112(t) ? Campo(l, 71, 81) : Campo(l, 71, 80));
        lendoCompleto_ = false;
        t.Sacado().NomeSacado = DeLatin1(Campo(l, 182, 221));
        t.Sacado().CNPJCPF = rtl::Trim(Campo(l, 227, 240));
        if (LerNumeroCNAB(Campo(l, 173, 178)) != 0) t.DataCredito = LerDataCNAB(Campo(l, 173, 178));
    }
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoInter::CodOcorrenciaToTipo(int codigo) {
    for (const auto& o : kOcorrenciasInter)
        if (o.codigo == codigo) return o.tipo;
    return kNenhuma;
}

// Several kinds may share a code: 127 and 208 both give "07", which reads back as 127 only.
std::string TREZoBancoInter::CodigoDoTipoTabela(TREZoTipoOcorrencia tipo) { return CodigoDoTipo(kCodigosInter, tipo, "02"); }

std::string TREZoBancoInter::TextoDoCodigoTabela(int codigo) {
    for (const auto& o : kOcorrenciasInter)
        if (o.codigo == codigo) return o.texto;
    return {};
}

// Inter's own wording is tried first, then the text shared with Itaú, and last a generic one. The
// generic text shows just two digits, so reason 1313 comes out as "13 - Outros Motivos".
std::string TREZoBancoInter::MotivoTabela(TREZoTipoOcorrencia tipo, int motivo) {
    const char* t = tipo == oc::toRetornoComandoRecusado ? BuscarTexto(kMotivosInterComandoRecusado, motivo) : nullptr;
    if (!t) t = TREZoBancoItau::MotivoPartilhado(tipo, motivo);
    if (t) return t;
    return ZN(motivo, 2) + " - Outros Motivos";
}

TREZoTipoOcorrencia TREZoBancoInter::TipoRemessaTabela(int codigo) {
    return TipoDoCodigo(kTiposRemessaInter, codigo, oc::toRemessaRegistrar);
}

std::string TREZoBancoInter::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) { return CodigoDoTipoTabela(tipo); }

std::string TREZoBancoInter::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // The text is found through the code, so a kind with no code of its own gets the text of "02".
    // StrToInt can rely on digits, because the table's codes and the default are all numeric.
    return TextoDoCodigoTabela(rtl::StrToInt(TipoOcorrenciaToCod(tipo)));
}

std::string TREZoBancoInter::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    return MotivoTabela(tipo, motivo);
}

TREZoTipoOcorrencia TREZoBancoInter::CodOcorrenciaRemessaToTipo(int codigo) { return TipoRemessaTabela(codigo); }

}  // namespace quarv::boleto
