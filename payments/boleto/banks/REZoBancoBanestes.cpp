/*
 * Builds the bar code, the nosso número digits and the CNAB 240 and 400 remittances of bank 021,
 * and reads its returns back into titles. In a CNAB 240 remittance the header clears the batch
 * counters, each title adds its segments and amounts to them, and the trailer prints them, so the
 * calls must come in that order. CNAB 400 keeps no counters: a record is numbered by the size of
 * the list it is appended to. A return has its header checked against the beneficiary, or copied
 * into it, before its details become titles. The tables translate kinds, codes and reasons, and
 * the boleto's LayoutRemessa decides which format's codes apply.
 */
#include "payments/boleto/banks/REZoBancoBanestes.h"

#include <utility>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Ties one kind of occurrence to the reasons that explain it. The spans own nothing, so they must
// point to tables that live as long as the program, as the constant arrays here do.
struct TMotivosBanestes {
    TREZoTipoOcorrencia tipo;
    std::span<const TCodigoTexto> motivos;
    bool outrosMotivos;   // a code the table lacks reads "NN - Outros Motivos" (else empty)
    std::span<const TCodigoTexto> comuns = {};   // the shared reasons the bank's own follow
};

// Kind of occurrence to CNAB 240 movement code. A kind that is not listed is sent as 01, so a new
// order needs a line here or it goes out as a plain entry.
const TTipoCodigo kMovimentos240Banestes[] = {
    {1, "02"},   // toRemessaBaixar
    {3, "04"},   // toRemessaConcederAbatimento
    {4, "05"},   // toRemessaCancelarAbatimento
    {5, "07"},   // toRemessaConcederDesconto
    {6, "08"},   // toRemessaCancelarDesconto
    {7, "06"},   // toRemessaAlterarVencimento
    {9, "09"},   // toRemessaProtestar
    {11, "10"},   // toRemessaSustarProtestoBaixarTitulo
    {12, "11"},   // toRemessaSustarProtestoManterCarteira
    {36, "13"},   // toRemessaNaoCobrarJurosMora
    {43, "31"},   // toRemessaAlterarDadosTitulo
    {49, "12"},   // toRemessaAlterarJurosMora
    {50, "14"},   // toRemessaAlterarMulta
    {51, "15"},   // toRemessaDispensarMulta
    {52, "16"},   // toRemessaAlterarDesconto
    {54, "18"},   // toRemessaAlterarValorAbatimento
    {57, "21"},   // toRemessaAlterarNumeroTitulo
    {58, "23"},   // toRemessaAlterarDadosPagador
    {59, "24"},   // toRemessaAlterarDadosSacadorAvalista
    {60, "30"},   // toRemessaRecusarAlegacaoPagador
    {61, "33"},   // toRemessaAlterarDadosRateioCredito
    {62, "34"},   // toRemessaCancelarDadosRateioCredito
    {63, "35"},   // toRemessaDesagendarDebitoAutomatico
};
// The CNAB 400 codes are a separate set and cannot be shared with the 240 table: granting a
// discount is 07 there and 12 here, while 07 here changes the company-use field.
const TTipoCodigo kMovimentos400Banestes[] = {
    {1, "02"},   // toRemessaBaixar
    {3, "04"},   // toRemessaConcederAbatimento
    {4, "05"},   // toRemessaCancelarAbatimento
    {5, "12"},   // toRemessaConcederDesconto
    {6, "13"},   // toRemessaCancelarDesconto
    {7, "06"},   // toRemessaAlterarVencimento
    {9, "09"},   // toRemessaProtestar
    {11, "20"},   // toRemessaSustarProtestoBaixarTitulo
    {12, "18"},   // toRemessaSustarProtestoManterCarteira
    {18, "08"},   // toRemessaAlterarSeuNumero
    {25, "07"},   // toRemessaAlterarUsoEmpresa
    {26, "10"},   // toRemessaNaoProtestar
    {36, "11"},   // toRemessaNaoCobrarJurosMora
    {49, "17"},   // toRemessaAlterarJurosMora
    {50, "15"},   // toRemessaAlterarMulta
    {51, "16"},   // toRemessaDispensarMulta
    {52, "14"},   // toRemessaAlterarDesconto
    {54, "19"},   // toRemessaAlterarValorAbatimento
    {58, "23"},   // toRemessaAlterarDadosPagador
    {59, "24"},   // toRemessaAlterarDadosSacadorAvalista
};
// Its own reasons after the 68 of the shared list.
const TCodigoTexto kMotivosRecusaBanestes[] = {
    {69, "DÉBITO NÃO AGENDADO - ERRO NOS DADOS DA REMESSA"},
    {70, "DÉBITO NÃO AGENDADO - SACADO NÃO CONSTA DO CADASTRO DE AUTORIZANTE"},
    {71, "DÉBITO NÃO AGENDADO - CEDENTE NÃO AUTORIZADO PELO SACADO"},
    {72, "DÉBITO NÃO AGENDADO - CEDENTE NÃO PARTICIPA DA MODALIDADE DÉBITO AUTOMÁTICO"},
    {73, "DÉBITO NÃO AGENDADO - CÓDIGO DE MOEDA DIFERENTE DE REAL (R$)"},
    {74, "DÉBITO NÃO AGENDADO - DATA VENCIMENTO INVÁLIDA"},
    {75, "DÉBITO NÃO AGENDADO, CONFORME SEU PEDIDO, TÍTULO NÃO REGISTRADO"},
    {76, "DÉBITO NÃO AGENDADO, TIPO/NUM. INSCRIÇÃO DO DEBITADO, INVÁLIDO"},
    {77, "TRANSFERÊNCIA PARA DESCONTO NÃO PERMITIDA PARA A CARTEIRA DO TÍTULO"},
    {78, "DATA INFERIOR OU IGUAL AO VENCIMENTO PARA DÉBITO AUTOMÁTICO"},
    {79, "DATA JUROS DE MORA INVÁLIDO"},
    {80, "DATA DO DESCONTO INVÁLIDA"},
    {81, "TENTATIVAS DE DÉBITO ESGOTADAS - BAIXADO"},
    {82, "TENTATIVAS DE DÉBITO ESGOTADAS - PENDENTE"},
    {83, "LIMITE EXCEDIDO"},
    {84, "NÚMERO AUTORIZAÇÃO INEXISTENTE"},
    {85, "TÍTULO COM PAGAMENTO VINCULADO"},
    {86, "SEU NÚMERO INVÁLIDO"},
    {92, "SACADO ELETRÔNICO - DDA"},
    {98, "ERRO NA FORMAÇÃO DO CARNÊ"},
};
// Serves settlements and write-offs alike. A code outside 1 to 15 reads as a numbered fallback,
// for example 16 - Outros Motivos.
const TCodigoTexto kMotivosLiquidacaoBanestes[] = {
    {1, "POR SALDO"},
    {2, "POR CONTA"},
    {3, "NO PROPRIO BANCO"},
    {4, "COMPENSAÇÃO ELETRONICA"},
    {5, "COMPENSAÇÃO CONVENCIONAL"},
    {6, "POR MEIO ELETRÔNICO"},
    {7, "DEPOIS DE FERIADO LOCAL"},
    {8, "EM CARTÓRIO"},
    {9, "COMANDADA BANCO"},
    {10, "COMANDADA CLIENTE ARQUIVO"},
    {11, "COMANDADA CLIENTE ONLINE"},
    {12, "DECURSO PRAZO CLIENTE"},
    {13, "DECURSO PRAZO BANCO"},
    {14, "PROTESTADO"},
    {15, "TITULO EXCLUIDO"},
};
// Reasons about the file itself rather than about a title. This group has no numbered fallback, so
// code 20 gives an empty text, while 99 has a text of its own.
const TCodigoTexto kMotivosOutrasBanestes[] = {
    {1, "REMESSA EM DUPLICIDADE"},
    {2, "ERRO NA SEQUÊNCIA DO REGISTRO"},
    {3, "CÓDIGO DO BANCO INVÁLIDO"},
    {4, "CEDENTE NÃO CADASTRADO"},
    {5, "REGISTRO NÃO É HEADER"},
    {6, "ARQUIVO NAO É REMESSA"},
    {7, "SERVIÇO NÃO É COBRANCA"},
    {8, "CONTA CORRENTE DIFERENTE DO REGISTRO HEADER"},
    {9, "CÓDIGO DE OCORRÊNCIA INVÁLIDO"},
    {10, "ERRO NA SEQUÊNCIA DO LOTE"},
    {11, "NÚMERO DO LOTE DO REGISTRO DETALHES DIFERE DO REGISTRO DE HEADER"},
    {12, "FALTA REGISTRO DE TRAILLER DO ARQUIVO"},
    {13, "NÚMERO DO LOTE DO REGISTRO TRAILLER DIFERE DO REGISTRO DE HEADER"},
    {14, "ERRO NA QUANTIDADE DE REGISTRO DO LOTE"},
    {15, "NÚMERO DO LOTE DO REGISTRO TRAILLER INVÁLIDO"},
    {16, "ERRO NA QUANTIDADE DE LOTES DO ARQUIVO"},
    {17, "CÓDIGO DO SEGMENTO FORA DE ORDEM"},
    {18, "CÓDIGO DO REGISTRO FORA DE ORDEM"},
    {19, "CÓDIGO DO REGISTRO INVÁLIDO"},
    {99, "OUTROS MOTIVOS"},
};
// Each kind with its reasons; whether a code the table lacks reads "NN - Outros Motivos".
const TMotivosBanestes kMotivosBanestes[] = {
    {100, kMotivosRecusaBanestes, true, kMotivosRecusa240Maiusculas},   // toRetornoAlteracaoDadosRejeitada
    {202, kMotivosRecusaBanestes, true, kMotivosRecusa240Maiusculas},   // toRetornoComandoRecusado
    {246, kMotivosRecusaBanestes, true, kMotivosRecusa240Maiusculas},   // toRetornoRegistroConfirmado
    {247, kMotivosRecusaBanestes, true, kMotivosRecusa240Maiusculas},   // toRetornoRegistroRecusado
    {116, kMotivosLiquidacaoBanestes, true},   // toRetornoBaixado
    {205, kMotivosLiquidacaoBanestes, true},   // toRetornoLiquidado
    {206, kMotivosLiquidacaoBanestes, true},   // toRetornoLiquidadoAposBaixaOuNaoRegistro
    {173, kMotivosTarifa240Maiusculas, true},   // toRetornoDebitoTarifas
    {277, kMotivosTarifa240Maiusculas, true},   // toRetornoTarifaOcorrencias
    {218, kMotivosOutrasBanestes, false},   // toRetornoOutrasOcorrencias
};

