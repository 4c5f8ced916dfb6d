/*
 * Builds and reads collection files for Unibanco (409) and Bank Boston (479), and gives the digit,
 * free field and printed texts of their boletos. For a remittance, a unit makes the header from
 * the first title and passes it to Remessa400 with a callback that turns one title into a
 * 400-position detail. For a return, LerRetorno goes through LerRetornoPorTamanho to the CNAB 400
 * reader, which handles the header first and then fills titles through another callback. The local
 * switches translate between the program's enumerations and the codes of one bank, and the two
 * banks' codes differ. Nothing is kept here between calls: results go into the collection, its
 * titles and the vector of lines.
 */
#include "payments/boleto/legacy/LegCob409.h"

#include "payments/boleto/BoletoComum.h"
#include "platform/rtl/Strings.h"

namespace quarv::legado {

using namespace unidade;

namespace {

const char* const kCodigo409 = "409";
const char* const kCodigo479 = "479";

// Texts for people to read, each repeating its code. What a code does to the title is decided
// apart, in TipoOcorrencia409: a code added here alone gets a description but still counts as
// toRetornoOutrasOcorrencias.
const TCodigoTextoLeg kOcorrencias409[] = {
    {2, "02-ENTRADA CONFIRMADA"},
    {3, "03-ENTRADA REJEITADA"},
    {6, "06-LIQUIDAÇÃO NORMAL"},
    {7, "07-LIQUIDAÇÃO POR CONTA"},
    {8, "08-LIQUIDAÇÃO POR SALDO"},
    {9, "09-BAIXADO AUTOMATICAMENTE"},
    {10, "10-BAIXADO CONFORME INSTRUÇÃO"},
    {12, "12-ABATIMENTO CONCEDIDO"},
    {14, "14-VENCIMENTO ALTERADO"},
    {16, "16-SEU NUMERO ALTERADO"},
    {18, "18-DESPESA DE PROTESTO EFETIVADO"},
    {19, "19-DESPESA DE SUSTAÇÃO DE TÍTULO"},
    {20, "20-DESPESA COM ENTRADA EM CARTÓRIO"},
    {21, "21-SOLICITAÇÃO DE SUSTAÇÃO CONFIRMADA"},
    {22, "22-ENTRADA POR TRANSFERÊNCIA"},
    {23, "23-EMISSÇO DE CARTA DE PROTESTO"},
    {30, "30-BAIXA POR TRANSFERÉNCIA"},
    {31, "31-SUSTAÇÃO EFETIVADA"},
    {33, "33-PEDIDO DE PROTESTO CONFIRMADO"},
    {34, "34-INÍCIO DO PROCESSO DE PROTESTO"},
    {35, "35-TARIFA DE SUSTAÇÃO DE PROTESTO"},
    {36, "36-TARIFA DE PROTESTO"},
    {37, "37-TARIFA DE PERMANÊNCIA EM CARTEIRA"},
    {38, "38-TARIFA DE REAPRESENTAÇÃO"},
    {39, "39-TARIFA DE GARANTIA DE CRÉDITO"},
    {41, "41-ENTRADA EM CARTÓRIO CONFIRMADA"},
    {45, "45-DÉBITO DE TARIFA ACUMULADA"},
    {77, "77-INSTRUÇÃO REJEITADA"},
    {86, "86-PAGAMENTO INFORMATIVO"},
    {87, "87-PAGAMENTO PARCIAL INFORMATIVO"},
    {88, "88-PAGAMENTO APÓS BAIXA INFORMATIVO"},
    {89, "89-TÍTULO PAGO EM CARTÓRIO INFORMATIVO"},
    {98, "98-PAGAMENTO APÓS BAIXA"},
    {99, "99-PAGAMENTO EM CARTÓRIO"},
};

const TCodigoTextoLeg kMotivos409[] = {
    {5, "05-Tipo de transação / código do movimento inválido"},
    {7, "07-Agência / conta e dígito inválido"},
    {8, "08-Nosso número inválido"},
    {9, "09-Nosso número duplicado"},
    {10, "10-Carteira inválida"},
    {11, "11-Forma de cadastramento do título inválida (Cliente não é troca de fitas)"},
    {12, "12-Tipo de documento inválido"},
    {13, "13-Identificação de emissão de bloqueto inválido"},
    {15, "15-Características cobrança incompatível"},
    {16, "16-Data de vencimento inválida"},
    {18, "18-Vencimento fora do prazo de operação"},
};

// Unibanco's return codes, by the bank's own texts above: its settlements
// are 06 to 08 (the pack's common CNAB 400 codes, whose 06 is a data change
// and whose 21 and 22 settle, read its normal settlement as nothing paid and
// an entry by transfer as paid).
TTipoOcorrencia TipoOcorrencia409(int codigo) {
    // Code 98 settles the title, while 88, the same event sent for information, has no case. It
    // falls to the default with 23, 86, 87 and 89, so an informative payment does not mark a title
    // as paid.
    switch (codigo) {
    case 2:
    case 22: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 6:
    case 98: return toRetornoLiquidado;
    case 7: return toRetornoLiquidadoPorConta;
    case 8: return toRetornoLiquidadoSaldoRestante;
    case 99: return toRetornoLiquidadoEmCartorio;
    case 9:
    case 10:
    case 30: return toRetornoBaixado;
    case 12: return toRetornoAbatimentoConcedido;
    case 14: return toRetornoVencimentoAlterado;
    case 16: return toRetornoDadosAlterados;
    case 18: return toRetornoDespesasProtesto;
    case 19: return toRetornoDespesasSustacaoProtesto;
    case 21: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 31: return toRetornoProtestoSustado;
    case 33: return toRetornoRecebimentoInstrucaoProtestar;
    case 34:
    case 41: return toRetornoEncaminhadoACartorio;
    case 20:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 45: return toRetornoDebitoTarifas;
    case 77: return toRetornoComandoRecusado;
    default: return toRetornoOutrasOcorrencias;
    }
}

// Null means there is no code here for the movement. GerarRemessaCNAB400 hands it to
// CodigoOcorrenciaRemessa as it is, so a new movement needs its own case and must not borrow
// another's code through the default.
const char* Movimento409(TTipoOcorrencia t) {
    switch (t) {
    case toRemessaRegistrar: return "01";
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaProtestar: return "09";
    default: return nullptr;
    }
}

// Two characters in every case, since the species fills positions 148 and 149 and a shorter code
// would shift the rest of the record.
const char* Especie409(TEspecieDocumento e) {
    switch (e) {
    case edDuplicataMercantil: return "01";
    case edNotaPromissoria: return "02";
    case edRecibo: return "05";
    case edLetraCambio: return "10";
    case edDuplicataServico: return "11";
    case edOutros: return "99";
    default: return "00";   // no code: blank, not the title before's
    }
}

// A list apart from Unibanco's because one movement can have two numbers: a changed due date is 06
// there and 74 here. Null makes GerarRemessa throw before the title's record is begun.
const char* Movimento479(TTipoOcorrencia t) {
    switch (t) {
    case toRemessaRegistrar: return "01";
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarNumeroControle: return "08";
    case toRemessaProtestar: return "09";
    case toRemessaDispensarJuros: return "14";
    case toRemessaCancelarInstrucaoProtesto: return "18";
    case toRemessaConcederDesconto: return "71";
    case toRemessaCancelarDesconto: return "72";
    case toRemessaAlterarVencimento: return "74";
    default: return nullptr;
    }
}

// Letters where Unibanco takes digits, still two wide. A species without a case, such as a
// promissory note, goes as OT and is not refused.
const char* Especie479(TEspecieDocumento e) {
    switch (e) {
    case edDuplicataMercantil: return "DM";
    case edDuplicataServico: return "DS";
    case edMensalidadeEscolar:
    case edRecibo: return "RE";
    case edNotaDebito: return "ND";
    case edNotaSeguro: return "NS";
    default: return "OT";
    }
}

// Unibanco's switch cannot serve for these numbers: 14 is a changed due date there and a refused
// command here, where the changed date is 13. The settlements are 6, 24 (at the cartório) and 29
// (in part).
TTipoOcorrencia TipoOcorrencia479(int codigo) {
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 6: return toRetornoLiquidado;
    case 9:
    case 90: return toRetornoBaixado;
    case 10: case 14: case 16: case 18: case 20: case 21: case 23: case 26: case 28: case 30:
    case 32: return toRetornoComandoRecusado;
    case 11: return toRetornoTituloEmSer;
    case 13: return toRetornoVencimentoAlterado;
    case 15: return toRetornoProtestado;
    case 17: return toRetornoAbatimentoConcedido;
    case 19: return toRetornoProtestoSustado;
    case 22: return toRetornoAbatimentoCancelado;
    case 24: return toRetornoLiquidadoEmCartorio;
    case 25: return toRetornoDadosAlterados;
    case 29: return toRetornoLiquidadoParcialmente;
    case 31: return toRetornoJurosDispensados;
    case 33: return toRetornoEncaminhadoACartorio;
    case 36: return toRetornoDespesasProtesto;
    case 91: return toRetornoBaixaSolicitada;
    case 92: return toRetornoBaixaPorProtesto;
    default: return toRetornoOutrasOcorrencias;
    }
}

}  // namespace

