/*
 * Writes CNAB 400 remittances for three banks and reads the returns of two of them; for BCN it
 * also builds the bar code's free field and the printed texts. GerarRemessa looks at the layout,
 * then GerarRemessaCNAB400 makes the header from the first title and hands Remessa400 a lambda
 * that turns one title into one 400-character line. Those lines differ by bank up to position 107
 * and meet in Detalhe108a391. On the way back the header is read first, then a lambda fills one
 * title per detail. The tables and helpers keep no state between calls.
 */
#include "payments/boleto/legacy/LegCob394.h"
#include "platform/rtl/Strings.h"

namespace quarv::legado {

using namespace unidade;

namespace {

// These go to the shared writers and readers to say whose file is being handled. The bank code
// inside the remittance lines doesn't come from here: Cabecalho47a108 and Detalhe108a391 take it
// from the account of the title they are given.
const char* const kCodigo394 = "394";
const char* const kCodigo320 = "320";
const char* const kCodigo291 = "291";

// From code 49 on, the number at the head of a text is the bank's own, not the code.
const TCodigoTextoLeg kOcorrencias394[] = {
    {2, "02-Entrada confirmada"},
    {3, "03-Transação rejeitada"},
    {4, "04-Transf. de carteira (entrada)"},
    {5, "05-Transf. de carteira (Baixa)"},
    {6, "06-Liquidação normal"},
    {7, "07-Liquidação por conta"},
    {8, "08-Liquidação por saldo"},
    {9, "09-Baixa automática"},
    {10, "10-Baixa por instrução"},
    {11, "11-Em ser"},
    {12, "12-Abatimento concedido"},
    {13, "13-Abatimento cancelado"},
    {14, "14-Vencimento alterado"},
    {15, "15-Liquidação em cartório"},
    {16, "16-Liquidação por compensação"},
    {17, "17-Outras liquidações"},
    {18, "18-Juros dispensados"},
    {19, "19-Tarifas bancárias"},
    {20, "20-Outras baixas"},
    {21, "21-Liquidação - baixado / devolvido"},
    {22, "22-Entrada por transferência"},
    {23, "23-Campo especial alterado"},
    {24, "24-Confirmação recebimento instrução não protestar"},
    {25, "25-Enviado para cartório"},
    {26, "26-Protesto sustado"},
    {27, "27-Protesto não sustado"},
    {28, "28-Protesto devolvido para cartório"},
    {29, "29-Débito custas cartoriais"},
    {30, "30-Baixa por transferência"},
    {31, "31-Entrada de sustação de protesto"},
    {32, "32-Instrução de protesto acatada"},
    {33, "33-Entrada de pedido de protesto"},
    {34, "34-Emissão de carta de protesto"},
    {35, "35-Cancelamento de protesto"},
    {36, "36-Confirmação de recebimento de instrução protestar"},
    {37, "37-Confirmação de recebimento de instrução sustar protesto e baixar o título"},
    {38, "38-Confirmação de recebimento de instrução sustar protesto"},
    {39, "39-Desconto concedido"},
    {40, "40-Desconto cancelado"},
    {41, "41-Protesto efetivado"},
    {42, "42-Liquidação parcial"},
    {43, "43-Outras tarifas"},
    {44, "44-Pagamento de título protestado"},
    {45, "45-Baixa por liquidação"},
    {46, "46-Baixa por ter sido protestado"},
    {49, "47-Pedido de baixa acatado"},
    {50, "48-Pedido de baixa rejeitado"},
    {51, "49-Pedido de alteração rejeitado"},
    {52, "50-Pedido de alteração acatada"},
    {53, "51-Prazo de devolução alterado"},
    {54, "52-Alteração com reemissão de bloquete confirmada"},
    {55, "53-Alteração da opção de protesto para devolução confirmada"},
    {56, "54-Alteração da opção de devolução para protesto confirmada"},
    {86, "55-Pagamento"},
    {87, "56-Cobrança parcial"},
    {88, "57-Pagamento após a baixa"},
    {98, "58-Amortizações"},
    {99, "59-Outros"},
};

// Only the text of Bicbanco's codes. What a code means for the title is decided apart, in
// TipoOcorrencia394e320, so a code added here needs a case there too, or it is typed as
// toRetornoOutrasOcorrencias. From 16 to 19 the meanings part from BMC's (17 is a title sent to
// the notary's office here, another kind of settlement there), so the two tables can't be merged.
const TCodigoTextoLeg kOcorrencias320[] = {
    {2, "02-ENTRADA CONFIRMADA"},
    {3, "03-ENTRADA REJEITADA"},
    {4, "04-TRANSFERÊNCIA DE CARTEIRA - ENTRADA"},
    {5, "05-TRANSFERÊNCIA DE CARTEIRA - BAIXA"},
    {6, "06-LIQUIDAÇÃO NORMAL"},
    {7, "07-LIQUIDAÇÃO POR CONTA"},
    {8, "08-LIQUIDAÇÃO POR SALDO"},
    {9, "09-BAIXADO AUTOMATICAMENTE"},
    {10, "10-BAIXADO CONFORME INSTRUÇÕES"},
    {11, "11-EM SER (POSIÇÃO EM ABERTO)"},
    {12, "12-ABATIMENTO CONCEDIDO"},
    {13, "13-ABATIMENTO CANCELADO"},
    {14, "14-VENCIMENTO ALTERADO"},
    {15, "15-LIQUIDAÇÃO EM CARTÓRIO"},
    {16, "16-DEVOLUÇÃO DO CARTÓRIO"},
    {17, "17-CONFIRMAÇÃO ENVIO P/ CARTÓRIO"},
    {18, "18-TÍTULO NÃO PROCESSADO"},
    {19, "19-BAIXA POR CRÉDITO MANUAL"},
};

// Keyed by the two characters at 135-136 of a Bicbanco detail.
const TCodigoTextoLeg kRejeicoes320[] = {
    {8, "08-Vencimento não válido"},
    {12, "12-Ocorrência não cadastrada"},
    {13, "13-Cep não cadastrado - não atendido"},
    {14, "14-Agência cobradora não permitida"},
    {15, "15-Erro digito nosso número"},
    {16, "16-Título vencido"},
};

// The three cases are BMC's own codes and win over the shared ones. The default can be null, as
// the test in Movimento320e291 shows, so the result must go through CodigoOcorrenciaRemessa before
// it is joined to a string: a std::string built from a null pointer is undefined behaviour.
const char* Movimento394(TTipoOcorrencia t) {
    switch (t) {
    case toRemessaCancelarInstrucaoProtesto: return "10";
    case toRemessaConcederDesconto: return "18";
    case toRemessaCancelarDesconto: return "19";
    default: return MovimentoComum400(t);
    }
}

// Bicbanco and BCN send "00" for a movement they have no code for; the bank refuses it.
const char* Movimento320e291(TTipoOcorrencia t, bool bicbanco) {
    // Bicbanco's own code has to be tried before the shared table; BCN passes false and takes what
    // that table gives.
    if (bicbanco && t == toRemessaDispensarJuros) return "11";
    const char* codigo = MovimentoComum400(t);
    // The result is never null, so callers can pass it straight to Detalhe108a391, whose movement
    // parameter is a std::string.
    return codigo ? codigo : "00";
}

// A kind without a case doesn't stop the title: it travels as "00". "Others" is "99" at this bank
// but "07" at BMC and BCN, so the two mappings aren't interchangeable.
const char* Especie320(TEspecieDocumento e) {
    switch (e) {
    case edDuplicataMercantil: return "01";
    case edNotaPromissoria: return "02";
    case edRecibo: return "05";
    case edLetraCambio: return "10";
    case edDuplicataServico: return "11";
    case edOutros: return "99";
    default: return "00";
    }
}

// BMC and BCN know a trade bill and "others"; any other kind goes as "00".
const char* Especie394e291(TEspecieDocumento e) {
    if (e == edDuplicataMercantil) return "01";
    if (e == edOutros) return "07";
    return "00";
}

// The beneficiary's registration type and number, positions 2-17 of a detail.
std::string Inscricao2a17(const TLegTitulo& t) {
    // Two positions of type and 14 of number; after the record's leading "1" they end at 17, and
    // the next field starts at 18.
    return TipoInscricao(t.Cedente.TipoInscricao, "01", "02", "03") + FC(t.Cedente.NumeroCPFCGC, 14);
}

// Positions 108-391 of the detail the three banks share: carteira, movement,
// document, dates and amounts, the payer, and 40 blanks.
std::string Detalhe108a391(const TLegTitulo& t, const std::string& movimento, const char* especie) {
    const TLegPessoa& s = t.Sacado;
    const TLegEndereco& e = s.Endereco;
    std::string d;
    // 284 is 391 - 108 + 1, and the widths below add up to it. Fields are placed only by what was
    // appended before them, so one that grows or shrinks by a character moves all that follow, the
    // record number at 395-400 included.
    d.reserve(284);
    // Carteira at 108, movement at 109-110, document at 111-120, due date at 121-126. The
    // movement, and the kind on the next line, go in without cutting or filling, so callers must
    // hand over exactly two characters of each.
    d += FE(t.Carteira, 1) + movimento + FE(t.NumeroDocumento, 10) + DataTexto(t.DataVencimento, "ddmmyy");
    d += Cents(t.ValorDocumento, 13) + FC(t.Cedente.ContaBancaria.Banco.GetCodigo(), 3) + "00000" + especie;
    // Any acceptance other than adSim goes as "N".
    d += (t.AceiteDocumento == adSim ? "A" : "N") + DataTexto(t.DataDocumento, "ddmmyy") + "0000";
    d += Cents(t.ValorMoraJuros, 13) + DataTexto(t.DataDesconto, "ddmmyy") + Cents(t.ValorDesconto, 13);
    d += Cents(t.ValorIOF, 13) + Cents(t.ValorAbatimento, 13);
    // The payer starts at 219: type and number up to 234, name to 274, address to 314, district to
    // 326, postcode to 334, city to 349, state to 351. The 40 blanks then close the block at 391.
    d += TipoInscricao(s.TipoInscricao, "01", "02", "03") + FC(s.NumeroCPFCGC, 14) + FE(s.Nome, 40);
    d += FE(Endereco(e, 40), 40) + FE(e.Bairro, 12) + FC(e.GetCEP(), 8, true) + FE(e.Cidade, 15);
    d += FC(e.GetEstado(), 2, false, ' ') + std::string(40, ' ');
    return d;
}

// The title's number zero-filled on the left, as the bar code and the
// printed boleto give it: filled on the right it named another title.
std::string NossoNumeroDaRemessa(const TLegTitulo& t, int largura) { return FC(t.NossoNumero, largura); }

// The header's common middle from the beneficiary name to "01600BPI".
std::string Cabecalho47a108(const TLegTitulo& p, const char* nomeBanco) {
    // 30 + 3 + 15 + 6 + 5 + 3 make the 62 positions from 47 to 108. The date is the processing
    // date of the title passed in, which for the three callers is the first of the collection.
    return FE(p.Cedente.Nome, 30) + FC(p.Cedente.ContaBancaria.Banco.GetCodigo(), 3) + FE(nomeBanco, 15) +
           DataTexto(p.DataProcessamento, "ddmmyy") + "01600" "BPI";
}

// BMC's and Bicbanco's return codes, by the banks' own texts: 02 to 14 and
// the settlement in a notary's office (15) are the same in both, then each
// its own. (The pack's common CNAB 400 codes read the normal settlement 06
// as a data change, Bicbanco's entry confirmed 02 as a write-off and BMC's
// entry by transfer 22 as paid.)
TTipoOcorrencia TipoOcorrencia394e320(int codigo, bool bicbanco) {
    // A code listed here returns at once for both banks; one that isn't breaks out to the bank's
    // own switch below. A transfer between carteiras is read by its direction: 4, coming in, as a
    // registration and 5, going out, as a write-off.
    switch (codigo) {
    case 2:
    case 4: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 5:
    case 9:
    case 10: return toRetornoBaixado;
    case 6: return toRetornoLiquidado;
    case 7: return toRetornoLiquidadoPorConta;
    case 8: return toRetornoLiquidadoSaldoRestante;
    case 11: return toRetornoTituloEmSer;
    case 12: return toRetornoAbatimentoConcedido;
    case 13: return toRetornoAbatimentoCancelado;
    case 14: return toRetornoVencimentoAlterado;
    case 15: return toRetornoLiquidadoEmCartorio;
    default: break;
    }
    // This branch returns in all its cases, so a Bicbanco code doesn't reach BMC's switch. Without
    // that, 19 (a write-off by manual credit) would be typed as a bank charge and 16 (back from
    // the notary's office) as a settlement.
    if (bicbanco) {
        switch (codigo) {
        case 16: return toRetornoRetiradoDeCartorio;
        case 17: return toRetornoEncaminhadoACartorio;
        case 18: return toRetornoComandoRecusado;
        case 19: return toRetornoBaixado;
        default: return toRetornoOutrasOcorrencias;
        }
    }
    // BMC alone from here on. Some codes of kOcorrencias394 have a text but no case, among them
    // 24, 27, 35 and those from 49 up: they end as toRetornoOutrasOcorrencias, and only the
    // original code and its description tell them apart.
    switch (codigo) {
    case 16:
    case 17:
    case 21: return toRetornoLiquidado;
    case 18: return toRetornoJurosDispensados;
    case 19:
    case 43: return toRetornoDebitoTarifas;
    case 20:
    case 30:
    case 45: return toRetornoBaixado;
    case 22: return toRetornoRegistroConfirmado;
    case 23: return toRetornoDadosAlterados;
    case 25: return toRetornoEncaminhadoACartorio;
    case 26: return toRetornoProtestoSustado;
    case 29: return toRetornoCustasCartorioDistribuidor;
    case 31:
    case 38: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 32:
    case 33:
    case 36: return toRetornoRecebimentoInstrucaoProtestar;
    case 39: return toRetornoDescontoConcedido;
    case 40: return toRetornoDescontoCancelado;
    case 41: return toRetornoProtestado;
    case 42: return toRetornoLiquidadoParcialmente;
    case 44: return toRetornoLiquidadoEmCartorio;
    case 46: return toRetornoBaixaPorProtesto;
    default: return toRetornoOutrasOcorrencias;
    }
}

// The return fields BMC and Bicbanco keep in the same places; the nosso
// número ends at `fimNossoNumero`.
void LerCamposRetorno394e320(const std::string& l, TLegTitulo& t, int fimNossoNumero, bool bicbanco) {
    // Must run first: the occurrence code and date used below are read from the title, not from
    // the line.
    LerCamposComunsRetorno400(l, t);
    t.SeuNumero = Sub(l, 38, 62);
    // Up to 76 this gives BMC's 14 positions, up to 70 Bicbanco's 8, the same columns in which the
    // two remittances write the number.
    t.NossoNumero = Sub(l, 63, fimNossoNumero);
    t.Carteira = Sub(l, 108, 108);
    t.TipoOcorrencia = TipoOcorrencia394e320(static_cast<int>(Numero(t.OcorrenciaOriginal)), bicbanco);
    // No separate credit date is read; the title takes the day of the occurrence.
    t.DataCredito = t.DataOcorrencia;
    t.NumeroDocumento = Sub(l, 117, 126);
    t.Cedente.ContaBancaria.CodigoAgencia = Sub(l, 169, 172);
    t.Cedente.ContaBancaria.DigitoConta = Sub(l, 173, 173);
    t.ValorIOF = ValorCampo(l, 215, 227);
    t.ValorOutrosCreditos = ValorCampo(l, 280, 292);
}

}  // namespace

// ---- BMC ---------------------------------------------------------------------------------------

bool TLegBanco394::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    // With another layout the && stops here: the answer is false, linhas stays as the caller had
    // it and nothing is thrown. Bicbanco and BCN do the same.
    return c.LayoutArquivo == laCNAB400 && GerarRemessaCNAB400(c, linhas);
}