// The return codes of Banese's layout, its CNAB 240 ones in both formats.
const TTabelaOcorrencias kTabelaBanestes{{kOcorrenciasBaneseBanestes240, kOcorrenciasBaneseBanestes},
                                         {kOcorrenciasBaneseBanestes240, kOcorrenciasBaneseBanestes}};

// The position in this list plus one is the CNAB 240 code: CH is 01, DM is 02 and DD is 24. The
// remittance searches it by name and the return indexes it by code, so inserting or reordering an
// entry changes both.
const char* const kEspeciesBanestes[] = {"CH", "DM", "DMI", "DS",  "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR", "NP",
                                         "NPR", "TM", "TS",  "NS",  "RC",  "FAT", "ND", "AP", "ME",  "PC",  "NF",  "DD"};

// The bank's nosso número has 8 digits; a longer one (a web return's, say)
// is refused rather than cut.
std::string NossoNumeroOito(TREZoTitulo& t) { return NumeroEm(rtl::SomenteNumeros(t.GetNossoNumero()), 8); }

// A date of 0 means that none was given. The due date itself does not count as after it, so a day
// count taken under this test starts from a later date.
bool DepoisDoVencimento(rtl::TDateTime d, rtl::TDateTime venc) { return d > 0 && d > venc; }

// Line n (from 1) of the title's message, in 40 characters.
std::string LinhaMensagem240(const TREZoTitulo& t, int n) {
    // Lines count from 1 but the list counts from 0. A line the message lacks comes back empty, so
    // callers can ask for a fixed number of lines without checking.
    const rtl::TStringList& m = t.Mensagem();
    return n <= m.Count() ? m[n - 1] : std::string();
}