// ---- Unibanco ----------------------------------------------------------------------------------

std::string TLegBanco409::CalcularDigitoNossoNumero(TLegTitulo& t) { return Modulo11(FC(t.NossoNumero, 14), 9); }

// The parts add up to the 25 digits of a boleto's free field: 1 + 7 + 2 + 15. Code and digit are
// joined before they are fitted to 7, so the digit stays last. The title's number takes 15 places
// here and 14 in the digit calculation above.
std::string TLegBanco409::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    return "5" + FC(t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente, 7) + "00" + FC(t.NossoNumero, 15);
}

void TLegBanco409::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    agenciaCodigo = t.Cedente.ContaBancaria.CodigoAgencia + "/" + t.Cedente.CodigoCedente;
    especie.clear();
    carteira = FE(t.Carteira, 3);
    // The digit is asked of the title, not taken from a direct call to the function above; Bank
    // Boston's unit does the same.
    nossoNumero = FC(t.NossoNumero, 15) + "-" + t.CalcularDigitoNossoNumero();
}

// For another layout the generator is not called, so the answer is false and linhas stays as the
// caller passed it.
bool TLegBanco409::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    return c.LayoutArquivo == laCNAB400 && GerarRemessaCNAB400(c, linhas);
}

bool TLegBanco409::GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas) {
    // The header stands for the whole file, but its account, name and date are those of the first
    // title. The details below use each title's own account.
    const TLegTitulo& p = c.Titulos.Items(0);
    const TLegContaBancaria& cp = p.Cedente.ContaBancaria;
    // Fixed places that add up to 400: the account fills 27 to 37, the name 47 to 76, the bank 77
    // to 79 and the date 95 to 100, then 286 zeros lead to the sequence at 395. Widening one part
    // means narrowing a filler by as much.
    const std::string h = "01REMESSA01" + FE("COBRANCA", 8) + std::string(7, ' ') + FC(cp.CodigoAgencia, 3) +
                          FC(cp.DigitoAgencia, 1) + FC(cp.NumeroConta, 6) + FE(cp.DigitoConta, 1) +
                          std::string(9, '0') + FE(p.Cedente.Nome, 30) + FC(cp.Banco.GetCodigo(), 3) +
                          FE("UNIBANCO", 8) + std::string(7, ' ') + DataTexto(p.DataProcessamento, "ddmmyy") +
                          "01600" "BPI" + std::string(286, '0') + "000001";
    Remessa400(c, linhas, kCodigo409, GetNomeBanco(), h, [](TLegTitulo& t, int sequencia) {
        const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        const TLegPessoa& s = t.Sacado;
        // A movement without the bank's code is refused, not sent as another.
        const std::string movimento = CodigoOcorrenciaRemessa(t, Movimento409(t.TipoOcorrencia));
        std::string d;
        d.reserve(400);
        d += "1" + TipoInscricao(t.Cedente.TipoInscricao, "01", "02", "03") + FC(t.Cedente.NumeroCPFCGC, 14);
        // The account and the number zero-filled on the left, as the header,
        // the bar code and the printed boleto give them (filled on the right
        // they named another account and another title).
        d += FC(cb.CodigoAgencia, 3) + FC(cb.DigitoAgencia, 1) + FC(cb.NumeroConta, 6) + FE(cb.DigitoConta, 1);
        d += std::string(9, '0') + FE(t.SeuNumero, 25) + FC(t.NossoNumero, 11);
        // The instructions share one field, 74 to 103. With the four literal characters after
        // them, Carteira lands on 108, where the return reader also looks for it.
        d += FormatarCampo(t.Instrucoes.Text(), 30, false, ' ') + "R$14" + FE(t.Carteira, 1) + movimento;
        d += FE(t.NumeroDocumento, 10) + DataTexto(t.DataVencimento, "ddmmyy") + Cents(t.ValorDocumento, 13);
        d += FC(cb.Banco.GetCodigo(), 3) + "0" + "0000" + Especie409(t.EspecieDocumento);
        d += (t.AceiteDocumento == adSim ? "A" : "N") + DataTexto(t.DataDocumento, "ddmmyy") + "01" + "00";
        d += Cents(t.ValorMoraJuros, 13) + DataTexto(t.DataDesconto, "ddmmyy") + Cents(t.ValorDesconto, 13);
        d += Cents(t.ValorIOF, 13) + Cents(t.ValorAbatimento, 13) + TipoInscricao(s.TipoInscricao, "01", "02", "03");
        d += FC(s.NumeroCPFCGC, 14) + FE(s.Nome, 30) + std::string(10, '0') + FE(Endereco(s.Endereco, 40), 40);
        d += FE(s.Endereco.Bairro, 12) + FC(s.Endereco.GetCEP(), 8, true) + FE(s.Endereco.Cidade, 15);
        d += FC(s.Endereco.GetEstado(), 2, false, ' ') + std::string(30, ' ') + std::string(10, '0') + "00" + "0";
        d += FN(sequencia, 6);
        return d;
    });
    // Replaces the line Remessa400 left last, so it must follow that call. The sequence counts the
    // header and the trailer too: 3 titles give 000005, after the header's 000001 and details 2 to
    // 4.
    linhas.back() = "9" + std::string(390, '0') + FN(c.NumeroArquivo, 3) + FN(c.Titulos.Count() + 2, 6);
    return true;
}