bool TLegBanco394::GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas) {
    const TLegTitulo& p = c.Titulos.Items(0);
    // 11 + 15 + 20 reach position 46 and the shared middle 108; the file number follows at
    // 109-114, then blanks up to 394 and the record number, 1 for the header.
    const std::string h = "01REMESSA01" + FE("COBRANCA", 15) + FE(p.Cedente.CodigoCedente, 20) +
                          Cabecalho47a108(p, "BMC") + FN(c.NumeroArquivo, 6) + std::string(280, ' ') + "000001";
    rtl::Currency total;
    // `total` is captured by reference so that the sum is still there for the trailer. Before the
    // shared 284 positions the detail has 1 + 16 + 20 + 25 + 14 + 31 = 107; three more reach 394
    // and the sequence ends at 400.
    Remessa400(c, linhas, kCodigo394, GetNomeBanco(), h, [&total](TLegTitulo& t, int sequencia) {
        // A movement without the bank's code is refused, not sent as another.
        const std::string movimento = CodigoOcorrenciaRemessa(t, Movimento394(t.TipoOcorrencia));
        total += t.ValorDocumento;
        return "1" + Inscricao2a17(t) + FE(t.Cedente.CodigoCedente, 20) + FE(t.SeuNumero, 25) +
               NossoNumeroDaRemessa(t, 14) + std::string(31, ' ') +
               Detalhe108a391(t, movimento, Especie394e291(t.EspecieDocumento)) + "  9" + FN(sequencia, 6);
    });
    const int n = c.Titulos.Count();
    // BMC's trailer carries the number of titles and their sum, so it takes the place of the last
    // line Remessa400 left, and can only be built after that call. Header and trailer count as
    // records too: with 3 titles the count field says 3 and the trailer is record 5. The widths 2
    // + 8 + 13 + 368 + 3 + 6 make 400.
    linhas.back() = "91" + FN(n, 8) + Cents(total, 13) + std::string(368, ' ') + FN(c.NumeroArquivo, 3) + FN(n + 2, 6);
    return true;
}