// The number the digits of a text make; `senao` when it has none.
int64_t NumeroDosDigitos(const std::string& texto, int64_t senao) {
    // Lets documents and accounts be compared whatever their punctuation or leading zeros:
    // 11.222.333/0001-81 becomes 11222333000181.
    const std::string d = rtl::SomenteNumeros(texto);
    return d.empty() ? senao : InteiroDeDigitos(d);
}

// The account of the CNAB 400 records: from the account's second character,
// with its digit, digits only, 11 of them.
std::string ChaveConta400(const TREZoCedente& c) {
    // Skipping the first character makes room for the digit: account 00001234567 with digit 8
    // gives 0001234567 and 8, exactly 11 digits.
    return ZT(rtl::SomenteNumeros(rtl::Copy(rtl::Trim(c.GetConta()), 2, 11) + rtl::Trim(c.ContaDigito)), 11);
}

// A date of a CNAB 240 return, `senao` when it is not one.
rtl::TDateTime Data240(std::string_view campo, rtl::TDateTime senao) {
    // The substitute keeps a field of zeros from setting a title's date to 0.
    const rtl::TDateTime d = LerDataCNAB(campo);
    return d > 0 ? d : senao;
}

}  // namespace

// The limits match the fields built below: 8 digits of nosso número and 11 of account are what the
// 23-digit key holds. The layout version 40 is written as 040 in the file and batch headers.
TREZoBancoBanestes::TREZoBancoBanestes(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 21;
    Digito = 3;
    Nome = "Banestes";
    TamanhoMaximoNossoNum = 8;
    TamanhoAgencia = 3;
    TamanhoConta = 11;
    TamanhoCarteira = 2;
    LayoutVersaoArquivo = 40;
    LayoutVersaoLote = 40;
    CodigosMoraAceitos = "01239";
}

// Empty on purpose of the interface: a call to either method checks nothing and changes nothing
// for this bank.
void TREZoBancoBanestes::ValidarDigitoAgencia() {}
void TREZoBancoBanestes::ValidarDigitoConta() {}

// Also at the start and the end of every remittance, so that an abandoned
// file leaves no counts behind.
void TREZoBancoBanestes::ZerarContadoresLote() {
    TREZoBancoClass::ZerarContadoresLote();
    // This counter numbers the segments and gives the record totals, while the three pairs below
    // it hold the titles and amounts that the batch trailer prints by carteira.
    ContadorRegistrosLote = 0;
    QtdTitulosCarteira01 = QtdTitulosCarteira13 = QtdTitulosOutrasCarteiras = 0;
    ValorTitulosCarteira01 = ValorTitulosCarteira13 = ValorTitulosOutrasCarteiras = rtl::Currency();
}

// Modulo 11 with weights 2 to 13 over the nosso número, then over the nosso
// número and the first digit.
std::string TREZoBancoBanestes::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    const std::string nn = NossoNumeroOito(t);
    auto digito = [this](const std::string& documento) {
        // CalcDigito keeps its settings and its document between calls, so it is reset before each
        // digit and the upper weight is set after the reset.
        CalcDigito.Reset();
        CalcDigito.MultiplicadorFinal = 13;
        CalcDigito.Documento = documento;
        CalcDigito.Calcular();
        return std::to_string(CalcDigito.DigitoFinal());
    };
    // The second digit covers nine digits, the first one included, so the two cannot be computed
    // apart or in the other order.
    const std::string d1 = digito(nn);
    return d1 + digito(nn + d1);
}