bool TLegBanco409::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    return LerRetornoPorTamanho(c, linhas, RetornoNaoLido(kCodigo409, GetNomeBanco(), 240, 400), LerRetornoCNAB400);
}

bool TLegBanco409::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // The header goes first because the detail pass needs the name it yields. The file number is
    // at 392 to 394, the same three positions the remittance's trailer writes it to.
    const std::string nome =
        LerCabecalhoRetorno400(c, linhas, kCodigo409, GetNomeBanco(),
                               {true, " não é um arquivo de retorno de cobrança com layout CNAB400", 392, 394, false});
    LerDetalhesRetorno400(c, linhas, kCodigo409, nome, [](const std::string& l, TLegTitulo& t) {
        // Must come before the rest: OcorrenciaOriginal and DataOcorrencia, which give the type,
        // the text and the credit date below, are set by this call and not by the other lines of
        // the callback.
        LerCamposComunsRetorno400(l, t);
        t.Cedente.ContaBancaria.CodigoAgencia = Sub(l, 18, 21);
        // Positions count from 1 and both ends are included. 22 to 27 is the six-place account
        // number and 28 its digit, the places the remittance detail uses.
        t.Cedente.ContaBancaria.NumeroConta = Sub(l, 22, 27);
        t.Cedente.ContaBancaria.DigitoConta = Sub(l, 28, 28);
        t.SeuNumero = Sub(l, 38, 62);
        t.NossoNumero = Sub(l, 63, 72);
        t.Carteira = Sub(l, 108, 108);
        t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
        t.TipoOcorrencia = TipoOcorrencia409(static_cast<int>(Numero(t.OcorrenciaOriginal)));
        t.DataCredito = t.DataOcorrencia;
        t.NumeroDocumento = Sub(l, 117, 126);
        t.Sacado.Nome = Sub(l, 347, 376);
        t.MotivoRejeicaoComando = Sub(l, 380, 381);
        t.DescricaoMotivoRejeicaoComando = VerificaMotivoRejeicaoComando(t.MotivoRejeicaoComando);
    });
    return true;
}