bool TLegBanco394::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // Only the 400 length has a reader; the place of the 240 one is taken by RetornoNaoLido.
    return LerRetornoPorTamanho(c, linhas, RetornoNaoLido(kCodigo394, GetNomeBanco(), 240, 400), LerRetornoCNAB400);
}

bool TLegBanco394::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // The header goes first because the name it returns is handed to the detail reader. 109 and
    // 114 bound the file number, the columns where the remittance header writes it.
    const std::string nome =
        LerCabecalhoRetorno400(c, linhas, kCodigo394, GetNomeBanco(),
                               {true, " não é um arquivo de retorno de cobrança com layout CNAB400", 109, 114, false});
    LerDetalhesRetorno400(c, linhas, kCodigo394, nome, [](const std::string& l, TLegTitulo& t) {
        // 76 is the last column of the nosso número and false picks BMC's codes. The call has to
        // come before the description, which is looked up from the occurrence code it fills in.
        LerCamposRetorno394e320(l, t, 76, false);
        t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
        // The bank's reason comes as text, without a table.
        t.MotivoRejeicaoComando = Sub(l, 302, 351);
        t.DescricaoMotivoRejeicaoComando = t.MotivoRejeicaoComando;
    });
    return true;
}

std::string TLegBanco394::VerificaOcorrenciaOriginal(const std::string& codigo) {
    // The search goes by the table's code, not by the number at the head of the text: a field "49"
    // gives "47-Pedido de baixa acatado".
    return TextoDoCampo(kOcorrencias394, codigo);
}