// The key is the nosso número (8), the account (11), the modality (1, "4"
// when empty) and "021": any other length is refused, never read past.
std::string TREZoBancoBanestes::MontarChaveCampoLivre(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const std::string modalidade = c.Modalidade.empty() ? "4" : c.Modalidade;
    // Only the first 11 characters of the account are used, and a shorter account is not padded.
    // It makes the key too short and is refused below.
    const std::string chave = NossoNumeroOito(t) + rtl::Copy(rtl::Trim(c.GetConta()), 1, 11) + modalidade + "021";
    // The loops below read 23 fixed positions and turn characters into numbers by subtracting '0',
    // so both the length and the digits must hold before they run.
    if (chave.size() != 23 || !rtl::IsDigits(chave))
        throw EREZoBoleto("Chave do código de barras do Banestes deve ter 23 dígitos (" + chave + ")");
    static const char kPesos1[] = "21212121212121212121212";
    static const char kPesos2[] = "765432765432765432765432";
    int soma = 0;
    // A product of two digits counts as the sum of its digits, which is the same as taking 9 away:
    // 7 x 2 = 14 counts as 5. For the key 00012345 00001234567 4 021 the sum is 55, so the first
    // digit is 10 - 5 = 5.
    for (size_t i = 0; i < 23; ++i) {
        const int p = (chave[i] - '0') * (kPesos1[i] - '0');
        soma += p > 9 ? p - 9 : p;
    }
    int d1 = soma % 10 == 0 ? 0 : 10 - soma % 10;
    // The second digit is taken over the key and the first digit, which has the last weight, 2. In
    // the same example the sum is 235 + 5 x 2 = 245, whose remainder by 11 is 3, so the second
    // digit is 11 - 3 = 8.
    auto resto = [&](int primeiro) {
        const std::string base = chave + std::to_string(primeiro);
        int s = 0;
        for (size_t i = 0; i < 24; ++i) s += (base[i] - '0') * (kPesos2[i] - '0');
        return s % 11;
    };
    // A remainder of 1 raises the first digit (9 to 0) and the digit is taken
    // again, as long as it comes out as 1 (a remainder of 1 or 10).
    int r = resto(d1);
    // A remainder of 1 would give 10 here, which is not a single digit. The branch below replaces
    // that value before it can be written.
    int d2 = r == 0 ? 0 : 11 - r;
    // Raising the first digit by one adds 2 to the sum, so the remainder goes from 1 to 3 and the
    // second digit becomes 8. Going from 9 to 0 takes 18 off instead, which leaves 5 and gives 6.
    // One pass is therefore enough.
    if (r == 1) {
        do {
            d1 = (d1 + 1) % 10;
            r = resto(d1);
            d2 = r == 0 ? 0 : r == 1 ? 1 : 11 - r;
        } while (d2 == 1);
    }
    return chave + std::to_string(d1) + std::to_string(d2);
}

// The pieces are 4, 4, 10 and 25 digits long, 43 in all, and the general check digit completes the
// 44. The free field is also kept in CampoLivreCalculado, which holds the one of the latest title
// only.
std::string TREZoBancoBanestes::MontarCodigoBarras(TREZoTitulo& t) {
    CampoLivreCalculado = MontarChaveCampoLivre(t);
    return InserirDigitoCodigoBarras("0219" + CalcularFatorVencimento(t.GetVencimento()) +
                                     ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + CampoLivreCalculado);
}