std::string TLegBanco409::VerificaOcorrenciaOriginal(const std::string& codigo) {
    return TextoDoCampo(kOcorrencias409, codigo);
}

std::string TLegBanco409::VerificaMotivoRejeicaoComando(const std::string& codigo) {
    return TextoDoCampo(kMotivos409, codigo);
}

// ---- Bank Boston --------------------------------------------------------------------------------

std::string TLegBanco479::CalcularDigitoNossoNumero(TLegTitulo& t) { return Modulo11(FC(t.NossoNumero, 8), 9); }

std::string TLegBanco479::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    // The 25 digits are 9 + 15 + 1. The title's number is 15 wide here, 14 on the printed boleto,
    // 9 in the remittance and 8 in the digit calculation, so a change to one width does not carry
    // to the others.
    return FC(t.Cedente.CodigoCedente, 9) + FC(t.NossoNumero, 15) + "9";
}

void TLegBanco479::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    agenciaCodigo = t.Cedente.ContaBancaria.CodigoAgencia + "/" + t.Cedente.CodigoCedente + "-" +
                    t.Cedente.DigitoCodigoCedente;
    nossoNumero = FC(t.NossoNumero, 14) + "-" + t.CalcularDigitoNossoNumero();
    carteira = FE(t.Carteira, 3);
    especie.clear();
}