// ---- Bicbanco ----------------------------------------------------------------------------------

bool TLegBanco320::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    return c.LayoutArquivo == laCNAB400 && GerarRemessaCNAB400(c, linhas);
}

bool TLegBanco320::GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas) {
    const TLegTitulo& p = c.Titulos.Items(0);
    // The code's 10 positions and 10 blanks fill the 20 that BMC gives to the code alone. Seven
    // zeros then take 109-115, so the blanks after them are 279 and not 280.
    const std::string h = "01REMESSA01" + FE("COBRANCA", 15) + FC(p.Cedente.CodigoCedente, 10, false, ' ') +
                          std::string(10, ' ') + Cabecalho47a108(p, "BIC BANCO") + "0000000" + std::string(279, ' ') +
                          "000001";
    // No trailer is rewritten here, so Remessa400's answer is returned directly. The nosso número
    // takes 8 positions and 37 blanks follow, 45 in all like BMC's 14 + 31, because the shared
    // block has to begin at 108.
    return Remessa400(c, linhas, kCodigo320, GetNomeBanco(), h, [](TLegTitulo& t, int sequencia) {
        return "1" + Inscricao2a17(t) + FC(t.Cedente.CodigoCedente, 10, false, ' ') + std::string(10, ' ') +
               FE(t.SeuNumero, 25) + NossoNumeroDaRemessa(t, 8) + std::string(37, ' ') +
               Detalhe108a391(t, Movimento320e291(t.TipoOcorrencia, true), Especie320(t.EspecieDocumento)) + "009" +
               FN(sequencia, 6);
    });
}