// The number is printed as the title holds it, while its two digits are computed on the
// eight-digit form. A number too long for that form is refused here as well.
std::string TREZoBancoBanestes::MontarCampoNossoNumero(TREZoTitulo& t) {
    return t.GetNossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoBanestes::MontarCampoCodigoCedente(TREZoTitulo&) {
    return Cedente().GetAgencia() + "/" + Cedente().GetConta();
}

// ---- CNAB 240 ------------------------------------------------------------------------------

std::string TREZoBancoBanestes::GerarRegistroHeader240(int numeroRemessa) {
    const TREZoCedente& c = Cedente();
    const std::string tipo = c.GetTipoInscricao() == pJuridica ? "2" : "1";
    const std::string cnpj = rtl::SomenteNumeros(c.GetCNPJCPF()), conta = rtl::SomenteNumeros(c.GetConta());
    // The clock is read once, so the file header and the batch header cannot disagree when the
    // file is written around midnight.
    const rtl::TDateTime agora = AgoraBoleto();
    TRegistroCNAB a(240);
    a.L("02100000").Brancos(9).L(tipo).ZT(cnpj, 14).Brancos(20).L("00000").Brancos(1).ZT(conta, 12).L("00");
    a.X(c.Nome, 30).X("BANESTES", 30).Brancos(10).L("1").Data(agora, true).L(rtl::FormatDateTime("hhnnss", agora));
    a.Z(numeroRemessa, 6).Z(LayoutVersaoArquivo, 3).L("00000").L("REMESSA").Brancos(62);
    TRegistroCNAB l(240);
    l.L("02100011R01").Brancos(2).Z(LayoutVersaoLote, 3).Brancos(1).L(tipo).ZT(cnpj, 15).Brancos(20).L("00000");
    l.Brancos(1).ZT(conta, 12).L("0").Brancos(1).X(c.Nome, 30).Brancos(80).Z(numeroRemessa, 8).Data(agora, true);
    l.L("00000000").Brancos(33);
    // Clearing here makes the first segment of the file number 1, whatever an earlier file left.
    // It must run before the first title is written.
    ZerarContadoresLote();
    return a.Texto() + "\r\n" + l.Texto();
}

// Returns the four records of one title, segments P, Q, R and S, as one text with line breaks. It
// also adds to the counters, so calling it twice for a title counts that title twice.
std::string TREZoBancoBanestes::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const rtl::TDateTime venc = t.GetVencimento();
    const std::string carteira = t.GetCarteira();
    // A carteira that is not a number becomes -1, which matches none of the numeric cases below.
    const int64_t carteiraNumero = rtl::StrToInt64Def(rtl::Trim(carteira), -1);
    const rtl::Currency valor = t.GetValorDocumento();
    // Each title falls into exactly one of three groups, and the group's count and amount grow
    // together, since the batch trailer prints them side by side.
    if (carteira == "01") {
        ++QtdTitulosCarteira01;
        ValorTitulosCarteira01 += valor;
    } else if (carteira == "13" || carteiraNumero == 3) {
        ++QtdTitulosCarteira13;
        ValorTitulosCarteira13 += valor;
    } else {
        ++QtdTitulosOutrasCarteiras;
        ValorTitulosOutrasCarteiras += valor;
    }
    const std::string nn = t.GetNossoNumero();
    const std::string mov = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    const std::string conta = rtl::SomenteNumeros(c.GetConta());
    // Writes the 17 characters that the four segments share and takes the next number for each.
    // The first title has 1 to 4, the second 5 to 8. The number has five digits, hence the limit
    // of 99999.
    auto inicio = [&](TRegistroCNAB& r, const char* segmento) -> TRegistroCNAB& {
        ++ContadorRegistrosLote;
        return r.L("02100013").L(ContagemEm(ContadorRegistrosLote, 5, "Quantidade de registros excede o máximo do lote (99999)"))
            .L(segmento).Brancos(1).L(mov);
    };
    // The field takes one character: 1 and 11 give 1, 13 gives 3, an empty carteira gives a blank
    // and any other gives its first character.
    const std::string codCarteira = carteiraNumero == 1 || carteiraNumero == 11 ? "1"
                                    : carteiraNumero == 13                      ? "3"
                                    : carteira.empty()                          ? " "
                                                                                : carteira.substr(0, 1);
    const std::string emissao = c.ResponEmissao == tbCliEmite ? "2" : c.ResponEmissao == tbBancoEmite ? "1" : "4";
    std::string especie = "99";
    // DM is at index 1 and gives 02. A name that the list lacks keeps 99.
    for (size_t i = 0; i < std::size(kEspeciesBanestes); ++i)
        if (t.EspecieDoc == kEspeciesBanestes[i]) especie = ZN(static_cast<int64_t>(i) + 1, 2);
    const int n = t.CodigoNegativacao;
    // Codes 1 to 3 pass through and 6 becomes 9. Any other value gives 0.
    const std::string protesto = n == 1 ? "1" : n == 2 ? "2" : n == 3 ? "3" : n == 6 ? "9" : "0";
    // Decides two fields of segment P at once: with a due date of 20/05 and a write-off on 30/05
    // they are 1 and 010. Without a later date they are 2 and 000.
    const bool baixa = DepoisDoVencimento(t.DataBaixa, venc);
    const std::string mora = t.GetCodigoMora();
    // Discount types 0 and 7 go without a date, even if the title has one.
    auto dataDesconto = [](int tipo, rtl::TDateTime d) { return tipo == 0 || tipo == 7 ? 0.0 : d; };

    TRegistroCNAB p(240);
    // The eight digits and their two check digits start at column 38, and ten blanks complete the
    // field. LerRetorno240 reads the number back from columns 38 to 45.
    inicio(p, "P").L("00000").Brancos(1).ZT(conta, 12).L("0").Brancos(1).L(NossoNumeroOito(t) + CalcularDigitoNossoNumero(t));
    p.Brancos(10).L(codCarteira).L("1").Brancos(1).L(emissao).L(t.EmissaoPeloBanco ? "1" : "2").X(t.NumeroDocumento, 15);
    p.Data(venc, true).Valor(t.GetValorDocumento(), 15).L("00000").L("0").L(especie).L(GetCodigoAceite(t));
    // Only the first character of the interest code is written, or a blank when there is none.
    // Code 3 goes with a date of 0 whatever DataMoraJuros holds.
    p.Data(t.DataDocumento, true).L(mora.empty() ? " " : mora.substr(0, 1)).Data(mora == "3" ? 0 : t.DataMoraJuros, true);
    p.L(NumeroNoCampo(CemVezes(t.ValorMoraJuros), 15, t, "juros"));
    p.L(TipoDescontoToCodigo(t.TipoDesconto)).Data(dataDesconto(t.TipoDesconto, t.DataDesconto), true);
    p.Valor(t.ValorDesconto, 15).Valor(t.ValorIOF, 15).Valor(t.ValorAbatimento, 15).X(t.SeuNumero, 25).L(protesto);
    p.L(ContagemEm(t.GetDiasDeProtesto(), 2, MensagemDiasExcedidos(nn, "protesto"))).L(baixa ? "1" : "2");
    p.L(baixa ? ContagemEm(rtl::DaysBetween(venc, t.DataBaixa), 3, MensagemDiasExcedidos(nn, "baixa")) : "000");
    p.L("09").Zeros(10).Brancos(1);

    TRegistroCNAB q(240);
    inicio(q, "Q").L(s.Pessoa == pJuridica ? "2" : "1").ZT(rtl::SomenteNumeros(s.CNPJCPF), 15).X(s.NomeSacado, 40);
    q.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).X(s.Bairro, 15);
    q.ZT(rtl::SomenteNumeros(s.CEP), 8).X(s.Cidade, 15).X(s.UF, 2);
    // A guarantor that is neither a person nor a company gives 0, unlike the payer above, who
    // counts as a person unless marked as a company.
    q.L(av.Pessoa == pFisica ? "1" : av.Pessoa == pJuridica ? "2" : "0").ZT(rtl::SomenteNumeros(av.CNPJCPF), 15);
    q.X(av.NomeAvalista, 40).L("000").Brancos(6).L("0000").Brancos(18);

    TRegistroCNAB r(240);
    inicio(r, "R").L(TipoDescontoToCodigo(t.TipoDesconto2)).Data(dataDesconto(t.TipoDesconto2, t.DataDesconto2), true);
    // The zeros fill a third discount group, shaped like the one before it. The fine follows: its
    // code is 1 when CodigoMulta is 0 and 2 otherwise, and a percentage of 2 is written as 200.
    r.Valor(t.ValorDesconto2, 15).L("0").Zeros(8).Zeros(15).L(t.CodigoMulta == 0 ? "1" : "2").Data(t.DataMulta, true);
    r.L(NumeroNoCampo(CemVezes(t.PercentualMulta), 15, t, "multa")).Brancos(10);
    r.X(LinhaMensagem240(t, 1), 40).X(LinhaMensagem240(t, 2), 40).Brancos(20).Zeros(16).Brancos(1).Zeros(15).Brancos(9);

    TRegistroCNAB m(240);
    inicio(m, "S").L("3");
    for (int i = 1; i <= 5; ++i) m.X(LinhaMensagem240(t, i), 40);
    m.Brancos(22);
    return p.Texto() + "\r\n" + q.Texto() + "\r\n" + r.Texto() + "\r\n" + m.Texto();
}