bool TLegBanco479::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    // Cleared before the layout test, so a refused layout leaves no lines of an earlier run
    // behind. The refusal is an exception here, where Unibanco's unit answers false.
    linhas.clear();
    if (c.LayoutArquivo != laCNAB400)
        throw ELegCobranca("CNAB400 é o único layout de cobrança disponível para o banco 479 - Bank Boston");
    const TLegTitulo& p = c.Titulos.Items(0);
    const std::string h = "01REMESSA01" + FE("COBRANCA", 15) + "001" + FC(p.Cedente.CodigoCedente, 8) +
                          std::string(9, ' ') + FE(p.Cedente.Nome, 30) + kCodigo479 + FE("BANKBOSTON", 15) +
                          DataTexto(c.DataArquivo, "ddmmyy") + "01600BPI" + std::string(91, ' ') +
                          std::string(8, '0') + std::string(187, ' ') + "000001";
    return Remessa400(c, linhas, kCodigo479, GetNomeBanco(), h, [](TLegTitulo& t, int sequencia) {
        const char* movimento = Movimento479(t.TipoOcorrencia);
        if (!movimento) throw ELegCobranca(Fmt("Ocorrência não disponível para %s", {GetNomeBanco()}));
        // The discount also goes in 9 digits: one that does not fit is refused, not cut.
        if (!CabeNoCampo(CentavosBoleto(t.ValorDesconto), 9))
            throw ELegCobranca("[" + t.NossoNumero + "] Valor do desconto excede o tamanho do campo");
        const TLegPessoa& s = t.Sacado;
        const TLegEndereco& e = s.Endereco;
        std::string d;
        d.reserve(400);
        d += "1" + TipoInscricao(t.Cedente.TipoInscricao, "01", "02", "03") + FC(t.Cedente.NumeroCPFCGC, 14);
        d += std::string(20, ' ') + FE(t.SeuNumero, 25) + FC(t.NossoNumero, 9) + Cents(t.ValorDesconto, 9) + " ";
        d += FE("R$", 4) + std::string(20, ' ') + "3" + movimento + FE(t.SeuNumero, 10);
        d += DataTexto(t.DataVencimento, "ddmmyy") + Cents(t.ValorDocumento, 13);
        d += FC(t.Cedente.ContaBancaria.Banco.GetCodigo(), 3) + "00000" + Especie479(t.EspecieDocumento) + "N";
        d += DataTexto(t.DataDocumento, "ddmmyy") + "00" + "  " + DataTexto(t.DataDesconto, "ddmmyy");
        d += Cents(t.ValorDesconto, 13) + Cents(t.ValorIOF, 13) + Cents(t.ValorAbatimento, 13);
        d += TipoInscricao(s.TipoInscricao, "01", "02", "03") + FC(s.NumeroCPFCGC, 14) + FE(s.Nome, 40);
        // Street and district share 37 positions and are fitted after being joined, so a longer
        // street leaves less of the district.
        d += FE(Endereco(e, 37) + " - " + e.Bairro, 37) + std::string(12, ' ') + FC(e.GetCEP(), 8, true);
        // The bank's detail lists 384 positions: the record's 16 more are
        // blanks before its "07" and sequence, which end the record at
        // 395-400 as in every CNAB 400 record (the header's and trailer's).
        d += FE(e.Cidade, 15) + FC(e.GetEstado(), 2, false, ' ') + std::string(40 + 3 + 16, ' ') + "07" +
             FN(sequencia, 6);
        return d;
    });
}