bool TLegBanco320::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    return LerRetornoPorTamanho(c, linhas, RetornoNaoLido(kCodigo320, GetNomeBanco(), 240, 400), LerRetornoCNAB400);
}

bool TLegBanco320::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // The file number is one column longer than BMC's, 109 to 115.
    const std::string nome =
        LerCabecalhoRetorno400(c, linhas, kCodigo320, GetNomeBanco(),
                               {true, " não é um arquivo de retorno de cobrança com layout CNAB400", 109, 115, false});
    LerDetalhesRetorno400(c, linhas, kCodigo320, nome, [](const std::string& l, TLegTitulo& t) {
        LerCamposRetorno394e320(l, t, 70, true);
        t.DescricaoOcorrenciaOriginal = VeriOcorrencia(t.OcorrenciaOriginal);
        // The reason is a two-character code here, where BMC has 50 characters of text, hence the
        // lookup that follows.
        t.MotivoRejeicaoComando = Sub(l, 135, 136);
        t.DescricaoMotivoRejeicaoComando = VeriRejeicao(t.MotivoRejeicaoComando);
    });
    return true;
}

std::string TLegBanco320::VeriOcorrencia(const std::string& codigo) { return TextoDoCampo(kOcorrencias320, codigo); }

std::string TLegBanco320::VeriRejeicao(const std::string& codigo) { return TextoDoCampo(kRejeicoes320, codigo); }