std::string TREZoBancoBanestes::GerarRegistroTrailler240(TListaRegistros&) {
    auto centavos = [](rtl::Currency v) { return CentavosBoleto(v); };
    TRegistroCNAB l(240);
    // The batch total adds its header and trailer to the segments: two titles make 8 segments and
    // a total of 10, and the file trailer then reads 12. The groups are printed with the other
    // carteiras first, then 13, then 01.
    l.L("02100015").Brancos(9).Z(ContadorRegistrosLote + 2, 6).Z(QtdTitulosOutrasCarteiras, 6);
    l.Z(centavos(ValorTitulosOutrasCarteiras), 17).L("000").L("000000").Zeros(17).L("000").Z(QtdTitulosCarteira13, 6);
    l.Z(centavos(ValorTitulosCarteira13), 17).L("000").Z(QtdTitulosCarteira01, 6).Z(centavos(ValorTitulosCarteira01), 17);
    l.L("000").Brancos(113);
    TRegistroCNAB a(240);
    // The one batch and the records written: headers, details and trailers.
    a.L("02199999").Brancos(9).L("000001").Z(ContadorRegistrosLote + 4, 6).L("000000").Brancos(205);
    return l.Texto() + "\r\n" + a.Texto();
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoBanestes::GerarRegistroHeader400(int, TListaRegistros& linhas) {
    // The record is always numbered 000001, so it must be the first one in the list. The records
    // after it take their numbers from the list's size.
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).L(ChaveConta400(Cedente())).Brancos(9).X(Cedente().Nome, 30).L("021");
    r.X("BANESTES", 8).Brancos(7).Data(AgoraBoleto(), false).Brancos(294).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

void TREZoBancoBanestes::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const rtl::TDateTime venc = t.GetVencimento();
    // A bank that does not issue again is treated like a client that issues the boleto itself.
    // This choice sets both the 00501 or 00000 field and the 01 or 21 field after it.
    const bool clienteEmite = c.ResponEmissao == tbCliEmite || c.ResponEmissao == tbBancoNaoReemite;
    std::string instrucoes;
    // A protest order takes the place of both instructions: five days after the due date gives
    // P605. Otherwise the two instructions take two digits each, so 1 and 2 give 0102.
    if (DepoisDoVencimento(t.GetDataProtesto(), venc))
        instrucoes = "P6" + ContagemEm(rtl::DaysBetween(venc, t.GetDataProtesto()), 2,
                                       MensagemDiasExcedidos(t.GetNossoNumero(), "protesto"));
    else
        instrucoes = ZT(rtl::Trim(t.Instrucao1), 2) + ZT(rtl::Trim(t.Instrucao2), 2);
    // Without a document there is no guarantor, whatever kind of person is set, so the document is
    // tested first.
    const std::string avalista = rtl::Trim(av.CNPJCPF).empty() ? "0" : av.Pessoa == pFisica ? "1" : av.Pessoa == pJuridica ? "2" : "9";
    const std::string sacado = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99";
    const rtl::TStringList& mensagem = std::as_const(t).Mensagem();

    TRegistroCNAB r(400);
    r.L("1").L(c.GetTipoInscricao() == pFisica ? "01" : "02").ZT(rtl::SomenteNumeros(c.GetCNPJCPF()), 14);
    r.L(ChaveConta400(c)).Brancos(9).X(t.SeuNumero, 25);
    // Eight digits and two check digits fill columns 63 to 72, and LerRetorno400 reads the number
    // back from 63 to 70. The flag after them tells whether a fine follows.
    r.L(EsquerdaZeros(NossoNumeroOito(t) + CalcularDigitoNossoNumero(t), 10)).L(t.PercentualMulta > 0 ? "1" : "0");
    r.L(NumeroNoCampo(CemVezes(t.PercentualMulta), 9, t, "multa")).Brancos(6).L("0000");
    r.L(avalista).ZT(rtl::SomenteNumeros(av.CNPJCPF), 14);
    r.L(ZN(rtl::StrToInt64Def(rtl::Trim(t.GetCarteira()), 0), 1)).L(TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo));
    r.X(t.NumeroDocumento, 10).Data(venc, false).L("000").Z(CentavosCodigoBarras(t.GetValorDocumento()), 10).L("021");
    r.L(clienteEmite ? "00501" : "00000").L(clienteEmite ? "01" : "21").L(GetCodigoAceite(t)).Data(t.DataDocumento, false);
    r.X(instrucoes, 4).L(t.CodigoMoraJuros == 0 ? "0" : "1");
    r.L(NumeroNoCampo(CemVezes(t.ValorMoraJuros), 12, t, "juros"));
    // A discount date before the year 2000 counts as not given and goes out as a date of 0. The
    // discount amount is written either way.
    r.Data(t.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? t.DataDesconto : 0, false).Valor(t.ValorDesconto, 13);
    r.Valor(t.ValorIOF, 13).Valor(t.ValorAbatimento, 13).L(sacado).ZT(rtl::SomenteNumeros(s.CNPJCPF), 14);
    r.X(s.NomeSacado, 40).X(EnderecoNoCampo(s.Logradouro, s.Numero, 40), 40).X(s.Bairro, 12).X(s.CEP, 8);
    r.X(s.Cidade, 15).X(s.UF, 2);
    // Only the first line of the message fits this record. The sequence number comes from the list
    // before the record is added: after the header alone it is 000002.
    r.X(mensagem.Count() > 0 ? mensagem[0] : std::string(), 40).L("000").Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

void TREZoBancoBanestes::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    // The trailer counts itself, so a header and two titles give it 000004. It must be added last,
    // or the number would not match the lines of the file.
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
}