bool TLegBanco479::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    return LerRetornoPorTamanho(c, linhas, RetornoNaoLido(kCodigo479, GetNomeBanco(), 240, 400), LerRetornoCNAB400);
}

bool TLegBanco479::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // The header's own places: beneficiary code 30-37, name 38-76, file number 391-394.
    LerCabecalhoRetorno400(c, linhas, kCodigo479, GetNomeBanco(), {false, " não é um arquivo de retorno de cobrança", 391, 394});
    // Read after the header pass, not before it. The name comes from this bank's own columns, so
    // the one LerCabecalhoRetorno400 returns is not used.
    const std::string& h = linhas[0];
    const std::string codigo = Sub(h, 30, 37), nome = rtl::Trim(Sub(h, 38, 76));
    // The code found once in the header is given to each title read. The callback refers to the
    // local string, so it must not be kept after this function returns.
    LerDetalhesRetorno400(c, linhas, kCodigo479, nome, [&codigo](const std::string& l, TLegTitulo& t) {
        t.Cedente.CodigoCedente = codigo;
        t.SeuNumero = Sub(l, 38, 62);
        t.NossoNumero = Sub(l, 63, 71);
        // Code, dates and amounts are read here one by one, since LerCamposComunsRetorno400 is not
        // called for this bank. The credit date has its own column, 286 to 291, and is not copied
        // from the occurrence date as in Unibanco's reader.
        t.TipoOcorrencia = TipoOcorrencia479(static_cast<int>(Numero(Sub(l, 109, 110))));
        t.DataOcorrencia = Data(Sub(l, 111, 116), false);
        t.ValorDocumento = ValorDoTitulo(l, 153, 165, t);
        t.ValorIOF = ValorCampo(l, 215, 227);
        t.ValorDesconto = ValorCampo(l, 228, 240);
        t.ValorMoraJuros = ValorCampo(l, 267, 279);
        t.ValorPago = ValorCampo(l, 254, 266);
        t.DataCredito = Data(Sub(l, 286, 291), false);
        t.Sacado.Nome = Sub(l, 292, 331);
    });
    return true;
}

}  // namespace quarv::legado