// ---- BCN ---------------------------------------------------------------------------------------

std::string TLegBanco291::CalcularDigitoNossoNumero(TLegTitulo& t) { return Modulo11(FC(t.NossoNumero, 7), 9); }

std::string TLegBanco291::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    // 3 + 7 + 13 + 2 make the 25 digits of a boleto's free field. Agency 45, code 1234 and number
    // 567 give "045", "0001234", "0000000000567" and "17".
    return FC(t.Cedente.ContaBancaria.CodigoAgencia, 3) + FC(t.Cedente.CodigoCedente, 7) + FC(t.NossoNumero, 13) +
           "17";
}

void TLegBanco291::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    agenciaCodigo = FC(t.Cedente.ContaBancaria.CodigoAgencia, 3) + "/" + FC(t.Cedente.CodigoCedente, 6) + "-" +
                    t.Cedente.DigitoCodigoCedente;
    // Printed with the same 7 digits over which the check digit is worked out, so the two belong
    // together on paper.
    nossoNumero = FC(t.NossoNumero, 7) + "-" + t.CalcularDigitoNossoNumero();
    carteira = FE(t.Carteira, 3);
    especie.clear();
}

bool TLegBanco291::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    return c.LayoutArquivo == laCNAB400 && GerarRemessaCNAB400(c, linhas);
}

bool TLegBanco291::GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas) {
    const TLegTitulo& p = c.Titulos.Items(0);
    // Ten positions for agency, account and digits, shared by header and details so both name the
    // account alike: agency 12, digit 3, account 4567 and digit 8 give "1230045678".
    const auto conta = [](const TLegContaBancaria& cb) {
        return FC(cb.CodigoAgencia, 2) + FC(cb.DigitoAgencia, 1) + FC(cb.NumeroConta, 6) + FE(cb.DigitoConta, 1);
    };
    // The file number sits at 389-394, right before the record number, not at 109 as in BMC's
    // header.
    const std::string h = "01REMESSA01" + FE("COBRANCA", 15) + std::string(10, ' ') +
                          conta(p.Cedente.ContaBancaria) + Cabecalho47a108(p, "BCN") + std::string(280, ' ') +
                          FN(c.NumeroArquivo, 6) + "000001";
    // `conta` is captured by reference, so this lambda must not outlive the call. The 12 + 8 + 25
    // positions after the title's own number run from 63 to 107, up to the shared block.
    return Remessa400(c, linhas, kCodigo291, GetNomeBanco(), h, [&conta](TLegTitulo& t, int sequencia) {
        return "1" + Inscricao2a17(t) + std::string(10, ' ') + conta(t.Cedente.ContaBancaria) + FE(t.SeuNumero, 25) +
               std::string(12, ' ') + FE(t.NossoNumero, 8) + std::string(25, ' ') +
               Detalhe108a391(t, Movimento320e291(t.TipoOcorrencia, false),
                              Especie394e291(t.EspecieDocumento)) +
               "   " + FN(sequencia, 6);
    });
}

// BCN sends no return: the file is only told apart by its first line.
bool TLegBanco291::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // RetornoNaoLido stands in for both lengths; a reader for one of them would go in its place.
    return LerRetornoPorTamanho(c, linhas, RetornoNaoLido(kCodigo291, GetNomeBanco(), 240, 0),
                                RetornoNaoLido(kCodigo291, GetNomeBanco(), 400, 0));
}

}  // namespace quarv::legado