// ---- Returns -------------------------------------------------------------------------------

void TREZoBancoBanestes::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    if (linhas.empty()) throw rtl::Exception(b.NomeArqRetorno + " está vazio.");
    // The title opened by the latest segment T. Segment U carries no key that is read here, so it
    // belongs to whichever T came before it.
    TREZoTitulo* t = nullptr;
    for (const std::string_view l : linhas) {
        // A line of any other length is passed over without an error, so the columns read below
        // always exist.
        if (l.size() != 240) continue;
        const char registro = l[7];
        if (registro == '0') {
            if (NumeroOu(Campo(l, 1, 3), -1) != 21) throw rtl::Exception(b.NomeArqRetorno + " não é um arquivo do " + Nome);
            if (b.LeCedenteRetorno) {
                // Passing through a number drops the leading zeros: 000000012345 becomes account
                // 12345.
                c.SetConta(std::to_string(LerNumeroCNAB(Campo(l, 59, 70))));
                c.Nome = DeLatin1(Campo(l, 73, 102));
                const bool cpf = Campo(l, 18, 18) == "1";
                c.SetTipoInscricao(cpf ? pFisica : pJuridica);
                c.SetCNPJCPF(std::string(cpf ? Campo(l, 22, 32) : Campo(l, 19, 32)));
            } else {
                // Both sides are compared as numbers, so punctuation and leading zeros do not
                // matter. A beneficiary without digits becomes -1 and does not match a number from
                // the file.
                if (LerNumeroCNAB(Campo(l, 19, 32)) != NumeroDosDigitos(c.GetCNPJCPF(), -1))
                    throw rtl::Exception("CNPJ\\CPF do arquivo inválido.");
                if (LerNumeroCNAB(Campo(l, 59, 70)) != NumeroDosDigitos(c.GetConta(), -1))
                    throw rtl::Exception("Conta do arquivo inválida.");
            }
            b.DataArquivo = Data240(Campo(l, 144, 151), HojeBoleto());
            // The list is emptied only after the bank and beneficiary checks, so a file refused
            // there leaves the earlier titles in place. DataArquivo is set before it because the
            // details fall back on that date.
            b.ListadeBoletos.clear();
            t = nullptr;
        } else if (registro == '1') {
            if (Campo(l, 9, 9) != "T") throw rtl::Exception(b.NomeArqRetorno + " não é um arquivo de retorno.");
        } else if (registro == '3' && Campo(l, 14, 14) == "T") {
            // The kind of occurrence is set first because the reasons further down are looked up
            // by it.
            t = &b.AdicionarTitulo();
            t->OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 16, 17), 0));
            t->SetNossoNumero(Campo(l, 38, 45));
            t->SetCarteira(Campo(l, 58, 58));
            DeLatin1(Campo(l, 59, 73), t->NumeroDocumento);
            t->SetVencimento(Data240(Campo(l, 74, 81), b.DataArquivo));
            t->SetValorDocumento(LerValorLiquidacao(*t, Campo(l, 82, 96)));
            DeLatin1(Campo(l, 106, 130), t->SeuNumero);
            t->ValorDespesaCobranca = LerValorCNAB(Campo(l, 199, 213));
            TREZoSacado& s = t->Sacado();
            const std::string_view pessoa = Campo(l, 133, 133);
            s.Pessoa = pessoa == "1" ? pFisica : pessoa == "2" ? pJuridica : pOutras;
            // The document is right-aligned in its field: a CPF is its last 11 digits and a CNPJ
            // its last 14. For any other kind the whole field is kept, trimmed.
            s.CNPJCPF = s.Pessoa == pFisica ? std::string(Campo(l, 138, 148))
                        : s.Pessoa == pJuridica ? std::string(Campo(l, 135, 148))
                                                : rtl::Trim(std::string(Campo(l, 134, 148)));
            s.NomeSacado = DeLatin1(Campo(l, 149, 188));
            // Four reasons of two characters each. A blank one adds to neither list, so a code and
            // its description keep the same index.
            for (int p = 214; p <= 220; p += 2) {
                const std::string m(Campo(l, p, p + 1));
                if (rtl::Trim(m).empty()) continue;
                t->MotivoRejeicaoComando().Add(m);
                t->DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, NumeroOu(m, 0)));
            }
            const int especie = NumeroOu(Campo(l, 222, 223), 0);
            // The index is the code less one, so 2 gives DM. Code 32 is outside the list and has
            // its own name; other codes leave the kind of document empty.
            t->EspecieDoc = especie >= 1 && especie <= 24 ? kEspeciesBanestes[especie - 1] : especie == 32 ? "BDP" : "";
        } else if (registro == '3' && Campo(l, 14, 14) == "U" && t) {
            t->ValorMoraJuros = LerValorCNAB(Campo(l, 18, 32));
            t->ValorDesconto = LerValorCNAB(Campo(l, 33, 47));
            t->ValorAbatimento = LerValorCNAB(Campo(l, 48, 62));
            t->ValorIOF = LerValorCNAB(Campo(l, 63, 77));
            t->ValorPago = LerValorLiquidacao(*t, Campo(l, 78, 92));
            t->ValorRecebido = LerValorLiquidacao(*t, Campo(l, 93, 107));
            t->ValorOutrasDespesas = LerValorCNAB(Campo(l, 108, 122));
            t->ValorOutrosCreditos = LerValorCNAB(Campo(l, 123, 137));
            t->DataOcorrencia = Data240(Campo(l, 138, 145), b.DataArquivo);
        }
    }
}

void TREZoBancoBanestes::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    // With no lines the header stays empty, has no bank number to match 21 and ends in the error
    // below. The second line is needed because the beneficiary's document is read from the first
    // detail, not from the header.
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    const std::string_view l2 = linhas.size() > 1 ? linhas[1] : std::string_view();
    if (NumeroOu(Sub(h, 77, 79), -1) != 21) throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 47, 76))), conta = rtl::Trim(Sub(h, 27, 37));
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    const bool cpf = NumeroOu(Sub(l2, 2, 3), 0) == 1;
    const std::string documento = cpf ? Sub(l2, 7, 17) : Sub(l2, 4, 17);
    if (!b.LeCedenteRetorno) {
        if (documento != rtl::SomenteNumeros(c.GetCNPJCPF())) throw rtl::Exception("CNPJ\\CPF do arquivo inválido");
        const std::string minha = rtl::SomenteNumeros(c.GetConta());
        // The file's account may be shorter than the registered one and must match its end:
        // 00012345678 accepts 12345678.
        if (minha.size() < conta.size() || minha.substr(minha.size() - conta.size()) != conta)
            throw rtl::Exception("Agencia\\Conta do arquivo inválido");
    }
    // Runs in both modes: even when the beneficiary was only checked, its name, document and
    // account now take the form they have in the file.
    c.SetTipoInscricao(cpf ? pFisica : pJuridica);
    c.Nome = nome;
    c.SetCNPJCPF(documento);
    c.SetConta(conta);
    b.ListadeBoletos.clear();
    // Codes come in pairs 20 apart that name the same kind of document, such as 2 and 22 for NP.
    static const std::pair<int, const char*> kEspecies400[] = {{1, "DM"},  {21, "DM"}, {2, "NP"},  {22, "NP"},
                                                               {3, "NS"},  {23, "NS"}, {4, "CS"},  {24, "CS"},
                                                               {5, "RC"},  {25, "RC"}, {10, "LC"}, {30, "LC"},
                                                               {11, "DS"}, {31, "DS"}};
    // The first and last lines are taken as header and trailer and are not read as titles.
    // Comparing i + 1 instead of subtracting from the unsigned size keeps the test correct for a
    // very short file.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 109, 110), 0));
        // Five reasons of two characters each. A blank one is stored as 00 and gets no
        // description, so there are always five codes but perhaps fewer descriptions, and the two
        // lists cannot be matched by index.
        for (int p = 319; p <= 327; p += 2) {
            std::string m(Campo(l, p, p + 1));
            if (rtl::Trim(m).empty()) m = "00";
            t.MotivoRejeicaoComando().Add(m);
            if (m != "00")
                t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, NumeroOu(m, 0)));
        }
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        const std::string especie = rtl::Trim(Campo(l, 174, 175));
        // A blank field gives 99 and an unknown code gives DV; a code found in the table then
        // replaces that value.
        t.EspecieDoc = especie.empty() ? "99" : "DV";
        for (const auto& [n, e] : kEspecies400)
            if (!especie.empty() && n == NumeroOu(especie, -1)) t.EspecieDoc = e;
        t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 156, 165)));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        LerValoresRetorno400(t, l);
        // Keeps the amount that LerValoresRetorno400 left as received before the fee is taken off.
        // With 100,00 received and a fee of 2,50, ValorPago stays 100,00 and ValorRecebido becomes
        // 97,50, so these lines cannot be swapped.
        t.ValorPago = t.ValorRecebido;
        // The bank's received amount is net of the collection fee.
        t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 254, 266)) - LerValorCNAB(Campo(l, 176, 188));
        t.SetNossoNumero(Campo(l, 63, 70));
        t.SetCarteira(Campo(l, 108, 108));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        // The occurrence date serves as both credit and write-off date. A field of zeros leaves
        // both as they were.
        if (LerNumeroCNAB(Campo(l, 111, 116)) != 0) t.DataCredito = t.DataBaixa = LerDataCNAB(Campo(l, 111, 116));
        t.CodigoLiquidacao = std::string(Campo(l, 83, 84));
    }
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoBanestes::CodOcorrenciaToTipo(int codigo) {
    // The same number can mean different things in the two formats, so LayoutRemessa must be set
    // to the format of the file before a return is read.
    TREZoTipoOcorrencia tipo;
    return kTabelaBanestes.Tipo(Boleto().LayoutRemessa, codigo, tipo) ? tipo : oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoBanestes::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    int codigo;
    // A kind without a code in this format gives 02, so the result is always a number.
    return kTabelaBanestes.Codigo(Boleto().LayoutRemessa, tipo, codigo) ? ZN(codigo, 2) : "02";
}

std::string TREZoBancoBanestes::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // The text is found through the code, not the kind. A kind that the table lacks therefore gets
    // the text of code 02, if there is one.
    const char* t = kTabelaBanestes.Texto(Boleto().LayoutRemessa, rtl::StrToInt(TipoOcorrenciaToCod(tipo)));
    return t ? t : "";
}

std::string TREZoBancoBanestes::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) {
    return Boleto().LayoutRemessa == c240 ? CodigoDoTipo(kMovimentos240Banestes, tipo, "01")
                                          : CodigoDoTipo(kMovimentos400Banestes, tipo, "01");
}

std::string TREZoBancoBanestes::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    // The shared reasons are searched before the bank's own, so a shared text wins if a code is in
    // both. For kind 247, code 69 comes from the bank's list and code 90, in neither, reads 90 -
    // Outros Motivos. A kind without a group gives an empty text for every code.
    for (const auto& g : kMotivosBanestes)
        if (g.tipo == tipo) {
            if (const char* t = BuscarTexto(g.comuns, motivo)) return t;
            if (const char* t = BuscarTexto(g.motivos, motivo)) return t;
            return g.outrosMotivos ? OutrosMotivos(motivo) : std::string();
        }
    return {};
}

}  // namespace quarv::boleto
